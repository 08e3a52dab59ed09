/*
 * Keeps, per operation, a tree of handles for its engage, retract, transfer and point settings and
 * its clearance geometry, and edits them with undo. A handle either owns its data or links to
 * another, and readers follow the links to the handle that owns it. Setters check the handle's
 * code, build a changed copy of the data, and store it through a helper that logs the old state
 * before writing. Transfers differ in that their data is a ring of move nodes, copied whole when a
 * linked transfer becomes its own master. Handles made in pools sit outside the trees and have
 * their own functions at the end.
 */
#include "host/cam/noncutting_moves.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/toolkit/selection.hpp"

namespace {

// A transfer's moves: the ring and the move records its nodes carry.
struct MoveRing {
  // The nodes point at records in `moves`. The destructor body deletes the ring before the members
  // go, so no node outlives its record.
  RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
  std::vector<std::unique_ptr<NCM_move_data_s>> moves;
  MoveRing() = default;
  MoveRing(const MoveRing&) = delete;
  MoveRing& operator=(const MoveRing&) = delete;
  ~MoveRing() { RING_delete(ring); }
  // A node placed before `before` (null: at the end).
  RING_node_s* insert(RING_node_s* before, const NCM_move_data_s& data) {
    // Each record is allocated on its own, so the pointer held by its node stays valid when the
    // vector grows. A record is not dropped when its node leaves the ring, since undo may bring
    // the node back.
    moves.push_back(std::make_unique<NCM_move_data_s>(data));
    return RING_insert_before(ring, before, NCM_kMoveNodeKind, moves.back().get());
  }
};

// One operation's tree: it owns every handle, the clearance list and each
// transfer's moves. Moves a transfer gave up (when it took its own copy)
// live on only as long as the undo log can hand them back.
struct Tree {
  // The first entry is the master, because create_master makes it before the others; several
  // functions rely on front() for it. Entries are never erased, so a handle pointer stays valid as
  // long as the tree.
  std::vector<std::unique_ptr<HAND_s>> handles;
  host::RingPtr clearance;
  // Shared, because an undo record may hold a ring that the transfer has since replaced.
  std::map<const HAND_s*, std::shared_ptr<MoveRing>> moves;
  // Move nodes and clearance items taken out of their ring; the undo log may
  // put them back (then they leave this set). Freed with the tree.
  std::set<RING_node_s*> detached;
  Tree() = default;
  // A copy would free the same detached nodes a second time.
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  ~Tree() {
    // These nodes are in no ring at this point, so the rings destroyed afterwards do not free them
    // again.
    for (RING_node_s* node : detached) delete node;
  }
  HAND_s* make(int code, HAND_s* master) {
    handles.push_back(std::make_unique<HAND_s>());
    HAND_s* h = handles.back().get();
    h->code = code;
    // Without a master given, the handle becomes its own master; that is how the root of a tree is
    // made.
    h->master = master ? master : h;
    return h;
  }
  // The transfer's moves from now on.
  void set_moves(HAND_s* transfer, std::shared_ptr<MoveRing> ring) {
    // The raw pointer that readers use and the owning entry in `moves` must change together. The
    // pointer is taken first, because the move on the next line empties `ring`.
    transfer->transfer.moves = ring ? ring->ring : nullptr;
    moves[transfer] = std::move(ring);
  }
};

using OperationKey = std::pair<std::uint32_t, const void*>;

// by_operation owns the trees, while by_master only points into them so that any handle can find
// its tree through its master.
struct Trees {
  std::map<OperationKey, std::unique_ptr<Tree>> by_operation;
  std::map<const HAND_s*, Tree*> by_master;
};

Trees& trees() { return host::context().slot<Trees>(); }

// A tagged operation is known by its tag alone, an untagged one by its address: tag 57 gives {57,
// null}, tag 0 gives {0, operation}. Two PARAM objects with the same nonzero tag therefore reach
// the same tree.
OperationKey key_of(const ZQS::PARAM* operation) {
  const std::uint32_t tag = operation->GetTag();
  return {tag, tag ? nullptr : operation};
}

// Works for any handle of a tree, not just the master. A pooled handle is its own master and is
// not registered here, so it gives null.
Tree* tree_of(const HAND_s* handle) {
  if (!handle || !handle->master) return nullptr;
  auto& by_master = trees().by_master;
  const auto found = by_master.find(handle->master);
  return found == by_master.end() ? nullptr : found->second;
}

bool is_engret(const HAND_s* h) { return h && h->code >= NCM_ENGAGE_DEFAULT && h->code <= NCM_RETRACT_REPOSITION; }
// Checks only the lower bound, so it tells a retract from an engage only after is_engret has
// accepted the handle.
bool is_retract(const HAND_s* h) { return h && h->code > NCM_kFirstRetractCode; }
// A transfer's code is NCM_kTransferCode plus its case; the base code itself is no transfer.
bool is_transfer(const HAND_s* h) {
  return h && h->code > NCM_kTransferCode && h->code <= NCM_kTransferCode + NCM_TRNSFR_REPOSITION;
}
bool is_point(const HAND_s* h) { return h && (h->code == NCM_kFromCode || h->code == NCM_kGohomeCode); }

// What undoing puts back into a handle: everything but the master's own data.
struct HandleState {
  int status;
  HAND_s* link;
  unsigned char has_data;
  NCM_point_data_s point;
  ENGRET_data_s engret;
  NCM_transfer_data_s transfer;
  CLGEOM_data_s clgeom;
};

// Must run before the first write to the handle, since the snapshot is taken by value here. The
// record is filed under the master, so the changes of one tree share an owner.
void remember(HAND_s* h) {
  const HandleState was{h->status, h->link, h->has_data, h->point, h->engret, h->transfer, h->clgeom};
  UNDO_log_action(h->master, [h, was] {
    h->status = was.status;
    h->link = was.link;
    h->has_data = was.has_data;
    h->point = was.point;
    h->engret = was.engret;
    h->transfer = was.transfer;
    h->clgeom = was.clgeom;
  });
}

// The handle takes its own data from here on.
void own(HAND_s* h) {
  h->status = HAND_STATUS_OWN;
  h->link = nullptr;
}

// A link from `handle` to `from` closes a ring when `from` leads back to it.
bool closes_ring(const HAND_s* handle, const HAND_s* from) {
  // Follows links as a reader would, so the walk ends at a handle that owns its data, whatever its
  // link says. If A links to B, asking whether B may link to A visits A, then B, and reports a
  // ring. A handle linked to itself is caught on the first step.
  for (const HAND_s* h = from; h; h = h->status == HAND_STATUS_OWN ? nullptr : h->link)
    if (h == handle) return true;
  return false;
}

// Links stay inside one tree, so a linked handle and its source live equally long.
bool may_link(const HAND_s* handle, const HAND_s* from) {
  return handle && from && handle->master == from->master && !closes_ring(handle, from);
}

void set_link(HAND_s* handle, HAND_s* from, int status) {
  // Repeating the same link leaves no undo record.
  if (handle->status == status && handle->link == from) return;
  remember(handle);
  // The handle's own data is left in place beneath the link; readers just stop looking at it.
  handle->status = status;
  handle->link = from;
}

// The status of a link to the handle of a case, by the case's digit of an
// engage/retract code or a transfer case (1 Default ... 5 Reposition,
// transfers 1 Default ... 6 Reposition).
int engret_link_status(const HAND_s* handle, const HAND_s* from) {
  // A retract that takes an engage's moves gets this one status whatever the engage's case, so the
  // case table below serves links between two engages or two retracts.
  if (is_retract(handle) && !is_retract(from)) return HAND_STATUS_ENGAGE;
  static constexpr int kByCase[] = {0, HAND_STATUS_DEFAULT, HAND_STATUS_INITIAL, HAND_STATUS_CHECK,
                                    HAND_STATUS_LOCAL, HAND_STATUS_REPOSITION};
  // The tens digit is the case: a code ending in 30 gives 3 and so HAND_STATUS_CHECK. A digit
  // outside 1 to 5 gives 0, which the callers treat as a refusal.
  const int digit = (from->code % 100) / 10;
  return digit >= 1 && digit <= 5 ? kByCase[digit] : 0;
}

int transfer_link_status(const HAND_s* from) {
  static constexpr int kByCase[] = {0,
                                    HAND_STATUS_DEFAULT,
                                    HAND_STATUS_INITIAL,
                                    HAND_STATUS_FINAL,
                                    HAND_STATUS_CHECK,
                                    HAND_STATUS_LOCAL,
                                    HAND_STATUS_REPOSITION};
  // The base is subtracted first, so the base plus 30 gives 3 and HAND_STATUS_FINAL. The order
  // differs from the engage table, which has no Final entry.
  const int digit = (from->code - NCM_kTransferCode) / 10;
  return digit >= 1 && digit <= 6 ? kByCase[digit] : 0;
}

void copy3(double to[3], const double from[3]) {
  // A null source gives (0, 0, 1), the Z direction. Callers that want to keep the stored vector
  // must not call this with null.
  for (int k = 0; k < 3; ++k) to[k] = from ? from[k] : (k == 2 ? 1.0 : 0.0);
}

// Stores an engage/retract's new data: the handle owns it from then on.
int store_engret(HAND_s* h, const ENGRET_data_s& data) {
  if (!is_engret(h)) return 0;
  if (h->status == HAND_STATUS_OWN && h->engret == data) return 1;  // the same: nothing changes
  // Logged before own() clears the link, so undoing restores the link along with the old data.
  remember(h);
  own(h);
  h->engret = data;
  return 1;
}

// A move along a line or an arc: from or to clearance geometry (no
// distance given: the stored one stays) or manual (with its distance).
int store_planar(HAND_s* h, int kind, HAND_s* clgeom, const double* distance, int movement, double radius,
                 int radius_type, double min_radius, int direction, const ENGRET_angles_s* angles,
                 const double vector[3], int collision, double interval) {
  if (!is_engret(h)) return 0;
  // Starts from the data in effect, through any links, so a setting not passed in carries over
  // from the source instead of from stale values beneath the link. The helix direction and ramp
  // angle are carried this way.
  ENGRET_data_s d = HAND_ask_data_master(h)->engret;
  d.kind = kind;
  // A manual move keeps the stored clearance geometry, so the reference is still there if the kind
  // changes later.
  if (kind == ENGRET_KIND_CLGEOM) d.clgeom = clgeom;
  if (distance) d.distance = *distance;
  d.movement = movement;
  d.radius = radius;
  d.radius_type = radius_type;
  d.min_radius = min_radius;
  d.direction = direction;
  // Without angles given, the stored ones are replaced by defaults, not kept.
  d.angles = angles ? *angles : ENGRET_angles_s{};
  copy3(d.vector, vector);
  d.collision = collision;
  d.interval = interval;
  return store_engret(h, d);
}

// A helical move; the setters that give no distance or radius type keep the stored ones.
int store_helical(HAND_s* h, int kind, HAND_s* clgeom, const double* distance, const int* radius_type, double radius,
                  int helix_dir, double ramp_angle, int collision, double interval) {
  if (!is_engret(h)) return 0;
  // As for planar moves, the copy starts from the data in effect. The minimum radius, direction,
  // angles and vector are not written here, so they survive a change to helical and back.
  ENGRET_data_s d = HAND_ask_data_master(h)->engret;
  d.kind = kind;
  if (kind == ENGRET_KIND_CLGEOM) d.clgeom = clgeom;
  if (distance) d.distance = *distance;
  if (radius_type) d.radius_type = *radius_type;
  d.movement = ENGRET_MOVE_HELICAL;
  d.radius = radius;
  d.helix_dir = helix_dir;
  d.ramp_angle = ramp_angle;
  d.collision = collision;
  d.interval = interval;
  return store_engret(h, d);
}

// The common end of the move setters: it swaps the whole record, so one undo record covers all
// fields changed by a call. A node without move data gives 0, and equal data gives 1 with nothing
// logged.
int store_move(RING_node_s* node, const NCM_move_data_s& data) {
  NCM_move_data_s* d = NCM_ask_move_data(node);
  if (!d) return 0;
  if (*d == data) return 1;
  // Copied before the write, because `d` points at the live record.
  const NCM_move_data_s was = *d;
  // The owner is the move record itself: forgotten only with its tree.
  UNDO_log_action(d, [d, was] { *d = was; });
  *d = data;
  return 1;
}

NCM_move_data_s transfer_move(const RING_node_s* node, int kind, HAND_s* clgeom, int end_movement, int direction,
                              const double vector[3], double distance, int taxis_kind, const double taxis_vector[3],
                              int feed_kind, double feed, int unit, int collision, double interval,
                              double max_taxis_diff) {
  // The node must carry move data; callers check that first, as the pointer is used here
  // unchecked. Working on a copy lets store_move compare it with the live record, and fields not
  // set below, such as move_type and ude_set, carry over.
  NCM_move_data_s d = *NCM_ask_move_data(node);
  d.kind = kind;
  d.clgeom = clgeom;
  d.end_movement = end_movement;
  d.direction = direction;
  copy3(d.vector, vector);
  d.distance = distance;
  d.taxis_kind = taxis_kind;
  copy3(d.taxis_vector, taxis_vector);
  d.feed_kind = feed_kind;
  d.feed = feed;
  d.feed_unit = unit;
  d.collision = collision;
  d.step = interval;
  d.max_taxis_diff = max_taxis_diff;
  return d;
}

}  // namespace

