// The output manager's debug dialog: developers make an output manager
// object from a definition file and an event handler file and drive it by
// hand (Tcl variables, events, commands, a dump to standard output).
#pragma once

extern "C" {
// Runs "Zad Debug" until the developer cancels it.
void UI_ZAD_DBG__create_dialog();
}

// For tests, which run the dialog many times in one process: whether an
// object is current, and dropping it.
bool ui_zad_dbg_has_object();
void ui_zad_dbg_forget_object();
