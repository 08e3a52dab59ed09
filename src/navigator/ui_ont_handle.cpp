// The navigator handle's functions: the window, the selection of the
// handle's view, marks, views, the setup's rebuild and the expanded groups.
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_sim_kim.hpp"
#include "navigator/ui_ont_item.hpp"
#include "navigator/ui_ont_menus.hpp"
#include "navigator/ui_setup_clipboard.hpp"
#include "platform/translate.hpp"

using ZQS::UI_ONT_app;
using ZQS::UI_ONT_item;

namespace {

// Logged by UI_ONT_select_single_node, UI_ONT_select_nodes and UI_ONT_make_node_visible alike; the
// line number passed with it tells which check refused the call.
constexpr const char* kNoNodes = "Operation Navigator: No nodes passed to UI_ONT_select_nodes.";
constexpr const char* kInvalidSetup = "Operation Navigator: Invalid setup instance specified.";

// Indexed by view number, so the order must match the view constants. The clipboard view has no
// entry, and UI_ONT__view_suffix keeps it from being looked up.
constexpr const char* kViewSuffixes[] = {" - Program Order", " - Machining Method", " - Geometry", " - Machine Tool"};

// Menubar buttons of the clipboard commands, and their item-menu entries.
constexpr int kMenubarCutButton = 19468;
constexpr int kMenubarCopyButton = 19469;
constexpr int kMenubarPasteButton = 19470;
constexpr int kPopupPasteEntry = 852;
constexpr int kPopupPasteInsideEntry = 851;
constexpr int kPopupCutEntry = 800;
constexpr int kPopupCopyEntry = 802;

// Folds two tests into one: the result is null both for a null handle and for a handle without an
// app, so a caller that finds it non-null may use ont and ont->app.
UI_ONT_app* app_of(UI_ONT_s* ont) { return ont ? ont->app : nullptr; }

PARAM* item_object_of(UI_ONT_item* item) { return item ? item->AskParamObj() : nullptr; }

// Looks in the handle's view (ont->view), which need not be the tree on show. It dereferences
// ont->app unchecked, so callers test app_of first. Null when the object has no row there.
UI_ONT_item* item_in_view(UI_ONT_s* ont, PARAM* object) {
  return UI_ONT__ask_item(object, ont->app->AskTreeList(ont->view));
}

// An object can have more than one row in a view, so the row is asked for again after each
// deletion. The loop ends only because a deleted row is no longer found for the object.
void remove_operation_from_view(UI_ONT_app* app, int view, PARAM* object) {
  TL_tree_list* list = app->AskTreeList(view);
  while (TL_item_s* row = app->AskRowOfObject(view, object)) TL_delete_item(list, row);
}

// The rows of an operation (for a group: of every operation below it) in
// every view but the handle's.
void remove_operation_from_other_views(UI_ONT_s* ont, PARAM* object) {
  if (UI_ONT__is_operation(object)) {
    for (int view = 0; view < UI_ONT_kViews; ++view)
      if (view != ont->view) remove_operation_from_view(ont->app, view, object);
    return;
  }
  // Anything that is neither an operation nor a group ends the recursion here. A group's own rows
  // in the other views stay; only the operations below it lose theirs.
  if (!NCGRP_is_group(object)) return;
  // The members are copied before the walk, so deleting rows cannot disturb the list being
  // iterated.
  for (PARAM* member : std::vector<PARAM*>(CAM_ask_members(object))) remove_operation_from_other_views(ont, member);
}

}  // namespace

// ---------------------------------------------------------------------------
// Items, classes and the setup record.

void UI_ONT__walk_menu(TL_menu_entry_s* menu, const std::function<void(TL_menu_entry_s&)>& visit) {
  // The set ends the walk at the first entry met twice, so a chain that links back on itself still
  // terminates. The next entry is asked for after the visit, so a visitor that relinks entries
  // changes the rest of the walk.
  std::unordered_set<const TL_menu_entry_s*> visited;
  for (TL_menu_entry_s* e = menu; e && visited.insert(e).second; e = TL_menu_next(e)) visit(*e);
}

// Null covers three cases: no list or row, a row without data, and a row whose data is some other
// type, which the dynamic_cast turns into null.
UI_ONT_item* UI_ONT__item_of_row(TL_tree_list* list, TL_item_s* row) {
  if (!list || !row) return nullptr;
  return dynamic_cast<UI_ONT_item*>(TL_ask_item_data(list, row));
}

// Finds an object's item in one of two ways: through the app's own lookup when the list is one of
// its views, otherwise by walking the rows of the list.
UI_ONT_item* UI_ONT__ask_item(PARAM* object, TL_tree_list* list) {
  if (!object || !list) return nullptr;
  auto* app = dynamic_cast<UI_ONT_app*>(TL_ask_application(list));
  const int view = app ? app->AskViewOfTreeList(list) : -1;
  if (view >= 0) return UI_ONT__item_of_row(list, app->AskRowOfObject(view, object));
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row)) {
    UI_ONT_item* item = UI_ONT__item_of_row(list, row);
    // The object is known to be non-null here, so a row without an item, whose object reads as
    // null, cannot match by accident.
    if (item_object_of(item) == object) return item;
  }
  return nullptr;
}

