// The small items of the tool dialog: texts and library references,
// toggles, the insert thickness by code, the groove tip angle, and the tip
// offset and insert length that refresh the display. The tool item table
// (ui_cutter_items.cpp) names, per item id, which of them serves it.
#pragma once

#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param_fwd.hpp"

// Text buffers of the string items (133 characters and the end) and of the
// library references (135 and the end).
constexpr int UI_CUTTER_kStringSize = 134;
constexpr int UI_CUTTER_kTextSize = 136;

// The toggle writer: the logical attribute takes the toggle's value. A value
// equal to the one the tool holds is not written again, and an attribute
// the tool holds no value of stays without one while the toggle shows off
// and the user did not switch it (`touched`): an unchanged OK writes
// nothing; a toggle the user switched stores what it shows, an explicit
// false included.
void UI_CUTTER_write_toggle(ZQS::PARAM& tool, int attribute, int on, bool touched);

// Insert thickness codes 0-13 of item 8070 ("01" to "12", then "??", the
// value the user types): the thickness of a code in the part's units; a
// negative value for "??" and any other code.
constexpr int UI_CUTTER_kTypedThickness = 13;
double UI_CUTTER_thickness_of_code(int code, bool inch_part);

extern const UI_PARAM_item_ops_s UI_CUTTER_string_item_ops;      // 8034, 8042, 8091, 8110, 8114
extern const UI_PARAM_item_ops_s UI_CUTTER_library_text_ops;     // 8109, 8113
extern const UI_PARAM_item_ops_s UI_CUTTER_toggle_item_ops;      // 8054, 8089
extern const UI_PARAM_item_ops_s UI_CUTTER_thickness_code_ops;   // 8070
extern const UI_PARAM_item_ops_s UI_CUTTER_groove_tip_angle_ops; // 8080
extern const UI_PARAM_item_ops_s UI_CUTTER_refreshing_length_ops;  // 8073, 8084
