// Gouge markers on long tool paths (10^3 markers spread over up to 10^6
// events): removing every marker visits the markers only (the path keeps
// their places), listing the gouged motions walks the path once, so neither
// grows faster than the number of events.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/cam/gouge_check.hpp"
#include "host/cam/path.hpp"
#include "host/cam/toolpath.hpp"
#include "host/toolkit/listing.hpp"
#include "navigator/ui_setup_gouge.hpp"
#include "navigator_bench.hpp"

namespace {

using navigator_bench::Navigator;

constexpr int kMarkers = 1000;

// A path of `events` events of which kMarkers, evenly spread, are gouge markers.
std::unique_ptr<CAM_tool_path> marked_path(std::int64_t events) {
  auto path = std::make_unique<CAM_tool_path>();
  const std::int64_t every = events / kMarkers;
  for (std::int64_t i = 0; i < events; ++i) {
    PATH_event_s e;
    if (i % every == every - 1) {
      e.kind = PATH_EVENT_GOUGE_MARKER;
      e.edit_gouge().distance = 0.5;
    } else {
      e.end = {static_cast<double>(i % 100), 0, 20};
    }
    path->append(e);
  }
  return path;
}

PARAM* first_operation(Navigator& nav) { return nav.objects.operations.front(); }

void BM_GougeMarkerRemoval(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = 1;
  Navigator nav(shape);
  PARAM* operation = first_operation(nav);
  for (auto _ : state) {
    state.PauseTiming();
    OPR_set_tool_path(operation, marked_path(state.range(0)));
    state.ResumeTiming();
    UI_SETUP__remove_gouged_markers(operation);
  }
  state.SetComplexityN(state.range(0));
  state.SetLabel("time vs BM_PlainMarkedPathWalk");
}
BENCHMARK(BM_GougeMarkerRemoval)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oN);

// The reference beside it: the same fresh path walked once, its markers
// counted, nothing taken away. A path of 10^4 events (1.4 MB) is still in
// the processor's cache when the walk starts, one of 10^5 or 10^6 is not,
// so the walk alone grows faster than tenfold from 10^4 to 10^5; the ratio
// of removal to this walk (scripts/run-bench prints it per size) is the
// removal's cost beside one walk of the path.
void BM_PlainMarkedPathWalk(benchmark::State& state) {
  std::size_t markers = 0;
  std::unique_ptr<CAM_tool_path> path;
  for (auto _ : state) {
    state.PauseTiming();
    path = marked_path(state.range(0));  // the last one freed untimed, as the removal's is
    state.ResumeTiming();
    for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e))
      markers += e->kind == PATH_EVENT_GOUGE_MARKER ? 1 : 0;
    benchmark::DoNotOptimize(markers);
  }
  if (markers == 0) state.SkipWithError("no marker was walked");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainMarkedPathWalk)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oN);

void BM_GougedMotionListing(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = 1;
  Navigator nav(shape);
  PARAM* operation = first_operation(nav);
  OPR_set_tool_path(operation, marked_path(state.range(0)));
  OPR_edit_path_state(operation).gouge_status = OPR_GOUGE_GOUGES;
  for (auto _ : state) {
    host::clear_listing();
    int total = 0;
    UI_SETUP__output_opr_gouge_motions(operation, &total);
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GougedMotionListing)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oN);

}  // namespace
