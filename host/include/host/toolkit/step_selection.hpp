// A selection of objects in steps as a dialog entry (MT_KIND_STEP_SELECTION):
// each step has its label, cue and filters and keeps its own objects. The
// user makes a step active and picks objects for it; the entry's callbacks
// hear of both (MT_REASON_STEP_CHANGED, MT_REASON_STEP_SELECTED).
#pragma once

#include <vector>

#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"

// One step: its label, cue, how many objects it takes and one filter by
// name (no entity types: the filter takes every object).
void MT_init_step_filter_definition(MT_step_definition_s* step, const char* label, const char* cue, int max_objects,
                                    const char* filter_name, const std::vector<int>& types = {});
// Makes the entry a step selection of these steps, with its label and bitmap.
void MT_init_step_selection(MT_item_s* item, const char* label, const char* bitmap,
                            std::vector<MT_step_definition_s> steps);
// The objects picked for a step of the entry, oldest first; answers their count.
int MT_steps_ask_selected_array(MT_dialog_s* dialog, int index, int step, std::vector<tag_t>* objects);
// The program makes a step of the entry active (from 0); no callback runs.
void MT_set_active_step(MT_dialog_s* dialog, int index, int step);
