// The navigator's display of a turning path, drawn motion by motion: each
// event finds its previous motion, the feed in force and its tool position
// in constant time in the expanded path, so the time grows linearly with
// the events (no walk back per event). The memory the display holds per
// event (expanded path, index, one temporary segment per motion) is
// reported beside it and stays flat.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "heap_counter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_setup.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"

namespace {

// A turning path of `events` events: feeds now and then (every other one
// zero), cuts with a retract every tenth event.
std::unique_ptr<CAM_tool_path> turning_path(std::int64_t events) {
  auto path = std::make_unique<CAM_tool_path>();
  for (std::int64_t i = 0; i < events; ++i) {
    PATH_event_s event;
    if (i % 100 == 0) {
      event.kind = PATH_EVENT_FEED;
      event.value = i % 200 == 0 ? 0.0 : 250.0;
    } else {
      event.motion_type = i % 10 == 0 ? PATH_MOTION_RETRACT : PATH_MOTION_CUT;
      event.end = {double(i % 1000), double(i / 1000), 0.0};
    }
    path->append(event);
  }
  return path;
}

void BM_TurningPathDrawnEventByEvent(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  const host::testing::SampleTurning turning = host::testing::add_sample_turning(sample.setup(), o);
  PARAM* turn = sample.setup().create_operation(CAM_CLASS_TOPR, "TURN_OD", o.program, turning.lathe_rough,
                                                turning.mcs_spindle, turning.od_tool);
  OPR_set_tool_path(turn, turning_path(state.range(0)));
  ZQS::CamUI::OntToolPathDisplay* display = ZQS::CamUI::OntToolPathDisplayFactory::Create(turn);
  // What the display holds once drawn (each pass takes the last one down first).
  const std::size_t before = bench_heap::live_bytes();
  // Every timed pass is a redisplay: the last drawing taken down, the path
  // expanded and drawn anew. The first display, drawn before the timing,
  // takes the memory that each redisplay takes over from the one before (a
  // few hundred bytes an event); drawn in the timing it would make the
  // time hang on whether the work run before in the process left that much
  // memory free (a page touched for the first time costs a fault, on a
  // virtual machine more than drawing the events on it).
  display->DoDisplay();
  std::size_t held = bench_heap::live_bytes() - before;
  for (auto _ : state) {
    host::geom::clear_display_log();
    display->DoDisplay();
    held = bench_heap::live_bytes() - before;
    benchmark::DoNotOptimize(host::geom::temp_displays().size());
  }
  OM_delete_object(display);
  state.counters["held_bytes_per_event"] = static_cast<double>(held) / static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
  state.SetLabel("time vs BM_PlainTurningPathCopy");
}
BENCHMARK(BM_TurningPathDrawnEventByEvent)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The reference beside it: the same path copied and freed, no display at
// all. Drawing a path writes and walks memory of a few hundred bytes per
// event (the expanded copy, what each event knows, the segment drawn); past
// the processor's cache that costs more per byte at 10^6 events than at
// 10^5 in a plain copy as well, so the ratio of the two (printed by
// scripts/run-bench) is what says whether the display's own work per event
// stays the same.
void BM_PlainTurningPathCopy(benchmark::State& state) {
  const std::unique_ptr<CAM_tool_path> path = turning_path(state.range(0));
  // One copy before the timing, as the display draws once before its
  // timing: each timed copy then takes the memory the one before left, as
  // each redisplay does.
  benchmark::DoNotOptimize(std::make_unique<CAM_tool_path>(*path)->size());
  for (auto _ : state) {
    auto copy = std::make_unique<CAM_tool_path>(*path);
    benchmark::DoNotOptimize(copy->size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainTurningPathCopy)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
