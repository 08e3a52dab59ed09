/*
 * Runs the dialogs of machining operations as a class derived from UI_PARAM: init_class starts a
 * descriptor table from UI_PARAM's entries and puts this class's functions over some of them. Item
 * calls arrive at create_item, load_item, store_item, build_item and activate_item, which look the
 * item's id up in kItemRows and hand over to UI_PARAM when no function is given there. Around the
 * items, start registers a display-refresh callback on the dialog, and end or error removes it
 * again. The refresh_pending and closed flags in the dialog record tie these hooks together. Once
 * OK has gone through, after_ok settles the operation's path status or its instances.
 */
#include "operation/ui_oper.hpp"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "debug/cmem_reset_ptrs.hpp"
#include "framework/ui_param_dispatch.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/object.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper_cutcom_items.hpp"
#include "operation/ui_oper_feed_event_items.hpp"
#include "operation/ui_oper_group_edit.hpp"
#include "operation/ui_oper_items.hpp"
#include "operation/ui_oper_messages.hpp"
#include "operation/ui_oper_path_display.hpp"
#include "operation/ui_oper_ref_tool.hpp"
#include "operation/ui_oper_tool_change.hpp"

namespace {

// One table serves the whole class. It holds nothing useful until UI_OPER_init_class has run, so
// reach it through UI_OPER_ask_descriptor.
UI_OPER_descriptor_s g_descriptor;

// Overrides in this file call their base version through these two tables. Going through the
// dialog's own descriptor instead would find the override again and recurse without end.
const DescriptorWord* param_class() { return UI_PARAM_ask_descriptor()->entries; }
const DescriptorWord* cstd_class() { return UI_CSTD_ask_descriptor()->entries; }

// A null dialog and a dialog without an operation both give null, so callers need only one test.
PARAM* oper_dialog_operation(UI_CSTD_s* dialog) { return dialog ? UI_OPER_of(dialog)->operation : nullptr; }

// ---- labels -----------------------------------------------------------------------

struct Label {
  int id;
  const char* text;
};
// Searched from the top by id, so the order has no meaning unless an id is repeated, in which case
// the first entry wins.
constexpr Label kLabels[] = {
    {2001, "Feed Rates"},
    {2002, "Machine Control"},
    {2009, "Start Events"},
    {2010, "End Events"},
    {2011, "Cut Feed"},
    {2012, "Rapid Feed"},
    {2013, "Engage Feed"},
    {2014, "Cutter Compensation"},
    {2015, "Cutcom Parameters"},
    {2016, "Avoidance Geometry"},
    {2018, "Cutcom Register"},
    {2019, "Cutcom Plane"},
    {2020, "Feeds and Speeds"},
    {2021, "Edit Path Display"},
    {2022, "Path Options"},
    {2023, "Tool Path Label"},
    {2024, "Group Editing - Tool, Geometry, Method"},
    {2025, "Tool Change"},
    {2026, "Reference Tool"},
    {2027, "Set Machining Data"},
    {2028, "Select Program Group"},
    {2029, "Select Method Group"},
    {2030, "Select Tool Group"},
    {2031, "Select Geometry Group"},
    {2032, "Non-Cutting Moves"},
    {2034, "Animation"},
    {2036, "Tool Display Options"},
    {3021, "Motion Output Type"},
    {4126, "Tool Path Parameters"},
    {4127, "Tool Path Action"},
    {4201, "Drive Point"},
};

// This class's titles come before UI_PARAM's: 2011 gives "Cut Feed" and answers 1 at once. An id
// not in kLabels leaves the buffer untouched and goes to UI_PARAM's entry 62, whose answer is
// passed on.
int label(UI_CSTD_s* dialog, int item_id, char* buffer) {
  if (UI_OPER_ask_label(item_id, buffer)) return 1;
  return descriptor_entry<62>(param_class())(dialog, item_id, buffer);
}

// ---- item dispatch ----------------------------------------------------------------

// The operations this class serves for an id; a null operation goes to
// UI_PARAM with the same arguments.
struct ItemRow {
  int id;
  DescriptorEntry<82>::type create = nullptr;
  DescriptorEntry<83>::type load = nullptr;
  DescriptorEntry<84>::type store = nullptr;
  DescriptorEntry<85>::type build = nullptr;
  DescriptorEntry<86>::type activate = nullptr;
};

// The int comes from the dialog's pool, so it must not be deleted on its own.
void* create_marked_int(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  item->created = 1;
  return HOST_POOL_NEW(int, dialog->pool, 0);
}
void* create_no_data(UI_CSTD_s*, UI_CSTD_custom_item_s*) { return nullptr; }
void* create_group_edit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return UI_OPER__cre_group_edit(dialog, item);
}
int activate_group_edit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  return UI_OPER__act_group_edit(dialog, item, answer);
}
// The embedded start and end events of the operation, created with the
// event-set attribute of the operation (114 start, 115 end of path).
void* create_embedded_events(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_resolved_s resolved = UI_PARAM_resolve_item(item->id->id);
  // Only the attribute is replaced; the rest of the row stays as UI_PARAM_resolve_item gave it.
  // Item 4118 gets 114 and any other id gets 115, so a third id routed here would be created as an
  // end-of-path event.
  resolved.row.create_attribute = item->id->id == 4118 ? 114 : 115;
  return UI_PARAM_create_resolved(resolved, dialog, item);
}
int succeed(UI_CSTD_s*, UI_CSTD_custom_item_s*) { return 1; }
// A builder answers the index of the next free dialog entry. Returning the index unchanged adds
// nothing: called with 5 it answers 5, and the next item builds at 5.
int build_nothing(UI_CSTD_s*, MT_item_s*, UI_CSTD_custom_item_s*, int index) { return index; }
int activate_zero(UI_CSTD_s*, UI_CSTD_custom_item_s*, int) { return 0; }

