// The records the navigators' menu tables are written with: a command, a
// separator, a submenu and the end of a table.
#pragma once

#include "host/toolkit/tree_menu.hpp"

namespace ui_ont_menu_records {

constexpr TL_menu_entry_s command(int id, const char* label, const char* bitmap = nullptr) {
  return TL_menu_entry_s{TL_MENU_COMMAND, 0, id, label, bitmap, nullptr};
}
constexpr TL_menu_entry_s separator() { return TL_menu_entry_s{TL_MENU_SEPARATOR, 0, 0, nullptr, nullptr, nullptr}; }
constexpr TL_menu_entry_s submenu(int id, const char* label) {
  return TL_menu_entry_s{TL_MENU_SUBMENU, 0, id, label, nullptr, nullptr};
}
constexpr TL_menu_entry_s end_of_table() { return TL_menu_entry_s{}; }

}  // namespace ui_ont_menu_records
