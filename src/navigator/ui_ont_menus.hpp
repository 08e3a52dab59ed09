// The context menus of the navigator's rows: the item menu of a view's row
// with its Object, Tool Path, Workpiece, Insert and Debug submenus, and the
// menu of a row of the dependency panel. The tables are process-wide
// statics: each request loads them afresh (submenus linked, every flag
// cleared) and then marks what the row does not offer.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>

struct TL_menu_entry_s;

// Ids of the item menu's records that the navigator names in code.
enum UI_ONT_menu_command_t : int {
  UI_ONT_MENU_DEBUG = 99,  // submenus
  UI_ONT_MENU_OBJECT = 110,
  UI_ONT_MENU_TOOL_PATH = 120,
  UI_ONT_MENU_WORKPIECE = 130,
  UI_ONT_MENU_INSERT = 160,
  UI_ONT_MENU_EDIT = 200,                // the default entry
  UI_ONT_MENU_DEBUG_UPDATE_NODE = 5001,  // refreshes the row
};

// The item menu, loaded: its submenus linked under their records (110
// Object, 120 Tool Path, 130 Workpiece, 160 Insert, 99 Debug) and the flags
// of every record cleared, so that one walk (TL_menu_next) covers the tree.
TL_menu_entry_s* UI_ONT__load_item_menu();
// The menu of a dependency panel's row, loaded (its flags cleared). Its
// commands are the panel item's to run.
TL_menu_entry_s* UI_ONT__load_dependency_item_menu();

// Links the Debug table as the submenu of the first record with id 99 that
// a walk of the menu reaches (through linked submenus); nothing without one.
void UI_ONT__attach_debug_menu(TL_menu_entry_s* menu);

// The first record of the menu tree with the id (any record type); null none.
TL_menu_entry_s* UI_ONT__find_menu_entry(TL_menu_entry_s* menu, int id);
// A menu of `records` empty records (each an end record until filled) in
// persistent memory, freed with MT_free_toolbar_as_tl_menu.
TL_menu_entry_s* UI_ONT__new_menu(std::size_t records);
// A label as a menu keeps it: translated, in persistent memory; null stays null.
const char* UI_ONT__menu_label(const char* label);
// Whether the main menubar's button is sensitive (false when it cannot be asked).
bool UI_ONT__button_sensitive(int button);
// Marks every record of the menu tree whose id is one of the ids as removed
// (a removed submenu takes its entries with it). Nothing for a null menu.
void UI_ONT__remove_menu_entries(TL_menu_entry_s* menu, std::span<const int> ids);
void UI_ONT__remove_menu_entries(TL_menu_entry_s* menu, std::initializer_list<int> ids);
