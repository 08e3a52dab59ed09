// Legacy displays: highlighting, blanking, temporary markers, lines, texts,
// vectors and planes, and the coordinate maps of the older modules. They
// draw through the host's display (host/geom/display.hpp), whose log and
// temporary-display list record every call for tests.
//
// Colour -1 is the display's default colour. View -1 is every view; any
// other view value is the work view. Every argument goes by address.
#pragma once

#include "host/geom/math.hpp"
#include "host/geom/part.hpp"

// Highlights (gt311) or unhighlights (gt310) an object; tag 0 does nothing.
void gt310(const tag_t* tag);
void gt311(const tag_t* tag);
// Ends a selection: every object still highlighted through gt311 or the
// class selection (b108) is unhighlighted.
void gt319();
// Takes an object out of the display (blank) / puts objects back.
void gt314(const tag_t* tag);
void gt315(const int* count, const tag_t* tags);
// Puts one object back in the display (null or 0: nothing).
void gt315s(const tag_t* tag);
// Shows an object in the display (the colour and the three words are passed on).
void gt573e(const int* color, const tag_t* tag, const int* first, const int* second, const int* third);

// Temporary display.
// A marker of a kind at a point.
void gt502(const int* color, const double point[3], const int* kind, const int* view);
// A line: `segment` holds its start and end (six values).
void gt503(const int* color, const double segment[6], const int* font, const int* width, const int* view);
// A text of `length` characters (at most; it stops at a NUL) in characters
// of `size`. A negative length draws an empty text.
void gt523(const int* color, const double point[3], const char* text, const int* length, const double* size);
// A plane through a point; `matrix` rows are its x, y and normal directions.
void gt546(const int* color, const double point[3], const double matrix[9]);
// A vector drawn at a point: an arrow of the temporary display (cone-head
// kind LEGACY_ARROW_KIND) that stays until erased.
inline constexpr int LEGACY_ARROW_KIND = 601;
void b601(const double point[3], const double vector[3]);
// Erases the arrow b601 drew at that point along that vector (nothing when none is shown).
void b609(const double point[3], const double vector[3]);
// Takes the temporary display away (in every view, whatever the view given).
void gt331(const int* view);
// The same; with `option` 1 the display is also drawn again.
void gt554(const int* option);

// Coordinate maps. map02: absolute to the active view (x, y on the screen).
void map02(const double absolute[3], double view[3]);
// Absolute to work coordinates: points (mappaw) and vectors (mapvaw).
void mappaw(const double absolute[3], double work[3]);
void mapvaw(const double absolute[3], double work[3]);
// Absolute and machine coordinates: points both ways, vectors machine to absolute.
void mappam(const double absolute[3], double machine[3]);
void mappma(const double machine[3], double absolute[3]);
void mapvma(const double machine[3], double absolute[3]);
// The older modules' form of an orientation (h110): they keep a 3 x 3
// matrix column by column, so the axes given as rows (x, y, z) become its
// columns. `legacy` may be `matrix` itself.
void h110(const double matrix[9], double legacy[9]);

namespace host {
// Host side: the machine coordinate system (absolute origin and axes; the
// absolute system until set).
void set_legacy_machine_frame(const geom::Wcs& frame);
const geom::Wcs& legacy_machine_frame();
}  // namespace host

// The view clipper: the part of the unbounded line through `point` along
// `direction` (absolute) that the active view shows. The view shows a
// rectangle of LEGACY_VIEW_HALF_WIDTH by LEGACY_VIEW_HALF_HEIGHT screen units
// either side of its centre (the absolute origin as map02 maps it), each unit
// the view's scale; without an active view, that rectangle of the absolute
// XY plane at scale 1. `status` 1: the line crosses the rectangle and
// `segment` holds the visible part (start, then end, in the order of the
// direction). 0: it misses it, runs along the view direction, or a value is
// not a number; `segment` stays.
inline constexpr double LEGACY_VIEW_HALF_WIDTH = 10.0;
inline constexpr double LEGACY_VIEW_HALF_HEIGHT = 7.5;
void k0314(const double point[3], const double direction[3], double segment[6], int* status);
