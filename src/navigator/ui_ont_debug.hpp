// The navigator's developer commands behind a row's Debug submenu: refresh
// the row's tree, check the tool paths of the selection, reconvert it,
// orient the work view to a selected operation's tool axis or machine
// coordinate system, and dump the parameter set or required list of each
// selected object to the listing window.
#pragma once

#include "navigator/ui_ont.hpp"

struct TL_menu_entry_s;

enum UI_ONT_debug_command_t : int {
  UI_ONT_DEBUG_REFRESH = 5001,
  UI_ONT_DEBUG_CHECK_PATHS = 5002,
  UI_ONT_DEBUG_RECONVERT = 5003,
  UI_ONT_DEBUG_VIEW_TO_TOOL_AXIS = 5004,
  UI_ONT_DEBUG_VIEW_TO_MCS = 5005,
  UI_ONT_DEBUG_DUMP_PARAM_SET = 5006,
  UI_ONT_DEBUG_DUMP_REQUIRED_LIST = 5007,
};

// Runs a Debug command for the item (its application's handle); other ids
// do nothing. Errors of the tool-path check reach the caller.
void UI_ONT__debug_menu_command(ZQS::UI_ONT_item* item, int id);

// The tool-path quality check of every selected operation, through groups
// and their member groups in member order. An error of a selected operation
// reaches the caller as the host's severe error stamped with this position;
// one of an operation reached through a group as it was raised. Answers 1.
int UI_ONT__check_selected_tool_paths(UI_ONT_s* ont);
// Reconverts every selected operation and every operation below a selected
// group. Answers 1.
int UI_ONT__reconvert_selected(UI_ONT_s* ont);
// Orients the work view to the selected operations in order (the last one
// decides; a group ends the walk): to the tool axis, or to the machine
// coordinate system when `tool_axis` is false or an operation has no tool
// axis (then for the rest of the walk too); the identity without one. Answers 1.
int UI_ONT__orient_work_view(UI_ONT_s* ont, bool tool_axis);
