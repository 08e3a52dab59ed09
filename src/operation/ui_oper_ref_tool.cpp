// The Reference Tool and Drive Point items. The Reference Tool item keeps
// the group-editing record of the operation dialog in its reference-tool
// view, so that the Reselect dialog and the library retrieval of the group
// editing serve it unchanged.
#include "operation/ui_oper_ref_tool.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_library.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper.hpp"
#include "operation/ui_oper_cutcom_items.hpp"
#include "operation/ui_oper_group_edit.hpp"
#include "operation/ui_oper_tool_show.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

using ZQS::PARAM;
using Data = UI_OPER_ci_group_edit_data_s;

// Slot of `groups`, `current` and `current_names` that this item reads and writes throughout.
constexpr int kView = UI_OPER_GROUP_VIEW_REFERENCE_TOOL;
// `kView` must stay below this count, because the build writes `current_names[kView]` into a block
// of exactly this many names.
constexpr int kNamedViews = 4;  // views with a current name: 0-3
constexpr int kPreviewPicture = 111;
// Position of "Display" in the row's options, counted from 0 behind Edit and Select or Reselect;
// reordering the options in the build means changing this and the tests in `row_pressed`.
constexpr int kDisplayButton = 2;
constexpr int kHighlight = 2;  // display request: highlight for a while
constexpr int kSolidPartAttribute = 2103;
constexpr int kDrivePointAttribute = 1066;
constexpr std::size_t kPointNameSize = 33;
constexpr const char* kNoPoint = "##813None";
constexpr const char* kTitle = "Group Editing";

Data* data_of(UI_CSTD_custom_item_s* item) { return static_cast<Data*>(item ? item->data : nullptr); }
PARAM* operation_of(UI_CSTD_s* dialog) { return dialog ? UI_OPER_of(dialog)->operation : nullptr; }

// `to` must hold `UI_OPER_kGroupNameSize` characters. A longer name is cut to one less, so the
// terminator always fits.
void copy_name(char* to, const std::string& name) {
  const std::size_t kept = std::min(name.size(), static_cast<std::size_t>(UI_OPER_kGroupNameSize - 1));
  std::memcpy(to, name.data(), kept);
  to[kept] = '\0';
}

// The per-view names come from the system allocator on the first build.
void ensure_names(Data& data) {
  // A rebuild keeps the block it finds; `UI_OPER__end_ref_tool` releases it.
  if (data.current_names) return;
  void* block = CMEM_private_alloc_persistent(kNamedViews * UI_OPER_kGroupNameSize, __FILE__, __LINE__);
  // Without memory the pointer stays null, and the build then skips the copy of the name.
  if (!block) return;
  std::memset(block, 0, kNamedViews * UI_OPER_kGroupNameSize);
  data.current_names = static_cast<char (*)[UI_OPER_kGroupNameSize]>(block);
}

// The record forgets the object before destroying it, so it never points at a dead dialog and a
// second call does nothing.
void destroy_tool_object(Data& data) {
  UI_CSTD_s* tool_dialog = data.tool_dialog;
  data.tool_dialog = nullptr;
  data.tool_shown = 0;
  if (tool_dialog) UI_CSTD_entry<2>(tool_dialog)(tool_dialog);
}

// Draws the tool at the work coordinate system's origin along its Z axis
// through a temporary tool dialog object; false when it could not.
bool show_tool(Data& data, PARAM* tool, PARAM* operation) {
  // The record has room for one temporary object, so the previous one must go before the pointer
  // is overwritten.
  destroy_tool_object(data);
  data.tool_dialog = UI_OPER__show_tool_temporarily(tool, operation);
  data.tool_shown = data.tool_dialog ? 1 : 0;
  return data.tool_dialog != nullptr;
}

// A tool that has the solid part attribute is drawn through a temporary object, and success ends
// the matter. A tool without it, or one that could not be drawn, is highlighted by a display
// request instead, as is a group that is no tool.
void show_reference_tool(UI_CSTD_s* dialog, Data& data) {
  PARAM* group = data.current[kView];
  if (!group) return;
  if (CUTTER_is_tool(group)) {
    if (group->has_attribute(kSolidPartAttribute) && show_tool(data, group, operation_of(dialog))) return;
    // An earlier press may have left a drawn tool behind; it is removed before the highlight.
    destroy_tool_object(data);
  } else {
    UI_OPER_of(dialog)->refresh_pending = 1;
  }
  OPR_display_request(group, kHighlight);
}

int row_created(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (cb && cb->dialog) MT_set_option_sensitivity(cb->dialog, cb->index, kDisplayButton, true);
  return 1;
}

