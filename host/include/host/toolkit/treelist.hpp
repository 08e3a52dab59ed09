// Tree lists of the toolkit: a tree manager is the window of one tree-list
// application and holds its tree lists, one of them shown at a time. A tree
// list has columns and rows; each row has a state word, a cell text per
// column, a text colour, icons and the application's node object.
//
// Every per-row call costs O(1) (a walk costs what it visits): rows are
// linked to parent and siblings, the selected rows are kept in a list of
// their own, and a row pointer is checked against the list's rows by hash.
// A row pointer that the list does not hold raises host::Error.
//
// Calls made by the application change the tree without telling its nodes,
// except where noted: inserting and deleting rows (OnInsertIntoTree,
// OnRemoveFromTree), expanding a row whose children were never inserted
// (OnExpand) and the selection calls TL_select_item (OnPreSelected,
// OnSelected). What a user does (host/toolkit/tree_gestures.hpp) also sends
// the application its notifications.
#pragma once

#include <cstdint>

namespace ZQS {
class ZQTL_tree_list_application;
class ZQTL_node;
}  // namespace ZQS

// A call given a row, column or code the list does not have.
constexpr int TL_ERROR_USAGE = 1570001;

struct ZQTL_tree_manager_s;  // the window of a tree-list application
struct TL_tree_list;         // one tree list of a manager
struct TL_item_s;            // one row

// A cell: a row and a column (-1: no column). A cell without a row is the
// empty area of the list.
struct TL_cell_t {
  TL_item_s* item = nullptr;
  int column = 0;
};

// Where a click or a menu happened, in the list's pixels.
struct TL_point_s {
  int x = 0;
  int y = 0;
};

// Insert positions: as parent, the root; as the row to insert after, the
// first or the last place among the parent's children.
inline TL_item_s* const TL_ITEM_ROOT = reinterpret_cast<TL_item_s*>(static_cast<std::intptr_t>(-0x10000));
inline TL_item_s* const TL_ITEM_FIRST = reinterpret_cast<TL_item_s*>(static_cast<std::intptr_t>(-0xffff));
inline TL_item_s* const TL_ITEM_LAST = reinterpret_cast<TL_item_s*>(static_cast<std::intptr_t>(-0xfffe));

// Bits of a row's state word.
enum TlState : unsigned {
  TL_STATE_SELECTED = 0x2,
  TL_STATE_EXPANDED = 0x20,
  TL_STATE_CHILDREN_INSERTED = 0x40,  // the children were inserted once (expanding asks the node no more)
  TL_STATE_IMAGE_MASK = 0xF000,       // the state image number, shifted by 12
};
constexpr int TL_STATE_IMAGE_SHIFT = 12;

// Codes of TL_expand_item.
enum TlExpand : int { TL_COLLAPSE = 1, TL_EXPAND = 2, TL_EXPAND_TOGGLE = 3 };

// Codes of TL_select_item.
enum TlSelect : int {
  TL_SELECT_REMOVE = 0,  // deselect the row
  TL_SELECT_ADD = 1,     // select the row, keeping the other selected rows
  TL_SELECT_ONLY = 2,    // select the row alone: every other row is deselected first
};

// Answers of a node to the end of an in-place edit: refused (the old text
// stays), accepted (the list shows the typed text), or done (the
// application has shown the new name itself).
enum TlLabelEdit : int { TL_LABEL_EDIT_REFUSED = 2, TL_LABEL_EDIT_ACCEPTED = 3, TL_LABEL_EDIT_DONE = 4 };

// Column properties (TL_set_column_property). The frozen count is a property
// of the list: the number of leading columns that stay in place when the
// list scrolls sideways; its column argument is not used.
enum TlColumnProperty : int {
  TL_COLUMN_SORTABLE = 0x1,
  TL_COLUMN_SHOWN = 0x2,
  TL_COLUMN_ICON = 0x4,  // the cells hold icon names, drawn as icons
  TL_COLUMN_FROZEN_COUNT = 4096,
};

// Order of two rows in a column: below 0, 0 or above 0.
using TL_compare_fn = int (*)(TL_tree_list* list, TL_item_s* a, TL_item_s* b, int column, void* data);
// A row's number in a column (its cell read as a number, say).
using TL_number_fn = double (*)(TL_tree_list* list, TL_item_s* row, int column, void* data);

// Row operations done on a list since it was made (or the counters reset).
struct TL_counters_s {
  long inserts = 0;        // rows inserted
  long deletes = 0;        // rows deleted, each row of a deleted subtree counted
  long cell_writes = 0;    // calls that set a cell text
  long moves = 0;          // rows moved to another place
  long state_changes = 0;  // state words changed (a call that changes nothing is not counted)
  long expansions = 0;     // rows expanded or collapsed
  long redraws = 0;        // times the list was drawn again
};

