/*
 * Builds the shapes that stand for a milling tool and works out where they are drawn. Creation
 * clears the old objects, collects tool data from the cutter or else from the legacy record, makes
 * the companion objects and then adds an outline if there is none yet. The drawing position is the
 * tool position less the tool offset, turned to follow the tool axis.
 */
#include "tools/CamUI_MillToolDisplay.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/feeds.hpp"
#include "host/pool.hpp"
#include "tools/ui_cutter.hpp"

namespace ZQS::CamUI {

int MillToolDisplay::ThisClassId = 0;

namespace {

constexpr double kTolerance = 1e-10;
constexpr int kInspectionPathType = 1900;
constexpr int kToolDataSlots = 15;
constexpr int kOutlinedTypes[] = {1, 2, 6, 7, 8, 15};

bool within(const ZQS::Math::Vector3& a, double x, double y, double z) {
  return ZQS::Math::Vector3{a.x - x, a.y - y, a.z - z}.IsNullWithin(kTolerance);
}

}  // namespace

// Both arrays need room for kToolDataSlots elements. Without a record they stay as passed in, so
// the caller's zeros stand; otherwise slots not set here hold TOOL_kUnset.
void MillToolDisplay::GetToolDataFromTool(int* ints, double* reals) const {
  const TOOL_s* record = GetTool();
  if (!record) return;
  std::fill(ints, ints + kToolDataSlots, static_cast<int>(TOOL_kUnset));
  std::fill(reals, reals + kToolDataSlots, TOOL_kUnset);
  ints[0] = 1;
  ints[1] = 1;
  reals[0] = record->reals[0];
  reals[2] = record->reals[2];
  reals[4] = record->reals[2];
}

void MillToolDisplay::CreateToolDisplayObjects() {
  Cleanup();
  ZQS::PARAM* tool = GetCutter();
  int ints[kToolDataSlots] = {};
  double reals[kToolDataSlots] = {};
  if (tool)
    CUTTER_ask_tool_data(tool, ints, reals);
  else
    GetToolDataFromTool(ints, reals);
  const bool has_holder = tool ? CUTTER_has_holder(tool) : (GetTool() && GetTool()->holder[0] != '\0');
  CreateCompanionObjects(tool, ints, reals, true, has_holder);
  TLDSP_display_data_s* data = GetToolDspData();
  if (!data->outline) CreateToolShape();
  if (tool) SetTool(data->outline);
}

void MillToolDisplay::CreateToolShape() {
  TLDSP_display_data_s* data = GetToolDspData();
  ZQS::PARAM* tool = GetCutter();
  if (!data || !tool) return;
  const int type = CUTTER_ask_type(tool);
  // Other cutter types leave the outline as it was, and CreateToolDisplayObjects then passes a
  // null outline on to SetTool.
  if (std::find(std::begin(kOutlinedTypes), std::end(kOutlinedTypes), type) == std::end(kOutlinedTypes)) return;
  data->outline = CUTTER_create_mill_tool_shape(tool, GetPool());
}

ZQS::Math::Point3 MillToolDisplay::GetCorrectedPosition() const {
  const ZQS::Math::Point3 p = GetPosition();
  const ZQS::Math::Vector3 offset = GetToolOffset();
  if (offset.IsNullWithin(kTolerance)) return p;
  const ZQS::Math::Vector3 axis = GetToolAxis();
  const ZQS::Math::Point3 minus{p.x - offset.x, p.y - offset.y, p.z - offset.z};
  if (ZQS::PARAM* operation = GetOperation(); operation && OPR_ask_type(operation) == kInspectionPathType)
    return minus;
  if (within(axis, 0, 0, 1)) return minus;
  // Opposite to (0,0,1) the cross product below is the zero vector and gives no rotation axis, so
  // this case must come first.
  if (within(axis, 0, 0, -1)) return {p.x + offset.x, p.y + offset.y, p.z + offset.z};
  // Turn the offset with the rotation that carries (0,0,1) onto the tool axis.
  const double about[3] = {-axis.y, axis.x, 0.0};  // (0,0,1) x axis
  double matrix[9];
  // The clamp keeps rounding such as 1.0000000001 from making acos return NaN. For axis (1,0,0),
  // about is (0,1,0) and the angle 90 degrees, so offset (0,0,5) becomes (5,0,0).
  MTX3_rot_about_axis(about, std::acos(std::clamp(axis.z, -1.0, 1.0)), matrix);
  const double r[3] = {matrix[0] * offset.x + matrix[1] * offset.y + matrix[2] * offset.z,
                       matrix[3] * offset.x + matrix[4] * offset.y + matrix[5] * offset.z,
                       matrix[6] * offset.x + matrix[7] * offset.y + matrix[8] * offset.z};
  return {p.x - r[0], p.y - r[1], p.z - r[2]};
}

}  // namespace ZQS::CamUI
