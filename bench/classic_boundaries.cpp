// Edit Boundary at a user's size and ten times it: a pick among 200
// boundaries measures every valid boundary's nearest member, so it grows
// with the members; one turn round the ring with Next walks over every
// boundary, valid or not, so it grows with the boundaries.
#include <benchmark/benchmark.h>

#include "boundary/cui_bndml_bnd.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_boundary.hpp"

namespace {

constexpr int kPickBoundaries = 200;
constexpr int kValidInTurn = 10;

void BM_EditBoundaryPick(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int members = static_cast<int>(state.range(0));
  auto geometry = host::testing::make_sized_part_geometry(kPickBoundaries, members, kPickBoundaries);
  const APP_BND_DEFAULT defaults;
  for (auto _ : state) {
    // A pick near the last boundary's circle, then OK on the boundary it shows.
    ui.point(30.0 * ((kPickBoundaries - 1) % 40) + 10.0, 30.0 * ((kPickBoundaries - 1) / 40), 0).ok();
    int outcome = 0;
    benchmark::DoNotOptimize(cui_bndml_edit_geometry(geometry.get(), 110, 0, &outcome, &defaults));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EditBoundaryPick)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_EditBoundaryTurn(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int boundaries = static_cast<int>(state.range(0));
  auto geometry = host::testing::make_sized_part_geometry(boundaries, 4, kValidInTurn);
  const APP_BND_DEFAULT defaults;
  for (auto _ : state) {
    for (int i = 0; i < kValidInTurn; ++i) ui.press("Next");
    ui.ok();
    int outcome = 0;
    benchmark::DoNotOptimize(cui_bndml_edit_geometry(geometry.get(), 110, 0, &outcome, &defaults));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EditBoundaryTurn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
