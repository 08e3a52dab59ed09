// The host's curve evaluator: an entity is prepared once (e7009) and then
// evaluated at parameters of its curve (e7000). Lines, arcs and the edges of
// solid bodies evaluate; anything else, or a tag that names no entity, is
// refused by the preparation.
#pragma once

#include "host/geom/part.hpp"

struct EVAL_curve_s {
  host::geom::Curve curve;
  bool prepared = false;
};

// Prepares the evaluation of the entity's curve: 0 on success, 1 when the
// entity has no curve to evaluate (the data is then left unprepared).
int e7009(tag_t entity, EVAL_curve_s* data);
// The point at `parameter` of a prepared curve (a line runs from 0 to 1, an
// arc by its angle in radians); 0 on success, 1 when the data is unprepared
// (the point is then left as it is).
int e7000(const EVAL_curve_s* data, double parameter, double point[3]);
