/*
 * Runs the operation navigator's application object: it builds one tree list per view, keeps its
 * state in object-model attributes, and turns selection, menu, drop and window notifications into
 * callbacks and tree changes. Creation goes from the handle, pool and rings to the tree manager,
 * the restored columns and then the lists, and each step needs the ones before it. The column
 * objects are the source for the lists' columns, and the cell plan is derived from a list and
 * dropped when its columns change. Rows are found by object through two tables per view that
 * RememberRow and ForgetRow keep in step. Objects remembered across a rebuild sit in a ring and in
 * an index of its nodes, which must also change together.
 */
#include "navigator/ui_ont_app.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/undo.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/cam/path.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host/toolkit/transient.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_ont_menus.hpp"
#include "navigator/ui_ont_item.hpp"
#include "navigator/ui_ont_schema.hpp"
#include "navigator/ui_setup_clipboard.hpp"
#include "navigator/ui_setup_clipboard_internal.hpp"
#include "platform/error.hpp"
#include "platform/ring.hpp"
#include "platform/translate.hpp"
#include "tools/CamUI_ToolDisplay.hpp"

namespace ZQS {

namespace {

constexpr const char* kPoolName = "UI_ONT";
constexpr std::size_t kPoolBlock = 4096;
constexpr const char* kFilterAll = "*";
// Also the stride of the per-view attribute arrays: the slot of a view's position is view *
// kPositions + position.
constexpr int kPositions = UI_ONT_kColumnPositions;
// Passed to the update log by OnDrop for the object that was dropped on.
constexpr int kDropChangeFlag = 2;  // the drop target is logged as changed for the part update

// The view toggles of the main menubar, by view.
constexpr const char* kViewToggles[] = {"ZQ_CAM_ONT_TASK", "ZQ_CAM_ONT_MTHD", "ZQ_CAM_ONT_GEOM", "ZQ_CAM_ONT_TOOL"};
// Views 0 to 3 have a toggle; view 4, the clipboard, has none, so loops over toggles and frozen
// columns stop here.
constexpr int kToggleViews = 4;
constexpr const char* kCreateOperationToggle = "ZQ_CAM_CREATE_OPERATION";
constexpr const char* kFilterToggle = "ZQ_CAM_ONT_FILTER_APPLY";

bool valid_view(int view) { return view >= 0 && view < UI_ONT_kViews; }

// For callers that index a per-view array straight afterwards: a bad view is raised as an error
// here. Methods that may simply do nothing for a bad view test valid_view instead.
void require_view(int view) {
  if (!valid_view(view))
    ERROR_raise(ZQS::OM::kIndexOutOfRangeError, __FILE__, __LINE__,
                "view " + std::to_string(view) + " is not one of 0 to 4");
}

// Answers 0 when the menubar has no such button or the query fails; callers test for 0 before they
// set a toggle.
int button_by_name(const char* name) {
  int button = 0;
  return MB_ask_button_by_name(MB_ask_main_menubar(), name, &button) == 0 ? button : 0;
}

// Takes off the first node until none is left. The ring header stays, so the ring can be filled
// again, and a null ring is left alone.
void empty_ring(RING_header_s* ring) {
  while (ring && ring->first) RING_disconnect_node(ring, ring->first);
}

PARAM* object_of(UI_ONT_item* item) { return item ? item->AskParamObj() : nullptr; }

// Orders two rows of a list as a depth-first walk meets them.
bool before_in_walk(TL_tree_list* list, TL_item_s* a, TL_item_s* b) {
  // Collects child positions from the row up to its top-level ancestor, then turns them round so
  // that the path reads from the top down.
  auto path = [&](TL_item_s* row) {
    std::vector<int> places;
    for (; row; row = TL_ask_parent(list, row)) places.push_back(TL_ask_child_position(list, row));
    std::reverse(places.begin(), places.end());
    return places;
  };
  // Vectors compare element by element, and a prefix comes first. A parent at {0, 2} thus precedes
  // its child at {0, 2, 1}, and {0, 2} precedes {0, 10} because the positions compare as numbers.
  return path(a) < path(b);
}

// The undo record of a view switch: the toggle of the view shown before.
struct ViewSwitchRecord {
  // 0 to 3, or -1 when the view shown before has no toggle.
  int view;
};

// Runs when a view switch is undone. It doesn't write the visible-tree attribute: SetVisibleTree
// logged the object before changing that one. With view -1 every toggle goes off and the window is
// left as it is.
void undo_view_switch(void* data) {
  const int view = static_cast<ViewSwitchRecord*>(data)->view;
  for (int v = 0; v < kToggleViews; ++v)
    if (const int button = button_by_name(kViewToggles[v])) MB_set_toggle_state(button, v == view);
  // The record holds only a view number, so the navigator is looked up at the time of the undo,
  // when there may be none.
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ont || !ont->app || !valid_view(view)) return;
  // The window shows that view again, as the toggles and the handle say.
  ont->view = view;
  UI_ONT_app* app = ont->app;
  ZQTL_show_tree_list(app->AskTreeManager(), app->AskTreeList(view));
  ZQTL_set_title(app->AskTreeManager(), (std::string(app->LongName()) + UI_ONT__view_suffix(view)).c_str());
  UI_ZID_arssion_set_current_view(UI_CAM_ask_session(), view);
}

// Handed over with the record when the handler is registered; it frees what SetVisibleTree
// allocated.
void release_view_switch(void* data) { CMEM_private_delete_object(data); }

// Background menu of a view.
enum class Shown { Sensitive, ViewToggle, FilterToggle, Columns, Freeze, Unfreeze, Separator };
// One line of the background menu. For plain commands the id is both the menu command and the
// menubar button: GetContextMenu asks the button's sensitivity with it and OnMenuCommand activates
// it.
struct BackgroundEntry {
  unsigned type;
  int id;
  const char* label;
  const char* bitmap;
  // Selects the rule by which GetContextMenu keeps the entry or flags it as removed.
  Shown shown;
  int view;  // the view of a view toggle
};
// Marks the entry to which GetContextMenu attaches the submenu it builds.
constexpr int kColumnsSubmenu = 31;
// Has no branch of its own in OnMenuCommand, so it goes to the menubar like the other button ids.
constexpr int kConfigureColumns = 19463;
constexpr int kFreezeColumn = 19464;
constexpr int kUnfreezeColumn = 19465;
// The sensitivity of this button decides over the Properties entry and over the Columns submenu.
constexpr int kPropertiesButton = 19466;
// The order here is the order in the menu. Commands from 1 up to the number of columns are taken
// by the column toggles of the submenu, so a command id in this table must lie above that range.
constexpr BackgroundEntry kBackgroundMenu[] = {
    {TL_MENU_COMMAND, 19459, "Program Order View", "ont_task.bmp", Shown::ViewToggle, 0},
    {TL_MENU_COMMAND, 19462, "Machine Tool View", "ont_tool.bmp", Shown::ViewToggle, 3},
    {TL_MENU_COMMAND, 19461, "Geometry View", "ont_geom.bmp", Shown::ViewToggle, 2},
    {TL_MENU_COMMAND, 19460, "Machining Method View", "ont_mthd.bmp", Shown::ViewToggle, 1},
    {TL_MENU_SEPARATOR, 0, nullptr, nullptr, Shown::Separator, 0},
    {TL_MENU_COMMAND, 19481, "Find Object", "find_object.bmp", Shown::Sensitive, 0},
    {TL_MENU_COMMAND, 19510, "Create Filter", "filter_setting.bmp", Shown::Sensitive, 0},
    {TL_MENU_COMMAND, 19511, "Apply Filter", "filter_apply.bmp", Shown::FilterToggle, 0},
    {TL_MENU_SEPARATOR, 0, nullptr, nullptr, Shown::Separator, 0},
    {TL_MENU_COMMAND, 19553, "Expand All", "ont_expand_all.bmp", Shown::Sensitive, 0},
    {TL_MENU_COMMAND, 19554, "Collapse All", "ont_collapse_all.bmp", Shown::Sensitive, 0},
    {TL_MENU_SEPARATOR, 0, nullptr, nullptr, Shown::Separator, 0},
    {TL_MENU_COMMAND, 19555, "Export to Browser", "ont_export_to_browser.bmp", Shown::Sensitive, 0},
    {TL_MENU_COMMAND, 19561, "Export to Spreadsheet", nullptr, Shown::Sensitive, 0},
    {TL_MENU_SEPARATOR, 0, nullptr, nullptr, Shown::Separator, 0},
    {TL_MENU_SUBMENU, kColumnsSubmenu, "Columns", nullptr, Shown::Columns, 0},
    {TL_MENU_COMMAND, kFreezeColumn, "Freeze Column", nullptr, Shown::Freeze, 0},
    {TL_MENU_COMMAND, kUnfreezeColumn, "Unfreeze Column", nullptr, Shown::Unfreeze, 0},
    {TL_MENU_COMMAND, kPropertiesButton, "Properties", nullptr, Shown::Sensitive, 0},
};

// A label as a menu keeps it: translated, in persistent memory (freed with the menu).
const char* menu_label(const char* label) {
  // Separators have no label and keep a null one.
  if (!label) return nullptr;
  const std::string text = platform::translate(label);
  // One byte more than the text, for the terminator that the copy below takes along.
  char* copy = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The records are raw memory until each is constructed here. Callers ask for at least one record
// more than they fill; that untouched last record has to read as TL_MENU_END, because FreeMenu
// walks until it meets one.
TL_menu_entry_s* new_menu(std::size_t records) {
  auto* menu = static_cast<TL_menu_entry_s*>(
      CMEM_private_alloc_persistent(records * sizeof(TL_menu_entry_s), __FILE__, __LINE__));
  for (std::size_t k = 0; k < records; ++k) new (menu + k) TL_menu_entry_s();
  return menu;
}

// A failed query counts as not sensitive, so an entry whose button can't be found is removed from
// the menu.
bool button_sensitive(int button) {
  bool sensitive = false;
  return MB_ask_sensitivity(MB_ask_main_menubar(), button, &sensitive) == 0 && sensitive;
}

// Compares the cell texts as whole numbers, so "9" sorts before "10", which a comparison of text
// would turn round. A text that doesn't start with a number counts as 0. Rows without an object,
// and columns whose id is outside the known kinds, compare as equal.
int compare_numeric_cells(TL_tree_list* list, TL_item_s* a, TL_item_s* b, int column, void*) {
  if (TL_ask_column_id(list, column) >= UI_ONT_kColumnKinds) return 0;
  UI_ONT_item* first = UI_ONT__item_of_row(list, a);
  UI_ONT_item* second = UI_ONT__item_of_row(list, b);
  if (!object_of(first) || !object_of(second)) return 0;
  const int x = std::atoi(TL_ask_cell_text(list, a, column));
  const int y = std::atoi(TL_ask_cell_text(list, b, column));
  return x < y ? -1 : x > y ? 1 : 0;
}

// Sets a tree-list column's properties from its column object.
void set_column_properties(TL_tree_list* list, int index, const NAV_column* column) {
  // The object's type doubles as the list column's id, which CellPlan and the numeric compare read
  // back later.
  const int id = column->ask_type();
  TL_set_column_property(list, index, TL_COLUMN_SORTABLE, column->ask_sortable() ? 1 : 0);
  // Set each time, because RedrawAllTrees hides surplus columns instead of deleting them and may
  // take them into use again.
  TL_set_column_property(list, index, TL_COLUMN_SHOWN, 1);
  TL_set_column_property(list, index, TL_COLUMN_ICON, UI_ONT__is_icon_column(id) ? 1 : 0);
  // Only tool number and pocket get the numeric compare; the other columns pass null, which also
  // clears a compare left by the column that had this place before.
  const bool numeric = id == UI_ONT_COLUMN_TOOL_NUMBER || id == UI_ONT_COLUMN_POCKET;
  TL_set_column_compare(list, index, numeric ? compare_numeric_cells : nullptr, nullptr);
}

// Switches a list's redraw off for a scope.
class RedrawOff {
 public:
  // The destructor switches redraw on again on every way out of the scope, an exception included.
  // Copying is deleted because a second object would switch it on too early.
  explicit RedrawOff(TL_tree_list* list) : list_(list) { ZQTL_prevent_redraw(list_, true); }
  ~RedrawOff() { ZQTL_prevent_redraw(list_, false); }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;

 private:
  TL_tree_list* list_;
};

}  // namespace

}  // namespace ZQS

