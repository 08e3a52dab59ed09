#include "host/cam/ptp.hpp"

#include <algorithm>
#include <cmath>
#include <list>
#include <new>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "host/geom/math.hpp"

#include "host/context.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"

struct PTP_node_s {
  tag_t tag = NULL_TAG;
  int data[PTP_HOLE_INTS] = {};
  double reals[PTP_HOLE_REALS] = {};
};

namespace {

// The same-hole index: an object's tag and its position on a fine grid.
struct HoleKey {
  tag_t tag;
  long long x, y, z;
  bool operator==(const HoleKey&) const = default;
};
struct HoleKeyHash {
  std::size_t operator()(const HoleKey& k) const {
    std::size_t h = k.tag;
    for (long long v : {k.x, k.y, k.z}) h = h * 1000003u ^ std::hash<long long>()(v);
    return h;
  }
};
HoleKey key_of(tag_t tag, const double reals[3]) {
  auto q = [](double v) { return static_cast<long long>(std::llround(v * 1e6)); };
  return {tag, q(reals[0]), q(reals[1]), q(reals[2])};
}

}  // namespace

struct PTP_ring_s {
  std::list<PTP_node_s> nodes;  // stable addresses while nodes are added
  std::unordered_map<HoleKey, int, HoleKeyHash> index;  // entries per key
  std::vector<std::pair<int, PTP_node_s>> omitted;     // 0-based place, entry
  std::vector<PTP_node_s> saved;
  bool prepared = false;
  double total_length = 0.0, total_angle = 0.0;
};

namespace {

struct PoolState {
  CMEM_pool_s* pool = nullptr;
  RING_header_s* ring = nullptr;
};

PTP_ring_s& geometry_ring() { return host::context().slot<PTP_ring_s>(); }

void count_in(const PTP_node_s& node, int delta) {
  PTP_ring_s& ring = geometry_ring();
  const HoleKey key = key_of(node.tag, node.reals);
  if (delta > 0) {
    ++ring.index[key];
  } else if (auto it = ring.index.find(key); it != ring.index.end() && --it->second <= 0) {
    ring.index.erase(it);
  }
  pt2ptt_s& work = pt2ptt();
  const int set = node.data[0];
  if (set >= 1 && set <= PT2PT_SETS) work.set_points[set - 1] = std::max(0, work.set_points[set - 1] + delta);
  work.point_count = static_cast<int>(ring.nodes.size());
}

std::list<PTP_node_s>::iterator node_at(int index) {
  auto& nodes = geometry_ring().nodes;
  if (index < 1 || index > static_cast<int>(nodes.size())) return nodes.end();
  return std::next(nodes.begin(), index - 1);
}


// Marker kind of a point shown by pti192.
constexpr int kPointMarker = 2;

}  // namespace

PTP_ring_s* PTPGetRing(int which) { return which == PTP_GEOMETRY_RING ? &geometry_ring() : nullptr; }

PTP_node_s* PTPFirstNode(const PTP_ring_s* ring) {
  if (!ring || ring->nodes.empty()) return nullptr;
  return const_cast<PTP_node_s*>(&ring->nodes.front());
}

PTP_node_s* PTPNextNode(const PTP_ring_s* ring, const PTP_node_s* node) {
  if (!ring || !node) return nullptr;
  auto it = std::find_if(ring->nodes.begin(), ring->nodes.end(), [node](const PTP_node_s& n) { return &n == node; });
  if (it == ring->nodes.end() || ++it == ring->nodes.end()) return nullptr;
  return const_cast<PTP_node_s*>(&*it);
}

int PTPRingCount(const PTP_ring_s* ring) { return ring ? static_cast<int>(ring->nodes.size()) : 0; }

void PTPGetHoleData(const PTP_node_s* node, tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]) {
  if (!node) return;
  if (tag) *tag = node->tag;
  if (data) std::copy_n(node->data, PTP_HOLE_INTS, data);
  if (reals) std::copy_n(node->reals, PTP_HOLE_REALS, reals);
}

