// The sub-operation UI object of a folder: a sub-operation of a tree that
// contains further sub-operations.
#pragma once

#include "toolpath/CamUI_Subop.hpp"

namespace ZQS::CamUI {

extern int SubopContainerClassId;

class SubopContainer : public Subop {
 public:
  static ZQS::OM::AttributeId m_firstSubopUiAttId, m_lastSubopUiAttId;

  // Store the UI objects of the folder's first and last children, as the
  // object-model objects they are (logged for undo).
  void SetFirstSubopUi(ISubopTreeItem* item);
  void SetLastSubopUi(ISubopTreeItem* item);

 private:
  friend struct SubopContainerFactory;
};

struct SubopContainerFactory {
  // A folder item presenting the sub-operation (null for none).
  static SubopContainer* Create(Cam::ISubop* subop);
};

}  // namespace ZQS::CamUI
