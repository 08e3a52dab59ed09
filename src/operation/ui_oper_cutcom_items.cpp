// The cutter-compensation items. The "Cutcom" menu drives the sensitivity of
// everything that depends on the status: its own move and angle fields, the
// register and plane items of this dialog, and the Output Data and Tracking
// Point items of the parameter dialog (through the follower they register).
#include "operation/ui_oper_cutcom_items.hpp"

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// The menu stores its choice directly in the status, which is compared with the UI_OPER_CUTCOM_
// constants, so the order here has to agree with them.
constexpr const char* kStatusChoices[] = {"Inactive", "Engage/Retract", "Wall"};
constexpr double kAngleLimit = 360.0;

// A single slot, null until someone registers; status_changed calls it last.
UI_OPER_cutcom_follower_fn cutcom_follower = nullptr;

// The item of an id in the dialog with its data and built entries; null when
// the dialog does not list it.
UI_CSTD_custom_item_s* listed(UI_CSTD_s* dialog, int id) {
  if (!dialog) return nullptr;
  UI_CSTD_custom_item_s* item = UI_CSTD_entry<49>(dialog)(dialog, id);
  // An item without data counts as not listed, so callers may cast the data unchecked. Whether its
  // entries exist in the dialog is a separate question, answered by is_built.
  return item && item->data ? item : nullptr;
}

bool is_built(const UI_CSTD_custom_item_s* item) { return item && item->first_index != UI_CSTD_kNoIndex; }

// The offset counts from the item's first entry, in the order its build function laid them out. An
// unbuilt item is skipped, since its index is no position to add to.
void set_sensitive(MT_dialog_s* handle, const UI_CSTD_custom_item_s* item, int offset, bool on) {
  if (handle && is_built(item)) mtChangeItemSensitivity(handle, item->first_index + offset, on);
}

// Returns 0 so that a check can show its message and report failure in one return statement; 1
// means the values pass.
int refuse(const char* message) {
  UI_PARAM_refuse(message);
  return 0;
}

// The register and plane items follow the new status.
void follow_status(MT_dialog_s* handle, UI_CSTD_s* dialog, int status) {
  if (UI_CSTD_custom_item_s* item = listed(dialog, UI_OPER_ITEM_CUTCOM_REGISTER)) {
    auto* data = static_cast<UI_OPER_cutcom_register_data_t*>(item->data);
    // Stored even when the item has no entries yet: its build function reads this copy to set the
    // initial sensitivity.
    data->cutcom_active = status;
    set_sensitive(handle, item, 0, status != UI_OPER_CUTCOM_INACTIVE);
    // The number needs both an active status and the toggle. With status active and output 0, the
    // toggle can be used but the number stays greyed.
    set_sensitive(handle, item, 1, status != UI_OPER_CUTCOM_INACTIVE && data->output != 0);
  }
  if (UI_CSTD_custom_item_s* item = listed(dialog, UI_OPER_ITEM_CUTCOM_PLANE)) {
    auto* data = static_cast<UI_OPER_cutcom_plane_data_t*>(item->data);
    data->cutcom_active = status;
    set_sensitive(handle, item, 0, status != UI_OPER_CUTCOM_INACTIVE);
  }
}

// Value changed on the "Cutcom" menu.
int status_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_OPER_cutcom_params_data_t*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  // The new status goes into the data before anything else runs, because the follower receives
  // only the two dialogs and may ask for the status again.
  data->status = mtAskItemInt(cb->dialog, cb->index);
  const bool engage_retract = data->status == UI_OPER_CUTCOM_ENGAGE_RETRACT;
  // Offsets 1 and 2 are the move and angle fields, which UI_OPER__bld_cutcom_params places right
  // after the menu; a change of that layout has to be made here too.
  mtChangeItemSensitivity(cb->dialog, cb->index + 1, engage_retract);
  mtChangeItemSensitivity(cb->dialog, cb->index + 2, engage_retract);
  follow_status(cb->dialog, data->dialog, data->status);
  if (cutcom_follower) cutcom_follower(cb->dialog, data->dialog);
  return 1;
}

// "Output Register Number" changed: the register number follows it.
int register_output_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_OPER_cutcom_register_data_t*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  data->output = mtAskItemInt(cb->dialog, cb->index);
  // The status needs no test here, since the toggle itself is sensitive only while cutter
  // compensation is active.
  mtChangeItemSensitivity(cb->dialog, cb->index + 1, data->output != 0);
  return 1;
}

// The entry keeps a pointer to the value, not a copy, so the item's data must outlive the entry.
void add_real(MT_item_s* entry, const char* label, double* value, bool sensitive) {
  MT_initialize_item(entry, MT_KIND_REAL, label);
  entry->real_value = value;
  entry->sensitive = sensitive;
}

}  // namespace

