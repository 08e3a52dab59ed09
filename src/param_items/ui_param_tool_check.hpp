// Tool check and output items of parameter dialogs. Output Data (4143)
// decides whether contact or tracking data are output; it and Tracking Point
// (4177) follow the cutter compensation chosen in the operation dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"
#include "operation/ui_oper_cutcom_items.hpp"

constexpr int UI_PARAM_ITEM_OUTPUT_DATA = 4143;
constexpr int UI_PARAM_ITEM_TRACKING_POINT = 4177;

struct UI_PARAM_item_ops_s;

// Output Data (4143): int 2401, 1 = output contact/tracking data.
struct UI_PARAM_output_data_s {
  int value;
  UI_CSTD_s* dialog;  // stored by the build
};

// Tracking Point (4177): int 2402 (a tracking point is used), tag list 1061
// (the chosen points). Option 0 is "Contact Point", option i the tool's
// tracking point i.
struct UI_PARAM_tracking_point_s {
  unsigned char has_tool = 0;
  std::vector<std::uint32_t> tags;
  std::vector<std::string> options;
  std::vector<unsigned char> on_centreline;  // entry 0 ("Contact Point") is 0
  int stored_mode = 0;
  int selected = 0;
  unsigned char replaced = 0;  // the stored point is missing: "Contact Point" shown
  int menu_index = 0;
  UI_CSTD_s* dialog = nullptr;
};

// Round Point Output (4186): int 5761 round on, int 5762 the decimal
// exponent of the rounding step (option k of the menu stands for 3 - k).
struct UI_PARAM_round_point_s {
  int on;
  int option;
  int toggle_index;
  int menu_index;
};

// Minimum Tool Length (4181): int 5708 report the shortest tool, length 5709.
constexpr std::size_t UI_PARAM_kMinToolLengthTextSize = 133;
struct UI_PARAM_min_tool_length_s {
  double length;
  int report;
  int toggle_index;
  int label_index;
  UI_CSTD_s* dialog;
  char text[UI_PARAM_kMinToolLengthTextSize];
};

// Valid Flute Tool Length (4172): logicals 5220, 5221, 5230, written as the
// toggles change.
struct UI_PARAM_flute_tool_length_s {
  int flute;
  int tool_length;
  int query;
  UI_CSTD_s* dialog;
  int first_index;  // toolkit index of the first toggle
};

// Oversize Tool (4162): logical 1822 allow, length 1823 percent of the tool.
struct UI_PARAM_oversize_tool_s {
  int field_index;
  int allow;
  double percent;
  UI_CSTD_s* dialog;
};

// A value rounded to n decimals, halves away from zero (left as it is when
// it does not fit into a 64-bit integer once scaled).
double UI_PARAM_round_to_decimals(double value, int decimals);
// The Minimum Tool Length text: "Length: Unknown" unless the length is
// known and not zero; 3 decimals in a 12-wide field in an inch part, else 2
// decimals in a 10-wide field.
void UI_PARAM_min_tool_length_text(bool known, double length, int units, char* text, std::size_t size);

// Contact data output is on: the Output Data toggle's toolkit value with a
// handle, its item value without one, int 2401 when the dialog lists no 4143.
bool UI_PARAM_contact_output_is_on(MT_dialog_s* handle, UI_CSTD_s* dialog);

extern "C" {
// Output Data is sensitive only while the cutcom status is 0 or 1.
void UI_PARAM_update_contact_contour_sens(MT_dialog_s* handle, UI_CSTD_s* dialog);
// Tracking Point is sensitive only while the cutcom status is 0 or 1 and
// contact data output is on.
void UI_PARAM_update_tracking_point_sens(MT_dialog_s* handle, UI_CSTD_s* dialog);
}

// The operations of the items of this module; null for other ids.
const UI_PARAM_item_ops_s* UI_PARAM_find_tool_check_item(int item_id);
