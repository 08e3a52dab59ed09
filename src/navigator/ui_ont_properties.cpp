// "Operation Navigator Properties": the row colours and two view preferences
// of the navigator (page General) and the columns of each view (page
// Columns, the navigator framework's column page).
#include <array>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/nav/column_page.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "platform/guards.hpp"

namespace {

constexpr const char* kTitle = "Operation Navigator Properties";
constexpr const char* kCue = "Set navigator properties";
constexpr const char* kHelpContext = "UI_CAM_ONT_PROPERTIES";
// The number of column pages is taken from this array's length, so a name added here adds a page.
constexpr const char* kViewNames[] = {"Program Order", "Machine Tool", "Geometry", "Machining Method"};
constexpr const char* kViewImage = "ont_views.ubm";
constexpr int kNarrowest = 100;  // a kept width is used only strictly between these
constexpr int kWidest = 1000;

// The dialog's width as the user last left it, kept for the session.
struct KeptWidth {
  // Zero means no width is kept yet; it fails the range test in set_up, and the dialog keeps its
  // default width.
  int width = 0;
};
KeptWidth& kept_width() { return host::context().slot<KeptWidth>(); }

// One page of the dialog: its operations, their data, its tab's toolkit
// index and whether it has been set up.
struct PropertyPage {
  // Setup, apply and close are called without a null test, so a page must supply all three;
  // release may stay null.
  int (*setup)(MT_dialog_s* dialog, void* data) = nullptr;
  int (*apply)(MT_dialog_s* dialog, void* data) = nullptr;
  int (*close)(MT_dialog_s* dialog, void* data) = nullptr;
  void (*release)(void* data) = nullptr;
  void* data = nullptr;
  // The index of the page's begin record in the item list, which is also the number the toolkit
  // reports for the active page.
  int tab = -1;
  // Also decides whether apply and close run for the page.
  bool set_up = false;
};

// Page General: its six values and the toolkit indexes of their entries.
struct GeneralPage {
  // The dialog's items hold the addresses of these values, so the object must stay in place until
  // the dialog has ended.
  int toolchange = 0;
  int highlight = 0;
  int suppressed = 0;
  int switch_view = 0;
  int condensed = 0;
  int unused = 0;
  int toolchange_item = -1;
  int highlight_item = -1;
  int suppressed_item = -1;
  int unused_item = -1;
  int switch_view_item = -1;
  int condensed_item = -1;
};

// Reads the preferences when the page is first shown, then pushes them into the entries, whose
// item indexes were stored while the item list was built.
int general_setup(MT_dialog_s* dialog, void* data) {
  auto* page = static_cast<GeneralPage*>(data);
  page->switch_view = CP_ask_auto_switch_view();
  page->condensed = CP_ask_ont_condensed_tool_view();
  page->toolchange = CP_ask_ont_toolchange_color();
  page->highlight = CP_ask_ont_highlight_color();
  page->suppressed = CP_ask_ont_suppressed_color();
  page->unused = CP_ask_ont_unused_color();
  const std::pair<int, int> shown[] = {
      {page->toolchange_item, page->toolchange},   {page->highlight_item, page->highlight},
      {page->suppressed_item, page->suppressed},   {page->unused_item, page->unused},
      {page->switch_view_item, page->switch_view}, {page->condensed_item, page->condensed}};
  for (const auto& [item, value] : shown) mtSetItemInt(dialog, item, value);
  return 1;
}

// The two toggles are read back from the dialog here. The colours need no reading, since on_colour
// stored each choice already. The redraw comes last so that the rows are drawn with the new
// preferences.
int general_apply(MT_dialog_s* dialog, void* data) {
  auto* page = static_cast<GeneralPage*>(data);
  page->switch_view = mtAskItemInt(dialog, page->switch_view_item);
  page->condensed = mtAskItemInt(dialog, page->condensed_item);
  CP_set_auto_switch_view(page->switch_view);
  CP_set_ont_condensed_tool_view(page->condensed);
  CP_set_ont_toolchange_color(page->toolchange);
  CP_set_ont_highlight_color(page->highlight);
  CP_set_ont_suppressed_color(page->suppressed);
  CP_set_ont_unused_color(page->unused);
  UI_ONT__redraw(UI_CAM_ask_navigation());
  return 1;
}

// Page General has nothing to close, but close_pages calls the operation without a null test.
int page_done(MT_dialog_s*, void*) { return 1; }

// A colour chosen is kept in its value at once.
int on_colour(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  *static_cast<int*>(client) = call->int_value;
  return 1;
}

// The client data of the hooks and of the Apply button. It lives on the stack of
// UI_ONT_properties, which outlasts the dialog call.
struct Dialog {
  std::array<PropertyPage, 2> pages;
};

// Sets a page up the first time it is shown. A page not visited is neither applied nor closed:
// opening on Columns and pressing OK leaves the General preferences alone, where applying them
// would write the zeros that GeneralPage starts with.
void set_up(Dialog& d, MT_dialog_s* dialog, int tab) {
  for (PropertyPage& page : d.pages) {
    if (page.tab != tab || page.set_up) continue;
    // Marked before the call, so the page cannot be set up twice; the result of setup is not
    // looked at.
    page.set_up = true;
    page.setup(dialog, page.data);
  }
  const int width = kept_width().width;
  // The bounds are excluded: 101 and 999 are used, 100 and 1000 are not. This runs on each page
  // switch too, not just at the start.
  if (width > kNarrowest && width < kWidest) MT_set_dialog_width(dialog, width);
}

void apply_pages(Dialog& d, MT_dialog_s* dialog) {
  for (PropertyPage& page : d.pages)
    if (page.set_up) page.apply(dialog, page.data);
}

void close_pages(Dialog& d, MT_dialog_s* dialog) {
  for (PropertyPage& page : d.pages)
    if (page.set_up) page.close(dialog, page.data);
  // Read here because the dialog still exists; the next opening starts from this width.
  kept_width().width = MT_ask_dialog_width(dialog);
}

int on_setup(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<Dialog*>(client);
  // Apply is the page set's own button: the dialog's Apply would end it.
  MT_set_navigation_sensitivity(cb->dialog, MT_NAV_APPLY, false);
  // The page shown at opening is set up here; the other one waits for on_page_switch.
  set_up(*d, cb->dialog, cb->dialog->activePage());
  return 1;
}

int on_page_switch(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  set_up(*static_cast<Dialog*>(client), cb->dialog, call->page_index);
  return 1;
}

int on_apply(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  apply_pages(*static_cast<Dialog*>(client), cb->dialog);
  return 1;
}

int on_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<Dialog*>(client);
  // Applying comes first, while the pages are still open.
  apply_pages(*d, cb->dialog);
  close_pages(*d, cb->dialog);
  return 1;
}

