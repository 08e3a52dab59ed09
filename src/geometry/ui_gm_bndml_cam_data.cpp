/*
 * Lets the user edit classic boundaries through a working copy. The source list is rebuilt as new
 * boundaries, with header data, member geometry and custom data carried over one boundary at a
 * time, and the edit dialog then runs on that copy. The geometry index steers the whole path: the
 * list type, the dialog items, the display function and the save. Only an OK answer with an
 * operation present saves the copy back. The copied boundaries and the pool holding their list
 * last for one dialog run and are released on both the normal and the error path.
 */
#include "geometry/ui_gm_bndml_cam_data.hpp"

#include <cstddef>
#include <cstring>
#include <exception>

#include "geometry/ui_gm.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "platform/error.hpp"

namespace {

constexpr int kBndmlPart = 3003;
constexpr int kBndmlBlank = 3004;
constexpr int kBndmlCheck = 3005;
constexpr int kBndmlTrim = 3006;
// The edit run's selection filter: faces, curves and edges, points.
constexpr int kBndmlFilter = UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE | UI_GM_FILTER_POINT;
// The member tool position the copy leaves to the default.
constexpr int kBndmlDefaultToolPosition = 1;
// The operation's status value for "changed".
constexpr int kBndmlStatusChanged = 2;
// How many members ahead of the copy a member's curve is asked from memory.
constexpr std::size_t kBndmlCurvesAhead = 8;

// The caller's array must have room for n entries, as no capacity is checked here. Labels are
// zeroed so that no entry carries leftover stack bytes.
void bndml_fill(const int* ids, int n, CAM_item_id_s* out, int* count) {
  for (int i = 0; i < n; ++i) {
    out[i].id = ids[i];
    std::memset(out[i].label, 0, sizeof out[i].label);
  }
  *count = n;
}

// The classic boundary's header data the edit run and the core's save rely on.
void bndml_copy_header(const RING_header_s* source, BND_boundary_s* copy) {
  const BND_classic_header_s* h = BND_classic_header(source);
  BND__set_plane_type(copy, h->plane_type);
  // The matrix is read by rows: entries 0 to 2 give the u axis and 3 to 5 the v axis, so k = 1
  // takes axis_u[1] from entry 1 and axis_v[1] from entry 4.
  for (int k = 0; k < 3; ++k) {
    copy->plane.origin[k] = h->plane_origin[k];
    copy->plane.axis_u[k] = h->plane_matrix[k];
    copy->plane.axis_v[k] = h->plane_matrix[3 + k];
  }
  copy->type = h->boundary_type;
  copy->material_side = h->material_side;
  copy->from_points = h->from_points != 0;
  copy->ignore_holes = h->face_options.ignore_holes;
  copy->ignore_islands = h->face_options.ignore_islands;
  copy->ignore_chamfers = h->face_options.ignore_chamfers;
}

// Appends the member with the source member's geometry: an extension as an
// extension, any other with its entity, line or arc (a member of no length
// keeps no geometry).
void bndml_copy_member(const host::geom::PartReader& part, BND_boundary_s* copy, const RING_node_s* source) {
  // Has no initial values, so it may be read only when the query below answers true.
  BND_ITEM_geometry_s g;
  bool extended = false;
  const bool known = BND_classic_ask_member_geometry_data(part, source, &g, &extended);
  // A member whose geometry is not known is still appended, without geometry, so the copy keeps
  // the member's place in the order and has a node for its custom data.
  RING_node_s* member = known && extended ? BND_add_extended_item(copy, g.start, g.end) : BND_ITEM__append_to_end(copy);
  if (known && !extended) BND_ITEM__set_geometry_data(copy, member, g.entity, g.type, g.start, g.through, g.end);
  const APP_BND_MEMBER* data = BND_classic_member_app_data(source);
  if (!data) return;
  RING_header_s* ring = copy->members;
  // Position 1 is not written, so such a member carries no tool position entry of its own.
  if (data->tool_position != kBndmlDefaultToolPosition) GM_APP_set_tool_position_to_item(ring, member, data->tool_position);
  if (data->use_stock == 1) GM_APP_set_stock_to_item(ring, member, data->stock);
  if (data->use_cut_feed == 1) GM_APP_set_cut_feedrate_to_item(ring, member, data->cut_feed.value, data->cut_feed.unit);
  // The set decides here, not the use flag: a post set that is switched off is copied too,
  // together with its off state.
  if (data->start_post_set != 0) GM_APP_set_start_post_to_item(ring, member, data->use_start_post, data->start_post_set);
  if (data->end_post_set != 0) GM_APP_set_end_post_to_item(ring, member, data->use_end_post, data->end_post_set);
}

}  // namespace

// An index outside the four known ones gives 0, which the copy passes on as the list type.
int UI_GM_bndml_list_type(int geometry_index) {
  switch (geometry_index) {
    case kBndmlPart: return GM_LIST_PART;
    case kBndmlBlank: return GM_LIST_BLANK;
    case kBndmlCheck: return GM_LIST_CHECK;
    case kBndmlTrim: return GM_LIST_TRIM;
    default: return 0;
  }
}

