// Drive and boundary members as the CAM core hands them to the locators: a
// ring whose nodes carry CAM_member_s records (kind CAM_MEMBER_APP_KIND).
// Curve members name a curve with its parameter range; surface members a
// face with its surface, and remapped members also their remap data.
#pragma once

#include "host/geom/curve.hpp"
#include "host/geom/part.hpp"
#include "host/ring.hpp"

inline constexpr int CAM_MEMBER_APP_KIND = 57;
inline constexpr int CAM_MEMBER_KIND_PERIODIC = 5;

// Application data of kind 57: the grid of a surface grid, among others.
struct CAM_member_app_data_s {
  int patches_per_row = 0;
  int rows = 0;
};

struct CAM_remap_s {
  tag_t face = NULL_TAG;
  const host::geom::Surface* surface = nullptr;  // evaluated over the unit square
};

struct CAM_member_s {
  tag_t entity = NULL_TAG;  // curve or face
  int kind = 0;             // curves: CAM_MEMBER_KIND_PERIODIC for periodic curves
  double range[4] = {0, 1, 0, 1};  // curves: start, end; surfaces: u0, u1, v0, v1
  const host::geom::Surface* surface = nullptr;
  const CAM_remap_s* remap = nullptr;
  // Cached by the interface (UI_CAM_ask_member_app_data).
  CAM_member_app_data_s* app_data = nullptr;
  bool app_data_cached = false;
  // The core's own application data of the member.
  CAM_member_app_data_s core_app_data;
};

// The core's application data of a member by kind (null for other kinds);
// each call is counted.
CAM_member_app_data_s* CAM_MEMBER_ask_app_data(CAM_member_s* member, int kind);

// The curve of a member's entity evaluated at t (with its derivative).
bool CAMGEOM_evaluate_curve(tag_t curve, double t, double point[3], double tangent[3]);
// Minimum distance between a member's curve and the line of a temporary line
// entity. Answers 0 with the result, 3 when there is none.
int CAMGEOM_min_dist_curve_line(tag_t curve, tag_t line, double* t, double curve_point[3], double line_point[3]);
// Minimum distance between a remapped surface and a line, from an n by n
// grid of starts over the unit square; answers (s, t) and the surface point.
void CAMGEOM_min_dist_surface_line(const host::geom::Surface* surface, const double point[3],
                                   const double direction[3], int grid, double st[2], double surface_point[3]);
// Intersections of a line with a face: their count (up to max), points and (u, v).
int CAMGEOM_intersect_face_line(tag_t face, const double point[3], const double direction[3], int max,
                                double points[][3], double uv[][2]);

// The CAM builder's cut direction of a surface grid: the chosen corner
// direction (1 to 8) sets the cut direction and the stepover direction.
enum CUT_DIRECTION_t : int {
  CUT_DIRECTION_NONE = 0,
  CUT_DIRECTION_U_POSITIVE = 1,
  CUT_DIRECTION_U_NEGATIVE = 2,
  CUT_DIRECTION_V_POSITIVE = 3,
  CUT_DIRECTION_V_NEGATIVE = 4,
};
void CAMBLD_set_cut_direction(RING_header_s** grid, int* option, double* value, int direction,
                              CUT_DIRECTION_t* cut, CUT_DIRECTION_t* stepover);

namespace host::cam {
int member_app_data_fetches();
}  // namespace host::cam
