// The coupled orient angle (attribute 1025, item 8057) and holder angle
// (attribute 1074, item 8095) of turning, grooving and threading tools held
// in a turn holder, and the turn holder items whose changes move them: Use
// Turn Holder (8096), Hand (8099) and Style (8100). Both angles are stored
// in radians in the tool's workspace and shown in degrees in the WCS.
#pragma once

#include <string>

#include "framework/ui_cstd.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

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

// ---- what the holder items show now ---------------------------------------------------
// Each asks the item of the running dialog when the dialog holds it (the
// value the toolkit dialog `shown` shows now, else the item's data) and the
// tool otherwise; answers 0 from the item, 1 from the tool and -1 without a
// dialog.

// Whether the turn holder is used: item 8096, else attribute 1070; true
// without a dialog.
int UI_CUTTER_is_turn_holder_used(UI_CSTD_s* dialog, bool* used, MT_dialog_s* shown = nullptr);
// The insert shape: item 8056, else attribute 1110; 0 without a dialog.
int UI_CUTTER_ask_insert_shape(UI_CSTD_s* dialog, int* shape, MT_dialog_s* shown = nullptr);

// A holder style as the Style menu shows it and as the tool stores it.
struct UI_CUTTER_style_s {
  int menu = 0;
  int style = 0;
};
// Item 8100's data, else attribute 1071 with its menu index for the current
// insert shape; cleared without a dialog.
int UI_CUTTER_ask_current_style(UI_CSTD_s* dialog, UI_CUTTER_style_s* style, MT_dialog_s* shown = nullptr);

// A stored style's place in the Style menu of the insert shape (the four
// grooving entries for grooving tools). A turning style the menu lacks gives
// 0 and, while the holder is used, the warning "Holder style had to be
// modified to match new insert type.".
void UI_CUTTER_style_to_menu(UI_CSTD_s* dialog, int insert_shape, int style, int* menu, MT_dialog_s* shown = nullptr);
// The inverse; an index outside the menu gives the menu's first style.
void UI_CUTTER_menu_to_style(UI_CSTD_s* dialog, int insert_shape, int menu, int* style);

// Hand classes of a stored style: 0 left, neutral and right; 1 left and
// right; 2 neutral only; 3 grooving and threading tools (left and right).
void UI_CUTTER_ask_hand_class(UI_CSTD_s* dialog, int style, int* hand_class, MT_dialog_s* shown = nullptr);
// Stored hand (0 left, 1 neutral, 2 right) to the Hand menu index and back,
// by the hand class of the current style.
void UI_CUTTER_hand_to_menu(UI_CSTD_s* dialog, int hand, int* menu, MT_dialog_s* shown = nullptr);
void UI_CUTTER_menu_to_hand(UI_CSTD_s* dialog, int menu, int* hand, MT_dialog_s* shown = nullptr);
// The Hand menu index after the style moved the hand class from
// `old_class` to `new_class`: left and right survive where the new menu
// offers them; `stored_hand` is the hand the item holds.
int UI_CUTTER_remap_hand(int old_class, int new_class, int menu, int stored_hand);

// The holder angle (item 8095) and orient angle (8057) in radians: the
// value the toolkit dialog shows, else the tool's attribute (1074, 1025) as
// an angle in the work coordinate system.
int UI_CUTTER_ask_holder_angle(UI_CSTD_s* dialog, MT_dialog_s* shown, double* radians);
int UI_CUTTER_ask_orient_angle(UI_CSTD_s* dialog, MT_dialog_s* shown, double* radians);

// Whether the holder items (all but the angles and the toggle) are built
// sensitive: while the holder is used, or when no toggle says otherwise.
bool UI_CUTTER_holder_items_sensitive(UI_CSTD_s* dialog);

// The items of the turning tools (insert and turn holder) keep, first in
// their data, the toolkit index of the entry that holds their value while
// the dialog shows it (-1 when the pass did not build it). The index of an
// item id in the dialog now; -1 when the dialog lacks it or did not build it.
struct UI_CUTTER_turn_item_head_s {
  int toolkit_index;
};
int UI_CUTTER_turn_item_index(UI_CSTD_s* dialog, int item_id);
// Items whose value is one int (Insert Shape, Use Turn Holder) keep it right
// after the head.
struct UI_CUTTER_turn_int_item_s {
  UI_CUTTER_turn_item_head_s head;
  int value;
};

extern const UI_PARAM_item_ops_s UI_CUTTER_orient_angle_ops;     // 8057
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_angle_ops;     // 8095
extern const UI_PARAM_item_ops_s UI_CUTTER_use_turn_holder_ops;  // 8096
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_hand_ops;      // 8099
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_style_ops;     // 8100

// The holder's picture, shank type and dimensions (ui_cutter_turn_holder.cpp).
// A dimension's value as the dialog shows it: the loaded value when it is
// not below minus the length tolerance; else the insert size (attribute 1102
// of a grooving tool, 1022 of a threading tool, 1114 of others) times the
// factor, or the factor itself without an insert size.
double UI_CUTTER_ask_holder_default(UI_CSTD_s* dialog, double factor, double value);
// The picture of the tool's holder by type, stored style (1071), insert
// shape and shank type (1073); "turn_holder_cannot_hold_insert" for a holder
// that cannot take the insert.
std::string UI_CUTTER_ask_holder_bitmap(const ZQS::PARAM* tool);
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_picture_ops;    // 8097
extern const UI_PARAM_item_ops_s UI_CUTTER_shank_type_ops;        // 8098
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_dimension_ops;  // 8101-8105
