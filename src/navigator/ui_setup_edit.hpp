// The edit road of the navigator: the Edit command opens the dialog of every
// selected object in turn, each inside an undo mark of its own; the Rename
// command starts in-place editing of a row's label; the two companions of the
// create dialogs open the dialog of an operation or group just made; and the
// user exit run after an operation's dialog was accepted.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "navigator/ui_ont.hpp"

struct RING_header_s;

// The record of one creation, filled by a create dialog and handed to the
// companion that opens the new object's dialog.
struct UI_SETUP_creation_data_s {
  // The new object; written back by the companions (read again from its
  // tag, or cleared when its creation is undone).
  PARAM* object = nullptr;
  // The group the object was made in.
  PARAM* parent = nullptr;
  // 2 leaves the object where it was made; 0 puts it right before and 1
  // right after the first selected row, within that row's parent group.
  int placement = 2;
  // Whether the operation companion sets its own "Edit" mark.
  bool set_edit_mark = false;
  // The new-operation user exit's answer (-1 undo the operation, 0 open its
  // dialog, 1 keep it without a dialog) and status, as the CAM core reported them.
  int user_exit_answer = 0;
  int user_exit_status = 0;
};

extern "C" {

// Edit: the dialogs of the selected objects of the handle's view; answers 1.
int UI_SETUP__oper_edit(UI_ONT_s* ont);
// The dialogs of the objects of a caller's ring (the ring stays the
// caller's); 0 when either argument is null, else 1.
int UI_SETUP_oper_edit(UI_ONT_s* ont, RING_header_s* ring);
// Opens the dialog of each object of the ring in turn; answers 1.
int UI_SETUP_edit_objects(UI_ONT_s* ont, RING_header_s* ring);
// Rename: starts in-place editing of the last selected row's label; 0 for a
// system object, else 1.
int UI_SETUP__oper_rename(UI_ONT_s* ont);
// The dialog of an operation a create dialog just made; -2 when the
// operation is kept, -3 when its creation is undone.
int UI_SETUP_edit_new_operation(UI_SETUP_creation_data_s* data);
// The dialog of a group a create dialog just made; -2 when the group is
// kept, else the dialog's answer (the group's creation undone).
int UI_SETUP_edit_new_group(UI_SETUP_creation_data_s* data);
// Callback of "operation_ok_exit": runs the user function "wjusr" of the
// user library named by the client data with the operation's name. Tells the
// user when it fails; never raises.
void UI_SETUP_ok_opr_exit_cb(int reason, const void* operation, void* library);

}  // extern "C"

// Error codes of an object's dialog that end that dialog only: the user is
// told and the edit goes on with the next object.
constexpr int UI_SETUP_kEditAbortCode = 956006;
constexpr int UI_SETUP_kEditRefusedCode = 950001;
