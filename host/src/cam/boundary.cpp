#include "host/cam/boundary.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/face_loops.hpp"
#include "host/pool.hpp"
#include "host/recent_records.hpp"
#include "member_cells.hpp"
#include "record_blocks.hpp"
#include "ring_cells.hpp"

namespace host::cam {
namespace {
struct BoundaryState {
  int polygon_redraws = 0;
  std::map<const BND_boundary_s*, int> polygon_labels;  // the label each rubber-band polygon is drawn under
  // The newest members drawn only: a preview or an ignore run that draws
  // every member of a large boundary, again and again, keeps memory flat.
  host::RecentRecords<MemberShown> members_shown;
};
BoundaryState& boundary_state() { return context().slot<BoundaryState>(); }
}  // namespace

int polygon_redraws() { return boundary_state().polygon_redraws; }
const std::vector<MemberShown>& members_shown() { return boundary_state().members_shown.kept(); }

// Takes the boundary's polygon off the screen.
void erase_polygon(const BND_boundary_s* boundary) {
  auto& labels = boundary_state().polygon_labels;
  auto it = labels.find(boundary);
  if (it == labels.end()) return;
  DSS_TEMP_delete_by_label(DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_VIEW_ALL), it->second, false);
  labels.erase(it);
}

}  // namespace host::cam

using host::geom::Vec3;

namespace {

BND_member_s* record(const RING_node_s* node) { return static_cast<BND_member_s*>(node->app_data); }

// A member in one piece: its ring node and its record side by side. A walk
// over the members (a drawing, a pick, the mid points) reads both of each;
// the members of a boundary lie one after the other in blocks of the
// boundary, not between whatever else was allocated with them.
// The cell also holds the member's machine data (stock, offset, ignored):
// walks over the members that read it (a preview, an ignore run) find it
// beside the node instead of through a list allocated per member.
struct MemberCell : RING_node_s {
  BND_member_s cell_record;
  void* machine_data = nullptr;
};

// The mark on the node of a member cell (its owner's flags): a node handed
// to the machine data's store is known as a cell by itself.
constexpr unsigned kMemberCellMark = 1u << 31;

MemberCell* member_cell_of(const RING_node_s* node) {
  const bool cell = node && node->app_kind == BND_MEMBER_APP_KIND && (node->marks & kMemberCellMark);
  return cell ? static_cast<MemberCell*>(const_cast<RING_node_s*>(node)) : nullptr;
}

// The boundary's members' cells, the home of its ring's nodes.
class MemberHome final : public RING_node_home_s {
 public:
  RING_node_s* take() override {
    MemberCell* cell = cells_.make();
    cell->marks = kMemberCellMark;
    return cell;
  }
  void give(RING_node_s* node) override {
    auto* cell = static_cast<MemberCell*>(node);
    if (cell->machine_data) host::cam::release_member_machine_data(cell->machine_data);
    cells_.release(cell);
  }

 private:
  host::cam::RecordBlocks<MemberCell, 4> cells_;
};

// The header of a boundary's members ring, in the boundary's block just
// before the boundary: code handed the ring reads the header to reach the
// boundary and then the boundary's first fields, two neighbouring lines.
struct MembersRing {
  RING_header_s ring;
};

struct BoundaryBlock;
// The boundaries of a context in blocks of their own: the boundaries of a
// list, made one after the other, lie side by side in the order they were
// made instead of between their members, hash nodes and machine data, so a
// walk over a list reads neighbouring memory.
using BoundaryStore = host::cam::ContextRecordBlocks<BoundaryBlock, 8>;

// A boundary as BND_create makes it: its members ring, the boundary, the
// home of its members and the store it was made in. On a line of its own:
// the ring's header and the boundary's first fields are its first two lines.
struct alignas(64) BoundaryBlock : MembersRing, BND_boundary_s {
  MemberHome home;
  BoundaryStore* store = nullptr;
};

// A record hung on the node by a caller of the ring itself (not in its cell)
// was made with new and goes with the member.
void delete_record_out_of_cell(RING_node_s* node) {
  if (node->app_data != &static_cast<MemberCell*>(node)->cell_record) delete record(node);
}

RING_node_s* append(BND_boundary_s* boundary, const BND_member_s& m) {
  RING_node_s* node = RING_append(boundary->members, BND_MEMBER_APP_KIND, nullptr);
  auto* cell = static_cast<MemberCell*>(node);
  cell->cell_record = m;
  node->app_data = &cell->cell_record;
  return node;
}

// The end points of a curve entity, or false when it is not a curve.
bool curve_ends(tag_t tag, Vec3& a, Vec3& b) {
  const host::geom::Entity* e = host::geom::find(tag);
  if (!e || !(e->type == ENTITY_LINE || e->type == ENTITY_ARC || (e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE)))
    return false;
  a = e->curve.evaluate(e->curve.t0).point;
  b = e->curve.evaluate(e->curve.t1).point;
  return true;
}

}  // namespace

