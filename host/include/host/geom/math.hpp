// Vectors, 3x3 frames and the modelling tolerances of the host's math library.
#pragma once

#include <cmath>

namespace host::geom {

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
  static Vec3 from(const double v[3]) { return {v[0], v[1], v[2]}; }
  void to(double v[3]) const {
    v[0] = x;
    v[1] = y;
    v[2] = z;
  }
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
};

// A right-handed frame given by its three axes as rows (row-major 3x3).
struct Frame {
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  Vec3 toLocal(const Vec3& v) const {
    return {v.x * x.x + v.y * x.y + v.z * x.z, v.x * y.x + v.y * y.y + v.z * y.z, v.x * z.x + v.y * z.y + v.z * z.z};
  }
  Vec3 toGlobal(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
};

// The system's length tolerance follows the work part's units (lengths are
// held in part units): a tenth of a micron in a metric part, ten millionths
// of an inch in an inch part. Small enough that a user's real change of a
// tolerance or a stock (0.03 to 0.01) is never taken for round-off.
inline constexpr double kMetricLengthTolerance = 1e-4;
inline constexpr double kInchLengthTolerance = 1e-5;
inline constexpr double kDefaultLengthTolerance = kMetricLengthTolerance;  // a fresh context is metric
inline constexpr double kDefaultNumberTolerance = 1e-10;

// Settable per context (tests change them): from then on the length
// tolerance no longer follows the part's units.
void set_tolerances(double length_tolerance, double number_tolerance);

// The work coordinate system: origin and axes (absolute); the identity by default.
struct Wcs {
  Vec3 origin;
  Frame axes;
};
const Wcs& work_wcs();
void set_work_wcs(const Wcs& wcs);

}  // namespace host::geom

// The unit vector of `vector` and its length; answers 0, or 1 when the
// vector is no longer than `tolerance` (then `unit` is the vector as it is).
int VEC3_unitize(const double vector[3], double tolerance, double* magnitude, double unit[3]);
// A unit vector perpendicular to `vector` (the cross product with the axis
// along which the vector is smallest, made unit); answers 0, or 1 with zeros
// for a vector of no length (or one that is not finite).
int VEC3_ask_perpendicular(const double vector[3], double perpendicular[3]);

// The orientation matrix of a frame whose third axis is `axis` (made unit):
// rows x, y and z, x and y chosen perpendicular to it (as frame_from_z).
void h099(const double axis[3], double matrix[9]);
// Whether the 3 x 3 matrix (rows) is orthonormal: unit rows, each square to
// the others, within the number tolerance.
bool MTX3_is_ortho_normal(const double matrix[9]);
// The product a b of two 4 x 4 matrices stored row by row; `out` may be
// `a` or `b`.
void MTX4_multiply(const double a[16], const double b[16], double out[16]);
// The angle in degrees, 0 up to 360, of `point` about `centre` in the x-y
// plane of the coordinates both are given in (their third value is ignored);
// 0 when the two coincide there.
double h221(const double centre[3], const double point[3]);

double EQ_ask_length_tolerance();
// The angle from `from` to `to` (radians, -pi to pi), positive counter-clockwise
// about `reference` (a vector on the side the turn is seen from); 0 when either is of no length.
double VEC3_angle_between(const double from[3], const double to[3], const double reference[3]);
double EQ_ask_number_tolerance();
// Rows of the work coordinate system's orientation matrix (9 doubles).
void WCS_ask_matrix(double matrix[9]);
void WCS_ask_origin(double origin[3]);
// Moves the WCS to the origin with the orientation (rows of the axes).
void WCS_set_origin_and_orientation(const double origin[3], const double matrix[9]);
// Shows the WCS in the graphics window where it is now.
void base_WCS_Origin();

namespace host::geom {
// The WCS as the graphics window shows it, and how often it was shown.
const Wcs& shown_wcs();
int wcs_show_count();
}  // namespace host::geom

// The math library's point and vector records, as exported interfaces take them.
namespace ZQS::Math {
struct Point3 {
  double x = 0.0, y = 0.0, z = 0.0;
};
struct Vector3 {
  double x = 0.0, y = 0.0, z = 0.0;
  // Whether the vector's length is not greater than the tolerance.
  bool IsNullWithin(double tolerance) const { return std::sqrt(x * x + y * y + z * z) <= tolerance; }
};
}  // namespace ZQS::Math
