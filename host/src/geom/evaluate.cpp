/*
 * Evaluates curves and inverts points to parameters. A curve is first looked up by tag and copied
 * into an EVAL_curve_s; the calls that take such a record refuse it until that has succeeded. The
 * calls that take a tag prepare a local record themselves, while the face query reads the entity
 * directly. Results go out through pointers, and most calls return 0 for success and 1 for
 * refusal.
 */
#include "host/geom/evaluate.hpp"

#include <algorithm>
#include <cmath>

#include "geom/vector_ops.hpp"
#include "host/geom/math.hpp"

// Clears the flag before the lookup, so a record reused for an unknown tag is refused afterwards
// instead of answering for its previous curve.
int e7009(tag_t entity, EVAL_curve_s* data) {
  if (!data) return 1;
  data->prepared = false;
  const host::geom::Curve* curve = host::geom::find_curve(entity);
  if (!curve) return 1;
  data->curve = *curve;
  data->prepared = true;
  return 0;
}

int e7000(const EVAL_curve_s* data, double parameter, double point[3]) {
  if (!data || !data->prepared || !point) return 1;
  host::geom::Vec3 p = data->curve.evaluate(parameter).point;
  point[0] = p.x;
  point[1] = p.y;
  point[2] = p.z;
  return 0;
}

// The tangent goes out with the length evaluate gives it; em23 is the call that scales it to unit
// length.
int e7001(const EVAL_curve_s* data, double parameter, double derivative[3]) {
  if (!data || !data->prepared || !derivative) return 1;
  data->curve.evaluate(parameter).tangent.to(derivative);
  return 0;
}

// A line's parameter is a fraction of start to end, an arc's an angle in radians. A 10 long line
// from 0.25 to 0.75 gives 5. An unprepared record gives 0, the same as a degenerate curve.
double ev_crv_length(const EVAL_curve_s* data) {
  if (!data || !data->prepared) return 0.0;
  const host::geom::Curve& c = data->curve;
  if (c.kind == host::geom::Curve::Kind::Line) return host::geom::length(c.end - c.start) * std::fabs(c.t1 - c.t0);
  return std::fabs(c.radius) * std::fabs(c.t1 - c.t0);
}

int evcrvp(const EVAL_curve_s* data, double range[2]) {
  if (!data || !data->prepared || !range) return 1;
  range[0] = data->curve.t0;
  range[1] = data->curve.t1;
  return 0;
}

// Steps a signed arc length from base. On a radius of 10, base 0.5, direction -1 and length 2 give
// 0.3. The result is not held to the curve's limits.
int j0032(const EVAL_curve_s* data, double base, int direction, double length, double* parameter) {
  if (!data || !data->prepared || !parameter || (direction != 1 && direction != -1) || !std::isfinite(length) ||
      length < 0.0)
    return 1;
  const host::geom::Curve& c = data->curve;
  // Length per unit of parameter: constant on lines and arcs.
  const double speed = c.kind == host::geom::Curve::Kind::Line ? host::geom::length(c.end - c.start) : std::fabs(c.radius);
  // Written negated so that a NaN speed is refused as well as zero, before the division.
  if (!(speed > 0.0)) return 1;
  *parameter = base + direction * length / speed;
  return 0;
}

// On failure start and end stay untouched, and only status, which may be null, tells the caller.
void em28(const tag_t* curve, double start[3], double end[3], int* status) {
  EVAL_curve_s data;
  const int result = curve && start && end && e7009(*curve, &data) == 0 ? 0 : 1;
  if (result == 0) {
    data.curve.evaluate(data.curve.t0).point.to(start);
    data.curve.evaluate(data.curve.t1).point.to(end);
  }
  if (status) *status = result;
}

