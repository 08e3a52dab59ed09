// The sub-operation tree root of the tool-path editor; its root container
// is the builder library's tool path. A selection of moves extends to the
// tool path's events.
#pragma once

#include "toolpath/CamUI_SubopTreeRoot.hpp"

namespace ZQS::CamUI {

extern int ToolPathEditorClassId;

class ToolPathEditor : public SubopTreeRoot {
 public:
  SubopSelectionExtensionType GetSelectionExtensionType() const override;

 private:
  friend struct ToolPathEditorFactory;
};

struct ToolPathEditorFactory {
  // A root over the container (null for none) that takes over the kinds
  // list of the moves that may be created.
  static ToolPathEditor* Create(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds);
};

}  // namespace ZQS::CamUI
