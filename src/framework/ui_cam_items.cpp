/*
 * Fills toolkit items and appends them to the caller's list. The builder holds only a reference to
 * that list, so indexes stay valid while items are appended, but references to items may not.
 */
#include "framework/ui_cam_items.hpp"

void UI_CAM_arrow_button(MT_item_s* item, const char* label, const char* arrow, MT_callback_fn on_press,
                         void* client) {
  MT_initialize_item(item, MT_KIND_BUTTON, label);
  item->pixmap = arrow;
  MT_add_callback(item, MT_REASON_ACTIVATED, on_press, client);
}

MT_item_s UI_CAM_item(int kind, const char* label) {
  MT_item_s item;
  MT_initialize_item(&item, kind, label);
  return item;
}

MT_item_s& UI_CAM_item_builder::add(int kind, const char* label) {
  // Appending can move the whole list, which ends earlier references to its items.
  items_.push_back(UI_CAM_item(kind, label));
  return items_.back();
}

int UI_CAM_item_builder::push(const MT_item_s& item) {
  items_.push_back(item);
  return last();
}

int UI_CAM_item_builder::separator() {
  add(MT_KIND_SEPARATOR);
  return last();
}

int UI_CAM_item_builder::button(const char* label, MT_callback_fn on_press, void* client) {
  MT_add_callback(&add(MT_KIND_BUTTON, label), MT_REASON_ACTIVATED, on_press, client);
  return last();
}

int UI_CAM_item_builder::arrow(const char* label, const char* arrow, MT_callback_fn on_press, void* client) {
  // The empty item is appended first and then set up in place, so the arrow set-up is shared with
  // items outside a list.
  items_.emplace_back();
  UI_CAM_arrow_button(&items_.back(), label, arrow, on_press, client);
  return last();
}

int UI_CAM_item_builder::hook(int kind, MT_callback_fn fn, void* client) {
  MT_item_s& item = add(kind);
  // The function goes into the item's dialog fields, not into an activation callback as for
  // buttons.
  item.dialog_fn = fn;
  item.dialog_client = client;
  return last();
}
