// Drive geometry of the curve/point drive method: the "Curve/Point
// Selection" dialog that adds curves, edges, chains and points to the drive
// method's list, the "Edit Curves/Points" dialog that steps through the
// list and edits each item's drive data, and the check both run at their end.
#pragma once

#include <array>
#include <vector>

#include "host/geom/part.hpp"

namespace ZQS {
class DPMCV;
}
struct RING_node_s;
struct CMEM_pool_s;

// Answers of the dialogs.
inline constexpr int UI_CURVE_ANSWER_OK = -2;
inline constexpr int UI_CURVE_ANSWER_BACK = -3;
inline constexpr int UI_CURVE_ANSWER_CANCEL = -4;
inline constexpr int UI_CURVE_ANSWER_RESELECTED = 8;

// Geometry types of the selection dialog.
enum UI_CURVE_geometry_type_t : int { UI_CURVE_TYPE_CURVE = 0, UI_CURVE_TYPE_CHAIN = 1, UI_CURVE_TYPE_POINT = 2 };
// Item kinds of the drive list.
inline constexpr int UI_CURVE_ITEM_POINT = 0;
inline constexpr int UI_CURVE_ITEM_CURVE = 1;
inline constexpr int UI_CURVE_ITEM_CORE_CURVE = 5;  // a curve as the CAM core delivers it

// The working record of both dialogs.
struct UI_CURVE_data_s {
  int geometry_type = UI_CURVE_TYPE_CURVE;
  int custom_feed_on = 0;
  double feed = 10.0;
  int feed_unit = 1;  // 0 none, 1 per minute, 2 per revolution
  int local_lift = 0;
  int carried_flag = 0;
  ZQS::DPMCV* method = nullptr;
  RING_node_s* current = nullptr;  // the item being edited
  int mode = 0;                    // the drive method's mode; 1 allows a single point
};

// The dialogs: -2 OK, -3 Back, -4 Cancel; the edit dialog also 8 after
// Reselect All (and the answer of the last step when its list ran empty).
int UI_CURVE_select_curve(ZQS::DPMCV* method);
int UI_CURVE_edit_curve(ZQS::DPMCV* method);

// Which end of the curve a pick was nearer, seen in the view: 1 the end, 0 the start.
int UI_CURVE_direction_by_pick(tag_t curve, const double pick[3]);
// Highlights the curve and draws an arrow at its start along the tangent
// (direction 0) or at its end against it (1); erasing takes the same arrow
// away and unhighlights.
void UI_CURVE_show_direction(tag_t entity, int direction);
void UI_CURVE_erase_direction(tag_t entity, int direction);
// Writes the record's custom feed, Local Lift at End and carried flag into
// the item's drive data, made in the pool when the item has none.
void UI_CURVE_store_item_data(RING_node_s* item, const UI_CURVE_data_s& record, CMEM_pool_s* pool);
// Warns about drive points the tool path would skip (see the dialogs' end).
void UI_CURVE_check_drive_points(UI_CURVE_data_s* record);

// The directions of a chain's curves from their end points (start, end),
// curves meeting within `tolerance`: the first curve's by the second, each
// later one's by the end the chain has reached.
std::vector<int> UI_CURVE_chain_directions(const std::vector<std::array<double, 6>>& ends, double tolerance);

// The longest name the Curve Name field takes; a longer one is cut to it.
inline constexpr std::size_t UI_CURVE_kMaxNameLength = 248;
