// The feature navigator's helpers: the preview image of a feature type, the
// feature-tagging library's name, the ids of filter commands, its selection
// client, and what it asks of its details panel and rows.
#include <cstring>
#include <optional>
#include <string>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/loader.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host/toolkit/treelist.hpp"
#include "platform/env.hpp"
#include "platform/translate.hpp"

namespace {

constexpr std::uint32_t kFilterCommandBase = 195870;

// A candidate is looked at only when it names an absolute path: a relative
// directory in a variable would make the image depend on the working
// directory of the session.
bool usable(const std::string& candidate) {
  return !candidate.empty() && candidate.front() == '/' && CFI_ask_file_exist(candidate.c_str()) == 0;
}

// The file name of a feature type's picture in a directory given as it
// stands: "%s%s.tif".
std::string tif(const std::string& directory, const std::string& type) { return directory + type + ".tif"; }

}  // namespace

std::string UI_MFNAV_feature_image(const std::string& type) {
  // A type is a file name: one that could leave the directory has no picture.
  if (type.empty() || type.find('/') != std::string::npos || type == "..") return {};
  if (const std::optional<std::string> path = platform::env_get("ZQII_BITMAP_PATH"))
    for (const std::string& directory : CFI_split_search_path(path->c_str()))
      if (const std::string c = tif(directory, type); usable(c)) return c;
  if (const std::optional<std::string> images = platform::env_get("ZQII_CAM_FEATURE_IMAGES_DIR"))
    if (const std::string c = tif(*images, type); usable(c)) return c;
  if (const std::optional<std::string> data = platform::env_get("ZQII_CAM_FEATURE_DATA_DIR")) {
    std::string images = *data + "images";
    CFI_append_delimiter(&images);
    if (const std::string c = tif(images, type); usable(c)) return c;
  }
  return {};
}

std::string UI_MFNAV_tagging_library() {
  const std::optional<std::string> directory = platform::env_get("ZQII_CAM_TAGGING_DLL_DIR");
  if (!directory || directory->empty()) return {};
  return *directory + "cam_tagging" + LDR_get_default_ext();
}

std::uint32_t UI_MFNAV_filter_command_id(const char* name) {
  // Unsigned arithmetic wraps modulo 2^32.
  return host::string_hash(name ? name : "") + kFilterCommandBase;
}

void UI_MFNAV_activate_details_view(ZQS::CamUI::MfNavDetailsPanel* panel, const char* name) {
  if (!panel) return;
  if (ZQS::Nav::NavigatorView* view = panel->FindView(platform::translate(name).c_str())) panel->SetActiveView(view);
}

void UI_MFNAV_refresh_state_images(ZQS::CamUI::MfNavApp* app) {
  for (int i = 0; i < app->GetNumberOfViews(); ++i) {
    ZQS::Nav::NavigatorView* view = app->ZQS::Nav::Navigator::GetView(i);
    TL_tree_list* list = view->GetTreeList();
    if (!list) continue;
    for (ZQS::Nav::NavigatorItem* item : view->GetItems()) {
      TL_item_s* row = item->GetTreeItem();
      TL_set_state_image(list, row, item->GetStateIcon(list, TL_ask_state_image(list, row)));
    }
  }
}

// ---------------------------------------------------------------------------
// The selection client.

namespace {

int filter_callback(tag_t tag, tag_t* use, void* data) {
  (void)data;
  if (use) *use = tag;
  ZQS::CamUI::MfNavApp* app = UI_CAM_ask_MFN();
  return app && app->OnPSCMFilter(tag) ? PSCM_FILTER_ACCEPT : PSCM_FILTER_REJECT;
}

void notify_callback(int reason, tag_t object, void* data) {
  (void)data;
  ZQS::CamUI::MfNavApp* app = UI_CAM_ask_MFN();
  if (app && !app->IsDA1Open()) app->OnPSCMNotify(reason, object);
}

}  // namespace

void UI_MFNAV_pscm_register() {
  ZQS::CamUI::MfNavApp* app = UI_CAM_ask_MFN();
  if (!app) return;
  // A client registered before goes first: the navigator holds one id.
  UI_MFNAV_pscm_deregister_for(app);
  int client = ZQS::Nav::kNoSelectionClient;
  PSCM_client_register(PSCM_CLIENT_NAVIGATOR, 0, filter_callback, notify_callback, nullptr, &client);
  app->SetSelectionClient(client);
}

void UI_MFNAV_pscm_deregister() {
  if (ZQS::CamUI::MfNavApp* app = UI_CAM_ask_MFN()) UI_MFNAV_pscm_deregister_for(app);
}

void UI_MFNAV_pscm_deregister_for(ZQS::CamUI::MfNavApp* app) {
  if (!app || app->GetSelectionClient() == ZQS::Nav::kNoSelectionClient) return;
  PSCM_client_deregister(app->GetSelectionClient());
  app->SetSelectionClient(ZQS::Nav::kNoSelectionClient);
}

char* ZQS::CamUI::MfNav_persistent_text(const std::string& text) {
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

bool UI_MFNAV_env_enabled(const char* name) {
  const std::optional<std::string> value = platform::env_get(name);
  return value && !value->empty() && *value != "0";
}

ZQS::CamUI::MfNavBusyGuard::MfNavBusyGuard(MfNavApp* app) : app_(app) {
  app_->SetDA1Open(true);
  UI_MFNAV_pscm_deregister();
  zqUIbeginSpecial();
}

ZQS::CamUI::MfNavBusyGuard::~MfNavBusyGuard() {
  zqUIendSpecial();
  UI_MFNAV_pscm_register();
  app_->SetDA1Open(false);
}

void ZQS::CamUI::MfNav_expand_all(TL_tree_list* list) {
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    if (TL_ask_first_child(list, row)) TL_expand_item(list, row, TL_EXPAND);
}
