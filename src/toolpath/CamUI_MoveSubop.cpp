#include "toolpath/CamUI_MoveSubop.hpp"

#include "toolpath/CamUI_SubopFactory.hpp"

namespace ZQS::CamUI {

MoveSubop* MoveSubopFactory::Create(Cam::ISubop* subop) {
  MoveSubop* move = CreateSchemaObject<MoveSubop>(MoveSubopClassId);
  move->InitCreate(subop);
  return move;
}

}  // namespace ZQS::CamUI
