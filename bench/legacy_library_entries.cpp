// The library-entry menus over large parts: the tools-and-sets listing of n
// objects reads each name record once and writes one line for it (linear);
// paging through an entry of n members sorts the member records once and
// then shows n / 12 pages of at most 14 items (n log n, from the sort).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/library_entries.hpp"
#include "host/legacy/text.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "legacy/ui_um_members.hpp"
#include "platform/counted_text.hpp"

namespace {

void BM_ListToolsAndSets(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  host::geom::set_work_part("bench.prt");
  const int n = static_cast<int>(state.range(0));
  constexpr int kTypes[] = {110, 210, 260, 310, 450, 11};
  for (int i = 0; i < n; ++i) host::legacy::create_parameter_set("SET_" + std::to_string(i), kTypes[i % 6]);
  const int kind = UI_UM_KIND_SETS, zero = 0;
  for (auto _ : state) {
    host::clear_listing();
    UI_UM_list_tools_and_sets(&kind, &zero);
    benchmark::DoNotOptimize(host::listing_lines().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListToolsAndSets)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_PageThroughMembers(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  host::geom::set_work_part("bench.prt");
  const int n = static_cast<int>(state.range(0));
  std::vector<tag_t> tools;
  for (int i = n; i > 0; --i) tools.push_back(host::legacy::create_tool("T" + std::to_string(i), 1));
  const tag_t entry = host::legacy::create_library_entry("BIG", 1, tools);
  const C_MSG_PTR title = platform::counted("Remove Tool Member");
  const C_MSG_PTR subtitle = platform::counted("Choose Name");
  const int pages = (n - 13 + 11) / 12;
  for (auto _ : state) {
    for (int p = 0; p < pages; ++p) ui.entry("Next List");
    ui.cancel();
    std::string chosen;
    benchmark::DoNotOptimize(UI_UM_select_reference_set_member(&title, &subtitle, entry, UI_UM_KIND_TOOLS, &chosen));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PageThroughMembers)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
