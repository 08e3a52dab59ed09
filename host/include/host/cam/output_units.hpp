// Units of CL and NC output: which numbers of a CL record or an NC block
// change with the output's units and by how much, the feed words of each
// unit, and the units an output is written in.
//
// Tool paths hold the work part's units. Output in the other unit converts
// every length: positions, GODLTA steps, arc centres and their offsets from
// the start, radii, feeds per minute and per revolution (a length per
// minute or per revolution), cycle depths, clearances and pecks. Spindle
// speeds (revolutions per minute), dwell times, tool numbers and tool axis
// components do not change.
#pragma once

#include <string>

enum CL_units_t : int { CL_UNITS_MM = 0, CL_UNITS_INCH = 1 };

// What a number of the output stands for.
enum CL_quantity_t : int {
  CL_QUANTITY_POSITION,
  CL_QUANTITY_DELTA,          // a GODLTA step
  CL_QUANTITY_ARC_CENTRE,
  CL_QUANTITY_ARC_OFFSET,     // I, J, K: the centre less the arc's start
  CL_QUANTITY_RADIUS,
  CL_QUANTITY_FEED_PER_MINUTE,
  CL_QUANTITY_FEED_PER_REV,
  CL_QUANTITY_CYCLE_DEPTH,
  CL_QUANTITY_CYCLE_CLEARANCE,  // RAPTO: the rapid plane above the point
  CL_QUANTITY_CYCLE_PECK,
  CL_QUANTITY_SPINDLE_SPEED,
  CL_QUANTITY_DWELL,
  CL_QUANTITY_TOOL_AXIS,
  CL_QUANTITY_COUNT
};

inline constexpr double CL_kMillimetresPerInch = 25.4;

// Whether a quantity is a length (changes with the units).
bool CL_is_length_quantity(CL_quantity_t quantity);
// A value of the quantity given in `from` units, in `to` units.
double CL_convert(CL_quantity_t quantity, double value, int from, int to);
// The feed word of a unit: "MMPM", "IPM" per minute, "MMPR", "IPR" per revolution.
const char* CL_feed_word(int units, bool per_revolution);
// The unit and kind of a feed word; false for a word that is none of the four.
bool CL_read_feed_word(const std::string& word, int* units, bool* per_revolution);
// The units record of a CL source file: "UNITS/MM" or "UNITS/INCHES".
const char* CL_units_record(int units);
// "MM" or "IN", as the output manager's variables give a unit.
const char* CL_unit_text(int units);

// The units of the work part (CL_units_t).
int CL_part_units();
// The units an output is written in: the dialog's choice (SETUP_part_units_e:
// 0 inch, 1 metric), or for 2 (defined by the postprocessor) the unit the
// postprocessor outputs ("IN" or "MM", its "kin_output_unit"), or without
// one the work part's.
int CL_output_units(int setup_units, const std::string& post_unit);
