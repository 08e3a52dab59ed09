// Editing the point-to-point list by pointing at the screen: the nearest
// listed point, omitting points, avoidance between two points, and the axes
// of arcs and sheet holes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/messages.hpp"
#include "legacy/ui_p2p_edit.hpp"
#include "p2p_fixture.hpp"
#include "sample_setup.hpp"

namespace {

using p2p_test::Lines;

struct Listed {
  tag_t tag;
  int kind;
  double x, y;
  double axis_z;
  int set;
};

class P2PEdit : public p2p_test::P2PTest {
 protected:
  // Appends entries at z 0 with their axis along z.
  void list(const std::vector<Listed>& entries) {
    for (const Listed& e : entries) {
      int data[PTP_HOLE_INTS] = {};
      double reals[PTP_HOLE_REALS] = {};
      ptpiniholedata(&e.set, data, reals);
      data[1] = e.kind;
      reals[0] = e.x;
      reals[1] = e.y;
      reals[5] = e.axis_z;
      ptpappendnode(&e.tag, data, reals);
    }
  }
  struct Seen {
    tag_t tag;
    double x;
    double axis_z;
    int avoid_kind;
    double avoid_distance;
  };
  static std::vector<Seen> entries() {
    std::vector<Seen> out;
    const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
    for (const PTP_node_s* n = PTPFirstNode(ring); n; n = PTPNextNode(ring, n)) {
      tag_t tag = NULL_TAG;
      int data[PTP_HOLE_INTS] = {};
      double reals[PTP_HOLE_REALS] = {};
      PTPGetHoleData(n, &tag, data, reals);
      out.push_back({tag, reals[0], reals[5], data[2], reals[7]});
    }
    return out;
  }
  static std::vector<tag_t> tags() {
    std::vector<tag_t> out;
    for (const Seen& s : entries()) out.push_back(s.tag);
    return out;
  }
  std::vector<std::string> cues() const {
    std::vector<std::string> out;
    for (const auto& p : ui.picks()) out.push_back(p.cue);
    return out;
  }
  static int markersOfKind(int kind) {
    int n = 0;
    for (const auto& t : host::geom::temp_displays())
      if (t.kind == host::geom::TempDisplay::Kind::Markers && t.style == kind) n += static_cast<int>(t.points.size());
    return n;
  }
};

// ---------------------------------------------------------------------------
// The nearest listed point.

struct PickResult {
  tag_t tag = NULL_TAG;
  int index = -1;
};
PickResult pick_at(double x, double y, int mask) {
  const double position[2] = {x, y};
  PickResult r;
  int data[4] = {};
  double reals[8] = {};
  p2p_pick_listed_point(position, &mask, &r.tag, data, reals, &r.index);
  return r;
}

TEST_F(P2PEdit, NearestPickKeepsTheEarlierOfTiesAndStopsEarlyWithinTheScaleTolerance) {
  // 11 and 12 lie at the same place; 13 lies exactly at the pick, 14 within
  // 0.001 / scale^2 of it (squared distance 0.0004) and before it in the list.
  list({{11, PTP_KIND_HOLE, 5, 5, 1, 1},
        {12, PTP_KIND_HOLE, 5, 5, 1, 1},
        {14, PTP_KIND_POINT, 20.02, 0, 1, 1},
        {13, PTP_KIND_ARC, 20, 0, 1, 1},
        {15, PTP_KIND_SHEET_HOLE, 40, 0, 1, 1}});
  const struct {
    double scale;
    double x, y;
    int mask;
    tag_t tag;
    int index;
  } cases[] = {
      {1, 5.1, 5, 0x3e, 11, 1},     // a tie keeps the earlier entry
      {1, 20, 0, 0x3e, 14, 3},      // within the tolerance: the walk stops there
      {100, 20, 0, 0x3e, 13, 4},    // a finer tolerance walks on to the exact one
      {0, 20, 0, 0x3e, 13, 4},      // a scale never set stops nowhere early
      {1, 20, 0, 0x28, 13, 4},      // arcs and sheet holes only
      {1, 5, 5, 0x20, 15, 5},       // only sheet holes, however far
      {1, 5, 5, 0x02, NULL_TAG, 0}, // no entry of the kind
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " " << c.x << "," << c.y << " mask " << c.mask);
    acom().view_scale = c.scale;
    const PickResult r = pick_at(c.x, c.y, c.mask);
    EXPECT_EQ(r.index, c.index);
    EXPECT_EQ(r.tag, c.tag);
  }
}