// Reports an object as selected unless it cannot be displayed or is already on the selected list,
// so repeated calls for one object do not report it twice.
void UI_ONT__report_selected(UI_ONT_app* app, PARAM* object) {
  if (!app || !object) return;
  const tag_t tag = object->GetTag();
  int type = 0;
  int subtype = 0;
  // The displayable test also fills type and subtype, which the report below needs, so it has to
  // run before the report.
  if (!DISP_ask_displayable(tag, &type, &subtype) || PSCM_is_on_list(PSCM_LIST_SELECTED, tag)) return;
  PSCM_report_selected(app->GetPSCMClientID(), tag, type, subtype);
}

// The mirror of UI_ONT__report_selected: an object that is not on the selected list is left alone,
// so a deselection is passed on only for something listed as selected.
void UI_ONT__report_deselected(UI_ONT_app* app, PARAM* object) {
  if (!app || !object) return;
  const tag_t tag = object->GetTag();
  int type = 0;
  int subtype = 0;
  if (!PSCM_is_on_list(PSCM_LIST_SELECTED, tag) || !DISP_ask_displayable(tag, &type, &subtype)) return;
  PSCM_report_deselected(app->GetPSCMClientID(), tag);
}

bool UI_ONT_is_cutter(PARAM* object) { return CUTTER_is_tool(object); }
bool UI_ONT_is_cutter_assm(PARAM* object) { return CUTTER_is_tool_assembly(object); }
bool UI_ONT__is_operation(PARAM* object) { return OPR_is_operation(object); }
bool UI_ONT__is_ncoptim(PARAM* object) { return NCOPTIM_is_program(object); }

int UI_ONT__ask_status_state(PARAM* object) {
  struct Map {
    int status;
    int state;
  };
  // The order of the rows matters. Program groups search just the first four, so the waiting and
  // generating rows must stay last. A group with status CAM_STATUS_WAITING therefore ends as
  // UI_ONT_STATE_OTHER, where an operation gives UI_ONT_STATE_WAITING.
  constexpr Map kOperation[] = {
      {CAM_STATUS_COMPLETE, UI_ONT_STATE_COMPLETE},     {CAM_STATUS_REPOST, UI_ONT_STATE_REPOST},
      {CAM_STATUS_REGENERATE, UI_ONT_STATE_REGENERATE}, {CAM_STATUS_APPROVED, UI_ONT_STATE_APPROVED},
      {CAM_STATUS_WAITING, UI_ONT_STATE_WAITING},       {CAM_STATUS_GENERATING, UI_ONT_STATE_GENERATING}};
  const bool operation = UI_ONT__is_operation(object);
  if (!operation && !NCTASK_is_program(object)) return UI_ONT_STATE_NONE;
  const int status = CAM_ask_status(object);
  // Program groups show no parallel-generation states.
  const int known = operation ? 6 : 4;
  for (int k = 0; k < known; ++k)
    if (kOperation[k].status == status) return kOperation[k].state;
  return UI_ONT_STATE_OTHER;
}

std::string UI_ONT__view_suffix(int view) {
  if (view < 0 || view >= UI_ONT_CLIPBOARD_VIEW) return "";
  return platform::translate(kViewSuffixes[view]);
}

// The handle's client data wins over the session's record. The cast is unchecked, so whatever is
// stored there must be a UI_SETUP_s. Null when there is neither client data nor a session.
UI_SETUP_s* UI_ONT__setup_record(UI_ONT_s* ont) {
  if (ont && ont->client_data) return static_cast<UI_SETUP_s*>(ont->client_data);
  UI_ZID_arssion_s* session = UI_CAM_ask_session();
  return session ? session->ui_setup : nullptr;
}

// Appends depth first, in member order, without clearing the vector. A program holding A, a
// program group of B and C, and then D adds A, B, C, D. Groups that are neither programs nor null
// groups are skipped with all they hold.
void UI_ONT_build_operation_array(PARAM* program, std::vector<PARAM*>* operations) {
  if (!program || !operations) return;
  for (PARAM* member : CAM_ask_members(program)) {
    if (UI_ONT__is_operation(member))
      operations->push_back(member);
    else if (NCTASK_is_program(member) || CAM_is_null_group(member))
      UI_ONT_build_operation_array(member, operations);
  }
}

// ---------------------------------------------------------------------------
// The window.

int UI_ONT_show(UI_ONT_s* ont) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return UI_ONT_ERR_NO_ITEM;
  ZQTL_show_window(app->AskTreeManager());
  // UI_ONT_hide does not set this back, so it stays on after the window has been hidden.
  app->SetPopulateSecondaryWindows(true);
  return 0;
}

int UI_ONT_hide(UI_ONT_s* ont) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return UI_ONT_ERR_NO_ITEM;
  ZQTL_hide_window(app->AskTreeManager());
  return 0;
}

