/*
 * Keeps circular lists of radial boundaries for a drive method, each with tolerances, stepover, a
 * plane and extra data per member, and draws them. A list node owns its RCBND_s, which owns its
 * BND boundary, so destroying a list or deleting a node takes all of that with it. Members live in
 * the boundary's own ring, while their extra data sits in a map keyed by the ring node's address.
 * The display records and the count of live boundaries are shared state held in a slot of the host
 * context. A boundary is normally created, initialised through its callbacks, filled with members
 * and then finished, which fixes its type and plane.
 */
#include "host/cam/radial_boundaries.hpp"

#include <algorithm>

#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/boundary_module.hpp"

namespace {

// One per host context. The displays pile up in call order until clear_radial_displays, and alive
// rises in RCBND_create and falls in RCBND_destroy, so it counts the boundaries not yet destroyed.
struct RadialBoundariesState {
  std::vector<host::cam::RadialDisplay> displays;
  int alive = 0;
};

RadialBoundariesState& radial_boundaries_state() { return host::context().slot<RadialBoundariesState>(); }

constexpr int kRadialRangeColour = 186;  // the members of a highlighted range

void radial_record(const RCBND_s* rcbnd, int refresh, int colour, const RING_node_s* start = nullptr,
                   const RING_node_s* end = nullptr) {
  radial_boundaries_state().displays.push_back({rcbnd, refresh, colour, start, end});
  // The record is stored before the refresh, and callers draw their polygons after this returns,
  // so the order is record, refresh, draw.
  if (refresh) DSS_REFRSH_refresh_display();
}

// Takes the node out of the ring without freeing it or its boundary; the caller does that. In a
// ring A, B, C with A first, unlinking A makes B first and joins C to B. A lone node links to
// itself, so that case has to clear first instead.
void radial_unlink(DPMRC_list_s* list, DPMRC_node_s* node) {
  if (list->count == 1) {
    list->first = nullptr;
  } else {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    if (list->first == node) list->first = node->next;
  }
  node->owner = nullptr;
  --list->count;
}

// Membership is read from the node's owner rather than by walking the list, so it costs the same
// for any length. The node must still be allocated, since its owner is read here.
bool radial_in_list(const DPMRC_list_s* list, const DPMRC_node_s* node) {
  return list && node && node->owner == list;
}

// Each pass unlinks the first node before deleting it, which moves first on to the next node and
// leaves it null after the last one. A null list is accepted.
void radial_destroy_list(DPMRC_list_s* list) {
  if (!list) return;
  while (list->first) {
    DPMRC_node_s* node = list->first;
    radial_unlink(list, node);
    RCBND_destroy(node->rcbnd);
    delete node;
  }
  delete list;
}

// The writing lookup: the map's index operator makes a default entry when the member has none yet,
// so a setter needs no separate creation step. Null comes back only for a null argument.
RCBND_member_data_s* radial_member(RCBND_s* rcbnd, const RING_node_s* member) {
  if (!rcbnd || !member) return nullptr;
  return &rcbnd->members[member];
}

// The reading lookup adds nothing to the map, so asking about a member without data leaves it
// without data and gives null.
const RCBND_member_data_s* radial_member(const RCBND_s* rcbnd, const RING_node_s* member) {
  if (!rcbnd || !member) return nullptr;
  const auto found = rcbnd->members.find(member);
  return found == rcbnd->members.end() ? nullptr : &found->second;
}

// Fills the twelve numbers in the layout used throughout: origin at 0 to 2, u axis at 3 to 5, v
// axis at 6 to 8, normal at 9 to 11. The normal is u cross v, so u = 1,0,0 and v = 0,1,0 give
// 0,0,1; swapping the axes would turn it round.
void radial_plane_from_boundary(const BND_boundary_s* b, double plane[12]) {
  using host::geom::Vec3;
  const Vec3 u = Vec3::from(b->plane.axis_u), v = Vec3::from(b->plane.axis_v);
  const Vec3 n = host::geom::cross(u, v);
  std::copy(b->plane.origin, b->plane.origin + 3, plane);
  u.to(plane + 3);
  v.to(plane + 6);
  n.to(plane + 9);
}

// Decides what may become a member: lines, arcs and the edges of solids. A solid entity of another
// subtype and an unknown tag are both turned down.
bool radial_curve(tag_t object) {
  const host::geom::Entity* e = host::geom::find(object);
  return e && (e->type == ENTITY_LINE || e->type == ENTITY_ARC || (e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE));
}

// Carries the caller's callback and data through the single client pointer of BND_add_item. It
// lives on the stack of the function adding the members, so the pointer must not be kept after
// that function returns.
struct RadialMemberCall {
  RCBND_s* rcbnd;
  RCBND_member_cb callback;
  void* data;
};

int radial_member_added(BND_boundary_s*, RING_node_s* member, void* client) {
  auto* call = static_cast<RadialMemberCall*>(client);
  if (call->callback) call->callback(call->rcbnd, member, call->data);
  return 1;
}

}  // namespace