// Display is served on the spot and the dialog stays open. Button 0 (Edit) and button 1 (Select or
// Reselect) only record the action and end the event loop; the work itself is done in
// `UI_OPER__act_ref_tool`, which reads `data->action`.
int row_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  // The callback's client is the dialog, not the record, so the record is looked up by its item
  // number.
  Data* data = dialog ? static_cast<Data*>(UI_CSTD_entry<59>(dialog)(dialog, UI_OPER_ITEM_REFERENCE_TOOL)) : nullptr;
  if (!cb || !cb->dialog || !call || !data) return 1;
  UI_CSTD_preview_picture(cb->dialog, dialog, cb->index, kPreviewPicture);
  if (call->int_value == kDisplayButton) {
    data->action = UI_OPER_GROUP_ACTION_DISPLAY;
    show_reference_tool(dialog, *data);
    return 1;
  }
  data->action = call->int_value == 0 ? UI_OPER_GROUP_ACTION_EDIT : UI_OPER_GROUP_ACTION_SELECT;
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

// Undo-mark failures end the command as internal errors.
UNDO_mark_t set_mark() {
  try {
    return UNDO_ZQ_set_mark(UNDO_VISIBLE, nullptr);
  } catch (const host::Error&) {
    // This call is relied on not to return: there is no mark to hand back after it.
    ERROR_internal(__FILE__, __LINE__, "Mark could not be set in operation editing");
  }
}

// A raised host error counts as a result of 0, so both kinds of failure end in the same internal
// error.
void undo_to(UNDO_mark_t mark) {
  int result = 0;
  try {
    result = UNDO_ZQ_undo_to_mark(mark, nullptr);
  } catch (const host::Error&) {
    result = 0;
  }
  if (result != 1) ERROR_internal(__FILE__, __LINE__, platform::translate("Could not undo in operation editing"));
}

// Whether editing the tool reaches beyond this operation: it has more than
// one member, or it is the reference tool of some operation.
bool affects_others(PARAM* tool) {
  if (CAM_ask_members(tool).size() > 1) return true;
  SETUP* setup = CAM_ask_setup_of_object(tool);
  // Without a setup there are no operations to search, and the member count alone decides.
  if (!setup) return false;
  const std::vector<PARAM*> operations = SETUP_collect_operations(setup->program_root());
  return std::any_of(operations.begin(), operations.end(),
                     [tool](const PARAM* operation) { return OPR_ask_reference_tool(operation) == tool; });
}

// Refusals and the warning come first, then the mark, the tool's own dialog, and an undo on Cancel
// or error. The changes therefore either stay as a whole or are taken back as a whole.
void edit_reference_tool(PARAM* tool) {
  // The tool dialog is created in this pool, so the guard has to outlive the whole edit.
  platform::PoolGuard pool("UI_OPER__act_group_edit");
  if (!tool) return;
  if (CAM_is_system_object(tool)) {
    mtInformationDialog(platform::translate(kTitle), {platform::translate("System objects can not be edited.")});
    return;
  }
  if (affects_others(tool)) {
    const int answer = MT_message_dialog(
        host::MessageKind::Warning, platform::translate(kTitle),
        {platform::translate("The group contains more than one member.\nEditing this group will affect all members.")},
        {platform::translate("OK"), platform::translate("Cancel")});
    if (answer != MT_ANSWER_OK) return;
  }
  // Set only after the last early return, so that no path leaves a mark behind undeleted.
  const UNDO_mark_t mark = set_mark();
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    // When no dialog object is made, nothing is edited and the mark is simply deleted below.
    if (UI_PARAM_s* tool_dialog = UI_CAM_create_ui_obj(tool, pool.get())) {
      const std::string help = PARAM_ask_help_context(tool);
      const std::string title = PARAM_ask_dialog_title(tool);
      const int answer = UI_CSTD_entry<51>(&tool_dialog->head)(&tool_dialog->head, title.c_str(),
                                                                platform::translate("Specify parameters").c_str(),
                                                                help.empty() ? nullptr : help.c_str());
      if (answer == MT_ANSWER_CANCEL) undo_to(mark);
    }
  }, [&](const host::Error& error) {
    // The operation data is rolled back before the error is reported.
    undo_to(mark);
    ERROR_report(error);
  });
  // Reached after OK, Cancel and a reported error alike.
  UNDO_ZQ_delete_mark(mark, nullptr);
}

// ---- drive point ---------------------------------------------------------------

UI_OPER_drive_point_s* drive_point_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_OPER_drive_point_s*>(item ? item->data : nullptr);
}

