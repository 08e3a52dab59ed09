// Turning checks of the legacy modules: a clearance line fitted to a picked
// line, and the check of packed pass data. Every argument goes by address.
//
// The spindle lies along a machine axis that campe's spindle orientation
// selects: machine Y for 1, machine X for any other value. Directions are
// compared in machine coordinates (host/legacy/displays.hpp maps them).
#pragma once

#include <vector>

#include "host/geom/part.hpp"

// Statuses of um302y.
enum LEGACY_clearance_fit_t : int {
  LEGACY_CLEARANCE_FITTED = 0,
  // The line is not perpendicular (kind 1) or parallel (other kinds) to the
  // spindle axis.
  LEGACY_CLEARANCE_WRONG_DIRECTION = 1,
  // The tag names no line, or a line of no length.
  LEGACY_CLEARANCE_NO_LINE = 2,
};

// Fits a clearance line to a picked line. Kind 1 (an axial clearance) needs
// a line perpendicular to the spindle axis, any other kind (a radial one) a
// line parallel to it, each within LEGACY_CLEARANCE_ANGLE radians. When it
// fits, the first three values of `line` take the picked line's start point
// (absolute) and the fourth, the offset, stays; otherwise `line` stays.
inline constexpr double LEGACY_CLEARANCE_ANGLE = 1e-6;
void um302y(const tag_t* tag, const int* kind, int* status, double line[4]);

// Statuses of um3081, checked in this order.
enum LEGACY_pass_data_t : int {
  LEGACY_PASS_DATA_SOUND = 0,
  LEGACY_PASS_DATA_ALL_ZERO = 1,     // every value 0 (or no pair at all)
  LEGACY_PASS_DATA_NEGATIVE = 2,     // a negative value, or one that is not a number
  LEGACY_PASS_DATA_ZERO_COUNT = 3,   // a pair with a count of 0 but a depth
  LEGACY_PASS_DATA_NOT_PACKED = 4,   // a pair in use after an empty one
};

// Checks packed pass data: `pairs` pairs of a count (passes or moves) and a
// depth or increment, the pairs in use first, the rest all zero. A null
// `data` or a count below 1 holds no pair.
void um3081(const double* data, const int* pairs, int* status);

// The core's automatic cutter clearance angles of the current turning tool,
// in degrees: ml106a the lead angle, ml106 the heel angle. Host side: the
// values they answer (5 and 3 until set).
double ml106a();
double ml106();
namespace host::legacy {
void set_automatic_clearance_angles(double lead, double heel);
}  // namespace host::legacy

// Sets up the turning environment for the spindle axis (0 machine X, 1
// machine Y; any other value counts as 0) with a mode (1: the machine's
// displays follow at once). Host side: the calls made, oldest first.
void et0174(const int* spindle_axis, const int* mode);
namespace host::legacy {
struct SpindleSetup {
  int spindle_axis = 0;
  int mode = 0;
};
const std::vector<SpindleSetup>& spindle_setups();
}  // namespace host::legacy
