// Clipboard commands of the setup that the navigator's views rely on.
#pragma once

#include "navigator/ui_ont.hpp"

// Cut, Copy and the switches to the other views become sensitive (true) or
// not, and Paste the opposite: while cut objects wait in the clipboard only
// pasting them is offered.
void UI_SETUP__enable_cut_menu(UI_ONT_s* ont, bool enable);
