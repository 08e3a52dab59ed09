// The feature navigator over the sample part with its features, as the host
// makes it: the CAM UI session holds the setup's interface record, the
// module root and the navigator come from their factories, and the record
// holds the navigator.
#pragma once

#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/om/framework_classes.hpp"
#include "host/toolkit/treelist.hpp"
#include "host_test.hpp"
#include "sample_features.hpp"
#include "sample_setup.hpp"

namespace mfnav_testing {

using ZQS::CamUI::MfNavApp;

// Every row of a list expanded, so that a user can reach it.
inline void expand_all(TL_tree_list* list) {
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    if (TL_ask_first_child(list, row)) TL_expand_item(list, row, TL_EXPAND);
}

// The row whose first cell reads the text (the nth such, from 0); null for none.
inline TL_item_s* row_of(TL_tree_list* list, const std::string& text, int nth = 0) {
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    if (text == TL_ask_cell_text(list, row, 0) && nth-- == 0) return row;
  return nullptr;
}

class MfNavTest : public host::testing::HostTest {
 protected:
  MfNavTest() {
    session.ui_setup = &sample.record();
    UI_ZID_art_session(&session);
    features = host::testing::add_sample_features(sample.setup(), sample.objects());
    root = ZQS::CamUI::MfNavModuleRootFactory::Create();
    app = ZQS::CamUI::MfNavAppFactory::Create(root);
    sample.record().mfn = app;
  }
  ~MfNavTest() override {
    if (app) OM_delete_object(app);
    OM_delete_object(root);
    UI_ZID_art_session(nullptr);
  }
  // The navigator initialised over the sample's features.
  void Start() {
    std::vector<ZQS::OM::Object*> objects(features.holes.begin(), features.holes.end());
    objects.push_back(features.pocket);
    app->SetSelection(objects);
    ASSERT_TRUE(app->Initialize());
  }
  // The navigator started with its feature view active and emptied, for
  // tests that place their own rows; answers the view.
  ZQS::Nav::NavigatorView* StartOnEmptyFeatureView() {
    Start();
    ZQS::Nav::NavigatorView* features_view = view(0);
    app->SetActiveView(features_view);
    features_view->Clear();
    return features_view;
  }
  ZQS::Nav::NavigatorView* view(int index) { return app->GetView(index); }
  TL_tree_list* list(int index) { return view(index)->GetTreeList(); }
  // A row of an item at the top of the view.
  TL_item_s* add(ZQS::Nav::NavigatorView* v, ZQS::Nav::NavigatorItem* item) {
    v->AddItem(item);
    return item->GetTreeItem();
  }
  TL_item_s* add_feature(ZQS::Nav::NavigatorView* v, ZQS::OM::TaggedObject* object) {
    return add(v, ZQS::CamUI::MfNavItemFactory::Create(object, v, nullptr));
  }
  // A row of the framework's own item, standing for a tag.
  TL_item_s* add_plain(ZQS::Nav::NavigatorView* v, std::uint32_t tag, const char* text) {
    auto* item = static_cast<ZQS::Nav::NavigatorItem*>(
        ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_NAVIGATOR_ITEM, ZQS::OM::kObjectMemory));
    item->InitCreate(v, nullptr, text);
    item->SetObjectTag(tag);
    return add(v, item);
  }
  void select(int index, std::initializer_list<TL_item_s*> rows) {
    TL_tree_list* l = list(index);
    for (TL_item_s* row : rows) TL_select_item(l, row, TL_SELECT_ADD);
  }

  host::testing::SampleSession sample;
  UI_ZID_arssion_s session{};
  host::testing::SampleFeatures features;
  ZQS::CamUI::MfNavModuleRoot* root = nullptr;
  MfNavApp* app = nullptr;
};

}  // namespace mfnav_testing
