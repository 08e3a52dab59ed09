/*
 * Finds which curve or surface member a picked location means, and chooses a cut direction on a
 * grid of patches. Both locate functions lay a line of sight through the location and keep the
 * member with the smallest squared distance to it. Surfaces with a remap are searched on a coarse
 * and then a fine grid for the (u, v) of a point. Cut directions are eight inward arrows at the
 * corners of the patch grid, chosen by nearness or by the user. Ring nodes lead to their member
 * records through app_data.
 */
#include "framework/ui_cam_locate.hpp"

#include <cmath>
#include <numbers>

#include "framework/ui_cam_picker.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/vector.hpp"

using host::geom::Vec3;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Start value for squared distances as well as plain ones, so it must exceed both.
constexpr double kFar = 1e19;
// Serves as a squared distance at which a search stops early, and as the tolerance for unitising
// vectors.
constexpr double kClose = 1e-10;
constexpr double kInsideRange = 1e-10;
constexpr int kMaxHits = 8;

// Remapped-surface search.
constexpr int kCoarseNodes = 101;
// 101 nodes at this step cover 0 to 1, both ends included.
constexpr double kCoarseStep = 0.01;
constexpr int kFineNodes = 51;
// 51 nodes at this step span 0.01, exactly one coarse cell; the two pairs of constants must change
// together.
constexpr double kFineStep = 0.0002;
constexpr double kFoundDistance = 1e-6;
constexpr double kBetterBy = 1e-10;
// The last cell begins here, so that its fine window ends at 1.
constexpr double kLastCellStart = 0.99;

// Surface members without a face hit.
constexpr int kSurfaceRemapGrid = 20;
constexpr int kSurfaceGrid = 50;
// Compared with a squared distance, so grid nodes more than about 316 units away are never taken.
constexpr double kGridLimit = 99990.0;

// Cut directions.
constexpr double kCornerInset = 0.1;
constexpr double kArrowSize = 0.4;
constexpr int kCandidates = 8;

int g_last_evaluations = 0;

// Every node passed in must carry a CAM_member_s in app_data; the cast does not check it.
CAM_member_s* record(const RING_node_s* node) { return static_cast<CAM_member_s*>(node->app_data); }

Vec3 view_direction() {
  double d[3];
  return VIEW_ask_view_direction(d) ? Vec3::from(d) : Vec3{0, 0, 1};
}

// Deletes the temporary line of sight and updates at the end of a locate.
class TemporaryLine {
 public:
  TemporaryLine(const Vec3& p, const Vec3& d) : tag_(host::geom::create_line(p, p + d)) {
    // The state is set only if the new line can be found; the destructor deletes by tag either
    // way.
    if (auto* e = host::geom::find(tag_)) e->state = ENTITY_STATE_TEMPORARY;
  }
  ~TemporaryLine() {
    OBJ_delete(tag_);
    UPDATE_run();
  }
  TemporaryLine(const TemporaryLine&) = delete;
  TemporaryLine& operator=(const TemporaryLine&) = delete;
  tag_t tag() const { return tag_; }

 private:
  tag_t tag_;
};

// The product is negative between the ends, whichever end is larger. For 0 to 1, t = 0.5 gives
// -0.25 and is inside, while t = 1.1 gives 0.11 and is outside; the small limit admits values just
// past an end.
bool inside(double start, double end, double t) { return (start - t) * (end - t) < kInsideRange; }

Vec3 curve_point(tag_t curve, double t) {
  double p[3], d[3];
  CAMGEOM_evaluate_curve(curve, t, p, d);
  return Vec3::from(p);
}

// Squared offset of q across the line through p along the unit vector d.
double across2(const Vec3& q, const Vec3& p, const Vec3& d) {
  // Taking away the part of w along d leaves the offset across the line; this holds only for a
  // unit d.
  Vec3 w = q - p;
  Vec3 off = w - d * platform::dot(w, d);
  return platform::dot(off, off);
}

