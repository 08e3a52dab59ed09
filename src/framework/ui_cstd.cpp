// UI_CSTD class table and the operations that do not run a dialog: item
// look-ups, load and store of all items, the dialog callback list.
#include "framework/ui_cstd.hpp"

#include <cstring>

#include "framework/ui_cstd_generic.hpp"
#include "framework/ui_cstd_internal.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"

namespace {

UI_CSTD_descriptor_s g_descriptor;

// ---- base class and life cycle -------------------------------------------

void destroy(UI_CSTD_s* dialog) {
  // The item array and the callback nodes come from this pool, so they go with it and need no
  // separate release.
  if (dialog) CMEM_private_delete_pool(dialog->pool);
}

void initialise(UI_CSTD_s* dialog, int max_items, CMEM_pool_s* pool) {
  dialog->max_items = max_items;
  dialog->pool = pool;
}

// ---- item look-ups -----------------------------------------------------------

UI_CSTD_custom_item_s* find_item(UI_CSTD_s* dialog, int item_id) {
  // Without an item array there is nothing to find. In the loop, entries without an id are
  // skipped, and of several items with the same id the first in list order wins.
  if (!dialog->items) return nullptr;
  for (int i = 0; i < dialog->item_count; ++i)
    if (dialog->items[i].id && dialog->items[i].id->id == item_id) return &dialog->items[i];
  return nullptr;
}

bool item_by_id(UI_CSTD_s* dialog, int item_id, int* first_index, int* last_index, void** data) {
  UI_CSTD_custom_item_s* item = find_item(dialog, item_id);
  if (!item) return false;
  // Each output is optional, and when the item is not found all of them keep their old values. The
  // indexes are UI_CSTD_kNoIndex while the item has no position.
  if (first_index) *first_index = item->first_index;
  if (last_index) *last_index = item->last_index;
  if (data) *data = item->data;
  return true;
}

void* item_data(UI_CSTD_s* dialog, int item_id) {
  UI_CSTD_custom_item_s* item = find_item(dialog, item_id);
  // Null means either that the item is unknown or that it has no data; use item_by_id to tell the
  // two apart.
  return item ? item->data : nullptr;
}

// Entries 57 and 58: one operation per item in list order, stopping at the
// first refusal.
template <int Entry>
int for_all_items(UI_CSTD_s* dialog) {
  // The operation is looked up through the dialog instead of being called directly, so a class
  // that replaces the entry gets its own version run.
  auto op = UI_CSTD_entry<Entry>(dialog);
  // Count and array are tested again on every pass, so the loop ends if an operation clears them.
  // An empty list counts as success.
  for (int i = 0; i < dialog->item_count && dialog->items; ++i)
    if (op(dialog, &dialog->items[i]) == 0) return 0;
  return 1;
}

// Entry 57 notes which item refused (for the run that puts back what the
// dialog wrote at once but did not store); the note is made when the store
// ends, so a store nested in an item's own store does not blur it.
struct RefusedStore {
  const UI_CSTD_s* dialog = nullptr;
  int item = -1;
};

int store_all(UI_CSTD_s* dialog) {
  auto op = UI_CSTD_entry<84>(dialog);
  for (int i = 0; i < dialog->item_count && dialog->items; ++i)
    if (op(dialog, &dialog->items[i]) == 0) {
      // The note holds the position in the list, not the item's id, together with the dialog, so
      // that UI_CSTD__refused_store_item can tell whose store it was.
      host::context().slot<RefusedStore>() = {dialog, i};
      return 0;
    }
  // A complete store replaces an earlier refusal; otherwise the query would go on reporting an
  // item that has since been stored.
  host::context().slot<RefusedStore>() = {dialog, -1};
  return 1;
}

bool any_modified(UI_CSTD_s* dialog) {
  for (int i = 0; i < dialog->item_count && dialog->items; ++i)
    if (dialog->items[i].modified) return true;
  return false;
}

void clear_modified(UI_CSTD_s* dialog) {
  for (int i = 0; i < dialog->item_count && dialog->items; ++i) dialog->items[i].modified = 0;
}

// ---- hooks that do nothing in this class -------------------------------------

void* class_query(UI_CSTD_s*) { return nullptr; }
CAM_items_list_s* item_list(UI_CSTD_s*) { return nullptr; }
void end_hook(UI_CSTD_s*, int) {}
void error_hook(UI_CSTD_s*, int) {}
void before_show(UI_CSTD_s*) {}
void after_show(UI_CSTD_s*) {}

// Returning the index unchanged means that this class adds no items of its own ahead of the custom
// ones.
int header(UI_CSTD_s*, MT_item_s*, int index, int* answer) {
  if (answer) *answer = MT_ANSWER_OK;
  return index;
}
int trailer(UI_CSTD_s*, MT_item_s*, int index) { return index; }

// ---- set-up of the custom items ------------------------------------------------

int set_up_items(UI_CSTD_s* dialog, CAM_item_id_s* items, int count) {
  // Cleared first, so that a list that is refused or has no scroll items does not keep the flag of
  // an earlier set-up.
  dialog->has_container = 0;
  switch (UI_CSTD_check_scroll_items(items, count)) {
    case UI_CSTD_SCROLL_ITEM_MISSING_END:
    case UI_CSTD_SCROLL_ITEM_MISSING_START:
      // An unpaired scroll item refuses the list before anything is allocated; the item array and
      // count stay as they were.
      return 0;
    case UI_CSTD_SCROLL_ITEM_VALID:
      dialog->has_container = 1;
      break;
    default:
      break;
  }
  // With a count of 0 no array is made, the loop does not run and the set-up still succeeds with
  // an item count of 0.
  if (count > 0) dialog->items = HOST_POOL_NEW_ARRAY(UI_CSTD_custom_item_s, dialog->pool, count);
  dialog->item_count = 0;
  auto create = UI_CSTD_entry<82>(dialog);
  for (int i = 0; i < count; ++i) {
    UI_CSTD_custom_item_s& item = dialog->items[i];
    // Counted before the create operation runs, so look-ups made from inside it already find this
    // item: while the third item is created the count is 3.
    ++dialog->item_count;
    // Points into the caller's array instead of copying the entry, so that array must live as long
    // as the items are used.
    item.id = &items[i];
    // Marks the item as having no position yet; UI_CSTD__ask_item_by_index passes over it until a
    // range is set.
    item.first_index = UI_CSTD_kNoIndex;
    item.last_index = UI_CSTD_kNoIndex;
    item.created = 0;
    item.data = create(dialog, &item);
  }
  return 1;
}

// ---- dialog callback list ---------------------------------------------------------

bool add_callback(UI_CSTD_s* dialog, ZQUI_CB_REASON reason, UI_CSTD_callback_fn callback, void* client_data) {
  // Other reasons are refused before the list is touched.
  if (reason != ZQUI_CB_REASON_OK_APPLY && reason != ZQUI_CB_REASON_SETUP) return false;
  UI_CSTD_callback_s* node = nullptr;
  if (!dialog->callback_list) {
    UI_CSTD_callback_s** callback_l = &dialog->callback_list;
    *callback_l = node = HOST_POOL_NEW(UI_CSTD_callback_s, dialog->pool);
    HOST_ASSERT_TEXT(*callback_l != nullptr, "*callback_l != NULL");
  } else {
    // New nodes go to the end, so callbacks run in the order they were added.
    UI_CSTD_callback_s* last = dialog->callback_list;
    while (last->next) last = last->next;
    last->next = node = HOST_POOL_NEW(UI_CSTD_callback_s, dialog->pool);
    HOST_ASSERT_TEXT(last->next != nullptr, "callback->next != NULL");
  }
  HOST_ASSERT_TEXT(dialog->callback_list != nullptr, "ui_cstd->callback_list != NULL");
  // Out of memory: the list stays as it was and the callback is not added.
  if (!node) return false;
  node->reason = reason;
  node->callback = callback;
  node->client_data = client_data;
  node->next = nullptr;
  return true;
}

int reset_callbacks(UI_CSTD_s* dialog, MT_item_s*, int index) {
  UI_CSTD_clear_callbacks(dialog);
  return index;
}

void reset_callbacks_after_show(UI_CSTD_s* dialog) { UI_CSTD_clear_callbacks(dialog); }

}  // namespace

