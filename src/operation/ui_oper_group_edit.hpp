// Group editing from an operation dialog: the Group Editing item (2024) lets
// the user edit the operation's method, geometry group or tool, choose
// another existing group as parent (the Reselect dialog), create a new one
// (the New group dialog), retrieve a tool from the tool library, or show the
// geometry or tool. The Reference Tool item reuses the Reselect dialog and
// the library retrieval with the reference-tool view.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "operation/ui_oper.hpp"
#include "operation/ui_oper_items.hpp"

using PARAM = ZQS::PARAM;
using OPR = ZQS::PARAM;

// View indexes of the item data.
enum UI_OPER_group_view_t : int {
  UI_OPER_GROUP_VIEW_METHOD = 0,
  UI_OPER_GROUP_VIEW_GEOMETRY = 1,
  UI_OPER_GROUP_VIEW_TOOL = 2,
  UI_OPER_GROUP_VIEW_REFERENCE_TOOL = 3,
  UI_OPER_GROUP_VIEW_PROGRAM = 4,
};

// Actions of the item's buttons.
enum UI_OPER_group_action_t : int {
  UI_OPER_GROUP_ACTION_EDIT = 0,
  UI_OPER_GROUP_ACTION_SELECT = 1,
  UI_OPER_GROUP_ACTION_DISPLAY = 2,
};

// Retrieves the operation's tool from the tool library; true when the
// library search showed results (whatever the user chose then), false when
// it found none.
bool UI_OPER_library_tool(OPR* operation, UI_OPER_ci_group_edit_data_s* data);

// The Reselect dialog of the data's view; answers its last answer.
int UI_OPER_group_edit_reselect_dialog(UI_OPER_s* dialog, UI_OPER_ci_group_edit_data_s* data);

// Runs the dialog object with the one item {2024, " "}, the title and the
// cue; answers the run's answer.
int UI_OPER_run_group_edit_dialog(UI_PARAM_s* dialog, const char* cue, const char* title);
