// The cut-region display toggles that planar-milling-like operations add to
// the Display Options dialog.
#pragma once

#include "host/toolkit/items.hpp"

// Appends, from `*index`, the toggles "Display Cut Regions", "Display Uncut
// Regions" (types 0, 2 and 110 only), "Pause After Display" and "Refresh
// Before Display" over the four ints; `items` must have room for four more.
// Stores the next free index back and answers 1.
int UI_PMOP_add_disp_param(MT_item_s* items, int* index, int* cut_regions, int* uncut_regions, int* pause,
                           int* refresh, int type);