void ptpappendnode(const tag_t* tag, const int data[PTP_HOLE_INTS], const double reals[PTP_HOLE_REALS]) {
  PTP_node_s node;
  if (tag) node.tag = *tag;
  if (data) std::copy_n(data, PTP_HOLE_INTS, node.data);
  if (reals) std::copy_n(reals, PTP_HOLE_REALS, node.reals);
  if (node.data[0] < 1 || node.data[0] > PT2PT_SETS) node.data[0] = 1;
  geometry_ring().nodes.push_back(node);
  count_in(node, +1);
}

int PTP_ask_num_pts() { return PTPRingCount(&geometry_ring()); }

void pti019() {
  const int set = pt2ptt().current_set;
  if (set < 2 || set > PT2PT_SETS) return;
  pt2ptp_s& p = pt2ptp();
  const int to = set - 1, from = set - 2;
  p.depth_type[to] = p.depth_type[from];
  p.depth_value[to] = p.depth_value[from];
  p.feed_rate[to] = p.feed_rate[from];
  p.feed_unit[to] = p.feed_unit[from];
  p.dwell_flag[to] = p.dwell_flag[from];
  p.dwell_unit[to] = p.dwell_unit[from];
  p.dwell_value[to] = p.dwell_value[from];
  p.increment_type[to] = p.increment_type[from];
  p.constant_increment[to] = p.constant_increment[from];
  std::copy_n(p.step_values[from], 7, p.step_values[to]);
  std::copy_n(p.repeat_counts[from], 6, p.repeat_counts[to]);
  p.option_flag[to] = p.option_flag[from];
  p.entrance_diameter[to] = p.entrance_diameter[from];
  p.cam_number[to] = p.cam_number[from];
  p.rtrcto_value[to] = p.rtrcto_value[from];
  p.rtrcto_auto[to] = p.rtrcto_auto[from];
}

void pti192(const int* mode, const int set_flags[5], int* shown) {
  int drawn = 0;
  const int color = -1, kind = kPointMarker, view = -1, font = 1, width = 0;
  const int m = mode ? *mode : 0;
  for (const PTP_node_s& node : geometry_ring().nodes) {
    if (m == PTP_DISPLAY_ALL || (m == PTP_DISPLAY_FLAGGED_SETS && set_flags && set_flags[node.data[0] - 1])) {
      gt502(&color, node.reals, &kind, &view);
      ++drawn;
    } else if (m == PTP_DISPLAY_AXES && (node.data[1] == PTP_KIND_ARC || node.data[1] == PTP_KIND_SHEET_HOLE)) {
      const double segment[6] = {node.reals[0], node.reals[1], node.reals[2], node.reals[0] + node.reals[3],
                                 node.reals[1] + node.reals[4], node.reals[2] + node.reals[5]};
      gt503(&color, segment, &font, &width, &view);
      ++drawn;
    }
  }
  if (shown) *shown = drawn;
}

namespace host::cam {

void ptp_clear() {
  PTP_ring_s& ring = geometry_ring();
  ring.nodes.clear();
  ring.index.clear();
  ring.omitted.clear();
  pt2ptt_s& work = pt2ptt();
  work.point_count = 0;
  std::fill(std::begin(work.set_points), std::end(work.set_points), 0);
}

}  // namespace host::cam

CMEM_pool_s* PTP_ask_ptp_pool() { return host::context().slot<PoolState>().pool; }
void PTP_set_ptp_pool(CMEM_pool_s* pool) { host::context().slot<PoolState>().pool = pool; }
RING_header_s* PTP_ask_current_geom_ring() { return host::context().slot<PoolState>().ring; }
void PTP_set_current_geom_ring(RING_header_s* ring) { host::context().slot<PoolState>().ring = ring; }

namespace {

using host::geom::Entity;
using host::geom::Surface;
using host::geom::Vec3;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kAxisTolerance = 1e-6;

void put(const Vec3& v, double* out) { v.to(out); }

// The upper end of a cylindrical face: its centre, outward axis, diameter.
bool hole_of(const Entity* e, Vec3* centre, Vec3* axis, double* diameter) {
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_FACE || e->surface.kind != Surface::Kind::Cylinder)
    return false;
  const Surface& s = e->surface;
  *axis = host::geom::unitise(s.axes.z, kAxisTolerance);
  *centre = s.origin + *axis * s.v1;
  *diameter = 2.0 * s.radius;
  return true;
}

