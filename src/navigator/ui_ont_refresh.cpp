// Rows of the navigator's views kept in line with the setup's objects: a
// refresh from an object compares the rows below its row with the object's
// members and applies only the differences, so that expansion and selection
// survive; rows and child places are found through the application's index
// of rows by object, not by walking the tree.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/ask_ahead.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/open_set.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_column_values.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_ont_item.hpp"

using ZQS::UI_ONT_app;
using ZQS::UI_ONT_item;

namespace {

constexpr const char* kBlack = "#000000";

using Cell = UI_ONT_app::Cell;

std::string cell_value(PARAM* object, int id) {
  char text[UI_ONT_kCellTextSize] = {};
  UI_ONT__ask_column_value(object, id, false, text);
  text[UI_ONT_kCellTextSize - 1] = '\0';
  return text;
}

PARAM* object_of_row(TL_tree_list* list, TL_item_s* row) {
  UI_ONT_item* item = UI_ONT__item_of_row(list, row);
  return item ? item->AskParamObj() : nullptr;
}

bool in_unused_group(const PARAM* object) {
  for (int view = 0; view < CAM_GROUP_VIEW_COUNT; ++view)
    if (CAM_is_null_group(CAM_ask_parent_in_view(object, view))) return true;
  return false;
}

// The colour a row of an operation takes, null for none: suppressed, else
// (program order view) a tool change; an operation in an unused group
// takes that colour whatever else applies.
const char* row_color(PARAM* object, int view, bool toolchange_shown, bool toolchange_empty) {
  if (!UI_ONT__is_operation(object)) return nullptr;
  const char* color = nullptr;
  if (OPR_is_suppressed(object)) {
    color = UI_ONT__ask_suppressed_color();
  } else if (view == UI_ONT_PROGRAM_ORDER_VIEW) {
    const bool changes = toolchange_shown ? !toolchange_empty : UI_ONT__is_tool_change(object, nullptr);
    if (changes) color = UI_ONT__ask_toolchange_color();
  }
  if (in_unused_group(object)) color = UI_ONT__ask_unused_color();
  return color;
}

void set_color(TL_tree_list* list, TL_item_s* row, const char* color) {
  if (color && std::strcmp(TL_ask_item_color(list, row), color) != 0) TL_set_item_color(list, row, color);
}

void write_state_image(TL_tree_list* list, TL_item_s* row, PARAM* object) {
  SETUP* setup = CAM_ask_setup_of_object(object);
  if (!setup) return;
  const int state = object == setup->program_root() ? UI_ONT_STATE_NONE : UI_ONT__ask_status_state(object);
  if (TL_ask_state_image(list, row) != state) TL_set_state_image(list, row, state);
}

// The hex form of a preference colour, made anew only when the colour changes.
struct RowColor {
  int (*preference)();
  int number = -1;
  char text[8] = {};
  const char* ask() {
    const int color = preference();
    if (color == number) return text;
    int rgb[3] = {0, 0, 0};
    COLOR_ask_rgb(color, rgb);
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF);
    number = color;
    return text;
  }
};

RowColor toolchange_color{CP_ask_ont_toolchange_color};
RowColor suppressed_color{CP_ask_ont_suppressed_color};
RowColor unused_color{CP_ask_ont_unused_color};
RowColor highlight_color{CP_ask_ont_highlight_color};

// Puts the application's refresh view back to none and the create dialog's
// selection hook back on, on every path out of a refresh.
// Rows whose Time cell was brought up to date during the refresh pass that
// runs (null outside a pass). The model does not change during a pass, so a
// group's Time (a sum over its subtree) is the same each time it is asked:
// the ancestors of rows whose Time changed are rewritten once per pass, not
// once per changed row, which kept a refresh after a large paste quadratic.
using RowSet = host::OpenSet<const TL_item_s*, host::AddressHome>;
RowSet* g_time_rows_of_pass = nullptr;

