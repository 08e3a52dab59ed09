#include "param_items/ui_param_dist_pct.hpp"

#include "host/toolkit/dialog.hpp"

namespace {

void set_sensitive(MT_dialog_s* dialog, int index, bool sensitive) {
  if (dialog && index >= 0) mtChangeItemSensitivity(dialog, index, sensitive);
}

template <class T>
T* data_of(UI_CSTD_custom_item_s* item) {
  return item && item->first_index != UI_CSTD_kNoIndex ? static_cast<T*>(item->data) : nullptr;
}

void set_tr_path(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, bool disable) {
  auto* data = data_of<UI_PARAM_tr_path_s>(item);
  if (!data) return;
  set_sensitive(dialog, data->menu_index, !disable);
  set_sensitive(dialog, data->field_index, !disable);
}

}  // namespace

extern "C" {

void UI_PARAM_set_max_cut_traverse_sensitivities(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, bool disable) {
  auto* data = data_of<UI_PARAM_max_cut_traverse_s>(item);
  if (!data) return;
  set_sensitive(dialog, data->toggle_index, !disable);
  const bool on = !disable && data->on != 0;
  set_sensitive(dialog, data->menu_index, on);
  set_sensitive(dialog, data->field_index, on);
}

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
