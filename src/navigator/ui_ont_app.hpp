// The operation navigator's application: the object behind the navigator's
// window. It owns the five tree lists (one per view), their columns, the
// selection bookkeeping of each view, the callback table and the navigator
// handle. Its attributes live in the object model, so that undo restores
// them; what the object model cannot hold (a variable column list per view,
// the index of rows by object) is kept in members beside them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/open_set.hpp"
#include "host/om/framework_classes.hpp"
#include "navigator/ui_ont.hpp"

struct RING_node_s;

namespace ZQS {

class UI_ONT_item;
class UI_ONT_dependency_panel;
class UI_ONT_inheritance_panel;

class UI_ONT_app : public ZQTL_tree_list_application {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId callback_functionAttId, last_selected_itemAttId, tree_managerAttId, tree_pointersAttId,
      ui_ont_pointerAttId, dialog_dataAttId, mem_poolAttId, temp_selected_pointerAttId, temp_expanded_pointerAttId,
      temp_ring_pointerAttId, callback_client_dataAttId, active_dialog_dataAttId, callback_structAttId,
      beginFileOpCBAttId, endFileOpCBAttId, closePartCBAttId, journalEndCBAttId, columnsAttId, dependency_windowAttId,
      inheritance_windowAttId, m_nonOperationsSelectedAttId, m_registeredToolDisplayListAttId, startSaveAsCBAttId,
      m_frozenColumnsAttId, refresh_treeAttId, visible_treeAttId, column_idsAttId, callback_reasonAttId,
      callback_indexAttId, filter_oper_typeAttId, filter_edit_typeAttId, filter_domain_typeAttId, m_nPSCMClientIDAttId,
      m_partUsedForTreeAttId, filter_name_strAttId, filter_tool_strAttId, filter_rel_strAttId, needs_refreshAttId,
      column_availabilityAttId, is_initializedAttId, callback_activeAttId, menu_entry_sensAttId, filter_by_nameAttId,
      filter_by_toolAttId, filter_by_relAttId, filter_is_activeAttId, isDA2openAttId, populate_secondary_windowsAttId,
      m_doSelectionInAllViewsAttId, m_doSelectionsVisibleInViewAttId, m_suppressMenuUpdateAttId;

  // Object model.
  void cascade_destroy() override;

  // Tree-list application.
  bool OnNotify(int code, void* data) override;
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  void OnMenuCommand(TL_tree_list* list, TL_cell_t* cell, int command, void* data) override;
  void FreeMenu(TL_menu_entry_s* menu) override;
  // Several rows dropped on a row: their objects move onto its object, the
  // cut-volume preview follows (when it is on) and the part is updated.
  bool OnDrop(TL_tree_list* list, int count, TL_item_s** items, TL_cell_t* target) override;
  const char* ShortName() override;
  const char* LongName() override;
  const char* Identifier() override;

