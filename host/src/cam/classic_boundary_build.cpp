// Classic boundaries built member by member: members from curves and edges
// turned end to end, chained members, point polygons, permanent boundaries
// and the loops of planar faces.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/context.hpp"
#include "host/geom/evaluate.hpp"
#include "host/geom/face_loops.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"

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

// Both evaluate the curve in place: a chain adds a member per curve, and a
// copy of each curve would read its whole record, not only a line's ends.
bool cbb_curve_of(tag_t object, CbbCurve* out) {
  const host::geom::Curve* curve = object == NULL_TAG ? nullptr : host::geom::find_curve(object);
  if (!curve) return false;
  out->range[0] = curve->t0;
  out->range[1] = curve->t1;
  out->first = curve->evaluate(curve->t0).point;
  out->last = curve->evaluate(curve->t1).point;
  return true;
}

// A member's point at its start (true) or end.
bool cbb_member_point(const RING_node_s* member, bool start, Vec3* point) {
  const BND_classic_member_s* m = BND_classic_member(member);
  const host::geom::Curve* curve = m && m->eid != 0 ? host::geom::find_curve(static_cast<tag_t>(m->eid)) : nullptr;
  if (!curve) return false;
  *point = curve->evaluate(start ? m->start_parameter : m->end_parameter).point;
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

void cbb_fill_loop(RING_header_s* ring, tag_t face, const std::vector<tag_t>& loop) {
  const BND_face_options_s& options = BND_classic_header(ring)->face_options;
  for (tag_t edge : loop) {
    RING_node_s* member = cbb_append(ring, edge, nullptr);
    const int position = PX_edge_is_convex(face, edge) ? options.convex_edge : options.concave_edge;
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
  const APP_BND* data = BND_classic_app_data(ring);
  for (std::size_t l = 1; l < face->loops.size(); ++l) {
    // A hole's material lies outside it, an island's (a boss) inside, as the face's.
    const bool island = PX_face_loop_is_island(h->face, face->loops[l]);
    if (island ? h->face_options.ignore_islands : h->face_options.ignore_holes) continue;
    BND_classic_header_s inner = *header;
    if (!island) inner.material_side = header->material_side == 2 ? 1 : 2;
    RING_header_s* loop = BND_classic_create(inner);
    if (data) BND_classic_set_app_data(loop, *data);
    cbb_fill_loop(loop, h->face, face->loops[l]);
    last = BNDInsertBoundaryToPartGeom(part_geometry, last, loop);
  }
  return last;
}

// ---- where members meet -----------------------------------------------------------------

// The boundary's plane: its origin and axes (the rows of its matrix).
struct CbbPlane {
  Vec3 origin, x, y, z;
};

CbbPlane cbb_plane_of(const BND_classic_header_s& h) {
  return {Vec3::from(h.plane_origin), Vec3::from(h.plane_matrix), Vec3::from(h.plane_matrix + 3),
          Vec3::from(h.plane_matrix + 6)};
}

struct CbbXy {
  double u = 0.0, v = 0.0;
};
CbbXy cbb_xy(const CbbPlane& p, const Vec3& q) {
  return {host::geom::dot(q - p.origin, p.x), host::geom::dot(q - p.origin, p.y)};
}
double cbb_cross(const CbbXy& a, const CbbXy& b) { return a.u * b.v - a.v * b.u; }
CbbXy cbb_minus(const CbbXy& a, const CbbXy& b) { return {a.u - b.u, a.v - b.v}; }

// A member's curve as the plane sees it: the line through two points or a
// circle; false for an arc that does not lie parallel to the plane.
struct CbbPlanar {
  bool circle = false;
  CbbXy a, b;  // the line's two points
  CbbXy centre;
  double radius = 0.0;
};

bool cbb_planar(const host::geom::Curve& c, const CbbPlane& p, CbbPlanar* out) {
  if (c.kind == host::geom::Curve::Kind::Line) {
    out->a = cbb_xy(p, c.start);
    out->b = cbb_xy(p, c.end);
    const CbbXy d = cbb_minus(out->b, out->a);
    return d.u * d.u + d.v * d.v > 0.0;
  }
  const Vec3 axis = host::geom::cross(c.axis_x, c.axis_y);
  if (host::geom::length(host::geom::cross(axis, p.z)) > 1e-9 || c.radius <= 0.0) return false;
  out->circle = true;
  out->centre = cbb_xy(p, c.centre);
  out->radius = c.radius;
  return true;
}

// The points where a line meets a circle (t along the line from a to b).
void cbb_line_circle(const CbbPlanar& line, const CbbPlanar& circle, std::vector<CbbXy>* out) {
  const CbbXy d = cbb_minus(line.b, line.a), f = cbb_minus(line.a, circle.centre);
  const double a = d.u * d.u + d.v * d.v, b = 2 * (f.u * d.u + f.v * d.v);
  const double c = f.u * f.u + f.v * f.v - circle.radius * circle.radius;
  const double disc = b * b - 4 * a * c;
  if (disc < 0.0) return;
  for (double sign : {-1.0, 1.0}) {
    const double t = (-b + sign * std::sqrt(disc)) / (2 * a);
    out->push_back({line.a.u + t * d.u, line.a.v + t * d.v});
  }
}

// Where two planar curves meet, extended beyond their ends (none for
// parallel lines or circles apart).
std::vector<CbbXy> cbb_meetings(const CbbPlanar& a, const CbbPlanar& b) {
  std::vector<CbbXy> out;
  if (!a.circle && !b.circle) {
    const CbbXy da = cbb_minus(a.b, a.a), db = cbb_minus(b.b, b.a);
    const double denominator = cbb_cross(da, db);
    if (std::fabs(denominator) <= 1e-12 * std::sqrt((da.u * da.u + da.v * da.v) * (db.u * db.u + db.v * db.v)))
      return out;
    const double t = cbb_cross(cbb_minus(b.a, a.a), db) / denominator;
    out.push_back({a.a.u + t * da.u, a.a.v + t * da.v});
  } else if (!a.circle || !b.circle) {
    cbb_line_circle(a.circle ? b : a, a.circle ? a : b, &out);
  } else {
    const CbbXy d = cbb_minus(b.centre, a.centre);
    const double dist = std::sqrt(d.u * d.u + d.v * d.v);
    if (dist <= 0.0 || dist > a.radius + b.radius || dist < std::fabs(a.radius - b.radius)) return out;
    const double along = (dist * dist + a.radius * a.radius - b.radius * b.radius) / (2 * dist);
    const double across = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
    const CbbXy m{a.centre.u + d.u * along / dist, a.centre.v + d.v * along / dist};
    for (double sign : {-1.0, 1.0})
      out.push_back({m.u - sign * d.v * across / dist, m.v + sign * d.u * across / dist});
  }
  return out;
}

// The parameter of a curve's point (a line's not clamped; an arc's angle
// taken round to the one nearest `near`).
double cbb_parameter(const host::geom::Curve& c, const Vec3& point, double near) {
  if (c.kind == host::geom::Curve::Kind::Line) {
    const Vec3 d = c.end - c.start;
    return host::geom::dot(point - c.start, d) / host::geom::dot(d, d);
  }
  const Vec3 r = point - c.centre;
  double angle = std::atan2(host::geom::dot(r, c.axis_y), host::geom::dot(r, c.axis_x));
  constexpr double kTurn = 2.0 * std::numbers::pi;
  angle += kTurn * std::round((near - angle) / kTurn);
  return angle;
}

// The length of a curve between two of its parameters.
double cbb_length(const host::geom::Curve& c, double t0, double t1) {
  const double span = std::fabs(t1 - t0);
  return c.kind == host::geom::Curve::Kind::Line ? host::geom::length(c.end - c.start) * span : c.radius * span;
}

// Where `before` ends and `after` starts, when they do not meet: both are
// trimmed (or extended) to the point where their curves meet nearest the
// gap, provided neither turns round nor moves by more than its own length.
// Members of no curve, and extensions, are left as they are.
void cbb_settle_junction(RING_node_s* before, RING_node_s* after, const CbbPlane& plane) {
  BND_classic_member_s* a = BND_classic_member(before);
  BND_classic_member_s* b = BND_classic_member(after);
  if (!a || !b || a == b || a->eid == 0 || b->eid == 0 || a->extended || b->extended) return;
  EVAL_curve_s ca, cb;
  if (e7009(static_cast<tag_t>(a->eid), &ca) != 0 || e7009(static_cast<tag_t>(b->eid), &cb) != 0) return;
  double pa[3], pb[3];
  e7000(&ca, a->end_parameter, pa);
  e7000(&cb, b->start_parameter, pb);
  const Vec3 end = Vec3::from(pa), start = Vec3::from(pb);
  if (cbb_near(end, start)) return;
  CbbPlanar la, lb;
  if (!cbb_planar(ca.curve, plane, &la) || !cbb_planar(cb.curve, plane, &lb)) return;
  const CbbXy gap = cbb_xy(plane, (end + start) * 0.5);
  const std::vector<CbbXy> meetings = cbb_meetings(la, lb);
  const auto nearest = std::min_element(meetings.begin(), meetings.end(), [&](const CbbXy& p, const CbbXy& q) {
    const CbbXy dp = cbb_minus(p, gap), dq = cbb_minus(q, gap);
    return dp.u * dp.u + dp.v * dp.v < dq.u * dq.u + dq.v * dq.v;
  });
  if (nearest == meetings.end()) return;
  const double height = host::geom::dot(end - plane.origin, plane.z);
  const Vec3 meet = plane.origin + plane.x * nearest->u + plane.y * nearest->v + plane.z * height;
  const double ta = cbb_parameter(ca.curve, meet, a->end_parameter);
  const double tb = cbb_parameter(cb.curve, meet, b->start_parameter);
  const bool a_kept = (ta - a->start_parameter) * (a->end_parameter - a->start_parameter) > 0.0;
  const bool b_kept = (b->end_parameter - tb) * (b->end_parameter - b->start_parameter) > 0.0;
  const double reach_a = cbb_length(ca.curve, a->start_parameter, a->end_parameter);
  const double reach_b = cbb_length(cb.curve, b->start_parameter, b->end_parameter);
  if (!a_kept || !b_kept || std::sqrt(host::geom::distance2(meet, end)) > reach_a ||
      std::sqrt(host::geom::distance2(meet, start)) > reach_b)
    return;
  a->end_parameter = ta;
  b->start_parameter = tb;
  BNDUpdateMemberMidPoint(before);
  BNDUpdateMemberMidPoint(after);
}

// An end trimmed by distance: its parameter the point that far along the
// curve from the end's untrimmed parameter, towards the member's other end.
void cbb_trim_by_distance(BND_classic_member_s& m, bool at_start) {
  EVAL_curve_s data;
  if (m.eid == 0 || e7009(static_cast<tag_t>(m.eid), &data) != 0) return;
  const double from = at_start ? m.untrimmed_start : m.untrimmed_end;
  const double other = at_start ? m.end_parameter : m.start_parameter;
  const double distance = at_start ? m.start_trim_distance : m.end_trim_distance;
  double parameter = from;
  if (j0032(&data, from, other >= from ? 1 : -1, distance, &parameter) != 0) return;
  (at_start ? m.start_parameter : m.end_parameter) = parameter;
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
  const BND_classic_header_s* h = BND_classic_header(boundary);
  if (!h || h->boundary_type != 0 || boundary->count < 2) return;
  cbb_settle_junction(boundary->last, boundary->first, cbb_plane_of(*h));
}

void BNDTrimBoundary(RING_header_s* boundary) {
  const BND_classic_header_s* h = BND_classic_header(boundary);
  if (!h) return;
  const CbbPlane plane = cbb_plane_of(*h);
  for (RING_node_s* n = boundary->first; n && n->next; n = n->next) cbb_settle_junction(n, n->next, plane);
  if (h->boundary_type != 1 || !boundary->first) return;
  // Ends trimmed by distance keep their distance from the untrimmed end.
  if (BND_classic_member_s* first = BND_classic_member(boundary->first); first && first->start_mode == 1)
    cbb_trim_by_distance(*first, true);
  if (BND_classic_member_s* last = BND_classic_member(boundary->last); last && last->end_mode == 1)
    cbb_trim_by_distance(*last, false);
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
