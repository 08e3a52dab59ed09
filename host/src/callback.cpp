/*
 * Keeps named callback lists for the current host context and runs the functions registered on
 * them. A name maps to a reason number; a caller looks the number up, registers a function under
 * it and gets a handle for removing it. Both kinds of function share one table, in order of
 * addition, but have separate runners: one calls each plain function, the other stops at the first
 * result that is not null.
 */
#include "host/callback.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/context.hpp"

namespace {

// The lists every context starts with, numbered from 1 in this order.
constexpr const char* kHostLists[] = {
    CALLBACK_ONT_ITEM_SELECTION,   CALLBACK_ONT_ITEM_DESELECTION,
    CALLBACK_SETUP_PASTE,          CALLBACK_SETUP_GENERATE_TOOL_PATHS,
    CALLBACK_OPERATION_OK_EXIT,    CALLBACK_OPERATION_CREATION_DATA,
    CALLBACK_BEGIN_FILE_OPERATION, CALLBACK_END_FILE_OPERATION,
    CALLBACK_CLOSE_PART,           CALLBACK_JOURNAL_END,
    CALLBACK_START_SAVE_AS,        CALLBACK_POST_USER_UNDO,
    CALLBACK_REPLAY_TOOL_PATH,
    CALLBACK_OBJECTS_HIDDEN,       CALLBACK_OBJECTS_SHOWN,
    CALLBACK_FEATURE_OBSERVES_LESS, CALLBACK_ZQUI_BEGIN_FILE_OPERATION,
    CALLBACK_ZQUI_END_FILE_OPERATION,
    CALLBACK_OCC_CREATE_PART_OCC,  CALLBACK_OCC_SUPPRESS_COMP,
    CALLBACK_OCC_UNSUPPRESS_COMP,  CALLBACK_OCC_MATING_CHANGED,
    CALLBACK_OCC_SUPPRESS_PART_OCC, CALLBACK_OCC_UNSUPPRESS_PART_OCC,
    CALLBACK_OCC_CHG_COMP_DSP_STATUS, CALLBACK_PART_OPEN_AS_PART,
    CALLBACK_OCC_DELETE_COMP,      CALLBACK_OCC_SUBST_COMP,
    CALLBACK_OCC_CREATE_COMP,      CALLBACK_PART_LOAD_ANY_PART,
};

// A registration holds one of the two kinds of function.
struct Registration {
  int reason;
  CALLBACK_function_t function;
  void* client_data;
  CALLBACK_result_function_t result_function = nullptr;
};

// Numbers come from a counter that only goes up, so a removed list's number is not given out
// again: the 30 starting names take 1 to 30 and the next new name gets 31.
struct CallbackLists {
  std::map<std::string, int> reasons;
  int last_reason = 0;
  // Held by pointer because the address is the caller's handle: it has to stay put while the
  // vector grows or closes gaps.
  std::vector<std::unique_ptr<Registration>> registrations;  // in order of addition
  CallbackLists() {
    for (const char* name : kHostLists) reasons.emplace(name, ++last_reason);
  }
  bool known(int reason) const {
    return std::any_of(reasons.begin(), reasons.end(), [&](const auto& r) { return r.second == reason; });
  }
};

CallbackLists& lists() { return host::context().slot<CallbackLists>(); }

}  // namespace

// 0 stands for a null or unknown name; no list has that number, so CALLBACK_add_function refuses
// it.
int CALLBACK_ask_reason_number(const char* name) {
  if (!name) return 0;
  const auto& reasons = lists().reasons;
  auto it = reasons.find(name);
  return it == reasons.end() ? 0 : it->second;
}

CALLBACK_handle_t CALLBACK_add_function(int reason, CALLBACK_function_t function, void* client_data) {
  CallbackLists& l = lists();
  if (!function || !l.known(reason)) return nullptr;
  l.registrations.push_back(std::make_unique<Registration>(Registration{reason, function, client_data}));
  return l.registrations.back().get();
}

CALLBACK_handle_t CALLBACK_add_function(int reason, CALLBACK_result_function_t function, void* client_data) {
  CallbackLists& l = lists();
  if (!function || !l.known(reason)) return nullptr;
  // The plain function stays null, which makes CALLBACK_call_list skip this registration.
  l.registrations.push_back(std::make_unique<Registration>(Registration{reason, nullptr, client_data, function}));
  return l.registrations.back().get();
}

void CALLBACK_remove_function(CALLBACK_handle_t handle) {
  if (!handle) return;
  std::erase_if(lists().registrations, [&](const auto& r) { return r.get() == handle; });
}