void** host::cam::member_machine_data_place(RING_node_s* node) {
  MemberCell* cell = member_cell_of(node);
  return cell ? &cell->machine_data : nullptr;
}
void* const* host::cam::member_machine_data_place(const RING_node_s* node) {
  MemberCell* cell = member_cell_of(node);
  return cell ? &cell->machine_data : nullptr;
}

BND_boundary_s* BND_create(const BND_plane_s& plane) {
  BoundaryBlock* block = host::context().slot<host::cam::ContextRecordsSlot<BoundaryStore>>().store->make();
  BND_boundary_s* b = block;
  b->members = &block->ring;
  b->members->home = &block->home;
  b->members->record = b;
  b->members->list_type = BND_RING_LIST_TYPE;
  b->plane = plane;
  return b;
}

void BND_delete(BND_boundary_s* boundary) {
  if (!boundary) return;
  for (const auto& [edge, curve] : boundary->edge_curves) host::geom::delete_entity(curve);
  host::cam::erase_polygon(boundary);
  // The members in one pass, each cell back to the home before the home
  // goes, none unlinked from the others (the whole ring goes); the ring's
  // header goes with the block.
  auto* block = static_cast<BoundaryBlock*>(boundary);
  RING_header_s* members = boundary->members;
  for (RING_node_s* n = members->first; n;) {
    RING_node_s* next = n->next;
    delete_record_out_of_cell(n);
    block->home.give(n);
    n = next;
  }
  members->first = members->last = nullptr;
  members->count = 0;
  BoundaryStore::release(block);
}

int BND_ask_count_members(const BND_boundary_s* boundary) { return boundary ? RING_count(boundary->members) : 0; }
void BND_ask_plane(const BND_boundary_s* boundary, BND_plane_s* plane) { *plane = boundary->plane; }
bool BND_ITEM_is_extended(const RING_node_s* member) { return record(member)->extended; }
tag_t BND_ITEM_ask_entity(const RING_node_s* member) { return record(member)->entity; }

void BND_ITEM_ask_mid_point(const BND_boundary_s* boundary, const RING_node_s* member, double uv[2]) {
  const BND_member_s* m = record(member);
  Vec3 mid = (Vec3::from(m->start) + Vec3::from(m->end)) * 0.5;
  Vec3 rel = mid - Vec3::from(boundary->plane.origin);
  uv[0] = host::geom::dot(rel, Vec3::from(boundary->plane.axis_u));
  uv[1] = host::geom::dot(rel, Vec3::from(boundary->plane.axis_v));
}

RING_node_s* BND_add_chain_item(BND_boundary_s* boundary, tag_t start_entity, tag_t to) {
  Vec3 a, b;
  if (!curve_ends(to, a, b)) return nullptr;
  BND_member_s m;
  m.entity = to;
  // A member after others continues the chain: it starts at the end nearer
  // the last member's end. The first is oriented away from the start entity.
  Vec3 s0, s1;
  if (const RING_node_s* last = boundary->members->last) {
    const Vec3 tail = Vec3::from(record(last)->end);
    if (host::geom::distance2(b, tail) < host::geom::distance2(a, tail)) std::swap(a, b);
  } else if (start_entity != to && curve_ends(start_entity, s0, s1)) {
    auto nearest = [&](const Vec3& p) { return std::min(host::geom::distance2(p, s0), host::geom::distance2(p, s1)); };
    if (nearest(b) < nearest(a)) std::swap(a, b);
  }
  a.to(m.start);
  b.to(m.end);
  const host::geom::Curve& curve = host::geom::find(to)->curve;
  bool reversed = host::geom::distance2(a, curve.evaluate(curve.t0).point) > 0.0;
  m.start_parameter = reversed ? curve.t1 : curve.t0;
  m.end_parameter = reversed ? curve.t0 : curve.t1;
  return append(boundary, m);
}

