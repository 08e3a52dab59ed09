/*
 * Defers calls: each function waits with its argument in the host context's slot, and
 * run_global_functions later runs them first in, first out.
 */
#include <deque>
#include <utility>

#include "host/context.hpp"
#include "host/toolkit/menubar.hpp"

namespace {
struct GlobalFunctions {
  std::deque<std::pair<zqUI_global_fn_t, int>> pending;
};
GlobalFunctions& global_function_state() { return host::context().slot<GlobalFunctions>(); }
}  // namespace

void zqUIenterGlobalFunction(zqUI_global_fn_t function, int argument) {
  if (function) global_function_state().pending.emplace_back(function, argument);
}

namespace host {

int run_global_functions() {
  int ran = 0;
  // Each entry is popped before its call, so a function may queue another; that one runs in this
  // same drain and counts too.
  while (!global_function_state().pending.empty()) {
    const auto [function, argument] = global_function_state().pending.front();
    global_function_state().pending.pop_front();
    function(argument);
    ++ran;
  }
  return ran;
}

int pending_global_functions() { return static_cast<int>(global_function_state().pending.size()); }

}  // namespace host
