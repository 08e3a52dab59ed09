// Four-axis face boundaries, the kernel queries of the four-axis selection
// and the wire-EDM creation callbacks: host/cam/face_boundary.hpp.
#include "host/cam/face_boundary.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <unordered_map>

#include "geom/vector_ops.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/topol_range.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/ring.hpp"
#include "host/toolkit/abort.hpp"

namespace {

using host::geom::Vec3;

// One state per host context. The boundaries sit in a std::list because FBND_create hands out
// their addresses, which must stay valid while others are added or erased.
struct FaceBoundaryState {
  std::list<FBND_face_bnd_s> boundaries;
  // Kernel length divided by part length; kept finite and above zero, since the conversions divide
  // by it.
  double kernel_per_part = 1.0;
  int head_callbacks = 0;
  int member_callbacks = 0;
  int raise_in_creation = 0;  // the next creation's failure of the core (0: none)
};
FaceBoundaryState& face_boundary_state() { return host::context().slot<FaceBoundaryState>(); }

// Heights along the tool axis that differ by no more than this count as the same level.
constexpr double fb_kHeightTolerance = 1e-6;

// Records the error and returns false, so that a failed check can report and leave in one
// statement.
bool fb_fail(int code) {
  CAM_set_error_state(code, __FILE__, __LINE__);
  return false;
}

bool fb_is_face(tag_t tag) {
  const host::geom::Entity* e = host::geom::find(tag);
  return e && e->type == ENTITY_SOLID && e->subtype == SOLID_FACE;
}

// The curve of an edge, line or arc; null for anything else.
const host::geom::Curve* fb_curve_of(tag_t tag) {
  const host::geom::Entity* e = host::geom::find(tag);
  if (!e) return nullptr;
  if (e->type == ENTITY_LINE || e->type == ENTITY_ARC || (e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE))
    return &e->curve;
  return nullptr;
}

bool fb_is_straight(tag_t tag) {
  const host::geom::Entity* e = host::geom::find(tag);
  if (!e) return false;
  if (e->type == ENTITY_LINE) return true;
  return e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE && e->curve.kind == host::geom::Curve::Kind::Line;
}

void fb_ends_of(const host::geom::Curve& c, Vec3* a, Vec3* b) {
  *a = c.evaluate(c.t0).point;
  *b = c.evaluate(c.t1).point;
}

// The distance from a point to a curve (lines exactly, arcs by 64 steps refined once).
double fb_distance_to_curve(const host::geom::Curve& c, const Vec3& p) {
  if (c.kind == host::geom::Curve::Kind::Line) {
    const Vec3 d = c.end - c.start;
    const double len2 = dot(d, d);
    // The clamp keeps the nearest point on the segment, and a line of no length is measured from
    // its start. For a line from (0,0,0) to (10,0,0) and the point (13,4,0), t is 130 / 100,
    // clamped to 1, and the distance is 5.
    const double t = len2 > 0 ? std::clamp(dot(p - c.start, d) / len2, 0.0, 1.0) : 0.0;
    return std::sqrt(host::geom::distance2(c.start + d * t, p));
  }
  constexpr int kSteps = 64;
  // Squared distances are compared here; the root is taken once, at the return.
  double best = std::numeric_limits<double>::max();
  double best_t = c.t0;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = c.t0 + (c.t1 - c.t0) * i / kSteps;
    const double d = host::geom::distance2(c.evaluate(t).point, p);
    if (d < best) best = d, best_t = t;
  }
  const double step = (c.t1 - c.t0) / kSteps;
  // Searches one coarse step to either side of the best sample in eighths of a step. A range of
  // 6.4 has coarse steps of 0.1 and fine ones of 0.0125. The limits are ordered with min and max
  // because t1 may be less than t0.
  for (int i = -8; i <= 8; ++i) {
    const double t = std::clamp(best_t + step * i / 8.0, std::min(c.t0, c.t1), std::max(c.t0, c.t1));
    best = std::min(best, host::geom::distance2(c.evaluate(t).point, p));
  }
  return std::sqrt(best);
}

