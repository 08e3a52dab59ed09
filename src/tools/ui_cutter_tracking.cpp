// The tracking-point editor of turning tools (items 8086-8088).
#include "tools/ui_cutter_tracking.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/events.hpp"
#include "host/cam/hole_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/trackpoint.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/message.hpp"
#include "platform/text.hpp"
#include "tools/ui_cutter_value_items.hpp"
#include "tools/ui_tool_tracking.hpp"
#include "tools/ui_tool_trackpoints.hpp"

namespace {

using ZQS::PARAM;
using ZQS::TURN_TRACKPOINT;

// Builds and runs the dialog editor for the tracking points of a turning tool. The create step
// allocates the item data, the build step lays out the entries and registers callbacks, and the
// setup callback fills the list. From then on the callbacks work on one edited copy: trk_load
// brings a stored point into it, and trk_store writes it back when Add or Modify is pressed. They
// share the record g_trk, so the build must have filled it before a callback can do anything.
constexpr int kTrkInsertShape = CUTTER_ATT_INSERT_SHAPE;  // 1110
constexpr int kTrkDiameter = 1111;
constexpr int kTrkNoseRadius = 1037;
constexpr int kTrkPNumber = 1117;
constexpr int kTrkXOffset = 1035;
constexpr int kTrkYOffset = 1036;
constexpr int kTrkAdjust = 1040;
constexpr int kTrkCutcom = 1041;
constexpr int kTrkFormRadiusIds = 1174;
// An index into kTrkPNumbers below, where entry 4 is "P9". The angle and radius fields are shown
// only while this figure is chosen.
constexpr int kTrkCentreFigure = 4;
constexpr int kTrkSide = 1132;       // which side of a grooving insert the shown point is on
constexpr int kTrkSolidPart = 2103;  // the tool has a solid tool part
constexpr const char* kTrkMessageTitle = "Trackpoint Definition";
// The position in this table is the figure the edited point holds, because the option menu writes
// its index straight into it. The order must stay in step with the bitmaps the build assigns
// beside it.
constexpr const char* const kTrkPNumbers[9] = {"P2", "P6", "P1", "P7", "P9", "P5", "P3", "P8", "P4"};
// The values follow the order of the labels "Add", "Modify" and "Delete" in the build, so the two
// must be changed together.
enum TrkButton : int { kTrkAdd = 0, kTrkModify = 1, kTrkDelete = 2 };

// The callback record every callback of the editor shares: one for the
// process, filled by the build (one tool dialog with the editor at a time).
struct TrkCallbacks {
  // Null until the setup callback supplies the dialog, and null again once its entries are
  // destroyed; the helpers test it before touching an entry.
  MT_dialog_s* dialog = nullptr;
  // Null means no editor is active, and the callbacks that work through this record then return
  // without effect.
  UI_CUTTER_tracking_data_s* data = nullptr;
  UI_CSTD_s* head = nullptr;
  // Entry numbers within the dialog. An index of -1 marks an entry that was not built, as with the
  // P number, angle and radius of a corner tool.
  int label = -1, list = -1, name = -1, radius_id = -1, p_number = -1, angle = -1, radius = -1;
  int x_offset = -1, y_offset = -1, adjust = -1, cutcom = -1, buttons = -1, display = -1;
  std::string name_text;  // the name field's text
};
TrkCallbacks g_trk;

// Tags that no longer resolve to a tracking point are dropped, which lets callers use the
// looked-up point without a null test. The list order is kept, and trk_modify relies on it to
// recognise the first point as the primary one.
std::vector<ZQS::Tag> trk_points(const PARAM* tool) {
  std::vector<ZQS::Tag> out;
  if (!tool) return out;
  for (ZQS::Tag tag : tool->ask_tag_list(TRACKPOINT_LIST_ATT))
    if (ZQS::TURN_TRACKPOINT_ask(tag)) out.push_back(tag);
  return out;
}

void trk_workspace(const PARAM* tool, double workspace[9]) { CUTTER_ask_tool_workspace(tool, workspace); }

// Cuts the name to the permitted length. The copy adds no terminator of its own; the zero fill
// supplies it, so the buffer has to be longer than that length.
void trk_set_name(UI_CUTTER_tracking_point_s& p, const std::string& name) {
  const std::string cut = name.substr(0, UI_TOOL_kTrackpointNameLength);
  std::memset(p.name, 0, sizeof p.name);
  std::memcpy(p.name, cut.data(), cut.size());
}

// Corner tools have neither field, so their indices are still -1 and are skipped.
void trk_show_centre_fields(bool shown) {
  if (!g_trk.dialog) return;
  for (int index : {g_trk.angle, g_trk.radius})
    if (index >= 0) mtChangeItemVisibility(g_trk.dialog, index, shown);
}

// Callers switch Delete off when one point or none is left, so the last point cannot be deleted
// from the dialog.
void trk_delete_sensitive(bool on) {
  if (g_trk.dialog && g_trk.buttons >= 0) MT_set_option_sensitivity(g_trk.dialog, g_trk.buttons, kTrkDelete, on);
}

void trk_refresh_fields() {
  if (g_trk.dialog) mtUpdateItemValues(g_trk.dialog);
}

// A point into the edited point.
void trk_load(UI_CUTTER_tracking_data_s& d, ZQS::Tag tag) {
  const TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(tag);
  // A tag that does not resolve leaves the edited point and the fields as they were.
  if (!p || !d.edit) return;
  UI_CUTTER_tracking_point_s& e = *d.edit;
  double workspace[9];
  trk_workspace(d.tool, workspace);
  e.radius_id = p->ask_radius_id();
  // The stored P number depends on the tool's workspace orientation, so it is mapped to the figure
  // the menu shows; trk_store maps it back.
  e.figure = UI_TOOL__TP_map_tool_PNumber2UIF(workspace, p->ask_p_number());
  e.angle = p->ask_angle();
  e.radius = p->ask_radius();
  e.adjust_register = p->ask_adjust_register();
  e.cutcom_register = p->ask_cutcom_register();
  double spindle[2], shown[2];
  p->ask_offsets(spindle);
  // Points keep their offsets in spindle terms while the dialog shows them in workspace terms.
  // trk_store does the reverse conversion, and both directions must use the same workspace.
  TURN_map_toolOffset_s_w(workspace, spindle, shown);
  e.x_offset = shown[0];
  e.y_offset = shown[1];
  e.point = tag;
  trk_set_name(e, p->name());
  // The name field is bound to this string and not to the edited point's character buffer, so both
  // have to be set before the refresh.
  g_trk.name_text = e.name;
  trk_show_centre_fields(e.figure == kTrkCentreFigure);
  trk_refresh_fields();
  // Cleared last, so a freshly loaded point counts as unedited whatever the steps above did to the
  // flag.
  e.modified = 0;
}

// The edited point's fields into a point; `figure` is the figure to store.
void trk_store(const UI_CUTTER_tracking_data_s& d, TURN_TRACKPOINT& p, int figure) {
  const UI_CUTTER_tracking_point_s& e = *d.edit;
  double workspace[9];
  trk_workspace(d.tool, workspace);
  p.set_radius_id(e.radius_id);
  // The figure comes from the parameter and not from the edited point, because trk_create
  // overrides it for corner tools.
  p.set_p_number(UI_TOOL__TP_map_UIF2tool_PNumber(workspace, figure));
  p.set_angle(e.angle);
  p.set_radius(e.radius);
  const double shown[2] = {e.x_offset, e.y_offset};
  double spindle[2];
  TURN_map_toolOffset_w_s(workspace, shown, spindle);
  p.set_offsets(spindle);
  p.set_adjust_register(e.adjust_register);
  p.set_cutcom_register(e.cutcom_register);
  // Takes the name buffer, not the field's text, so trk_read_fields must have run first when the
  // user has typed a name.
  p.set_name(e.name);
}

// A new point of the tool from the edited point, appended to its list.
ZQS::Tag trk_create(UI_CUTTER_tracking_data_s& d) {
  TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINTFactory::object(d.tool);
  // A corner tool has no P number entry to choose from, so its new points get the centre figure.
  trk_store(d, *p, UI_CUTTER_is_corner_tool(d.tool) ? kTrkCentreFigure : d.edit->figure);
  const ZQS::Tag tag = p->GetTag();
  d.edit->point = tag;
  d.tool->append_tags(TRACKPOINT_LIST_ATT, 1, &tag);
  // The count goes up here, so callers must not add to it again; trk_fill resets it to zero before
  // it creates the first point.
  ++d.count;
  return tag;
}

// Serves new and changed points alike: the row is added only if its tag is not in the list yet,
// then both cells are rewritten.
void trk_list_row(const UI_CUTTER_tracking_data_s& d, ZQS::Tag tag) {
  const TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(tag);
  if (!d.app || !p) return;
  const std::string name = p->name().substr(0, UI_TOOL_kTrackpointNameLength);
  if (!d.app->FindRow(tag)) d.app->AddRow(tag, name.c_str());
  d.app->SetCellText(tag, 0, name.c_str());
  // Radius ids are stored from zero and shown from one, so a stored 0 appears as "1".
  d.app->SetCellText(tag, 1, std::to_string(p->ask_radius_id() + 1).c_str());
}

// Brings three things into line: the editor's selection, the list row and the tool's own current
// tracking point. Picking a row by hand changes only the first two.
void trk_make_current(UI_CUTTER_tracking_data_s& d, ZQS::Tag tag) {
  d.selected = tag;
  if (d.app) d.app->SelectRow(tag);
  CUTTER_set_current_tracking_point(d.tool, tag);
}

// Empty, or another point's name: refused with its message.
bool trk_name_ok(const UI_CUTTER_tracking_data_s& d, ZQS::Tag except) {
  const std::string name = d.edit->name;
  if (name.empty()) {
    mtErrorDialog(kTrkMessageTitle, {"No name for tracking point specified."});
    return false;
  }
  // The point being modified is passed as the exception, so it may keep its own name. Add passes 0
  // and is therefore compared with all the tool's points.
  for (ZQS::Tag tag : trk_points(d.tool))
    if (tag != except && ZQS::TURN_TRACKPOINT_ask(tag)->name() == name) {
      mtErrorDialog(kTrkMessageTitle, {"Name of tracking point is not unique."});
      return false;
    }
  return true;
}

// Modify changes a point in place and leaves the tool's tag list as it was, so the operations that
// refer to the point are told here. Referrers of other classes are passed over.
void trk_notify_users(ZQS::Tag point) {
  const int key = RM_TRACKPOINT_REFERRERS;
  const int count = rm503(&point, &key);
  const int selector = 1;
  // The referrers are numbered from 1, so the loop includes the count itself.
  for (int k = 1; k <= count; ++k) {
    auto* object = dynamic_cast<PARAM*>(OM_ask_object_of_tag(rm407(&point, &key, &k, &selector)));
    if (CAM_is_of_class(object, OPRClassId)) object->notify_change(2, TRACKPOINT_LIST_ATT);
  }
}

// Pulls the typed values into the bound variables, then copies the name across, since that field
// is bound to a separate string. It has to run before a name check or a store.
void trk_read_fields(UI_CUTTER_tracking_data_s& d) {
  if (g_trk.dialog) MT_update_dialog_data(g_trk.dialog);
  trk_set_name(*d.edit, g_trk.name_text);
}

void trk_add(UI_CUTTER_tracking_data_s& d) {
  if (!trk_name_ok(d, 0)) return;
  const ZQS::Tag tag = trk_create(d);
  trk_list_row(d, tag);
  d.selected = tag;
  if (d.app) d.app->SelectRow(tag);
  d.edit->modified = 0;
  // Delete was switched off while there was a single point; a second one makes it available.
  if (d.count > 1) trk_delete_sensitive(true);
}

void trk_modify(UI_CUTTER_tracking_data_s& d) {
  TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(d.selected);
  if (!p || !trk_name_ok(d, d.selected)) return;
  const std::vector<ZQS::Tag> points = trk_points(d.tool);
  // The first point of a turning tool must keep radius id 0, shown as "1". The test comes before
  // the store, so a refusal leaves the point untouched and the typed values in the fields.
  if (!points.empty() && points.front() == d.selected && CUTTER_ask_type(d.tool) == CUTTER_TYPE_TURN &&
      d.edit->radius_id != 0) {
    mtErrorDialog(kTrkMessageTitle, {"Radius ID of primary tracking point cannot be changed."});
    return;
  }
  trk_store(d, *p, d.edit->figure);
  // Follows the store, so that operations reacting to the notice find the new values.
  trk_notify_users(d.selected);
  trk_list_row(d, d.selected);
  d.edit->modified = 0;
}

void trk_delete(UI_CUTTER_tracking_data_s& d) {
  const ZQS::Tag shown = d.selected;
  // The order of the displayed rows decides the neighbour; the tool's own list stands in when
  // there is no list control.
  std::vector<ZQS::Tag> rows = d.app ? d.app->Keys() : trk_points(d.tool);
  const auto it = std::find(rows.begin(), rows.end(), shown);
  if (shown == 0 || it == rows.end()) return;
  // The successor is picked while the deleted row is still present: the following row, or the
  // preceding one at the end. With rows A, B, C, deleting B selects C and deleting C selects B.
  ZQS::Tag next = 0;
  if (it + 1 != rows.end())
    next = *(it + 1);
  else if (it != rows.begin())
    next = *(it - 1);
  UPDATE_log_entity_to_delete(shown);
  // Logging only marks the point; the update carries out the deletion, before the row is removed
  // and the neighbour loaded.
  UPDATE_do_update();
  if (d.app) d.app->DeleteRow(shown);
  --d.count;
  if (next != 0) {
    trk_load(d, next);
    trk_make_current(d, next);
  } else {
    d.selected = 0;
  }
  if (d.count <= 1) trk_delete_sensitive(false);
}

int trk_button(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  UI_CUTTER_tracking_data_s* d = g_trk.data;
  if (!d || !d->edit || !call) return 0;
  if (cb && cb->dialog) g_trk.dialog = cb->dialog;
  // Read before the switch, so that all three actions see what the fields hold at the moment of
  // the press.
  trk_read_fields(*d);
  switch (call->int_value) {
    case kTrkAdd: trk_add(*d); break;
    case kTrkModify: trk_modify(*d); break;
    case kTrkDelete: trk_delete(*d); break;
    default: break;
  }
  return 1;
}

int trk_field_edited(DLG_cb_data_s*, void*, MT_call_data_s*) {
  // Only the flag is set here; the value itself reaches the edited point through its binding.
  // Leaving a row and pressing OK or Apply both test this flag.
  if (g_trk.data && g_trk.data->edit) g_trk.data->edit->modified = 1;
  return 1;
}

// The radius the offsets move by when the P number changes.
double trk_reference_radius(const PARAM* tool) {
  const int type = CUTTER_ask_type(tool);
  const int shape = tool->ask_int(kTrkInsertShape);
  // For this insert shape the radius is half the diameter, so a diameter of 10 gives 5. Other
  // turning inserts, and threading inserts of shape 0, use the nose radius; the remaining tools
  // give 0.
  if (type == CUTTER_TYPE_TURN && shape == 12) return tool->ask_length(kTrkDiameter) / 2.0;
  if (type == CUTTER_TYPE_TURN || (type == CUTTER_TYPE_THREAD && shape == 0)) return tool->ask_length(kTrkNoseRadius);
  return 0.0;
}

int trk_p_number_changed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  UI_CUTTER_tracking_data_s* d = g_trk.data;
  if (!d || !d->edit || !call) return 0;
  if (cb && cb->dialog) g_trk.dialog = cb->dialog;
  // The offsets typed so far are the ones that move with the point.
  trk_read_fields(*d);
  UI_CUTTER_tracking_point_s& e = *d->edit;
  e.modified = 1;
  const int figure = call->int_value;
  e.figure = figure;
  // Works from the figure before the change to the new one and rewrites both offsets in place,
  // which is why the typed offsets had to be read first.
  UI_TOOL_adjust_tracking_offsets(trk_reference_radius(d->tool), figure, &e.previous_figure, &e.x_offset,
                                  &e.y_offset);
  if (g_trk.dialog) {
    // The offsets changed in memory only, so they are pushed into their two fields.
    mtSetItemReal(g_trk.dialog, g_trk.x_offset, e.x_offset);
    mtSetItemReal(g_trk.dialog, g_trk.y_offset, e.y_offset);
  }
  trk_show_centre_fields(figure == kTrkCentreFigure);
  return 1;
}

