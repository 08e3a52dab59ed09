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

namespace ZQS::CamBuilder {
class MillOperationBuilder;
}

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

// Create of 2024 and 2028-2031: zero-filled data in the dialog's pool, with
// the Tool choice offered.
void* UI_OPER__cre_group_edit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
// Build of 2024: the view choice and the Edit / Select / Display buttons.
int UI_OPER__bld_group_edit(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// Activate of 2024: runs the action the buttons chose; answers -2.
int UI_OPER__act_group_edit(void* dialog, UI_CSTD_custom_item_s* item, int answer);

// Edits the group's parameters in its own dialog (with an undo mark when
// asked); answers the dialog's answer (-2 OK, -3 Cancel, -4 Back), -3 when
// nothing was edited.
int UI_OPER_edit_from_group_edit(PARAM* group, bool set_mark);

// Makes the group named in the data (its name buffer, else the view's
// current name) the object's parent in the data's view, or its reference
// tool in the reference-tool view (through the builder when given).
// Answers 0.
int UI_OPER_group_edit_change_parent(PARAM* object, UI_OPER_ci_group_edit_data_s* data);
int UI_OPER_group_edit_change_parent(PARAM* object, ZQS::CamBuilder::MillOperationBuilder* builder,
                                     UI_OPER_ci_group_edit_data_s* data);

// Retrieves the operation's tool from the tool library; true when the
// library search showed results (whatever the user chose then), false when
// it found none.
bool UI_OPER_library_tool(OPR* operation, UI_OPER_ci_group_edit_data_s* data);

// The Reselect dialog of the data's view; answers its last answer.
int UI_OPER_group_edit_reselect_dialog(UI_OPER_s* dialog, UI_OPER_ci_group_edit_data_s* data);

// Whether the dialog lists item 2024 and it changed the method, geometry,
// tool or program (a changed reference tool does not count).
bool UI_OPER_group_edit_changed(UI_OPER_s* dialog);
// Refreshes the navigator's trees (views program order, machine tool,
// geometry, then machining method, where the navigator stays).
void UI_OPER_group_edit_refresh_trees();

// Runs the dialog object with the one item {2024, " "}, the title and the
// cue; answers the run's answer.
int UI_OPER_run_group_edit_dialog(UI_PARAM_s* dialog, const char* cue, const char* title);
// The same for the object of the current edit block, in a dialog object of
// its own, titled and cued "Select Tool".
int UI_OPER_tool_group_edit_item_dialog();

// Frees what the item data took from the system allocator (names, lists);
// the dialog's end runs it.
void UI_OPER__free_group_edit(UI_OPER_ci_group_edit_data_s* data);

// ---- The New group dialog (ui_oper_new_group.cpp) -----------------------------------------
// A new program, method, geometry group, tool or reference tool made from
// the CAM session's templates becomes the parent of the operation being
// edited in the view the Group Editing item chose (the reference tool in the
// reference-tool view). Tools may be retrieved from the tool library instead.

// Runs the dialog for the data's view; the builder (when given) is used
// only to set a reference tool; with `set_mark` the new group's parameter
// dialog runs under an undo mark. Answers the dialog's last answer: -2
// after a successful OK or retrieval, -3 Cancel, -4 Back.
int UI_OPER_group_edit_new_dialog(UI_OPER_s* dialog, UI_OPER_ci_group_edit_data_s* data, bool set_mark);
int UI_OPER_group_edit_new_dialog(UI_OPER_s* dialog, ZQS::CamBuilder::MillOperationBuilder* builder,
                                  UI_OPER_ci_group_edit_data_s* data, bool set_mark);
