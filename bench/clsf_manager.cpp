// The CLSF Manager at a real user's size and at ten times it: cutting every
// fifth of n tool paths and pasting them back at the top (n = 5,000 and
// 50,000), refiltering n paths by a name pattern, replaying a CLSF of n
// motion records in four views (n = 10^5 and 10^6), and listing one path of
// n records beside a plain read of the same records.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "host/cam/cl_display.hpp"
#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/listing.hpp"
#include "host/pool.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "legacy/ui_clsf.hpp"
#include "legacy/ui_clsf_display.hpp"

namespace {

constexpr int kMgrBenchUnit = 1;

// A CLSF of `paths` tool paths of `moves` GOTO records each.
void make_clsf(int paths, int moves) {
  const int kind = ED_KIND_CLSF;
  char name[ED_NAME_CHARS];
  std::memset(name, ' ', sizeof name);
  std::memcpy(name, "bench.cls", 9);
  int status = 0;
  ed01(&kMgrBenchUnit, name, &kind, &status);
  ED_descriptor d{};
  int opened = 0;
  double position[2] = {0.0, 10.0};
  ed02(&kMgrBenchUnit, &d, &opened);
  ed11(&kMgrBenchUnit, &d, &status);
  double number = 0.0;
  // The number is raised before the insert and runs on across paths, so the first record gets 10.
  // Two paths of two moves make eight records, numbered 10 to 80.
  auto add = [&](const std::string& text) {
    const int length = static_cast<int>(text.size());
    number += 10.0;
    ed28(&kMgrBenchUnit, &d, position, text.data(), &length, &number, &status);
  };
  for (int p = 0; p < paths; ++p) {
    // Every seventh path, from P0 on, names no tool; the others cycle through T0 to T2. P7 has no
    // TOOL field and P8 gets T2.
    add("TOOL PATH/P" + std::to_string(p) + (p % 7 == 0 ? std::string() : ",TOOL,T" + std::to_string(p % 3)));
    for (int m = 0; m < moves; ++m) add("GOTO/" + std::to_string(m % 100) + ".5," + std::to_string(p % 50) + ",-3");
    add("END-OF-PATH");
  }
  ed12(&kMgrBenchUnit, &d, &status);
  ed03(&kMgrBenchUnit, &d, &status);
}

// The manager's record over the current CLSF, as the manager sets it up.
struct Manager {
  // The record comes from ui_clsf_manager and is not deleted here; the destructor gives back only
  // what was hung on it. The benchmarks declare a Manager after make_clsf, so that the CLSF
  // exists, and after the ScopedHost, so that it is destroyed while the host context still lives.
  UI_CLSF_manager_s* m = ui_clsf_manager();
  Manager() {
    ui_clsf_init_filters(m);
    // The pool comes first because the CLSF object and the cut list are created from it. The
    // current list is the same list as the paths, not a copy, and filtering comes last, once the
    // lists are in place.
    m->pool = CMEM_private_create_pool("bench manager", 0);
    m->clsf = CLSF_create_object(m->pool);
    m->paths = CLSF_ask_path_list(m->clsf);
    m->current_list = m->paths;
    m->cut_paths = SLIST_create(m->pool);
    ui_clsf_filter_paths(m);
  }
  ~Manager() {
    // The lists are released before the pool they were created with. The pointers are then cleared
    // because the record outlives this object and would otherwise keep dangling ones.
    ui_clsf_free_paths(m);
    SLIST_free(m->cut_paths);
    m->cut_paths = nullptr;
    CMEM_private_delete_pool(m->pool);
    m->pool = nullptr;
  }
};

void BM_ClsfManagerCutAndPasteBack(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int paths = static_cast<int>(state.range(0));
  make_clsf(paths, 2);
  Manager manager;
  UI_CLSF_manager_s* m = manager.m;
  for (auto _ : state) {
    int position = 0;
    // Selection goes by position in the list, not by name: positions 4, 9, 14 and so on are
    // selected, which makes 1,000 of 5,000 paths. The others are explicitly set to unselected, so
    // no earlier selection carries over.
    for (RING_node_s* n = SLIST_get_next(m->paths, nullptr); n; n = SLIST_get_next(m->paths, n))
      SLIST_set_is_selected(n, position++ % 5 == 4);
    ui_clsf_cut_paths(m);
    SLIST_clear_all_selected(m->paths);
    // Index 0 makes the top of the list the place to paste, since clearing the selection leaves no
    // selected path to go by.
    m->first_selected = 0;
    ui_clsf_paste_paths(m);
    benchmark::DoNotOptimize(m->paths->count);
  }
  state.counters["paths"] = paths;
  state.SetComplexityN(paths);
}
BENCHMARK(BM_ClsfManagerCutAndPasteBack)
    ->Arg(5000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void BM_ClsfManagerRefilter(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int paths = static_cast<int>(state.range(0));
  make_clsf(paths, 1);
  Manager manager;
  UI_CLSF_manager_s* m = manager.m;
  int round = 0;
  for (auto _ : state) {
    m->by_name = 1;
    // Alternating the patterns keeps a round from repeating the filter of the round before. The
    // first round uses "*9". Of 5,000 paths, 500 have names ending in 9 and 1,111 have names
    // beginning with P1.
    std::strcpy(m->name_pattern, round++ % 2 ? "P1*" : "*9");
    ui_clsf_apply_filter(m, -1);
    benchmark::DoNotOptimize(m->filtered_count);
  }
  state.SetComplexityN(paths);
}
BENCHMARK(BM_ClsfManagerRefilter)
    ->Arg(5000)
    ->Arg(50000)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ClsfReplayFourViews(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int records = static_cast<int>(state.range(0));
  // Each path has 998 moves plus its start and end, 1,000 records in all, so 100,000 records make
  // 100 paths. The division drops any remainder.
  make_clsf(records / 1000, 998);
  host::geom::set_screen_views({1, 2, 3, 4});
  host::geom::set_view_drawing_recording(false);
  for (auto _ : state) {
    // Cleared in each pass, so the count read below does not add up over passes.
    host::geom::clear_view_drawings();
    int result = 0;
    replay_clsf(&result);
    benchmark::DoNotOptimize(host::geom::view_drawing_count());
  }
  state.SetComplexityN(records);
}
BENCHMARK(BM_ClsfReplayFourViews)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One path of n records listed, and the same records read plainly (ed18).
void BM_ClsfListPath(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int records = static_cast<int>(state.range(0));
  // Two records are left for the path's start and end, so n = 100,000 writes 99,998 moves. The
  // plain read below builds the same file, which makes the two times comparable.
  make_clsf(1, records - 2);
  Manager manager;
  CLSF_TP_t* path = SLIST_path(SLIST_get_next(manager.m->paths, nullptr));
  for (auto _ : state) {
    host::clear_listing();
    benchmark::DoNotOptimize(UI_CLSF_list_path(manager.m->clsf, path));
  }
  state.SetComplexityN(records);
}
BENCHMARK(BM_ClsfListPath)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClsfPlainLineRead(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int records = static_cast<int>(state.range(0));
  make_clsf(1, records - 2);
  static char text[ED_TEXT_CHARS + 1];
  for (auto _ : state) {
    // The descriptor and position start afresh in each pass, so that a pass does not go on from
    // where the last one stopped.
    ED_descriptor d{};
    int kind = 0, status = 0, length = 0;
    double position[2] = {0.0, 10.0}, number = 0.0;
    const int size = ED_TEXT_CHARS;
    ed02(&kMgrBenchUnit, &d, &kind);
    ed06(&kMgrBenchUnit, &d, position);
    std::size_t total = 0;
    for (;;) {
      ed18(&kMgrBenchUnit, &d, position, text, &size, &length, &number, &status);
      // Only status 3 continues the loop. It is tested before the length is added, so the read
      // that ends the loop adds nothing to the total.
      if (status != 3) break;
      total += static_cast<std::size_t>(length);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(records);
}
BENCHMARK(BM_ClsfPlainLineRead)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
