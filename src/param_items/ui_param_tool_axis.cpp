/*
 * Dialog items for tool axes and the access vector are built here, along with the callbacks that
 * react while a dialog is open. Item data carries the menu choice and entry indexes between build,
 * callbacks and activate. Where a choice needs a direction, the callback ends the event loop with
 * the menu's index, and activate then runs the picker and stores the result. Tool-axis directions
 * are stored as tags, whereas the access vector is stored as plain numbers. The point-to-point
 * functions also mirror their mode, arc flag and axis into legacy records, which must be kept in
 * step with the object.
 */
#include "param_items/ui_param_tool_axis.hpp"

#include <iterator>

#include "framework/ui_cam_picker.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/guards.hpp"

namespace {

using ZQS::PARAM;

// Attributes of the edited object.
constexpr int kToolAxisMode = 280;
constexpr int kToolAxis = 1202;        // tag: the fixed axis's direction
constexpr int kNoAllAxes = 5229;       // logical: "All Axes" is not offered
constexpr int kAccessMode = 3026;
constexpr int kAccessVector = 3025;
constexpr int kUseArcAxis = 3013;
constexpr int kHoleGeometry = 3010;

// Tool-axis modes as attribute 280 holds them.
constexpr int kAxisPlusZ = 0;
constexpr int kAxisFixed = 1;
constexpr int kAxisNormalToPart = 2;
constexpr int kAxisAll = 29;
// The number 2 has two meanings: in this menu it is "All Axes", but in attribute 280 it is normal
// to part. The menu position must therefore be turned into 29 before it is stored.
constexpr int kAllAxesChoice = 2;  // where "All Axes" stands in the menu

// Access vector choices.
constexpr int kAccessPlusZ = 0;
constexpr int kAccessMinusZ = 1;
constexpr int kAccessSpecify = 2;

// Compared with a squared length, so vectors of length up to 1.0e-10 count as zero.
constexpr double kZeroSquared = 1.0e-20;
constexpr int kCreatedMark = 1;
constexpr const char* kZeroVectorTitle = "Zero Vector Error";

// The position of each text is the choice value tested by the callback. "All Axes" must stay last,
// because build drops it by shortening the list by one.
constexpr const char* kToolAxisOptions[] = {"+Z of MCS", "Fixed Axis", "All Axes"};
constexpr const char* kAccessOptions[] = {"+ZM", "-ZM", "Specify"};
// These positions equal the modes 0, 1 and 2 of attribute 280, so the point-to-point item stores
// its choice without mapping it.
constexpr const char* kPtpOptions[] = {"+ZM Axis", "Specify Vector", "Normal to Part Surface"};

bool is_zero(const double v[3]) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2] <= kZeroSquared; }

void copy3(const double from[3], double to[3]) {
  for (int i = 0; i < 3; ++i) to[i] = from[i];
}

// The host constructors answer -3 for Cancel and -4 for Back; dialogs
// compare with the toolkit's answers.
int to_toolkit_answer(int constructor_answer) {
  switch (constructor_answer) {
    // Only -2 counts as OK; a code not listed here is read as Cancel.
    case -2: return MT_ANSWER_OK;
    case -4: return MT_ANSWER_BACK;
    default: return MT_ANSWER_CANCEL;
  }
}

// A direction from a picker, checked: its vector, or false (the direction
// logged for deletion unless it is the one the object holds, the message
// shown) when it has no length.
bool usable_direction(tag_t direction, tag_t held, const char* message, double vector[3]) {
  // The vector is filled before the test, so after a false answer it holds the zero direction and
  // should not be used.
  DIRR_ask_direction(direction, vector);
  if (!is_zero(vector)) return true;
  mtErrorDialog(kZeroVectorTitle, {message});
  // The picker may hand back the very direction it was seeded with. That one is still referenced
  // by the object, so it must not be logged for deletion.
  if (direction != held) UPDATE_log_entity_to_delete(direction);
  return false;
}