// The rows of the items whose operations exist; the other operation items
// (and every other role) reach UI_PARAM until their items are written.
const ItemRow kItemRows[] = {
    {.id = 2020, .create = create_no_data, .build = build_nothing, .activate = activate_zero},
    {.id = 2024,
     .create = create_group_edit,
     .load = succeed,
     .store = succeed,
     .build = UI_OPER__bld_group_edit,
     .activate = activate_group_edit},
    {.id = 2028, .create = create_group_edit},
    {.id = 2029, .create = create_group_edit},
    {.id = 2030, .create = create_group_edit},
    {.id = 2031, .create = create_group_edit},
    {.id = 4118, .create = create_embedded_events},
    {.id = 4119, .create = create_embedded_events},
    {.id = 4127,
     .create = UI_OPER__cre_path_actions,
     .load = UI_OPER__mto_path_actions,
     .store = UI_OPER__mfr_path_actions,
     .build = UI_OPER__bld_path_actions,
     .activate = UI_OPER__act_path_actions},
    // Feed, event and command items.
    {.id = 2001, .create = create_marked_int, .build = UI_OPER__bld_button, .activate = UI_PARAM__act_feed},
    {.id = 2002, .create = create_marked_int, .build = UI_OPER__bld_button, .activate = UI_OPER__act_machine_control},
    {.id = 2009,
     .create = UI_OPER__cre_events,
     .load = UI_OPER__mto_events,
     .store = UI_OPER__mfr_events,
     .build = UI_OPER__bld_events,
     .activate = UI_OPER__act_events},
    {.id = 2010,
     .create = UI_OPER__cre_events,
     .load = UI_OPER__mto_events,
     .store = UI_OPER__mfr_events,
     .build = UI_OPER__bld_events,
     .activate = UI_OPER__act_events},
    {.id = 2011,
     .create = UI_OPER__cre_cut_feed,
     .load = UI_OPER__mto_cut_feed,
     .store = UI_OPER__mfr_cut_feed,
     .build = UI_OPER__bld_cut_feed,
     .activate = UI_PARAM__act_generic},
    {.id = 2012,
     .create = UI_OPER__cre_feed,
     .load = UI_OPER__mto_global_feed,
     .store = UI_OPER__mfr_global_feed,
     .build = UI_OPER__bld_global_feed,
     .activate = UI_PARAM__act_generic},
    {.id = 2013,
     .create = UI_OPER__cre_feed,
     .load = UI_OPER__mto_global_feed,
     .store = UI_OPER__mfr_global_feed,
     .build = UI_OPER__bld_global_feed,
     .activate = UI_PARAM__act_generic},
    {.id = 2016, .create = UI_OPER__cre_avoidance, .build = UI_OPER__bld_button, .activate = UI_OPER__act_avoidance},
    {.id = 2027,
     .create = create_no_data,
     .load = succeed,
     .store = succeed,
     .build = UI_OPER__bld_button,
     .activate = UI_OPER__act_set_mach_data},
    // Cutter compensation; model-to and model-from are UI_PARAM's defaults.
    {.id = 2014, .create = create_no_data, .build = UI_OPER__bld_cutcom_button, .activate = UI_OPER__act_cutcom},
    {.id = 2015,
     .create = UI_OPER__cre_cutcom_params,
     .build = UI_OPER__bld_cutcom_params,
     .activate = UI_OPER__act_cutcom},
    {.id = 2018,
     .create = UI_OPER__cre_cutcom_register,
     .build = UI_OPER__bld_cutcom_register,
     .activate = UI_OPER__act_cutcom},
    {.id = 2019,
     .create = UI_OPER__cre_cutcom_plane,
     .build = UI_OPER__bld_cutcom_plane,
     .activate = UI_OPER__act_cutcom},
    {.id = 2025,
     .create = UI_OPER__cre_tool_change,
     .load = UI_OPER__mto_tool_change,
     .store = UI_OPER__mfr_tool_change,
     .build = UI_OPER__bld_tool_change,
     .activate = UI_OPER__act_tool_change},
    // Path display and options items; model-to and model-from do nothing.
    {.id = 2021,
     .create = UI_OPER__cre_path_display,
     .load = succeed,
     .store = succeed,
     .build = UI_OPER__bld_edit_path_display,
     .activate = UI_OPER__act_edit_path_display},
    {.id = 2022,
     .create = UI_OPER__cre_path_display,
     .load = succeed,
     .store = succeed,
     .build = UI_OPER__bld_path_options,
     .activate = UI_OPER__act_path_options},
    {.id = 2023, .create = UI_OPER__cre_path_label, .load = succeed, .store = succeed, .build = UI_OPER__bld_path_label},
    {.id = 4126,
     .create = UI_OPER__cre_path_display,
     .load = succeed,
     .store = succeed,
     .build = UI_OPER__bld_path_params,
     .activate = UI_OPER__act_path_params},
    // Reference tool and drive point.
    {.id = UI_OPER_ITEM_REFERENCE_TOOL,
     .create = UI_OPER__cre_ref_tool,
     .load = succeed,
     .store = succeed,
     .build = UI_OPER__bld_ref_tool,
     .activate = UI_OPER__act_ref_tool},
    {.id = UI_OPER_ITEM_DRIVE_POINT,
     .create = UI_OPER__cre_drive_point,
     .load = UI_OPER__mto_drive_point,
     .store = UI_OPER__mfr_drive_point,
     .build = UI_OPER__bld_drive_point,
     .activate = UI_PARAM__act_generic},
};

