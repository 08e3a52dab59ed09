// Context menus of tree lists: tables of TL_menu_entry_s records ended by an
// end record. A submenu record points to its own table; loading a submenu
// links its end record back to the record after the submenu record, so that
// one walk (TL_menu_next) covers the whole tree of tables.
//
// Labels may start with the "##NN" mnemonic marker; they are translated and
// shown without it.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum TlMenuType : unsigned {
  TL_MENU_COMMAND = 1,
  TL_MENU_SEPARATOR = 2,
  TL_MENU_SUBMENU = 4,
  TL_MENU_END = 5,
};

enum TlMenuFlag : unsigned {
  TL_MENU_CHECKED = 0x1,       // shown as a checked toggle
  TL_MENU_UNCHECKED = 0x2,     // shown as an unchecked toggle
  TL_MENU_DEFAULT = 0x4,       // the default entry, drawn bold
  TL_MENU_INSENSITIVE = 0x8,   // shown greyed: it cannot be chosen
  TL_MENU_GROUP_START = 0x10,  // the first toggle of a group
  TL_MENU_REMOVED = 0x40,      // not shown
};

struct TL_menu_entry_s {
  unsigned type = TL_MENU_END;
  unsigned flags = 0;
  int id = 0;
  const char* label = nullptr;
  const char* bitmap = nullptr;
  TL_menu_entry_s* submenu = nullptr;  // submenu record: its table; end record: the record the walk goes on at
};

// Links the end record of `submenu` to `after` (the record following the
// submenu record in the parent table).
void TL_menu_load(TL_menu_entry_s* submenu, TL_menu_entry_s* after);
// Makes a table ready to be shown: clears the flags of every record reached
// by a walk from `menu`. Labels are translated when the menu is shown.
void ZQTL_load_and_translate_menu(TL_menu_entry_s* menu);
// The record a walk visits after `entry`: the submenu's first record for a
// submenu record that has one, the linked record for a linked end record,
// else the next record; null at the end of the outermost table.
TL_menu_entry_s* TL_menu_next(TL_menu_entry_s* entry);
// Frees a menu built at run time in persistent memory: its records' labels
// (persistent copies, or null) and then its table.
void MT_free_toolbar_as_tl_menu(TL_menu_entry_s* menu);

namespace host::tl {

// One entry of a menu as the user sees it.
struct MenuEntry {
  std::string path;  // labels from the outermost table, joined by "/"
  std::string label;
  int id = 0;
  unsigned type = TL_MENU_COMMAND;
  unsigned flags = 0;
  int depth = 0;  // 0 in the outermost table
};

// The entries a menu shows, in order: removed records and their submenus
// are left out, separators are kept (their label is "----").
std::vector<MenuEntry> shown_entries(const TL_menu_entry_s* menu);
// The command entry that a choice names: its label or its path, ignoring
// case and '&' marks; null when none is shown. A submenu or a separator
// cannot be chosen.
const MenuEntry* find_entry(const std::vector<MenuEntry>& entries, const std::string& choice);
// The entries of the submenu the choice names (by path or label, as
// find_entry), at their depth in the whole menu (they render indented as
// there); nullopt when the choice names no submenu.
std::optional<std::vector<MenuEntry>> find_submenu(const std::vector<MenuEntry>& entries, const std::string& choice);
// The menu as text, one line per entry, indented by depth.
std::string render_menu(const std::vector<MenuEntry>& entries);

}  // namespace host::tl
