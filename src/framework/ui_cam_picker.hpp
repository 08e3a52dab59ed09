// Shared pickers: the user gives a point, a direction, a line or a plane in
// the graphics window. Answers follow the dialogs: -2 accepted, -3
// cancelled, -4 back. Points and vectors are three doubles in absolute
// coordinates unless said otherwise.
#pragma once

#include "host/geom/part.hpp"
#include "host/toolkit/selection.hpp"

// -2 a point was given, -3 Cancel, -4 Back, 0 for the host response 4.
int UI_CAM_get_point(double point[3], const char* cue);
// The host response of the point location; the point is written only for 5.
int UI_CAM_get_point_loc_resp(double point[3], const char* cue);
// -2 for 3 or 5 (point written), -4 for 1, else -3; the location record is filled.
int UI_CAM_get_point_loc_data(double point[3], const char* cue, UIPOS_location_s* location);
// A point tag (0 on cancel); an existing plain point picked gives a smart point extracted from it.
tag_t UI_CAM_get_smart_point(tag_t seed, const char* cue, const POINT_options_s* options);
// The options a smart point is asked with: the given ones, or without them the
// platform's defaults with existing points allowed, a smart point made and the
// point dialog shown.
POINT_options_s UI_CAM_smart_point_options(const POINT_options_s* given);

// 1 Back, 2 Cancel, 3 OK.
int UI_CAM_get_dumb_vector(const char* cue, double vector[3], int* option);
int UI_CAM_specify_vector(double vector[3]);
tag_t UI_CAM_get_smart_vector(tag_t direction);

enum UI_CAM_vector_method_t : int {
  UI_CAM_VECTOR_IJK = 0,
  UI_CAM_VECTOR_LINE = 1,
  UI_CAM_VECTOR_TWO_POINTS = 2,
  UI_CAM_VECTOR_TANGENT = 3,
  UI_CAM_VECTOR_SPHERICAL = 4,
};
// The vector by a method; always returned unitised.
int UI_CAM_get_vector(int method, double vector[3]);
// The I,J,K components dialog (work coordinates shown, absolute kept).
int UI_CAM_ask_ijk_vector(double vector[3]);

// Line definition: two points, an existing line (oriented towards the pick)
// or a point and a vector.
int UI_CAM_get_line(tag_t* line, double start[3], double end[3]);
// An existing line or straight edge; the end nearer the pick becomes the end point.
int UI_ZID_arlect_existing_line(tag_t* line, double start[3], double end[3]);

// 3 a plane was made (origin, normal and tag written), 1 otherwise.
int UI_CAM_construct_plane(const char* cue, double origin[3], double normal[3], tag_t* plane);

// Component limit of the I,J,K dialog.
inline constexpr double UI_CAM_kIjkLimit = 1e19;

// The lead and tilt bar: a dialog bar titled "Tool Position" of eight real
// fields "XC", "YC", "ZC", "I", "J", "K", "##12Lead", "Tilt", bound in place to
// the eight values. Each field runs `confirmed` (with its client data) when
// a value typed into it is confirmed (reason 13) and `entered` (with its
// client data) when the user enters it (the toolkit's attribute 11, reason
// 11). Answers the bar; its owner takes it down with UI_CAM_close_dbar_tpos.
DLG_cb_data_s* UI_CAM_create_dbar_tpos(double values[8], MT_callback_fn confirmed, void* confirmed_data,
                                       MT_callback_fn entered, void* entered_data);
// Takes the bar down and frees its handle; null does nothing.
void UI_CAM_close_dbar_tpos(DLG_cb_data_s* bar);
