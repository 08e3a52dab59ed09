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

// The origin and the unit x, y and z directions of a transform; zeros for a
// tag that names none.
void XFORM_ask_point(tag_t xform, double point[3]);
void XFORM_ask_x_direction(tag_t xform, double direction[3]);
void XFORM_ask_y_direction(tag_t xform, double direction[3]);
void XFORM_ask_z_direction(tag_t xform, double direction[3]);

// Coordinate systems of the part: an origin and an orientation matrix, made
// in the work part. A coordinate system's orientation is a matrix object of
// its own (ES_ask_matrix_tag_of_entity), whose nine values are the rows x,
// y and z.
inline constexpr int ENTITY_CSYS = 45;
inline constexpr int ENTITY_MATRIX = 55;
// Makes a coordinate system at the origin with the orientation of the matrix
// object; answers 0 and the system's tag, or 1 and no tag when the matrix
// tag names no matrix.
int ES_create_csys_in_wkpt(const double origin[3], tag_t matrix, tag_t* csys);
// A new matrix object from nine values (rows; made orthonormal from the
// first and second rows). Answers NULL_TAG when those rows are null or parallel.
tag_t MX_create_matrix(const double values[9]);
void MX_ask_matrix_values(tag_t matrix, double values[9]);
// The matrix object of a coordinate system or a transform (one is made for
// a transform on first asking); NULL_TAG for any other tag.
tag_t ES_ask_matrix_tag_of_entity(tag_t entity);
void ES_ask_csys_origin(tag_t csys, double origin[3]);

// The coordinate-system query of the part utilities: origin and orientation
// (rows x, y, z) of a coordinate system or a transform. False, and nothing
// written, for a tag that names neither.
bool CSYS_ask_origin_and_matrix(tag_t system, double origin[3], double matrix[9]);
// Host side: moves a coordinate system or a transform to the origin and
// orientation given (rows x, y, z); false for a tag that names neither.
bool CSYS_set_origin_and_matrix(tag_t system, const double origin[3], const double matrix[9]);

// Coordinate systems made on a transform (the coordinate-system library's
// kind, whose parameters hold the transform): the system's origin and
// orientation are its transform's. `update_option` is kept for the record.
// Answers 0 and the system's tag, or 1 and no tag for a tag that names no
// transform.
int CSYSTEM_xform_create(tag_t xform, int update_option, tag_t* csys);
// The transform of such a system; a transform answers itself; NULL_TAG for
// anything else.
tag_t CSYSTEM_ask_xform(tag_t csys);
// Setters of a transform (recorded in the undo log): its x and y directions
// (made unit, y made perpendicular to x; the z direction follows), and its
// origin. Answer 0, or 1 with nothing changed for a tag that names no
// transform or directions that are null or parallel.
int XFORM_set_xy_directions(tag_t xform, const double x_direction[3], const double y_direction[3]);
int XFORM_set_point(tag_t xform, const double point[3]);
