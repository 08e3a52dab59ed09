/*
 * Puts up the tool path items of the operation dialog and runs the dialogs behind them: the path
 * display options, and a form for predrill points, customizing and analysis. An item's data is
 * allocated in the dialog's pool by a create function, its toolkit entry is filled in by a build
 * function, and an act function opens the dialog. The combined Tool Path row must be built before
 * its callbacks run, because building it sets the file-wide row state they use. A press stores the
 * chosen button in the item's data and ends the event loop; the act function then reads it to pick
 * the dialog.
 */
#include "operation/ui_oper_path_display.hpp"

#include <algorithm>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param_disp_opts.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/display_params.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/custdef.hpp"
#include "host/legacy/entities.hpp"
#include "host/legacy/predrill.hpp"
#include "host/legacy/work_files.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_disp_params.hpp"
#include "platform/guards.hpp"

namespace {

// Answers as these dialogs give them: Cancel -3, Back -4.
constexpr int kPathDisplayCancel = -3;
constexpr int kPathDisplayBack = -4;
// Answered by the Path Options form after Customize Dialog, whatever the customizing itself
// answered.
constexpr int kCustomized = 2;

bool ends(int answer) { return answer == MT_ANSWER_OK || answer == kPathDisplayCancel || answer == kPathDisplayBack; }

// Null for a null dialog; the dialog's operation may be null as well, so callers have to test the
// result.
PARAM* operation_of(UI_CSTD_s* dialog) { return dialog ? UI_OPER_of(dialog)->operation : nullptr; }

// The row of Tool Path Parameters: its value and the data of its callbacks,
// one row live at a time.
struct PathRow {
  int value = -1;
  // Points into the dialog's pool and is not owned here.
  UI_OPER_path_item_data_s* data = nullptr;
  int index = -1;
};
// Static because the toolkit item keeps the address of `value` after the build function has
// returned. Building another row overwrites it, and the callbacks then serve that later row.
PathRow g_row;

// Labels and pictures are matched by position, so both arrays must keep the same order and length.
constexpr const char* kRowButtons[] = {"Edit Display", "Options"};
constexpr const char* kRowIcons[] = {"path_editdisplay", "path_options"};

// Starts the row with no button chosen: -1 goes both into the bound value and into the toolkit's
// item.
int row_created(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  g_row.value = -1;
  mtSetItemInt(cb->dialog, cb->index, -1);
  return 1;
}

// Stores the button before ending the event loop, since UI_OPER__act_path_params takes its choice
// from there. A value that is neither button leaves the dialog running and the stored action
// unchanged.
int row_pressed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  const int button = call->int_value;
  if (button != UI_OPER_PATH_EDIT_DISPLAY && button != UI_OPER_PATH_OPTIONS) return 1;
  if (g_row.data) g_row.data->action = button;
  mtEndEventLoop(cb->dialog, g_row.index);
  return 1;
}

// Answers the next free position, as the build functions must.
int build_button(MT_item_s* entries, int index, const char* label, const char* picture) {
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, label);
  entries[index].pixmap = picture;
  return index + 1;
}

// Works on a local copy of the display options: loaded from the operation, edited by the dialog,
// then unloaded whatever the dialog answered. The caller gets OK in every case, even without an
// operation.
int edit_display(UI_CSTD_s* dialog) {
  PARAM* operation = operation_of(dialog);
  if (!operation) return MT_ANSWER_OK;
  const int type = OPR_ask_type(operation);
  const int context = PARAM_ask_active_feeds_mask(operation);
  UI_PARAM_disp_opts_s options;
  UI_PARAM_load_disp_opts(&options, operation);
  UI_DISP_display_params_dialog(&UI_OPER_of(dialog)->param, &options, context, type);
  UI_PARAM_unload_disp_opts(&options, operation);
  return MT_ANSWER_OK;
}

// --- Other Parameters --------------------------------------------------------

enum class Form { PathOptions, ToolPathParameters };

// Positions in the form's item array, compared with the dialog's answer as well; 1 and 3 are the
// separators. Moving an item means changing its constant too.
constexpr int kVerifyEntry = 0;
constexpr int kCustomizeEntry = 2;
constexpr int kAnalysisEntry = 4;

template <std::size_t N>
bool is_one_of(int value, const int (&values)[N]) {
  return std::find(std::begin(values), std::end(values), value) != std::end(values);
}
// Type 265 is only in the second list: with a path, such an operation can verify predrill points
// from Tool Path Parameters but not from Path Options.
constexpr int kPredrillTypesOfOptions[] = {110, 260};
constexpr int kPredrillTypesOfParameters[] = {110, 265, 260};

