// The feature navigator's CAM Assembly view refreshed over a setup that
// machines two instances of a part with 2·10^4 feature-operation entries
// (100 drilling operations of 100 holes each), and at 10x (1,000
// operations): the rows made from the manager's groups (grouped by
// instance) with their seven cells each, linear in the entries.
#include <benchmark/benchmark.h>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/feature_operation_manager.hpp"
#include "host/cam/multiple_parts.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_cam_assembly.hpp"
#include "sample_setup.hpp"

namespace {

struct CamAssemblyBenchSession {
  CamAssemblyBenchSession(host::ScriptedDriver& ui, int operations) : host(ui) {
    session.ui_setup = &sample.record();
    UI_ZID_art_session(&session);
    sized = host::testing::build_sized_cam_assembly(sample.setup(), sample.objects(), operations, 100, 2);
    root = ZQS::CamUI::MfNavModuleRootFactory::Create();
    app = ZQS::CamUI::MfNavAppFactory::Create(root);
    sample.record().mfn = app;
    app->Initialize();
    view = app->FindView("CAM Assembly");
    app->SetActiveView(view);
    app->FindCommand(19622)->DoExecute(view, 0);
    ZQS::Cam::FeatureOperationManager* manager = SETUP_ask_feature_operation_manager(&sample.setup());
    manager->SetGrouping({0});
    manager->Regroup();
  }
  ~CamAssemblyBenchSession() {
    OM_delete_object(app);
    OM_delete_object(root);
    UI_ZID_art_session(nullptr);
    MultiplePartsUtils::SetStatus(0);
  }
  host::ScopedHost host;
  host::testing::SampleSession sample;
  UI_ZID_arssion_s session{};
  host::testing::SizedCamAssembly sized;
  ZQS::CamUI::MfNavModuleRoot* root = nullptr;
  ZQS::CamUI::MfNavApp* app = nullptr;
  ZQS::Nav::NavigatorView* view = nullptr;
};

void BM_CamAssemblyViewRefresh(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  CamAssemblyBenchSession s(ui, static_cast<int>(state.range(0)));
  for (auto _ : state) s.view->Refresh();
  state.SetComplexityN(s.sized.entries);
  state.counters["entries"] = s.sized.entries;
}
BENCHMARK(BM_CamAssemblyViewRefresh)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
