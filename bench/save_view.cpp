// Cost of Save View in a part full of earlier saves: the object's own views
// "<name>_VIEW<n>" (ten per layout) and layouts "<name>_LAY<n>" named as the
// item proposes them, up to 10^4 views and 10^3 layouts. The item proposes
// the first free layout name and the save names each view with the first
// free number: each candidate is one look-up in the part's name index, so
// the cost grows with the names stepped over (oN), never with a search of
// all names per candidate.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/ui_param.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/geom/layouts.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "param_dialog_run.hpp"
#include "param_items/ui_param_view_state.hpp"

namespace {

using ZQS::PARAM;

constexpr int kViewsPerLayout = 10;

void fill_part(const std::string& name, int layouts) {
  for (int n = 1; n <= layouts * kViewsPerLayout; ++n) host::geom::add_view(name + "_VIEW" + std::to_string(n));
  for (int n = 1; n <= layouts; ++n) host::geom::add_layout(name + "_LAY" + std::to_string(n), {}, false);
}

int run_save_view(PARAM* object) {
  CAM_item_id_s item{};
  UI_CSTD_set_item_id(&item, UI_PARAM_kSaveViewItem, "Save View");
  return param_dialog::run(object, &item, 1, "Save View", "Save the layout");
}

// The whole item: the proposal when the dialog opens, then the save of the
// current layout's four views and the layout under the proposed name. Each
// save is undone outside the timing so that every run meets the same part.
void BM_SaveView(benchmark::State& state) {
  const int layouts = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  PARAM object{"OP1", CAM_CLASS_PMOP_CV};
  fill_part(object.name(), layouts);
  const std::string proposed = "OP1_LAY" + std::to_string(layouts + 1);
  for (auto _ : state) {
    const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "bench");
    ui.press("Save Layout/Layer").cancel();
    benchmark::DoNotOptimize(run_save_view(&object));
    state.PauseTiming();
    if (object.ask_string(3105) != proposed) state.SkipWithError("the proposed layout was not saved");
    UNDO_ZQ_undo_to_mark(mark, nullptr);
    UNDO_ZQ_delete_mark(mark, nullptr);
    state.ResumeTiming();
  }
  state.SetComplexityN(layouts * (kViewsPerLayout + 1));
}

// The proposal alone, over the layouts.
void BM_ProposeLayoutName(benchmark::State& state) {
  const int layouts = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  host::ScopedHost host(ui);
  PARAM object{"OP1", CAM_CLASS_PMOP_CV};
  fill_part(object.name(), layouts);
  for (auto _ : state) benchmark::DoNotOptimize(UI_PARAM_propose_layout_name(object));
  state.SetComplexityN(layouts);
}

BENCHMARK(BM_ProposeLayoutName)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);
BENCHMARK(BM_SaveView)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

}  // namespace
