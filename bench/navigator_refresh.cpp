// Keeping the navigator's rows in line with the setup: moving one operation
// in a large program and refreshing the program (rows and child places are
// found through the index of rows by object, so the cost grows linearly with
// the program's members), and refreshing the row of one renamed operation
// (the same cost at every size). Each reports its row operations per
// iteration and its time as a share of a full build of the views it keeps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "navigator_bench.hpp"

namespace {

using navigator_bench::Navigator;

// The mean time of an iteration as a percentage of a full build.
class ShareOfBuild {
 public:
  explicit ShareOfBuild(double build_seconds) : build_(build_seconds), start_(std::chrono::steady_clock::now()) {}
  void report(benchmark::State& state) const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["build_ms"] = build_ * 1000.0;
    state.counters["of_build_pct"] = 100.0 * seconds / iterations / build_;
  }

 private:
  double build_;
  std::chrono::steady_clock::time_point start_;
};

void report_row_operations(benchmark::State& state, const TL_counters_s& c) {
  const auto per_iteration = [&](long count) {
    return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
  };
  state.counters["inserts"] = per_iteration(c.inserts);
  state.counters["deletes"] = per_iteration(c.deletes);
  state.counters["cell_writes"] = per_iteration(c.cell_writes);
}

// The third operation of a program holding all operations moves to the
// front and back again, one move per iteration, and the program is refreshed
// after each: a row or two are deleted and inserted, the others are compared
// and left alone. Compared with building the program order view.
void BM_NavigatorMoveOperationAndRefresh(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  shape.per_program = shape.operations;
  Navigator nav(shape);
  PARAM* program = nav.objects.programs.front();
  PARAM* third = nav.objects.operations[2];
  const double build = nav.build_seconds({UI_ONT_PROGRAM_ORDER_VIEW});
  nav.ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
  nav.reset_counters();
  int place = 0;
  const ShareOfBuild share(build);
  for (auto _ : state) {
    nav.setup.move(third, CAM_VIEW_PROGRAM, program, place);
    place = place == 0 ? 2 : 0;
    if (UI_ONT_refresh_tree(nav.ont, program) != 0) state.SkipWithError("the program has no row");
  }
  share.report(state);
  report_row_operations(state, nav.counters());
  state.counters["per_member"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
}

// One operation in the middle of the setup is renamed, alternately, and its
// row refreshed in the four views; compared with building the four views.
void BM_NavigatorRefreshRenamedOperation(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  Navigator nav(shape);
  PARAM* operation = nav.objects.operations[nav.objects.operations.size() / 2];
  const std::string names[] = {operation->name() + "_A", operation->name() + "_B"};
  const double build = nav.build_seconds({UI_ONT_PROGRAM_ORDER_VIEW, UI_ONT_MACHINING_METHOD_VIEW,
                                          UI_ONT_GEOMETRY_VIEW, UI_ONT_MACHINE_TOOL_VIEW});
  nav.reset_counters();
  int turn = 0;
  const ShareOfBuild share(build);
  for (auto _ : state) {
    operation->set_name(names[turn]);
    turn ^= 1;
    if (UI_ONT_refresh_node(nav.ont, operation) != 0) state.SkipWithError("the operation was not refreshed");
  }
  share.report(state);
  report_row_operations(state, nav.counters());
  state.SetComplexityN(state.range(0));
}

void program_sizes(benchmark::internal::Benchmark* b) {
  for (int n : {500, 1500, 5000}) b->Arg(n);
  b->ArgName("members")->Complexity();
}

BENCHMARK(BM_NavigatorMoveOperationAndRefresh)->Apply(program_sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavigatorRefreshRenamedOperation)
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int n : navigator_bench::kSizes) b->Arg(n);
    })
    ->ArgName("operations")
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace
