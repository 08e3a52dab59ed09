// The tool display of turning tools: the insert's outline, drawn at the
// position minus the tool offset, in the customer default's insert colour.
#pragma once

#include "tools/CamUI_ToolDisplay.hpp"

namespace ZQS::CamUI {

class TurnToolDisplay : public ToolDisplay {
 public:
  static int ThisClassId;
  friend class TurnToolDisplayFactory;

  void InitCreate(ZQS::PARAM* cutter, int mode) { ToolDisplay::InitCreate(cutter, mode); }
  void InitCreate(TOOL_s* record, int mode) { ToolDisplay::InitCreate(record, mode); }

 protected:
  void CreateToolDisplayObjects() override;
  void CreateToolShape() override;
  ZQS::Math::Point3 GetCorrectedPosition() const override;
};

}  // namespace ZQS::CamUI
