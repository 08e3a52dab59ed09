/*
 * Holds two dialogs: one edits the point, tool axis and feed of a position event, the other
 * switches a single attribute of an operation. For a position event, the values are loaded,
 * offered to the host's location function, turned into work coordinates and edited in place
 * through pointers held by the entries. The accept hook turns them back into absolute coordinates
 * and writes them to the event. Both dialogs keep a copy of what was shown, so that accepting can
 * tell an edited value from an untouched one.
 */
#include "events_output/ui_ud_goto.hpp"

#include <array>
#include <string>
#include <vector>

#include "events_output/ui_ude_internal.hpp"
#include "host/cam/events.hpp"
#include "host/cam/param.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/location.hpp"

namespace {

using Vec = std::array<double, 3>;

// Parameters of a position event, by index.
constexpr int kPointX = 1;
constexpr int kAxisI = 4;  // its status: whether the tool axis is output
constexpr int kFeedRate = 7;
constexpr int kFeedUnit = 8;
constexpr int kCustomFeed = 9;
// The flag sits at index 9, so an event needs at least ten parameters to hold it.
constexpr int kWithCustomFlag = 10;  // parameters of an event that keeps the flag
constexpr int kUnits = 3;            // none, per minute, per revolution
// Marks a switched-off feed in events without the flag; it is compared exactly, so it has to be
// written as this very value.
constexpr double kNoFeed = -1.0;

// Entries of the dialog.
enum Entry : int {
  // The values are positions in the item array. X, Y, Z and I, J, K must stay consecutive, because
  // they are reached as first entry plus k, and each toggle's followers must form one unbroken
  // range.
  kCoordinatesLabel,
  kX,
  kY,
  kZ,
  kToolAxis,
  kI,
  kJ,
  kK,
  kCustomFeedToggle,
  kFeedRateField,
  kFeedUnitMenu,
};

// Work coordinates: the rows of M are the system's axes in absolute ones.
struct Wcs {
  double m[9] = {};
  Vec origin{};
  // Read once when the dialog's data is created, so that loading and accepting convert with the
  // same system.
  Wcs() {
    WCS_ask_matrix(m);
    WCS_ask_origin(origin.data());
  }
  Vec to_work(const Vec& d) const {
    Vec w{};
    for (int r = 0; r < 3; ++r) w[r] = m[3 * r] * d[0] + m[3 * r + 1] * d[1] + m[3 * r + 2] * d[2];
    return w;
  }
  // Multiplies by the transpose, which undoes to_work because the axes are perpendicular unit
  // vectors. With rows (0,1,0), (-1,0,0), (0,0,1), the absolute direction (1,0,0) becomes (0,-1,0)
  // in work coordinates, and this returns it to (1,0,0).
  Vec to_absolute(const Vec& w) const {
    Vec d{};
    for (int c = 0; c < 3; ++c) d[c] = m[c] * w[0] + m[3 + c] * w[1] + m[6 + c] * w[2];
    return d;
  }
  // Points are shifted by the origin as well, whereas directions such as the tool axis are only
  // turned.
  Vec point_to_work(const Vec& p) const { return to_work({p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]}); }
  Vec point_to_absolute(const Vec& w) const {
    const Vec d = to_absolute(w);
    return {origin[0] + d[0], origin[1] + d[1], origin[2] + d[2]};
  }
};

// A missing parameter reads as 0.0, so loading needs no check for each value.
double real_of(const ZQS::PATH_ude& e, int index) {
  const ZQS::PATH_ude_param_s* p = e.param(index);
  return p ? p->real_value : 0.0;
}

struct GotoValues {
  Vec point{};
  int tool_axis = 0;
  Vec axis{};
  int custom_feed = 0;
  double feed = 0.0;
  int unit = 0;
};

