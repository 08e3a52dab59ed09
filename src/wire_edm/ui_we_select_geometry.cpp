// "WEDM Geometry": the boundary-list selection over a wire-EDM operation, and
// the store of a boundary list into the operation's wire-EDM feature.
#include "wire_edm/ui_we_select_geometry.hpp"

#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "geometry/ui_gm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "platform/guards.hpp"

namespace {

constexpr int kSelSeparator = 1000;
constexpr int kSelMachiningModeWedm = 4;
constexpr double kSelTolerance = 0.01;

// The plane of the operation's tool axis: origin and orientation.
void sel_tool_axis_csys(const ZQS::PARAM* operation, double origin[3], double matrix[9]) {
  const double z[3] = {0, 0, 1};
  double axis[3];
  // The local z direction is mapped through the operation, and h099 fills the nine matrix values
  // from that single axis. The dialog below takes the first three values as the plane's u axis and
  // the next three as its v axis.
  WEOP__map_tool_axis(operation, z, axis);
  h099(axis, matrix);
  // The origin is zero whatever the operation, so sel_run ignores the one it gets here and maps
  // the zero point itself for the plane origin.
  for (int k = 0; k < 3; ++k) origin[k] = 0.0;
}

// Returns the toolkit's raw answer, which the caller still has to convert with
// UI_CAM_answer_of_toolkit. It also changes the operation's axis type before the dialog opens, so
// a caller must have saved the old value first.
int sel_run(RING_header_s* list, int colour, const char* title, ZQS::PARAM* operation) {
  UI_GM_default_data_s defaults;
  UI_GM_init_default_data(0, 1, &defaults);
  defaults.filter_mode = 1;
  defaults.ignore_holes = 0;
  defaults.ignore_islands = 1;
  defaults.ignore_chamfers = 1;
  defaults.material_side = WEOP__ask_material_side(operation);
  defaults.plane_automatic = 0;
  defaults.boundary_type = 0;
  defaults.axis_type = 0;
  const double zero[3] = {0, 0, 0};
  WEOP__map_point(operation, zero, defaults.plane_origin);
  double origin[3];
  sel_tool_axis_csys(operation, origin, defaults.plane_orientation);
  const int cut_type = WEOP__ask_cut_type(operation);
  // Cut type 3 overrides both the material side and the boundary type, and cut type 0 the side
  // alone. Other cut types keep the side asked from the operation and boundary type 0.
  if (cut_type == 3) {
    defaults.material_side = 1;
    defaults.boundary_type = 1;
  } else if (cut_type == 0) {
    defaults.material_side = 1;
  }
  GM_APP_machine_data_s machine;
  GM_APP_init_machine_data(&machine, nullptr, true);
  GM_APP_prev_machine_corner_data_s corners;
  GM_APP_init_prev_machine_corner_data(&corners);
  machine.mode = kSelMachiningModeWedm;
  machine.tolerances_on = 0;
  machine.intol = machine.outtol = kSelTolerance;
  machine.tool_position = WEOP__ask_wire_pos(operation);
  // This is written to the operation before the user has chosen anything. The store after OK reads
  // the axis type again to pick its branch, and Cancel or Back must put the old value back.
  WEOP__set_axis_type(operation, 2);
  // Nine is the exact maximum: cut type 3 fills 29, 1000, 0, 28, 3, 1000, 24, 19 and 10. Adding a
  // kind means enlarging this array and the size stated in the header.
  int kinds[9];
  const int count = UI_WEDM_select_geometry_kinds(cut_type, kinds);
  std::vector<CAM_item_id_s> items(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) UI_CSTD_set_item_id(&items[static_cast<std::size_t>(i)], kinds[i], "");
  return UI_GM_select_dialog(items.data(), count, 14, list, colour, &machine, &corners, nullptr, title, &defaults,
                             operation);
}

}  // namespace

// The caller provides the array and nothing here checks its size. Cut type 2 gives four kinds (0,
// 24, 19, 10), cut type 3 gives nine, and other cut types give seven (29, 1000, 0, 28, 24, 19,
// 10).
int UI_WEDM_select_geometry_kinds(int cut_type, int* kinds) {
  int n = 0;
  if (cut_type != 2) {
    kinds[n++] = 29;
    kinds[n++] = kSelSeparator;
  }
  kinds[n++] = 0;
  if (cut_type != 2) kinds[n++] = 28;
  if (cut_type == 3) {
    kinds[n++] = 3;
    kinds[n++] = kSelSeparator;
  }
  kinds[n++] = 24;
  kinds[n++] = 19;
  kinds[n++] = 10;
  return n;
}

