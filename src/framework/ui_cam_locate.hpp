// Locating a point on a set of curve or surface members, the search of a
// remapped surface, and the choice of a cut direction on a grid of surfaces.
#pragma once

#include "host/cam/members.hpp"
#include "host/ring.hpp"

// -2 found, -3 Cancel, -4 Back. The member's node and its curve parameter are
// left untouched when no member is found.
int UI_CAM_locate_pt_on_cv(const char* cue, RING_header_s* members, RING_node_s** member, double point[3],
                           double* parameter);
int UI_CAM_locate_pt_on_sf(const char* cue, RING_header_s* members, RING_node_s** member, double point[3],
                           double uv[2]);

// The (u, v) of the unit square whose point of the remapped surface is
// nearest to `target`; `point` gets the surface point there.
void UI_ZID_ararch_remap_surface(const host::geom::Surface* surface, const double target[3], double uv[2],
                                 double point[3]);

// Mode 1: the candidate whose arrow tip is nearest to `picked`; mode 2: the
// user selects one of the eight shown. Response 3 with a direction 1 to 8.
void UI_ZID_arlect_cut_dir(RING_header_s** grid, int* mode, const double picked[3], int* response, int* direction);
void UI_CAM_display_select_cut_dir(RING_header_s** grid, int* option, double* value, int* mode,
                                   const double picked[3], CUT_DIRECTION_t* cut, CUT_DIRECTION_t* stepover,
                                   int* response);

// The member's application data of kind 57, fetched once and cached; null for a null node.
CAM_member_app_data_s* UI_CAM_ask_member_app_data(RING_node_s* member);

// Number of surface evaluations of the last remapped-surface search.
int UI_ZID_ararch_remap_surface_evaluations();
