// The boundary-list dialog at a user's size and beyond: a class selection
// of `count` faces, half of them planar, made into face boundaries (the
// other half ignored with one warning); chaining `count` edges joined end
// to end into one boundary. Both grow with the objects: membership of the
// selected objects and of the list's faces is looked up, not searched.
#include <benchmark/benchmark.h>

#include <string>

#include "geometry/ui_gm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

CAM_item_id_s g_items[2] = {{0, ""}, {10, ""}};

int run_select(RING_header_s* list, int flags) {
  return UI_GM_select_dialog(g_items, 2, flags, list, 5, nullptr, nullptr, nullptr, "Boundaries", nullptr, nullptr);
}

void BM_ClassSelectFaces(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  ui.setRecording(false);
  const int count = static_cast<int>(state.range(0));
  std::vector<tag_t> faces;
  for (int i = 0; i < count; ++i) {
    const host::geom::Vec3 at{double(i % 100) * 2, double(i / 100) * 2, 0};
    faces.push_back(i % 2 == 0 ? host::geom::create_face(host::geom::Surface::plane(at, {}, 0, 1, 0, 1))
                               : host::geom::create_face(host::geom::Surface::cylinder(at, {}, 0.5, 0, 6.28, 0, 1)));
  }
  int boundaries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CMEM_pool_s* pool = CMEM_private_create_pool("class selection", 1024);
    RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
    ui.press("Class Selection");
    for (tag_t face : faces) ui.pick(std::to_string(face));
    ui.ok().ok();
    state.ResumeTiming();
    run_select(list, UI_GM_FILTER_FACE);
    state.PauseTiming();
    boundaries = RING_count(list);
    CMEM_private_delete_pool(pool);
    state.ResumeTiming();
  }
  if (boundaries != (count + 1) / 2) state.SkipWithError("not one boundary per planar face");
  state.SetComplexityN(count);
}
BENCHMARK(BM_ClassSelectFaces)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

void BM_ChainEdges(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  ui.setRecording(false);
  const int count = static_cast<int>(state.range(0));
  tag_t first = NULL_TAG;
  for (int i = 0; i < count; ++i) {
    const tag_t edge = host::geom::create_edge(
        host::geom::Curve::line({double(i), double(i % 2), 0}, {double(i + 1), double((i + 1) % 2), 0}),
        PX_CURVE_LINE);
    if (i == 0) first = edge;
  }
  int members = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CMEM_pool_s* pool = CMEM_private_create_pool("chaining", 1024);
    RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
    ui.set("Filter Type", "Curve Boundary").press("Chaining").pick(std::to_string(first)).ok().ok();
    state.ResumeTiming();
    run_select(list, UI_GM_FILTER_CURVE | UI_GM_FILTER_FACE);
    state.PauseTiming();
    members = list->first ? RING_count(GM_ask_item(list->first)->sub_ring) : 0;
    CMEM_private_delete_pool(pool);
    state.ResumeTiming();
  }
  if (members != count) state.SkipWithError("the chain is not whole");
  state.SetComplexityN(count);
}
BENCHMARK(BM_ChainEdges)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace
