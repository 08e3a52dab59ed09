// Listing and replaying a tool path, as the navigator's list and replay
// commands do: the core writes the path's lines into the temporary file and
// the file is read back line by line into the listing window; a replay
// draws each motion. Time and heap per event should stay the same from
// 10^5 to 10^6 events, and a path of 10^7 events lists and replays without
// the listing holding a second copy of it or the display a record of every
// motion: what listing and replaying hold beyond the path (the listing
// window's text, the display's newest records) stays well under 1 GB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench_sizes.hpp"
#include "host/cam/toolpath.hpp"
#include "host/geom/display.hpp"
#include "host/ring.hpp"
#include "host/toolkit/listing.hpp"
#include "navigator/ui_setup_toolpath.hpp"
#include "navigator_bench.hpp"
#include "platform/ring.hpp"
#include "toolpath_bench.hpp"

namespace {

using navigator_bench::Navigator;

// A small setup whose first operation holds a path of `events` events.
class PathOwner {
 public:
  explicit PathOwner(std::int64_t events) : nav_(shape()), ring_(RING_create_private(__FILE__, __LINE__)) {
    PARAM* operation = nav_.objects.operations.front();
    OPR_set_tool_path(operation, toolpath_bench::make_path(events));
    RING_append(ring_.get(), RING_KIND_OBJECT, operation);
  }
  RING_header_s* ring() const { return ring_.get(); }

  void list() {
    host::clear_listing();
    UI_SETUP_list_path_record_s record{ring_.get()};
    UI_SETUP_list_tool_path_cb(0, &record, nullptr);
    benchmark::DoNotOptimize(host::listing_line_count());
  }
  void replay() {
    host::geom::clear_display_log();
    UI_SETUP_replay_objects(ring_.get());
    benchmark::DoNotOptimize(host::geom::display_log_records());
  }

 private:
  static host::testing::SizedSetupShape shape() {
    host::testing::SizedSetupShape s;
    s.operations = 10;
    return s;
  }
  Navigator nav_;
  platform::RingPtr ring_;
};

void BM_ListToolPath(benchmark::State& state) {
  const bench_heap::PeakGrowth heap;
  PathOwner owner(state.range(0));
  owner.list();  // once before timing: the listing window has grown to the listing's size
  for (auto _ : state) owner.list();
  toolpath_bench::report_events(state, static_cast<std::size_t>(state.range(0)), heap);
}
BENCHMARK(BM_ListToolPath)->Apply(toolpath_bench::event_sizes);

void BM_ReplayToolPath(benchmark::State& state) {
  const bench_heap::PeakGrowth heap;
  PathOwner owner(state.range(0));
  owner.replay();  // once before timing: the display's record has grown to the replay's size
  for (auto _ : state) owner.replay();
  toolpath_bench::report_events(state, static_cast<std::size_t>(state.range(0)), heap);
}
BENCHMARK(BM_ReplayToolPath)->Apply(toolpath_bench::event_sizes);

// 10^7 events listed and replayed once: the heap per event (the path, the
// listing window's lines, the display's records), and what listing and
// replaying hold beyond the path: heap per event and resident memory (the
// growth of the process's resident high-water mark over the path's).
void BM_ListAndReplayTenMillionEvents(benchmark::State& state) {
  const bench_heap::PeakGrowth heap;
  const std::size_t before_path = bench_heap::live_bytes();
  PathOwner owner(state.range(0));
  const std::size_t path_bytes = bench_heap::live_bytes() - before_path;
  std::size_t beyond = 0, resident = 0;
  for (auto _ : state) {
    const bench_heap::PeakGrowth work;
    const bench_heap::PeakResident peak;
    const std::size_t with_path = peak.bytes();
    owner.list();
    owner.replay();
    beyond = work.bytes();
    resident = peak.bytes() > with_path ? peak.bytes() - with_path : 0;
  }
  const double events = static_cast<double>(state.range(0));
  toolpath_bench::report_events(state, static_cast<std::size_t>(state.range(0)), heap);
  state.counters["path_bytes_per_event"] = static_cast<double>(path_bytes) / events;
  state.counters["list_replay_bytes_per_event"] = static_cast<double>(beyond) / events;
  state.counters["list_replay_resident_mb"] = static_cast<double>(resident) / (1024.0 * 1024.0);
}
// A full run's size only (scripts/run-bench --full).
[[maybe_unused]] const bool g_ten_million_registered =
    bench_sizes::full_run() && benchmark::RegisterBenchmark("BM_ListAndReplayTenMillionEvents",
                                                            BM_ListAndReplayTenMillionEvents)
                                   ->Arg(10000000)
                                   ->ArgName("events")
                                   ->Iterations(1)
                                   ->Unit(benchmark::kMillisecond);

}  // namespace
