// The G-buffer debugging dialog's permanent geometry on a large buffer:
// "Create Perm Points" makes one point per grid vertex and checks for the
// user's abort once per column, so its time grows with the cells;
// "Create Perm Grid" makes one line per column and per row, so its time
// grows with columns + rows. Each run presses the button in the dialog and
// closes it with OK.
#include <benchmark/benchmark.h>

#include "debug/processor_debug.hpp"
#include "host/cam/gbuff.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

// A buffer of that size without grids: the permanent routines need only its
// extent (heights and attributes would cost memory the timing does not need).
std::unique_ptr<host::cam::SampleGbuff> bare_buffer(int columns, int rows) {
  host::cam::GbuffShape shape;
  shape.columns = columns;
  shape.rows = rows;
  shape.heights = shape.attrs = shape.traces = shape.contacts = shape.input = shape.in_region = false;
  return host::cam::make_sample_gbuff(shape);
}

void press_in_gbuff_dialog(benchmark::State& state, const char* button, int columns, int rows) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  auto buffer = bare_buffer(columns, rows);
  for (auto _ : state) {
    ui.expect("  GBUFF Debugging").press(button).ok();
    benchmark::DoNotOptimize(UI_GBUFF_debug(buffer->get()));
  }
}

// 1,000 x 1,000 cells, and 10 times as many (1,000 x 10,000).
void BM_GbuffPermPoints(benchmark::State& state) {
  press_in_gbuff_dialog(state, "Create Perm Points", 1000, static_cast<int>(state.range(0)));
  state.SetComplexityN(1000 * state.range(0));
}
BENCHMARK(BM_GbuffPermPoints)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// 1,000 + 1,000 lines, and 10 times as many (10,000 + 10,000).
void BM_GbuffPermGrid(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  press_in_gbuff_dialog(state, "Create Perm Grid", side, side);
  state.SetComplexityN(2 * state.range(0));
}
BENCHMARK(BM_GbuffPermGrid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