// Gives null until create_master has run for the operation; asking does not make a tree.
HAND_s* OPR_ask_ncm_master(const ZQS::PARAM* operation) {
  if (!operation) return nullptr;
  const auto& by_operation = trees().by_operation;
  const auto found = by_operation.find(key_of(operation));
  return found == by_operation.end() ? nullptr : found->second->handles.front().get();
}

// Gives the handle whose data counts. If Local links to Initial and Initial to an own Default, two
// hops lead to Default. A handle that owns its data, or has no link, is its own answer, and null
// stays null.
HAND_s* HAND_ask_data_master(HAND_s* handle) {
  // Links never close a ring (the setters refuse one); the bound only keeps
  // a tree built wrongly by hand from hanging.
  for (int hops = 0; handle && handle->status != HAND_STATUS_OWN && handle->link && hops < 64; ++hops)
    handle = handle->link;
  return handle;
}

// The search also accepts another handle of the tree in place of the master. The class check keeps
// codes of points, transfers and clearance items from matching.
HAND_s* NCM_ask_engret(HAND_s* master, int code) {
  Tree* tree = tree_of(master);
  if (!tree) return nullptr;
  for (const auto& h : tree->handles)
    if (h->code == code && is_engret(h.get())) return h.get();
  return nullptr;
}