RING_node_s* BND_add_point_item(BND_boundary_s* boundary, tag_t point) {
  const host::geom::Entity* e = host::geom::find(point);
  if (!e || e->type != ENTITY_POINT) return nullptr;
  BND_member_s m;
  m.entity = point;
  Vec3 previous = e->point;
  if (RING_node_s* last = boundary->members->last) {
    if (record(last)->entity == point) return nullptr;
    previous = Vec3::from(record(last)->end);
    if (host::geom::distance2(previous, e->point) == 0.0) return nullptr;
  }
  previous.to(m.start);
  e->point.to(m.end);
  return append(boundary, m);
}

RING_node_s* BND_add_extended_item(BND_boundary_s* boundary, const double start[3], const double end[3]) {
  BND_member_s m;
  m.extended = true;
  for (int i = 0; i < 3; ++i) m.start[i] = start[i], m.end[i] = end[i];
  return append(boundary, m);
}

void BND_remove_member(BND_boundary_s* boundary, RING_node_s* member) {
  delete_record_out_of_cell(member);
  RING_disconnect_node(boundary->members, member);
}

void BND_display_polygon(const BND_boundary_s* boundary) { BND_display_polygon(boundary, 0); }

void BND_display_polygon(const BND_boundary_s* boundary, int colour) {
  if (!boundary) return;
  ++host::cam::boundary_state().polygon_redraws;
  host::cam::erase_polygon(boundary);
  if (colour == -1 || !boundary->members->first) return;
  std::vector<double> points;
  auto add = [&](const double p[3]) { points.insert(points.end(), p, p + 3); };
  // A point boundary's first member starts where it ends: the band starts at its end.
  const BND_member_s* first = record(boundary->members->first);
  if (host::geom::distance2(Vec3::from(first->start), Vec3::from(first->end)) > 0.0) add(first->start);
  for (const RING_node_s* n = boundary->members->first; n; n = n->next) add(record(n)->end);
  const int label = DSS_TEMP_new_label();
  DSS_TEMP_attrib_s attrib;
  attrib.view = DSS_TEMP_VIEW_ALL;
  attrib.color = colour;
  DSS_TEMP_display_polyline(attrib, static_cast<int>(points.size() / 3), points.data());
  DSS_TEMP_end_label();
  host::cam::boundary_state().polygon_labels[boundary] = label;
}

void BND_display_polygon_member(const BND_boundary_s* boundary, const RING_node_s* member, int colour) {
  if (!boundary || !member) return;
  ++host::cam::boundary_state().polygon_redraws;
  host::cam::erase_polygon(boundary);
  std::vector<double> points;
  auto add = [&](const double p[3]) { points.insert(points.end(), p, p + 3); };
  const BND_member_s* first = record(boundary->members->first);
  if (host::geom::distance2(Vec3::from(first->start), Vec3::from(first->end)) > 0.0) add(first->start);
  for (const RING_node_s* n = boundary->members->first; n; n = n->next) {
    add(record(n)->end);
    if (n == member) break;
  }
  const int label = DSS_TEMP_new_label();
  DSS_TEMP_attrib_s attrib;
  attrib.view = DSS_TEMP_VIEW_ALL;
  attrib.color = colour == -1 ? 0 : colour;  // what stays of the band keeps the band's colour
  DSS_TEMP_display_polyline(attrib, static_cast<int>(points.size() / 3), points.data());
  DSS_TEMP_end_label();
  host::cam::boundary_state().polygon_labels[boundary] = label;
}

bool BND_is_member_from_point(const RING_node_s* member) {
  if (!member || !member->app_data || member->app_kind != BND_MEMBER_APP_KIND) return false;
  const host::geom::Entity* e = host::geom::find(record(member)->entity);
  return e && e->type == ENTITY_POINT;
}

void BND_reset_color_bnd_from_db(const BND_boundary_s* boundary) {
  if (!boundary) return;
  for (const RING_node_s* n = boundary->members->first; n; n = n->next)
    if (const tag_t entity = record(n)->entity) DISP_unhighlight(entity);
  if (boundary->face) DISP_unhighlight(boundary->face);
}

void RING_recycle_node(RING_header_s* ring, RING_node_s* node) {
  BND_boundary_s* boundary = BND_ask_boundary_of_ring(ring);
  if (!boundary || !node) return;
  BND_remove_member(boundary, node);
}

