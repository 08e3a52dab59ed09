/*
 * Builds what is shown of a turning tool: first the companion objects, then the insert's outline,
 * which is kept in the display data and also set as the display's tool. The order matters, because
 * CreateToolShape reads the insert_display value that CreateToolDisplayObjects puts into the
 * display parameters.
 */
#include "tools/CamUI_TurnToolDisplay.hpp"

#include <algorithm>
#include <iterator>

#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/pool.hpp"
#include "tools/ui_cutter.hpp"

namespace ZQS::CamUI {

int TurnToolDisplay::ThisClassId = 0;

namespace {

constexpr int kToolDataSlots = 15;
constexpr int kDrillType = 2;
constexpr int kGroovingType = 4;
constexpr int kFormType = 9;
constexpr int kInsertTypes[] = {3, 4, 5, 9};
constexpr int kTrackingSide = 1132;  // 0 left, 2 right

int tracking_side(const ZQS::PARAM* tool) { return CUTTER_turn_is_left_tracking_point(tool) ? 0 : 2; }

}  // namespace

void TurnToolDisplay::CreateToolDisplayObjects() {
  Cleanup();
  ZQS::PARAM* tool = GetCutter();
  int ints[kToolDataSlots] = {};
  double reals[kToolDataSlots] = {};
  if (tool)
    CUTTER_ask_tool_data(tool, ints, reals);
  else
    ints[0] = 3;  // a legacy record is not read
  const int type = CUTTER_ask_type(tool);
  // The side is renewed before the companion objects are made from the tool, and only where the
  // tool already defines the attribute.
  if (tool && type == kGroovingType && tool->defines(kTrackingSide)) tool->set_int(kTrackingSide, tracking_side(tool));
  CUTTER_display_param_t* param = CreateCompanionObjects(tool, ints, reals, false, CUTTER_has_holder(tool));
  if (type == kGroovingType) {
    const int side = tool->defines(kTrackingSide) ? tool->ask_int(kTrackingSide) : tracking_side(tool);
    // Subtype 3 gives 1 whatever the side; for other subtypes side 2 gives 3 and side 0 gives 1.
    param->insert_display = CUTTER_ask_subtype(tool) == 3 ? 1 : (side == 2 ? 3 : 1);
  } else if (type == kFormType) {
    param->insert_display = 0;
  }
  SetColor(CP_ask_visualize_turning_insert_display_());
  TLDSP_display_data_s* data = GetToolDspData();
  if (!data->outline) CreateToolShape();
  if (tool) SetTool(data->outline);
}

void TurnToolDisplay::CreateToolShape() {
  TLDSP_display_data_s* data = GetToolDspData();
  ZQS::PARAM* tool = GetCutter();
  if (!data || !tool) return;
  const int type = CUTTER_ask_type(tool);
  if (type == kDrillType) {
    data->outline = CUTTER_create_turn_shape(tool, GetPool(), -1, 1, 0);
    return;
  }
  // Types outside the list leave the outline as it was.
  if (std::find(std::begin(kInsertTypes), std::end(kInsertTypes), type) == std::end(kInsertTypes)) return;
  const CUTTER_display_param_t* param = GetToolDspParam();
  data->outline = CUTTER_create_turn_shape(tool, GetPool(), param ? param->insert_display : 0, 1,
                                           CUTTER_ask_turn_shape_value(tool));
}

ZQS::Math::Point3 TurnToolDisplay::GetCorrectedPosition() const {
  const ZQS::Math::Point3 p = GetPosition();
  const ZQS::Math::Vector3 offset = GetToolOffset();
  // With x at 10 and an x offset of 4, the tool is drawn at 6.
  return {p.x - offset.x, p.y - offset.y, p.z - offset.z};
}

}  // namespace ZQS::CamUI