// Sensitivity of the values that follow a toggle: I, J, K the tool axis;
// the feed rate and unit the custom feed.
void follow(MT_dialog_s* dialog, int toggle, bool focus) {
  // Any toggle other than the tool axis is taken to be the custom feed; a third toggle would need
  // its own range here.
  const bool on = mtAskItemInt(dialog, toggle) != 0;
  const int first = toggle == kToolAxis ? kI : kFeedRateField;
  const int last = toggle == kToolAxis ? kK : kFeedUnitMenu;
  for (int k = first; k <= last; ++k) mtChangeItemSensitivity(dialog, k, on);
  if (on && focus) mtSetItemFocus(dialog, first);
}

// Serves both toggles: the entry index in the callback data tells which one was changed.
int toggle_changed(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (cb && cb->dialog) follow(cb->dialog, cb->index, true);
  return 0;
}

struct GotoDialog {
  ZQS::PATH_ude* event = nullptr;
  bool is_goto = true;
  GotoValues values;
  GotoValues shown;        // the values as the dialog opened
  Vec shown_point{};       // the absolute point and axis they show
  Vec shown_axis{};
  Wcs wcs;
};

int goto_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<GotoDialog*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  follow(cb->dialog, kToolAxis, false);
  // In the shorter dialog this index belongs to the accept hook, not to a toggle, so it must not
  // be asked there.
  if (d->is_goto) follow(cb->dialog, kCustomFeedToggle, false);
  return 0;
}

// Writers that leave a parameter alone when it holds the value already: an
// unchanged OK writes nothing.
void write_real(ZQS::PATH_ude& e, int index, double value) {
  if (const ZQS::PATH_ude_param_s* p = e.param(index); p && p->real_value != value) e.set_real(index, value);
}
void write_int(ZQS::PATH_ude& e, int index, int value) {
  if (const ZQS::PATH_ude_param_s* p = e.param(index); p && p->int_value != value) e.set_int(index, value);
}
void write_text(ZQS::PATH_ude& e, int index, const std::string& value) {
  if (const ZQS::PATH_ude_param_s* p = e.param(index); p && p->text != value) e.set_text(index, value);
}
void write_status(ZQS::PATH_ude& e, int index, bool on) {
  if (const ZQS::PATH_ude_param_s* p = e.param(index); p && p->status != on) e.set_status(index, on);
}

int goto_accepted(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<GotoDialog*>(client);
  if (!cb || !cb->dialog || !d) return 1;
  // Brings the fields' current contents into the values the entries point to; the values are read
  // only after this.
  MT_update_dialog_data(cb->dialog);
  ZQS::PATH_ude& e = *d->event;
  const GotoValues& v = d->values;
  // Work coordinates left as shown stand for the absolute ones they were
  // shown from (no round trip through the matrix).
  const Vec point = v.point == d->shown.point ? d->shown_point : d->wcs.point_to_absolute(v.point);
  for (int k = 0; k < 3; ++k) write_real(e, kPointX + k, point[static_cast<std::size_t>(k)]);
  // The status alone says whether the axis is output. Its three components are written below even
  // when the toggle is off, so they are kept for later.
  write_status(e, kAxisI, v.tool_axis != 0);
  const Vec axis = v.axis == d->shown.axis ? d->shown_axis : d->wcs.to_absolute(v.axis);
  for (int k = 0; k < 3; ++k) write_real(e, kAxisI + k, axis[static_cast<std::size_t>(k)]);
  // From and GoHome have no feed entries, so their feed is reset to none whatever the event held
  // before.
  if (!d->is_goto) {
    write_real(e, kFeedRate, kNoFeed);
    write_text(e, kFeedUnit, "None");
    write_int(e, kCustomFeed, 0);
    return 1;
  }
  // With the toggle off and a rate of 250, an event that has the flag stores flag 0 and keeps 250.
  // A shorter event stores -1 instead, and the 250 is lost.
  if (e.param_count() >= kWithCustomFlag) {
    write_int(e, kCustomFeed, v.custom_feed);
    write_real(e, kFeedRate, v.feed);
  } else {
    write_real(e, kFeedRate, v.custom_feed ? v.feed : kNoFeed);
  }
  // The menu position is turned into the event's own option text, not the label shown in the
  // dialog, and a position outside the event's options writes nothing.
  if (const ZQS::PATH_ude_param_s* unit = e.param(kFeedUnit);
      unit && v.unit >= 0 && v.unit < static_cast<int>(unit->options.size()))
    write_text(e, kFeedUnit, unit->options[static_cast<std::size_t>(v.unit)]);
  return 1;
}

