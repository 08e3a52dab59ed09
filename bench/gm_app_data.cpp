// The boundary-list dialog's custom data at a user's size and beyond:
// `count` members chained into one closed boundary, each through the
// stock-side member callback (which reaches the previous and the next
// member), and the listing of that boundary with custom data on every
// member. Both grow with the members: neighbours are found in constant time.
#include <benchmark/benchmark.h>

#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_list_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

// A context that holds member stock (kind 20), with working data to store.
struct StockContext {
  // The pool member is declared before gm, so it already exists when this initializer passes it to
  // UI_GM_create, wherever the two stand in the struct.
  StockContext() : gm(UI_GM_create(pool)) {
    id.id = UI_GM_MEMBER_STOCK;
    item.id = &id;
    // gm keeps pointers into this very object (item, and through it id), so a StockContext must
    // stay where it was built: a copy would share gm and still point at the first one's item.
    gm->base.items = &item;
    gm->base.item_count = 1;
    gm->working_data->stock_on = 1;
    gm->working_data->stock = 0.5;
    gm->working_data->stock_data.on = 1;
    gm->working_data->stock_data.mode = 5;
    gm->working_data->stock_data.variable.count = 3;
    gm->working_data->stock_corner.type = 3;
    gm->working_data->stock_corner.control_on = 1;
    gm->working_data->stock_corner.control_type = 8;
    gm->working_corner->stock_corner.type = 3;
  }
  // The body runs before the members go, so item and id are still alive while gm is deleted.
  ~StockContext() { UI_GM_delete(pool, gm); }
  CMEM_pool_s* pool = CMEM_private_create_pool("bench context", 1024);
  UI_GM_s* gm;
  CAM_item_id_s id{};
  UI_CSTD_custom_item_s item{};
};

std::vector<tag_t> make_lines(int count) {
  std::vector<tag_t> lines;
  for (int i = 0; i < count; ++i)
    lines.push_back(host::geom::create_line({double(i), double(i % 2), 0}, {double(i + 1), double((i + 1) % 2), 0}));
  return lines;
}

void BM_ChainMembersThroughTheCallback(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int count = static_cast<int>(state.range(0));
  const std::vector<tag_t> lines = make_lines(count);
  // Declared after the host scope, so it is destroyed before it.
  StockContext context;
  const BND_member_cb_fn callback = UI_GM_ask_member_app_data_cb(context.gm);
  const double at[3] = {0, 0, 0}, view[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  int members = 0;
  for (auto _ : state) {
    // Each iteration starts from an empty boundary, so the chain grows from 0 to count members
    // every time.
    BND_boundary_s* b = BND_create(BND_plane_s{});
    for (tag_t line : lines) BND_add_item(b, line, at, view, callback, context.gm);
    // Counting and deleting stay outside the measured time; creating the boundary and adding its
    // members are inside.
    state.PauseTiming();
    members = BND_ask_count_members(b);
    BND_delete(b);
    state.ResumeTiming();
  }
  // The member count alone would not tell whether a callback was passed, so a null one is reported
  // too.
  if (members != count || !callback) state.SkipWithError("not one member per curve");
  state.SetComplexityN(count);
}
BENCHMARK(BM_ChainMembersThroughTheCallback)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

void BM_ListBoundaryWithDataOnEveryMember(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const int count = static_cast<int>(state.range(0));
  const std::vector<tag_t> lines = make_lines(count);
  StockContext context;
  const double at[3] = {0, 0, 0}, view[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  CMEM_pool_s* pool = CMEM_private_create_pool("bench list", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
  BND_boundary_s* b = BND_create(BND_plane_s{});
  // The boundary is built once, ahead of the loop, so only the listing is timed.
  for (tag_t line : lines) BND_add_item(b, line, at, view, UI_GM_stock_member_app_data_cb, context.gm);
  RING_node_s* item = GM_add_bnd_to_list(list, nullptr, b);
  std::size_t lines_listed = 0;
  for (auto _ : state) {
    // Without this, lines from earlier iterations would add up and could hide missing members from
    // the check below.
    host::clear_listing();
    UI_GM_list_info(list, item, true);
    lines_listed = host::listing_lines().size();
  }
  // A lower bound, since the listing may hold more than one line per member.
  if (lines_listed < static_cast<std::size_t>(count)) state.SkipWithError("members missing from the listing");
  state.SetComplexityN(count);
  CMEM_private_delete_pool(pool);
}
BENCHMARK(BM_ListBoundaryWithDataOnEveryMember)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace
