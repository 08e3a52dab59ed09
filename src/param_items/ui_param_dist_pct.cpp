// Max Cut Width, Step Ahead, Max Cut Traverse and Extend at Edges: each
// loads the values of both modes, shows the chosen mode's value and writes
// the mode with the final mode's value only after its check passed.
#include "param_items/ui_param_dist_pct.hpp"

#include <algorithm>
#include <iterator>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_modify.hpp"
#include "host/toolkit/dialog.hpp"
#include "param_items/ui_param_item_ops.hpp"
#include "param_items/ui_param_mode_value.hpp"

namespace {

using ZQS::PARAM;

// A null dialog or a negative index is ignored, so callbacks can pass on the handle they got, or
// none, without a check of their own.
void set_sensitive(MT_dialog_s* dialog, int index, bool sensitive) {
  if (dialog && index >= 0) mtChangeItemSensitivity(dialog, index, sensitive);
}

// Gives null until the item has a first index. The sensitivity functions at the end go through
// this, so they do nothing for an item without one instead of using toolkit indexes that were not
// yet set. The cast is unchecked: T must be the type that the item's create function allocated.
template <class T>
T* data_of(UI_CSTD_custom_item_s* item) {
  return item && item->first_index != UI_CSTD_kNoIndex ? static_cast<T*>(item->data) : nullptr;
}

// Menu and field follow the flag together. There is no on/off toggle to respect here, unlike Max
// Cut Traverse.
void set_tr_path(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, bool disable) {
  auto* data = data_of<UI_PARAM_tr_path_s>(item);
  if (!data) return;
  set_sensitive(dialog, data->menu_index, !disable);
  set_sensitive(dialog, data->field_index, !disable);
}

// Without callback data there is neither a toolkit handle nor an item index to show the picture
// for, so the call does nothing.
void show_dist_pct_picture(DLG_cb_data_s* cb, UI_CSTD_s* dialog, int picture) {
  if (cb) UI_CSTD_preview_picture(cb->dialog, dialog, cb->index, picture);
}

// The frame entries take a place in the entry array like the visible ones. Each build function
// must count both when it records indexes and returns the next free one.
void begin_group(MT_item_s* entry) { MT_initialize_item(entry, MT_KIND_FRAME_BEGIN, ""); }
void end_group(MT_item_s* entry) { MT_initialize_item(entry, MT_KIND_FRAME_END, ""); }

// ---- Max Cut Width (4191) and Step Ahead (4190) ------------------------------------------

struct DistPctRow {
  int id;
  int mode_attribute;
  int distance_attribute;
  int percent_attribute;
  const char* menu_text;
  // In mode order, as the menu's choice is the mode itself: the constant distance first, the tool
  // diameter percentage second.
  const char* options[2];
  const char* message;  // the refusal of a value below the length tolerance
};

// An item served by the dist_pct functions needs a row here. Without one its load and store do
// nothing and its build adds no entries.
constexpr DistPctRow kDistPctRows[] = {
    {4190, 432, 433, 434, "Step Ahead", {"##135Constant", "Tool Diameter"}, "Step Ahead must be greater than zero."},
    {4191, 429, 430, 431, "Max Cut Width", {"##134Constant", "Tool Diameter"},
     "Max Cut Width must be greater than zero."},
};

// Finds the row by the item's id number. Null means no item, no id or an id outside the table, and
// every caller must test for it.
const DistPctRow* dist_pct_row(const UI_CSTD_custom_item_s* item) {
  if (!item || !item->id) return nullptr;
  auto it = std::find_if(std::begin(kDistPctRows), std::end(kDistPctRows),
                         [item](const DistPctRow& row) { return row.id == item->id->id; });
  return it == std::end(kDistPctRows) ? nullptr : it;
}

// ---- Max Cut Traverse (4183) -------------------------------------------------------------

constexpr int UI_PARAM_kMaxCutTraverseItem = 4183;
constexpr int kTraverseMode = 397;  // 0 off, 1 distance, 2 percent
constexpr int kTraverseDistance = 398;
constexpr int kTraversePercent = 399;
// Max Cut Traverse checks against this fixed limit in both modes, while Max Cut Width and Step
// Ahead use UI_PARAM_value_tolerance().
constexpr double kTraverseMinimum = 1e-10;

// Pictures: the toggle shows base + 0 off and base + 1 on, the mode base + 2;
// z-level milling operations have their own set.
int traverse_pictures(const UI_PARAM_max_cut_traverse_s& data) {
  // With base 93 the toggle shows 93 off and 94 on and the mode 95; with base 96 these are 96, 97
  // and 98. The object is asked each time, so nothing is cached if the operation changes.
  return PMOP_is_zlevel_milling(UI_PARAM_item_object(data.dialog)) ? 96 : 93;
}

// The client pointer is used without a null check, so the callback has to be registered with the
// item data, as the build function does.
int traverse_toggle_picture(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_max_cut_traverse_s*>(client);
  show_dist_pct_picture(cb, data->dialog, traverse_pictures(*data) + (data->on ? 1 : 0));
  return 1;
}

int traverse_mode_picture(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_max_cut_traverse_s*>(client);
  show_dist_pct_picture(cb, data->dialog, traverse_pictures(*data) + 2);
  return 1;
}

// The field stands for the attribute of the stored mode (the distance while off).
int traverse_attribute(int, const PARAM* object) {
  return object && object->ask_int(kTraverseMode) == 2 ? kTraversePercent : kTraverseDistance;
}

// Once the user works the toggle, the stored value no longer has to be preserved: clearing
// substituted lets the store function write again. The new state must be in data->on before the
// last call, because the picture is chosen from it. Without a handle only the data changes.
int traverse_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_max_cut_traverse_s*>(client);
  data->on = call && call->int_value ? 1 : 0;
  data->substituted = 0;
  MT_dialog_s* handle = cb ? cb->dialog : nullptr;
  set_sensitive(handle, data->menu_index, data->on);
  set_sensitive(handle, data->field_index, data->on);
  if (handle && data->on) mtSetItemFocus(handle, data->menu_index);
  return traverse_toggle_picture(cb, client, call);
}