ZQS::DPMRC::DPMRC(CMEM_pool_s* pool) : DPM(pool), list(new DPMRC_list_s) {}
// The destructor destroys whichever list the object holds at that moment, so a list put in by
// DPMRC_set_rcbndList is destroyed here too.
ZQS::DPMRC::~DPMRC() { radial_destroy_list(list); }

int DPM_ask_stepover_type(const ZQS::DPM* dpm) { return dpm->stepover_type; }
double DPM_ask_stepover_size(const ZQS::DPM* dpm) { return dpm->stepover_size; }
double DPM_ask_stepover_min(const ZQS::DPM* dpm) { return dpm->stepover_min; }
double DPM_ask_stepover_scallop(const ZQS::DPM* dpm) { return dpm->stepover_scallop; }
double DPM_ask_stepover_max(const ZQS::DPM* dpm) { return dpm->stepover_max; }
double DPM_ask_stepover_percent(const ZQS::DPM* dpm) { return dpm->stepover_percent; }
int DPM_ask_default_dr_geom_color(const ZQS::DPM* dpm) { return dpm->drive_geometry_colour; }

double DPMRC_ask_def_right_tol(const ZQS::DPMRC* dpm) { return dpm->default_right_tolerance; }
double DPMRC_ask_def_left_tol(const ZQS::DPMRC* dpm) { return dpm->default_left_tolerance; }

// Appends at the end of the ring and takes ownership of the boundary. On null arguments nothing is
// taken over and null is returned, so the boundary still belongs to the caller.
DPMRC_node_s* DPMRC_append_rcnode(ZQS::DPMRC* dpm, RCBND_s* rcbnd) {
  if (!dpm || !rcbnd) return nullptr;
  if (!dpm->list) dpm->list = new DPMRC_list_s;
  DPMRC_list_s* list = dpm->list;
  auto* node = new DPMRC_node_s;
  node->rcbnd = rcbnd;
  node->owner = list;
  if (!list->first) {
    // A single node is its own neighbour on both sides; the other branch relies on this when it
    // reads first->prev to find the last node without a walk.
    node->next = node->prev = node;
    list->first = node;
  } else {
    DPMRC_node_s* last = list->first->prev;
    node->prev = last;
    node->next = list->first;
    last->next = node;
    list->first->prev = node;
  }
  ++list->count;
  return node;
}

void DPMRC_delete_rcnode(ZQS::DPMRC* dpm, DPMRC_node_s* node) {
  // A node of another list is ignored, as unlinking it here would lower the wrong count and could
  // leave the other list's first pointing at freed memory.
  if (!dpm || !radial_in_list(dpm->list, node)) return;
  radial_unlink(dpm->list, node);
  RCBND_destroy(node->rcbnd);
  delete node;
}

void DPMRC_delete_last_rcnode(ZQS::DPMRC* dpm) {
  if (dpm && dpm->list && dpm->list->first) DPMRC_delete_rcnode(dpm, dpm->list->first->prev);
}

// Exchanges the boundaries and leaves the nodes where they are. A caller holding a node pointer
// therefore finds the other boundary behind it afterwards.
void DPMRC_swap_rcbnds(ZQS::DPMRC* dpm, DPMRC_node_s* a, DPMRC_node_s* b) {
  if (!dpm || !radial_in_list(dpm->list, a) || !radial_in_list(dpm->list, b)) return;
  std::swap(a->rcbnd, b->rcbnd);
}

