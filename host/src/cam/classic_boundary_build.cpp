// Classic boundaries built member by member: members from curves and edges
// turned end to end, chained members, point polygons, permanent boundaries
// and the loops of planar faces.
#include <algorithm>
#include <cmath>

#include "host/cam/classic_boundary.hpp"
#include "host/context.hpp"
#include "host/geom/evaluate.hpp"
#include "host/geom/math.hpp"

namespace host::cam {
namespace {
struct ClassicBoundaryBuildState {
  BoundaryBuildCounts counts;
  int tool_position = 1;
};
}  // namespace
ClassicBoundaryBuildState& classic_boundary_build_state() { return context().slot<ClassicBoundaryBuildState>(); }
const BoundaryBuildCounts& boundary_build_counts() { return classic_boundary_build_state().counts; }
void set_member_tool_position_default(int position) { classic_boundary_build_state().tool_position = position; }
}  // namespace host::cam

namespace {

using host::geom::Vec3;

// The curve of an object: its parameter range and both end points.
struct CbbCurve {
  double range[2] = {0, 1};
  Vec3 first, last;
};

bool cbb_curve_of(tag_t object, CbbCurve* out) {
  EVAL_curve_s data;
  if (object == NULL_TAG || e7009(object, &data) != 0 || evcrvp(&data, out->range) != 0) return false;
  double a[3], b[3];
  e7000(&data, out->range[0], a);
  e7000(&data, out->range[1], b);
  out->first = {a[0], a[1], a[2]};
  out->last = {b[0], b[1], b[2]};
  return true;
}

// A member's point at its start (true) or end.
bool cbb_member_point(const RING_node_s* member, bool start, Vec3* point) {
  const BND_classic_member_s* m = BND_classic_member(member);
  EVAL_curve_s data;
  if (!m || m->eid == 0 || e7009(static_cast<tag_t>(m->eid), &data) != 0) return false;
  double p[3];
  e7000(&data, start ? m->start_parameter : m->end_parameter, p);
  *point = {p[0], p[1], p[2]};
  return true;
}

bool cbb_near(const Vec3& a, const Vec3& b) {
  const double tol = EQ_ask_length_tolerance();
  return host::geom::distance2(a, b) <= tol * tol;
}

void cbb_turn(BND_classic_member_s* m) { std::swap(m->start_parameter, m->end_parameter); }

// A member over the object's curve, turned to meet the last member's end.
RING_node_s* cbb_append(RING_header_s* boundary, tag_t object, const double* parameters) {
  CbbCurve curve;
  if (!BND_is_classic_boundary(boundary) || !cbb_curve_of(object, &curve)) return nullptr;
  BND_classic_member_s m;
  m.eid = static_cast<int>(object);
  if (parameters) {
    m.start_parameter = parameters[0];
    m.end_parameter = parameters[1];
  } else {
    m.start_parameter = curve.range[0];
    m.end_parameter = curve.range[1];
    Vec3 end;
    if (boundary->last && cbb_member_point(boundary->last, false, &end)) {
      const auto gap = [&](const Vec3& p) {
        return std::min(host::geom::distance2(p, curve.first), host::geom::distance2(p, curve.last));
      };
      // A lone first member meeting the new curve at its start is turned round.
      Vec3 start;
      if (boundary->count == 1 && cbb_member_point(boundary->last, true, &start) && gap(start) < gap(end)) {
        cbb_turn(BND_classic_member(boundary->last));
        end = start;
      }
      if (host::geom::distance2(end, curve.last) < host::geom::distance2(end, curve.first)) cbb_turn(&m);
    }
  }
  return BND_classic_insert_member(boundary, nullptr, m, nullptr);
}

void cbb_tool_position(RING_header_s* boundary, RING_node_s* member, int tool_position) {
  if (!member) return;
  BND_classic_member(member)->tool_location = tool_position;
  if (APP_BND_MEMBER* d = BND_classic_member_app_data_made(boundary, member)) d->tool_position = tool_position;
}

// Point polygons: member k runs from corner k to corner k + 1, the last back
// to the first corner; the members' curves are temporary lines of their own.
tag_t cbb_side(const Vec3& a, const Vec3& b) {
  const tag_t line = host::geom::create_line(a, b);
  host::geom::find(line)->state = ENTITY_STATE_TEMPORARY;
  return line;
}

void cbb_reshape(const RING_node_s* member, const Vec3& a, const Vec3& b) {
  const BND_classic_member_s* m = BND_classic_member(member);
  if (host::geom::Entity* e = m ? host::geom::find(static_cast<tag_t>(m->eid)) : nullptr)
    e->curve = host::geom::Curve::line(a, b);
}

// Where the surface of the face next to `face` across `edge` lies: true
// when its middle is below the face's plane (or there is no such face).
bool cbb_convex(tag_t face, tag_t edge) {
  const host::geom::Entity* f = host::geom::find(face);
  for (tag_t other : MODL_ask_edge_faces(edge)) {
    if (other == face) continue;
    const host::geom::Entity* o = host::geom::find(other);
    if (!o) continue;
    const host::geom::Surface& s = o->surface;
    const Vec3 middle = s.evaluate((s.u0 + s.u1) / 2, (s.v0 + s.v1) / 2).point;
    const double height = host::geom::dot(middle - f->surface.origin, f->surface.axes.z);
    return height <= EQ_ask_length_tolerance();
  }
  return true;
}

void cbb_fill_loop(RING_header_s* ring, tag_t face, const std::vector<tag_t>& loop) {
  const BND_face_options_s& options = BND_classic_header(ring)->face_options;
  for (tag_t edge : loop) {
    RING_node_s* member = cbb_append(ring, edge, nullptr);
    const int position = cbb_convex(face, edge) ? options.convex_edge : options.concave_edge;
    cbb_tool_position(ring, member, position);
  }
}

RING_node_s* cbb_face_boundaries(RING_header_s* part_geometry, RING_node_s* node) {
  RING_header_s* ring = BND_boundary_of_node(node);
  const BND_classic_header_s* h = BND_classic_header(ring);
  const host::geom::Entity* face = h ? host::geom::find(h->face) : nullptr;
  if (!face || !PX_is_face_planar(h->face)) return node;
  BND_classic_header_s* header = BND_classic_header(ring);
  face->surface.origin.to(header->plane_origin);
  const Vec3 axes[3] = {face->surface.axes.x, face->surface.axes.y, face->surface.axes.z};
  for (int i = 0; i < 3; ++i) axes[i].to(header->plane_matrix + 3 * i);
  header->plane_type = 0;
  header->boundary_type = 0;
  if (face->loops.empty()) return node;
  cbb_fill_loop(ring, h->face, face->loops.front());
  RING_node_s* last = node;
  if (h->face_options.ignore_holes) return last;
  const APP_BND* data = BND_classic_app_data(ring);
  for (std::size_t l = 1; l < face->loops.size(); ++l) {
    BND_classic_header_s inner = *header;
    inner.material_side = header->material_side == 2 ? 1 : 2;
    RING_header_s* hole = BND_classic_create(inner);
    if (data) BND_classic_set_app_data(hole, *data);
    cbb_fill_loop(hole, h->face, face->loops[l]);
    last = BNDInsertBoundaryToPartGeom(part_geometry, last, hole);
  }
  return last;
}

}  // namespace

