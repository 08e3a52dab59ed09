// Temporary display of CAM geometry (planes, coordinate systems) at a size
// relative to the view. The stand-in records each display.
#pragma once

#include <vector>

#include "host/geom/part.hpp"

void CAM_GEOMETRY_TYPE_display(tag_t geometry, double relative_size);

namespace host {

struct CamGeometryDisplay {
  tag_t geometry = NULL_TAG;
  double relative_size = 0.0;
};

const std::vector<CamGeometryDisplay>& cam_geometry_displays();

}  // namespace host
