#include "legacy/ui_p2p_edit.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/pickers.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/counted_text.hpp"

namespace {

using namespace legacy_menu;

// Answers of the position requests.
constexpr int kGiven = 5;  // a position; in a choice menu the first entry
constexpr int kSecondEntry = 6;

// Kind masks of the nearest-point pick: every kind, and arcs with sheet holes.
constexpr int kAnyKind = 0x3e;
constexpr int kArcsAndSheetHoles = 0x28;

// The marker shown at a picked entry.
constexpr int kPickMarker = 4;

// Integer parameter of an operation: 1 when its clearance plane is active.
constexpr int kClearancePlaneStatus = 220;

constexpr int kAvoidClearancePlane = 1;
constexpr int kAvoidDistance = 2;

// A view position asked in the graphics window; answers the menu's answer.
int ask_position(const char* cue, int option, double position[3]) {
  int answer = kCancel;
  gt131(cue, &option, &answer, position);
  return answer;
}

// One listed entry as the pick hands it over.
struct Entry {
  tag_t tag = NULL_TAG;
  int data[PTP_HOLE_INTS] = {};
  double reals[PTP_HOLE_REALS] = {};
  int index = 0;  // 1-based place in the list, 0 none
};

Entry pick_entry(const double position[3], int mask) {
  Entry e;
  p2p_pick_listed_point(position, &mask, &e.tag, e.data, e.reals, &e.index);
  return e;
}

void write_back(const Entry& e) { ptpupdatedata(&e.index, &e.tag, e.data, e.reals); }

void reverse_axis(Entry& e) {
  for (int i = 3; i < 6; ++i) e.reals[i] = -e.reals[i];
}

bool clearance_plane_active() {
  const tag_t object = edblkp().object;
  if (object == NULL_TAG) return false;
  const PARAM* operation = CSO_ask_object_of_tag(object);
  return operation && operation->ask_int(kClearancePlaneStatus) == 1;
}

}  // namespace

void p2p_pick_listed_point(const double position[2], const int* kind_mask, tag_t* object, int hole_data[4],
                           double reals[8], int* index) {
  if (index) *index = 0;
  if (!position || !kind_mask) return;
  // Points within this squared view distance end the walk at once. A view
  // scale that was never set (0) would make every point close enough, so the
  // first entry of the mask would win whatever was pointed at: no early stop.
  const double scale = acom().view_scale;
  const double tolerance = scale > 0.0 ? 0.001 / (scale * scale) : -1.0;
  double best = 1e10;
  const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  Entry found;
  int place = 0;
  for (const PTP_node_s* node = PTPFirstNode(ring); node; node = PTPNextNode(ring, node)) {
    ++place;
    Entry e;
    PTPGetHoleData(node, &e.tag, e.data, e.reals);
    const int kind = e.data[1];
    if (kind < 1 || kind > 5 || (*kind_mask & (1 << kind)) == 0) continue;
    double view[3] = {};
    map02(e.reals, view);
    const double dx = view[0] - position[0], dy = view[1] - position[1];
    const double d = dx * dx + dy * dy;
    if (d >= best) continue;  // a tie keeps the earlier entry
    best = d;
    found = e;
    found.index = place;
    if (d <= tolerance) break;
  }
  if (found.index == 0) return;
  if (object) *object = found.tag;
  if (hole_data) std::copy_n(found.data, PTP_HOLE_INTS, hole_data);
  if (reals) std::copy_n(found.reals, PTP_HOLE_REALS, reals);
  if (index) *index = found.index;
  // A marked entry's marker goes; an unmarked one gets one.
  if (found.data[3] != 0) {
    DSS_TEMP_erase_markers_at(kPickMarker, found.reals);
  } else {
    const int color = 0, kind = kPickMarker, all_views = -1;
    gt502(&color, found.reals, &kind, &all_views);
  }
}

void p2p_omit_points() {
  if (PTP_ask_num_pts() <= 0) {
    signal_and_show("No Points to Omit");
    globat().back = 1;
    return;
  }
  const int at_start = PTP_ask_num_pts();
  // The last omitted entry can be put back once; the core keeps it.
  bool can_put_back = false;
  int backs = 0;
  for (;;) {
    double position[3] = {};
    const int answer = ask_position("Select Point", 4, position);
    if (answer != kBack) backs = 0;
    if (answer == kGiven) {
      Entry e = pick_entry(position, kAnyKind);
      if (e.index == 0) continue;
      // The core lowers the number of points and the count of the entry's set.
      if (ptpdeletenode(&e.index) == 1) can_put_back = true;
      continue;
    }
    if (answer == kCancel || answer == kOk || answer == kAlternate) return;
    // Back, and any answer beyond a position.
    if (PTP_ask_num_pts() == at_start) return;
    if (++backs >= 2) return;
    // Putting back an entry already put back would list it twice.
    if (can_put_back && ptpreinsertnode() == 1) can_put_back = false;
  }
}

