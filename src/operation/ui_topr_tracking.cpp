// The tracking-point selection item of turning operation dialogs.
#include "operation/ui_topr_tracking.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/trackpoint.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper_tool_change.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"
#include "tools/ui_cutter_tracking.hpp"
#include "tools/ui_tool_tracking.hpp"
#include "tools/ui_tool_trackpoints.hpp"

namespace {

using ZQS::PARAM;
using ZQS::TURN_TRACKPOINT;

// The same numbers serve on the tool and on the operation: the tool receives the tracking point's
// values, the operation holds the values stored for this operation.
constexpr int kTpsXOffset = 1035, kTpsYOffset = 1036, kTpsAdjust = 1040, kTpsCutcom = 1041;
constexpr int kTpsPNumber = 1117;
constexpr int kTpsSide = 1132;
constexpr int kTpsAngle = 2764, kTpsAngleStatus = 2765, kTpsRadius = 2766, kTpsRadiusStatus = 2767;
constexpr int kTpsProfileDistance = 2738, kTpsProfileMinCut = 2739;
constexpr int kTpsAutoMode = 2717, kTpsAutoDistance = 2718, kTpsAutoMinCut = 2719, kTpsAutoCuts = 2737;
// An operation type, not an attribute: only operations of this type load, show and store the
// settings for roughing.
constexpr int kTpsAutoChangeOperation = 510;
// Compared with the P number after mapping to WCS terms, not with the number stored in the point.
constexpr int kTpsCentrePNumber = 9;

// The attributes of one side of a grooving insert: P number, X, Y, adjust, cutcom.
struct TpsSlot {
  int p_number, x, y, adjust, cutcom;
};
// The slot helpers tell the sides apart by comparing addresses with kTpsLeft, so a slot must be
// passed on as a pointer to one of these two constants. A copy of kTpsLeft would be taken for the
// right side.
constexpr TpsSlot kTpsLeft{1133, 1134, 1136, 1147, 1151};
constexpr TpsSlot kTpsRight{1138, 1139, 1141, 1149, 1153};

const char* const kTpsStateIcons[] = {"checkbox_unchecked", "checkbox_unchecked", "checkbox_redcheck", "checkred"};

UI_TOPR_tps_data_s* tps_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_TOPR_tps_data_s*>(item ? item->data : nullptr);
}

// Whether a point is on the left side of the insert (the tool's answer while
// the point is its current one).
bool tps_is_left(PARAM* tool, ZQS::Tag point) {
  // Asking about a side must not change the tool for the caller, so the former current point is
  // put back before returning.
  const std::uint32_t was = CUTTER_ask_current_tracking_point(tool);
  CUTTER_set_current_tracking_point(tool, point);
  const bool left = CUTTER_turn_is_left_tracking_point(tool);
  CUTTER_set_current_tracking_point(tool, was);
  return left;
}

// The stored number is turned by the tool's workspace before it becomes a P number, so the number
// shown can differ from the one in the point. A missing point gives 0.
int tps_wcs_p_number(const UI_TOPR_tps_data_s& d, const TURN_TRACKPOINT* p) {
  return p ? UI_TOOL__TP_map_UIF2PNumber(UI_TOOL__TP_map_tool_PNumber2UIF(d.workspace, p->ask_p_number())) : 0;
}

// The item data hold offsets as shown, while points and attributes hold them in the tool's spindle
// terms. Values pass through here on loading and through tps_to_tool on storing; skipping either
// would store turned offsets.
void tps_to_wcs(const UI_TOPR_tps_data_s& d, double x, double y, double* wx, double* wy) {
  const double spindle[2] = {x, y};
  double shown[2];
  TURN_map_toolOffset_s_w(d.workspace, spindle, shown);
  *wx = shown[0];
  *wy = shown[1];
}

void tps_to_tool(const UI_TOPR_tps_data_s& d, double x, double y, double out[2]) {
  const double shown[2] = {x, y};
  TURN_map_toolOffset_w_s(d.workspace, shown, out);
}

// The accessor has to match the attribute's type, and the same helper serves lengths and plain
// reals, so the type is asked each time.
double tps_real(const PARAM& object, int attribute) {
  return object.ask_att_type(attribute) == ZQS::PARAM_ATT_LENGTH ? object.ask_length(attribute)
                                                                 : object.ask_real(attribute);
}
void tps_set_real(PARAM& object, int attribute, double value) {
  if (object.ask_att_type(attribute) == ZQS::PARAM_ATT_LENGTH)
    object.set_length(attribute, value);
  else
    object.set_real(attribute, value);
}
// The attributes of the automatic change belong to the turning libraries'
// operations: an object without them (or a session whose catalogue lacks
// them) neither shows nor stores them.
bool tps_defined(const PARAM& object, int attribute) {
  // The catalogue is asked first, so the object's state is queried only for an attribute the
  // session knows.
  return ZQS::PARAM_find_att_def(attribute) && object.ask_state(attribute) != ZQS::PARAM_STATE_NOT_DEFINED;
}
// A missing attribute reads as 0.0, the integer version as 0, so loading needs no special case for
// operations that lack it.
double tps_read_real(const PARAM& object, int attribute) {
  return tps_defined(object, attribute) ? tps_real(object, attribute) : 0.0;
}
int tps_read_int(const PARAM& object, int attribute) {
  return tps_defined(object, attribute) ? object.ask_int(attribute) : 0;
}
// Writes only where the object has the attribute.
void tps_write_real(PARAM& object, int attribute, double value) {
  if (tps_defined(object, attribute)) tps_set_real(object, attribute, value);
}
void tps_write_int(PARAM& object, int attribute, int value) {
  if (tps_defined(object, attribute)) object.set_int(attribute, value);
}

