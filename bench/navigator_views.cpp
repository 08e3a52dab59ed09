// Building the navigator's views at a real user's size: each of the four
// views built from its root over setups of 1,000 to 10,000 operations, the
// Toolchange and Time columns shown. Rows, their cells, colours and state
// images are made once per object, so the cost grows linearly with the
// objects (10 times the objects should cost at most about 12 times the time),
// and so does the heap the setup and its views hold.
#include <benchmark/benchmark.h>

#include "heap_counter.hpp"
#include "navigator_bench.hpp"

namespace {

using navigator_bench::Navigator;

void BM_NavigatorBuildView(benchmark::State& state, UI_ONT_tree_mode_t view) {
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  const bench_heap::PeakGrowth heap;
  Navigator nav(shape);
  TL_tree_list* list = nav.list(view);
  PARAM* root = nav.setup.root(view);
  nav.ont->view = view;
  for (auto _ : state) {
    state.PauseTiming();
    if (TL_item_s* first = TL_ask_first_item(list)) TL_delete_item(list, first);
    state.ResumeTiming();
    UI_ONT__rebuild_view(nav.ont, root);
  }
  const int rows = TL_ask_item_count(list);
  state.counters["rows"] = rows;
  state.counters["per_row"] =
      benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_bytes_per_operation"] = static_cast<double>(heap.bytes()) / static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : navigator_bench::kSizes) b->Arg(n);
  b->ArgName("operations")->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK_CAPTURE(BM_NavigatorBuildView, program_order, UI_ONT_PROGRAM_ORDER_VIEW)->Apply(sizes);
BENCHMARK_CAPTURE(BM_NavigatorBuildView, machining_method, UI_ONT_MACHINING_METHOD_VIEW)->Apply(sizes);
BENCHMARK_CAPTURE(BM_NavigatorBuildView, geometry, UI_ONT_GEOMETRY_VIEW)->Apply(sizes);
BENCHMARK_CAPTURE(BM_NavigatorBuildView, machine_tool, UI_ONT_MACHINE_TOOL_VIEW)->Apply(sizes);

}  // namespace