class RefreshScope {
 public:
  RefreshScope(UI_ONT_app* app, int view) : app_(app) {
    app_->SetRefreshTree(view);
    hook_taken_ = app_->EnableCreationSelectionHook(false);
    if (!g_time_rows_of_pass) g_time_rows_of_pass = &time_rows_;
  }
  ~RefreshScope() {
    if (g_time_rows_of_pass == &time_rows_) g_time_rows_of_pass = nullptr;
    app_->SetRefreshTree(-1);
    if (hook_taken_) app_->EnableCreationSelectionHook(true);
  }
  RefreshScope(const RefreshScope&) = delete;
  RefreshScope& operator=(const RefreshScope&) = delete;

 private:
  UI_ONT_app* app_;
  bool hook_taken_ = false;
  RowSet time_rows_;
  UI_ONT_FiguresOfPass figures_;
};

// How many members ahead of the one whose row is made the walk asks for the
// members' records: a row takes thousands of instructions, so a few rows
// ahead gives each fetch time to arrive.
constexpr std::size_t kMembersAhead = 4;

// What making the member's row reads first: the object's first two lines
// (its place in the setup, its class and name), and its place in the
// view's index of rows, which the new row is added to.
void ask_member_ahead(const UI_ONT_app* app, int view, const PARAM* member) {
  host::ask_lines_ahead(member, 2 * 64);
  app->AskRowIndexAhead(view, member);
}

TL_item_s* insert_subtree(UI_ONT_app* app, TL_tree_list* list, int view, PARAM* object, TL_item_s* parent,
                          TL_item_s* after) {
  const std::vector<PARAM*> members = CAM_ask_members(object);
  TL_item_s* row = UI_ONT__insert_item(app->Ask_UI_ONT(), list, object, parent, after);
  if (!row) return nullptr;
  // A group's members lie far apart once the setup outgrows the cache (they
  // were made among other objects): each member's record, and its place in
  // the view's index of rows, is asked for before its row is made.
  for (std::size_t k = 0; k < members.size(); ++k) {
    if (k + kMembersAhead < members.size()) ask_member_ahead(app, view, members[k + kMembersAhead]);
    insert_subtree(app, list, view, members[k], row, TL_ITEM_LAST);
  }
  TL_set_item_state(list, row, TL_STATE_CHILDREN_INSERTED, TL_STATE_CHILDREN_INSERTED);
  if (app->TakeRememberedObject(UI_ONT_app::Remembered::Expanded, view, object)) TL_expand_item(list, row, TL_EXPAND);
  if (app->TakeRememberedObject(UI_ONT_app::Remembered::Selected, view, object))
    TL_select_item(list, row, TL_SELECT_ADD);
  return row;
}

// The cells, state image and colour of the row of `object` brought up to date.
void update_row(UI_ONT_app* app, TL_tree_list* list, int view, TL_item_s* row, PARAM* object);

bool shown(UI_ONT_app* app, bool filter, PARAM* object) { return !filter || UI_ONT__passes_filter(app, object); }

// Whether the filter shows a member, and its row below the row being
// rebuilt with the row's place among its siblings (null: none, or hidden).
struct MemberRow {
  bool shown = false;
  TL_item_s* row = nullptr;
  int place = -1;
};

