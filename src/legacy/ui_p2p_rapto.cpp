/*
 * Runs a dialog that gives holes of the point-to-point list their own RAPTO offset or returns them
 * to the default. Work goes in two stages: picks and the select buttons only set a mark on list
 * nodes, and applying then writes the offset to the marked nodes and clears the marks. The marks
 * live in the list itself, while one shared state holds the pending flag, the reference hole and
 * the offset. That flag drives the buttons and decides at closing whether marks are applied or
 * dropped, so code that changes marks has to keep it in step.
 */
#include "legacy/ui_p2p_rapto.hpp"

#include <array>
#include <cstdio>
#include <string>

#include "framework/ui_cam_items.hpp"
#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/displays.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "legacy/ui_p2p_edit.hpp"
#include "legacy/ui_p2p_rapto_internal.hpp"
#include "platform/guards.hpp"

namespace {

constexpr const char* kTitle = "RAPTO Offset";
constexpr int kAnyKind = 0x3e;
// Drawing and erasing both use this kind; if they differed, erasing would miss the markers drawn
// here.
constexpr int kMarker = 4;
// Numbers drawn by Display Holes: colour, font, width and character size
// (a share of the screen).
constexpr int kNumberColor = 6;
constexpr int kNumberFont = 1;
constexpr int kNumberWidth = 0;
constexpr double kNumberScreenSize = 0.02;

// What the dialog keeps between its callbacks. The offset entered survives
// the dialog; the rest starts afresh at each opening.
struct RaptoState {
  // Only printed at the foot of the listing; applying the default does not store this value in the
  // nodes.
  double default_rapto = 0.0;
  double offset = 0.0;
  bool pending = false;  // a hole marked and not yet applied
  // True while last_marked may serve as the reference for a filtered Select All. Applying leaves
  // it set, so the same hole can serve again for the next selection.
  bool remembered = false;
  tag_t last_marked = NULL_TAG;  // the last hole marked with the cursor
};
RaptoState& p2p_rapto_state() {
  static RaptoState s;
  return s;
}

// One node of the list as the dialog reads it.
struct Hole {
  // Borrowed from the list. The other fields are copies, so changing them alone does not alter the
  // node.
  PTP_node_s* node = nullptr;
  int place = 0;  // 1-based
  tag_t tag = NULL_TAG;
  int data[PTP_HOLE_INTS] = {};
  double reals[PTP_HOLE_REALS] = {};
  double offset = 0.0;
  // Nonzero when the node has an offset of its own; 0 means it follows the default, whatever
  // `offset` holds.
  int own = 0;
  bool marked() const { return data[3] != 0; }
};

// Calls `fn` for each node of the list, from the first, as many as it counts.
template <typename Fn>
void each_hole(Fn fn) {
  // The count bounds the walk and a null node ends it early, so an empty list makes no call. The
  // next node is looked up after `fn` returns, so `fn` must not remove the node it is given.
  const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  const int count = PTPRingCount(ring);
  PTP_node_s* node = PTPFirstNode(ring);
  for (int place = 1; place <= count && node; ++place, node = PTPNextNode(ring, node)) {
    Hole h;
    h.node = node;
    h.place = place;
    PTPGetHoleData(node, &h.tag, h.data, h.reals);
    PTPGetNodeRapto(node, &h.offset, &h.own);
    fn(h);
  }
}

// Writes the node and the copy together, so that marked() on the same Hole agrees with the list
// afterwards.
void mark(Hole& h, int value) {
  PTPSetNodeMark(h.node, &value);
  h.data[3] = value;
}

void show_marker(const double at[3]) {
  // One marker per hole, however often it is shown.
  DSS_TEMP_erase_markers_at(kMarker, at);
  const int color = 0, kind = kMarker, all_views = -1;
  gt502(&color, at, &kind, &all_views);
}

// OK and Apply follow the pending change; so does the status line.
void set_controls(MT_dialog_s* dialog) {
  const bool on = p2p_rapto_state().pending;
  mtChangeItemSensitivity(dialog, MT_ITEM_OK_BUTTON, on);
  MT_set_navigation_sensitivity(dialog, MT_NAV_APPLY, on);
  mtChangeItemSensitivity(dialog, P2P_RAPTO_APPLY, on);
  if (on)
    mtStatusAreaImmediate("Pick again to deselect");
  else
    mtClearStatusArea();
}

std::string place_text(int place) {
  // Pads to five places, so 12 becomes three spaces and "12"; a longer number widens the text
  // instead of being cut, and the buffer holds any 32-bit value.
  char text[16];
  std::snprintf(text, sizeof text, "%5d", place);
  return text;
}

}  // namespace