void UI_ONT_toggle_visibility(UI_ONT_s* ont) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return;
  // Show and hide act on the handle the app holds, not on the one passed in.
  UI_ONT_s* own = app->Ask_UI_ONT();
  if (ZQTL_is_window_shown(app->AskTreeManager()))
    UI_ONT_hide(own);
  else
    UI_ONT_show(own);
}

// ---------------------------------------------------------------------------
// Menubar.

void UI_ONT__update_menubar(UI_ONT_app* app, int view) {
  // While a batch holds the suppress flag this does nothing; UI_ONT_MenuBatch::Finish makes up for
  // it with one update at the end.
  if (!app || app->IsSuppressMenuUpdate()) return;
  // With a null menu only the main menubar's buttons are set, as there are no item-menu entries to
  // remove.
  UI_ONT_hide_by_type(nullptr, app->AskSelectedParamItems(view), app->AskLastSelectedItem());
}

// The rows selected in one list, in order, and the menubar of their objects.
struct UI_ONT_MenuBatch::Fold {
  TL_tree_list* list = nullptr;
  std::vector<TL_item_s*> rows;
  UI_ONT_SelectionMenubar menubar;

  // Whether the list's selection is the rows, in their order.
  bool Holds(TL_tree_list* shown) const {
    // Order counts as well as content: once a group has been seen, the availability code takes the
    // divided-piece state from the last object alone, so the same rows in another order can give
    // other buttons.
    if (shown != list || TL_ask_selected_count(list) != static_cast<int>(rows.size())) return false;
    TL_item_s* row = TL_ask_first_selected_item(list);
    for (TL_item_s* given : rows) {
      if (row != given) return false;
      row = TL_ask_next_selected_item(list, row);
    }
    return true;
  }
};

// Batches nest. Only the one that finds the flag clear sets it and later clears it; an inner batch
// sees it set and leaves the flag and the menubar to the outer one. The app must not be null.
UI_ONT_MenuBatch::UI_ONT_MenuBatch(UI_ONT_app* app) : app_(app), was_suppressed_(app->IsSuppressMenuUpdate()) {
  if (!was_suppressed_) app_->SetSuppressMenuUpdate(true);
}

// Reached without Finish, for instance on an early return, this lifts the suppression but does not
// update the menubar.
UI_ONT_MenuBatch::~UI_ONT_MenuBatch() {
  if (!finished_ && !was_suppressed_) app_->SetSuppressMenuUpdate(false);
}

// Starts collecting the selection as it is made. The list must have nothing selected yet, since
// rows selected earlier would be missing from the fold; so call it after deselecting and before
// the first SelectItem.
void UI_ONT_MenuBatch::FoldSelection(TL_tree_list* list) {
  if (was_suppressed_ || finished_ || !list || TL_ask_selected_count(list) != 0) return;
  // A callback told of each selection could change the objects after they
  // were read: the selection is then read at the end.
  if (app_->AskCBFunction(UI_ONT_CB_SELECTION)) return;
  if (const int reason = CALLBACK_ask_reason_number(CALLBACK_ONT_ITEM_SELECTION);
      reason >= 1 && CALLBACK_ask_function_count(reason) > 0)
    return;
  // In this state UI_ONT_SelectionMenubar::Apply changes nothing, so collecting would be wasted
  // work.
  if (smUIinState(SM_UI_STATE_CREATE_OPERATION)) return;
  fold_ = std::make_unique<Fold>();
  fold_->list = list;
}

// Call once per selected row, in the order of selection. A row without an object is still
// recorded, because Fold::Holds compares rows, but adds nothing to the menubar.
void UI_ONT_MenuBatch::Selected(TL_item_s* row, PARAM* object) {
  if (!fold_ || !row) return;
  fold_->rows.push_back(row);
  if (object) fold_->menubar.Add(object);
}

// Ends the batch with a single menubar update; a second call does nothing.
void UI_ONT_MenuBatch::Finish() {
  if (finished_) return;
  finished_ = true;
  if (was_suppressed_) return;
  // The flag must be cleared before either branch below: both the folded menubar and
  // UI_ONT__update_menubar refuse to act while it is set.
  app_->SetSuppressMenuUpdate(false);
  const int view = app_->AskVisibleTree();
  // The fold is used only if its list is the visible one and still has exactly the collected rows
  // selected. Otherwise the selection is read afresh.
  if (fold_ && fold_->Holds(app_->AskTreeList(view))) {
    fold_->menubar.Apply();
    return;
  }
  UI_ONT__update_menubar(app_, view);
}

// ---------------------------------------------------------------------------
// Selection.

RING_header_s* UI_ONT_ask_selected_nodes(UI_ONT_s* ont) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return nullptr;
  // Each call builds a new ring in the app's pool, so callers may drop nodes from it without
  // touching the app's own selection. It is given back with UI_ONT_free_selected_nodes_ring.
  RING_header_s* ring = RING_create_in_pool_private(app->AskMemPool(), __FILE__, __LINE__);
  for (PARAM* object : UI_ONT__ring_objects(app->AskSelectedParamItems(ont->view))) RING_append(ring, RING_KIND_OBJECT, object);
  return ring;
}