// Needs a non-null operation, which the caller tests first. Only the exact FB class is excluded; a
// class derived from it still passes.
bool is_pmop_other_than_fb(const PARAM* operation) {
  const int class_id = operation->class_id();
  return OM_is_subclass(class_id, CAM_CLASS_PMOP) && class_id != CAM_CLASS_PMOP_FB;
}

bool holds_data(UI_CSTD_s* dialog, int item_id) {
  const UI_CSTD_custom_item_s* item = UI_CSTD_entry<49>(dialog)(dialog, item_id);
  return item && item->data;
}

// Shows the form again after each action until OK, Cancel or Back. Two other ways out depend on
// the form: Path Options leaves after Customize Dialog, and Tool Path Parameters leaves when an
// action answers Cancel. If the dialog lacks the item the form is reached from, or that item has
// no data, the answer is OK and nothing is shown.
int other_parameters(UI_OPER_s* oper, Form form) {
  UI_CSTD_s* dialog = oper ? &oper->param.head : nullptr;
  const int reaching = form == Form::PathOptions ? UI_OPER_ITEM_PATH_OPTIONS : UI_OPER_ITEM_TOOL_PATH_PARAMS;
  if (!dialog || !holds_data(dialog, reaching)) return MT_ANSWER_OK;
  PARAM* operation = oper->operation;

  platform::HelpContextGuard help("UI_CAM_OTHER_PARA");
  while (true) {
    // Asked anew on every turn, so the buttons' sensitivity follows what the last action changed.
    const int type = OPR_ask_type(operation);
    const bool has_path = oper->has_path != 0;
    const bool predrill_type = form == Form::PathOptions ? is_one_of(type, kPredrillTypesOfOptions)
                                                         : is_one_of(type, kPredrillTypesOfParameters);
    const bool analysis_type = form == Form::PathOptions ? is_one_of(type, kPredrillTypesOfOptions)
                                                         : operation && is_pmop_other_than_fb(operation);
    MT_item_s items[5];
    MT_initialize_item(&items[kVerifyEntry], MT_KIND_BUTTON_ROW, "Verify Predrill Points");
    MT_initialize_item(&items[1], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kCustomizeEntry], MT_KIND_BUTTON_ROW, "Customize Dialog");
    MT_initialize_item(&items[3], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kAnalysisEntry], MT_KIND_BUTTON_ROW, "Analysis Tools");
    items[kVerifyEntry].sensitive = has_path && predrill_type;
    // Analysis can be open without a path when the operation itself offers it; Verify always needs
    // one.
    items[kAnalysisEntry].sensitive = OPR_ask_analysis_available(operation) || (has_path && analysis_type);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int answer =
        UI_CAM_answer_of_toolkit(mtDialogExtended("Specify other operation parameters", "Other Parameters", 5, items, &attrs));
    int action = MT_ANSWER_OK;
    if (answer == kVerifyEntry) {
      action = UI_OPER_verify_predrill_points();
    } else if (answer == kAnalysisEntry) {
      action = UI_OPER_entry<125>(dialog)(dialog);
    } else if (answer == kCustomizeEntry) {
      action = UI_OPER__select_custom_items(oper);
      if (form == Form::PathOptions) return kCustomized;
    } else if (ends(answer)) {
      return answer;
    } else {
      continue;
    }
    // In Path Options a cancelled action merely brings the form back.
    if (form == Form::ToolPathParameters && action == kPathDisplayCancel) return kPathDisplayCancel;
  }
}

// How the operation's legacy entity is referenced: 2 it is in a reference
// set, 4 other entities refer to it (the later test wins), else 0.
int reference_state(const PARAM* operation) {
  constexpr int kInReferenceSet = 2, kReferenced = 4;
  const int entity = OPR_ask_legacy_entity(operation);
  // Zero means no legacy entity, so there is nothing to look up.
  if (entity == 0) return 0;
  int record = 0, references = 0;
  tag_t object = NULL_TAG;
  um0815(&entity, &record, &references);
  et0136(&record, &object);
  int state = 0;
  if (OCC_ref_set_member(object)) state = kInReferenceSet;
  if (references > 0) state = kReferenced;
  return state;
}

}  // namespace

