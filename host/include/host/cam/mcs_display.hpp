// Display of the machine coordinate systems in the graphics window.
#pragma once

void MCS_show_display();
void MCS_remove_display();
bool MCS_ask_display_shown();
int MCS_ask_remove_count();  // removals made in this context
