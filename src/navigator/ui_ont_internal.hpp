// What the navigator's own files share: item look-up, rows and cells, the
// refresh machinery, selection helpers, column storage and the constants of
// the views. Other areas use ui_ont.hpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/cam/param_fwd.hpp"
#include "navigator/ui_ont.hpp"

struct TL_item_s;
struct TL_tree_list;
struct UI_SETUP_s;
struct NAV_column_list_s;
namespace ZQS {
class NAV_column;
}

// Row state images (the generation status of a row's object).
enum UI_ONT_state_image_t : int {
  UI_ONT_STATE_COMPLETE = 10,
  UI_ONT_STATE_REPOST = 11,
  UI_ONT_STATE_REGENERATE = 12,
  UI_ONT_STATE_NONE = 13,  // objects without a status, and the view roots
  UI_ONT_STATE_OTHER = 14,
  UI_ONT_STATE_INCOMPLETE = 15,
  UI_ONT_STATE_APPROVED = 16,
  UI_ONT_STATE_WAITING = 17,
  UI_ONT_STATE_GENERATING = 18,
};

// The session's last navigator action says that a menu command runs (22),
// and that it ran (21), on every path; nothing without a session.
class UI_ONT_NavigatorActionScope {
 public:
  UI_ONT_NavigatorActionScope() { set(22); }
  ~UI_ONT_NavigatorActionScope() { set(21); }
  UI_ONT_NavigatorActionScope(const UI_ONT_NavigatorActionScope&) = delete;
  UI_ONT_NavigatorActionScope& operator=(const UI_ONT_NavigatorActionScope&) = delete;

 private:
  static void set(int action);
};

// Errors and their messages are noted under this file name.
constexpr const char* UI_ONT_kSourceFile = "ui_ont";

// ---- items and classes -------------------------------------------------------

// The item of the object in a tree list: the first in depth-first order; null
// when either is null or the object has no row there.
ZQS::UI_ONT_item* UI_ONT__ask_item(PARAM* object, TL_tree_list* list);
// Visits every record of a menu tree once: a submenu record's table follows
// it, and the walk goes on where the submenu's end record is linked to; it
// stops at the end of the outermost table.
void UI_ONT__walk_menu(TL_menu_entry_s* menu, const std::function<void(TL_menu_entry_s&)>& visit);
// The item of a row; null when the row has none.
ZQS::UI_ONT_item* UI_ONT__item_of_row(TL_tree_list* list, TL_item_s* row);
bool UI_ONT__is_operation(PARAM* object);
bool UI_ONT__is_ncoptim(PARAM* object);
int UI_ONT__ask_status_state(PARAM* object);
// The view's title suffix (" - Program Order", ...), translated; "" for view 4.
std::string UI_ONT__view_suffix(int view);
// The setup record a handle function works with: the handle's client data
// when set, else the session's.
UI_SETUP_s* UI_ONT__setup_record(UI_ONT_s* ont);

// ---- rows and cells ----------------------------------------------------------

TL_item_s* UI_ONT__insert_item(UI_ONT_s* ont, TL_tree_list* list, PARAM* object, TL_item_s* parent, TL_item_s* after);
void UI_ONT__insert_subtree(ZQS::UI_ONT_app* app, TL_tree_list* list, PARAM* object, TL_item_s* parent,
                            TL_item_s* after);
void UI_ONT__rebuild_subtree(ZQS::UI_ONT_app* app, TL_tree_list* list, PARAM* object);
void UI_ONT__update_row(ZQS::UI_ONT_app* app, TL_tree_list* list, TL_item_s* row);
TL_item_s* UI_ONT__refresh_row_in_view(ZQS::UI_ONT_app* app, PARAM* object, int view);
void UI_ONT__refresh_time_column(TL_tree_list* list, int column, TL_item_s* row);
TL_item_s* UI_ONT__find_child_item(TL_tree_list* list, TL_item_s* parent, PARAM* object, int* position);
void UI_ONT__remember_item_state(ZQS::UI_ONT_app* app, TL_item_s* row);
void UI_ONT__remember_subtree_state(ZQS::UI_ONT_app* app, TL_item_s* row);
void UI_ONT__restore_expansion_from_objects(ZQS::UI_ONT_app* app, TL_tree_list* list, PARAM* object);
// Row colours as "#RRGGBB" from the navigator preferences.
const char* UI_ONT__ask_toolchange_color();
const char* UI_ONT__ask_suppressed_color();
const char* UI_ONT__ask_unused_color();
const char* UI_ONT__ask_highlight_color();

