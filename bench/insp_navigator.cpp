// The inspection navigator at a large inspection program's size: building
// each of its three views over 1,000 to 10,000 inspection objects makes each
// row once, so it grows linearly. Deleting selected tolerances un-highlights
// them and finds their output operations with one name index for the whole
// selection; the output rows join the selection in one menu batch (the
// menubar reads the whole selection once, not once per row), and the setup
// removes the whole selection at once, compacting each group's member list
// once (removed one by one, each removal would move the members after it).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/insp_operations.hpp"
#include "host/ring.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/treelist.hpp"
#include "insp_bench.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_inspont_highlight.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_internal.hpp"

namespace {

using insp_bench::InspSession;

// The inspection navigator over the sample inspection setup, in the
// inspection application.
class InspNavigator {
 public:
  InspNavigator() {
    host::set_current_application(UI_APPLICATION_INSPECTION);
    session_.ui_setup = &s.sample.record();
    UI_ZID_art_session(&session_);
    app = ZQS::CamUI::InspOntFactory::Create(&s.setup);
    ont = app->Ask_UI_ONT();
    s.sample.record().ont = ont;
  }
  ~InspNavigator() {
    s.sample.record().ont = nullptr;
    OM_delete_object(app);
    UI_ZID_art_session(nullptr);
  }
  InspNavigator(const InspNavigator&) = delete;
  InspNavigator& operator=(const InspNavigator&) = delete;

  InspSession s;
  ZQS::UI_ONT_app* app = nullptr;
  UI_ONT_s* ont = nullptr;

 private:
  UI_ZID_arssion_s session_{};
};

// The three views of the inspection navigator: Program Order, Inspection
// Method and Machine.
void BM_InspNavigatorBuildView(benchmark::State& state, UI_ONT_tree_mode_t view) {
  InspNavigator nav;
  // Four objects per tolerance: two features, the tolerance, its output.
  insp_bench::tolerances(nav.s, static_cast<int>(state.range(0)) / 4, true);
  UI_ONT_reset_setup(nav.ont, &nav.s.setup);
  TL_tree_list* list = nav.app->AskTreeList(view);
  PARAM* root = nav.s.setup.root(view);
  nav.ont->view = view;
  for (auto _ : state) {
    state.PauseTiming();
    if (TL_item_s* first = TL_ask_first_item(list)) TL_delete_item(list, first);
    state.ResumeTiming();
    UI_ONT__rebuild_view(nav.ont, root);
  }
  state.counters["rows"] = TL_ask_item_count(list);
  state.SetComplexityN(state.range(0));
}

void objects(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 2500, 5000, 10000}) b->Arg(n);
  b->ArgName("objects")->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK_CAPTURE(BM_InspNavigatorBuildView, program_order, UI_ONT_PROGRAM_ORDER_VIEW)->Apply(objects);
BENCHMARK_CAPTURE(BM_InspNavigatorBuildView, inspection_method, UI_ONT_MACHINING_METHOD_VIEW)->Apply(objects);
BENCHMARK_CAPTURE(BM_InspNavigatorBuildView, machine, UI_ONT_MACHINE_TOOL_VIEW)->Apply(objects);

// Delete on the rows of `count` selected tolerances: un-highlighting them,
// their output operations joining the selection, and the deletion itself.
// The tolerances are selected beforehand in one menu batch, as a selection
// gesture does.
void BM_InspNavigatorDeleteTolerances(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::size_t deleted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto nav = std::make_unique<InspNavigator>();
    const std::vector<ZQS::Cam::InspTolOp*> made = insp_bench::tolerances(nav->s, count, true);
    UI_ONT_reset_setup(nav->ont, &nav->s.setup);
    TL_tree_list* list = nav->app->AskTreeList(UI_ONT_PROGRAM_ORDER_VIEW);
    {
      const ZQS::CamUI::InspHighlightLookups lookups(&nav->s.setup);
      UI_ONT_MenuBatch menu(nav->app);
      for (ZQS::Cam::InspTolOp* tolerance : made)
        TL_select_item(list, UI_ONT__ask_item(tolerance, list)->AskTLItem(), TL_SELECT_ADD);
      menu.Finish();
    }
    UI_ONT_s* ont = nav->ont;
    SETUP& setup = nav->s.setup;
    host::set_menubar_command(62482, [&](int) {
      std::unique_ptr<RING_header_s, void (*)(RING_header_s*)> selected(UI_ONT_ask_selected_nodes(ont), RING_delete);
      std::vector<PARAM*> objects;
      for (RING_node_s* node = selected ? selected->first : nullptr; node; node = node->next)
        objects.push_back(static_cast<PARAM*>(node->app_data));
      setup.remove(objects);
      deleted += objects.size();
      UI_ONT_refresh_all_trees(ont);
    });
    auto* item = static_cast<ZQS::CamUI::InspOntItem*>(UI_ONT__ask_item(made.front(), list));
    state.ResumeTiming();
    item->OnMenuCommand(list, item->AskTLItem(), 805, nullptr);
    state.PauseTiming();
    nav.reset();
    state.ResumeTiming();
  }
  state.counters["deleted"] = benchmark::Counter(static_cast<double>(deleted), benchmark::Counter::kAvgIterations);
  state.SetComplexityN(count);
}
BENCHMARK(BM_InspNavigatorDeleteTolerances)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->ArgName("tolerances")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity();

}  // namespace