HAND_s* NCM_ask_trnsfr(HAND_s* master, int trnsfr_case) {
  Tree* tree = tree_of(master);
  // Case 0 or below would address the base code or something beneath it, so it is refused before
  // the search.
  if (!tree || trnsfr_case <= 0) return nullptr;
  for (const auto& h : tree->handles)
    if (h->code == NCM_kTransferCode + trnsfr_case && is_transfer(h.get())) return h.get();
  return nullptr;
}

int ENGRET_ask_status(const HAND_s* handle) { return handle ? handle->status : 0; }

// For a linked transfer this is a node of the source's ring, and a move setter called on it
// changes the source. NCM_set_trnsfr_master has to run first if the transfer is to be edited
// alone.
RING_node_s* NCM_ask_departure(HAND_s* transfer) {
  const HAND_s* data = HAND_ask_data_master(transfer);
  return data && data->transfer.moves ? data->transfer.moves->first : nullptr;
}

RING_node_s* NCM_ask_approach(HAND_s* transfer) {
  const HAND_s* data = HAND_ask_data_master(transfer);
  // The approach is last by position, an order create_master sets up and the traverse functions
  // keep by refusing to insert before the first node or remove either end.
  return data && data->transfer.moves ? data->transfer.moves->last : nullptr;
}

NCM_move_data_s* NCM_ask_move_data(const RING_node_s* node) {
  // The kind is tested before the cast, since app_data is untyped and a node of another kind may
  // carry something else.
  return node && node->app_kind == NCM_kMoveNodeKind ? static_cast<NCM_move_data_s*>(node->app_data) : nullptr;
}

HAND_s* CLGEOM_ask_list_item(const RING_node_s* node) {
  // Clearance nodes hold their handle in the application data list under a key, unlike move nodes,
  // which use app_data.
  return node ? static_cast<HAND_s*>(APP_DATA__ask_app_data(&node->app_list, NCM_kClearanceKey)) : nullptr;
}

const CLGEOM_data_s* CLGEOM_ask_data(const HAND_s* clgeom) {
  // An item can be in the list before it has any geometry; it then gives null and is skipped by
  // display and by the search for an inherited plane.
  return clgeom && clgeom->has_data ? &clgeom->clgeom : nullptr;
}

HAND_s* CLGEOM_ask_inherited_item(const RING_header_s* list, int* index) {
  // The index counts from 0 and -1 means none, unlike CLGEOM_is_clgeom_in_list, which counts from
  // 1 and uses 0 for none. The third item is 2 here and 3 there.
  if (index) *index = -1;
  if (!list) return nullptr;
  int k = 0;
  for (const RING_node_s* node = list->first; node; node = node->next, ++k) {
    HAND_s* item = CLGEOM_ask_list_item(node);
    const CLGEOM_data_s* d = CLGEOM_ask_data(item);
    // Items without data still advance the index, so it remains the position in the whole list.
    if (d && d->kind == ZQS::Cam::CLRGEOM_KIND_PLANE && d->inherited) {
      if (index) *index = k;
      return item;
    }
  }
  return nullptr;
}

void CLGEOM_display_geom(const HAND_s* clgeom) {
  const CLGEOM_data_s* d = CLGEOM_ask_data(clgeom);
  if (!d) return;
  const DSS_TEMP_view_spec_s view = DSS_TEMP_get_view_spec_from_arg(0, DSS_TEMP_VIEW_WORK);
  double matrix[9];
  h099(d->normal, matrix);
  constexpr int kAsterisk = 1;
  constexpr double kPlaneSize = 0.25;
  // One full turn in radians, two pi.
  constexpr double kFullCircle = 6.283185307179586;
  switch (d->kind) {
    case ZQS::Cam::CLRGEOM_KIND_POINT:
      DSS_TEMP_display_markers(kAsterisk, 1, d->point);
      break;
    case ZQS::Cam::CLRGEOM_KIND_PLANE:
      DSS_TEMP_display_plane(view, d->point, matrix, kPlaneSize);
      break;
    case ZQS::Cam::CLRGEOM_KIND_SPHERE:
      // The sphere's outline: its great circles about the three axes.
      for (int turn = 0; turn < 3; ++turn) {
        double rotated[9];
        // Shifts the matrix rows by `turn`: turn 0 keeps the order 0, 1, 2, turn 1 gives 1, 2, 0
        // and turn 2 gives 2, 0, 1. Each axis thus comes last once, which yields three different
        // circles.
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c) rotated[3 * r + c] = matrix[3 * ((r + turn) % 3) + c];
        DSS_TEMP_display_arc(view, 0, d->point, rotated, d->radius, 0.0, kFullCircle);
      }
      break;
    case ZQS::Cam::CLRGEOM_KIND_CYLINDER: {
      // A circle about the axis and the axis itself through the centre.
      DSS_TEMP_display_arc(view, 0, d->point, matrix, d->radius, 0.0, kFullCircle);
      // The axis is drawn one radius long when the normal has unit length: centre (0, 0, 0),
      // normal (0, 0, 1) and radius 5 end at (0, 0, 5).
      const double end[3] = {d->point[0] + d->normal[0] * d->radius, d->point[1] + d->normal[1] * d->radius,
                             d->point[2] + d->normal[2] * d->radius};
      DSS_TEMP_display_line(DSS_TEMP_attrib_s{}, d->point, end);
      break;
    }
    default:
      break;
  }
}