// The nearest hit (3D) of the line of sight with a face; false without one.
bool nearest_hit(tag_t face, const Vec3& p, const Vec3& d, Vec3& point, double uv[2]) {
  if (face == NULL_TAG || !host::geom::exists(face)) return false;
  double pts[kMaxHits][3], uvs[kMaxHits][2], pp[3], dd[3];
  p.to(pp);
  d.to(dd);
  int n = CAMGEOM_intersect_face_line(face, pp, dd, kMaxHits, pts, uvs);
  double best = kFar;
  for (int i = 0; i < n; ++i) {
    // Nearest means nearest to p, in either direction along the line, among at most kMaxHits hits.
    double d2 = platform::distance2(Vec3::from(pts[i]), p);
    if (d2 >= best) continue;
    best = d2;
    point = Vec3::from(pts[i]);
    uv[0] = uvs[i][0], uv[1] = uvs[i][1];
  }
  return n > 0;
}

// The grid point of a surface member nearest to the line of sight.
bool grid_search(const CAM_member_s& m, const Vec3& p, const Vec3& d, Vec3& point, double uv[2]) {
  host::geom::Frame frame = platform::frame_from_z(d);
  // With p off the plane z = 0, the offset along the line counts too, so the node nearest p itself
  // wins. On that plane only the offset across the line counts.
  bool along = std::abs(p.z) > kClose;
  double best = kGridLimit;
  bool found = false;
  for (int i = 0; i < kSurfaceGrid; ++i) {
    // Dividing by one less than the node count puts the first and last nodes on the ends of the
    // range.
    double u = m.range[0] + (m.range[1] - m.range[0]) * i / (kSurfaceGrid - 1);
    for (int j = 0; j < kSurfaceGrid; ++j) {
      double v = m.range[2] + (m.range[3] - m.range[2]) * j / (kSurfaceGrid - 1);
      Vec3 q = m.surface->evaluate(u, v).point;
      Vec3 local = frame.toLocal(q - p);
      double d2 = local.x * local.x + local.y * local.y + (along ? local.z * local.z : 0.0);
      if (d2 >= best) continue;
      best = d2, found = true;
      point = q;
      uv[0] = u, uv[1] = v;
    }
  }
  return found;
}

// One surface member's candidate point and (u, v).
bool surface_candidate(const CAM_member_s& m, const Vec3& p, const Vec3& d, Vec3& point, double uv[2]) {
  Vec3 hit;
  double hit_uv[2];
  if (m.remap) {
    // The face hit supplies only a position. Its (u, v) belongs to the face, so the remapped
    // surface is searched for its own (u, v) and the point found there is returned.
    if (nearest_hit(m.remap->face, p, d, hit, hit_uv)) {
      double target[3], q[3];
      hit.to(target);
      UI_ZID_ararch_remap_surface(m.remap->surface, target, uv, q);
      point = Vec3::from(q);
      return true;
    }
    double pp[3], dd[3], q[3];
    p.to(pp);
    d.to(dd);
    // The line misses the face, so the remapped surface's closest point to the line is taken
    // instead.
    CAMGEOM_min_dist_surface_line(m.remap->surface, pp, dd, kSurfaceRemapGrid, uv, q);
    point = Vec3::from(q);
    return true;
  }
  if (!m.surface) return false;
  // Without a remap the hit's (u, v) is used directly on the member's surface; only a miss costs
  // the grid's 2500 evaluations.
  if (nearest_hit(m.entity, p, d, hit, hit_uv)) {
    point = m.surface->evaluate(hit_uv[0], hit_uv[1]).point;
    uv[0] = hit_uv[0], uv[1] = hit_uv[1];
    return true;
  }
  return grid_search(m, p, d, point, uv);
}

// The best node of the remapped-surface search so far.
struct SearchBest {
  // A plain distance, not a squared one, since distance_at takes the root.
  double distance = kFar;
  double u = 0.0, v = 0.0;
  bool found = false;  // within kFoundDistance
};

double distance_at(const host::geom::Surface& s, const Vec3& target, double u, double v) {
  ++g_last_evaluations;
  return std::sqrt(platform::distance2(s.evaluateRemapped(u, v).point, target));
}

