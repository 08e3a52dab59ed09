// The milling geometry dialog at a user's size and ten times it: Select All
// of 5·10^3 and 5·10^4 faces into an empty part list, and Pre-Select of
// 10^3 and 10^4 wall faces standing on one cut-area floor. Both about
// linear: whether an object is in the list is asked of a hash of its tags,
// and the selection's list is rebuilt once.
#include <benchmark/benchmark.h>

#include "geometry/ui_geom.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "platform/guards.hpp"

namespace {

using host::geom::Surface;

void BM_MillGeomSelectAll(benchmark::State& state) {
  const int faces = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  platform::PoolGuard pool("milling geometry bench");
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  for (int i = 0; i < faces; ++i) host::geom::create_face(Surface::plane({2.0 * i, 0, 0}, {}, 0, 1, 0, 1));
  UI_GEOM_sc_data_s defaults{1, 0.5, 100, 1, 0.2, 0.3, 0.01, 0.02, 0.05};
  UI_GEOM_ctp_s topology{0.01, 5};
  ZQS::Math::Vector3 up{0, 0, 1};
  for (auto _ : state) {
    ui.set("Filter Methods", "Faces").press("Select All").ok();
    benchmark::DoNotOptimize(UI_GEOM_edit_part(list, &defaults, &topology, &up, nullptr, 10, 0));
    state.PauseTiming();
    if (RING_count(list) != faces) state.SkipWithError("not every face was appended");
    CAMGEOM_delete_list(list);
    host::geom::clear_display_log();
    state.ResumeTiming();
  }
  state.SetComplexityN(faces);
}
BENCHMARK(BM_MillGeomSelectAll)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Walls: vertical faces along x on a floor that spans them all.
void BM_MillGeomPreSelectWalls(benchmark::State& state) {
  const int walls = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  platform::PoolGuard pool("milling geometry bench");
  RING_header_s* part = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  RING_header_s* cut_area = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  const host::geom::Frame upright{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};  // x along y, y along z: normal along x
  for (int i = 0; i < walls; ++i)
    CAMGEOM_append_item(part, host::geom::create_face(Surface::plane({2.0 * i, 0, 0}, upright, 0, 1, 0, 1)));
  CAMGEOM_append_item(cut_area, host::geom::create_face(Surface::plane({-1, -1, 0}, {}, 0, 2.0 * walls + 2, 0, 3)));
  UI_GEOM_ctp_s topology{0.01, 5};
  for (auto _ : state) {
    ui.press("Pre-Select").ok();
    benchmark::DoNotOptimize(UI_GEOM_edit_wall_geom(list, part, cut_area, 0, nullptr, &topology, nullptr, nullptr));
    state.PauseTiming();
    if (RING_count(list) != walls) state.SkipWithError("not every wall was pre-selected");
    CAMGEOM_delete_list(list);
    host::geom::clear_display_log();
    state.ResumeTiming();
  }
  state.SetComplexityN(walls);
}
BENCHMARK(BM_MillGeomPreSelectWalls)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