RING_node_s* BND_add_item(BND_boundary_s* boundary, tag_t entity, const double*, const double*,
                          BND_member_cb_fn callback, void* client_data) {
  if (!boundary || entity == NULL_TAG) return nullptr;
  const host::geom::Entity* e = host::geom::find(entity);
  if (!e) return nullptr;
  RING_node_s* member = nullptr;
  if (e->type == ENTITY_POINT) {
    member = BND_add_point_item(boundary, entity);
  } else {
    // Oriented away from the previous member's curve.
    const tag_t previous = boundary->members->last ? record(boundary->members->last)->entity : entity;
    member = BND_add_chain_item(boundary, previous ? previous : entity, entity);
  }
  if (member && callback) callback(boundary, member, client_data);
  return member;
}

int BND_construct_from_permanent(BND_boundary_s* boundary, tag_t permanent) {
  const host::geom::Entity* e = boundary ? host::geom::find(permanent) : nullptr;
  if (!e || e->type != BND_kPermanentBoundaryType) return 0;
  int made = 0;
  for (const tag_t member : e->members)
    if (BND_add_item(boundary, member, nullptr, nullptr, nullptr, nullptr)) ++made;
  return made;
}

namespace {

// A plane through the members: the first member's start, the normal from
// the members' turn (Newell's method over their ends), the xy plane's
// normal when they turn in no plane.
BND_plane_s plane_of_members(const BND_boundary_s* boundary) {
  BND_plane_s plane;
  const RING_node_s* first = boundary->members->first;
  if (!first) return plane;
  std::vector<Vec3> points;
  points.push_back(Vec3::from(record(first)->start));
  for (const RING_node_s* n = first; n; n = n->next) points.push_back(Vec3::from(record(n)->end));
  Vec3 normal;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3& a = points[i];
    const Vec3& b = points[(i + 1) % points.size()];
    normal = normal + Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
  }
  const double length = std::sqrt(host::geom::dot(normal, normal));
  if (length < 1e-9) normal = Vec3{0, 0, 1}; else normal = normal * (1.0 / length);
  if (normal.z < 0 || (normal.z == 0 && normal.y < 0)) normal = normal * -1.0;
  // u: the world x axis made square to the normal (y when x lies along it).
  Vec3 u = Vec3{1, 0, 0} - normal * host::geom::dot(Vec3{1, 0, 0}, normal);
  if (host::geom::dot(u, u) < 1e-12) u = Vec3{0, 1, 0} - normal * host::geom::dot(Vec3{0, 1, 0}, normal);
  u = u * (1.0 / std::sqrt(host::geom::dot(u, u)));
  const Vec3 v = host::geom::cross(normal, u);
  points.front().to(plane.origin);
  u.to(plane.axis_u);
  v.to(plane.axis_v);
  return plane;
}

}  // namespace

void BND_complete_adding_items(BND_boundary_s* boundary, int type, int plane_automatic, const BND_plane_s* plane) {
  if (!boundary) return;
  if (type != -1) boundary->type = type;
  boundary->plane_type = plane_automatic ? 1 : 0;
  boundary->plane = plane_automatic || !plane ? plane_of_members(boundary) : *plane;
  boundary->completed = true;
}

void BND_update_plane_and_items(BND_boundary_s* boundary, int plane_automatic, const BND_plane_s* plane) {
  if (!boundary) return;
  boundary->plane_type = plane_automatic ? 1 : 0;
  boundary->plane = plane_automatic || !plane ? plane_of_members(boundary) : *plane;
  const Vec3 origin = Vec3::from(boundary->plane.origin);
  const Vec3 normal = host::geom::cross(Vec3::from(boundary->plane.axis_u), Vec3::from(boundary->plane.axis_v));
  auto project = [&](double p[3]) {
    const Vec3 point = Vec3::from(p);
    (point - normal * host::geom::dot(point - origin, normal)).to(p);
  };
  for (RING_node_s* n = boundary->members->first; n; n = n->next) {
    project(record(n)->start);
    project(record(n)->end);
  }
}

