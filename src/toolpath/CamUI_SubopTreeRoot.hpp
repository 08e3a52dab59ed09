// The root of a sub-operation tree: the UI object of the tree's top item,
// which also answers the tree-wide questions (ISubopTree). It owns the list
// of sub-operation kinds that may be created and the tree's processor, and
// refers to the builder library's root container of the operation's
// sub-operations. The editors make one of the concrete roots
// (GMCSubopTreeRoot, TeachmodeSubopTreeRoot, ToolPathEditor); no object of
// this class itself is made.
#pragma once

#include "toolpath/CamUI_ISubopTree.hpp"
#include "toolpath/CamUI_Subop.hpp"

namespace ZQS::Cam {
class SubopList;
}  // namespace ZQS::Cam

namespace ZQS::CamUI {

class SubopProc;
class ToolDisplay;
struct SubopMoveDialog;

extern int SubopTreeRootClassId;

class SubopTreeRoot : public Subop, public ISubopTree {
 public:
  static ZQS::OM::AttributeId m_availableSubopListAttId, m_processorAttId, m_rootObjectAttId;

  // Stores the root container (logged for undo).
  void SetRootObject(CamBuilder::SubopRootContainer* container);

  // Destroying a root frees what it owns first (the three roots share this).
  void cascade_destroy() override;

  // Column titles and widths.
  static constexpr int kNameWidth = 250;
  static constexpr int kFeedWidth = 80;

  // ISubopTreeItem: the root's row shows its name without a state image;
  // its kinds list is the tree's; pasting appends under it.
  void OnInsertIntoTree(TL_tree_list* list, TL_item_s* item) override;
  void GetName(char* buffer) const override;
  CAM_items_list_s* GetAvailableSubopList(TL_tree_list* list, TL_item_s* item) const override;
  // Appends the root container's waiting sub-operations (copies when it
  // asks for them) and their items under `item`, and selects the last;
  // answers 0.
  int PasteSubop(TL_tree_list* list, TL_item_s* item, bool flag) override;

  // ISubopTree.
  void CreateColumns(TL_tree_list* list) const override;
  bool ShowHeader() const override { return true; }
  bool ShowColumns() const override { return true; }
  bool ShowToolTips() const override { return false; }
  bool ShowLinesAtRoot() const override { return true; }
  bool AllowMultipleSelection() const override { return true; }
  bool SortRootNodes() const override { return false; }
  const char* ShortName() const override;
  const char* LongName() const override;
  const char* Identifier() const override;
  void OnTreeUpdate() override;
  ZQS::OM::MethodicObject* GetProcessor() const override;
  SubopSelectType GetSelectionType() const override { return kSelectSubops; }
  SubopAnimateType GetAnimationType() const override;
  SubopDisplayType GetDisplayType() const override { return kDisplayPaths; }
  CamBuilder::SubopRootContainer* GetRootObject() const override;
  // Deletes the first row and inserts the same node again, expanded.
  void RebuildTree(TL_tree_list* list) override;
  bool IsAppendSelectionEnabled() const override { return false; }

  // Checks an owner makes before deleting or editing several moves; the
  // tool-path editor has its own.
  virtual bool AllowDeleteSubops(Cam::SubopList* subops) const;
  virtual bool AllowDeleteItems(int count) const;
  virtual bool AllowMassEdit(Cam::SubopList* subops) const;
  virtual bool EditSubops(TL_tree_list* list, Cam::SubopList* subops) const;
  // Column 1 of the sub-operation's row gets its feed text when it has a
  // feed; answers true.
  virtual bool UpdateColumn(TL_tree_list* list, int column, Cam::ISubop* subop) const;

 protected:
  void SetProcessor(SubopProc* processor);
  // What the concrete roots share: the root container's name, whether it
  // holds sub-operations, and its sub-operations listed as moves.
  void ContainerName(char* buffer) const;
  bool ContainerHasSubops() const;
  void ListMoves(TL_tree_list* list, TL_item_s* item);
  // Creating moves at the end of the root container: the paths prepared
  // for appending, the create dialog run as `how` says, the new items
  // appended under the tree's first item and the last selected. A
  // processor that is none raises "Bad Subop Processor Interface" from
  // `source_file`. Answers the dialog's answer (0 without a container).
  int CreateAtEnd(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool, const SubopMoveDialog& how,
                  const char* source_file);

  // Makes a root of the class through the object factory and runs its
  // creation step; the three roots' factories.
  static SubopTreeRoot* CreateRoot(int class_id, CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds);

 private:
  // The creation step of the three roots: takes over the kinds list, stores
  // the container, loads the colour options of its operation and makes the
  // processor for that operation.
  void InitCreate(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds);
  // Frees the kinds list (its array, then the list) and deletes the
  // processor, emptying both attributes.
  void implement_destroy();
};

// The waiting entry of the container's paste list as it is to be pasted:
// the container's copy of it when pasting needs copies.
Cam::ISubop* SubopPasteEntry(CamBuilder::SubopRootContainer& container, int index);

}  // namespace ZQS::CamUI
