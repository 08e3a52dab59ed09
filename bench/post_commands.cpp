// Post commands at a real user's size: the operations that the
// reinitialisation dialog offers, walked over a setup of 5,000 operations and
// of ten times that (its cost grows with the operations; below the user's
// size the setup fits the processor's cache and the growth to it says more
// of the cache than of the walk), and an accepted event list whose set
// 10,000 objects refer to (each learns of the change once).
#include <benchmark/benchmark.h>

#include "events_output/ui_ude.hpp"
#include "events_output/ui_ude_reinit.hpp"
#include "host/cam/events.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_setup.hpp"

namespace {

// A host over a current setup of that many operations.
struct SizedSession {
  explicit SizedSession(int operations) {
    ui.setRecording(false);
    SETUP_set_current_setup(&setup);
    host::testing::SizedSetupShape shape;
    shape.operations = operations;
    sized = host::testing::build_sized_setup(setup, shape);
  }
  ~SizedSession() { SETUP_set_current_setup(nullptr); }
  host::ScriptedDriver ui;
  host::ScopedHost scope{ui};
  SETUP setup;
  host::testing::SizedSetup sized;
};

void BM_ReinitOperationList(benchmark::State& state) {
  SizedSession s(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(UI_UDE_reinit_operations(s.sized.operations.front(), 1, 1).size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReinitOperationList)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_AcceptedEditTellsReferrers(benchmark::State& state) {
  SizedSession s(static_cast<int>(state.range(0)));
  host::cam::set_active_post({{"Stop", {}}, {"Go", {}}});
  unsigned set = UDE_set_create({"Stop", "Go"});
  for (PARAM* op : s.sized.operations) op->set_tag(PARAM_ATT_START_EVENTS_MC, set);
  for (auto _ : state) {
    // The first event goes after the second: a change the referrers learn of
    // (an unchanged OK tells nobody).
    s.ui.set("@3", "0").press("Cut").set("@3", "0").press("Paste").ok();
    benchmark::DoNotOptimize(UI_edit_udes(1, 1, &set));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AcceptedEditTellsReferrers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