// ---- Extend at Edges (4174) --------------------------------------------------------------

constexpr int kEdgesMode = 5700;  // 0 off, 1 percent, 2 distance
constexpr int kEdgesDistance = 5701;
constexpr int kEdgesPercent = 5702;
constexpr double kEdgesMaxPercent = 1000.0;
// Option 0 is the percentage and option 1 the distance, so the stored mode is option + 1. This is
// the reverse of Max Cut Traverse, where 1 is the distance and 2 the percentage; code copied
// between the two items would swap the values.
constexpr const char* kEdgesOptions[] = {"Tool Diameter", "Specify"};

// Needs data.on and data.option to be up to date, so callers set both before they ask for the
// label.
const char* edges_label(const UI_PARAM_extend_edges_s& data) {
  if (!data.on) return "";
  return data.option == 0 ? "Percent" : "Distance";
}

// Shows the stored value of an option in the field (the value loaded, not
// one typed before), which becomes sensitive with the menu and takes the focus.
void edges_show_option(MT_dialog_s* handle, UI_PARAM_extend_edges_s& data, int option) {
  data.option = option == 1 ? 1 : 0;
  data.substituted = 0;
  // The values are indexed by stored mode, and slot 0 belongs to off. Option 1 therefore reads
  // values[2], the distance, and option 0 reads values[1], the percentage.
  data.current = data.values[data.option + 1];
  if (!handle) return;
  mtSetItemReal(handle, data.field_index, data.current);
  mtChangeItemLabel(handle, data.field_index, edges_label(data));
  set_sensitive(handle, data.menu_index, true);
  set_sensitive(handle, data.field_index, true);
  mtSetItemFocus(handle, data.field_index);
}