// Null means that UI_PARAM serves the item. An item without an id record gets the same answer, so
// the dispatchers below need no null checks of their own.
const ItemRow* row_of(const UI_CSTD_custom_item_s* item) {
  if (!item || !item->id) return nullptr;
  for (const ItemRow& row : kItemRows)
    if (row.id == item->id->id) return &row;
  return nullptr;
}

// The fallback is decided for each operation, not for each item. Item 2028 has a row with only a
// create function, so it is created by create_group_edit, while its load, store, build and
// activate calls all go to UI_PARAM. The four dispatchers that follow work the same way.
void* create_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const ItemRow* row = row_of(item);
  if (row && row->create) return row->create(dialog, item);
  return descriptor_entry<82>(param_class())(dialog, item);
}
// The cutter compensation items, 2014 for example, have rows without a load function and so pass
// through to UI_PARAM here.
int load_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const ItemRow* row = row_of(item);
  if (row && row->load) return row->load(dialog, item);
  return descriptor_entry<83>(param_class())(dialog, item);
}
int store_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const ItemRow* row = row_of(item);
  if (row && row->store) return row->store(dialog, item);
  return descriptor_entry<84>(param_class())(dialog, item);
}
int build_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const ItemRow* row = row_of(item);
  if (row && row->build) return row->build(dialog, entries, item, index);
  return descriptor_entry<85>(param_class())(dialog, entries, item, index);
}
// Item 2023 has a row but no activate function, so its activation is handled by UI_PARAM.
int activate_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  const ItemRow* row = row_of(item);
  if (row && row->activate) return row->activate(dialog, item, answer);
  return descriptor_entry<86>(param_class())(dialog, item, answer);
}

