// The "Display Options" dialog over an operation's display options record:
// tool display and frequency, the tool pattern, path display, replay speed,
// the path colours, other options and the process-display toggles of the
// operation type. The caller loads the record and stores it back.
#pragma once

#include "framework/ui_param_disp_opts.hpp"

struct UI_PARAM_s;

// Answers 3 OK, 2 Cancel, 1 Back. `feed_mask` selects the feeds that get a
// colour row; `operation_type` the tool display choices and process toggles.
// The dialog argument is not used. Back and Cancel restore the speed, tool
// display, frequency, path display and pattern display; what a sub-dialog
// stored with its own OK stays.
int UI_DISP_display_params_dialog(UI_PARAM_s* dialog, UI_PARAM_disp_opts_s* options, int feed_mask,
                                  int operation_type);

// The sub-dialogs, each editing the record only on its own OK; same answers.
int UI_DISP_pattern_dialog(UI_PARAM_disp_opts_s* options);
int UI_DISP_other_options_dialog(UI_PARAM_disp_opts_s* options);
