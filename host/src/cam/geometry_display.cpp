/*
 * Keeps a per-context list of requested geometry displays, in call order and with repeats, and
 * answers an entity's point, direction and axes. Nothing is drawn here.
 */
#include "host/cam/geometry_display.hpp"

#include "geom/vector_ops.hpp"
#include "host/context.hpp"

namespace {

struct Displays {
  std::vector<host::CamGeometryDisplay> shown;
};

Displays& displays() { return host::context().slot<Displays>(); }

}  // namespace

void CAM_GEOMETRY_TYPE_display(tag_t geometry, double relative_size) {
  displays().shown.push_back({geometry, relative_size});
}

const std::vector<host::CamGeometryDisplay>& host::cam_geometry_displays() { return displays().shown; }

void CAM_GEOMETRY_TYPE_ask_point(tag_t geometry, double point[3]) {
  const host::geom::Entity* e = host::geom::find(geometry);
  (e ? e->point : host::geom::Vec3{}).to(point);
}

void CAM_GEOMETRY_TYPE_ask_direction(tag_t geometry, double direction[3]) {
  // Points and unknown tags give a zero vector.
  const host::geom::Entity* e = host::geom::find(geometry);
  (e && e->type != ENTITY_POINT ? e->vector : host::geom::Vec3{}).to(direction);
}

void CAM_GEOMETRY_TYPE_ask_matrix(tag_t geometry, double matrix[9]) {
  const host::geom::Entity* e = host::geom::find(geometry);
  host::geom::Vec3 z{0.0, 0.0, 1.0};
  // The Z axis stands in for a missing entity, a point or a zero vector, so there is always a
  // direction to unitise.
  if (e && e->type != ENTITY_POINT && host::geom::dot(e->vector, e->vector) > 0.0) z = e->vector;
  const host::geom::Frame frame = host::geom::frame_from_z(host::geom::unitise(z, 1e-12));
  // Axes are stored one after another: x in 0 to 2, y in 3 to 5, z in 6 to 8.
  frame.x.to(matrix);
  frame.y.to(matrix + 3);
  frame.z.to(matrix + 6);
}
