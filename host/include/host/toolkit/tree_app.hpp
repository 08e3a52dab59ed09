// The tree-list framework's object-model bases: the application behind a
// tree manager and the node behind a row. A library derives its own classes
// from them and overrides the operations the framework calls; each default
// here is what a row or an application does when nothing is overridden.
//
// Order of the calls for what a user does (host/toolkit/tree_gestures.hpp):
// - click on a row: OnNotify(303), OnNotify(304); for every other selected
//   row OnPreSelected/OnSelected(false), then OnPreSelected/OnSelected(true)
//   for the clicked row; OnNotify(305). A ctrl-click changes only the clicked
//   row. A double click is a click followed by the node's OnDefaultAction.
// - expand or collapse: OnNotify(302, row) while the row still has its old
//   state, then (expanding a row whose children were never inserted) the
//   node's OnExpand.
// - context menu of a row: OnNotify(303), the node's GetContextMenu, and
//   when an entry is chosen its OnMenuCommand; then its FreeMenu. The same on
//   the empty area with the application's operations.
// - hover: the node's GetTooltipText.
// - rename: the node's OnBeginLabelEdit, then OnEndLabelEdit with the text.
// - drag: OnNotify(303); IsDragAllowed once per selected row; the target's
//   IsValidDropSite; one row dropped goes to the target node's OnDrop,
//   several to the application's OnDrop.
#pragma once

#include "host/om/object_model.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/treelist.hpp"

// Host class ids of the tree-list framework's bases.
constexpr int OM_CLASS_ZQTL_TREE_LIST_APPLICATION = 130;
constexpr int OM_CLASS_ZQTL_NODE = 131;
constexpr int OM_CLASS_TL_TREE_LIST_APPLICATION = 138;
constexpr int OM_CLASS_TL_TREE_LIST_ITEM = 139;

// Notification codes of OnNotify.
enum TlNotify : int {
  TL_NOTIFY_WINDOW_SHOWN = 100,
  TL_NOTIFY_WINDOW_HIDDEN = 101,
  TL_NOTIFY_WINDOW_ACTIVATED = 102,
  TL_NOTIFY_WINDOW_DEACTIVATED = 103,
  TL_NOTIFY_EXPANDING = 302,        // data: the row, before its expanded bit changes
  TL_NOTIFY_USER_EVENT = 303,       // data: the list; a mouse event in the list
  TL_NOTIFY_SELECTION_BEGIN = 304,  // data: the list
  TL_NOTIFY_SELECTION_END = 305,    // data: the list
};

namespace ZQS {

class TL_tree_list_application : public OM::MethodicObject {};

class ZQTL_tree_list_application : public TL_tree_list_application {
 public:
  virtual void OnCutOrCopy(TL_tree_list* list, bool cut);
  virtual void OnPaste(TL_tree_list* list);
  virtual bool OnNotify(int code, void* data);
  // The menu of the empty area (cell without row); null shows none.
  virtual TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point);
  virtual void OnMenuCommand(TL_tree_list* list, TL_cell_t* cell, int command, void* data);
  virtual void FreeMenu(TL_menu_entry_s* menu);
  // Several rows dropped on a target cell.
  virtual bool OnDrop(TL_tree_list* list, int count, TL_item_s** items, TL_cell_t* target);
  // Drags to and from other windows; refused by default.
  virtual bool OnExtDragStart(TL_tree_list* list, TL_cell_t* cell);
  virtual bool OnExtDragEnter(TL_tree_list* list, TL_cell_t* cell);
  virtual bool OnExtDragOver(TL_tree_list* list, TL_cell_t* cell);
  virtual void OnExtDragLeave(TL_tree_list* list);
  virtual bool OnExtDrop(TL_tree_list* list, TL_cell_t* cell);
  virtual const char* ShortName();
  virtual const char* LongName();
  virtual const char* Identifier();
  virtual const char* Icon();
  virtual void PrintTestData();
  // Deleting the application closes its window: its tree managers go with it.
  void cascade_destroy() override;
};

class TL_tree_list_item : public OM::MethodicObject {};

class ZQTL_node : public TL_tree_list_item {
 public:
  // Whether the row has children to show before they are inserted.
  virtual bool ItemHasChildren();
  virtual void OnInsertIntoTree(TL_tree_list* list, TL_item_s* item);
  // The row is leaving the list; a node that belongs to its row deletes itself.
  virtual void OnRemoveFromTree(TL_tree_list* list, TL_item_s* item);
  virtual void OnInsertColumn(TL_tree_list* list, TL_item_s* item, int column);
  // The row is expanded for the first time: insert its children.
  virtual void OnExpand(TL_tree_list* list, TL_item_s* item);
  virtual void OnStateChange(TL_tree_list* list, TL_item_s* item, unsigned old_state, unsigned new_state);
  virtual void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected);
  // false keeps the row's selection as it is.
  virtual bool OnPreSelected(TL_tree_list* list, TL_cell_t* cell, bool selected);
  // Double click.
  virtual void OnDefaultAction(TL_tree_list* list, TL_cell_t* cell);
  // The handle of a named icon: by default the manager's.
  virtual int GetIcon(TL_tree_list* list, const char* name);
  virtual int GetStateIcon(TL_tree_list* list, int state);
  virtual TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point);
  virtual void OnMenuCommand(TL_tree_list* list, TL_item_s* item, int id, void* client_data);
  // 0 refuses the drag of this row.
  virtual int IsDragAllowed(TL_tree_list* list, TL_cell_t* cell);
  // 0: the target (this node's row) takes no drop from the source.
  virtual int IsValidDropSite(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target);
  // One row dropped on this node's row.
  virtual bool OnDrop(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target);
  virtual TL_menu_entry_s* GetDropMenu(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target);
  virtual void FreeMenu(TL_menu_entry_s* menu);
  // Non-null allows the cell to be edited in place.
  virtual void* OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell);
  // TL_LABEL_EDIT_REFUSED or TL_LABEL_EDIT_DONE.
  virtual int OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text);
  virtual int AskInPlaceEditType(TL_tree_list* list, TL_cell_t* cell);
  virtual void* AskInPlaceData(TL_tree_list* list, TL_cell_t* cell);
  // A new text (persistent memory; the toolkit frees it with SM_free) or null.
  virtual char* GetTooltipText(TL_tree_list* list, TL_cell_t* cell);
  virtual void* GetBalloonTipData(TL_tree_list* list, TL_cell_t* cell);
  // The bitmap name of a state image as a new text (persistent memory; the
  // toolkit frees it with SM_free); empty for none.
  virtual char* GetStateIconName(int state);
  virtual TL_menu_entry_s* GetShortCutMenu(TL_tree_list* list, TL_cell_t* cell);
  virtual void OnDisplayPreviewImage(TL_tree_list* list, TL_cell_t* cell);
  virtual void PrintTestData();
  virtual const char* ask_journal_class_name();
  // A node deleted while it still holds a row leaves the row without node.
  void cascade_destroy() override;

  // The row that holds the node (set by the toolkit), null when none.
  TL_item_s* HostRow() const { return host_row_; }

 private:
  friend struct NodeAccess;
  TL_item_s* host_row_ = nullptr;
};

}  // namespace ZQS