// Runs for a changed and for an activated menu. A second run with the same option gives the same
// result, as the field is filled again from the loaded values. A call without data counts as
// option 0.
int edges_option_chosen(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_extend_edges_s*>(client);
  edges_show_option(cb ? cb->dialog : nullptr, *data, call ? call->int_value : 0);
  return 1;
}

int edges_toggle_picture(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_extend_edges_s*>(client);
  show_dist_pct_picture(cb, data->dialog, data->on ? 129 : 128);
  return 1;
}

int edges_option_picture(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  show_dist_pct_picture(cb, static_cast<UI_PARAM_extend_edges_s*>(client)->dialog, 130);
  return 1;
}

// Switching on goes through edges_show_option, so the field starts again from the loaded value.
// Switching off leaves data->current as it is, which does no harm because the store function
// writes only the mode while the item is off.
int edges_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_extend_edges_s*>(client);
  data->on = call && call->int_value ? 1 : 0;
  data->substituted = 0;
  MT_dialog_s* handle = cb ? cb->dialog : nullptr;
  if (data->on) {
    // The menu's own choice decides which option comes back; data->option stands in when there is
    // no handle to ask.
    edges_show_option(handle, *data, handle ? mtAskItemInt(handle, data->menu_index) : data->option);
  } else if (handle) {
    set_sensitive(handle, data->menu_index, false);
    set_sensitive(handle, data->field_index, false);
    // The focus moves to the toggle, the one entry of the group that stays sensitive.
    mtSetItemFocus(handle, data->toggle_index);
  }
  return edges_toggle_picture(cb, client, call);
}

}  // namespace

// ---- Max Cut Width and Step Ahead --------------------------------------------------------

void* UI_PARAM__cre_dist_pct(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_dist_pct_s, dialog);
  data->dialog = dialog;
  return data;
}

// Reads the distance and the percentage whatever the mode is, so that a change of mode in the
// dialog has a value to show. A missing row, data or object returns the same 1 as a completed
// load.
int UI_PARAM__mto_dist_pct(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const DistPctRow* row = dist_pct_row(item);
  auto* data = static_cast<UI_PARAM_dist_pct_s*>(item ? item->data : nullptr);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!row || !data || !object) return 1;
  UI_PARAM_load_mode_value(*data, object->ask_int(row->mode_attribute), object->ask_length(row->distance_attribute),
                           object->ask_real(row->percent_attribute));
  return 1;
}

// Writes the item back to the object. A substituted value is skipped, so a stored setting that the
// item could not show as it is survives an untouched dialog.
int UI_PARAM__mfr_dist_pct(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const DistPctRow* row = dist_pct_row(item);
  auto* data = static_cast<UI_PARAM_dist_pct_s*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!row || !data || !object || data->substituted) return 1;
  // The field's value is the value of the final mode (a value the toolkit
  // wrote without a callback included).
  UI_PARAM_keep_mode_value(*data, data->current);
  // Written as a negated comparison so that a NaN is refused too. The check stands before the
  // first write, so a refusal leaves the object unchanged.
  if (!(data->current >= UI_PARAM_value_tolerance())) return UI_PARAM_refuse(row->message);
  UI_PARAM_set_int_if_changed(*object, row->mode_attribute, data->mode);
  // Only the final mode's attribute is written. For Step Ahead in percent mode with 50 in the
  // field, 432 gets the mode and 434 gets 50, while the distance in 433 keeps its old value.
  if (data->mode == UI_PARAM_kModeDistance) UI_PARAM_set_length_if_changed(*object, row->distance_attribute, data->distance);
  if (data->mode == UI_PARAM_kModePercent) UI_PARAM_set_real_if_changed(*object, row->percent_attribute, data->percent);
  return 1;
}