// The distance from a point to a face (planes exactly, with their holes;
// other surfaces on a 32 by 32 grid of their box).
double fb_distance_to_face(tag_t face, const Vec3& p) { return host::geom::face_closest_point(face, p, nullptr); }

// The third row of the matrix is the tool axis; the first two rows span the planes of the upper
// and lower boundaries.
Vec3 fb_axis_of(const FBND_face_bnd_s* f) { return {f->matrix[6], f->matrix[7], f->matrix[8]}; }
// Signed height over the face boundary's origin. It is a true length only while the axis has unit
// length.
double fb_height(const FBND_face_bnd_s* f, const Vec3& p) { return dot(p - Vec3::from(f->origin), fb_axis_of(f)); }

// A top or bottom edge as the creation reads it: its ends, the point half
// way and how it runs on its curve, read from the edge once when the face is
// classified. The members are made from these in a second pass over all the
// faces, which would otherwise read every edge again when it is no longer in
// the cache.
struct fb_Edge {
  tag_t tag = NULL_TAG;
  Vec3 start, end, mid;
  double t0 = 0.0, t1 = 0.0;
  bool arc = false;
};

// The edges of a face's outer loop sorted by how they stand along the tool axis.
struct fb_FaceEdges {
  bool has_loop = false;
  std::vector<fb_Edge> top, bottom;
  std::vector<tag_t> sides;
  double top_height = 0.0, bottom_height = 0.0;
};
// Each curve edge of a loop with its ends, read once.
struct fb_Ends {
  tag_t edge;
  const host::geom::Curve* curve;
  Vec3 a, b;
};
// Classifies the face's edges into `out`, whose vectors (and those of
// `ends`, the classification's own) are reused from one face to the next.
void fb_classify(const FBND_face_bnd_s* f, tag_t face, fb_FaceEdges& out, std::vector<fb_Ends>& ends) {
  out.has_loop = false;
  out.top.clear();
  out.bottom.clear();
  out.sides.clear();
  out.top_height = out.bottom_height = 0.0;
  ends.clear();
  const host::geom::Entity* e = host::geom::find(face);
  if (!e || e->loops.empty() || e->loops.front().empty()) return;
  out.has_loop = true;
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  for (tag_t edge : e->loops.front())
    if (const host::geom::Curve* c = fb_curve_of(edge)) {
      fb_Ends& x = ends.emplace_back(fb_Ends{edge, c, {}, {}});
      fb_ends_of(*c, &x.a, &x.b);
      lo = std::min({lo, fb_height(f, x.a), fb_height(f, x.b)});
      hi = std::max({hi, fb_height(f, x.a), fb_height(f, x.b)});
    }
  // If no edge has a curve, hi is still below lo and this return is taken too. The empty side list
  // later makes the creation report missing side lines.
  if (hi - lo <= fb_kHeightTolerance) return;  // a flat face: no top, bottom or sides
  out.top_height = hi;
  out.bottom_height = lo;
  const auto level_edge = [](const fb_Ends& x) {
    const host::geom::Curve& c = *x.curve;
    // The middle point is taken at the middle parameter; an arc member needs it as its third
    // point.
    return fb_Edge{x.edge, x.a, x.b, c.evaluate((c.t0 + c.t1) / 2).point, c.t0, c.t1,
                   c.kind == host::geom::Curve::Kind::Arc};
  };
  for (const fb_Ends& x : ends) {
    // Only the ends decide. With levels 0 and 20, ends at 20 and 20 make a top edge, 0 and 20 a
    // side, and an edge from 0 to 12 goes into none of the lists. An arc that bulges between two
    // ends at 20 is still a top edge.
    const double ha = fb_height(f, x.a), hb = fb_height(f, x.b);
    const auto at = [](double h, double level) { return std::fabs(h - level) <= fb_kHeightTolerance; };
    if (at(ha, hi) && at(hb, hi)) out.top.push_back(level_edge(x));
    else if (at(ha, lo) && at(hb, lo)) out.bottom.push_back(level_edge(x));
    else if ((at(ha, lo) && at(hb, hi)) || (at(ha, hi) && at(hb, lo))) out.sides.push_back(x.edge);
  }
}