// ---- hooks of the run ----------------------------------------------------------------

constexpr std::size_t kUnlinkLineSize = 133;

void warn_before_unlinking(PARAM* operation) {
  char line[kUnlinkLineSize];
  // Text longer than 132 characters is cut to fit, with the terminator kept, so a long operation
  // name can push out the end of the message.
  std::snprintf(line, sizeof line, "%s %s", operation->name().c_str(),
                host::translate("instance will be unlinked").c_str());
  const int answer = MT_message_dialog(host::MessageKind::Warning, host::translate("Unlink Warning"), {line},
                                       {host::translate("OK"), host::translate("Cancel")});
  // Any answer but OK leaves the instance linked. Nothing is returned, so start opens the dialog
  // whichever button was chosen.
  if (answer == MT_ANSWER_OK) OPR_unlink_instance(operation);
}

// Called by the display library after each refresh: a group or reference
// object an item drew for a while is drawn over by the operation again.
void display_refreshed(void* client_data) {
  // The cast fits what start registers, a UI_OPER_s pointer; the two must change together.
  auto* dialog = static_cast<UI_OPER_s*>(client_data);
  if (!dialog || !dialog->refresh_pending) return;
  // Cleared before drawing, so a refresh that comes in while the operation is being drawn finds
  // nothing pending and returns. An error during drawing does not leave the request standing
  // either.
  dialog->refresh_pending = 0;
  PARAM* operation = dialog->operation;
  try {
    OPR_display_request(operation, 3);
    SETUP* setup = CAM_ask_setup_of_object(operation);
    // Without a setup there is no geometry group to ask for, and only the operation is drawn.
    PARAM* geometry = setup ? setup->parent(operation, CAM_VIEW_GEOMETRY) : nullptr;
    OPR_display_request(operation, 3);
    if (geometry) OPR_display_request(geometry, 3);
  } catch (...) {
    host::Error error = host::to_severe(std::current_exception(), __FILE__, __LINE__);
    // OPR_handle_error decides where the error goes: on a zero answer it is thrown on to the
    // caller of this callback, otherwise it is reported here and the refresh ends normally.
    if (!OPR_handle_error(operation, error.code())) throw error;
    ERROR_report(error);
  }
}