// "Display Tracking Point": the tool as the dialog shows it, with the point
// selected in the list as its tracking point.
int trk_display(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  UI_CUTTER_tracking_data_s* d = g_trk.data;
  UI_CSTD_s* head = g_trk.head;
  if (!d || !d->tool || !head) return 0;
  if (cb && cb->dialog) g_trk.dialog = cb->dialog;
  PARAM* tool = d->tool;
  // Must be built before the tool is touched: it remembers the current point and side value, and
  // puts them back on whichever return is taken.
  const UI_CUTTER_tracking_preview_guard restore(tool);
  CUTTER_set_current_tracking_point(tool, d->selected);
  CUTTER_set_tracking_point_display(tool, 1);
  if (g_trk.dialog) MT_update_dialog_data(g_trk.dialog);
  // A zero result ends the preview. The display flag was already switched on and the guard does
  // not cover it, so this exit and the failed validation below switch it off themselves.
  if (UI_CSTD_entry<57>(head)(head) == 0) {
    CUTTER_set_tracking_point_display(tool, 0);
    return 0;
  }
  const int code = CUTTER_validate(tool);
  if (code >= 1) {
    CUTTER_set_tracking_point_display(tool, 0);
    const int type = CUTTER_ask_type(tool);
    const bool turning = type == CUTTER_TYPE_TURN || type == CUTTER_TYPE_GROOVE || type == CUTTER_TYPE_THREAD ||
                         type == CUTTER_TYPE_FORM;
    // The message comes up only for tools outside the four turning types; for those the preview
    // ends without one from here.
    if (!turning) mtErrorDialog("Input Validation", {um025e(code)});
    return 0;
  }
  DSS_REFRSH_refresh_display();
  if (tool->has_attribute(kTrkSolidPart))
    if (UI_CUTTER_show_solid_fn show = UI_CUTTER_ask_solid_tool_display()) show(head);
  if (CUTTER_ask_type(tool) == CUTTER_TYPE_GROOVE)
    tool->set_int(kTrkSide, CUTTER_turn_is_left_tracking_point(tool) ? 0 : 2);
  return 0;
}