// The fb_neighbours of a face among the boundary's faces: faces sharing an edge of its loops.
std::vector<tag_t> fb_neighbours(const FBND_face_bnd_s* f, tag_t face) {
  // Edges of every loop count, holes included. A face that shares several edges is listed once, so
  // the size of the result is the number of neighbouring faces, which the sorting relies on.
  std::vector<tag_t> out;
  const host::geom::Entity* e = host::geom::find(face);
  if (!e) return out;
  for (const auto& loop : e->loops)
    for (tag_t edge : loop)
      for (tag_t other : MODL_ask_edge_faces(edge))
        if (other != face && f->index.contains(other) && std::find(out.begin(), out.end(), other) == out.end())
          out.push_back(other);
  return out;
}

// The end of the side lines of `face` that it does not share with `other`, at a level.
bool fb_free_side_end(const fb_FaceEdges& edges, tag_t other, const FBND_face_bnd_s* f, double level, Vec3* point) {
  // Takes the first side not shared with `other`; with NULL_TAG the first side of all. False means
  // that each side is shared, and `point` is then untouched.
  for (tag_t side : edges.sides) {
    const std::vector<tag_t> faces = MODL_ask_edge_faces(side);
    if (other != NULL_TAG && std::find(faces.begin(), faces.end(), other) != faces.end()) continue;
    Vec3 a, b;
    // The sides hold only edges for which a curve was found during classification, so the pointer
    // is used without a test.
    fb_ends_of(*fb_curve_of(side), &a, &b);
    *point = std::fabs(fb_height(f, a) - level) <= fb_kHeightTolerance ? a : b;
    return true;
  }
  return false;
}

// Appends the edges, each running on from the previous member's end
// (nearest first); false when the core refuses a member.
bool fb_add_members(BND_boundary_s* b, const fb_Edge* first, const fb_Edge* last, std::vector<fb_Edge>& edges,
                    Vec3* at, FBND_member_cb_fn cb, void* client) {
  // Works on a copy that shrinks as edges are used. From x = 0 with edges 10 to 5 and 5 to 0, the
  // second is nearest by its end and is added reversed as 0 to 5; the first then follows reversed
  // as 5 to 10. On a tie the earlier edge, and its start before its end, wins. An empty range adds
  // nothing and succeeds.
  edges.assign(first, last);
  while (!edges.empty()) {
    std::size_t best = 0;
    bool reversed = false;
    double best_d = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < edges.size(); ++i) {
      if (const double d = host::geom::distance2(edges[i].start, *at); d < best_d) best_d = d, best = i, reversed = false;
      if (const double d = host::geom::distance2(edges[i].end, *at); d < best_d) best_d = d, best = i, reversed = true;
    }
    const fb_Edge edge = edges[best];
    edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(best));
    Vec3 a = edge.start, e = edge.end;
    if (reversed) std::swap(a, e);
    RING_node_s* m = BND_ITEM__append_to_end(b);
    double s[3], t[3], z[3];
    a.to(s), edge.mid.to(t), e.to(z);
    const int type = edge.arc ? BND_ITEM_ARC : BND_ITEM_LINE;
    // A refused member stays in the boundary; the caller must delete the whole boundary.
    if (!m || !BND_ITEM__set_geometry_data(b, m, edge.tag, type, s, t, z)) return false;
    auto* r = static_cast<BND_member_s*>(m->app_data);
    // A reversed edge swaps its parameters as well as its ends, so that start_parameter still
    // belongs to the member's start point.
    r->start_parameter = reversed ? edge.t1 : edge.t0;
    r->end_parameter = reversed ? edge.t0 : edge.t1;
    // Called once geometry and parameters are set, so the callback sees a complete member.
    if (cb) cb(b, m, client);
    *at = e;
  }
  return true;
}

