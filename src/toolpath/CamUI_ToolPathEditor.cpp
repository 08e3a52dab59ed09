#include "toolpath/CamUI_ToolPathEditor.hpp"

namespace ZQS::CamUI {

ISubopTree::SubopSelectionExtensionType ToolPathEditor::GetSelectionExtensionType() const {
  return kToolPathSelectionExtension;
}

ToolPathEditor* ToolPathEditorFactory::Create(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds) {
  return static_cast<ToolPathEditor*>(ToolPathEditor::CreateRoot(ToolPathEditorClassId, container, kinds));
}

}  // namespace ZQS::CamUI
