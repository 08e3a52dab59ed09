// Create Boundary at a user's size (1,000 curves) and ten times it: the
// curves of a pick, out of order, are sorted into their loop through the
// end-point index, and a chain of as many curves is added member by member,
// each turned against the last one only. Both grow with the curves, never
// with their pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "boundary/cui_bndml_geom.hpp"
#include "host/toolkit/selection_record.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_boundary.hpp"

namespace {

// The sides of a polygon of n corners on a circle of radius 50.
std::vector<tag_t> polygon_lines(int n) {
  std::vector<tag_t> lines;
  lines.reserve(n);
  const double step = 2 * std::numbers::pi / n;
  for (int i = 0; i < n; ++i)
    lines.push_back(host::geom::create_line({50 * std::cos(i * step), 50 * std::sin(i * step), 0},
                                            {50 * std::cos((i + 1) * step), 50 * std::sin((i + 1) * step), 0}));
  return lines;
}

// The loop sorting a pick of several curves goes through: the polygon's
// sides, shuffled, ordered into one loop by the end-point index.
void BM_SortPickedLoop(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int curves = static_cast<int>(state.range(0));
  std::vector<tag_t> lines = polygon_lines(curves);
  std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
  for (auto _ : state) {
    const std::vector<std::vector<tag_t>> loops = SC_sort_wireframes(lines, 0.001);
    if (loops.size() != 1 || static_cast<int>(loops.front().size()) != curves) state.SkipWithError("no single loop");
    benchmark::DoNotOptimize(loops.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortPickedLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

void BM_AddChainMembers(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int curves = static_cast<int>(state.range(0));
  const std::vector<tag_t> lines = polygon_lines(curves);
  host::testing::PartGeometryPtr geometry(BND_classic_create_part_geometry());
  ZQUI_selection_s selection;
  for (tag_t t : lines) {
    SEL_selected_object_s record;
    record.tag = t;
    SEL_add_to_list(&selection, record);
  }
  for (auto _ : state) {
    state.PauseTiming();
    CUI_BNDML_create_context_s context;
    cui_bndml_init_create_context(&context, geometry.get(), 110, GEOM_TYPE_PART, 0, 0, 0, 0, nullptr, nullptr);
    context.boundary = cui_bndml_create_boundary_ring(&context, NULL_TAG, GEOM_TYPE_PART, 0, 0);
    state.ResumeTiming();
    cui_bndml_add_chain_members(&context, &selection);
    if (context.boundary->count != curves) state.SkipWithError("the chain was not added");
    state.PauseTiming();
    BND_classic_delete(context.boundary);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddChainMembers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
