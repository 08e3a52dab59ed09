/*
 * Supplies a dialog class derived from the UI_OPER class by replacing some entries of its function
 * table. It adds four custom items: corner control, tolerances, cutter clearance angles and delay.
 * Each item gets a data block from the dialog's pool, and its dialog entries are then built to
 * point into that block. Callbacks keep choice and value in step while the dialog is up. Requests
 * for other items go on to the parent's entry with the same number.
 */
#include "operation/ui_lop.hpp"

#include <cstring>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/legacy/turning.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// Filled in by UI_LOP_init_class; use UI_LOP_ask_descriptor to reach it, since that runs the setup
// first.
UI_LOP_descriptor_s g_descriptor;

// The parent's table, used to pass on whatever this class does not handle itself.
const DescriptorWord* oper_class() { return UI_OPER_ask_descriptor()->entries; }

// Relies on the four ids being consecutive, with Corner Control first and Delay last. An id added
// inside the range needs its own case in create_item and build_item, because their default
// branches treat it as Delay.
bool is_lop_item(const UI_CSTD_custom_item_s* item) {
  return item && item->id && item->id->id >= UI_LOP_ITEM_CORNER_CONTROL && item->id->id <= UI_LOP_ITEM_DELAY;
}

// ---- labels -----------------------------------------------------------------------

const char* lop_label(int item_id) {
  switch (item_id) {
    case UI_LOP_ITEM_CORNER_CONTROL: return "Corner Control";
    case UI_LOP_ITEM_TOLERANCES: return "Tolerances";
    case UI_LOP_ITEM_CLEARANCE_ANGLES: return "Cutter Clearance Angles";
    case UI_LOP_ITEM_DELAY: return "Delay";
    default: return nullptr;
  }
}

int label(UI_CSTD_s* dialog, int item_id, char* buffer) {
  const char* text = lop_label(item_id);
  if (!text) return descriptor_entry<62>(oper_class())(dialog, item_id, buffer);
  // strncpy adds no terminating zero when the text fills the space, so it is set by hand. The
  // buffer therefore needs UI_CSTD_kLabelSize + 1 characters.
  std::strncpy(buffer, text, UI_CSTD_kLabelSize);
  buffer[UI_CSTD_kLabelSize] = '\0';
  return 1;
}

// ---- Corner Control -------------------------------------------------------------

constexpr const char* kRadiusLabel = "  Radius";
constexpr const char* kDistanceLabel = "  Distance";
// The label of the value item chosen last.
const char* g_corner_label = kRadiusLabel;

// The value item's label and value for an option.
double corner_value(const UI_LOP_corner_data_s& corner, const char** label) {
  *label = corner.option == UI_LOP_BREAK ? kDistanceLabel : kRadiusLabel;
  // Roll Sharp and Clear have no value of their own: they show 0.0 under the Radius label, in a
  // field that is greyed out.
  switch (corner.option) {
    case UI_LOP_ROUND: return corner.round_radius;
    case UI_LOP_BREAK: return corner.break_distance;
    default: return 0.0;
  }
}

bool corner_value_sensitive(int option) { return option == UI_LOP_ROUND || option == UI_LOP_BREAK; }

// Saves the typed number under the option being left, then shows the one kept for the new option.
// With Round at 2.5, a switch to Break stores 2.5 in round_radius and shows break_distance under
// the Distance label; switching back brings up 2.5 again.
int corner_changed(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* corner = static_cast<UI_LOP_corner_data_s*>(client_data);
  if (!corner || !cb || !cb->dialog || !call) return 1;
  MT_dialog_s* dialog = cb->dialog;
  corner->previous_option = corner->option;
  corner->option = call->int_value;
  // Must be read before the field is overwritten further down, or the typed number is lost.
  const double typed = mtAskItemReal(dialog, corner->value_index);
  if (corner->previous_option == UI_LOP_ROUND) corner->round_radius = typed;
  if (corner->previous_option == UI_LOP_BREAK) corner->break_distance = typed;
  corner->shown_value = corner_value(*corner, &g_corner_label);
  const bool sensitive = corner_value_sensitive(corner->option);
  mtChangeItemSensitivity(dialog, corner->value_index, sensitive);
  mtChangeItemLabel(dialog, corner->value_index, g_corner_label);
  // Focus moves to the field only when it can be edited.
  if (sensitive) mtSetItemFocus(dialog, corner->value_index);
  mtSetItemReal(dialog, corner->value_index, corner->shown_value);
  return 1;
}

// Sets the first state of the value field, since build_corner leaves its sensitivity alone and
// corner_changed runs only after a change.
int corner_shown(DLG_cb_data_s* cb, void* client_data, MT_call_data_s*) {
  auto* corner = static_cast<UI_LOP_corner_data_s*>(client_data);
  if (corner && cb && cb->dialog)
    mtChangeItemSensitivity(cb->dialog, corner->value_index, corner_value_sensitive(corner->option));
  return 1;
}

