/*
 * Keeps a display count and two switches in a record on the filter's node, and consults them
 * whenever a display starts. The dialog edits that same record, so a switch changed there holds
 * for the display about to start and for later ones. The abort is raised before the event is
 * passed on.
 */
#include "debug/mf_pause.hpp"

#include "host/cam/mf_list.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// The numbers are both array indexes and the item positions the toolkit is asked for.
constexpr int kPauseItem = 0;
constexpr int kRefreshItem = 1;

// Reads both toggles whichever one changed, so one callback serves the two items.
int toggle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* record = static_cast<MF_pause_data_t*>(client);
  record->pause = mtAskItemInt(cb->dialog, kPauseItem);
  record->refresh = mtAskItemInt(cb->dialog, kRefreshItem);
  return 1;
}

}  // namespace

RING_node_s* MF_add_display_pause(RING_header_s* list, int on, int pause, int refresh) {
  if (!list || on == 0) return nullptr;
  RING_node_s* node = MF__add_filter(list, MF_pause_filter);
  if (!node) return nullptr;
  auto* record =
      static_cast<MF_pause_data_t*>(CMEM_private_alloc_in_pool(list->pool, sizeof(MF_pause_data_t), "mf_pause", __LINE__));
  if (!record) return nullptr;
  record->count = 0;
  // Reduced to 0 or 1 because the filter compares with exactly 1.
  record->pause = pause != 0;
  record->refresh = refresh != 0;
  MF__add_data_structure(list, node, record, MF_kPauseDataKey);
  return node;
}

int MF_pause_filter(CEVENT_s* event, RING_node_s* node) {
  if (event->type == CEVENT_TYPE_DISPLAY_START) {
    auto* record = static_cast<MF_pause_data_t*>(APP_DATA__ask_app_data(&node->app_list, MF_kPauseDataKey));
    if (record) {
      ++record->count;
      // The first display start only counts; the second is the first that can pause.
      if (record->count > 1 && record->pause == 1) {
        const int answer = MF_pause_dialog(record);
        if (answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL)
          ERROR_exception("mf_pause", __LINE__, MF_kPauseCancelCode, "Cancel");
      }
      // Tested after the dialog, so a refresh switched on there takes effect at once.
      if (record->refresh == 1) DSS_refresh_display();
    }
  }
  MF_output_event(event, node->next);
  return 1;
}

int MF_pause_dialog(MF_pause_data_t* record) {
  MT_item_s items[2];
  MT_initialize_item(&items[kPauseItem], MT_KIND_TOGGLE, "Pause After Display");
  items[kPauseItem].int_value = &record->pause;
  MT_initialize_item(&items[kRefreshItem], MT_KIND_TOGGLE, "Refresh Before Display");
  items[kRefreshItem].int_value = &record->refresh;
  for (MT_item_s& item : items) MT_add_callback(&item, MT_REASON_VALUE_CHANGED, toggle_changed, record);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  return mtDialogExtended("Replay Path", "Replay Path", 2, items, &attrs);
}
