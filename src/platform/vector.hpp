// Vector arithmetic the library does on the part's points and directions
// (the platform's `Vec3` records), and the frame of an axis from the math
// library's own orientation routine.
#pragma once

#include <cmath>

#include "host/geom/math.hpp"

namespace platform {

using Vec3 = host::geom::Vec3;

inline double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vec3& a) { return std::sqrt(dot(a, a)); }
inline double distance2(const Vec3& a, const Vec3& b) { return dot(a - b, a - b); }
// The unit vector of `a`; a vector no longer than `tolerance` is left as it is
// (as the math library's VEC3_unitize leaves it).
inline Vec3 unitise(const Vec3& a, double tolerance) {
  const double len = length(a);
  return len > tolerance ? a * (1.0 / len) : a;
}

// The frame whose z axis is `axis` (made unit), x and y chosen perpendicular
// to it, as the math library's orientation of an axis (h099) gives it.
host::geom::Frame frame_from_z(const Vec3& axis);

}  // namespace platform
