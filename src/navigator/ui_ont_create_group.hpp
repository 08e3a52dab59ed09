// Create Program, Create Tool, Create Geometry and Create Method: one dialog
// for the four group classes, made through the commit of the create dialogs.
// The tool dialog also retrieves tools from the tool library.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_create_dialog.hpp"

// Runs the dialog of the class (NCTASK, NCMCT, NCGEOM, NCMTHD; any other is
// an assertion and taken as NCTASK) until it is closed; answers 1.
int UI_ONT__create_group_dialog(UI_ONT_s* ont, int class_id, PARAM* object);

// Checks the name, the template object (carriers and pockets are refused
// while the setup holds a machine for integrated simulation) and the
// parent's insertion test, then runs the commit: 10011 when the group was
// made (the state's name cleared), 10010 when a check failed.
int UI_ONT__check_and_create_group(UI_ONT_creation_state_s* state);
