// Temporary display of tool paths: a path drawn motion by motion between
// DSS_TEMP_begin and DSS_TEMP_end, with arcs in a line font and helices.
#pragma once

#include "host/geom/display.hpp"

// Opens the temporary display for a series of shapes; false when it cannot
// begin (a series is already open). Every successful begin is ended by DSS_TEMP_end.
bool DSS_TEMP_begin();
void DSS_TEMP_end();
bool DSS_TEMP_is_begun();

// An arc as DSS_TEMP_display_arc draws it, in the attributes' view, colour and font.
void DSS_TEMP_display_arc_attrib(const DSS_TEMP_attrib_s& attrib, const double center[3], const double matrix[9],
                                 double radius, double start_angle, double end_angle);

// A helix from `start` about the axis through `centre` (along `axis`, made
// unit) ending at `end`: drawn as a polyline of `steps_per_turn` points a
// turn, starting exactly at `start` and ending exactly at `end`. Clockwise
// helices turn about the reversed axis.
void MF_display_helix(const DSS_TEMP_attrib_s& attrib, const double start[3], const double end[3],
                      const double centre[3], const double axis[3], bool clockwise);

namespace host::geom {
// Host side: a begin that fails until the next one (the display is busy).
void fail_next_temp_begin();
}  // namespace host::geom
