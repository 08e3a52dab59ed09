#include "host/cam/topol_range.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "geom/vector_ops.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/geom/occurrence.hpp"

namespace host::geom {

namespace {

const Entity* range_face(tag_t face) {
  const Entity* e = find(face);
  return e && e->type == ENTITY_SOLID && e->subtype == SOLID_FACE ? e : nullptr;
}

// The point of segment a-b nearest (x, y), and its squared distance.
double range_segment_closest(const std::pair<double, double>& a, const std::pair<double, double>& b, double x,
                             double y, double* cx, double* cy) {
  const double dx = b.first - a.first, dy = b.second - a.second;
  const double len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((x - a.first) * dx + (y - a.second) * dy) / len2, 0.0, 1.0) : 0.0;
  *cx = a.first + t * dx;
  *cy = a.second + t * dy;
  return (*cx - x) * (*cx - x) + (*cy - y) * (*cy - y);
}

// The squared distance from (x, y) to the polygon's outline and the point
// of it nearest.
double range_outline_closest(const FacePolygon& polygon, double x, double y, double* cx, double* cy) {
  double best = std::numeric_limits<double>::max();
  for (std::size_t a = 0, b = polygon.size() - 1; a < polygon.size(); b = a++) {
    double px = 0, py = 0;
    const double d = range_segment_closest(polygon[b], polygon[a], x, y, &px, &py);
    if (d < best) best = d, *cx = px, *cy = py;
  }
  return best;
}

Vec3 range_plane_normal(const Surface& s) { return cross(s.axes.x, s.axes.y); }

// Whether the ray p + s d (s > 0) crosses the face: 1 crosses, 0 misses,
// -1 passes too near the face's outline (box or holes) or lies in its plane
// to say (another ray is asked). Adds the crossings of a curved face.
int range_ray_crossings(const Entity& face, const Vec3& p, const Vec3& d, double near) {
  const Surface& s = face.surface;
  if (s.kind != Surface::Kind::Plane) {
    SurfaceHit hits[8];
    const int n = intersect_line(s, p, d, hits, 8);
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
      if (hits[i].s <= near) continue;
      const double ru = std::min(std::fabs(hits[i].u - s.u0), std::fabs(hits[i].u - s.u1));
      const double rv = std::min(std::fabs(hits[i].v - s.v0), std::fabs(hits[i].v - s.v1));
      if (std::min(ru, rv) < near) return -1;
      ++crossings;
    }
    return crossings;
  }
  const Vec3 normal = range_plane_normal(s);
  const double along = dot(d, normal);
  const double offset = dot(s.origin - p, normal);
  const double ulo = std::min(s.u0, s.u1), uhi = std::max(s.u0, s.u1);
  const double vlo = std::min(s.v0, s.v1), vhi = std::max(s.v0, s.v1);
  auto off_face = [&](const Vec3& local) {
    return local.x < ulo - near || local.x > uhi + near || local.y < vlo - near || local.y > vhi + near;
  };
  // A point in the face's plane: off the face no ray from it crosses it.
  if (std::fabs(offset) < near) return off_face(s.axes.toLocal(p - s.origin)) ? 0 : -1;
  if (std::fabs(along) < 1e-12) return 0;
  const double t = offset / along;
  if (t <= 0) return 0;
  const Vec3 local = s.axes.toLocal(p + d * t - s.origin);
  if (off_face(local)) return 0;
  if (local.x < ulo + near || local.x > uhi - near || local.y < vlo + near || local.y > vhi - near) return -1;
  for (const FacePolygon& hole : face_hole_polygons(face)) {
    if (hole.size() < 3) continue;
    double cx = 0, cy = 0;
    if (range_outline_closest(hole, local.x, local.y, &cx, &cy) < near * near) return -1;
    if (inside_polygon(hole, local.x, local.y)) return 0;
  }
  return 1;
}

}  // namespace

std::vector<FacePolygon> face_hole_polygons(const Entity& face) {
  std::vector<FacePolygon> holes;
  const Surface& surface = face.surface;
  auto far2 = [](const std::pair<double, double>& a, const std::pair<double, double>& b) {
    return (a.first - b.first) * (a.first - b.first) + (a.second - b.second) * (a.second - b.second);
  };
  for (std::size_t l = 1; l < face.loops.size(); ++l) {
    // Each edge sampled at 9 points from its start to its end, then every
    // edge turned to run on from the one before (a loop may use an edge
    // against its curve's direction).
    std::vector<FacePolygon> runs;
    for (const tag_t edge : face.loops[l]) {
      const Entity* e = find(edge);
      if (!e) continue;
      FacePolygon run;
      for (int k = 0; k <= 8; ++k) {
        const double t = e->curve.t0 + (e->curve.t1 - e->curve.t0) * k / 8.0;
        const Vec3 local = surface.axes.toLocal(e->curve.evaluate(t).point - surface.origin);
        run.emplace_back(local.x, local.y);
      }
      runs.push_back(std::move(run));
    }
    if (runs.size() >= 2) {
      const FacePolygon& next = runs[1];
      const double at_end = std::min(far2(runs[0].back(), next.front()), far2(runs[0].back(), next.back()));
      const double at_start = std::min(far2(runs[0].front(), next.front()), far2(runs[0].front(), next.back()));
      if (at_start < at_end) std::reverse(runs[0].begin(), runs[0].end());
    }
    FacePolygon polygon;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      if (r > 0 && far2(runs[r - 1].back(), runs[r].back()) < far2(runs[r - 1].back(), runs[r].front()))
        std::reverse(runs[r].begin(), runs[r].end());
      polygon.insert(polygon.end(), runs[r].begin(), runs[r].end() - 1);  // the end starts the next
    }
    if (polygon.size() >= 3) holes.push_back(std::move(polygon));
  }
  return holes;
}