// The reference state is taken once, at creation. The replay flag is asked only for the Edit
// Display item; others keep its initial value.
void* UI_OPER__cre_path_display(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = HOST_POOL_NEW(UI_OPER_path_item_data_s, dialog->pool, UI_OPER_path_item_data_s{});
  data->reference_state = reference_state(operation_of(dialog));
  if (item->id && item->id->id == UI_OPER_ITEM_EDIT_PATH_DISPLAY)
    data->clsf_replay = CP_ask_if_clsf_replay_extverify() ? 1 : 0;
  item->created = 1;
  return data;
}

void* UI_OPER__cre_path_label(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  item->created = 1;
  return HOST_POOL_NEW(int, dialog->pool, 0);
}

int UI_OPER__bld_edit_path_display(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  return build_button(entries, index, "Edit Display", "path_editdisplay");
}

int UI_OPER__bld_path_options(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  return build_button(entries, index, "Options", "path_options");
}

int UI_OPER__bld_path_label(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  return UI_CSTD_add_center_label(dialog, entries, "Tool Path", index);
}

// Adds nothing and answers the same index when the item has no data. Edit Display is preset as the
// action, so acting without a press opens the display options.
int UI_OPER__bld_path_params(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_OPER_path_item_data_s*>(item->data);
  if (!data) return index;
  data->action = UI_OPER_PATH_EDIT_DISPLAY;
  g_row = PathRow{-1, data, index};
  MT_item_s& row = entries[index];
  MT_initialize_item(&row, MT_KIND_ICON_RADIO, "Tool Path");
  row.options.assign(std::begin(kRowButtons), std::end(kRowButtons));
  row.option_bitmaps.assign(std::begin(kRowIcons), std::end(kRowIcons));
  row.int_value = &g_row.value;
  MT_add_callback(&row, MT_REASON_CREATED, row_created, nullptr);
  MT_add_callback(&row, MT_REASON_VALUE_CHANGED, row_pressed, nullptr);
  return index + 1;
}

int UI_OPER__act_edit_path_display(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) { return edit_display(dialog); }

int UI_OPER__act_path_options(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  return UI_OPER__other_path_options(UI_OPER_of(dialog));
}

// Missing item or data falls back to the display options.
int UI_OPER__act_path_params(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  const auto* data = item ? static_cast<const UI_OPER_path_item_data_s*>(item->data) : nullptr;
  if (data && data->action == UI_OPER_PATH_OPTIONS) return other_parameters(UI_OPER_of(dialog), Form::ToolPathParameters);
  return edit_display(dialog);
}

int UI_OPER__other_path_options(UI_OPER_s* dialog) { return other_parameters(dialog, Form::PathOptions); }

// Without a dialog or navigator services the answer is Cancel, which also closes the Tool Path
// Parameters form.
int UI_OPER__select_custom_items(UI_OPER_s* dialog) {
  const UI_CAM_navigator_services_s* navigator = UI_CAM_ask_navigator_services();
  return dialog && navigator ? navigator->customize_dialog(&dialog->param) : kPathDisplayCancel;
}

// The predrill points' List and Display buttons: each shows, neither closes.
namespace {
constexpr int kListButton = 0;
int predrill_button(DLG_cb_data_s*, void*, MT_call_data_s* call) {
  if (call->int_value == kListButton)
    prd22();
  else
    prd21();
  return 1;
}
}  // namespace

// Reads the point count from the "PREDRL" work file. A file that cannot be opened, a failed count
// query and a count of zero all end in the same error message and answer OK, so the calling form
// comes back.
int UI_OPER_verify_predrill_points() {
  platform::HelpContextGuard help("CAM_PREDRILL");
  int channel = 0, status = WF_OK, points = 0;
  wf142("PREDRL", &channel, &status);
  if (status == WF_OK) {
    const int point_count_item = 5;
    wf243(&channel, &status);
    wf212(&channel, &point_count_item, &points, &status);
    if (status != WF_OK) points = 0;
  }
  if (points < 1) {
    mtClearStatusArea();
    mtErrorDialog("Error", {"No pre-drill start hole points"});
    return MT_ANSWER_OK;
  }
  // Displays the points once before the buttons appear, with the same call the Display button
  // repeats.
  prd21();
  MT_item_s row;
  MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
  row.options = {"List", "Display"};
  MT_add_callback(&row, MT_REASON_ACTIVATED, predrill_button, nullptr);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  return UI_CAM_answer_of_toolkit(mtDialogExtended("List or Display Predrill Points", "Predrill Points", 1, &row, &attrs));
}
