// The Cut Levels dialog of the cut-level display object (its entry 115):
// edits the working copy's ranges in depth and redraws them at once; Cancel
// restores the copy from its source.
#pragma once

#include "param_items/ui_clv.hpp"

constexpr int UI_CLV_kStatusSize = 133;

// Answers -2 (OK) or -3 (Cancel). The title defaults to "Cut Levels".
int UI_CLV_dialog(UI_CLV_s* clv, const char* title);

// The range label (at most UI_CLV_kRangeLabelSize characters) and the status
// line for the range last asked (its number, levels and last level in the
// dialog state), as the dialog shows them.
void UI_CLV_range_texts(UI_CLV_s* clv, char label[UI_CLV_kRangeLabelSize + 1], char status[UI_CLV_kStatusSize + 1]);

// A curve's or face's parameter p over its limits [lo, hi] as 0 to 1 (0 at
// or below lo, 1 at or above hi); a range shorter than the length tolerance
// gives its middle, 0.5.
double UI_CLV_normalise_parameter(double p, double lo, double hi);
