// The sub-operation tree root of teach mode.
#pragma once

#include "toolpath/CamUI_SubopTreeRoot.hpp"

namespace ZQS::CamUI {

extern int TeachmodeSubopTreeRootClassId;

class TeachmodeSubopTreeRoot : public SubopTreeRoot {
 public:
  SubopSelectionExtensionType GetSelectionExtensionType() const override;

 private:
  friend struct TeachmodeSubopTreeRootFactory;
};

struct TeachmodeSubopTreeRootFactory {
  // A root over the container (null for none) that takes over the kinds
  // list of the moves that may be created.
  static TeachmodeSubopTreeRoot* Create(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds);
};

}  // namespace ZQS::CamUI