// ---- filter and find -------------------------------------------------------------

// Whether the object passes the filter's criteria (objects other than operations always do).
bool UI_ONT__passes_filter(ZQS::UI_ONT_app* app, PARAM* object);
// Bytes of a stored filter or find text, terminator included (the
// application's filter texts are arrays of this size).
constexpr int UI_ONT_kPatternSize = 257;
// A filter or find text as it is stored: upper-cased and cut to fit `out`
// (UI_ONT_kPatternSize bytes), never inside a UTF-8 character.
void UI_ONT__stored_pattern(std::string_view text, char* out);
// Appends to `matches` the objects of the view's tree, depth first from its
// root (an object before its members), whose name matches the pattern and,
// while the filter is active, that pass it; answers how many.
int UI_ONT__find_matches(UI_ONT_s* ont, int view, const char* pattern, RING_header_s* matches);

// ---- refresh -------------------------------------------------------------------

int UI_ONT__refresh_from_node(ZQS::UI_ONT_app* app, PARAM* object, bool force);
int UI_ONT__force_refresh_tree(UI_ONT_s* ont, PARAM* object);
// After a new object without members took its place in the setup, its row
// in the handle's current view inserted and the rows whose cells depend on
// it brought up to date, as a refresh of the whole view would leave them.
// Answers false when the view is not the shown one, or is filtered or
// behind the model, or the new row's place is not plain: a whole refresh is
// then needed (nothing was changed but rows left without their object by an
// undo below the new row's parent, which a whole refresh deletes too).
bool UI_ONT__refresh_rows_of_new_object(UI_ONT_s* ont, PARAM* object);
int UI_ONT__rebuild_view(UI_ONT_s* ont, PARAM* root);

// ---- selection -------------------------------------------------------------------

void UI_ONT__deselect_all_nodes(UI_ONT_s* ont);
// The objects a ring holds, in ring order.
std::vector<PARAM*> UI_ONT__ring_objects(const RING_header_s* ring);
void UI_ONT__deselect_node(UI_ONT_s* ont, PARAM* object);
void UI_ONT__mark_node(UI_ONT_s* ont, PARAM* object);
void UI_ONT__unmark_node(UI_ONT_s* ont, PARAM* object);
int UI_ONT__remove_selected_items(UI_ONT_s* ont, bool other_views);
PARAM* UI_ONT__ask_parent_node(UI_ONT_s* ont, PARAM* object);
PARAM* UI_ONT__ask_paste_target(UI_ONT_s* ont);
PARAM* UI_ONT__ask_program_order_paste_target(UI_ONT_s* ont);
PARAM* UI_ONT__ask_machining_method_paste_target(UI_ONT_s* ont);
PARAM* UI_ONT__ask_machine_tool_paste_target(UI_ONT_s* ont);
PARAM* UI_ONT__ask_geometry_paste_target(UI_ONT_s* ont);
void UI_ONT__begin_rename(UI_ONT_s* ont, PARAM* object);
void UI_ONT__set_clipboard_menu_availability(TL_menu_entry_s* menu);
bool UI_ONT__display_on_select_enabled();
// Whether the cut-volume preview is on: ZQII_CAM_CUT_VOLUME_PREVIEW set to
// anything but empty or "0" (the host reads it once and keeps it).
bool UI_ONT__cut_volume_preview_enabled();
void UI_ONT__select_tool_in_machine_model(PARAM* object, bool select);
// Tells the selection service that the navigator selected (deselected) the
// object, when it is displayable and not yet (still) on the service's list.
void UI_ONT__report_selected(ZQS::UI_ONT_app* app, PARAM* object);
void UI_ONT__report_deselected(ZQS::UI_ONT_app* app, PARAM* object);
void UI_ONT__select_in_all_views(ZQS::UI_ONT_app* app);
void UI_ONT__enable_view_menu_entries(UI_ONT_s* ont, bool enable);
// Recomputes the menubar from the view's selection (nothing while a selection is in progress).
void UI_ONT__update_menubar(ZQS::UI_ONT_app* app, int view);

