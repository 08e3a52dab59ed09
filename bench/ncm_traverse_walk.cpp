// The End Traverse dialog of a transfer holding n intermediate traverses:
// the user walks with "Next" through every traverse (the Intermediate
// Traverse dialog shows them one after the other) back to the end
// traverse, inserts one traverse ahead of it, deletes it again and leaves
// with OK. Time grows linearly with the traverses.
#include <benchmark/benchmark.h>

#include "events_output/ui_ncm_edit.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_noncutting_moves.hpp"

namespace {

void BM_NcmTraverseWalk(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  ZQS::PARAM operation{"CAVITY", CAM_CLASS_MILL_OPER};
  const int traverses = static_cast<int>(state.range(0));
  HAND_s* master = host::testing::give_sized_noncutting_moves(&operation, traverses);
  HAND_s* transfer = NCM_ask_trnsfr(master, NCM_TRNSFR_LOCAL);
  int axis_mode = 1;
  for (auto _ : state) {
    ui.press("Next");
    for (int k = 0; k < traverses; ++k) ui.press("Next");
    ui.press("Insert");
    ui.press("Delete");
    ui.ok();
    int result = 0;
    benchmark::DoNotOptimize(ui_ncm_edit_transfer(transfer, &axis_mode, UI_NCM_CASE_LOCAL, &result, master));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NcmTraverseWalk)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