bool inside_polygon(const FacePolygon& polygon, double x, double y) {
  bool in = false;
  if (polygon.empty()) return in;
  for (std::size_t a = 0, b = polygon.size() - 1; a < polygon.size(); b = a++) {
    const auto [xa, ya] = polygon[a];
    const auto [xb, yb] = polygon[b];
    if ((ya > y) != (yb > y) && x < xa + (y - ya) * (xb - xa) / (yb - ya)) in = !in;
  }
  return in;
}

double face_closest_point(tag_t face, const Vec3& p, Vec3* closest) {
  const Entity* e = range_face(face);
  if (!e) return std::numeric_limits<double>::max();
  const Surface& s = e->surface;
  Vec3 best_point;
  if (s.kind == Surface::Kind::Plane) {
    // The foot of the point, held in the box; a foot in a hole moves to the
    // nearest point of the hole's outline.
    const Vec3 local = p - s.origin;
    double u = std::clamp(dot(local, s.axes.x), std::min(s.u0, s.u1), std::max(s.u0, s.u1));
    double v = std::clamp(dot(local, s.axes.y), std::min(s.v0, s.v1), std::max(s.v0, s.v1));
    for (const FacePolygon& hole : face_hole_polygons(*e))
      if (inside_polygon(hole, u, v)) {
        double cu = u, cv = v;
        range_outline_closest(hole, u, v, &cu, &cv);
        u = cu, v = cv;
        break;
      }
    best_point = s.evaluate(u, v).point;
  } else {
    constexpr int kGrid = 32;
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i <= kGrid; ++i)
      for (int j = 0; j <= kGrid; ++j) {
        const Vec3 q = s.evaluateRemapped(double(i) / kGrid, double(j) / kGrid).point;
        if (const double d = distance2(q, p); d < best) best = d, best_point = q;
      }
  }
  if (closest) *closest = best_point;
  return std::sqrt(distance2(best_point, p));
}

}  // namespace host::geom

int KJ_TOPOL_range_vector(tag_t body, const double point[3], double* distance, double closest[3], bool* inside) {
  using host::geom::Vec3;
  if (!point || !std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) return 1;
  // The kernel knows bodies, not occurrences (the caller asks the prototype).
  if (OCC_is_occurrence_p(body)) return 1;
  const host::geom::Entity* e = host::geom::find(body);
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_BODY) return 1;
  const std::vector<tag_t> faces = KJ_BODY_ask_faces(body);
  if (faces.empty()) return 1;
  double to_part = 1.0, to_kernel = 1.0;
  PART_ask_ps_scale_factors(body, &to_part, &to_kernel);
  const Vec3 p = Vec3::from(point) * to_part;
  double best = std::numeric_limits<double>::max();
  Vec3 best_point;
  for (const tag_t face : faces) {
    Vec3 q;
    if (const double d = host::geom::face_closest_point(face, p, &q); d < best) best = d, best_point = q;
  }
  if (best == std::numeric_limits<double>::max()) return 1;
  // Inside: an odd number of crossings along a ray; a ray that grazes an
  // outline gives way to the next direction.
  // Directions of no rational slope, so that grid points seldom aim at an
  // edge or corner.
  static const std::array<Vec3, 4> kRays = [] {
    std::array<Vec3, 4> rays = {Vec3{0.3141592653589793, 0.5772156649015329, 0.7071067811865476},
                                Vec3{-0.6931471805599453, 0.2718281828459045, 0.6180339887498949},
                                Vec3{0.4142135623730950, -0.8660254037844386, 0.3010299956639812},
                                Vec3{-0.2236067977499790, -0.3819660112501051, -0.8967971391518474}};
    for (Vec3& ray : rays) ray = ray * (1.0 / host::geom::length(ray));
    return rays;
  }();
  constexpr double kNear = 1e-7;
  int crossings = 0;
  for (std::size_t r = 0; r < kRays.size(); ++r) {
    const bool last = r + 1 == kRays.size();
    crossings = 0;
    bool clear = true;
    for (const tag_t face : faces) {
      const int n = host::geom::range_ray_crossings(*host::geom::find(face), p, kRays[r], kNear);
      if (n < 0 && !last) {
        clear = false;
        break;
      }
      crossings += n < 0 ? 1 : n;  // the last ray counts a grazing hit
    }
    if (clear) break;
  }
  if (distance) *distance = best * to_kernel;
  if (closest) (best_point * to_kernel).to(closest);
  if (inside) *inside = best > kNear && crossings % 2 == 1;
  return 0;
}