int CCD_ask_bnd_app_tl_pos() { return host::cam::classic_boundary_build_state().tool_position; }

RING_node_s* BNDAddMember(RING_header_s* boundary, tag_t object, int tool_position, const double* /*position*/,
                          const double* /*view_matrix*/) {
  RING_node_s* member = cbb_append(boundary, object, nullptr);
  cbb_tool_position(boundary, member, tool_position);
  return member;
}

RING_header_s* BNDCreateConnectMember(const RING_header_s* boundary, tag_t object) {
  const BND_classic_header_s* h = BND_classic_header(boundary);
  RING_header_s* connect = BND_classic_create(h ? *h : BND_classic_header_s{});
  if (!cbb_append(connect, object, nullptr)) {
    BND_classic_delete(connect);
    return nullptr;
  }
  return connect;
}

void BNDFindParamsStartChaining(tag_t start, tag_t next, double* start_parameter, double* end_parameter) {
  *start_parameter = *end_parameter = BND_CHAIN_PARAMETER_UNSET;
  CbbCurve a, b;
  if (!cbb_curve_of(start, &a) || !cbb_curve_of(next, &b)) return;
  if (cbb_near(a.last, b.first) || cbb_near(a.last, b.last)) {
    *start_parameter = a.range[0];
    *end_parameter = a.range[1];
  } else if (cbb_near(a.first, b.first) || cbb_near(a.first, b.last)) {
    *start_parameter = a.range[1];
    *end_parameter = a.range[0];
  }
}