RING_header_s* UI_ONT_ask_selected_operations(UI_ONT_s* ont) {
  RING_header_s* ring = UI_ONT_ask_selected_nodes(ont);
  for (RING_node_s* node = ring ? ring->first : nullptr; node;) {
    // The successor is read first because disconnecting the node may leave its next pointer
    // unusable.
    RING_node_s* next = node->next;
    if (!UI_ONT__is_operation(static_cast<PARAM*>(node->app_data))) RING_disconnect_node(ring, node);
    node = next;
  }
  return ring;
}

void UI_ONT_free_selected_nodes_ring(RING_header_s* ring) { RING_delete(ring); }

PARAM* UI_ONT_ask_last_selected_node(UI_ONT_s* ont) {
  UI_ONT_app* app = app_of(ont);
  return app ? item_object_of(app->AskLastSelectedItem()) : nullptr;
}

int UI_ONT_select_single_node(UI_ONT_s* ont, PARAM* object) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return UI_ONT_ERR_NO_ITEM;
  if (!object) {
    ERROR_note(UI_ONT_kSourceFile, __LINE__, kNoNodes);
    return UI_ONT_ERR_NO_OBJECT;
  }
  UI_ONT_item* item = item_in_view(ont, object);
  if (!item) return UI_ONT_ERR_NO_ITEM;
  app->SelectItem(ont->view, item);
  return 0;
}

// Replaces the selection of the handle's view with the given objects. The first object without a
// row ends the call with UI_ONT_ERR_NO_ITEM: objects before it stay selected, those after it are
// not tried, and the setup record does not receive the selection.
int UI_ONT_select_nodes(UI_ONT_s* ont, RING_header_s* objects, bool make_visible) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return UI_ONT_ERR_NO_ITEM;
  if (!objects) {
    ERROR_note(UI_ONT_kSourceFile, __LINE__, kNoNodes);
    return UI_ONT_ERR_NO_OBJECT;
  }
  // An empty ring is refused before anything is deselected, so the current selection survives the
  // call.
  if (RING_count(objects) == 0) {
    ERROR_note(UI_ONT_kSourceFile, __LINE__, kNoNodes);
    return UI_ONT_ERR_NO_OBJECT;
  }
  // Opened before the deselection, so that the batch inside UI_ONT__deselect_all_nodes is a nested
  // one and the menubar is worked out once, not twice.
  UI_ONT_MenuBatch menu(app);
  UI_ONT__deselect_all_nodes(ont);
  menu.FoldSelection(app->AskTreeList(ont->view));
  for (PARAM* object : UI_ONT__ring_objects(objects)) {
    UI_ONT_item* item = item_in_view(ont, object);
    if (!item) {
      // Called explicitly because the destructor alone would leave the menubar showing the state
      // before this partial selection.
      menu.Finish();
      return UI_ONT_ERR_NO_ITEM;
    }
    app->SelectItem(ont->view, item);
    menu.Selected(item->AskTLItem(), item->AskParamObj());
    UI_ONT__select_tool_in_machine_model(object, true);
    if (make_visible) UI_ONT_make_node_visible(ont, object);
    UI_ONT__report_selected(app, object);
  }
  if (UI_SETUP_s* record = UI_ONT__setup_record(ont)) record->take_selection(objects);
  menu.Finish();
  return 0;
}

void UI_ONT__deselect_all_nodes(UI_ONT_s* ont) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return;
  UI_ONT_MenuBatch menu(app);
  TL_tree_list* list = app->AskTreeList(ont->view);
  // The selected rows are gathered first: deselecting while stepping from one selected row to the
  // next would break the chain being followed.
  std::vector<TL_item_s*> rows;
  for (TL_item_s* row = TL_ask_first_selected_item(list); row; row = TL_ask_next_selected_item(list, row))
    rows.push_back(row);
  for (TL_item_s* row : rows) {
    UI_ONT_item* item = UI_ONT__item_of_row(list, row);
    if (!item) continue;
    app->DeselectItem(ont->view, item);
    UI_ONT__select_tool_in_machine_model(item->AskParamObj(), false);
  }
  app->SetLastSelectedItem(nullptr);
  app->ClearSelectedNonOprInView(ont->view);
  menu.Finish();
}

// Narrower than UI_ONT__deselect_all_nodes: the last selected item and the tool's component in the
// machine model are not touched here.
void UI_ONT__deselect_node(UI_ONT_s* ont, PARAM* object) {
  if (!app_of(ont)) return;
  if (UI_ONT_item* item = item_in_view(ont, object)) ont->app->DeselectItem(ont->view, item);
}

