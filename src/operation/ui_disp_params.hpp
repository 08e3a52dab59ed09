// The "Display Options" dialog over an operation's display options record.
#pragma once

#include "framework/ui_param_disp_opts.hpp"

struct UI_PARAM_s;

// Answers 3 OK, 2 Cancel, 1 Back. `feed_mask` selects the feeds that get a
// colour row; `operation_type` the tool display choices and process toggles.
int UI_DISP_display_params_dialog(UI_PARAM_s* dialog, UI_PARAM_disp_opts_s* options, int feed_mask,
                                  int operation_type);
