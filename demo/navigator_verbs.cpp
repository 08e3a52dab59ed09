// Verbs of the operation navigator: what a user does in its window that one
// gesture cannot say. Each goes the user's road: the view entries and the
// Columns submenu of the background menu, clicks for a selection.
#include <algorithm>
#include <string>
#include <vector>

#include "console.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"

namespace demo {
namespace {

// The gestures on the list the navigator's window shows; refused when no
// navigator is open.
host::tl::Gestures navigator_gestures() {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ont || !ont->app) throw host::UsageError("no operation navigator is open");
  ZQTL_tree_manager_s* manager = ont->app->AskTreeManager();
  if (!ZQTL_is_window_shown(manager)) throw host::UsageError("the operation navigator is hidden");
  return host::tl::Gestures(ZQTL_ask_shown_tree_list(manager));
}

struct ViewName {
  const char* name;
  const char* entry;  // its entry in the background menu
};
constexpr ViewName kViews[] = {
    {"program", "Program Order View"},
    {"method", "Machining Method View"},
    {"geometry", "Geometry View"},
    {"machine", "Machine Tool View"},
};

void view(Console& console, const std::vector<std::string>& operands) {
  const std::string wanted = operands[0];
  auto it = std::find_if(std::begin(kViews), std::end(kViews), [&](const ViewName& v) { return wanted == v.name; });
  if (it == std::end(kViews)) {
    console.refuse("'view' takes program, method, geometry or machine, not '" + host::excerpt(wanted) + "'");
    return;
  }
  navigator_gestures().backgroundMenu(it->entry);
}

// Whether the row can be seen: no parent of it is collapsed.
bool row_shown(TL_tree_list* list, TL_item_s* row) {
  for (TL_item_s* up = TL_ask_parent(list, row); up; up = TL_ask_parent(list, up))
    if (!TL_ask_item_state(list, up, TL_STATE_EXPANDED)) return false;
  return true;
}

// Selects exactly the rows named: a click on the first, a ctrl-click on each
// other. Every name is checked first, so that a wrong one selects nothing.
void select(Console& console, const std::vector<std::string>& operands) {
  host::tl::Gestures gestures = navigator_gestures();
  std::vector<TL_item_s*> rows;
  for (const std::string& name : operands) {
    TL_item_s* row = nullptr;
    try {
      row = gestures.row(name);
    } catch (const host::UsageError&) {
      console.refuse("the view has no row \"" + host::excerpt(name) + "\", so nothing was selected");
      return;
    }
    if (!row_shown(gestures.list(), row)) {
      console.refuse("the row \"" + host::excerpt(name) +
                     "\" is inside a collapsed row, so nothing was selected (expand that row first)");
      return;
    }
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
  }
  gestures.click(rows.front());
  for (std::size_t k = 1; k < rows.size(); ++k) gestures.ctrlClick(rows[k]);
}

// The entry of a column in the background menu's Columns submenu; null when
// the view has no such column.
const host::tl::MenuEntry* column_entry(const std::vector<host::tl::MenuEntry>& menu, const std::string& column) {
  const host::tl::MenuEntry* entry = host::tl::find_entry(menu, "Columns/" + column);
  return entry && entry->depth == 1 ? entry : nullptr;
}

std::string column_titles(const std::vector<host::tl::MenuEntry>& menu) {
  std::string titles;
  for (const auto& entry : menu)
    if (entry.depth == 1 && entry.path.starts_with("Columns/") && (entry.flags & (TL_MENU_CHECKED | TL_MENU_UNCHECKED)))
      titles += (titles.empty() ? "" : ", ") + entry.label;
  return titles;
}

// Shows or hides a column with its toggle in the Columns submenu.
void column(Console& console, const std::vector<std::string>& operands) {
  const std::string& name = operands[0];
  const std::string& state = operands[1];
  if (state != "on" && state != "off") {
    console.refuse("'column' takes on or off after the column, not '" + host::excerpt(state) + "'");
    return;
  }
  const bool want = state == "on";
  host::tl::Gestures gestures = navigator_gestures();
  const std::vector<host::tl::MenuEntry> menu = gestures.backgroundMenu();
  const bool has_columns = std::any_of(menu.begin(), menu.end(), [](const host::tl::MenuEntry& e) {
    return e.depth == 0 && e.type == TL_MENU_SUBMENU && e.path == "Columns";
  });
  if (!has_columns) {
    console.refuse("the background menu shows no Columns submenu now");
    return;
  }
  const host::tl::MenuEntry* entry = column_entry(menu, name);
  if (!entry) {
    console.refuse("the view has no column \"" + host::excerpt(name) + "\" (its columns: " + column_titles(menu) + ")");
    return;
  }
  const std::string title = entry->label;
  if (((entry->flags & TL_MENU_CHECKED) != 0) == want) {
    console.out() << "the column " << title << " is " << (want ? "shown" : "hidden") << " already\n";
    return;
  }
  gestures.backgroundMenu(entry->path);
  const std::vector<host::tl::MenuEntry> menu_after = gestures.backgroundMenu();
  const host::tl::MenuEntry* after = column_entry(menu_after, title);
  if (!after || ((after->flags & TL_MENU_CHECKED) != 0) != want)
    console.out() << "the navigator keeps the column " << title << (want ? " hidden" : " shown") << "\n";
}

const VerbArea kNavigator(
    "Navigator",
    {
        {"view", "program|method|geometry|machine", "switch the view (its entry in the background menu)", 1, 1, view},
        {"select", "ROW [ROW...]", "select exactly these rows (a click, then ctrl-clicks)", 1, Verb::kAny, select},
        {"column", "NAME on|off", "show or hide a column (its toggle in the background menu's Columns submenu)", 2, 2,
         column},
    },
    "  more in the navigator's window, as gestures:\n"
    "    ctrl-click <row> (add to or take from the selection), expand/collapse <row>, tip <row> [<column>] (tooltip)\n"
    "    bgmenu (show the background menu) | bgmenu \"Freeze Column\" <column> | bgmenu \"Unfreeze Column\"\n"
    "    bgmenu Properties | bgmenu \"Export to Browser\" | bgmenu \"Expand All\" | bgmenu \"Collapse All\"\n");

}  // namespace
}  // namespace demo