  // Own operations.
  virtual void SelectItem(int view, UI_ONT_item* item);
  virtual void DeselectItem(int view, UI_ONT_item* item);
  virtual RING_header_s* AskTempSelectedRing(int view);
  virtual void SetTempSelectedRing(int view, RING_header_s* ring);
  virtual RING_header_s* AskTempExpandedRing(int view);
  virtual void SetTempExpandedRing(int view, RING_header_s* ring);
  virtual RING_header_s* AskTempRing(int view);
  virtual void SetTempRing(int view, RING_header_s* ring);
  virtual UI_ONT_item* AskLastSelectedItem();
  virtual void SetLastSelectedItem(UI_ONT_item* item);
  virtual void SetNeedsRefresh(int view, bool needs);
  virtual bool AskNeedsRefresh(int view);
  virtual void SetVisibleTree(int view);
  virtual int AskVisibleTree();
  virtual void SetRefreshTree(int view);
  virtual int AskRefreshTree();
  virtual void SetColumnID(int view, int position, int column);
  virtual int AskColumnID(int view, int position);
  virtual void SetCBActive(bool active);
  virtual bool AskCBActive();
  virtual void SetCBIndex(int index);
  virtual int AskCBIndex();
  virtual void SetCBReason(int reason);
  virtual int AskCBReason();
  virtual void SetCBFunction(int index, UI_ONT_callback_fn function);
  virtual UI_ONT_callback_fn AskCBFunction(int index);
  virtual void SetCBClientData(int index, void* data);
  virtual void* AskCBClientData(int index);
  virtual void SetDialogData(void* data);
  virtual void* AskDialogData();
  virtual void SetColumnAvailability(int view, int column, bool available);
  virtual bool AskColumnAvailability(int view, int column);
  virtual void Set_UI_ONT(UI_ONT_s* ont);
  virtual UI_ONT_s* Ask_UI_ONT();
  virtual void SetMemPool(CMEM_pool_s* pool);
  virtual CMEM_pool_s* AskMemPool();
  virtual void SetTreeManager(ZQTL_tree_manager_s* manager);
  virtual ZQTL_tree_manager_s* AskTreeManager();
  virtual void SetTreeList(int view, TL_tree_list* list);
  virtual TL_tree_list* AskTreeList(int view);
  virtual void SetIsInitialized(bool initialized);
  virtual bool AskIsInitialized();
  virtual void SetMenuEntrySens(int index, bool sensitive);
  virtual bool AskMenuEntrySens(int index);
  virtual void InitData(SETUP* setup);
  // The view's selected objects in the tree list's order; the ring belongs
  // to the application (refilled by every call). Null for a view above 4.
  virtual RING_header_s* AskSelectedParamItems(int view);
  virtual bool AskFilterByName();
  virtual void SetFilterByName(bool on);
  virtual bool AskFilterByTool();
  virtual void SetFilterByTool(bool on);
  virtual bool AskFilterByRel();
  virtual void SetFilterByRel(bool on);
  virtual std::string AskFilterNameStr();
  virtual void SetFilterNameStr(const char* text);
  virtual std::string AskFilterToolStr();
  virtual void SetFilterToolStr(const char* text);
  virtual std::string AskFilterRelStr();
  virtual void SetFilterRelStr(const char* text);
  virtual int AskFilterOperType();
  virtual void SetFilterOperType(int type);
  virtual int AskFilterEditType();
  virtual void SetFilterEditType(int type);
  virtual int AskFilterDomainType();
  virtual void SetFilterDomainType(int type);
  virtual bool AskFilterActivity();
  virtual void SetFilterActivity(bool active);
  virtual void* AskActiveDialogData();
  virtual void SetActiveDialogData(void* data);
  virtual void ResetActiveDialogData();
  virtual void SetCallbackStruct(UI_ONT_callback_struct_s* record);
  virtual UI_ONT_callback_struct_s* AskCallbackStruct();
  virtual void SetDA2open(bool open);
  virtual bool AskDA2open();
  // A new array (persistent memory, freed by the caller with SM_free) of the
  // view's column objects; the view's default columns are made on first use.
  virtual int AskColumnData(NAV_column*** columns, int view);
  virtual void SetColumnData(NAV_column** columns, int count, int view);
  virtual void RedrawAllTrees();
  virtual void SetBeginFileOpCB(void* registration);
  virtual void* AskBeginFileOpCB();
  virtual void SetEndFileOpCB(void* registration);
  virtual void* AskEndFileOpCB();
  virtual void SetDependencyWindow(UI_ONT_dependency_panel* panel);
  virtual UI_ONT_dependency_panel* AskDependencyWindow();
  virtual void SetInheritanceWindow(UI_ONT_inheritance_panel* panel);
  virtual UI_ONT_inheritance_panel* AskInheritanceWindow();
  virtual void SetPopulateSecondaryWindows(bool on);
  virtual bool AskPopulateSecondaryWindows();
  virtual bool IsMultipleObjectDisplayAllowed(UI_ONT_s* ont);
  virtual bool SetFrozenColumnInView(int count, int view);
  virtual void StoreStatus();
  virtual void StoreStatusOfView(int view);
  virtual void RestoreStatus();
  virtual void AddSelectedNonOprInView(int view, PARAM* object);
  virtual void RemoveSelectedNonOprInView(int view, PARAM* object);
  virtual void ClearSelectedNonOprInView(int view);

  // Non-virtual members. View-indexed ones refuse a view above 4 with the
  // object model's index error.
  int GetFrozenColumns(int view);
  void SetFrozenColumns(int view, int count);
  void* GetClosePartCB();
  void SetClosePartCB(void* registration);
  void* GetJournalEndCB();
  void SetJournalEndCB(void* registration);
  void* GetStartSaveAsCB();
  void SetStartSaveAsCB(void* registration);
  bool IsDoSelectionInAllViews();
  void SetDoSelectionInAllViews(bool on);
  bool IsSelectionsVisibleInView(int view);
  void SetSelectionsVisibleInView(int view, bool on);
  bool IsSuppressMenuUpdate();
  void SetSuppressMenuUpdate(bool on);
  int GetPSCMClientID();
  void SetPSCMClientID(int client);
  std::uint32_t GetPartUsedForTree();
  // The part whose objects the trees show, held as a referenced object.
  void SetPartUsedForTree(std::uint32_t part);
  int GetNumberOfRegisteredToolDisplayObj();
  // Sets the length of the list of registered tool displays.
  void SetNumberOfRegisteredToolDisplayObj(int count);
  // Sets entry `index` of the registered tool displays; an index equal to the
  // length appends, a larger one raises the index error and changes nothing.
  template <class Display>
  void SetRegisteredToolDisplayObj(int index, Display* display) {
    SetRegisteredToolDisplayObject(index, display);
  }
  void RegisterToolDisplayObject(CamUI::ToolDisplay* display);
  void CleanUpRegisteredToolDisplayObjectList();

