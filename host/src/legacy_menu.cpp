/*
 * Keeps one array of menu state words in the host context and copies it whole out to a caller or
 * back in, doing nothing on a null pointer.
 */
#include "host/legacy_menu.hpp"

#include <algorithm>
#include <array>

#include "host/context.hpp"

namespace {

struct MenuState {
  std::array<int, LEGACY_MENU_STATE_WORDS> words{};
};

}  // namespace

int* host::legacy_menu_state() { return host::context().slot<MenuState>().words.data(); }

void mbtex(int* state) {
  if (state) std::copy_n(host::legacy_menu_state(), LEGACY_MENU_STATE_WORDS, state);
}

void mbtin(const int* state) {
  if (state) std::copy_n(state, LEGACY_MENU_STATE_WORDS, host::legacy_menu_state());
}
