// Base of the sub-operation UI objects of a sub-operation tree: an object of
// the object model that presents one of the CAM core's sub-operations
// (m_subop) through ISubopTreeItem. No object of this class itself is made.
#pragma once

#include "host/om/object_model.hpp"
#include "toolpath/CamUI_ISubopTreeItem.hpp"

namespace ZQS::CamUI {

extern int SubopClassId;

class Subop : public ZQS::OM::MethodicObject, public ISubopTreeItem {
 public:
  static ZQS::OM::AttributeId m_subopAttId;

  Subop() = default;
  ~Subop() override = default;
  Subop(const Subop&) = delete;
  Subop& operator=(const Subop&) = delete;

  // Stores the sub-operation as the object-model object it is, null when it
  // is none (logged for undo).
  void SetSubop(Cam::ISubop* subop);

 protected:
  // The creation step of the move and folder items: stores the sub-operation.
  void InitCreate(Cam::ISubop* subop);
};

}  // namespace ZQS::CamUI