int on_close(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  // Nothing is applied: changes made since the last Apply are lost with the page data.
  close_pages(*static_cast<Dialog*>(client), cb->dialog);
  return 1;
}

// Unlocks the undo button at the end only when this dialog locked it.
class UndoLock {
 public:
  UndoLock() : locked_(lock_undo_button()) {}
  ~UndoLock() {
    if (locked_) unlock_undo_button();
  }
  // A copy would unlock the button a second time.
  UndoLock(const UndoLock&) = delete;
  UndoLock& operator=(const UndoLock&) = delete;

 private:
  bool locked_;
};

int add(std::vector<MT_item_s>& items, int kind, const char* label) {
  items.emplace_back();
  MT_initialize_item(&items.back(), kind, label);
  // An index is returned rather than a pointer, because a later add can move the vector's
  // contents.
  return static_cast<int>(items.size()) - 1;
}

int add_hook(std::vector<MT_item_s>& items, int kind, MT_callback_fn fn, void* client) {
  const int index = add(items, kind, "");
  items[static_cast<std::size_t>(index)].dialog_fn = fn;
  items[static_cast<std::size_t>(index)].dialog_client = client;
  return index;
}

// A label with its colour button to its right.
int add_colour(std::vector<MT_item_s>& items, const char* label, int* value) {
  const int text = add(items, MT_KIND_LABEL, label);
  const int button = add(items, MT_KIND_COLOR_BUTTON, "");
  // The reference holds because nothing is added to the vector before the function returns.
  MT_item_s& item = items[static_cast<std::size_t>(button)];
  item.int_value = value;
  mtVaAddExtendedAttributes(&item, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, text}}});
  MT_add_callback(&item, MT_REASON_VALUE_CHANGED, on_colour, value);
  return button;
}

}  // namespace