namespace {

// Changes the row's selected bit in the list directly, without going through the app's SelectItem
// or DeselectItem. The final argument limits the change to that bit, and a state of 0 clears it.
void mark(UI_ONT_s* ont, PARAM* object, bool on) {
  if (!app_of(ont)) return;
  UI_ONT_item* item = item_in_view(ont, object);
  if (TL_item_s* row = item ? item->AskTLItem() : nullptr)
    TL_set_item_state(ont->app->AskTreeList(ont->view), row, on ? TL_STATE_SELECTED : 0u, TL_STATE_SELECTED);
}

}  // namespace

void UI_ONT__mark_node(UI_ONT_s* ont, PARAM* object) { mark(ont, object, true); }
void UI_ONT__unmark_node(UI_ONT_s* ont, PARAM* object) { mark(ont, object, false); }

// Deletes the rows of the selected objects in the handle's view and, if asked, the rows of their
// operations in the other views. The objects are copied out of the app's ring first, since the
// ring may change as rows go.
int UI_ONT__remove_selected_items(UI_ONT_s* ont, bool other_views) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return UI_ONT_ERR_NO_ITEM;
  const std::vector<PARAM*> selected = UI_ONT__ring_objects(app->AskSelectedParamItems(ont->view));
  // Forgotten before its row is deleted, so the app is not left holding an item whose row has
  // gone. A last selected item outside the selection is kept.
  if (PARAM* last = item_object_of(app->AskLastSelectedItem()))
    if (std::find(selected.begin(), selected.end(), last) != selected.end()) app->SetLastSelectedItem(nullptr);
  TL_tree_list* list = app->AskTreeList(ont->view);
  for (PARAM* object : selected) {
    // Looked up anew for each object, and a missing row is passed over, so an object whose row
    // went with an earlier deletion does not stop the loop.
    UI_ONT_item* item = item_in_view(ont, object);
    if (TL_item_s* row = item ? item->AskTLItem() : nullptr) TL_delete_item(list, row);
    app->RemoveSelectedNonOprInView(ont->view, object);
    if (other_views) remove_operation_from_other_views(ont, object);
  }
  // The ring is emptied node by node but kept, as the app still owns it. Reading first again each
  // time avoids stepping from a removed node.
  if (RING_header_s* ring = app->AskTempRing(ont->view))
    while (ring->first) RING_disconnect_node(ring, ring->first);
  DSS_REFRSH_refresh_display();
  return 0;
}

int UI_ONT_make_node_visible(UI_ONT_s* ont, PARAM* object) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return UI_ONT_ERR_NO_ITEM;
  if (!object) {
    ERROR_note(UI_ONT_kSourceFile, __LINE__, kNoNodes);
    return UI_ONT_ERR_NO_OBJECT;
  }
  UI_ONT_item* item = item_in_view(ont, object);
  TL_item_s* row = item ? item->AskTLItem() : nullptr;
  if (!row) return UI_ONT_ERR_NO_ITEM;
  TL_tree_list* list = app->AskTreeList(ont->view);
  TL_scroll_to_cell(list, row, 0, 2);
  // Climbs from the row to the top and tells every item on the way that it is expanded, so that
  // the items agree with the branch now opened. Rows without an item are skipped.
  for (TL_item_s* parent = TL_ask_parent(list, row); parent; parent = TL_ask_parent(list, parent))
    if (UI_ONT_item* above = UI_ONT__item_of_row(list, parent)) above->ExpandStateChanged(true);
  return 0;
}

PARAM* UI_ONT__ask_parent_node(UI_ONT_s* ont, PARAM* object) {
  if (!app_of(ont) || !object) return nullptr;
  UI_ONT_item* item = item_in_view(ont, object);
  TL_item_s* row = item ? item->AskTLItem() : nullptr;
  if (!row) return nullptr;
  TL_tree_list* list = ont->app->AskTreeList(ont->view);
  // For a top-level row the parent is null, and that null passes through both lookups to become
  // the result.
  return item_object_of(UI_ONT__item_of_row(list, TL_ask_parent(list, row)));
}

// A selected group is the target itself; for anything else it is the parent in the handle's view.
// With nothing selected, or no parent found, the root of the view is used.
PARAM* UI_ONT__ask_paste_target(UI_ONT_s* ont) {
  if (!app_of(ont)) return nullptr;
  PARAM* target = nullptr;
  if (PARAM* last = item_object_of(ont->app->AskLastSelectedItem()))
    target = NCGRP_is_group(last) ? last : UI_ONT__ask_parent_node(ont, last);
  return target ? target : CAM_ask_tree_root(ont->view);
}

namespace {

PARAM* paste_target_in(UI_ONT_s* ont, int view) {
  if (!app_of(ont)) return nullptr;
  // The last selected item does not depend on the view, but the parent lookup and the fallback
  // root do, so the handle has to be on the asked view during the call.
  ViewScope scope(ont, view);
  return UI_ONT__ask_paste_target(ont);
}

}  // namespace