// A null node asks for the first one. The ring has no end, so the node after the last is the first
// again, and a loop has to stop by DPMRC_ask_number_rcnodes or on meeting its starting node.
DPMRC_node_s* DPMRC_ask_next_rcnode(const ZQS::DPMRC* dpm, const DPMRC_node_s* node) {
  if (!dpm || !dpm->list || !dpm->list->first) return nullptr;
  if (!node) return dpm->list->first;
  return radial_in_list(dpm->list, node) ? node->next : nullptr;
}

DPMRC_node_s* DPMRC_ask_prev_rcnode(const ZQS::DPMRC* dpm, const DPMRC_node_s* node) {
  if (!dpm || !dpm->list || !dpm->list->first) return nullptr;
  // The node before the first is the last, so a null node starts a backward walk at the end of the
  // list.
  if (!node) return dpm->list->first->prev;
  return radial_in_list(dpm->list, node) ? node->prev : nullptr;
}

RCBND_s* DPMRC_ask_rcbnd(const DPMRC_node_s* node) { return node ? node->rcbnd : nullptr; }
int DPMRC_ask_number_rcnodes(const ZQS::DPMRC* dpm) { return dpm && dpm->list ? dpm->list->count : 0; }
DPMRC_list_s* DPMRC_ask_rcbndList(const ZQS::DPMRC* dpm) { return dpm ? dpm->list : nullptr; }
void DPMRC_set_rcbndList(ZQS::DPMRC* dpm, DPMRC_list_s* list) {
  if (dpm) dpm->list = list;
}

DPMRC_list_s* DPMRC_create_geometry_list(ZQS::DPMRC* dpm) {
  if (!dpm) return nullptr;
  dpm->list = new DPMRC_list_s;
  return dpm->list;
}

void DPMRC_delete_geometry_list(ZQS::DPMRC* dpm, DPMRC_list_s* list) {
  // Forgets the list before it is destroyed when it is the object's own, otherwise the destructor
  // would destroy it a second time. A list the object does not hold is destroyed just the same.
  if (dpm && dpm->list == list) dpm->list = nullptr;
  radial_destroy_list(list);
}

void DPMRC_display(const ZQS::DPMRC* dpm) {
  if (!dpm) return;
  radial_record(nullptr, 1, dpm->drive_geometry_colour);
  const DPMRC_list_s* list = dpm->list;
  const DPMRC_node_s* n = list ? list->first : nullptr;
  // Bounded by the count because next never becomes null in the ring.
  for (int i = 0; list && i < list->count; ++i, n = n->next)
    if (n->rcbnd && n->rcbnd->boundary) BND_display_polygon(n->rcbnd->boundary, dpm->drive_geometry_colour);
}

// Builds the whole collection of entities of that type just to take its size, so the cost grows
// with the number of entities.
int es0069(int entity_type) { return static_cast<int>(host::geom::entities_of_type(entity_type).size()); }

// The callbacks are only stored here and run in RCBND_initialise. The new boundary belongs to the
// caller until it is appended to a list, and must end in RCBND_destroy for the alive count to come
// down.
RCBND_s* RCBND_create(RCBND_tolerance_cb tolerance_cb, RCBND_stepover_cb stepover_cb, ZQS::DPMRC* dpm,
                      CMEM_pool_s* pool) {
  auto* rcbnd = new RCBND_s;
  rcbnd->dpm = dpm;
  rcbnd->pool = pool;
  rcbnd->tolerance_cb = tolerance_cb;
  rcbnd->stepover_cb = stepover_cb;
  rcbnd->boundary = BND_create(BND_plane_s{});
  ++radial_boundaries_state().alive;
  return rcbnd;
}

// Pulls the starting tolerances and stepover through the callbacks, right tolerance before left. A
// missing callback leaves its values as they were, and calling this again overwrites values set
// since.
void RCBND_initialise(RCBND_s* rcbnd) {
  if (!rcbnd) return;
  if (rcbnd->tolerance_cb) rcbnd->tolerance_cb(rcbnd->dpm, &rcbnd->right, &rcbnd->left);
  if (rcbnd->stepover_cb) rcbnd->stepover_cb(rcbnd->dpm, &rcbnd->stepover_type, &rcbnd->stepover_value);
  rcbnd->initialised = true;
}

