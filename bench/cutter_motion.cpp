// Replaying motions with the tool drawn along them: 10^5 motions, lines and
// quarter arcs in turn, in a view zoomed in so far that they make up to 10^7
// steps. The tool is drawn and the per-step callback runs once per chunk of
// speed² steps, so at speed 1 the cost follows the steps and at speed 10 it
// follows the motions plus a hundredth of the steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "heap_counter.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "tools/ui_cutter_placement.hpp"

namespace {

constexpr int kMotions = 100000;
constexpr double kMotionLength = 0.1;

struct BenchCutter {
  UI_PARAM_s param;
  UI_CUTTER_placement_s placement;
  unsigned char mirrored;
};

unsigned char count_chunk(const PATH_event_s*, int, unsigned char, int, const double*, const double*, const double*,
                          const double*, bool, void* data) {
  ++*static_cast<std::int64_t*>(data);
  return 0;
}

template <int Speed>
void BM_CutterMotion(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost host(ui);
  const int steps_per_motion = static_cast<int>(state.range(0));
  // A step is 1/64 of the view's unit length: zoomed in until each motion
  // makes the steps asked for.
  host::geom::set_view_unit_length(64.0 * kMotionLength / (steps_per_motion + 0.5));

  ZQS::PARAM tool("T", CAM_CLASS_CUTTER);
  tool.tool_type = 1;
  UI_CUTTER_descriptor_s table;
  UI_CUTTER__set_placement_entries(table);
  BenchCutter cutter{};
  cutter.param.head.descriptor = table.entries;
  cutter.param.param = &tool;
  auto* dialog = reinterpret_cast<UI_CSTD_s*>(&cutter);
  TLDSP_s* display = TLDSP_create(&tool);
  display->record = false;

  PATH_event_s arc;
  arc.motion_kind = PATH_MOTION_ARC_CCW;
  arc.radius = kMotionLength / (M_PI / 2);  // a quarter arc as long as a line
  arc.axis = {0, 0, 1};
  const double axis[3] = {0, 0, 1};
  std::int64_t chunks = 0;
  UI_CUTTER_motion_s motion{};
  motion.speed = Speed;
  motion.start_axis = axis;
  motion.end_axis = axis;
  motion.display = display;
  motion.callback = count_chunk;
  motion.callback_data = &chunks;
  motion.callback_enabled = 1;
  motion.display_flag = 1;
  CUTTER_display_param_t output;
  CUTTER_init_display_param(&output);

  std::int64_t steps = 0;
  // What the replay adds to memory: flat in the steps (each drawing of the
  // tool replaces the last; the record of drawings keeps the newest).
  const bench_heap::PeakGrowth heap;
  for (auto _ : state) {
    int counter = 0;
    double at[3] = {0, 0, 0};
    for (int i = 0; i < kMotions; ++i) {
      double end[3] = {at[0] + kMotionLength, at[1], 0};
      motion.event = nullptr;
      if (i % 2 == 1) {  // a quarter arc about a centre below the start
        arc.centre = {at[0], at[1] - arc.radius, 0};
        end[0] = at[0] + arc.radius;
        end[1] = at[1] - arc.radius;
        motion.event = &arc;
      }
      motion.start = at;
      motion.end = end;
      dialog->descriptor = table.entries;
      descriptor_entry<128, UI_CUTTER_class_entries>(table.entries)(dialog, &motion, &output, &counter);
      at[0] = end[0];
      at[1] = end[1];
    }
    steps = counter;
    benchmark::DoNotOptimize(output.position[0]);
  }
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["drawn"] = static_cast<double>(display->displays) / static_cast<double>(state.iterations());
  state.counters["chunks"] = static_cast<double>(chunks) / static_cast<double>(state.iterations());
  state.counters["peak_bytes_per_step"] = static_cast<double>(heap.bytes()) / static_cast<double>(steps > 0 ? steps : 1);
  state.SetComplexityN(steps);
  TLDSP_delete(display);
}

// Steps per motion 10, 30 and 100: 10^6 to 10^7 steps in all.
BENCHMARK_TEMPLATE(BM_CutterMotion, 1)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_CutterMotion, 10)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
