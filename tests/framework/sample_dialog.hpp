// A small dialog class derived from UI_CSTD for the framework's tests: a few
// items of its own over an in-memory model, and the layout items (pages,
// group editing) built the way the real items build them.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "framework/ui_cstd_picture.hpp"
#include "host/toolkit/dialog.hpp"
#include "operation/ui_oper_items.hpp"

namespace sample {

// create, load, store, build and activate branch on these ids. An id that a function has no case
// for goes to the UI_CSTD entry of the same number, so a new id needs a case wherever the parent's
// handling does not fit it.
enum ItemId : int {
  kValue = 9001,      // integer field bound to model value `id`
  kAction = 9002,     // push button; activation counts and may ask for a rebuild
  kToggle = 9003,     // toggle bound to model value `id`
  kLabels = 9004,     // builds as many labels as its list label says ("25")
  kRefusing = 9005,   // integer field whose store refuses negative values
  kPictured = 9006,   // option menu "Pattern"; choosing option k previews picture (list label number) + k
};

// Belongs to the test. The dialog holds a pointer to it, so the recorded calls can still be read
// after a run.
struct Model {
  // Two items with the same id share one value here.
  std::map<int, int> values;          // by item id (first item of that id)
  std::vector<std::string> calls;     // "load 9001", "store 9001", "activate 9002", ...
  int activations = 0;
  bool rebuild_on_activate = false;
  // Activation asks for a rebuild while this is above 0, so rebuild_on_activate has no effect
  // until this is set too.
  int rebuilds_left = 0;
  std::vector<CAM_item_id_s> list;    // what entry 55 gives
  // Kept in the model because own_list returns its address. It points into list, which must not be
  // resized while the record is in use.
  CAM_items_list_s list_record{};
};

// head must stay the first member: model_of casts a UI_CSTD_s pointer back to this struct.
struct Dialog_s {
  UI_CSTD_s head;
  Model* model;
};

// Valid for dialogs made by create_dialog; any other UI_CSTD_s has no model pointer behind its
// head.
inline Model& model_of(UI_CSTD_s* d) { return *reinterpret_cast<Dialog_s*>(d)->model; }

// Gives each value item an int from the dialog's pool, starting at 0. load, store and build expect
// that int at item->data, so an id they treat as a value must be listed here too.
inline void* create(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  switch (item->id->id) {
    case kValue:
    case kToggle:
    case kRefusing:
    case UI_PARAM_ITEM_PATH_ACTIONS:
      item->created = 1;
      return HOST_POOL_NEW(int, d->pool, 0);
    default:
      return descriptor_entry<82>(UI_CSTD_ask_descriptor()->entries)(d, item);
  }
}

// Copies the model's value into the item's int. An id the model has no value for reads as 0, and
// the lookup adds it to the map. The path actions item has an int of its own as well but is left
// to the parent's load.
inline int load(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  int id = item->id->id;
  if (id == kValue || id == kToggle || id == kRefusing) {
    model_of(d).calls.push_back("load " + std::to_string(id));
    *static_cast<int*>(item->data) = model_of(d).values[id];
    return 1;
  }
  return descriptor_entry<83>(UI_CSTD_ask_descriptor()->entries)(d, item);
}

// Logs the call before looking at the value, so a refused store appears in calls too.
inline int store(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  int id = item->id->id;
  if (id == kValue || id == kToggle || id == kRefusing) {
    model_of(d).calls.push_back("store " + std::to_string(id));
    int value = *static_cast<int*>(item->data);
    // Returns before the model is written: -1 in a kRefusing item gives 0 and keeps the old value,
    // while -1 in a kValue item is stored.
    if (id == kRefusing && value < 0) return 0;
    model_of(d).values[id] = value;
    return 1;
  }
  return descriptor_entry<84>(UI_CSTD_ask_descriptor()->entries)(d, item);
}

// Client data of preview_choice. It is allocated in the dialog's pool because the callback runs
// after build has returned.
struct Preview {
  UI_CSTD_s* dialog;
  int first_picture;
};

inline int preview_choice(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* preview = static_cast<Preview*>(client);
  // With the list label "40", choosing "Third" (value 2) previews picture 42.
  UI_CSTD_preview_picture(cb->dialog, preview->dialog, cb->index, preview->first_picture + call->int_value);
  return 1;
}

// Fills entries from index on and returns the next free index, from which the following item
// carries on. The caller must provide room for every entry an item makes, not one per item.
inline int build(UI_CSTD_s* d, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  int id = item->id->id;
  switch (id) {
    case kValue:
    case kRefusing:
      MT_initialize_item(&entries[index], MT_KIND_INTEGER, id == kValue ? "Value" : "Refusing");
      // The entry points at the item's own int instead of a copy, so load, the field and store all
      // work on the same value.
      entries[index].int_value = static_cast<int*>(item->data);
      return index + 1;
    case kToggle:
      MT_initialize_item(&entries[index], MT_KIND_TOGGLE, item->id->label[0] ? item->id->label : "Toggle");
      entries[index].int_value = static_cast<int*>(item->data);
      return index + 1;
    case kPictured: {
      MT_initialize_item(&entries[index], MT_KIND_OPTION_MENU, "Pattern");
      entries[index].options = {"First", "Second", "Third"};
      auto* preview = HOST_POOL_NEW(Preview, d->pool, Preview{d, std::atoi(item->id->label)});
      MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, preview_choice, preview);
      return index + 1;
    }
    case kAction:
      MT_initialize_item(&entries[index], MT_KIND_BUTTON, item->id->label[0] ? item->id->label : "Action");
      return index + 1;
    case kLabels: {
      // "25" at index 3 fills entries 3 to 27 and returns 28. A label without a leading number
      // counts as 0: no entry is made and index comes back unchanged.
      int n = std::atoi(item->id->label);
      for (int k = 0; k < n; ++k) MT_initialize_item(&entries[index + k], MT_KIND_LABEL, "line");
      return index + n;
    }
    case UI_OPER_ITEM_GROUP_EDITING:
      MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Group Editing - Tool, Geometry, Method");
      return index + 1;
    case UI_PARAM_ITEM_PATH_ACTIONS:
      MT_initialize_item(&entries[index], MT_KIND_OPTION_MENU, "Tool Path");
      entries[index].options = {"None", "Generate", "Replay"};
      entries[index].int_value = static_cast<int*>(item->data);
      return index + 1;
    case UI_CSTD_ITEM_START_PAGE:
      // A page takes one entry at each end, so a page around a single kValue item uses three.
      MT_initialize_item(&entries[index], MT_KIND_PAGE_BEGIN, item->id->label);
      return index + 1;
    case UI_CSTD_ITEM_END_PAGE:
      MT_initialize_item(&entries[index], MT_KIND_PAGE_END, "");
      return index + 1;
    default:
      return descriptor_entry<85>(UI_CSTD_ask_descriptor()->entries)(d, entries, item, index);
  }
}

