// The edit road of the navigator: the Edit command opens the dialog of every
// selected object in turn, each inside an undo mark of its own; the Rename
// command starts in-place editing of a row's label; the two companions of the
// create dialogs open the dialog of an operation or group just made; and the
// user exit run after an operation's dialog was accepted.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "navigator/ui_ont.hpp"
#include "ui_setup_creation_data.hpp"

struct RING_header_s;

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
