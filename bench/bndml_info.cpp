// Listing a classic boundary of n members: each member lists its lines and
// evaluates its curve at both ends, so time grows linearly with the members.
#include <benchmark/benchmark.h>

#include "debug/bndml_info.hpp"
#include "host/context.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_boundary.hpp"

namespace {

void BM_BoundaryListing(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  auto boundary = host::testing::make_sized_classic_boundary(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    host::clear_listing();
    BNDML_info(boundary.get(), 0);
    benchmark::DoNotOptimize(host::listing_lines().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BoundaryListing)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
