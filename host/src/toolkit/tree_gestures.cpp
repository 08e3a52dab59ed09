/*
 * Plays a user's gestures on a tree list: a textual step is resolved to rows and columns, checked
 * against what a user could see, and carried out through the callbacks of the list's application
 * and the rows' nodes. apply_tree_action makes a Gestures object for the active list, calls one
 * method and turns its outcome into feedback text. Impossible gestures throw UsageError, mostly
 * before the application hears of them. Callbacks may delete rows, so row pointers are tested with
 * TL_is_item before use after selection and expansion notices.
 */
#include "host/toolkit/tree_gestures.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "adapters.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/panel.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/tree_dialog.hpp"
#include "host/toolkit/tree_render.hpp"
#include "toolkit/typed_input.hpp"
#include "treelist_internal.hpp"

namespace host::tl {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char
  // parameter.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A row's name is the text of its first column.
std::string row_name(const TL_tree_list* list, const TL_item_s* row) { return TL_ask_cell_text(list, row, 0); }

// "@n": a number after the at sign; -1 when the text is not one.
int at_number(std::string_view selector) {
  if (selector.size() < 2 || selector[0] != '@') return -1;
  int n = -1;
  std::string problem;
  // A negative number also becomes -1, so callers need to test only the sign.
  return read_typed_int(selector.substr(1), n, problem) && n >= 0 ? n : -1;
}

// The order of this walk defines what "@n" and "name#k" count, collapsed rows included.
std::vector<TL_item_s*> all_rows(TL_tree_list* list) {
  std::vector<TL_item_s*> rows;
  for (TL_item_s* r = TL_ask_first_item(list); r; r = TL_ask_next_item(list, r)) rows.push_back(r);
  return rows;
}

// Walks down one level per part, comparing names exactly. For "a/b" the slash is at 1, so "a" is
// looked for among the top rows (null parent), then from becomes 2 and "b" is looked for among the
// children of "a". The first matching sibling is taken and there is no way back: a second "a"
// holding the "b" is not tried.
TL_item_s* by_path(TL_tree_list* list, std::string_view path) {
  TL_item_s* parent = nullptr;
  std::size_t from = 0;
  while (true) {
    const std::size_t slash = path.find('/', from);
    const std::string_view part =
        path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
    TL_item_s* found = nullptr;
    for (TL_item_s* c = TL_ask_first_child(list, parent); c && !found; c = TL_ask_next_sibling(list, c))
      if (row_name(list, c) == part) found = c;
    if (!found) return nullptr;
    if (slash == std::string_view::npos) return found;
    parent = found;
    from = slash + 1;
  }
}

// An exact match anywhere wins over one that differs in case, and the count starts afresh for the
// second pass. With rows "Bolt" and "bolt", occurrence 1 of "bolt" is the second row by the exact
// pass. Occurrence 2 runs out there, and the second pass counts both rows and again ends at the
// second.
TL_item_s* by_name(TL_tree_list* list, std::string_view name, int occurrence) {
  const auto rows = all_rows(list);
  for (bool exact : {true, false}) {
    int left = occurrence;
    for (TL_item_s* r : rows)
      if ((exact ? row_name(list, r) == name : lower(row_name(list, r)) == lower(name)) && --left == 0) return r;
  }
  return nullptr;
}

std::string cell_name(const TL_tree_list* list, const TL_item_s* row) {
  return "\"" + excerpt(row_name(list, row)) + "\"";
}

std::string feedback_selection(TL_tree_list* list) {
  std::string out = "selected:";
  if (!TL_ask_first_selected_item(list)) return out + " nothing";
  // Appended in steps: `" " + temporary` trips a false -Wrestrict of GCC 12 at -O3.
  for (TL_item_s* r = TL_ask_first_selected_item(list); r; r = TL_ask_next_selected_item(list, r))
    out.append(" ").append(row_name(list, r));
  return out;
}

// A tooltip as the user sees it: its lines under one another; an empty text
// shows no tooltip.
std::string feedback_tooltip(const std::optional<std::string>& tip) {
  if (!tip || tip->empty()) return "no tooltip";
  std::string out = "tooltip: ";
  for (char c : *tip) {
    out += c;
    // The indent is as wide as "tooltip: ", so the further lines stand under the first.
    if (c == '\n') out += "         ";
  }
  return out;
}

}  // namespace

