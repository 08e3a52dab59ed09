// What the CAM features library tells the feature navigator: the features it
// changed, refreshed in the navigator and selected there.
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/toolkit/treelist.hpp"

namespace {
// The active view's list does not redraw while the changed features are
// told and selected; it redraws once afterwards.
class FtrRedrawPause {
 public:
  explicit FtrRedrawPause(TL_tree_list* list) : list_(list) {
    if (list_) ZQTL_prevent_redraw(list_, true);
  }
  ~FtrRedrawPause() {
    if (list_) ZQTL_prevent_redraw(list_, false);
  }
  FtrRedrawPause(const FtrRedrawPause&) = delete;
  FtrRedrawPause& operator=(const FtrRedrawPause&) = delete;

 private:
  TL_tree_list* list_;
};
}  // namespace

void FTR_update_navigator(int reason, const void* data, void* client) {
  (void)reason;
  (void)client;
  const auto* record = static_cast<const FTR_update_navigator_data_s*>(data);
  ZQS::CamUI::MfNavApp* app = UI_CAM_ask_MFN();
  if (!record || !app || record->count < 0 || (record->count > 0 && !record->tags)) return;
  // Without an active view there is no list to hold; the features are still
  // told and selected.
  ZQS::Nav::NavigatorView* view = app->GetActiveView();
  const FtrRedrawPause pause(view ? view->GetTreeList() : nullptr);
  std::vector<std::uint32_t> tags;
  tags.reserve(static_cast<std::size_t>(record->count));
  ZQS::Nav::NavigatorModuleRoot* root = app->GetModuleRoot();
  for (int i = 0; i < record->count; ++i) {
    tags.push_back(record->tags[i]);
    auto* object = dynamic_cast<ZQS::OM::TaggedObject*>(OM_ask_object_of_tag(record->tags[i]));
    if (root && object) root->NotifyObjectChanged(object, 0);
  }
  app->SelectObjects(tags);
}