// The slot rule of grooving tools: a point takes the slot of its side when
// free, else the other one when free (answered as a same-side case); null
// with both taken.
const TpsSlot* tps_slot(bool left, bool& left_free, bool& right_free, bool* same_side) {
  *same_side = false;
  // Two points on the left side trace as follows: the first takes kTpsLeft and clears left_free,
  // the second finds it taken, gets kTpsRight and reports the same side. The caller must therefore
  // keep one pair of flags for all points of a pass, and the order of the points decides who gets
  // its own side.
  if (left ? left_free : right_free) {
    (left ? left_free : right_free) = false;
    return left ? &kTpsLeft : &kTpsRight;
  }
  if (left ? right_free : left_free) {
    (left ? right_free : left_free) = false;
    *same_side = true;
    return left ? &kTpsRight : &kTpsLeft;
  }
  return nullptr;
}

double* tps_slot_x(UI_TOPR_tps_data_s& d, const TpsSlot* s) { return s == &kTpsLeft ? &d.left_x : &d.right_x; }
double* tps_slot_y(UI_TOPR_tps_data_s& d, const TpsSlot* s) { return s == &kTpsLeft ? &d.left_y : &d.right_y; }
int* tps_slot_adjust(UI_TOPR_tps_data_s& d, const TpsSlot* s) {
  return s == &kTpsLeft ? &d.left_adjust : &d.right_adjust;
}
int* tps_slot_cutcom(UI_TOPR_tps_data_s& d, const TpsSlot* s) {
  return s == &kTpsLeft ? &d.left_cutcom : &d.right_cutcom;
}

// The tool takes a point's values, and the item shows the operation's own
// values where it has them, else the point's (offsets in WCS terms).
void tps_load_values(UI_TOPR_tps_data_s& d, const PARAM& operation, const TURN_TRACKPOINT& p, int x, int y,
                     int adjust, int cutcom, double* wx, double* wy, int* shown_adjust, int* shown_cutcom) {
  double offsets[2];
  p.ask_offsets(offsets);
  // The tool is given the point's values even where the operation overrides them; the overrides
  // reach only the shown values below.
  tps_write_real(*d.tool, x, offsets[0]);
  tps_write_real(*d.tool, y, offsets[1]);
  tps_write_int(*d.tool, adjust, p.ask_adjust_register());
  tps_write_int(*d.tool, cutcom, p.ask_cutcom_register());
  // Each value is chosen separately, so an own X may be combined with the point's Y. Both are
  // settled before the mapping because it converts them as a pair.
  const double sx = operation.has_own(x) ? tps_real(operation, x) : offsets[0];
  const double sy = operation.has_own(y) ? tps_real(operation, y) : offsets[1];
  tps_to_wcs(d, sx, sy, wx, wy);
  *shown_adjust = operation.has_own(adjust) ? operation.ask_int(adjust) : p.ask_adjust_register();
  *shown_cutcom = operation.has_own(cutcom) ? operation.ask_int(cutcom) : p.ask_cutcom_register();
}

// A tool without tracking points gets one from its own values.
void tps_make_default_point(UI_TOPR_tps_data_s& d) {
  TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINTFactory::object(d.tool);
  d.radius_index = 0;
  // The figure index is derived from the tool's P number and mapped back for the point, both
  // through the same workspace.
  d.figure_index = UI_TOOL__TP_map_tool_PNumber2UIF(d.workspace, d.tool->ask_int(kTpsPNumber));
  p->set_radius_id(d.radius_index);
  p->set_p_number(UI_TOOL__TP_map_UIF2tool_PNumber(d.workspace, d.figure_index));
  tps_to_wcs(d, d.tool->ask_length(kTpsXOffset), d.tool->ask_length(kTpsYOffset), &d.x_offset, &d.y_offset);
  // The point gets the tool's offsets unmapped; only the item's x_offset and y_offset are in WCS
  // terms.
  const double spindle[2] = {d.tool->ask_length(kTpsXOffset), d.tool->ask_length(kTpsYOffset)};
  p->set_offsets(spindle);
  d.adjust_register = d.tool->ask_int(kTpsAdjust);
  d.cutcom_register = d.tool->ask_int(kTpsCutcom);
  p->set_adjust_register(d.adjust_register);
  p->set_cutcom_register(d.cutcom_register);
  // With radius index 0, P number 3 and adjust register 1 the name is R1_P3_1; the radius counts
  // from one in the name. It is then cut to the permitted name length.
  const std::string name = platform::format("R%d_P%d_%d", d.radius_index + 1, UI_TOOL__TP_map_UIF2PNumber(d.figure_index),
                                        d.adjust_register);
  p->set_name(name.substr(0, UI_TOOL_kTrackpointNameLength));
  const ZQS::Tag tag = p->GetTag();
  // The tool's list and the item's array are both set to this single tag, so after this the first
  // defined point exists for the code that falls back on it.
  d.tool->set_tag_list(TRACKPOINT_LIST_ATT, {tag});
  d.defined = UI_PARAM_NEW_ITEM_DATA(std::uint32_t, d.dialog);
  d.defined[0] = tag;
  d.defined_count = 1;
}

