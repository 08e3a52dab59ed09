// The "Topology" dialog at a user's size and ten times it: a sheet of 10^3
// to 10^4 square faces (4·10^3 to 4·10^4 edge uses) opened, shown and its
// interior edges drawn; and 10^3 to 10^4 shells of one face each, a tenth of
// them marked for removal one after another, then 100 steps past them. Both
// linear in the number of faces: finding a shell by its index never walks
// the marked ones, and removing a shell never searches the topology.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/ui_ctp.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/context.hpp"
#include "host/geom/curve.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "platform/guards.hpp"

namespace {

using host::geom::Curve;
using host::geom::Surface;
using host::geom::Vec3;

// A flat sheet of k x k unit squares whose loops share their edges.
void add_topology_sheet(RING_header_s* list, int k) {
  auto line = [](Vec3 a, Vec3 b) { return host::geom::create_edge(Curve::line(a, b), PX_CURVE_LINE); };
  std::vector<tag_t> along_x, along_y;  // edge (i, j) along x from (i, j); along y from (i, j)
  for (int j = 0; j <= k; ++j)
    for (int i = 0; i <= k; ++i) {
      along_x.push_back(i < k ? line({double(i), double(j), 0}, {double(i + 1), double(j), 0}) : NULL_TAG);
      along_y.push_back(j < k ? line({double(i), double(j), 0}, {double(i), double(j + 1), 0}) : NULL_TAG);
    }
  auto at = [k](int i, int j) { return static_cast<std::size_t>(j * (k + 1) + i); };
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < k; ++i) {
      const tag_t face = host::geom::create_face(Surface::plane({double(i), double(j), 0}, {}, 0, 1, 0, 1));
      host::geom::set_face_loops(face, {{along_x[at(i, j)], along_y[at(i + 1, j)], along_x[at(i, j + 1)],
                                         along_y[at(i, j)]}});
      CAMGEOM_create_item(list, face);
    }
}

// The argument is the number of faces (the work), a square sheet of them.
void BM_TopologyShowAndDrawEdges(benchmark::State& state) {
  const int k = static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  platform::PoolGuard pool("topology bench");
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  add_topology_sheet(list, k);
  const ZQS::Math::Vector3 up{0, 0, 1};
  for (auto _ : state) {
    double distance = 0.001, angle = 2.0;
    ui.set("Edges", "Interior").cancel();
    benchmark::DoNotOptimize(UI_CTP_inspect_topology(list, up, &distance, &angle));
    state.PauseTiming();
    host::geom::clear_display_log();
    state.ResumeTiming();
  }
  CAMGEOM_delete_list(list);
  state.SetComplexityN(k * k);
}
BENCHMARK(BM_TopologyShowAndDrawEdges)->Arg(1024)->Arg(10000)->ArgName("faces")->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_TopologyStepPastRemoved(benchmark::State& state) {
  const int shells = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  platform::PoolGuard pool("topology bench");
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  // Faces bounded by their surfaces' outlines: each a shell of its own.
  for (int i = 0; i < shells; ++i)
    CAMGEOM_create_item(list, host::geom::create_face(Surface::plane({2.0 * i, 0, 0}, {}, 0, 1, 0, 1)));
  const ZQS::Math::Vector3 up{0, 0, 1};
  for (auto _ : state) {
    double distance = 0.001, angle = 2.0;
    for (int i = 0; i < shells / 10; ++i) ui.press("Remove Shell");
    for (int i = 0; i < 100; ++i) ui.press("Next");
    ui.cancel();
    benchmark::DoNotOptimize(UI_CTP_inspect_topology(list, up, &distance, &angle));
    state.PauseTiming();
    host::geom::clear_display_log();
    state.ResumeTiming();
  }
  CAMGEOM_delete_list(list);
  state.SetComplexityN(shells);
}
BENCHMARK(BM_TopologyStepPastRemoved)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
