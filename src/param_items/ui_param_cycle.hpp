// The drilling cycle of an operation: "Cycle List" (4129) chooses which of
// the postprocessor's cycles the operation uses (its cycle entity in tag
// attribute 5208) and opens "Cycle Parameters"; "Cycle" (4157) shows every
// parameter of the current cycle as entries and writes them back.
#pragma once

#include "framework/ui_cstd.hpp"

inline constexpr int UI_PARAM_kCycleItem = 4157;
inline constexpr int UI_PARAM_kCycleListItem = 4129;

// Cycle (4157). Build with no cycle shows one separator; model-from writes
// only into the cycle the entries were built from; activate picks the point
// or vector whose Select was pressed.
void* UI_PARAM__cre_cycle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_cycle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_cycle(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_cycle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

// Cycle List (4129): no data when the object inherits its cycle. Choosing
// a cycle takes effect at once; "Edit Cycle" runs "Cycle Parameters" and
// answers -2 after OK, else that dialog's answer (-3 Cancel, -4 Back), and 0
// without item data.
void* UI_PARAM__cre_cycle_list(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_cycle_list(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_cycle_list(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
