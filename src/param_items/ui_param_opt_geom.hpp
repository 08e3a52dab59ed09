// Optimization Geometry (4203) of tool-travel resequencing: the start and
// the end feature of the new order, picked among the candidate features of
// the edited object (its own feature geometry, or the feature geometry of
// the active members of an NC optimisation group) and kept in the tag
// attributes 5231 and 5232.
#pragma once

#include "framework/ui_cstd.hpp"

inline constexpr int UI_PARAM_kOptimGeometryItem = 4203;

void* UI_PARAM__cre_optim_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_optim_geometry(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_optim_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
