// Edit Member at a user's size (1,000 members) and ten times it: a pick
// measures every member once for the nearest, so it grows with the members;
// moving the start point of a closed boundary splits one member and re-roots
// the ring, one pass over the members.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "boundary/cui_bndml_member.hpp"
#include "boundary/cui_bndml_stpt.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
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
  // (dropping a boundary is not part of the modification). The curves the
  // dropped boundary's members were made on go with it: the part must not
  // grow with the passes, or each pass would look its members up in a part
  // of ever more curves and the time would grow with the passes run.
  decltype(host::testing::make_sized_classic_boundary(members)) boundary;
  const auto drop = [&boundary] {
    if (!boundary) return;
    for (const RING_node_s* n = boundary->first; n; n = n->next)
      if (const BND_classic_member_s* m = BND_classic_member(n); m && m->eid) host::geom::delete_entity(static_cast<tag_t>(m->eid));
    boundary.reset();
  };
  for (auto _ : state) {
    state.PauseTiming();
    drop();
    boundary = host::testing::make_sized_classic_boundary(members);
    RING_node_s* member = boundary->last;
    state.ResumeTiming();
    ui.set("@2", "50").ok();
    benchmark::DoNotOptimize(cui_bndml_modify_start_end_point(geometry.get(), boundary.get(), &member, 1, 1, 1, 0));
  }
  drop();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ModifyStartPoint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