// Ends the loop at the item's first entry. Without an owner, before tps_fill has run or after the
// entries are destroyed, nothing happens.
void tps_end_loop(const UI_TOPR_tps_data_s& d) {
  if (d.loop_owner) mtEndEventLoop(d.loop_owner, d.loop_item);
}

// Side 0 stands for a main point on the left and 2 for any other. Tools with one point keep their
// value. Call it after each change of the main point, since the side follows that point alone.
void tps_set_side(UI_TOPR_tps_data_s& d) {
  if (d.two_points && d.main) d.tool->set_int(kTpsSide, tps_is_left(d.tool, d.main) ? 0 : 2);
}

void tps_row_state(const UI_TOPR_tps_data_s& d, ZQS::Tag point, int state) {
  // Without a list this does nothing, so the chosen points can change before it is made or after
  // it is gone.
  if (d.tree) d.tree->SetState(point, state);
}

// The user clicks a row's check box (value 0 checked, event 5; 1
// unchecked, event 6). A change ends the event loop so that the dialog is
// built again for the new choice.
void tps_checked(ZQS::EASYTL_app*, std::uint32_t key, int value, void* client) {
  auto* d = static_cast<UI_TOPR_tps_data_s*>(client);
  if (!d || key == 0) return;
  if (key == d->main) {  // the main point keeps its check, whatever the click
    tps_row_state(*d, key, UI_TOPR_TPS_MAIN);
    return;
  }
  if (value == 0) {
    // On a grooving tool a check chooses the secondary point, because the main one is picked by
    // name. On other tools it replaces the main point.
    if (d->two_points) {
      // The former row is unchecked first, so at most one row carries the secondary mark.
      if (d->secondary) tps_row_state(*d, d->secondary, UI_TOPR_TPS_UNCHECKED);
      d->secondary = key;
      tps_row_state(*d, key, UI_TOPR_TPS_SECONDARY);
      d->selected_count = 2;
    } else {
      if (d->main) tps_row_state(*d, d->main, UI_TOPR_TPS_UNCHECKED);
      d->main = key;
      tps_row_state(*d, key, UI_TOPR_TPS_MAIN);
      d->selected_count = 1;
      // The tool follows the new main point at once; choosing a secondary point leaves the tool's
      // current point alone.
      CUTTER_set_current_tracking_point(d->tool, key);
      d->current = key;
      if (d->tree) d->tree->SelectRow(key);
    }
  } else {
    tps_row_state(*d, key, UI_TOPR_TPS_UNCHECKED);
    if (key == d->secondary) d->secondary = 0;
    // The main point cannot be unchecked, as handled above, so one selected point remains.
    d->selected_count = 1;
  }
  tps_end_loop(*d);
}

void tps_row_picked(void* client, std::uint32_t key) {
  // Picking a row changes only which point the display button shows; the main and secondary points
  // stay as they are.
  if (auto* d = static_cast<UI_TOPR_tps_data_s*>(client)) d->current = key;
}

// Reason 23: the list is filled as the dialog is set up.
int tps_fill(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_TOPR_tps_data_s*>(client);
  if (!d || !cb || !cb->dialog || !d->tool) return 1;
  // From here on tps_end_loop can act, because the callbacks now have a dialog whose loop they can
  // end.
  d->loop_owner = cb->dialog;
  // Without a chosen main point the first defined one is taken, so the list opens with one row
  // checked whenever the tool has points.
  if (!d->main && d->defined_count > 0) {
    d->main = d->defined[0];
    d->selected_count = 1;
  }
  if (d->main) CUTTER_set_current_tracking_point(d->tool, d->main);
  // A list left from an earlier setup is deleted before the member is overwritten, otherwise it
  // would be lost.
  if (d->tree) d->tree->Delete();
  ZQS::EASYTL_options_s options;
  options.check_boxes = true;
  options.on_check = tps_checked;
  options.owner = cb->dialog;
  options.state_icons.assign(std::begin(kTpsStateIcons), std::end(kTpsStateIcons));
  d->tree = ZQS::EASYTL_appFactory::Create("TRACKING POINT", options, d);
  d->tree->AddColumn(platform::translate("TRACKING POINT").c_str(), 100);
  struct Column {
    const char* title;
    int width;
  };
  // These titles and the cells built per row below must keep the same order and number. The name
  // column added before them is column 0, so cell c goes to column c + 1.
  const Column columns[] = {{d->radius_naming ? "RADIUS ID" : "CORNER ID", 65},
                            {"P NUMBER", 65},
                            {"XOFFSET", 100},
                            {"YOFFSET", 100},
                            {"##02ADJUST", 50},
                            {"CUTCOM", 50},
                            {"ANGLE", 100},
                            {"RADIUS", 100}};
  for (const Column& c : columns) d->tree->AddColumn(platform::translate(c.title).c_str(), c.width);
  d->tree->SetSelectionCallback(tps_row_picked, d);
  // Rows are keyed by the point's tag, which is what the check and selection callbacks receive. A
  // tag that no longer leads to a point gets no row.
  for (int k = 0; k < d->defined_count; ++k) {
    const ZQS::Tag tag = d->defined[k];
    const TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(tag);
    if (!p) continue;
    d->tree->AddRow(tag, p->name().substr(0, UI_TOOL_kTrackpointNameLength).c_str());
    d->tree->SetState(tag, tag == d->main        ? UI_TOPR_TPS_MAIN
                           : tag == d->secondary ? UI_TOPR_TPS_SECONDARY
                                                 : UI_TOPR_TPS_UNCHECKED);
    double offsets[2], x = 0.0, y = 0.0;
    p->ask_offsets(offsets);
    tps_to_wcs(*d, offsets[0], offsets[1], &x, &y);
    // Radius ids are stored from zero and shown from one. The offsets here are the point's own,
    // not the operation's values shown in the entries below the list.
    const std::string cells[] = {platform::format("%d", p->ask_radius_id() + 1),
                                 platform::format("P%d", tps_wcs_p_number(*d, p)),
                                 platform::format("%12.4f", x),
                                 platform::format("%12.4f", y),
                                 platform::format("%d", p->ask_adjust_register()),
                                 platform::format("%d", p->ask_cutcom_register()),
                                 platform::format("%12.4f", p->ask_angle()),
                                 platform::format("%12.4f", p->ask_radius())};
    for (int c = 0; c < 8; ++c) d->tree->SetCellText(tag, c + 1, cells[c].c_str());
  }
  if (d->main) {
    d->tree->SelectRow(d->main);
    d->current = d->main;
  }
  tps_set_side(*d);
  return 1;
}