PARAM* UI_ONT__ask_program_order_paste_target(UI_ONT_s* ont) { return paste_target_in(ont, UI_ONT_PROGRAM_ORDER_VIEW); }
PARAM* UI_ONT__ask_machining_method_paste_target(UI_ONT_s* ont) {
  return paste_target_in(ont, UI_ONT_MACHINING_METHOD_VIEW);
}
PARAM* UI_ONT__ask_machine_tool_paste_target(UI_ONT_s* ont) { return paste_target_in(ont, UI_ONT_MACHINE_TOOL_VIEW); }
PARAM* UI_ONT__ask_geometry_paste_target(UI_ONT_s* ont) { return paste_target_in(ont, UI_ONT_GEOMETRY_VIEW); }

void UI_ONT__begin_rename(UI_ONT_s* ont, PARAM* object) {
  if (!app_of(ont)) return;
  UI_ONT_item* item = item_in_view(ont, object);
  if (TL_item_s* row = item ? item->AskTLItem() : nullptr)
    TL_begin_label_edit(ont->app->AskTreeList(ont->view), row, 0);
}

// Sets Cut, Copy and Paste on the menubar and removes the refused ones from the item menu. The
// menu may be null, and then only the buttons change. Nothing changes without an app, a session
// and a current setup.
void UI_ONT__set_clipboard_menu_availability(TL_menu_entry_s* menu) {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  UI_ONT_app* app = app_of(ont);
  SETUP* setup = SETUP_ask_current_setup();
  if (!app || !UI_CAM_ask_session() || !setup) return;
  const int status = CAM_clipboard_ask_status();
  const int view = app->AskVisibleTree();
  bool paste = false;
  // Two paste rules. If the clipboard is neither empty nor holding objects, the setup is asked
  // about the visible view, and the clipboard view is refused. Otherwise pasting is offered only
  // in the view the clipboard was filled from.
  if (status != CAM_CLIPBOARD_EMPTY && status != CAM_CLIPBOARD_HOLDS_OBJECTS)
    paste = view < UI_ONT_CLIPBOARD_VIEW && setup->clipboard_can_paste_in_view(view);
  else
    paste = setup->clipboard_can_paste() && setup->clipboard_source_view() == view;
  const bool cut = app->AskMenuEntrySens(UI_ONT_CB_CUT);
  const bool copy = app->AskMenuEntrySens(UI_ONT_CB_COPY);
  if (menu && !paste) UI_ONT__remove_menu_entries(menu, {kPopupPasteEntry, kPopupPasteInsideEntry});
  if (menu && !cut) UI_ONT__remove_menu_entries(menu, {kPopupCutEntry});
  if (menu && !copy) UI_ONT__remove_menu_entries(menu, {kPopupCopyEntry});
  MB_set_availability(MB_ask_main_menubar(), kMenubarCutButton, cut);
  MB_set_availability(MB_ask_main_menubar(), kMenubarCopyButton, copy);
  MB_set_availability(MB_ask_main_menubar(), kMenubarPasteButton, paste);
}

bool UI_ONT__display_on_select_enabled() {
  return CP_ask_ont_display_selected_item() != 0 || CP_ask_ont_display_turning_2d_workpiece() != 0;
}

void UI_ONT__select_tool_in_machine_model(PARAM* object, bool select) {
  // Objects other than cutters and cutter assemblies are ignored, so callers can pass whatever was
  // selected or deselected.
  if (!UI_ONT_is_cutter(object) && !UI_ONT_is_cutter_assm(object)) return;
  ZQS::Cam::KinematicModel* model = SETUP_ask_initial_kinematics(CAM_ask_setup_of_object(object));
  ZQS::Cam::KinematicComponent* component = model ? model->find_component(object) : nullptr;
  if (!component) return;
  model->select_component(component, select);
  // The graphics window highlights the component's geometry.
  UI_SIM_KIM_select_component(component, select, false);
}

// The selected operations of the visible view are selected in the other
// views (not the clipboard), which show them when they are next shown.
void UI_ONT__select_in_all_views(UI_ONT_app* app) {
  UI_ONT_s* ont = app->Ask_UI_ONT();
  const int visible = app->AskVisibleTree();
  std::vector<PARAM*> operations;
  for (PARAM* object : UI_ONT__ring_objects(app->AskSelectedParamItems(visible)))
    if (UI_ONT__is_operation(object)) operations.push_back(object);
  for (int view = 0; view < UI_ONT_CLIPBOARD_VIEW; ++view) {
    if (view == visible) continue;
    ViewScope scope(ont, view);
    // Finish is deliberately not needed here: the menubar follows the visible view, whose
    // selection stays as it is, and the destructor lifts the suppression.
    UI_ONT_MenuBatch menu(app);
    UI_ONT__deselect_all_nodes(ont);
    for (PARAM* object : operations)
      if (UI_ONT_item* item = item_in_view(ont, object)) app->SelectItem(view, item);
    // UI_ONT_switch_view reads this flag when the view is next shown, scrolls to the selected rows
    // and clears it.
    app->SetSelectionsVisibleInView(view, true);
  }
}

// ---------------------------------------------------------------------------
// Views.