TEST_F(P2PEdit, NearestPickMarksAnUnmarkedEntryAndErasesTheMarkerOfAMarkedOne) {
  list({{21, PTP_KIND_HOLE, 0, 0, 1, 1}, {22, PTP_KIND_HOLE, 10, 0, 1, 1}});
  acom().view_scale = 1;
  EXPECT_EQ(pick_at(0, 0, 0x3e).index, 1);
  EXPECT_EQ(markersOfKind(4), 1);
  // The second entry marked: its pick takes its marker away.
  const int at = 2, mode = 1;
  int data[4] = {};
  double reals[8] = {};
  tag_t tag = NULL_TAG;
  PTPGetHoleData(PTPNextNode(PTPGetRing(1), PTPFirstNode(PTPGetRing(1))), &tag, data, reals);
  data[3] = 3;
  ptpupdatedata(&at, &tag, data, reals);
  const int color = 0, kind = 4, all = -1;
  gt502(&color, reals, &kind, &all);
  EXPECT_EQ(markersOfKind(4), 2);
  EXPECT_EQ(pick_at(10, 0, 0x3e).index, 2);
  EXPECT_EQ(ptptmpflag(&mode, &at), 3);
  EXPECT_EQ(markersOfKind(4), 1);
}

// ---------------------------------------------------------------------------
// Omit.

