// Four-axis face boundaries at a user's size (a prism of 1,000 side faces)
// and ten times that: one Top Face pick through the boundary-list dialog
// finds the nearest loop, orders its side faces from the one nearest the
// pick, appends them and creates the upper and lower boundaries. Each step
// is one pass over the faces with indexed look-ups, so the time grows linearly.
// Beside it: preselecting the faces the list's face boundaries were made
// from (1,000 and 10,000 of them) looks each face up in the selected-object
// list's index, not by a scan of the list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "geometry/ui_gm.hpp"
#include "geometry/ui_gm_class.hpp"
#include "host/geom/curve.hpp"
#include "host/toolkit/selection_record.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_dialogs.hpp"
#include "sample_prism.hpp"

namespace {

void BM_FourAxisTopFacePick(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int faces = static_cast<int>(state.range(0));
  const host::testing::SamplePrism prism = host::testing::make_sample_prism(faces, {0, 0, 0}, 1000, 0, 20, "BENCH");
  ZQS::PARAM op{"WEDM", CAM_CLASS_WEDM_EXT};
  UI_GM_default_data_s defaults{};
  UI_GM_init_default_data(UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE, GM_LIST_TYPE_6, &defaults);
  defaults.axis_type = 1;
  std::vector<CAM_item_id_s> items = host::testing::item_ids({29, 28});
  for (auto _ : state) {
    CMEM_pool_s* pool = CMEM_private_create_pool("bench four-axis", 1024);
    RING_header_s* list = GM_create_list(pool, GM_LIST_TYPE_6);
    ui.set("Filter Type", "Top Face").pick("BENCH_TOP", 1000, 0.5, 20).ok();
    const int answer = UI_GM_select_dialog(items.data(), static_cast<int>(items.size()),
                                           UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE, list, 5, nullptr, nullptr, nullptr,
                                           "Boundaries", &defaults, &op);
    if (answer != -2 || RING_count(list) != 1) state.SkipWithError("the Top Face pick made no pair");
    CMEM_private_delete_pool(pool);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FourAxisTopFacePick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_FourAxisPreselectUsedFaces(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const int faces = static_cast<int>(state.range(0));
  CMEM_pool_s* pool = CMEM_private_create_pool("bench preselect", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_TYPE_6);
  RING_node_s* last = nullptr;
  for (int i = 0; i < faces; ++i) {
    const tag_t face = host::geom::create_face(
        host::geom::Surface::plane({10.0 * i, 0, 0}, {}, 0, 5, 0, 5), "USED_" + std::to_string(i));
    last = GM_add_face_bnd_to_list(list, last, face, 0, 0, 0, 1, nullptr, nullptr);
  }
  CMEM_pool_s* context = CMEM_private_create_pool("bench preselect context", 1024);
  UI_GM_s* gm = UI_GM_create(context);
  gm->list = list;
  for (auto _ : state) {
    UI_GM_select_list_entities(gm, UI_GM_MODE_FACE);
    if (static_cast<int>(gm->selection->objects.size()) != faces) state.SkipWithError("not every used face selected");
    SEL_free_list(gm->selection, 1);
  }
  UI_GM_delete(context, gm);  // the context's pool goes with it
  GM_delete_list_boundaries(list);
  CMEM_private_delete_pool(pool);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FourAxisPreselectUsedFaces)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
