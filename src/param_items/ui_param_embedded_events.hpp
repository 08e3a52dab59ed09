// Embedded event items (4118 start of path, 4119 end of path): the
// parameters of chosen events of an event set shown directly in a parameter
// dialog, one entry (or a status toggle and an entry) per parameter, written
// back into the events on OK. The item-list label names the event shown;
// an empty label shows every event of the set.
#pragma once

#include "framework/ui_cstd.hpp"

// Create with the tag attribute of the edited object that holds the set
// (114/115 in operation dialogs, 121/122 elsewhere).
void* UI_PARAM__cre_embedded_ude(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int attribute);
int UI_PARAM__mfr_embedded_ude(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_embedded_ude(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_embedded_ude(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
