// The feature navigator's details panel at a large part's size: the rows of
// "Feature Details" for 500 and 5,000 selected features of one type with 80
// attributes each, all shared (the attributes each further feature is asked
// for by name: linear in features x attributes).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "host/toolkit/treelist.hpp"
#include "sample_setup.hpp"

namespace {

void BM_MfNavFeatureDetailsRows(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scoped(ui);
  host::testing::SampleSession sample;
  UI_ZID_arssion_s session{};
  session.ui_setup = &sample.record();
  UI_ZID_art_session(&session);
  ZQS::CamUI::MfNavModuleRoot* root = ZQS::CamUI::MfNavModuleRootFactory::Create();
  ZQS::CamUI::MfNavApp* app = ZQS::CamUI::MfNavAppFactory::Create(root);
  sample.record().mfn = app;
  app->Initialize();
  ZQS::CamUI::MfNavDetailsPanel* panel = UI_MFNAV_make_details_panel(nullptr);
  app->SetDetailsPanel(panel);
  const int count = static_cast<int>(state.range(0));
  constexpr int kAttributes = 80;
  std::vector<ZQS::OM::Object*> features;
  for (int i = 0; i < count; ++i) {
    ZQS::NCFEAT* f = MFM_ask_feature(MFM_create_feature("HOLE", "H" + std::to_string(i)));
    for (int a = 0; a < kAttributes; ++a)
      f->AddAttribute("ATTRIBUTE_" + std::to_string(a), ZQS::Cam::kAttributeReal)
          ->SetValue(ZQS::Cam::AttributeValue::Real(0.5 * a));
    features.push_back(f);
  }
  ZQS::Nav::NavigatorView* view = panel->FindView("Feature Details");
  for (auto _ : state) {
    view->Clear();
    view->AddItems(features);
    benchmark::DoNotOptimize(TL_ask_first_item(view->GetTreeList()));
  }
  state.SetComplexityN(count);
  app->SetDetailsPanel(nullptr);
  OM_delete_object(panel);
  sample.record().mfn = nullptr;
  OM_delete_object(app);
  OM_delete_object(root);
  UI_ZID_art_session(nullptr);
}
BENCHMARK(BM_MfNavFeatureDetailsRows)->Arg(500)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