void rebuild_subtree(UI_ONT_app* app, TL_tree_list* list, int view, PARAM* object, TL_item_s* row) {
  update_row(app, list, view, row, object);
  const std::vector<PARAM*> members = CAM_ask_members(object);
  const bool filter = app->AskFilterActivity();
  // Each member's row is looked up once here and kept for the passes below
  // (looked up again only once a stale row went or a new row came).
  std::vector<MemberRow> rows(members.size());
  std::vector<bool> place_taken(static_cast<std::size_t>(TL_ask_child_count(list, row)));
  std::size_t member_rows = 0;
  for (std::size_t k = 0; k < members.size(); ++k) {
    MemberRow& found = rows[k];
    found.shown = shown(app, filter, members[k]);
    if (!found.shown) continue;
    found.row = app->AskChildRowOfObject(view, row, members[k], &found.place);
    if (!found.row || found.place < 0 || static_cast<std::size_t>(found.place) >= place_taken.size()) continue;
    if (!place_taken[static_cast<std::size_t>(found.place)]) ++member_rows;
    place_taken[static_cast<std::size_t>(found.place)] = true;
  }
  bool changed = false;
  // Child rows of objects that left the group, or that the filter hides, go.
  // When every child row is the row of a shown member there is none, and the
  // rows need not be read for their objects.
  if (member_rows != place_taken.size()) {
    host::OpenSet<const PARAM*, host::AddressHome> member_set;
    for (const PARAM* member : members) member_set.insert(member);
    for (TL_item_s* child = TL_ask_first_child(list, row); child;) {
      TL_item_s* next = TL_ask_next_sibling(list, child);
      PARAM* child_object = object_of_row(list, child);
      if (!member_set.contains(child_object) || !shown(app, filter, child_object)) {
        TL_delete_item(list, child);
        changed = true;
      }
      child = next;
    }
  }
  // Members without a row get one, after the row of the member before them.
  TL_item_s* insert_point = TL_ITEM_FIRST;
  for (std::size_t k = 0; k < members.size(); ++k) {
    if (!rows[k].shown) continue;
    if (changed) rows[k].row = app->AskChildRowOfObject(view, row, members[k], nullptr);
    if (rows[k].row) {
      insert_point = rows[k].row;
      continue;
    }
    if (TL_item_s* inserted = insert_subtree(app, list, view, members[k], row, insert_point)) {
      rows[k].row = insert_point = inserted;
      changed = true;
    }
  }
  // Rows out of the members' order are inserted again in place; rows in
  // place are refreshed. The rows before the i-th are those of the members
  // before it, in order: a member's row is in place when it follows them.
  int i = 0;
  insert_point = TL_ITEM_FIRST;
  for (std::size_t k = 0; k < members.size(); ++k) {
    PARAM* member = members[k];
    if (!rows[k].shown) continue;
    TL_item_s* child = rows[k].row;
    TL_item_s* next =
        insert_point == TL_ITEM_FIRST ? TL_ask_first_child(list, row) : TL_ask_next_sibling(list, insert_point);
    if (child && child == next) {
      rebuild_subtree(app, list, view, member, child);
      insert_point = child;
    } else if (child && TL_ask_child_position(list, child) > i) {
      TL_delete_item(list, child);
      if (TL_item_s* inserted = insert_subtree(app, list, view, member, row, insert_point)) insert_point = inserted;
    }
    ++i;
  }
  TL_set_item_state(list, row, TL_STATE_CHILDREN_INSERTED, TL_STATE_CHILDREN_INSERTED);
  if (app->TakeRememberedObject(UI_ONT_app::Remembered::Selected, view, object))
    TL_select_item(list, row, TL_SELECT_ADD);
  // A row kept in place kept its expansion: only objects without rows stay remembered.
  app->TakeRememberedObject(UI_ONT_app::Remembered::Expanded, view, object);
}

}  // namespace

const char* UI_ONT__ask_toolchange_color() { return toolchange_color.ask(); }
const char* UI_ONT__ask_suppressed_color() { return suppressed_color.ask(); }
const char* UI_ONT__ask_unused_color() { return unused_color.ask(); }
const char* UI_ONT__ask_highlight_color() { return highlight_color.ask(); }

TL_item_s* UI_ONT__insert_item(UI_ONT_s* ont, TL_tree_list* list, PARAM* object, TL_item_s* parent, TL_item_s* after) {
  UI_ONT_app* app = ont ? ont->app : nullptr;
  if (!app || !list) return nullptr;
  if (app->AskFilterActivity() && !UI_ONT__passes_filter(app, object)) return nullptr;
  const std::string name = cell_value(object, UI_ONT_COLUMN_NAME);
  // The inspection application's rows are the inspection navigator's own.
  UI_ONT_item* item = UI_ask_current_application() == UI_APPLICATION_INSPECTION
                          ? ZQS::CamUI::InspOntItemFactory::Create(name.c_str())
                          : ZQS::UI_ONT_itemFactory::create(name.c_str());
  item->SetApplication(app);
  item->SetParamObj(object);
  TL_item_s* row = TL_insert_item(list, parent, after, name.c_str(), item);
  const int view = app->AskViewOfTreeList(list);
  if (view == UI_ONT_CLIPBOARD_VIEW) return row;
  bool toolchange_shown = false;
  bool toolchange_empty = true;
  for (const Cell& cell : app->CellPlan(view)) {
    if (cell.position == 0) continue;  // the row's text
    const std::string value = cell_value(object, cell.id);
    if (cell.id == UI_ONT_COLUMN_TOOLCHANGE) {
      toolchange_shown = true;
      toolchange_empty = value.empty();
    }
    // A new row's cells are empty: only texts need writing.
    if (!value.empty()) TL_set_cell_text(list, row, cell.column, value.c_str());
  }
  set_color(list, row, row_color(object, view, toolchange_shown, toolchange_empty));
  return row;
}