// A pick works as a toggle: it marks an unmarked hole and unmarks a marked one.
void p2p_rapto_pick_cb(MT_dialog_s* dialog, void*, const double cursor[3]) {
  double position[3] = {};
  UIPOS_in_current_view_with_snap(cursor, position);
  const int mask = kAnyKind;
  tag_t tag = NULL_TAG;
  int data[PTP_HOLE_INTS] = {};
  double reals[PTP_HOLE_REALS] = {};
  int index = 0;
  p2p_pick_listed_point(position, &mask, &tag, data, reals, &index);
  // Index 0 means no listed hole was found at the position; the marks and the state stay as they
  // were.
  if (index == 0) {
    mtInformationDialog(kTitle, {"No hole selected, try again"});
    return;
  }
  RaptoState& s = p2p_rapto_state();
  const int mode = 1;
  // A result of 0 leads to marking, and this hole becomes the reference for a filtered Select All.
  if (ptptmpflag(&mode, &index) == 0) {
    data[3] = P2P_RAPTO_MARKED;
    ptpupdatedata(&index, &tag, data, reals);
    s.last_marked = tag;
    s.remembered = true;
    s.pending = true;
  } else {
    data[3] = 0;
    ptpupdatedata(&index, &tag, data, reals);
    // Unpicking drops the reference, even when other holes remain marked, so a filtered Select All
    // asks for a new pick.
    s.remembered = false;
    // Asked after the list is updated. With two holes marked and one unpicked, the change stays
    // pending for the other.
    s.pending = ptpanypointpicked() == 1;
  }
  set_controls(dialog);
}

int p2p_rapto_use_default_cb(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  // The offset field accepts input only while the default toggle is off.
  mtChangeItemSensitivity(cb->dialog, P2P_RAPTO_OFFSET, call->int_value == 0);
  return 1;
}

int p2p_rapto_select_buttons_cb(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  p2p_rapto_select_all(cb->dialog, call->int_value == 0 ? P2P_RAPTO_SELECT : P2P_RAPTO_DESELECT);
  return 1;
}

int p2p_rapto_display_buttons_cb(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  if (call->int_value == 0)
    p2p_rapto_display_holes(cb->dialog);
  else
    p2p_rapto_list(cb->dialog);
  return 1;
}

int p2p_rapto_apply_cb(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  // Read from the dialog items, because the storage behind them is relied on only once the dialog
  // has closed with OK.
  const double offset = mtAskItemReal(cb->dialog, P2P_RAPTO_OFFSET);
  const int use_default = mtAskItemInt(cb->dialog, P2P_RAPTO_USE_DEFAULT);
  // Markers go first: they are found through the marks, which applying clears.
  p2p_rapto_show_marks(0);
  p2p_rapto_apply(offset, use_default);
  set_controls(cb->dialog);
  return 1;
}

// Selecting adds to the marks already set. With neither toggle on it marks the whole list;
// otherwise it adds the holes that match the last one picked with the cursor, by type and size, by
// face or by both. Deselecting ignores the toggles.
void p2p_rapto_select_all(MT_dialog_s* dialog, int which) {
  RaptoState& s = p2p_rapto_state();
  const int type_size = mtAskItemInt(dialog, P2P_RAPTO_SAME_TYPE_SIZE);
  const int same_face = mtAskItemInt(dialog, P2P_RAPTO_SAME_FACE);
  const bool select = which == P2P_RAPTO_SELECT;
  const bool filtered = type_size != 0 || same_face != 0;
  // The filters compare against a picked hole, so without one there is nothing to match.
  if (select && filtered && !s.remembered) {
    mtInformationDialog(kTitle, {"Cursor select a hole first!"});
    return;
  }
  each_hole([&](Hole& h) {
    if (!select) {
      if (!h.marked()) return;
      DSS_TEMP_erase_markers_at(kMarker, h.reals);
      mark(h, 0);
    } else if (!filtered) {
      mark(h, P2P_RAPTO_MARKED);
    } else if (!h.marked() && PTPSameKindHole(&s.last_marked, &h.tag, &type_size, &same_face) == 1) {
      mark(h, P2P_RAPTO_MARKED);
    }
  });
  if (!select) {
    s.pending = false;
    // After Deselect All a filtered selection needs a fresh cursor pick.
    s.remembered = false;
  } else if (ptpanypointpicked() == 1) {
    // Set only if the list really holds a mark: a filter that matches nothing must not enable OK
    // and Apply.
    s.pending = true;
    p2p_rapto_show_marks(1);
  }
  mtChangeDialogResizePolicy(dialog, false);
  set_controls(dialog);
}