extern "C" {

// The limits apply only to Engage/Retract, the one status that makes the two fields sensitive;
// null data or another status passes whatever the fields hold.
int UI_OPER_cutcom_params_are_ok(UI_OPER_cutcom_params_data_t* data) {
  if (!data || data->status != UI_OPER_CUTCOM_ENGAGE_RETRACT) return 1;
  // Written as a negated range so that a NaN is refused as well; -360 and 360 themselves pass.
  if (!(data->minimum_angle >= -kAngleLimit && data->minimum_angle <= kAngleLimit))
    return refuse("Minimum Angle must lie in the range [-360,360].");
  if (data->minimum_move < 0.0) return refuse("Minimum Move must be greater than or equal to zero.");
  return 1;
}

int UI_OPER_cutcom_register_is_ok(UI_OPER_cutcom_register_data_t* data) {
  // A negative number matters only if it would be output: -1 passes with the toggle off or the
  // status inactive, and is refused when both are on.
  if (data && data->register_number < 0 && data->output && data->cutcom_active)
    return refuse("Register Number must be greater than or equal to zero.");
  return 1;
}

// Takes the most current source available: the menu on screen, then the item's data when the menu
// is not built or no handle is given, then the attribute of the edited object when the dialog does
// not list the item. Without an object the answer is inactive.
int UI_OPER_ask_cutcom_status(MT_dialog_s* handle, UI_CSTD_s* dialog) {
  if (UI_CSTD_custom_item_s* item = listed(dialog, UI_OPER_ITEM_CUTCOM_PARAMS)) {
    if (handle && is_built(item)) return mtAskItemInt(handle, item->first_index);
    return static_cast<UI_OPER_cutcom_params_data_t*>(item->data)->status;
  }
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  return object ? object->ask_int(UI_OPER_kCutcomStatusAttribute) : UI_OPER_CUTCOM_INACTIVE;
}

}  // extern "C"

void* UI_OPER__cre_cutcom_params(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_OPER_cutcom_params_data_t, dialog);
}
void* UI_OPER__cre_cutcom_register(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_OPER_cutcom_register_data_t, dialog);
}
void* UI_OPER__cre_cutcom_plane(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_OPER_cutcom_plane_data_t, dialog);
}

// A push button that does nothing in this class; listing classes give it
// their own action.
int UI_OPER__bld_cutcom_button(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Cutter Compensation");
  return index + 1;
}

// Adds three entries, menu, move and angle, and returns the next free index. Without data it adds
// nothing and returns the index unchanged, so the following item takes the place.
int UI_OPER__bld_cutcom_params(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_OPER_cutcom_params_data_t*>(item ? item->data : nullptr);
  if (!data) return index;
  // The menu's callback gets only this data as its client, and needs the dialog to find the
  // register and plane items.
  data->dialog = dialog;
  MT_item_s* menu = &entries[index];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, "Cutcom");
  menu->options.assign(std::begin(kStatusChoices), std::end(kStatusChoices));
  menu->int_value = &data->status;
  MT_add_callback(menu, MT_REASON_VALUE_CHANGED, status_changed, data);
  // The same rule as in status_changed, so the fields open in the state a later choice of this
  // status would give them.
  const bool engage_retract = data->status == UI_OPER_CUTCOM_ENGAGE_RETRACT;
  add_real(&entries[index + 1], "Minimum Move", &data->minimum_move, engage_retract);
  add_real(&entries[index + 2], "Minimum Angle", &data->minimum_angle, engage_retract);
  return index + 3;
}

// The toggle must come first and the number directly after it: follow_status and
// register_output_changed both reach the number at offset 1.
int UI_OPER__bld_cutcom_register(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_OPER_cutcom_register_data_t*>(item ? item->data : nullptr);
  if (!data) return index;
  const bool active = data->cutcom_active != UI_OPER_CUTCOM_INACTIVE;
  MT_item_s* toggle = &entries[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Output Register Number");
  toggle->int_value = &data->output;
  toggle->sensitive = active;
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, register_output_changed, data);
  MT_item_s* number = &entries[index + 1];
  UI_CAM_STATUS_add_integer(number, &data->register_number, "Register Number", nullptr, -1, 0);
  number->sensitive = active && data->output != 0;
  return index + 2;
}

int UI_OPER__bld_cutcom_plane(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_OPER_cutcom_plane_data_t*>(item ? item->data : nullptr);
  if (!data) return index;
  MT_item_s* toggle = &entries[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Output Plane");
  toggle->int_value = &data->output_plane;
  // Uses the status copy in this item's own data, which follow_status renews on each change of the
  // menu.
  toggle->sensitive = data->cutcom_active != UI_OPER_CUTCOM_INACTIVE;
  return index + 1;
}

// Nothing to do on an action; value changes are handled by the callbacks added at build time.
int UI_OPER__act_cutcom(UI_CSTD_s*, UI_CSTD_custom_item_s*, int) { return MT_ANSWER_OK; }

// Replaces the follower registered before; null switches the call off.
void UI_OPER_register_cutcom_follower(UI_OPER_cutcom_follower_fn follower) { cutcom_follower = follower; }

// Drops the object's own values for whatever the given tracking point supplies itself. Each row
// pairs a test of the point with a value attribute and its status attribute, and the two are
// removed together. For a point that gives only a Z offset, 1034 and 1160 go while the adjust and
// cutcom register pairs stay.
void UI_PARAM_reset_tracking_point_attributes(ZQS::PARAM* object, std::uint32_t point) {
  struct Override {
    bool (*gives)(std::uint32_t);
    int value_attribute;
    int status_attribute;
  };
  constexpr Override kOverrides[] = {{CUTTER_trackpoint_gives_z_offset, 1034, 1160},
                                     {CUTTER_trackpoint_gives_adjust_register, 1040, 1107},
                                     {CUTTER_trackpoint_gives_cutcom_register, 1041, 1108}};
  if (!object) return;
  for (const Override& o : kOverrides) {
    if (!o.gives(point)) continue;
    object->remove_own(o.value_attribute);
    object->remove_own(o.status_attribute);
  }
}
