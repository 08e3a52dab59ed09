// Names typed in place on the feature view: each input is typed as the new
// name of every feature row of the sample part in turn (the row's edit is
// begun and finished as the tree list does it). A refused name leaves the
// feature's name and the row's text as they were; an accepted one is the
// feature's name and the row's text afterwards.
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "fuzz_common.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/toolkit/treelist.hpp"
#include "sample_features.hpp"
#include "sample_setup.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void fail_rename(const char* what, const std::string& name) {
  std::fprintf(stderr, "feature rename: %s (%s)\n", what, name.c_str());
  std::abort();
}

// Every row of the list expanded, so that each feature row can be edited.
void expand_feature_rows(TL_tree_list* list) {
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    if (TL_ask_first_child(list, row)) TL_expand_item(list, row, TL_EXPAND);
}

void type_names(ZQS::CamUI::MfNavApp* app, const host::testing::SampleFeatures& features, const std::string& typed) {
  ZQS::Nav::NavigatorView* view = app->GetView(0);
  app->SetActiveView(view);
  TL_tree_list* list = view->GetTreeList();
  expand_feature_rows(list);
  std::vector<ZQS::NCFEAT*> rows(features.holes.begin(), features.holes.end());
  rows.push_back(features.pocket);
  host::tl::Gestures gestures(list);
  // What the edit field hands on stops at the first NUL.
  const std::string name = typed.c_str();
  for (ZQS::NCFEAT* feature : rows) {
    ZQS::Nav::NavigatorItem* item = view->GetItem(feature);
    if (!item || !item->GetTreeItem()) fail_rename("no row for a feature", feature->GetName());
    TL_item_s* row = item->GetTreeItem();
    const std::string before = feature->GetName();
    const int answer = gestures.rename(row, typed, 0);
    const std::string text = TL_ask_cell_text(list, row, 0);
    if (answer == TL_LABEL_EDIT_ACCEPTED) {
      if (feature->GetName() != name) fail_rename("an accepted name is not the feature's", name);
      if (text != name) fail_rename("an accepted name is not the row's text", name);
    } else {
      if (feature->GetName() != before) fail_rename("a refused name changed the feature", name);
      if (text != before) fail_rename("a refused name changed the row", name);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  session.ui.setRecording(false);
  host::testing::SampleSession sample;
  UI_ZID_arssion_s cam_session{};
  cam_session.ui_setup = &sample.record();
  UI_ZID_art_session(&cam_session);
  const host::testing::SampleFeatures features = host::testing::add_sample_features(sample.setup(), sample.objects());
  ZQS::CamUI::MfNavModuleRoot* root = ZQS::CamUI::MfNavModuleRootFactory::Create();
  ZQS::CamUI::MfNavApp* app = ZQS::CamUI::MfNavAppFactory::Create(root);
  sample.record().mfn = app;
  std::vector<ZQS::OM::Object*> selection(features.holes.begin(), features.holes.end());
  selection.push_back(features.pocket);
  app->SetSelection(selection);
  // The navigator opens on the sample whatever is typed: a failure here is a fault, not an input refused.
  if (!app->Initialize()) fail_rename("the navigator did not open", "");
  type_names(app, features, std::string(camui::fuzz::as_text(data, size)));
  sample.record().mfn = nullptr;
  OM_delete_object(app);
  OM_delete_object(root);
  UI_ZID_art_session(nullptr);
  return 0;
}
