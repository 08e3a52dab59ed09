// The tracking-point selection item of turning operation dialogs: the
// tracking points of the operation's tool in a check-box list, the main
// point (and, for grooving tools, a secondary one on the other side of the
// insert) that the operation uses (its tag list 1061), the offsets and
// registers of the chosen points, angle and radius for a centre point, and
// for grooving tools with two points the automatic change of tracking
// point. Turning operation dialogs of other libraries dispatch their item
// to these functions.
#pragma once

#include <cstdint>

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

namespace ZQS {
class EASYTL_app;
}

struct UI_TOPR_tps_data_s {
  int radius_index, figure_index;  // only while a default point is made
  int use_angle_radius;
  double angle, radius;                // operation attributes 2764, 2766
  double x_offset, y_offset;           // single-point tools, in WCS terms
  int adjust_register, cutcom_register;
  double left_x, left_y;               // grooving tools: the point on the left side
  int left_adjust, left_cutcom;
  double right_x, right_y;             // and the one on the right side
  int right_adjust, right_cutcom;
  int tree_index, main_name_index, toggle_index, angle_index, radius_index_item;
  int auto_mode_index, auto_distance_index, auto_min_cut_index, auto_cuts_index, display_index;
  int main_option;                     // the main point's place among the defined points
  double profile_distance, profile_min_cut;  // 2738, 2739
  int auto_change_mode;                // 2717: 0 none, 1 by distance, 2 by number
  double activation_distance, min_cut_length;  // 2718, 2719
  int number_of_cuts;                  // 2737
  int defined_count;
  std::uint32_t* defined;              // the tool's tracking points, in list order
  int selected_count;                  // 0, 1 or 2
  std::uint32_t current;               // the point shown as current in the list
  std::uint32_t main, secondary;       // 0 none
  unsigned char two_points;            // grooving tools
  unsigned char radius_naming;         // 0: the points are named by corner
  UI_CSTD_s* dialog;
  ZQS::PARAM* tool;
  MT_dialog_s* loop_owner;             // the toolkit dialog whose event loop a change ends
  int loop_item;
  ZQS::EASYTL_app* tree;
  double workspace[9];
  // The angle/radius toggle and values as loaded: an unchanged pair is not
  // stored again (an unchanged OK writes nothing).
  int loaded_use_angle_radius;
  double loaded_angle, loaded_radius;
};

void* UI_TOPR__cre_tracking_point_selection(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_TOPR__mto_tracking_point_selection(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_TOPR__mfr_tracking_point_selection(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_TOPR__bld_tracking_point_selection(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                          int index);
int UI_TOPR__act_tracking_point_selection(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

// The state images of the list's rows.
enum UI_TOPR_tps_state_t : int { UI_TOPR_TPS_UNCHECKED = 1, UI_TOPR_TPS_SECONDARY = 2, UI_TOPR_TPS_MAIN = 3 };
