// Listing a sub-operation's buffered motions through the milling output
// chain into the listing window: every motion passes each filter once and
// becomes one or two lines, so time grows linearly with the motions
// (10,000 a large move list, 100,000 ten times that).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/cam/mf_chain.hpp"
#include "host/context.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/ring.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "toolpath/ui_path_subop_list.hpp"

namespace {

struct ListingRingDeleter {
  void operator()(RING_header_s* ring) const { RING_delete(ring); }
};

void BM_SubopMotionListing(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  globap().operation_type = 220;
  std::vector<MOTION_s> motions(static_cast<std::size_t>(count));
  std::unique_ptr<RING_header_s, ListingRingDeleter> ring(RING_create_private(__FILE__, __LINE__));
  SUBOP_motion_ring_s statuses;
  ring->record = &statuses;
  for (std::int64_t i = 0; i < count; ++i) {
    MOTION_s& m = motions[static_cast<std::size_t>(i)];
    m.end[0] = double(i % 100);
    m.end[1] = double(i / 100 % 100);
    if (i % 10 == 9) {
      m.shape = MOTION_shape_circular_ccw;
      m.radius = 3.0;
    }
    RING_append(ring.get(), RING_KIND_OBJECT, &m);
  }
  for (auto _ : state) {
    state.PauseTiming();
    host::clear_listing();
    host::cam::mf_chain_log().clear();
    state.ResumeTiming();
    UI_PATH_subop_list(ring.get(), ring->first, ring->last);
    benchmark::DoNotOptimize(host::listing_line_count());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SubopMotionListing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