// Resolves "@n" counted from 0, "name#k" counted from 1, a path with slashes, or a plain name. It
// returns a row of the list or throws, never null.
TL_item_s* find_row(TL_tree_list* list, std::string_view selector) {
  if (!list) throw UsageError("no tree list is shown");
  TL_item_s* found = nullptr;
  // Text that reads as "@n" is not tried as a name afterwards: "@7" in a tree of five rows is an
  // error.
  if (const int n = at_number(selector); n >= 0) {
    const auto rows = all_rows(list);
    if (n < static_cast<int>(rows.size())) found = rows[n];
  } else {
    int occurrence = 1;
    std::string_view name = selector;
    // The last '#' counts, and only with a positive number after it: "bolt#2" becomes "bolt" with
    // occurrence 2, while "bolt#x" and "bolt#0" stay whole names.
    if (auto hash = name.rfind('#'); hash != std::string_view::npos && hash + 1 < name.size()) {
      int k = 0;
      std::string problem;
      if (read_typed_int(name.substr(hash + 1), k, problem) && k > 0) {
        occurrence = k;
        name = name.substr(0, hash);
      }
    }
    // A path names one row, so it is tried only for occurrence 1. When it fails, the text is still
    // looked up as a name, which finds rows whose own name contains a slash.
    if (occurrence == 1 && name.find('/') != std::string_view::npos) found = by_path(list, name);
    if (!found) found = by_name(list, name, occurrence);
  }
  // The rendered tree goes into the message so that the reader can see which rows there are.
  if (!found) throw UsageError("the tree list has no row \"" + excerpt(selector) + "\":\n" + render_tree_list(list));
  return found;
}

int find_column(TL_tree_list* list, std::string_view selector) {
  if (!list) throw UsageError("no tree list is shown");
  const int count = TL_ask_column_count(list);
  // Unlike in find_row, a number out of range falls through and is compared with the titles.
  if (const int n = at_number(selector); n >= 0 && n < count) return n;
  // Titles are compared as displayed and without regard to case; the first match wins.
  for (int c = 0; c < count; ++c)
    if (lower(display_label(TL_ask_column_title(list, c))) == lower(selector)) return c;
  throw UsageError("the tree list has no column \"" + excerpt(selector) + "\"");
}

Gestures::Gestures(TL_tree_list* list) : list_(list ? list : active_tree_list()) {
  if (!list_) throw UsageError("no tree list is shown");
}

// A list without an application is allowed and the notice is dropped. The application's answer is
// not used.
void Gestures::notify(int code, void* data) const {
  if (ZQS::ZQTL_tree_list_application* app = application_of(list_)) app->OnNotify(code, data);
}

// A user sees a row only when every row above it is expanded.
void Gestures::requireVisible(TL_item_s* row) const {
  // Only the rows above count, not whether the row itself is expanded. The walk goes upwards, so
  // the message names the nearest collapsed one.
  checked_row(list_, row);
  for (TL_item_s* up = TL_ask_parent(list_, row); up; up = TL_ask_parent(list_, up))
    if (!TL_ask_item_state(list_, up, TL_STATE_EXPANDED))
      throw UsageError("the row " + cell_name(list_, row) + " is not shown: " + cell_name(list_, up) + " is collapsed");
}

