// Pointing out inspection objects: selecting and deselecting many tolerances
// in one run of highlights shares one name index, so the work grows linearly
// with the rows; the helper-curve walk of an extracted feature visits each
// event once (up to 10^6 events), set beside a plain read of the same events.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/cam/insp_util.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_inspont_highlight.hpp"
#include "insp_bench.hpp"

namespace {

using ZQS::Cam::InspTolOp;
using ZQS::CamUI::InspOntItem;
using insp_bench::InspSession;
using insp_bench::tolerances;

void BM_SelectTolerancesWithHighlighting(benchmark::State& state) {
  InspSession s;
  const std::vector<InspTolOp*> rows = tolerances(s, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const ZQS::CamUI::InspHighlightLookups lookups(&s.setup);
    for (InspTolOp* row : rows) InspOntItem::HighlightInspectionOperation(row, true);
    for (InspTolOp* row : rows) InspOntItem::HighlightInspectionOperation(row, false);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectTolerancesWithHighlighting)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity(benchmark::oN);

// A helper polyline of `events` points turning every 100 points.
std::unique_ptr<CAM_tool_path> helper_path(std::int64_t events) {
  auto path = std::make_unique<CAM_tool_path>();
  auto add = [&](int code, host::geom::Vec3 point) {
    PATH_event_s e;
    e.kind = PATH_EVENT_HELPER;
    e.number = code;
    e.end = point;
    path->append(e);
  };
  add(ZQS::Cam::InspHelperStart, {});
  for (std::int64_t i = 0; i < events; ++i) {
    const double leg = static_cast<double>(i / 100);
    const double along = static_cast<double>(i % 100);
    add(ZQS::Cam::InspHelperPoint, (i / 100) % 2 ? host::geom::Vec3{leg, along, 0} : host::geom::Vec3{along, leg, 0});
  }
  add(ZQS::Cam::InspHelperEnd, {});
  return path;
}

void BM_HelperCurveWalk(benchmark::State& state) {
  InspSession s;
  OPR_set_tool_path(s.o.extract, helper_path(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    DSS_TEMP_erase_temp_display();
    state.ResumeTiming();
    InspOntItem::ShowHelperCurvePointsFromEvents(s.o.extract, true, 0.5, 6);
  }
  state.SetLabel("time vs BM_PlainHelperPathWalk");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HelperCurveWalk)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oN);

// The reference of the walk: the same path's events read in the same order
// (their kind, number and point) and nothing drawn. 10^4 events lie within
// the processor's caches and 10^6 do not; where the walk grows as this loop
// does (the summary's "time vs" ratio stays flat), the growth is the
// memory's.
void BM_PlainHelperPathWalk(benchmark::State& state) {
  InspSession s;
  OPR_set_tool_path(s.o.extract, helper_path(state.range(0)));
  const CAM_tool_path* path = OPR_ask_tool_path(s.o.extract);
  for (auto _ : state) {
    double sum = 0.0;
    for (const PATH_event_s* event = path->first(); event; event = CAM_tool_path::next(event))
      if (event->kind == PATH_EVENT_HELPER && event->number == ZQS::Cam::InspHelperPoint) sum += event->end.x;
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainHelperPathWalk)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oN);

}  // namespace