// The list's selection: leaving a point with unsaved edits asks first; a
// refusal holds the selection on the edited point.
void trk_list_event(void*, int event, std::uint32_t key) {
  UI_CUTTER_tracking_data_s* d = g_trk.data;
  if (!d || !d->edit) return;
  UI_CUTTER_tracking_point_s& e = *d->edit;
  if (event == ZQS::EASYTL_app::kEventLeaving) {
    // An answer of 0 means the user refused to discard the edits. Leaving cannot be stopped at
    // this point, so the refusal is kept in `held` for the selection event that follows.
    if (e.modified) e.held = UI_GM_ask_discard_modified_values() == 0 ? 1 : 0;
    return;
  }
  if (event != ZQS::EASYTL_app::kEventSelected) return;
  if (e.held) {
    // Cleared before the old row is selected again, so a selection event raised by that call is
    // not taken for another refusal.
    e.held = 0;
    if (d->app) d->app->SelectRow(d->selected);
    return;
  }
  trk_load(*d, key);
  d->selected = key;
}

// The list is filled as the dialog is set up.
int trk_fill(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  UI_CUTTER_tracking_data_s* d = g_trk.data;
  if (!d || !d->edit || !d->tool || !cb) return 1;
  g_trk.dialog = cb->dialog;
  const bool corner = UI_CUTTER_is_corner_tool(d->tool);
  // Setup can find a list from an earlier run, which is dropped before a new one is created.
  if (d->app) d->app->Delete();
  d->app = ZQS::EASYTL_appFactory::Create("TRACKING POINT");
  d->app->AddColumn("TRACKING POINT", 100);
  d->app->AddColumn(corner ? "CORNER ID" : "RADIUS ID", 65);
  d->app->SetEventCallback(trk_list_event, nullptr);
  UI_CUTTER_tracking_point_s& e = *d->edit;
  const std::vector<ZQS::Tag> points = trk_points(d->tool);
  d->count = 0;
  // A tool without points gets its first one at once, made from the tool's own P number, offsets
  // and registers. It is stored as the dialog is set up, without Add being pressed.
  if (points.empty()) {
    double workspace[9];
    trk_workspace(d->tool, workspace);
    e.radius_id = 0;
    e.figure = UI_TOOL__TP_map_tool_PNumber2UIF(workspace, d->tool->ask_int(kTrkPNumber));
    // Gives the first P number change a starting figure to move the offsets from.
    e.previous_figure = e.figure;
    const double spindle[2] = {d->tool->ask_length(kTrkXOffset), d->tool->ask_length(kTrkYOffset)};
    double shown[2];
    TURN_map_toolOffset_s_w(workspace, spindle, shown);
    e.x_offset = shown[0];
    e.y_offset = shown[1];
    e.adjust_register = d->tool->ask_int(kTrkAdjust);
    e.cutcom_register = d->tool->ask_int(kTrkCutcom);
    // The default name joins the shown radius id, P number and adjust register: radius id 0 with
    // register 0 gives a name that begins "R1_P" and ends "_0".
    trk_set_name(e, platform::format("R%d_P%d_%d", e.radius_id + 1, UI_TOOL__TP_map_UIF2PNumber(e.figure),
                                 e.adjust_register));
    g_trk.name_text = e.name;
    const ZQS::Tag tag = trk_create(*d);
    trk_list_row(*d, tag);
    trk_make_current(*d, tag);
    trk_show_centre_fields(e.figure == kTrkCentreFigure);
    trk_refresh_fields();
  } else {
    const int ids = UI_CUTTER_ask_radius_id_count(d->tool);
    ZQS::Tag first = 0;
    for (ZQS::Tag tag : points) {
      const TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(tag);
      // A point may refer to a radius the present insert lacks. With 4 ids the stored values 0 to
      // 3 are valid; a stored 4 is reported as 5 and its point is deleted. The loop runs over a
      // copy of the tags, so the deletion does not disturb it.
      if (p->ask_radius_id() + 1 > ids) {
        mtWarningDialog("Warning", {platform::format("Radius Id %d is too high for used type of insert, \ntracking "
                                                 "point will be removed.",
                                                 p->ask_radius_id() + 1)});
        UPDATE_log_entity_to_delete(tag);
        UPDATE_do_update();
        continue;
      }
      trk_list_row(*d, tag);
      ++d->count;
      // Remembers the first point that was kept, since the tool's first one may just have been
      // removed. If none remain, nothing is loaded or selected.
      if (first == 0) first = tag;
    }
    if (first != 0) {
      trk_load(*d, first);
      trk_make_current(*d, first);
    }
  }
  e.modified = 0;
  trk_delete_sensitive(d->count > 1);
  return 1;
}

