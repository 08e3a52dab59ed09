// The New group dialog: a new program, method, geometry group, tool or
// reference tool made from the CAM session's templates becomes the parent of
// the operation being edited in the view the Group Editing item chose (the
// reference tool in the reference-tool view). Tools may be retrieved from
// the tool library instead.
#pragma once

#include "operation/ui_oper_group_edit.hpp"

// Runs the dialog for the data's view; the builder (when given) is used
// only to set a reference tool; with `set_mark` the new group's parameter
// dialog runs under an undo mark. Answers the dialog's last answer: -2
// after a successful OK or retrieval, -3 Cancel, -4 Back.
int UI_OPER_group_edit_new_dialog(UI_OPER_s* dialog, UI_OPER_ci_group_edit_data_s* data, bool set_mark);
int UI_OPER_group_edit_new_dialog(UI_OPER_s* dialog, ZQS::CamBuilder::MillOperationBuilder* builder,
                                  UI_OPER_ci_group_edit_data_s* data, bool set_mark);