TEST_F(P2PEdit, OmitPutsBackOnlyTheLastOmittedPointAndEndsOnTheSecondBack) {
  const struct {
    const char* steps;
    std::vector<tag_t> left;
    std::vector<int> set_points;  // sets 1 and 2
    int requests;
  } cases[] = {
      // Two omitted; Back puts back the second; a second Back ends.
      {"point 0 0 0\npoint 20 0 0\nback\nback", {2, 3}, {1, 1}, 4},
      // Back before anything was omitted ends at once.
      {"back", {1, 2, 3}, {2, 1}, 1},
      // Cancel, OK and the alternate answer end without putting back.
      {"point 0 0 0\ncancel", {2, 3}, {1, 1}, 2},
      {"point 10 0 0\nok", {1, 3}, {2, 0}, 2},
      // Back, then another omission, then Back: the new one comes back.
      {"point 0 0 0\nback\npoint 20 0 0\npoint 10 0 0\nback\nback", {1, 2}, {1, 1}, 6},
      // Everything omitted: a pick finds nothing and the request comes again.
      {"point 0 0 0\npoint 0 0 0\npoint 0 0 0\npoint 0 0 0\ncancel", {}, {0, 0}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    host::cam::ptp_clear();
    list({{1, PTP_KIND_HOLE, 0, 0, 1, 1}, {2, PTP_KIND_HOLE, 10, 0, 1, 2}, {3, PTP_KIND_POINT, 20, 0, 1, 1}});
    const std::size_t picks = ui.picks().size();
    ui.script(c.steps);
    p2p_omit_points();
    EXPECT_EQ(tags(), c.left);
    EXPECT_EQ(pt2ptt().point_count, static_cast<int>(c.left.size()));
    EXPECT_EQ((std::vector<int>{pt2ptt().set_points[0], pt2ptt().set_points[1]}), c.set_points);
    EXPECT_EQ(ui.picks().size() - picks, static_cast<std::size_t>(c.requests));
    EXPECT_EQ(ui.picks().back().cue, "Select Point");
    EXPECT_EQ(globat().back, 0);
  }
}

TEST_F(P2PEdit, EditingAnEmptyListSaysSoAndAsksNothing) {
  const struct {
    void (*run)();
    const char* message;
    int back_flag;
  } cases[] = {
      {p2p_omit_points, "No Points to Omit", 1},
      {p2p_avoid_points, "No Points to Select", 1},
      {p2p_arc_axis_control, "No Holes Selected", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    globat().back = 0;
    const int signals = host::legacy::signals();
    const std::size_t messages = ui.messages().size();
    c.run();
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
    EXPECT_EQ(host::legacy::signals(), signals + 1);
    EXPECT_EQ(globat().back, c.back_flag);
  }
  EXPECT_TRUE(ui.dialogs().empty());
  EXPECT_TRUE(ui.picks().empty());
}

// ---------------------------------------------------------------------------
// Avoid.

class P2PAvoid : public P2PEdit {
 protected:
  P2PAvoid() {
    list({{1, PTP_KIND_HOLE, 0, 0, 1, 1}, {2, PTP_KIND_HOLE, 10, 0, 1, 1}, {3, PTP_KIND_HOLE, 20, 0, 1, 1}});
    edblkp().object = session.objects().drilling->GetTag();
  }
  void clearancePlane(int status) { session.objects().drilling->set_int(220, status); }
  const host::DialogRecord* lastChoices() const {
    for (auto it = ui.dialogs().rbegin(); it != ui.dialogs().rend(); ++it)
      if (it->title == "Avoid Clearance" && !items(*it).empty() && items(*it).front() == "Clearance Plane")
        return &*it;
    return nullptr;
  }
  host::testing::SampleSession session;
};

TEST_F(P2PAvoid, ClearancePlaneIsRecordedOnlyWhenTheOperationsPlaneIsActive) {
  // Inactive: the choices come again after the message; Back returns to the
  // end point, Back there to the start point, Back there ends.
  clearancePlane(0);
  pt2ptp().avoid_kind = 1;
  ui.script("point 0 0 0\npoint 20 0 0\nentry 1\nback\nback\nback");
  p2p_avoid_points();
  EXPECT_EQ(messageLines(), Lines{"Clearance Plane Inactive"});
  EXPECT_EQ(host::legacy::signals(), 1);
  EXPECT_EQ(entries()[0].avoid_kind, 0);
  EXPECT_EQ(cues(), (std::vector<std::string>{"Sel Start Point", "Sel End Point", "Sel End Point", "Sel Start Point"}));
  ASSERT_NE(lastChoices(), nullptr);
  EXPECT_EQ(items(*lastChoices()), (Lines{"Clearance Plane", "Distance", "Default: none"}));

  // Active: recorded between the first and the third entry, kind 1 and no
  // distance, and the start point is asked next.
  clearancePlane(1);
  pt2ptp().avoid_distance = 4;
  ui.script("point 0 0 0\npoint 20 0 0\nentry 1\nback");
  p2p_avoid_points();
  EXPECT_EQ(entries()[0].avoid_kind, 1);
  EXPECT_EQ(entries()[0].avoid_distance, 0.0);
  EXPECT_EQ(pt2ptp().avoid_kind, 1);
  EXPECT_EQ(pt2ptp().avoid_distance, 0.0);
  EXPECT_EQ(ui.picks().back().cue, "Sel Start Point");
  EXPECT_EQ(messageLines().size(), 1u);
}

TEST_F(P2PAvoid, ADistanceIsRecordedUnlessItIsZero) {
  clearancePlane(0);
  // 0 is never recorded: the end point is asked again.
  ui.script("point 10 0 0\npoint 20 0 0\nentry 2\nset Distance 0\nok\nback\nback");
  p2p_avoid_points();
  EXPECT_EQ(entries()[1].avoid_kind, 0);
  EXPECT_EQ(cues(), (std::vector<std::string>{"Sel Start Point", "Sel End Point", "Sel End Point", "Sel Start Point"}));

  ui.script("point 10 0 0\npoint 20 0 0\nentry 2\nset Distance 2.5\nok\nback");
  p2p_avoid_points();
  EXPECT_EQ(entries()[1].avoid_kind, 2);
  EXPECT_EQ(entries()[1].avoid_distance, 2.5);
  EXPECT_EQ(pt2ptp().avoid_kind, 2);

  // The distance item now shows the distance and is the default; Back from
  // the entry goes to the end point without recording.
  ui.script("point 0 0 0\npoint 10 0 0\nentry 2\nset Distance 7\nback\nback\nback");
  p2p_avoid_points();
  const host::DialogRecord* choices = lastChoices();
  ASSERT_NE(choices, nullptr);
  EXPECT_EQ(items(*choices), (Lines{"Clearance Plane", "Distance      - 2.5000", "Default: Distance      - 2.5000"}));
  EXPECT_EQ(entries()[0].avoid_kind, 0);
}

TEST_F(P2PAvoid, AnEndPickThatFindsNothingEndsTheMenu) {
  ui.point(0, 0, 0);
  ui.run("the list is emptied", [] { host::cam::ptp_clear(); });
  ui.point(10, 0, 0);
  p2p_avoid_points();
  EXPECT_EQ(cues(), (std::vector<std::string>{"Sel Start Point", "Sel End Point"}));
  EXPECT_TRUE(ui.dialogs().empty());
}

// ---------------------------------------------------------------------------
// Arc and sheet-hole axes.

class P2PAxes : public P2PEdit {
 protected:
  P2PAxes() {
    list({{1, PTP_KIND_POINT, 0, 0, 1, 1},
          {2, PTP_KIND_ARC, 10, 0, 1, 1},
          {3, PTP_KIND_SHEET_HOLE, 20, 0, 1, 1},
          {4, PTP_KIND_HOLE, 30, 0, 1, 1}});
  }
  static std::vector<double> axes() {
    std::vector<double> out;
    for (const Seen& s : entries()) out.push_back(s.axis_z);
    return out;
  }
  static int vectorsShown() {
    int n = 0;
    for (const auto& r : host::geom::display_log()) n += r.kind == host::geom::DisplayRecord::Kind::Vector;
    return n;
  }
};

TEST_F(P2PAxes, ReverseAllTurnsOnlyArcsAndSheetHoles) {
  ui.script("entry Reverse\nentry All\nback");
  p2p_arc_axis_control();
  EXPECT_EQ(axes(), (std::vector<double>{1, -1, -1, 1}));
  EXPECT_EQ(pt2ptt().point_count, 4);
  ASSERT_EQ(ui.dialogs().size(), 3u);
  EXPECT_EQ(dialog(0).title, "Arc and Sheet Hole Axis Control");
  EXPECT_EQ(dialog(1).title, "Reverse Arc and Sheet Hole Axis");
  EXPECT_EQ(items(dialog(1)), (Lines{"Single", "All", "Default: none"}));
}

TEST_F(P2PAxes, DisplayAllShowsTheAxesThroughTheCore) {
  ui.script("entry Display\nentry All\ncancel");
  p2p_arc_axis_control();
  int lines = 0;
  for (const auto& t : host::geom::temp_displays()) lines += t.kind == host::geom::TempDisplay::Kind::Line;
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(dialog(1).title, "Display Arc and Sheet Hole Axis");
  EXPECT_EQ(axes(), (std::vector<double>{1, 1, 1, 1}));
}

TEST_F(P2PAxes, WithoutArcsOrSheetHolesAllAndSingleSaySo) {
  host::cam::ptp_clear();
  list({{1, PTP_KIND_POINT, 0, 0, 1, 1}, {4, PTP_KIND_HOLE, 30, 0, 1, 1}});
  for (const char* mode : {"Reverse", "Display"}) {
    SCOPED_TRACE(mode);
    const std::size_t dialogs = ui.dialogs().size();
    ui.script(std::string("entry ") + mode + "\nentry All");
    p2p_arc_axis_control();
    EXPECT_EQ(ui.dialogs().size(), dialogs + 2);  // the menu ends after the message
    EXPECT_EQ(messageLines().back(), "No Arc or Sheet Hole Selected");
  }
  // Single: the message, then the request again.
  ui.script("entry Reverse\nentry Single\npoint 0 0 0\ncancel\ncancel");
  p2p_arc_axis_control();
  EXPECT_EQ(messageLines(), Lines(3, "No Arc or Sheet Hole Selected"));
  EXPECT_EQ(host::legacy::signals(), 3);
  EXPECT_EQ(cues(), (std::vector<std::string>{"Select Arc or Sheet Hole", "Select Arc or Sheet Hole"}));
}

TEST_F(P2PAxes, SingleReverseBackUndoesOnlyTheLastReversalOnce) {
  // The arc and the sheet hole reversed; Back turns the sheet hole back;
  // Back again returns to Single/All, Back there to the first menu.
  ui.script("entry Reverse\nentry Single\npoint 9 0 0\npoint 21 0 0\nback\nback\nback\nback");
  p2p_arc_axis_control();
  EXPECT_EQ(axes(), (std::vector<double>{1, -1, 1, 1}));
  EXPECT_EQ(vectorsShown(), 3);  // two picks and the undo
  std::vector<std::string> titles;
  for (const auto& d : ui.dialogs()) titles.push_back(d.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Arc and Sheet Hole Axis Control", "Reverse Arc and Sheet Hole Axis",
                                              "Reverse Arc and Sheet Hole Axis", "Arc and Sheet Hole Axis Control"}));
  // Display mode shows the axis and changes nothing; Back returns at once.
  ui.script("entry Display\nentry Single\npoint 9 0 0\nback\ncancel");
  p2p_arc_axis_control();
  EXPECT_EQ(axes(), (std::vector<double>{1, -1, 1, 1}));
  EXPECT_EQ(vectorsShown(), 4);
}

}  // namespace
