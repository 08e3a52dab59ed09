// Drive geometry at a user's size and ten times it: the directions of a
// chain of curves (10^2 to 10^3 curves joined end to end) and the automatic
// block's extents over the part geometry of an operation (10^4 to 10^5
// items), both linear in their size.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "geometry/ui_curve.hpp"
#include "geometry/ui_geom_auto_block.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "platform/guards.hpp"

namespace {

void BM_ChainDirections(benchmark::State& state) {
  const int curves = static_cast<int>(state.range(0));
  // A zigzag of lines, every other one drawn against the chain.
  std::vector<std::array<double, 6>> ends;
  for (int i = 0; i < curves; ++i) {
    const double a[3] = {double(i), double(i % 2), 0}, b[3] = {double(i + 1), double((i + 1) % 2), 0};
    if (i % 2)
      ends.push_back({b[0], b[1], b[2], a[0], a[1], a[2]});
    else
      ends.push_back({a[0], a[1], a[2], b[0], b[1], b[2]});
  }
  for (auto _ : state) benchmark::DoNotOptimize(UI_CURVE_chain_directions(ends, 1e-4));
  state.SetComplexityN(curves);
}
BENCHMARK(BM_ChainDirections)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

void BM_AutoBlockExtents(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  ZQS::PARAM workpiece("WORKPIECE", CAM_CLASS_MILL_GEOM);
  ZQS::PARAM oper("CAVITY_MILL", CAM_CLASS_PMOP_CV, &workpiece);
  std::vector<ZQS::Tag> points;
  for (int i = 0; i < items; ++i)
    points.push_back(host::geom::create_point({double(i % 100), double(i / 100 % 100), double(i % 7)}));
  workpiece.set_tag_list(3000, points);
  for (auto _ : state) {
    platform::PoolGuard pool("auto block bench");
    UI_GEOM_auto_block_s block;
    UI_GEOM_s geom;
    geom.auto_block = &block;
    benchmark::DoNotOptimize(UI_GEOM_auto_block_build(&oper, pool.get(), &block));
    UI_GEOM_auto_block_delete_display(&geom);
  }
  state.SetComplexityN(items);
}
BENCHMARK(BM_AutoBlockExtents)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
