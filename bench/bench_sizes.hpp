// The sizes a benchmark runs at: every run measures each family at sizes a
// decade or more apart (so that scripts/run-bench can print its growth per
// decade) and fits in about ten minutes; the largest sizes, which take
// minutes of their own, run only in a full run (scripts/run-bench --full,
// which sets CAMUI_BENCH_FULL=1).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace bench_sizes {

inline bool full_run() {
  const char* full = std::getenv("CAMUI_BENCH_FULL");
  return full && std::strcmp(full, "1") == 0;
}

// Adds the sizes to a benchmark in a full run only:
//   BENCHMARK(BM_X)->Arg(10000)->Arg(100000)->Apply(bench_sizes::full_only<1000000>);
template <std::int64_t... Sizes>
void full_only(benchmark::internal::Benchmark* b) {
  if (full_run()) (b->Arg(Sizes), ...);
}

}  // namespace bench_sizes
