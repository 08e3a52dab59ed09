// Display of the machine coordinate systems in the graphics window.
#pragma once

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
