// Tool Path Visualization at a user's sizes: taking thousands of operations
// selected in the navigator (each placed in program order by one look-up of
// an index of the selection, so the walk stays linear), and loading one
// operation of a million path events (expansion, levels and listing linear
// in the events; the first listing page does not grow with them).
#include <benchmark/benchmark.h>

#include <memory>

#include "heap_counter.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "navigator_bench.hpp"
#include "platform/guards.hpp"
#include "platform/ring.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_internal.hpp"

namespace {

using navigator_bench::Navigator;

// k operations of a 10,000-operation setup, spread over it, selected in the
// navigator; the visualisation takes them (collects, checks, orders).
void BM_VerifyTakesSelectionOfTenThousand(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = 10000;
  Navigator nav(shape);
  const int count = static_cast<int>(state.range(0));
  platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
  const std::size_t step = nav.objects.operations.size() / static_cast<std::size_t>(count);
  // Taken from the end backwards, so that program order has to move them;
  // each has a short path in memory, so that it can be shown.
  for (int k = count - 1; k >= 0; --k) {
    PARAM* operation = nav.objects.operations[static_cast<std::size_t>(k) * step];
    auto path = std::make_unique<CAM_tool_path>();
    for (int e = 0; e < 3; ++e) {
      PATH_event_s motion;
      motion.motion_type = e == 0 ? PATH_MOTION_RAPID : PATH_MOTION_CUT;
      motion.end = {double(e), double(k), 0.0};
      path->append(motion);
    }
    OPR_set_tool_path(operation, std::move(path));
    RING_append(ring.get(), RING_KIND_OBJECT, operation);
  }
  nav.ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
  if (UI_ONT_select_nodes(nav.ont, ring.get(), false) != 0) state.SkipWithError("an operation has no row");
  platform::PoolGuard pool("Verify_pool");
  UI_VERIFY_s* verify = UI_VERIFY_create(pool.get());
  for (auto _ : state) {
    UI_VERIFY_set_navigator(verify, nav.ont);
    benchmark::DoNotOptimize(verify->objects);
  }
  state.counters["kept"] = RING_count(verify->objects);
  state.SetComplexityN(count);
}

// One operation whose path has n motions in levels of 1,000: loaded and
// unloaded again (each timed load after an untimed one).
void BM_VerifyLoadsOperationOfEvents(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = 4;
  Navigator nav(shape);
  PARAM* operation = nav.objects.operations[1];
  const long events = state.range(0);
  auto path = std::make_unique<CAM_tool_path>();
  for (long k = 0; k < events; ++k) {
    PATH_event_s event;
    if (k % 1000 == 1) event.kind = PATH_EVENT_LEVEL;
    event.motion_type = k == 0 ? PATH_MOTION_RAPID : PATH_MOTION_CUT;
    event.end = {double(k % 100), double(k % 37), 0.0};
    path->append(event);
  }
  OPR_set_tool_path(operation, std::move(path));
  platform::PoolGuard pool("Verify_pool");
  UI_VERIFY_s* verify = UI_VERIFY_create(pool.get());
  UI_VERIFY_set_object(verify, operation);
  verify->prefs = UI_VERIFY__read_preferences(verify);
  int levels = 0;
  auto load_and_unload = [&] {
    UI_VERIFY__make_current(verify, verify->objects->first);
    if (UI_VERIFY__load_operation(verify) != 1) state.SkipWithError("the operation did not load");
    levels = verify->level_count;
    UI_VERIFY__unload_operation(verify);
    OPR_delete_path_and_link(verify->path);
  };
  // One load before the timed ones: the small sizes run many iterations, all
  // but the first into memory an earlier load gave back, while the largest
  // runs one; without it the largest size alone would count the process's
  // first touch of every page and the growth would compare unlike loads.
  load_and_unload();
  for (auto _ : state) load_and_unload();
  state.counters["levels"] = levels;
  state.SetComplexityN(events);
}

// A loaded operation of n motions in levels of 1,000 with its tool prepared,
// on the Replay page at full speed.
struct LoadedVerify {
  LoadedVerify(Navigator& nav, long events) : pool("Verify_pool") {
    operation = nav.objects.operations[1];
    auto path = std::make_unique<CAM_tool_path>();
    for (long k = 0; k < events; ++k) {
      PATH_event_s event;
      if (k % 1000 == 1) {
        event.kind = PATH_EVENT_LEVEL;
        path->append(event);
        event.kind = PATH_EVENT_MOTION;
      }
      event.motion_type = k % 50 == 0 ? PATH_MOTION_RAPID : PATH_MOTION_CUT;
      event.end = {double(k % 100), double(k % 37), 0.0};
      path->append(event);
    }
    OPR_set_tool_path(operation, std::move(path));
    verify = UI_VERIFY_create(pool.get());
    UI_VERIFY_set_object(verify, operation);
    verify->prefs = UI_VERIFY__read_preferences(verify);
    verify->vcr_base = UI_VERIFY_kVcrBaseWithoutStatic;
    verify->page = UI_VERIFY_REPLAY;
    verify->speed = 10;
    UI_VERIFY__make_current(verify, verify->objects->first);
    loaded = UI_VERIFY__load_operation(verify) == 1;
    UI_VERIFY__fill_convert_data(verify);
    UI_VERIFY__prepare_tool(verify, false);
  }
  ~LoadedVerify() {
    UI_VERIFY__end(verify);
    UI_VERIFY_destroy(verify);
    OPR_delete_path(operation);
  }
  platform::PoolGuard pool;
  PARAM* operation = nullptr;
  UI_VERIFY_s* verify = nullptr;
  bool loaded = false;
};

// The suppressed replay: the blocking loop moves the tool through every
// motion of the operation (one work-procedure call each); the cost per
// motion stays flat.
void BM_VerifyReplaysOperationBlocking(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = 4;
  Navigator nav(shape);
  LoadedVerify loaded(nav, state.range(0));
  if (!loaded.loaded) state.SkipWithError("the operation did not load");
  UI_VERIFY_s* v = loaded.verify;
  // What the replay adds to memory per motion (the tool drawn at every step
  // replaces its last drawing; the display's records keep only the newest).
  const bench_heap::PeakGrowth heap;
  for (auto _ : state) {
    v->current_event = v->first_event;
    v->current_level = 0;
    UI_VERIFY__run_blocking(v);
    benchmark::DoNotOptimize(v->current_event);
  }
  state.counters["steps"] = v->step_count;
  state.counters["peak_bytes_per_motion"] = static_cast<double>(heap.bytes()) / static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
}

// Picking 1,000 listing lines spread over the whole listing: each finds its
// event through the index by master and its level by a binary search, so
// the cost of a pick does not grow with the path.
void BM_VerifySelectsListingLines(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = 4;
  Navigator nav(shape);
  LoadedVerify loaded(nav, state.range(0));
  if (!loaded.loaded) state.SkipWithError("the operation did not load");
  UI_VERIFY_s* v = loaded.verify;
  const int lines = static_cast<int>(v->listing->lines.size());
  for (auto _ : state)
    for (int k = 0; k < 1000; ++k) {
      v->listing_line = static_cast<int>((static_cast<long long>(k) * 7919) % lines);
      UI_VERIFY__select_line(v, true);
      benchmark::DoNotOptimize(v->current_level);
    }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_VerifyReplaysOperationBlocking)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("motions")
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_VerifySelectsListingLines)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("motions")
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::o1);

BENCHMARK(BM_VerifyTakesSelectionOfTenThousand)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->ArgName("selected")
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_VerifyLoadsOperationOfEvents)
    ->Arg(100000)
    ->Arg(250000)
    ->Arg(500000)
    ->Arg(1000000)
    ->ArgName("events")
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
