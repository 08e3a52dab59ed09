// The coupled orient angle (attribute 1025, item 8057) and holder angle
// (attribute 1074, item 8095) of turning, grooving and threading tools held
// in a turn holder, and the turn holder items whose changes move them: Use
// Turn Holder (8096), Hand (8099) and Style (8100). Both angles are stored
// in radians in the tool's workspace and shown in degrees in the WCS.
#pragma once

#include "framework/ui_cstd.hpp"
#include "host/toolkit/items.hpp"
#include "param_items/ui_param_item_ops.hpp"

// What the relation between the two angles depends on.
struct UI_CUTTER_holder_relation_s {
  int tool_type = 0;
  int insert_shape = 0;
  int style = 0;        // stored holder style (attribute 1071)
  int hand = 0;         // 0 left, 1 neutral, 2 right
  int position = 1;     // insert position 1 or 2
  double nose_angle = 0.0;  // degrees, turning tools
};

// The orient angle from the holder angle and back, degrees, not normalised.
double UI_CUTTER_orient_from_holder(const UI_CUTTER_holder_relation_s& relation, double holder);
double UI_CUTTER_holder_from_orient(const UI_CUTTER_holder_relation_s& relation, double orient);

// Derive the other angle in a running tool dialog (`shown`) from the values
// the dialog shows now (the tool's where the dialog lacks the item): shown
// in the target item when the dialog holds it and stored in the tool.
// Nothing happens while the tool uses no turn holder.
void UI_CUTTER_update_orient_angle(MT_dialog_s* shown, UI_CSTD_s* dialog);
void UI_CUTTER_update_holder_angle(MT_dialog_s* shown, UI_CSTD_s* dialog);

// Turn holder styles: turning tools store the style letter's place in the
// alphabet (A 0 .. V 21) or 22 "User Defined"; grooving tools 23-26.
constexpr int UI_CUTTER_kUserDefinedStyle = 22;
// The style a turning tool's holder gets for a new insert shape: the style
// itself when the shape's style menu offers it, else the menu's first.
int UI_CUTTER_style_for_shape(int insert_shape, int style);
// A new insert shape in a running turning tool dialog that holds Style
// (8100): a style the shape's menu lacks becomes the menu's first, with a
// warning while the holder is used; the dialog stores it.
void UI_CUTTER_style_follows_shape(MT_dialog_s* shown, UI_CSTD_s* dialog, int insert_shape);
// The hand code (0 left, 1 neutral, 2 right) of a hand menu option for a
// tool of that type, holder style and insert shape.
int UI_CUTTER_hand_of_option(int tool_type, int style, int insert_shape, int option);

// The items of the turning tools (insert and turn holder) keep, first in
// their data, the toolkit index of the entry that holds their value while
// the dialog shows it (-1 when the pass did not build it). The index of an
// item id in the dialog now; -1 when the dialog lacks it or did not build it.
struct UI_CUTTER_turn_item_head_s {
  int toolkit_index;
};
int UI_CUTTER_turn_item_index(UI_CSTD_s* dialog, int item_id);

extern const UI_PARAM_item_ops_s UI_CUTTER_orient_angle_ops;     // 8057
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_angle_ops;     // 8095
extern const UI_PARAM_item_ops_s UI_CUTTER_use_turn_holder_ops;  // 8096
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_hand_ops;      // 8099
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_style_ops;     // 8100
