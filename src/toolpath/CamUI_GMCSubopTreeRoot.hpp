// The sub-operation tree root of the generic motion editor.
#pragma once

#include "toolpath/CamUI_SubopTreeRoot.hpp"

namespace ZQS::CamUI {

extern int GMCSubopTreeRootClassId;

class GMCSubopTreeRoot : public SubopTreeRoot {
 public:
  SubopSelectionExtensionType GetSelectionExtensionType() const override;

  // The root container's: whether it holds sub-operations, its name.
  bool ItemHasChildren() override { return ContainerHasSubops(); }
  void GetName(char* buffer) const override { ContainerName(buffer); }
  // The root container's sub-operations as moves, flat, with their feeds.
  void OnExpand(TL_tree_list* list, TL_item_s* item) override { ListMoves(list, item); }
  // Appends the moves the create dialog makes.
  int CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) override;
  bool AllowInsert() const override;

 private:
  friend struct GMCSubopTreeRootFactory;
};

struct GMCSubopTreeRootFactory {
  // A root over the container (null for none) that takes over the kinds
  // list of the moves that may be created.
  static GMCSubopTreeRoot* Create(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds);
};

}  // namespace ZQS::CamUI