// Grooving tools: the main point picked by name.
int tps_main_name(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_TOPR_tps_data_s*>(client);
  // The option's position indexes the defined points directly, so a value outside the array is
  // turned away before it is used.
  if (!d || !call || call->int_value < 0 || call->int_value >= d->defined_count) return 0;
  const ZQS::Tag picked = d->defined[call->int_value];
  // Picking the secondary point as main swaps the two: with main A and secondary B, picking B
  // gives main B and secondary A, and two points stay selected. Any other pick just unchecks the
  // former main row.
  if (picked == d->secondary) {
    d->secondary = d->main;
    tps_row_state(*d, d->secondary, UI_TOPR_TPS_SECONDARY);
  } else if (d->main) {
    tps_row_state(*d, d->main, UI_TOPR_TPS_UNCHECKED);
  }
  d->main = picked;
  tps_row_state(*d, picked, UI_TOPR_TPS_MAIN);
  CUTTER_set_current_tracking_point(d->tool, picked);
  // The side is worked out from the main point, so this has to follow the assignment above.
  tps_set_side(*d);
  d->current = picked;
  if (d->tree) d->tree->SelectRow(picked);
  tps_end_loop(*d);
  return 1;
}

int tps_toggle(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_TOPR_tps_data_s*>(client);
  if (!d || !cb || !cb->dialog || !call) return 0;
  const bool on = call->int_value != 0;
  // An index of -1 means the entry was not built. The loop is not ended here, because switching
  // the toggle changes only sensitivity and not which entries exist.
  for (int index : {d->angle_index, d->radius_index_item})
    if (index >= 0) mtChangeItemSensitivity(cb->dialog, index, on);
  if (on && d->angle_index >= 0) mtSetItemFocus(cb->dialog, d->angle_index);
  return 1;
}

int tps_auto_mode(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_TOPR_tps_data_s*>(client);
  if (!d || !cb || !cb->dialog || !call) return 0;
  d->auto_change_mode = call->int_value;
  // Mode 1 shows the distance and minimum cut entries, mode 2 the number of cuts, and mode 0 none
  // of them; the builder sets the same visibility when the entries are made.
  for (int index : {d->auto_distance_index, d->auto_min_cut_index})
    if (index >= 0) mtChangeItemVisibility(cb->dialog, index, d->auto_change_mode == 1);
  if (d->auto_cuts_index >= 0) mtChangeItemVisibility(cb->dialog, d->auto_cuts_index, d->auto_change_mode == 2);
  tps_end_loop(*d);
  return 1;
}

// "Display Tracking Point": the tool shown at the list's current point for a
// moment; the tool's current point and 1132 are put back however it ends.
int tps_display(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_TOPR_tps_data_s*>(client);
  if (!d || !d->tool) return 0;
  // The guard has to be made before the tool is touched, since the current point and the side are
  // both changed below.
  const UI_CUTTER_tracking_preview_guard restore(d->tool);
  // The row last picked is shown even if it is not checked; without one the main point is shown.
  const ZQS::Tag shown = d->current ? d->current : d->main;
  CUTTER_set_current_tracking_point(d->tool, shown);
  // For grooving tools other than subtype 3 the side follows the radius id of the shown point, 0
  // giving side 0 and any other id side 2, whereas tps_set_side asks the tool about the main
  // point.
  if (CUTTER_ask_type(d->tool) == CUTTER_TYPE_GROOVE && CUTTER_ask_subtype(d->tool) != 3) {
    const TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(shown);
    d->tool->set_int(kTpsSide, p && p->ask_radius_id() != 0 ? 2 : 0);
  }
  DSS_REFRSH_refresh_display();
  CUTTER_display(d->tool, 0);
  return 0;
}

// The list goes with the dialog's entries.
int tps_tree_destroyed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_TOPR_tps_data_s*>(client);
  if (d && d->tree) d->tree->Delete();
  // Both pointers are cleared because the item data can still be used: a remaining tree would be
  // deleted again by tps_fill, and a remaining owner would let tps_end_loop reach a dialog that is
  // gone.
  if (d) {
    d->tree = nullptr;
    d->loop_owner = nullptr;
  }
  return 1;
}

// Returns the next free position, so the builders can chain their calls through one running index.
int tps_add_label(MT_item_s* entries, int i, const std::string& text) {
  MT_initialize_item(&entries[i], MT_KIND_LABEL, text.c_str());
  return i + 1;
}

