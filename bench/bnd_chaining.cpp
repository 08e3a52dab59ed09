// The walk along a chain of connected curves (BND_chaining_curves) at a
// user's size (1,000 curves) and ten times it: the search for each next
// curve goes through the end-point index, built once per walk, so the walk
// grows with the curves (n log n at most), never with their pairs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "boundary/ui_bndman.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

// The sides of an open polygon of n corners on a circle of radius 50 (its
// last side stops short of the first corner), every other side drawn backwards.
std::vector<tag_t> chain_polyline(int n) {
  std::vector<tag_t> lines;
  lines.reserve(static_cast<std::size_t>(n));
  const double step = 1.9 * std::numbers::pi / n;
  for (int i = 0; i < n; ++i) {
    const host::geom::Vec3 a{50 * std::cos(i * step), 50 * std::sin(i * step), 0};
    const host::geom::Vec3 b{50 * std::cos((i + 1) * step), 50 * std::sin((i + 1) * step), 0};
    lines.push_back(i % 2 ? host::geom::create_line(b, a) : host::geom::create_line(a, b));
  }
  return lines;
}

int count_curve(void*, tag_t, double*, void* user_data) {
  ++*static_cast<int*>(user_data);
  return 0;
}

void BM_ChainConnectedCurves(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int curves = static_cast<int>(state.range(0));
  const std::vector<tag_t> lines = chain_polyline(curves);
  acom().chaining_tolerance = 1e-6;
  // Picked nearer the first side's far end: the chain runs through all sides.
  const double pick[3] = {50 * std::cos(1.9 * std::numbers::pi / curves), 50 * std::sin(1.9 * std::numbers::pi / curves),
                          0};
  for (auto _ : state) {
    int seen = 0;
    BND_chaining_curves(nullptr, lines.front(), lines.back(), pick, 0, 0, count_curve, &seen);
    if (seen != curves) state.SkipWithError("the chain did not reach the last curve");
    host::geom::clear_display_log();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChainConnectedCurves)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

}  // namespace