// Both arrays must hold at least five entries. Index 3005, for example, yields the four items 19,
// 1000, 9 and 1 and a member count of 0, with member_items left untouched.
void UI_GM_bndml_cam_data_items(int geometry_index, CAM_item_id_s* items, int* count, CAM_item_id_s* member_items,
                                int* member_count) {
  static constexpr int kStockFeedItems[] = {19, 17, 1000, 16, 1};
  static constexpr int kStockFeedMembers[] = {21, 20, 18, 22, 23};
  static constexpr int kStockItems[] = {19, 1000, 9, 1};
  static constexpr int kPlainItems[] = {1000, 1};
  *member_count = 0;
  switch (geometry_index) {
    case kBndmlPart:
    case kBndmlBlank:
      bndml_fill(kStockFeedItems, 5, items, count);
      bndml_fill(kStockFeedMembers, 5, member_items, member_count);
      break;
    case kBndmlCheck:
    case kBndmlTrim: bndml_fill(kStockItems, 4, items, count); break;
    default: bndml_fill(kPlainItems, 2, items, count); break;
  }
}

// Answers null without a pool or when the list cannot be created; a null source gives an empty
// list. The boundaries are created without the pool, so the caller has to delete them through the
// list before it deletes the pool.
RING_header_s* UI_GM_copy_bndml_list(CMEM_pool_s* pool, const RING_header_s* source, int geometry_index) {
  if (!pool) return nullptr;
  RING_header_s* list = GM_create_list(pool, UI_GM_bndml_list_type(geometry_index));
  if (!list) return nullptr;
  BND_item_display_fn display = NCGEOM__get_bnd_display_tpos_func(geometry_index);
  RING_node_s* last = nullptr;
  const host::geom::PartReader part;
  for (const RING_node_s* node = source ? source->first : nullptr; node; node = node->next) {
    const RING_header_s* boundary = BND_boundary_of_node(node);
    // Invalid boundaries are skipped, so the copy can be shorter than the source and positions in
    // the two need not match.
    if (!BNDIsValid(boundary)) continue;
    const BND_classic_header_s* h = BND_classic_header(boundary);
    BND_boundary_s* copy = BND_create(BND_plane_s{});
    copy->face = h->face;
    copy->from_face = h->face != NULL_TAG;
    if (copy->from_face) copy->face_loop_type = BND_LOOP_PERIPHERAL;
    // The node of the boundary just added is handed to the next call as the place to continue
    // from.
    last = GM_add_bnd_to_list(list, last, copy);
    bndml_copy_header(boundary, copy);
    BND_set_item_display_cb(copy, display);
    // Boundary-wide values go on before any source member is copied; members with values of their
    // own get them afterwards in bndml_copy_member.
    if (const APP_BND* data = BND_classic_app_data(boundary)) {
      if (data->use_stock == 1) GM_APP_set_stock_to_list(copy->members, data->stock);
      if (data->use_cut_feed == 1)
        GM_APP_set_cut_feedrate_to_list(copy->members, data->cut_feed.value, data->cut_feed.unit);
    }
    // The members' curves lie in the part's store, not beside the members:
    // each is asked from memory a few members before it is read.
    RING_walk_asking_ahead(
        boundary, kBndmlCurvesAhead, [&part](const RING_node_s* ahead) { BND_classic_ask_member_ahead(part, ahead); },
        [&](const RING_node_s* member) { bndml_copy_member(part, copy, member); });
  }
  return list;
}

int UI_GM_bndml_edit_cam_data_dialog(void* operation, RING_header_s* source, int geometry_index, int colour,
                                     const char* name) {
  CMEM_pool_s* pool = CMEM_private_create_pool("UI_GM_bndml_edit_cam_data_dialog", 1024);
  int answer = UI_GM_ANSWER_CANCEL;
  // Declared outside the guarded block so that the error handler and the normal exit can both
  // release it.
  RING_header_s* list = nullptr;
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    list = UI_GM_copy_bndml_list(pool, source, geometry_index);
    CAM_item_id_s items[UI_GM_kBndmlItemCapacity];
    CAM_item_id_s member_items[UI_GM_kBndmlItemCapacity];
    int count = 0;
    int member_count = 0;
    UI_GM_bndml_cam_data_items(geometry_index, items, &count, member_items, &member_count);
    PARAM* op = static_cast<PARAM*>(operation);
    answer = UI_GM_edit_dialog(items, count, member_items, member_count, nullptr, kBndmlFilter, list, colour, nullptr,
                               nullptr, nullptr, op, name);
    // Without an operation the dialog still runs and its answer is returned, but nothing is saved.
    if (op) {
      if (answer == UI_GM_ANSWER_OK) {
        // Has to run while the copy still exists, since it reads the edited boundaries from the
        // list.
        OPR_CGAP_save_machine_data_if_inherit_bnds(op, list, geometry_index, nullptr);
        OPR_update_path_status(op, kBndmlStatusChanged);
      }
      // Runs after any answer, cancel included, for operations of this class.
      if (OM_is_subclass(PARAM_ask_class_id(op), CAM_CLASS_PMOP)) PMOP_update_geometry_of_type(op, geometry_index);
    }
  }, [&](const host::Error& error) {
    // Same release order as on the normal path; the error is then thrown on, so the caller gets no
    // answer.
    GM_delete_list_boundaries(list);
    CMEM_private_delete_pool(pool);
    throw error;
  });
  // The copied boundaries go with the list.
  GM_delete_list_boundaries(list);
  // Comes last because the list itself was created in this pool and is needed to reach the
  // boundaries.
  CMEM_private_delete_pool(pool);
  return answer;
}
