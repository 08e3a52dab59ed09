#include "host/cam/geometry_display.hpp"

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
  const host::geom::Entity* e = host::geom::find(geometry);
  (e && e->type != ENTITY_POINT ? e->vector : host::geom::Vec3{}).to(direction);
}