void UI_ONT__insert_subtree(UI_ONT_app* app, TL_tree_list* list, PARAM* object, TL_item_s* parent, TL_item_s* after) {
  if (!app || !list) return;
  insert_subtree(app, list, app->AskViewOfTreeList(list), object, parent, after);
}

void UI_ONT__rebuild_subtree(UI_ONT_app* app, TL_tree_list* list, PARAM* object) {
  if (!app || !object) return;
  const int view = app->AskViewOfTreeList(list);
  TL_item_s* row = app->AskRowOfObject(view, object);
  if (!row) return;
  rebuild_subtree(app, list, view, object, row);
}

void UI_ONT__update_row(UI_ONT_app* app, TL_tree_list* list, TL_item_s* row) {
  if (!app) return;
  update_row(app, list, app->AskViewOfTreeList(list), row, object_of_row(list, row));
}

namespace {

void update_row(UI_ONT_app* app, TL_tree_list* list, int view, TL_item_s* row, PARAM* object) {
  if (view == UI_ONT_CLIPBOARD_VIEW || !object) return;
  if (app->AskFilterActivity() && !UI_ONT__passes_filter(app, object)) return;
  bool toolchange_shown = false;
  bool toolchange_empty = true;
  for (const Cell& cell : app->CellPlan(view)) {
    const std::string value = cell_value(object, cell.id);
    if (cell.id == UI_ONT_COLUMN_TOOLCHANGE) {
      toolchange_shown = true;
      toolchange_empty = value.empty();
    }
    if (value == TL_ask_cell_text(list, row, cell.column)) continue;
    TL_set_cell_text(list, row, cell.column, value.c_str());
    if (cell.id == UI_ONT_COLUMN_TIME) UI_ONT__refresh_time_column(list, cell.column, row);
  }
  write_state_image(list, row, object);
  // A row whose colour no longer applies (an operation that stopped changing
  // tools) goes back to black; the colour is written only when it changes.
  const char* color = row_color(object, view, toolchange_shown, toolchange_empty);
  if (!color) color = kBlack;
  set_color(list, row, color);
}

}  // namespace

// A single row refreshed in a view. An object the active filter hides loses
// its row there, as a rebuild would remove it.
TL_item_s* UI_ONT__refresh_row_in_view(UI_ONT_app* app, PARAM* object, int view) {
  if (!app || view == UI_ONT_CLIPBOARD_VIEW) return nullptr;
  TL_item_s* row = app->AskRowOfObject(view, object);
  if (!row) return nullptr;
  TL_tree_list* list = app->AskTreeList(view);
  if (app->AskFilterActivity() && !UI_ONT__passes_filter(app, object)) {
    TL_delete_item(list, row);
    return nullptr;
  }
  bool toolchange_shown = false;
  bool toolchange_empty = true;
  for (const Cell& cell : app->CellPlan(view)) {
    const std::string value = cell_value(object, cell.id);
    const std::string current = TL_ask_cell_text(list, row, cell.column);
    if (cell.id == UI_ONT_COLUMN_TOOLCHANGE) {
      toolchange_shown = true;
      toolchange_empty = value.empty();
    }
    if (value != current) TL_set_cell_text(list, row, cell.column, value.c_str());
    if (cell.id == UI_ONT_COLUMN_TIME && (value != current || current.empty()))
      UI_ONT__refresh_time_column(list, cell.column, row);
  }
  const char* color = row_color(object, view, toolchange_shown, toolchange_empty);
  if (!color) color = kBlack;
  if (std::strcmp(TL_ask_item_color(list, row), color) != 0) TL_set_item_color(list, row, color);
  write_state_image(list, row, object);
  return row;
}