// Asks a new axis direction seeded with the one in 1202 and stores it there;
// OK, or Cancel when the picker was cancelled or gave a zero vector.
int pick_tool_axis(PARAM& object, const char* zero_message, double vector[3]) {
  const tag_t held = object.ask_tag(kToolAxis);
  const tag_t picked = UI_CAM_get_smart_vector(held);
  if (picked == NULL_TAG) return MT_ANSWER_CANCEL;
  if (!usable_direction(picked, held, zero_message, vector)) return MT_ANSWER_CANCEL;
  // Reached only with a usable direction; on the Cancel paths the object keeps the axis it had.
  object.set_tag(kToolAxis, picked);
  return MT_ANSWER_OK;
}

// ---- Tool Axis ------------------------------------------------------------------------

struct ToolAxisData {
  // The menu entry points at this field, so the data must outlive the menu.
  int choice;
  UI_CSTD_s* dialog;
  // Written by the option callback and read by activate, which asks for an axis only when it is 1.
  int last_option;
  int menu_index;
};

// ---- Access Vector --------------------------------------------------------------------

struct AccessVectorData {
  int choice;
  // Working copy of the vector, filled by load or activate and written back as three numbers, not
  // as a direction tag.
  double vector[3];
  int menu_index;
  int button_index;
};

// The reference frame of the access vector: the object's machine coordinate
// system, or the absolute one when it has none.
void access_frame(const PARAM& object, double origin[3], double z[3]) {
  const double absolute_z[3] = {0.0, 0.0, 1.0};
  // The absolute frame is set first, so both outputs are filled even when no machine coordinate
  // system governs the object.
  copy3(absolute_z, z);
  origin[0] = origin[1] = origin[2] = 0.0;
  if (const PARAM* mcs = MCS_ask_governing_mcs(&object)) {
    const MCS_csys_s csys = MCS_ask_csys(mcs);
    csys.origin.to(origin);
    csys.axes.z.to(z);
  }
}

// Show-through for the cone while the access vector is shown; off again on
// every way out.
struct ShowThrough {
  ShowThrough() { DSS_TEMP_enable_show_through(); }
  ~ShowThrough() { DSS_TEMP_disable_show_through(); }
  // A copy would switch show-through off a second time, and too early, when it was destroyed.
  ShowThrough(const ShowThrough&) = delete;
  ShowThrough& operator=(const ShowThrough&) = delete;
};

// Asks a vector starting from `vector` through the origin; a throw-away
// direction carries it to the picker. Both that and the picked direction
// are logged for deletion: the access vector is kept as a value.
void pick_access_vector(const double origin[3], double vector[3]) {
  const tag_t start = DIRR_create_doubles(NULL_TAG, origin, vector, 0);
  const tag_t picked = UI_CAM_get_smart_vector(start);
  if (picked != NULL_TAG) {
    double v[3];
    DIRR_ask_direction(picked, v);
    // A zero result only shows the message; the caller's vector is replaced in the other branch
    // alone, so a cancelled or zero pick leaves the starting value.
    if (is_zero(v))
      mtErrorDialog(kZeroVectorTitle, {"Access Vector cannot be a zero vector."});
    else
      copy3(v, vector);
    // If the picker returned the starting direction itself, the line below the block already logs
    // it, and this test keeps it from being logged twice.
    if (picked != start) UPDATE_log_entity_to_delete(picked);
  }
  UPDATE_log_entity_to_delete(start);
}

// ---- point-to-point tool axis ---------------------------------------------------------

struct PtpAxisData {
  // Holds the mode itself, 0 to 2, and is bound to the option menu. The three indexes let the
  // callback reach the entries made by build.
  int choice;
  int arc;
  int menu_index;
  int button_index;
  int toggle_index;
  UI_CSTD_s* dialog;
};

int answer_zero(DLG_cb_data_s*, void*, MT_call_data_s*) { return 0; }

}  // namespace