// Entry 80.
int start(UI_CSTD_s* head, MT_item_s* entries, int index, int* answer) {
  // Without an operation both the type and the unlink question are skipped, but the dialog still
  // starts. The question needs more than one instance as well as the option: a count of 1 asks
  // nothing, a count of 2 asks when CP_ask_if_unlink_instance agrees.
  UI_OPER_s* dialog = UI_OPER_of(head);
  PARAM* operation = dialog->operation;
  if (operation) {
    globap().operation_type = OPR_ask_type(operation);
    if (OPR_ask_instance_count(operation) > 1 && CP_ask_if_unlink_instance()) warn_before_unlinking(operation);
  }
  // The display library now holds a pointer to this dialog, so close_run must take it back before
  // the dialog's memory goes.
  DISP_add_refresh_callback(display_refreshed, dialog);
  // Set before UI_PARAM's start runs, so that an error raised from there on finds the run open and
  // error() closes it.
  dialog->closed = 0;
  return descriptor_entry<80>(param_class())(head, entries, index, answer);
}

// Reason 7: every item stores its value before OK or Apply is accepted; a
// refusal keeps the dialog open with the item's message shown.
int store_before_accept(DLG_cb_data_s* cb, void* client_data, MT_call_data_s*) {
  auto* head = static_cast<UI_CSTD_s*>(client_data);
  if (cb && cb->dialog) MT_update_dialog_data(cb->dialog);
  // Entry 57 is taken from the dialog's own class, so a derived class's version is used. Any
  // nonzero answer becomes 1, which accepts the button.
  return UI_CSTD_entry<57>(head)(head) ? 1 : 0;
}

// Entry 81.
int trailer(UI_CSTD_s* head, MT_item_s* entries, int index) {
  // Calls UI_CSTD's version directly, passing over UI_PARAM's entry 81.
  const int next = descriptor_entry<81>(cstd_class())(head, entries, index);
  // The client data is the UI_CSTD_s pointer that store_before_accept casts back to. The callback
  // adds no dialog entry, so the index from UI_CSTD is returned as it is.
  UI_CSTD_entry<66>(head)(head, ZQUI_CB_REASON_OK_APPLY, store_before_accept, head);
  return next;
}

// The answer can be null when the dialog has no such item, so test it before use, as end does.
UI_OPER_ci_group_edit_data_s* group_edit_data(UI_CSTD_s* head) {
  return static_cast<UI_OPER_ci_group_edit_data_s*>(UI_CSTD_entry<59>(head)(head, UI_OPER_ITEM_GROUP_EDITING));
}

void close_run(UI_OPER_s* dialog) {
  // Takes the same function and pointer that start added; with a different pair the registration
  // would not be matched.
  DISP_remove_refresh_callback(display_refreshed, dialog);
  dialog->closed = 1;
}

// Entry 65.
void end(UI_CSTD_s* head, int answer) {
  UI_OPER_s* dialog = UI_OPER_of(head);
  descriptor_entry<65>(param_class())(head, answer);
  UI_OPER_ci_group_edit_data_s* group_edit = group_edit_data(head);
  if (UI_OPER_group_edit_changed(dialog)) UI_OPER_group_edit_refresh_trees();
  // Must come before close_run: the refresh calls display_refreshed, which draws the operation
  // again only while it is still registered.
  if (dialog->refresh_pending) DSS_REFRSH_refresh_display();
  if (group_edit && group_edit->tool_dialog && group_edit->tool_shown) {
    UI_CSTD_s* tool_dialog = group_edit->tool_dialog;
    // The record lets go of the tool dialog before entry 2 of that dialog's class is called, so
    // nothing reached from that call finds the pointer or the shown flag still set.
    group_edit->tool_dialog = nullptr;
    group_edit->tool_shown = 0;
    UI_CSTD_entry<2>(tool_dialog)(tool_dialog);
  }
  // Freed only now, because the tool dialog above was taken from this record.
  UI_OPER__free_group_edit(group_edit);
  // The data of item 2026 is treated as the same record type as group editing, so whatever creates
  // that item's data must keep to this type.
  UI_OPER__free_group_edit(static_cast<UI_OPER_ci_group_edit_data_s*>(UI_CSTD_entry<59>(head)(head, 2026)));
  UI_OPER__end_ref_tool(head);
  close_run(dialog);
  CMEM_check_static_ptrs();
}

