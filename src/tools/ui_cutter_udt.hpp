// The profile of a user-defined milling tool (item 8116 "UD Tool Params"):
// a chain of segments drawn from the tool tip upward, each a line of length
// L leaving the previous segment's end at the start angle A (degrees, 0 to
// 180), optionally followed by an arc of radius R and signed sweep S
// (degrees; 0: no arc). The item lists the segments, edits one in four
// fields and adds, modifies and deletes them, each change checked against
// the profile's rules and written to the tool at once (attributes 6000-6004).
#pragma once

#include "framework/ui_cstd.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

namespace ZQS {
class EASYTL_app;
}

constexpr int UI_CUTTER_kMaxSegments = 50;

struct UI_CUTTER_udt_row_s {
  int number;  // shown in the list's first column, 1 to count in list order
  int handle;  // the list row's key
  double length, angle, radius, sweep;
  double end_x, end_y;
};

struct UI_CUTTER_udt_data_s {
  int count;
  // The segments as exchanged with the tool (angles in degrees).
  double lengths[UI_CUTTER_kMaxSegments];
  double angles[UI_CUTTER_kMaxSegments];
  double radii[UI_CUTTER_kMaxSegments];
  double sweeps[UI_CUTTER_kMaxSegments];
  int handles[UI_CUTTER_kMaxSegments];
  UI_CUTTER_udt_row_s rows[UI_CUTTER_kMaxSegments];
  double edit[4];  // L, A, R, S of the four value fields
  int list_index;
  int field_index;  // the first of the four value fields
  int buttons_index;
  int current;  // handle of the selected segment; 0 none
  ZQS::PARAM* tool;
  MT_dialog_s* shown;
  ZQS::EASYTL_app* app;
};

// Check codes of a segment: 0 sound; 1 bad length, 2 bad radius, 3 to 5 a
// reversal, 6 a line and 7 an arc across the centre line, 8 a chain that a
// Modify or Delete spoils, 9 no room for another segment.
enum UI_CUTTER_udt_code_t : int {
  UI_CUTTER_UDT_OK = 0,
  UI_CUTTER_UDT_BAD_LENGTH = 1,
  UI_CUTTER_UDT_BAD_RADIUS = 2,
  UI_CUTTER_UDT_BAD_ANGLE = 3,
  UI_CUTTER_UDT_BAD_SWEEP = 4,
  UI_CUTTER_UDT_REVERSAL = 5,
  UI_CUTTER_UDT_LINE_CROSSES = 6,
  UI_CUTTER_UDT_ARC_CROSSES = 7,
  UI_CUTTER_UDT_BAD_CHAIN = 8,
  UI_CUTTER_UDT_FULL = 9,
};

// The geometric check of one segment starting at `start`: 0, 5, 6 or 7
// (8 in place of 6 and 7 when `chain`). `end` (may be null) takes the
// segment's end point.
int UI_CUTTER_udt_check_segment(const double start[2], double length, double angle, double radius, double sweep,
                                bool chain, double end[2]);
// The checks of values before Add (row = count) or Modify (the row edited):
// 1 to 4 for values out of range, then the segment check from the row's start.
int UI_CUTTER_udt_check_values(const UI_CUTTER_udt_data_s& data, int row, const double values[4]);
// Shows the message of a check code: an error dialog with one button.
void UI_CUTTER_udt_message(int code);

// The five item functions of 8116 and the writer of the chain into the tool.
void* UI_CUTTER__cre_udtseg(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_CUTTER__mto_udtseg(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_CUTTER__mfr_udtseg(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_CUTTER__bld_udtseg(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// Writes the rows into the tool: 6000 the count, 6001 and 6003 the lengths
// and radii, 6002 and 6004 the angles and sweeps in radians. Values the tool
// holds already are not written again.
void UI_CUTTER_udt_store(UI_CUTTER_udt_data_s* data);

extern const UI_PARAM_item_ops_s UI_CUTTER_udt_section_ops;  // 8116