// Keeps the menubar from being recomputed after each of many selections or
// deselections the navigator makes itself; Finish recomputes it once, from
// the final selection of the visible view (unless a selection was in
// progress already): a batch in a hidden view, such as a refresh of it, must
// not leave the menubar offering what that view's selection allows.
//
// A batch that makes a selection from nothing may work the menubar out
// object by object as they are selected (FoldSelection, Selected), each
// read while the selection step has it in the cache: Finish then reads the
// selection again only when it turned out other than the rows given.
class UI_ONT_MenuBatch {
 public:
  explicit UI_ONT_MenuBatch(ZQS::UI_ONT_app* app);
  ~UI_ONT_MenuBatch();
  UI_ONT_MenuBatch(const UI_ONT_MenuBatch&) = delete;
  UI_ONT_MenuBatch& operator=(const UI_ONT_MenuBatch&) = delete;
  void Finish();
  // Before the first row of a selection in `list` is selected (nothing
  // done unless the batch is the outermost and nothing is selected there).
  void FoldSelection(TL_tree_list* list);
  // A row just selected and its object.
  void Selected(TL_item_s* row, ZQS::PARAM* object);

 private:
  struct Fold;
  ZQS::UI_ONT_app* app_;
  bool was_suppressed_;
  bool finished_ = false;
  std::unique_ptr<Fold> fold_;
};

// The menubar's availability for a selection whose objects are given one by
// one in the order of the selection: Apply sets the buttons as
// UI_ONT_hide_by_type(nullptr, <those objects>, ...) sets them. Once.
class UI_ONT_SelectionMenubar {
 public:
  UI_ONT_SelectionMenubar();
  ~UI_ONT_SelectionMenubar();
  UI_ONT_SelectionMenubar(const UI_ONT_SelectionMenubar&) = delete;
  UI_ONT_SelectionMenubar& operator=(const UI_ONT_SelectionMenubar&) = delete;
  void Add(ZQS::PARAM* object);
  void Apply();
  struct State;  // the availability's own file's

 private:
  std::unique_ptr<State> state_;
};

// ---- callback table ------------------------------------------------------------

int UI_ONT__run_current_callback(UI_ONT_s* ont);

// ---- columns -------------------------------------------------------------------

void UI_ONT__store_view_columns(int view);
void UI_ONT__restore_columns(ZQS::UI_ONT_app* app);
void UI_ONT__redraw(UI_ONT_s* ont);
bool UI_ONT__page_columns(int page, NAV_column_list_s* list);
void UI_ONT__page_switch_view(int page);
int UI_ONT__apply_page_columns(int page, NAV_column_list_s* list);
void UI_ONT__record_column_widths(int view);
void UI_ONT__reset_column_places(bool reset, int view);
// The view of a page of the column pages (0 Program Order, 1 Machine Tool,
// 2 Geometry, 3 Machining Method); another page is an internal error.
int UI_ONT__view_of_page(int page);
// Inserts a tree-list column for a column object after `after` and records its place.
int UI_ONT__insert_column(ZQS::UI_ONT_app* app, TL_tree_list* list, int view, int after, ZQS::NAV_column* column,
                          int position);
// Registry key of a view 0-3 ("...\General\ONT\Order_View_Columns\", ...).
const char* UI_ONT__registry_key(int view);

// The handle works on another view for a scope, and is put back on every path.
class ViewScope {
 public:
  ViewScope(UI_ONT_s* ont, int view) : ont_(ont), before_(ont->view) { ont_->view = view; }
  ~ViewScope() { ont_->view = before_; }
  ViewScope(const ViewScope&) = delete;
  ViewScope& operator=(const ViewScope&) = delete;

 private:
  UI_ONT_s* ont_;
  int before_;
};