extern "C" {

// ---- Tool Axis ------------------------------------------------------------------------

void* UI_PARAM__cre_toolaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* /*item*/) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(ToolAxisData, dialog);
  data->dialog = dialog;
  if (const PARAM* object = UI_PARAM_item_object(dialog)) {
    const int mode = object->ask_int(kToolAxisMode);
    // Mode 29 becomes menu position 2; modes 0 and 1 already equal their positions.
    data->choice = mode == kAxisAll ? kAllAxesChoice : mode;
  }
  return data;
}

int UI_PARAM__bld_toolaxis(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<ToolAxisData*>(item ? item->data : nullptr);
  if (!data) return index;
  const PARAM* object = UI_PARAM_item_object(dialog);
  // The state is checked before the value, so an object whose class lacks the attribute is offered
  // all three options.
  const bool no_all_axes =
      object && object->ask_state(kNoAllAxes) != ZQS::PARAM_STATE_NOT_DEFINED && object->ask_logical(kNoAllAxes);
  MT_item_s& menu = entries[index];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "Tool Axis");
  menu.int_value = &data->choice;
  menu.options.assign(std::begin(kToolAxisOptions), std::end(kToolAxisOptions) - (no_all_axes ? 1 : 0));
  data->menu_index = index;
  // This toolkit reports an option chosen as a value change.
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
    MT_add_callback(&menu, reason, UI_PARAM__toolaxis_option_cb, data);
  return index + 1;
}

int UI_PARAM__toolaxis_option_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* data = static_cast<ToolAxisData*>(client_data);
  if (!cb || !data || !call) return 1;
  // Kept even if no object is found, so activate judges by the latest option reported.
  data->last_option = call->int_value;
  PARAM* object = UI_PARAM_item_object(data->dialog);
  if (!object) return 1;
  switch (call->int_value) {
    case 0: object->set_int(kToolAxisMode, kAxisPlusZ); break;
    case kAllAxesChoice: object->set_int(kToolAxisMode, kAxisAll); break;
    case 1:
      object->set_int(kToolAxisMode, kAxisFixed);
      // The mode is already stored at this point; only the direction remains to be asked, and that
      // is left to activate. The other two options need no further input and keep the loop
      // running.
      mtEndEventLoop(cb->dialog, data->menu_index);
      break;
    default: break;
  }
  return 1;
}

int UI_PARAM__act_toolaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int /*answer*/) {
  const auto* data = static_cast<const ToolAxisData*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  // Anything but "Fixed Axis" as the last option has nothing to ask, so it answers Cancel without
  // opening the picker.
  if (!data || !object || data->last_option != 1) return MT_ANSWER_CANCEL;
  double vector[3];
  return pick_tool_axis(*object, "Tool Axis cannot be a zero vector.", vector);
}

// ---- Fixed Tool Axis ------------------------------------------------------------------

void* UI_PARAM__cre_fixed_axis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = kCreatedMark;
  return UI_PARAM_NEW_ITEM_DATA(int, dialog);
}

int UI_PARAM__bld_fixed_axis(UI_CSTD_s* /*dialog*/, MT_item_s* entries, UI_CSTD_custom_item_s* /*item*/, int index) {
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Fixed Tool Axis");
  return index + 1;
}

int UI_PARAM__act_fixed_axis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* /*item*/, int /*answer*/) {
  return UI_PARAM__specify_fixed_axis(dialog);
}

int UI_PARAM__specify_fixed_axis(UI_CSTD_s* dialog) {
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!object) return MT_ANSWER_CANCEL;
  UI_DIRR_options_s options;
  UI_DIRR_init_options(&options);
  options.title = "Specify tool axis";
  // The present axis seeds the constructor when there is one; otherwise the options keep what the
  // init call gave them.
  if (const tag_t held = object->ask_tag(kToolAxis); held != NULL_TAG) {
    DIRR_ask_direction(held, options.default_vector);
    options.has_default = true;
  }
  tag_t made = NULL_TAG;
  // Whether to store rests on a direction having been made, not on the answer, which is only
  // translated for the dialog.
  const int answer = UI_DIRR_construct(nullptr, &options, &made);
  // The constructor makes no direction of length 0.
  if (made != NULL_TAG) object->set_tag(kToolAxis, made);
  return to_toolkit_answer(answer);
}

