// Internals shared by the UI_CSTD sources; not for other areas.
#pragma once

#include "framework/ui_cstd.hpp"
#include "framework/ui_cstd_utils.hpp"

// Entry 51: runs the class's own item list, again while an item asks for a rebuild.
int UI_CSTD_run_own_list(UI_CSTD_s* dialog, const char* title, const char* cue, const char* help_context);

// Frees every node of the dialog's callback list.
void UI_CSTD_clear_callbacks(UI_CSTD_s* dialog);