void UI_ONT__enable_view_menu_entries(UI_ONT_s* ont, bool enable) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return;
  for (int view = 0; view < UI_ONT_CLIPBOARD_VIEW; ++view) {
    // The entry of the view the handle is on is left as it is. When that is the clipboard view,
    // entries can be enabled but not disabled.
    if (view == ont->view) continue;
    if (ont->view == UI_ONT_CLIPBOARD_VIEW && !enable) continue;
    // Relies on the four switch callbacks being numbered in view order, starting with the program
    // order view.
    app->SetMenuEntrySens(UI_ONT_CB_SWITCH_TO_PROGRAM_ORDER + view, enable);
  }
}

// Brings a view to the front, rebuilding it first if it was marked as out of date, then brings the
// menubar and secondary windows in line with its selection. A number outside 0 to 4 raises an
// error.
void UI_ONT_switch_view(UI_ONT_s* ont, UI_ONT_tree_mode_t view) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return;
  if (view < 0 || view >= UI_ONT_kViews)
    ERROR_raise(ZQS::OM::kIndexOutOfRangeError, __FILE__, __LINE__,
                "view " + std::to_string(static_cast<int>(view)) + " is not one of 0 to 4");
  // For the view already on show this returns early and leaves ont->view alone, so a caller that
  // moved the handle to another view must set it back itself.
  if (view == app->AskVisibleTree()) {
    app->SetVisibleTree(view);
    return;
  }
  ont->view = view;
  if (app->AskNeedsRefresh(view)) {
    UI_ONT__force_refresh_tree(ont, nullptr);
    // Set again so that the handle is on the requested view whatever the rebuild left there.
    ont->view = view;
    app->SetNeedsRefresh(view, false);
  }
  app->SetVisibleTree(view);
  UI_ZID_arssion_set_current_view(UI_CAM_ask_session(), view);
  std::vector<PARAM*> selected = UI_ONT__ring_objects(app->AskSelectedParamItems(view));
  if (app->IsSelectionsVisibleInView(view)) {
    for (PARAM* object : selected) UI_ONT_make_node_visible(ont, object);
    app->SetSelectionsVisibleInView(view, false);
  }
  UI_ONT_hide_by_type(nullptr, app->AskSelectedParamItems(view), nullptr);
  // Secondary windows get an object only when exactly one is selected; for none or several they
  // get null.
  UI_ONT_populate_secondary_windows(app, selected.size() == 1 ? selected.front() : nullptr);
}

void UI_ONT_set_correct_view(UI_ONT_s* ont, SETUP* setup) {
  UI_ONT_app* app = app_of(ont);
  if (!app || !setup) return;
  if (setup->clipboard_mode() == 1) {
    UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(setup->clipboard_source_view()));
    UI_SETUP__enable_cut_menu(ont, false);
  }
  // Puts the handle on the visible tree in every case, also when UI_ONT_switch_view returned early
  // without setting it.
  ont->view = app->AskVisibleTree();
}

// ---------------------------------------------------------------------------
// The setup's views rebuilt.

int UI_ONT_refresh_setup(UI_ONT_s* ont, SETUP* setup) {
  UI_ONT_app* app = app_of(ont);
  if (!app) return UI_ONT_ERR_NO_ITEM;
  if (!setup) ERROR_raise(UI_ONT_ERR_INVALID_SETUP, UI_ONT_kSourceFile, __LINE__, platform::translate(kInvalidSetup));
  for (int view = 0; view < UI_ONT_kViews; ++view) {
    // The rebuild works on the handle's view, so each view must be set before its turn. After the
    // loop the handle stands on the last view.
    ont->view = view;
    UI_ONT__rebuild_view(ont, setup->root(view));
  }
  UI_ZID_arssion_s* session = UI_CAM_ask_session();
  const int view = session ? UI_ZID_arssion_ask_current_view(session) : 0;
  UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(view));
  // Needed when the session's view was already visible: UI_ONT_switch_view then returns early, and
  // the handle would stay on the last view rebuilt.
  ont->view = view;
  app->SetPartUsedForTree(PART_ask_work_part());
  for (int v = 0; v < UI_ONT_kViews; ++v) app->ClearRememberedObjects(UI_ONT_app::Remembered::Selected, v);
  return 0;
}

int UI_ONT_reset_setup(UI_ONT_s* ont, SETUP* setup) {
  const int result = UI_ONT_refresh_setup(ont, setup);
  if (result != 0) return result;
  UI_ONT_app* app = ont->app;
  // Everything is enabled first and Paste then switched off, so the order matters. The menubar
  // update below reads the Cut and Copy settings made here.
  for (int index = 0; index < UI_ONT_kCallbacks; ++index) app->SetMenuEntrySens(index, true);
  app->SetMenuEntrySens(UI_ONT_CB_PASTE, false);
  const int visible = app->AskVisibleTree();
  UI_ONT_hide_by_type(nullptr, app->AskSelectedParamItems(visible), app->AskLastSelectedItem());
  return 0;
}

// ---------------------------------------------------------------------------
// Expanded groups.

