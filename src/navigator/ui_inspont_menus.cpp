// The inspection navigator's background menu and its commands. Ids from
// 62465 up are the inspection application's main-menubar buttons that carry
// the same command; the Columns submenu numbers the visible view's columns
// from 1.
#include <cstddef>
#include <iterator>
#include <vector>

#include "host/error.hpp"
#include "host/nav/column.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_ont_menu_records.hpp"
#include "navigator/ui_ont_menus.hpp"

using ZQS::NAV_column;

namespace {

constexpr int kColumnsSubmenu = 31;
constexpr int kConfigure = 62475;
constexpr int kProperties = 62476;
constexpr int kApplyFilter = 62470;

using namespace ui_ont_menu_records;
// clang-format off
constexpr TL_menu_entry_s kBackground[] = {
    command(62465, "Program Order View", "ont_task.bmp"),
    command(62466, "Machine View", "ont_tool.bmp"),
    command(62467, "Inspection Method View", "ont_mthd.bmp"),
    separator(),
    command(62468, "Find Object", "find_object.bmp"),
    command(62469, "Create Filter", "filter_setting.bmp"),
    command(kApplyFilter, "Apply Filter", "filter_apply.bmp"),
    separator(),
    command(62471, "Expand All", "ont_expand_all.bmp"),
    command(62472, "Collapse All", "ont_collapse_all.bmp"),
    separator(),
    command(62473, "Export to Browser", "ont_export_to_browser.bmp"),
    command(62474, "Export to Spreadsheet"),
    separator(),
    submenu(kColumnsSubmenu, "Columns"),
    command(kProperties, "Properties"),
};
// clang-format on
// 16 records and the end record.
constexpr std::size_t kRecords = std::size(kBackground) + 1;

// The entry that marks each view shown.
struct ViewEntry {
  int view;
  int id;
};
constexpr ViewEntry kViewEntries[] = {{0, 62465}, {1, 62467}, {3, 62466}};

// Entries that show only while their menubar button is sensitive.
constexpr int kSensitiveEntries[] = {62465, 62466, 62467, 62468, 62469, 62470, 62471, 62472, 62473, 62474};

// One command per column of the view (first greyed: it names the rows),
// then separator, Configure... and end.
TL_menu_entry_s* columns_submenu(const std::vector<NAV_column*>& columns) {
  TL_menu_entry_s* submenu = UI_ONT__new_menu(columns.size() + 3);
  for (std::size_t k = 0; k < columns.size(); ++k) {
    submenu[k].type = TL_MENU_COMMAND;
    submenu[k].id = static_cast<int>(k) + 1;
    submenu[k].label = UI_ONT__menu_label(columns[k]->ask_title());
    submenu[k].flags = (columns[k]->ask_shown() ? TL_MENU_CHECKED : TL_MENU_UNCHECKED) |
                       (k == 0 ? static_cast<unsigned>(TL_MENU_INSENSITIVE) : 0u);
  }
  submenu[columns.size()].type = TL_MENU_SEPARATOR;
  submenu[columns.size() + 1].type = TL_MENU_COMMAND;
  submenu[columns.size() + 1].id = kConfigure;
  submenu[columns.size() + 1].label = UI_ONT__menu_label("Configure...");
  return submenu;
}

}  // namespace

namespace ZQS::CamUI {

TL_menu_entry_s* InspOnt::GetContextMenu(TL_tree_list* /*list*/, TL_cell_t* /*cell*/, const TL_point_s* /*point*/) {
  const int visible = AskVisibleTree();
  TL_menu_entry_s* menu = UI_ONT__new_menu(kRecords);
  for (std::size_t k = 0; k + 1 < kRecords; ++k) {
    const TL_menu_entry_s& e = kBackground[k];
    menu[k].type = e.type;
    menu[k].id = e.id;
    menu[k].label = e.type == TL_MENU_SEPARATOR ? nullptr : UI_ONT__menu_label(e.label);
    menu[k].bitmap = e.bitmap;
  }
  TL_menu_entry_s* columns = UI_ONT__find_menu_entry(menu, kColumnsSubmenu);
  columns->submenu = columns_submenu(ViewColumns(visible));
  TL_menu_load(columns->submenu, columns + 1);

  if (!UI_ONT__button_sensitive(kProperties)) {
    UI_ONT__find_menu_entry(menu, kProperties)->flags |= TL_MENU_REMOVED;
    columns->flags |= TL_MENU_REMOVED;
  }
  for (const ViewEntry& v : kViewEntries)
    if (v.view == visible) UI_ONT__find_menu_entry(menu, v.id)->flags |= TL_MENU_CHECKED;
  for (int id : kSensitiveEntries)
    if (!UI_ONT__button_sensitive(id)) UI_ONT__find_menu_entry(menu, id)->flags |= TL_MENU_REMOVED;
  if (AskFilterActivity()) UI_ONT__find_menu_entry(menu, kApplyFilter)->flags |= TL_MENU_CHECKED;
  return menu;
}

void InspOnt::OnMenuCommand(TL_tree_list* /*list*/, TL_cell_t* /*cell*/, int command, void* /*data*/) {
  const int visible = AskVisibleTree();
  const std::vector<NAV_column*>& columns = ViewColumns(visible);
  const int count = static_cast<int>(columns.size());
  // Column entries are numbered from 1; the menubar buttons start far above.
  if (command >= 1 && command < kColumnsSubmenu) {
    if (command > count) ERROR_internal(__FILE__, __LINE__, "col_ndx >= n_columns");
    if (command == 1) return;  // the first column names the rows
    NAV_column* column = columns[static_cast<std::size_t>(command - 1)];
    column->set_shown(!column->ask_shown());
    StoreStatusOfView(visible);
    UI_ONT__redraw(Ask_UI_ONT());
    return;
  }
  MB_activate_button(MB_ask_main_menubar(), command);
}

}  // namespace ZQS::CamUI