// Entry 88.
void error(UI_CSTD_s* head, int error_code) {
  UI_OPER_s* dialog = UI_OPER_of(head);
  // UI_CSTD's handler runs first, passing over UI_PARAM's.
  descriptor_entry<88>(cstd_class())(head, error_code);
  OPR_handle_error(dialog->operation, error_code);
  UI_OPER__end_ref_tool(head);
  // After end has run, the callback is already gone and there is nothing left to close. The
  // reference tool is ended before this test, so that happens in either state.
  if (dialog->closed) return;
  // As in end, the refresh comes while the callback is still registered, so a pending redraw of
  // the operation is carried out.
  DSS_REFRSH_refresh_display();
  close_run(dialog);
}

// Entry 89: the legacy menus this dialog opens start from a clear word.
void before_show(UI_CSTD_s* head) {
  descriptor_entry<89>(cstd_class())(head);
  globat_clear_menu_word();
}

// Installing this forwarder makes the class use UI_CSTD's entry 90 in place of the one taken over
// from UI_PARAM.
void after_show(UI_CSTD_s* head) { descriptor_entry<90>(cstd_class())(head); }

void* no_list(UI_CSTD_s*) { return nullptr; }

// Entry 119.
void after_ok(UI_CSTD_s* head) {
  UI_OPER_s* dialog = UI_OPER_of(head);
  descriptor_entry<119>(param_class())(head);
  PARAM* operation = dialog->operation;
  if (!operation) return;
  // With a path, the status is left alone, and the other instances are regenerated only if the
  // option is on and the path was generated in this dialog. Without a path, the operation is
  // marked as needing generation.
  if (OPR_has_path(operation)) {
    if (CP_ask_if_generate_instance() && dialog->generated_in_dialog) OPR_regenerate_instances(operation);
    return;
  }
  OPR_update_path_status(operation, CAM_STATUS_REGENERATE);
}

// Entry 26: a new operation dialog of the instance's class in the pool over
// the same operation, its run state fresh.
UI_CSTD_s* copy_into(UI_CSTD_s* head, CMEM_pool_s* pool) {
  // The record made is a UI_OPER_s whatever class the descriptor belongs to, so a derived class
  // with a larger record needs its own entry 26.
  auto* copy = UI_CSTD_new_instance<UI_OPER_s>(pool, head->descriptor, __FILE__, __LINE__);
  if (!copy) return nullptr;
  const UI_OPER_s* source = UI_OPER_of(head);
  // Parameter object and operation are shared with the source dialog, not duplicated. Fields not
  // listed here, such as refresh_pending and generated_in_dialog, do not carry over, so a new
  // field that must survive a copy has to be added.
  copy->param.param = source->param.param;
  copy->param.notify_after_ok = source->param.notify_after_ok;
  copy->operation = source->operation;
  return &copy->param.head;
}

// Entry 121.
void select_tool(UI_CSTD_s*, int caller_line) {
  ERROR_internal(__FILE__, caller_line, "Using wrong function to select a tool");
}

int analysis_tools(UI_CSTD_s*) { return UI_OPER_kNothingToShow; }

// Entry 126.
void add_replay_filters(UI_CSTD_s* head, RING_header_s* list) {
  PARAM* operation = oper_dialog_operation(head);
  if (!operation) {
    // A missing operation is only noted, and the list stays as the caller passed it.
    ERROR_note(__FILE__, __LINE__, "Missing OPR");
    return;
  }
  OPR_add_replay_filters(operation, list);
}

// Entry 129: the operation's check with this class's message display; its
// answer as it stands (1 passed, which also clears the current error code;
// 0 stopped).
int check_parameters(UI_CSTD_s* head) {
  PARAM* operation = oper_dialog_operation(head);
  // A missing operation answers 0, which the caller cannot tell from a check that stopped.
  if (!operation) return 0;
  const int result = OPR_check_parameters(operation, UI_OPER_disp_message);
  if (result == 1) UC_set_error_code(0, __FILE__);
  return result;
}

}  // namespace

