// The machining-data editor at a real library's size and at ten times it:
// importing a text file of N lines into a library of N records (references
// checked through the store's index, duplicates through the import's index
// of each group, about five records a group), and a file of 10^3, 10^4 and
// 10^5 lines all of one group; filling and
// numerically sorting a table of 10^4 rows by each of its columns; and
// Apply, which stores all six libraries with N machining-data records.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_sizes.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/session.hpp"
#include "host/context.hpp"
#include "host/file.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "mcd_bench.hpp"
#include "host/toolkit/treelist.hpp"
#include "sample_libraries.hpp"
#include "tools/ui_mcd_editor.hpp"
#include "tools/ui_mcd_import.hpp"
#include "tools/ui_mcd_store.hpp"

namespace {

// The six libraries with `records` machining-data records, five to a group.
std::filesystem::path mcd_bench_libraries(int records) {
  const std::filesystem::path dir = host::make_private_directory("mcd-import-bench-");
  std::string data = "#CLASS M\nFORMAT libref optype ptmtl tlmtl";
  for (const char* keyword : UI_MCD_kRealKeywords) data += std::string(" ") + keyword;
  data += "\n";
  for (int r = 0; r < records; ++r) {
    data += "DATA|THSO_" + std::to_string(100000 + r) + "|C" + std::to_string(r / 5) + "|P|T";
    for (int k = 0; k < UI_MCD_kReals; ++k) data += "|" + std::to_string(1 + (r % 5) + k);
    data += "\n";
  }
  host::testing::use_data_libraries(
      dir, {data + "#END_DATA\n",
            "#CLASS C\nFORMAT libref name mode description\nDATA | C0 | CUT | MILL | c\n#END_DATA\n",
            "#CLASS T\nFORMAT matno matnam matdesc\nDATA | T | TOOL | t\n#END_DATA\n",
            "#CLASS P\nFORMAT libref matcode matname partmat hardness\nDATA | P | C | P | p | 1\n#END_DATA\n",
            "#CLASS X\nFORMAT libref rigidity\nDATA | MILL | 1\n#END_DATA\n",
            "#CLASS Y\nFORMAT libref depthinch\n#END_DATA\n"});
  return dir;
}

// Imports the file into a store loaded afresh from the libraries, once per
// iteration (the loading and the store's end are not timed); with `stored`
// given, the store must hold that many records afterwards.
void mcd_bench_import(benchmark::State& state, const std::filesystem::path& dir, const std::string& text,
                      std::optional<std::size_t> stored = std::nullopt) {
  const std::filesystem::path csv = dir / "import.csv";
  std::ofstream(csv, std::ios::binary) << text;
  for (auto _ : state) {
    state.PauseTiming();
    ui_mcd_create_store();
    if (!ui_mcd_load_all()) state.SkipWithError("the libraries did not load");
    host::clear_listing();
    state.ResumeTiming();
    benchmark::DoNotOptimize(ui_mcd_import_text_path(csv.string()));
    state.PauseTiming();
    if (stored && ui_mcd_group_record_count() != *stored)
      state.SkipWithError("the import stored another number of records");
    ui_mcd_delete_store();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  std::filesystem::remove_all(dir);
}

void BM_McdTextImport(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const mcd_bench::Host bench_host;
  // Every line under a taken or a new reference, in the group of a library
  // record; half of them duplicate a record, half are new sizes.
  std::string text = "# imported machining data\n";
  for (int r = 0; r < lines; ++r) {
    text += (r % 2 ? "THSO_" + std::to_string(100000 + r) : std::string()) + ",C" + std::to_string(r / 5) + ",P,T,";
    text += std::to_string(1 + (r % 5) + (r % 2 ? 0 : 50)) + ",," + std::to_string(3 + (r % 5)) +
            ",,0.1,,0.2,,300,,0.002,,100,50,80,100,200,250,150\n";
  }
  mcd_bench_import(state, mcd_bench_libraries(lines), text);
}
BENCHMARK(BM_McdTextImport)->Arg(5000)->Arg(50000)->Apply(bench_sizes::full_only<500000>)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oN);

// A file of N lines all of one cut method and materials (a shop's file of
// one kind of work) into a library of a hundred records: the group grows to
// N / 2 records, and the duplicate rule must not look at all of them for
// each line. Half the lines are new sizes, half repeat a size of the file
// (the library's five records of the group are of other lengths).
void BM_McdTextImportOneGroup(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const mcd_bench::Host bench_host;
  std::string text = "# one group\n";
  for (int r = 0; r < lines; ++r) {
    const int size = r % 2 ? r - 1 : r;  // each odd line repeats the line before it
    text += ",C0,P,T," + std::to_string((1000 + size) / 1000.0) + ",," + std::to_string(50 + size % 3) +
            ",,0.1,,0.2,,300,,0.002,,100,50,80,100,200,250,150\n";
  }
  mcd_bench_import(state, mcd_bench_libraries(100), text, 100 + static_cast<std::size_t>(lines / 2));
}
BENCHMARK(BM_McdTextImportOneGroup)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

void BM_McdTableSort(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  // The cells' texts, made once: the editor has them in its records.
  std::vector<std::string> cells;
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= 13; ++column)
      cells.push_back(std::to_string(((row * 7919 + column * 104729) % 100003) / 7.0));
  for (auto _ : state) {
    ZQS::EASYTL_app* app = ZQS::EASYTL_appFactory::Create("Matching Records");
    app->AddColumn("Libref", 80);
    for (int column = 1; column <= 13; ++column) {
      app->AddColumn("Value", 75);
      TL_set_column_property(app->List(), column, TL_COLUMN_SORTABLE, 1);
      TL_set_column_numbers(app->List(), column, ui_mcd_cell_number, UI_MCD_kTolerance, nullptr);
    }
    for (int row = 1; row <= rows; ++row) {
      // As the editor fills its tables: each cell through its row.
      TL_item_s* item = app->AddRow(static_cast<std::uint32_t>(row), ("THSO_" + std::to_string(row)).c_str());
      for (int column = 1; column <= 13; ++column)
        TL_set_cell_text(app->List(), item, column, cells[static_cast<std::size_t>((row - 1) * 13 + column - 1)].c_str());
    }
    for (int column = 1; column <= 13; ++column) TL_sort_by_column(app->List(), column, column % 2 == 0);
    state.PauseTiming();
    app->Delete();
    state.ResumeTiming();
  }
  state.SetComplexityN(rows);
}
BENCHMARK(BM_McdTableSort)->Arg(1000)->Arg(10000)->Apply(bench_sizes::full_only<100000>)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oNLogN);

void BM_McdApply(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const mcd_bench::Host bench_host;
  const std::filesystem::path dir = mcd_bench_libraries(records);
  for (auto _ : state) {
    state.PauseTiming();
    ui_mcd_create_store();
    if (!ui_mcd_load_all()) state.SkipWithError("the libraries did not load");
    state.ResumeTiming();
    ui_mcd_store_all(false);
    state.PauseTiming();
    ui_mcd_delete_store();
    state.ResumeTiming();
  }
  state.SetComplexityN(records);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_McdApply)->Arg(5000)->Arg(50000)->Apply(bench_sizes::full_only<500000>)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oN);

}  // namespace