void UI_CSTD_clear_callbacks(UI_CSTD_s* dialog) {
  UI_CSTD_callback_s* node = dialog->callback_list;
  // Detached before the nodes are freed, so the dialog never points at a released node.
  dialog->callback_list = nullptr;
  while (node) {
    // Read before the node is freed, as its link is gone afterwards.
    UI_CSTD_callback_s* next = node->next;
    CMEM_private_free_in_pool(dialog->pool, node);
    node = next;
  }
}

void UI_CSTD_init_class() {
  // The base class must be set up first, because its entries are passed on as the starting point
  // of this table.
  OBJECT_init_class();
  if (!begin_class_setup(g_descriptor, OBJECT_ask_descriptor()->entries, OBJECT_kEntries, UI_CSTD_kClassNumber))
    return;
  DescriptorWord* t = g_descriptor.entries;
  set_descriptor_entry<1>(t, UI_CSTD__list);
  set_descriptor_entry<2>(t, destroy);
  // Leaves entry 26 null whatever the set-up call put there.
  set_descriptor_entry<26>(t, nullptr);
  set_descriptor_entry<48>(t, initialise);
  set_descriptor_entry<49>(t, find_item);
  set_descriptor_entry<50>(t, UI_CSTD_run);
  set_descriptor_entry<51>(t, UI_CSTD_run_own_list);
  set_descriptor_entry<52>(t, UI_CSTD_run_display_only);
  set_descriptor_entry<54>(t, class_query);
  set_descriptor_entry<55>(t, item_list);
  set_descriptor_entry<56>(t, item_by_id);
  // Entry 57 runs entry 84 on each item and notes a refusal; entry 58 below runs entry 83 the same
  // way but leaves no note.
  set_descriptor_entry<57>(t, store_all);
  set_descriptor_entry<58>(t, for_all_items<83>);
  set_descriptor_entry<59>(t, item_data);
  set_descriptor_entry<60>(t, any_modified);
  set_descriptor_entry<61>(t, clear_modified);
  set_descriptor_entry<62>(t, UI_CSTD__ask_item_label);
  set_descriptor_entry<63>(t, UI_CSTD__ask_item_by_index);
  set_descriptor_entry<64>(t, UI_CSTD_run_simple);
  set_descriptor_entry<65>(t, end_hook);
  set_descriptor_entry<66>(t, add_callback);
  set_descriptor_entry<80>(t, header);
  set_descriptor_entry<81>(t, trailer);
  set_descriptor_entry<82>(t, UI_CSTD__cre_item);
  set_descriptor_entry<83>(t, UI_CSTD__mto_item);
  set_descriptor_entry<84>(t, UI_CSTD__mfr_item);
  set_descriptor_entry<85>(t, UI_CSTD__bld_item);
  set_descriptor_entry<86>(t, UI_CSTD__act_item);
  set_descriptor_entry<87>(t, set_up_items);
  set_descriptor_entry<88>(t, error_hook);
  set_descriptor_entry<89>(t, before_show);
  set_descriptor_entry<90>(t, after_show);
  set_descriptor_entry<91>(t, reset_callbacks);
  set_descriptor_entry<92>(t, reset_callbacks_after_show);
}