// These three forward to helpers in the unnamed namespace, which other sources can't link to.
TL_menu_entry_s* UI_ONT__new_menu(std::size_t records) { return ZQS::new_menu(records); }
const char* UI_ONT__menu_label(const char* label) { return ZQS::menu_label(label); }
bool UI_ONT__button_sensitive(int button) { return ZQS::button_sensitive(button); }

namespace ZQS {

// ---------------------------------------------------------------------------
// Creation and destruction.

UI_ONT_app* UI_ONT_appFactory::create(SETUP* setup) {
  // The lambda runs init_create on the new object, so the caller gets a navigator whose trees
  // already exist.
  return UI_CAM_create_initialised<UI_ONT_app>(UI_ONT_app::ThisClassId,
                                                [setup](UI_ONT_app* app) { app->init_create(setup); });
}

// The order matters: CreateTrees makes its lists in the tree manager and reads the columns and
// frozen counts, so both the manager and RestoreStatus have to come before it.
void UI_ONT_app::init_create(SETUP* setup) {
  InitData(setup);
  SetTreeManager(ZQTL_create_tree_manager(this));
  SetPSCMClientID(PSCM_register_client(LongName(), nullptr, nullptr));
  RestoreStatus();
  CreateTrees();
  // Paired with ZQ_TRCOL_remove, the first step of implement_destroy.
  ZQ_TRCOL_add(this);
}

void UI_ONT_app::InitData(SETUP* /*setup*/) {
  // The application owns the handle that the exported functions take; the two point at each other,
  // and implement_destroy frees the handle.
  auto* ont = static_cast<UI_ONT_s*>(CMEM_private_alloc_persistent(sizeof(UI_ONT_s), __FILE__, __LINE__));
  ont->app = this;
  Set_UI_ONT(ont);
  // Has to exist before the rings below, which are created in it.
  SetMemPool(CMEM_private_create_pool(kPoolName, kPoolBlock));
  SetDialogData(nullptr);
  SetLastSelectedItem(nullptr);
  // Also switches the menubar's filter toggle off, so the button agrees with a navigator that
  // starts without a filter.
  SetFilterActivity(false);
  SetFilterByName(false);
  SetFilterByTool(false);
  SetFilterByRel(false);
  SetFilterNameStr(kFilterAll);
  SetFilterToolStr(kFilterAll);
  SetFilterRelStr(kFilterAll);
  SetFilterOperType(-1);
  SetFilterEditType(0);
  SetFilterDomainType(0);
  for (int view = 0; view < UI_ONT_kViews; ++view) {
    // Three rings per view: the result of AskSelectedParamItems, and the objects remembered as
    // selected and as expanded. Their memory belongs to the pool.
    SetTempRing(view, RING_create_in_pool_private(AskMemPool(), __FILE__, __LINE__));
    SetTempSelectedRing(view, RING_create_in_pool_private(AskMemPool(), __FILE__, __LINE__));
    SetTempExpandedRing(view, RING_create_in_pool_private(AskMemPool(), __FILE__, __LINE__));
    SetNeedsRefresh(view, false);
  }
  ResetActiveDialogData();
  SetCallbackStruct(nullptr);
  SetDA2open(false);
  SetBeginFileOpCB(nullptr);
  SetEndFileOpCB(nullptr);
  SetRefreshTree(-1);
  Log();
  // Written directly, since SetVisibleTree would show a tree list that doesn't exist yet and would
  // register an undo step.
  SetInt(visible_treeAttId, 0);
  // Until this is true, OnNotify passes over the notices that the window is shown or activated.
  SetIsInitialized(true);
}

// One tree list per view with a column for each shown column object; the
// frozen columns of views 0 to 3 as the registry gave them.
void UI_ONT_app::CreateTrees() {
  for (int view = 0; view < UI_ONT_kViews; ++view) {
    TL_tree_list* list = ZQTL_create_tree_list(AskTreeManager());
    SetTreeList(view, list);
    int after = -1;
    int position = 0;
    for (NAV_column* column : ViewColumns(view)) {
      // -1 says that the object has no column in the list; UI_ONT__insert_column overwrites it for
      // those that get one.
      column->set_tl_column(-1);
      // A view has kPositions slots for column ids, so shown columns beyond that number get no
      // list column.
      if (!column->ask_shown() || position >= kPositions) continue;
      // Each column goes in behind the one before, the first behind -1. With three objects of
      // which the second is hidden, the first takes position 0 and the third takes position 1, so
      // positions count shown columns only.
      after = UI_ONT__insert_column(this, list, view, after, column, position++);
    }
  }
  for (int view = 0; view < kToggleViews; ++view)
    TL_set_column_property(AskTreeList(view), 0, TL_COLUMN_FROZEN_COUNT, GetFrozenColumns(view));
}

// The navigator's own parts go first, while the base class they rely on is still whole.
void UI_ONT_app::cascade_destroy() {
  implement_destroy();
  ZQTL_tree_list_application::cascade_destroy();
}

// The window closes first (its rows' items leave with it); then what the
// navigator allocated: columns, the handle, the rings' pool.
void UI_ONT_app::implement_destroy() {
  ZQ_TRCOL_remove(this);
  for (int view = 0; view < UI_ONT_kViews; ++view) {
    // The attribute holds a plain pointer to the vector that the next line frees, so it is cleared
    // first.
    SetNonOprVector(view, nullptr);
    non_operations_[static_cast<std::size_t>(view)].reset();
  }
  // These displays aren't owned by the window, so they have to be deleted separately.
  CleanUpRegisteredToolDisplayObjectList();
  if (ZQTL_tree_manager_s* manager = AskTreeManager()) {
    ZQTL_delete_tree_manager(manager);
    SetTreeManager(nullptr);
  }
  // An id of 0 or below counts as no registration.
  if (GetPSCMClientID() > 0) PSCM_unregister_client(GetPSCMClientID());
  for (auto& columns : columns_) {
    // The application owns the column objects; the lists hold only titles, ids and widths taken
    // from them.
    for (NAV_column* column : columns) OM_delete_object(column);
    columns.clear();
  }
  // Deleting the pool frees all the rings at once, so the attributes pointing to them are set to
  // null beforehand.
  if (CMEM_pool_s* pool = AskMemPool()) {
    for (int view = 0; view < UI_ONT_kViews; ++view) {
      SetTempRing(view, nullptr);
      SetTempSelectedRing(view, nullptr);
      SetTempExpandedRing(view, nullptr);
    }
    SetMemPool(nullptr);
    CMEM_private_delete_pool(pool);
  }
  if (UI_ONT_s* ont = Ask_UI_ONT()) {
    // Detached before it is freed, so that Ask_UI_ONT can't answer a freed handle.
    Set_UI_ONT(nullptr);
    CMEM_private_delete_object(ont);
  }
}

// ---------------------------------------------------------------------------
// Accessors: attributes of the object model, logged before a change.

void UI_ONT_app::Log() {
  // Logs only when the object isn't logged yet, so a run of setters costs one log entry. A new
  // setter has to call this before it writes.
  if (!IsLogged()) OM__log(this);
}

// The nodes of this ring are also listed in remembered_selected_. Add and remove through
// RememberObject, TakeRememberedObject and ClearRememberedObjects, or the two drift apart.
RING_header_s* UI_ONT_app::AskTempSelectedRing(int view) {
  return static_cast<RING_header_s*>(GetPointerAt(temp_selected_pointerAttId, view));
}
void UI_ONT_app::SetTempSelectedRing(int view, RING_header_s* ring) {
  Log();
  SetPointerAt(temp_selected_pointerAttId, view, ring);
}
// Mirrored in remembered_expanded_ in the same way as the selected ring is in its index.
RING_header_s* UI_ONT_app::AskTempExpandedRing(int view) {
  return static_cast<RING_header_s*>(GetPointerAt(temp_expanded_pointerAttId, view));
}
void UI_ONT_app::SetTempExpandedRing(int view, RING_header_s* ring) {
  Log();
  SetPointerAt(temp_expanded_pointerAttId, view, ring);
}
// Scratch ring of AskSelectedParamItems, emptied at each call for the view.
RING_header_s* UI_ONT_app::AskTempRing(int view) {
  return static_cast<RING_header_s*>(GetPointerAt(temp_ring_pointerAttId, view));
}
void UI_ONT_app::SetTempRing(int view, RING_header_s* ring) {
  Log();
  SetPointerAt(temp_ring_pointerAttId, view, ring);
}
UI_ONT_item* UI_ONT_app::AskLastSelectedItem() {
  return static_cast<UI_ONT_item*>(GetReferencedObject(last_selected_itemAttId));
}
void UI_ONT_app::SetLastSelectedItem(UI_ONT_item* item) {
  Log();
  SetReferencedObject(last_selected_itemAttId, item);
}
void UI_ONT_app::SetNeedsRefresh(int view, bool needs) {
  Log();
  SetLogicalAt(needs_refreshAttId, view, needs);
}
bool UI_ONT_app::AskNeedsRefresh(int view) { return GetLogicalAt(needs_refreshAttId, view); }
// The view the window shows. It can differ from the handle's view, which SetVisibleTree leaves as
// it is.
int UI_ONT_app::AskVisibleTree() { return GetInt(visible_treeAttId); }
void UI_ONT_app::SetRefreshTree(int view) {
  Log();
  SetInt(refresh_treeAttId, view);
}
int UI_ONT_app::AskRefreshTree() { return GetInt(refresh_treeAttId); }
void UI_ONT_app::SetColumnID(int view, int position, int column) {
  require_view(view);
  // The recorded id may no longer match the plan, so CellPlan has to work it out again.
  cell_plan_valid_[static_cast<std::size_t>(view)] = false;
  Log();
  // View 2, position 3 goes to slot 2 * kPositions + 3. The position isn't checked here: it must
  // lie from 0 to below kPositions, or the id lands in another view's slots.
  SetIntAt(column_idsAttId, view * kPositions + position, column);
}
int UI_ONT_app::AskColumnID(int view, int position) {
  require_view(view);
  return GetIntAt(column_idsAttId, view * kPositions + position);
}
void UI_ONT_app::SetCBActive(bool active) {
  Log();
  SetLogical(callback_activeAttId, active);
}
bool UI_ONT_app::AskCBActive() { return GetLogical(callback_activeAttId); }
void UI_ONT_app::SetCBIndex(int index) {
  Log();
  SetInt(callback_indexAttId, index);
}
int UI_ONT_app::AskCBIndex() { return GetInt(callback_indexAttId); }
void UI_ONT_app::SetCBReason(int reason) {
  Log();
  SetInt(callback_reasonAttId, reason);
}
int UI_ONT_app::AskCBReason() { return GetInt(callback_reasonAttId); }
// The object model keeps functions of one type; the table's functions pass
// through the type of no arguments, which any function type converts to and back.
void UI_ONT_app::SetCBFunction(int index, UI_ONT_callback_fn function) {
  Log();
  auto* stored = reinterpret_cast<void (*)(void*)>(reinterpret_cast<void (*)()>(function));
  SetFunctionAt(callback_functionAttId, index, OM::OM_function_s{stored});
}
// Undoes the two casts of SetCBFunction in reverse order. The function may be called only through
// the type it gets back here, not through the stored one. An empty slot comes back as null.
UI_ONT_callback_fn UI_ONT_app::AskCBFunction(int index) {
  auto* stored = GetFunctionAt(callback_functionAttId, index).function;
  return reinterpret_cast<UI_ONT_callback_fn>(reinterpret_cast<void (*)()>(stored));
}
void UI_ONT_app::SetCBClientData(int index, void* data) {
  Log();
  SetPointerAt(callback_client_dataAttId, index, data);
}
void* UI_ONT_app::AskCBClientData(int index) { return GetPointerAt(callback_client_dataAttId, index); }
void UI_ONT_app::SetDialogData(void* data) {
  Log();
  SetPointer(dialog_dataAttId, data);
}
void* UI_ONT_app::AskDialogData() { return GetPointer(dialog_dataAttId); }
void UI_ONT_app::SetColumnAvailability(int view, int column, bool available) {
  require_view(view);
  Log();
  // Uses the same stride as the column ids, with the column in place of the position.
  SetLogicalAt(column_availabilityAttId, view * kPositions + column, available);
}
bool UI_ONT_app::AskColumnAvailability(int view, int column) {
  require_view(view);
  return GetLogicalAt(column_availabilityAttId, view * kPositions + column);
}
void UI_ONT_app::Set_UI_ONT(UI_ONT_s* ont) {
  Log();
  SetPointer(ui_ont_pointerAttId, ont);
}
UI_ONT_s* UI_ONT_app::Ask_UI_ONT() { return static_cast<UI_ONT_s*>(GetPointer(ui_ont_pointerAttId)); }
void UI_ONT_app::SetMemPool(CMEM_pool_s* pool) {
  Log();
  SetPointer(mem_poolAttId, pool);
}
CMEM_pool_s* UI_ONT_app::AskMemPool() { return static_cast<CMEM_pool_s*>(GetPointer(mem_poolAttId)); }
void UI_ONT_app::SetTreeManager(ZQTL_tree_manager_s* manager) {
  Log();
  SetPointer(tree_managerAttId, manager);
}
ZQTL_tree_manager_s* UI_ONT_app::AskTreeManager() {
  return static_cast<ZQTL_tree_manager_s*>(GetPointer(tree_managerAttId));
}
void UI_ONT_app::SetTreeList(int view, TL_tree_list* list) {
  Log();
  SetPointerAt(tree_pointersAttId, view, list);
}
TL_tree_list* UI_ONT_app::AskTreeList(int view) {
  return static_cast<TL_tree_list*>(GetPointerAt(tree_pointersAttId, view));
}
void UI_ONT_app::SetIsInitialized(bool initialized) {
  Log();
  SetLogical(is_initializedAttId, initialized);
}
bool UI_ONT_app::AskIsInitialized() { return GetLogical(is_initializedAttId); }
void UI_ONT_app::SetMenuEntrySens(int index, bool sensitive) {
  Log();
  SetLogicalAt(menu_entry_sensAttId, index, sensitive);
}
bool UI_ONT_app::AskMenuEntrySens(int index) { return GetLogicalAt(menu_entry_sensAttId, index); }
bool UI_ONT_app::AskFilterByName() { return GetLogical(filter_by_nameAttId); }
void UI_ONT_app::SetFilterByName(bool on) {
  Log();
  SetLogical(filter_by_nameAttId, on);
}
bool UI_ONT_app::AskFilterByTool() { return GetLogical(filter_by_toolAttId); }
void UI_ONT_app::SetFilterByTool(bool on) {
  Log();
  SetLogical(filter_by_toolAttId, on);
}
bool UI_ONT_app::AskFilterByRel() { return GetLogical(filter_by_relAttId); }
void UI_ONT_app::SetFilterByRel(bool on) {
  Log();
  SetLogical(filter_by_relAttId, on);
}

// The filter texts are returned as copies, so they outlast a later change of the filter.
std::string UI_ONT_app::AskFilterNameStr() { return GetCharacters(filter_name_strAttId); }
void UI_ONT_app::SetFilterNameStr(const char* text) {
  Log();
  SetCharacters(filter_name_strAttId, text);
}
std::string UI_ONT_app::AskFilterToolStr() { return GetCharacters(filter_tool_strAttId); }
void UI_ONT_app::SetFilterToolStr(const char* text) {
  Log();
  SetCharacters(filter_tool_strAttId, text);
}
std::string UI_ONT_app::AskFilterRelStr() { return GetCharacters(filter_rel_strAttId); }
void UI_ONT_app::SetFilterRelStr(const char* text) {
  Log();
  SetCharacters(filter_rel_strAttId, text);
}
int UI_ONT_app::AskFilterOperType() { return GetInt(filter_oper_typeAttId); }
void UI_ONT_app::SetFilterOperType(int type) {
  Log();
  SetInt(filter_oper_typeAttId, type);
}
int UI_ONT_app::AskFilterEditType() { return GetInt(filter_edit_typeAttId); }
void UI_ONT_app::SetFilterEditType(int type) {
  Log();
  SetInt(filter_edit_typeAttId, type);
}
int UI_ONT_app::AskFilterDomainType() { return GetInt(filter_domain_typeAttId); }
void UI_ONT_app::SetFilterDomainType(int type) {
  Log();
  SetInt(filter_domain_typeAttId, type);
}
bool UI_ONT_app::AskFilterActivity() { return GetLogical(filter_is_activeAttId); }
// Besides the attribute this sets the menubar toggle, so the two agree; without such a button only
// the attribute changes.
void UI_ONT_app::SetFilterActivity(bool active) {
  Log();
  SetLogical(filter_is_activeAttId, active);
  if (const int button = button_by_name(kFilterToggle)) MB_set_toggle_state(button, active);
}
void* UI_ONT_app::AskActiveDialogData() { return GetPointer(active_dialog_dataAttId); }
// Null is ignored here, so clearing takes ResetActiveDialogData. EnableCreationSelectionHook reads
// a non-null value as a running dialog.
void UI_ONT_app::SetActiveDialogData(void* data) {
  if (!data) return;
  Log();
  SetPointer(active_dialog_dataAttId, data);
}
void UI_ONT_app::ResetActiveDialogData() {
  Log();
  SetPointer(active_dialog_dataAttId, nullptr);
}
void UI_ONT_app::SetCallbackStruct(UI_ONT_callback_struct_s* record) {
  Log();
  SetPointer(callback_structAttId, record);
}
UI_ONT_callback_struct_s* UI_ONT_app::AskCallbackStruct() {
  return static_cast<UI_ONT_callback_struct_s*>(GetPointer(callback_structAttId));
}
void UI_ONT_app::SetDA2open(bool open) {
  Log();
  SetLogical(isDA2openAttId, open);
}
bool UI_ONT_app::AskDA2open() { return GetLogical(isDA2openAttId); }
void UI_ONT_app::SetBeginFileOpCB(void* registration) {
  Log();
  SetPointer(beginFileOpCBAttId, registration);
}
void* UI_ONT_app::AskBeginFileOpCB() { return GetPointer(beginFileOpCBAttId); }
void UI_ONT_app::SetEndFileOpCB(void* registration) {
  Log();
  SetPointer(endFileOpCBAttId, registration);
}
void* UI_ONT_app::AskEndFileOpCB() { return GetPointer(endFileOpCBAttId); }
void UI_ONT_app::SetDependencyWindow(UI_ONT_dependency_panel* panel) {
  Log();
  SetReferencedObject(dependency_windowAttId, panel);
}
UI_ONT_dependency_panel* UI_ONT_app::AskDependencyWindow() {
  return static_cast<UI_ONT_dependency_panel*>(GetReferencedObject(dependency_windowAttId));
}
void UI_ONT_app::SetInheritanceWindow(UI_ONT_inheritance_panel* panel) {
  Log();
  SetReferencedObject(inheritance_windowAttId, panel);
}
UI_ONT_inheritance_panel* UI_ONT_app::AskInheritanceWindow() {
  return static_cast<UI_ONT_inheritance_panel*>(GetReferencedObject(inheritance_windowAttId));
}
void UI_ONT_app::SetPopulateSecondaryWindows(bool on) {
  Log();
  SetLogical(populate_secondary_windowsAttId, on);
}
bool UI_ONT_app::AskPopulateSecondaryWindows() { return GetLogical(populate_secondary_windowsAttId); }

// The number of columns frozen from the left, so freezing up to column 2 gives 3.
int UI_ONT_app::GetFrozenColumns(int view) { return GetIntAt(m_frozenColumnsAttId, view); }
// Only records the number; SetFrozenColumnInView also passes it to the list.
void UI_ONT_app::SetFrozenColumns(int view, int count) {
  Log();
  SetIntAt(m_frozenColumnsAttId, view, count);
}
void* UI_ONT_app::GetClosePartCB() { return GetPointer(closePartCBAttId); }
void UI_ONT_app::SetClosePartCB(void* registration) {
  Log();
  SetPointer(closePartCBAttId, registration);
}
void* UI_ONT_app::GetJournalEndCB() { return GetPointer(journalEndCBAttId); }
void UI_ONT_app::SetJournalEndCB(void* registration) {
  Log();
  SetPointer(journalEndCBAttId, registration);
}
void* UI_ONT_app::GetStartSaveAsCB() { return GetPointer(startSaveAsCBAttId); }
void UI_ONT_app::SetStartSaveAsCB(void* registration) {
  Log();
  SetPointer(startSaveAsCBAttId, registration);
}
bool UI_ONT_app::IsDoSelectionInAllViews() { return GetLogical(m_doSelectionInAllViewsAttId); }
void UI_ONT_app::SetDoSelectionInAllViews(bool on) {
  Log();
  SetLogical(m_doSelectionInAllViewsAttId, on);
}
bool UI_ONT_app::IsSelectionsVisibleInView(int view) { return GetLogicalAt(m_doSelectionsVisibleInViewAttId, view); }
void UI_ONT_app::SetSelectionsVisibleInView(int view, bool on) {
  Log();
  SetLogicalAt(m_doSelectionsVisibleInViewAttId, view, on);
}
// True between the begin and the end notice of a selection change, during which many rows may
// change.
bool UI_ONT_app::IsSuppressMenuUpdate() { return GetLogical(m_suppressMenuUpdateAttId); }
void UI_ONT_app::SetSuppressMenuUpdate(bool on) {
  Log();
  SetLogical(m_suppressMenuUpdateAttId, on);
}
int UI_ONT_app::GetPSCMClientID() { return GetInt(m_nPSCMClientIDAttId); }
void UI_ONT_app::SetPSCMClientID(int client) {
  Log();
  SetInt(m_nPSCMClientIDAttId, client);
}
std::uint32_t UI_ONT_app::GetPartUsedForTree() { return GetTagValue(m_partUsedForTreeAttId); }
int UI_ONT_app::GetNumberOfRegisteredToolDisplayObj() { return GetArrayLength(m_registeredToolDisplayListAttId); }
// Points to the vector that non_operations_ owns, or is null until a non-operation is first
// selected in the view.
void* UI_ONT_app::GetNonOprVector(int view) { return GetPointerAt(m_nonOperationsSelectedAttId, view); }
void UI_ONT_app::SetNonOprVector(int view, void* vector) {
  Log();
  SetPointerAt(m_nonOperationsSelectedAttId, view, vector);
}
CamUI::ToolDisplay* UI_ONT_app::GetRegisteredToolDisplayObj(int index) {
  // Null when the entry is empty or isn't a tool display, which the clean-up tests for.
  return dynamic_cast<CamUI::ToolDisplay*>(GetReferencedObjectAt(m_registeredToolDisplayListAttId, index));
}

const char* UI_ONT_app::ShortName() { return "ONT"; }
const char* UI_ONT_app::Identifier() { return "ONT"; }
const char* UI_ONT_app::LongName() {
  // Keeps the text alive after the return. The pointer holds until the next call on the same
  // thread, so copy the text to keep it longer.
  thread_local std::string name;
  name = platform::translate("Operation Navigator");
  return name.c_str();
}

// ---------------------------------------------------------------------------
// Selection.

void UI_ONT_app::SelectItem(int view, UI_ONT_item* item) {
  if (!item) return;
  TL_tree_list* list = AskTreeList(view);
  PARAM* object = item->AskParamObj();
  // The last argument is the mask of bits to change and the one before it their new value;
  // DeselectItem passes 0 with the same mask.
  if (TL_item_s* row = item->AskTLItem()) TL_set_item_state(list, row, TL_STATE_SELECTED, TL_STATE_SELECTED);
  // Recorded before the callbacks below, so that they can already ask for the new last item.
  SetLastSelectedItem(item);
  AddSelectedNonOprInView(view, object);
  // Counted after the row was marked, so it includes this item.
  const bool several = TL_ask_selected_count(list) > 1;
  // The secondary windows show one object; with several rows selected they are given null.
  UI_ONT_populate_secondary_windows(this, several ? nullptr : object);
  UI_ONT_exec_cb_statements(this, UI_ONT_CB_SELECTION, UI_ONT_REASON_SELECT, UI_ONT_VALUE_SELECTION, false);
  const int reason = CALLBACK_ask_reason_number(CALLBACK_ONT_ITEM_SELECTION);
  // Below 1 there is no such list to call.
  if (reason < 1) return;
  // The event lives on the stack, so a receiver has to copy what it wants to keep.
  UI_ONT_selection_event_s event{{UI_ONT_REASON_SELECT, UI_ONT_VALUE_SELECTION, Ask_UI_ONT()}, object, several};
  CALLBACK_call_list(reason, &event);
}

void UI_ONT_app::DeselectItem(int view, UI_ONT_item* item) {
  if (!item) return;
  TL_tree_list* list = AskTreeList(view);
  PARAM* object = item->AskParamObj();
  if (TL_item_s* row = item->AskTLItem()) TL_set_item_state(list, row, 0, TL_STATE_SELECTED);
  RemoveSelectedNonOprInView(view, object);
  // An older selection is no longer known here, so the last item becomes null and isn't replaced
  // by another selected row.
  if (AskLastSelectedItem() == item) SetLastSelectedItem(nullptr);
  const int remaining = TL_ask_selected_count(list);
  // When one row is left, its object returns to the secondary windows. With three rows selected,
  // the first deselection leaves 2 and passes null; the second leaves 1 and passes that row's
  // object.
  PARAM* only = remaining == 1 ? object_of(UI_ONT__item_of_row(list, TL_ask_first_selected_item(list))) : nullptr;
  UI_ONT_populate_secondary_windows(this, only);
  UI_ONT_exec_cb_statements(this, UI_ONT_CB_SELECTION, UI_ONT_REASON_DESELECT, UI_ONT_VALUE_SELECTION, false);
  const int reason = CALLBACK_ask_reason_number(CALLBACK_ONT_ITEM_DESELECTION);
  if (reason < 1) return;
  // The table callback above got the deselect reason, but this event carries the select reason:
  // receivers tell the two apart by the list that called them.
  UI_ONT_selection_event_s event{{UI_ONT_REASON_SELECT, UI_ONT_VALUE_SELECTION, Ask_UI_ONT()}, object, remaining > 1};
  CALLBACK_call_list(reason, &event);
}

RING_header_s* UI_ONT_app::AskSelectedParamItems(int view) {
  // A bad view answers null, while a view without a selection answers an empty ring.
  if (!valid_view(view)) return nullptr;
  RING_header_s* ring = AskTempRing(view);
  // The answer is the view's own scratch ring: it holds until the next call for the same view, and
  // the caller mustn't free it.
  empty_ring(ring);
  TL_tree_list* list = AskTreeList(view);
  for (TL_item_s* row = TL_ask_first_selected_item(list); row; row = TL_ask_next_selected_item(list, row))
    if (PARAM* object = object_of(UI_ONT__item_of_row(list, row))) RING_append(ring, RING_KIND_OBJECT, object);
  return ring;
}

// Several objects may be displayed together only while no group or other non-operation is selected
// in the view. Without a handle the visible view is asked.
bool UI_ONT_app::IsMultipleObjectDisplayAllowed(UI_ONT_s* ont) {
  const int view = ont ? ont->view : AskVisibleTree();
  const auto* tags = static_cast<const std::vector<std::uint32_t>*>(GetNonOprVector(view));
  return !tags || tags->empty();
}

void UI_ONT_app::AddSelectedNonOprInView(int view, PARAM* object) {
  // Operations and the objects UI_ONT__is_ncoptim accepts aren't listed, so an empty vector means
  // that nothing stands against a display of several.
  if (!object || UI_ONT__is_operation(object) || UI_ONT__is_ncoptim(object)) return;
  auto* tags = static_cast<std::vector<std::uint32_t>*>(GetNonOprVector(view));
  if (!tags) {
    // Made on first need. non_operations_ owns the vector and the attribute only points to it;
    // at() throws for a view outside the array.
    auto& owned = non_operations_.at(static_cast<std::size_t>(view));
    owned = std::make_unique<std::vector<std::uint32_t>>();
    tags = owned.get();
    SetNonOprVector(view, tags);
  }
  // Each tag is kept once, however often its object is selected.
  if (std::find(tags->begin(), tags->end(), object->GetTag()) == tags->end()) tags->push_back(object->GetTag());
}

void UI_ONT_app::RemoveSelectedNonOprInView(int view, PARAM* object) {
  if (!object || UI_ONT__is_operation(object) || UI_ONT__is_ncoptim(object)) return;
  if (auto* tags = static_cast<std::vector<std::uint32_t>*>(GetNonOprVector(view))) std::erase(*tags, object->GetTag());
}

// Empties the vector but keeps it, so the pointer in the attribute stays valid.
void UI_ONT_app::ClearSelectedNonOprInView(int view) {
  if (auto* tags = static_cast<std::vector<std::uint32_t>*>(GetNonOprVector(view))) tags->clear();
}

// ---------------------------------------------------------------------------
// Views.

void UI_ONT_app::SetVisibleTree(int view) {
  if (!valid_view(view)) return;
  int toggles[kToggleViews];
  for (int v = 0; v < kToggleViews; ++v) toggles[v] = button_by_name(kViewToggles[v]);
  // While an undo is running, undo_view_switch puts the view back; switching here as well would
  // register a new step in the middle of it.
  if (UNDO_is_backing()) return;
  auto* record =
      static_cast<ViewSwitchRecord*>(CMEM_private_alloc_persistent(sizeof(ViewSwitchRecord), __FILE__, __LINE__));
  const int before = AskVisibleTree();
  // Views 0 to 3 are recorded as they are. The clipboard, view 4, becomes -1, which matches no
  // toggle.
  record->view = before < kToggleViews ? before : -1;
  // Registered before the change. The release function goes with the record, so this method
  // doesn't free it.
  UNDO_ZQ_register_undo_handler(undo_view_switch, record, release_view_switch);
  Log();
  SetInt(visible_treeAttId, view);
  ZQTL_show_tree_list(AskTreeManager(), AskTreeList(view));
  // At most one toggle ends up on; for the clipboard view none matches and all go off.
  for (int v = 0; v < kToggleViews; ++v)
    if (toggles[v]) MB_set_toggle_state(toggles[v], v == view);
  ZQTL_set_title(AskTreeManager(), (std::string(LongName()) + UI_ONT__view_suffix(view)).c_str());
  TL_tree_list* list = AskTreeList(view);
  // Opens the first top-level row so that the view doesn't come up as a single closed line; an
  // empty list has no such row.
  if (TL_item_s* first = TL_ask_first_item(list)) TL_expand_item(list, first, TL_EXPAND);
}

// ---------------------------------------------------------------------------
// Notifications.

bool UI_ONT_app::OnNotify(int code, void* data) {
  switch (code) {
    case TL_NOTIFY_WINDOW_SHOWN:
    case TL_NOTIFY_WINDOW_ACTIVATED:
      if (!AskIsInitialized()) break;
      // Showing the window sets the toggle and leaves the state, and hiding it does the reverse,
      // so the two cases have to be changed together.
      if (const int button = button_by_name(kCreateOperationToggle)) MB_set_toggle_state(button, true);
      smUIexitState(SM_UI_STATE_CREATE_OPERATION);
      break;
    case TL_NOTIFY_WINDOW_HIDDEN:
    case TL_NOTIFY_WINDOW_DEACTIVATED:
      if (const int button = button_by_name(kCreateOperationToggle)) MB_set_toggle_state(button, false);
      smUIenterState(SM_UI_STATE_CREATE_OPERATION);
      break;
    // The row still has its old state here, so the opposite is passed on: a row whose expanded bit
    // is 0 is about to open and gives true.
    case TL_NOTIFY_EXPANDING: {
      auto* row = static_cast<TL_item_s*>(data);
      TL_tree_list* list = row ? TL_ask_list_of_item(row) : nullptr;
      if (UI_ONT_item* item = list ? UI_ONT__item_of_row(list, row) : nullptr)
        item->ExpandStateChanged(TL_ask_item_state(list, row, TL_STATE_EXPANDED) == 0);
      break;
    }
    case TL_NOTIFY_USER_EVENT:
      PSCM_user_event(GetPSCMClientID());
      break;
    case TL_NOTIFY_SELECTION_BEGIN:
      // Held until the end notice, which updates the menu once for the whole change.
      SetSuppressMenuUpdate(true);
      break;
    case TL_NOTIFY_SELECTION_END: {
      UI_ONT_s* ont = Ask_UI_ONT();
      // Owns the ring until the end of this case, which covers its last use in
      // UI_ONT_hide_by_type.
      platform::RingPtr selected(UI_ONT_ask_selected_nodes(ont));
      RING_header_s* ring = selected.get();
      // While that dialog is open, nothing is displayed and the selection isn't carried to other
      // views; the menu update further down still runs.
      if (!UI_ONT_is_da2_open(ont)) {
        const int count = RING_count(ring);
        // Up to one object may always be displayed; more than one only if no non-operation is
        // among them.
        const bool allowed = count <= 1 || IsMultipleObjectDisplayAllowed(ont);
        if (CP_ask_ont_display_selected_item() && allowed) {
          // Starts from the customer default, which stands for several objects. A single group or
          // other non-operation turns it on.
          bool geometry = CCD_ask_ont_display_operation_geometry();
          if (count == 1) {
            auto* only = static_cast<PARAM*>(ring->first->app_data);
            if (!UI_ONT__is_operation(only)) geometry = true;
            // Tested last, so suppressed geometry wins: a single group with it ends at false
            // although the line before set true.
            if (only->has_suppressed_geometry()) geometry = false;
          }
          if (geometry) {
            // The table index serves as the reason too.
            UI_ONT_exec_cb_statements(this, UI_ONT_CB_DISPLAY, UI_ONT_CB_DISPLAY, UI_ONT_VALUE_COMMAND, false);
          } else if (UI_SETUP_s* record = UI_ONT__setup_record(ont)) {
            for (RING_node_s* node = ring ? ring->first : nullptr; node; node = node->next) {
              auto* object = static_cast<PARAM*>(node->app_data);
              // Objects already displayed are skipped, so they aren't taken a second time.
              if (!record->is_displayed(object)) record->take_displayed(object);
            }
          }
        } else if (CP_ask_ont_display_selected_item()) {
          // Display is wanted, but the selection mixes in non-operations, so the view is only
          // refreshed.
          DSS_REFRSH_refresh_display();
        }
        if (IsDoSelectionInAllViews()) {
          // Selecting in the other views can move the last selected item, so it is kept here and
          // put back afterwards.
          UI_ONT_item* last = AskLastSelectedItem();
          UI_ONT__select_in_all_views(this);
          // The request counts for one selection change and has to be made anew.
          SetDoSelectionInAllViews(false);
          SetLastSelectedItem(last);
        }
      }
      // Lifted before the one menu update that stands for all the row changes since the begin
      // notice.
      SetSuppressMenuUpdate(false);
      UI_ONT_hide_by_type(nullptr, ring, AskLastSelectedItem());
      break;
    }
    default:
      break;
  }
  // False for each code, whether handled above or not.
  return false;
}

// ---------------------------------------------------------------------------
// Background menu.

TL_menu_entry_s* UI_ONT_app::GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* /*point*/) {
  const int visible = AskVisibleTree();
  // The frozen count is a property of the whole list kept at column 0, where CreateTrees and
  // SetFrozenColumnInView write it.
  const int frozen = TL_ask_column_property(list, 0, TL_COLUMN_FROZEN_COUNT);
  // -1 when the click hit no cell; the freeze entries depend on it.
  const int clicked = cell ? cell->column : -1;
  constexpr std::size_t kRecords = std::size(kBackgroundMenu);
  // One record more than the table, left as constructed to end the menu.
  TL_menu_entry_s* menu = new_menu(kRecords + 1);
  for (std::size_t k = 0; k < kRecords; ++k) {
    const BackgroundEntry& e = kBackgroundMenu[k];
    TL_menu_entry_s& record = menu[k];
    record.type = e.type;
    record.id = e.id;
    record.label = menu_label(e.label);
    // Points at the constant table's text, unlike the label, which is a copy made for this menu.
    record.bitmap = e.bitmap;
    bool shown = true;
    switch (e.shown) {
      case Shown::Separator:
        break;
      case Shown::Sensitive:
        shown = button_sensitive(e.id);
        break;
      case Shown::ViewToggle:
        shown = button_sensitive(e.id);
        record.flags |= visible == e.view ? TL_MENU_CHECKED : TL_MENU_UNCHECKED;
        break;
      case Shown::FilterToggle:
        shown = button_sensitive(e.id);
        record.flags |= AskFilterActivity() ? TL_MENU_CHECKED : TL_MENU_UNCHECKED;
        break;
      case Shown::Columns:
        shown = button_sensitive(kPropertiesButton);
        break;
      case Shown::Freeze:
        // A click in column 2 would freeze 3 columns, so the entry goes away when 3 are frozen
        // already or when no cell was hit.
        shown = clicked >= 0 && frozen != clicked + 1;
        break;
      case Shown::Unfreeze:
        // A click in column 2 offers this only when exactly 3 columns are frozen. Without a cell,
        // any frozen column is enough.
        shown = clicked >= 0 ? frozen == clicked + 1 : frozen >= 1;
        break;
    }
    // The record stays in its place and is only flagged, so the menu's indices remain those of the
    // table.
    if (!shown) record.flags |= TL_MENU_REMOVED;
  }
  // The Columns submenu: one toggle per column of the visible view.
  const std::vector<NAV_column*>& columns = ViewColumns(visible);
  // Room for the columns, a separator, "Configure..." and the end record. With 12 columns that is
  // 15 records: toggles 0 to 11, separator 12, command 13, end 14.
  TL_menu_entry_s* submenu = new_menu(columns.size() + 3);
  for (std::size_t k = 0; k < columns.size(); ++k) {
    submenu[k].type = TL_MENU_COMMAND;
    // Counts from 1; OnMenuCommand subtracts the 1 again to find the column.
    submenu[k].id = static_cast<int>(k) + 1;
    submenu[k].label = menu_label(columns[k]->ask_title());
    submenu[k].flags =
        (columns[k]->ask_shown() ? TL_MENU_CHECKED : TL_MENU_UNCHECKED) | (k == 0 ? TL_MENU_GROUP_START : 0u);
  }
  submenu[columns.size()].type = TL_MENU_SEPARATOR;
  submenu[columns.size() + 1].type = TL_MENU_COMMAND;
  submenu[columns.size() + 1].id = kConfigureColumns;
  submenu[columns.size() + 1].label = menu_label("Configure...");
  for (std::size_t k = 0; k < kRecords; ++k) {
    if (menu[k].id != kColumnsSubmenu) continue;
    // From here the submenu belongs to the menu, and FreeMenu reaches it through this record.
    menu[k].submenu = submenu;
    TL_menu_load(submenu, &menu[k + 1]);
  }
  return menu;
}