// Visits nodes x nodes points from (u0, v0) and improves `best` in place, so a second call refines
// what the first one found. A caller that passes best_i must pass best_j as well.
void walk(const host::geom::Surface& s, const Vec3& target, double u0, double v0, int nodes, double step,
          SearchBest& best, int* best_i = nullptr, int* best_j = nullptr) {
  for (int i = 0; i < nodes; ++i) {
    for (int j = 0; j < nodes; ++j) {
      double u = u0 + i * step, v = v0 + j * step;
      double d = distance_at(s, target, u, v);
      // The margin keeps the earlier node when two are equal but for rounding.
      if (d < best.distance - kBetterBy) {
        best.distance = d, best.u = u, best.v = v;
        if (best_i) *best_i = i, *best_j = j;
      }
      // Close enough ends both loops at once and tells the caller that no finer pass is needed.
      if (best.distance <= kFoundDistance) {
        best.found = true;
        return;
      }
    }
  }
}

// Start of the pass-2 window along one grid direction.
double window_start(int index, double d_before, double d_after) {
  if (index == 0) return 0.0;
  if (index == kCoarseNodes - 1) return kLastCellStart;
  // The window is the cell on the side of the closer neighbour. For index 30 it starts at 0.30 if
  // the node after is closer by more than the margin, otherwise at 0.29. The border nodes have
  // only one cell, so their distances are not looked at.
  return d_before > d_after + kBetterBy ? index * kCoarseStep : (index - 1) * kCoarseStep;
}

}  // namespace

int UI_ZID_ararch_remap_surface_evaluations() { return g_last_evaluations; }

void UI_ZID_ararch_remap_surface(const host::geom::Surface* surface, const double target_xyz[3], double uv[2],
                                 double point[3]) {
  // The counter covers the latest search only. It includes the neighbour checks but not the
  // closing evaluation that fills `point`.
  g_last_evaluations = 0;
  const Vec3 target = Vec3::from(target_xyz);
  SearchBest best;
  int bi = 0, bj = 0;
  walk(*surface, target, 0.0, 0.0, kCoarseNodes, kCoarseStep, best, &bi, &bj);
  if (!best.found) {
    const int last = kCoarseNodes - 1;
    auto at = [&](int i, int j) { return distance_at(*surface, target, i * kCoarseStep, j * kCoarseStep); };
    // At a border the neighbour would lie off the grid, so zeros are passed, which window_start
    // ignores there.
    double u_start = (bi == 0 || bi == last) ? window_start(bi, 0, 0) : window_start(bi, at(bi - 1, bj), at(bi + 1, bj));
    // v_at holds a u: the one at which the two v neighbours are measured.
    double v_at = (bi == 0 || bi == last) ? u_start : bi * kCoarseStep;
    double v_start = 0.0;
    if (bj == 0 || bj == last) {
      v_start = window_start(bj, 0, 0);
    } else {
      double before = distance_at(*surface, target, v_at, (bj - 1) * kCoarseStep);
      double after = distance_at(*surface, target, v_at, (bj + 1) * kCoarseStep);
      v_start = window_start(bj, before, after);
    }
    // The coarse best stays in `best`, so the result is never worse than the coarse one even if no
    // fine node beats it.
    walk(*surface, target, u_start, v_start, kFineNodes, kFineStep, best);
  }
  uv[0] = best.u;
  uv[1] = best.v;
  surface->evaluateRemapped(best.u, best.v).point.to(point);
}

