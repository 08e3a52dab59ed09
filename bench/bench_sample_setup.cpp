// The setup model at benchmark sizes: building setups of 1,000 and 10,000
// operations, and moving one operation of a 5,000-operation program (its
// cost grows with the program's members only).
#include <benchmark/benchmark.h>

#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_setup.hpp"

namespace {

void BM_BuildSizedSetup(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  for (auto _ : state) {
    SETUP setup;
    host::testing::SizedSetupShape shape;
    shape.operations = static_cast<int>(state.range(0));
    benchmark::DoNotOptimize(host::testing::build_sized_setup(setup, shape).operations.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildSizedSetup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_MoveInLargeProgram(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  SETUP setup;
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  shape.per_program = shape.operations;
  const host::testing::SizedSetup s = host::testing::build_sized_setup(setup, shape);
  PARAM* program = s.programs.front();
  PARAM* third = s.operations[2];
  for (auto _ : state) {
    setup.move(third, CAM_VIEW_PROGRAM, program, 0);
    setup.move(third, CAM_VIEW_PROGRAM, program, 2);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MoveInLargeProgram)->Arg(500)->Arg(5000)->Complexity();

}  // namespace