// A planar face holds a hole when the hole's upper end lies on it, inside
// its box, with the hole's axis along the plane's normal.
bool face_holds(const Entity* plane, const Vec3& centre, const Vec3& axis) {
  if (!plane || plane->surface.kind != Surface::Kind::Plane) return false;
  const Surface& s = plane->surface;
  const Vec3 local = s.axes.toLocal(centre - s.origin);
  const double tol = 1e-6;
  return std::abs(local.z) < tol && std::abs(std::abs(host::geom::dot(axis, s.axes.z)) - 1.0) < tol &&
         local.x > s.u0 - tol && local.x < s.u1 + tol && local.y > s.v0 - tol && local.y < s.v1 + tol;
}

}  // namespace

void ptpiniholedata(const int* set, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]) {
  if (data) std::fill_n(data, PTP_HOLE_INTS, 0);
  if (reals) std::fill_n(reals, PTP_HOLE_REALS, 0.0);
  if (data) data[0] = set && *set >= 1 && *set <= PT2PT_SETS ? *set : 1;
}

int pti200(const tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]) {
  const Entity* e = tag ? host::geom::find(*tag) : nullptr;
  if (!e || e->type != ENTITY_POINT) return 0;
  data[1] = PTP_KIND_POINT;
  put(e->point, reals);
  std::fill_n(reals + 3, 3, 0.0);
  reals[PTP_DIAMETER] = 0.0;
  return 1;
}

int pti201(const tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]) {
  const Entity* e = tag ? host::geom::find(*tag) : nullptr;
  if (!e || e->type != ENTITY_ARC) return 0;
  data[1] = PTP_KIND_ARC;
  put(e->curve.centre, reals);
  put(host::geom::unitise(host::geom::cross(e->curve.axis_x, e->curve.axis_y), kAxisTolerance), reals + 3);
  reals[PTP_DIAMETER] = 2.0 * e->curve.radius;
  return 1;
}

int ptphole(const tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]) {
  Vec3 centre, axis;
  double diameter = 0.0;
  if (!tag || !hole_of(host::geom::find(*tag), &centre, &axis, &diameter)) return 0;
  if (data) data[1] = PTP_KIND_HOLE;
  if (reals) {
    put(centre, reals);
    put(axis, reals + 3);
    reals[PTP_DIAMETER] = diameter;
  }
  return 1;
}

int ptpentitytype(const tag_t* tag) {
  const Entity* e = tag ? host::geom::find(*tag) : nullptr;
  if (!e) return 0;
  if (e->type == ENTITY_POINT) return PTP_KIND_POINT;
  if (e->type == ENTITY_ARC) return PTP_KIND_ARC;
  return ptphole(tag, nullptr, nullptr) ? PTP_KIND_HOLE : 0;
}

int pti205(const tag_t* tag) {
  const Entity* e = tag ? host::geom::find(*tag) : nullptr;
  return e && e->type == ENTITY_ARC && e->curve.radius > 0 && e->curve.t1 - e->curve.t0 >= kTwoPi - 1e-9 ? 1 : 0;
}

int ptpsameholeselected(const tag_t* tag, const double reals[PTP_HOLE_REALS]) {
  if (!tag || !reals) return 0;
  return geometry_ring().index.count(key_of(*tag, reals)) ? 1 : 0;
}

void ptpclearring() { host::cam::ptp_clear(); }

void ptpreversering() { geometry_ring().nodes.reverse(); }

int ptpdeletelast() {
  auto& nodes = geometry_ring().nodes;
  if (nodes.empty()) return 0;
  const PTP_node_s node = nodes.back();
  nodes.pop_back();
  count_in(node, -1);
  return 1;
}

int ptpdeletenode(const int* index) {
  auto it = node_at(index ? *index : 0);
  PTP_ring_s& ring = geometry_ring();
  if (it == ring.nodes.end()) return 0;
  const PTP_node_s node = *it;
  ring.nodes.erase(it);
  ring.omitted.emplace_back(*index - 1, node);
  count_in(node, -1);
  return 1;
}

int ptpreinsertnode() {
  PTP_ring_s& ring = geometry_ring();
  if (ring.omitted.empty()) return 0;
  auto [place, node] = ring.omitted.back();
  ring.omitted.pop_back();
  const int at = std::min(place, static_cast<int>(ring.nodes.size()));
  ring.nodes.insert(std::next(ring.nodes.begin(), at), node);
  count_in(node, +1);
  return 1;
}