// Adds four entries: frame begin, menu, field and frame end. The label and attribute of the field
// come from data->mode, so the values have to be loaded before the build. The field is bound to
// data->current, so the data must live as long as the entries use it.
int UI_PARAM__bld_dist_pct(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const DistPctRow* row = dist_pct_row(item);
  auto* data = static_cast<UI_PARAM_dist_pct_s*>(item ? item->data : nullptr);
  if (!row || !data) return index;
  begin_group(&entries[index]);
  UI_PARAM_add_mode_menu(&entries[index + 1], row->menu_text, row->options, data);
  // The field is built for the mode loaded at this moment; the attributes of both modes are also
  // kept in mode_attributes.
  const int attribute = data->mode == UI_PARAM_kModePercent ? row->percent_attribute : row->distance_attribute;
  MT_item_s* field = &entries[index + 2];
  data->mode_attributes[UI_PARAM_kModeDistance] = row->distance_attribute;
  data->mode_attributes[UI_PARAM_kModePercent] = row->percent_attribute;
  data->binding = UI_CAM_STATUS_add_real(field, &data->current, UI_PARAM_mode_label(data->mode),
                                         UI_PARAM_item_object(dialog), attribute, row->id);
  UI_PARAM_add_value_callbacks(field, data);
  end_group(&entries[index + 3]);
  // Positions in the entry array. For index 10 the menu is 11, the field 12, and the next item
  // starts at 14.
  data->menu_index = index + 1;
  data->field_index = index + 2;
  return index + 4;
}

// ---- Max Cut Traverse --------------------------------------------------------------------

void* UI_PARAM__cre_max_cut_traverse(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_max_cut_traverse_s, dialog);
  data->dialog = dialog;
  return data;
}

// One stored number holds both the switch and the mode, and is split here: 0 gives off, 1 gives on
// with mode 0 (distance), 2 gives on with mode 1 (percentage). While off, the distance is loaded
// as the value to show.
int UI_PARAM__mto_max_cut_traverse(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_max_cut_traverse_s*>(item ? item->data : nullptr);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  const int stored = object->ask_int(kTraverseMode);
  data->on = stored >= 1 ? 1 : 0;
  UI_PARAM_load_mode_value(*data, data->on ? stored - 1 : UI_PARAM_kModeDistance,
                           object->ask_length(kTraverseDistance), object->ask_real(kTraversePercent));
  // A negative number was passed on above as a plain distance mode, which hides that it is not a
  // regular value. The flag is set after the load so that the store function leaves the number
  // alone until the user works the item.
  if (stored < 0) data->substituted = 1;
  return 1;
}

// Values are checked only while the item is on. Switched off, it stores mode 0 and leaves both the
// distance and the percentage in the object, where they are found again when it is switched on
// later.
int UI_PARAM__mfr_max_cut_traverse(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_max_cut_traverse_s*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object || data->substituted) return 1;
  if (data->on) {
    UI_PARAM_keep_mode_value(*data, data->current);
    if (data->mode == UI_PARAM_kModeDistance && !(data->distance >= kTraverseMinimum))
      return UI_PARAM_refuse("Max Cut Traverse distance must be greater than zero.");
    if (data->mode == UI_PARAM_kModePercent && !(data->percent >= kTraverseMinimum))
      return UI_PARAM_refuse("For Max Cut Traverse, tool diameter percentage must be greater than zero.");
  }
  // Joins switch and mode into the stored number again, the inverse of the load: on with mode 1
  // gives 2, and then only the percentage is written.
  const int value = data->on ? data->mode + 1 : 0;
  UI_PARAM_set_int_if_changed(*object, kTraverseMode, value);
  if (value == 1) UI_PARAM_set_length_if_changed(*object, kTraverseDistance, data->distance);
  if (value == 2) UI_PARAM_set_real_if_changed(*object, kTraversePercent, data->percent);
  return 1;
}

