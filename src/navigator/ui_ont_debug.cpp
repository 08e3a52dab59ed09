/*
 * Carries out the debug commands of a navigator row. UI_ONT__debug_menu_command finds the handle
 * through the item's application and picks the work by command id; without a handle nothing runs.
 * Checking, reconverting, orienting and dumping first copy the handle's selected objects into a
 * vector and then go through it in order. Checking and reconverting also descend through groups to
 * the operations below, while orienting stops at a group. No state is kept here between commands.
 */
#include "navigator/ui_ont_debug.hpp"

#include <algorithm>
#include <exception>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/ring.hpp"
#include "host/toolkit/abort.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_dump.hpp"
#include "navigator/ui_ont_item.hpp"
#include "platform/error.hpp"

namespace {

// The selected objects of the handle's view, in the ring's order.
std::vector<PARAM*> selected_objects(UI_ONT_s* ont) {
  std::vector<PARAM*> out;
  RING_header_s* ring = ont ? UI_ONT_ask_selected_nodes(ont) : nullptr;
  if (!ring) return out;
  for (RING_node_s* node = ring->first; node; node = node->next)
    if (auto* object = static_cast<PARAM*>(node->app_data)) out.push_back(object);
  // The ring is released before any command runs, so callers work on the copied object pointers
  // and have no ring to free, even if a command throws.
  UI_ONT_free_selected_nodes_ring(ring);
  return out;
}

// Runs `visit` on every operation at or below the object, in member order.
template <class Visit>
void for_each_operation_below(PARAM* object, Visit&& visit) {
  if (NCGRP_is_group(object)) {
    for (PARAM* member : CAM_ask_members(object)) for_each_operation_below(member, visit);
    return;
  }
  if (OPR_is_operation(object)) visit(object);
}

// Compared with the squared length of the axis, which saves a square root: 1e-20 stands for a
// length of 1e-10.
constexpr double kNoAxisSquared = 1e-20;

}  // namespace

int UI_ONT__check_selected_tool_paths(UI_ONT_s* ont) {
  ABORT_clear_abort();
  for (PARAM* object : selected_objects(ont)) {
    if (NCGRP_is_group(object)) {
      // Errors below a group go on as the core raised them.
      for_each_operation_below(object, [](PARAM* operation) { OPR_check_tool_path(operation); });
      continue;
    }
    if (!OPR_is_operation(object)) continue;
    platform::callback_boundary(__FILE__, __LINE__, [&] {
      OPR_check_tool_path(object);
    });
  }
  return 1;
}

int UI_ONT__reconvert_selected(UI_ONT_s* ont) {
  for (PARAM* object : selected_objects(ont))
    for_each_operation_below(object, [](PARAM* operation) { KQY5_cam_reconvert_opr(operation); });
  return 1;
}

int UI_ONT__orient_work_view(UI_ONT_s* ont, bool tool_axis) {
  for (PARAM* object : selected_objects(ont)) {
    // The group stops the walk but undoes nothing: with operation A, a group and operation B
    // selected, the view stays as A set it and B is not looked at.
    if (NCGRP_is_group(object)) break;
    if (!OPR_is_operation(object)) continue;
    const tag_t view = DSS_VIEW_ask_work_view();
    if (view == NULL_TAG) continue;
    // Set afresh for each operation, so that one without a machine coordinate system gets the
    // identity and not the matrix of the operation before it.
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double axis[3] = {0, 0, 0};
    if (tool_axis) OPR_ask_tool_axis(object, axis);
    if (tool_axis && axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2] > kNoAxisSquared) {
      MTX3_init_z(axis, matrix);
    } else {
      // An operation without a tool axis turns the rest of the walk to
      // machine coordinate systems; none gives the identity.
      tool_axis = false;
      double msys[9];
      if (OPR_ask_msys(object, msys)) std::copy(msys, msys + 9, matrix);
    }
    base_Display_OrientView(view, matrix);
  }
  return 1;
}

void UI_ONT__debug_menu_command(ZQS::UI_ONT_item* item, int id) {
  ZQS::UI_ONT_app* app = item ? item->AskApplication() : nullptr;
  UI_ONT_s* ont = app ? app->Ask_UI_ONT() : nullptr;
  if (!ont) return;
  switch (id) {
    case UI_ONT_DEBUG_REFRESH:
      // Refresh takes the object of the clicked item; the other commands take the handle's
      // selection.
      UI_ONT_refresh_tree(ont, item->AskParamObj());
      break;
    case UI_ONT_DEBUG_CHECK_PATHS:
      UI_ONT__check_selected_tool_paths(ont);
      break;
    case UI_ONT_DEBUG_RECONVERT:
      UI_ONT__reconvert_selected(ont);
      break;
    case UI_ONT_DEBUG_VIEW_TO_TOOL_AXIS:
    case UI_ONT_DEBUG_VIEW_TO_MCS:
      UI_ONT__orient_work_view(ont, id == UI_ONT_DEBUG_VIEW_TO_TOOL_AXIS);
      break;
    case UI_ONT_DEBUG_DUMP_PARAM_SET:
    case UI_ONT_DEBUG_DUMP_REQUIRED_LIST:
      for (PARAM* object : selected_objects(ont)) {
        if (id == UI_ONT_DEBUG_DUMP_PARAM_SET)
          UI_ONT__dump_param_set(object->GetTag());
        else
          UI_ONT__dump_required_list(object->GetTag());
      }
      break;
    default:
      break;
  }
}