// ---- Access Vector --------------------------------------------------------------------

void* UI_PARAM__cre_access_vector(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* /*item*/) {
  return UI_PARAM_NEW_ITEM_DATA(AccessVectorData, dialog);
}

int UI_PARAM__mto_access_vector(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<AccessVectorData*>(item ? item->data : nullptr);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  data->choice = object->ask_int(kAccessMode);
  copy3(object->ask_point(kAccessVector).data(), data->vector);
  // A zero stored vector is replaced in the item data by the frame's Z axis; the object itself is
  // not changed here. The origin is asked only because the helper fills both.
  if (is_zero(data->vector)) {
    double origin[3];
    access_frame(*object, origin, data->vector);
  }
  return 1;
}

int UI_PARAM__mfr_access_vector(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* data = static_cast<const AccessVectorData*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  // Choice and vector are written together and without comparing, so storing sets both attributes
  // even when nothing was edited.
  object->set_int(kAccessMode, data->choice);
  object->set_point(kAccessVector, {data->vector[0], data->vector[1], data->vector[2]});
  return 1;
}

int UI_PARAM__bld_access_vector(UI_CSTD_s* /*dialog*/, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<AccessVectorData*>(item ? item->data : nullptr);
  if (!data) return index;
  MT_item_s& menu = entries[index];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "Access Vector");
  menu.int_value = &data->choice;
  menu.options.assign(std::begin(kAccessOptions), std::end(kAccessOptions));
  for (int reason : {MT_REASON_CREATED, MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
    MT_add_callback(&menu, reason, UI_PARAM__access_vector_option_cb, data);
  MT_item_s& button = entries[index + 1];
  MT_initialize_item(&button, MT_KIND_BUTTON, "Edit parameters");
  button.pixmap = "edit";
  // The edit button is of use only for "Specify", because the other two choices take their vector
  // from the coordinate system.
  button.sensitive = data->choice == kAccessSpecify;
  MT_add_callback(&button, MT_REASON_CREATED, UI_PARAM__access_vector_button_setup_cb, data);
  MT_add_callback(&button, MT_REASON_ACTIVATED, UI_PARAM__access_vector_edit_cb, data);
  // The callbacks work from these indexes, so they must match the slots filled above: with index 4
  // the menu is 4, the button 5 and the answer 6.
  data->menu_index = index;
  data->button_index = index + 1;
  return index + 2;
}

int UI_PARAM__access_vector_option_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  const auto* data = static_cast<const AccessVectorData*>(client_data);
  // The menu's creation is also reported here and must be ignored, or the loop would be ended
  // before the user has chosen anything.
  if (!cb || !data || !call || call->reason == MT_REASON_CREATED) return 1;
  // Every option chosen runs activate.
  mtEndEventLoop(cb->dialog, data->menu_index);
  mtChangeItemSensitivity(cb->dialog, data->button_index, call->int_value == kAccessSpecify);
  return 1;
}

int UI_PARAM__access_vector_button_setup_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* /*call*/) {
  const auto* data = static_cast<const AccessVectorData*>(client_data);
  // At creation no option has been reported yet, so the loaded choice decides the button's state.
  if (cb && data) mtChangeItemSensitivity(cb->dialog, data->button_index, data->choice == kAccessSpecify);
  return 1;
}

int UI_PARAM__access_vector_edit_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* /*call*/) {
  const auto* data = static_cast<const AccessVectorData*>(client_data);
  // The menu's index is passed, not the button's, so the edit button leads to the same activation
  // as choosing an option. With the choice still at "Specify", the vector is asked again.
  if (cb && data) mtEndEventLoop(cb->dialog, data->menu_index);
  return 1;
}

