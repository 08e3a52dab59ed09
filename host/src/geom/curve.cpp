/*
 * Evaluates lines, arcs and simple surfaces with their first derivatives, and finds where they
 * meet or come closest to a straight line through `p` along `d`. The factory functions set the
 * shape and its parameter range, and evaluate() turns parameters into a point and tangents. For
 * arcs and surfaces the searches sample the shape first and then refine with Newton steps, since
 * such steps only lead to a solution near their start. A straight curve is solved directly.
 * Nothing is kept between calls.
 */
#include "host/geom/curve.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geom/vector_ops.hpp"

namespace host::geom {
namespace {

constexpr double kPi = std::numbers::pi;
// Bounds each refinement loop, so a start that doesn't converge still ends.
constexpr int kNewtonSteps = 30;
// Compared with a squared length, so it stands for a gap of 1e-7.
constexpr double kConverged = 1e-14;

// Solves the 2x2 system [a b; c d] x = r; false when singular.
bool solve2(double a, double b, double c, double d, double r0, double r1, double& x0, double& x1) {
  // Cramer's rule: for rows (2, 1) and (1, 3) with right side (5, 10), det is 5, x0 is (15 - 10) /
  // 5 = 1 and x1 is (20 - 5) / 5 = 3. On failure the outputs are left unwritten.
  double det = a * d - b * c;
  if (std::abs(det) < 1e-300) return false;
  x0 = (r0 * d - b * r1) / det;
  x1 = (a * r1 - c * r0) / det;
  return true;
}

// Solves the 3x3 system with columns c0 c1 c2 by Cramer's rule.
bool solve3(const Vec3& c0, const Vec3& c1, const Vec3& c2, const Vec3& r, double x[3]) {
  double det = dot(c0, cross(c1, c2));
  if (std::abs(det) < 1e-300) return false;
  x[0] = dot(r, cross(c1, c2)) / det;
  x[1] = dot(c0, cross(r, c2)) / det;
  x[2] = dot(c0, cross(c1, r)) / det;
  return true;
}

}  // namespace

Curve Curve::line(const Vec3& a, const Vec3& b) {
  Curve c;
  c.kind = Kind::Line;
  c.start = a;
  c.end = b;
  c.t0 = 0.0;
  c.t1 = 1.0;
  return c;
}

// The range t0 to t1 is in radians, measured from axis_x towards axis_y. The axes must be
// perpendicular unit vectors for the curve to be a circle of this radius.
Curve Curve::arc(const Vec3& centre, const Vec3& axis_x, const Vec3& axis_y, double radius, double t0, double t1) {
  Curve c;
  c.kind = Kind::Arc;
  c.centre = centre;
  c.axis_x = axis_x;
  c.axis_y = axis_y;
  c.radius = radius;
  c.t0 = t0;
  c.t1 = t1;
  return c;
}

CurvePoint Curve::evaluate(double t) const {
  // The tangent is the full start-to-end vector, not a unit one: from (0,0,0) to (4,0,0), t = 0.25
  // gives the point (1,0,0) and the tangent (4,0,0).
  if (kind == Kind::Line) return {start + (end - start) * t, end - start};
  return {centre + axis_x * (radius * std::cos(t)) + axis_y * (radius * std::sin(t)),
          axis_x * (-radius * std::sin(t)) + axis_y * (radius * std::cos(t))};
}

Surface Surface::plane(const Vec3& origin, const Frame& axes, double u0, double u1, double v0, double v1) {
  Surface s;
  s.kind = Kind::Plane;
  s.origin = origin;
  s.axes = axes;
  s.u0 = u0, s.u1 = u1, s.v0 = v0, s.v1 = v1;
  return s;
}

Surface Surface::cylinder(const Vec3& origin, const Frame& axes, double radius, double u0, double u1, double v0,
                          double v1) {
  Surface s = plane(origin, axes, u0, u1, v0, v1);
  s.kind = Kind::Cylinder;
  s.radius = radius;
  return s;
}

// Both sizes must be non-zero, because evaluate() divides by them.
Surface Surface::bump(const Vec3& origin, const Frame& axes, double size_u, double size_v, double height) {
  Surface s = plane(origin, axes, 0.0, size_u, 0.0, size_v);
  s.kind = Kind::Bump;
  s.size_u = size_u;
  s.size_v = size_v;
  s.height = height;
  return s;
}

// u runs once round the axis and v goes from pole to pole, -pi/2 to pi/2.
Surface Surface::sphere(const Vec3& centre, const Frame& axes, double radius) {
  Surface s = plane(centre, axes, 0.0, 2.0 * kPi, -kPi / 2.0, kPi / 2.0);
  s.kind = Kind::Sphere;
  s.radius = radius;
  return s;
}

SurfacePoint Surface::evaluate(double u, double v) const {
  switch (kind) {
    case Kind::Plane:
      return {origin + axes.x * u + axes.y * v, axes.x, axes.y};
    case Kind::Cylinder: {
      Vec3 radial = axes.x * std::cos(u) + axes.y * std::sin(u);
      Vec3 along = axes.x * -std::sin(u) + axes.y * std::cos(u);
      return {origin + radial * radius + axes.z * v, along * radius, axes.z};
    }
    case Kind::Bump: {
      double a = kPi / size_u, b = kPi / size_v;
      // The offset is zero along the edges of the patch and reaches `height` at its middle; hu and
      // hv are its partial derivatives.
      double h = height * std::sin(a * u) * std::sin(b * v);
      double hu = height * a * std::cos(a * u) * std::sin(b * v);
      double hv = height * b * std::sin(a * u) * std::cos(b * v);
      return {origin + axes.x * u + axes.y * v + axes.z * h, axes.x + axes.z * hu, axes.y + axes.z * hv};
    }
    case Kind::Sphere: {
      const Vec3 radial = axes.x * std::cos(u) + axes.y * std::sin(u);
      const Vec3 along = axes.x * -std::sin(u) + axes.y * std::cos(u);
      const Vec3 point = radial * (radius * std::cos(v)) + axes.z * (radius * std::sin(v));
      // The u tangent shrinks to about zero at the poles, where cos(v) vanishes.
      return {origin + point, along * (radius * std::cos(v)),
              radial * (-radius * std::sin(v)) + axes.z * (radius * std::cos(v))};
    }
  }
  return {};
}

// Takes s and t from 0 to 1 over the surface's range and scales the tangents by the chain rule.
// For u from 2 to 6, s = 0.25 evaluates at u = 3 and multiplies du by 4.
SurfacePoint Surface::evaluateRemapped(double s, double t) const {
  double du = u1 - u0, dv = v1 - v0;
  SurfacePoint p = evaluate(u0 + s * du, v0 + t * dv);
  p.du = p.du * du;
  p.dv = p.dv * dv;
  return p;
}

// The tolerance is in parameter units, which are radians for an angular parameter.
bool Surface::inside(double u, double v, double tolerance) const {
  return u >= u0 - tolerance && u <= u1 + tolerance && v >= v0 - tolerance && v <= v1 + tolerance;
}

// `hits` needs room for max_hits entries and `d` must not be zero. Hits come in the order found,
// not sorted along the line.
int intersect_line(const Surface& surface, const Vec3& p, const Vec3& d, SurfaceHit hits[], int max_hits) {
  // Newton on S(u, v) - (p + s d) = 0 from a grid of starts; distinct roots kept.
  constexpr int kStarts = 8;
  int count = 0;
  for (int i = 0; i <= kStarts && count < max_hits; ++i) {
    for (int j = 0; j <= kStarts && count < max_hits; ++j) {
      double u = surface.u0 + (surface.u1 - surface.u0) * i / kStarts;
      double v = surface.v0 + (surface.v1 - surface.v0) * j / kStarts;
      // Starts at the foot of the perpendicular from the grid point to the line.
      double s = dot(surface.evaluate(u, v).point - p, d) / dot(d, d);
      bool converged = false;
      for (int k = 0; k < kNewtonSteps; ++k) {
        SurfacePoint sp = surface.evaluate(u, v);
        Vec3 f = sp.point - (p + d * s);
        if (dot(f, f) < kConverged) {
          converged = true;
          break;
        }
        double x[3];
        // Solves du*x0 + dv*x1 - d*x2 = -f for the step. A line parallel to the tangent plane
        // makes this singular, and the start is given up.
        if (!solve3(sp.du, sp.dv, -d, -f, x)) break;
        u += x[0], v += x[1], s += x[2];
      }
      // The steps aren't confined to the patch, so a root may lie outside its range and is dropped
      // here.
      if (!converged || !surface.inside(u, v)) continue;
      Vec3 point = surface.evaluate(u, v).point;
      // Several starts often reach the same root; points closer than 1e-6 count as one.
      bool known = std::any_of(hits, hits + count, [&](const SurfaceHit& h) { return distance2(h.point, point) < 1e-12; });
      if (!known) hits[count++] = {u, v, s, point};
    }
  }
  return count;
}

bool min_distance(const Curve& curve, const Vec3& p, const Vec3& d, CurveLineDistance& out) {
  Vec3 dir = unitise(d, kDefaultNumberTolerance);
  auto line_foot = [&](const Vec3& q) { return p + dir * dot(q - p, dir); };
  if (curve.kind == Curve::Kind::Line) {
    Vec3 e = curve.end - curve.start;
    Vec3 w = curve.start - p;
    double a = dot(e, e), b = dot(e, dir), c = dot(w, e), f = dot(w, dir);
    // Equals a times the squared sine of the angle between the lines, so near-parallel lines, and
    // a curve of zero length, return false.
    double denom = a - b * b;
    if (std::abs(denom) <= 1e-12 * a) return false;
    // Not limited to 0..1: the nearest point may lie beyond the curve's ends.
    out.t = (b * f - c) / denom;
    out.curve_point = curve.evaluate(out.t).point;
    out.line_point = line_foot(out.curve_point);
    return true;
  }
  // Arc: squared distance across the line as a function of the angle; the
  // best of a sampling of the full circle, refined by Newton steps.
  auto across2 = [&](double t) {
    Vec3 q = curve.evaluate(t).point;
    return distance2(q, line_foot(q));
  };
  // One sample every 5 degrees round the whole circle, whatever the arc's own t0 and t1.
  constexpr int kSamples = 72;
  double best_t = 0.0, best = across2(0.0);
  for (int i = 1; i < kSamples; ++i) {
    double t = 2.0 * kPi * i / kSamples;
    if (double g = across2(t); g < best) best = g, best_t = t;
  }
  double t = best_t, h = 1e-6;
  for (int k = 0; k < kNewtonSteps; ++k) {
    double g1 = (across2(t + h) - across2(t - h)) / (2 * h);
    double g2 = (across2(t + h) - 2 * across2(t) + across2(t - h)) / (h * h);
    // Without upward curvature a Newton step would head for a maximum.
    if (g2 <= 0.0) break;
    double step = g1 / g2;
    t -= step;
    if (std::abs(step) < 1e-13) break;
  }
  if (across2(t) > best) t = best_t;
  // fmod keeps the sign, so -0.5 stays -0.5 and the next line lifts it to about 5.78.
  t = std::fmod(t, 2.0 * kPi);
  if (t < 0) t += 2.0 * kPi;
  out.t = t;
  out.curve_point = curve.evaluate(t).point;
  out.line_point = line_foot(out.curve_point);
  return true;
}

SurfaceLineDistance min_distance_remapped(const Surface& surface, const Vec3& p, const Vec3& d, int grid) {
  Vec3 dir = unitise(d, kDefaultNumberTolerance);
  auto across = [&](const Vec3& q) {
    Vec3 w = q - p;
    return w - dir * dot(w, dir);
  };
  SurfaceLineDistance best;
  best.distance2 = 1e300;
  for (int i = 0; i < grid; ++i)
    for (int j = 0; j < grid; ++j) {
      // A grid of 3 samples 0, 0.5 and 1; a grid of 1 samples only the corner (0, 0) and avoids
      // dividing by zero.
      double s = grid > 1 ? double(i) / (grid - 1) : 0.0, t = grid > 1 ? double(j) / (grid - 1) : 0.0;
      Vec3 q = surface.evaluateRemapped(s, t).point;
      Vec3 a = across(q);
      if (double g = dot(a, a); g < best.distance2) best = {s, t, q, g};
    }
  // Gauss-Newton on the offset across the line, kept in the unit square.
  double s = best.s, t = best.t;
  for (int k = 0; k < kNewtonSteps; ++k) {
    SurfacePoint sp = surface.evaluateRemapped(s, t);
    Vec3 r = across(sp.point);
    // Motion along the line doesn't change the distance, so that part of each tangent is removed
    // before the least-squares step.
    Vec3 ju = sp.du - dir * dot(sp.du, dir), jv = sp.dv - dir * dot(sp.dv, dir);
    double ds, dt;
    if (!solve2(dot(ju, ju), dot(ju, jv), dot(ju, jv), dot(jv, jv), -dot(ju, r), -dot(jv, r), ds, dt)) break;
    // Clamping keeps the result on the patch when the nearest point lies past an edge.
    s = std::clamp(s + ds, 0.0, 1.0);
    t = std::clamp(t + dt, 0.0, 1.0);
    if (std::abs(ds) + std::abs(dt) < 1e-14) break;
  }
  Vec3 q = surface.evaluateRemapped(s, t).point;
  Vec3 a = across(q);
  // The refined point replaces the best sample only when it is strictly closer.
  if (dot(a, a) < best.distance2) best = {s, t, q, dot(a, a)};
  return best;
}

}  // namespace host::geom