void CLGEOM_display_list(const RING_header_s* list) {
  if (!list) return;
  for (const RING_node_s* node = list->first; node; node = node->next) CLGEOM_display_geom(CLGEOM_ask_list_item(node));
}

int NCM_set_point_data(HAND_s* point, int kind, int active, int taxis_kind, const double vector[3]) {
  if (!is_point(point)) return 0;
  // Starts from what this handle stores itself, so the clearance point it refers to stays as it
  // is.
  NCM_point_data_s d = point->point;
  d.kind = kind;
  // Reduced to 0 or 1, so that two different nonzero values do not count as a change.
  d.active = active ? 1 : 0;
  d.taxis_kind = taxis_kind;
  // A null vector keeps the stored one; copy3 would turn it into the Z direction.
  if (vector) copy3(d.taxis_vector, vector);
  if (point->status == HAND_STATUS_OWN && point->point == d) return 1;
  remember(point);
  own(point);
  point->point = d;
  return 1;
}

int HAND_set_inherit(HAND_s* handle, HAND_s* from) {
  // From and go-home points may link to each other either way round, as long as they share a tree
  // and no ring arises.
  if (!is_point(handle) || !is_point(from) || !may_link(handle, from)) return 0;
  set_link(handle, from, HAND_STATUS_USE_FROM);
  return 1;
}

int ENGRET_set_none(HAND_s* handle) {
  if (!is_engret(handle)) return 0;
  ENGRET_data_s d = HAND_ask_data_master(handle)->engret;
  // Only the kind changes, so distances, angles and the clearance reference are still stored when
  // a move is set again. HAND_is_shared ignores the reference while the kind is none.
  d.kind = ENGRET_KIND_NONE;
  return store_engret(handle, d);
}

int ENGRET_set_clgeom(HAND_s* handle, HAND_s* clgeom, int movement, double radius, int radius_type, double min_radius,
                      int direction, const ENGRET_angles_s* angles, const double vector[3], int collision,
                      double interval) {
  // The null stands for the distance, so the one in effect is kept.
  return store_planar(handle, ENGRET_KIND_CLGEOM, clgeom, nullptr, movement, radius, radius_type, min_radius,
                      direction, angles, vector, collision, interval);
}

int ENGRET_set_manual(HAND_s* handle, int movement, double radius, int radius_type, double min_radius,
                      double distance, int direction, const ENGRET_angles_s* angles, const double vector[3],
                      int collision, double interval) {
  // The null clearance handle is not stored, because store_planar writes it only for the clearance
  // kind.
  return store_planar(handle, ENGRET_KIND_MANUAL, nullptr, &distance, movement, radius, radius_type, min_radius,
                      direction, angles, vector, collision, interval);
}

int ENGRET_set_clgeom_helical(HAND_s* handle, HAND_s* clgeom, double radius, int helix_dir, double ramp_angle,
                              int collision, double interval) {
  // The two nulls are the distance and the radius type, both kept from the data in effect.
  return store_helical(handle, ENGRET_KIND_CLGEOM, clgeom, nullptr, nullptr, radius, helix_dir, ramp_angle,
                       collision, interval);
}

int ENGRET_set_manual_helical(HAND_s* handle, double distance, int radius_type, double radius, int helix_dir,
                              double ramp_angle, int collision, double interval) {
  // Passing the addresses makes store_helical overwrite the distance and radius type, which the
  // clearance variant leaves alone.
  return store_helical(handle, ENGRET_KIND_MANUAL, nullptr, &distance, &radius_type, radius, helix_dir, ramp_angle,
                       collision, interval);
}

// A retract may take an engage's moves but not the other way round. Every refusal comes before
// set_link, so a 0 leaves the handle and the undo log as they were.
int ENGRET_set_inherit(HAND_s* handle, HAND_s* from) {
  if (!is_engret(handle) || !is_engret(from) || !may_link(handle, from)) return 0;
  // An engage takes no retract's moves.
  if (!is_retract(handle) && is_retract(from)) return 0;
  const int status = engret_link_status(handle, from);
  if (status == 0) return 0;
  set_link(handle, from, status);
  return 1;
}

// Turns a linked transfer into one with its own moves, starting from a copy of those it was using.
// The nodes are new ones, so edits no longer reach the source, and nodes asked for earlier still
// belong to the source.
int NCM_set_trnsfr_master(HAND_s* transfer) {
  if (!is_transfer(transfer)) return 0;
  if (transfer->status == HAND_STATUS_OWN) return 1;
  Tree* tree = tree_of(transfer);
  // Must be resolved before own() below clears the link, or the transfer would find itself.
  const HAND_s* source = HAND_ask_data_master(transfer);
  if (!tree || !source) return 0;
  auto copy = std::make_shared<MoveRing>();
  if (source->transfer.moves)
    for (const RING_node_s* node = source->transfer.moves->first; node; node = node->next)
      if (const NCM_move_data_s* d = NCM_ask_move_data(node)) copy->insert(nullptr, *d);
  // Undoing gives the transfer back its link and the moves it had.
  UNDO_log_action(transfer->master, [tree, transfer, status = transfer->status, link = transfer->link,
                                     had = tree->moves[transfer]] {
    // The shared pointer `had` keeps the former ring alive while this record exists; otherwise
    // set_moves below would free it as it takes the copy.
    transfer->status = status;
    transfer->link = link;
    tree->set_moves(transfer, had);
  });
  // Comes after the log call, which has captured the status and link that this overwrites.
  own(transfer);
  tree->set_moves(transfer, std::move(copy));
  return 1;
}

int NCM_set_trnsfr_move_none(RING_node_s* node) {
  const NCM_move_data_s* d = NCM_ask_move_data(node);
  if (!d) return 0;
  NCM_move_data_s data = *d;
  // The other fields stay, so the move's former settings are still in the record.
  data.kind = NCM_MOVE_NONE;
  return store_move(node, data);
}

