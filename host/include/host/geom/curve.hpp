// Analytic curves and surfaces of the modelling kernel, evaluated with their
// first derivatives: lines, circular arcs, planes, cylinders and a bumped
// parametric patch.
#pragma once

#include "host/geom/math.hpp"

namespace host::geom {

struct CurvePoint {
  Vec3 point;
  Vec3 tangent;  // derivative by the curve parameter
};

// What a line reads (its kind, range and ends) comes first, in 72 bytes: a
// walk over many lines reads two cache lines of each, not three.
struct Curve {
  enum class Kind { Line, Arc };
  Kind kind = Kind::Line;
  double t0 = 0.0, t1 = 1.0;  // the parameter range of the bounded curve
  // Line: start + t * (end - start), t in [0, 1] between the two ends.
  Vec3 start, end;
  // Arc: centre + r cos t * axis_x + r sin t * axis_y, t in radians.
  Vec3 centre, axis_x{1, 0, 0}, axis_y{0, 1, 0};
  double radius = 0.0;

  static Curve line(const Vec3& a, const Vec3& b);
  static Curve arc(const Vec3& centre, const Vec3& axis_x, const Vec3& axis_y, double radius, double t0, double t1);
  CurvePoint evaluate(double t) const;
  bool periodic() const { return kind == Kind::Arc; }
};

struct SurfacePoint {
  Vec3 point;
  Vec3 du, dv;  // partial derivatives by u and v
};

struct Surface {
  enum class Kind { Plane, Cylinder, Bump, Sphere };
  Kind kind = Kind::Plane;
  Vec3 origin;
  Frame axes;
  // Plane: origin + u x + v y.  Cylinder: origin + r (cos u x + sin u y) + v z.
  // Bump: origin + u x + v y + height sin(pi u / size_u) sin(pi v / size_v) z.
  // Sphere: origin + r (cos v (cos u x + sin u y) + sin v z), u the longitude
  // and v the latitude in radians; its centre is the origin.
  double radius = 0.0;
  double height = 0.0, size_u = 1.0, size_v = 1.0;
  double u0 = 0.0, u1 = 1.0, v0 = 0.0, v1 = 1.0;  // the parameter box of the face

  static Surface plane(const Vec3& origin, const Frame& axes, double u0, double u1, double v0, double v1);
  static Surface cylinder(const Vec3& origin, const Frame& axes, double radius, double u0, double u1, double v0,
                          double v1);
  static Surface bump(const Vec3& origin, const Frame& axes, double size_u, double size_v, double height);
  // The whole sphere: longitude 0 to 2 pi, latitude -pi/2 to pi/2.
  static Surface sphere(const Vec3& centre, const Frame& axes, double radius);
  SurfacePoint evaluate(double u, double v) const;
  // The same surface over the unit square (u, v in [0, 1]) mapped onto its box.
  SurfacePoint evaluateRemapped(double s, double t) const;
  bool inside(double u, double v, double tolerance = 1e-9) const;
};

// Points where the line p + s d meets the bounded surface, as (u, v, s).
struct SurfaceHit {
  double u = 0.0, v = 0.0, s = 0.0;
  Vec3 point;
};
int intersect_line(const Surface& surface, const Vec3& p, const Vec3& d, SurfaceHit hits[], int max_hits);

// Closest approach of an unbounded curve and the line p + s d. Answers false
// when there is none (a straight curve parallel to the line).
struct CurveLineDistance {
  double t = 0.0;   // curve parameter, not clamped to the curve's range
  Vec3 curve_point;
  Vec3 line_point;
};
bool min_distance(const Curve& curve, const Vec3& p, const Vec3& d, CurveLineDistance& out);

// The point of a surface (within its box) nearest to the line p + s d,
// measured across the line; a search from an n by n grid of starts over the
// unit square of the remapped surface, refined by Newton steps.
struct SurfaceLineDistance {
  double s = 0.0, t = 0.0;  // unit-square parameters
  Vec3 surface_point;
  double distance2 = 0.0;
};
SurfaceLineDistance min_distance_remapped(const Surface& surface, const Vec3& p, const Vec3& d, int grid);

}  // namespace host::geom
