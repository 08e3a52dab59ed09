// Animating the solid tool: a milling tool shown as a solid model, spinning
// (ZQII_ENABLE_CUTTER_SPIN=1), moved on the screen by 10^5 and 10^6 steps
// along a line whose axis tilts slowly, then placed for real. Each step
// costs the same. The counter "allocations_per_step" reports the
// allocations made during the steps divided by the steps: through the show
// entry (122) each step saves and restores the host's default directory, a
// string the host hands out (one allocation); the animation step itself
// (entry 125) allocates nothing (the host's display log grows by doubling).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "heap_counter.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "tools/ui_cutter_placement.hpp"

namespace {

struct AnimatedCutter {
  UI_PARAM_s param;
  UI_CUTTER_placement_s placement;
  unsigned char mirrored;
};

template <bool ThroughShow>
void BM_SolidToolAnimation(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost host(ui);
  host::env_set_overlay("ZQII_ENABLE_CUTTER_SPIN", "1");
  const std::int64_t steps = state.range(0);
  ZQS::PARAM tool("T", CAM_CLASS_CUTTER);
  tool.tool_type = 1;
  tool.set_int(1042, 1);
  UI_CUTTER_descriptor_s table;
  UI_CUTTER__set_placement_entries(table);
  AnimatedCutter cutter{};
  cutter.param.head.descriptor = table.entries;
  cutter.param.param = &tool;
  auto* dialog = reinterpret_cast<UI_CSTD_s*>(&cutter);
  UI_CUTTER_solid_request_s request{};
  request.axis_driven = 1;
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::copy(identity, identity + 16, request.transformation);
  if (UI_CUTTER_entry<122>(dialog)(dialog, &request) != 1) state.SkipWithError("no solid tool");
  std::size_t step_allocations = 0;
  for (auto _ : state) {
    host::geom::clear_display_log();
    UI_CUTTER_entry<126>(dialog)(dialog);
    const std::size_t before = bench_heap::allocations();
    for (std::int64_t i = 0; i < steps; ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(steps);
      request.transformation[3] = 100.0 * t;
      request.transformation[7] = std::sin(6.0 * t);
      request.transformation[2] = std::sin(0.3 * t);
      request.transformation[10] = std::cos(0.3 * t);
      if constexpr (ThroughShow)
        UI_CUTTER_entry<122>(dialog)(dialog, &request);
      else
        UI_CUTTER_entry<125>(dialog)(dialog, &request, 0);
    }
    step_allocations += bench_heap::allocations() - before;
    UI_CUTTER_entry<127>(dialog)(dialog);
  }
  const double all_steps = static_cast<double>(steps) * static_cast<double>(state.iterations());
  state.counters["allocations_per_step"] = static_cast<double>(step_allocations) / all_steps;
  state.counters["spin_counter"] = UI_CUTTER__spin_counter();
  state.SetItemsProcessed(static_cast<std::int64_t>(all_steps));
  UI_CUTTER_entry<131>(dialog)(dialog);
  UI_CUTTER__free_solid_tool(dialog);
}

BENCHMARK_TEMPLATE(BM_SolidToolAnimation, true)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SolidToolAnimation, false)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