int NCM_set_trnsfr_move_autoclr(RING_node_s* node, int direction, const double vector[3], double distance,
                                int taxis_kind, const double taxis_vector[3], int feed_kind, double feed, int unit,
                                int collision, double interval, double max_taxis_diff) {
  // Checked here because transfer_move reads the record without a test.
  if (!NCM_ask_move_data(node)) return 0;
  // Automatic clearance uses no geometry handle, and its end movement is stored as 0.
  return store_move(node, transfer_move(node, NCM_MOVE_AUTO_CLEARANCE, nullptr, 0, direction, vector, distance,
                                        taxis_kind, taxis_vector, feed_kind, feed, unit, collision, interval,
                                        max_taxis_diff));
}

int NCM_set_trnsfr_move_clgeom(RING_node_s* node, HAND_s* clgeom, int end_movement, int direction,
                               const double vector[3], int taxis_kind, const double taxis_vector[3], int feed_kind,
                               double feed, int unit, int collision, double interval, double max_taxis_diff) {
  const NCM_move_data_s* d = NCM_ask_move_data(node);
  if (!d) return 0;
  // This kind takes no distance, so the stored one is passed through unchanged.
  return store_move(node, transfer_move(node, NCM_MOVE_CLGEOM, clgeom, end_movement, direction, vector, d->distance,
                                        taxis_kind, taxis_vector, feed_kind, feed, unit, collision, interval,
                                        max_taxis_diff));
}

int NCM_set_trnsfr_move_manual(RING_node_s* node, int end_movement, int direction, const double vector[3],
                               double distance, int taxis_kind, const double taxis_vector[3], int feed_kind,
                               double feed, int unit, int collision, double interval, double max_taxis_diff) {
  if (!NCM_ask_move_data(node)) return 0;
  // Clears the clearance reference, unlike a manual engage or retract, which keeps it.
  return store_move(node, transfer_move(node, NCM_MOVE_MANUAL, nullptr, end_movement, direction, vector, distance,
                                        taxis_kind, taxis_vector, feed_kind, feed, unit, collision, interval,
                                        max_taxis_diff));
}

int NCM_set_trnsfr_inherit(HAND_s* transfer, HAND_s* from) {
  // The transfer keeps its own ring in the tree while linked; readers go to the source's ring
  // instead.
  if (!is_transfer(transfer) || !is_transfer(from) || !may_link(transfer, from)) return 0;
  set_link(transfer, from, transfer_link_status(from));
  return 1;
}

// ---- traverses and the clearance list --------------------------------------------

