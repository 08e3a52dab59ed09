// The non-cutting moves of an operation whose six transfers hold n
// intermediate traverses each: every pair of the editor read and written
// back (each transfer once taking its own copy of the moves it used), then
// the whole information listing. Time grows linearly with the moves.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "events_output/ui_ncm_edit.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_noncutting_moves.hpp"

namespace {

void BM_NoncuttingMovesReadWriteList(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  ZQS::PARAM operation{"CAVITY", CAM_CLASS_MILL_OPER};
  const int traverses = static_cast<int>(state.range(0));
  HAND_s* master = host::testing::give_sized_noncutting_moves(&operation, traverses);
  std::vector<std::pair<int, int>> pairs = {{UI_NCM_CASE_INITIAL, UI_NCM_MOVE_FROM},
                                            {UI_NCM_CASE_INITIAL, UI_NCM_MOVE_APPROACH},
                                            {UI_NCM_CASE_INITIAL, UI_NCM_MOVE_ENGAGE},
                                            {UI_NCM_CASE_FINAL, UI_NCM_MOVE_GOHOME},
                                            {UI_NCM_CASE_FINAL, UI_NCM_MOVE_DEPARTURE},
                                            {UI_NCM_CASE_FINAL, UI_NCM_MOVE_RETRACT}};
  for (int c : {UI_NCM_CASE_CHECK, UI_NCM_CASE_LOCAL, UI_NCM_CASE_REPOSITION, UI_NCM_CASE_DEFAULT})
    for (int m : {UI_NCM_MOVE_DEPARTURE, UI_NCM_MOVE_APPROACH, UI_NCM_MOVE_ENGAGE, UI_NCM_MOVE_RETRACT})
      pairs.emplace_back(c, m);
  for (auto _ : state) {
    // Check uses Default again: writing its departure takes a copy of Default's moves.
    host::ncm::link(NCM_ask_trnsfr(master, NCM_TRNSFR_CHECK), NCM_ask_trnsfr(master, NCM_TRNSFR_DEFAULT),
                    HAND_STATUS_DEFAULT);
    for (const auto& [ncm_case, move] : pairs) {
      UI_NCM_dialog_s s;
      s.operation = &operation;
      s.master = master;
      s.ncm_case = ncm_case;
      s.move = move;
      ui_ncm_read_data(ncm_case, move, &s);
      if (move == UI_NCM_MOVE_DEPARTURE && ncm_case == UI_NCM_CASE_CHECK) s.transfer.status = UI_NCM_TRANSFER_MANUAL;
      benchmark::DoNotOptimize(ui_ncm_write_data(ncm_case, move, &s));
    }
    host::clear_listing();
    ui_ncm_list_information(&operation, master);
    benchmark::DoNotOptimize(host::listing_lines().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NoncuttingMovesReadWriteList)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
