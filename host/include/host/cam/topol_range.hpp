// The modelling kernel's point-to-body range query over the part's solid
// bodies: the closest point of a body's faces to a point, the distance and
// whether the point lies inside the body. Kernel units are part units times
// the part's kernel scale (PART_ask_ps_scale_factors); the faces are held in
// part units. A face is its surface within its parameter box; a planar
// face's inner loops cut holes in it. Planar faces are measured exactly,
// other surfaces on a 32 by 32 grid of their box.
#pragma once

#include <utility>
#include <vector>

#include "host/geom/math.hpp"
#include "host/geom/part.hpp"

// The range from a point (kernel units) to a body: the distance and closest point (kernel units) and
// whether the point lies inside the body (an odd number of the body's faces
// crossed by a ray from it). Answers 0; 1 (nothing written) for a tag that
// names no body, an occurrence (the kernel knows its prototype), a body
// without faces, or a point that is not finite.
int KJ_TOPOL_range_vector(tag_t body, const double point[3], double* distance, double closest[3], bool* inside);

namespace host::geom {
// A polygon in a planar face's surface frame (x, y).
using FacePolygon = std::vector<std::pair<double, double>>;
// The inner loops of a face as polygons in its surface frame (each edge
// sampled at 8 points); none for a face without inner loops.
std::vector<FacePolygon> face_hole_polygons(const Entity& face);
// Whether (x, y) lies inside the polygon (even-odd rule).
bool inside_polygon(const FacePolygon& polygon, double x, double y);
// The point of a face nearest to `p` (part units) and its distance; the
// largest double (closest untouched) for a tag that names no face.
double face_closest_point(tag_t face, const Vec3& p, Vec3* closest);
}  // namespace host::geom