RING_node_s* BNDAddChainingMember(RING_header_s* boundary, tag_t object, int tool_position, double start_parameter,
                                  double end_parameter) {
  const double tol = EQ_ask_number_tolerance();
  const bool set = std::fabs(start_parameter - BND_CHAIN_PARAMETER_UNSET) > tol &&
                   std::fabs(end_parameter - BND_CHAIN_PARAMETER_UNSET) > tol;
  const double parameters[2] = {start_parameter, end_parameter};
  RING_node_s* member = cbb_append(boundary, object, set ? parameters : nullptr);
  cbb_tool_position(boundary, member, tool_position);
  return member;
}

RING_node_s* BNDML_add_point_member(RING_header_s* boundary, const double point[3], int tool_position) {
  if (!BND_is_classic_boundary(boundary) || !point) return nullptr;
  const Vec3 p{point[0], point[1], point[2]};
  if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) return nullptr;
  BND_classic_header(boundary)->from_points = 1;
  Vec3 first = p, last_corner = p;
  if (boundary->last) {
    cbb_member_point(boundary->first, true, &first);
    cbb_member_point(boundary->last, true, &last_corner);
    if (cbb_near(last_corner, p)) return nullptr;
    cbb_reshape(boundary->last, last_corner, p);
  }
  BND_classic_member_s m;
  m.eid = static_cast<int>(cbb_side(p, first));
  m.start_parameter = 0.0;
  m.end_parameter = 1.0;
  RING_node_s* member = BND_classic_insert_member(boundary, nullptr, m, nullptr);
  cbb_tool_position(boundary, member, tool_position);
  return member;
}

void BND_remove_member_data(RING_header_s* boundary, RING_node_s* member) {
  if (!BND_is_classic_boundary(boundary) || !member) return;
  const BND_classic_header_s* h = BND_classic_header(boundary);
  RING_node_s* before = member->previous;
  if (h->from_points && member == boundary->last && before) {
    Vec3 corner, first;
    if (cbb_member_point(before, true, &corner) && cbb_member_point(boundary->first, true, &first))
      cbb_reshape(before, corner, first);
  }
  BNDRemoveMember(boundary, member);
}

void BNDHandleFirstLastMemberParams(RING_header_s* boundary) {
  if (BND_is_classic_boundary(boundary)) ++host::cam::classic_boundary_build_state().counts.first_last;
}

void BNDTrimBoundary(RING_header_s* boundary) {
  if (BND_is_classic_boundary(boundary)) ++host::cam::classic_boundary_build_state().counts.trims;
}

int BNDRetrievePermanentBoundary(RING_header_s* ring, tag_t permanent) {
  const host::geom::Entity* e = host::geom::find(permanent);
  if (!BND_is_classic_boundary(ring) || !e || e->type != 14) return 1;
  for (tag_t object : e->members) cbb_tool_position(ring, cbb_append(ring, object, nullptr), 1);
  return 0;
}

void BND_convert_conta2on(RING_header_s* boundary) {
  for (RING_node_s* n = boundary ? boundary->first : nullptr; n; n = n->next) {
    BND_classic_member_s* m = BND_classic_member(n);
    if (m && m->tool_location == 2) m->tool_location = 0;
    if (APP_BND_MEMBER* d = BND_classic_member_app_data(n); d && d->tool_position == 2) d->tool_position = 0;
  }
}

RING_node_s* BNDCreateBoundariesFromFace(RING_header_s* part_geometry, RING_node_s* node) {
  return cbb_face_boundaries(part_geometry, node);
}

RING_node_s* BND_create_bndml_from_chamfer(RING_header_s* part_geometry, RING_node_s* node) {
  ++host::cam::classic_boundary_build_state().counts.chamfer_faces;
  return cbb_face_boundaries(part_geometry, node);
}