// Takes the first free index and answers the next one, as the other build functions do. The menu
// and its value fill two neighbouring entries, so a start at 4 uses 4 and 5 and gives 6.
int build_corner(UI_CSTD_s* dialog, MT_item_s* entries, UI_LOP_corner_data_s* corner, int index) {
  MT_initialize_item(&entries[index], MT_KIND_OPTION_MENU, "Corner Control");
  entries[index].options = {"Roll Sharp", "Clear", "Round", "##07Break"};
  entries[index].int_value = &corner->option;
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, corner_changed, corner);
  corner->value_index = index + 1;
  // The entry edits shown_value, a working copy, because one field serves both the radius and the
  // distance.
  corner->shown_value = corner_value(*corner, &g_corner_label);
  UI_CAM_STATUS_add_real(&entries[index + 1], &corner->shown_value, g_corner_label, nullptr, -1,
                         UI_LOP_ITEM_CORNER_CONTROL);
  // Goes through the dialog's own entry 66 to have corner_shown called at setup.
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, corner_shown, corner);
  return index + 2;
}

// ---- Tolerances -------------------------------------------------------------------

int build_tolerances(UI_CSTD_s* dialog, MT_item_s* entries, UI_LOP_tolerances_data_s* tolerances, int index) {
  // The heading takes up room in the table, so the two values are placed from the index it gives
  // back.
  index = UI_CSTD_add_center_label(dialog, entries, "Tolerances", index);
  UI_CAM_STATUS_add_real(&entries[index], &tolerances->intol, "Intol", nullptr, -1, UI_LOP_ITEM_TOLERANCES);
  UI_CAM_STATUS_add_real(&entries[index + 1], &tolerances->outtol, "Outtol", nullptr, -1, UI_LOP_ITEM_TOLERANCES);
  return index + 2;
}

// ---- Cutter Clearance Angles ------------------------------------------------------

int clearance_changed(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* clearance = static_cast<UI_LOP_clearance_data_s*>(client_data);
  if (!clearance || !cb || !cb->dialog || !call) return 1;
  const bool lead = cb->index == clearance->lead_choice_index;
  const int value_index = cb->index + 1;
  (lead ? clearance->lead_choice : clearance->heel_choice) = call->int_value;
  if (call->int_value == UI_LOP_ANGLE_AUTOMATIC) {
    double& angle = lead ? clearance->lead_angle : clearance->heel_angle;
    // Automatic replaces the stored angle with the turning routine's value, one routine for lead
    // and another for heel, and locks the field. Going back to Custom unlocks it with that number
    // as the starting point.
    angle = lead ? ml106a() : ml106();
    mtSetItemReal(cb->dialog, value_index, angle);
    mtChangeItemSensitivity(cb->dialog, value_index, false);
  } else {
    mtChangeItemSensitivity(cb->dialog, value_index, true);
  }
  return 1;
}

int build_angle(MT_item_s* entries, const char* label, int* choice, double* angle,
                UI_LOP_clearance_data_s* clearance, int index) {
  MT_initialize_item(&entries[index], MT_KIND_RADIO, label);
  entries[index].options = {"Automatic", "##17Custom"};
  entries[index].int_value = choice;
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, clearance_changed, clearance);
  UI_CAM_STATUS_add_real(&entries[index + 1], angle, "     ", nullptr, -1, UI_LOP_ITEM_CLEARANCE_ANGLES);
  // Gives the value field the same state that clearance_changed would set for this choice.
  entries[index + 1].sensitive = *choice != UI_LOP_ANGLE_AUTOMATIC;
  return index + 2;
}

int build_clearance(UI_CSTD_s* dialog, MT_item_s* entries, UI_LOP_clearance_data_s* clearance, int index) {
  index = UI_CSTD_add_center_label(dialog, entries, "Cutter Clearance Angles", index);
  // Must be recorded before build_angle runs and moves the index on. If the heading leaves index
  // at 5, lead uses 5 and 6, heel uses 7 and 8, and the answer is 9.
  clearance->lead_choice_index = index;
  index = build_angle(entries, "Lead Angle", &clearance->lead_choice, &clearance->lead_angle, clearance, index);
  clearance->heel_choice_index = index;
  return build_angle(entries, "Heel Angle", &clearance->heel_choice, &clearance->heel_angle, clearance, index);
}

// ---- Delay ------------------------------------------------------------------------

double& delay_field(UI_LOP_delay_data_s& delay, int option) {
  return option == UI_LOP_DELAY_REVOLUTIONS ? delay.revolutions : delay.seconds;
}

// Works like corner_changed with two options that both have a value: with 2.0 typed under Seconds,
// a switch to Revolutions keeps 2.0 in `seconds` and shows `revolutions`.
int delay_changed(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* delay = static_cast<UI_LOP_delay_data_s*>(client_data);
  if (!delay || !cb || !cb->dialog || !call) return 1;
  delay->previous_option = delay->option;
  delay->option = call->int_value;
  // Stores under the old option before the new option's value goes into the same field.
  delay_field(*delay, delay->previous_option) = mtAskItemReal(cb->dialog, delay->value_index);
  delay->shown_value = delay_field(*delay, delay->option);
  mtSetItemReal(cb->dialog, delay->value_index, delay->shown_value);
  return 1;
}