// Adds five entries: frame begin, toggle, menu, field and frame end. Sensitivities and the field's
// label are taken from the loaded data, so the load has to come first. Without data no entry is
// added and the index comes back unchanged.
int UI_PARAM__bld_max_cut_traverse(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_max_cut_traverse_s*>(item ? item->data : nullptr);
  if (!data) return index;
  // A group that starts the dialog shows the mode picture when the pointer
  // comes onto its toggle, and its field shows none.
  const bool first = index == 0;
  begin_group(&entries[index]);
  MT_item_s* toggle = &entries[index + 1];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Max Cut Traverse");
  toggle->int_value = &data->on;
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, traverse_toggled, data);
  MT_add_callback(toggle, MT_REASON_HOVER, first ? traverse_mode_picture : traverse_toggle_picture, data);
  MT_item_s* menu = &entries[index + 2];
  static constexpr const char* kOptions[2] = {"Distance", "Tool Diameter"};
  // The menu has no label of its own, as the toggle above it already carries the item's name.
  UI_PARAM_add_mode_menu(menu, "", kOptions, data);
  MT_add_callback(menu, MT_REASON_HOVER, traverse_mode_picture, data);
  // Only the starting state; later changes go through traverse_toggled and the sensitivity
  // function.
  menu->sensitive = data->on != 0;
  MT_item_s* field = &entries[index + 3];
  data->mode_attributes[UI_PARAM_kModeDistance] = kTraverseDistance;
  data->mode_attributes[UI_PARAM_kModePercent] = kTraversePercent;
  // No fixed attribute is given (-1), since it depends on the stored mode. traverse_attribute,
  // registered under this item's id, works it out from the object.
  data->binding = UI_CAM_STATUS_add_real(field, &data->current, UI_PARAM_mode_label(data->mode),
                                         UI_PARAM_item_object(dialog), -1, item->id ? item->id->id : 0);
  UI_PARAM_add_value_callbacks(field, data);
  if (!first) MT_add_callback(field, MT_REASON_HOVER, traverse_mode_picture, data);
  field->sensitive = data->on != 0;
  end_group(&entries[index + 4]);
  data->toggle_index = index + 1;
  data->menu_index = index + 2;
  data->field_index = index + 3;
  return index + 5;
}

// Has to name the same id that the Max Cut Traverse field is built with, or the field would not be
// matched with its attribute function.
void UI_PARAM_register_status_attributes() {
  UI_CAM_STATUS_register_key_attribute(UI_PARAM_kMaxCutTraverseItem, traverse_attribute);
  UI_PARAM_register_tr_path_attributes();
}

// ---- Extend at Edges ---------------------------------------------------------------------

void* UI_PARAM__cre_extend_at_edges(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_extend_edges_s, dialog);
}

// Loads both values once into data->values. They are not updated while the dialog is open, so
// changing the option or the toggle returns to what the object held at this load.
int UI_PARAM__mto_extend_at_edges(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_extend_edges_s*>(item ? item->data : nullptr);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  data->dialog = dialog;
  const int stored = object->ask_int(kEdgesMode);
  data->values[0] = 0.0;
  data->values[1] = object->ask_real(kEdgesPercent);
  data->values[2] = object->ask_length(kEdgesDistance);
  // A stored value that is none of 0-2 shows "Tool Diameter" (on) or off
  // (below 0) and is kept unless the user works the item.
  data->substituted = stored < 0 || stored > 2 ? 1 : 0;
  // A stored 5, for example, gives on, option 0, the stored percentage in the field and
  // substituted set; a stored -1 gives off and 0.0, also substituted.
  data->on = stored > 0 ? 1 : 0;
  data->option = stored == 2 ? 1 : 0;
  data->current = data->on ? data->values[data->option + 1] : 0.0;
  return 1;
}

