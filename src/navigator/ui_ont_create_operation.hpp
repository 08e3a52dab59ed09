// The Create Operation dialog, its checks, and the commit that every create
// dialog shares: the object is made from its template object through a
// journalled collection inside one undo step named after the dialog, and its
// dialog opened; cancelling that dialog takes the creation back.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_create_dialog.hpp"
#include "ui_setup_creation_data.hpp"

// Answers of the checks.
constexpr int UI_ONT_CREATE_MADE = 10011;
constexpr int UI_ONT_CREATE_CHECK_FAILED = 10010;

// Runs the dialog until it is closed (OK after a creation, Cancel, a rebuild
// request, a handled template error); answers 1. Template errors that are
// not handled go on to the caller.
int UI_ONT__create_operation_dialog(UI_ONT_s* ont, PARAM* object);

// Checks the name and the four parents, fills the creation record and runs
// the commit: UI_ONT_CREATE_MADE (the state's name cleared) or
// UI_ONT_CREATE_CHECK_FAILED (after the check's message).
int UI_ONT__check_and_create_operation(UI_ONT_creation_state_s* state);

// The commit of every create dialog. Makes the record's object through the
// journalled collection of the state's class inside an undo mark named after
// the dialog, opens the new object's dialog, and takes the creation back
// (undoing to the mark and deleting it) when that dialog is cancelled or
// nothing was made. On every path automatic machining data is switched on
// again when it was on, the "operation_creation_data" registration is
// removed and the snapshot of the geometry tree goes. "Name Exists" and
// "Part Geometry" refusals of the core are reported here; other errors go on.
void UI_ONT__create_object(UI_ONT_creation_state_s* state, UI_SETUP_creation_data_s* data);

namespace ui_ont_create {
// The same commit for a dialog whose next showing starts with an empty name:
// the state's name is left empty, where UI_ONT__create_object would look up
// the next default name for it.
void create_object_clearing_name(UI_ONT_creation_state_s* state, UI_SETUP_creation_data_s* data);
}  // namespace ui_ont_create

// The group named `name` at or below a view's root; null for none.
PARAM* UI_ONT__find_group_by_name(PARAM* root, const char* name);
// The title of the creation undo step of a class ("Create Operation", ...).
const char* UI_ONT__creation_title(int class_id);