void RCBND_prepare(RCBND_s* rcbnd) {
  if (rcbnd) ++rcbnd->preparations;
}

void RCBND_create_member_app_data(RCBND_s* rcbnd, RING_node_s* member) {
  if (RCBND_member_data_s* m = radial_member(rcbnd, member)) m->app_data = true;
}

int RCBND_ask_type(const RCBND_s* rcbnd) { return rcbnd->type; }
void RCBND_set_type(RCBND_s* rcbnd, int type) { rcbnd->type = type; }
int RCBND_ask_plane_type(const RCBND_s* rcbnd) { return rcbnd->plane_type; }
void RCBND_ask_plane(const RCBND_s* rcbnd, double plane[12]) { std::copy(rcbnd->plane, rcbnd->plane + 12, plane); }

// The plane array is input for type 0 and output for any other type, which is stored as 1. For
// type 0 the twelve numbers are kept as given, normal included, while the boundary receives only
// the origin and the two axes.
void RCBND_set_plane(RCBND_s* rcbnd, int plane_type, double plane[12]) {
  rcbnd->plane_type = plane_type == 0 ? 0 : 1;
  if (rcbnd->plane_type == 0) {
    std::copy(plane, plane + 12, rcbnd->plane);
    BND_plane_s p;
    std::copy(plane, plane + 3, p.origin);
    std::copy(plane + 3, plane + 6, p.axis_u);
    std::copy(plane + 6, plane + 9, p.axis_v);
    rcbnd->boundary->plane = p;
    rcbnd->boundary->plane_type = 0;
    return;
  }
  // The boundary has to update its plane before it is read back, since both the stored copy and
  // the caller's array are filled from the result.
  BND_update_plane_and_items(rcbnd->boundary, 1, nullptr);
  radial_plane_from_boundary(rcbnd->boundary, rcbnd->plane);
  std::copy(rcbnd->plane, rcbnd->plane + 12, plane);
}

int RCBND_ask_tolerance_flag(const RCBND_s* rcbnd) { return rcbnd->tolerance_flag; }
void RCBND_set_tolerance_flag(RCBND_s* rcbnd, int flag) { rcbnd->tolerance_flag = flag; }
double RCBND_ask_right_tolerance(const RCBND_s* rcbnd) { return rcbnd->right; }
double RCBND_ask_left_tolerance(const RCBND_s* rcbnd) { return rcbnd->left; }
void RCBND_set_tolerances(RCBND_s* rcbnd, double right, double left) {
  rcbnd->right = right;
  rcbnd->left = left;
}
int RCBND_ask_stepover_flag(const RCBND_s* rcbnd) { return rcbnd->stepover_flag; }
void RCBND_set_stepover_flag(RCBND_s* rcbnd, int flag) { rcbnd->stepover_flag = flag; }
int RCBND_ask_stepover_type(const RCBND_s* rcbnd) { return rcbnd->stepover_type; }
double RCBND_ask_stepover_value(const RCBND_s* rcbnd) { return rcbnd->stepover_value; }
void RCBND_set_stepover(RCBND_s* rcbnd, int type, double value) {
  rcbnd->stepover_type = type;
  rcbnd->stepover_value = value;
}