// One selection by the user, told to the application as such.
void Gestures::select(TL_item_s* row, int column, bool alone) {
  // The begin and end notices enclose the whole change, so the application can treat several
  // deselections and one selection as a single step.
  notify(TL_NOTIFY_SELECTION_BEGIN, list_);
  if (alone) {
    // The rows are collected first because deselecting one changes the very chain that the walk
    // follows.
    std::vector<TL_item_s*> others;
    for (TL_item_s* r = TL_ask_first_selected_item(list_); r; r = TL_ask_next_selected_item(list_, r))
      if (r != row) others.push_back(r);
    // Each row is tested again, since the callbacks for an earlier one may have taken it out of
    // the list.
    for (TL_item_s* r : others)
      if (TL_is_item(list_, r)) change_selection(list_, r, 0, false);
    if (TL_is_item(list_, row)) change_selection(list_, row, column, true);
  } else {
    // With alone false only this row is toggled; the rest of the selection stays.
    change_selection(list_, row, column, !TL_ask_item_state(list_, row, TL_STATE_SELECTED));
  }
  notify(TL_NOTIFY_SELECTION_END, list_);
}

// Both checks come before the first notice, so a refused click leaves the application untouched.
// Any earlier selection is replaced.
void Gestures::click(TL_item_s* row, int column) {
  requireVisible(row);
  check_column(list_, column);
  notify(TL_NOTIFY_USER_EVENT, list_);
  select(row, column, true);
}

void Gestures::ctrlClick(TL_item_s* row, int column) {
  requireVisible(row);
  check_column(list_, column);
  notify(TL_NOTIFY_USER_EVENT, list_);
  select(row, column, false);
}

void Gestures::doubleClick(TL_item_s* row, int column) {
  click(row, column);
  // The click's callbacks may have removed the row; then there is nothing left to run the default
  // action on.
  if (!TL_is_item(list_, row)) return;
  if (ZQS::ZQTL_node* node = TL_ask_item_data(list_, row)) {
    TL_cell_t cell{row, column};
    node->OnDefaultAction(list_, &cell);
  }
}

void Gestures::expand(TL_item_s* row) {
  requireVisible(row);
  if (TL_ask_item_state(list_, row, TL_STATE_EXPANDED))
    throw UsageError("the row " + cell_name(list_, row) + " is expanded already");
  ZQS::ZQTL_node* node = TL_ask_item_data(list_, row);
  // Children may be inserted only when the row opens. Until that has happened, the row's button or
  // its node's word stands in for children that do not exist yet.
  const bool lazy = !TL_ask_item_state(list_, row, TL_STATE_CHILDREN_INSERTED) &&
                    (TL_ask_item_button(list_, row) || (node && node->ItemHasChildren()));
  if (!TL_ask_first_child(list_, row) && !lazy)
    throw UsageError("the row " + cell_name(list_, row) + " has nothing to expand");
  notify(TL_NOTIFY_USER_EVENT, list_);
  // Here the data is the row, not the list, and collapse sends the same code. The row is tested
  // afterwards because the application may remove it in answer.
  notify(TL_NOTIFY_EXPANDING, row);
  if (TL_is_item(list_, row)) TL_expand_item(list_, row, TL_EXPAND);
}

void Gestures::collapse(TL_item_s* row) {
  requireVisible(row);
  if (!TL_ask_item_state(list_, row, TL_STATE_EXPANDED))
    throw UsageError("the row " + cell_name(list_, row) + " is not expanded");
  notify(TL_NOTIFY_USER_EVENT, list_);
  notify(TL_NOTIFY_EXPANDING, row);
  if (TL_is_item(list_, row)) TL_expand_item(list_, row, TL_COLLAPSE);
}

// Only lists the menu and runs nothing. A row without a node, or a node without a menu, gives an
// empty list.
std::vector<MenuEntry> Gestures::contextMenu(TL_item_s* row, int column) {
  requireVisible(row);
  notify(TL_NOTIFY_USER_EVENT, list_);
  ZQS::ZQTL_node* node = TL_ask_item_data(list_, row);
  if (!node) return {};
  TL_cell_t cell{row, column};
  TL_point_s point;
  TL_menu_entry_s* menu = node->GetContextMenu(list_, &cell, &point);
  if (!menu) return {};
  // The entries are copied before the node gets its menu back, since FreeMenu may release the
  // table.
  std::vector<MenuEntry> entries = shown_entries(menu);
  node->FreeMenu(menu);
  return entries;
}

