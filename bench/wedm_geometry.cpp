// Wire-EDM geometry at a user's size and ten times it: keeping the custom
// boundary data in step with 1,000 (10,000) boundaries when the list is in
// step already, as after every edit (one comparison per boundary, no
// look-up or allocation per comparison), and offsetting and uniting a
// contour of 10,000 (100,000) segments of one length for the slug check
// (the polygon library's offset and union grow as n log n).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/cam/wire_edm_slug.hpp"
#include "host/context.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "platform/guards.hpp"
#include "wire_edm/ui_wedm_bnd_sync.hpp"

namespace {

// An operation's list of n boundaries with its custom data in step.
struct WedmSyncSetup {
  explicit WedmSyncSetup(int boundaries) {
    for (int i = 0; i < boundaries; ++i) GM_add_bnd_to_list(list, list->last, BND_create(BND_plane_s{}));
    UI_PARAM_wedm_sync_custom_bnd_list(list, &operation);  // the entries made once
  }
  ZQS::PARAM operation{"WEDM", CAM_CLASS_WEDM_EXT};
  platform::PoolGuard pool{"bench wedm sync"};
  RING_header_s* list = GM_create_list(pool.get(), GM_LIST_TYPE_6);
};

void BM_WedmSyncCustomData(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int boundaries = static_cast<int>(state.range(0));
  WedmSyncSetup setup(boundaries);
  for (auto _ : state) {
    UI_PARAM_wedm_sync_custom_bnd_list(setup.list, &setup.operation);
    if (ZQS::Cam::AskBndCustomData(&setup.operation)->ObjectCount() != boundaries) state.SkipWithError("out of step");
  }
  state.SetLabel("time vs BM_WedmSyncPlainWalk");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WedmSyncCustomData)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The reference for the sync: a plain loop reading what the sync must read
// of each boundary (its list node and item, the item's tag and ring) and of
// each entry (its object's item tag and ring), and nothing else. Its growth
// per decade is what the memory alone costs once 10,000 boundaries no longer
// fit the cache; the sync's time over it, flat across the sizes, says the
// sync adds no growth of its own.
void BM_WedmSyncPlainWalk(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int boundaries = static_cast<int>(state.range(0));
  WedmSyncSetup setup(boundaries);
  const ZQS::JAM::ObjectList* entries = ZQS::Cam::AskBndCustomData(&setup.operation)->AskList();
  for (auto _ : state) {
    std::uintptr_t sum = 0;
    for (const RING_node_s* n = setup.list->first; n; n = n->next)
      if (const GM_item_s* item = GM_ask_item(n)) sum += item->object + reinterpret_cast<std::uintptr_t>(item->sub_ring);
    for (std::uint32_t tag : entries->entries)
      if (const WEDM_bnd_object_s* o = WEDM_ask_bnd_object(tag)) sum += o->boundary + reinterpret_cast<std::uintptr_t>(o->ring);
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WedmSyncPlainWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_WedmSlugOffset(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int segments = static_cast<int>(state.range(0));
  platform::PoolGuard pool("bench wedm offset");
  // A closed round contour of n segments 0.1 long (ten times the segments:
  // a contour ten times as long, not ten times as dense).
  RING_header_s* chain = CHAIN_create_in_pool(pool.get(), CHAIN_header_s{});
  const double radius = segments * 0.1 / (2 * std::numbers::pi);
  for (int i = 0; i <= segments; ++i) {
    const double a = 2 * std::numbers::pi * (i % segments) / segments;
    const double p[3] = {radius * std::cos(a), radius * std::sin(a), 0};
    CHAIN_add_vertex(chain, p);
  }
  for (auto _ : state) {
    platform::PoolGuard scratch("bench wedm offset run");
    RING_header_s* offsets = RING_create_in_pool_private(scratch.get(), __FILE__, __LINE__);
    RING_header_s* united = RING_create_in_pool_private(scratch.get(), __FILE__, __LINE__);
    if (WE_chain_offset_general(chain, 0.5, 0, 2, offsets) < 1 || WE_chains_boolean(offsets, 0, nullptr, united) != 1)
      state.SkipWithError("no offset");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WedmSlugOffset)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

}  // namespace