int UI_PARAM__act_access_vector(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int /*answer*/) {
  auto* data = static_cast<AccessVectorData*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return MT_ANSWER_OK;
  double origin[3], z[3];
  // The frame's Z serves both axis choices and the fallback start below: a Z of (0, 0, 1) gives
  // (0, 0, 1) for "+ZM" and (0, 0, -1) for "-ZM".
  access_frame(*object, origin, z);
  DSS_REFRSH_refresh_display();
  const DSS_TEMP_view_spec_s view = DSS_TEMP_get_view_spec_from_arg(0, DSS_TEMP_VIEW_WORK);
  ShowThrough show_through;
  switch (data->choice) {
    case kAccessPlusZ: copy3(z, data->vector); break;
    case kAccessMinusZ:
      for (int i = 0; i < 3; ++i) data->vector[i] = -z[i];
      break;
    case kAccessSpecify: {
      double start[3];
      // The starting vector is read from the object, not from the item data. It goes into the data
      // before the pick, so a cancelled pick still leaves a non-zero vector to show and store.
      copy3(object->ask_point(kAccessVector).data(), start);
      if (is_zero(start)) copy3(z, start);
      copy3(start, data->vector);
      pick_access_vector(origin, data->vector);
      break;
    }
    // An unknown choice leaves before anything is drawn or stored; show-through is still switched
    // off by its destructor.
    default: return MT_ANSWER_OK;
  }
  DSS_REFRSH_refresh_display();
  // The cone stands at the absolute origin, while the picker above worked from the origin of the
  // access frame.
  const double absolute_origin[3] = {0.0, 0.0, 0.0};
  DSS_TEMP_display_simple_conehead(view, absolute_origin, data->vector);
  object->set_int(kAccessMode, data->choice);
  object->set_point(kAccessVector, {data->vector[0], data->vector[1], data->vector[2]});
  // The object was written directly above, so the item is marked as modified here.
  item->modified = 1;
  return MT_ANSWER_OK;
}

// ---- point-to-point tool axis ---------------------------------------------------------

void* UI_PARAM_ptpop__cre_tlaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* /*item*/) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(PtpAxisData, dialog);
  data->dialog = dialog;
  return data;
}

int UI_PARAM_ptpop__mto_tlaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<PtpAxisData*>(item ? item->data : nullptr);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  data->arc = object->ask_int(kUseArcAxis);
  const int mode = object->ask_int(kToolAxisMode);
  // The menu knows only modes 0 to 2. Another mode, such as 29, leaves the choice as it was
  // instead of pointing past the last option.
  if (mode >= kAxisPlusZ && mode <= kAxisNormalToPart) data->choice = mode;
  return 1;
}

int UI_PARAM_ptpop__mfr_tlaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* data = static_cast<const PtpAxisData*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  // Each value goes to the object and to its legacy record in pairs; changing one without the
  // other would let the two disagree.
  object->set_int(kUseArcAxis, data->arc);
  pt2ptp().use_arc_axis = data->arc;
  object->set_int(kToolAxisMode, data->choice);
  millgp().tool_axis_mode = data->choice;
  return 1;
}

