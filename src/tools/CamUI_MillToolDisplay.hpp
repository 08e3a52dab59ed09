// The tool display of milling and drilling tools: the outline from the
// tool's milling profile, drawn at the position corrected by the tool offset
// turned onto the tool axis.
#pragma once

#include "tools/CamUI_ToolDisplay.hpp"

namespace ZQS::CamUI {

class MillToolDisplay : public ToolDisplay {
 public:
  static int ThisClassId;
  friend class MillToolDisplayFactory;

  void InitCreate(ZQS::PARAM* cutter, int mode) { ToolDisplay::InitCreate(cutter, mode); }
  void InitCreate(TOOL_s* record, int mode) { ToolDisplay::InitCreate(record, mode); }

 protected:
  void CreateToolDisplayObjects() override;
  void CreateToolShape() override;
  ZQS::Math::Point3 GetCorrectedPosition() const override;

 private:
  // The tool data of a display made from a legacy record.
  void GetToolDataFromTool(int* ints, double* reals) const;
};

}  // namespace ZQS::CamUI
