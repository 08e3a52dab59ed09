// The navigator's display of a turning path, drawn motion by motion: each
// event finds its previous motion, the feed in force and its tool position
// in constant time in the expanded path, so the time grows linearly with
// the events (no walk back per event). The memory the display holds per
// event (expanded path, index, one temporary segment per motion) is
// reported beside it and stays flat.
#include <benchmark/benchmark.h>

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

void BM_TurningPathDrawnEventByEvent(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  const host::testing::SampleTurning turning = host::testing::add_sample_turning(sample.setup(), o);
  PARAM* turn = sample.setup().create_operation(CAM_CLASS_TOPR, "TURN_OD", o.program, turning.lathe_rough,
                                                turning.mcs_spindle, turning.od_tool);
  auto path = std::make_unique<CAM_tool_path>();
  for (int64_t i = 0; i < state.range(0); ++i) {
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
  OPR_set_tool_path(turn, std::move(path));
  ZQS::CamUI::OntToolPathDisplay* display = ZQS::CamUI::OntToolPathDisplayFactory::Create(turn);
  // What the display holds once drawn (each pass takes the last one down first).
  const std::size_t before = bench_heap::live_bytes();
  std::size_t held = 0;
  for (auto _ : state) {
    host::geom::clear_display_log();
    display->DoDisplay();
    held = bench_heap::live_bytes() - before;
    benchmark::DoNotOptimize(host::geom::temp_displays().size());
  }
  OM_delete_object(display);
  state.counters["held_bytes_per_event"] = static_cast<double>(held) / static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TurningPathDrawnEventByEvent)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
