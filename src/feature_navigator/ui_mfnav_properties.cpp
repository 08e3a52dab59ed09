// The feature navigator's properties dialogs (columns of its views, rows of
// its details panel) and the details panel's attribute list kept per
// feature type in the registry ("Column Headers").
#include "feature_navigator/ui_mfnav_properties.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/CamUI_Schema.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/multiple_parts.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/nav/column.hpp"
#include "host/pool.hpp"
#include "host/registry.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/treelist.hpp"
#include "platform/translate.hpp"

namespace {

using ZQS::CamUI::MfNavApp;
using ZQS::CamUI::MfNavColumn;
using ZQS::CamUI::MfNavDetailsPanel;

// Titles and cues hold the untranslated text; the dialog functions pass it through
// platform::translate each time a dialog opens.
constexpr const char* kPropertiesTitle = "Machining Feature Navigator Properties";
constexpr const char* kPropertiesCue = "Set machining feature navigator properties";
constexpr const char* kDetailsTitle = "Details Panel Properties";
constexpr const char* kDetailsCue = "Set details panel properties";
constexpr const char* kViewsBitmap = "mfn_views.ubm";
// Name of the registry value that saving and loading share. It is never translated, so a stored
// list is found again in another language; renaming it would orphan the lists users already have.
constexpr const char* kColumnHeaders = "Column Headers";
// Limit in bytes of the details dialog's title, applied after translation and after the caller's
// text is appended.
constexpr std::size_t kTitleLength = 132;
constexpr int kAssemblyStatus = 2;
constexpr int kDetailsDialogMode = 3;
// Width given to a stored column whose width field is missing, not a number or negative.
constexpr int kDefaultHeaderWidth = ZQS::NAV_column::kDefaultWidth;

// --- the page-driving entries ------------------------------------------------

int drive_start(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* pages = static_cast<NAV_page_data_s*>(client);
  pages->start(cb->dialog, pages->user_data);
  // Set only after start has returned; the apply, OK and cancel entries test it, so they do
  // nothing on a page set that was never started.
  pages->started = true;
  return 1;
}
int drive_apply(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* pages = static_cast<NAV_page_data_s*>(client);
  if (pages->started) pages->apply(cb->dialog, pages->user_data);
  return 1;
}
// Applies before closing, because the page set must still be open when its columns are read back.
// Cancel takes only the closing half.
int drive_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* pages = static_cast<NAV_page_data_s*>(client);
  if (pages->started) pages->apply(cb->dialog, pages->user_data);
  if (pages->started) pages->close(cb->dialog, pages->user_data);
  return 1;
}
int drive_cancel(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* pages = static_cast<NAV_page_data_s*>(client);
  if (pages->started) pages->close(cb->dialog, pages->user_data);
  return 1;
}

// Appends one item and returns its index. An index stays valid when a later append reallocates the
// vector, which a pointer to the item would not. Buttons get their function as an activation
// callback; the hook kinds carry it in the item's dialog fields. The client pointer is stored as
// given, so it must outlive the dialog.
int add_hook(std::vector<MT_item_s>& items, int kind, MT_callback_fn fn, void* client, const char* label = "") {
  items.emplace_back();
  MT_initialize_item(&items.back(), kind, label);
  if (kind == MT_KIND_BUTTON) {
    MT_add_callback(&items.back(), MT_REASON_ACTIVATED, fn, client);
  } else {
    items.back().dialog_fn = fn;
    items.back().dialog_client = client;
  }
  return static_cast<int>(items.size()) - 1;
}

// --- "Machining Feature Navigator Properties" ----------------------------------

bool load_view_columns(int page, NAV_column_list_s* list) {
  MfNavApp* app = UI_CAM_ask_MFN();
  if (!app) return false;
  HOST_ASSERT_TEXT(list != nullptr, "column_data != NULL");
  ZQS::Nav::NavigatorView* view = app->GetView(page);
  for (int i = 0; i < view->GetNumberOfCols(); ++i)
    if (ZQS::Nav::NavigatorColumn* column = view->GetColumn(i)) NAV_column_list_append(list, column);
  // True only for the page of the view now on screen; the columns are appended to the list
  // whichever page it is.
  return app->GetCurrentView() == page;
}

