// Selecting many operations in the navigator at once (as the host does when
// the user selects them in the graphics window): every step per object (find
// its row, select it, make it visible, report it to the selection service,
// hand the selection over) is O(1), so the cost grows with the objects
// selected, not with the size of the setup.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "host/geom/display.hpp"
#include "host/ring.hpp"
#include "heap_counter.hpp"
#include "navigator_bench.hpp"

namespace {

using navigator_bench::Navigator;

constexpr int kOperationType = 100;  // the entity type CAM objects are reported under

// A ring of `count` operations spread evenly over the setup's operations.
struct SpreadSelection {
  SpreadSelection(const std::vector<PARAM*>& operations, int count) : ring(RING_create_private(__FILE__, __LINE__)) {
    const std::size_t step = operations.size() / static_cast<std::size_t>(count);
    for (int k = 0; k < count; ++k) RING_append(ring, RING_KIND_OBJECT, operations[static_cast<std::size_t>(k) * step]);
  }
  ~SpreadSelection() { RING_delete(ring); }
  SpreadSelection(const SpreadSelection&) = delete;
  SpreadSelection& operator=(const SpreadSelection&) = delete;
  RING_header_s* ring;
};

// Two selections of the same size, taken in turn, so that each iteration
// replaces a selection of k objects by another one of k (each row made
// visible, as when the user picked the objects in the graphics window).
void select_in_turn(benchmark::State& state, Navigator& nav, int count) {
  const std::vector<PARAM*>& operations = nav.objects.operations;
  // Operations with tool paths can be drawn and picked in the graphics
  // window: their selection is reported to the selection service.
  for (PARAM* operation : operations) host::geom::set_displayable(operation->GetTag(), kOperationType, 0);
  SpreadSelection first(operations, count);
  const std::vector<PARAM*> shifted(operations.begin() + 1, operations.end());
  SpreadSelection second(shifted, count);
  nav.ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
  RING_header_s* rings[] = {first.ring, second.ring};
  int turn = 0;
  const bench_heap::PeakGrowth heap;
  for (auto _ : state) {
    if (UI_ONT_select_nodes(nav.ont, rings[turn], true) != 0) state.SkipWithError("an operation has no row");
    turn ^= 1;
  }
  state.counters["selected"] = TL_ask_selected_count(nav.list(UI_ONT_PROGRAM_ORDER_VIEW));
  state.counters["per_object"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_bytes_per_object"] = static_cast<double>(heap.bytes()) / count;
}

// k of 10,000 operations: the fit is over k.
void BM_NavigatorSelectOfTenThousand(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = 10000;
  Navigator nav(shape);
  const int count = static_cast<int>(state.range(0));
  select_in_turn(state, nav, count);
  state.SetComplexityN(count);
}

// 2,000 operations of setups of growing size: the fit is over the setup's
// size, and should find no growth.
void BM_NavigatorSelectTwoThousandOf(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  Navigator nav(shape);
  select_in_turn(state, nav, 2000);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_NavigatorSelectOfTenThousand)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->ArgName("selected")
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_NavigatorSelectTwoThousandOf)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->ArgName("operations")
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