void UI_ONT_app::FreeMenu(TL_menu_entry_s* menu) {
  if (!menu) return;
  // Submenus go first, since their pointers are lost once the menu itself is freed. The walk needs
  // the end record that GetContextMenu leaves.
  for (TL_menu_entry_s* record = menu; record->type != TL_MENU_END; ++record)
    if (record->type == TL_MENU_SUBMENU && record->submenu) MT_free_toolbar_as_tl_menu(record->submenu);
  MT_free_toolbar_as_tl_menu(menu);
}

bool UI_ONT_app::OnDrop(TL_tree_list* list, int count, TL_item_s** /*items*/, TL_cell_t* target) {
  UI_ONT_s* ont = Ask_UI_ONT();
  if (!ont || !list) return true;
  std::vector<PARAM*> objects;
  // The dropped rows are read from the list's selection, not from the array passed in, and no more
  // than count objects are taken: with count 2 and three rows selected, the first two.
  for (TL_item_s* row = TL_ask_first_selected_item(list); row && static_cast<int>(objects.size()) < count;
       row = TL_ask_next_selected_item(list, row))
    if (UI_ONT_item* item = UI_ONT__item_of_row(list, row)) objects.push_back(item->AskParamObj());
  const clipboard::PoolObjects dropped(AskMemPool(), objects);
  // A drop outside the rows, or on a row without an item, gives a null target object.
  UI_ONT_item* target_item = target && target->item ? UI_ONT__item_of_row(list, target->item) : nullptr;
  PARAM* target_object = target_item ? target_item->AskParamObj() : nullptr;
  // 0 means that the move was done; starting at 1 keeps the preview step from running without a
  // move.
  int moved = 1;
  {
    // The handle exists for the move only and is gone again before the preview and the part
    // update.
    clipboard::DropHandle handle(ont, this);
    moved = ui_setup__edit_drag_move(ont, target_object, dropped.data(), dropped.count());
  }
  // The cut-volume preview keeps its workpieces in the new program order.
  if (moved == 0 && dropped.count() > 0 && UI_ONT__cut_volume_preview_enabled() &&
      OPR_is_operation(dropped.data()[0]))
    ZQS::Cam::IPW::MoveOperation(dropped.data()[0], OPR_is_operation(target_object) ? target_object : nullptr);
  // Has to come before the update, which works through the logged changes.
  if (target_object) UPDATE_log_object_changed(target_object->GetTag(), kDropChangeFlag);
  UPDATE_do_update();
  return true;
}

