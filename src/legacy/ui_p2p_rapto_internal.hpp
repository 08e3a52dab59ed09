// Inside the "RAPTO Offset" dialog: the items by index, its callbacks and
// the operations on the point list they share.
#pragma once

#include "host/toolkit/items.hpp"

// Items of the dialog, as the toolkit counts them.
enum P2P_rapto_item : int {
  P2P_RAPTO_BUTTON_ROW = 0,
  P2P_RAPTO_SELECTION = 1,
  P2P_RAPTO_USE_DEFAULT = 2,
  P2P_RAPTO_OFFSET = 3,
  P2P_RAPTO_SELECT_BUTTONS = 5,
  P2P_RAPTO_SAME_TYPE_SIZE = 6,
  P2P_RAPTO_SAME_FACE = 7,
  P2P_RAPTO_DISPLAY_BUTTONS = 9,
  P2P_RAPTO_FILTER = 10,
  P2P_RAPTO_APPLY = 11,
  P2P_RAPTO_ITEMS = 12,
};

// Select All and Deselect All.
inline constexpr int P2P_RAPTO_SELECT = 100;
inline constexpr int P2P_RAPTO_DESELECT = 101;
// The Filter: every hole, or only those with an offset of their own.
inline constexpr int P2P_RAPTO_FILTER_ALL = 0;
inline constexpr int P2P_RAPTO_FILTER_NON_DEFAULT = 1;
// The mark of a hole marked in the dialog.
inline constexpr int P2P_RAPTO_MARKED = 3;

// Callbacks.
void p2p_rapto_pick_cb(MT_dialog_s* dialog, void* client_data, const double cursor[3]);
int p2p_rapto_use_default_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int p2p_rapto_select_buttons_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int p2p_rapto_display_buttons_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int p2p_rapto_apply_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);

// Operations on the point list.
void p2p_rapto_select_all(MT_dialog_s* dialog, int which);
// Every marked hole gets the offset (flag 1), or with use_default none
// (flag 0, offset 0), and is unmarked.
void p2p_rapto_apply(double offset, int use_default);
// Unmarks every hole (their markers go) and clears the pending change.
void p2p_rapto_clear_marks();
// 1 shows a marker at each marked hole, 0 takes them away.
void p2p_rapto_show_marks(int show);
void p2p_rapto_number_holes(int filter);
void p2p_rapto_display_holes(MT_dialog_s* dialog);
void p2p_rapto_list(MT_dialog_s* dialog);
