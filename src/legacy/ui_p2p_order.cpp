// Ordering the point-to-point list. The CAM core computes the order (shortest
// path or bands) and the totals; these menus choose its parameters, compare
// the totals before and after, number the new order on the screen and let
// the user accept or reject it.
#include "ui_p2p_order.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/pickers.hpp"
#include "platform/counted_text.hpp"
#include "ui_p2p_text.hpp"

namespace {

using namespace p2p_menu;

constexpr int kOrderItemWidth = 40;
constexpr int kStatusOk = 1;
// Entity type of the bodies, faces and edges of solids, and the solid
// classes that cannot start or end a path.
constexpr int kSolidType = 70;
constexpr int kFaceClass = 2, kEdgeClass = 3;

// A caller's title as the user reads it: translated, mnemonics dropped.
C_MSG_PTR translated(const C_MSG_PTR* title) {
  return counted(word(p2p_menu::text_of(title)));
}

// A list of the ordering menus' item width.
class OrderList : public legacy_menu::ItemList {
 public:
  OrderList() : ItemList(kOrderItemWidth) {}
};

int choose(std::string_view title_text, const C_LIST* list, int default_entry) {
  const C_MSG_PTR title = counted(word(title_text));
  const int flags = 0;
  int answer = kOk;
  gt101(&title, list, &default_entry, &flags, &answer);
  return answer;
}

// --- Shortest path ---------------------------------------------------------

// The CAM core's failures and their messages; any other status reads as an
// invalid start point.
struct StatusMessage {
  int status;
  const char* message;
};
constexpr StatusMessage kStatusMessages[] = {
    {0, "No More Memory Space Available"},   {108, "No More Memory Space Available"},
    {101, "Invalid End Point"},              {102, "Invalid Start Axis"},
    {103, "Invalid End Axis"},               {104, "Same Start and End Point"},
    {105, "Same Start and End Axis"},        {106, "No Points to Optimize"},
    {107, "Tool Cannot Contact Surface"},    {109, "Invalid Input Data"},
};

void report_failure(int status) {
  const char* message = "Invalid Start Point";
  for (const StatusMessage& m : kStatusMessages)
    if (m.status == status) message = m.message;
  show(word(message));
  globat().back = 1;
}

// "Based on": 0 distance (fixed, the entries share one tool axis), 1 distance
// only, 2 tool axis then distance.
constexpr int kByDistanceFixed = 0, kByDistance = 1, kByToolAxis = 2;

// Answers of the parameters menu.
enum ParameterItem {
  kLevelItem = kFirstEntry,
  kBasedOnItem,
  kStartPointItem,
  kEndPointItem,
  kStartAxisItem,
  kEndAxisItem,
  kOptimizeItem,
};

// Answers of the result menu.
// "Accept" (entry 8) is the default; it, OK and any answer outside the menu accept.
constexpr int kDisplayItem = kFirstEntry + 6, kRejectItem = kFirstEntry + 8;
constexpr int kAcceptEntry = 8;

// How the run ended: the new order is kept only when accepted.
enum class Outcome { Accepted, Restore };

// The level kept in pt2ptp; a stored value other than 1 counts as Standard.
int level() { return pt2ptp().optimisation_level == 1 ? 1 : 0; }

struct PathChoices {
  int based_on = kByDistanceFixed;
  tag_t start = NULL_TAG, end = NULL_TAG;
  double start_axis[3] = {}, end_axis[3] = {};
  int start_axis_selected = 0, end_axis_selected = 0;