UI_CSTD_descriptor_s* UI_CSTD_ask_descriptor() {
  // Called on every request, so the table is filled whichever caller comes first.
  UI_CSTD_init_class();
  return &g_descriptor;
}

UI_CSTD_custom_item_s* UI_CSTD__ask_item_by_index(UI_CSTD_s* dialog, int index) {
  if (!dialog || !dialog->items) return nullptr;
  for (int i = 0; i < dialog->item_count; ++i) {
    UI_CSTD_custom_item_s& item = dialog->items[i];
    // Both fields of such an item hold the marker, so without this test a search for the marker
    // value itself would match it.
    if (item.first_index == UI_CSTD_kNoIndex) continue;
    // Both ends belong to the range: with items at 3 to 5 and 6 to 6, index 5 gives the first and
    // index 6 the second.
    if (item.first_index <= index && index <= item.last_index) return &item;
  }
  return nullptr;
}

int UI_CSTD__ask_item_first_index(UI_CSTD_s* dialog, int item_id) {
  UI_CSTD_custom_item_s* item = dialog ? find_item(dialog, item_id) : nullptr;
  // An item that is found but has no position yet gives UI_CSTD_kNoIndex; -1 stands for a null
  // dialog or an unknown id.
  return item ? item->first_index : -1;
}

ZQUI_CB_RESPONSE UI_CSTD__execute_callbacks(UI_CSTD_s* dialog, DLG_cb_data_s* cb_data, MT_call_data_s* call_data,
                                            ZQUI_CB_REASON reason) {
  HOST_ASSERT_TEXT(dialog != nullptr, "ui_cstd != NULL");
  if (!dialog) return 1;
  ZQUI_CB_RESPONSE response = 1;
  for (UI_CSTD_callback_s* node = dialog->callback_list; node; node = node->next) {
    if (node->reason != reason || !node->callback) continue;
    // A refusal does not stop the loop. If three callbacks return 1, 0 and 1, all three run and
    // the response is 0.
    if (node->callback(cb_data, node->client_data, call_data) == 0) response = 0;
  }
  return response;
}

void UI_CSTD_set_item_id(CAM_item_id_s* entry, int id, const char* text) {
  entry->id = id;
  // The copy is bounded by the label's size, so longer text is cut; null text gives an empty
  // label.
  platform::copy_bounded(entry->label, sizeof entry->label, text ? text : "");
}

int UI_CSTD__list(UI_CSTD_s* dialog) {
  // Taken from the base class's own table, because entry 1 of this class is this very function and
  // a call through the dialog would recurse.
  auto base = reinterpret_cast<int (*)(OBJECT_s*)>(OBJECT_ask_descriptor()->entries[1].operation);
  return base ? base(reinterpret_cast<OBJECT_s*>(dialog)) : 0;
}

int UI_CSTD__refused_store_item(const UI_CSTD_s* dialog) {
  // Tested first, so that asking without a context gives -1 instead of reaching for one.
  if (!host::has_context()) return -1;
  const RefusedStore& refused = host::context().slot<RefusedStore>();
  // A note left by another dialog's store says nothing about this one, so it gives -1, as a
  // complete store does.
  return refused.dialog == dialog ? refused.item : -1;
}
