// The boundary manager's List, Hide and Show buttons over the part's classic
// boundaries (part objects of type 14 named "B1", "B2", ...). Each is modal
// and answers nothing; the boundary manager shows its dialog again after it.
#pragma once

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