int UI_ONT_properties(UI_ONT__property_page_e initial) {
  UI_ONT_store_status();
  GeneralPage general;
  NAV_column_page_data_s column_data;
  NAV_init_column_page_data(&column_data);
  column_data.page_count = static_cast<int>(std::size(kViewNames));
  column_data.page_names = kViewNames;
  column_data.bitmap = kViewImage;
  column_data.load_columns = UI_ONT__page_columns;
  column_data.apply_columns = UI_ONT__apply_page_columns;
  column_data.page_change = UI_ONT__page_switch_view;
  NAV_page_data_s columns;
  NAV_init_page_data(&columns, &column_data);

  Dialog d;
  std::vector<MT_item_s> items;
  add(items, MT_KIND_TAB_BEGIN, "");
  const int general_tab = add(items, MT_KIND_PAGE_BEGIN, "##66General");
  add(items, MT_KIND_LABEL, "Colors");
  general.toolchange_item = add_colour(items, "Toolchange", &general.toolchange);
  general.highlight_item = add_colour(items, "Highlight", &general.highlight);
  general.suppressed_item = add_colour(items, "Suppressed Path", &general.suppressed);
  general.unused_item = add_colour(items, "Unused Objects", &general.unused);
  add(items, MT_KIND_SEPARATOR, "");
  general.switch_view_item = add(items, MT_KIND_TOGGLE, "Switch View to Match Create");
  items.back().int_value = &general.switch_view;
  general.condensed_item = add(items, MT_KIND_TOGGLE, "Condensed Tool View");
  items.back().int_value = &general.condensed;
  add(items, MT_KIND_PAGE_END, "");
  // Taken before the resize, so it names the first reserved slot: the 15 items so far have indexes
  // 0 to 14, and the Columns page begins at 15.
  const int columns_tab = static_cast<int>(items.size());
  items.resize(items.size() + NAV_COLUMN_PAGE_ITEMS);
  // The framework fills the reserved slots itself; the data pointer is taken after the resize,
  // which may have moved the items.
  NAV_add_column_props(&columns, items.data(), columns_tab, static_cast<int>(items.size()));
  add(items, MT_KIND_TAB_END, "");
  // Added after the end of the tabs, so one button serves both pages and applies whichever have
  // been set up.
  const int apply = add(items, MT_KIND_BUTTON, "Apply");
  MT_add_callback(&items[static_cast<std::size_t>(apply)], MT_REASON_ACTIVATED, on_apply, &d);
  add_hook(items, MT_KIND_SETUP_HOOK, on_setup, &d);
  add_hook(items, MT_KIND_PAGE_SWITCH_HOOK, on_page_switch, &d);
  add_hook(items, MT_KIND_OK_HOOK, on_ok, &d);
  add_hook(items, MT_KIND_CLOSE_HOOK, on_close, &d);

  d.pages[0] = PropertyPage{general_setup, general_apply, page_done, nullptr, &general, general_tab, false};
  d.pages[1] =
      PropertyPage{columns.start, columns.apply, columns.close, nullptr, columns.user_data, columns_tab, false};

  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  // An initial value other than Columns opens page General.
  attrs.active_page = initial == UI_ONT_PROPERTY_PAGE_COLUMNS ? columns_tab : general_tab;

  // Declared before the help guard, so the help context is put back first and the undo button
  // unlocked after it, when the function returns.
  UndoLock undo_lock;
  platform::HelpContextGuard help(kHelpContext);
  // The list is complete by now, so the pointer to its items stays good for the whole dialog.
  const int answer = mtDialogExtended(kCue, kTitle, static_cast<int>(items.size()), items.data(), &attrs);
  for (PropertyPage& page : d.pages)
    if (page.release) page.release(page.data);
  return answer;
}
