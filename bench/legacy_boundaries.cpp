// The boundary manager over a part of n classic boundaries: the next free
// "B" number walks the boundaries' name records once, and List writes one
// line per boundary, so both grow linearly with the boundaries.
#include <benchmark/benchmark.h>

#include <string>

#include "host/context.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "legacy/ui_um_boundary.hpp"

namespace {

void make_boundaries(int n) {
  for (int i = 1; i <= n; ++i) host::legacy::create_classic_boundary("B" + std::to_string(i));
}

void BM_NextBoundaryNumber(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  make_boundaries(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(UI_UM_next_boundary_number());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NextBoundaryNumber)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ListBoundaries(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  make_boundaries(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    host::clear_listing();
    um0170();
    benchmark::DoNotOptimize(host::listing_lines().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListBoundaries)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
