#include "host/cam/boundary.hpp"

#include "host/context.hpp"
#include "host/geom/display.hpp"

namespace host::cam {
namespace {
struct BoundaryState {
  int polygon_redraws = 0;
};
BoundaryState& state() { return context().slot<BoundaryState>(); }
}  // namespace

int polygon_redraws() { return state().polygon_redraws; }

}  // namespace host::cam

using host::geom::Vec3;

namespace {

BND_member_s* record(const RING_node_s* node) { return static_cast<BND_member_s*>(node->app_data); }

RING_node_s* append(BND_boundary_s* boundary, const BND_member_s& m) {
  return RING_append(boundary->members, BND_MEMBER_APP_KIND, new BND_member_s(m));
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

BND_boundary_s* BND_create(const BND_plane_s& plane) {
  auto* b = new BND_boundary_s;
  b->members = RING_create_private(__FILE__, __LINE__);
  b->members->record = b;
  b->members->list_type = BND_RING_LIST_TYPE;
  b->plane = plane;
  return b;
}

void BND_delete(BND_boundary_s* boundary) {
  if (!boundary) return;
  for (RING_node_s* n = boundary->members->first; n; n = n->next) delete record(n);
  for (const auto& [edge, curve] : boundary->edge_curves) host::geom::delete_entity(curve);
  RING_delete(boundary->members);
  delete boundary;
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
  // Oriented away from the start entity: the end nearer to it comes first.
  Vec3 s0, s1;
  if (start_entity != to && curve_ends(start_entity, s0, s1)) {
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
  delete record(member);
  RING_disconnect_node(boundary->members, member);
}

void BND_display_polygon(const BND_boundary_s*) { ++host::cam::state().polygon_redraws; }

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