void UI_ONT_app::OnMenuCommand(TL_tree_list* /*list*/, TL_cell_t* cell, int command, void* /*data*/) {
  const int visible = AskVisibleTree();
  const std::vector<NAV_column*>& columns = ViewColumns(visible);
  // Command 3 switches the third column, columns[2]. This range is tested first, so it takes
  // precedence over menubar buttons with equal ids.
  if (command >= 1 && command <= static_cast<int>(columns.size())) {
    // The first column stays: it names the rows.
    if (command == 1) return;
    NAV_column* column = columns[static_cast<std::size_t>(command - 1)];
    column->set_shown(!column->ask_shown());
    // Stored before the redraw, so the new choice is kept with the view's column layout.
    StoreStatusOfView(visible);
    UI_ONT__redraw(Ask_UI_ONT());
    return;
  }
  if (command == kFreezeColumn || command == kUnfreezeColumn) {
    // Freezing at column 2 gives 3 columns. Unfreezing gives 0, and so does freezing without a
    // cell, through -1 + 1.
    const int count = command == kFreezeColumn ? (cell ? cell->column : -1) + 1 : 0;
    if (!SetFrozenColumnInView(count, visible)) return;
    StoreStatusOfView(visible);
    UI_ONT__redraw(Ask_UI_ONT());
    return;
  }
  // Whatever isn't handled above is a menubar button id, so the background menu runs the same
  // action as the button.
  MB_activate_button(MB_ask_main_menubar(), command);
}

