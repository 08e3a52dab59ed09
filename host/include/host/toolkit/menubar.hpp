// Toggle buttons of the main menubar, by button id.
#pragma once

constexpr int MB_BUTTON_MCS_VISIBILITY = 19568;
constexpr int MB_BUTTON_APPLY_FILTER = 19586;
constexpr int MB_ERROR_NO_BUTTON = 1;

// Answers 0 and the state, or MB_ERROR_NO_BUTTON for a button that is not a known toggle.
int MB_ask_toggle_state(int button, bool* on);
int MB_set_toggle_state(int button, bool on);
