// Create Operation opened and committed in large setups (operations with a
// fifth as many tools and a tenth as many geometry groups: 10,000 operations
// with 2,000 tools and 1,000 geometry groups at the largest size). Each
// showing builds the four location lists (sorted: about g log g in the
// groups) and the commit snapshots the geometry tree (linear in it). The new
// operation is taken back between iterations, outside the timing.
#include <benchmark/benchmark.h>

#include "host/cam/session.hpp"
#include "host/cam/undo.hpp"
#include "navigator/ui_ont_create_dialog.hpp"
#include "navigator/ui_ont_create_operation.hpp"
#include "navigator_bench.hpp"
#include "sample_templates.hpp"

namespace {

void BM_CreateOperationOpenAndCommit(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  shape.per_program = 100;
  shape.tools = shape.operations / 5;
  shape.geometry_groups = shape.operations / 10;
  navigator_bench::Navigator nav(shape);
  host::testing::use_sample_templates();
  ZID_arssion cam_session;
  ZID_arssion_set_current(&cam_session);
  UI_ONT__release_creation_states();
  const std::size_t count = nav.setup.object_count();
  for (auto _ : state) {
    nav.ui().ok();  // the new operation has no dialog object here: it is kept as made
    UI_ONT__create_operation_dialog(nav.ont, nullptr);
    state.PauseTiming();
    if (nav.setup.object_count() != count + 1) state.SkipWithError("no operation was made");
    UNDO_ZQ_undo_to_mark(UNDO_kNoMark, "Create Operation");
    UNDO_ZQ_delete_mark(UNDO_kNoMark, "Create Operation");
    state.ResumeTiming();
  }
  UI_ONT__release_creation_states();
  ZID_arssion_set_current(nullptr);
  state.counters["groups"] = static_cast<double>(shape.tools + shape.geometry_groups + shape.operations / 100);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CreateOperationOpenAndCommit)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