// ---------------------------------------------------------------------------
// Columns.

const std::vector<NAV_column*>& UI_ONT_app::ViewColumns(int view) {
  require_view(view);
  auto& columns = columns_[static_cast<std::size_t>(view)];
  // The defaults are made on the first request only. Columns set earlier, for instance by
  // RestoreStatus, are answered as they are.
  if (!columns.empty()) return columns;
  int* ids = nullptr;
  int count = 0;
  UI_ONT__default_columns(view, &ids, &count);
  std::vector<NAV_column*> made;
  for (int k = 0; k < count; ++k) {
    NAV_column* column = NAV_columnFactory::object();
    UI_ONT__init_column(ids[k], column, view);
    made.push_back(column);
  }
  // The id array was allocated by UI_ONT__default_columns and is freed here.
  SM_free(ids);
  // Moves the new objects into the vector that the reference above names, so the return below
  // answers them. Don't hold iterators into that vector across a call of SetColumnData.
  SetColumnData(made.data(), static_cast<int>(made.size()), view);
  return columns;
}

int UI_ONT_app::AskColumnData(NAV_column*** out, int view) {
  const std::vector<NAV_column*>& columns = ViewColumns(view);
  // With a null out the caller asks for the number only.
  if (!out) return static_cast<int>(columns.size());
  *out = static_cast<NAV_column**>(CMEM_private_alloc_persistent(
      std::max<std::size_t>(columns.size(), 1) * sizeof(NAV_column*), __FILE__, __LINE__));
  // The caller gets its own array, but the column objects in it still belong to the navigator. At
  // least one slot is allocated, so an empty view gives an array as well.
  std::copy(columns.begin(), columns.end(), *out);
  return static_cast<int>(columns.size());
}