// The plane lies at `level` along the tool axis from the origin, the same measure as fb_height
// gives.
BND_boundary_s* fb_new_boundary(const FBND_face_bnd_s* f, double level) {
  BND_plane_s plane;
  (Vec3::from(f->origin) + fb_axis_of(f) * level).to(plane.origin);
  std::copy_n(f->matrix, 3, plane.axis_u);
  std::copy_n(f->matrix + 3, 3, plane.axis_v);
  return BND_create(plane);
}

}  // namespace

// A null argument leaves that field at its default. The state owns the result, and the pointer
// holds until FBND_delete.
FBND_face_bnd_s* FBND_create(const double origin[3], const double matrix[9]) {
  FBND_face_bnd_s& f = face_boundary_state().boundaries.emplace_back();
  if (origin) std::copy_n(origin, 3, f.origin);
  if (matrix) std::copy_n(matrix, 9, f.matrix);
  return &f;
}

// The list is searched by address, so null or a pointer it does not hold is ignored. The two
// boundaries are deleted first, while the record that names them still exists.
void FBND_delete(FBND_face_bnd_s* fbnd) {
  auto& all = face_boundary_state().boundaries;
  for (auto it = all.begin(); it != all.end(); ++it)
    if (&*it == fbnd) {
      if (fbnd->upper) BND_delete(fbnd->upper);
      if (fbnd->lower) BND_delete(fbnd->lower);
      all.erase(it);
      return;
    }
}

int FBND_ask_count_items(const FBND_face_bnd_s* fbnd) { return fbnd ? static_cast<int>(fbnd->faces.size()) : 0; }

bool FBND_has_face(const FBND_face_bnd_s* fbnd, tag_t face) { return fbnd && fbnd->index.contains(face); }

bool FBND_append_item(FBND_face_bnd_s* fbnd, tag_t face, FBND_item_cb_fn callback, void* client_data) {
  // The insertion is tested last: a tag that is not a face never enters the index, and a face
  // already there is refused. Thus `faces` and `index` hold the same tags.
  if (!fbnd || !fb_is_face(face) || !fbnd->index.insert(face)) return false;
  fbnd->faces.push_back(face);
  // Any change of the selection can break the chain, so the faces must be sorted again before a
  // creation.
  fbnd->sorted = false;
  if (callback) callback(fbnd, face, client_data);
  return true;
}

void FBND_deselect_last_item(FBND_face_bnd_s* fbnd) {
  if (!fbnd || fbnd->faces.empty()) return;
  DISP_unhighlight(fbnd->faces.back());
  fbnd->index.erase(fbnd->faces.back());
  fbnd->faces.pop_back();
  fbnd->sorted = false;
}

void FBND_deselect_all_items(FBND_face_bnd_s* fbnd) {
  if (!fbnd) return;
  for (tag_t face : fbnd->faces) DISP_unhighlight(face);
  fbnd->faces.clear();
  fbnd->index.clear();
  fbnd->sorted = false;
  if (fbnd->upper) BND_delete(fbnd->upper);
  if (fbnd->lower) BND_delete(fbnd->lower);
  // Cleared so that a later FBND_delete or creation does not delete the same boundaries twice.
  fbnd->upper = fbnd->lower = nullptr;
}

void FBND_set_cursor_position(FBND_face_bnd_s* fbnd, const double position[3]) {
  if (fbnd && position) std::copy_n(position, 3, fbnd->cursor);
}

void FBND_set_item_display_cb(FBND_face_bnd_s* fbnd, BND_item_display_fn display) {
  if (!fbnd) return;
  // Kept as well as applied, because boundaries made later receive it at the end of their
  // creation.
  fbnd->item_display = display;
  for (BND_boundary_s* b : {fbnd->upper, fbnd->lower})
    if (b) BND_set_item_display_cb(b, display);
}