// The id, P number label, text and picture of a point.
int tps_add_point_facts(const UI_TOPR_tps_data_s& d, MT_item_s* entries, int i, ZQS::Tag point) {
  const TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(point);
  i = tps_add_label(entries, i, d.radius_naming ? "Radius ID" : "Corner ID");
  // The id is shown counting from one, and a missing point shows -1.
  i = tps_add_label(entries, i, platform::format("%d", p ? p->ask_radius_id() + 1 : -1));
  // Corner tools get just these two labels; P number and picture follow only for tools named by
  // radius. Callers must go on from the returned index because the number of entries differs.
  if (!d.radius_naming) return i;
  const int wcs_p = tps_wcs_p_number(d, p);
  i = tps_add_label(entries, i, "Tracking Point 'P' Number");
  i = tps_add_label(entries, i, platform::format("(P%d) ", wcs_p));
  MT_initialize_item(&entries[i], MT_KIND_PIXMAP, "");
  // The map takes the number less one, so P3 is looked up as 2.
  entries[i].pixmap = UI_TOOL_kTrackingPointBitmaps[UI_TOOL__TP_map_PNumber2UIF(wcs_p - 1)];
  return i + 1;
}

// The attribute numbers must come in the order X, Y, adjust, cutcom, matching the value pointers,
// as each pair is bound to one status entry.
int tps_add_offsets(UI_TOPR_tps_data_s& d, MT_item_s* entries, int i, PARAM* operation, int key, double* x,
                    double* y, int* adjust, int* cutcom, const int attributes[4]) {
  UI_CAM_STATUS_add_real(&entries[i++], x, "X Offset", operation, attributes[0], key);
  UI_CAM_STATUS_add_real(&entries[i++], y, "Y Offset", operation, attributes[1], key);
  UI_CAM_STATUS_add_integer(&entries[i++], adjust, "Adjust Register", operation, attributes[2], key);
  UI_CAM_STATUS_add_integer(&entries[i++], cutcom, "Cutcom Register", operation, attributes[3], key);
  static_cast<void>(d);
  return i;
}

}  // namespace

// Prepares the item's data without reading the operation's values; that is left to the mto
// function. Without an operation or tool it answers null, and the other functions return early for
// an item without data, so no entries are added.
void* UI_TOPR__cre_tracking_point_selection(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  PARAM* operation = UI_PARAM_item_object(dialog);
  PARAM* tool = operation ? OPR_ask_tool(operation) : nullptr;
  if (!tool) return nullptr;
  auto* d = UI_PARAM_NEW_ITEM_DATA(UI_TOPR_tps_data_s, dialog);
  if (!d) return nullptr;
  d->dialog = dialog;
  d->tool = tool;
  // The workspace is read before anything else uses the data, because every offset and P number
  // mapping depends on it.
  CUTTER_ask_tool_workspace(tool, d->workspace);
  d->selected_count = 0;
  std::vector<ZQS::Tag> points;
  // Tags that lead to no tracking point are dropped here, so the defined count covers usable
  // points only.
  for (ZQS::Tag tag : tool->ask_tag_list(TRACKPOINT_LIST_ATT))
    if (ZQS::TURN_TRACKPOINT_ask(tag)) points.push_back(tag);
  d->defined_count = static_cast<int>(points.size());
  if (!points.empty()) {
    // The array comes from the dialog's item data like the structure itself, since it has to
    // outlive this function and the local vector.
    d->defined = static_cast<std::uint32_t*>(
        UI_PARAM_alloc_item_data(dialog, points.size() * sizeof(std::uint32_t), __FILE__, __LINE__));
    std::copy(points.begin(), points.end(), d->defined);
  }
  const int type = CUTTER_ask_type(tool);
  d->two_points = type == CUTTER_TYPE_GROOVE ? 1 : 0;
  d->radius_naming = UI_CUTTER_is_corner_tool(tool) ? 0 : 1;
  // Marks the entries as not built. The callbacks test for a negative index before touching an
  // entry, as several exist only for certain tools or operation types.
  for (int* index : {&d->tree_index, &d->main_name_index, &d->toggle_index, &d->angle_index, &d->radius_index_item,
                     &d->auto_mode_index, &d->auto_distance_index, &d->auto_min_cut_index, &d->auto_cuts_index,
                     &d->display_index})
    *index = -1;
  return d;
}