// The columns the view had before and that are not among the new ones are deleted.
void UI_ONT_app::SetColumnData(NAV_column** columns, int count, int view) {
  require_view(view);
  // Copied first, and a negative count is taken as 0. From here on the navigator owns the objects
  // passed in.
  std::vector<NAV_column*> kept(columns, columns + std::max(count, 0));
  std::erase(kept, nullptr);
  // In the program order and geometry views the tree's order is the machining order.
  if (view == UI_ONT_PROGRAM_ORDER_VIEW || view == UI_ONT_GEOMETRY_VIEW)
    for (NAV_column* column : kept) column->set_sortable(false);
  cell_plan_valid_[static_cast<std::size_t>(view)] = false;
  auto& current = columns_[static_cast<std::size_t>(view)];
  // Going from A, B, C to C, A deletes B alone. The objects are compared by address, so one that
  // is passed in again survives.
  for (NAV_column* old : current)
    if (std::find(kept.begin(), kept.end(), old) == kept.end()) OM_delete_object(old);
  current = std::move(kept);
}

bool UI_ONT_app::SetFrozenColumnInView(int count, int view) {
  TL_tree_list* list = AskTreeList(view);
  // 0 is a valid count and unfreezes all columns.
  if (!list || count < 0) return false;
  // Recorded in the attribute and set in the list, because CreateTrees reads the one and
  // GetContextMenu the other.
  SetFrozenColumns(view, count);
  TL_set_column_property(list, 0, TL_COLUMN_FROZEN_COUNT, count);
  return true;
}

