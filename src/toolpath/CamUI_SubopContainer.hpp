// The sub-operation UI object of a folder: a sub-operation of a tree that
// contains further sub-operations.
#pragma once

#include "toolpath/CamUI_Subop.hpp"

namespace ZQS::Cam {
class ISubopContainer;
}  // namespace ZQS::Cam

namespace ZQS::CamUI {

extern int SubopContainerClassId;

class SubopContainer : public Subop {
 public:
  static ZQS::OM::AttributeId m_firstSubopUiAttId, m_lastSubopUiAttId;

  // Store the UI objects of the folder's first and last children, as the
  // object-model objects they are (logged for undo).
  void SetFirstSubopUi(ISubopTreeItem* item);
  void SetLastSubopUi(ISubopTreeItem* item);

  bool ItemHasChildren() override { return true; }
  // The name into column 0 and the folder icon, closed and open.
  void OnInsertIntoTree(TL_tree_list* list, TL_item_s* item) override;
  // The folder's UI object goes with its item.
  void OnRemoveFromTree(TL_tree_list* list, TL_item_s* item) override;
  void OnExpand(TL_tree_list* list, TL_item_s* item) override;
  bool AllowDelete() const override { return true; }
  void GetName(char* buffer) const override;
  void GetIconName(char* buffer) const override;
  // Takes the folder out of its parent's container, deletes its item and
  // destroys it; answers what the parent still holds (0 and nothing
  // changed when the parent is no sub-operation container).
  int DeleteSubop(TL_tree_list* list, TL_item_s* item) override;

  // Lists the container's sub-operations under the item: a folder for each
  // that holds others (its item then expanded or collapsed by
  // `folder_code`), a move for each plain one until the first folder; the
  // plain ones after a folder are bound to the item made last.
  static void ListChildren(TL_tree_list* list, TL_item_s* item, Cam::ISubopContainer* container, int folder_code);

 private:
  friend struct SubopContainerFactory;
};

struct SubopContainerFactory {
  // A folder item presenting the sub-operation (null for none).
  static SubopContainer* Create(Cam::ISubop* subop);
};

}  // namespace ZQS::CamUI
