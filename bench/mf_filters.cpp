// A replay's output through an MF list with the pause-after-display filter
// first and the rubber-band filter (offset curves, start and end circles)
// after it: every motion is drawn into every view, so time grows linearly
// with motions x views. A display starts every 10,000 motions and the user
// answers each pause with OK; the graphics driver only counts what it draws.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "debug/mf_pause.hpp"
#include "debug/mf_rubber_banding.hpp"
#include "host/cam/mf_list.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "platform/mf_list.hpp"

namespace {

constexpr std::int64_t kMotionsPerDisplay = 10000;

// A zig-zag in the plane normal to the tool axis, every tenth motion an arc.
MOTION_s motion_at(std::int64_t i) {
  MOTION_s m;
  m.motion_type = 3;
  const double x = double(i % 100), y = double(i / 100 % 100);
  m.end[0] = x;
  m.end[1] = y;
  if (i % 10 == 9) {
    m.shape = MOTION_shape_circular_ccw;
    m.arc_axis[2] = 1.0;
    m.arc_centre[0] = x - 0.5;
    m.arc_centre[1] = y;
    m.radius = 3.0;
  }
  return m;
}

void BM_PauseAndRubberBand(benchmark::State& state) {
  const std::int64_t motions = state.range(0);
  const int views = static_cast<int>(state.range(1));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  std::vector<int> shown;
  for (int v = 1; v <= views; ++v) shown.push_back(v);
  host::geom::set_screen_views(shown);
  host::geom::set_view_drawing_recording(false);
  host::cam::set_mf_display_recording(false);
  long long drawn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::int64_t d = 1; d < motions / kMotionsPerDisplay; ++d) ui.ok();
    host::geom::clear_view_drawings();
    state.ResumeTiming();
    platform::MfListPtr list = platform::make_mf_list();
    MF_add_display_pause(list.get(), 1, 1, 1);
    MF_add_display_rubberband(list.get());
    MF_set_display_rubberband_data(list.get(), 2.0, 0, true, true);
    MF_add_replay_display(list.get(), 0);
    MF_start_output();
    for (std::int64_t i = 0; i < motions; ++i) {
      if (i % kMotionsPerDisplay == 0) {
        CEVENT_s display{CEVENT_TYPE_DISPLAY_START, nullptr};
        MF_output_to_list(list.get(), &display);
      }
      MOTION_s m = motion_at(i);
      CEVENT_s event{CEVENT_TYPE_MOTION, &m};
      MF_output_to_list(list.get(), &event);
    }
    drawn = host::geom::view_drawing_count();
  }
  state.counters["drawn"] = static_cast<double>(drawn);
  state.SetComplexityN(motions * views);
}
BENCHMARK(BM_PauseAndRubberBand)
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Args({100000, 4})
    ->Args({1000000, 4})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