// Null means that nothing was stored for this member. The single-value getters below answer 0 in
// that case, which cannot be told from a stored 0, so use this one where the difference matters.
const RCBND_member_data_s* RCBND_ask_member_data(const RCBND_s* rcbnd, const RING_node_s* member) {
  return radial_member(rcbnd, member);
}
int RCBND_ask_member_tolerance_flag(const RCBND_s* rcbnd, const RING_node_s* member) {
  const RCBND_member_data_s* m = radial_member(rcbnd, member);
  return m ? m->tolerance_flag : 0;
}
void RCBND_set_member_tolerance_flag(RCBND_s* rcbnd, const RING_node_s* member, int flag) {
  if (RCBND_member_data_s* m = radial_member(rcbnd, member)) m->tolerance_flag = flag;
}
double RCBND_ask_member_right_tolerance(const RCBND_s* rcbnd, const RING_node_s* member) {
  const RCBND_member_data_s* m = radial_member(rcbnd, member);
  return m ? m->right : 0.0;
}
double RCBND_ask_member_left_tolerance(const RCBND_s* rcbnd, const RING_node_s* member) {
  const RCBND_member_data_s* m = radial_member(rcbnd, member);
  return m ? m->left : 0.0;
}
void RCBND_set_member_tolerances(RCBND_s* rcbnd, const RING_node_s* member, double right, double left) {
  if (RCBND_member_data_s* m = radial_member(rcbnd, member)) {
    m->right = right;
    m->left = left;
  }
}
int RCBND_ask_member_stepover_flag(const RCBND_s* rcbnd, const RING_node_s* member) {
  const RCBND_member_data_s* m = radial_member(rcbnd, member);
  return m ? m->stepover_flag : 0;
}
void RCBND_set_member_stepover_flag(RCBND_s* rcbnd, const RING_node_s* member, int flag) {
  if (RCBND_member_data_s* m = radial_member(rcbnd, member)) m->stepover_flag = flag;
}
int RCBND_ask_member_stepover_type(const RCBND_s* rcbnd, const RING_node_s* member) {
  const RCBND_member_data_s* m = radial_member(rcbnd, member);
  return m ? m->stepover_type : 0;
}
double RCBND_ask_member_stepover_value(const RCBND_s* rcbnd, const RING_node_s* member) {
  const RCBND_member_data_s* m = radial_member(rcbnd, member);
  return m ? m->stepover_value : 0.0;
}
void RCBND_set_member_stepover(RCBND_s* rcbnd, const RING_node_s* member, int type, double value) {
  if (RCBND_member_data_s* m = radial_member(rcbnd, member)) {
    m->stepover_type = type;
    m->stepover_value = value;
  }
}

RING_node_s* RCBND_ask_first_member(const RCBND_s* rcbnd) {
  return rcbnd && rcbnd->boundary ? rcbnd->boundary->members->first : nullptr;
}
RING_node_s* RCBND_ask_next_member(const RCBND_s* rcbnd, const RING_node_s* member) {
  if (!member) return RCBND_ask_first_member(rcbnd);
  // The member links end in null, unlike the list nodes above, and the wrap to the first member is
  // made here. A walk over all members is therefore bounded by RCBND_ask_number_members.
  return member->next ? member->next : RCBND_ask_first_member(rcbnd);
}
RING_node_s* RCBND_ask_prev_member(const RCBND_s* rcbnd, const RING_node_s* member) {
  if (!rcbnd || !rcbnd->boundary) return nullptr;
  RING_node_s* first = rcbnd->boundary->members->first;
  // Before the first member comes the last, to match the wrap in RCBND_ask_next_member. An empty
  // boundary gives null here.
  if (!member || member == first) return rcbnd->boundary->members->last;
  // The ring links forwards only: the previous is found from the first.
  for (RING_node_s* n = first; n; n = n->next)
    if (n->next == member) return n;
  return nullptr;
}
int RCBND_ask_number_members(const RCBND_s* rcbnd) {
  return rcbnd && rcbnd->boundary ? BND_ask_count_members(rcbnd->boundary) : 0;
}
tag_t RCBND_ask_member_entity(const RCBND_s*, const RING_node_s* member) {
  return member ? BND_ITEM_ask_entity(member) : NULL_TAG;
}
RING_header_s* RCBND_ask_member_ring(const RCBND_s* rcbnd) {
  return rcbnd && rcbnd->boundary ? rcbnd->boundary->members : nullptr;
}

void RCBND_display(const RCBND_s* rcbnd, int refresh, int colour) {
  if (!rcbnd) return;
  radial_record(rcbnd, refresh, colour);
  BND_display_polygon(rcbnd->boundary, colour);
}

