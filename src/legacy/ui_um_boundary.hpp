// The boundary manager's List, Hide and Show buttons over the part's classic
// boundaries (part objects of type 14 named "B1", "B2", ...). Each is modal
// and answers nothing; the boundary manager shows its dialog again after it.
#pragma once

// Create: runs the create loop between the legacy boundary module's set-up
// and its ending (tool position tanto, boundary type closed to start).
void UI_UM_boundary_edit();
// The create menu: curves picked singly or chained, tool position, plane and
// type set, the boundary named ("B" and the next free number unless the
// user gives a name) and created, then the next one started. Mode 1 and a
// counter (increased per boundary made); `result` 1 left by Back, 2 by
// Cancel, 3 otherwise. A boundary left incomplete is deleted unless the
// boundary module took it.
void UI_UM_boundary_create_loop(int* mode, int* counter, int* result);
// The next free boundary number after the part's boundaries named "B<n>"
// (the digits right after the "B", whatever follows them); numbers beyond
// an int are ignored. 1 when there are none.
int UI_UM_next_boundary_number();

// List: the names of all boundaries of the work part in the listing window,
// under "Boundaries" and a blank line, or the message "No Boundaries in
// Part" without a listing.
void um0170();
// Hide: the user selects boundaries, which are blanked (the work coordinate
// system never is, even when selected).
void UI_UM_boundary_select_entities();
// Show: blanked boundaries are shown again, by a typed name ("Name Not
// Found" when no boundary has it) or all at once.
void UI_UM_boundary_show_select_method();