// Returns 0 when there is no navigator or no such view, 1 once the view has its new columns. The
// page number is used directly as the view number.
int apply_view_columns(int page, NAV_column_list_s* list) {
  MfNavApp* app = UI_CAM_ask_MFN();
  if (!app) return 0;
  ZQS::Nav::NavigatorView* view = app->GetView(page);
  if (!view) return 0;
  // The view's widths as the list shows them, then its columns in the page's order.
  if (TL_tree_list* tree = view->GetTreeList())
    for (int i = 0; i < view->GetNumberOfCols(); ++i) NAV_record_column_width(view->GetColumn(i), tree);
  // The complete order is gathered before the view receives it, so an entry that is not a
  // navigator column is reported while the view still has its former order.
  std::vector<ZQS::Nav::NavigatorColumn*> order;
  const int count = NAV_column_list_count(list);
  for (int k = 0; k < count; ++k) {
    auto* column = dynamic_cast<ZQS::Nav::NavigatorColumn*>(NAV_column_list_ask(list, k));
    if (!column) ERROR_internal(__FILE__, __LINE__, "element == NULL");
    order.push_back(column);
  }
  view->SetColumnData(order);
  view->Redraw();
  return 1;
}

// Turning a page switches the navigator itself to that view at once, not on Apply. Nothing here
// switches back on cancel.
void change_view_page(int page) {
  if (MfNavApp* app = UI_CAM_ask_MFN()) app->SetCurrentView(static_cast<ZQS::CamUI::UI_MFNAV_view_t>(page));
}

// --- "Details Panel Properties" ----------------------------------------------

MfNavDetailsPanel* details_panel() {
  MfNavApp* app = UI_CAM_ask_MFN();
  return app ? app->GetDetailsPanel() : nullptr;
}

// The panel hands out an array that the caller must free. Its pointers are copied into the vector
// and only the array is released, so the entries themselves are not the caller's to delete.
// Without a panel the result is empty.
std::vector<MfNavColumn*> panel_entries(MfNavDetailsPanel* panel) {
  MfNavColumn** attrs = nullptr;
  const int count = panel ? panel->GetAttrData(&attrs) : 0;
  std::vector<MfNavColumn*> entries(attrs, attrs + count);
  SM_free(attrs);
  return entries;
}

bool load_details(int page, NAV_column_list_s* list) {
  (void)page;
  if (!list) ERROR_internal(__FILE__, __LINE__, "attr_data == NULL");
  // Only entries that exist for the current selection reach the page; apply_details skips the same
  // ones when it puts the page's order back, and both tests must stay alike.
  for (MfNavColumn* entry : panel_entries(details_panel()))
    if (entry && entry->GetExist()) NAV_column_list_append(list, entry);
  return true;
}

// Reorders only the slots whose entries exist and leaves the others in place. With A, B, C, D
// where B does not exist and a page order of D, A, C, the result is D, B, A, C. A page entry whose
// title matches nothing still uses up its turn, and that slot keeps its entry.
int apply_details(int page, NAV_column_list_s* list) {
  (void)page;
  MfNavDetailsPanel* panel = details_panel();
  if (!panel) return 0;
  std::vector<MfNavColumn*> working = panel_entries(panel);
  // Titles are looked up in this untouched copy. In the example above, D has replaced A in the
  // first slot by the time A is wanted, so a search of the working list would no longer find it.
  const std::vector<MfNavColumn*> reference = working;
  std::vector<ZQS::NAV_column*> chosen;
  const int count = NAV_column_list_count(list);
  for (int k = 0; k < count; ++k) {
    ZQS::NAV_column* entry = NAV_column_list_ask(list, k);
    if (!entry) ERROR_internal(__FILE__, __LINE__, "element == NULL");
    chosen.push_back(entry);
  }
  // The i-th entry of the selection's attributes takes the i-th of the page.
  std::size_t next = 0;
  for (MfNavColumn*& slot : working) {
    if (!slot || !slot->GetExist()) continue;
    if (next >= chosen.size()) break;
    const ZQS::NAV_column* page_entry = chosen[next++];
    for (MfNavColumn* candidate : reference)
      if (candidate && std::strcmp(candidate->ask_title(), page_entry->ask_title()) == 0) {
        slot = candidate;
        slot->set_shown(page_entry->ask_shown());
        break;
      }
  }
  panel->SetAttrData(working.data(), static_cast<int>(working.size()), false);
  // Saving reads the entries back from the panel, so it has to come after SetAttrData.
  UI_MFNAV_details_save_columns();
  panel->Refresh();
  return 1;
}

