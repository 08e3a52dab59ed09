// Menu availability for a large selection: the program root and 1,000
// objects inside it (every program group, the rest operations spread over
// the setup), as when the user selects them and opens a row's menu. What
// lies below a group is worked out once per call, so the cost grows with the
// setup's operations n plus the objects selected k; each fit is over n + k.
// Two forms: the menubar alone (after a selection) and with a row's menu
// (which also asks the lock and approval state of everything selected).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "host/ring.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "navigator_bench.hpp"

namespace {

using navigator_bench::Navigator;

constexpr int kOperations = 5000;
constexpr int kObjects = 1000;

// The program root, every program group and operations spread evenly over
// the setup, `count` objects besides the root.
class Selection {
 public:
  Selection(const Navigator& nav, int count) : ring_(RING_create_private(__FILE__, __LINE__)) {
    RING_append(ring_, RING_KIND_OBJECT, nav.setup.program_root());
    const std::vector<PARAM*>& programs = nav.objects.programs;
    const std::vector<PARAM*>& operations = nav.objects.operations;
    const std::size_t groups = std::min(programs.size(), static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < groups; ++k) RING_append(ring_, RING_KIND_OBJECT, programs[k]);
    const std::size_t rest = static_cast<std::size_t>(count) - groups;
    const std::size_t step = std::max<std::size_t>(operations.size() / std::max<std::size_t>(rest, 1), 1);
    for (std::size_t k = 0; k < rest && k * step < operations.size(); ++k)
      RING_append(ring_, RING_KIND_OBJECT, operations[k * step]);
  }
  ~Selection() { RING_delete(ring_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  RING_header_s* ring() const { return ring_; }

 private:
  RING_header_s* ring_;
};

// A row's menu with the entries whose answers need the whole selection:
// Lock, Approve, Unapprove, Optimize, Update Suppressed Status.
class RowMenu {
 public:
  TL_menu_entry_s* load() {
    top_[3].submenu = path_.data();
    TL_menu_load(path_.data(), &top_[4]);
    top_[4].submenu = object_.data();
    TL_menu_load(object_.data(), &top_[5]);
    ZQTL_load_and_translate_menu(top_.data());
    return top_.data();
  }

 private:
  static TL_menu_entry_s command(int id) { return {TL_MENU_COMMAND, 0, id, "", nullptr, nullptr}; }
  static TL_menu_entry_s submenu(int id) { return {TL_MENU_SUBMENU, 0, id, "", nullptr, nullptr}; }
  std::vector<TL_menu_entry_s> path_{command(303), command(312), command(311), command(310), TL_menu_entry_s{}};
  std::vector<TL_menu_entry_s> object_{command(908), command(912), command(907), command(901), TL_menu_entry_s{}};
  std::vector<TL_menu_entry_s> top_{command(200), command(800), command(804), submenu(120), submenu(110),
                                    command(902), TL_menu_entry_s{}};
};

void availability(benchmark::State& state, int operations, int objects, bool with_menu) {
  host::testing::SizedSetupShape shape;
  shape.operations = operations;
  Navigator nav(shape);
  Selection selection(nav, objects);
  RowMenu menu;
  for (auto _ : state) UI_ONT_hide_by_type(with_menu ? menu.load() : nullptr, selection.ring(), nullptr);
  state.counters["selected"] = RING_count(selection.ring());
  state.SetComplexityN(operations + objects);
}

// The root and 1,000 objects of setups of growing size.
void BM_AvailabilityRootAndThousandOf(benchmark::State& state) {
  availability(state, static_cast<int>(state.range(0)), kObjects, false);
}
void BM_AvailabilityRootAndThousandOfWithMenu(benchmark::State& state) {
  availability(state, static_cast<int>(state.range(0)), kObjects, true);
}
// The root and k objects of 5,000 operations.
void BM_AvailabilityRootAndKOfFiveThousand(benchmark::State& state) {
  availability(state, kOperations, static_cast<int>(state.range(0)), false);
}
void BM_AvailabilityRootAndKOfFiveThousandWithMenu(benchmark::State& state) {
  availability(state, kOperations, static_cast<int>(state.range(0)), true);
}

void over_setups(benchmark::internal::Benchmark* b) {
  for (int size : navigator_bench::kSizes) b->Arg(size);
  b->ArgName("operations")->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}
void over_selections(benchmark::internal::Benchmark* b) {
  for (int count : {250, 500, 1000, 2000, 4000}) b->Arg(count);
  b->ArgName("selected")->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_AvailabilityRootAndThousandOf)->Apply(over_setups);
BENCHMARK(BM_AvailabilityRootAndThousandOfWithMenu)->Apply(over_setups);
BENCHMARK(BM_AvailabilityRootAndKOfFiveThousand)->Apply(over_selections);
BENCHMARK(BM_AvailabilityRootAndKOfFiveThousandWithMenu)->Apply(over_selections);

}  // namespace