int UI_CAM_locate_pt_on_cv(const char* cue, RING_header_s* members, RING_node_s** member, double point[3],
                           double* parameter) {
  UIPOS_location_s location;
  double located[3] = {point[0], point[1], point[2]};
  int answer = UI_CAM_get_point_loc_data(located, cue, &location);
  // Leaves before any output is written and before the temporary line is made.
  if (answer == -3 || answer == -4) return answer;
  const Vec3 p = Vec3::from(located);
  Vec3 best_point;
  {
    TemporaryLine sight(p, view_direction());
    const int count = RING_count(members);
    double best = kFar;
    bool won = false;
    int visited = 0;
    for (RING_node_s* node = members ? members->first : nullptr; node && visited < count && best > kClose;
         node = node->next, ++visited) {
      const CAM_member_s& m = *record(node);
      double t = 0.0, cp[3], lp[3];
      if (CAMGEOM_min_dist_curve_line(m.entity, sight.tag(), &t, cp, lp) == 3) continue;
      const double start = m.range[0], end = m.range[1];
      // A periodic curve is taken in the period around the middle of its range.
      if (m.kind == CAM_MEMBER_KIND_PERIODIC && !inside(start, end, t))
        t += kTwoPi * std::floor(((start + end) / 2.0 - t) / kTwoPi + 0.5);
      if (!inside(start, end, t)) continue;
      Vec3 on_curve = curve_point(m.entity, t);
      // Measured from the curve to the closest point on the line of sight, so depth along the view
      // does not count.
      double d2 = platform::distance2(on_curve, Vec3::from(lp));
      if (d2 >= best) continue;
      best = d2, won = true;
      *member = node, *parameter = t, best_point = on_curve;
    }
    // No curve has its closest point inside its range, so the nearest range end wins. Here
    // distance is taken to the picked location itself, not to the line of sight.
    if (!won) {
      best = kFar;
      visited = 0;
      for (RING_node_s* node = members ? members->first : nullptr; node && visited < count;
           node = node->next, ++visited) {
        const CAM_member_s& m = *record(node);
        for (double t : {m.range[0], m.range[1]}) {
          Vec3 q = curve_point(m.entity, t);
          double d2 = platform::distance2(q, p);
          if (d2 >= best) continue;
          best = d2;
          *member = node, *parameter = t, best_point = q;
        }
      }
    }
  }
  best_point.to(point);
  return answer;
}

int UI_CAM_locate_pt_on_sf(const char* cue, RING_header_s* members, RING_node_s** member, double point[3],
                           double uv[2]) {
  UIPOS_location_s location;
  double located[3] = {point[0], point[1], point[2]};
  int answer = UI_CAM_get_point_loc_data(located, cue, &location);
  if (answer == -3 || answer == -4) return answer;
  const Vec3 p = Vec3::from(located);
  double view[3];
  // The line runs against the view direction, or along z when the view gives none. It is made a
  // unit vector because across2 depends on that.
  const Vec3 sight = VIEW_ask_view_direction(view) ? -Vec3::from(view) : Vec3{0, 0, 1};
  const Vec3 d = platform::unitise(sight, kClose);
  Vec3 best_point;
  double best_uv[2] = {0, 0};
  double best = kFar;
  const int count = RING_count(members);
  int visited = 0;
  for (RING_node_s* node = members ? members->first : nullptr; node && visited < count && best > kClose;
       node = node->next, ++visited) {
    Vec3 q;
    double quv[2];
    if (!surface_candidate(*record(node), p, d, q, quv)) continue;
    // Candidates are ranked by their offset across the line, not by depth. One with a squared
    // offset of 1e-10 or less ends the search, so list order decides between several such members.
    double d2 = across2(q, p, d);
    if (d2 >= best) continue;
    best = d2;
    *member = node;
    best_point = q;
    best_uv[0] = quv[0], best_uv[1] = quv[1];
  }
  best_point.to(point);
  uv[0] = best_uv[0], uv[1] = best_uv[1];
  return -2;
}

CAM_member_app_data_s* UI_CAM_ask_member_app_data(RING_node_s* node) {
  if (!node) return nullptr;
  CAM_member_s* m = record(node);
  // The flag, not the pointer, marks the cache, so a null answer is remembered as well and not
  // asked for again.
  if (!m->app_data_cached) {
    m->app_data = CAM_MEMBER_ask_app_data(m, CAM_MEMBER_APP_KIND);
    m->app_data_cached = true;
  }
  return m->app_data;
}

