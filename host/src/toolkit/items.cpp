/*
 * Fills in the records that describe dialog items and balloon tips. MT_initialize_item comes first
 * for an item, since it resets the whole record and drops whatever was added before. Callbacks and
 * extended attributes pile up in call order, while list procedures and the balloon callback
 * replace the ones set earlier.
 */
#include "host/toolkit/items.hpp"

void MT_initialize_item(MT_item_s* item, int type, const char* label) {
  *item = MT_item_s{};
  item->type = type;
  item->label = label ? label : "";
}

void MT_add_callback(MT_item_s* item, int reason, MT_callback_fn fn, void* client_data) {
  item->callbacks.push_back(MT_callback_s{reason, fn, client_data});
}

void MT_add_list_procs(MT_item_s* item, MT_list_proc_fn load, MT_list_proc_fn store, void* client_data) {
  item->list_load = load;
  item->list_store = store;
  item->list_client = client_data;
}

void mtVaAddExtendedAttributes(MT_item_s* item, std::initializer_list<MT_ext_attr_s> attrs) {
  item->ext_attrs.insert(item->ext_attrs.end(), attrs.begin(), attrs.end());
}

void MT_init_attributes(MT_dialog_attrs_s* attrs) { *attrs = MT_dialog_attrs_s{}; }

void MT_set_balloon_tip_callback(MT_item_s* item, MT_balloon_tip_fn fn, void* client_data) {
  item->balloon_fn = fn;
  item->balloon_client = client_data;
}

void MT_balloon_tip_set_picture(MT_balloon_tip_s* tip, const char* picture) { tip->picture = picture ? picture : ""; }
void MT_balloon_tip_set_text(MT_balloon_tip_s* tip, const char* text) { tip->text = text ? text : ""; }
void MT_balloon_tip_set_title(MT_balloon_tip_s* tip, const char* title) { tip->title = title ? title : ""; }
void MT_balloon_tip_set_layout(MT_balloon_tip_s* tip, int layout) { tip->layout = layout; }

void mtAddExtendedCallbackAttribute(MT_item_s* item, int code, MT_callback_fn fn, void* client_data) {
  if (!item) return;
  // The code is recorded with an empty value whether or not a function came with it.
  item->ext_attrs.push_back({code, {}});
  // For MT_ATTR_CENTER the function also joins the item's ordinary callbacks, under the reason
  // MT_REASON_ENTERED.
  if (code == MT_ATTR_CENTER && fn) item->callbacks.push_back({MT_REASON_ENTERED, fn, client_data});
}
