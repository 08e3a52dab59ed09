#include "host/callback.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/context.hpp"

namespace {

constexpr const char* kPostUserUndoList = "post_user_undo";

struct Registration {
  int reason;
  CALLBACK_function_t function;
  void* client_data;
};

struct CallbackLists {
  std::map<std::string, int> reasons;
  std::vector<std::unique_ptr<Registration>> registrations;  // in order of addition
};

CallbackLists& lists() { return host::context().slot<CallbackLists>(); }

}  // namespace

int CALLBACK_ask_reason_number(const char* name) {
  auto& reasons = lists().reasons;
  auto [it, added] = reasons.try_emplace(name ? name : "", static_cast<int>(reasons.size()) + 1);
  return it->second;
}

CALLBACK_handle_t CALLBACK_add_function(int reason, CALLBACK_function_t function, void* client_data) {
  auto& regs = lists().registrations;
  regs.push_back(std::make_unique<Registration>(Registration{reason, function, client_data}));
  return regs.back().get();
}

void CALLBACK_remove_function(CALLBACK_handle_t handle) {
  std::erase_if(lists().registrations, [&](const auto& r) { return r.get() == handle; });
}

void CALLBACK_call_list(int reason, const void* call_data) {
  // A function may add or remove registrations while the list runs: run a copy.
  std::vector<Registration> current;
  for (const auto& r : lists().registrations)
    if (r->reason == reason) current.push_back(*r);
  for (const auto& r : current) r.function(reason, call_data, r.client_data);
}

std::size_t CALLBACK_ask_function_count(int reason) {
  const auto& regs = lists().registrations;
  return static_cast<std::size_t>(std::count_if(regs.begin(), regs.end(), [&](const auto& r) { return r->reason == reason; }));
}

int ZQUI_UNDO_ask_post_user_undo_reason() { return CALLBACK_ask_reason_number(kPostUserUndoList); }