// Runs the command named by entry and returns its id. If entry names a submenu and the caller
// passed a place for it, the submenu's entries go there and the result is 0. No menu, an unknown
// entry and a greyed one throw.
int Gestures::contextMenu(TL_item_s* row, const std::string& entry, int column, std::vector<MenuEntry>* submenu) {
  requireVisible(row);
  notify(TL_NOTIFY_USER_EVENT, list_);
  ZQS::ZQTL_node* node = TL_ask_item_data(list_, row);
  TL_cell_t cell{row, column};
  TL_point_s point;
  TL_menu_entry_s* menu = node ? node->GetContextMenu(list_, &cell, &point) : nullptr;
  if (!menu) throw UsageError("the row " + cell_name(list_, row) + " shows no context menu");
  const std::vector<MenuEntry> entries = shown_entries(menu);
  // The menu closes before its command runs, as a window's does.
  node->FreeMenu(menu);
  const MenuEntry* chosen = find_entry(entries, entry);
  // Commands take precedence: a submenu is looked for only when no command matches.
  if (!chosen && submenu) {
    if (std::optional<std::vector<MenuEntry>> inside = find_submenu(entries, entry)) {
      *submenu = std::move(*inside);
      return 0;
    }
  }
  if (!chosen)
    throw UsageError("the context menu of " + cell_name(list_, row) + " has no entry \"" + excerpt(entry) + "\":\n" +
                     render_menu(entries));
  // Tested before OnMenuCommand, because a user could not choose a greyed entry.
  if (chosen->flags & TL_MENU_INSENSITIVE)
    throw UsageError("the entry \"" + excerpt(entry) + "\" of " + cell_name(list_, row) + " is greyed");
  node->OnMenuCommand(list_, row, chosen->id, nullptr);
  // What the command left to run after its callback runs now.
  run_global_functions();
  return chosen->id;
}

std::vector<MenuEntry> Gestures::backgroundMenu(int column) {
  // Column -1 means that the click hit no column, so it is passed on unchecked.
  if (column != -1) check_column(list_, column);
  notify(TL_NOTIFY_USER_EVENT, list_);
  ZQS::ZQTL_tree_list_application* app = application_of(list_);
  if (!app) return {};
  // A null item in the cell tells the application that the click was on no row.
  TL_cell_t cell{nullptr, column};
  TL_point_s point;
  TL_menu_entry_s* menu = app->GetContextMenu(list_, &cell, &point);
  if (!menu) return {};
  std::vector<MenuEntry> entries = shown_entries(menu);
  app->FreeMenu(menu);
  return entries;
}

// Submenus cannot be opened by name here: choosing one throws just as an unknown entry does.
int Gestures::backgroundMenu(const std::string& entry, int column) {
  if (column != -1) check_column(list_, column);
  notify(TL_NOTIFY_USER_EVENT, list_);
  ZQS::ZQTL_tree_list_application* app = application_of(list_);
  TL_cell_t cell{nullptr, column};
  TL_point_s point;
  TL_menu_entry_s* menu = app ? app->GetContextMenu(list_, &cell, &point) : nullptr;
  if (!menu) throw UsageError("the tree list shows no menu on its empty area");
  const std::vector<MenuEntry> entries = shown_entries(menu);
  // A menu can only have come from the application, so app is not null from here on.
  app->FreeMenu(menu);
  const MenuEntry* chosen = find_entry(entries, entry);
  if (!chosen)
    throw UsageError("the menu of the tree list has no entry \"" + excerpt(entry) + "\":\n" + render_menu(entries));
  app->OnMenuCommand(list_, &cell, chosen->id, nullptr);
  run_global_functions();
  return chosen->id;
}

std::optional<std::string> Gestures::hover(TL_item_s* row, int column) {
  requireVisible(row);
  check_column(list_, column);
  ZQS::ZQTL_node* node = TL_ask_item_data(list_, row);
  if (!node) return std::nullopt;
  TL_cell_t cell{row, column};
  char* text = node->GetTooltipText(list_, &cell);
  if (!text) return std::nullopt;
  // The node hands over the text: it is copied and then released with SM_free. No node or no text
  // gives nullopt, while an empty text comes back as an empty string.
  std::string tip = text;
  SM_free(text);
  return tip;
}