  bool by_axis() const { return based_on == kByToolAxis; }
  void clear_axes() {
    std::fill_n(start_axis, 3, 0.0);
    std::fill_n(end_axis, 3, 0.0);
    start_axis_selected = end_axis_selected = 0;
  }
};

std::string item(std::string_view label, std::string_view value) { return std::string(label) + " " + word(value); }

OrderList parameters_list(const PathChoices& c) {
  static constexpr const char* kBasedOnWords[] = {"Distance", "Distance Only", "Tool Axis Then Distance"};
  auto chosen = [](bool selected) { return selected ? "Selected" : "Automatic"; };
  auto axis = [&](int selected) { return c.by_axis() ? chosen(selected != 0) : "N/A"; };
  OrderList list;
  list.set(1, item("Level          -", level() == 1 ? "Advanced" : "Standard"));
  list.set(2, item("Based on       -", kBasedOnWords[c.based_on]));
  list.set(3, item("Start Point    -", chosen(c.start != NULL_TAG)));
  list.set(4, item("End Point      -", chosen(c.end != NULL_TAG)));
  list.set(5, item("Start Tool Axis-", axis(c.start_axis_selected)));
  list.set(6, item("End Tool Axis  -", axis(c.end_axis_selected)));
  list.set(7, word("Optimize"));
  return list;
}

OrderList result_list(double length_before, double length_after, double angle_before, double angle_after) {
  OrderList list;
  list.set(1, "-------Total Length of Tool Path-------");
  list.set(2, fill("Before Optimization - %.4F", {real4(length_before)}));
  list.set(3, fill("After  Optimization - %.4F", {real4(length_after)}));
  list.set(4, "---Total Angular Change of Tool Axis---");
  list.set(5, fill("Before Optimization - %.4F", {real4(angle_before)}));
  list.set(6, fill("After  Optimization - %.4F", {real4(angle_after)}));
  list.set(7, word("Display"));
  list.set(8, word("Accept"));
  list.set(9, word("Reject"));
  return list;
}

// What a step of the run leads to.
enum class Next { Parameters, Result, Restore, Accepted };

// The parameters menu until the user runs the ordering (Next::Result) or
// leaves (Next::Restore with the back or cancel flag set).
Next ask_parameters(PathChoices& c) {
  for (;;) {
    const OrderList list = parameters_list(c);
    const int a = choose("Optimization Parameters", list.get(), 7);
    int answer = kOk;
    switch (a) {
      case kBack:
        globat().back = 1;
        return Next::Restore;
      case kCancel:
        globat().cancel = 1;
        return Next::Restore;
      case kOk:
      case kOptimizeItem:
        return Next::Result;
      case kAlternate:
        continue;
      case kBasedOnItem:
        if (c.based_on == kByDistance) {
          c.based_on = kByToolAxis;
        } else if (c.based_on == kByToolAxis) {
          c.based_on = kByDistance;
          c.clear_axes();
        }
        continue;
      case kStartPointItem:
      case kEndPointItem: {
        const bool start = a == kStartPointItem;
        // A point and an axis at the same end exclude each other.
        if (c.by_axis() && (start ? c.start_axis_selected : c.end_axis_selected)) continue;
        const C_MSG_PTR title = counted(start ? "Select Start Point" : "##05Select End Point");
        p2p_ask_end_point(&title, start ? &c.start : &c.end, &answer);
        break;
      }
      case kStartAxisItem:
      case kEndAxisItem: {
        const bool start = a == kStartAxisItem;
        if (!c.by_axis() || (start ? c.start : c.end) != NULL_TAG) continue;
        const C_MSG_PTR title = counted(start ? "Select Start Tool Axis" : "Select End Tool Axis");
        if (start)
          p2p_ask_end_tool_axis(&title, c.start_axis, &c.start_axis_selected, &answer);
        else
          p2p_ask_end_tool_axis(&title, c.end_axis, &c.end_axis_selected, &answer);
        break;
      }
      default:  // "Level", and any answer outside the menu
        pt2ptp().optimisation_level = 1 - level();
        continue;
    }
    if (answer == kCancel) {
      globat().cancel = 1;
      return Next::Restore;
    }
  }
}

// Orders the list and shows the result until the user accepts it
// (Next::Accepted), rejects it (Next::Parameters, the entry order back) or
// leaves; failures are reported (Next::Restore).
Next run_and_show_result(const PathChoices& c, double length_before, double angle_before) {
  gt319();
  gt231();
  const C_MSG_PTR optimizing = counted(word("Optimizing"));
  gt201(&optimizing);
  const int criterion = c.based_on, path_level = level();
  int status = 0;
  ptpshp(&criterion, &path_level, &c.start, &c.end, c.start_axis, c.end_axis, &status);
  if (status != kStatusOk) {
    report_failure(status);
    return Next::Restore;
  }
  ptpsum();
  double length_after = 0.0, angle_after = 0.0;
  ptprsu(&length_after, &angle_after);
  const OrderList list = result_list(length_before, length_after, angle_before, angle_after);
  p2p_number_points(&status);
  if (status != kStatusOk) {
    report_failure(status);
    return Next::Restore;
  }
  for (;;) {
    const int a = choose("Optimization Result", list.get(), kAcceptEntry);
    if (a == kBack || a == kRejectItem) {
      ptpind(&status);  // puts the list back in its order at entry
      if (status == kStatusOk) return Next::Parameters;
      report_failure(status);
      return Next::Restore;
    }
    if (a == kCancel) {
      globat().cancel = 1;
      return Next::Restore;
    }
    if (a == kDisplayItem) {
      p2p_number_points(&status);
      continue;
    }
    if (a >= kAlternate && a < kDisplayItem) continue;
    return Next::Accepted;  // "Accept", OK and any answer outside the menu
  }
}

// Restores the order at entry unless the new one was accepted, and releases
// the ordering on every way out.
class ShortestPathRun {
 public:
  ShortestPathRun() { ptpsaveholedata(); }
  ~ShortestPathRun() {
    if (outcome_ != Outcome::Accepted) ptprestoreholedata();
    gt319();
    ptpfreeind();
  }
  ShortestPathRun(const ShortestPathRun&) = delete;
  ShortestPathRun& operator=(const ShortestPathRun&) = delete;
  void accept() { outcome_ = Outcome::Accepted; }