bool FBND_sort_faces(FBND_face_bnd_s* fbnd, const ZQS::PARAM* /*operation*/) {
  if (!fbnd || fbnd->faces.empty()) return fb_fail(FBND_ERR_CREATION);
  const tag_t body = MODL_ask_body_of(fbnd->faces.front());
  std::unordered_map<tag_t, std::vector<tag_t>> next_to;
  // All bodies are compared before any adjacency is read, so a mixed selection gets this error and
  // not one about the chain.
  for (tag_t face : fbnd->faces) {
    if (MODL_ask_body_of(face) != body) return fb_fail(FBND_ERR_DIFFERENT_BODIES);
  }
  for (tag_t face : fbnd->faces) {
    std::vector<tag_t> n = fb_neighbours(fbnd, face);
    // With more than two neighbours the faces branch and cannot form a single chain.
    if (n.size() > 2) return fb_fail(FBND_ERR_TOO_MANY_ADJACENT);
    next_to[face] = std::move(n);
  }
  // An open chain starts at an end (the first end in the faces' order); a closed one at the first face.
  tag_t start = fbnd->faces.front();
  // A first face with fewer than two neighbours is already an end. Selecting a middle face, then
  // its left and right ones, moves the start to the left face. In a closed ring nothing is found
  // and the first face stays.
  if (next_to[start].size() == 2)
    for (tag_t face : fbnd->faces)
      if (next_to[face].size() < 2) {
        start = face;
        break;
      }
  std::vector<tag_t> order{start};
  host::TagSet seen;
  seen.insert(start);
  // From the start, the neighbour that came next in the faces' order goes first.
  std::unordered_map<tag_t, std::size_t> position;
  for (std::size_t i = 0; i < fbnd->faces.size(); ++i) position[fbnd->faces[i]] = i;
  tag_t current = start;
  // For a ring A-C-B-D selected as A, B, C, D, the neighbours of A are C and D; C was selected
  // earlier, so the order becomes A, C, B, D. The seen set stops the walk from turning back or
  // going round again.
  for (;;) {
    tag_t next = NULL_TAG;
    for (tag_t n : next_to[current])
      if (!seen.contains(n) && (next == NULL_TAG || position[n] < position[next])) next = n;
    if (next == NULL_TAG) break;
    order.push_back(next);
    seen.insert(next);
    current = next;
  }
  // The walk reaches only faces connected to the start, so a shorter order means separate groups.
  // The selection's own order is unchanged on this return.
  if (order.size() != fbnd->faces.size()) return fb_fail(FBND_ERR_NOT_CONNECTED);
  fbnd->faces = std::move(order);
  fbnd->sorted = true;
  return true;
}

