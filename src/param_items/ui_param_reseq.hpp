// Feature resequencing of feature-based machining: "Feature Resequence"
// (4125) chooses how the machining features of an operation are put into a
// new order and opens its sub-dialog, "Minimizing Tool Travel" or "Banding";
// the method items of tool-travel resequencing (4133-4135) store their value
// at once, and both sub-dialogs run under an undo mark that takes back
// everything unless they end with OK.
#pragma once

#include "framework/ui_cstd.hpp"

struct UI_PARAM_s;

inline constexpr int UI_PARAM_kFeatureReseqItem = 4125;
inline constexpr int UI_PARAM_kReseqLevelItem = 4133;
inline constexpr int UI_PARAM_kReseqBasedOnItem = 4134;
inline constexpr int UI_PARAM_kReseqDistanceItem = 4135;
inline constexpr int UI_PARAM_kApplyReseqItem = 4132;

// The sub-dialogs over the dialog's object in a new dialog of its class;
// each answers the sub-dialog's answer (-2 OK, -3 Cancel, -4 Back).
int UI_PARAM_reseq_trav_dialog(UI_PARAM_s* dialog);
int UI_PARAM_reseq_band_dialog(UI_PARAM_s* dialog);

void* UI_PARAM__cre_featr_reseq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_featr_reseq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_featr_reseq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_featr_reseq(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_featr_reseq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

void* UI_PARAM__cre_reseq_level(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_reseq_level(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_reseq_level(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_reseq_level(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

void* UI_PARAM__cre_reseq_base_on(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_reseq_base_on(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_reseq_base_on(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_reseq_base_on(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

void* UI_PARAM__cre_reseq_dist(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_reseq_dist(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_reseq_dist(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_reseq_dist(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Resequence (4132): one button that puts the object's features into their
// new order at once. A failure is shown ("Feature Resequence Fail") and
// raised again unless the object accepts its code.
int UI_PARAM__bld_apply_reseq(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__apply_reseq_cb(DLG_cb_data_s* cb, void* dialog, MT_call_data_s* call);
