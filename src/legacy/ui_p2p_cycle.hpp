// The cycle parameter menu of a point-to-point (hole-making) operation and
// the display and verification of its parameter sets. They edit the
// platform's point-to-point blocks (pt2ptp, pt2ptt) in place; every argument
// goes by address.
#pragma once

// Edits the cycle's first entry, its number of parameter sets and each set.
// Status 0: completed, the cycle type written back; status 1: cancelled (and
// the cancel flag of globat set). On Back to the caller nothing is written.
// Cycles a BCL or ISO source cannot hold return at once, writing nothing.
void pti010(const int* previous_cycle_type, int* cycle_type, int* status);

// The Display / Verify chooser of the edited object's parameter sets.
void p2p_parameter_set_menu();
// kind 1 displays the points of chosen sets, 2 verifies sets.
void p2p_display_verify_sets(const int* kind);
// Shows set `set` (1 to 5) of the stored cycle in the CL layout; answers the
// menu's 1 to 4.
void p2p_verify_parameter_set(const int* set, int* answer);