void load(GotoDialog& d) {
  const ZQS::PATH_ude& e = *d.event;
  GotoValues& v = d.values;
  Vec point{real_of(e, kPointX), real_of(e, kPointX + 1), real_of(e, kPointX + 2)};
  const ZQS::PATH_ude_param_s* status = e.param(kAxisI);
  v.tool_axis = status && status->status ? 1 : 0;
  d.shown_axis = {real_of(e, kAxisI), real_of(e, kAxisI + 1), real_of(e, kAxisI + 2)};
  v.axis = d.wcs.to_work(d.shown_axis);
  const double feed = real_of(e, kFeedRate);
  if (e.param_count() >= kWithCustomFlag) {
    v.custom_feed = e.param(kCustomFeed)->int_value;
    v.feed = feed;
  } else if (feed == kNoFeed || !d.is_goto) {
    v.custom_feed = 0;
    v.feed = 0.0;
  } else {
    // Without the flag, the rate itself decides: 250 shows the toggle on with 250, while -1 shows
    // it off with 0.
    v.custom_feed = 1;
    v.feed = feed;
  }
  v.unit = 0;  // a text of none of the three options shows the first
  if (const ZQS::PATH_ude_param_s* unit = e.param(kFeedUnit))
    for (int k = 0; k < kUnits && k < static_cast<int>(unit->options.size()); ++k)
      if (unit->options[static_cast<std::size_t>(k)] == unit->text) {
        v.unit = k;
        break;
      }
  // The host's location function offers the event's point; a location given
  // there is the point shown.
  LOC_options_s options;
  LOC_defaultOptions(&options);
  options.flags[3] = 1;
  LOC_data_s data;
  // Seeds the location function with the event's point. Unless it answers that a location was
  // given, that point stays in use.
  for (int k = 0; k < 3; ++k) data.point[k] = point[static_cast<std::size_t>(k)];
  constexpr int kLocationGiven = 5;
  if (LOC_location("Goto", &options, &data) == kLocationGiven) point = {data.point[0], data.point[1], data.point[2]};
  // Taken after the location function, so a location given there is written on OK even if the
  // coordinate fields are left alone.
  d.shown_point = point;
  v.point = d.wcs.point_to_work(point);
  // Must come last: a value changed after this copy would look like an edit by the user when the
  // dialog is accepted.
  d.shown = v;
}

}  // namespace

