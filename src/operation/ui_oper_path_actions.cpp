#include "framework/ui_cstd.hpp"
#include "host/toolkit/dialog.hpp"
#include "operation/ui_oper_items.hpp"

int UI_OPER__path_actions_dialog_cb(DLG_cb_data_s* cb_data, void* client_data, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client_data);
  if (!dialog || !cb_data || !cb_data->dialog) return 1;
  int first = UI_CSTD_kNoIndex;
  int last = UI_CSTD_kNoIndex;
  void* data = nullptr;
  if (!UI_CSTD_entry<56>(dialog)(dialog, UI_PARAM_ITEM_PATH_ACTIONS, &first, &last, &data)) return 1;
  if (first == UI_CSTD_kNoIndex) return 1;
  // The item keeps its chosen action as an int at the head of its data.
  if (data) *static_cast<int*>(data) = mtAskItemInt(cb_data->dialog, first);
  UI_CSTD_entry<61>(dialog)(dialog);
  return 1;
}
