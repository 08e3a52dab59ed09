// Banding orders the machining features of an operation band by band. The
// "Banding" sub-dialog shows "Band Direction" (4136), whose change writes the
// band direction vector and then the direction at once, and "Band Sequence"
// (4137), stored at once too; "Edit Band" (4138) picks bands through pairs
// of points, browses and removes them while they are drawn as temporary lines.
#pragma once

#include "framework/ui_cstd.hpp"

inline constexpr int UI_PARAM_kBandDirectionItem = 4136;
inline constexpr int UI_PARAM_kBandSequenceItem = 4137;
inline constexpr int UI_PARAM_kEditBandItem = 4138;

void* UI_PARAM__cre_band_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_band_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_band_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_band_dir(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

void* UI_PARAM__cre_band_seq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_band_seq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_band_seq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_band_seq(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Edit Band: the bands of int array attribute 5507, two point tags each.
void* UI_PARAM__cre_edit_band(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_edit_band(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_edit_band(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_edit_band(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