// Zero means that the edit could not be started; otherwise the result is the answer of
// TL_end_label_edit.
int Gestures::rename(TL_item_s* row, const std::string& text, int column) {
  requireVisible(row);
  check_column(list_, column);
  const TL_cell_t waiting = TL_ask_label_edit(list_);
  // An edit already open on this very cell is finished with the new text; starting a second one
  // would be wrong for it.
  if (waiting.item != row || waiting.column != column) {
    if (!TL_begin_label_edit(list_, row, column)) return 0;
  }
  return TL_end_label_edit(list_, text.c_str());
}

DragResult Gestures::drag(TL_item_s* row, TL_item_s* target) {
  requireVisible(row);
  requireVisible(target);
  notify(TL_NOTIFY_USER_EVENT, list_);
  // Dragging an unselected row selects it alone first.
  if (!TL_ask_item_state(list_, row, TL_STATE_SELECTED)) select(row, 0, true);
  // Selecting the row ran callbacks, so both rows are tested before the selection is read.
  if (!TL_is_item(list_, row) || !TL_is_item(list_, target)) return DragResult::Refused;
  std::vector<TL_item_s*> dragged;
  for (TL_item_s* r = TL_ask_first_selected_item(list_); r; r = TL_ask_next_selected_item(list_, r))
    dragged.push_back(r);
  // Every selected row is asked once, also after one refused: a node may
  // count the asks of one pass.
  bool allowed = true;
  for (TL_item_s* r : dragged) {
    // A row can disappear while an earlier one is being asked; it then counts as not draggable.
    ZQS::ZQTL_node* node = TL_is_item(list_, r) ? TL_ask_item_data(list_, r) : nullptr;
    TL_cell_t cell{r, 0};
    if (!node || node->IsDragAllowed(list_, &cell) == 0) allowed = false;
  }
  if (!allowed) return DragResult::Refused;
  // Rows cannot be dropped on one of themselves, and the target's node is not even asked.
  if (std::find(dragged.begin(), dragged.end(), target) != dragged.end()) return DragResult::NoDropSite;
  ZQS::ZQTL_node* site = TL_ask_item_data(list_, target);
  TL_cell_t source{row, 0};
  TL_cell_t onto{target, 0};
  if (!site || site->IsValidDropSite(list_, &source, &onto) == 0) return DragResult::NoDropSite;
  // A single row is dropped through the target's node, several through the application, which
  // receives them in selection order.
  if (dragged.size() == 1) {
    site->OnDrop(list_, &source, &onto);
  } else if (ZQS::ZQTL_tree_list_application* app = application_of(list_)) {
    app->OnDrop(list_, static_cast<int>(dragged.size()), dragged.data(), &onto);
  }
  return DragResult::Dropped;
}

void Gestures::sort(int column, bool ascending) {
  check_column(list_, column);
  // Hidden columns are refused first, because a user has no header to click on them.
  if (!TL_ask_column_property(list_, column, TL_COLUMN_SHOWN))
    throw UsageError(std::string("the column \"") + TL_ask_column_title(list_, column) + "\" is not shown");
  if (!TL_ask_column_property(list_, column, TL_COLUMN_SORTABLE))
    throw UsageError(std::string("the column \"") + TL_ask_column_title(list_, column) + "\" cannot be sorted");
  TL_sort_by_column(list_, column, ascending);
}

// Window notices carry the manager as data, where the user-event and selection notices carry the
// list.
void Gestures::activate() { notify(TL_NOTIFY_WINDOW_ACTIVATED, TL_ask_manager(list_)); }
void Gestures::deactivate() { notify(TL_NOTIFY_WINDOW_DEACTIVATED, TL_ask_manager(list_)); }

