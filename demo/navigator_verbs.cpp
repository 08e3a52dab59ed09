// Verbs of the operation navigator: what a user does in its window that one
// gesture cannot say. Each goes the user's road: the view entries and the
// Columns submenu of the background menu, clicks for a selection. And the
// area's watcher: after each step that changed the selection (or what the
// menubar offers) it prints how the menubar's offer changed.
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_item.hpp"
#include "platform/text.hpp"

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
    console.refuse("'view' takes program, method, geometry or machine, not '" + platform::excerpt(wanted) + "'");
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
      console.refuse("the view has no row \"" + platform::excerpt(name) + "\", so nothing was selected");
      return;
    }
    if (!row_shown(gestures.list(), row)) {
      console.refuse("the row \"" + platform::excerpt(name) +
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
    console.refuse("'column' takes on or off after the column, not '" + platform::excerpt(state) + "'");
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
    console.refuse("the view has no column \"" + platform::excerpt(name) + "\" (its columns: " + column_titles(menu) + ")");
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

// ---- what the menubar offers ---------------------------------------------------

// The main menubar's menus whose commands the navigator offers or withdraws
// by the selection, then the navigator's own buttons. Labels are the
// menubar's; a button is offered when it can be chosen now.
struct MenubarMenu {
  const char* name;
  std::vector<int> buttons;
};
const MenubarMenu kMenubarMenus[] = {
    {"Object", {19467, 19468, 19469, 19470, 19472, 19471, 19473, 19478, 19479, 19480, 19484, 19485,
                19488, 19489, 19630, 19483, 19486, 19487, 19477, 19565, 19566, 19569, 19631, 19635}},
    {"Tool Path",
     {19494, 19497, 19498, 19496, 19495, 19500, 19501, 19502, 19573, 19503, 19504, 19505, 19506, 19632, 19633, 19508,
      19509, 19512}},
    {"Workpiece", {19490, 19626, 19627, 19567, 19628, 19629, 19491, 19571, 19492, 19493}},
    {"Navigator", {19459, 19460, 19461, 19462, 19481, 19510, 19511, 19553, 19554, 19555, 19561, 19463, 19466}},
};

struct ButtonShown {
  std::string label;  // with its check box, for a toggle
  bool offered = false;
};

// The buttons of the menus above, in their order.
std::vector<ButtonShown> menubar_offer() {
  const std::vector<host::MenubarButtonState> all = host::menubar_buttons();
  std::vector<ButtonShown> offer;
  for (const MenubarMenu& menu : kMenubarMenus) {
    for (int id : menu.buttons) {
      ButtonShown shown;
      auto it = std::find_if(all.begin(), all.end(), [id](const auto& b) { return b.button.id == id; });
      if (it != all.end()) {
        shown.label = it->button.label;
        if (it->button.toggle) shown.label = (it->on ? "[x] " : "[ ] ") + shown.label;
      }
      MB_ask_sensitivity(MB_ask_main_menubar(), id, &shown.offered);
      offer.push_back(std::move(shown));
    }
  }
  return offer;
}

// Appends an item to a list separated by commas. In steps: `", " + temporary`
// trips a false -Wrestrict of GCC 12 at -O3.
void append_item(std::string& list, const std::string& item) {
  if (!list.empty()) list.append(", ");
  list.append(item);
}

// "Menu [label, label]" for each menu with buttons that `pick` takes (by
// their place in the offer), "Menu [all]" when it takes all of them; empty
// when it takes none.
template <class Pick>
std::string listing(const std::vector<ButtonShown>& offer, Pick pick) {
  std::string out;
  std::size_t k = 0;
  for (const MenubarMenu& menu : kMenubarMenus) {
    std::string labels;
    std::size_t picked = 0;
    for (std::size_t b = 0; b < menu.buttons.size(); ++b, ++k) {
      if (!pick(k)) continue;
      append_item(labels, offer[k].label);
      ++picked;
    }
    if (picked == 0) continue;
    if (picked == menu.buttons.size()) labels = "all";
    if (!out.empty()) out.append(" ");
    out.append(menu.name).append(" [").append(labels).append("]");
  }
  return out;
}

// What the watcher saw last: the shown view's selection and the menubar's offer.
struct MenubarSeen {
  TL_tree_list* list = nullptr;
  std::vector<PARAM*> selected;
  std::vector<ButtonShown> offer;
};
MenubarSeen g_seen;

std::vector<PARAM*> selected_objects(TL_tree_list* list) {
  std::vector<PARAM*> objects;
  for (TL_item_s* row = TL_ask_first_selected_item(list); row; row = TL_ask_next_selected_item(list, row))
    if (auto* item = dynamic_cast<ZQS::UI_ONT_item*>(TL_ask_item_data(list, row)))
      objects.push_back(item->AskParamObj());
  return objects;
}

// The one place that prints how the menubar's offer changed: after a step
// that changed the view's selection or the offer, what is offered now and
// what was withdrawn, by menu; "the same" when a new selection changed none.
void watch_menubar(Console& console, bool start) {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ont || !ont->app) return;
  MenubarSeen now;
  now.list = ont->app->AskTreeList(ont->app->AskVisibleTree());
  now.selected = selected_objects(now.list);
  now.offer = menubar_offer();
  MenubarSeen before = std::exchange(g_seen, now);
  if (start || before.offer.size() != now.offer.size()) return;  // nothing seen before to compare with
  const bool same_selection = now.list == before.list && now.selected == before.selected;
  std::string added =
      listing(now.offer, [&](std::size_t k) { return now.offer[k].offered && !before.offer[k].offered; });
  std::string withdrawn =
      listing(now.offer, [&](std::size_t k) { return !now.offer[k].offered && before.offer[k].offered; });
  if (added.empty() && withdrawn.empty()) {
    if (!same_selection) console.out() << "menubar: offers the same commands\n";
    return;
  }
  std::ostream& out = console.out();
  out << "menubar:";
  if (!added.empty()) out << " offered now " << added << (withdrawn.empty() ? "" : ";");
  if (!withdrawn.empty()) out << " withdrawn " << withdrawn;
  out << "\n";
}

// Everything the menus above offer now, and what they do not.
void menubar(Console& console, const std::vector<std::string>&) {
  if (!UI_CAM_ask_navigation()) throw host::UsageError("no operation navigator is open");
  const std::vector<ButtonShown> offer = menubar_offer();
  std::ostream& out = console.out();
  out << "the menubar offers:\n";
  std::size_t k = 0;
  for (const MenubarMenu& menu : kMenubarMenus) {
    std::string offered;
    std::string not_offered;
    for (std::size_t b = 0; b < menu.buttons.size(); ++b, ++k) {
      append_item(offer[k].offered ? offered : not_offered, offer[k].label);
    }
    out << "  " << menu.name << ": " << (offered.empty() ? "(nothing)" : offered);
    if (!not_offered.empty()) out << "  | not now: " << not_offered;
    out << "\n";
  }
}

const VerbArea kNavigator(
    "Navigator",
    {
        {"view", "program|method|geometry|machine", "switch the view (its entry in the background menu)", 1, 1, view},
        {"select", "ROW [ROW...]",
         "select exactly these rows (a click on the first, then ctrl-clicks; every row is checked first)", 1,
         Verb::kAny, select},
        {"column", "NAME on|off",
         "show or hide a column (its toggle in the background menu's Columns submenu; the first column stays)", 2, 2,
         column},
        {"menubar", "",
         "print what the menubar's object, tool path, workpiece and navigator menus offer now, and what not "
         "(toggles as [x]/[ ])",
         0, 0, menubar},
    },
    "  more in the navigator's window, as gestures:\n"
    "    ctrl-click <row> (add to or take from the selection), expand/collapse <row>, tip <row> [<column>] (tooltip)\n"
    "    menu <row> (show the row's menu: [x]/[ ] toggles, the default entry marked) | menu <row> <entry> (choose it)\n"
    "    rename <row> <new name> (edit the name in place) | double-click <row> (select it alone and edit it)\n"
    "    bgmenu (show the background menu) | bgmenu \"Freeze Column\" <column> | bgmenu \"Unfreeze Column\"\n"
    "    bgmenu \"Find Object\" | bgmenu \"Create Filter\" | bgmenu \"Apply Filter\" (the filter on or off)\n"
    "    bgmenu Properties | bgmenu \"Export to Browser\" | bgmenu \"Expand All\" | bgmenu \"Collapse All\"\n"
    "  after a step that changes the selection, a menubar: line says what the menubar offers now or no longer\n"
    "  a row's menu leaves out what the selection, the callback table or an open command dialog forbid; opened\n"
    "    on a row that is not selected it selects that row alone; an entry is chosen by label or path\n"
    "    (\"Tool Path/Lock\"): its menubar button, or the navigator's callback; the demo host runs the library's\n"
    "    setup commands and a few of its own (the views, Find Object, the filters, Expand/Collapse All,\n"
    "    Export to Browser, Properties, Configure...) and says so for the others (\"the demo host offers no\n"
    "    \"Post Process\" command\", \"the navigator calls the host's Optimize\"); Insert entries open the create\n"
    "    dialogs; the Debug submenu shows with the debug display\n"
    "  rename (first column only): a change of letter case alone changes nothing; a name longer than 30\n"
    "    characters is shortened after the \"Rename\" warning; a name taken, with forbidden characters or empty\n"
    "    is refused with \"Invalid Name\"; NC_PROGRAM and Unused Items keep their names; menu <row> Rename\n"
    "    starts the edit first (the prompt asks \"Enter new object name\"), as the menubar's Rename does\n"
    "  tip: the edit status on the name; the path, tool change, IPW, gouge check and feed optimisation states;\n"
    "    times and lengths; the Start Events and End Events columns' events (\"Start Event\" when there are none)\n"
    "  bgmenu \"Freeze Column\" <column> freezes the columns up to that one; \"Export to Browser\" prints the\n"
    "    HTML page's path (it lasts as long as the session); Properties opens \"Operation Navigator Properties\"\n"
    "    (page Columns, set Time off, ok); Export to Spreadsheet has no command here, so the menu leaves it out\n"
    "  Find Object: set Name <pattern> (* any run of characters, ? one, any case) highlights the first match\n"
    "    ({#FF6600} in tree); press Next / press Previous step through the matches (the status line says\n"
    "    \"1 match found\", \"2nd of 4 matches highlighted\" or \"No matches found.\"); cancel ends it\n"
    "  Create Filter (\"Operation Filter\"): set \"By Name\" on and set @6 <pattern> (@8 by tool, @10 by release),\n"
    "    set @1 <type>, set @3 <edit status>, set Path <status>; ok or apply shows only the operations that pass\n"
    "    in every view (other objects stay) and switches the filter on, off again when no criterion is left;\n"
    "    Apply Filter switches it off, and on with the criteria last stored; one of the two dialogs at a time\n",
    watch_menubar);

}  // namespace
}  // namespace demo
