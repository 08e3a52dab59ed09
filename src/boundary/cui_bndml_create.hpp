// The classic boundary dialogs' shared vocabulary: the context that every
// boundary-creating dialog works on, its defaults and prompt, making a
// boundary and inserting it into the part geometry, custom boundary data,
// members' post-command sets, boundary colours and the material-side label.
#pragma once

#include <string>

#include "host/cam/classic_boundary.hpp"

// Operation codes the boundary dialogs tell apart.
inline constexpr int CUI_BNDML_kCodeFace = 110;
inline constexpr int CUI_BNDML_kCodeFaceKind = 260;
inline constexpr int CUI_BNDML_kCodeDrive = 210;
inline constexpr int CUI_BNDML_kCodeDrive2 = 211;
inline constexpr int CUI_BNDML_kCodeBlankFirst = 310;
inline constexpr int CUI_BNDML_kCodeSided = 320;
// 110, 260, 210, 211: the codes whose boundaries keep faces and their type.
bool cui_bndml_is_face_code(int code);
bool cui_bndml_is_drive_code(int code);

struct CUI_BNDML_create_context_s {
  RING_header_s* part_geometry = nullptr;
  RING_node_s* current_node = nullptr;  // new boundaries go after it
  RING_header_s* boundary = nullptr;    // the boundary under construction
  APP_BND boundary_data;  // custom boundary data, as the boundary holds them
  APP_BND_MEMBER member_data;
  APP_BND_DEFAULT defaults;
  int code = 0;
  int boundary_data_shown = 0;
  int item_offset = 10;  // 10 while the custom boundary data are hidden
  int member_data_shown = 0;
  int kind = 0;          // GEOM_TYPE
  int color = 0;
  int boundary_type = 0;  // 0 closed, 1 open
  int plane_type = 0;     // 0 user-defined, 1 automatic
  double plane_origin[3] = {0, 0, 0};
  double plane_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  int material_side = 0;  // 0 inside/left, 1 outside/right
  int chain_state = 0;
  BND_face_options_s face_options;
  int mode = 0;     // 0 curves/edges, 1 permanent boundary, 2 face, 3 points
  int purpose = 0;  // 0 new boundaries, 1 islands, 2 reselection of one
  int maximum = 0;  // 0 no limit
  int flags = 0;    // 1 no face mode, 2 open type, 4 no points mode
  int continue_flag = 1;
  char name[33] = {};
  char prompt[133] = {};
  int geometry_type_index = 0;
  int list_color = 0;
  unsigned char point_construction = 0;
  void* dialog = nullptr;
  RING_node_s* start_node = nullptr;
  void* selection_intent = nullptr;
  void* section = nullptr;
};

inline constexpr int CUI_BNDML_kFlagNoFace = 1;
inline constexpr int CUI_BNDML_kFlagOpen = 2;
inline constexpr int CUI_BNDML_kFlagNoPoints = 4;

void cui_bndml_init_create_context(CUI_BNDML_create_context_s* context, RING_header_s* part_geometry, int code,
                                   int kind, int purpose, int mode, int maximum, int flags, RING_node_s* start_node,
                                   const APP_BND_DEFAULT* defaults);
int cui_bndml_default_edge_positions(CUI_BNDML_create_context_s* context);
void cui_bndml_default_boundary_kind(CUI_BNDML_create_context_s* context);
void cui_bndml_show_create_prompt(CUI_BNDML_create_context_s* context);
void cui_bndml_put_boundary_custom_data(RING_header_s* boundary, const CUI_BNDML_create_context_s* context);
int cui_bndml_more_boundaries_allowed(CUI_BNDML_create_context_s* context);
RING_header_s* cui_bndml_create_boundary_ring(CUI_BNDML_create_context_s* context, tag_t face, int kind,
                                              int loop_type, int flag);
RING_node_s* cui_bndml_insert_boundary_in_part_geom(RING_header_s* boundary, CUI_BNDML_create_context_s* context);
void cui_bndml_copy_boundary_defaults(APP_BND* boundary_data, APP_BND_MEMBER* member_data,
                                      const APP_BND_DEFAULT* defaults);
// The custom data as a boundary holds them (false without application data).
bool cui_bndml_read_boundary_custom_data(const RING_header_s* boundary, APP_BND* data);

// Members' post-command sets: edited in the event-set builder, or replaced
// by a set taken from another object.
void cui_bndml_edit_post_command_set(RING_header_s* boundary, int code, unsigned* set, int* use);

void cui_bndml_retrieve_post_command_set(int code, unsigned* set, int* use);
bool cui_bndml_post_set_has_events(unsigned set);
// The same two, leaving a set they replace or empty in place: the caller
// deletes it once no member names it any more.
void cui_bndml_edit_post_command_set_kept(RING_header_s* boundary, int code, unsigned* set, int* use);
void cui_bndml_retrieve_post_command_set_kept(int code, unsigned* set, int* use);

int cui_bndml_boundary_color(int code, const RING_header_s* boundary);
const char* cui_bndml_material_side_label(int kind);
// Geometry Type option index <-> kind.
int cui_bndml_kind_of_type_index(int index);
int cui_bndml_type_index_of_kind(int kind);
// The prompt label of a kind ("Part Boundary", ...; "Drive Boundary" for drive codes).
const char* cui_bndml_kind_label(int code, int kind);
