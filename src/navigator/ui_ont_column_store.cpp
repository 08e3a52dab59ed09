// Each view's column layout in the user's registry (views 0 to 3; the
// clipboard view is never stored), the redraw after a change, and the
// callbacks of the column pages of the properties dialog.
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/nav/column.hpp"
#include "host/nav/column_page.hpp"
#include "host/pool.hpp"
#include "host/registry.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

using ZQS::NAV_column;
using ZQS::UI_ONT_app;

namespace {

// Indexed directly by view number: entry n is the key of view n, so reordering the entries would
// make a view read the layout stored for another.
constexpr const char* kKeys[] = {
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ONT\\Order_View_Columns\\",
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ONT\\Method_View_Columns\\",
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ONT\\Geometry_Views_Columns\\",
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ONT\\Tool_View_Columns\\",
};
// Bounds both the loops over views and the index into kKeys, so it must not exceed the number of
// keys there.
constexpr int kStoredViews = 4;
constexpr const char* kHeaders = "Column Headers";
constexpr const char* kFrozen = "FrozenColumns";
constexpr int kDefaultFrozen = 1;

// The views of the column pages, in the dialog's order.
constexpr int kPageViews[] = {UI_ONT_PROGRAM_ORDER_VIEW, UI_ONT_MACHINE_TOOL_VIEW, UI_ONT_GEOMETRY_VIEW,
                              UI_ONT_MACHINING_METHOD_VIEW};

void log_registry_line(const std::string& line) { host::context().appendLog(line); }

// Gives null when there is no navigation handle. The storing and width functions then do nothing,
// while the page callbacks raise an internal error.
UI_ONT_app* navigator_app() {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  return ont ? ont->app : nullptr;
}

// A place of -1 means the column has none in the tree list, so there is no width to take from it.
// With reset, the place is cleared only after the width is recorded, because the -1 test would
// otherwise skip the column and lose a width the user had dragged.
void record_widths(UI_ONT_app* app, int view, bool reset) {
  TL_tree_list* list = app->AskTreeList(view);
  for (NAV_column* column : app->ViewColumns(view)) {
    if (column->ask_tl_column() != -1) NAV_record_column_width(column, list);
    if (reset) column->set_tl_column(-1);
  }
}

void store_view(UI_ONT_app* app, int view) {
  const char* key = UI_ONT__registry_key(view);
  if (!app) return;
  // The registry text takes each width from the column object, so widths must be brought over from
  // the tree list before the text is built.
  record_widths(app, view, false);
  const std::string text = UI_ONT__columns_registry_text(app->ViewColumns(view));
  if (REG_store_string(key, kHeaders, text) != 0)
    log_registry_line("Registry writing failed writing out Operation Navigator columns");
  REG_store_int(key, kFrozen, app->GetFrozenColumns(view));
}

}  // namespace

const char* UI_ONT__registry_key(int view) {
  // The index below has no check of its own and relies on this call not returning. The clipboard
  // view, 4, is refused here too.
  if (view < 0 || view >= kStoredViews) ERROR_internal(__FILE__, __LINE__, "Unknown Operation Navigator view");
  return kKeys[view];
}

void UI_ONT__store_view_columns(int view) {
  UI_ONT__registry_key(view);
  store_view(navigator_app(), view);
}

void UI_ONT_store_status(void) {
  for (int view = 0; view < kStoredViews; ++view) UI_ONT__store_view_columns(view);
}

void UI_ONT__restore_columns(UI_ONT_app* app) {
  if (!app) return;
  for (int view = 0; view < kStoredViews; ++view) {
    const char* key = UI_ONT__registry_key(view);
    std::string text;
    const int asked = REG_ask_string(key, kHeaders, "", &text);
    if (asked == 0) {
      // The text logs itself and is repaired as it is read.
      std::vector<NAV_column*> columns = UI_ONT__columns_from_registry_text(text.c_str(), view);
      // The reader has already released these columns from their owning pointers, so the end of
      // the vector frees none of them. For view 0, a stored "TOOL,On,80" arrives as Name with
      // width 200, then Tool with width 80, then the other defaults in ascending id order.
      app->SetColumnData(columns.data(), static_cast<int>(columns.size()), view);
    } else if (asked != REG_ERR_NO_KEY && asked != REG_ERR_NO_VALUE) {
      log_registry_line("Couldn't restore Operation Navigator columns from registry, error: " + std::to_string(asked) + ".");
    }
    int frozen = 0;
    // A failed read gives 1 without a log line. A stored 0 is in range and stays 0, while -1 is
    // logged and becomes 1.
    if (REG_ask_int(key, kFrozen, 0, &frozen) != 0) {
      frozen = kDefaultFrozen;
    } else if (frozen < 0 || frozen > UI_ONT_kColumnPositions) {
      log_registry_line("FrozenColumns " + std::to_string(frozen) + " in the registry is not from 0 to 28, using 1");
      frozen = kDefaultFrozen;
    }
    app->SetFrozenColumns(view, frozen);
  }
}