bool FBND_create_upper_lower_bnds(FBND_face_bnd_s* fbnd, FBND_head_cb_fn head_cb, FBND_member_cb_fn member_cb,
                                  void* client_data) {
  // The members are chained in face order, so FBND_sort_faces must have succeeded since the last
  // change of the selection.
  if (!fbnd || !fbnd->sorted || fbnd->faces.empty()) return fb_fail(FBND_ERR_CREATION);
  // Read and reset in one step, so that a requested failure strikes one creation only.
  if (const int code = std::exchange(face_boundary_state().raise_in_creation, 0))
    ERROR_raise(code, __FILE__, __LINE__, "face boundary creation failed in the core");
  // The faces' top and bottom edges, in face order, each level in one array
  // (ends[k] is where face k's edges end), and the first face's edges whole.
  std::vector<fb_Edge> levels[2];
  std::vector<std::size_t> ends[2];
  for (int which = 0; which < 2; ++which) {
    levels[which].reserve(fbnd->faces.size());  // most faces have one edge at each level
    ends[which].reserve(fbnd->faces.size());
  }
  fb_FaceEdges first, e;
  std::vector<fb_Ends> scratch;
  // The upper plane takes the highest top and the lower plane the lowest bottom: faces topping out
  // at 20 and 25 give an upper plane at 25.
  double top = -std::numeric_limits<double>::max(), bottom = std::numeric_limits<double>::max();
  for (tag_t face : fbnd->faces) {
    // A long creation: the user may stop it between faces.
    if (UI_ask_user_abort()) ERROR_raise(UI_kUserAbort, __FILE__, __LINE__, "boundary creation interrupted by the user");
    fb_classify(fbnd, face, e, scratch);
    if (!e.has_loop) return fb_fail(FBND_ERR_CREATION);
    if (e.sides.size() < 2) return fb_fail(FBND_ERR_MISSING_SIDE_LINES);
    for (tag_t side : e.sides)
      if (!fb_is_straight(side)) return fb_fail(FBND_ERR_SIDE_NOT_STRAIGHT);
    // Only the top is tested here; a face without bottom edges shows up in the comparison of the
    // totals below.
    if (e.top.empty()) return fb_fail(FBND_ERR_MISSING_TOP_EDGES);
    top = std::max(top, e.top_height);
    bottom = std::min(bottom, e.bottom_height);
    levels[0].insert(levels[0].end(), e.top.begin(), e.top.end());
    levels[1].insert(levels[1].end(), e.bottom.begin(), e.bottom.end());
    ends[0].push_back(levels[0].size());
    ends[1].push_back(levels[1].size());
    if (face == fbnd->faces.front()) first = e;
  }
  // The totals over all the faces are compared, not each face's own counts: 5 top edges against 4
  // bottom edges fail.
  if (levels[0].size() != levels[1].size()) return fb_fail(FBND_ERR_MEMBER_COUNTS);
  const std::size_t n = fbnd->faces.size();
  const std::vector<tag_t> last_next = n > 1 ? fb_neighbours(fbnd, fbnd->faces.back()) : std::vector<tag_t>{};
  // Two adjacent faces always neighbour each other, so a ring needs at least three; otherwise
  // every pair would count as closed.
  const bool closed =
      n > 2 && std::find(last_next.begin(), last_next.end(), fbnd->faces.front()) != last_next.end();
  const tag_t second = n > 1 ? fbnd->faces[1] : NULL_TAG;
  BND_boundary_s* made[2] = {fb_new_boundary(fbnd, top), fb_new_boundary(fbnd, bottom)};
  bool ok = true;
  for (int which = 0; which < 2 && ok; ++which) {
    BND_boundary_s* b = made[which];
    // Type 0 is a closed boundary, 1 an open one. It is set before the head callback, which can
    // therefore read it, and the members come only afterwards.
    b->type = closed ? 0 : 1;
    if (head_cb) head_cb(b, client_data);
    // The chain starts at the first face's side line away from the second face.
    Vec3 at;
    // The first face's own height is used, not the overall one, because its side line may end
    // below the highest top.
    const double level = which == 0 ? first.top_height : first.bottom_height;
    if (!fb_free_side_end(first, second, fbnd, level, &at)) at = (which == 0 ? first.top : first.bottom).front().start;
    const fb_Edge* edges = levels[which].data();
    std::vector<fb_Edge> face_edges;
    // With ends 1, 3 and 4 the faces own edges 0, 1 to 2, and 3. Going face by face keeps the
    // search for the nearest edge within one face, while `at` carries the chain's end over to the
    // next.
    for (std::size_t k = 0, from = 0; k < ends[which].size() && ok; from = ends[which][k++])
      ok = fb_add_members(b, edges + from, edges + ends[which][k], face_edges, &at, member_cb, client_data);
    b->completed = true;
  }
  // Both new boundaries go, including one that was finished. The previous pair is replaced only
  // after this point, so it survives a refused member.
  if (!ok) {
    BND_delete(made[0]);
    BND_delete(made[1]);
    return fb_fail(FBND_ERR_CREATION);
  }
  if (fbnd->upper) BND_delete(fbnd->upper);
  if (fbnd->lower) BND_delete(fbnd->lower);
  fbnd->upper = made[0];
  fbnd->lower = made[1];
  if (fbnd->item_display) FBND_set_item_display_cb(fbnd, fbnd->item_display);
  return true;
}

