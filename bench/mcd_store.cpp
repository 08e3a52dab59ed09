// The machining-data library store at a real library's size: 5·10^4
// machining-data records (over 20 cut methods, 50 part materials and 10
// tool materials) read from the library file, grouped, the small libraries
// sorted, every reference looked up once, and all six libraries stored back
// into their files; and ten times the records. Groups are found through an
// index of their keys and references through an index over all groups.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_sizes.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/session.hpp"
#include "host/context.hpp"
#include "host/file.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "mcd_bench.hpp"
#include "sample_libraries.hpp"
#include "tools/ui_mcd_store.hpp"

namespace {

std::string numbered(const char* prefix, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%05d", prefix, n);
  return text;
}

void BM_MachiningDataStore(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const mcd_bench::Host bench_host;
  const std::filesystem::path dir = host::make_private_directory("mcd-bench-");
  std::string cuts = "#CLASS C\nFORMAT libref name mode description\n";
  for (int k = 1; k <= 20; ++k) cuts += "DATA | " + numbered("OPD0_", 21 - k) + " | CUT | MILL | Cut method\n";
  std::string tools = "#CLASS T\nFORMAT matno matnam matdesc\n";
  for (int k = 1; k <= 10; ++k) tools += "DATA | " + numbered("TMC0_", 11 - k) + " | TOOL | Tool material\n";
  std::string parts = "#CLASS P\nFORMAT libref matcode matname partmat hardness\n";
  for (int k = 1; k <= 50; ++k) parts += "DATA | " + numbered("MAT0_", 51 - k) + " | C | PART | Part material | 100\n";
  std::string data = "#SET approach_percent 100\n#CLASS M\nFORMAT libref optype ptmtl tlmtl";
  for (const char* keyword : UI_MCD_kRealKeywords) data += std::string(" ") + keyword;
  data += "\n";
  // Short values, so that ten times the records stay within what the host
  // reads of one file; the percentages come from the library's variable.
  for (int r = 0; r < records; ++r) {
    data += "DATA|THSO_" + std::to_string(100000 + r) + "|" + numbered("OPD0_", 1 + r % 20) + "|" +
            numbered("MAT0_", 1 + (r / 20) % 50) + "|" + numbered("TMC0_", 1 + (r / 1000) % 10);
    for (int k = 0; k < UI_MCD_kReals; ++k) data += "|" + std::to_string((r + k) % 97);
    data += "\n";
  }
  host::testing::use_data_libraries(dir, {data + "#END_DATA\n", cuts + "#END_DATA\n", tools + "#END_DATA\n",
                                          parts + "#END_DATA\n",
                                          "#CLASS X\nFORMAT libref rigidity\nDATA | MILL | 1\n#END_DATA\n",
                                          "#CLASS Y\nFORMAT libref depthinch\n#END_DATA\n"});
  for (auto _ : state) {
    ui_mcd_create_store();
    if (!ui_mcd_load_all()) state.SkipWithError("the libraries did not load");
    int unique = 0;
    for (const UI_MCD_group_s* group : ui_mcd_store()->groups)
      for (const UI_MCD_record_s* record : group->records) unique += ui_mcd_libref_unique(record->libref, 0);
    benchmark::DoNotOptimize(unique);
    benchmark::DoNotOptimize(ui_mcd_new_libref(0));
    ui_mcd_store_all(true);
    ui_mcd_delete_store();
  }
  state.SetComplexityN(records);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MachiningDataStore)->Arg(5000)->Arg(50000)->Apply(bench_sizes::full_only<500000>)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oNLogN);

}  // namespace
