// The state of the legacy menu modules: two words that a menu module keeps
// between its menus. mbtex saves the current state into a module's array,
// mbtin makes the array the current state again.
#pragma once

constexpr int LEGACY_MENU_STATE_WORDS = 2;

void mbtex(int* state);
void mbtin(const int* state);

namespace host {

// The current legacy menu state of this context.
int* legacy_menu_state();

}  // namespace host