void UI_ONT__redraw(UI_ONT_s* ont) {
  if (!ont || !ont->app) return;
  // Lives until the function returns, so the indicator covers the whole redraw.
  platform::WorkingIndicatorOn working;
  ont->app->RedrawAllTrees();
}

void UI_ONT__record_column_widths(int view) {
  if (UI_ONT_app* app = navigator_app()) record_widths(app, view, false);
}

void UI_ONT__reset_column_places(bool reset, int view) {
  if (UI_ONT_app* app = navigator_app()) record_widths(app, view, reset);
}

// Pages and views are numbered differently, so a page number must pass through here before it is
// used as a view.
int UI_ONT__view_of_page(int page) {
  if (page < 0 || page >= static_cast<int>(std::size(kPageViews)))
    ERROR_internal(__FILE__, __LINE__, "Unknown view in the ONT");
  return kPageViews[page];
}

bool UI_ONT__page_columns(int page, NAV_column_list_s* list) {
  if (!list) ERROR_internal(__FILE__, __LINE__, "column_data == NULL");
  UI_ONT_app* app = navigator_app();
  if (!app) ERROR_internal(__FILE__, __LINE__, "app == NULL");
  const int view = UI_ONT__view_of_page(page);
  for (NAV_column* column : app->ViewColumns(view)) NAV_column_list_append(list, column);
  // Tells the caller whether the page's view is the one now on display.
  return view == app->AskVisibleTree();
}

void UI_ONT__page_switch_view(int page) {
  UI_ONT_switch_view(UI_CAM_ask_navigation(), static_cast<UI_ONT_tree_mode_t>(UI_ONT__view_of_page(page)));
}

// The page's choice is checked before anything changes: a refused choice
// leaves the view's columns, widths and places as they were.
int UI_ONT__apply_page_columns(int page, NAV_column_list_s* list) {
  const int view = UI_ONT__view_of_page(page);
  UI_ONT_app* app = navigator_app();
  if (!app) ERROR_internal(__FILE__, __LINE__, "app == NULL");
  const int count = NAV_column_list_count(list);
  bool any_shown = false;
  for (int k = 0; k < count; ++k) {
    NAV_column* column = NAV_column_list_ask(list, k);
    if (!column) ERROR_internal(__FILE__, __LINE__, "element == NULL");
    // Only position 0 is tested, and by type.
    if (k == 0 && column->ask_type() != UI_ONT_COLUMN_NAME) {
      mtErrorDialog(platform::translate("Inappropriate First Column"),
                    {platform::translate("The column you have chosen to be the first will not distinguish components.")});
      return 0;
    }
    // One shown column anywhere is enough: a hidden Name followed by a shown Tool passes.
    any_shown = any_shown || column->ask_shown();
  }
  if (count == 0 || !any_shown) {
    mtErrorDialog(platform::translate("No Columns Selected"),
                  {platform::translate("The navigator has to display at least one column.")});
    return 0;
  }
  TL_tree_list* tree = app->AskTreeList(view);
  std::vector<NAV_column*> columns;
  for (int k = 0; k < count; ++k) {
    NAV_column* column = NAV_column_list_ask(list, k);
    // The width is recorded while the column still has its place in the tree; the next line clears
    // that place.
    NAV_record_column_width(column, tree);
    column->set_tl_column(-1);
    if (!column->ask_utf_title()) {
      char* utf = NAV_really_convert_string_to_utf8(column->ask_title());
      column->set_utf_title(utf);
      SM_free(utf);
    }
    columns.push_back(column);
  }
  // The loop added one column per list item, so count matches the vector's size. The new set must
  // be in place before the redraw.
  app->SetColumnData(columns.data(), count, view);
  UI_ONT__redraw(app->Ask_UI_ONT());
  return 1;
}
