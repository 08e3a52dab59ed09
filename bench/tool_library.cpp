// Cost of converting an old tool database against a large library (tool
// references looked up by hash, holders found by their dimensions, merged
// lines placed without shifting, the converted copy and the tool database
// with its backup written all together: one more pass over the texts), of
// rewriting a large database, and of a
// library query with a two-key sort (each record evaluated once, then only
// the hits sorted, their keys read once).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/cam/library_db.hpp"
#include "host/file.hpp"
#include "tools/ui_tool_lib_convert.hpp"
#include "tools/ui_tool_lib_files.hpp"

namespace {

namespace fs = std::filesystem;

// A library of `holders` one-section holders (diameter i, height 50) and
// `librefs` tool references.
class BenchLibrary : public tool_lib::LibrarySource {
 public:
  BenchLibrary(int holders, int librefs) {
    for (int i = 0; i < holders; ++i) {
      std::string libref = "HLD001_" + std::to_string(100000 + i);
      records_.headers.push_back({libref, 1, 0, 1, 0.0, 0.0, 0.0, " ", 0});
      records_.sections.push_back({libref, 1, 10.0 + i, 50.0, 0.0, 0.0, 0});
    }
    for (int i = 0; i < librefs; ++i) librefs_.push_back("KNOWN_" + std::to_string(i));
  }
  std::vector<std::string> tool_librefs() override { return librefs_; }
  std::optional<std::string> class_by_type(int, int) override { return std::nullopt; }
  std::pair<int, int> class_type_and_subtype(const std::string&) override { return {1, 0}; }
  tool_lib::HolderRecords holders() override { return records_; }
  std::vector<tool_lib::TrackPoint> track_points() override { return {}; }
  void reload_holders() override {}
  void reload_track_points() override {}

 private:
  tool_lib::HolderRecords records_;
  std::vector<std::string> librefs_;
};

void write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string tool_database(int lines) {
  std::string text = "#CLASS MILLING\nFORMAT LIBRF T ST DIA HLDREF \n";
  for (int i = 0; i < lines; ++i)
    text += "DATA | LIB_" + std::to_string(1000000 + 2 * i) + " | 1 | 0 | 10.0 | HLD001_100000\n";
  return text + "#END_DATA\n";
}

// n old tools (a fifth of them known to the library, each on one of the
// library's holders) merged into a class of n/2 library tools.
void BM_ConvertToolDatabase(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path dir = host::make_private_directory("bench_tool_lib");
  fs::create_directories(dir / "lib");
  fs::create_directories(dir / "old");
  const std::string library_text = tool_database(n / 2);
  write(dir / "lib" / "segmented_tool_database.dat", "#CLASS STEP_DRILL\nFORMAT LIBRF\n#END_DATA\n");
  std::string old = "#CLASS MILLING\nFORMAT LIBRF T ST DIA HDIA HLEN HTAP\n";
  for (int i = 0; i < n; ++i) {
    std::string libref =
        i % 5 == 0 ? "KNOWN_" + std::to_string(i % 20000) : "OLD_" + std::to_string(7919LL * i % 1000003);
    old += "DATA | " + libref + " | 1 | 0 | 8.0 | " + std::to_string(10 + i % 5000) + ".0 | 50.0 | 0\n";
  }
  write(dir / "old" / "old_metric_tools.dat", old + "#END_DATA\n");
  BenchLibrary library(5000, 20000);
  tool_lib::ConvertRequest request;
  request.input = dir / "old" / "old_metric_tools.dat";
  request.output = dir / "old" / "old_metric_tools.dat_converted";
  request.library_dir = dir / "lib";
  for (auto _ : state) {
    state.PauseTiming();
    write(dir / "lib" / "tool_database.dat", library_text);
    state.ResumeTiming();
    benchmark::DoNotOptimize(tool_lib::convert_tool_database(request, library));
  }
  fs::remove_all(dir);
  state.SetComplexityN(n);
}
BENCHMARK(BM_ConvertToolDatabase)->RangeMultiplier(2)->Range(6250, 50000)->Complexity(benchmark::oNLogN);

// Rewriting an n-line database with every data line regenerated.
void BM_RewriteDatabase(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path dir = host::make_private_directory("bench_tool_lib_rewrite");
  write(dir / "tool_database.dat", tool_database(n));
  const std::vector<tool_lib::LibraryClass> classes =
      tool_lib::read_classes(tool_lib::read_lines(dir / "tool_database.dat"), "tool_database.dat");
  const tool_lib::RewriteHooks hooks = tool_lib::class_rewrite_hooks(classes, true);
  for (auto _ : state) tool_lib::rewrite_database(dir / "tool_database", hooks);
  fs::remove_all(dir);
  state.SetComplexityN(n);
}
BENCHMARK(BM_RewriteDatabase)->RangeMultiplier(2)->Range(6250, 50000)->Complexity(benchmark::oN);

// A query with a two-key sort over n tools of two classes; about a third
// of the tools are hits. Linear in the library plus sorting the hits:
// n log n at worst.
void BM_QueryWithSort(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ZQS::DBC dbc({{"TOOL", "", "", {"LIBRF", "Name", "Dia", "Flutes"}, {"Name", "Dia", "Flutes"}},
                {"MILLING", "TOOL", "", {}, {}},
                {"DRILLING", "TOOL", "", {}, {}}});
  std::vector<ZQS::DBC_record_s> records;
  records.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const long long spread = 7919LL * i % 1000003;
    records.push_back({i % 4 == 0 ? "DRILLING" : "MILLING",
                       {{"LIBRF", "TOOL_" + std::to_string(i)},
                        {"Name", "MILL_" + std::to_string(spread)},
                        {"Dia", std::to_string(1 + spread % 40) + ".5"},
                        {"Flutes", std::to_string(2 + i % 3)}}});
  }
  dbc.set_records(std::move(records));
  const ZQS::DBC_class_s* milling = dbc.find_class("TOOL;MILLING");
  std::size_t hits = 0;
  for (auto _ : state) {
    auto found = dbc.run_query(milling, "[Dia] >= 10 && [Dia] < 30 && ([Flutes] == 4 || [Name] &! \"x\")",
                               "Dia/a,Name/d,");
    hits = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetComplexityN(n);
}
BENCHMARK(BM_QueryWithSort)->RangeMultiplier(2)->Range(6250, 50000)->Complexity(benchmark::oNLogN);

}  // namespace
