// Solids of revolution (the part's creation colours are in host/geom/part.hpp).
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"

// Revolves the curves (lines and arcs of the part) about the axis through
// the origin from the start angle to the end angle (degrees, as texts) into
// a new solid body (ENTITY_SOLID, SOLID_BODY) written to `body`. Answers 0;
// 1 for no curves, a tag that is not a line or arc, an angle that is not a
// number or a zero axis (nothing made then).
int SWEEP_PREUFUN_create_revolution(const std::vector<tag_t>& curves, const double origin[3], const double axis[3],
                                    const char* start_angle, const char* end_angle, tag_t* body);

// The displayed colour (1-216) closest to the colour index.
int DISP_ask_closest_color(int color);

namespace host::geom {
// What a solid of revolution was made from.
struct Revolution {
  std::vector<int> profile_types;  // the curves' entity types, in order
  Vec3 origin, axis;
  double start_angle = 0.0, end_angle = 0.0;
};
const Revolution* find_revolution(tag_t body);  // null for other tags
}  // namespace host::geom
