// Cut levels: where the level markers stand (the boxes of every geometry
// item merged) grows with the geometry; drawing every range of a working
// copy (20 levels each) grows with the ranges, each range finding its
// previous range and its number without a walk from the top.
#include <benchmark/benchmark.h>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/cut_levels.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "param_items/ui_clv.hpp"
#include "platform/guards.hpp"

namespace {

void BM_CutLevelDisplayOrigin(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int count = static_cast<int>(state.range(0));
  platform::PoolGuard pool("geometry");
  RING_header_s* geometry = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  for (int i = 0; i < count; ++i)
    CAMGEOM_append_item(geometry, host::geom::create_point({double(i % 100), double(i / 100), double(i % 7)}));
  ZQS::Math::Vector3 axis{0, 0, 1};
  ZQS::Math::Point3 origin;
  for (auto _ : state) {
    UI_CLV_calc_display_origin(geometry, &axis, &origin);
    benchmark::DoNotOptimize(origin);
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_CutLevelDisplayOrigin)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

void BM_CutLevelRedraw(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int ranges = static_cast<int>(state.range(0));
  platform::PoolGuard pool("cut levels");
  CLV_setup_s setup;
  setup.region_top = 20.0 * ranges;
  setup.global_depth = 1.0;
  setup.range_type = CLV_RANGE_USER;
  CLV_s* source = CLV_create(pool.get(), setup);
  for (int i = 1; i < ranges; ++i) {
    const double at[3] = {0, 0, 20.0 * i};
    bool changed = false;
    CLV_insert_range(source, at, CLV_DEFINED_BY_POINT, 0.0, 0, false, &changed);
  }
  UI_CLV_s* clv = UI_CLV_create(source, pool.get());
  clv->current = CLV_ask_last_node(&clv->core);
  for (auto _ : state) {
    UI_CLV_display_levels(clv, 31, 181);
    state.PauseTiming();
    host::geom::clear_display_log();
    state.ResumeTiming();
  }
  if (host::geom::temp_displays_of_label(UI_CLV_kDisplayLabel).size() != static_cast<std::size_t>(20 * ranges + 1))
    state.SkipWithError("not every level was drawn");
  state.SetComplexityN(ranges);
}
BENCHMARK(BM_CutLevelRedraw)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

}  // namespace
