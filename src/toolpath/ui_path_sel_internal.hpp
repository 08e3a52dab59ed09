// The inner routines of the path-event selection: adding and removing
// events, emptying, arrays of events, the selection's filter procedure and
// gesture callback, and the debug hook.
#pragma once

#include "toolpath/ui_path_sel.hpp"

// Adds one event (false when it is missing, not of the path, or selected).
bool UI_PATH_SEL__add_event(UI_PATH_SEL_s* sel, PATH_event_s* event);
// Removes one event (false when it is missing or not selected).
bool UI_PATH_SEL__remove_event(UI_PATH_SEL_s* sel, PATH_event_s* event);
// Empties the selection (ranges, the preselected range, the picked list).
void UI_PATH_SEL__empty(UI_PATH_SEL_s* sel);
// Selects the events of the array in place of the selection / deselects
// them; both stop with false at the first event that fails.
bool UI_PATH_SEL__select_many(UI_PATH_SEL_s* sel, const CARR_ptrarray_t_tag* events);
bool UI_PATH_SEL__deselect_many(UI_PATH_SEL_s* sel, const CARR_ptrarray_t_tag* events);
// A new pointer array in the object's pool (25 entries, growing by 25).
CARR_ptrarray_t_tag* UI_PATH_SEL__new_array(UI_PATH_SEL_s* sel);
void UI_PATH_SEL__append(CARR_ptrarray_t_tag* array, void* item);
// Whether the filter of the parameters accepts the event.
bool UI_PATH_SEL__accepts(const UI_PATH_SEL_s* sel, PATH_event_s* event);
// The selection's filter procedure and gesture callback.
int UI_PATH_SEL__filter_proc(ZQUI_selection_s* selection, tag_t object, void* client_data);
int UI_PATH_SEL__gesture_cb(ZQUI_selection_s* selection, int gesture, void* context);
// Runs the debug hook at a point when a record with a hook is attached.
void UI_PATH_SEL__debug(UI_PATH_SEL_s* sel, int point, PATH_event_s* event);
// The hook the debug dialog installs: dumps into the listing window.
void UI_PATH_SEL__debug_dump(UI_PATH_SEL_s* sel, int point, PATH_event_s* event);
// The ranges of the selection rebuilt into the lookup by place.
void UI_PATH_SEL__rebuild_lookup(UI_PATH_SEL_s* sel);
