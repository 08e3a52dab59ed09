#include "toolpath/CamUI_TeachmodeSubopTreeRoot.hpp"

namespace ZQS::CamUI {

ISubopTree::SubopSelectionExtensionType TeachmodeSubopTreeRoot::GetSelectionExtensionType() const {
  return kNoSelectionExtension;
}

TeachmodeSubopTreeRoot* TeachmodeSubopTreeRootFactory::Create(CamBuilder::SubopRootContainer* container,
                                                              CAM_items_list_s* kinds) {
  return static_cast<TeachmodeSubopTreeRoot*>(
      TeachmodeSubopTreeRoot::CreateRoot(TeachmodeSubopTreeRootClassId, container, kinds));
}

}  // namespace ZQS::CamUI