void BND_construct_from_points(BND_boundary_s* boundary) {
  if (!boundary || !boundary->members->first) return;
  boundary->from_points = true;
  boundary->completed = true;
  // The polygon's sides only: members of no length (the first point's) go.
  for (RING_node_s* n = boundary->members->first; n;) {
    RING_node_s* next = n->next;
    if (host::geom::distance2(Vec3::from(record(n)->start), Vec3::from(record(n)->end)) == 0.0 &&
        RING_count(boundary->members) > 1)
      BND_remove_member(boundary, n);
    n = next;
  }
  const BND_member_s* first = record(boundary->members->first);
  const BND_member_s* last = record(boundary->members->last);
  if (boundary->type == 0 && host::geom::distance2(Vec3::from(last->end), Vec3::from(first->start)) > 0.0 &&
      RING_count(boundary->members) > 1) {
    BND_member_s closing;
    closing.entity = first->entity;
    std::copy_n(last->end, 3, closing.start);
    std::copy_n(first->start, 3, closing.end);
    append(boundary, closing);
  }
}

namespace {
template <int Code>
int display_code() {
  return Code;
}
}  // namespace

void BND_set_item_display_cb(BND_boundary_s* boundary, BND_item_display_fn display) {
  if (boundary) boundary->item_display = display;
}

BND_item_display_fn NCGEOM__get_bnd_display_tpos_func(int code) {
  switch (code) {
    case 3003: return display_code<3003>;
    case 3004: return display_code<3004>;
    case 3005: return display_code<3005>;
    case 3006: return display_code<3006>;
    case 962: return display_code<962>;
    default: return display_code<0>;
  }
}

int BND_ask_item_display_code(const BND_boundary_s* boundary) {
  return boundary && boundary->item_display ? boundary->item_display() : -1;
}

tag_t BND_ask_entity(const RING_header_s* ring) {
  const BND_boundary_s* b = BND_ask_boundary_of_ring(ring);
  return b && b->from_face ? b->face : NULL_TAG;
}

void RING_recycle(RING_header_s* ring) {
  if (!ring) return;
  if (BND_boundary_s* b = BND_ask_boundary_of_ring(ring)) {
    BND_delete(b);
    return;
  }
  while (ring->first) RING_disconnect_node(ring, ring->first);
}

std::vector<BND_boundary_s*> BND_create_face_boundaries(tag_t face, int ignore_holes, int ignore_islands,
                                                       int ignore_chamfers, int material_side) {
  std::vector<BND_boundary_s*> made;
  if (!PX_is_face_planar(face)) return made;
  const host::geom::Entity* e = host::geom::find(face);
  const host::geom::Surface& s = e->surface;
  BND_plane_s plane;
  s.origin.to(plane.origin);
  s.axes.x.to(plane.axis_u);
  s.axes.y.to(plane.axis_v);
  auto start = [&](int loop_type) {
    BND_boundary_s* b = BND_create(plane);
    b->from_face = true;
    b->face = face;
    b->face_loop_type = loop_type;
    b->ignore_holes = ignore_holes;
    b->ignore_islands = ignore_islands;
    b->ignore_chamfers = ignore_chamfers;
    b->material_side = material_side;
    b->plane_type = 0;
    b->completed = true;
    made.push_back(b);
    return b;
  };
  if (e->loops.empty()) {
    // The surface's outline, corner to corner.
    BND_boundary_s* b = start(BND_LOOP_PERIPHERAL);
    const Vec3 corners[4] = {s.origin + s.axes.x * s.u0 + s.axes.y * s.v0, s.origin + s.axes.x * s.u1 + s.axes.y * s.v0,
                             s.origin + s.axes.x * s.u1 + s.axes.y * s.v1, s.origin + s.axes.x * s.u0 + s.axes.y * s.v1};
    for (int k = 0; k < 4; ++k) {
      BND_member_s m;
      corners[k].to(m.start);
      corners[(k + 1) % 4].to(m.end);
      append(b, m);
    }
    return made;
  }
  for (std::size_t l = 0; l < e->loops.size(); ++l) {
    const int loop_type = l == 0                                  ? BND_LOOP_PERIPHERAL
                          : PX_face_loop_is_island(face, e->loops[l]) ? BND_LOOP_ISLAND
                                                                       : BND_LOOP_HOLE;
    if ((loop_type == BND_LOOP_HOLE && ignore_holes) || (loop_type == BND_LOOP_ISLAND && ignore_islands)) continue;
    BND_boundary_s* b = start(loop_type);
    for (tag_t entity : e->loops[l]) BND_add_item(b, entity, nullptr, nullptr, nullptr, nullptr);
  }
  return made;
}

BND_boundary_s* BND_ask_boundary_of_ring(const RING_header_s* ring) {
  return ring && ring->list_type == BND_RING_LIST_TYPE ? static_cast<BND_boundary_s*>(ring->record) : nullptr;
}

