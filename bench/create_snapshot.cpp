// The creation snapshot over the geometry tree of large setups (operations
// with 10 times as many geometry groups as tenths): taking the before set,
// one new feature-geometry group, then the after set and the new objects.
// Both sets grow with the tree, once each: the fit is linear.
#include <benchmark/benchmark.h>

#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "navigator/ui_ont_create_snapshot.hpp"
#include "sample_setup.hpp"

namespace {

void BM_CreationSnapshotOfGeometryTree(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  SETUP setup;
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  shape.per_program = 100;
  shape.tools = shape.operations / 5;
  shape.geometry_groups = shape.operations / 10;
  const host::testing::SizedSetup made = host::testing::build_sized_setup(setup, shape);
  PARAM* parent = made.geometry_groups.front();
  std::size_t found = 0, objects = 0;
  for (auto _ : state) {
    UI_ONT_creation_snapshot_s snapshot(setup.geometry_root());
    snapshot.take_before();
    state.PauseTiming();
    PARAM* fresh = setup.create_group(CAM_CLASS_FBM_GEOM, "NEW_FEATURES", parent);
    state.ResumeTiming();
    found = snapshot.new_objects(CAM_CLASS_FBM_GEOM).size();
    objects = snapshot.before.size();
    state.PauseTiming();
    setup.remove(fresh);
    state.ResumeTiming();
  }
  state.counters["new"] = static_cast<double>(found);
  state.counters["objects"] = static_cast<double>(objects);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CreationSnapshotOfGeometryTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