// ---- the modelling kernel ---------------------------------------------------------------------------

tag_t PX_get_close_edge_of_face(tag_t face, const double point[3]) {
  // Edges of all loops compete, holes included; at equal distance the earlier one is kept.
  // NULL_TAG means no face, no point or no edge with a curve.
  const host::geom::Entity* e = fb_is_face(face) ? host::geom::find(face) : nullptr;
  if (!e || !point) return NULL_TAG;
  const Vec3 p = Vec3::from(point);
  tag_t best = NULL_TAG;
  double best_d = std::numeric_limits<double>::max();
  for (const auto& loop : e->loops)
    for (tag_t edge : loop)
      if (const host::geom::Curve* c = fb_curve_of(edge))
        if (const double d = fb_distance_to_curve(*c, p); d < best_d) best_d = d, best = edge;
  return best;
}

std::vector<tag_t> PX_face_ask_loop_edges(tag_t face, tag_t edge) {
  const host::geom::Entity* e = fb_is_face(face) ? host::geom::find(face) : nullptr;
  if (!e) return {};
  for (const auto& loop : e->loops)
    if (std::find(loop.begin(), loop.end(), edge) != loop.end()) return loop;
  return {};
}

std::vector<tag_t> PX_face_ask_vert_adjacent_faces(tag_t face, const std::vector<tag_t>& loop_edges) {
  std::vector<tag_t> out;
  host::TagSet seen;
  // Seeding the set with the face itself keeps it out of the result, and the set lists a face
  // meeting several of the edges once. Faces that touch the loop only at a vertex are not found.
  seen.insert(face);
  for (tag_t edge : loop_edges)
    for (tag_t other : MODL_ask_edge_faces(edge))
      if (seen.insert(other)) out.push_back(other);
  return out;
}

// Returns 0 when a face was found and 1 otherwise; on failure `closest` is NULL_TAG and `distance`
// keeps its old value.
int KI_clpten(const std::vector<tag_t>& faces, const double point[3], tag_t* closest, double* distance) {
  if (closest) *closest = NULL_TAG;
  if (faces.empty() || !point) return 1;
  const double scale = face_boundary_state().kernel_per_part;
  tag_t best = NULL_TAG;
  double best_d = std::numeric_limits<double>::max();
  // The faces are in part units; the point is in kernel units.
  const Vec3 p = Vec3::from(point) * (1.0 / scale);
  for (tag_t face : faces)
    if (const double d = fb_distance_to_face(face, p); d < best_d) best_d = d, best = face;
  if (best == NULL_TAG) return 1;
  if (closest) *closest = best;
  // Back to kernel units. At a scale of 1000 a point coordinate of 500 is searched as 0.5, and a
  // distance of 0.02 is returned as 20.
  if (distance) *distance = best_d * scale;
  return 0;
}

tag_t occ_solid_occ_of_ptag(tag_t /*occurrence*/, tag_t prototype) {
  return host::geom::exists(prototype) ? prototype : NULL_TAG;
}

void PART_ask_ps_scale_factors(tag_t /*object*/, double* to_part, double* to_kernel) {
  // The factors are reciprocal: multiply a kernel length by `to_part`, a part length by
  // `to_kernel`. The object is not read, so one scale serves the whole context.
  const double scale = face_boundary_state().kernel_per_part;
  if (to_part) *to_part = 1.0 / scale;
  if (to_kernel) *to_kernel = scale;
}

// ---- wire-EDM creation --------------------------------------------------------------------------------

int WE_bnd_add_item_app_cb(FBND_face_bnd_s* fbnd, tag_t /*face*/, void* /*operation*/) {
  if (!fbnd) return 0;
  ++fbnd->item_callbacks;
  return 1;
}