// The verbs accepted here must match the cases of apply_tree_action, which throws for a verb it
// does not know.
bool is_tree_action(const Action& action) {
  switch (action.verb) {
    // A double click with a row of a dialog's list is for the dialog.
    case Action::Verb::DoubleClick: return action.value.empty();
    case Action::Verb::Click:
    case Action::Verb::CtrlClick:
    case Action::Verb::Expand:
    case Action::Verb::Collapse:
    case Action::Verb::Menu:
    case Action::Verb::BackgroundMenu:
    case Action::Verb::Tip:
    case Action::Verb::Rename:
    case Action::Verb::Drag:
    case Action::Verb::Check:
    case Action::Verb::Sort: return true;
    default: return false;
  }
}

// Carries out one step on the active list and returns the feedback; an empty text means that there
// is nothing to report.
std::string apply_tree_action(const Action& action) {
  Gestures g;
  TL_tree_list* list = g.list();
  auto column_or = [&](int fallback) { return action.value.empty() ? fallback : g.column(action.value); };
  switch (action.verb) {
    case Action::Verb::Click: g.click(g.row(action.selector)); return feedback_selection(list);
    case Action::Verb::CtrlClick: g.ctrlClick(g.row(action.selector)); return feedback_selection(list);
    case Action::Verb::DoubleClick: g.doubleClick(g.row(action.selector)); return {};
    case Action::Verb::Expand: g.expand(g.row(action.selector)); return {};
    case Action::Verb::Collapse: g.collapse(g.row(action.selector)); return {};
    case Action::Verb::Menu: {
      TL_item_s* row = g.row(action.selector);
      if (action.value.empty()) return "menu of " + row_name(list, row) + ":\n" + render_menu(g.contextMenu(row));
      std::vector<MenuEntry> submenu;
      const int id = g.contextMenu(row, action.value, 0, &submenu);
      // A command's id may itself be 0, so the filled submenu is what tells an opened submenu from
      // a chosen command.
      if (id == 0 && !submenu.empty())
        return "menu " + excerpt(action.value) + " of " + row_name(list, row) + ":\n" + render_menu(submenu);
      return "chose \"" + action.value + "\" (" + std::to_string(id) + ")";
    }
    case Action::Verb::BackgroundMenu: {
      if (action.selector.empty()) return "menu:\n" + render_menu(g.backgroundMenu(-1));
      const int id = g.backgroundMenu(action.selector, column_or(-1));
      return "chose \"" + action.selector + "\" (" + std::to_string(id) + ")";
    }
    case Action::Verb::Tip: return feedback_tooltip(g.hover(g.row(action.selector), column_or(0)));
    case Action::Verb::Rename: {
      TL_item_s* row = g.row(action.selector);
      // The name is copied now, because the edit may change it or remove the row.
      const std::string before = row_name(list, row);
      const int answer = g.rename(row, action.value);
      // The application shows the name the object has now (it may have shortened the text).
      const std::string after = TL_is_item(list, row) ? row_name(list, row) : before;
      // Zero means that no edit began. Other answers besides done and accepted mean that the new
      // text was turned down. After success the names are compared, since the application may have
      // kept the old one.
      if (answer == 0) return "rename refused: the name of " + before + " cannot be edited";
      if (answer != TL_LABEL_EDIT_DONE && answer != TL_LABEL_EDIT_ACCEPTED) return "rename refused: the name stays " + after;
      if (after == before) return "rename done: the name stays " + after;
      return "rename done: " + before + " is now " + after;
    }
    case Action::Verb::Drag:
      switch (g.drag(g.row(action.selector), g.row(action.value))) {
        case DragResult::Refused: return "drag refused";
        case DragResult::NoDropSite: return "no drop here";
        case DragResult::Dropped: return "dropped";
      }
      return {};
    case Action::Verb::Sort: g.sort(g.column(action.selector)); return {};
    case Action::Verb::Check: {
      TL_item_s* row = g.row(action.selector);
      // Read before the box is toggled, as the application may remove the row in response.
      const std::string name = row_name(list, row);
      toggle_box(list, row);
      if (!TL_is_item(list, row)) return "box of " + name + " clicked";
      const std::string look = state_icon_name(list, row);
      return "box of " + name + " clicked" + (look.empty() ? std::string() : ": " + look);
    }
    default: throw UsageError("'" + excerpt(to_string(action)) + "' is not a step for a tree list");
  }
}

}  // namespace host::tl