// Fills the item data from the operation and the tool: first the selected points, then their
// offsets and registers, then angle and radius, and last the automatic change. Each step relies on
// the selection made before it.
int UI_TOPR__mto_tracking_point_selection(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_TOPR_tps_data_s* d = tps_of(item);
  PARAM* operation = UI_PARAM_item_object(dialog);
  if (!d || !operation || !d->tool) return 1;
  d->main = d->secondary = 0;
  // This must come before the selection is read, because both fallbacks below take the first
  // defined point.
  if (d->defined_count == 0) tps_make_default_point(*d);
  std::vector<ZQS::Tag> selected = operation->ask_tag_list(TRACKPOINT_USED_ATT);
  // An operation without a used point is given the first defined one immediately, not only when
  // the dialog's values are stored.
  if (selected.empty()) {
    const ZQS::Tag first = d->defined[0];
    operation->append_tags(TRACKPOINT_USED_ATT, 1, &first);
    selected = {first};
  }
  int count = std::min(static_cast<int>(selected.size()), 2);
  d->main = selected[0];
  d->secondary = count == 2 ? selected[1] : 0;
  // More points are used than the tool defines, for instance two against one. The used points
  // other than the first defined one are logged for deletion, the update carries it out, and the
  // first defined one remains as the only selected point.
  if (count > d->defined_count) {
    const ZQS::Tag first = d->defined[0];
    for (ZQS::Tag surplus : {d->main, d->secondary})
      if (surplus && surplus != first) UPDATE_log_entity_to_delete(surplus);
    UPDATE_do_update();
    d->main = first;
    d->secondary = 0;
    count = 1;
  }
  if (!d->secondary) count = 1;
  if (!d->main) count = 0;
  d->selected_count = count;
  // The menu position of the main point, left at 0 when that point is not among the defined ones.
  d->main_option = 0;
  for (int k = 0; k < d->defined_count; ++k)
    if (d->defined[k] == d->main) d->main_option = k;

  const TURN_TRACKPOINT* main = ZQS::TURN_TRACKPOINT_ask(d->main);
  if (!d->two_points) {
    if (main)
      tps_load_values(*d, *operation, *main, kTpsXOffset, kTpsYOffset, kTpsAdjust, kTpsCutcom, &d->x_offset,
                      &d->y_offset, &d->adjust_register, &d->cutcom_register);
  } else {
    bool left_free = true, right_free = true;
    // The main point goes first, so it gets the slot of its own side; a secondary point on the
    // same side is moved to the other slot, with a warning.
    for (ZQS::Tag point : {d->main, d->secondary}) {
      const TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(point);
      if (!p) continue;
      bool same_side = false;
      const TpsSlot* slot = tps_slot(tps_is_left(d->tool, point), left_free, right_free, &same_side);
      if (same_side)
        MT_user_controlled_message("Manufacturing_Turning_TrackingPointsOnSameSide", MT_MESSAGE_WARNING,
                                   platform::translate("Warning").c_str(),
                                   platform::translate("Selected tracking points lie on same side of tool.").c_str());
      if (!slot) continue;
      tps_load_values(*d, *operation, *p, slot->x, slot->y, slot->adjust, slot->cutcom, tps_slot_x(*d, slot),
                      tps_slot_y(*d, slot), tps_slot_adjust(*d, slot), tps_slot_cutcom(*d, slot));
    }
  }
  if (main) {
    tps_write_real(*d->tool, kTpsAngle, main->ask_angle());
    tps_write_real(*d->tool, kTpsRadius, main->ask_radius());
    // Unlike the offsets, angle and radius come from the operation as soon as it has the
    // attribute, whether or not the value is its own. The point's values are the fallback.
    d->use_angle_radius = operation->has_attribute(kTpsAngleStatus) ? operation->ask_int(kTpsAngleStatus) : 0;
    d->angle = operation->has_attribute(kTpsAngle) ? tps_real(*operation, kTpsAngle) : main->ask_angle();
    d->radius = operation->has_attribute(kTpsRadius) ? tps_real(*operation, kTpsRadius) : main->ask_radius();
  }
  // These copies let the storing function see whether the user changed angle, radius or the
  // toggle.
  d->loaded_use_angle_radius = d->use_angle_radius;
  d->loaded_angle = d->angle;
  d->loaded_radius = d->radius;
  // The automatic change needs a second point to change to, so its values are read only when two
  // are selected.
  if (d->two_points && d->selected_count == 2) {
    d->profile_distance = tps_read_real(*operation, kTpsProfileDistance);
    d->profile_min_cut = tps_read_real(*operation, kTpsProfileMinCut);
    if (OPR_ask_type(operation) == kTpsAutoChangeOperation) {
      d->auto_change_mode = tps_read_int(*operation, kTpsAutoMode);
      d->activation_distance = tps_read_real(*operation, kTpsAutoDistance);
      d->min_cut_length = tps_read_real(*operation, kTpsAutoMinCut);
      d->number_of_cuts = tps_read_int(*operation, kTpsAutoCuts);
    }
  }
  return 1;
}

