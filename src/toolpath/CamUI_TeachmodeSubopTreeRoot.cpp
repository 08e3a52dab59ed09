#include "toolpath/CamUI_TeachmodeSubopTreeRoot.hpp"

#include "toolpath/CamUI_MoveSubop.hpp"

namespace ZQS::CamUI {

ISubopTree::SubopSelectionExtensionType TeachmodeSubopTreeRoot::GetSelectionExtensionType() const {
  return kNoSelectionExtension;
}

int TeachmodeSubopTreeRoot::CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) {
  return CreateAtEnd(list, item, tool, kCreateTeachmodeSubopDialog, __FILE__);
}

TeachmodeSubopTreeRoot* TeachmodeSubopTreeRootFactory::Create(CamBuilder::SubopRootContainer* container,
                                                              CAM_items_list_s* kinds) {
  return static_cast<TeachmodeSubopTreeRoot*>(
      TeachmodeSubopTreeRoot::CreateRoot(TeachmodeSubopTreeRootClassId, container, kinds));
}

}  // namespace ZQS::CamUI
