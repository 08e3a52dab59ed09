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

// The point and the direction of CAM geometry given by an object: a plane's
// origin and normal, a direction's origin and vector, a transform's origin
// and z axis, a point's position (its direction 0, 0, 0). Both are 0, 0, 0
// for a tag that names none of them.
void CAM_GEOMETRY_TYPE_ask_point(tag_t geometry, double point[3]);
void CAM_GEOMETRY_TYPE_ask_direction(tag_t geometry, double direction[3]);
// The orientation of CAM geometry given by an object, rows x, y, z (z its
// normal or direction, x and y chosen perpendicular); the absolute axes for a
// tag that names no plane, direction or transform.
void CAM_GEOMETRY_TYPE_ask_matrix(tag_t geometry, double matrix[9]);