int UI_UDE_goto_dialog(const char* title, const char* cue, ZQS::PATH_ude* event) {
  if (!event) return ui_ude::kAnswerCancel;
  GotoDialog d;
  d.event = event;
  d.is_goto = event->name() != "From" && event->name() != "GoHome";
  load(d);
  // Eleven entries and three closing items for a goto; without the three feed entries, eleven in
  // all.
  std::vector<MT_item_s> items(d.is_goto ? 14 : 11);
  MT_initialize_item(&items[kCoordinatesLabel], MT_KIND_LABEL, "Point Coordinates");
  const char* const point_labels[] = {"Xc", "Yc", "Zc"};
  const char* const axis_labels[] = {"I", "J", "K"};
  for (int k = 0; k < 3; ++k) {
    MT_initialize_item(&items[static_cast<std::size_t>(kX + k)], MT_KIND_REAL, point_labels[k]);
    // The entries point straight into d, which therefore has to stay in place until the dialog
    // returns.
    items[static_cast<std::size_t>(kX + k)].real_value = &d.values.point[static_cast<std::size_t>(k)];
    MT_initialize_item(&items[static_cast<std::size_t>(kI + k)], MT_KIND_REAL, axis_labels[k]);
    items[static_cast<std::size_t>(kI + k)].real_value = &d.values.axis[static_cast<std::size_t>(k)];
  }
  MT_initialize_item(&items[kToolAxis], MT_KIND_TOGGLE, "Tool Axis");
  items[kToolAxis].int_value = &d.values.tool_axis;
  MT_add_callback(&items[kToolAxis], MT_REASON_VALUE_CHANGED, toggle_changed, nullptr);
  // First free index after the entries: 8 without the feed group, 11 with it. The closing items
  // are placed from here.
  int next = kCustomFeedToggle;
  if (d.is_goto) {
    MT_initialize_item(&items[kCustomFeedToggle], MT_KIND_TOGGLE, "Custom Feed");
    items[kCustomFeedToggle].int_value = &d.values.custom_feed;
    MT_add_callback(&items[kCustomFeedToggle], MT_REASON_VALUE_CHANGED, toggle_changed, nullptr);
    MT_initialize_item(&items[kFeedRateField], MT_KIND_REAL, "Feed Rate");
    items[kFeedRateField].real_value = &d.values.feed;
    MT_initialize_item(&items[kFeedUnitMenu], MT_KIND_OPTION_MENU, "Feed Unit");
    // The order must match the event's own unit options, since the chosen position is used as an
    // index into them.
    items[kFeedUnitMenu].options = {"##900None", "Per Min", "Per Rev"};
    items[kFeedUnitMenu].int_value = &d.values.unit;
    next = kFeedUnitMenu + 1;
  }
  MT_initialize_item(&items[static_cast<std::size_t>(next)], MT_KIND_OK_HOOK, "");
  items[static_cast<std::size_t>(next)].dialog_fn = goto_accepted;
  items[static_cast<std::size_t>(next)].dialog_client = &d;
  MT_initialize_item(&items[static_cast<std::size_t>(next + 1)], MT_KIND_SHOW_HOOK, "");
  items[static_cast<std::size_t>(next + 1)].dialog_fn = goto_shown;
  items[static_cast<std::size_t>(next + 1)].dialog_client = &d;
  // The button options: OK, Back and Cancel offered.
  MT_initialize_item(&items[static_cast<std::size_t>(next + 2)], MT_KIND_NONE, "");
  items[static_cast<std::size_t>(next + 2)].ext_attrs = {{0, {1, 1, 1}}};
  return UI_CAM_answer_of_toolkit(
      mtDialogExtended(cue ? cue : "", title ? title : "", static_cast<int>(items.size()), items.data(), nullptr));
}

namespace {
struct LoadTool {
  ZQS::PARAM* operation = nullptr;
  int on = 0;
  int shown = 0;
};

int load_tool_accepted(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<LoadTool*>(client);
  // Without an operation the dialog can still be shown and accepted, but nothing is stored.
  if (!cb || !cb->dialog || !d || !d->operation) return 1;
  MT_update_dialog_data(cb->dialog);
  if (d->on == d->shown) return 1;  // unchanged: nothing written
  // Off is not stored as false; the operation's own attribute is removed instead.
  if (d->on)
    d->operation->set_logical(PARAM_ATT_OUTPUT_LOAD_TOOL, true);
  else
    d->operation->remove_own(PARAM_ATT_OUTPUT_LOAD_TOOL);
  return 1;
}
}  // namespace

int UI_UDE_load_tool_dialog(const char* title, const char* cue, ZQS::PARAM* operation) {
  LoadTool d;
  d.operation = operation;
  // The attribute is read only when the operation defines it; a null operation or an undefined
  // attribute shows the toggle off.
  d.on = operation && operation->defines(PARAM_ATT_OUTPUT_LOAD_TOOL) &&
                 operation->ask_logical(PARAM_ATT_OUTPUT_LOAD_TOOL)
             ? 1
             : 0;
  d.shown = d.on;
  std::vector<MT_item_s> items(2);
  MT_initialize_item(&items[0], MT_KIND_TOGGLE, "Output Load Tool");
  items[0].int_value = &d.on;
  MT_initialize_item(&items[1], MT_KIND_OK_HOOK, "");
  items[1].dialog_fn = load_tool_accepted;
  items[1].dialog_client = &d;
  return UI_CAM_answer_of_toolkit(mtDialogExtended(cue ? cue : "", title ? title : "", 2, items.data(), nullptr));
}