// The list goes with the dialog's entries.
// (Each build's data deletes its own list: a rebuilt dialog's entries go
// after the new build took the callback record over.)
int trk_destroyed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_CUTTER_tracking_data_s*>(client);
  if (d && d->app) d->app->Delete();
  if (d) d->app = nullptr;
  // After a rebuild the record belongs to the newer data, and its dialog must not be cleared by
  // the older entries going away.
  if (d == g_trk.data) g_trk.dialog = nullptr;
  return 1;
}

// OK and Apply with unsaved edits ask first; keeping them keeps the dialog open.
int trk_ok(DLG_cb_data_s*, void*, MT_call_data_s*) {
  UI_CUTTER_tracking_data_s* d = g_trk.data;
  if (!d || !d->edit || !d->edit->modified) return 1;
  return UI_GM_ask_discard_modified_values() == 0 ? 0 : 1;
}

}  // namespace

// Gives the number of selectable radius or corner ids, which sets the length of the menu and also
// decides which stored points trk_fill removes. Turning shape 10 gives 8, for example, so stored
// ids 0 to 7 are accepted. A null tool or another tool type gives 4.
int UI_CUTTER_ask_radius_id_count(const PARAM* tool) {
  if (!tool) return 4;
  const int shape = tool->ask_int(kTrkInsertShape);
  switch (CUTTER_ask_type(tool)) {
    case CUTTER_TYPE_TURN:
      switch (shape) {
        case 6: case 16: return 6;
        case 10: return 8;
        case 11: return 5;
        case 12: case 17: return 1;
        case 14: return 3;
        default: return 4;
      }
    case CUTTER_TYPE_GROOVE: return CUTTER_ask_subtype(tool) == 3 ? 1 : 2;
    case CUTTER_TYPE_THREAD: return CUTTER_ask_subtype(tool) == 4 ? 2 : 1;
    case CUTTER_TYPE_FORM: return tool->ask_int(kTrkFormRadiusIds);
    default: return 4;
  }
}

