// Cost of the toolkit's tree-list rows at a navigator's size: every per-row
// operation is O(1), so building and updating n rows grows linearly; so
// does filling a dialog's keyed list (each row found by its key to write
// its cells).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/context.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "host/toolkit/treelist.hpp"

namespace {

constexpr int kColumns = 10;
constexpr int kGroupSize = 50;

// A view's list: its columns, and programs of 50 operations each.
TL_tree_list* make_list(ZQTL_tree_manager_s* manager) {
  TL_tree_list* list = ZQTL_create_tree_list(manager);
  for (int c = 0; c < kColumns; ++c) TL_insert_column(list, c - 1, ("Column " + std::to_string(c)).c_str(), c, 90);
  return list;
}

std::vector<TL_item_s*> insert_rows(TL_tree_list* list, int n) {
  std::vector<TL_item_s*> rows;
  rows.reserve(n);
  TL_item_s* group = nullptr;
  for (int i = 0; i < n; ++i) {
    if (i % kGroupSize == 0) group = TL_insert_item(list, TL_ITEM_ROOT, TL_ITEM_LAST, "PROGRAM", nullptr);
    const std::string name = "OPERATION_" + std::to_string(i);
    TL_item_s* row = TL_insert_item(list, group, TL_ITEM_LAST, name.c_str(), nullptr);
    for (int c = 1; c < kColumns; ++c) TL_set_cell_text(list, row, c, "MILL_D12");
    TL_set_state_image(list, row, 10);
    rows.push_back(row);
  }
  return rows;
}

void BM_TreeListInsertRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  TL_tree_list* list = make_list(ZQTL_create_tree_manager(nullptr));
  for (auto _ : state) {
    benchmark::DoNotOptimize(insert_rows(list, n));
    TL_delete_all_items(list);
  }
  state.SetComplexityN(n);
}

// A refresh pass: every row's cells compared and one rewritten, its place
// asked, every fifth row selected, then the selection walked and cleared.
void BM_TreeListUpdateRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  TL_tree_list* list = make_list(ZQTL_create_tree_manager(nullptr));
  const std::vector<TL_item_s*> rows = insert_rows(list, n);
  int pass = 0;
  for (auto _ : state) {
    const std::string time = "00:0" + std::to_string(pass++ % 10) + ":00";
    long places = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (int c = 1; c < kColumns; ++c) benchmark::DoNotOptimize(TL_ask_cell_text(list, rows[i], c));
      TL_set_cell_text(list, rows[i], kColumns - 1, time.c_str());
      places += TL_ask_child_position(list, rows[i]);
      if (i % 5 == 0) TL_set_item_state(list, rows[i], TL_STATE_SELECTED, TL_STATE_SELECTED);
    }
    for (TL_item_s* r = TL_ask_first_selected_item(list); r;) {
      TL_item_s* next = TL_ask_next_selected_item(list, r);
      TL_set_item_state(list, r, 0, TL_STATE_SELECTED);
      r = next;
    }
    benchmark::DoNotOptimize(places);
  }
  state.SetComplexityN(n);
}

// A dialog's keyed list filled as the tool dialogs fill theirs: a row per
// key, unless one has it, then its cells written through the key.
void BM_EasyTreeListFillByKey(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  for (auto _ : state) {
    ZQS::EASYTL_app* app = ZQS::EASYTL_appFactory::Create("Rows");
    for (int c = 0; c < 5; ++c) app->AddColumn(("Column " + std::to_string(c)).c_str(), 90);
    for (int i = 0; i < n; ++i) {
      const auto key = static_cast<std::uint32_t>(i + 1);
      if (!app->FindRow(key)) app->AddRow(key, "ROW");
      for (int c = 1; c < 5; ++c) app->SetCellText(key, c, "12.5000");
    }
    benchmark::DoNotOptimize(app->RowCount());
    app->Delete();
  }
  state.SetComplexityN(n);
}

BENCHMARK(BM_TreeListInsertRows)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_TreeListUpdateRows)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_EasyTreeListFillByKey)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
