// Cost of one pass of the custom-item dialog run: set up items, load, build
// the toolkit entries, show (the scripted user answers OK), store.
#include <benchmark/benchmark.h>

#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_dialog.hpp"

namespace {

void BM_DialogRunOnePass(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  sample::Model model;
  std::vector<CAM_item_id_s> list;
  for (int i = 0; i < items; ++i) {
    CAM_item_id_s entry{};
    UI_CSTD_set_item_id(&entry, i % 2 ? sample::kValue : sample::kToggle, "");
    list.push_back(entry);
  }
  for (auto _ : state) {
    sample::DialogFixture f;
    ui.ok();
    benchmark::DoNotOptimize(f.run(list));
  }
  state.SetComplexityN(items);
}

BENCHMARK(BM_DialogRunOnePass)->RangeMultiplier(2)->Range(25, 400)->Arg(400)->Complexity(benchmark::oN);

}  // namespace
