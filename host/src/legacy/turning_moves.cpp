/*
 * Converts a planar move between a vector and an angle in degrees with a distance, the method
 * choosing the direction. Values {90, 2} give a vector of about {0, 2}. An unknown method or a
 * non-finite input leaves both arrays as they were.
 */
#include "host/legacy/turning_moves.hpp"

#include <cmath>
#include <numbers>

#include "host/geom/math.hpp"

namespace {

constexpr int kFromVector = 1;
constexpr int kFromAngleAndDistance = 2;

constexpr double kDegrees = 180.0 / std::numbers::pi;

bool finite(const double pair[2]) { return std::isfinite(pair[0]) && std::isfinite(pair[1]); }

}  // namespace

void um3061(const int* method, double vector[2], double values[2]) {
  if (!method || !vector || !values) return;
  if (*method == kFromVector && finite(vector)) {
    const double origin[3] = {0, 0, 0}, end[3] = {vector[0], vector[1], 0};
    values[0] = h221(origin, end);
    values[1] = std::hypot(vector[0], vector[1]);
  } else if (*method == kFromAngleAndDistance && finite(values)) {
    const double angle = values[0] / kDegrees;
    vector[0] = values[1] * std::cos(angle);
    vector[1] = values[1] * std::sin(angle);
  }
}
