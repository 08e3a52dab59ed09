// Edit Boundary: an operation's geometry item edits the boundaries of one
// part-geometry ring, one boundary at a time, and lists the current one.
#pragma once

#include "boundary/cui_bndml_create.hpp"

struct CUI_BNDML_edit_context_s {
  RING_header_s* part_geometry = nullptr;
  RING_header_s* boundary = nullptr;  // the current boundary (null after a removal)
  RING_node_s* node = nullptr;        // its node in the part geometry
  RING_node_s* member = nullptr;      // the current member
  APP_BND boundary_data;
  APP_BND_MEMBER member_data;
  APP_BND_DEFAULT defaults;
  RING_node_s* chain_start = nullptr;
  RING_node_s* chain_end = nullptr;
  RING_header_s* propagate = nullptr;  // boundaries that receive the current plane
  int propagating = 0;
  int code = 0;
  int boundary_data_shown = 0;
  int item_offset = 10;
  int member_data_shown = 0;
  int kind = 0;
  int color = 0;
  int boundary_type = 0;
  int plane_type = 1;
  double plane_origin[3] = {0, 0, 0};
  double plane_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  int material_side = 0;  // 0 inside/left, 1 outside/right
  int member_state = 0;
  int extra = 0;  // the caller's value, kept
  int member_end = 1;
  int geometry_type_index = 0;
  int emptied = 0;  // a removal left no boundary: the run goes on with Append
  int list_color = 0;
};

// Outcome of Edit Boundary: 1 after Back, 2 after Cancel or when it could
// not start, 3 after OK or when the last boundary went.
inline constexpr int CUI_BNDML_kOutcomeBack = 1;
inline constexpr int CUI_BNDML_kOutcomeCancel = 2;
inline constexpr int CUI_BNDML_kOutcomeOk = 3;

// Answers 1 when the dialog ran, 0 when it could not start.
int cui_bndml_edit_geometry(RING_header_s* part_geometry, int code, int extra, int* outcome,
                            const APP_BND_DEFAULT* defaults);

// The "Information" listing of a boundary of the operation code: heading,
// plane, material side, custom data and every member.
void cui_bndml_list_boundary(RING_header_s* boundary, int code);