// Answers which end the pick is nearer to, measured in parameter: 1 for the t0 end, 2 for the t1
// end or a tie, 0 on failure.
int em21(tag_t curve, const double pick[3], double* parameter) {
  double t = 0.0, limits[2] = {0.0, 0.0};
  if (!pick || EVAL_ask_curve_parameter(curve, pick, &t, limits) != 0) return 0;
  // The inverted parameter may lie beyond the curve; min and max order the bounds because clamp
  // needs low before high.
  t = std::clamp(t, std::min(limits[0], limits[1]), std::max(limits[0], limits[1]));
  if (parameter) *parameter = t;
  return std::abs(t - limits[0]) < std::abs(limits[1] - t) ? 1 : 2;
}

// Each output may be null and is then skipped. Both directions are tangents as evaluated, so the
// one at the end is not reversed.
int em23(const EVAL_curve_s* data, double start[3], double start_direction[3], double end[3],
         double end_direction[3]) {
  if (!data || !data->prepared) return 1;
  const host::geom::CurvePoint a = data->curve.evaluate(data->curve.t0);
  const host::geom::CurvePoint b = data->curve.evaluate(data->curve.t1);
  auto put = [](double* out, const host::geom::Vec3& v) {
    if (!out) return;
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
  };
  put(start, a.point);
  put(start_direction, host::geom::unitise(a.tangent, 1e-12));
  put(end, b.point);
  put(end_direction, host::geom::unitise(b.tangent, 1e-12));
  return 0;
}

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

int EVAL_ask_curve_parameter(tag_t entity, const double point[3], double* parameter, double limits[2]) {
  EVAL_curve_s data;
  if (e7009(entity, &data) != 0 || !point || !parameter || !limits) return 1;
  const host::geom::Curve& c = data.curve;
  const host::geom::Vec3 p = host::geom::Vec3::from(point);
  limits[0] = c.t0;
  limits[1] = c.t1;
  // Projects onto the endless line, unclamped: from (0,0,0) to (10,0,0), the point (4,3,0) gives
  // 40/100 = 0.4. Coincident ends give 0.
  if (c.kind == host::geom::Curve::Kind::Line) {
    const host::geom::Vec3 d = c.end - c.start;
    const double length2 = host::geom::dot(d, d);
    *parameter = length2 > 0.0 ? host::geom::dot(p - c.start, d) / length2 : 0.0;
    return 0;
  }
  const host::geom::Vec3 r = p - c.centre;
  // atan2 answers within -pi to pi, so whole turns are added or removed until the angle lies in
  // the turn starting at t0: with t0 = 0, -1 becomes about 5.283.
  double angle = std::atan2(host::geom::dot(r, c.axis_y), host::geom::dot(r, c.axis_x));
  while (angle < c.t0) angle += kTwoPi;
  while (angle - kTwoPi >= c.t0) angle -= kTwoPi;
  *parameter = angle;
  return 0;
}

// The point is taken into the surface's own axes first. box receives the face's bounds, but uv is
// not clamped to them.
int EVAL_ask_face_parameters(tag_t face, const double point[3], double uv[2], double box[4]) {
  const host::geom::Entity* e = host::geom::find(face);
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_FACE || !point || !uv || !box) return 1;
  const host::geom::Surface& s = e->surface;
  const host::geom::Vec3 local = s.axes.toLocal(host::geom::Vec3::from(point) - s.origin);
  box[0] = s.u0;
  box[1] = s.u1;
  box[2] = s.v0;
  box[3] = s.v1;
  if (s.kind == host::geom::Surface::Kind::Cylinder || s.kind == host::geom::Surface::Kind::Sphere) {
    double angle = std::atan2(local.y, local.x);
    while (angle < s.u0) angle += kTwoPi;
    while (angle - kTwoPi >= s.u0) angle -= kTwoPi;
    uv[0] = angle;
    // A cylinder's height along its axis; a sphere's latitude.
    uv[1] = s.kind == host::geom::Surface::Kind::Cylinder ? local.z : std::atan2(local.z, std::hypot(local.x, local.y));
    return 0;
  }
  // Kinds other than cylinder and sphere use the local x and y as they are, dropping the height
  // above the surface's axes.
  uv[0] = local.x;
  uv[1] = local.y;
  return 0;
}