inline int activate(UI_CSTD_s* d, UI_CSTD_custom_item_s* item, int answer) {
  if (item->id->id == kAction) {
    Model& m = model_of(d);
    m.calls.push_back("activate " + std::to_string(kAction));
    ++m.activations;
    // With rebuilds_left at 2, the first two activations ask for a rebuild and the third is just
    // counted. The countdown keeps a test that presses the button on each pass from rebuilding
    // without end.
    if (m.rebuild_on_activate && m.rebuilds_left > 0) {
      --m.rebuilds_left;
      d->rebuild_dialog = 1;
    }
    return MT_ANSWER_OK;
  }
  return descriptor_entry<86>(UI_CSTD_ask_descriptor()->entries)(d, item, answer);
}

inline CAM_items_list_s* own_list(UI_CSTD_s* d) {
  Model& m = model_of(d);
  m.calls.push_back("list");
  // Made afresh on each call, so a list the test has changed between calls is seen with its new
  // address and size.
  m.list_record = CAM_items_list_s{m.list.data(), static_cast<int>(m.list.size())};
  return &m.list_record;
}

inline UI_CSTD_descriptor_s* descriptor() {
  static UI_CSTD_descriptor_s table;
  // The parent class comes first, since its entries are passed to begin_class_setup and the
  // fallbacks above call through them.
  UI_CSTD_init_class();
  if (begin_class_setup(table, UI_CSTD_ask_descriptor()->entries, UI_CSTD_kEntries, 9000)) {
    set_descriptor_entry<55>(table.entries, own_list);
    set_descriptor_entry<82>(table.entries, create);
    set_descriptor_entry<83>(table.entries, load);
    set_descriptor_entry<84>(table.entries, store);
    set_descriptor_entry<85>(table.entries, build);
    set_descriptor_entry<86>(table.entries, activate);
  }
  return &table;
}

// A dialog instance in its own pool (deleted by entry 2 or by the caller).
inline UI_CSTD_s* create_dialog(Model& model) {
  CMEM_pool_s* pool = CMEM_private_create_pool("sample dialog", 1024);
  auto* d = UI_CSTD_new_instance<Dialog_s>(pool, descriptor()->entries, __FILE__, __LINE__);
  // Must be set before any entry above runs, because model_of dereferences it. The model stays the
  // caller's and has to outlive the dialog.
  d->model = &model;
  return &d->head;
}

// For items whose label carries a parameter, such as {kLabels, "25"}.
inline std::vector<CAM_item_id_s> items(std::initializer_list<std::pair<int, const char*>> entries) {
  std::vector<CAM_item_id_s> list;
  for (const auto& [id, label] : entries) {
    CAM_item_id_s entry{};
    UI_CSTD_set_item_id(&entry, id, label);
    list.push_back(entry);
  }
  return list;
}

// Gives all items the same label, so kLabels and kPictured, which read a number from theirs,
// belong in items() instead.
inline std::vector<CAM_item_id_s> ids(std::initializer_list<int> list_ids) {
  std::vector<CAM_item_id_s> list;
  for (int id : list_ids) {
    CAM_item_id_s entry{};
    UI_CSTD_set_item_id(&entry, id, "");
    list.push_back(entry);
  }
  return list;
}

// Owns a sample dialog for a test and deletes its pool at the end.
struct DialogFixture {
  // Declared before dialog because members are initialized in this order and create_dialog takes
  // the model's address.
  Model model;
  UI_CSTD_s* dialog = create_dialog(model);
  // Runs before the members are destroyed, so the model is still alive while the dialog is
  // deleted. A test using the fixture must not delete the dialog itself.
  ~DialogFixture() { UI_CSTD_entry<2>(dialog)(dialog); }
  int run(std::vector<CAM_item_id_s>& list, const char* title = "Sample Dialog", const char* help = nullptr,
          UI_CSTD_trailer_fn trailer = nullptr) {
    return UI_CSTD_entry<50>(dialog)(dialog, list.data(), static_cast<int>(list.size()), trailer, title, "Cue", help);
  }
};

}  // namespace sample
