// Walking and editing boundary members at a user's size and beyond: every
// member of one closed boundary stepped through with its corners committed
// and loaded (neighbours in constant time), every member's offset reset in
// the dialog, and a pick over a hundred boundaries, one pass over their
// members.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_dialogs.hpp"

namespace {

// A boundary of `count` short lines along x at height `y`, closed.
BND_boundary_s* line_boundary(int count, double y) {
  BND_boundary_s* b = BND_create(BND_plane_s{});
  const double at[3] = {0, 0, 0}, view[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < count; ++i) {
    const tag_t line = host::geom::create_line({double(i), y, 0}, {double(i + 1), y, 0});
    BND_add_item(b, line, at, view, nullptr, nullptr);
  }
  return b;
}

using host::testing::item_ids;

// A context holding the member stock and both corners, as the member run holds them.
struct MemberContext {
  MemberContext() : gm(UI_GM_create(pool)) {
    for (int k = 0; k < 3; ++k) {
      ids[k].id = kKinds[k];
      items[k].id = &ids[k];
    }
    gm->base.items = items;
    gm->base.item_count = 3;
    gm->working_corner->stock_corner.type = 3;
    gm->default_data_custom->stock_corner.control_on = 1;
  }
  ~MemberContext() { UI_GM_delete(pool, gm); }
  static constexpr int kKinds[3] = {UI_GM_MEMBER_STOCK, UI_GM_CORNER_1, UI_GM_CORNER_2};
  CMEM_pool_s* pool = CMEM_private_create_pool("bench member context", 1024);
  UI_GM_s* gm;
  CAM_item_id_s ids[3]{};
  UI_CSTD_custom_item_s items[3]{};
};

// Each step: the member left keeps its values (its corners reach its
// neighbours), the next is loaded. The redraw of the whole boundary that
// a step also asks for is the display's and is left out.
void BM_StepThroughMembersWithCorners(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int count = static_cast<int>(state.range(0));
  BND_boundary_s* b = line_boundary(count, 0.0);
  MemberContext context;
  UI_GM_s* gm = context.gm;
  auto walk = [&] {
    int steps = 0;
    RING_node_s* member = b->members->first;
    UI_GM_load_member_data(gm, b, member);
    do {
      gm->working_data->stock_on = 1;
      gm->working_data->stock = 0.1 * steps;
      UI_GM_commit_member_data(nullptr, gm, b, member);
      member = UI_GM_member_after(b, member);
      UI_GM_load_member_data(gm, b, member);
      ++steps;
    } while (member != b->members->first);
    return steps;
  };
  walk();  // every member holds its data already, as in a boundary edited before
  int steps = 0;
  for (auto _ : state) steps = walk();
  if (steps != count) state.SkipWithError("not every member reached once");
  state.SetComplexityN(count);
  BND_delete(b);
}
BENCHMARK(BM_StepThroughMembersWithCorners)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

// "Reset all Member Offset to" Tolerance with Keep Tangent Point, answered Yes, in the edit run.
void BM_ResetAllMemberOffsets(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int count = static_cast<int>(state.range(0));
  CMEM_pool_s* pool = CMEM_private_create_pool("bench reset", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
  BND_boundary_s* b = line_boundary(count, 0.0);
  GM_add_bnd_to_list(list, nullptr, b);
  std::vector<CAM_item_id_s> items = item_ids({1, 39});
  for (auto _ : state) {
    ui.set("Type", "Tolerance").set("kind:8#1", "Keep Tangent Point").press("Apply").answer("Yes").ok();
    UI_GM_edit_dialog(items.data(), 2, nullptr, 0, nullptr, UI_GM_FILTER_CURVE, list, 5, nullptr, nullptr, nullptr,
                      nullptr, "Boundaries");
  }
  GM_APP_ofs_s last{};
  if (!GM_APP_ask_offset_data_on_item(b->members->last, &last) || last.method != 3)
    state.SkipWithError("the last member was not reset");
  state.SetComplexityN(count);
  CMEM_private_delete_pool(pool);
}
BENCHMARK(BM_ResetAllMemberOffsets)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

// A pick over a hundred boundaries of `members` members each: the nearest boundary in one pass.
void BM_PickOverHundredBoundaries(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int members = static_cast<int>(state.range(0));
  CMEM_pool_s* pool = CMEM_private_create_pool("bench pick", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
  for (int k = 0; k < 100; ++k) GM_add_bnd_to_list(list, list->last, line_boundary(members, 10.0 * k));
  std::vector<CAM_item_id_s> items = item_ids({1});
  CMEM_pool_s* context_pool = CMEM_private_create_pool("bench pick context", 1024);
  UI_GM_s* gm = UI_GM_create(context_pool);
  const std::string near_the_last = "0.5 " + std::to_string(10.0 * 99) + " 0";
  for (auto _ : state) {
    ui.pick(near_the_last).ok();
    UI_GM_edit_dialog_w_ui_gm(gm, items.data(), 1, nullptr, 0, nullptr, UI_GM_FILTER_CURVE, list, 5, nullptr,
                              nullptr, nullptr, nullptr, "Boundaries");
  }
  if (gm->current != list->last) state.SkipWithError("the pick missed the nearest boundary");
  state.SetComplexityN(100 * members);
  UI_GM_delete(context_pool, gm);
  CMEM_private_delete_pool(pool);
}
BENCHMARK(BM_PickOverHundredBoundaries)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

}  // namespace