// The chosen point becomes the operation's drive point: the first entry of
// its list 1066, which is what the next load reads. The tracking-point
// attributes the point gives itself are reset.
void store_point(PARAM& operation, std::uint32_t point) {
  const std::vector<ZQS::Tag> stored = operation.has_own(kDrivePointAttribute)
                                           ? operation.ask_tag_list(kDrivePointAttribute)
                                           : std::vector<ZQS::Tag>{};
  // Choosing the point already in front writes nothing and keeps its tracking-point attributes.
  // With {7, 9} stored, point 7 returns here, while point 9 replaces the list by {9}.
  if (!stored.empty() && stored.front() == point) return;
  // `append_tags` adds to the list, so an old list left in place would keep its first entry as the
  // drive point.
  if (!stored.empty()) operation.remove_own(kDrivePointAttribute);
  const ZQS::Tag tag = point;
  operation.append_tags(kDrivePointAttribute, 1, &tag);
  UI_PARAM_reset_tracking_point_attributes(&operation, point);
}

// Only the operation's own list is removed, and only if there is one.
void remove_point(PARAM& operation) {
  if (operation.has_own(kDrivePointAttribute)) operation.remove_own(kDrivePointAttribute);
}

// Marks the choice as valid without checking it; `UI_OPER__mfr_drive_point` tests the range before
// storing.
int point_chosen(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_OPER_drive_point_s*>(client);
  if (!data || !call) return 1;
  data->selected = call->int_value;
  data->selection_valid = 1;
  return 1;
}

}  // namespace

extern "C" void UI_OPER__set_ref_tool_sens(void* dialog, UI_CSTD_custom_item_s* item, int first, bool sensitive) {
  auto* session = static_cast<MT_dialog_s*>(dialog);
  if (!session) return;
  if (first < 0 && item) first = item->first_index;
  if (first < 0) return;
  // `first` is the frame's opening entry, followed by the label and the button row as the build
  // lays them out: with `first` 10, entries 11 and 12 change.
  mtChangeItemSensitivity(session, first + 1, sensitive);
  mtChangeItemSensitivity(session, first + 2, sensitive);
}

void* UI_OPER__cre_ref_tool(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  Data* data = UI_PARAM_NEW_ITEM_DATA(Data, dialog);
  if (!data) return nullptr;
  // The group-editing functions get this same record, so the view has to be set before any of them
  // sees it.
  data->view = kView;
  data->reference_tool_item = 1;
  return data;
}

// Fills a frame with the label and the button row and returns the next free index. With `index` 10
// and a label of one entry, the row is 12, the frame's end 13 and the result 14. Without a record
// or an operation no entry is added.
int UI_OPER__bld_ref_tool(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  Data* data = data_of(item);
  PARAM* operation = operation_of(dialog);
  if (!data || !operation) return index;
  data->parent_name[0] = '\0';
  data->tool = OPR_ask_tool(operation);
  PARAM* reference = OPR_ask_reference_tool(operation);
  // An operation without a reference tool shows the setup's null group, for which the row offers
  // "Select" instead of "Reselect".
  if (!reference) reference = SETUP_ask_mct_null(CAM_ask_setup_of_object(operation));
  data->groups[kView] = reference;
  data->current[kView] = reference;
  ensure_names(*data);
  const std::string name = reference ? reference->name() : std::string();
  if (data->current_names) copy_name(data->current_names[kView], name);
  const std::string label = platform::translate("Reference Tool : ") + name;

  MT_initialize_item(&entries[index], MT_KIND_FRAME_BEGIN, "");
  int next = UI_CSTD_add_center_label(dialog, entries, label.c_str(), index + 1);
  MT_item_s& row = entries[next];
  MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
  row.options = {"Edit", CAM_is_null_group(reference) ? "Select" : "Reselect", "Display"};
  MT_add_callback(&row, MT_REASON_CREATED, row_created, dialog);
  MT_add_callback(&row, MT_REASON_ACTIVATED, row_pressed, dialog);
  MT_initialize_item(&entries[next + 1], MT_KIND_FRAME_END, "");
  return next + 2;
}

// Carries out what `row_pressed` recorded. It answers OK whatever the outcome of the edit or
// selection.
int UI_OPER__act_ref_tool(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  Data* data = data_of(item);
  PARAM* operation = operation_of(dialog);
  if (!data || !operation) return MT_ANSWER_OK;
  if (data->action == UI_OPER_GROUP_ACTION_EDIT) {
    edit_reference_tool(data->current[kView]);
  } else if (data->action == UI_OPER_GROUP_ACTION_SELECT) {
    // The library is tried first, but only if the operation asks for the search; the Reselect
    // dialog follows when that gives no tool.
    const bool from_library = OPR_ask_tool_library_search(operation) && UI_OPER_library_tool(operation, data);
    if (!from_library) {
      UI_OPER_group_edit_reselect_dialog(UI_OPER_of(dialog), data);
    } else if (PARAM* retrieved = data->current[kView];
               CUTTER_is_tool(retrieved) && OPR_ask_reference_tool(operation) != retrieved) {
      // The tool the library gave becomes the reference tool.
      OPR_set_reference_tool(operation, retrieved);
    }
    // Either way of selecting may change the machine view, so its tree is refreshed; without a
    // navigator this step is skipped.
    UI_ONT_s* ont = UI_CAM_ask_navigation();
    const UI_CAM_navigator_services_s* navigator = UI_CAM_ask_navigator_services();
    if (ont && navigator) navigator->refresh_specific_tree(ont, CAM_VIEW_MACHINE, nullptr);
  }
  return MT_ANSWER_OK;
}

