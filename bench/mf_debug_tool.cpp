// Motion events through an MF list with two debugging tools: the first
// checks every motion, lists the motions with errors into the buffered
// listing window and draws the inconsistent ones; the second (right behind
// it) numbers and passes them on. One motion in a thousand is flawed (its
// material side is "on"). 10^5 events (a large operation) and 10^6.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_list.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "platform/mf_list.hpp"

namespace {

void BM_DebugToolsOnMotions(benchmark::State& state) {
  const std::int64_t motions = state.range(0);
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  host::geom::set_screen_views({1});
  for (auto _ : state) {
    state.PauseTiming();
    host::clear_listing();
    state.ResumeTiming();
    platform::MfListPtr list = platform::make_mf_list();
    MF_debug_settings_t settings{};
    MF_debug_load_settings(list.get(), &settings, true);
    settings.visual_option = 10;
    settings.list_events = 1;
    settings.output = 4;
    MF_debug_add_tool(list.get(), 1, &settings);
    MF_debug_add_tool(list.get(), 1, &settings);
    MF_debug_finish_tools(list.get());
    MF_start_output();
    for (std::int64_t i = 0; i < motions; ++i) {
      MOTION_s m;
      m.motion_type = 3;
      m.feed_rate = 100;
      m.tolerance = 0.01;
      m.end[0] = double(i % 1000);
      m.end[1] = double(i / 1000 % 1000);
      if (i % 1000 == 999) m.material_side = 2;
      CEVENT_s event{CEVENT_TYPE_MOTION, &m};
      MF_output_to_list(list.get(), &event);
    }
    CEVENT_s end{CEVENT_TYPE_TOOL_END, nullptr};
    MF_output_to_list(list.get(), &end);
  }
  state.counters["lines"] = static_cast<double>(host::listing_line_count());
  state.SetComplexityN(motions);
}
BENCHMARK(BM_DebugToolsOnMotions)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
