// The feature navigator's menubar sensitivity and context menu at a large
// part's size: HideByType over up to 10^4 selected feature rows (linear in
// the rows) and the context menu with up to 500 filters, whose "Use Filter"
// submenu sorts them (n log n in the filters).
#include <benchmark/benchmark.h>

#include <string>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/context.hpp"
#include "host/om/framework_classes.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "host/toolkit/treelist.hpp"
#include "sample_features.hpp"
#include "sample_setup.hpp"

namespace {

// The navigator over the sample setup, its feature view active and empty.
struct Navigator {
  explicit Navigator(host::ScriptedDriver& ui) : host(ui) {
    session.ui_setup = &sample.record();
    UI_ZID_art_session(&session);
    root = ZQS::CamUI::MfNavModuleRootFactory::Create();
    app = ZQS::CamUI::MfNavAppFactory::Create(root);
    sample.record().mfn = app;
    app->Initialize();
    view = app->GetView(0);
    view->Clear();
    app->SetActiveView(view);
  }
  ~Navigator() {
    OM_delete_object(app);
    OM_delete_object(root);
    UI_ZID_art_session(nullptr);
  }
  host::ScopedHost host;
  host::testing::SampleSession sample;
  UI_ZID_arssion_s session{};
  ZQS::CamUI::MfNavModuleRoot* root = nullptr;
  ZQS::CamUI::MfNavApp* app = nullptr;
  ZQS::Nav::NavigatorView* view = nullptr;
};

void BM_MfNavHideByType(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  Navigator n(ui);
  const int rows = static_cast<int>(state.range(0));
  TL_tree_list* list = n.view->GetTreeList();
  for (int i = 0; i < rows; ++i) {
    auto* feature = MFM_ask_feature(MFM_create_feature(i % 3 ? "HOLE" : "POCKET", "F" + std::to_string(i)));
    if (i % 7 == 0) feature->SetStatus(4);
    auto* item = ZQS::CamUI::MfNavItemFactory::Create(feature, n.view, nullptr);
    n.view->AddItem(item);
    TL_select_item(list, item->GetTreeItem(), TL_SELECT_ADD);
  }
  for (auto _ : state) n.app->HideByType(ZQS::CamUI::UI_MFNAV_FEATURE_VIEW);
  state.SetComplexityN(rows);
}
BENCHMARK(BM_MfNavHideByType)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_MfNavContextMenu(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  Navigator n(ui);
  const int filters = static_cast<int>(state.range(0));
  for (int i = 0; i < filters; ++i) {
    auto* f = static_cast<ZQS::Nav::NavigatorFilter*>(
        ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_FILTER, ZQS::OM::kObjectMemory));
    // Names in no order, so that the submenu sorts them.
    f->InitCreate(("FILTER_" + std::to_string((i * 7919) % filters)).c_str());
    n.app->AddFilter(f);
  }
  for (auto _ : state) {
    TL_menu_entry_s* menu = n.app->GetContextMenu(n.view->GetTreeList(), nullptr, nullptr);
    benchmark::DoNotOptimize(menu);
    n.app->FreeMenu(menu);
  }
  state.SetComplexityN(filters);
}
BENCHMARK(BM_MfNavContextMenu)->Arg(50)->Arg(500)->Complexity(benchmark::oNLogN);

}  // namespace