void UI_OPER__end_ref_tool(UI_CSTD_s* dialog) {
  Data* data = dialog ? static_cast<Data*>(UI_CSTD_entry<59>(dialog)(dialog, UI_OPER_ITEM_REFERENCE_TOOL)) : nullptr;
  if (!data) return;
  destroy_tool_object(*data);
  // The pointer is cleared along with the release, so a later build would allocate afresh instead
  // of writing into freed memory.
  SM_free(std::exchange(data->current_names, nullptr));
}

void* UI_OPER__cre_drive_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return HOST_POOL_NEW(UI_OPER_drive_point_s, dialog->pool);
}

// Rebuilds the choices from the current tool and then finds the stored point among them. Loading
// can also write: it drops the point when there is no tool, and stores a first point for one
// cutter type.
int UI_OPER__mto_drive_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_OPER_drive_point_s* data = drive_point_of(item);
  PARAM* operation = UI_PARAM_item_object(dialog);
  if (!data || !operation) return 1;
  // The index belongs to the built menu, not to the operation, so it is carried over the reset.
  const int menu_index = data->menu_index;
  *data = UI_OPER_drive_point_s{};
  data->menu_index = menu_index;
  data->dialog = dialog;
  PARAM* tool = OPR_ask_tool(operation);
  if (!tool) {
    remove_point(*operation);
    data->names = {kNoPoint};
    return 1;
  }
  data->tool_present = 1;
  data->count = CUTTER_ask_tracking_point_num(tool);
  // The stored point is left alone here; with no ids, the store step removes it later.
  if (data->count <= 0) {
    data->names = {kNoPoint};
    return 1;
  }
  // `ids` and `names` grow together, so one menu index addresses both.
  for (const CUTTER_trackpoint_s& point : CUTTER_ask_mill_trackpoint_data(tool)) {
    data->ids.push_back(point.tag);
    data->names.push_back(point.name.substr(0, kPointNameSize - 1));
  }
  if (data->names.empty()) data->names = {kNoPoint};
  if (operation->has_own(kDrivePointAttribute)) {
    const std::vector<ZQS::Tag> stored = operation->ask_tag_list(kDrivePointAttribute);
    // Only the first stored entry counts. With ids {40, 41, 42} and 41 stored, `selected` becomes
    // 1; a point the tool lacks gives 0 with `selection_valid` 0, so it is not kept unless the
    // user picks one.
    const auto found = stored.empty() ? data->ids.end() : std::find(data->ids.begin(), data->ids.end(), stored.front());
    data->selection_valid = found != data->ids.end() ? 1 : 0;
    data->selected = data->selection_valid ? static_cast<int>(found - data->ids.begin()) : 0;
  } else if (CUTTER_ask_type(tool) == CUTTER_TYPE_USER_MILL && !data->ids.empty()) {
    // This cutter type gets its first point as a default, stored at once rather than on OK.
    data->selection_valid = 1;
    data->selected = 0;
    store_point(*operation, data->ids.front());
  }
  return 1;
}

int UI_OPER__mfr_drive_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_OPER_drive_point_s* data = drive_point_of(item);
  PARAM* operation = UI_PARAM_item_object(dialog);
  if (!data || !operation) return 1;
  // "None" stands for no point: a choice past the tool's points stores none.
  const bool chosen = data->selection_valid && data->selected >= 0 &&
                      data->selected < static_cast<int>(data->ids.size());
  // An operation that is no profile operation with a drive point loses any stored one, even if the
  // choice is valid.
  if (chosen && PMOP_is_profile_drive_point(operation))
    store_point(*operation, data->ids[static_cast<std::size_t>(data->selected)]);
  else
    remove_point(*operation);
  return 1;
}

int UI_OPER__bld_drive_point(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_OPER_drive_point_s* data = drive_point_of(item);
  if (!data) return index;
  // The menu needs at least one option, also when nothing was loaded before the build.
  if (data->names.empty()) data->names = {kNoPoint};
  data->menu_index = index;
  MT_item_s& menu = entries[index];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "Drive Point");
  menu.options = data->names;
  // The menu is bound to the record's own field, so the record must live as long as the dialog
  // shows it.
  menu.int_value = &data->selected;
  MT_add_callback(&menu, MT_REASON_VALUE_CHANGED, point_chosen, data);
  return index + 1;
}