namespace {

// Takes a node out of its ring without freeing it: the tree keeps it until
// the undo log puts it back or the tree goes.
void detach(Tree* tree, RING_header_s* ring, RING_node_s* node) {
  (node->previous ? node->previous->next : ring->first) = node->next;
  (node->next ? node->next->previous : ring->last) = node->previous;
  // The two conditional assignments above cover the ends: a first or last node has no neighbour on
  // that side, so the ring's own pointer is moved.
  --ring->count;
  node->previous = node->next = nullptr;
  // From here the tree is responsible for freeing the node, as the ring no longer reaches it.
  tree->detached.insert(node);
}

// Puts a detached node back before `before` (null: at the end).
void attach(Tree* tree, RING_header_s* ring, RING_node_s* node, RING_node_s* before) {
  node->next = before;
  // Reads the neighbour before the lines below redirect its pointers to this node.
  node->previous = before ? before->previous : ring->last;
  (node->previous ? node->previous->next : ring->first) = node;
  (before ? before->previous : ring->last) = node;
  ++ring->count;
  // The ring owns the node again; left in the set, it would be freed twice.
  tree->detached.erase(node);
}

// Detaches with an undo record that attaches it again where it was.
void detach_logged(Tree* tree, const void* owner, RING_header_s* ring, RING_node_s* node) {
  // Read before detach clears it. In a ring A, B, C, removing B records C, and undoing puts B back
  // before C. That needs C to be in the ring again, so later changes must be undone before earlier
  // ones.
  RING_node_s* next = node->next;
  detach(tree, ring, node);
  UNDO_log_action(owner, [tree, ring, node, next] { attach(tree, ring, node, next); });
}

bool in_ring(const RING_header_s* ring, const RING_node_s* node) {
  // Tests for membership by walking the ring, so that a node of another ring is not unlinked with
  // this ring's ends and count.
  if (!ring || !node) return false;
  for (const RING_node_s* n = ring->first; n; n = n->next)
    if (n == node) return true;
  return false;
}

// The transfer's own move ring (null while it is linked).
MoveRing* own_moves(HAND_s* transfer, Tree** tree_out) {
  Tree* tree = tree_of(transfer);
  // A linked transfer is refused, since its readers see the source's ring and an edit to its own
  // would have no visible effect.
  if (!tree || !is_transfer(transfer) || transfer->status != HAND_STATUS_OWN) return nullptr;
  const auto found = tree->moves.find(transfer);
  if (found == tree->moves.end() || !found->second) return nullptr;
  *tree_out = tree;
  return found->second.get();
}

Tree* tree_of_list(const RING_header_s* list) {
  // Trees without a clearance list hold a null pointer, so a null list would match one of them.
  if (!list) return nullptr;
  for (const auto& [master, tree] : trees().by_master)
    if (tree->clearance.get() == list) return tree;
  return nullptr;
}

bool is_clearance(const HAND_s* h) { return h && h->code == NCM_kClearanceCode; }

// Changes the item in place. Moves refer to the handle, not to its values, so those using this
// geometry see the new values at once.
int store_clgeom(HAND_s* h, const CLGEOM_data_s& data) {
  if (!is_clearance(h)) return 0;
  const CLGEOM_data_s& was = h->clgeom;
  const auto same3 = [](const double a[3], const double b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
  if (h->has_data && same3(was.point, data.point) && same3(was.normal, data.normal) && was.radius == data.radius &&
      was.entity == data.entity && was.kind == data.kind && was.inherited == data.inherited)
    return 1;
  // The snapshot includes has_data, so undoing the first store makes the item empty again.
  remember(h);
  h->has_data = 1;
  h->clgeom = data;
  return 1;
}

CLGEOM_data_s clgeom_of(const HAND_s* h, int kind) {
  // Values the new kind does not set are carried over: a sphere turned into a plane keeps its
  // radius in the record.
  CLGEOM_data_s d = h->has_data ? h->clgeom : CLGEOM_data_s{};
  d.kind = kind;
  // Setting geometry directly ends the inherited state, so CLGEOM_ask_inherited_item no longer
  // finds this item.
  d.inherited = 0;
  return d;
}

void put3(double to[3], const host::geom::Vec3& v) {
  to[0] = v.x;
  to[1] = v.y;
  to[2] = v.z;
}

}  // namespace

RING_node_s* NCM_insert_traverse(HAND_s* transfer, RING_node_s* node) {
  Tree* tree = nullptr;
  MoveRing* moves = own_moves(transfer, &tree);
  // Nothing may go before the departure, so the first node is refused. A null node is refused as
  // well: there is no appending behind the approach.
  if (!moves || !in_ring(moves->ring, node) || node == moves->ring->first) return nullptr;
  RING_node_s* made = moves->insert(node, NCM_move_data_s{});
  // Undoing only detaches the node; the tree keeps it and its record until it is destroyed.
  UNDO_log_action(transfer->master, [tree, ring = moves->ring, made] { detach(tree, ring, made); });
  return made;
}

int NCM_remove_traverse(HAND_s* transfer, RING_node_s* node) {
  Tree* tree = nullptr;
  MoveRing* moves = own_moves(transfer, &tree);
  const NCM_move_data_s* d = NCM_ask_move_data(node);
  if (!moves || !d || !in_ring(moves->ring, node)) return 0;
  // The departure, the approach and the end traverse must remain. A new transfer has just these
  // three nodes, so nothing can be removed until a traverse has been inserted.
  if (node == moves->ring->first || node == moves->ring->last || d->move_type == NCM_kEndTraverseMoveType) return 0;
  detach_logged(tree, transfer->master, moves->ring, node);
  return 1;
}

int NCM_set_trnsfr_copy(HAND_s* from, HAND_s* to) {
  Tree* tree = nullptr;
  // The target must already own its moves, whereas the source may be linked. Both must be in the
  // same tree, because moves can refer to that tree's clearance handles.
  if (!own_moves(to, &tree) || !is_transfer(from) || from->master != to->master) return 0;
  const HAND_s* source = HAND_ask_data_master(from);
  // The source may itself link to the target; its moves are then already the target's, and there
  // is nothing to copy.
  if (source == to) return 1;
  auto copy = std::make_shared<MoveRing>();
  if (source && source->transfer.moves)
    for (const RING_node_s* node = source->transfer.moves->first; node; node = node->next)
      if (const NCM_move_data_s* d = NCM_ask_move_data(node)) copy->insert(nullptr, *d);
  // Only the ring is recorded, since the target's status and link do not change. Nodes of the
  // former ring are no longer part of the transfer after this call.
  UNDO_log_action(to->master, [tree, to, had = tree->moves[to]] { tree->set_moves(to, had); });
  tree->set_moves(to, std::move(copy));
  return 1;
}

int NCM_set_end_traverse_move(RING_node_s* node, int movement, int taxis_kind, const double taxis_vector[3],
                              int feed_kind, double feed, int unit, int collision, double step,
                              double max_taxis_diff) {
  const NCM_move_data_s* d = NCM_ask_move_data(node);
  if (!d || d->move_type != NCM_kEndTraverseMoveType) return 0;
  NCM_move_data_s data = *d;
  // Set again because NCM_set_trnsfr_move_none can have changed the kind; move_type is what still
  // marks the node as the end traverse.
  data.kind = NCM_MOVE_END_TRAVERSE;
  data.end_movement = movement;
  data.taxis_kind = taxis_kind;
  copy3(data.taxis_vector, taxis_vector);
  data.feed_kind = feed_kind;
  data.feed = feed;
  data.feed_unit = unit;
  data.collision = collision;
  data.step = step;
  data.max_taxis_diff = max_taxis_diff;
  return store_move(node, data);
}

int NCM_set_move_ude_set(RING_node_s* node, std::uint32_t set) {
  const NCM_move_data_s* d = NCM_ask_move_data(node);
  if (!d) return 0;
  NCM_move_data_s data = *d;
  // Goes through store_move like the other settings, so the change can be undone.
  data.ude_set = set;
  return store_move(node, data);
}

RING_node_s* CLGEOM_create_item(RING_header_s* list) {
  Tree* tree = tree_of_list(list);
  if (!tree) return nullptr;
  HAND_s* master = tree->handles.front().get();
  HAND_s* item = tree->make(NCM_kClearanceCode, master);
  // The item counts as empty until one of the geometry setters stores into it.
  item->has_data = 0;
  RING_node_s* node = RING_append(list, 0, nullptr);
  APP_DATA__set_app_data(&node->app_list, NCM_kClearanceKey, item);
  // Undoing takes the node off the list, but the handle stays in the tree, so moves that refer to
  // it keep a valid pointer.
  UNDO_log_action(master, [tree, list, node] { detach(tree, list, node); });
  return node;
}

RING_node_s* CLGEOM_is_clgeom_in_list(const RING_header_s* list, const HAND_s* clgeom, int* index) {
  // Positions count from 1, leaving 0 for an item that is not in the list.
  if (index) *index = 0;
  if (!list || !clgeom) return nullptr;
  int k = 1;
  for (RING_node_s* node = list->first; node; node = node->next, ++k)
    if (CLGEOM_ask_list_item(node) == clgeom) {
      if (index) *index = k;
      return node;
    }
  return nullptr;
}

int CLGEOM_set_point_entity(HAND_s* clgeom, tag_t point) {
  if (!is_clearance(clgeom)) return 0;
  CLGEOM_data_s d = clgeom_of(clgeom, ZQS::Cam::CLRGEOM_KIND_POINT);
  // Without an entity the call still succeeds: the item becomes a point with no entity and keeps
  // the coordinates it had.
  if (point != NULL_TAG) {
    const host::geom::Entity* e = host::geom::find(point);
    if (!e || e->type != ENTITY_POINT) return 0;
    // The coordinates are copied into the record now, so display reads them without asking the
    // entity.
    ES_ask_coordinates_of_point(point, d.point);
  }
  d.entity = point;
  return store_clgeom(clgeom, d);
}

int CLGEOM_set_point_data(HAND_s* clgeom, const double point[3]) {
  if (!is_clearance(clgeom) || !point) return 0;
  CLGEOM_data_s d = clgeom_of(clgeom, ZQS::Cam::CLRGEOM_KIND_POINT);
  copy3(d.point, point);
  // The values no longer come from an entity, so the old reference must not stay beside them.
  d.entity = NULL_TAG;
  return store_clgeom(clgeom, d);
}

int CLGEOM_set_plane_entity(HAND_s* clgeom, tag_t plane) {
  const host::geom::Entity* e = host::geom::find(plane);
  if (!is_clearance(clgeom) || !e || (e->type != ENTITY_PLANE && e->type != ENTITY_DATUM_PLANE)) return 0;
  CLGEOM_data_s d = clgeom_of(clgeom, ZQS::Cam::CLRGEOM_KIND_PLANE);
  // Takes both values from the entity, which may be a plane or a datum plane.
  PLANE_ask_origin_and_normal(plane, d.point, d.normal);
  d.entity = plane;
  return store_clgeom(clgeom, d);
}

int CLGEOM_set_plane_data(HAND_s* clgeom, const double origin[3], const double normal[3]) {
  if (!is_clearance(clgeom) || !origin || !normal) return 0;
  CLGEOM_data_s d = clgeom_of(clgeom, ZQS::Cam::CLRGEOM_KIND_PLANE);
  copy3(d.point, origin);
  // Stored as given, without scaling to unit length.
  copy3(d.normal, normal);
  d.entity = NULL_TAG;
  return store_clgeom(clgeom, d);
}

namespace {
// The face a clearance handle takes its values from: a face of the kind; null
// for another entity or a handle that is no clearance geometry.
const host::geom::Entity* clgeom_face(const HAND_s* clgeom, tag_t face, host::geom::Surface::Kind kind) {
  const host::geom::Entity* e = host::geom::find(face);
  // All tests must hold before the surface is read: the caller takes the origin and radius from
  // it, and these have the expected meaning only for the requested kind.
  if (!is_clearance(clgeom) || !e || e->type != ENTITY_SOLID || e->subtype != SOLID_FACE || e->surface.kind != kind)
    return nullptr;
  return e;
}
}  // namespace

int CLGEOM_set_sphere_entity(HAND_s* clgeom, tag_t face) {
  const host::geom::Entity* e = clgeom_face(clgeom, face, host::geom::Surface::Kind::Sphere);
  if (!e) return 0;
  CLGEOM_data_s d = clgeom_of(clgeom, ZQS::Cam::CLRGEOM_KIND_SPHERE);
  // The normal is not touched; a sphere's record keeps whatever direction it had.
  put3(d.point, e->surface.origin);
  d.radius = e->surface.radius;
  d.entity = face;
  return store_clgeom(clgeom, d);
}

int CLGEOM_set_sphere_data(HAND_s* clgeom, const double centre[3], double radius) {
  if (!is_clearance(clgeom) || !centre) return 0;
  CLGEOM_data_s d = clgeom_of(clgeom, ZQS::Cam::CLRGEOM_KIND_SPHERE);
  copy3(d.point, centre);
  d.radius = radius;
  d.entity = NULL_TAG;
  return store_clgeom(clgeom, d);
}

int CLGEOM_set_cylndr_entity(HAND_s* clgeom, tag_t face) {
  const host::geom::Entity* e = clgeom_face(clgeom, face, host::geom::Surface::Kind::Cylinder);
  if (!e) return 0;
  CLGEOM_data_s d = clgeom_of(clgeom, ZQS::Cam::CLRGEOM_KIND_CYLINDER);
  put3(d.point, e->surface.origin);
  // The surface's z axis is the cylinder's axis, kept in the field that holds a plane's normal.
  put3(d.normal, e->surface.axes.z);
  d.radius = e->surface.radius;
  d.entity = face;
  return store_clgeom(clgeom, d);
}

int CLGEOM_set_cylndr_data(HAND_s* clgeom, const double centre[3], double radius, const double axis[3]) {
  if (!is_clearance(clgeom) || !centre || !axis) return 0;
  CLGEOM_data_s d = clgeom_of(clgeom, ZQS::Cam::CLRGEOM_KIND_CYLINDER);
  copy3(d.point, centre);
  copy3(d.normal, axis);
  d.radius = radius;
  d.entity = NULL_TAG;
  return store_clgeom(clgeom, d);
}

bool HAND_is_shared(const HAND_s* clgeom) {
  Tree* tree = tree_of(clgeom);
  if (!tree || !clgeom) return false;
  for (const auto& h : tree->handles) {
    // A linked handle uses its source's data, and the source is visited by this loop itself.
    if (h->status != HAND_STATUS_OWN) continue;
    // Any kind but none counts, including a manual move that still stores the reference.
    if (is_engret(h.get()) && h->engret.kind != ENGRET_KIND_NONE && h->engret.clgeom == clgeom) return true;
    if (is_point(h.get()) && h->point.point == clgeom) return true;
  }
  for (const auto& [transfer, moves] : tree->moves) {
    // Walking the ring instead of the record list leaves out the moves of removed nodes.
    if (!moves || transfer->transfer.moves != moves->ring) continue;
    for (const RING_node_s* node = moves->ring->first; node; node = node->next)
      if (const NCM_move_data_s* d = NCM_ask_move_data(node); d && d->kind == NCM_MOVE_CLGEOM && d->clgeom == clgeom)
        return true;
  }
  return false;
}

namespace host::ncm {

// Builds the full set of handles once per operation; a later call returns the existing master. The
// master has to be made first, since other functions take the tree's first handle for it.
HAND_s* create_master(const ZQS::PARAM* operation) {
  if (!operation) return nullptr;
  if (HAND_s* master = OPR_ask_ncm_master(operation)) return master;
  auto tree = std::make_unique<Tree>();
  HAND_s* master = tree->make(NCM_kMasterCode, nullptr);
  master->master_data.from = tree->make(NCM_kFromCode, master);
  master->master_data.gohome = tree->make(NCM_kGohomeCode, master);
  for (int code : {NCM_ENGAGE_DEFAULT, NCM_ENGAGE_INITIAL, NCM_ENGAGE_CHECK, NCM_ENGAGE_LOCAL, NCM_ENGAGE_REPOSITION,
                   NCM_RETRACT_DEFAULT, NCM_RETRACT_FINAL, NCM_RETRACT_CHECK, NCM_RETRACT_LOCAL,
                   NCM_RETRACT_REPOSITION})
    tree->make(code, master);
  for (int c : {NCM_TRNSFR_DEFAULT, NCM_TRNSFR_INITIAL, NCM_TRNSFR_FINAL, NCM_TRNSFR_CHECK, NCM_TRNSFR_LOCAL,
                NCM_TRNSFR_REPOSITION}) {
    HAND_s* transfer = tree->make(NCM_kTransferCode + c, master);
    auto moves = std::make_shared<MoveRing>();
    NCM_move_data_s departure;
    NCM_move_data_s end;
    end.move_type = NCM_kEndTraverseMoveType;
    end.kind = NCM_MOVE_END_TRAVERSE;
    NCM_move_data_s approach;
    approach.direction = NCM_DIRECTION_NEXT_TAXIS;
    // The order is fixed: NCM_ask_departure reads the first node and NCM_ask_approach the last,
    // and added traverses go before the end traverse.
    moves->insert(nullptr, departure);
    moves->insert(nullptr, end);
    moves->insert(nullptr, approach);
    tree->set_moves(transfer, std::move(moves));
  }
  auto& all = trees();
  // Registered before the next line moves the pointer out of `tree`, after which tree.get() would
  // be null.
  all.by_master[master] = tree.get();
  all.by_operation[key_of(operation)] = std::move(tree);
  return master;
}

RING_header_s* create_clearance_list(HAND_s* master) {
  Tree* tree = tree_of(master);
  if (!tree) return nullptr;
  if (!tree->clearance) {
    tree->clearance.reset(RING_create_private(__FILE__, __LINE__));
    // The list is noted in the handle passed in, so that must be the master itself and not another
    // handle of the tree.
    master->master_data.clearance = tree->clearance.get();
  }
  return master->master_data.clearance;
}

HAND_s* make_clearance(HAND_s* master, const CLGEOM_data_s& data) {
  Tree* tree = tree_of(master);
  if (!tree) return nullptr;
  // The item belongs to the tree but is on no list, so CLGEOM_is_clgeom_in_list does not find it.
  // The handle passed in becomes the item's master and must be the tree's.
  HAND_s* item = tree->make(NCM_kClearanceCode, master);
  item->clgeom = data;
  return item;
}

HAND_s* add_clearance(HAND_s* master, const CLGEOM_data_s* data) {
  RING_header_s* list = create_clearance_list(master);
  if (!list) return nullptr;
  HAND_s* item = make_clearance(master, data ? *data : CLGEOM_data_s{});
  // Null data gives a listed but empty item. Unlike CLGEOM_create_item, this logs nothing to undo.
  item->has_data = data ? 1 : 0;
  RING_node_s* node = RING_append(list, 0, nullptr);
  APP_DATA__set_app_data(&node->app_list, NCM_kClearanceKey, item);
  return item;
}

RING_node_s* add_traverse(HAND_s* transfer, const NCM_move_data_s& data) {
  Tree* tree = tree_of(transfer);
  if (!tree || !is_transfer(transfer)) return nullptr;
  const std::shared_ptr<MoveRing>& moves = tree->moves[transfer];
  if (!moves) return nullptr;
  RING_node_s* end = nullptr;
  for (RING_node_s* node = moves->ring->first; node && !end; node = node->next)
    if (const NCM_move_data_s* d = NCM_ask_move_data(node); d && d->move_type == NCM_kEndTraverseMoveType) end = node;
  // The new node goes just before the end traverse, or before the approach if there is none.
  // Departure, end, approach becomes departure, new, end, approach, and a second call places its
  // node after the first one. Nothing is logged.
  return moves->insert(end ? end : moves->ring->last, data);
}

bool delete_clearance_item(RING_header_s* list, RING_node_s* node) {
  Tree* tree = tree_of_list(list);
  if (!tree || !in_ring(list, node)) return false;
  // Only the node leaves the list. The handle lives on with the tree, so moves that refer to it
  // are unaffected and undoing can show it again.
  detach_logged(tree, tree->handles.front().get(), list, node);
  return true;
}

// Sets the link without the checks and the undo record of the inherit setters, so the caller must
// see to it that no ring arises.
void link(HAND_s* handle, HAND_s* from, int status) {
  if (!handle) return;
  handle->status = status;
  handle->link = from;
}

int tree_size(const ZQS::PARAM* operation) {
  Tree* tree = tree_of(OPR_ask_ncm_master(operation));
  if (!tree) return 0;
  // A new tree counts 37: 19 handles (the master, 2 points, 10 engages and retracts, 6 transfers)
  // and 18 moves, three per transfer. Handles and records whose nodes were removed still count,
  // since neither is erased.
  std::size_t size = tree->handles.size();
  for (const auto& [transfer, moves] : tree->moves) size += moves ? moves->moves.size() : 0;
  return static_cast<int>(size);
}

}  // namespace host::ncm

// ---- Engage/retract handles outside an operation's tree ---------------------------------------

namespace {
// The handles made in pools and not deleted yet.
struct PooledHandles {
  std::set<const HAND_s*> alive;
};
PooledHandles& noncutting_moves_state() { return host::context().slot<PooledHandles>(); }
}  // namespace

HAND_s* ENGRET_create_in_pool(CMEM_pool_s* pool, int code, const void*) {
  // Refused before anything is taken from the pool.
  if (!pool || code < NCM_ENGAGE_DEFAULT || code > NCM_RETRACT_REPOSITION) return nullptr;
  HAND_s* h = HOST_POOL_NEW(HAND_s, pool);
  if (!h) return nullptr;
  h->code = code;
  // Being its own master, the handle belongs to no tree, and ENGRET_set_inherit refuses to link it
  // to another handle because their masters differ.
  h->master = h;
  if (!is_engret(h)) return nullptr;
  noncutting_moves_state().alive.insert(h);
  return h;
}

void ENGRET_delete_in_pool(HAND_s* handle) {
  if (!handle) return;
  // Only the bookkeeping ends here; the memory is not released by this call. The reset below
  // leaves an own handle with default data for a handle still linked to it.
  noncutting_moves_state().alive.erase(handle);
  handle->link = nullptr;
  handle->status = HAND_STATUS_OWN;
  handle->engret = ENGRET_data_s{};
}

int ENGRET_set_duplicate(HAND_s* handle, const HAND_s* from) {
  if (!is_engret(handle) || !is_engret(from)) return 0;
  if (handle == from) return 1;
  // Copies the state as it stands, without following links: a duplicate of a linked handle is
  // linked to the same source. Nothing is logged for undo.
  handle->status = from->status;
  handle->link = from->link;
  handle->has_data = from->has_data;
  handle->engret = from->engret;
  return 1;
}

int ENGRET_set_bastard(HAND_s* handle, HAND_s* from) {
  // Unlike ENGRET_set_inherit, this does not ask for a common master, so pooled handles can be
  // linked to one another or to a tree's. The ring test and the engage/retract rule still apply,
  // and no undo record is written.
  if (!is_engret(handle) || !is_engret(from) || closes_ring(handle, from)) return 0;
  if (!is_retract(handle) && is_retract(from)) return 0;
  const int status = engret_link_status(handle, from);
  if (status == 0) return 0;
  handle->status = status;
  handle->link = from;
  return 1;
}

int ENGRET_ask_master_method(const HAND_s* handle) {
  // The cast only serves the lookup's signature, which follows links and changes nothing. The
  // answer is the kind in effect, so a linked handle reports its source's.
  const HAND_s* data = HAND_ask_data_master(const_cast<HAND_s*>(handle));
  return data ? data->engret.kind : 0;
}

int host::ncm::pooled_handles() { return static_cast<int>(noncutting_moves_state().alive.size()); }
