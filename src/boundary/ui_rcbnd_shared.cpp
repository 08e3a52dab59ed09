// What the radial boundary dialogs share (stepover types, the value check
// and its messages, the radial display) and the two entry points.
#include <algorithm>
#include <stdexcept>

#include "boundary/ui_rcbnd.hpp"
#include "boundary/ui_bnd_custom_group.hpp"
#include "boundary/ui_rcbnd_items.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"
#include "platform/typed_input.hpp"

// The position in this table is the stepover index used throughout: the label table, the
// remembered values and the conversion to and from the DPM types all count in this order. A
// reordered or inserted entry has to be matched in each of them.
const char* const UI_RCBND_stepover_menu[UI_RCBND_kStepoverTypes] = {"##139Constant", "Scallop", "Maximum",
                                                                     "% of Tool"};
const char* const UI_RCBND_stepover_label[UI_RCBND_kStepoverTypes] = {"Distance", "Height", "Value", "%"};

namespace {
// Reported by both conversions below when they are handed a value outside their range.
constexpr const char* kRcInvalidType = "Invalid radial drive stepover type";
// The position is the message code, so entry 0 is the empty text and the last code is 8.
// UI_RCBND_message derives its upper limit from the array size, so a message appended at the end
// needs no change there.
constexpr const char* kRcMessages[] = {
    "",
    "Non-numeric data has been entered for right tolerance",
    "Right tolerance must be non-negative",
    "Non-numeric data has been entered for left tolerance",
    "Left tolerance must be non-negative",
    "Both tolerances cannot be zero",
    "Stepover value must be non-negative",
    "Stepover must be less than or equal to 100%",
    "Radial Drive Boundary must be Selected!",
};
}  // namespace

// Types are the menu index plus one: index 3, "% of Tool", gives type 4. A bad index is noted as
// an error and gives 0, which no menu entry maps to.
int UI_RCBND_type_of_index(int index) {
  if (index < 0 || index >= UI_RCBND_kStepoverTypes) {
    ERROR_note(__FILE__, __LINE__, kRcInvalidType);
    return 0;
  }
  return index + 1;
}

// The inverse of UI_RCBND_type_of_index, which depends on the DPM types being consecutive and in
// menu order. A type outside the range is noted and falls back to the percent entry, so the result
// can be used as an array index without a further check.
int UI_RCBND_index_of_type(int type) {
  if (type < DPM_STEPOVER_CONSTANT || type > DPM_STEPOVER_PERCENT) {
    ERROR_note(__FILE__, __LINE__, kRcInvalidType);
    return UI_RCBND_kPercentIndex;
  }
  return type - 1;
}

// Fills one value for each menu entry, by index. "Constant" is taken from the stored minimum and
// "Maximum" from the stored maximum, so switching the type can bring back the number last kept for
// it.
void UI_RCBND_remembered_values(const ZQS::DPM* dpm, double remembered[UI_RCBND_kStepoverTypes]) {
  remembered[0] = DPM_ask_stepover_min(dpm);
  remembered[1] = DPM_ask_stepover_scallop(dpm);
  remembered[2] = DPM_ask_stepover_max(dpm);
  remembered[3] = DPM_ask_stepover_percent(dpm);
}

const char* UI_RCBND_message(int code) {
  if (code < 0 || code >= static_cast<int>(sizeof kRcMessages / sizeof kRcMessages[0])) return "";
  return kRcMessages[code];
}

void UI_RCBND_show_message(int code) {
  mtErrorDialog(platform::translate("Invalid Parameters"), {platform::translate(UI_RCBND_message(code))});
}

// Stops at the first problem and returns its code, with the tolerances checked before the
// stepover. Results are stored as each group passes, so accepted tolerances are already in values
// when a stepover code comes back. A group whose toggle is off is not read: its text may be
// anything and its stored numbers stay.
int UI_RCBND_check_values(const UI_RCBND_typed_s& typed, UI_RCBND_values_s* values) {
  std::string problem;
  // A value left as the field showed it keeps the stored number.
  values->tolerance_flag = typed.tolerance_flag;
  if (typed.tolerance_flag) {
    double right = 0.0, left = 0.0;
    if (!UI_BND_read_value(typed.right, values->right, right, problem)) return UI_RCBND_kRightNotNumber;
    if (right < 0.0) return UI_RCBND_kRightNegative;
    if (!UI_BND_read_value(typed.left, values->left, left, problem)) return UI_RCBND_kLeftNotNumber;
    if (left < 0.0) return UI_RCBND_kLeftNegative;
    // Both numbers are known to be non-negative here, so the sum is zero only when each of them is
    // zero. Right 0 with left 0.02 passes.
    if (!(right + left != 0.0)) return UI_RCBND_kBothZero;
    values->right = right;
    values->left = left;
  }
  values->stepover_flag = typed.stepover_flag;
  if (typed.stepover_flag) {
    // Stored before the value is checked, so the index has changed even when the value is then
    // refused.
    values->stepover_index = typed.stepover_index;
    double value = 0.0;
    // A value that does not read as a number is no value greater than 0.
    if (!UI_BND_read_value(typed.stepover_value, values->stepover_value, value, problem) || !(value > 0.0))
      return UI_RCBND_kStepoverNotPositive;
    // The upper limit holds for the percent type alone: 100 passes and 100.5 is refused, while a
    // distance of 100.5 is accepted.
    if (typed.stepover_index == UI_RCBND_kPercentIndex && value > 100.0) return UI_RCBND_kPercentOver100;
    values->stepover_value = value;
  }
  return UI_RCBND_kOk;
}

