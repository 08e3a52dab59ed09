// Geometry items: editing the hole geometry of a point-to-point operation
// (the holes loaded into the point list, the geometry menu closed at once,
// the list written back in place of the old holes) grows with the holes.
#include <benchmark/benchmark.h>

#include "host/cam/hole_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/ptp.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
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

}  // namespace