// Stores the item data back: the used points, then offsets and registers, then angle and radius if
// changed, then the automatic change. It also leaves the tool set to the main point.
int UI_TOPR__mfr_tracking_point_selection(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_TOPR_tps_data_s* d = tps_of(item);
  PARAM* operation = UI_PARAM_item_object(dialog);
  if (!d || !operation || !d->tool) return 1;
  d->selected_count = std::min(d->selected_count, 2);
  std::vector<ZQS::Tag> used;
  // The main point has to be first in the list, because loading takes the first tag as main and
  // the next as secondary.
  if (d->main) used.push_back(d->main);
  if (d->main && d->secondary && d->selected_count == 2) used.push_back(d->secondary);
  if (operation->ask_tag_list(TRACKPOINT_USED_ATT) != used) operation->set_tag_list(TRACKPOINT_USED_ATT, used);
  // Writes a value the operation already holds as its own, or one that differs from its present
  // answer. If it answers 2.0 without owning it, a dialog value of 2.0 writes nothing and 2.5 is
  // stored. The tolerance of 1e-10 keeps rounding in the offset mapping from counting as a change.
  auto write_real = [&](int attribute, double value) {
    if (tps_defined(*operation, attribute) &&
        (operation->has_own(attribute) || std::fabs(tps_real(*operation, attribute) - value) > 1e-10))
      tps_set_real(*operation, attribute, value);
  };
  auto write_int = [&](int attribute, int value) {
    if (tps_defined(*operation, attribute) && (operation->has_own(attribute) || operation->ask_int(attribute) != value))
      operation->set_int(attribute, value);
  };
  if (d->two_points) {
    // The slots are dealt out by the same rule and in the same order as on loading, main point
    // first, so each value returns to the side it was read from.
    bool left_free = true, right_free = true;
    for (ZQS::Tag point : used) {
      const TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(point);
      if (!p) continue;
      bool same_side = false;
      const TpsSlot* slot = tps_slot(tps_is_left(d->tool, point), left_free, right_free, &same_side);
      if (!slot) continue;
      double offsets[2];
      tps_to_tool(*d, *tps_slot_x(*d, slot), *tps_slot_y(*d, slot), offsets);
      // The P number is stored as the point holds it, without the workspace mapping used for
      // display.
      write_int(slot->p_number, p->ask_p_number());
      write_real(slot->x, offsets[0]);
      write_real(slot->y, offsets[1]);
      write_int(slot->adjust, *tps_slot_adjust(*d, slot));
      write_int(slot->cutcom, *tps_slot_cutcom(*d, slot));
    }
    tps_set_side(*d);
  } else if (const TURN_TRACKPOINT* main = ZQS::TURN_TRACKPOINT_ask(d->main)) {
    double offsets[2];
    tps_to_tool(*d, d->x_offset, d->y_offset, offsets);
    write_int(kTpsPNumber, main->ask_p_number());
    write_real(kTpsXOffset, offsets[0]);
    write_real(kTpsYOffset, offsets[1]);
    write_int(kTpsAdjust, d->adjust_register);
    write_int(kTpsCutcom, d->cutcom_register);
  }
  // Done whatever the display button or the side queries made current before, so the tool ends on
  // the chosen main point.
  if (d->main) CUTTER_set_current_tracking_point(d->tool, d->main);
  // The exact comparison is against the loaded copies, so untouched values write nothing. A change
  // to any one of the three stores both angle and radius with the toggle as their status.
  if (d->use_angle_radius != d->loaded_use_angle_radius || d->angle != d->loaded_angle ||
      d->radius != d->loaded_radius) {
    UI_OPER_set_real_with_status(operation, kTpsAngle, kTpsAngleStatus, d->angle, d->use_angle_radius);
    UI_OPER_set_real_with_status(operation, kTpsRadius, kTpsRadiusStatus, d->radius, d->use_angle_radius);
  }
  // The same condition as on loading; without it values that were never read would overwrite the
  // operation's.
  if (d->two_points && d->selected_count == 2) {
    write_real(kTpsProfileDistance, d->profile_distance);
    write_real(kTpsProfileMinCut, d->profile_min_cut);
    if (OPR_ask_type(operation) == kTpsAutoChangeOperation) {
      write_int(kTpsAutoMode, d->auto_change_mode);
      write_real(kTpsAutoDistance, d->activation_distance);
      write_real(kTpsAutoMinCut, d->min_cut_length);
      write_int(kTpsAutoCuts, d->number_of_cuts);
    }
  }
  return 1;
}

