// The wire-EDM point items of the boundary-list dialog (From, Go Home,
// Thread Hole, Retract, Lead In, Lead Out): a toggle saying whether the
// point is used and a "Specify" button that defines it, the point markers
// they draw, and the point sub-dialog with the wire axis.
#pragma once

#include "host/geom/part.hpp"
#include "host/toolkit/selection_menus.hpp"

struct UI_GM_s;
struct UI_CSTD_s;
struct UI_CSTD_custom_item_s;
struct MT_item_s;
struct DLG_cb_data_s;
struct MT_call_data_s;
namespace host {
class DialogSession;
}
using MT_dialog_s = host::DialogSession;
namespace ZQS {
class PARAM;
}

// Point indexes.
enum UI_GM_wedm_point_t : int {
  UI_GM_WEDM_POINT_FROM = 0,
  UI_GM_WEDM_POINT_GO_HOME = 1,
  UI_GM_WEDM_POINT_THREAD = 2,
  UI_GM_WEDM_POINT_RETRACT = 3,
  UI_GM_WEDM_POINT_LEAD_IN = 4,
  UI_GM_WEDM_POINT_LEAD_OUT = 5,
};
inline constexpr int UI_GM_kWedmPoints = 6;

// One point's row of the table: item kind, toggle label, the operation's
// status (int), point (tag) and wire-axis (tag, 0 for none) attributes, the
// marker's text.
struct UI_GM_wedm_point_def_s {
  int kind;
  const char* label;
  int status_attribute;
  int point_attribute;
  int axis_attribute;
  const char* marker_text;
};
// The row of a point index; null outside 0 to 5.
const UI_GM_wedm_point_def_s* UI_GM_wedm_point_def(int index);
// The point index of an item kind 45 to 50; -1 for any other kind.
int UI_GM_wedm_point_of_kind(int kind);

// Item data of kinds 45 to 50.
struct UI_GM_wedm_point_item_s {
  tag_t point;
  tag_t direction;
  unsigned char specified;  // status above 0
  int toggle;               // status 1
  int index;                // point index
  int toggle_index, button_index;
  int label;  // the marker's temporary label (0: none)
  UI_GM_s* gm;
};

// Client record of the point sub-dialog (shared with the wire-EDM area's
// destruction and "Info" callbacks).
struct UI_WEDM_point_dialog_s {
  UI_POINT_frame_s* frame;
  MT_dialog_s* dialog;
  tag_t point;
  tag_t direction;
  int index;
  int axis_type;
  int wire_axis;  // 0 System Defined, 1 User Defined
  const char* cue;
  int label;
};

void* UI_GM__cre_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_wedm_avoid_points(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_GM__act_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// Sensitivity of the Thread Hole, Retract, Lead In and Lead Out items, and
// their marker redrawn while the toggle is on.
void UI_GM_wedm_point_sensitivity(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, UI_GM_s* gm, int index);
// The marker of one point (its text, and a cone head along the direction
// when one is given) under a new temporary label; the previous label goes.
void UI_GM_wedm_show_point_marker(int* label, int index, tag_t point, tag_t direction);
// Deletes a temporary label (not 0) and sets the id to 0.
void UI_GM_delete_temp_label(int* label);
// The close callback of the point toggles: deletes the item's marker.
int UI_GM_delete_point_marker(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
// The point sub-dialog of From, Go Home, Thread Hole and Retract: -2 with
// the point and (User Defined) the direction stored in the record; -3 Back
// and -4 Cancel with the record unchanged.
int UI_GM_wedm_point_dialog(int index, int axis_type, tag_t* point, tag_t* direction);

// The wire-EDM area's callbacks of the sub-dialog: destruction (deletes the
// marker) and "Info" (lists the point and the wire axis). Until registered
// the marker is deleted here and Info lists nothing.
using UI_GM_wedm_point_cb_fn = int (*)(DLG_cb_data_s* cb, void* record, MT_call_data_s* call);
void UI_GM_register_wedm_point_callbacks(UI_GM_wedm_point_cb_fn unmark, UI_GM_wedm_point_cb_fn info);
