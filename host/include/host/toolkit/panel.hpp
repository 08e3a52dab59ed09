// Panel dialogs: a tree list shown in a dialog of its own beside the main
// window, with an OK item below the list (the navigator's details and
// dependency panels). The dialog is modeless: it does not count as an open
// item dialog (MT_is_dialog_open) and stays up until the owner deletes it.
// Its OK item is a button at toolkit index TL_PANEL_OK_ITEM; the owner
// changes its sensitivity with mtChangeItemSensitivity and is called back
// when the user presses it.
//
// Rows of a panel often carry a check box: the row's state image (see
// TL_set_state_image) names the box's look through the node's
// GetStateIconName. A user clicking the box does not change the image
// itself: the node is told (OnStateChange, see host::tl::toggle_box) and
// sets the image it wants.
#pragma once

#include <string>

#include "host/toolkit/items.hpp"
#include "host/toolkit/treelist.hpp"

// Toolkit index of the OK item in a panel dialog.
constexpr int TL_PANEL_OK_ITEM = 0;

// Run when the user presses OK of a panel.
using TL_panel_ok_fn = void (*)(TL_tree_list* list, void* data);

// Puts the list in a new panel dialog with the title and an OK item
// (sensitive); answers the dialog. A list already in a panel raises
// TL_ERROR_USAGE.
MT_dialog_s* TL_create_panel_dialog(TL_tree_list* list, const char* title, TL_panel_ok_fn ok, void* data);
// Takes the list's panel dialog down; nothing when the list has none.
void TL_delete_panel_dialog(TL_tree_list* list);
// The panel dialog that holds the list; null when it is in none.
MT_dialog_s* TL_ask_dialog(const TL_tree_list* list);

namespace host::tl {

// The bitmap name of the row's check box as its node gives it for the
// row's state image; empty without a node or an image.
std::string state_icon_name(TL_tree_list* list, TL_item_s* row);
// The user clicks the row's check box: the node is told with
// OnStateChange(list, row, image, next), `image` the row's state image now
// and `next` what a box shows after the click (1 -> 2, 2 -> 1, any other
// image stays). Throws host::UsageError when the row shows no box (image 0)
// or is hidden under a collapsed parent.
void toggle_box(TL_tree_list* list, TL_item_s* row);
// The user presses OK of the list's panel. Throws host::UsageError when the
// list is in no panel or OK is insensitive.
void press_ok(TL_tree_list* list);
// Whether the user could press OK of the list's panel now.
bool ok_sensitive(const TL_tree_list* list);

}  // namespace host::tl
