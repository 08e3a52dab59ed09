// The inspection navigator's column layouts in the registry. The text form is
// the operation navigator's with the differences of this navigator: a column
// without a keyword (id 29) is written as an empty item, an item with one
// comma still counts its column as read, nothing is logged but the raw text,
// and there is no frozen-column value.
#include "navigator/ui_inspont_columns.hpp"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/nav/column.hpp"
#include "host/om/object_model.hpp"
#include "host/registry.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator/ui_ont_internal.hpp"

using ZQS::NAV_column;
using ZQS::CamUI::InspOnt;

namespace {

constexpr const char* kKeys[] = {
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ION\\Order_View_Columns\\",
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ION\\Method_View_Columns\\",
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ION\\Geometry_Views_Columns\\",
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ION\\Tool_View_Columns\\",
};
constexpr int kStoredViews = static_cast<int>(std::size(kKeys));
constexpr const char* kHeaders = "Column Headers";
// Ids 0 to 28 have a keyword; Shortest Tool Length (29) has none here.
constexpr int kKeywordIds = 29;

const UI_ONT_column_text_rules kRules = {UI_INSPONT__column_keyword, UI_INSPONT__column_from_keyword, nullptr,
                                         false, true, true};

InspOnt* current_inspection_navigator() {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ont || !ont->app || !OM_is_object_of_class(ont->app, InspOnt::ThisClassId)) return nullptr;
  return static_cast<InspOnt*>(ont->app);
}

}  // namespace

bool UI_INSPONT__column_keyword(int id, const char** keyword) {
  if (keyword) *keyword = nullptr;
  if (id < 0 || id >= kKeywordIds) return false;
  return UI_ONT__column_keyword(id, keyword);
}

bool UI_INSPONT__column_from_keyword(const char* keyword, int* id) {
  if (!keyword) ERROR_internal(__FILE__, __LINE__, "column_id == NULL");
  int found = -1;
  if (!UI_ONT__column_from_keyword(keyword, &found) || found >= kKeywordIds) return false;
  if (id) *id = found;
  return true;
}

const char* UI_INSPONT__registry_key(int view) {
  if (view < 0 || view >= kStoredViews)
    ERROR_internal(__FILE__, __LINE__, "Unknown Inspection Operation Navigator view");
  return kKeys[view];
}

void UI_INSPONT__store_view_columns(int view) {
  InspOnt* app = current_inspection_navigator();
  if (!app) return;
  const char* key = UI_INSPONT__registry_key(view);
  UI_ONT__reset_column_places(false, view);
  const std::string text = UI_ONT__columns_registry_text(app->ViewColumns(view), kRules);
  // A view without columns stores nothing; a failed store keeps the old value.
  if (!text.empty()) REG_store_string(key, kHeaders, text);
}

void UI_INSPONT__store_all_columns() {
  for (int view = 0; view < kStoredViews; ++view) UI_INSPONT__store_view_columns(view);
}

void UI_INSPONT__restore_columns(InspOnt* app) {
  if (!app) return;
  for (int view = 0; view < kStoredViews; ++view) {
    std::string text;
    if (REG_ask_string(UI_INSPONT__registry_key(view), kHeaders, "", &text) != 0) continue;
    host::context().appendLog("Inspection Operation Navigator Column Headers " + text);
    if (text.empty()) continue;
    std::vector<NAV_column*> columns = UI_ONT__columns_from_registry_text(text.c_str(), view, kRules);
    app->SetColumnData(columns.data(), static_cast<int>(columns.size()), view);
  }
}