namespace {
template <class T>
T field(const RING_header_s* ring, T BND_boundary_s::*member) {
  const BND_boundary_s* b = BND_ask_boundary_of_ring(ring);
  return b ? b->*member : T{};
}
}  // namespace

int BND_ask_count_members(const RING_header_s* ring) { return BND_ask_count_members(BND_ask_boundary_of_ring(ring)); }
bool BND_is_from_face(const RING_header_s* ring) { return field(ring, &BND_boundary_s::from_face); }
bool BND_is_created_from_points(const RING_header_s* ring) { return field(ring, &BND_boundary_s::from_points); }
int BND_ask_type(const RING_header_s* ring) { return field(ring, &BND_boundary_s::type); }
int BND_ask_plane_type(const RING_header_s* ring) { return field(ring, &BND_boundary_s::plane_type); }

void BND_ask_plane(const RING_header_s* ring, double origin[3], double matrix[9]) {
  const BND_boundary_s* b = BND_ask_boundary_of_ring(ring);
  if (!b) return;
  const BND_plane_s& p = b->plane;
  Vec3 u = Vec3::from(p.axis_u), v = Vec3::from(p.axis_v);
  Vec3 rows[3] = {u, v, host::geom::cross(u, v)};
  for (int i = 0; i < 3; ++i) {
    origin[i] = p.origin[i];
    rows[i].to(matrix + 3 * i);
  }
}

double BND_ask_member_length(const RING_header_s*, const RING_node_s* member) {
  if (!member || !member->app_data) return 0.0;
  const BND_member_s* m = record(member);
  const host::geom::Entity* e = m->entity ? host::geom::find(m->entity) : nullptr;
  if (e && e->type != ENTITY_POINT && e->curve.kind == host::geom::Curve::Kind::Arc)
    return e->curve.radius * std::fabs(m->end_parameter - m->start_parameter);
  return std::sqrt(host::geom::distance2(Vec3::from(m->start), Vec3::from(m->end)));
}

double BND_ITEM_ask_start_parameter(const RING_node_s* member) { return record(member)->start_parameter; }
double BND_ITEM_ask_end_parameter(const RING_node_s* member) { return record(member)->end_parameter; }

tag_t BND__create_curve_from_edge(const RING_header_s* ring, tag_t entity) {
  BND_boundary_s* b = BND_ask_boundary_of_ring(ring);
  const host::geom::Entity* e = host::geom::find(entity);
  if (!b || !e || e->type != ENTITY_SOLID || e->subtype != SOLID_EDGE) return NULL_TAG;
  for (const auto& [edge, curve] : b->edge_curves)
    if (edge == entity) return curve;
  host::geom::Curve copy = e->curve;
  tag_t curve = copy.kind == host::geom::Curve::Kind::Line
                    ? host::geom::create_line(copy.start, copy.end)
                    : host::geom::create_arc(copy.centre, copy.radius, copy.t0, copy.t1);
  // The arc keeps the edge's own orientation.
  host::geom::find(curve)->curve = copy;
  b->edge_curves.emplace_back(entity, curve);
  return curve;
}

int BND_ask_system_color() { return BND_kSystemColour; }

void BND_disassociate_bnd_from_entity(BND_boundary_s* boundary, tag_t entity, int loop_type) {
  // A loop of the face other than its peripheral went: the boundary keeps its own loop of the face.
  if (!boundary || !boundary->from_face || boundary->face != entity || loop_type != 0) return;
  boundary->from_face = false;
  boundary->face = NULL_TAG;
  boundary->face_loop_type = 0;
}

void BND_ITEM_display(const BND_boundary_s* boundary, const RING_node_s* member, int colour) {
  if (!boundary || !member || member->app_kind != BND_MEMBER_APP_KIND) return;
  host::cam::boundary_state().members_shown.push_back({member, colour});
  if (const tag_t entity = record(member)->entity) DISP_highlight(entity);
}

bool BND_ask_curve_data(const BND_boundary_s* boundary, const RING_node_s* member, BND_curve_data_s* data) {
  if (!boundary || !data || !member || member->app_kind != BND_MEMBER_APP_KIND) return false;
  const BND_member_s* m = record(member);
  const bool backwards = m->start_parameter > m->end_parameter;
  std::copy_n(backwards ? m->end : m->start, 3, data->start);
  std::copy_n(backwards ? m->start : m->end, 3, data->end);
  return true;
}