void UI_ONT__refresh_time_column(TL_tree_list* list, int column, TL_item_s* row) {
  if (TL_ask_column_id(list, column) != UI_ONT_COLUMN_TIME) return;
  for (TL_item_s* parent = TL_ask_parent(list, row); parent; parent = TL_ask_parent(list, parent)) {
    // Up to date in this pass already, and so are the rows above it.
    if (g_time_rows_of_pass && !g_time_rows_of_pass->insert(parent)) return;
    PARAM* object = object_of_row(list, parent);
    if (!object) return;
    const std::string value = cell_value(object, UI_ONT_COLUMN_TIME);
    if (value != TL_ask_cell_text(list, parent, column)) TL_set_cell_text(list, parent, column, value.c_str());
  }
}

TL_item_s* UI_ONT__find_child_item(TL_tree_list* list, TL_item_s* parent, PARAM* object, int* position) {
  if (!list || !parent || !object) {
    if (position) *position = -1;
    return nullptr;
  }
  auto* app = dynamic_cast<UI_ONT_app*>(TL_ask_application(list));
  const int view = app ? app->AskViewOfTreeList(list) : -1;
  int place = -1;
  TL_item_s* row = nullptr;
  if (view >= 0) {
    row = app->AskChildRowOfObject(view, parent, object, &place);
  } else {
    int k = 0;
    for (TL_item_s* child = TL_ask_first_child(list, parent); child; child = TL_ask_next_sibling(list, child), ++k)
      if (object_of_row(list, child) == object) {
        row = child;
        place = k;
        break;
      }
  }
  if (position) *position = row ? place : TL_ask_child_count(list, parent) - 1;
  return row;
}

void UI_ONT__remember_item_state(UI_ONT_app* app, TL_item_s* row) {
  TL_tree_list* list = TL_ask_list_of_item(row);
  // Most rows are neither: their item and object are not read.
  const bool expanded = TL_ask_item_state(list, row, TL_STATE_EXPANDED) != 0;
  const bool selected = TL_ask_item_state(list, row, TL_STATE_SELECTED) != 0;
  if (!expanded && !selected) return;
  const int view = app->AskViewOfTreeList(list);
  UI_ONT_item* item = UI_ONT__item_of_row(list, row);
  PARAM* object = item ? item->AskParamObj() : nullptr;
  if (view < 0 || !object) return;
  if (expanded) app->RememberObject(UI_ONT_app::Remembered::Expanded, view, object);
  if (selected) {
    app->RememberObject(UI_ONT_app::Remembered::Selected, view, object);
    app->DeselectItem(view, item);
  }
}

void UI_ONT__remember_subtree_state(UI_ONT_app* app, TL_item_s* row) {
  TL_tree_list* list = TL_ask_list_of_item(row);
  std::vector<TL_item_s*> pending;
  for (TL_item_s* child = TL_ask_last_child(list, row); child; child = TL_ask_previous_sibling(list, child))
    pending.push_back(child);
  while (!pending.empty()) {
    TL_item_s* current = pending.back();
    pending.pop_back();
    UI_ONT__remember_item_state(app, current);
    for (TL_item_s* child = TL_ask_last_child(list, current); child; child = TL_ask_previous_sibling(list, child))
      pending.push_back(child);
  }
}

void UI_ONT__restore_expansion_from_objects(UI_ONT_app* app, TL_tree_list* list, PARAM* object) {
  if (!app || !object) return;
  const int view = app->AskViewOfTreeList(list);
  TL_item_s* first = TL_ask_first_item(list);
  std::vector<PARAM*> pending{object};
  while (!pending.empty()) {
    PARAM* group = pending.back();
    pending.pop_back();
    if (!NCGRP_is_group(group)) continue;
    TL_item_s* row = app->AskRowOfObject(view, group);
    if (row && row != first) {
      const bool expanded = TL_ask_item_state(list, row, TL_STATE_EXPANDED) != 0;
      const bool wanted = NCGRP_ask_expanded(group);
      if (expanded && !wanted) TL_expand_item(list, row, TL_COLLAPSE);
      if (!expanded && wanted) TL_expand_item(list, row, TL_EXPAND);
    }
    for (PARAM* member : CAM_ask_members(group)) pending.push_back(member);
  }
}