// True for threading tools with insert shape 1 and grooving tools of subtype 2. Their editor says
// "Corner ID" instead of "Radius ID" and leaves out the P number, angle and radius entries.
bool UI_CUTTER_is_corner_tool(const PARAM* tool) {
  if (!tool) return false;
  const int type = CUTTER_ask_type(tool);
  return (type == CUTTER_TYPE_THREAD && tool->ask_int(kTrkInsertShape) == 1) ||
         (type == CUTTER_TYPE_GROOVE && CUTTER_ask_subtype(tool) == 2);
}

// Returns null for an object that is not a tool, and the build then adds no entries. The edited
// point is allocated separately, so the build and the callbacks test it as well.
void* UI_CUTTER__cre_tracking(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!CUTTER_is_tool(tool)) {
    mtErrorDialog(kTrkMessageTitle, {"Invalid object type for Trackpoints."});
    return nullptr;
  }
  auto* d = UI_PARAM_NEW_ITEM_DATA(UI_CUTTER_tracking_data_s, dialog);
  if (!d) return nullptr;
  d->tool = tool;
  d->edit = UI_PARAM_NEW_ITEM_DATA(UI_CUTTER_tracking_point_s, dialog);
  return d;
}

// Fills consecutive entries from `index` and returns the next free one: 13 entries, or 10 for a
// corner tool, so index 5 leads to 18 or 15. The caller's array must have room for them. Without
// data the index comes back unchanged.
int UI_CUTTER__bld_tracking(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<UI_CUTTER_tracking_data_s*>(item ? item->data : nullptr);
  if (!d || !d->edit || !entries) return index;
  // Starts from defaults, so no entry number or dialog pointer of an earlier build survives.
  g_trk = TrkCallbacks{};
  g_trk.data = d;
  g_trk.head = dialog;
  // The entries keep pointers to this point's members and to the name string in g_trk, so both
  // must stay in place while the dialog is up.
  UI_CUTTER_tracking_point_s& e = *d->edit;
  const bool corner = UI_CUTTER_is_corner_tool(d->tool);
  int i = index;
  g_trk.label = i;
  MT_initialize_item(&entries[i++], MT_KIND_LABEL, "Defined Tracking Points");
  g_trk.list = i;
  MT_initialize_item(&entries[i++], MT_KIND_TREE, "");
  g_trk.name = i;
  MT_initialize_item(&entries[i], MT_KIND_STRING, "Name                         ");
  entries[i++].text_value = &g_trk.name_text;
  g_trk.radius_id = i;
  MT_initialize_item(&entries[i], MT_KIND_OPTION_MENU, corner ? "Corner ID" : "Radius ID");
  // A form tool takes its count from an attribute, so the value is limited to give the menu at
  // least one choice and at most 99.
  const int ids = std::clamp(UI_CUTTER_ask_radius_id_count(d->tool), 1, 99);
  for (int k = 1; k <= ids; ++k) entries[i].options.push_back(std::to_string(k));
  // The menu writes a position counted from zero, so choosing "1" stores 0, which is the form the
  // points use.
  entries[i].int_value = &e.radius_id;
  MT_add_callback(&entries[i++], MT_REASON_VALUE_CHANGED, trk_field_edited, nullptr);
  if (!corner) {
    g_trk.p_number = i;
    MT_initialize_item(&entries[i], MT_KIND_OPTION_MENU, "P Number");
    entries[i].options.assign(std::begin(kTrkPNumbers), std::end(kTrkPNumbers));
    entries[i].option_bitmaps.assign(std::begin(UI_TOOL_kTrackingPointBitmaps), std::end(UI_TOOL_kTrackingPointBitmaps));
    entries[i].int_value = &e.figure;
    MT_add_callback(&entries[i++], MT_REASON_VALUE_CHANGED, trk_p_number_changed, nullptr);
    g_trk.angle = i;
    MT_initialize_item(&entries[i], MT_KIND_REAL, "Angle");
    entries[i].real_value = &e.angle;
    MT_add_callback(&entries[i++], MT_REASON_VALUE_CHANGED, trk_field_edited, nullptr);
    g_trk.radius = i;
    MT_initialize_item(&entries[i], MT_KIND_REAL, "Radius");
    entries[i].real_value = &e.radius;
    MT_add_callback(&entries[i++], MT_REASON_VALUE_CHANGED, trk_field_edited, nullptr);
  }
  g_trk.x_offset = i;
  MT_initialize_item(&entries[i], MT_KIND_REAL, "XOFF");
  entries[i].real_value = &e.x_offset;
  MT_add_callback(&entries[i++], MT_REASON_VALUE_CHANGED, trk_field_edited, nullptr);
  g_trk.y_offset = i;
  MT_initialize_item(&entries[i], MT_KIND_REAL, "YOFF");
  entries[i].real_value = &e.y_offset;
  MT_add_callback(&entries[i++], MT_REASON_VALUE_CHANGED, trk_field_edited, nullptr);
  g_trk.adjust = i;
  MT_initialize_item(&entries[i], MT_KIND_INTEGER, "ADJUST Register");
  entries[i].int_value = &e.adjust_register;
  MT_add_callback(&entries[i++], MT_REASON_VALUE_CHANGED, trk_field_edited, nullptr);
  g_trk.cutcom = i;
  MT_initialize_item(&entries[i], MT_KIND_INTEGER, "CUTCOM Register");
  entries[i].int_value = &e.cutcom_register;
  MT_add_callback(&entries[i++], MT_REASON_VALUE_CHANGED, trk_field_edited, nullptr);
  g_trk.buttons = i;
  MT_initialize_item(&entries[i], MT_KIND_BUTTON_BOX, "");
  entries[i].options = {"Add", "Modify", "Delete"};
  // Receives this build's data as client data instead of reading g_trk, which may already belong
  // to a newer build. The index is not advanced here because the next callback goes on the same
  // entry.
  MT_add_callback(&entries[i], MT_REASON_DESTROYED, trk_destroyed, d);
  MT_add_callback(&entries[i++], MT_REASON_ACTIVATED, trk_button, nullptr);
  g_trk.display = i;
  MT_initialize_item(&entries[i], MT_KIND_BUTTON, "Display Tracking Point");
  MT_add_callback(&entries[i++], MT_REASON_ACTIVATED, trk_display, nullptr);
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_OK_APPLY, trk_ok, nullptr);
  // Filling waits for setup because the dialog pointer needed by the field updates arrives only
  // with that callback.
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, trk_fill, nullptr);
  return i;
}

