// The orientation and control option items of parameter dialogs: one option
// menu bound to one int attribute each (Control Point 4163, Spindle Axis
// 4039, Tool Orientation 4040, Tool Position 4041, Tool Track 4042, Plunge
// Direction 4192).
#pragma once

#include "param_items/ui_param_item_ops.hpp"

// The item operations of one of these items; null for another id.
const UI_PARAM_item_ops_s* UI_PARAM_find_orient_opts_item(int item_id);

// The record Plunge Direction's preview callback is given: where its menu is.
struct UI_PARAM_plunge_direction_s {
  UI_CSTD_s* dialog;
  int toolkit_index;  // of the menu, set by build
  int* value;         // the item data: the option index
};

extern "C" {
// Plunge Direction's menu, on the user moving onto it (reason 10) and on an
// option chosen (reason 13, or 1): shows preview picture 174 for "Cut Up and Down"
// and 173 otherwise. The client data is a UI_PARAM_plunge_direction_s.
int UI_PARAM__plunge_direction_preview_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
}
