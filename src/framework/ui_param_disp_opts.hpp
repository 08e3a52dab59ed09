// Display and colour options of operations: the display parameter objects of
// an operation copied into a plain record for the dialogs and written back
// only where they changed, and the path colours per feed with their dialog.
#pragma once

#include "host/cam/param_fwd.hpp"

constexpr int UI_PARAM_kColourSlots = 11;
// The record keeps room for fifteen colours, as the colour dialog edits them;
// slots 0 to 10 are used.
constexpr int UI_PARAM_kColourArraySize = 15;
constexpr int UI_PARAM_kPatternNameSize = 260;

struct UI_PARAM_disp_opts_s {
  double tool_embedded = 0.0;           // per cent
  double normal_axis[3] = {0, 0, 0};    // I, J, K in work coordinates
  double pattern_delta[3] = {0, 0, 0};  // X, Y, Z
  int display_speed = 0;                // 1 to 10
  int tool_display = 0;
  int tool_display_frequency = 0;
  int path_normal = 0;                  // 0 tool axis, 1 the I, J, K axis
  int paint_feeds = 0;
  int paint_arrows = 0;
  int paint_line_numbers = 0;
  int path_display = 0;
  int pattern_display = 0;
  int pattern_frequency = 0;
  int colours[UI_PARAM_kColourArraySize] = {};
  int operation_type = 0;
  int process_display = 0;              // attribute 307
  int display_ipw = 0;                  // attribute 325
  int pause_after_display = 0;          // attribute 308
  int refresh_before_display = 0;       // attribute 309
  int tool_display_on_off = 0;          // the tool display is a switch
  unsigned char process_display_flag = 0;
  int pattern_name_length = 0;
  char pattern_name[UI_PARAM_kPatternNameSize] = {};
  int suppress_path_display = 0;
};

// Colour slots of the record and the colour editor, and the operation's colour indexes.
int UI_PARAM_colour_index_of_slot(int slot);
int UI_PARAM_colour_slot_of_index(int colour_index);  // -1 for an index without a slot

void UI_PARAM_load_disp_opts(UI_PARAM_disp_opts_s* opts, const ZQS::PARAM* operation);
void UI_PARAM_unload_disp_opts(const UI_PARAM_disp_opts_s* opts, ZQS::PARAM* operation);
void UI_PARAM_load_color_opts(const ZQS::PARAM* object, int colours[UI_PARAM_kColourSlots]);
void UI_PARAM_unload_color_opts(ZQS::PARAM* object, const int colours[UI_PARAM_kColourSlots]);
// The path colours dialog over the object's colours: 1 Back, 2 Cancel, 3 OK (colours written).
int UI_PARAM_edit_color_opts(ZQS::PARAM* object);

// The "Path Display Colors" dialog edits the record's colours.
constexpr int CUI_kColourArraySize = UI_PARAM_kColourArraySize;

// One colour per active feed (bit f of the mask) in the slot of its colour
// index, and "Set All To:". Answers 1 Back, 2 Cancel, 3 OK; only OK copies the
// edited colours back.
int cui_color_disp_opts(int colours[CUI_kColourArraySize], const int* mask);
