// The gouge check of the navigator: the command that runs the gouge-check
// builder dialog on the selection, the warning dialog the check shows for
// each gouge, the removal of gouge markers from a tool path, and the two
// listings (gouge status per operation, gouged motions in machine
// coordinates).
#pragma once

#include "navigator/ui_ont.hpp"

struct RING_header_s;

// The process-wide switch of the checker line in both listings: shown or
// not, and whether ZQII_CAM_SHOW_GC_TYPE has still to be read (once).
struct UI_SETUP_gouge_checker_line_s {
  bool show = false;
  bool read_environment = true;
};
UI_SETUP_gouge_checker_line_s& UI_SETUP__gouge_checker_line();

extern "C" {

// The gouge-check command on the navigator's selection; answers 1.
int UI_SETUP__tp_gouge(UI_ONT_s* ont);
// "Gouge Warning" for one gouge (a CAM_gouge_warning_s); answers -2 (OK), -3 or -4.
int UI_SETUP__tp_gouge_dialog(void* warning);
// Deletes every gouge marker from the operation's tool path; nothing without a path.
void UI_SETUP__remove_gouged_markers(PARAM* operation);
// The gouge status of each operation of the objects (groups by their members) in the listing window.
void UI_SETUP_output_gouge_status(RING_header_s* objects);
// The gouged motions of the navigator's selection; answers 1.
int UI_SETUP__tp_list_gouges(UI_ONT_s* ont);
// The gouged motions of the operations of the objects, with their total.
void UI_SETUP__list_gouged_motions(RING_header_s* objects);
// The gouged motions of one operation; adds the number listed to `total`.
void UI_SETUP__output_opr_gouge_motions(PARAM* operation, int* total);

}  // extern "C"