int build_delay(MT_item_s* entries, UI_LOP_delay_data_s* delay, int index) {
  MT_initialize_item(&entries[index], MT_KIND_OPTION_MENU, "Delay in");
  entries[index].options = {"Seconds", "Revolutions"};
  entries[index].int_value = &delay->option;
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, delay_changed, delay);
  delay->value_index = index + 1;
  delay->shown_value = delay_field(*delay, delay->option);
  UI_CAM_STATUS_add_real(&entries[index + 1], &delay->shown_value, " ", nullptr, -1, UI_LOP_ITEM_DELAY);
  return index + 2;
}

// ---- item entries -------------------------------------------------------------------

void* create_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (!is_lop_item(item)) return descriptor_entry<82>(oper_class())(dialog, item);
  switch (item->id->id) {
    case UI_LOP_ITEM_CORNER_CONTROL: return HOST_POOL_NEW(UI_LOP_corner_data_s, dialog->pool, UI_LOP_corner_data_s{});
    case UI_LOP_ITEM_TOLERANCES:
      return HOST_POOL_NEW(UI_LOP_tolerances_data_s, dialog->pool, UI_LOP_tolerances_data_s{});
    case UI_LOP_ITEM_CLEARANCE_ANGLES:
      return HOST_POOL_NEW(UI_LOP_clearance_data_s, dialog->pool, UI_LOP_clearance_data_s{});
    default: return HOST_POOL_NEW(UI_LOP_delay_data_s, dialog->pool, UI_LOP_delay_data_s{});
  }
}

// The derived classes move the values; this class has nothing to load or store.
int load_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // Answers 1 for the class's own items without calling the parent.
  return is_lop_item(item) ? 1 : descriptor_entry<83>(oper_class())(dialog, item);
}
int store_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return is_lop_item(item) ? 1 : descriptor_entry<84>(oper_class())(dialog, item);
}

int build_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  // An item in the range but without data also goes to the parent, so the build functions can rely
  // on a non-null block.
  if (!is_lop_item(item) || !item->data) return descriptor_entry<85>(oper_class())(dialog, entries, item, index);
  switch (item->id->id) {
    case UI_LOP_ITEM_CORNER_CONTROL:
      return build_corner(dialog, entries, static_cast<UI_LOP_corner_data_s*>(item->data), index);
    case UI_LOP_ITEM_TOLERANCES:
      return build_tolerances(dialog, entries, static_cast<UI_LOP_tolerances_data_s*>(item->data), index);
    case UI_LOP_ITEM_CLEARANCE_ANGLES:
      return build_clearance(dialog, entries, static_cast<UI_LOP_clearance_data_s*>(item->data), index);
    default: return build_delay(entries, static_cast<UI_LOP_delay_data_s*>(item->data), index);
  }
}

// Entry 119: every instance needs regenerating after an edit, changed or not.
void after_ok(UI_CSTD_s* head) {
  UI_OPER_s* dialog = UI_OPER_of(head);
  PARAM* operation = dialog->operation;
  for (PARAM* instance : OPR_ask_instances(operation)) OPR_update_path_status(instance, CAM_STATUS_REGENERATE);
  // Set before the parent's entry is called, so that the flag is already in place when that entry
  // runs.
  dialog->param.notify_after_ok = 1;
  descriptor_entry<119>(oper_class())(head);
  if (!operation || !dialog->generated_in_dialog) return;
  // Accepting comes after the marking above and the parent's work, and only when the path was
  // generated in this dialog.
  OPR_accept_path(operation, 2);
  // Instances are regenerated only if there is more than one and CP_ask_if_generate_instance
  // agrees; otherwise they keep the regenerate status set above.
  if (OPR_ask_instance_count(operation) > 1 && CP_ask_if_generate_instance()) OPR_regenerate_instances(operation);
}

}  // namespace

// The parent is set up first because its entries are the base for this table. When
// begin_class_setup answers false, the function returns without touching the entries.
void UI_LOP_init_class() {
  UI_OPER_init_class();
  if (!begin_class_setup(g_descriptor, UI_OPER_ask_descriptor()->entries, UI_OPER_kEntries, UI_LOP_kClassNumber))
    return;
  DescriptorWord* t = g_descriptor.entries;
  // The numbers must match those used with descriptor_entry in the functions installed here, so
  // that a call passed on reaches the parent's version of the same entry.
  set_descriptor_entry<62>(t, label);
  set_descriptor_entry<82>(t, create_item);
  set_descriptor_entry<83>(t, load_item);
  set_descriptor_entry<84>(t, store_item);
  set_descriptor_entry<85>(t, build_item);
  // Entries 1 and 86 stay UI_OPER's: 3000-3003 reach the default activate.
  set_descriptor_entry<119>(t, after_ok);
}

// Runs the setup on each call, so callers need not initialise the class themselves.
UI_LOP_descriptor_s* UI_LOP_ask_descriptor() {
  UI_LOP_init_class();
  return &g_descriptor;
}