int UI_PARAM_ptpop__bld_tlaxis(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<PtpAxisData*>(item ? item->data : nullptr);
  if (!data) return index;
  // The label is added first and moves the index on, so the three entries below must use the
  // returned index, not the one passed in.
  index = UI_CSTD_add_center_label(dialog, entries, "Tool Axis", index);
  const PARAM* object = UI_PARAM_item_object(dialog);
  // Hole geometry the operation inherits fixes its tool axis.
  const bool fixed = object && object->ask_tag(kHoleGeometry) != NULL_TAG && !object->has_own(kHoleGeometry);
  MT_item_s& menu = entries[index];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "");
  menu.int_value = &data->choice;
  menu.options.assign(std::begin(kPtpOptions), std::end(kPtpOptions));
  // With inherited hole geometry the menu is greyed, and so is the arc toggle below.
  menu.sensitive = !fixed;
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
    MT_add_callback(&menu, reason, UI_PARAM_ptpop__tlaxis_option_cb, data);
  MT_add_callback(&menu, MT_REASON_CREATED, answer_zero, nullptr);
  MT_item_s& button = entries[index + 1];
  MT_initialize_item(&button, MT_KIND_BUTTON, "Edit parameters");
  button.pixmap = "edit";
  button.sensitive = data->choice == kAxisFixed;
  MT_item_s& toggle = entries[index + 2];
  MT_initialize_item(&toggle, MT_KIND_TOGGLE, "Use Arc Axis");
  toggle.int_value = &data->arc;
  // The toggle also needs an axis other than "+ZM"; the callback applies the same rule when the
  // choice changes.
  toggle.sensitive = !fixed && data->choice != kAxisPlusZ;
  data->menu_index = index;
  data->button_index = index + 1;
  data->toggle_index = index + 2;
  return index + 3;
}

int UI_PARAM_ptpop__tlaxis_option_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* data = static_cast<PtpAxisData*>(client_data);
  if (!cb || !data || !call) return 1;
  data->choice = call->int_value;
  switch (data->choice) {
    case kAxisPlusZ:
      // "+ZM" needs no more input, so it is stored at once in the object and the legacy records.
      // The arc flag is cleared in the object, the record, the item data and the toggle, so that a
      // later store cannot bring the old value back.
      if (PARAM* object = UI_PARAM_item_object(data->dialog)) {
        object->set_int(kToolAxisMode, kAxisPlusZ);
        object->set_int(kUseArcAxis, 0);
      }
      millgp().tool_axis_mode = kAxisPlusZ;
      pt2ptp().use_arc_axis = 0;
      data->arc = 0;
      mtSetItemInt(cb->dialog, data->toggle_index, 0);
      mtChangeItemSensitivity(cb->dialog, data->toggle_index, false);
      mtChangeItemSensitivity(cb->dialog, data->button_index, false);
      break;
    case kAxisNormalToPart:
      // This choice changes only the item data and the entries' states here; the mode reaches the
      // object through store or activate.
      mtChangeItemSensitivity(cb->dialog, data->toggle_index, true);
      mtChangeItemSensitivity(cb->dialog, data->button_index, false);
      break;
    case kAxisFixed:
      // Ending the loop hands over to activate, which asks for the vector. The button is then
      // enabled for later edits.
      mtEndEventLoop(cb->dialog, data->menu_index);
      mtChangeItemSensitivity(cb->dialog, data->button_index, true);
      break;
    default: break;
  }
  return 1;
}

int UI_PARAM_ptpop__act_tlaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int /*answer*/) {
  const auto* data = static_cast<const PtpAxisData*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return MT_ANSWER_CANCEL;
  platform::HelpContextGuard help("UI_CAM_PT2PTTOOLAX");
  // The range test comes before any write, so a choice outside 0 to 2 changes neither the object
  // nor the legacy record.
  if (data->choice < kAxisPlusZ || data->choice > kAxisNormalToPart) return MT_ANSWER_CANCEL;
  if (data->choice == kAxisFixed) {
    double vector[3];
    // A cancelled or zero pick returns before the mode is written below, so activate does not set
    // the fixed mode without a usable direction.
    if (pick_tool_axis(*object, "Tool Axis cannot be a zero vector.", vector) != MT_ANSWER_OK) return MT_ANSWER_CANCEL;
    // The legacy record takes the axis as three numbers with a flag that it is given, while the
    // object already holds the direction's tag from the pick.
    copy3(vector, millgp().tool_axis);
    millgp().tool_axis_given = 1;
  }
  object->set_int(kToolAxisMode, data->choice);
  millgp().tool_axis_mode = data->choice;
  return MT_ANSWER_OK;
}

}  // extern "C"
