#include "toolpath/CamUI_GMCSubopTreeRoot.hpp"

namespace ZQS::CamUI {

ISubopTree::SubopSelectionExtensionType GMCSubopTreeRoot::GetSelectionExtensionType() const {
  return kNoSelectionExtension;
}

GMCSubopTreeRoot* GMCSubopTreeRootFactory::Create(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds) {
  return static_cast<GMCSubopTreeRoot*>(GMCSubopTreeRoot::CreateRoot(GMCSubopTreeRootClassId, container, kinds));
}

}  // namespace ZQS::CamUI
