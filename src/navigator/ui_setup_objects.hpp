// The setup commands that act on the navigator's selection without the
// clipboard (delete, adopt, approve, unapprove), the customize command of the
// object dialogs, the move of an object between groups, and the release of
// the displays the navigator has shown.
#pragma once

#include <cstdint>

#include "host/cam/param_fwd.hpp"
#include "navigator/ui_ont.hpp"

struct UI_PARAM_s;

// Answer of the delete command once it deleted.
constexpr int UI_SETUP_kDeleted = -27;

extern "C" {

// Deletes the selected objects (and what lies below them) inside the
// journalled "Delete" mark; -27 after a deletion, 1 when a check stopped it.
// A failure is undone to the mark and raised as a coded error.
int UI_SETUP__edit_delete(UI_ONT_s* ont);
// Makes the selected objects knowledge-language objects inside the mark
// "Adopt Object"; 0 after adopting, 1 when a check stopped it.
int UI_SETUP__edit_adopt(UI_ONT_s* ont);
// Approve or unapprove the selected objects; 1.
int UI_SETUP__object_approve(UI_ONT_s* ont);
int UI_SETUP__object_unapprove(UI_ONT_s* ont);
// Lets the user choose the items of the dialog's object; -2 when a custom
// list was stored (the dialog is to be built again), else -3 or the builder
// dialog's answer.
int UI_SETUP__customize(UI_PARAM_s* dialog);
// Moves the object from one group into another (placed last); false when an
// argument is null or the source group does not let it go.
bool UI_SETUP_edit_move(PARAM* object, PARAM* from, PARAM* to);
// The host's display refresh: takes away the displays of the setup record's
// (UI_SETUP_s) display lists, empties them, and removes the 2D turning
// in-process workpiece. Nothing for null.
void UI_SETUP__refresh_CB(void* record);
// Deletes the current setup's 2D turning in-process workpiece entities.
void UI_SETUP__remove_2d_turn_ipw(void);

}  // extern "C"

// The tags of the objects to delete, in the objects' order: an object listed
// already, or one that lies below another object of the list (in any view
// 0-3, wherever that object stands in the list) is left out. Writes at most
// `count` tags and answers how many; time linear in the list and the depth
// of the groups.
int UI_SETUP__deletion_list(PARAM* const objects[], int count, std::uint32_t tags[]);
