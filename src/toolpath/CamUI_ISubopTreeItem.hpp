// What one node of a sub-operation tree does: the interface through which
// the tree-list node (SubopTreeItem) hands every event of the host's tree
// list to the sub-operation UI object it shows, and through which the
// editors of other libraries act on that object. Every operation has a
// default that does nothing and answers false, 0, null or an empty text, so
// an implementation overrides only what it needs.
#pragma once

#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/treelist.hpp"

struct CAM_items_list_s;

namespace ZQS::Cam {
class ISubop;
class SubopList;
}  // namespace ZQS::Cam

namespace ZQS::CamUI {

class ToolDisplay;

class ISubopTreeItem {
 public:
  // Size of the buffers GetName and GetIconName write, with the terminator.
  static constexpr int kNameBufferSize = 134;

  virtual bool ItemHasChildren();
  virtual void OnInsertIntoTree(TL_tree_list* list, TL_item_s* item);
  virtual void OnRemoveFromTree(TL_tree_list* list, TL_item_s* item);
  virtual void OnInsertColumn(TL_tree_list* list, TL_item_s* item, long column);
  virtual void OnExpand(TL_tree_list* list, TL_item_s* item);
  virtual void OnStateChange(TL_tree_list* list, TL_item_s* item, int state);
  virtual void OnPreSelected(TL_tree_list* list, TL_cell_t cell, bool selected);
  virtual void* GetIcon(TL_tree_list* list, const char* name);
  virtual void* GetStateIcon(TL_tree_list* list, int state);
  virtual int IsDragAllowed(TL_tree_list* list, TL_cell_t cell);
  virtual int IsValidDropSite(TL_tree_list* list, TL_cell_t source, TL_cell_t target);
  virtual void OnDrop(TL_tree_list* list, TL_cell_t source, TL_cell_t target, int action, int key, void* data);
  virtual TL_menu_entry_s* GetDropMenu(TL_tree_list* list, TL_cell_t source, TL_cell_t target, TL_point_s point);
  virtual void FreeMenu(TL_menu_entry_s* menu);
  virtual char* OnBeginLabelEdit(TL_tree_list* list, TL_cell_t cell);
  virtual char* OnEndLabelEdit(TL_tree_list* list, TL_cell_t cell, const char* text);
  virtual char* GetTooltipText(TL_tree_list* list, TL_cell_t cell);
  virtual char* GetText(long column);
  virtual char* GetStateIconName(int state);
  virtual bool AllowInsert() const;
  virtual bool NeedToRebuildTree() const;
  virtual bool AllowEdit() const;
  virtual bool AllowDelete() const;
  virtual bool AllowMove() const;
  // Write at most kNameBufferSize characters with the terminator.
  virtual void GetName(char* buffer) const;
  virtual void GetIconName(char* buffer) const;
  virtual CAM_items_list_s* GetAvailableSubopList(TL_tree_list* list, TL_item_s* item) const;
  virtual int CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool);
  virtual int EditSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool);
  virtual int DeleteSubop(TL_tree_list* list, TL_item_s* item);
  virtual int CutSubop(TL_tree_list* list, TL_item_s* item, Cam::SubopList* subops);
  virtual int CopySubop(TL_tree_list* list, TL_item_s* item, Cam::SubopList* subops);
  virtual int PasteSubop(TL_tree_list* list, TL_item_s* item, bool flag);
  virtual Cam::ISubop* GetSubop() const;
  virtual void UpdateState(TL_tree_list* list, TL_item_s* item);

 protected:
  ISubopTreeItem() = default;
  ISubopTreeItem(const ISubopTreeItem&) = default;
  ISubopTreeItem& operator=(const ISubopTreeItem&) = default;
  virtual ~ISubopTreeItem();
};

}  // namespace ZQS::CamUI