std::string UI_RCBND_format(double value) { return platform::real_text(value); }

// Saves the text in the field under the old type, then, if show is set, replaces it with the
// number of the new type. A number passed in shown takes precedence over the remembered one. With
// remembered {1, 2, 3, 50}, field "4", old index 0 and new index 3, slot 0 becomes 4, the field
// shows 50 and the label "%" is returned. The label is untranslated.
const char* UI_RCBND_switch_type(double remembered[UI_RCBND_kStepoverTypes], int old_index, int new_index,
                                 std::string* field, bool show, const double* shown) {
  std::string problem;
  double typed = 0.0;
  // Text that does not read as a number leaves the remembered value as it was.
  if (old_index >= 0 && old_index < UI_RCBND_kStepoverTypes && platform::read_typed_real(*field, typed, problem))
    remembered[old_index] = typed;
  const bool known = new_index >= 0 && new_index < UI_RCBND_kStepoverTypes;
  if (show) *field = UI_RCBND_format(shown ? *shown : known ? remembered[new_index] : 0.0);
  return known ? UI_RCBND_stepover_label[new_index] : UI_RCBND_stepover_label[UI_RCBND_kPercentIndex];
}

// Draws the whole list in the default colour and then the current boundary with colour 0. Current
// comes last so that the pass over the list does not draw over it. Without a current boundary the
// drawing is left to DPMRC_display.
void UI_RCBND_display(const ZQS::DPMRC* dpm, const RCBND_s* current, int refresh) {
  if (!dpm) return;
  if (!current) {
    DPMRC_display(dpm);
    return;
  }
  const int colour = DPM_ask_default_dr_geom_color(dpm);
  bool first = true;
  const DPMRC_node_s* start = DPMRC_ask_next_rcnode(dpm, nullptr);
  const DPMRC_node_s* n = start;
  for (int i = 0, count = DPMRC_ask_number_rcnodes(dpm); n && i < count; ++i, n = DPMRC_ask_next_rcnode(dpm, n)) {
    // Only the first boundary gets the caller's refresh; repeating it for the later ones could
    // wipe out what has just been drawn.
    RCBND_display(DPMRC_ask_rcbnd(n), first ? refresh : 0, colour);
    first = false;
  }
  RCBND_display(current, 0, 0);
}

// Existing boundaries are edited only in the initial mode; otherwise the legacy module's answer
// decides between selecting permanent boundaries and creating temporary ones.
int UI_RCBND_get_bnds(ZQS::DPMRC* dpm, UI_RCBND_func_flag_t mode, CMEM_pool_s* pool) {
  if (!dpm) return UI_CAM_kAnswerCancel;
  if (mode == UI_RCBND_kInitial && DPMRC_ask_number_rcnodes(dpm) > 0) return ui_rcbnd_edit_boundaries(dpm, pool);
  if (es0069(LEGACY_BOUNDARY_TYPE) != 0) return ui_rcbnd_select_permanent(dpm, mode, pool);
  return ui_rcbnd_create_temporary(dpm, nullptr, mode, pool);
}

// Runs the selection on a fresh list while the old one is held back, and deletes exactly one of
// the two at the end. The fresh list is kept only for answer -2 with at least one boundary in it;
// any other outcome, an exception included, puts the old list back.
int UI_RCBND_reselect_bnds(ZQS::DPMRC* dpm, CMEM_pool_s* pool) {
  if (!dpm) return UI_CAM_kAnswerCancel;
  DSS_REFRSH_refresh_display();
  DPMRC_list_s* kept = DPMRC_ask_rcbndList(dpm);
  // The success path below sets no list, so it relies on this call having made the fresh list the
  // current one of dpm. Being empty, that list also steers UI_RCBND_get_bnds past its edit branch.
  DPMRC_list_s* fresh = DPMRC_create_geometry_list(dpm);
  int answer = UI_CAM_kAnswerCancel;
  try {
    answer = UI_RCBND_get_bnds(dpm, UI_RCBND_kInitial, pool);
  } catch (...) {
    DPMRC_delete_geometry_list(dpm, fresh);
    DPMRC_set_rcbndList(dpm, kept);
    throw;
  }
  if (answer == -2 && DPMRC_ask_number_rcnodes(dpm) >= 1) {
    DPMRC_delete_geometry_list(dpm, kept);
  } else {
    DPMRC_delete_geometry_list(dpm, fresh);
    DPMRC_set_rcbndList(dpm, kept);
  }
  return answer;
}

