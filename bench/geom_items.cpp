// Geometry items: editing the hole geometry of a point-to-point operation
// (the holes loaded into the point list, the geometry menu closed at once,
// the list written back in place of the old holes) grows with the holes;
// writing a boundary list back after the boundary dialog (the machine data
// of every boundary and member kept) grows with the members.
#include <benchmark/benchmark.h>

#include "framework/ui_param.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/hole_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/ptp.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "param_items/ui_param_bnd_geom.hpp"
#include "param_items/ui_param_ptp_geom.hpp"

namespace {

void BM_EditHoleGeometry(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  ui.setRecording(false);
  const int count = static_cast<int>(state.range(0));
  ZQS::PARAM op("DRILLING", CAM_CLASS_OLDOPR);
  const tag_t geometry = NCGEOM_create_geom_tag_of_type(NCGEOM_TYPE_HOLES);
  for (int i = 0; i < count; ++i) {
    const tag_t hole = NULL_TAG;
    int data[PTP_HOLE_INTS] = {1, PTP_KIND_POINT, 0, 0};
    double reals[PTP_HOLE_REALS] = {double(i % 100), double(i / 100)};
    et1104(&geometry, &hole, data, reals);
  }
  op.set_tag(PTP_HOLE_GEOMETRY_ATT, geometry);
  const int key = PTP_HOLE_LIST_KEY;
  for (auto _ : state) {
    state.PauseTiming();
    host::cam::ptp_clear();
    ui.entry("Planning Complete");
    state.ResumeTiming();
    UI_PARAM_ptpop_geom_edit(&op);
  }
  if (rm503(&geometry, &key) != count) state.SkipWithError("the edit changed the number of holes");
  state.SetComplexityN(count);
}
BENCHMARK(BM_EditHoleGeometry)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

// The boundary dialog accepted at once on a part boundary list of `count`
// boundaries of ten members each, the list written back with its data.
void BM_WriteBackBoundaries(benchmark::State& state) {
  constexpr int kMembers = 10;
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  ui.setRecording(false);
  const int count = static_cast<int>(state.range(0));
  // The dialog object's pool goes with it (entry 2).
  CMEM_pool_s* pool = CMEM_private_create_pool("boundaries", 1024);
  ZQS::PARAM workpiece("WORKPIECE", CAM_CLASS_MILL_GEOM);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  dialog->param = &workpiece;
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
  GM_APP_machine_data_s data;
  GM_APP_init_machine_data(&data, &workpiece, true);
  for (int b = 0; b < count; ++b) {
    const std::uint32_t boundary = GM_create_boundary(BND_plane_s{}, data);
    for (int m = 0; m < kMembers; ++m)
      BND_add_point_item(GM_ask_boundary(boundary), host::geom::create_point({double(m), double(b), 0}));
    CAMGEOM_append_item(list, boundary);
  }
  char name[] = "Part Boundaries";
  for (auto _ : state) {
    state.PauseTiming();
    ui.ok();
    state.ResumeTiming();
    UI_PARAM_edit_bnd_dialog(dialog, list, 3003, 5, name, 0);
  }
  const auto* kept = NCGEOM_ask_bnd_machine_data(&workpiece, 3003);
  if (!kept || static_cast<int>(kept->size()) != count || kept->back().members.size() != kMembers)
    state.SkipWithError("the write-back lost boundaries or members");
  UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
  state.SetComplexityN(static_cast<std::int64_t>(count) * kMembers);
}
BENCHMARK(BM_WriteBackBoundaries)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

}  // namespace
