// A full listing (ed40, expansion mode BOTH) of a CL source work file of n
// records: tool paths of a start, 98 motions and an end. Each record is read,
// classified and listed once, so time grows linearly with the records.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "host/cam/work_area.hpp"
#include "host/context.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "legacy/ui_clsf_list.hpp"

namespace {

// Appends `records` records to work file unit 1, numbered 10, 20, 30 and so on. The place in a
// path is i % 100, so a count divisible by 100 ends on a closed path: i = 250 gives
// "GOTO/250.5,1.25,-3" inside path P2, and i = 299 gives its END-OF-PATH.
void make_work_file(int records, ED_descriptor* descriptor, double position[2]) {
  const int unit = 1, kind = ED_KIND_CLSF;
  char name[ED_NAME_CHARS];
  std::memset(name, ' ', sizeof name);
  // The name field is filled with blanks first and gets no terminating zero; the 9 is the exact
  // length of the text.
  std::memcpy(name, "bench.cls", 9);
  int status = 0;
  ed01(&unit, name, &kind, &status);
  int opened = 0;
  ed02(&unit, descriptor, &opened);
  ed11(&unit, descriptor, &status);
  for (int i = 0; i < records; ++i) {
    const int in_path = i % 100;
    const std::string text = in_path == 0    ? "TOOL PATH/P" + std::to_string(i / 100) + ",TOOL,T1"
                             : in_path == 99 ? std::string("END-OF-PATH")
                                             : "GOTO/" + std::to_string(i) + ".5,1.25,-3";
    const int length = static_cast<int>(text.size());
    const double number = 10.0 * (i + 1);
    ed28(&unit, descriptor, position, text.data(), &length, &number, &status);
  }
  ed12(&unit, descriptor, &status);
}

void BM_ClsfFullListing(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  ED_descriptor descriptor{};
  double position[2] = {0.0, 10.0};
  make_work_file(static_cast<int>(state.range(0)), &descriptor, position);
  // ed40 takes no mode argument, so the expansion mode has to be set through mbtin before the
  // first pass.
  int first = LEGACY_EXPANSION_FIRST_BIT, width = LEGACY_EXPANSION_WIDTH, mode = CLSF_EXPAND_BOTH;
  mbtin(&first, &width, &mode);
  const int unit = 1, kind = ED_KIND_CLSF, page = 1;
  const double end = 0.0;
  for (auto _ : state) {
    // Emptied in each pass, so the line count read below is that of one listing and lines do not
    // pile up between passes.
    host::clear_listing();
    int status = 0, indentation = 0;
    g510(&status);
    ed40(&unit, &kind, &descriptor, position, &end, &page, &indentation);
    g511();
    benchmark::DoNotOptimize(host::listing_lines().size());
  }
  state.SetComplexityN(state.range(0));
}
// A fixed iteration count keeps the library from calling the function again with growing counts,
// which would rebuild the work file each time.
BENCHMARK(BM_ClsfFullListing)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