// Tree managers.
ZQTL_tree_manager_s* ZQTL_create_tree_manager(ZQS::ZQTL_tree_list_application* application);
// Deletes the manager's lists (their rows leave with OnRemoveFromTree) and the manager.
void ZQTL_delete_tree_manager(ZQTL_tree_manager_s* manager);
ZQS::ZQTL_tree_list_application* ZQTL_ask_application(const ZQTL_tree_manager_s* manager);
TL_tree_list* ZQTL_create_tree_list(ZQTL_tree_manager_s* manager);
int ZQTL_ask_tree_list_count(const ZQTL_tree_manager_s* manager);
TL_tree_list* ZQTL_ask_tree_list(const ZQTL_tree_manager_s* manager, int index);  // null outside
// The list the window shows (null before one is shown).
void ZQTL_show_tree_list(ZQTL_tree_manager_s* manager, TL_tree_list* list);
TL_tree_list* ZQTL_ask_shown_tree_list(const ZQTL_tree_manager_s* manager);
// The window: shown or hidden (notifications 100 and 101 to the application).
void ZQTL_show_window(ZQTL_tree_manager_s* manager);
void ZQTL_hide_window(ZQTL_tree_manager_s* manager);
bool ZQTL_is_window_shown(const ZQTL_tree_manager_s* manager);
void ZQTL_set_title(ZQTL_tree_manager_s* manager, const char* title);
const char* ZQTL_ask_title(const ZQTL_tree_manager_s* manager);
// The handle of a named icon (a bitmap name); the same name gives the same
// handle. 0 for a null or empty name.
int ZQTL_ask_icon(ZQTL_tree_manager_s* manager, const char* name);
const char* ZQTL_ask_icon_name(const ZQTL_tree_manager_s* manager, int icon);  // null for an unknown handle
// Redraw switch of a list: while prevented (calls nest) the list is not
// drawn; switching it back on draws it once.
void ZQTL_prevent_redraw(TL_tree_list* list, bool prevent);
bool ZQTL_is_redraw_prevented(const TL_tree_list* list);

ZQTL_tree_manager_s* TL_ask_manager(const TL_tree_list* list);
ZQS::ZQTL_tree_list_application* TL_ask_application(const TL_tree_list* list);
// Draws the list again (counted), unless its redraw is prevented.
void TL_redraw(TL_tree_list* list);
TL_counters_s TL_ask_counters(const TL_tree_list* list);
void TL_reset_counters(TL_tree_list* list);

// Columns. A column is inserted after `after` (-1: at the start) and answers
// its index; the columns after it move up by one, their cells with them.
int TL_insert_column(TL_tree_list* list, int after, const char* title, int id, int width);
// Rewrites a column's title, id and width.
void TL_set_column(TL_tree_list* list, int column, const char* title, int id, int width);
int TL_ask_column_count(const TL_tree_list* list);
int TL_ask_column_id(const TL_tree_list* list, int column);
const char* TL_ask_column_title(const TL_tree_list* list, int column);
int TL_ask_column_width(const TL_tree_list* list, int column);
void TL_set_column_width(TL_tree_list* list, int column, int width);
void TL_set_column_property(TL_tree_list* list, int column, int property, int value);
int TL_ask_column_property(const TL_tree_list* list, int column, int property);
// The order of a sortable column; without one, cell texts are compared.
void TL_set_column_compare(TL_tree_list* list, int column, TL_compare_fn compare, void* data);
// Orders a sortable column by a number for each row, asked once per row each
// time the column is sorted (a compare is called once per comparison):
// numbers within `tolerance` of each other are equal and keep their order.
// It replaces the column's compare, and a compare set later replaces it.
void TL_set_column_numbers(TL_tree_list* list, int column, TL_number_fn number, double tolerance, void* data);
// Sorts the children of every row by a sortable column (stable).
void TL_sort_by_column(TL_tree_list* list, int column, bool ascending);

// Rows. A row is inserted under `parent` (TL_ITEM_ROOT or null for the top)
// after `after` (TL_ITEM_FIRST, TL_ITEM_LAST or a child of the parent), with
// the text of column 0 and the node that the row holds (may be null); the
// node is told (OnInsertIntoTree) once the row is in place.
TL_item_s* TL_insert_item(TL_tree_list* list, TL_item_s* parent, TL_item_s* after, const char* text,
                          ZQS::ZQTL_node* node);
// Deletes the row and everything below it, children first; each row's node
// is told (OnRemoveFromTree) while the row is still in place.
void TL_delete_item(TL_tree_list* list, TL_item_s* item);
void TL_delete_all_items(TL_tree_list* list);
// Moves a row with its subtree to another place (not below itself).
void TL_move_item(TL_tree_list* list, TL_item_s* item, TL_item_s* parent, TL_item_s* after);
bool TL_is_item(const TL_tree_list* list, const TL_item_s* item);
int TL_ask_item_count(const TL_tree_list* list);
ZQS::ZQTL_node* TL_ask_item_data(const TL_tree_list* list, const TL_item_s* item);
TL_tree_list* TL_ask_list_of_item(const TL_item_s* item);

