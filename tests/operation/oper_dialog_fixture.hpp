// An operation dialog class derived from UI_OPER the way other libraries
// derive one (its own class number and item list by mode), with one test
// item of its own: an integer field "Count" whose store refuses negative
// values with an "Input Error" message. A fixture opens its dialogs on the
// sample setup's operations.
#pragma once

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "operation/ui_oper.hpp"
#include "sample_setup.hpp"

namespace oper_testing {

// Derives a dialog class by replacing five entries of the UI_OPER table; for any item but the
// test's own, four of them pass the call on to the base entry of the same number. The entry
// functions take no test data, so they reach the item list and the model value through one shared
// pointer, which the fixture sets before a dialog is opened. The value travels from the state into
// the item's data on load, is edited through a pointer to that data, and returns to the state on
// store.
constexpr int kCountItem = 9101;

struct ProbeState {
  std::vector<CAM_item_id_s> list;
  // Points into the vector above, so it is valid only until that vector is changed.
  CAM_items_list_s record{};
  int count = 0;  // the model value of "Count"
};
inline ProbeState*& probe_state() {
  static ProbeState* state = nullptr;
  return state;
}

// The record is filled again on each call, so it follows the current list; the mode argument is
// ignored. A fixture must be alive, since the state pointer is dereferenced unchecked.
inline CAM_items_list_s* probe_list(UI_CSTD_s*, int) {
  ProbeState& s = *probe_state();
  s.record = {s.list.data(), static_cast<int>(s.list.size())};
  return &s.record;
}

inline bool is_count(const UI_CSTD_custom_item_s* item) { return item && item->id && item->id->id == kCountItem; }

inline void* probe_create(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  // The integer comes from the dialog's own pool and starts at 0 until probe_load fills it.
  if (is_count(item)) return HOST_POOL_NEW(int, d->pool, 0);
  return descriptor_entry<82>(UI_OPER_ask_descriptor()->entries)(d, item);
}
inline int probe_load(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  if (!is_count(item)) return descriptor_entry<83>(UI_OPER_ask_descriptor()->entries)(d, item);
  *static_cast<int*>(item->data) = probe_state()->count;
  return 1;
}
inline int probe_store(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  if (!is_count(item)) return descriptor_entry<84>(UI_OPER_ask_descriptor()->entries)(d, item);
  const int value = *static_cast<int*>(item->data);
  // A refused value leaves the model alone: with a count of 5 and -1 entered, the message appears,
  // 0 is returned and the count stays 5.
  if (value < 0) {
    mtErrorDialog("Input Error", {"Count must not be negative"});
    return 0;
  }
  probe_state()->count = value;
  return 1;
}
// Returns the next free index: the test item takes one entry, so index 3 gives 4.
inline int probe_build(UI_CSTD_s* d, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  if (!is_count(item)) return descriptor_entry<85>(UI_OPER_ask_descriptor()->entries)(d, entries, item, index);
  MT_initialize_item(&entries[index], MT_KIND_INTEGER, "Count");
  // The entry receives the address of the item's data, the same integer that probe_store reads.
  entries[index].int_value = static_cast<int*>(item->data);
  return index + 1;
}

inline DescriptorWord* probe_class() {
  static UI_OPER_descriptor_s table;
  // The base class is initialised first because its entries are handed to the setup of this table.
  UI_OPER_init_class();
  if (begin_class_setup(table, UI_OPER_ask_descriptor()->entries, UI_OPER_kEntries, 9010)) {
    set_descriptor_entry<113>(table.entries, probe_list);
    set_descriptor_entry<82>(table.entries, probe_create);
    set_descriptor_entry<83>(table.entries, probe_load);
    set_descriptor_entry<84>(table.entries, probe_store);
    set_descriptor_entry<85>(table.entries, probe_build);
  }
  return table.entries;
}

// A dialog object of a class for an operation, in a pool of its own.
template <class Instance>
Instance* make_dialog(DescriptorWord* table, PARAM* operation) {
  CMEM_pool_s* pool = CMEM_private_create_pool("operation dialog test", 1024);
  auto* dialog = UI_CSTD_new_instance<Instance>(pool, table, __FILE__, __LINE__);
  // The cast requires every Instance type to begin with a UI_OPER_s.
  UI_OPER_s* oper = reinterpret_cast<UI_OPER_s*>(dialog);
  oper->param.param = operation;
  oper->operation = operation;
  return dialog;
}

class OperDialogTest : public host::testing::HostTest {
 protected:
  OperDialogTest() { probe_state() = &state; }
  ~OperDialogTest() override {
    // The dialog's entry is called while the state pointer is still set, so probe functions
    // reached from it can use the state.
    if (dialog) UI_CSTD_entry<2>(head())(head());
    probe_state() = nullptr;
  }
  UI_OPER_s* open(PARAM* operation, std::vector<CAM_item_id_s> list = {}) {
    // The list is stored before the dialog is created, so that probe_list finds it from its first
    // call.
    state.list = std::move(list);
    dialog = make_dialog<UI_OPER_s>(probe_class(), operation);
    return dialog;
  }
  UI_CSTD_s* head() { return &dialog->param.head; }
  int edit() { return UI_CSTD_entry<118>(head())(head(), "Edit Operation", "Specify the operation", nullptr); }
  static std::vector<CAM_item_id_s> ids(std::initializer_list<int> list) {
    std::vector<CAM_item_id_s> out;
    for (int id : list) {
      CAM_item_id_s entry{};
      UI_CSTD_set_item_id(&entry, id, "");
      out.push_back(entry);
    }
    return out;
  }

  // Must stay declared above the reference below, which is initialised from it.
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  ProbeState state;
  UI_OPER_s* dialog = nullptr;
};

}  // namespace oper_testing