void RCBND_display_range(const RCBND_s* rcbnd, int refresh, int colour, const RING_node_s* start,
                         const RING_node_s* end) {
  if (!rcbnd) return;
  radial_record(rcbnd, refresh, colour, start, end);
  BND_display_polygon(rcbnd->boundary, colour);
  // Without a start the polygon is drawn and nothing is highlighted.
  if (!start) return;
  const int count = RCBND_ask_number_members(rcbnd);
  const RING_node_s* m = start;
  for (int i = 0; m && i < count; ++i, m = RCBND_ask_next_member(rcbnd, m)) {
    BND_ITEM_display(rcbnd->boundary, m, kRadialRangeColour);
    // The test comes after the drawing, so the end member is highlighted too. With four members,
    // start at the third and end at the first, the third, fourth and first are drawn. No end means
    // the start member alone, and start equal to end runs once round all members, stopped by the
    // count.
    if (!end || (m == end && start != end)) break;
  }
}

int RCBND_add_member_from_pick(RCBND_s* rcbnd, tag_t object, const double position[3], const double matrix[9],
                               RCBND_member_cb callback, void* data) {
  if (!rcbnd || !radial_curve(object)) return 0;
  RadialMemberCall call{rcbnd, callback, data};
  return BND_add_item(rcbnd->boundary, object, position, matrix, radial_member_added, &call) ? 1 : 0;
}

int RCBND_load_members(RCBND_s* rcbnd, tag_t permanent, RCBND_member_cb callback, void* data) {
  const host::geom::Entity* e = host::geom::find(permanent);
  if (!rcbnd || !e || e->type != LEGACY_BOUNDARY_TYPE) return 0;
  // A copy, so that legacy members can be appended below without changing the entity's own list.
  std::vector<tag_t> curves = e->members;
  if (curves.empty()) {
    // A boundary of the legacy module keeps its members there.
    for (int k = 1, n = BND_legacy_member_count(permanent); k <= n; ++k) {
      tag_t entity = NULL_TAG;
      // The legacy call takes its arguments by address and counts members from 1, hence the loop
      // from 1 to n inclusive. An index that yields no entity is passed over.
      es1414(&permanent, &k, &entity);
      if (entity != NULL_TAG) curves.push_back(entity);
    }
  }
  RadialMemberCall call{rcbnd, callback, data};
  int added = 0;
  for (tag_t curve : curves) {
    // Curves of an unsupported kind are skipped rather than failing the load, so the result may be
    // lower than the number of stored members.
    if (!radial_curve(curve)) continue;
    if (BND_add_item(rcbnd->boundary, curve, nullptr, nullptr, radial_member_added, &call)) ++added;
  }
  return added;
}

// Drops the extra data only and leaves the member in the ring. It finds the key through the ring's
// last node, so it has to be called while that member is still the last one.
void RCBND_remove_last_member_data(RCBND_s* rcbnd) {
  if (!rcbnd || !rcbnd->boundary || !rcbnd->boundary->members->last) return;
  rcbnd->members.erase(rcbnd->boundary->members->last);
}

void RCBND_finish(RCBND_s* rcbnd, int type, int plane_type, double plane[12]) {
  if (!rcbnd) return;
  rcbnd->type = type;
  // Also writes the computed plane back to the caller's array when the plane type is not 0.
  RCBND_set_plane(rcbnd, plane_type, plane);
  rcbnd->boundary->type = type;
  rcbnd->boundary->completed = true;
  rcbnd->finished = true;
}

void RCBND_erase_and_destroy(RCBND_s* rcbnd) {
  if (!rcbnd) return;
  // The polygon call needs the boundary, so it comes before RCBND_destroy deletes it.
  BND_display_polygon(rcbnd->boundary, -1);
  RCBND_destroy(rcbnd);
}

void RCBND_destroy(RCBND_s* rcbnd) {
  if (!rcbnd) return;
  BND_delete(rcbnd->boundary);
  delete rcbnd;
  --radial_boundaries_state().alive;
}

namespace host::cam {
// Refers to the live vector: later display calls add to it and may move its elements, so copy what
// must outlast them.
const std::vector<RadialDisplay>& radial_displays() { return radial_boundaries_state().displays; }
void clear_radial_displays() { radial_boundaries_state().displays.clear(); }
int radial_boundaries_alive() { return radial_boundaries_state().alive; }
}  // namespace host::cam
