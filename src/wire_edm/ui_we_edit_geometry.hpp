// Wire-EDM "Edit Geometry" (the boundary-list edit dialog over the
// operation's boundaries) and "Edit Member Data" of one boundary.
#pragma once

#include "framework/ui_param.hpp"
#include "host/cam/param_fwd.hpp"

struct BND_boundary_s;
struct CMEM_pool_s;
struct RING_node_s;
struct WE_MEMBER_app_data_s;

// The state of one Edit Member Data run, in order.
struct UI_WEDM_edit_member_context_s {
  CMEM_pool_s* pool = nullptr;  // the feature's geometry pool (member data made there)
  ZQS::PARAM* operation = nullptr;
  BND_boundary_s* boundary = nullptr;
  int colour = 0;
  RING_node_s* member = nullptr;  // the current member
  WE_MEMBER_app_data_s* data = nullptr;  // a copy of the current member's data, taken when it became current
  int tool_position = 0;
  int tolerances_on = 0;
  double intol = 0.0;
  double outtol = 0.0;
  int stock_on = 0;
  double stock = 0.0;
  RING_node_s* sequence_start = nullptr;
  RING_node_s* sequence_end = nullptr;
  int state = 0;  // 0 one member at a time, 1 waiting for a sequence's start, 2 for its end
};

// Edit Geometry over the dialog's operation: answers the boundary-list
// dialog's answer (-2 OK: the list is stored into the operation's feature,
// -3 Cancel, -4 Back). An operation of another class is the internal error
// "Class type is incorrect".
int UI_WEDM_edit_geometry_dialog(UI_PARAM_s* dialog);
// The boundary-list dialog's "Edit" of one item of a wire-EDM operation's
// list (a four-axis pair: its first boundary): Edit Member Data on it.
// Answers 0; another class is the internal error "Class type is incorrect".
int UI_WEDM_edit_boundary_dialog(ZQS::PARAM* operation, RING_node_s* item);
// Runs Edit Member Data on the context's boundary.
void UI_WEDM_edit_member_dialog(UI_WEDM_edit_member_context_s* context);
