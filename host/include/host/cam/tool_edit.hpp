// What the tool dialog's items ask of the core's tool (a CUTTER, a PARAM of
// class CAM_CLASS_CUTTER): changing its subtype, validating its values with
// the codes and texts of the core's messages, the turning message of a code,
// the tracking-point display flag and the tool's own display.
#pragma once

#include "host/cam/param_fwd.hpp"

// Tool types of the core (PARAM::tool_type).
enum CUTTER_type_t : int {
  CUTTER_TYPE_MILL = 1,
  CUTTER_TYPE_DRILL = 2,
  CUTTER_TYPE_TURN = 3,
  CUTTER_TYPE_GROOVE = 4,
  CUTTER_TYPE_THREAD = 5,
  CUTTER_TYPE_FORM_TURN = 9,
};

// Makes the tool's subtype the given one (recorded in the undo log).
// Nothing for null.
void CUTTER_set_subtype(ZQS::PARAM* tool, int subtype);

// Validation codes: 0 when the tool's values make a tool; above 0 the first
// fault found. Milling and drilling tools check their diameter, corner
// radius and flute length, turning tools (types 3, 4, 5, 9) their insert.
enum CUTTER_validate_code_t : int {
  CUTTER_VALID = 0,
  CUTTER_BAD_DIAMETER = 1,       // diameter not above zero
  CUTTER_BAD_LOWER_RADIUS = 2,   // lower radius above half the diameter
  CUTTER_BAD_FLUTE_LENGTH = 3,   // flute length above the length
  CUTTER_BAD_INSERT_LENGTH = 21, // turning insert length below zero
};
int CUTTER_validate(const ZQS::PARAM* tool);
// The core's legacy message text of a validation code ("" for 0; a text
// naming the code for one the table does not hold).
const char* um025e(int code);
// Shows the turning message of a validation code: an error dialog titled
// "Turning Tool" with the code's text.
void CUTTER_turn_error_message(int code);

// The tracking-point display flag of the tool (1 by default: its tracking
// points are shown with it).
void CUTTER_set_tracking_point_display(ZQS::PARAM* tool, int flag);
int CUTTER_ask_tracking_point_display(const ZQS::PARAM* tool);
// The tool displays itself in the graphics window (mode 0: as the core
// draws tools); recorded in the display log as the tool's object shown.
void CUTTER_display(ZQS::PARAM* tool, int mode);