namespace {
// A sampled point and its ring node side by side in one cell of a home of
// the ring's pool (ring_cells.hpp): a boundary of thousands of members
// sampled for a question (its material side) makes no pool block, with its
// books and guard, per point or per node, and its points lie one after the
// other. The home goes with the pool.
struct SampledPoint {
  double xyz[3];
};
using SampledPointHome = host::cam::KeptRecordCells<SampledPoint>;
}  // namespace

bool BND_sample(const BND_boundary_s* boundary, RING_header_s* ring) {
  if (!boundary || !ring || !boundary->members->first) return false;
  ring->record = const_cast<BND_boundary_s*>(boundary);
  if (!ring->pool) return true;
  // An empty ring without a home of its own takes its nodes from one made
  // here; any other ring keeps its nodes where they were and each point has
  // a block of the pool.
  if (!ring->first && !ring->home) ring->home = HOST_POOL_NEW(SampledPointHome, ring->pool);
  const bool cells = ring->home && dynamic_cast<SampledPointHome*>(ring->home);
  auto add = [ring, cells](const double p[3]) {
    if (cells) {
      RING_node_s* node = RING_append(ring, CHAIN_POINT_KIND, nullptr);
      double* point = SampledPointHome::record_of(node)->xyz;
      std::copy_n(p, 3, point);
      node->app_data = point;
      return;
    }
    auto* point = HOST_POOL_NEW_ARRAY(double, ring->pool, 3);
    if (!point) return;
    std::copy_n(p, 3, point);
    RING_append(ring, CHAIN_POINT_KIND, point);
  };
  add(record(boundary->members->first)->start);
  for (const RING_node_s* n = boundary->members->first; n; n = n->next) add(record(n)->end);
  return true;
}

int CHAIN_direction_of_chain(const RING_header_s* ring) {
  if (!ring || RING_count(ring) < 3) return 0;
  BND_plane_s plane;
  if (const auto* boundary = static_cast<const BND_boundary_s*>(ring->record)) plane = boundary->plane;
  const Vec3 u = Vec3::from(plane.axis_u), v = Vec3::from(plane.axis_v);
  std::vector<std::pair<double, double>> points;
  for (const RING_node_s* n = ring->first; n; n = n->next)
    if (n->app_kind == CHAIN_POINT_KIND && n->app_data) {
      const Vec3 p = Vec3::from(static_cast<const double*>(n->app_data));
      points.emplace_back(host::geom::dot(p, u), host::geom::dot(p, v));
    }
  double twice_area = 0.0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const auto& [x0, y0] = points[k];
    const auto& [x1, y1] = points[(k + 1) % points.size()];
    twice_area += x0 * y1 - x1 * y0;
  }
  if (twice_area > 0.0) return 1;
  return twice_area < 0.0 ? -1 : 0;
}

// ---- copying a boundary member by member ---------------------------------------------------------

namespace {
bool bnd_all_finite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}
bool is_member_node(const RING_node_s* member) {
  return member && member->app_kind == BND_MEMBER_APP_KIND && member->app_data;
}
}  // namespace

void BND__ask_plane_csys(const BND_boundary_s* boundary, double csys[12]) {
  const BND_plane_s& p = boundary->plane;
  const Vec3 u = Vec3::from(p.axis_u), v = Vec3::from(p.axis_v);
  std::copy_n(p.origin, 3, csys);
  u.to(csys + 3);
  v.to(csys + 6);
  host::geom::cross(u, v).to(csys + 9);
}

bool BND__set_plane_csys(BND_boundary_s* boundary, const double csys[12]) {
  if (!boundary || !bnd_all_finite(csys, 12)) return false;
  const Vec3 u = Vec3::from(csys + 3), v = Vec3::from(csys + 6);
  constexpr double kSlack = 1e-9;
  if (std::fabs(host::geom::length(u) - 1.0) > kSlack || std::fabs(host::geom::length(v) - 1.0) > kSlack ||
      std::fabs(host::geom::dot(u, v)) > kSlack)
    return false;
  std::copy_n(csys, 3, boundary->plane.origin);
  u.to(boundary->plane.axis_u);
  v.to(boundary->plane.axis_v);
  return true;
}

bool BND__set_plane_type(BND_boundary_s* boundary, int plane_type) {
  if (!boundary || (plane_type != 0 && plane_type != 1)) return false;
  boundary->plane_type = plane_type;
  return true;
}

