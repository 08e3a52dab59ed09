// The tree-list node of one item of a sub-operation tree: it holds the
// sub-operation UI object the item shows (m_subopUIObject) and hands the
// tree list's events to it. A node whose object is no sub-operation UI
// object is an internal error ("Bad SubopTreeItem Data").
#pragma once

#include "host/toolkit/tree_app.hpp"

struct CAM_items_list_s;

namespace ZQS::Cam {
class ISubop;
class SubopList;
}  // namespace ZQS::Cam

namespace ZQS::CamUI {

class ISubopTreeItem;
class SubopTreeApp;
class ToolDisplay;

extern int SubopTreeItemClassId;

class SubopTreeItem : public ZQS::ZQTL_node {
 public:
  static ZQS::OM::AttributeId m_subopUIObjectAttId;

  // Ids of the item menu's entries.
  static constexpr int kEditId = 100;
  static constexpr int kAddId = 110;
  static constexpr int kDeleteId = 120;
  static constexpr int kCutId = 130;
  static constexpr int kCopyId = 140;
  static constexpr int kPasteId = 150;

  // The UI object the item shows (null when it is none).
  ISubopTreeItem* GetSubopUIObject() const;

  // Handed to the UI object.
  bool ItemHasChildren() override;
  void OnInsertIntoTree(TL_tree_list* list, TL_item_s* item) override;
  // The UI object is told; the node then goes with its row, except the
  // root's node, which the owner keeps (a rebuild inserts it again).
  void OnRemoveFromTree(TL_tree_list* list, TL_item_s* item) override;
  void OnInsertColumn(TL_tree_list* list, TL_item_s* item, int column) override;
  void OnExpand(TL_tree_list* list, TL_item_s* item) override;
  void OnStateChange(TL_tree_list* list, TL_item_s* item, unsigned old_state, unsigned new_state) override;
  bool OnPreSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
  int GetIcon(TL_tree_list* list, const char* name) override;
  int GetStateIcon(TL_tree_list* list, int state) override;
  int IsDragAllowed(TL_tree_list* list, TL_cell_t* cell) override;
  int IsValidDropSite(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) override;
  bool OnDrop(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) override;
  TL_menu_entry_s* GetDropMenu(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) override;
  void FreeMenu(TL_menu_entry_s* menu) override;
  void* OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell) override;
  // The UI object's text, when it gives one, becomes the cell's (done);
  // without one the edit is refused (2).
  int OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) override;
  char* GetTooltipText(TL_tree_list* list, TL_cell_t* cell) override;
  char* GetStateIconName(int state) override;
  bool AllowInsert() const;
  bool NeedToRebuildTree() const;
  bool AllowEdit() const;
  bool AllowDelete() const;
  bool AllowMove() const;
  CAM_items_list_s* GetAvailableSubopList(TL_tree_list* list, TL_item_s* item) const;
  int CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool);
  int EditSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool);
  int DeleteSubop(TL_tree_list* list, TL_item_s* item);
  int CutSubop(TL_tree_list* list, TL_item_s* item, Cam::SubopList* subops);
  int CopySubop(TL_tree_list* list, TL_item_s* item, Cam::SubopList* subops);
  int PasteSubop(TL_tree_list* list, TL_item_s* item, bool flag);
  void UpdateState(TL_tree_list* list, TL_item_s* item);

  // Not handed on: the selection stays the tree list's.
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
  // A double click on an editable item fires the edit button.
  void OnDefaultAction(TL_tree_list* list, TL_cell_t* cell) override;
  // The item menu; the clicked item is selected alone unless it already is.
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  void OnMenuCommand(TL_tree_list* list, TL_item_s* item, int id, void* data) override;

 private:
  friend struct SubopTreeItemFactory;
  // Stores the UI object as the object-model object it is (null when it is
  // none), logged for undo.
  void InitCreate(ISubopTreeItem* item);
  // The UI object, or the internal error.
  ISubopTreeItem& Target() const;
};

struct SubopTreeItemFactory {
  static SubopTreeItem* Create(ISubopTreeItem* item);
};

// The sub-operation tree application of the list; an internal error ("Bad
// Tree App") when the list has another.
SubopTreeApp& SubopTreeAppOfList(TL_tree_list* list);

}  // namespace ZQS::CamUI
