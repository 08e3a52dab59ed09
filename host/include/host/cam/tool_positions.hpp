// The CAM core's tool positions for the legacy GOTO and GODLTA insertion:
// coordinate-system transforms, the tool position tangent to one curve or
// to two, the feed-rate record written before a point, and the tool shown
// at a point. Every argument goes by address.
//
// A coordinate system is an origin and a 3 x 3 matrix whose rows are its x,
// y and z axes (absolute). The construction plane of the tangent routines is
// the matrix's x-y plane: the curves are seen along its z axis, and the tool
// lies in that plane, offset from the curve by its radius.
#pragma once

#include "host/cam/work_area.hpp"
#include "host/geom/part.hpp"

// m513: a point given in the coordinate system, in absolute coordinates.
void m513(const double origin[3], const double matrix[9], const double local[3], double absolute[3]);
// m514: an absolute point in the coordinate system.
void m514(const double origin[3], const double matrix[9], const double absolute[3], double local[3]);
// h105: an absolute vector in the axes of the matrix.
void h105(const double vector[3], const double matrix[9], double local[3]);

// The statuses of the tangent routines.
enum TOOL_position_status_t : int {
  TOOL_POSITION_FOUND = 1,
  TOOL_POSITION_NONE = 2,           // no position (or a curve that is no line nor arc)
  TOOL_POSITION_TOO_SMALL = 3,      // the curves lie farther apart than the tool's diameter
  TOOL_POSITION_PERPENDICULAR = 4,  // a curve's plane stands perpendicular to the construction plane
};

// scm501: the centre of a tool of `radius` tangent to a line or an arc (a
// curve entity or an edge) in the construction plane: method 2 at the
// curve's point nearest the reference point, method 3 at the end of the
// curve nearer the reference point. The tool lies on the reference point's
// side of the curve (for an arc: inside when the reference point is inside
// its circle), at the height of the curve's point. An arc must lie in a
// plane parallel to the construction plane. Status as TOOL_position_status_t
// (1, 2 or 4); `point` is absolute and written only on 1.
void scm501(const tag_t* curve, const int* method, const double reference[3], const double* radius,
            const double matrix[9], double point[3], int* status);
// k0570: the centre of a tool of `radius` tangent to two curves (lines
// taken as unbounded, arcs as their whole circles) in the construction
// plane, the one nearest the approximate centre, at the height of the
// first curve (where the tool can slide along both, as between parallel
// lines as far apart as its diameter, the place nearest the centre). Status 1 found (`point` absolute), 2 none, 3 the tool is too
// small to touch both curves, 4 a curve's plane perpendicular to the
// construction plane.
void k0570(const tag_t* first, const tag_t* second, const double centre[3], const double* radius,
           const double matrix[9], double point[3], int* status);

// The undefined feed rate of the legacy modules.
inline constexpr double TOOL_FEED_NONE = -939.0;
// scm505: inserts a feed-rate record "FEDRAT/<value>[,<unit>]" (units 1-4:
// IPM, IPR, MMPM, MMPR; 0 none) at the work file's insertion point when a
// feed rate is set and it or its unit differs from the last one written;
// then the last written values take it and `written` is 1. Otherwise (or
// when the work file refuses the record) nothing changes and `written` is 0.
void scm505(const int* unit, ED_descriptor* descriptor, double position[2], const double* feed_rate,
            const int* feed_unit, double* last_feed_rate, int* last_feed_unit, int* written);

// Shows the tool at a point along an axis (absolute) as a temporary pipe of
// its diameter (`tool_data[0]`) and length (`tool_data[2]`, else five
// diameters, else 1). `tool_data` holds ED_TOOL_VALUES shape values and three
// more; the tool type and the three flag words do not change this drawing.
void tool_ftn_display_at_point_old(const double point[3], const double axis[3], const int* tool_type,
                                   const double tool_data[15], const int* first_flag, const int* second_flag,
                                   const int* third_flag);