int WE_FBND_creation_head_app_cb(BND_boundary_s* boundary, void* operation) {
  ++face_boundary_state().head_callbacks;
  // The client data must be the operation. The application data is set up here because the head
  // callback runs before the first member is added.
  if (boundary && operation) WE_BND_init_app_data(static_cast<const ZQS::PARAM*>(operation), boundary);
  return 1;
}

int WE_FBND_creation_item_app_cb(BND_boundary_s*, RING_node_s*, void*) {
  ++face_boundary_state().member_callbacks;
  return 1;
}

// Judges by the geometry and not by the stored type: the last member must end where the first
// starts. The tolerance is squared because distance2 returns a square.
bool WE_BND_is_closed(const BND_boundary_s* boundary) {
  if (!boundary || BND_ask_count_members(boundary) == 0) return false;
  const auto* first = static_cast<const BND_member_s*>(boundary->members->first->app_data);
  const auto* last = static_cast<const BND_member_s*>(boundary->members->last->app_data);
  const double tol = host::geom::kDefaultLengthTolerance;
  if (BND_ask_count_members(boundary) == 1)
    return host::geom::distance2(Vec3::from(first->start), Vec3::from(first->end)) <= tol * tol;
  return host::geom::distance2(Vec3::from(last->end), Vec3::from(first->start)) <= tol * tol;
}

bool BND_update_type(BND_boundary_s* boundary, int type) {
  if (!boundary || (type != 0 && type != 1)) return false;
  boundary->type = type;
  return true;
}

// The parameter is not clamped to the edge's range; only a value that is not finite is refused.
bool BND_ask_curve_position(const RING_node_s* member, double parameter, double point[3]) {
  const tag_t entity = member ? BND_ITEM_ask_entity(member) : NULL_TAG;
  const host::geom::Curve* c = entity ? fb_curve_of(entity) : nullptr;
  if (!c || !point || !std::isfinite(parameter)) return false;
  c->evaluate(parameter).point.to(point);
  return true;
}

bool WE_process_wire_frame(const ZQS::PARAM* /*operation*/, BND_boundary_s* boundary, BND_boundary_s** upper) {
  // Cleared before the checks, so that a failure leaves the caller with null and not an old
  // pointer.
  if (upper) *upper = nullptr;
  if (!boundary || !boundary->completed || BND_ask_count_members(boundary) == 0) return fb_fail(FBND_ERR_CREATION);
  // Each member must stand on a line, arc or edge of its own; one extended or made from a point
  // fails the whole boundary.
  for (const RING_node_s* m = boundary->members->first; m; m = m->next)
    if (BND_ITEM_is_extended(m) || BND_is_member_from_point(m) || !fb_curve_of(BND_ITEM_ask_entity(m)))
      return fb_fail(FBND_ERR_CREATION);
  if (upper) {
    // The upper boundary starts as a copy in the same plane, with the same type and member
    // records, and is marked completed once all of them are in.
    BND_boundary_s* copy = BND_create(boundary->plane);
    copy->type = boundary->type;
    for (const RING_node_s* m = boundary->members->first; m; m = m->next) {
      const auto* r = static_cast<const BND_member_s*>(m->app_data);
      BND_member_s* made = static_cast<BND_member_s*>(BND_ITEM__append_to_end(copy)->app_data);
      *made = *r;
    }
    copy->completed = true;
    *upper = copy;
  }
  return true;
}

namespace host::cam {
void set_part_kernel_scale(double kernel_per_part) {
  // Any other value is ignored and the previous scale stays.
  if (std::isfinite(kernel_per_part) && kernel_per_part > 0) face_boundary_state().kernel_per_part = kernel_per_part;
}
int face_boundaries_alive() { return static_cast<int>(face_boundary_state().boundaries.size()); }
int fbnd_head_callbacks() { return face_boundary_state().head_callbacks; }
int fbnd_member_callbacks() { return face_boundary_state().member_callbacks; }
}  // namespace host::cam

// Only stored here; the next creation that passes its first checks raises it. A code of 0
// withdraws it.
void host::cam::raise_in_face_creation(int code) { face_boundary_state().raise_in_creation = code; }
