// What the distance-or-percent items and the trochoidal items share: a mode
// menu (0 distance, 1 percent) and a value field whose label and value follow
// the mode, over item data that keep the value of each mode. The data types
// have the members mode, distance, percent, current, menu_index, field_index
// and substituted.
#pragma once

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd.hpp"
#include "host/toolkit/dialog.hpp"

constexpr int UI_PARAM_kModeDistance = 0;
constexpr int UI_PARAM_kModePercent = 1;

// The field's label for a mode.
inline const char* UI_PARAM_mode_label(int mode) { return mode == UI_PARAM_kModePercent ? "Percent" : "Distance"; }

// The value a mode shows: its stored value; 0 for a mode that is neither.
template <class T>
double UI_PARAM_mode_value(const T& data, int mode) {
  if (mode == UI_PARAM_kModeDistance) return data.distance;
  return mode == UI_PARAM_kModePercent ? data.percent : 0.0;
}

// The stored value of the current mode := value (the field's value, so that
// switching the mode away and back shows what was typed).
template <class T>
void UI_PARAM_keep_mode_value(T& data, double value) {
  data.current = value;
  if (data.mode == UI_PARAM_kModeDistance) data.distance = value;
  if (data.mode == UI_PARAM_kModePercent) data.percent = value;
}

// Loads both values and the mode. A stored mode that is none of the menu's
// options shows the distance mode and is marked substituted: the item then
// writes nothing unless the user works it.
template <class T>
void UI_PARAM_load_mode_value(T& data, int stored_mode, double distance, double percent) {
  data.distance = distance;
  data.percent = percent;
  const bool known = stored_mode == UI_PARAM_kModeDistance || stored_mode == UI_PARAM_kModePercent;
  data.mode = known ? stored_mode : UI_PARAM_kModeDistance;
  data.substituted = known ? 0 : 1;
  data.current = UI_PARAM_mode_value(data, data.mode);
}

// The mode menu's callback (an option chosen; this toolkit reports it with
// reason 1 or 13): the field shows the chosen mode's stored value under its
// label and takes the focus.
template <class T>
int UI_PARAM_mode_chosen(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<T*>(client);
  if (!data || !call) return 0;
  data->mode = call->int_value;
  data->substituted = 0;
  data->current = UI_PARAM_mode_value(*data, data->mode);
  MT_dialog_s* handle = cb ? cb->dialog : nullptr;
  // A field bound to the mode's attribute as a status item stands for the
  // attribute of the mode chosen from now on, never the one it was built with.
  if constexpr (requires { UI_CAM_STATUS_rebind(handle, data->binding, data->mode_attributes[0]); }) {
    if (data->mode == UI_PARAM_kModeDistance || data->mode == UI_PARAM_kModePercent)
      UI_CAM_STATUS_rebind(handle, data->binding, data->mode_attributes[data->mode]);
  }
  if (!handle) return 1;
  mtChangeItemLabel(handle, data->field_index, UI_PARAM_mode_label(data->mode));
  mtSetItemReal(handle, data->field_index, data->current);
  mtSetItemFocus(handle, data->field_index);
  return 1;
}

// The value field's callback (changed or confirmed): the typed value becomes
// the current value and the stored value of the current mode.
template <class T>
int UI_PARAM_mode_value_typed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* data = static_cast<T*>(client);
  if (!data || !call) return 0;
  data->substituted = 0;
  UI_PARAM_keep_mode_value(*data, call->real_value);
  return 1;
}

// The two options of a mode menu.
inline constexpr const char* UI_PARAM_kModeOptions[] = {"Distance", "Tool Diameter"};

// Fills an option menu bound to the mode with its options and the mode callback.
template <class T>
void UI_PARAM_add_mode_menu(MT_item_s* entry, const char* text, const char* const (&options)[2], T* data) {
  MT_initialize_item(entry, MT_KIND_OPTION_MENU, text);
  entry->int_value = &data->mode;
  for (const char* option : options) entry->options.emplace_back(option);
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
    MT_add_callback(entry, reason, UI_PARAM_mode_chosen<T>, data);
}

// The value field's callbacks (changed and confirmed).
template <class T>
void UI_PARAM_add_value_callbacks(MT_item_s* entry, T* data) {
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
    MT_add_callback(entry, reason, UI_PARAM_mode_value_typed<T>, data);
}
