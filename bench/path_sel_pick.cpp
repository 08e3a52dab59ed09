// Single picks of path events into a selection: each pick finds the range
// of its event by its place in the path in the selection's ordered lookup
// (O(log r)), not by walking the ranges. 1,000 picks in a path of 10,000 events is a large
// editing session; 10,000 picks in 100,000 events ten times that.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "host/cam/path_display.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_setup.hpp"
#include "toolpath/ui_path_sel.hpp"

namespace {

// A path of `events` straight motions expanded for display, and the
// events a user picks in it: one in ten, scattered (a few next to one
// another, so runs grow; no merging).
struct PickSession {
  host::ScriptedDriver ui;
  std::optional<host::ScopedHost> scope;
  std::optional<host::testing::SampleSession> sample;
  CAM_tool_path source;
  ZQS::PATH_entity* path = nullptr;
  std::vector<PATH_event_s*> order;

  explicit PickSession(std::int64_t events) {
    ui.setRecording(false);
    scope.emplace(ui);
    sample.emplace();
    for (std::int64_t i = 0; i < events; ++i) {
      PATH_event_s e;
      e.kind = PATH_EVENT_MOTION;
      e.motion_kind = PATH_MOTION_LINE;
      e.end = {double(i % 100), double(i / 100 % 100), 0.0};
      source.append(e);
    }
    path = OPR_expand_given_path(sample->objects().cavity_mill, &source);
    std::vector<PATH_event_s*> all;
    for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e))
      all.push_back(e);
    std::mt19937 random(7);
    for (std::int64_t k = 0; k < events / 10; ++k) order.push_back(all[random() % all.size()]);
  }
  ~PickSession() { OPR_delete_path_and_link(path); }
  PickSession(const PickSession&) = delete;
  PickSession& operator=(const PickSession&) = delete;
};

void BM_PathEventPicks(benchmark::State& state) {
  PickSession session(state.range(0));
  ZQUI_selection_s selection;
  UI_PATH_SEL_parms_s parms;
  UI_PATH_SEL_init_create_params(&parms, false, true, 10, false, false, nullptr, session.sample->objects().cavity_mill,
                                 session.path, &selection, nullptr, nullptr, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    UI_PATH_SEL_s* sel = UI_PATH_SEL_create(nullptr, &parms);
    state.ResumeTiming();
    for (PATH_event_s* e : session.order) benchmark::DoNotOptimize(UI_PATH_SEL_update_event_selection(sel, e, true));
    state.PauseTiming();
    UI_PATH_SEL_delete(sel);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(session.order.size()));
  state.SetLabel("time vs BM_PlainPickedEventReads");
}
BENCHMARK(BM_PathEventPicks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference beside it: the picked events read in the same order, each
// one's end point and what the expanded path knows of it, nothing selected.
// Picks land anywhere in the path: in one of 10^4 events (a few MB) the
// reads hit the processor's cache, in one of 10^5 they go to memory, so
// these reads alone cost more per pick at 10^5; the ratio of the picks to
// them (scripts/run-bench prints it per size) is the selection's own cost.
void BM_PlainPickedEventReads(benchmark::State& state) {
  PickSession session(state.range(0));
  double sum = 0;
  for (auto _ : state) {
    for (const PATH_event_s* e : session.order) sum += e->end.x + session.path->info(e)->tvalue;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(session.order.size()));
}
BENCHMARK(BM_PlainPickedEventReads)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
