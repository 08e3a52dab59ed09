// The boundary manager's boundaries copied for their CAM data at a user's
// size (100 boundaries of 1,000 members) and ten times the members: one
// pass over the boundaries and their members, so the copy grows linearly.
#include <benchmark/benchmark.h>

#include "geometry/ui_gm_bndml_cam_data.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/context.hpp"
#include "host/pool.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_boundary.hpp"

namespace {

void BM_CopyBndmlList(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int members = static_cast<int>(state.range(0));
  host::testing::PartGeometryPtr geometry = host::testing::make_sized_part_geometry(100, members, 100);
  for (auto _ : state) {
    CMEM_pool_s* pool = CMEM_private_create_pool("bench bndml copy", 1024);
    RING_header_s* list = UI_GM_copy_bndml_list(pool, geometry.get(), 3003);
    benchmark::DoNotOptimize(list);
    GM_delete_list_boundaries(list);
    CMEM_private_delete_pool(pool);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CopyBndmlList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
