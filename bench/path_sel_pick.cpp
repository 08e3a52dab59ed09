// Single picks of path events into a selection: each pick finds the range
// of its event by t-value in the selection's ordered lookup (O(log r)), not
// by walking the ranges. 1,000 picks in a path of 10,000 events is a large
// editing session; 10,000 picks in 100,000 events ten times that.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "host/cam/path_display.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_setup.hpp"
#include "toolpath/ui_path_sel.hpp"

namespace {

void BM_PathEventPicks(benchmark::State& state) {
  const std::int64_t events = state.range(0);
  const std::int64_t picks = events / 10;
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  host::testing::SampleSession sample;
  CAM_tool_path source;
  for (std::int64_t i = 0; i < events; ++i) {
    PATH_event_s e;
    e.kind = PATH_EVENT_MOTION;
    e.motion_kind = PATH_MOTION_LINE;
    e.end = {double(i % 100), double(i / 100 % 100), 0.0};
    source.append(e);
  }
  ZQS::PATH_entity* path = OPR_expand_given_path(sample.objects().cavity_mill, &source);
  std::vector<PATH_event_s*> all;
  for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e)) all.push_back(e);
  // Scattered picks, a few next to one another (runs grow, no merging).
  std::mt19937 random(7);
  std::vector<PATH_event_s*> order;
  for (std::int64_t k = 0; k < picks; ++k) order.push_back(all[random() % all.size()]);
  ZQUI_selection_s selection;
  UI_PATH_SEL_parms_s parms;
  UI_PATH_SEL_init_create_params(&parms, false, true, 10, false, false, nullptr, sample.objects().cavity_mill, path,
                                 &selection, nullptr, nullptr, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    UI_PATH_SEL_s* sel = UI_PATH_SEL_create(nullptr, &parms);
    state.ResumeTiming();
    for (PATH_event_s* e : order) benchmark::DoNotOptimize(UI_PATH_SEL_update_event_selection(sel, e, true));
    state.PauseTiming();
    UI_PATH_SEL_delete(sel);
    state.ResumeTiming();
  }
  OPR_delete_path_and_link(path);
  state.SetItemsProcessed(state.iterations() * picks);
}
BENCHMARK(BM_PathEventPicks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
