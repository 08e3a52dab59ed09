// Display of the machine coordinate systems in the graphics window.
#pragma once

#include <vector>

void MCS_show_display();
void MCS_remove_display();
bool MCS_ask_display_shown();
int MCS_ask_remove_count();  // removals made in this context

// Whether the MCS display is active: the default display draws the MCS only
// while it is (active by default).
void MCS_set_display_active(bool active);
bool MCS_ask_display_active();
// Shows the default MCS display: drawn when the display is active, taken
// away when not; each call is counted.
void MCS_default_display();
int MCS_ask_default_display_count();  // calls made in this context

// The system the MCS display shows (MCS_update; 0 when none) and whether it
// is forced on while a coordinate-system dialog is up.
void MCS_update(unsigned int csys);
unsigned int MCS_ask_displayed_system();
// Host side: every system MCS_update was given in this context, oldest first.
const std::vector<unsigned int>& MCS_ask_update_history();
void MCS_set_force_display(bool on);
bool MCS_ask_force_display();

// The RCS display: the system it shows (RCS_update), drawn by the default
// display and taken away by RCS_remove_display.
void RCS_update(unsigned int csys);
unsigned int RCS_ask_displayed_system();
void RCS_default_display();
void RCS_remove_display();
bool RCS_ask_display_shown();