// Reads the tool without a null test, so the caller must have checked it.
UI_CUTTER_tracking_preview_guard::UI_CUTTER_tracking_preview_guard(ZQS::PARAM* tool)
    : tool_(tool), point_(CUTTER_ask_current_tracking_point(tool)), side_(tool->own_value(kTrkSide)) {}

UI_CUTTER_tracking_preview_guard::~UI_CUTTER_tracking_preview_guard() {
  CUTTER_set_current_tracking_point(tool_, point_);
  tool_->restore_own_value(kTrkSide, side_);
}

// Does nothing unless the record belongs to this dialog, which protects the list of another one.
// Resetting the record afterwards makes later callbacks return early.
void UI_CUTTER_release_tracking_list(UI_CSTD_s* dialog) {
  if (!dialog || g_trk.head != dialog) return;
  if (g_trk.data && g_trk.data->app) g_trk.data->app->Delete();
  g_trk = TrkCallbacks{};
}

// Only the create and build slots hold functions of the editor; edits reach the tool's points
// through the dialog's buttons and not through this table.
constexpr UI_PARAM_item_ops_s UI_CUTTER_tracking_ops = {UI_CUTTER__cre_tracking, nullptr, UI_PARAM__do_nothing,
                                                        UI_PARAM__do_nothing,    UI_CUTTER__bld_tracking,
                                                        UI_PARAM__act_generic};
