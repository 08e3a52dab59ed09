// The remapped-surface search: one search on a bumped surface, and a surface
// locate over up to 400 remapped members that the line of sight all meets.
#include <benchmark/benchmark.h>

#include <deque>

#include "framework/ui_cam_locate.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

using host::geom::Frame;
using host::geom::Surface;

void BM_RemapSearch(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  Surface s = Surface::bump({0, 0, 0}, Frame{}, 40, 20, 5);
  double target[3], uv[2], p[3];
  s.evaluateRemapped(0.4233, 0.6071).point.to(target);
  for (auto _ : state) {
    UI_ZID_ararch_remap_surface(&s, target, uv, p);
    benchmark::DoNotOptimize(uv);
  }
  state.counters["evaluations"] = UI_ZID_ararch_remap_surface_evaluations();
}
BENCHMARK(BM_RemapSearch);

void BM_LocateOnRemappedMembers(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
  std::deque<Surface> surfaces;
  std::deque<CAM_remap_s> remaps;
  std::deque<CAM_member_s> members;
  for (int k = 0; k < count; ++k) {
    // Stacked planes 40 by 20, one unit apart: the sight line meets each off the grid nodes.
    surfaces.push_back(Surface::plane({0, 0, static_cast<double>(k)}, Frame{}, 0, 40, 0, 20));
    CAM_member_s m;
    m.entity = host::geom::create_face(surfaces.back());
    m.surface = &surfaces.back();
    remaps.push_back({m.entity, &surfaces.back()});
    m.remap = &remaps.back();
    members.push_back(m);
    RING_append(ring, CAM_MEMBER_APP_KIND, &members.back());
  }
  for (auto _ : state) {
    ui.point(16.9321, 12.1417, -5);
    RING_node_s* member = nullptr;
    double p[3], uv[2];
    UI_CAM_locate_pt_on_sf("Locate", ring, &member, p, uv);
    benchmark::DoNotOptimize(member);
  }
  RING_delete(ring);
}
BENCHMARK(BM_LocateOnRemappedMembers)->Arg(1)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
