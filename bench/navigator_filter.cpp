// Filtering and finding at a real user's size, over setups of 1,000 to
// 10,000 operations. The filter rebuilds the four views, asking the filter's
// predicate once for each object it meets; the find walks the visible view's
// tree once, each object before its members. Both grow linearly with the
// objects (10 times the objects should cost at most about 12 times the time);
// the find is set beside a plain walk over the same objects.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "host/ring.hpp"
#include "navigator_bench.hpp"

namespace {

using navigator_bench::Navigator;

// About one operation in ten: the names ending in 5.
constexpr const char* kOneInTen = "OPERATION_*5";

int rows_of_view(Navigator& nav, int view) { return TL_ask_item_count(nav.list(view)); }

// The filter switched on (the four views lose the rows of the operations it
// hides) and off again (untimed: the rows come back).
void BM_NavigatorFilterFourViews(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  Navigator nav(shape);
  ZQS::UI_ONT_app* app = nav.app;
  app->SetFilterByName(true);
  app->SetFilterNameStr(kOneInTen);
  const int all_rows = rows_of_view(nav, UI_ONT_PROGRAM_ORDER_VIEW);
  int filtered_rows = 0;
  for (auto _ : state) {
    app->SetFilterActivity(true);
    UI_ONT__apply_filter_to_tree(nav.ont);
    state.PauseTiming();
    filtered_rows = rows_of_view(nav, UI_ONT_PROGRAM_ORDER_VIEW);
    app->SetFilterActivity(false);
    UI_ONT__show_all_nodes(nav.ont);
    if (rows_of_view(nav, UI_ONT_PROGRAM_ORDER_VIEW) != all_rows) state.SkipWithError("the rows did not come back");
    state.ResumeTiming();
  }
  state.counters["rows"] = all_rows;
  state.counters["rows_filtered"] = filtered_rows;
  state.SetComplexityN(state.range(0));
}

// The search of the Find dialog over the Program Order view: a tenth of the
// operations match, or every object.
void BM_NavigatorFind(benchmark::State& state, const char* pattern) {
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  Navigator nav(shape);
  RING_header_s* matches = RING_create_in_pool_private(nav.app->AskMemPool(), __FILE__, __LINE__);
  int found = 0;
  for (auto _ : state) {
    while (matches->first) RING_disconnect_node(matches, matches->first);
    found = UI_ONT__find_matches(nav.ont, UI_ONT_PROGRAM_ORDER_VIEW, pattern, matches);
  }
  RING_delete(matches);
  state.SetLabel("time vs BM_PlainSetupWalk");
  state.counters["matches"] = found;
  state.counters["objects"] = rows_of_view(nav, UI_ONT_PROGRAM_ORDER_VIEW);
  state.SetComplexityN(state.range(0));
}

// The reference of the find: a plain walk over the same objects in the same
// order, reading of each what the find reads (its name and its member list)
// and doing nothing else. The objects lie scattered in memory; where the
// find's time grows as this walk's does (the summary's "time vs" ratio stays
// flat over the sizes), the growth is the memory's, not the find's.
void BM_PlainSetupWalk(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  Navigator nav(shape);
  std::size_t objects = 0;
  std::size_t name_bytes = 0;
  for (auto _ : state) {
    objects = name_bytes = 0;
    std::vector<PARAM*> pending;
    if (PARAM* root = CAM_ask_tree_root(UI_ONT_PROGRAM_ORDER_VIEW)) pending.push_back(root);
    while (!pending.empty()) {
      PARAM* object = pending.back();
      pending.pop_back();
      ++objects;
      name_bytes += object->name().size();
      const std::vector<PARAM*>& members = CAM_ask_members(object);
      for (auto it = members.rbegin(); it != members.rend(); ++it) pending.push_back(*it);
    }
    benchmark::DoNotOptimize(name_bytes);
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.SetComplexityN(state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : navigator_bench::kSizes) b->Arg(n);
  b->ArgName("operations")->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK(BM_NavigatorFilterFourViews)->Apply(sizes);
BENCHMARK_CAPTURE(BM_NavigatorFind, one_in_ten, kOneInTen)->Apply(sizes);
BENCHMARK_CAPTURE(BM_NavigatorFind, every_object, "*")->Apply(sizes);
BENCHMARK(BM_PlainSetupWalk)->Apply(sizes);

}  // namespace
