// The UI_WINT class table (class 153): a copy of UI_PARAM's with six
// operations of its own, and the store-and-check callback of OK and Apply.
#include "wire_edm/ui_wint.hpp"

#include <cstring>
#include <vector>

#include "host/cam/param.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

UI_WINT_descriptor_s g_wint;
int g_wint_builds = 0;

// All available items (mode 0); the Lead Out Point item (4066) is not among them.
constexpr int kWintAvailable[UI_WINT_kAvailableItems] = {
    4036, 4032, 4120, 4142, 4141, 4049, 4074, 4075, 4061, 4056, 4055, 4123, 4308, 4026, 4027, 4115,
    4063, 4064, 4065, 4067, 4068, 4069, 4144, 4145, 4146, 4140, 4073, 4071, 4118, 4119};
// The default items (mode 1); the two separators in a row stand as they are.
constexpr int kWintDefault[UI_WINT_kDefaultItems] = {4032, UI_CSTD_ITEM_SEPARATOR, 4120, 4142, 4141, 4049, 4074,
                                                     UI_CSTD_ITEM_SEPARATOR, UI_CSTD_ITEM_SEPARATOR, 4071};

const DescriptorWord* wint_parent() { return UI_PARAM_ask_descriptor()->entries; }

// A list of the ids in the dialog's pool, each label filled by the class's
// label operation (the separator gets none; an id whose label the operation
// leaves alone keeps the one given).
CAM_items_list_s* wint_list(UI_CSTD_s* dialog, const std::vector<CAM_item_id_s>& given) {
  auto* list = HOST_POOL_NEW(CAM_items_list_s, dialog->pool);
  if (!list) return nullptr;
  list->items = HOST_POOL_NEW_ARRAY(CAM_item_id_s, dialog->pool, given.size());
  list->count = list->items ? static_cast<int>(given.size()) : 0;
  for (int i = 0; i < list->count; ++i) {
    const CAM_item_id_s& entry = given[static_cast<std::size_t>(i)];
    char text[UI_CSTD_kLabelSize + 1] = "";
    std::memcpy(text, entry.label, sizeof entry.label);
    text[UI_CSTD_kLabelSize] = '\0';
    if (entry.id != UI_CSTD_ITEM_SEPARATOR) UI_CSTD_entry<62>(dialog)(dialog, entry.id, text);
    else text[0] = '\0';
    UI_CSTD_set_item_id(&list->items[i], entry.id, text);
  }
  return list;
}

std::vector<CAM_item_id_s> wint_ids(const int* ids, int count) {
  std::vector<CAM_item_id_s> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i)].id = ids[i];
  return out;
}

int wint_list_object(UI_CSTD_s* dialog) { return descriptor_entry<1>(wint_parent())(dialog); }

UI_CSTD_s* wint_new_in_pool(UI_CSTD_s* dialog, CMEM_pool_s* pool) {
  UI_WINT_s* copy = UI_WINT_create(pool, UI_PARAM_of(dialog)->param);
  if (!copy) return nullptr;
  *copy = *UI_PARAM_of(dialog);
  copy->head.pool = pool;
  return &copy->head;
}

void wint_end_hook(UI_CSTD_s* dialog, int answer) { descriptor_entry<65>(wint_parent())(dialog, answer); }
void wint_error_hook(UI_CSTD_s* dialog, int code) { descriptor_entry<88>(wint_parent())(dialog, code); }

// Reason 7 (OK and Apply): the values typed so far into the item data, then
// every item stored in list order up to the first that refuses; 0 keeps the
// dialog open.
int wint_store_and_check(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  if (!dialog) return 1;
  if (cb && cb->dialog) MT_update_dialog_data(cb->dialog);
  return UI_CSTD_entry<57>(dialog)(dialog) != 0 ? 1 : 0;
}

// The trailer of UI_CSTD itself (not UI_PARAM's, so no reason-23 sensitivity
// callback), then the store-and-check callback.
int wint_trailer(UI_CSTD_s* dialog, MT_item_s* entries, int index) {
  const int next = descriptor_entry<81>(UI_CSTD_ask_descriptor()->entries)(dialog, entries, index);
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_OK_APPLY, wint_store_and_check, dialog);
  return next;
}

CAM_items_list_s* wint_list_by_mode(UI_CSTD_s* dialog, int mode) {
  if (!dialog) return nullptr;
  if (mode == UI_PARAM_LIST_AVAILABLE) return wint_list(dialog, wint_ids(kWintAvailable, UI_WINT_kAvailableItems));
  if (mode == UI_PARAM_LIST_CUSTOMISED) {
    const ZQS::PARAM* object = UI_PARAM_of(dialog)->param;
    if (object && !object->custom_list().empty()) return wint_list(dialog, object->custom_list());
  }
  return wint_list(dialog, wint_ids(kWintDefault, UI_WINT_kDefaultItems));
}

void wint_init_class() {
  UI_PARAM_init_class();
  if (!begin_class_setup(g_wint, wint_parent(), UI_PARAM_kEntries, UI_WINT_kClassNumber)) return;
  ++g_wint_builds;
  DescriptorWord* t = g_wint.entries;
  set_descriptor_entry<1>(t, wint_list_object);
  set_descriptor_entry<26>(t, wint_new_in_pool);
  set_descriptor_entry<65>(t, wint_end_hook);
  set_descriptor_entry<81>(t, wint_trailer);
  set_descriptor_entry<88>(t, wint_error_hook);
  set_descriptor_entry<113>(t, wint_list_by_mode);
}

}  // namespace

UI_WINT_s* UI_WINT_create(CMEM_pool_s* pool, void* object) {
  if (!pool) return nullptr;
  wint_init_class();
  auto* dialog = UI_CSTD_new_instance<UI_WINT_s>(pool, g_wint.entries, "ui_wint", __LINE__);
  if (!dialog) return nullptr;
  dialog->param = static_cast<ZQS::PARAM*>(object);
  dialog->head.max_items = UI_CSTD_kDefaultMaxItems;
  return dialog;
}

UI_WINT_descriptor_s* UI_WINT_ask_descriptor() {
  wint_init_class();
  return &g_wint;
}

int UI_WINT_class_builds() { return g_wint_builds; }