int UI_ONT__refresh_from_node(UI_ONT_app* app, PARAM* object, bool force) {
  if (!app || !object) return UI_ONT_ERR_NO_ITEM;
  const int view = app->Ask_UI_ONT()->view;
  if (!force && view != app->AskVisibleTree()) {
    app->SetNeedsRefresh(view, true);
    return 0;
  }
  app->SetNeedsRefresh(view, false);
  app->InvalidateCellPlans();
  RefreshScope scope(app, view);
  UI_ONT_MenuBatch menu(app);
  TL_tree_list* list = app->AskTreeList(view);
  TL_item_s* row = app->AskRowOfObject(view, object);
  if (!row) return UI_ONT_ERR_NO_ITEM;
  app->ClearRememberedObjects(UI_ONT_app::Remembered::Selected, view);
  app->ClearRememberedObjects(UI_ONT_app::Remembered::Expanded, view);
  UI_ONT__remember_item_state(app, row);
  UI_ONT__remember_subtree_state(app, row);
  rebuild_subtree(app, list, view, object, row);
  menu.Finish();
  return 0;
}

namespace {

// The row and the rows above it brought up to date.
void update_row_and_ancestors(UI_ONT_app* app, TL_tree_list* list, int view, TL_item_s* row) {
  for (; row; row = TL_ask_parent(list, row)) update_row(app, list, view, row, object_of_row(list, row));
}

// Deletes the rows below `row` that show no object: an undo took back the
// object of their item (a whole refresh deletes them too).
void delete_rows_without_object(TL_tree_list* list, TL_item_s* row) {
  for (TL_item_s* child = TL_ask_first_child(list, row); child;) {
    TL_item_s* next = TL_ask_next_sibling(list, child);
    if (!object_of_row(list, child)) TL_delete_item(list, child);
    child = next;
  }
}

// Where the row of the member at `place` goes below the parent's row: after
// the row of the member before it (TL_ITEM_FIRST for the first); null when
// the rows below the parent are not those of its other members, in order.
TL_item_s* place_of_new_row(UI_ONT_app* app, TL_tree_list* list, int view, TL_item_s* parent_row,
                            const std::vector<PARAM*>& members, std::size_t place) {
  if (static_cast<std::size_t>(TL_ask_child_count(list, parent_row)) + 1 != members.size()) return nullptr;
  TL_item_s* after = TL_ITEM_FIRST;
  if (place > 0) {
    int at = -1;
    after = app->AskChildRowOfObject(view, parent_row, members[place - 1], &at);
    if (!after || at != static_cast<int>(place) - 1) return nullptr;
  }
  if (place + 1 < members.size()) {
    int at = -1;
    if (!app->AskChildRowOfObject(view, parent_row, members[place + 1], &at) || at != static_cast<int>(place))
      return nullptr;
  }
  return after;
}

}  // namespace

bool UI_ONT__refresh_rows_of_new_object(UI_ONT_s* ont, PARAM* object) {
  UI_ONT_app* app = ont ? ont->app : nullptr;
  if (!app || !object) return false;
  const int view = ont->view;
  // A view not shown is refreshed in full when it is shown; a view already
  // behind the model, or filtered (a filter may hide rows by their
  // members), is refreshed in full now.
  if (view == UI_ONT_CLIPBOARD_VIEW || view != app->AskVisibleTree()) return false;
  if (app->AskNeedsRefresh(view) || app->AskFilterActivity()) return false;
  if (!CAM_ask_members(object).empty() || app->AskRowOfObject(view, object)) return false;
  PARAM* parent = CAM_ask_parent_in_view(object, view);
  TL_item_s* parent_row = parent ? app->AskRowOfObject(view, parent) : nullptr;
  if (!parent_row) return false;
  const std::vector<PARAM*>& members = CAM_ask_members(parent);
  const auto found = std::find(members.begin(), members.end(), object);
  if (found == members.end()) return false;
  TL_tree_list* list = app->AskTreeList(view);
  // An operation made and taken back in the same place leaves such a row.
  delete_rows_without_object(list, parent_row);
  TL_item_s* after = place_of_new_row(app, list, view, parent_row, members,
                                      static_cast<std::size_t>(found - members.begin()));
  if (!after) return false;

  app->InvalidateCellPlans();
  RefreshScope scope(app, view);
  UI_ONT_MenuBatch menu(app);
  TL_item_s* row = insert_subtree(app, list, view, object, parent_row, after);
  if (!row) return false;
  // The new row is updated as a whole refresh updates it after inserting it
  // (its colour written even when none applies). The groups above it sum
  // its time and tool changes; the next operation with a tool compares its
  // tool with the new one's, and the groups above that sum its tool change.
  update_row_and_ancestors(app, list, view, row);
  if (PARAM* next = UI_ONT__ask_next_operation_with_tool(object))
    update_row_and_ancestors(app, list, view, app->AskRowOfObject(view, next));
  menu.Finish();
  return true;
}

