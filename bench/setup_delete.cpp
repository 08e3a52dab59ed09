// Deleting many selected objects. The list of objects to delete leaves out
// every object that lies below another selected one; it is built with one
// look upwards per object (time k times the depth of the groups), never by
// comparing each object with each one listed before it (k squared).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "host/ring.hpp"
#include "navigator/ui_setup_objects.hpp"
#include "navigator_bench.hpp"

namespace {

using navigator_bench::Navigator;


// The first `count` operations, each before its program (the order in which
// a list that only looks back cannot leave them out), then their programs.
std::vector<PARAM*> operations_then_programs(const Navigator& nav, int count) {
  std::vector<PARAM*> objects(nav.objects.operations.begin(), nav.objects.operations.begin() + count);
  const std::unordered_set<const PARAM*> chosen(objects.begin(), objects.end());
  for (PARAM* program : nav.objects.programs) {
    const auto& members = CAM_ask_members(program);
    if (!members.empty() && chosen.contains(members.front())) objects.push_back(program);
  }
  return objects;
}

// k selected objects of a setup of 10,000 operations: the fit is over k.
void BM_SetupDeletionListOfTenThousand(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = 10000;
  Navigator nav(shape);
  const std::vector<PARAM*> objects = operations_then_programs(nav, static_cast<int>(state.range(0)));
  std::vector<std::uint32_t> tags(objects.size());
  int listed = 0;
  for (auto _ : state) {
    listed = UI_SETUP__deletion_list(objects.data(), static_cast<int>(objects.size()), tags.data());
    benchmark::DoNotOptimize(tags.data());
  }
  state.counters["selected"] = static_cast<double>(objects.size());
  state.counters["listed"] = listed;
  state.SetComplexityN(static_cast<std::int64_t>(objects.size()));
}

// The whole command: k operations spread over a setup of 10,000 selected in
// the program order view and deleted (a fresh setup for each run).
void BM_SetupDeleteOfTenThousand(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  host::testing::SizedSetupShape shape;
  shape.operations = 10000;
  for (auto _ : state) {
    state.PauseTiming();
    auto nav = std::make_unique<Navigator>(shape);
    nav->ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
    nav->ont->client_data = &nav->record;
    RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
    const std::size_t step = nav->objects.operations.size() / static_cast<std::size_t>(count);
    for (int k = 0; k < count; ++k)
      RING_append(ring, RING_KIND_OBJECT, nav->objects.operations[static_cast<std::size_t>(k) * step]);
    UI_ONT_select_nodes(nav->ont, ring, false);
    RING_delete(ring);
    state.ResumeTiming();
    if (UI_SETUP__edit_delete(nav->ont) != UI_SETUP_kDeleted) state.SkipWithError("the delete stopped");
    state.PauseTiming();
    nav.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}

BENCHMARK(BM_SetupDeletionListOfTenThousand)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->ArgName("operations")
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(BM_SetupDeleteOfTenThousand)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->ArgName("selected")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Complexity();

}  // namespace
