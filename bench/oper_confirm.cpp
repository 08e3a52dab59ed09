// The overwrite question before a generation of many operations: every
// operation of the ring is classified (imported, edited, locked), the asked
// ones are listed in one scrolled message list, and "Generate remaining"
// takes them out of the caller's ring before the cut patterns of the rest
// are checked. Classifying and pruning are one pass each, so time grows
// linearly with the ring (the fit reports it; nothing is asserted here).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/context.hpp"
#include "host/ring.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "operation/ui_oper_confirm.hpp"
#include "platform/ring.hpp"

namespace {

// One operation in five has an imported or edited path: 1,000 of 5,000.
constexpr int kAskedEvery = 5;

struct Operations {
  explicit Operations(int count) {
    objects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      objects.push_back(std::make_unique<ZQS::PARAM>("OP_" + std::to_string(i),
                                                     static_cast<std::uint16_t>(CAM_CLASS_MILL_OPER)));
      OPR_path_s& path = OPR_edit_path_state(objects.back().get());
      path.has_path = true;
      if (i % kAskedEvery == 0) (i / kAskedEvery % 2 == 0 ? path.imported : path.edited) = true;
    }
  }
  platform::RingPtr ring() const {
    platform::RingPtr out(RING_create_private(__FILE__, __LINE__));
    for (const auto& object : objects) RING_append(out.get(), RING_KIND_OBJECT, object.get());
    return out;
  }
  std::vector<std::unique_ptr<ZQS::PARAM>> objects;
};

void BM_OverwriteGenerateRemaining(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost context(ui);
  const int count = static_cast<int>(state.range(0));
  const Operations operations(count);
  const int remaining = count - (count + kAskedEvery - 1) / kAskedEvery;
  for (auto _ : state) {
    state.PauseTiming();
    platform::RingPtr ring = operations.ring();
    ui.answer("Generate remaining");
    state.ResumeTiming();
    const int answer = UI_OPER_confirm_edit_toolpath(ring.get(), UI_OPER_CONFIRM_TOOLPATH_GENERATE);
    state.PauseTiming();
    if (answer != UI_OPER_kGenerateRemaining || RING_count(ring.get()) != remaining)
      state.SkipWithError("the asked operations were not taken out of the ring");
    ring.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.counters["asked"] = static_cast<double>(count - remaining);
}
BENCHMARK(BM_OverwriteGenerateRemaining)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