int UI_ONT__force_refresh_tree(UI_ONT_s* ont, PARAM* object) {
  if (!ont || !ont->app) return UI_ONT_ERR_NO_ITEM;
  if (ont->view == UI_ONT_CLIPBOARD_VIEW) return 0;
  return UI_ONT__refresh_from_node(ont->app, object ? object : CAM_ask_tree_root(ont->view), true);
}

int UI_ONT__rebuild_view(UI_ONT_s* ont, PARAM* root) {
  if (!ont || !ont->app) return UI_ONT_ERR_NO_ITEM;
  UI_ONT_app* app = ont->app;
  app->InvalidateCellPlans();
  const UI_ONT_FiguresOfPass figures;
  UI_ONT__deselect_all_nodes(ont);
  TL_tree_list* list = app->AskTreeList(ont->view);
  if (TL_item_s* first = TL_ask_first_item(list)) TL_delete_item(list, first);
  if (!root) return 0;
  insert_subtree(app, list, ont->view, root, TL_ITEM_ROOT, TL_ITEM_LAST);
  UI_ONT__restore_expansion_from_objects(app, list, root);
  return 0;
}

// ---------------------------------------------------------------------------
// Entry points of the handle.

int UI_ONT_refresh_node(UI_ONT_s* ont, PARAM* object) {
  if (!ont || !ont->app) return UI_ONT_ERR_NO_ITEM;
  if (ont->view == UI_ONT_CLIPBOARD_VIEW) return 0;
  if (!object) {
    ERROR_note(UI_ONT_kSourceFile, __LINE__, "Operation Navigator: Invalid node passed to UI_ONT_refresh_node.");
    return UI_ONT_ERR_NO_OBJECT;
  }
  ont->app->InvalidateCellPlans();
  const UI_ONT_FiguresOfPass figures;
  for (int view = 0; view < UI_ONT_CLIPBOARD_VIEW; ++view) UI_ONT__refresh_row_in_view(ont->app, object, view);
  return 0;
}

int UI_ONT_refresh_tree(UI_ONT_s* ont, PARAM* object) {
  if (!ont || !ont->app) return UI_ONT_ERR_NO_ITEM;
  if (ont->view == UI_ONT_CLIPBOARD_VIEW) return 0;
  return UI_ONT__refresh_from_node(ont->app, object ? object : CAM_ask_tree_root(ont->view), false);
}

namespace {

int refresh_specific(UI_ONT_s* ont, int view, PARAM* object, bool force) {
  if (!ont || !ont->app) return UI_ONT_ERR_NO_ITEM;
  if (view == UI_ONT_CLIPBOARD_VIEW) return 0;
  ViewScope scope(ont, view);
  return force ? UI_ONT__force_refresh_tree(ont, object) : UI_ONT_refresh_tree(ont, object);
}

}  // namespace

int UI_ONT_refresh_specific_tree(UI_ONT_s* ont, UI_ONT_tree_mode_t view, PARAM* object) {
  return refresh_specific(ont, view, object, false);
}

int UI_ONT_force_refresh_specific_tree(UI_ONT_s* ont, UI_ONT_tree_mode_t view, PARAM* object) {
  return refresh_specific(ont, view, object, true);
}

int UI_ONT_refresh_all_trees(UI_ONT_s* ont) {
  if (!ont) return UI_ONT_ERR_NO_ITEM;
  for (UI_ONT_tree_mode_t view :
       {UI_ONT_PROGRAM_ORDER_VIEW, UI_ONT_GEOMETRY_VIEW, UI_ONT_MACHINE_TOOL_VIEW, UI_ONT_MACHINING_METHOD_VIEW})
    UI_ONT_refresh_specific_tree(ont, view, nullptr);
  return 0;
}
