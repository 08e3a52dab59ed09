// What a user does in a tree list, for tests and the demo host: each gesture
// calls the application and the row's node in the order a real window does
// (see host/toolkit/tree_app.hpp). A gesture that a user could not make (a
// row hidden under a collapsed parent, a menu entry that is not shown, a
// column that cannot be sorted) throws host::UsageError and calls nothing.
//
//   host::tl::Gestures g;                       // the shown list of the active window
//   g.click(g.row("CAVITY_MILL"));
//   g.contextMenu(g.row("CAVITY_MILL"), "Object/Transform...");
//
// The same gestures are steps of the script language (host/toolkit/script.hpp):
//   click <row> | ctrl-click <row> | double-click <row> | expand <row> | collapse <row>
//   menu <row> [<entry>] | bgmenu [<entry> [<column>]] | tip <row> [<column>]
//   rename <row> <text> | drag <row> <target row> | sort <column>
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/treelist.hpp"

namespace host {
struct Action;
}

namespace host::tl {

// A row by selector: its text in column 0 ("CAVITY_MILL"), the n-th such
// row depth first ("DRILLING#2"), a path of texts from a top row
// ("NC_PROGRAM/PROGRAM/DRILLING"), or "@n" (the n-th row depth first, from
// 0). Throws host::UsageError with a picture of the list when none matches.
TL_item_s* find_row(TL_tree_list* list, std::string_view selector);
// A column by title (as shown, case ignored) or "@n"; throws host::UsageError.
int find_column(TL_tree_list* list, std::string_view selector);

enum class DragResult { Refused, NoDropSite, Dropped };

class Gestures {
 public:
  // Null: the shown list of the active window; throws host::UsageError when there is none.
  explicit Gestures(TL_tree_list* list = nullptr);
  TL_tree_list* list() const { return list_; }
  TL_item_s* row(std::string_view selector) const { return find_row(list_, selector); }
  int column(std::string_view selector) const { return find_column(list_, selector); }

  void click(TL_item_s* row, int column = 0);
  // Adds the row to the selection, or takes it out when it is selected.
  void ctrlClick(TL_item_s* row, int column = 0);
  void doubleClick(TL_item_s* row, int column = 0);
  void expand(TL_item_s* row);
  void collapse(TL_item_s* row);
  // Opens the row's context menu and closes it again; answers what it showed.
  std::vector<MenuEntry> contextMenu(TL_item_s* row, int column = 0);
  // Opens the row's context menu and chooses an entry by label or path; answers its id.
  // With `submenu` given, an entry that names a submenu opens it: its
  // entries go to `submenu` and no command runs.
  int contextMenu(TL_item_s* row, const std::string& entry, int column = 0,
                  std::vector<MenuEntry>* submenu = nullptr);
  // The same on the empty area of the list (column -1: below no column).
  std::vector<MenuEntry> backgroundMenu(int column = -1);
  int backgroundMenu(const std::string& entry, int column = -1);
  // Rests the pointer on a cell; answers the tooltip shown, if any.
  std::optional<std::string> hover(TL_item_s* row, int column = 0);
  // Edits the cell in place and types the text. An edit the application
  // started (TL_begin_label_edit) on that cell is finished; otherwise the
  // edit is begun first. Answers the node's answer (TL_LABEL_EDIT_*), or 0
  // when the edit was refused at its start.
  int rename(TL_item_s* row, const std::string& text, int column = 0);
  // Drags the row (with the other selected rows, when it is selected) onto a target row.
  DragResult drag(TL_item_s* row, TL_item_s* target);
  // A click on a sortable column's title.
  void sort(int column, bool ascending = true);
  // The window gets or loses the focus.
  void activate();
  void deactivate();

 private:
  void notify(int code, void* data) const;
  void requireVisible(TL_item_s* row) const;
  void select(TL_item_s* row, int column, bool alone);
  TL_tree_list* list_;
};

// Whether the step is a tree-list gesture.
bool is_tree_action(const Action& action);
// Does a gesture step on the active list; answers what the user saw (a
// menu, a tooltip, the outcome of a drag), possibly empty. Throws
// host::UsageError when the step cannot be done.
std::string apply_tree_action(const Action& action);

}  // namespace host::tl
