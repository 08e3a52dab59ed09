#include <deque>
#include <utility>

#include "host/context.hpp"
#include "host/toolkit/menubar.hpp"

namespace {
struct GlobalFunctions {
  std::deque<std::pair<zqUI_global_fn_t, int>> pending;
};
GlobalFunctions& state() { return host::context().slot<GlobalFunctions>(); }
}  // namespace

void zqUIenterGlobalFunction(zqUI_global_fn_t function, int argument) {
  if (function) state().pending.emplace_back(function, argument);
}

namespace host {

int run_global_functions() {
  int ran = 0;
  while (!state().pending.empty()) {
    const auto [function, argument] = state().pending.front();
    state().pending.pop_front();
    function(argument);
    ++ran;
  }
  return ran;
}

int pending_global_functions() { return static_cast<int>(state().pending.size()); }

}  // namespace host