  // This system's own bookkeeping, kept in step with the rows: each view's
  // rows by object (a row is added when it is inserted and dropped when it
  // leaves its list) and the remembered objects of a refresh by object.
  // The view of one of the application's tree lists; -1 for another list.
  int AskViewOfTreeList(const TL_tree_list* list) const;
  // The first row of the object in the view, in depth-first order; null none.
  TL_item_s* AskRowOfObject(int view, const PARAM* object);
  // The object's row among the children of `parent` (the first by place),
  // with its place; null when none.
  TL_item_s* AskChildRowOfObject(int view, TL_item_s* parent, const PARAM* object, int* position);
  void RememberRow(TL_tree_list* list, const PARAM* object, TL_item_s* row);
  // Asks memory ahead for the place of the object's rows in the view's index
  // (a walk that makes many rows asks for the next objects' places early).
  void AskRowIndexAhead(int view, const PARAM* object) const;
  void ForgetRow(TL_tree_list* list, TL_item_s* row);
  // The objects remembered as selected or expanded across a rebuild: the
  // view's temporary rings, indexed by object.
  enum class Remembered { Selected, Expanded };
  void RememberObject(Remembered kind, int view, PARAM* object);
  // Takes the object out of the ring; false when it was not there.
  bool TakeRememberedObject(Remembered kind, int view, PARAM* object);
  void ClearRememberedObjects(Remembered kind, int view);
  // The view's column objects in display order (the defaults made on first use).
  const std::vector<NAV_column*>& ViewColumns(int view);
  // The cells a row of the view shows: for each display position, its
  // tree-list column and column kind (position 0 holds the row's text).
  // Worked out once; a refresh starts from the list's columns anew.
  struct Cell {
    int position;
    int column;
    int id;
  };
  const std::vector<Cell>& CellPlan(int view);
  void InvalidateCellPlans();
  // The create dialog's selection hook on entry 49: taken off (false) while
  // the navigator selects by itself, and put back (true) afterwards. Answers
  // whether the registration changed.
  bool EnableCreationSelectionHook(bool enable);

 protected:
  friend class UI_ONT_appFactory;
  void init_create(SETUP* setup);

 private:
  void implement_destroy();
  void* GetNonOprVector(int view);
  void SetNonOprVector(int view, void* vector);
  CamUI::ToolDisplay* GetRegisteredToolDisplayObj(int index);
  void SetRegisteredToolDisplayObject(int index, ZQS::OM::Object* display);
  void Log();
  void CreateTrees();

  // The indexes are flat tables of pairs (open sets homed by the first of
  // the pair): a view build, refresh, filter or select reads one short run of
  // a table per row, not a bucket and a node allocated per row elsewhere.
  // An object with several rows (rare, during a rebuild) has a pair per row.
  template <class Key, class Value>
  struct Pair {
    Key key = nullptr;
    Value value = nullptr;  // never null in a table: {null, null} marks a free slot
    bool operator==(const Pair&) const = default;
  };
  template <class P>
  struct PairHome {
    std::size_t operator()(const P& pair) const { return host::AddressHome{}(pair.key); }
  };
  template <class Key, class Value>
  using PairTable = host::OpenSet<Pair<Key, Value>, PairHome<Pair<Key, Value>>>;
  using RowIndex = PairTable<const PARAM*, TL_item_s*>;            // object -> each of its rows
  using ObjectOfRow = PairTable<const TL_item_s*, const PARAM*>;   // row -> its object
  using RememberedIndex = PairTable<const PARAM*, RING_node_s*>;   // object -> its ring node
  std::array<RowIndex, UI_ONT_kViews> rows_;
  std::array<ObjectOfRow, UI_ONT_kViews> object_of_row_;
  std::array<RememberedIndex, UI_ONT_kViews> remembered_selected_;
  std::array<RememberedIndex, UI_ONT_kViews> remembered_expanded_;
  std::array<std::vector<NAV_column*>, UI_ONT_kViews> columns_;
  std::array<std::unique_ptr<std::vector<std::uint32_t>>, UI_ONT_kViews> non_operations_;
  std::array<std::vector<Cell>, UI_ONT_kViews> cell_plans_;
  std::array<bool, UI_ONT_kViews> cell_plan_valid_{};
  // Entry 49 as the create dialog registered it, while its hook is taken off.
  UI_ONT_callback_fn saved_selection_hook_ = nullptr;
  void* saved_selection_data_ = nullptr;
  bool selection_hook_off_ = false;
};

class UI_ONT_appFactory {
 public:
  // The navigator of a setup: created, initialised, its trees and columns made.
  static UI_ONT_app* create(SETUP* setup);
};

}  // namespace ZQS