// Walks. Each answers null at the end.
TL_item_s* TL_ask_first_item(const TL_tree_list* list);                        // the first row at the top
TL_item_s* TL_ask_next_item(const TL_tree_list* list, const TL_item_s* item);  // depth first
TL_item_s* TL_ask_parent(const TL_tree_list* list, const TL_item_s* item);
TL_item_s* TL_ask_first_child(const TL_tree_list* list, const TL_item_s* item);
TL_item_s* TL_ask_last_child(const TL_tree_list* list, const TL_item_s* item);
TL_item_s* TL_ask_next_sibling(const TL_tree_list* list, const TL_item_s* item);
TL_item_s* TL_ask_previous_sibling(const TL_tree_list* list, const TL_item_s* item);
int TL_ask_child_count(const TL_tree_list* list, const TL_item_s* item);  // null: the top rows
// The row's place among its siblings, from 0. Places are numbered again
// only after the parent's children changed, so a walk that asks every
// child's place costs O(children) in all.
int TL_ask_child_position(const TL_tree_list* list, const TL_item_s* item);
int TL_ask_depth(const TL_tree_list* list, const TL_item_s* item);  // 0 for a top row

// State. TL_set_item_state changes the bits of `mask` to those of `state`
// and tells nobody; the selected bit keeps the selection list in step.
unsigned TL_ask_item_state(const TL_tree_list* list, const TL_item_s* item, unsigned mask);
void TL_set_item_state(TL_tree_list* list, TL_item_s* item, unsigned state, unsigned mask);
// The state image number in full (the state word holds only its low four bits).
int TL_ask_state_image(const TL_tree_list* list, const TL_item_s* item);
void TL_set_state_image(TL_tree_list* list, TL_item_s* item, int image);
// Expanding a row whose children were never inserted asks its node to
// insert them (OnExpand) and marks them inserted.
void TL_expand_item(TL_tree_list* list, TL_item_s* item, int code);
// Selection calls: the node of each row whose selection changes is asked
// first (OnPreSelected; false keeps the row as it is) and told after
// (OnSelected).
void TL_select_item(TL_tree_list* list, TL_item_s* item, int code);
// Selected rows, in the order they were selected. Asking the next of a row
// that is no longer selected raises TL_ERROR_USAGE: a walk that deselects
// takes the next row first.
TL_item_s* TL_ask_first_selected_item(const TL_tree_list* list);
TL_item_s* TL_ask_next_selected_item(const TL_tree_list* list, const TL_item_s* item);
int TL_ask_selected_count(const TL_tree_list* list);
// Scrolls a cell into view: its collapsed ancestors are expanded first.
void TL_scroll_to_cell(TL_tree_list* list, TL_item_s* item, int column, int mode);
TL_item_s* TL_ask_scrolled_item(const TL_tree_list* list);  // the row scrolled to last, null none

// Cells and looks.
void TL_set_cell_text(TL_tree_list* list, TL_item_s* item, int column, const char* text);
const char* TL_ask_cell_text(const TL_tree_list* list, const TL_item_s* item, int column);  // "" when unset
// Text colour of the whole row as "#RRGGBB" (null or "" for the default); a
// malformed colour raises host::Error and changes nothing.
void TL_set_item_color(TL_tree_list* list, TL_item_s* item, const char* color);
const char* TL_ask_item_color(const TL_tree_list* list, const TL_item_s* item);  // "" for the default
// Icons of column 0 by bitmap name, closed and open.
void TL_set_item_icons(TL_tree_list* list, TL_item_s* item, const char* closed, const char* open);
const char* TL_ask_item_icon(const TL_tree_list* list, const TL_item_s* item, bool open);  // "" none

// In-place editing of a cell: the row's node is asked (OnBeginLabelEdit);
// when it agrees the edit waits for the user's text (a rename gesture).
bool TL_begin_label_edit(TL_tree_list* list, TL_item_s* item, int column);
// The cell being edited; its row is null when no edit waits.
TL_cell_t TL_ask_label_edit(const TL_tree_list* list);
// Ends the waiting edit with the user's text: the node is told
// (OnEndLabelEdit) and its answer returned (TL_LABEL_EDIT_*). The toolkit
// writes the text itself only when the node accepts it
// (TL_LABEL_EDIT_ACCEPTED); otherwise the application shows the new name. 0
// when no edit waits.
int TL_end_label_edit(TL_tree_list* list, const char* text);
// Ends the waiting edit without a text; the node is not told.
void TL_cancel_label_edit(TL_tree_list* list);

namespace host::tl {

// The list a user acts on: the shown list of the window shown last, when it
// is still shown, else of the last made window that is shown; null when no
// window is shown.
TL_tree_list* active_tree_list();

}  // namespace host::tl
