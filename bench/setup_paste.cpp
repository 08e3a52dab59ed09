// Cutting a tenth of a program's operations and pasting them into another
// program group. The paste checks each object once (acceptance, covered
// objects in one pass), and the order check of divided operations collects
// the program order once per paste and then looks positions up, so the
// paste grows linearly with the objects pasted and the size of the setup,
// not with their product.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/cam/path.hpp"
#include "host/cam/undo.hpp"
#include "host/ring.hpp"
#include "navigator/ui_setup_clipboard.hpp"
#include "navigator_bench.hpp"

namespace {

using navigator_bench::Navigator;

constexpr int kPasteAfter = 77;   // the paste's reason for "after the selected object"

void select_objects(UI_ONT_s* ont, const std::vector<PARAM*>& objects) {
  RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
  for (PARAM* object : objects) RING_append(ring, RING_KIND_OBJECT, object);
  UI_ONT_select_nodes(ont, ring, false);
  RING_delete(ring);
}

// Operations count = state.range(0); a tenth of them (500 of 5,000) is cut
// from the programs and pasted into the last program. Every fifth pasted
// operation is a divide parent followed by its divided operation, so that
// the order check runs on each paste.
void BM_CutAndPasteTenthOfProgram(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = static_cast<int>(state.range(0));
  Navigator nav(shape);
  UI_ONT_s* ont = nav.ont;
  ont->client_data = &nav.record;
  ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
  const std::vector<PARAM*>& operations = nav.objects.operations;
  std::vector<PARAM*> moved;
  const std::size_t count = operations.size() / 10;
  for (std::size_t k = 0; k < count; ++k) moved.push_back(operations[k * 10]);
  for (std::size_t k = 0; k + 1 < moved.size(); k += 5) OPR_set_divided(moved[k], {moved[k + 1]});
  PARAM* target = nav.objects.programs.back();

  for (auto _ : state) {
    state.PauseTiming();
    select_objects(ont, moved);
    state.ResumeTiming();
    ont->reason = UI_ONT_CB_CUT;
    UI_SETUP__edit_cut(ont);
    state.PauseTiming();
    UI_ONT_select_single_node(ont, target);
    state.ResumeTiming();
    ont->reason = UI_ONT_REASON_PASTE;
    UI_SETUP__edit_paste(ont);
    state.PauseTiming();
    if (CAM_ask_members(target).size() < moved.size()) state.SkipWithError("the operations were not pasted");
    UNDO_ZQ_delete_all_marks();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.counters["pasted"] = static_cast<double>(moved.size());
}
BENCHMARK(BM_CutAndPasteTenthOfProgram)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// 500 operations cut from a second program and pasted into the middle of a
// program of n operations (state.range(0)), n from 1,250 to 10,000: the
// paste and the refresh after it grow with n + 500, not with 500 · n.
void BM_Paste500IntoLargeProgram(benchmark::State& state) {
  constexpr int kPasted = 500;
  host::testing::SizedSetupShape shape;
  const int program_size = static_cast<int>(state.range(0));
  shape.operations = program_size + kPasted;
  shape.per_program = program_size;
  Navigator nav(shape);
  UI_ONT_s* ont = nav.ont;
  ont->client_data = &nav.record;
  ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
  const std::vector<PARAM*>& operations = nav.objects.operations;
  const std::vector<PARAM*> pasted(operations.end() - kPasted, operations.end());
  PARAM* reference = operations[static_cast<std::size_t>(program_size / 2)];

  for (auto _ : state) {
    state.PauseTiming();
    const UNDO_mark_t round = UNDO_set_mark("benchmark round");
    select_objects(ont, pasted);
    ont->reason = UI_ONT_CB_CUT;
    UI_SETUP__edit_cut(ont);
    UI_ONT_select_single_node(ont, reference);
    ont->reason = kPasteAfter;
    state.ResumeTiming();
    UI_SETUP__edit_paste(ont);
    state.PauseTiming();
    if (CAM_ask_parent_in_view(pasted.front(), UI_ONT_PROGRAM_ORDER_VIEW) != nav.objects.programs.front()) {
      state.SkipWithError("the operations were not pasted");
      break;
    }
    // Back where they came from, for the next round.
    UNDO_undo_to_mark(round);
    UNDO_ZQ_delete_all_marks();
    UI_ONT_refresh_all_trees(ont);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Paste500IntoLargeProgram)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