void p2p_rapto_apply(double offset, int use_default) {
  each_hole([&](Hole& h) {
    if (!h.marked()) return;
    // With the default off, 2.5 is stored as 2.5 with own = 1, and an entered 0 is still the
    // hole's own offset. With the default on, 0.0 is stored with own = 0, which the listing shows
    // as "default".
    const double own_offset = use_default ? 0.0 : offset;
    const int own = use_default ? 0 : 1;
    PTPSetNodeRapto(h.node, &own_offset, &own);
    // Clearing the mark keeps a later Apply from overwriting this hole with the next offset.
    mark(h, 0);
  });
  p2p_rapto_state().pending = false;
}

void p2p_rapto_clear_marks() {
  // Markers of holes no longer marked would mislead: they go too.
  p2p_rapto_show_marks(0);
  each_hole([](Hole& h) {
    if (h.marked()) mark(h, 0);
  });
  p2p_rapto_state().pending = false;
}

void p2p_rapto_show_marks(int show) {
  each_hole([show](const Hole& h) {
    if (!h.marked()) return;
    if (show == 1)
      show_marker(h.reals);
    else
      DSS_TEMP_erase_markers_at(kMarker, h.reals);
  });
}

void p2p_rapto_number_holes(int filter) {
  DSS_TEMP_attrib_s attrib;
  attrib.view = DSS_TEMP_VIEW_ALL;
  attrib.color = kNumberColor;
  attrib.font = kNumberFont;
  attrib.width = kNumberWidth;
  const double size = DISP_ask_model_length(kNumberScreenSize);
  each_hole([&](const Hole& h) {
    // Skipped holes still count: if only the second and fifth have their own offset, the screen
    // shows 2 and 5, matching the places in the listing.
    if (filter == P2P_RAPTO_FILTER_NON_DEFAULT && h.own == 0) return;
    DSS_TEMP_display_text(attrib, h.reals, std::to_string(h.place), size);
  });
}

void p2p_rapto_display_holes(MT_dialog_s* dialog) {
  const int filter = mtAskItemInt(dialog, P2P_RAPTO_FILTER);
  const int redraw = 1;
  gt554(&redraw);
  p2p_rapto_number_holes(filter);
  p2p_rapto_show_marks(1);
}

void p2p_rapto_list(MT_dialog_s* dialog) {
  const int filter = mtAskItemInt(dialog, P2P_RAPTO_FILTER);
  platform::ListingDevice device;
  base_ListWin_OutputLine("RAPTO Offset Information:");
  base_ListWin_OutputSep(0);
  base_ListWin_OutputString("    Hole", "RAPTO Offset");
  base_ListWin_OutputSep(1);
  each_hole([filter](const Hole& h) {
    const std::string place = place_text(h.place);
    // Holes with their own offset are listed under both filters; those on the default appear only
    // under "All".
    if (h.own != 0)
      base_ListWin_OutputReal(place.c_str(), h.offset);
    else if (filter == P2P_RAPTO_FILTER_ALL)
      base_ListWin_OutputLine((place + " =      default").c_str());
  });
  base_ListWin_OutputSep(0);
  base_ListWin_OutputReal(" default", p2p_rapto_state().default_rapto);
}