// Relabels the dialog's first entry, then starts the page set (not marked started).
int details_start(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* pages = static_cast<NAV_page_data_s*>(client);
  mtChangeItemLabel(cb->dialog, 0, platform::translate("Attributes").c_str());
  pages->start(cb->dialog, pages->user_data);
  return 1;
}
// Applies without closing the page set; UI_MFNAV_details_properties closes it after the dialog has
// returned, for OK and cancel alike.
int details_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* pages = static_cast<NAV_page_data_s*>(client);
  pages->apply(cb->dialog, pages->user_data);
  return 1;
}
int details_cancel(DLG_cb_data_s*, void*, MT_call_data_s*) { return 1; }

// Puts a backslash before each separator and each backslash, so a title such as A:B,C is stored as
// A\:B\,C and is read back as one field.
std::string escape_title(const std::string& title) {
  std::string out;
  for (char c : title) {
    if (c == ':' || c == ',' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------

MT_dialog_attrs_s UI_MFNAV_column_page_attributes() {
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  // Added to whatever flags the initialisation set, not assigned over them.
  attrs.flags |= MT_DLG_FLAG_STANDARD;
  return attrs;
}

UI_MFNAV_undo_lock::UI_MFNAV_undo_lock() : locked_(lock_undo_button()) {}
// Unlocks only if this object's own call took the lock, so a lock that was already held stays with
// its holder.
UI_MFNAV_undo_lock::~UI_MFNAV_undo_lock() {
  if (locked_) unlock_undo_button();
}

// The entries keep the pages pointer as their client, so the page data must stay alive until the
// dialog has returned. They are appended behind the items already present, whose indexes do not
// change.
void UI_MFNAV_add_page_driving_entries(std::vector<MT_item_s>& items, NAV_page_data_s* pages) {
  add_hook(items, MT_KIND_SETUP_HOOK, drive_start, pages);
  add_hook(items, MT_KIND_BUTTON, drive_apply, pages, "Apply");
  add_hook(items, MT_KIND_OK_HOOK, drive_ok, pages);
  add_hook(items, MT_KIND_CLOSE_HOOK, drive_cancel, pages);
}

void UI_MFNAV_properties() {
  // The order is a contract: a page's position is passed to GetView and cast to the view
  // enumeration, so the pages stand for views 0, 1 and, with the assembly status, 2.
  std::vector<const char*> names = {"Feature View", "Group View"};
  if (MultiplePartsUtils::GetStatus() == kAssemblyStatus) names.push_back("CAM Assembly View");
  // The names are copied for the page set and freed once the items are built.
  std::vector<char*> copies;
  for (const char* name : names) copies.push_back(ZQS::CamUI::MfNav_persistent_text(platform::translate(name)));
  NAV_column_page_data_s columns;
  NAV_init_column_page_data(&columns);
  columns.page_count = static_cast<int>(copies.size());
  columns.page_names = copies.data();
  columns.bitmap = kViewsBitmap;
  columns.load_columns = load_view_columns;
  columns.apply_columns = apply_view_columns;
  columns.page_change = change_view_page;
  NAV_page_data_s pages;
  NAV_init_page_data(&pages, &columns);
  std::vector<MT_item_s> items(NAV_COLUMN_PAGE_ITEMS);
  NAV_add_column_props(&pages, items.data(), 0, static_cast<int>(items.size()));
  for (char* copy : copies) SM_free(copy);
  // The copies have just been freed, so the pointer to their array is cleared before the dialog
  // runs with this data.
  columns.page_names = nullptr;
  UI_MFNAV_add_page_driving_entries(items, &pages);
  // Held until the function returns, so it covers the whole time the modal dialog is open.
  UI_MFNAV_undo_lock undo_lock;
  MT_dialog_attrs_s attrs = UI_MFNAV_column_page_attributes();
  mtDialogExtended(platform::translate(kPropertiesCue).c_str(), platform::translate(kPropertiesTitle).c_str(),
                   static_cast<int>(items.size()), items.data(), &attrs);
}

void UI_MFNAV_details_properties(const char* text) {
  std::string title = platform::translate(kDetailsTitle);
  if (text && *text) title = title + " - " + text;
  if (title.size() > kTitleLength) title.resize(kTitleLength);
  int answer = 0;
  // Each pass builds fresh page data and items, so a dialog that ends with any answer but OK,
  // cancel or back opens again with the panel's current attributes.
  do {
    NAV_column_page_data_s columns;
    NAV_init_column_page_data(&columns);
    columns.page_count = 1;
    columns.load_columns = load_details;
    columns.apply_columns = apply_details;
    NAV_page_data_s pages;
    NAV_init_page_data(&pages, &columns);
    std::vector<MT_item_s> items(NAV_COLUMN_PAGE_ITEMS);
    NAV_add_column_props(&pages, items.data(), 0, static_cast<int>(items.size()));
    // The page set's own items come first, which details_start relies on when it relabels item 0.
    add_hook(items, MT_KIND_SETUP_HOOK, details_start, &pages);
    add_hook(items, MT_KIND_OK_HOOK, details_ok, &pages);
    add_hook(items, MT_KIND_CLOSE_HOOK, details_cancel, &pages);
    MT_dialog_attrs_s attrs = UI_MFNAV_column_page_attributes();
    attrs.layout_mode = kDetailsDialogMode;
    answer = mtDialogExtended(platform::translate(kDetailsCue).c_str(), title.c_str(), static_cast<int>(items.size()),
                              items.data(), &attrs);
    // Runs once per pass whatever the answer, as none of the three hooks closes the page set. The
    // dialog is gone by now, hence the null.
    pages.close(nullptr, pages.user_data);
  } while (answer != MT_ANSWER_OK && answer != MT_ANSWER_CANCEL && answer != MT_ANSWER_BACK);
}

// ---------------------------------------------------------------------------
// "Column Headers".

std::string UI_MFNAV_details_key(const std::string& feature_type) {
  // One key per feature type, with the type inserted as it stands as the last part.
  return "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\MFN\\details\\" + feature_type + "\\";
}

// Joins the entries with colons, each as title, On or Off, and width. Name shown at 100 and A:B
// hidden at 80 give Name,On,100:A\:B,Off,80. An empty list gives an empty string. has_title is not
// written.
std::string UI_MFNAV_format_column_headers(const std::vector<UI_MFNAV_column_header_s>& entries) {
  std::string value;
  bool first = true;
  for (const UI_MFNAV_column_header_s& e : entries) {
    if (!first) value += ':';
    first = false;
    value += escape_title(e.title) + "," + (e.shown ? "On" : "Off") + "," + std::to_string(e.width);
  }
  return value;
}

// Reverses UI_MFNAV_format_column_headers. In Name,On,100:A\:B,Off,80 the first piece stops at the
// colon at index 11 and the second starts at 12; its escaped colon becomes part of the title A:B.
// Empty pieces, as from an empty value or a trailing colon, give no entry.
std::vector<UI_MFNAV_column_header_s> UI_MFNAV_parse_column_headers(std::string_view value) {
  std::vector<UI_MFNAV_column_header_s> entries;
  std::size_t at = 0;
  while (at <= value.size()) {
    // One piece: up to the next ':' that no '\' escapes, its commas found the same way.
    std::string fields[3];
    int commas = 0;
    std::size_t i = at;
    for (; i < value.size() && value[i] != ':'; ++i) {
      char c = value[i];
      // A backslash counts as an escape only before a colon, a comma or another backslash; before
      // anything else it is kept as an ordinary character.
      if (c == '\\' && i + 1 < value.size() && (value[i + 1] == ':' || value[i + 1] == ',' || value[i + 1] == '\\')) {
        c = value[++i];
      } else if (c == ',' && commas < 2) {
        ++commas;
        continue;
      }
      fields[commas] += c;
    }
    const bool empty_piece = i == at;
    // Steps over the colon. After the last piece this is one past the size, which ends the loop.
    at = i + 1;
    if (empty_piece) continue;
    // A piece with one comma, such as Name,On, is logged and dropped; the pieces after it are
    // still read.
    if (commas == 1) {
      ERROR_lprintf("Found insufficient number of commas in the registry\n");
      continue;
    }
    UI_MFNAV_column_header_s entry;
    entry.width = kDefaultHeaderWidth;
    if (commas == 0) {
      // A piece without commas gives an entry with no title, and its text is not kept. The loader
      // then passes a null title to the factory.
      entry.has_title = false;
    } else {
      entry.title = fields[0];
      entry.shown = fields[1] == "On";
      int width = 0;
      // A width that cannot be read or is negative leaves the default in place and does not cost
      // the user the column.
      if (TEXT_atoi(fields[2], &width) && width >= 0) entry.width = width;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void UI_MFNAV_details_save_columns() {
  MfNavDetailsPanel* panel = details_panel();
  if (!panel || panel->GetFeatureType().empty()) return;
  const std::vector<MfNavColumn*> list = panel_entries(panel);
  // With nothing to write, the list stored earlier for this type is left as it was.
  if (list.empty()) return;
  std::vector<UI_MFNAV_column_header_s> entries;
  // Entries that do not exist for the current selection are written too, so they keep their place
  // and shown state for the type.
  for (const MfNavColumn* column : list) {
    if (!column) continue;
    const char* title = column->ask_utf_title();
    entries.push_back({title ? title : "", true, column->ask_shown(), column->ask_width()});
  }
  if (REG_store_binary_string(UI_MFNAV_details_key(panel->GetFeatureType()), kColumnHeaders,
                              UI_MFNAV_format_column_headers(entries)) != 0)
    ERROR_lprintf("Registry writing failed writing out Machining Feature Navigator Details Panel attributes");
}

// Replaces the panel's attributes with the list stored for its feature type. A panel without a
// type is left untouched; a failed read empties the list.
void UI_MFNAV_details_load_columns(MfNavDetailsPanel* panel) {
  if (!panel || panel->GetFeatureType().empty()) return;
  std::string value;
  const int status = REG_ask_binary_string(UI_MFNAV_details_key(panel->GetFeatureType()), kColumnHeaders, "", &value);
  // A type never stored reads as the default: an empty list.
  if (status != 0 && status != REG_ERR_NO_KEY && status != REG_ERR_NO_VALUE) {
    ERROR_lprintf("Couldn't restore Machining Feature Navigator Details Panel attributes from registry, error: %d.",
                  status);
    panel->SetAttrData(nullptr, 0, true);
    return;
  }
  ERROR_lprintf("Manufacturing Feature Navigator Details Panel Column Headers %s\n", value.c_str());
  std::vector<MfNavColumn*> made;
  for (const UI_MFNAV_column_header_s& e : UI_MFNAV_parse_column_headers(value)) {
    MfNavColumn* entry = ZQS::CamUI::MfNavColumnEntryFactory::Create(e.has_title ? e.title.c_str() : nullptr,
                                                                     e.shown, e.width);
    // The factory may return null; such an entry is left out and the rest keep their order.
    if (entry) made.push_back(entry);
  }
  panel->SetAttrData(made.data(), static_cast<int>(made.size()), true);
}
