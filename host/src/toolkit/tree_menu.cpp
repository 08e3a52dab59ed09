/*
 * Turns the toolkit's menu tables, arrays closed by an end entry, into flat lists that can be
 * searched and printed, and walks, links and frees the tables themselves. shown_entries copies a
 * table depth first, and the find and render functions rely on that order and on each entry's
 * depth. In the linked form, the submenu field of an end entry says where the walk goes on.
 */
#include "host/toolkit/tree_menu.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <unordered_set>

#include "adapters.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"

namespace {

// Submenus nest a few levels at most; deeper tables are taken for a loop.
constexpr int kMaxMenuDepth = 16;

// Drops the '&' marks and the case, so "E&xit" and "exit" compare equal.
std::string comparable(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void collect(const TL_menu_entry_s* table, const std::string& prefix, int depth,
             std::vector<host::tl::MenuEntry>& out) {
  // Depth starts at 0, so levels 0 to 15 are copied and anything deeper is left out.
  if (!table || depth >= kMaxMenuDepth) return;
  for (const TL_menu_entry_s* e = table; e->type != TL_MENU_END; ++e) {
    // A removed submenu entry is skipped before the recursion, so its contents go with it.
    if (e->flags & TL_MENU_REMOVED) continue;
    host::tl::MenuEntry entry;
    entry.label = e->type == TL_MENU_SEPARATOR ? "----" : host::display_label(e->label ? e->label : "");
    // "Open" inside "File" gets the path "File/Open", which tells it apart from an "Open"
    // elsewhere.
    entry.path = prefix.empty() ? entry.label : prefix + "/" + entry.label;
    entry.id = e->id;
    entry.type = e->type;
    entry.flags = e->flags;
    entry.depth = depth;
    out.push_back(entry);
    if (e->type == TL_MENU_SUBMENU) collect(e->submenu, entry.path, depth + 1, out);
  }
}

}  // namespace

void TL_menu_load(TL_menu_entry_s* submenu, TL_menu_entry_s* after) {
  if (!submenu) return;
  TL_menu_entry_s* end = submenu;
  while (end->type != TL_MENU_END) ++end;
  // The end entry has no submenu of its own, so the field is used as the way back that
  // TL_menu_next follows.
  end->submenu = after;
}

// Steps into a submenu first, and at an end entry continues at the stored place; null there ends
// the walk.
TL_menu_entry_s* TL_menu_next(TL_menu_entry_s* entry) {
  if (!entry) return nullptr;
  if (entry->type == TL_MENU_SUBMENU && entry->submenu) return entry->submenu;
  if (entry->type == TL_MENU_END) return entry->submenu;
  return entry + 1;
}

void ZQTL_load_and_translate_menu(TL_menu_entry_s* menu) {
  std::unordered_set<const TL_menu_entry_s*> visited;
  // The visited set stops the walk if the links lead back to an entry already seen.
  for (TL_menu_entry_s* e = menu; e && visited.insert(e).second; e = TL_menu_next(e)) e->flags = 0;
}

void MT_free_toolbar_as_tl_menu(TL_menu_entry_s* menu) {
  if (!menu) return;
  // The end entry's label is released too, before the loop stops; the array goes last because the
  // labels are read from it.
  for (TL_menu_entry_s* e = menu;; ++e) {
    CMEM_private_delete_object(const_cast<char*>(e->label));
    if (e->type == TL_MENU_END) break;
  }
  CMEM_private_delete_object(menu);
}

namespace host::tl {

std::vector<MenuEntry> shown_entries(const TL_menu_entry_s* menu) {
  std::vector<MenuEntry> out;
  collect(menu, "", 0, out);
  return out;
}

// Matches commands only, by path or label, and the first one wins. The result points into entries,
// so it is valid only while that vector is unchanged.
const MenuEntry* find_entry(const std::vector<MenuEntry>& entries, const std::string& choice) {
  const std::string wanted = comparable(choice);
  auto it = std::find_if(entries.begin(), entries.end(), [&](const MenuEntry& e) {
    return e.type == TL_MENU_COMMAND && (comparable(e.path) == wanted || comparable(e.label) == wanted);
  });
  return it == entries.end() ? nullptr : &*it;
}

// No such submenu gives nullopt, while a submenu without entries gives an empty list.
std::optional<std::vector<MenuEntry>> find_submenu(const std::vector<MenuEntry>& entries, const std::string& choice) {
  const std::string wanted = comparable(choice);
  auto it = std::find_if(entries.begin(), entries.end(), [&](const MenuEntry& e) {
    return e.type == TL_MENU_SUBMENU && (comparable(e.path) == wanted || comparable(e.label) == wanted);
  });
  if (it == entries.end()) return std::nullopt;
  // Its entries follow it, deeper than it, up to the next entry of its depth or less.
  std::vector<MenuEntry> inside;
  // With depths 0, 1, 2, 1, 0 and the match at the first, the three entries in between are taken.
  for (auto e = std::next(it); e != entries.end() && e->depth > it->depth; ++e) inside.push_back(*e);
  return inside;
}

std::string render_menu(const std::vector<MenuEntry>& entries) {
  std::string out;
  for (const MenuEntry& e : entries) {
    // Depth 0 is indented by 2 spaces and depth 1 by 4.
    out.append(2 + 2 * e.depth, ' ');
    if (e.flags & TL_MENU_CHECKED) out += "[x] ";
    if (e.flags & TL_MENU_UNCHECKED) out += "[ ] ";
    out += e.label;
    if (e.type == TL_MENU_SUBMENU) out += " >";
    if (e.flags & TL_MENU_DEFAULT) out += "  (default)";
    if (e.flags & TL_MENU_INSENSITIVE) out += "  (greyed)";
    out += "\n";
  }
  if (entries.empty()) out = "  (no entries)\n";
  return out;
}

}  // namespace host::tl
