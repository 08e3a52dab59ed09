// The LOP dialog class UI_LOP over UI_OPER: four items for the operation
// dialogs derived from it (corner control, tolerances, cutter clearance
// angles, delay) and an after-OK step that marks every instance for
// regeneration and accepts a path generated in the dialog. Derived classes
// of other libraries give the item lists and load and store the items'
// values; this class only builds the items and keeps their toolkit state.
#pragma once

#include "operation/ui_oper.hpp"

constexpr int UI_LOP_kClassNumber = 99;

enum UI_LOP_item_t : int {
  UI_LOP_ITEM_CORNER_CONTROL = 3000,
  UI_LOP_ITEM_TOLERANCES = 3001,
  UI_LOP_ITEM_CLEARANCE_ANGLES = 3002,
  UI_LOP_ITEM_DELAY = 3003,
};

using UI_LOP_descriptor_s = DescriptorTable<UI_OPER_kEntries>;

enum UI_LOP_corner_t : int { UI_LOP_ROLL_SHARP = 0, UI_LOP_CLEAR = 1, UI_LOP_ROUND = 2, UI_LOP_BREAK = 3 };
struct UI_LOP_corner_data_s {
  int value_index;
  int option;
  int previous_option;
  double round_radius;
  double break_distance;
  double shown_value;
};

struct UI_LOP_tolerances_data_s {
  double intol;
  double outtol;
};

enum UI_LOP_angle_choice_t : int { UI_LOP_ANGLE_AUTOMATIC = 0, UI_LOP_ANGLE_CUSTOM = 1 };
struct UI_LOP_clearance_data_s {
  double lead_angle;
  double heel_angle;
  int lead_choice;
  int heel_choice;
  int lead_choice_index;
  int heel_choice_index;
};

enum UI_LOP_delay_t : int { UI_LOP_DELAY_SECONDS = 0, UI_LOP_DELAY_REVOLUTIONS = 1 };
struct UI_LOP_delay_data_s {
  int value_index;
  int option;
  int previous_option;
  double seconds;
  double revolutions;
  double shown_value;
};

extern "C" void UI_LOP_init_class();
extern "C" UI_LOP_descriptor_s* UI_LOP_ask_descriptor();
