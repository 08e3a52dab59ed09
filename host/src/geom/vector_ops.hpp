// The host's own vector arithmetic on its Vec3 records, and the frame of an
// axis. Private to the host (its sources and its own tests); the library has
// its own in src/platform.
#pragma once

#include <cmath>

#include "host/geom/math.hpp"

namespace host::geom {

inline double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vec3& a) { return std::sqrt(dot(a, a)); }
inline double distance2(const Vec3& a, const Vec3& b) { return dot(a - b, a - b); }
// The unit vector of `a`; a vector no longer than `tolerance` is left as it is.
inline Vec3 unitise(const Vec3& a, double tolerance) {
  double len = length(a);
  return len > tolerance ? a * (1.0 / len) : a;
}

// A frame whose z axis is `axis` (unit), x and y chosen perpendicular to it.
Frame frame_from_z(const Vec3& axis);

}  // namespace host::geom
