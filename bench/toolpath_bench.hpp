// What the tool-path benchmarks share: the path sizes the fits run over
// (10^5 to 10^6 events, a long finishing path of a large part), a path of
// straight cuts with a rapid now and then, and the heap counter reported
// per event (it stays flat when the cost per event does).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "heap_counter.hpp"
#include "host/cam/toolpath.hpp"

namespace toolpath_bench {

inline constexpr std::int64_t kEventSizes[] = {100000, 300000, 1000000};

inline void event_sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : kEventSizes) b->Arg(n);
  b->ArgName("events")->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// A path of `events` motions: straight cuts over a grid, one in fifty a rapid.
inline std::unique_ptr<CAM_tool_path> make_path(std::int64_t events) {
  auto path = std::make_unique<CAM_tool_path>();
  for (std::int64_t i = 0; i < events; ++i) {
    PATH_event_s motion;
    motion.motion_type = i % 50 == 0 ? PATH_MOTION_RAPID : PATH_MOTION_CUT;
    motion.end = {double(i % 1000), double(i / 1000), -1.0};
    path->append(motion);
  }
  return path;
}

// A rapid to (31 31 35), then `motions` cuts of 1 mm back and forth over x
// 31-68, y 31-48 of the sample block (rows of 38, 18 rows, then again); the
// height of cut k is z_of(k).
template <class ZOf>
std::unique_ptr<CAM_tool_path> make_serpentine_path(long motions, ZOf z_of) {
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s rapid;
  rapid.motion_type = PATH_MOTION_RAPID;
  rapid.end = {31, 31, 35};
  path->append(rapid);
  for (long k = 0; k < motions; ++k) {
    const long row = k / 38 % 18, column = k % 38;
    PATH_event_s cut;
    cut.motion_type = PATH_MOTION_CUT;
    cut.end = {row % 2 == 0 ? 31.0 + double(column) : 68.0 - double(column), 31.0 + double(row), z_of(k)};
    path->append(cut);
  }
  return path;
}

// The events and the most heap held at once per event, path included.
inline void report_events(benchmark::State& state, std::size_t events, const bench_heap::PeakGrowth& heap) {
  state.counters["events"] = static_cast<double>(events);
  state.counters["peak_bytes_per_event"] =
      static_cast<double>(heap.bytes()) / static_cast<double>(events > 0 ? events : 1);
  state.SetComplexityN(static_cast<std::int64_t>(events));
}

}  // namespace toolpath_bench
