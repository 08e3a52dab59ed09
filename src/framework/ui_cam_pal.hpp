// The manufacturing palette and wizard: a dynamic palette "CAM_PAL" of the
// template parts of a library class, whose entries, dropped on a part
// without a set-up, start the Manufacturing application with that template;
// and wizard requests, run at once in the Manufacturing application or kept
// until it has started. The wizard lives in the wizard library, loaded on
// first use.
#pragma once

#include "host/palette/palette.hpp"

// Called once by the host: registers the entry class "CAMTemplate", the
// dynamic palette module "CAM_PAL" and the event callback that shows the
// welcome page at the first event of the main loop.
void UI_CAM_pal_init_module();
// Opens the palette window of a library class; null after an error.
PAL__window_info_s* UI_CAM_pal_setup_palette(char* class_spec);
// Hands the dropped template over once (the caller frees the strings with
// SM_free) and clears it; false when none is pending.
bool UI_CAM_pal_get_dropped_node(char** file, char** library_reference, char** type_template);
// A wizard request: run now in the Manufacturing application, else kept.
int UI_CAM_pal_handle_wizard(char* data, char* configuration, char* template_name);
// Starts the wizard now with the template loaded into the session's option set.
int UI_CAM_pal_start_wizard(char* data, char* configuration, char* template_name);
// Copies of the pending wizard request (it stays pending); false when none is.
bool UI_CAM_pal_get_dropped_wizard(char** data, char** configuration, char** template_name);
// Hands the pending wizard request over (the caller frees the strings with SM_free) and clears it.
bool UI_CAM_pal_get_dropped_wizard_and_reset(char** data, char** configuration, char** template_name);
// The template part spec of a template name (a new string, freed with SM_free).
char* UI_CAM_pal_get_real_template_name(const char* template_name);

// The dropped template, the pending wizard request and the wizard library
// are kept once per process; tests, which give each case a new host
// context, forget them (and close the wizard library) here. Nothing else
// calls this.
void UI_CAM_pal_forget_for_testing();