// data->current holds the value of whichever option is chosen, so the option decides both the
// check and the attribute. Both checks come before the first write, and a refusal changes nothing
// in the object.
int UI_PARAM__mfr_extend_at_edges(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_extend_edges_s*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object || data->substituted) return 1;
  const int option = data->option == 1 ? 1 : 0;
  if (data->on) {
    if (!(data->current > 0.0)) return UI_PARAM_refuse("Edge Extension must be positive");
    // The upper limit is for percentages alone; a distance only has to be positive.
    if (option == 0 && data->current > kEdgesMaxPercent)
      return UI_PARAM_refuse("Extension length must be less than 1000%");
  }
  // Off gives 0, the percentage 1 and the distance 2. With 0 neither value attribute is touched.
  const int value = data->on ? option + 1 : 0;
  UI_PARAM_set_int_if_changed(*object, kEdgesMode, value);
  if (value == 1) UI_PARAM_set_real_if_changed(*object, kEdgesPercent, data->current);
  if (value == 2) UI_PARAM_set_length_if_changed(*object, kEdgesDistance, data->current);
  return 1;
}

// Lays out five entries in the same order as Max Cut Traverse, but builds the menu itself because
// its options run in the other order and need their own callback.
int UI_PARAM__bld_extend_at_edges(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_extend_edges_s*>(item ? item->data : nullptr);
  if (!data) return index;
  begin_group(&entries[index]);
  const int toggle_index = index + 1;
  MT_item_s* toggle = &entries[toggle_index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Extend at Edges");
  toggle->int_value = &data->on;
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, edges_toggled, data);
  MT_add_callback(toggle, MT_REASON_HOVER, edges_toggle_picture, data);
  MT_item_s* menu = &entries[index + 2];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, "");
  menu->int_value = &data->option;
  for (const char* option : kEdgesOptions) menu->options.emplace_back(option);
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
    MT_add_callback(menu, reason, edges_option_chosen, data);
  MT_add_callback(menu, MT_REASON_HOVER, edges_option_picture, data);
  menu->sensitive = data->on != 0;
  // The attachment names the toggle by its position in the entry array. An entry inserted before
  // the toggle has to shift toggle_index as well, for the menu here and for the field below.
  mtVaAddExtendedAttributes(menu, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, toggle_index}}});
  MT_item_s* field = &entries[index + 3];
  UI_CAM_STATUS_add_real(field, &data->current, edges_label(*data), UI_PARAM_item_object(dialog), kEdgesDistance,
                         item->id ? item->id->id : 0);
  MT_add_callback(field, MT_REASON_HOVER, edges_option_picture, data);
  field->sensitive = data->on != 0;
  mtVaAddExtendedAttributes(field, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, toggle_index}}});
  end_group(&entries[index + 4]);
  // The callbacks address the entries by these indexes, so they must match the layout above.
  data->toggle_index = toggle_index;
  data->menu_index = index + 2;
  data->field_index = index + 3;
  return index + 5;
}

// ---- sensitivity functions for derived classes ---------------------------------------------

extern "C" {

// Enabling the group does not simply enable everything: menu and field come back only if the
// toggle is on. Disabling changes the look alone; data->on stays, so the store function still
// checks and writes the item.
void UI_PARAM_set_max_cut_traverse_sensitivities(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, bool disable) {
  auto* data = data_of<UI_PARAM_max_cut_traverse_s>(item);
  if (!data) return;
  set_sensitive(dialog, data->toggle_index, !disable);
  const bool on = !disable && data->on != 0;
  set_sensitive(dialog, data->menu_index, on);
  set_sensitive(dialog, data->field_index, on);
}

// The three tr_path functions behave alike, and the item passed in decides which menu and field
// are changed. They stay separate names so that each item can be addressed by its own function.
void UI_PARAM_set_tr_path_width_sensitivities(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, bool disable) {
  set_tr_path(dialog, item, disable);
}

void UI_PARAM_set_tr_path_min_width_sensitivities(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, bool disable) {
  set_tr_path(dialog, item, disable);
}

void UI_PARAM_set_tr_path_stepover_sensitivities(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, bool disable) {
  set_tr_path(dialog, item, disable);
}

}  // extern "C"