namespace {

// Visits the groups of the view from its root, a group before its members;
// a group without a row is passed over with its members.
template <class Visit>
void walk_groups(UI_ONT_s* ont, Visit visit) {
  // An explicit stack replaces recursion, so deeply nested groups do not use up the call stack.
  std::vector<PARAM*> pending{CAM_ask_tree_root(ont->view)};
  while (!pending.empty()) {
    PARAM* group = pending.back();
    pending.pop_back();
    if (!NCGRP_is_group(group)) continue;
    TL_item_s* row = ont->app->AskRowOfObject(ont->view, group);
    if (!row) continue;
    visit(group, row);
    const auto& members = CAM_ask_members(group);
    // Pushed in reverse so that the first member is popped first. Members A, B, C go on as C, B,
    // A, and A is visited with all its groups before B.
    for (auto it = members.rbegin(); it != members.rend(); ++it) pending.push_back(*it);
  }
}

}  // namespace

// Returns the expanded groups of the handle's view, or null if none is expanded, since the ring is
// created at the first hit. It comes from the pool when one is given.
RING_header_s* UI_ONT_collect_expanded_state(UI_ONT_s* ont, CMEM_pool_s* pool) {
  if (!app_of(ont)) return nullptr;
  TL_tree_list* list = ont->app->AskTreeList(ont->view);
  RING_header_s* ring = nullptr;
  walk_groups(ont, [&](PARAM* group, TL_item_s* row) {
    // Only this group is left out. Groups below a collapsed one are still visited, so their own
    // expanded state is kept too.
    if (!TL_ask_item_state(list, row, TL_STATE_EXPANDED)) return;
    if (!ring)
      ring = pool ? RING_create_in_pool_private(pool, __FILE__, __LINE__) : RING_create_private(__FILE__, __LINE__);
    RING_append(ring, RING_KIND_OBJECT, group);
  });
  return ring;
}

// Makes the view match the ring in both directions: listed groups are expanded and all others with
// a row are collapsed. A null ring, as collected from a view with nothing expanded, therefore
// collapses every group reached.
void UI_ONT_restore_expanded_state(UI_ONT_s* ont, RING_header_s* expanded) {
  if (!app_of(ont)) return;
  TL_tree_list* list = ont->app->AskTreeList(ont->view);
  const std::vector<PARAM*> kept = UI_ONT__ring_objects(expanded);
  const std::unordered_set<const PARAM*> wanted(kept.begin(), kept.end());
  walk_groups(ont, [&](PARAM* group, TL_item_s* row) {
    const bool is_expanded = TL_ask_item_state(list, row, TL_STATE_EXPANDED) != 0;
    const bool want = wanted.count(group) != 0;
    if (is_expanded == want) return;
    TL_expand_item(list, row, want ? TL_EXPAND : TL_COLLAPSE);
    if (UI_ONT_item* item = UI_ONT__item_of_row(list, row)) item->ExpandStateChanged(want);
  });
}

void UI_ONT_do_expand_all_nodes(UI_ONT_s* ont, bool expand) {
  if (!app_of(ont)) return;
  TL_tree_list* list = ont->app->AskTreeList(ont->view);
  TL_item_s* first = TL_ask_first_item(list);
  if (!first) return;
  // The first row is expanded but never collapsed, so collapsing everything still leaves the level
  // below it in sight.
  if (expand) TL_expand_item(list, first, TL_EXPAND);
  for (TL_item_s* row = TL_ask_next_item(list, first); row; row = TL_ask_next_item(list, row))
    TL_expand_item(list, row, expand ? TL_EXPAND : TL_COLLAPSE);
}

// ---------------------------------------------------------------------------
// Dialog state.

bool UI_ONT_is_da2_open(UI_ONT_s* /*ont*/) { return MT_is_dialog_open(); }

bool UI_ONT_is_cam_da2_open(UI_ONT_s* ont) {
  UI_ONT_app* app = app_of(ont);
  return app && app->AskDA2open();
}

void UI_ONT_set_cam_da2_open(UI_ONT_s* ont, bool open) {
  if (UI_ONT_app* app = app_of(ont)) app->SetDA2open(open);
}

void UI_ONT_terminate_creation_dialog(UI_ONT_s* ont, bool done) {
  UI_ONT_app* app = app_of(ont);
  void* dialog = app ? app->AskActiveDialogData() : nullptr;
  // The stored pointer is cast unchecked, so the app's active dialog data must be an MT_dialog_s.
  // Without an active dialog nothing happens.
  if (dialog) mtEndEventLoop(static_cast<MT_dialog_s*>(dialog), done ? -101 : MT_ANSWER_BACK);
}

// Copies the objects out in ring order, which lets callers select, deselect or delete while
// looping. A null ring gives an empty vector. Node kinds are not checked, so every node must hold
// a PARAM.
std::vector<PARAM*> UI_ONT__ring_objects(const RING_header_s* ring) {
  std::vector<PARAM*> objects;
  for (const RING_node_s* node = ring ? ring->first : nullptr; node; node = node->next)
    objects.push_back(static_cast<PARAM*>(node->app_data));
  return objects;
}
