// Preview and Ignore Members of the boundary-list dialog at a user's size
// (1000 members) and ten times it: the boundary copied with its custom
// data, sampled, offset and drawn with its marks; and one start and end
// pick in the chaining dialog over the whole boundary (the nearest member
// searched, the run applied and shown).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_preview_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

// A closed zigzag of `count` lines (every member 1 long, the material
// inside), each member with a constant stock of 0.1, in a list of its own.
struct TurnPreviewSetup {
  explicit TurnPreviewSetup(int count) {
    boundary = BND_create(BND_plane_s{});
    boundary->type = 0;
    const double at[3] = {0, 0, 0}, view[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int half = count / 2;
    auto corner = [&](int i) -> host::geom::Vec3 {
      // Along the bottom out, along the top back: a long thin loop.
      return i <= half ? host::geom::Vec3{double(i), double(i % 2) * 0.2, 0}
                       : host::geom::Vec3{double(count - i), 5.0 + double(i % 2) * 0.2, 0};
    };
    for (int i = 0; i < count; ++i) {
      lines.push_back(host::geom::create_line(corner(i), corner((i + 1) % count), "pm" + std::to_string(i + 1)));
      BND_add_item(boundary, lines.back(), at, view, nullptr, nullptr);
    }
    GM_APP_ofs_s stock{};
    stock.on = 1, stock.method = 1, stock.mode = 1, stock.value = 0.1;
    for (RING_node_s* m = boundary->members->first; m; m = m->next)
      GM_APP_set_stock_data_to_item(boundary->members, m, &stock);
    GM_add_bnd_to_list(list, nullptr, boundary);
    gm->list = list;
    gm->current = list->first;
    gm->owner = &owner;
    *gm->turning = UI_GM_turning_mode_t{1, 0};
  }
  ~TurnPreviewSetup() {
    UI_GM_delete(context_pool, gm);
    CMEM_private_delete_pool(pool);
  }
  CMEM_pool_s* pool = CMEM_private_create_pool("bench turn preview", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
  BND_boundary_s* boundary = nullptr;
  std::vector<tag_t> lines;  // the members' lines, in member order
  CMEM_pool_s* context_pool = CMEM_private_create_pool("bench turn preview context", 1024);
  UI_GM_s* gm = UI_GM_create(context_pool);
  ZQS::PARAM owner{"TURN", 0};
};

void BM_PreviewBoundary(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  const int count = static_cast<int>(state.range(0));
  TurnPreviewSetup setup(count);
  for (auto _ : state) {
    benchmark::DoNotOptimize(UI_GM_preview_current(nullptr, setup.gm));
    host::geom::clear_display_log();
  }
  state.SetComplexityN(count);
}

void BM_IgnoreMembersPick(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  const int count = static_cast<int>(state.range(0));
  TurnPreviewSetup setup(count);
  // The lines are picked by tag, as a click names the object under the
  // cursor: a pick by name would make the script search the part's names,
  // work of the script that grows with the part, not of the dialog.
  const std::string second = std::to_string(setup.lines[1]), last = std::to_string(setup.lines.back());
  for (auto _ : state) {
    UI_GM_ignore_run_s run{};
    run.gm = setup.gm;
    run.boundary = setup.boundary;
    ui.pick(second).pick(last).ok();
    benchmark::DoNotOptimize(UI_GM_ignore_members_dialog(nullptr, &run));
    host::geom::clear_display_log();
  }
  state.SetComplexityN(count);
}

BENCHMARK(BM_PreviewBoundary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_IgnoreMembersPick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
