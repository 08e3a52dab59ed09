// Picks in Edit Radial Boundary among the 100 radial boundaries of a
// radial-cut drive method, at a user's size (1,000 members in all) and ten
// times it (10,000): each pick looks up the nearest member of every boundary
// and, when another boundary becomes current, draws them all again, so a
// pick grows with the members, never with their pairs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "boundary/ui_rcbnd.hpp"
#include "host/cam/radial_boundaries.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

constexpr int kRadialBenchBoundaries = 100;
constexpr int kRadialBenchPicks = 10;

// 100 open boundaries of lines of length 1 along x, one every 10 along y.
void radial_bench_boundaries(ZQS::DPMRC* dpm, CMEM_pool_s* pool, int members) {
  UI_RCBND_create_data_s d;
  UI_RCBND_init_create_data(&d, dpm, 0, 0, pool);
  const int per = members / kRadialBenchBoundaries;
  for (int b = 0; b < kRadialBenchBoundaries; ++b) {
    RCBND_s* rcbnd = ui_rcbnd_new_boundary(&d, NULL_TAG);
    for (int k = 0; k < per; ++k) {
      const tag_t line = host::geom::create_line({1.0 * k, 10.0 * b, 0}, {1.0 * (k + 1), 10.0 * b, 0},
                                                 "R" + std::to_string(b) + "_" + std::to_string(k));
      RCBND_add_member_from_pick(rcbnd, line, nullptr, nullptr, ui_rcbnd_member_added, &d);
    }
    double plane[12] = {};
    RCBND_finish(rcbnd, 1, 1, plane);
    DPMRC_append_rcnode(dpm, rcbnd);
  }
}

void BM_RadialPickAmongBoundaries(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int members = static_cast<int>(state.range(0));
  CMEM_pool_s* pool = CMEM_private_create_pool("radial benchmark", 4096);
  {
    ZQS::DPMRC dpm(pool);
    radial_bench_boundaries(&dpm, pool, members);
    const int per = members / kRadialBenchBoundaries;
    for (auto _ : state) {
      // Ten picks, each on another boundary, near the middle of its members.
      for (int p = 0; p < kRadialBenchPicks; ++p) {
        const int b = (p * 37 + 11) % kRadialBenchBoundaries;
        const int k = per / 2;
        ui.pick("R" + std::to_string(b) + "_" + std::to_string(k), k + 0.5, 10.0 * b, 0);
      }
      ui.cancel();
      if (ui_rcbnd_edit_boundaries(&dpm, pool) != -3) state.SkipWithError("Edit Radial Boundary did not end");
      host::geom::clear_display_log();
      host::cam::clear_radial_displays();
    }
  }
  CMEM_private_delete_pool(pool);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RadialPickAmongBoundaries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
