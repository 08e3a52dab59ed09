// Edit Member at a user's size (1,000 members) and ten times it: a pick
// measures every member once for the nearest, so it grows with the members;
// moving the start point of a closed boundary splits one member and re-roots
// the ring, one pass over the members.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "boundary/cui_bndml_member.hpp"
#include "boundary/cui_bndml_stpt.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_boundary.hpp"

namespace {

// The middle of member `i` of make_sized_classic_boundary's polygon of `n`.
void member_middle(int i, int n, double* x, double* y) {
  const double step = 2 * std::numbers::pi / n;
  *x = 50 * (std::cos(i * step) + std::cos((i + 1) * step));
  *y = 50 * (std::sin(i * step) + std::sin((i + 1) * step));
}

void BM_EditMemberPick(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int members = static_cast<int>(state.range(0));
  host::testing::PartGeometryPtr geometry(BND_classic_create_part_geometry());
  auto boundary = host::testing::make_sized_classic_boundary(members);
  CUI_BNDML_edit_context_s ctx;
  ctx.part_geometry = geometry.get();
  ctx.boundary = boundary.get();
  double x = 0, y = 0;
  member_middle(members - 1, members, &x, &y);
  for (auto _ : state) {
    ui.point(x, y, 0).ok();
    benchmark::DoNotOptimize(cui_bndml_edit_member_dialog(&ctx));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EditMemberPick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ModifyStartPoint(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int members = static_cast<int>(state.range(0));
  host::testing::PartGeometryPtr geometry(BND_classic_create_part_geometry());
  // Each pass works on a fresh boundary, made and dropped outside the timing
  // (dropping a boundary is not part of the modification).
  decltype(host::testing::make_sized_classic_boundary(members)) boundary;
  for (auto _ : state) {
    state.PauseTiming();
    boundary = host::testing::make_sized_classic_boundary(members);
    RING_node_s* member = boundary->last;
    state.ResumeTiming();
    ui.set("@2", "50").ok();
    benchmark::DoNotOptimize(cui_bndml_modify_start_end_point(geometry.get(), boundary.get(), &member, 1, 1, 1, 0));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ModifyStartPoint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