void p2p_avoid_points() {
  if (PTP_ask_num_pts() <= 0) {
    signal_and_show("No Points to Select");
    globat().back = 1;
    return;
  }
  static const C_MSG_PTR kTitle = platform::counted("Avoid Clearance");
  static const C_MSG_PTR kClearanceItem = platform::counted("Clearance Plane");
  static const C_MSG_PTR kDistanceValue = platform::counted("Distance      - %.4F");
  static const C_MSG_PTR kDistanceItem = platform::counted("Distance");
  static const C_LIST kDistanceLabel = platform::list_of("Distance*");
  constexpr int kWidth = 30;
  pt2ptp_s& p = pt2ptp();
  for (;;) {  // the start point
    double position[3] = {};
    if (ask_position("Sel Start Point", 4, position) != kGiven) return;
    const Entry start = pick_entry(position, kAnyKind);
    if (start.index == 0) continue;
    bool next_start = false;
    while (!next_start) {  // the end point
      if (ask_position("Sel End Point", 0, position) != kGiven) break;
      const Entry end = pick_entry(position, kAnyKind);
      if (end.index == 0) return;
      const auto record = [&] {
        const int between = 2;
        ptpsetavoid(&between, &start.index, &end.index, &p.avoid_kind, &p.avoid_distance);
      };
      for (;;) {  // the choices
        C_LIST choices;
        const int first = 1, second = 2, whole = 0;
        m052(&choices, &first, &kWidth, &kClearanceItem, &whole);
        if (p.avoid_kind == kAvoidDistance)
          m060(&choices, &second, &kWidth, &kDistanceValue, &whole, &p.avoid_distance);
        else
          m052(&choices, &second, &kWidth, &kDistanceItem, &whole);
        const bool active = clearance_plane_active();
        const int default_entry = p.avoid_kind == kAvoidClearancePlane && !active ? 0 : p.avoid_kind;
        const int flags = 0;
        int answer = kCancel;
        gt101(&kTitle, &choices, &default_entry, &flags, &answer);
        if (answer == kGiven) {
          if (!active) {
            signal_and_show("Clearance Plane Inactive");
            continue;
          }
          p.avoid_distance = 0.0;
          p.avoid_kind = kAvoidClearancePlane;
          record();
          next_start = true;
        } else if (answer == kSecondEntry) {
          const int entry_flags = 2;
          int entered = kCancel;
          gt107(&kTitle, &kDistanceLabel, &entry_flags, &entered, &p.avoid_distance);
          // A distance of 0 is no avoidance: nothing is recorded.
          if (p.avoid_distance == 0.0) break;
          if (entered == kOk || entered == kGiven) {
            p.avoid_kind = kAvoidDistance;
            record();
            next_start = true;
          } else if (entered > kGiven) {
            return;
          }
        }
        break;  // any other answer: the end point again
      }
    }
  }
}

void p2p_arc_axis_control() {
  if (PTP_ask_num_pts() <= 0) {
    signal_and_show("No Holes Selected");
    return;
  }
  static const C_MSG_PTR kControlTitle = platform::counted("Arc and Sheet Hole Axis Control");
  static const C_LIST kModes = platform::list_of("Display*Reverse*");
  static const C_LIST kHowMany = platform::list_of("Single*All*");
  static const C_MSG_PTR kModeTitles[2] = {platform::counted("Display Arc and Sheet Hole Axis"),
                                           platform::counted("Reverse Arc and Sheet Hole Axis")};
  const int none = 0, flags = 0;
  for (;;) {  // the mode
    int answer = kCancel;
    gt101(&kControlTitle, &kModes, &none, &flags, &answer);
    if (answer <= kAlternate) return;
    const bool reverse = answer != kGiven;
    bool back_to_mode = false;
    while (!back_to_mode) {  // single or all
      gt101(&kModeTitles[reverse ? 1 : 0], &kHowMany, &none, &flags, &answer);
      if (answer == kBack) break;
      if (answer <= kAlternate) return;
      if (answer == kSecondEntry) {
        int done = 0;
        if (!reverse) {
          const int mode = PTP_DISPLAY_AXES;
          pti192(&mode, nullptr, &done);
        } else {
          const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
          int place = 0;
          for (const PTP_node_s* node = PTPFirstNode(ring); node; node = PTPNextNode(ring, node)) {
            Entry e;
            PTPGetHoleData(node, &e.tag, e.data, e.reals);
            e.index = ++place;
            if (e.data[1] != PTP_KIND_ARC && e.data[1] != PTP_KIND_SHEET_HOLE) continue;
            reverse_axis(e);
            write_back(e);  // the node stays where it is
            ++done;
          }
        }
        if (done == 0) {
          signal_and_show("No Arc or Sheet Hole Selected");
          return;
        }
        break;
      }
      // "Single": one entry after another.
      Entry last;
      bool reversed = false;
      for (;;) {
        double position[3] = {};
        answer = ask_position("Select Arc or Sheet Hole", 4, position);
        if (answer == kGiven) {
          Entry e = pick_entry(position, kArcsAndSheetHoles);
          if (e.index == 0) {
            signal_and_show("No Arc or Sheet Hole Selected");
            continue;
          }
          if (reverse) {
            reverse_axis(e);
            write_back(e);
            reversed = true;
          }
          b601(e.reals, e.reals + 3);
          last = e;
          continue;
        }
        if (answer == kCancel || answer == kOk) {
          back_to_mode = true;
          break;
        }
        if (answer == kAlternate) continue;
        // Back: the last reversal is undone, once.
        if (!(reverse && reversed)) break;
        reverse_axis(last);
        write_back(last);
        reversed = false;
        b601(last.reals, last.reals + 3);
      }
    }
  }
}