namespace {

struct Candidate {
  Vec3 point, direction;
};

// A grid direction (a, b) at local (s, t) of a patch, as a unit 3D direction.
Candidate corner_candidate(const RING_node_s* patch, double s, double t, double a, double b) {
  const CAM_member_s& m = *record(patch);
  // s and t run from 0 to 1 over the patch's range: with the range 2 to 4, s = 0.1 gives u = 2.2.
  double u = m.range[0] + s * (m.range[1] - m.range[0]);
  double v = m.range[2] + t * (m.range[3] - m.range[2]);
  host::geom::SurfacePoint sp = m.surface->evaluate(u, v);
  // Scaling by the range lengths turns a step in (s, t) into one in (u, v), so a and b keep their
  // meaning on patches of unequal range.
  Vec3 dir = sp.du * (a * (m.range[1] - m.range[0])) + sp.dv * (b * (m.range[3] - m.range[2]));
  return {sp.point, platform::unitise(dir, kClose)};
}

// Answers null when the list ends before `steps` nodes.
const RING_node_s* step(const RING_node_s* node, int steps, bool forward) {
  for (int i = 0; i < steps && node; ++i) node = forward ? node->next : node->previous;
  return node;
}

}  // namespace

void UI_ZID_arlect_cut_dir(RING_header_s** grid, int* mode, const double picked[3], int* response, int* direction) {
  *response = host::UI_RESP_BACK;
  if (!grid || !*grid || !(*grid)->first || !mode || (*mode != 1 && *mode != 2)) return;
  RING_header_s* ring = *grid;
  // The row length is read from the last patch; without app data each patch counts as its own row.
  const CAM_member_app_data_s* size = UI_CAM_ask_member_app_data(ring->last);
  const int n = size ? size->patches_per_row : 1;
  const RING_node_s* first = ring->first;
  // With 3 patches per row and 6 in all, nodes 0 to 5, row_end is node 2, last_row is node 3 and
  // last is node 5. The list must hold at least n patches, stored row by row.
  const RING_node_s* row_end = step(first, n - 1, true);
  const RING_node_s* last_row = step(ring->last, n - 1, false);
  const RING_node_s* last = ring->last;
  const double in = kCornerInset, out = 1.0 - kCornerInset;
  // The order is part of the result: in mode 1 the direction is the index plus one, 1 to 8. Each
  // corner gives its u arrow and then its v arrow, both pointing into the grid.
  const Candidate candidates[kCandidates] = {
      corner_candidate(first, in, in, 1, 0),        corner_candidate(first, in, in, 0, 1),
      corner_candidate(row_end, out, in, -1, 0),    corner_candidate(row_end, out, in, 0, 1),
      corner_candidate(last_row, in, out, 1, 0),    corner_candidate(last_row, in, out, 0, -1),
      corner_candidate(last, out, out, -1, 0),      corner_candidate(last, out, out, 0, -1),
  };
  if (*mode == 1) {
    UI_clear_status();
    const double length = DISP_ask_model_length(kArrowSize);
    const Vec3 target = Vec3::from(picked);
    double best = kFar;
    for (int i = 0; i < kCandidates; ++i) {
      // The tips are compared because the two arrows of a corner share one base point and only
      // their tips differ.
      Vec3 tip = candidates[i].point + candidates[i].direction * length;
      double d2 = platform::distance2(tip, target);
      if (d2 < best) best = d2, *direction = i + 1;
    }
    *response = host::UI_RESP_OK;
    return;
  }
  // Mode 2 hands the same eight arrows to the user as plain arrays.
  double points[kCandidates][3], vectors[kCandidates][3];
  for (int i = 0; i < kCandidates; ++i) {
    candidates[i].point.to(points[i]);
    candidates[i].direction.to(vectors[i]);
  }
  int chosen = 0;
  *response = SEL_select_vector("Select Drive Directions", kCandidates, points, vectors, &chosen);
  if (*response == host::UI_RESP_OK) *direction = chosen;
}

void UI_CAM_display_select_cut_dir(RING_header_s** grid, int* option, double* value, int* mode,
                                   const double picked[3], CUT_DIRECTION_t* cut, CUT_DIRECTION_t* stepover,
                                   int* response) {
  int direction = 0;
  UI_ZID_arlect_cut_dir(grid, mode, picked, response, &direction);
  // Only a chosen direction is handed on: a cancelled choice changes nothing.
  if (*response == host::UI_RESP_OK) CAMBLD_set_cut_direction(grid, option, value, direction, cut, stepover);
}
