// Three independent items of parameter dialogs: "Automatic Auxiliary Floor"
// (4199), a toggle with a button that opens the automatic-floor parameters;
// "Channel" (4198), the machine channel an object belongs to, whose functions
// the dialog classes of other libraries put into their own dispatch; and
// "Feature Types" (4197), an editable list of feature type names.
#pragma once

#include "framework/ui_cstd.hpp"

inline constexpr int UI_PARAM_kAutoAuxFloorItem = 4199;
inline constexpr int UI_PARAM_kChannelsItem = 4198;
inline constexpr int UI_PARAM_kFeatureTypesItem = 4197;

// Channel names hold at most this many characters (32-character buffers).
inline constexpr int UI_PARAM_kChannelNameMax = 31;
// Feature type texts and the status messages about them: 133-character buffers.
inline constexpr int UI_PARAM_kFeatureTypeSize = 133;

// Automatic Auxiliary Floor: logical attribute 3024.
void* UI_PARAM__cre_auto_aux_floor(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_auto_aux_floor(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_auto_aux_floor(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_auto_aux_floor(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Feature Types: string array attribute 5226, written when the dialog stores
// its values and only when the list was changed.
void* UI_PARAM__cre_feature_types(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_feature_types(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Channel: the current channel name (string 2033) among the object's channel
// names (string array 2034). The dialog is passed untyped (a UI_CSTD_s);
// build answers the next free index, the others 1.
extern "C" {
int UI_PARAM__cre_channels(void* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_channels(void* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_channels(void* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_channels(void* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
}
