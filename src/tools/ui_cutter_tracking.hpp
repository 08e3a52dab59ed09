// The tracking-point editor of turning tools in the tool dialog (items 8086
// "Tracking", 8087 "Tracking Groove", 8088 "Tracking Form"): the list of the
// tool's tracking points (its tag list 1060) with the fields of the selected
// one, and Add, Modify and Delete that change the tool's points at once.
#pragma once

#include "framework/ui_cstd.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include <cstdint>

#include "host/cam/param.hpp"
#include "host/toolkit/items.hpp"

namespace ZQS {
class EASYTL_app;
}

// The point being edited.
struct UI_CUTTER_tracking_point_s {
  int radius_id;        // 0-based insert corner or radius (shown from 1)
  int figure;           // figure index 0 (upper left) to 8 (lower right)
  int previous_figure;  // the cell the next P number change adjusts the offsets against
  double angle;
  double radius;
  double x_offset;  // XOFF, in the tool's workspace
  double y_offset;  // YOFF
  int adjust_register;
  int cutcom_register;
  unsigned point;  // the point shown; 0 none
  unsigned char modified;
  unsigned char held;
  char name[33];
};

struct UI_CUTTER_tracking_data_s {
  int count;  // points listed
  ZQS::PARAM* tool;
  ZQS::EASYTL_app* app;
  UI_CUTTER_tracking_point_s* edit;
  unsigned selected;  // the point selected in the list; 0 none
};

// The number of insert corners or radii of a tool (the "Radius ID" choices).
int UI_CUTTER_ask_radius_id_count(const ZQS::PARAM* tool);
// A threading tool with insert shape 1 or a grooving tool of subtype 2:
// its points are named by corner and have no P number, angle or radius.
bool UI_CUTTER_is_corner_tool(const ZQS::PARAM* tool);

void* UI_CUTTER__cre_tracking(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_CUTTER__bld_tracking(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// The tool dialog object goes: the editor's list goes with it, also when
// the dialog ended without its entries being taken down (a run that raised).
void UI_CUTTER_release_tracking_list(UI_CSTD_s* dialog);

extern const UI_PARAM_item_ops_s UI_CUTTER_tracking_ops;  // 8086-8088

// The tool's current tracking point and its own value of attribute 1132 as
// a preview found them, put back when the preview ends, however it ends.
class UI_CUTTER_tracking_preview_guard {
 public:
  explicit UI_CUTTER_tracking_preview_guard(ZQS::PARAM* tool);
  UI_CUTTER_tracking_preview_guard(const UI_CUTTER_tracking_preview_guard&) = delete;
  UI_CUTTER_tracking_preview_guard& operator=(const UI_CUTTER_tracking_preview_guard&) = delete;
  ~UI_CUTTER_tracking_preview_guard();

 private:
  ZQS::PARAM* tool_;
  std::uint32_t point_;
  ZQS::AttributeValue side_;
};
