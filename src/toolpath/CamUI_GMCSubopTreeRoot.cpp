#include "toolpath/CamUI_GMCSubopTreeRoot.hpp"

#include "toolpath/CamUI_MoveSubop.hpp"

#include "host/cam/subop_editor.hpp"

namespace ZQS::CamUI {

ISubopTree::SubopSelectionExtensionType GMCSubopTreeRoot::GetSelectionExtensionType() const {
  return kNoSelectionExtension;
}

// Without a root container anything may be inserted; with one, what its
// list of insertable kinds offers.
bool GMCSubopTreeRoot::AllowInsert() const {
  CamBuilder::SubopRootContainer* container = GetRootObject();
  return !container || !container->InsertableKinds().empty();
}

int GMCSubopTreeRoot::CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) {
  return CreateAtEnd(list, item, tool, kCreateMoveSubopDialog, __FILE__);
}

GMCSubopTreeRoot* GMCSubopTreeRootFactory::Create(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds) {
  return static_cast<GMCSubopTreeRoot*>(GMCSubopTreeRoot::CreateRoot(GMCSubopTreeRootClassId, container, kinds));
}

}  // namespace ZQS::CamUI
