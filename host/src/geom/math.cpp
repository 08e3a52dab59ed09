/*
 * Provides vector, matrix and angle helpers, and keeps the tolerances and the coordinate systems
 * of the host context. The nine-element matrices hold the x, y and z axes as successive rows,
 * three numbers each. The work coordinate system changes through its setters, and the shown one is
 * a snapshot that base_WCS_Origin takes of it. The length tolerance follows the part's units until
 * one is set explicitly.
 */
#include "host/geom/math.hpp"

#include <cmath>
#include <cstring>

#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/units.hpp"

namespace host::geom {
namespace {

struct MathState {
  double length_tolerance = 0.0;  // 0: by the part's units
  // A separate flag lets a tolerance of 0 be set on purpose without falling back to the units'
  // default.
  bool length_set = false;
  double number_tolerance = kDefaultNumberTolerance;
  Wcs wcs;
  Wcs shown;
  int shown_count = 0;
};

MathState& math_state() { return context().slot<MathState>(); }

}  // namespace

Frame frame_from_z(const Vec3& axis) {
  Frame f;
  f.z = unitise(axis, kDefaultNumberTolerance);
  // The helper axis must not be nearly parallel to z, or the cross product would almost vanish.
  // Axis (0, 0, 5) gives z (0, 0, 1) and helper (1, 0, 0), hence y (0, 1, 0) and x (1, 0, 0).
  Vec3 helper = std::abs(f.z.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  f.y = unitise(cross(f.z, helper), kDefaultNumberTolerance);
  f.x = cross(f.y, f.z);
  return f;
}

void set_tolerances(double length_tolerance, double number_tolerance) {
  math_state().length_tolerance = length_tolerance;
  math_state().length_set = true;
  math_state().number_tolerance = number_tolerance;
}

const Wcs& work_wcs() { return math_state().wcs; }
void set_work_wcs(const Wcs& wcs) { math_state().wcs = wcs; }
const Wcs& shown_wcs() { return math_state().shown; }
int wcs_show_count() { return math_state().shown_count; }

}  // namespace host::geom

// The magnitude, which may be null, and the unit vector are written even when the result is 1,
// meaning the length doesn't exceed the tolerance.
int VEC3_unitize(const double vector[3], double tolerance, double* magnitude, double unit[3]) {
  const host::geom::Vec3 v = host::geom::Vec3::from(vector);
  const double len = host::geom::length(v);
  if (magnitude) *magnitude = len;
  host::geom::unitise(v, tolerance).to(unit);
  return len > tolerance ? 0 : 1;
}

void h099(const double axis[3], double matrix[9]) {
  const host::geom::Frame f = host::geom::frame_from_z(host::geom::Vec3::from(axis));
  f.x.to(matrix);
  f.y.to(matrix + 3);
  f.z.to(matrix + 6);
}

// Compares the dot product of each pair of rows with 1 on the diagonal and 0 elsewhere. Handedness
// isn't tested: a matrix with rows x, y and -z passes.
bool MTX3_is_ortho_normal(const double matrix[9]) {
  const double tolerance = EQ_ask_number_tolerance();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double dot = 0.0;
      for (int k = 0; k < 3; ++k) dot += matrix[3 * i + k] * matrix[3 * j + k];
      if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > tolerance) return false;
    }
  return true;
}

void MTX4_multiply(const double a[16], const double b[16], double out[16]) {
  // The product is built aside so that out may be the same array as a or b.
  double product[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      product[4 * i + j] = 0.0;
      for (int k = 0; k < 4; ++k) product[4 * i + j] += a[4 * i + k] * b[4 * k + j];
    }
  std::memcpy(out, product, sizeof product);
}

// Gives the direction from centre to point in the xy plane, in degrees from 0 up to but not
// including 360; z is ignored. A point straight below the centre has atan2 at -90 and gives 270.
double h221(const double centre[3], const double point[3]) {
  const double dx = point[0] - centre[0], dy = point[1] - centre[1];
  if (dx == 0.0 && dy == 0.0) return 0.0;
  double degrees = std::atan2(dy, dx) * 57.29577951308232;
  if (degrees < 0.0) degrees += 360.0;
  // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0 to stay in
  // range.
  return degrees >= 360.0 ? 0.0 : degrees;
}

double EQ_ask_length_tolerance() {
  const auto& s = host::geom::math_state();
  if (s.length_set) return s.length_tolerance;
  return PART_ask_units() == PART_UNITS_INCH ? host::geom::kInchLengthTolerance : host::geom::kMetricLengthTolerance;
}
double EQ_ask_number_tolerance() { return host::geom::math_state().number_tolerance; }

// Returns radians, negative when the turn runs against the reference. From x to y gives +pi/2 with
// reference z and -pi/2 with -z. A zero vector gives 0.
double VEC3_angle_between(const double from[3], const double to[3], const double reference[3]) {
  const host::geom::Vec3 a = host::geom::Vec3::from(from), b = host::geom::Vec3::from(to);
  if (host::geom::length(a) == 0.0 || host::geom::length(b) == 0.0) return 0.0;
  const host::geom::Vec3 turn = host::geom::cross(a, b);
  const double sine = host::geom::length(turn);
  const double sign = host::geom::dot(turn, host::geom::Vec3::from(reference)) < 0.0 ? -1.0 : 1.0;
  return sign * std::atan2(sine, host::geom::dot(a, b));
}

void WCS_ask_matrix(double matrix[9]) {
  const auto& a = host::geom::work_wcs().axes;
  a.x.to(matrix);
  a.y.to(matrix + 3);
  a.z.to(matrix + 6);
}

void WCS_ask_origin(double origin[3]) { host::geom::work_wcs().origin.to(origin); }

void WCS_set_origin_and_orientation(const double origin[3], const double matrix[9]) {
  host::geom::Wcs wcs;
  wcs.origin = host::geom::Vec3::from(origin);
  wcs.axes.x = host::geom::Vec3::from(matrix);
  wcs.axes.y = host::geom::Vec3::from(matrix + 3);
  wcs.axes.z = host::geom::Vec3::from(matrix + 6);
  host::geom::set_work_wcs(wcs);
}

void base_WCS_Origin() {
  auto& s = host::geom::math_state();
  s.shown = s.wcs;
  ++s.shown_count;
}


int VEC3_ask_perpendicular(const double vector[3], double perpendicular[3]) {
  perpendicular[0] = perpendicular[1] = perpendicular[2] = 0.0;
  const double a[3] = {std::fabs(vector[0]), std::fabs(vector[1]), std::fabs(vector[2])};
  const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  if (!std::isfinite(length) || length <= 0.0) return 1;
  // Crossing with the axis of the smallest component keeps the product well away from zero. For
  // (3, 0, 4) that is y, giving (-4, 0, 3) and then (-0.8, 0, 0.6). The output is zeroed before
  // the input is read, so the two arrays must be distinct.
  const int smallest = a[0] <= a[1] && a[0] <= a[2] ? 0 : a[1] <= a[2] ? 1 : 2;
  double axis[3] = {0.0, 0.0, 0.0};
  axis[smallest] = 1.0;
  const double c[3] = {vector[1] * axis[2] - vector[2] * axis[1], vector[2] * axis[0] - vector[0] * axis[2],
                       vector[0] * axis[1] - vector[1] * axis[0]};
  const double n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  for (int i = 0; i < 3; ++i) perpendicular[i] = c[i] / n;
  return 0;
}