int UI_WEDM_select_geometry_dialog(UI_PARAM_s* dialog) {
  ZQS::PARAM* operation = dialog ? dialog->param : nullptr;
  const int colour = CP_ask_part_geom_color();
  // Read before sel_run sets the axis type to 2, since this copy is what Cancel and Back restore.
  const int axis_type = WEOP__ask_axis_type(operation);
  RING_header_s* list = GM_create_list(dialog->head.pool, GM_LIST_TYPE_6);
  // The selection pool: the face-boundary list and boundary the selection
  // starts from. The operation's feature owns it once the list is stored.
  platform::PoolGuard selection("", 32);
  double origin[3], matrix[9];
  sel_tool_axis_csys(operation, origin, matrix);
  FBND_face_bnd_s* fbnd = FBND_create(origin, matrix);
  FBND_set_item_display_cb(fbnd, WE_BND_display_cb);
  BND_plane_s plane;
  for (int k = 0; k < 3; ++k) {
    plane.origin[k] = origin[k];
    plane.axis_u[k] = matrix[k];
    plane.axis_v[k] = matrix[3 + k];
  }
  BND_boundary_s* boundary = BND_create(plane);
  boundary->type = 1;
  BND_set_item_display_cb(boundary, WE_BND_display_cb);
  struct Scratch {
    FBND_face_bnd_s* fbnd;
    BND_boundary_s* boundary;
    // scratch is declared after the pool guard and so is destroyed before it, on each return path.
    // The two objects are therefore deleted before the guard can free the pool.
    ~Scratch() {
      FBND_delete(fbnd);
      BND_delete(boundary);
    }
  } scratch{fbnd, boundary};
  const int answer = UI_CAM_answer_of_toolkit(sel_run(list, colour, "WEDM Geometry", operation));
  if (answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) {
    WEOP__set_axis_type(operation, axis_type);
    DSS_ATTN_clear_all();
    return answer;
  }
  UI_WEDM_store_geometry_list(list, operation);
  // release() takes the pool from the guard, so it outlives this function as the feature's
  // property. Without a feature interface the guard keeps it.
  if (ZQS::Cam::IWedmFeatureGeom* geom = ZQS::Cam::AskWedmFeatureGeom(operation))
    WEOP_feature_keep_pool(geom->AskFeature(), selection.release());
  return answer;
}

int UI_WEDM_store_geometry_list(RING_header_s* list, ZQS::PARAM* operation) {
  ZQS::Cam::IWedmFeatureGeom* geom = ZQS::Cam::AskWedmFeatureGeom(operation);
  WEOP_feature_s* feature = geom ? geom->AskFeature() : nullptr;
  WE_set_side_edges(feature, nullptr);
  if (!feature || !feature->geometry_pool) ERROR_internal(__FILE__, __LINE__, "geometryMemoryPool not valid");
  std::vector<std::uint32_t> side_edges;
  RING_header_s* lower = RING_create_in_pool_private(feature->geometry_pool, __FILE__, __LINE__);
  RING_header_s* upper = RING_create_in_pool_private(feature->geometry_pool, __FILE__, __LINE__);
  // Clearing all four first keeps results of an earlier selection from surviving, since an axis
  // type sets just one of list and fbnd_list.
  feature->list = feature->fbnd_list = feature->lower = feature->upper = nullptr;
  const int axis_type = WEOP__ask_axis_type(operation);
  const int count = list ? RING_count(list) : 0;
  int walked = 0;
  if (axis_type == 4) feature->fbnd_list = list;
  else if (axis_type == 2 || axis_type == 3) feature->list = list;
  // The walk is bounded by the count as well as by null, so it also ends on a ring whose last node
  // links back to the first. The continue statements below still advance both item and walked.
  for (RING_node_s* item = list ? list->first : nullptr; item && walked < count; item = item->next, ++walked) {
    if (axis_type == 4) {
      BND_boundary_s* first = WE_pair_boundary(item, 1);
      BND_boundary_s* second = WE_pair_boundary(item, 0);
      if (first) WE_BND_init_app_data_from_gm(operation, first);
      if (second) WE_BND_init_app_data_from_gm(operation, second);
      BND_add_to_list(lower, first);
      BND_add_to_list(upper, second);
    } else if (axis_type == 3) {
      BND_boundary_s* b = GM_ask_item_boundary(item);
      if (!b) continue;
      WE_BND_init_app_data(operation, b);
      BND_boundary_s* derived = nullptr;
      // Both boundaries are added only when the derivation succeeds, so the lower and upper rings
      // stay the same length and match by position. side_edges gains one member count per such
      // pair.
      if (WE_process_wire_frame(operation, b, &derived)) {
        WE_keep_boundary(derived);
        BND_add_to_list(lower, b);
        BND_add_to_list(upper, derived);
        side_edges.push_back(static_cast<std::uint32_t>(BND_ask_count_members(b)));
        WE_set_side_edges(feature, &side_edges);
      }
    } else if (axis_type == 2) {
      // Axis type 2 fills the lower ring alone; the upper ring is still attached to the feature,
      // but empty.
      BND_boundary_s* b = GM_ask_item_boundary(item);
      if (!b) continue;
      WE_BND_init_app_data(operation, b);
      BND_add_to_list(lower, b);
    }
  }
  feature->lower = lower;
  feature->upper = upper;
  return MT_ANSWER_OK;
}