// Fits each list to its column objects without building it anew: existing list columns are
// rewritten in place, missing ones are added and surplus ones hidden. The clipboard view isn't
// touched.
void UI_ONT_app::RedrawAllTrees() {
  for (int view = 0; view < kToggleViews; ++view) {
    TL_tree_list* list = AskTreeList(view);
    const std::vector<NAV_column*>& columns = ViewColumns(view);
    std::vector<NAV_column*> shown;
    for (NAV_column* column : columns) {
      // Reset for all columns, so that those no longer shown don't keep an old list index.
      column->set_tl_column(-1);
      if (column->ask_shown() && static_cast<int>(shown.size()) < kPositions) shown.push_back(column);
    }
    const int k = static_cast<int>(shown.size());
    const int n = TL_ask_column_count(list);
    // Lives until the end of this view's turn, so the list is redrawn after the refresh and not
    // for each column.
    RedrawOff redraw_off(list);
    // Dropped before the refresh, so that the rows aren't filled by the old layout.
    cell_plan_valid_[static_cast<std::size_t>(view)] = false;
    platform::callback_boundary("ui_ont_app_definitions", __LINE__, [&] {
      int index = 0;
      // With 5 list columns and 3 shown objects, columns 0 to 2 are rewritten here and 3 and 4 are
      // hidden below. With 3 and 5, columns 0 to 2 are rewritten and two are added behind them.
      for (; index < std::min(n, k); ++index) {
        NAV_column* column = shown[static_cast<std::size_t>(index)];
        TL_set_column(list, index, column->ask_title(), column->ask_type(), column->ask_width());
        set_column_properties(list, index, column);
        column->set_tl_column(index);
        // After a redraw the shown columns fill the list from the left, so position and list index
        // are the same.
        SetColumnID(view, index, index);
      }
      for (; index < k; ++index)
        UI_ONT__insert_column(this, list, view, index - 1, shown[static_cast<std::size_t>(index)], index);
      // Hidden, not deleted; CellPlan passes over columns that aren't shown, and a later call can
      // use them again.
      for (int surplus = k; surplus < n; ++surplus) TL_set_column_property(list, surplus, TL_COLUMN_SHOWN, 0);
      UI_ONT_force_refresh_specific_tree(Ask_UI_ONT(), static_cast<UI_ONT_tree_mode_t>(view), nullptr);
    });
  }
}

void UI_ONT_app::StoreStatus() { UI_ONT_store_status(); }
void UI_ONT_app::StoreStatusOfView(int view) { UI_ONT__store_view_columns(view); }
void UI_ONT_app::RestoreStatus() { UI_ONT__restore_columns(this); }

// ---------------------------------------------------------------------------
// Tool displays destroyed with the navigator.

void UI_ONT_app::RegisterToolDisplayObject(CamUI::ToolDisplay* display) {
  if (!display) return;
  // Cleared at registration and once more before deletion, so the display holds no cutter while it
  // waits in the list.
  display->SetCutter(nullptr);
  Log();
  // The current length is the next free index, so the display is appended.
  SetRegisteredToolDisplayObj(GetNumberOfRegisteredToolDisplayObj(), display);
}

void UI_ONT_app::CleanUpRegisteredToolDisplayObjectList() {
  const int count = GetNumberOfRegisteredToolDisplayObj();
  for (int k = 0; k < count; ++k) {
    CamUI::ToolDisplay* display = GetRegisteredToolDisplayObj(k);
    if (!display) continue;
    display->SetCutter(nullptr);
    CamUI::DeleteDisplayObject(display);
  }
  // Nothing was registered, so the object isn't logged for a change that doesn't happen.
  if (count == 0) return;
  Log();
  SetNumberOfRegisteredToolDisplayObj(0);
}

