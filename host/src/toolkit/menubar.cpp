#include "host/toolkit/menubar.hpp"

#include <map>

#include "host/context.hpp"

namespace {

struct Toggles {
  std::map<int, bool> states{{MB_BUTTON_MCS_VISIBILITY, false}, {MB_BUTTON_APPLY_FILTER, false}};
};

Toggles& toggles() { return host::context().slot<Toggles>(); }

}  // namespace

int MB_ask_toggle_state(int button, bool* on) {
  auto it = toggles().states.find(button);
  if (it == toggles().states.end()) return MB_ERROR_NO_BUTTON;
  if (on) *on = it->second;
  return 0;
}

int MB_set_toggle_state(int button, bool on) {
  auto it = toggles().states.find(button);
  if (it == toggles().states.end()) return MB_ERROR_NO_BUTTON;
  it->second = on;
  return 0;
}
