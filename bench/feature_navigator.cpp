// The feature navigator's menubar sensitivity and context menu at a large
// part's size: HideByType over up to 10^4 selected feature rows (linear in
// the rows) and the context menu with up to 500 filters, whose "Use Filter"
// submenu sorts them (n log n in the filters); and the feature view filled
// with up to 10^4 features of 60 types with 50 attributes each (linear in
// features x attributes: each attribute column is found by its name); and
// Delete's filtering of 5,000 selected features, half of them kept.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/context.hpp"
#include "host/geom/update.hpp"
#include "host/om/framework_classes.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "host/toolkit/treelist.hpp"
#include "sample_features.hpp"
#include "sample_setup.hpp"

namespace {

// The navigator over the sample setup, its feature view active and empty.
struct FeatureNavigatorSession {
  explicit FeatureNavigatorSession(host::ScriptedDriver& ui) : host(ui) {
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
  ~FeatureNavigatorSession() {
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
  FeatureNavigatorSession n(ui);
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
  FeatureNavigatorSession n(ui);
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

// Features of 60 types; type t carries the 50 attributes ATTR_t .. ATTR_t+49
// of a pool of `attributes` + 10 names, so the types share most of their
// columns as real feature types do (diameters, depths), and the view holds
// `attributes` + 10 attribute columns.
void BM_MfNavFeatureViewFill(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  FeatureNavigatorSession n(ui);
  const int features = static_cast<int>(state.range(0));
  const int attributes = static_cast<int>(state.range(1));
  constexpr int kFeatureTypes = 60;
  const int names = attributes + 10;
  for (int i = 0; i < features; ++i) {
    const int type = i % kFeatureTypes;
    auto* feature = MFM_ask_feature(MFM_create_feature("TYPE_" + std::to_string(type), "F" + std::to_string(i)));
    for (int a = 0; a < attributes; ++a) {
      const std::string name = "ATTR_" + std::to_string((type + a) % names);
      switch (a % 3) {
        case 0:
          feature->AddAttribute(name, ZQS::Cam::kAttributeReal)->SetValue(ZQS::Cam::AttributeValue::Real(i * 0.5 + a));
          break;
        case 1:
          feature->AddAttribute(name, ZQS::Cam::kAttributeInteger)->SetValue(ZQS::Cam::AttributeValue::Integer(i + a));
          break;
        default:
          feature->AddAttribute(name, ZQS::Cam::kAttributeText)->SetValue(ZQS::Cam::AttributeValue::Text("T" + std::to_string(a)));
      }
    }
  }
  for (auto _ : state) {
    n.view->Refresh();
    benchmark::DoNotOptimize(TL_ask_first_item(n.view->GetTreeList()));
  }
  state.counters["columns"] = TL_ask_column_count(n.view->GetTreeList());
  state.SetComplexityN(static_cast<std::int64_t>(features) * attributes);
}
BENCHMARK(BM_MfNavFeatureViewFill)
    ->Args({1000, 50})
    ->Args({10000, 50})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// The same features with a tenth of the attributes: what a row costs beside
// its attribute cells.
BENCHMARK(BM_MfNavFeatureViewFill)->Name("BM_MfNavFeatureViewFillFewAttributes")->Args({10000, 5})->Unit(benchmark::kMillisecond);

}  // namespace

// Delete's filtering of a large selection: half of the selected features
// are kept by the part's update rules (every other one, so that kept
// features stand side by side with deletable ones throughout); the
// filtering must stay linear in the selection (no erase from the middle of
// the list per kept feature). The warning names the kept ones in the
// message-list dialog, answered by the driver.
void BM_MfNavDeleteFilter(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  FeatureNavigatorSession n(ui);
  const int count = static_cast<int>(state.range(0));
  std::vector<std::uint32_t> selection;
  selection.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::uint32_t tag = MFM_create_feature("HOLE", "F" + std::to_string(i));
    if (i % 2 == 0) host::geom::refuse_delete(tag, true);
    selection.push_back(tag);
  }
  auto* command = ZQS::CamUI::MfNav_create_command<ZQS::CamUI::MfNavDeleteFeatures>(nullptr, 19597, "Delete");
  for (auto _ : state) {
    std::vector<std::uint32_t> tags = selection;
    ui.answer("OK");
    benchmark::DoNotOptimize(command->CanDelete(tags));
    if (tags.size() != selection.size() / 2) state.SkipWithError("the kept features were not all taken out");
  }
  OM_delete_object(command);
  state.SetComplexityN(count);
}
BENCHMARK(BM_MfNavDeleteFilter)->Arg(5000)->Arg(50000)->Complexity(benchmark::oN);
