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

// The derivative by the parameter at `parameter` of a prepared curve (its
// tangent, not unitised); 0 on success, 1 when the data is unprepared.
int e7001(const EVAL_curve_s* data, double parameter, double derivative[3]);
// The length of a prepared curve over its whole parameter range (a line's
// end to end, an arc's radius times its angle); 0 when unprepared.
double ev_crv_length(const EVAL_curve_s* data);
// The parameter range of a prepared curve; 0, or 1 when unprepared.
int evcrvp(const EVAL_curve_s* data, double range[2]);
// The parameter reached by walking `length` along a prepared curve from the
// parameter `base`, towards greater parameters for `direction` +1 and
// smaller ones for -1 (the curve's analytic extension beyond its range).
// 0, or 1 when unprepared, the direction is not +1 or -1, or the length is
// negative or not finite (the parameter is then left as it is).
int j0032(const EVAL_curve_s* data, double base, int direction, double length, double* parameter);
// The start and end points of a curve or edge (its parameter limits); status
// 0 on success, 1 (the points left as they are) when the tag names no curve.
void em28(const tag_t* curve, double start[3], double end[3], int* status);
// Where a pick lies on a curve: the parameter of the curve's point nearest
// to `pick`, and which end that point is nearer by parameter: 1 the start,
// 2 the end (a tie counts as the end); 0 when the tag names no curve.
int em21(tag_t curve, const double pick[3], double* parameter);
// The end points of a prepared curve with their unit tangents in the
// direction of increasing parameter; 0, or 1 when unprepared (the outputs
// are then left as they are).
int em23(const EVAL_curve_s* data, double start[3], double start_direction[3], double end[3],
         double end_direction[3]);

// The parameter of the point of an entity's curve nearest to `point` (a
// line's not clamped to its ends; an arc's angle taken into or next to its
// range) and the curve's limits; 0 on success, 1 when the entity has no curve.
int EVAL_ask_curve_parameter(tag_t entity, const double point[3], double* parameter, double limits[2]);
// The surface parameters of a face at the point of its surface nearest to
// `point`, and the face's parameter box (u0, u1, v0, v1); 0 on success, 1
// when the tag names no face.
int EVAL_ask_face_parameters(tag_t face, const double point[3], double uv[2], double box[4]);
