/*
 * Exchanges plain arrays with h099, whose nine doubles are read as the x, y and z axes, three
 * each.
 */
#include "platform/vector.hpp"

namespace platform {

host::geom::Frame frame_from_z(const Vec3& axis) {
  double in[3];
  axis.to(in);
  double rows[9];
  h099(in, rows);
  return {Vec3::from(rows), Vec3::from(rows + 3), Vec3::from(rows + 6)};
}

}  // namespace platform
