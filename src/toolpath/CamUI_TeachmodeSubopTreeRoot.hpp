// The sub-operation tree root of teach mode.
#pragma once

#include "toolpath/CamUI_SubopTreeRoot.hpp"

namespace ZQS::CamUI {

extern int TeachmodeSubopTreeRootClassId;

class TeachmodeSubopTreeRoot : public SubopTreeRoot {
 public:
  SubopSelectionExtensionType GetSelectionExtensionType() const override;

  // The root container's: whether it holds sub-operations, its name.
  bool ItemHasChildren() override { return ContainerHasSubops(); }
  void GetName(char* buffer) const override { ContainerName(buffer); }
  // The root container's sub-operations as moves, flat, with their feeds.
  void OnExpand(TL_tree_list* list, TL_item_s* item) override { ListMoves(list, item); }
  // Appends the moves the create dialog makes.
  int CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) override;
  bool AllowInsert() const override { return true; }
  // Erases the temporary display, then tells the root container. Errors
  // of the modules 1575000 and 1576600 are shown to the user and end there;
  // others go on.
  void OnTreeUpdate() override;
  static constexpr int kShownErrorModules[] = {1575000, 1576600};
  static constexpr int kErrorModuleSize = 100;

 private:
  friend struct TeachmodeSubopTreeRootFactory;
};

struct TeachmodeSubopTreeRootFactory {
  // A root over the container (null for none) that takes over the kinds
  // list of the moves that may be created.
  static TeachmodeSubopTreeRoot* Create(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds);
};

}  // namespace ZQS::CamUI
