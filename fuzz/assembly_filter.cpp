// Values typed on the Current page of the CAM assembly view's "Filters"
// dialog over the sample machined twice: each line of the input (up to its
// first NUL, at most eight lines) is typed into the value field and added
// with Include (odd lines) or Exclude (even lines), choosing the add-by
// entry by the line's length; OK applies the filter. Every typed value must
// reach the manager's filter as the same text, in order, with its property
// and operator, and the view must show exactly the entries the filter keeps.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_cam_assembly.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "fuzz_common.hpp"
#include "host/cam/feature_operation_manager.hpp"
#include "host/cam/multiple_parts.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/treelist.hpp"
#include "sample_cam_assembly.hpp"
#include "sample_features.hpp"
#include "sample_setup.hpp"

namespace {

void fail_assembly_filter(const char* what, const std::string& detail) {
  std::fprintf(stderr, "assembly filter: %s (%s)\n", what, detail.c_str());
  std::abort();
}

host::Action assembly_step(host::Action::Verb verb, std::string selector, std::string value = {}) {
  host::Action a;
  a.verb = verb;
  a.selector = std::move(selector);
  a.value = std::move(value);
  return a;
}

constexpr const char* kAddBy[] = {"Instance Name", "MCS Name", "Feature Name", "Operation Name"};

struct Typed {
  int property;
  int op;
  std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = camui::fuzz::as_text(data, size);
  std::vector<Typed> typed;
  while (!input.empty() && typed.size() < 8) {
    const std::string line = camui::fuzz::take_line(input).c_str();  // a field hands on text up to a NUL
    typed.push_back({static_cast<int>(line.size() % 4), typed.size() % 2 == 0 ? 1 : 0, line});
  }
  camui::fuzz::Session session;
  session.ui.setRecording(false);
  host::testing::SampleSession sample;
  UI_ZID_arssion_s cam_session{};
  cam_session.ui_setup = &sample.record();
  UI_ZID_art_session(&cam_session);
  const host::testing::SampleFeatures features = host::testing::add_sample_features(sample.setup(), sample.objects());
  host::testing::add_sample_cam_assembly(features);
  ZQS::CamUI::MfNavModuleRoot* root = ZQS::CamUI::MfNavModuleRootFactory::Create();
  ZQS::CamUI::MfNavApp* app = ZQS::CamUI::MfNavAppFactory::Create(root);
  sample.record().mfn = app;
  if (!app->Initialize()) fail_assembly_filter("the navigator did not open", "");
  ZQS::Nav::NavigatorView* view = app->FindView("CAM Assembly");
  if (!view) fail_assembly_filter("no CAM Assembly view", "");
  app->SetActiveView(view);
  if (!app->FindCommand(19622)->DoExecute(view, 0)) fail_assembly_filter("Update failed", "");
  for (const Typed& t : typed) {
    session.ui.then(assembly_step(host::Action::Verb::Set, "Add Filter By", kAddBy[t.property]));
    session.ui.then(assembly_step(host::Action::Verb::Set, "Value", t.text));
    session.ui.then(assembly_step(host::Action::Verb::Press, t.op ? "Include" : "Exclude"));
  }
  session.ui.ok();
  if (!app->FindCommand(19624)->DoExecute(view, 0)) fail_assembly_filter("Filter Setting failed", "");
  ZQS::Cam::FeatureOperationManager* manager = SETUP_ask_feature_operation_manager(&sample.setup());
  const ZQS::NavUtils::IFilter* filter = manager->GetActiveFilter();
  if (!filter || filter->GetCount() != static_cast<int>(typed.size())) fail_assembly_filter("criteria lost", "");
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const ZQS::NavUtils::IFilterCriterion* c = filter->Get(static_cast<int>(i));
    if (c->GetFilterString() != typed[i].text) fail_assembly_filter("the text changed", typed[i].text);
    if (c->GetPropertyIndex() != typed[i].property || c->GetOperator() != typed[i].op)
      fail_assembly_filter("another property or operator", typed[i].text);
  }
  if (!manager->IsFilterApplied()) fail_assembly_filter("OK did not apply the filter", "");
  // The view shows the entries the filter keeps, each once.
  std::size_t kept = 0;
  for (const ZQS::Cam::FeatureOperationEntry* e : manager->Entries()) kept += filter->Keeps(e->GetProperties()) ? 1 : 0;
  std::size_t leaves = 0;
  for (ZQS::Nav::NavigatorItem* item : view->GetItems())
    if (dynamic_cast<ZQS::Cam::FeatureOperationEntry*>(item->GetObject())) ++leaves;
  if (leaves != kept) fail_assembly_filter("the view shows other entries than the filter keeps", "");
  sample.record().mfn = nullptr;
  OM_delete_object(app);
  OM_delete_object(root);
  UI_ZID_art_session(nullptr);
  MultiplePartsUtils::SetStatus(0);
  return 0;
}