// A null buffer is allowed and merely asks whether this class has a title for the id. Otherwise
// the buffer must hold UI_CSTD_kLabelSize + 1 bytes: strncpy pads short titles with zeros up to
// that size, and the terminator goes in the byte after.
bool UI_OPER_ask_label(int item_id, char* buffer) {
  for (const Label& entry : kLabels) {
    if (entry.id != item_id) continue;
    if (buffer) {
      std::strncpy(buffer, entry.text, UI_CSTD_kLabelSize);
      buffer[UI_CSTD_kLabelSize] = '\0';
    }
    return true;
  }
  return false;
}

// Drops only the first match and keeps the order: {5, 7, 5, 9} without 5 gives {7, 5, 9} and a
// count of 3. If the id is absent everything is copied, so out needs room for count values.
// Writing never gets ahead of reading, so out may be the same array as ids. A null array gives a
// count of 0.
void UI_OPER_copy_ci_array(const int ids[], int count, int remove_id, int out[], int* out_count) {
  int written = 0;
  bool removed = false;
  for (int i = 0; ids && out && i < count; ++i) {
    if (!removed && ids[i] == remove_id) {
      removed = true;
      continue;
    }
    out[written++] = ids[i];
  }
  if (out_count) *out_count = written;
}

void UI_OPER_init_class() {
  // The base class must be ready first, since its entries are handed to begin_class_setup as the
  // starting point.
  UI_PARAM_init_class();
  // UI_OPER_ask_descriptor calls this function every time, so a false answer here is what ends the
  // repeated calls early.
  if (!begin_class_setup(g_descriptor, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, UI_OPER_kClassNumber))
    return;
  DescriptorWord* t = g_descriptor.entries;
  // The numbers must agree with the entries called elsewhere; an entry not set here or by
  // UI_OPER__set_path_entries keeps its UI_PARAM meaning.
  set_descriptor_entry<26>(t, copy_into);
  set_descriptor_entry<54>(t, no_list);
  set_descriptor_entry<62>(t, label);
  set_descriptor_entry<65>(t, end);
  set_descriptor_entry<80>(t, start);
  set_descriptor_entry<81>(t, trailer);
  set_descriptor_entry<82>(t, create_item);
  set_descriptor_entry<83>(t, load_item);
  set_descriptor_entry<84>(t, store_item);
  set_descriptor_entry<85>(t, build_item);
  set_descriptor_entry<86>(t, activate_item);
  set_descriptor_entry<88>(t, error);
  set_descriptor_entry<89>(t, before_show);
  set_descriptor_entry<90>(t, after_show);
  set_descriptor_entry<119>(t, after_ok);
  // Entries beyond UI_PARAM's differ from class to class: 121 selects a tool here but adds filters
  // in UI_NCOPTIM. Naming UI_OPER_class_entries picks the right signature for the number, so such
  // an entry may only be called on a dialog known to be of this class.
  set_descriptor_entry<121, UI_OPER_class_entries>(t, select_tool);
  set_descriptor_entry<125, UI_OPER_class_entries>(t, analysis_tools);
  set_descriptor_entry<126, UI_OPER_class_entries>(t, add_replay_filters);
  set_descriptor_entry<129, UI_OPER_class_entries>(t, check_parameters);
  UI_OPER__set_path_entries(g_descriptor);
  // Apply in a dialog that lists the Tool Path Action row runs its quick action.
  UI_CSTD_register_apply_hook(UI_PARAM_ITEM_PATH_ACTIONS, UI_OPER__path_actions_dialog_cb);
}

UI_OPER_descriptor_s* UI_OPER_ask_descriptor() {
  UI_OPER_init_class();
  return &g_descriptor;
}

// True for derived classes too, and false for null. Asking for the descriptor sets the class up if
// need be, so the test also works before any operation dialog has been made.
bool UI_OPER_is_oper_dialog(const UI_CSTD_s* dialog) {
  return dialog && host::class_derives_from(dialog->descriptor, UI_OPER_ask_descriptor()->entries);
}