void CALLBACK_call_list(int reason, const void* call_data) {
  // A function may add or remove registrations while the list runs: run a copy.
  std::vector<Registration> current;
  // Whole registrations are copied, so a function removed by an earlier one in this run is still
  // called, with its client data, and one added now waits for the next run.
  for (const auto& r : lists().registrations)
    if (r->reason == reason && r->function) current.push_back(*r);
  for (const auto& r : current) r.function(reason, call_data, r.client_data);
}

// Counts both kinds of function, so the number can be higher than what CALLBACK_call_list would
// call.
std::size_t CALLBACK_ask_function_count(int reason) {
  const auto& regs = lists().registrations;
  return static_cast<std::size_t>(
      std::count_if(regs.begin(), regs.end(), [&](const auto& r) { return r->reason == reason; }));
}

int ZQUI_UNDO_ask_post_user_undo_reason() { return CALLBACK_ask_reason_number(CALLBACK_POST_USER_UNDO); }

// Turns a fixed number into the context's own: with the starting lists 18 gives 14 and 19 gives
// 15.
int ZQ_REASON_ask_reason_number(int fixed) {
  switch (fixed) {
    case 18: return CALLBACK_ask_reason_number(CALLBACK_OBJECTS_HIDDEN);
    case 19: return CALLBACK_ask_reason_number(CALLBACK_OBJECTS_SHOWN);
    default: return 0;
  }
}

// These look the name up on each call because the number changes when a list is removed and
// defined again.
int OCC_create_part_occ_reason() { return CALLBACK_ask_reason_number(CALLBACK_OCC_CREATE_PART_OCC); }
int OCC_suppress_comp_reason() { return CALLBACK_ask_reason_number(CALLBACK_OCC_SUPPRESS_COMP); }
int OCC_unsuppress_comp_reason() { return CALLBACK_ask_reason_number(CALLBACK_OCC_UNSUPPRESS_COMP); }
int OCC_mating_changed_reason() { return CALLBACK_ask_reason_number(CALLBACK_OCC_MATING_CHANGED); }
int OCC_suppress_part_occ_reason() { return CALLBACK_ask_reason_number(CALLBACK_OCC_SUPPRESS_PART_OCC); }
int OCC_unsuppress_part_occ_reason() { return CALLBACK_ask_reason_number(CALLBACK_OCC_UNSUPPRESS_PART_OCC); }
int OCC_chg_comp_dsp_status_reason() { return CALLBACK_ask_reason_number(CALLBACK_OCC_CHG_COMP_DSP_STATUS); }
int PART_open_as_part_reason() { return CALLBACK_ask_reason_number(CALLBACK_PART_OPEN_AS_PART); }
int OCC_delete_comp_reason() { return CALLBACK_ask_reason_number(CALLBACK_OCC_DELETE_COMP); }
int OCC_subst_comp_reason() { return CALLBACK_ask_reason_number(CALLBACK_OCC_SUBST_COMP); }
int OCC_create_comp_reason() { return CALLBACK_ask_reason_number(CALLBACK_OCC_CREATE_COMP); }
int PART_load_any_part_reason() { return CALLBACK_ask_reason_number(CALLBACK_PART_LOAD_ANY_PART); }

namespace host {

int define_callback_list(const char* name) {
  if (!name || !*name) return 0;
  CallbackLists& l = lists();
  // The 0 is a placeholder, so the counter moves only for a new name; a known name gets its
  // existing number back.
  auto [it, added] = l.reasons.try_emplace(name, 0);
  if (added) it->second = ++l.last_reason;
  return it->second;
}

void remove_callback_list(const char* name) {
  if (!name) return;
  CallbackLists& l = lists();
  auto it = l.reasons.find(name);
  if (it == l.reasons.end()) return;
  // Copied before the erase, which ends the iterator; the number is still needed to drop the
  // registrations, whose handles end here too.
  int reason = it->second;
  l.reasons.erase(it);
  std::erase_if(l.registrations, [&](const auto& r) { return r->reason == reason; });
}

void* call_result_list(int reason, int value, void* first, void* second) {
  std::vector<CALLBACK_result_function_t> current;
  for (const auto& r : lists().registrations)
    if (r->reason == reason && r->result_function) current.push_back(r->result_function);
  // Only the functions were copied, since this kind is not passed its client data.
  for (auto function : current)
    if (void* result = function(value, first, second)) return result;
  return nullptr;
}

}  // namespace host