// Lays out the entries from the given index and returns the next free one. The layout depends on
// the number of points, the tool's naming and the operation type, so the positions needed later
// are noted in the item data while building.
int UI_TOPR__bld_tracking_point_selection(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                          int index) {
  UI_TOPR_tps_data_s* d = tps_of(item);
  PARAM* operation = UI_PARAM_item_object(dialog);
  if (!d || !entries || !operation) return index;
  d->loop_item = index;
  const int key = item && item->id ? item->id->id : 0;
  // Decides which side's values appear under the main point; the secondary group then takes the
  // other side. This agrees with the slots, since the main point gets the slot of its own side.
  const bool left_main = d->two_points && d->main && tps_is_left(d->tool, d->main);
  const TURN_TRACKPOINT* main = ZQS::TURN_TRACKPOINT_ask(d->main);
  int i = index;
  i = tps_add_label(entries, i, "Defined Tracking Points");
  d->tree_index = i;
  // Only the place for the list is made here; its columns and rows come from tps_fill at setup.
  MT_initialize_item(&entries[i++], MT_KIND_TREE, "");
  if (d->two_points) {
    MT_initialize_item(&entries[i++], MT_KIND_GROUP_BEGIN, "Main Tracking Point");
    d->main_name_index = i;
    MT_initialize_item(&entries[i], MT_KIND_OPTION_MENU, "Name");
    for (int k = 0; k < d->defined_count; ++k) {
      const TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(d->defined[k]);
      // A point that cannot be found still gets an empty option, otherwise the menu positions
      // would no longer match the defined array.
      entries[i].options.push_back(p ? p->name().substr(0, UI_TOOL_kTrackpointNameLength) : std::string());
    }
    entries[i].int_value = &d->main_option;
    MT_add_callback(&entries[i++], MT_REASON_VALUE_CHANGED, tps_main_name, d);
  } else {
    MT_initialize_item(&entries[i++], MT_KIND_GROUP_BEGIN, "Active Tracking Point");
    i = tps_add_label(entries, i, "Name");
    i = tps_add_label(entries, i, main ? main->name().substr(0, UI_TOOL_kTrackpointNameLength) : std::string());
  }
  i = tps_add_point_facts(*d, entries, i, d->main);
  const bool centre = tps_wcs_p_number(*d, main) == kTpsCentrePNumber;
  const int centre_first = i;
  MT_initialize_item(&entries[i++], MT_KIND_SEPARATOR, "");
  d->toggle_index = i;
  MT_initialize_item(&entries[i], MT_KIND_TOGGLE, "Use Angle / Radius");
  entries[i].int_value = &d->use_angle_radius;
  MT_add_callback(&entries[i++], MT_REASON_VALUE_CHANGED, tps_toggle, d);
  d->angle_index = i;
  UI_CAM_STATUS_add_real(&entries[i++], &d->angle, "Angle", operation, kTpsAngle, key);
  d->radius_index_item = i;
  UI_CAM_STATUS_add_real(&entries[i++], &d->radius, "Radius", operation, kTpsRadius, key);
  MT_initialize_item(&entries[i++], MT_KIND_SEPARATOR, "");
  // The angle and radius entries are built for every point and merely hidden unless the main
  // point's mapped P number is 9, so their indices are valid in either case.
  for (int k = centre_first; k < i; ++k) entries[k].visible = centre;
  entries[d->angle_index].sensitive = entries[d->radius_index_item].sensitive = d->use_angle_radius != 0;
  constexpr int kSingle[4] = {kTpsXOffset, kTpsYOffset, kTpsAdjust, kTpsCutcom};
  constexpr int kLeft[4] = {kTpsLeft.x, kTpsLeft.y, kTpsLeft.adjust, kTpsLeft.cutcom};
  constexpr int kRight[4] = {kTpsRight.x, kTpsRight.y, kTpsRight.adjust, kTpsRight.cutcom};
  if (!d->two_points)
    i = tps_add_offsets(*d, entries, i, operation, key, &d->x_offset, &d->y_offset, &d->adjust_register,
                        &d->cutcom_register, kSingle);
  else if (left_main)
    i = tps_add_offsets(*d, entries, i, operation, key, &d->left_x, &d->left_y, &d->left_adjust, &d->left_cutcom,
                        kLeft);
  else
    i = tps_add_offsets(*d, entries, i, operation, key, &d->right_x, &d->right_y, &d->right_adjust,
                        &d->right_cutcom, kRight);
  MT_initialize_item(&entries[i++], MT_KIND_GROUP_END, "");
  if (d->two_points && d->secondary) {
    const TURN_TRACKPOINT* second = ZQS::TURN_TRACKPOINT_ask(d->secondary);
    MT_initialize_item(&entries[i++], MT_KIND_GROUP_BEGIN, "Secondary Tracking Point");
    i = tps_add_label(entries, i, "Name");
    i = tps_add_label(entries, i, second ? second->name().substr(0, UI_TOOL_kTrackpointNameLength) : std::string());
    i = tps_add_point_facts(*d, entries, i, d->secondary);
    if (left_main)
      i = tps_add_offsets(*d, entries, i, operation, key, &d->right_x, &d->right_y, &d->right_adjust,
                          &d->right_cutcom, kRight);
    else
      i = tps_add_offsets(*d, entries, i, operation, key, &d->left_x, &d->left_y, &d->left_adjust,
                          &d->left_cutcom, kLeft);
    MT_initialize_item(&entries[i++], MT_KIND_GROUP_END, "");
  }
  if (d->two_points && d->selected_count == 2) {
    MT_initialize_item(&entries[i++], MT_KIND_GROUP_BEGIN, "Automatic Change of Tracking Point");
    UI_CAM_STATUS_add_real(&entries[i++], &d->profile_distance, "Profile Activation Distance", nullptr, -1, key);
    UI_CAM_STATUS_add_real(&entries[i++], &d->profile_min_cut, "Profile Minimum Cut Length", nullptr, -1, key);
    if (OPR_ask_type(operation) == kTpsAutoChangeOperation) {
      d->auto_mode_index = i;
      MT_initialize_item(&entries[i], MT_KIND_OPTION_MENU, "Also in Roughing");
      // The position of an option is the stored mode: 0 none, 1 by distance, 2 by number. The
      // visibility tests here and in tps_auto_mode rely on this order.
      entries[i].options = {"##886None", "by Distance", "by Number"};
      entries[i].int_value = &d->auto_change_mode;
      MT_add_callback(&entries[i++], MT_REASON_VALUE_CHANGED, tps_auto_mode, d);
      d->auto_distance_index = i;
      UI_CAM_STATUS_add_real(&entries[i], &d->activation_distance, "Activation Distance", nullptr, -1, key);
      entries[i++].visible = d->auto_change_mode == 1;
      d->auto_min_cut_index = i;
      UI_CAM_STATUS_add_real(&entries[i], &d->min_cut_length, "Minimum Cut Length", nullptr, -1, key);
      entries[i++].visible = d->auto_change_mode == 1;
      d->auto_cuts_index = i;
      UI_CAM_STATUS_add_integer(&entries[i], &d->number_of_cuts, "Number of Cuts", nullptr, -1, key);
      entries[i++].visible = d->auto_change_mode == 2;
    }
    MT_initialize_item(&entries[i++], MT_KIND_GROUP_END, "");
  }
  d->display_index = i;
  MT_initialize_item(&entries[i], MT_KIND_BUTTON, "Display Tracking Point");
  // The clean-up of the list hangs on this button because it is built in every layout, unlike many
  // of the entries above.
  MT_add_callback(&entries[i], MT_REASON_DESTROYED, tps_tree_destroyed, d);
  MT_add_callback(&entries[i++], MT_REASON_ACTIVATED, tps_display, d);
  // Has tps_fill called at setup, with the same item data the entries are bound to.
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, tps_fill, d);
  return i;
}

// Nothing is left to do here, as the entries carry their own callbacks.
int UI_TOPR__act_tracking_point_selection(UI_CSTD_s*, UI_CSTD_custom_item_s*, int) { return 0; }