RING_node_s* BND_ITEM__append_to_end(BND_boundary_s* boundary) {
  return boundary ? append(boundary, BND_member_s{}) : nullptr;
}

bool BND_ITEM__ask_geometry_data(const RING_node_s* member, BND_ITEM_geometry_s* data) {
  if (!is_member_node(member) || !data) return false;
  const BND_member_s* m = record(member);
  *data = BND_ITEM_geometry_s{};
  data->entity = m->entity;
  std::copy_n(m->start, 3, data->start);
  std::copy_n(m->end, 3, data->end);
  if (m->geometry_type != 0) {
    data->type = m->geometry_type;
    std::copy_n(m->through, 3, data->through);
    return true;
  }
  const host::geom::Entity* e = m->entity && !m->extended ? host::geom::find(m->entity) : nullptr;
  if (e && e->type != ENTITY_POINT && e->curve.kind == host::geom::Curve::Kind::Arc) {
    data->type = BND_ITEM_ARC;
    e->curve.evaluate(0.5 * (m->start_parameter + m->end_parameter)).point.to(data->through);
  } else {
    data->type = BND_ITEM_LINE;
    ((Vec3::from(m->start) + Vec3::from(m->end)) * 0.5).to(data->through);
  }
  return true;
}

bool BND_ITEM__set_geometry_data(BND_boundary_s* boundary, RING_node_s* member, tag_t entity, int type,
                                 const double start[3], const double through[3], const double end[3]) {
  if (!boundary || !is_member_node(member) || (type != BND_ITEM_LINE && type != BND_ITEM_ARC)) return false;
  if (!bnd_all_finite(start, 3) || !bnd_all_finite(through, 3) || !bnd_all_finite(end, 3)) return false;
  const Vec3 a = Vec3::from(start), m = Vec3::from(through), b = Vec3::from(end);
  const double tol = host::geom::kDefaultLengthTolerance;
  if (type == BND_ITEM_LINE && host::geom::distance2(a, b) <= tol * tol) return false;
  if (type == BND_ITEM_ARC && host::geom::length(host::geom::cross(m - a, b - m)) <= tol * tol) return false;
  BND_member_s* r = record(member);
  r->entity = entity;
  r->geometry_type = type;
  std::copy_n(start, 3, r->start);
  std::copy_n(end, 3, r->end);
  if (type == BND_ITEM_LINE) ((a + b) * 0.5).to(r->through);
  else std::copy_n(through, 3, r->through);
  return true;
}

bool BND_circle_through(const double first[3], const double second[3], const double third[3], double centre[3]) {
  const Vec3 a = Vec3::from(first);
  const Vec3 u = Vec3::from(second) - a, w = Vec3::from(third) - a;
  const Vec3 n = host::geom::cross(u, w);
  const double n2 = host::geom::dot(n, n);
  const double tol = host::geom::kDefaultLengthTolerance;
  if (n2 <= tol * tol * tol * tol) return false;
  const Vec3 c = a + (host::geom::cross(w, n) * host::geom::dot(u, u) + host::geom::cross(n, u) * host::geom::dot(w, w)) *
                         (1.0 / (2.0 * n2));
  c.to(centre);
  return true;
}

void BND_ITEM__ask_dir_vector(const BND_boundary_s* boundary, const RING_node_s* member, double direction[3]) {
  direction[0] = direction[1] = direction[2] = 0.0;
  BND_ITEM_geometry_s g;
  if (!boundary || !BND_ITEM__ask_geometry_data(member, &g)) return;
  const Vec3 a = Vec3::from(g.start), m = Vec3::from(g.through), b = Vec3::from(g.end);
  Vec3 d = b - a;
  if (g.type == BND_ITEM_ARC) {
    // The tangent half way: perpendicular to the radius there, turning from start to end.
    const Vec3 n = host::geom::cross(m - a, b - m);
    double c[3];
    if (!BND_circle_through(g.start, g.through, g.end, c)) return;
    const Vec3 centre = Vec3::from(c);
    d = host::geom::cross(n, m - centre);
  }
  const double len = host::geom::length(d);
  if (len <= host::geom::kDefaultLengthTolerance) return;
  d = d * (1.0 / len);
  const Vec3 u = Vec3::from(boundary->plane.axis_u), v = Vec3::from(boundary->plane.axis_v);
  const Vec3 local{host::geom::dot(d, u), host::geom::dot(d, v), host::geom::dot(d, host::geom::cross(u, v))};
  local.to(direction);
}
