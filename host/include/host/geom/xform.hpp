// Transforms of the part: an origin and an orientation (x and y axes) with a
// scale, made for an object (their part is the object's). A transform is an
// entity of the part whose point is its origin and whose vector is the z
// axis of its orientation.
#pragma once

#include "host/geom/part.hpp"

inline constexpr int ENTITY_XFORM = 219;

// Makes a transform from its origin, its x and y axes (made unit; y made
// perpendicular to x) and its scale; answers 0 and the transform's tag, or 1
// and no tag when the axes are of length 0 or parallel, or the scale is not
// above 0.
int XFORM_create_doubles(tag_t object, const double origin[3], const double x_axis[3], const double y_axis[3],
                         double scale, tag_t* xform);
// The scale of a transform; 0 for a tag that names none.
double XFORM_ask_scale(tag_t xform);