 private:
  Outcome outcome_ = Outcome::Restore;
};

// --- Start and end ---------------------------------------------------------

// Answers of the end point's pick.
constexpr int kPicked = 5, kAutomaticOption = 6, kCurrentStartOption = 7, kCurrentEndOption = 8;
// Answers of the end tool axis menu after "Automatic" (5).
constexpr int kCurrentStartAxis = 6, kCurrentEndAxis = 7, kVectorAxis = 8;

// An object may start or end the path unless it is the face or edge of a solid.
bool usable_end(tag_t tag) {
  int type = 0;
  es0001(&tag, &type);
  if (type != kSolidType) {
    gt311(&tag);
    return true;
  }
  const int solid_class = pxcnvx(&tag);
  if (solid_class != kFaceClass && solid_class != kEdgeClass) return true;
  show(word("Invalid Object"));
  gt310(&tag);
  return false;
}

// The unit vector of an axis; false (and "Tool Axis Not Specified") for a
// zero axis.
bool unit_axis(const double given[3], double axis[3]) {
  double length = 0.0;
  vunt3(given, axis, &length);
  if (length > 0.0) return true;
  show(word("Tool Axis Not Specified"));
  return false;
}

}  // namespace

void p2p_optimize_points(int* repaint) {
  if (PTP_ask_num_pts() <= 0) {
    gt231();
    show(word("No Points to Optimize"));
    globat().back = 1;
    return;
  }
  int local_repaint = 1;
  if (!repaint) repaint = &local_repaint;
  *repaint = 1;
  // Entries after "Shortest Path" (the first).
  constexpr int kHorizontalItem = kFirstEntry + 1, kVerticalItem = kFirstEntry + 2, kRepaintItem = kFirstEntry + 3;
  for (;;) {
    OrderList list;
    list.set(1, word("Shortest Path"));
    list.set(2, word("Horizontal Bands"));
    list.set(3, word("Vertical Bands"));
    list.set(4, word("Repaint Points -") + " " + word(*repaint == 1 ? "Yes" : "No "));
    globat().back = 0;
    const int a = choose("Optimize Points", list.get(), 1);
    if (a == kBack) {
      globat().back = 1;
      return;
    }
    if (a == kCancel) {
      globat().cancel = 1;
      return;
    }
    if (a == kAlternate) return;
    if (a == kRepaintItem) {
      *repaint = *repaint == 1 ? 0 : 1;
      continue;
    }
    if (a == kHorizontalItem || a == kVerticalItem) {
      const int mode = a == kHorizontalItem ? 1 : 2;
      pti181(&mode);
    } else {  // "Shortest Path", OK and any answer outside the menu
      p2p_shortest_path();
    }
    if (globat().back) continue;
    // A new order makes the avoidance between neighbours meaningless; a
    // cancelled run left the order, and its avoidance, as they were.
    if (globat().cancel) return;
    const int clear = 1, none = 0;
    const double no_distance = 0.0;
    ptpsetavoid(&clear, &none, &none, &none, &no_distance);
    return;
  }
}

void p2p_shortest_path() {
  ShortestPathRun run;
  int has_axes = 0, status = 0;
  pti213(&has_axes, &status);
  double length_before = 0.0, angle_before = 0.0;
  if (status == kStatusOk) {
    ptpsum();
    ptprsu(&length_before, &angle_before);
  }
  PathChoices choices;
  choices.based_on = has_axes != 0 ? kByToolAxis : kByDistanceFixed;
  if (status == kStatusOk) ptpind(&status);
  if (status != kStatusOk) return report_failure(status);
  // Reject comes back to the parameters with the order at entry.
  while (ask_parameters(choices) == Next::Result) {
    const Next next = run_and_show_result(choices, length_before, angle_before);
    if (next == Next::Accepted) return run.accept();
    if (next == Next::Restore) return;
  }
}

