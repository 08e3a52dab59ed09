// Four-axis face boundaries at a user's size (a prism of 1,000 side faces)
// and ten times that: one Top Face pick through the boundary-list dialog
// finds the nearest loop, orders its side faces from the one nearest the
// pick, appends them and creates the upper and lower boundaries. Each step
// is one pass over the faces with indexed look-ups, so the time grows linearly.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "geometry/ui_gm.hpp"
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

}  // namespace