// Worked out from the list's own columns, so that the cells always go where
// the list shows them (the recorded places may have been taken back by an undo).
const std::vector<UI_ONT_app::Cell>& UI_ONT_app::CellPlan(int view) {
  require_view(view);
  auto& plan = cell_plans_[static_cast<std::size_t>(view)];
  // Holds until SetColumnID, SetColumnData, RedrawAllTrees or InvalidateCellPlans clears the flag.
  // The reference answered names the stored plan, which the next rebuild overwrites.
  if (cell_plan_valid_[static_cast<std::size_t>(view)]) return plan;
  plan.clear();
  TL_tree_list* list = AskTreeList(view);
  const int columns = std::min(TL_ask_column_count(list), kPositions);
  // Hidden columns are left out but the others keep their list index: with columns 0 to 4 and 3
  // hidden, the plan names 0, 1, 2 and 4.
  for (int column = 0; column < columns; ++column)
    if (TL_ask_column_property(list, column, TL_COLUMN_SHOWN))
      plan.push_back(Cell{column, column, TL_ask_column_id(list, column)});
  cell_plan_valid_[static_cast<std::size_t>(view)] = true;
  return plan;
}

void UI_ONT_app::InvalidateCellPlans() { cell_plan_valid_.fill(false); }

// Takes the selection callback out of the table while a dialog is active and puts it back later.
// The answer is true only when the table was changed, so a caller can tell whether it has
// something to reverse.
bool UI_ONT_app::EnableCreationSelectionHook(bool enable) {
  if (!AskActiveDialogData()) return false;
  if (!enable) {
    // A second call to switch off stops here; otherwise it would overwrite the saved function with
    // the null now in the table.
    if (selection_hook_off_ || !AskCBFunction(UI_ONT_CB_SELECTION)) return false;
    saved_selection_hook_ = AskCBFunction(UI_ONT_CB_SELECTION);
    saved_selection_data_ = AskCBClientData(UI_ONT_CB_SELECTION);
    SetCBFunction(UI_ONT_CB_SELECTION, nullptr);
    SetCBClientData(UI_ONT_CB_SELECTION, nullptr);
    selection_hook_off_ = true;
    return true;
  }
  // Without an earlier switch-off there is nothing saved to put back.
  if (!selection_hook_off_) return false;
  SetCBFunction(UI_ONT_CB_SELECTION, saved_selection_hook_);
  SetCBClientData(UI_ONT_CB_SELECTION, saved_selection_data_);
  selection_hook_off_ = false;
  return true;
}

// ---------------------------------------------------------------------------
// Rows by object, and the objects remembered across a rebuild.

int UI_ONT_app::AskViewOfTreeList(const TL_tree_list* list) const {
  // Tested first, because a view whose list isn't made yet also has a null pointer and would
  // match.
  if (!list) return -1;
  // The accessors aren't const, but the ones used here only read.
  auto* self = const_cast<UI_ONT_app*>(this);
  for (int view = 0; view < UI_ONT_kViews; ++view)
    if (self->AskTreeList(view) == list) return view;
  return -1;
}

// The first pair of the table with the key, or a free pair when none.
template <class Pair, class Home, class Key>
Pair first_pair_with(const host::OpenSet<Pair, Home>& table, Key key) {
  // Stays as it is when nothing matches. Its null key is what callers test to learn that there was
  // no pair.
  Pair found{};
  // A run can also hold pairs with other keys, so each key is compared; answering true ends the
  // search.
  table.find_in_run(host::AddressHome{}(key), [&](const auto& pair) {
    if (pair.key != key) return false;
    found = pair;
    return true;
  });
  return found;
}

// One object can have several rows in a view, so the whole run is visited and the row that a
// depth-first walk meets first is answered. Pairs are in hash order, which says nothing about the
// place in the tree.
TL_item_s* UI_ONT_app::AskRowOfObject(int view, const PARAM* object) {
  if (!valid_view(view) || !object) return nullptr;
  TL_tree_list* list = AskTreeList(view);
  TL_item_s* first = nullptr;
  rows_[static_cast<std::size_t>(view)].find_in_run(host::AddressHome{}(object), [&](const auto& pair) {
    if (pair.key == object && (!first || before_in_walk(list, pair.value, first))) first = pair.value;
    return false;
  });
  return first;
}

// Looks only among the direct children of the parent; a null parent means the top-level rows. If
// the object has rows at places 4 and 1, the one at 1 is answered. The position stays -1 when
// there is none.
TL_item_s* UI_ONT_app::AskChildRowOfObject(int view, TL_item_s* parent, const PARAM* object, int* position) {
  if (position) *position = -1;
  if (!valid_view(view) || !object) return nullptr;
  TL_tree_list* list = AskTreeList(view);
  TL_item_s* found = nullptr;
  int place = -1;
  rows_[static_cast<std::size_t>(view)].find_in_run(host::AddressHome{}(object), [&](const auto& pair) {
    if (pair.key != object || TL_ask_parent(list, pair.value) != parent) return false;
    const int p = TL_ask_child_position(list, pair.value);
    if (!found || p < place) {
      found = pair.value;
      place = p;
    }
    return false;
  });
  if (found && position) *position = place;
  return found;
}

// Hands the table the same hash that AskRowOfObject searches with and answers nothing itself.
void UI_ONT_app::AskRowIndexAhead(int view, const PARAM* object) const {
  if (valid_view(view) && object) rows_[static_cast<std::size_t>(view)].ask_ahead(host::AddressHome{}(object));
}

// Keeps two tables per view: from object to its rows, of which there may be several, and from row
// to its one object. Both have to change together. Lists that belong to no view are ignored.
void UI_ONT_app::RememberRow(TL_tree_list* list, const PARAM* object, TL_item_s* row) {
  const int view = AskViewOfTreeList(list);
  if (view < 0 || !object || !row) return;
  ObjectOfRow& objects = object_of_row_[static_cast<std::size_t>(view)];
  // A row remembered again belongs to its latest object only.
  const auto known = first_pair_with(objects, static_cast<const TL_item_s*>(row));
  // If row R moves from object A to B, the pair of A and R leaves both tables first; otherwise
  // AskRowOfObject would go on answering R for A.
  if (known.key) {
    objects.erase(known);
    rows_[static_cast<std::size_t>(view)].erase({known.value, row});
  }
  objects.insert({row, object});
  rows_[static_cast<std::size_t>(view)].insert({object, row});
}

// The row's object is looked up by row: the object itself may be gone.
void UI_ONT_app::ForgetRow(TL_tree_list* list, TL_item_s* row) {
  const int view = AskViewOfTreeList(list);
  if (view < 0 || !row) return;
  ObjectOfRow& objects = object_of_row_[static_cast<std::size_t>(view)];
  const auto known = first_pair_with(objects, static_cast<const TL_item_s*>(row));
  if (!known.key) return;
  objects.erase(known);
  // The stored address serves only as a key to find the pair and isn't dereferenced.
  rows_[static_cast<std::size_t>(view)].erase({known.value, row});
}

void UI_ONT_app::RememberObject(Remembered kind, int view, PARAM* object) {
  require_view(view);
  if (!object) return;
  RememberedIndex& index =
      (kind == Remembered::Selected ? remembered_selected_ : remembered_expanded_)[static_cast<std::size_t>(view)];
  // Each object is remembered once per view and kind; a second call changes nothing.
  if (first_pair_with(index, static_cast<const PARAM*>(object)).key) return;
  RING_header_s* ring = kind == Remembered::Selected ? AskTempSelectedRing(view) : AskTempExpandedRing(view);
  // The index keeps the ring node made for the object, so it can be taken out later without
  // walking the ring.
  index.insert({object, RING_append(ring, RING_KIND_OBJECT, object)});
}

// Answers whether the object was remembered and forgets it at once, so a second call for the same
// object gives false.
bool UI_ONT_app::TakeRememberedObject(Remembered kind, int view, PARAM* object) {
  if (!valid_view(view) || !object) return false;
  RememberedIndex& index =
      (kind == Remembered::Selected ? remembered_selected_ : remembered_expanded_)[static_cast<std::size_t>(view)];
  const auto known = first_pair_with(index, static_cast<const PARAM*>(object));
  if (!known.key) return false;
  RING_header_s* ring = kind == Remembered::Selected ? AskTempSelectedRing(view) : AskTempExpandedRing(view);
  RING_disconnect_node(ring, known.value);
  index.erase(known);
  return true;
}

void UI_ONT_app::ClearRememberedObjects(Remembered kind, int view) {
  require_view(view);
  const bool selected = kind == Remembered::Selected;
  // The ring and its index are emptied together; an index entry left over would point to a node
  // that is no longer in the ring.
  empty_ring(selected ? AskTempSelectedRing(view) : AskTempExpandedRing(view));
  (selected ? remembered_selected_ : remembered_expanded_)[static_cast<std::size_t>(view)].clear();
}

}  // namespace ZQS

// Adds one column behind the given one and ties its three records together: the object's list
// index, the view's id slot and the list's properties. The position counts the view's shown
// columns, while the index is the place the list answered.
int UI_ONT__insert_column(ZQS::UI_ONT_app* app, TL_tree_list* list, int view, int after, ZQS::NAV_column* column,
                          int position) {
  const int index = TL_insert_column(list, after, column->ask_title(), column->ask_type(), column->ask_width());
  column->set_tl_column(index);
  // This also drops the view's cell plan, which the new column has made out of date.
  app->SetColumnID(view, position, index);
  ZQS::set_column_properties(list, index, column);
  return index;
}
