#include "framework/ui_param.hpp"
#include "param_items/ui_param_item_ops.hpp"

namespace {
constexpr int kGeometryOffsetItem = 4085;
}

void UI_PARAM_update_geometry_offset_item(DLG_cb_data_s* cb_data, UI_PARAM_s* dialog) {
  if (!cb_data || !dialog) return;
  UI_CSTD_s* head = &dialog->head;
  int first = UI_CSTD_kNoIndex;
  if (!UI_CSTD_entry<56>(head)(head, kGeometryOffsetItem, &first, nullptr, nullptr)) return;
  // An item the dialog holds but that built no entries has nothing to refresh;
  // the offset item itself arrives with the geometry items of the parameter dialogs.
  if (first == UI_CSTD_kNoIndex || !UI_PARAM_find_param_item(kGeometryOffsetItem)) return;
}