void p2p_rapto_offset_dialog(const double* default_rapto) {
  RaptoState& s = p2p_rapto_state();
  s.default_rapto = default_rapto ? *default_rapto : 0.0;
  s.pending = false;
  s.remembered = false;
  s.last_marked = NULL_TAG;
  // The dialog items point at these locals, which works because they outlive the mtDialogExtended
  // call below.
  int use_default = 0, type_size = 0, same_face = 0, filter = P2P_RAPTO_FILTER_ALL;
  std::array<MT_item_s, P2P_RAPTO_ITEMS> items;
  items[P2P_RAPTO_BUTTON_ROW] = UI_CAM_item(MT_KIND_BUTTON_ROW, "");
  SEL_set_defaults(&items[P2P_RAPTO_SELECTION], p2p_rapto_pick_cb, nullptr);
  items[P2P_RAPTO_USE_DEFAULT] = UI_CAM_item(MT_KIND_TOGGLE, "Use Default RAPTO");
  items[P2P_RAPTO_USE_DEFAULT].int_value = &use_default;
  MT_add_callback(&items[P2P_RAPTO_USE_DEFAULT], MT_REASON_VALUE_CHANGED, p2p_rapto_use_default_cb, nullptr);
  items[P2P_RAPTO_OFFSET] = UI_CAM_item(MT_KIND_REAL, "RAPTO Offset");
  items[P2P_RAPTO_OFFSET].real_value = &s.offset;
  // The separators have no named index; 4 and 8 are the slots left between the named items, so
  // renumbering those means moving these too.
  items[4] = UI_CAM_item(MT_KIND_SEPARATOR, "");
  items[P2P_RAPTO_SELECT_BUTTONS] = UI_CAM_item(MT_KIND_BUTTON_BOX, "");
  items[P2P_RAPTO_SELECT_BUTTONS].options = {"Select All", "Deselect All"};
  items[P2P_RAPTO_SELECT_BUTTONS].columns = 2;
  MT_add_callback(&items[P2P_RAPTO_SELECT_BUTTONS], MT_REASON_ACTIVATED, p2p_rapto_select_buttons_cb, nullptr);
  items[P2P_RAPTO_SAME_TYPE_SIZE] = UI_CAM_item(MT_KIND_TOGGLE, "Of Same Type and Size");
  items[P2P_RAPTO_SAME_TYPE_SIZE].int_value = &type_size;
  items[P2P_RAPTO_SAME_FACE] = UI_CAM_item(MT_KIND_TOGGLE, "On Same Face");
  items[P2P_RAPTO_SAME_FACE].int_value = &same_face;
  items[8] = UI_CAM_item(MT_KIND_SEPARATOR, "");
  items[P2P_RAPTO_DISPLAY_BUTTONS] = UI_CAM_item(MT_KIND_BUTTON_BOX, "");
  items[P2P_RAPTO_DISPLAY_BUTTONS].options = {"Display Holes", "List RAPTOs"};
  items[P2P_RAPTO_DISPLAY_BUTTONS].columns = 2;
  MT_add_callback(&items[P2P_RAPTO_DISPLAY_BUTTONS], MT_REASON_ACTIVATED, p2p_rapto_display_buttons_cb, nullptr);
  items[P2P_RAPTO_FILTER] = UI_CAM_item(MT_KIND_OPTION_MENU, "Filter");
  items[P2P_RAPTO_FILTER].options = {"All", "Non-Default"};
  items[P2P_RAPTO_FILTER].int_value = &filter;
  items[P2P_RAPTO_APPLY] = UI_CAM_item(MT_KIND_BUTTON, "Apply");
  MT_add_callback(&items[P2P_RAPTO_APPLY], MT_REASON_ACTIVATED, p2p_rapto_apply_cb, nullptr);

  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended("Select Holes", kTitle, P2P_RAPTO_ITEMS, items.data(), &attrs);
  // The Apply button inside the dialog has already cleared this flag, so an OK straight after it
  // does not apply a second time.
  if (s.pending) {
    if (answer == MT_ANSWER_OK || answer == MT_ANSWER_APPLY) {
      // OK copied the dialog's values into their storage.
      p2p_rapto_show_marks(0);
      p2p_rapto_apply(s.offset, use_default);
    } else {
      // Cancel, and Back too: marks left behind would stay in the list.
      p2p_rapto_clear_marks();
    }
  }
  mtClearStatusArea();
}