void p2p_ask_end_point(const C_MSG_PTR* title, tag_t* tag, int* answer) {
  tag_t local_tag = NULL_TAG;
  if (!tag) tag = &local_tag;
  b120();
  for (const int type : {2, 5}) b123(&type);
  for (const int code : {73, 11}) b1271(&code);
  const int flags = 0x8040;
  const C_MSG_PTR shown_title = translated(title);
  tag_t current_start = NULL_TAG, current_end = NULL_TAG;
  ptpstd(&current_start, &current_end, nullptr, nullptr, nullptr, nullptr);
  const C_LIST options = platform::list_of(word("Automatic") + "*" + word("Current Start Point") + "*" +
                                               word("Current End Point") + "*");
  for (;;) {
    *tag = NULL_TAG;
    int a = kOk;
    b104(&shown_title, &flags, &options, &a, tag);
    if (a == kBack || a == kCancel || a == kOk) return set_answer(answer, a);
    if (a == kAlternate) continue;
    if (a == kAutomaticOption) {
      *tag = NULL_TAG;
      return set_answer(answer, kOk);
    }
    if (a != kPicked && a != kCurrentStartOption && a != kCurrentEndOption) return set_answer(answer, std::min(a, kOk));
    if (a == kCurrentStartOption) *tag = current_start;
    if (a == kCurrentEndOption) *tag = current_end;
    if (*tag == NULL_TAG) {
      show(word("No Point Selected"));
      continue;
    }
    if (usable_end(*tag)) return set_answer(answer, kOk);
  }
}

void p2p_ask_end_tool_axis(const C_MSG_PTR* title, double axis[3], int* selected, int* answer) {
  double local_axis[3];
  int local_selected = 0;
  if (!axis) axis = local_axis;
  if (!selected) selected = &local_selected;
  tag_t start = NULL_TAG, end = NULL_TAG;
  double start_point[3], end_point[3], start_axis[3], end_axis[3];
  ptpstd(&start, &end, start_point, end_point, start_axis, end_axis);
  const C_LIST choices = platform::list_of(word("Automatic") + "*" + word("Current Start Tool Axis") + "*" +
                                               word("Current End Tool Axis") + "*" + word("Vector") + "*");
  const int first = 1, flags = 0;
  const C_MSG_PTR shown_title = translated(title);
  for (;;) {
    std::fill_n(axis, 3, 0.0);
    *selected = 0;
    int a = kOk;
    gt101(&shown_title, &choices, &first, &flags, &a);
    if (a == kAlternate) continue;
    if (a == kCurrentStartAxis || a == kCurrentEndAxis) {
      const bool at_start = a == kCurrentStartAxis;
      if (!unit_axis(at_start ? start_axis : end_axis, axis)) continue;
      b601(at_start ? start_point : end_point, axis);
      *selected = 1;
      return set_answer(answer, kOk);
    }
    if (a != kVectorAxis) return set_answer(answer, std::min(a, kOk));  // "Automatic", Back, Cancel, OK
    static const char kVectorTitle[] = "Specify Vector As Tool Axis";
    const int options = 0, given_flag = 1, method = 4;
    double given[3] = {0.0, 0.0, 0.0};
    int v = kOk;
    b600(kVectorTitle, &options, &given_flag, &method, given, &v);
    if (v >= kBack && v <= kOk) return set_answer(answer, v);
    if (v == kAlternate || !unit_axis(given, axis)) continue;
    const double origin[3] = {0.0, 0.0, 0.0};
    b601(origin, axis);
    *selected = 1;
    return set_answer(answer, kOk);
  }
}

void p2p_number_points(int* status) {
  const int all_views = -1;
  gt331(&all_views);
  PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  const PTP_node_s* node = PTPFirstNode(ring);
  set_answer(status, node ? kStatusOk : 0);
  if (!node) return;
  DSS_TEMP_attrib_s attrib;
  attrib.view = DSS_TEMP_VIEW_ALL;
  attrib.color = std::max(0, acom().numbering_color);
  attrib.font = 1;
  attrib.width = 0;
  constexpr int kNumberMarker = 3;
  const double size = DISP_ask_model_length(0.2);
  int number = 1;
  for (; node; node = PTPNextNode(ring, node), ++number) {
    tag_t tag = NULL_TAG;
    int data[PTP_HOLE_INTS] = {};
    double reals[PTP_HOLE_REALS] = {};
    PTPGetHoleData(node, &tag, data, reals);
    DSS_TEMP_display_markers(kNumberMarker, 1, reals, attrib);
    DSS_TEMP_display_text(attrib, reals, std::to_string(number), size);
  }
}
