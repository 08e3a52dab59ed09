#include "param_items/ui_param_feed_items.hpp"

#include "param_items/ui_param_item_protocol.hpp"

namespace {

constexpr int kFeedItem = 4000;
constexpr int kFeedCreated = 1;  // the creation-field code of Feed

// Feed's data is one int that nothing reads: the feeds and speeds dialog
// edits the object itself.
void* create_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  item->created = kFeedCreated;
  return UI_PARAM_NEW_ITEM_DATA(int, dialog);
}

int build_feed(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Feed");
  entries[index].pixmap = "feedsspeeds";
  return index + 1;
}

constexpr UI_PARAM_item_ops_s kFeedOps = {create_feed, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing,
                                          build_feed, UI_PARAM__act_feed};

}  // namespace

const UI_PARAM_item_ops_s* UI_PARAM_find_feed_item(int item_id) { return item_id == kFeedItem ? &kFeedOps : nullptr; }
