// Optimization Geometry's feature selection on a part of 10^5 entities with
// 200 or 2,000 candidate hole features of five faces each: the user presses
// Select, makes 1,000 picks (one in four off every feature) and OK. Each
// pick is tested through the entity-to-feature index and a hash set of the
// candidates, so a pick costs the same whatever the number of features
// (constant per pick); one selection is linear in the candidates (each is
// highlighted and unhighlighted once). In the sanitizer build ten times the
// candidates made a selection of 1,000 picks about 1.5 times as long: the
// per-candidate highlighting, not the picks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "param_dialog_run.hpp"

namespace {

using ZQS::PARAM;

constexpr int kPartEntities = 100000;
constexpr int kFacesPerFeature = 5;
constexpr int kPicks = 1000;

int run_dialog(PARAM* object) {
  CAM_item_id_s item{};
  UI_CSTD_set_item_id(&item, 4203, "Optimization Geometry");
  return param_dialog::run(object, &item, 1, "Minimizing Tool Travel", "Resequence");
}

void BM_OptimGeometrySelection(benchmark::State& state) {
  const int features = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  PARAM operation{"HOLE_MAKING", CAM_CLASS_HMOP};
  ZQS::FBM_geom_data* data = FBM_create_geom_data(&operation);
  const host::geom::Surface face = host::geom::Surface::plane({0, 0, 0}, host::geom::Frame{}, 0, 1, 0, 1);
  std::vector<std::string> on_features;
  for (int f = 0; f < features; ++f) {
    std::vector<tag_t> members;
    for (int k = 0; k < kFacesPerFeature; ++k) members.push_back(host::geom::create_face(face));
    on_features.push_back(std::to_string(members[static_cast<std::size_t>(f % kFacesPerFeature)]));
    data->add_feature(MFM_create_feature("HOLE", "H" + std::to_string(f)), members);
  }
  std::vector<std::string> loose;
  for (int k = features * kFacesPerFeature; k < kPartEntities; ++k)
    loose.push_back(std::to_string(host::geom::create_face(face)));
  for (auto _ : state) {
    state.PauseTiming();
    operation.set_tag(5231, 0);  // Select, not Reselect, each time
    ui.press("Select");
    for (int k = 0; k < kPicks; ++k) {
      const std::size_t n = static_cast<std::size_t>(k) * 7919u;
      ui.pick(k % 4 == 3 ? loose[n % loose.size()] : on_features[n % on_features.size()]);
    }
    ui.ok().ok();
    state.ResumeTiming();
    benchmark::DoNotOptimize(run_dialog(&operation));
  }
  state.SetItemsProcessed(state.iterations() * kPicks);
  state.counters["candidates"] = features;
}
BENCHMARK(BM_OptimGeometrySelection)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
