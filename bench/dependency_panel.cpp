// The dependency panel of one program group whose operations are its
// children: filling it inserts one node per operation, each made, labelled
// and inserted in O(1), so the cost grows linearly with the program.
#include <benchmark/benchmark.h>

#include "host/toolkit/items.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/ui_ont_dependency.hpp"
#include "navigator/ui_ont_schema.hpp"
#include "navigator_bench.hpp"

namespace {

using navigator_bench::Navigator;

void BM_DependencyPanelOfOneProgram(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  shape.per_program = shape.operations;  // one program holds them all
  Navigator nav(shape);
  ZQS::UI_ONT_dependency_panel* panel = ZQS::UI_ONT_dependency_panelFactory::create(nav.app);
  TL_tree_list* list = ZQTL_create_tree_list(ZQTL_create_tree_manager(panel));
  DLG_cb_data_s cb;
  panel->AddDialog(list, &cb);
  PARAM* program = nav.objects.programs.front();
  for (auto _ : state) {
    panel->PopulateTree(program);
    state.PauseTiming();
    panel->Clear();  // the same object would be left alone
    state.ResumeTiming();
  }
  panel->PopulateTree(program);
  state.counters["rows"] = TL_ask_item_count(list);
  state.SetComplexityN(state.range(0));
  OM_delete_object(panel);
}

BENCHMARK(BM_DependencyPanelOfOneProgram)
    ->Arg(625)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->ArgName("operations")
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