void pti165(const int* keep) {
  const int k = keep ? std::max(0, *keep) : 0;
  while (PTP_ask_num_pts() > k) ptpdeletelast();
}

void ptpsetavoid(const int* mode, const int* start, const int* end, const int* kind, const double* distance) {
  if (!mode) return;
  if (*mode == 1) {
    for (PTP_node_s& n : geometry_ring().nodes) {
      n.data[2] = 0;
      n.reals[7] = 0.0;
    }
    return;
  }
  if (*mode != 2 || !start || !end || !kind || !distance) return;
  auto from = node_at(*start);
  if (from == geometry_ring().nodes.end() || node_at(*end) == geometry_ring().nodes.end()) return;
  from->data[2] = *kind;
  from->reals[7] = *distance;
}

int ptpupdatedata(const int* index, const tag_t* tag, const int data[PTP_HOLE_INTS],
                  const double reals[PTP_HOLE_REALS]) {
  auto it = node_at(index ? *index : 0);
  if (it == geometry_ring().nodes.end()) return 0;
  count_in(*it, -1);
  // The old entry leaves the index and its set's count; the new one enters.
  if (tag) it->tag = *tag;
  if (data) std::copy_n(data, PTP_HOLE_INTS, it->data);
  if (reals) std::copy_n(reals, PTP_HOLE_REALS, it->reals);
  if (it->data[0] < 1 || it->data[0] > PT2PT_SETS) it->data[0] = 1;
  count_in(*it, +1);
  return 1;
}

int ptptmpflag(const int* mode, const int* index) {
  if (!mode || *mode != 1) return -1;
  auto it = node_at(index ? *index : 0);
  return it == geometry_ring().nodes.end() ? -1 : it->data[3];
}

int ptpanypointpicked() {
  const auto& nodes = geometry_ring().nodes;
  return std::any_of(nodes.begin(), nodes.end(), [](const PTP_node_s& n) { return n.data[3] != 0; }) ? 1 : 0;
}

int PTPSameKindHole(const tag_t* first, const tag_t* second, const int* type_size, const int* same_face) {
  Vec3 c1, a1, c2, a2;
  double d1 = 0, d2 = 0;
  if (!first || !second || !hole_of(host::geom::find(*first), &c1, &a1, &d1) ||
      !hole_of(host::geom::find(*second), &c2, &a2, &d2))
    return 0;
  if (type_size && *type_size && std::abs(d1 - d2) > 1e-6) return 0;
  if (same_face && *same_face) {
    bool shared = false;
    for (tag_t face : host::geom::entities_of_type(ENTITY_SOLID, SOLID_FACE)) {
      const Entity* plane = host::geom::find(face);
      if (face_holds(plane, c1, a1) && face_holds(plane, c2, a2)) shared = true;
    }
    if (!shared) return 0;
  }
  return 1;
}

void pti196(const tag_t* face, const int* set, const double* min_diameter, const double* max_diameter, int* added) {
  int count = 0;
  const Entity* picked = face ? host::geom::find(*face) : nullptr;
  std::vector<tag_t> holes;
  if (picked && picked->type == ENTITY_SOLID && picked->surface.kind == Surface::Kind::Cylinder) {
    holes.push_back(*face);
  } else if (picked) {
    for (tag_t t : host::geom::entities_of_type(ENTITY_SOLID, SOLID_FACE)) {
      Vec3 c, a;
      double d;
      if (hole_of(host::geom::find(t), &c, &a, &d) && face_holds(picked, c, a)) holes.push_back(t);
    }
  }
  for (tag_t t : holes) {
    int data[PTP_HOLE_INTS];
    double reals[PTP_HOLE_REALS];
    ptpiniholedata(set, data, reals);
    if (!ptphole(&t, data, reals)) continue;
    const double d = reals[PTP_DIAMETER];
    if (min_diameter && *min_diameter >= 0 && d < *min_diameter - 1e-9) continue;
    if (max_diameter && *max_diameter >= 0 && d > *max_diameter + 1e-9) continue;
    if (ptpsameholeselected(&t, reals)) continue;
    ptpappendnode(&t, data, reals);
    ++count;
  }
  if (added) *added = count;
}
