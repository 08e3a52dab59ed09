// The Tool Change item (2025) of operation dialogs: what the operation
// outputs at its tool change. Which fields appear depends on the operation's
// machining mode; each optional value is a toggle saying whether the
// operation specifies it and the value in a status item showing whether it
// is inherited. The Machine Control dialog uses the record and the three
// exported functions too. Also the real-with-status write they rely on.
#pragma once

#include <string>

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

constexpr int UI_OPER_ITEM_TOOL_CHANGE = 2025;
constexpr std::size_t UI_OPER_kToolChangeTextSize = 136;

struct UI_OPER_tool_change_data_t {
  int tool_number;
  int tool_number_specified;
  double x_offset;
  int x_offset_specified;
  double y_offset;
  int y_offset_specified;
  double z_offset;
  int z_offset_specified;
  int adjust_register;
  int adjust_register_specified;
  int cutcom_register;
  int cutcom_register_specified;
  int manual_tool_change;
  int holder;
  int holder_specified;
  double angle;
  int angle_specified;
  double radius;
  int radius_specified;
  int head_designation;  // 0 None, 1 Front, 2 Rear, 3 Right, 4 Left, 5 Side, 6 Saddle
  char text[UI_OPER_kToolChangeTextSize];
  int text_specified;
  // The text field's storage while the dialog is up; made by whoever makes
  // the record (null: the field starts empty and still fills `text`).
  std::string* text_field;
};

extern "C" {

// Loads the record from the operation (for a turning operation, after the
// tool took over its first tracking point's register and offsets).
void UI_OPER_get_data_to_dialog(ZQS::PARAM* operation, UI_OPER_tool_change_data_t* data);
// Stores the record into the operation; always 1. Only the rows that differ
// from what the operation holds are written (an unchanged OK writes
// nothing); attributes the operation does not define are never written; an
// unchanged inherited value stays inherited.
int UI_OPER_update_data_from_dialog(ZQS::PARAM* operation, UI_OPER_tool_change_data_t* data);
// Appends the label "Tool change" and the rows of the operation's machining
// mode at `index`; answers the next free index.
int UI_OPER_build_tool_change_dialog(ZQS::PARAM* operation, MT_item_s* items, UI_OPER_tool_change_data_t* data,
                                     int index);

// Writes a real attribute together with its status attribute (the value
// before the status, as the tool-change item passes them). Status 0: when
// the status reads as set (its own value not 0, else the real has a value)
// it is written 2 and then 0, otherwise 0; another status is written as it
// is. The real is written over an own value always, over a value the
// operation has (inherited) only when it differs by more than 1e-10, and
// otherwise only where the operation defines it, a plain real (an angle,
// in radians) as given and a length through the length setter. Attributes
// the operation does not define are never written.
void UI_OPER_set_real_with_status(ZQS::PARAM* operation, int value_attribute, int status_attribute, double value,
                                  int status);

}  // extern "C"

// The item functions of 2025 (activate answers -2).
void* UI_OPER__cre_tool_change(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__mto_tool_change(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__mfr_tool_change(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__bld_tool_change(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__act_tool_change(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
