// Start/End (4034) of wire-EDM operation dialogs: "Start/End Events" opens
// the Machine Control dialog of the operation, "In-Path Events" its
// In-Path Machine Control dialog. The item is marked modified when the
// dialog it opened was accepted.
#include "framework/ui_param_item_protocol.hpp"
#include "host/toolkit/dialog.hpp"
#include "wire_edm/ui_param_wedm_cut_path.hpp"
#include "wire_edm/ui_wedm_mc.hpp"

namespace {

// These two values are the positions of the labels in the button box built below.
constexpr int kStendMachineControl = 0;
constexpr int kStendInPath = 1;

UI_WEDM_stend_s* stend_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_WEDM_stend_s*>(item->data) : nullptr;
}

// Records which button was pressed before ending the event loop, because UI_PARAM__act_wedm_stend
// reads it afterwards to choose the dialog.
int stend_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_WEDM_stend_s*>(client);
  if (!d || !call) return 1;
  d->pressed = call->int_value;
  if (cb && cb->dialog) mtEndEventLoop(cb->dialog, d->row_index);
  return 1;
}

}  // namespace

void* UI_PARAM__cre_wedm_stend(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 1;
  return UI_PARAM_NEW_ITEM_DATA(UI_WEDM_stend_s, dialog);
}

int UI_PARAM__bld_wedm_stend(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_WEDM_stend_s* d = stend_data(item);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_BUTTON_BOX, "");
  entries[index].options = {"Start/End Events", "In-Path Events"};
  MT_add_callback(&entries[index], MT_REASON_ACTIVATED, stend_pressed, d);
  // Kept for two uses: the callback ends the event loop with it, and the act function compares its
  // own index with it. Clearing pressed drops a choice from an earlier build.
  d->row_index = index;
  d->pressed = 0;
  return index + 1;
}

int UI_PARAM__act_wedm_stend(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index) {
  UI_WEDM_stend_s* d = stend_data(item);
  ZQS::PARAM* op = UI_PARAM_item_object(dialog);
  // An index that belongs to another row opens nothing and answers OK.
  if (!d || !op || index != d->row_index) return MT_ANSWER_OK;
  int answer = MT_ANSWER_OK;
  if (d->pressed == kStendMachineControl)
    answer = UI_WEDM_machine_control_dialog(op);
  else if (d->pressed == kStendInPath)
    answer = UI_WE_mce_inpath_dialog(op);
  else
    return MT_ANSWER_OK;
  // Just an accepted sub-dialog marks the item as modified; other answers are returned with the
  // mark left as it was.
  if (answer == MT_ANSWER_OK) item->modified = 1;
  return answer;
}