// --- the custom data rows -------------------------------------------------------------------

void UI_RCBND_fields_s::load(const UI_RCBND_values_s& v) {
  tolerance_flag = v.tolerance_flag;
  stepover_flag = v.stepover_flag;
  // Clamped because the index is used directly on the label table when the rows are built.
  stepover_index = std::clamp(v.stepover_index, 0, UI_RCBND_kStepoverTypes - 1);
  shown_index = stepover_index;
  right = UI_RCBND_format(v.right);
  left = UI_RCBND_format(v.left);
  value = UI_RCBND_format(v.stepover_value);
}

UI_RCBND_typed_s UI_RCBND_fields_s::typed() const {
  return {tolerance_flag, right, left, stepover_flag, stepover_index, value};
}

MT_item_s UI_RCBND_item(int kind, const char* label) { return UI_CAM_item(kind, label); }

// The rows keep pointers into f, so f must stay at the same address for as long as the dialog uses
// them. The positions stored in idx are how the functions below find the rows again.
void UI_RCBND_add_rows(std::vector<MT_item_s>& items, void* client, UI_RCBND_fields_s& f, UI_RCBND_rows_s& idx,
                       MT_callback_fn toggled, MT_callback_fn type_changed) {
  const auto add = [&](MT_item_s item) {
    items.push_back(std::move(item));
    return static_cast<int>(items.size()) - 1;
  };
  MT_item_s stepover = UI_RCBND_item(MT_KIND_TOGGLE, "##29Stepover");
  stepover.int_value = &f.stepover_flag;
  MT_add_callback(&stepover, MT_REASON_VALUE_CHANGED, toggled, client);
  idx.stepover = add(stepover);
  MT_item_s type = UI_RCBND_item(MT_KIND_OPTION_MENU, "");
  type.options.assign(UI_RCBND_stepover_menu, UI_RCBND_stepover_menu + UI_RCBND_kStepoverTypes);
  type.int_value = &f.stepover_index;
  type.sensitive = f.stepover_flag != 0;
  MT_add_callback(&type, MT_REASON_VALUE_CHANGED, type_changed, client);
  idx.type = add(type);
  MT_item_s value = UI_RCBND_item(MT_KIND_TEXT, UI_RCBND_stepover_label[f.stepover_index]);
  value.text_value = &f.value;
  value.sensitive = f.stepover_flag != 0;
  idx.value = add(value);
  UI_CAM_item_builder builder(items);
  const UI_BND_tolerance_rows_s tolerances = UI_BND_add_tolerance_rows(
      builder, UI_BND_kRightLeftTolerances, &f.tolerance_flag, &f.right, &f.left, toggled, client);
  idx.tolerances = tolerances.toggle;
  idx.right = tolerances.first;
  idx.left = tolerances.second;
}

void UI_RCBND_row_sensitivities(MT_dialog_s* dialog, const UI_RCBND_rows_s& idx, const UI_RCBND_fields_s& f) {
  if (!dialog) return;
  mtChangeItemSensitivity(dialog, idx.type, f.stepover_flag != 0);
  mtChangeItemSensitivity(dialog, idx.value, f.stepover_flag != 0);
  UI_BND_sense_tolerance_rows(dialog, {idx.tolerances, idx.right, idx.left}, f.tolerance_flag != 0);
}

// The option menu has already overwritten stepover_index through its pointer, so shown_index is
// what still tells which type the text in the field belongs to. It is moved on only after the
// switch has saved that text.
void UI_RCBND_type_changed(MT_dialog_s* dialog, const UI_RCBND_rows_s& idx, UI_RCBND_fields_s& f,
                           double remembered[UI_RCBND_kStepoverTypes], std::string* label, bool show,
                           const double* shown) {
  MT_update_dialog_data(dialog);
  const char* text = UI_RCBND_switch_type(remembered, f.shown_index, f.stepover_index, &f.value, show, shown);
  f.shown_index = f.stepover_index;
  *label = text;
  mtChangeItemLabel(dialog, idx.value, platform::translate(text).c_str());
  mtSetItemText(dialog, idx.value, f.value.c_str());
}

// Refreshes label and text from the fields without saving or switching anything, for values that
// were set by code. The index must lie within the label table.
void UI_RCBND_show_value(MT_dialog_s* dialog, const UI_RCBND_rows_s& idx, UI_RCBND_fields_s& f, std::string* label) {
  *label = UI_RCBND_stepover_label[f.stepover_index];
  mtChangeItemLabel(dialog, idx.value, platform::translate(*label).c_str());
  mtSetItemText(dialog, idx.value, f.value.c_str());
}
