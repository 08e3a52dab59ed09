// The sub-operation UI object of one move of a sub-operation tree.
#pragma once

#include "toolpath/CamUI_Subop.hpp"

namespace ZQS::CamUI {

extern int MoveSubopClassId;

class MoveSubop : public Subop {
 public:
  static ZQS::OM::AttributeId m_moveTypeAttId, m_isNeedToRebuildTreeAttId;

 private:
  friend struct MoveSubopFactory;
};

struct MoveSubopFactory {
  // A move item presenting the sub-operation (null for none).
  static MoveSubop* Create(Cam::ISubop* subop);
};

}  // namespace ZQS::CamUI
