// The navigator's clipboard commands: Cut, Copy, Paste (and Paste Inside) and
// the move of a drag and drop, with the paste test that the rows' drop-site
// question uses and the callback the CAM core calls while objects are placed.
#pragma once

#include "navigator/ui_ont.hpp"

struct UI_SETUP_paste_record_s;

// Raised by a move that separates divided operations from the order of
// their parent in the program order view.
constexpr int UI_SETUP_kDividedOrderError = 1850044;

extern "C" {

// Each command takes the handle's view and selection; its client data is
// the setup's interface record (UI_SETUP_s). Answers 1.
int UI_SETUP__edit_cut(UI_ONT_s* ont);
int UI_SETUP__edit_copy(UI_ONT_s* ont);
// Pastes at the first selected object: reason 76 inside it, 77 and 78 next
// to it.
int UI_SETUP__edit_paste(UI_ONT_s* ont);
// Moves the dropped objects to the drop target: inside it when it is a
// group, next to it otherwise. 0 when the move ran (also when it broke the
// order of divided operations: the move stays its own undo step), 1 when
// nothing was moved.
int ui_setup__edit_drag_move(UI_ONT_s* ont, PARAM* target, PARAM** objects, int count);
// Whether every object may be placed at the target in the handle's view.
bool UI_SETUP_can_paste(UI_ONT_s* ont, PARAM* target, PARAM** objects, int count);
// The "setup_paste" callback, registered only while a paste or move runs
// (client data: the handle).
void UI_SETUP_paste_cb(int reason, UI_SETUP_paste_record_s* record, void* client_data);

}  // extern "C"

// Cut, Copy and the switches to the other views become sensitive (true) or
// not, and Paste the opposite: while cut objects wait in the clipboard only
// pasting them is offered.
void UI_SETUP__enable_cut_menu(UI_ONT_s* ont, bool enable);
