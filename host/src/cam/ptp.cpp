#include "host/cam/ptp.hpp"

#include <algorithm>
#include <list>

#include "host/context.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"

struct PTP_node_s {
  tag_t tag = NULL_TAG;
  int data[PTP_HOLE_INTS] = {};
  double reals[PTP_HOLE_REALS] = {};
};

struct PTP_ring_s {
  std::list<PTP_node_s> nodes;  // stable addresses while nodes are added
};

namespace {

PTP_ring_s& geometry_ring() { return host::context().slot<PTP_ring_s>(); }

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
  pt2ptt_s& work = pt2ptt();
  ++work.set_points[node.data[0] - 1];
  work.point_count = PTP_ask_num_pts();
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
  if (mode && *mode == PTP_DISPLAY_FLAGGED_SETS && set_flags) {
    const int color = -1, kind = kPointMarker, view = -1;
    for (const PTP_node_s& node : geometry_ring().nodes) {
      if (!set_flags[node.data[0] - 1]) continue;
      gt502(&color, node.reals, &kind, &view);
      ++drawn;
    }
  }
  if (shown) *shown = drawn;
}

namespace host::cam {

void ptp_clear() {
  geometry_ring().nodes.clear();
  pt2ptt_s& work = pt2ptt();
  work.point_count = 0;
  std::fill(std::begin(work.set_points), std::end(work.set_points), 0);
}

}  // namespace host::cam
