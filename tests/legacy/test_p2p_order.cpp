// Ordering the point-to-point list through the scripted menus: the optimise
// menu (bands, repaint), the shortest-path parameters (level, criterion,
// start and end points and axes), the totals before and after, the numbered
// result, what Accept, Reject, Back, Cancel and failures leave in the list,
// and the messages of the CAM core's statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/messages.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_p2p_order.hpp"
#include "p2p_fixture.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using p2p_test::Lines;
using Vec3 = host::geom::Vec3;
using Order = std::vector<std::string>;

constexpr const char* kParameters = "Optimization Parameters";
constexpr const char* kResult = "Optimization Result";

class P2POrder : public p2p_test::P2PTest {
 protected:
  // Appends a listed point named `name` with an axis (zero: none).
  tag_t add(const std::string& name, Vec3 at, Vec3 axis = {}) {
    const tag_t tag = host::geom::create_point(at, name);
    const int data[PTP_HOLE_INTS] = {1, PTP_KIND_POINT, 0, 0};
    const double reals[PTP_HOLE_REALS] = {at.x, at.y, at.z, axis.x, axis.y, axis.z, 0, 0};
    ptpappendnode(&tag, data, reals);
    names_.push_back({tag, name});
    return tag;
  }
  // Five points on a line, listed out of order: the shortest path runs
  // P1 to P5 (length 4) where the entry order is 2 + 4 + 3 + 2 = 11 long.
  void addLine(Vec3 axis = {0, 0, 1}) {
    for (int x : {3, 1, 5, 2, 4}) add("P" + std::to_string(x), {double(x), 0, 0}, axis);
  }
  std::string nameOf(tag_t tag) const {
    for (const auto& [t, n] : names_)
      if (t == tag) return n;
    return tag == NULL_TAG ? "-" : "?";
  }
  Order order() const {
    Order out;
    PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
    for (PTP_node_s* node = PTPFirstNode(ring); node; node = PTPNextNode(ring, node)) {
      tag_t tag = NULL_TAG;
      PTPGetHoleData(node, &tag, nullptr, nullptr);
      out.push_back(nameOf(tag));
    }
    return out;
  }
  // Avoidance kinds of the entries, in order.
  std::vector<int> avoidKinds() const {
    std::vector<int> out;
    PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
    for (PTP_node_s* node = PTPFirstNode(ring); node; node = PTPNextNode(ring, node)) {
      int data[PTP_HOLE_INTS] = {};
      PTPGetHoleData(node, nullptr, data, nullptr);
      out.push_back(data[2]);
    }
    return out;
  }
  int optimize(const std::string& steps) {
    ui.script(steps);
    int repaint = -1;
    p2p_optimize_points(&repaint);
    return repaint;
  }
  std::vector<const host::DialogRecord*> titled(const std::string& title) const {
    std::vector<const host::DialogRecord*> out;
    for (const auto& d : ui.dialogs())
      if (d.title == title) out.push_back(&d);
    return out;
  }
  // A menu's entries as shown, without the default line.
  static Lines entries(const host::DialogRecord& d) {
    Lines out;
    for (const std::string& label : items(d))
      if (label.rfind("Default:", 0) != 0) out.push_back(label);
    return out;
  }
  // Line `line` (from 1) of every parameters menu shown.
  Lines parameterLine(int line) const {
    Lines out;
    for (const auto* d : titled(kParameters)) out.push_back(entries(*d).at(static_cast<std::size_t>(line - 1)));
    return out;
  }
  // The numbers drawn on the screen now with the x of their points.
  std::vector<std::pair<std::string, double>> numbers() const {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& shape : host::geom::temp_displays())
      if (shape.kind == host::geom::TempDisplay::Kind::Text) out.push_back({shape.text, shape.points.at(0).x});
    return out;
  }

  std::vector<std::pair<tag_t, std::string>> names_;
};

const Order kEntry = {"P3", "P1", "P5", "P2", "P4"};
const Order kUp = {"P1", "P2", "P3", "P4", "P5"};
const Order kDown = {"P5", "P4", "P3", "P2", "P1"};

// The totals before and after, the numbered result and what each way out of
// the run leaves in the list and in the flags of globat.
TEST_F(P2POrder, ResultShowsTotalsAndEachWayOutLeavesItsOrder) {
  struct Case {
    const char* steps;  // after "Shortest Path"
    bool accepted;      // the new order stays; otherwise the order at entry
    int back, cancel;   // globat after p2p_optimize_points
    int results;        // times the result menu was shown
  };
  const Case cases[] = {
      {"entry Optimize\nentry Accept", true, 0, 0, 1},
      {"entry Optimize\nok", true, 0, 0, 1},
      {"ok\nentry Display\nentry 2\nentry Accept", true, 0, 0, 3},
      {"entry Optimize\nentry Reject\nback\nback", false, 1, 0, 1},
      {"entry Optimize\nback\ncancel", false, 0, 1, 1},
      {"entry Optimize\ncancel", false, 0, 1, 1},
      {"entry Optimize\nentry Reject\nentry Optimize\nentry Accept", true, 0, 0, 2},
      {"back\nback", false, 1, 0, 0},
      {"cancel", false, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    host::cam::ptp_clear();
    globat() = {};
    addLine();
    ui.entry("Shortest Path").script(c.steps);
    const std::size_t shown = ui.dialogs().size();
    int repaint = -1;
    p2p_optimize_points(&repaint);
    EXPECT_EQ(repaint, 1);
    if (c.accepted) {
      EXPECT_TRUE(order() == kUp || order() == kDown) << ::testing::PrintToString(order());
    } else {
      EXPECT_EQ(order(), kEntry);
    }
    EXPECT_EQ(globat().back, c.back);
    EXPECT_EQ(globat().cancel, c.cancel);
    int results = 0;
    for (std::size_t i = shown; i < ui.dialogs().size(); ++i) {
      const host::DialogRecord& d = ui.dialogs()[i];
      if (d.title != kResult) continue;
      ++results;
      EXPECT_THAT(entries(d), ElementsAre("-------Total Length of Tool Path-------", "Before Optimization - 11.0000",
                                          "After  Optimization - 4.0000", "---Total Angular Change of Tool Axis---",
                                          "Before Optimization - 0.0000", "After  Optimization - 0.0000", "Display",
                                          "Accept", "Reject"));
      EXPECT_EQ(items(d).back(), "Default: Accept");
    }
    EXPECT_EQ(results, c.results);
    if (c.results > 0) { EXPECT_EQ(host::status_area_log().back(), "Optimizing"); }
    // The ordering was released: a restore now changes nothing.
    const Order after = order();
    ptprestoreholedata();
    EXPECT_EQ(order(), after);
  }
}

// The angular change of the tool axis before and after: the order by tool
// axis machines both Z holes before turning to X once.
TEST_F(P2POrder, ResultComparesTheAngularChange) {
  add("Z", {0, 0, 0}, {0, 0, 1});
  add("X", {5, 0, 0}, {1, 0, 0});
  add("Z2", {1, 0, 0}, {0, 0, 1});
  ui.script("entry Optimize\nentry Accept");
  p2p_shortest_path();
  EXPECT_EQ(order(), (Order{"Z", "Z2", "X"}));
  const auto results = titled(kResult);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_THAT(entries(*results[0]),
              ElementsAre("-------Total Length of Tool Path-------", "Before Optimization - 9.0000",
                          "After  Optimization - 5.0000", "---Total Angular Change of Tool Axis---",
                          "Before Optimization - 180.0000", "After  Optimization - 90.0000", "Display", "Accept",
                          "Reject"));
}

// The result numbers the new order on the screen; "Display" numbers it again.
TEST_F(P2POrder, ResultNumbersTheNewOrder) {
  addLine();
  acom().numbering_color = 181;
  ui.script("entry 1\nentry 7\nentry Display\nentry Accept");
  int repaint = -1;
  p2p_optimize_points(&repaint);
  const bool up = order() == kUp;
  ASSERT_TRUE(up || order() == kDown);
  std::vector<std::pair<std::string, double>> expected;
  for (int i = 1; i <= 5; ++i) expected.push_back({std::to_string(i), up ? i : 6 - i});
  EXPECT_EQ(numbers(), expected) << "the first numbering was taken away before the second";
  int markers = 0;
  for (const auto& shape : host::geom::temp_displays()) {
    EXPECT_EQ(shape.color, 181);
    EXPECT_EQ(shape.view, DSS_TEMP_VIEW_ALL);
    EXPECT_EQ(shape.font, 1);
    EXPECT_EQ(shape.width, 0);
    if (shape.kind == host::geom::TempDisplay::Kind::Markers) {
      ++markers;
      EXPECT_EQ(shape.style, 3);
    }
  }
  EXPECT_EQ(markers, 5);

  int status = -1;
  host::cam::ptp_clear();
  p2p_number_points(&status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(host::geom::temp_displays().empty()) << "an empty list clears the numbers and draws none";
}

// The optimise menu: the repaint choice, bands without a comparison, Back
// and Cancel; avoidance is cleared by a new order only.
TEST_F(P2POrder, OptimizeMenuBandsAndRepaint) {
  struct Case {
    const char* steps;
    int repaint;
    Order order;
    int back, cancel;
    bool avoidance_kept;
    Lines repaint_lines;  // the fourth entry each time the menu was shown
  };
  const Lines yes = {"Repaint Points - Yes"};
  const Case cases[] = {
      {"entry Horizontal Bands", 1, {"A", "B", "D", "C"}, 0, 0, false, yes},
      {"entry Vertical Bands", 1, {"A", "C", "D", "B"}, 0, 0, false, yes},
      {"entry 4\nentry 4\nentry 4\nentry 2", 0, {"A", "B", "D", "C"}, 0, 0, false,
       {"Repaint Points - Yes", "Repaint Points - No", "Repaint Points - Yes", "Repaint Points - No"}},
      {"back", 1, {"B", "D", "A", "C"}, 1, 0, true, yes},
      {"cancel", 1, {"B", "D", "A", "C"}, 0, 1, true, yes},
      {"entry 1\ncancel", 1, {"B", "D", "A", "C"}, 0, 1, true, yes},
      {"entry 1\nback\nentry 1\nback\nentry 3", 1, {"A", "C", "D", "B"}, 0, 0, false, Lines(3, yes[0])},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    host::cam::ptp_clear();
    names_.clear();
    globat() = {};
    // A 2 x 2 grid listed crosswise, with avoidance from its first entry.
    add("B", {1, 0, 0});
    add("D", {1, 1, 0});
    add("A", {0, 0, 0});
    add("C", {0, 1, 0});
    const int mode = 2, from = 1, to = 2, kind = 2;
    const double distance = 5.0;
    ptpsetavoid(&mode, &from, &to, &kind, &distance);
    const std::size_t shown = titled("Optimize Points").size();
    EXPECT_EQ(optimize(c.steps), c.repaint);
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(globat().back, c.back);
    EXPECT_EQ(globat().cancel, c.cancel);
    const std::vector<int> kinds = avoidKinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 2), c.avoidance_kept ? 1 : 0);
    const auto menus = titled("Optimize Points");
    Lines repaint_lines;
    for (std::size_t i = shown; i < menus.size(); ++i) repaint_lines.push_back(entries(*menus[i]).at(3));
    EXPECT_EQ(repaint_lines, c.repaint_lines);
    EXPECT_EQ(entries(*menus.back()).at(0), "Shortest Path");
    EXPECT_EQ(items(*menus.back()).back(), "Default: Shortest Path");
    EXPECT_TRUE(titled(kResult).empty()) << "bands end without a comparison";
  }
}

TEST_F(P2POrder, EmptyListIsRefused) {
  const int signals = host::legacy::signals();
  int repaint = -1;
  p2p_optimize_points(&repaint);
  EXPECT_EQ(host::legacy::signals(), signals + 1);
  EXPECT_THAT(messageLines(), ElementsAre("No Points to Optimize"));
  EXPECT_EQ(globat().back, 1);
  EXPECT_EQ(repaint, -1);
  EXPECT_TRUE(ui.dialogs().empty());
}

// With one tool axis for all entries the criterion is "Distance" and stays
// so, the tool-axis lines read "N/A" and their items do nothing; with
// several axes it starts on the tool axis and switches with "Distance Only",
// which clears the axes.
TEST_F(P2POrder, CriterionFollowsTheToolAxes) {
  addLine();
  pt2ptp().optimisation_level = 7;  // a stored level outside the two reads as Standard
  ui.script("entry 2\nentry 5\nentry 6\nentry 1\nback");
  p2p_shortest_path();
  EXPECT_EQ(parameterLine(2), Lines(5, "Based on       - Distance"));
  EXPECT_EQ(parameterLine(5), Lines(5, "Start Tool Axis- N/A"));
  EXPECT_EQ(parameterLine(6), Lines(5, "End Tool Axis  - N/A"));
  EXPECT_THAT(parameterLine(1), ElementsAre("Level          - Standard", "Level          - Standard",
                                            "Level          - Standard", "Level          - Standard",
                                            "Level          - Advanced"));
  EXPECT_EQ(pt2ptp().optimisation_level, 1) << "the level is kept between runs";
  EXPECT_EQ(ui.dialogs().size(), 5u) << "no axis was asked";
  EXPECT_EQ(globat().back, 1);

  // Several axes: a start axis excludes a start point; "Distance Only"
  // clears the axes.
  host::cam::ptp_clear();
  names_.clear();
  add("Z", {0, 0, 0}, {0, 0, 1});
  add("X", {5, 0, 0}, {1, 0, 0});
  ui.script("entry 5\nentry Current End Tool Axis\nentry 3\nentry 2\nentry 2\nback");
  const std::size_t before = titled(kParameters).size();
  p2p_shortest_path();
  Lines based, start_point, start_axis;
  const auto menus = titled(kParameters);
  for (std::size_t k = before; k < menus.size(); ++k) {
    based.push_back(entries(*menus[k]).at(1));
    start_point.push_back(entries(*menus[k]).at(2));
    start_axis.push_back(entries(*menus[k]).at(4));
  }
  EXPECT_THAT(based, ElementsAre("Based on       - Tool Axis Then Distance", "Based on       - Tool Axis Then Distance",
                                 "Based on       - Tool Axis Then Distance", "Based on       - Distance Only",
                                 "Based on       - Tool Axis Then Distance"));
  EXPECT_EQ(start_point, Lines(5, "Start Point    - Automatic")) << "the start point item did nothing";
  EXPECT_THAT(start_axis, ElementsAre("Start Tool Axis- Automatic", "Start Tool Axis- Selected",
                                      "Start Tool Axis- Selected", "Start Tool Axis- N/A",
                                      "Start Tool Axis- Automatic"));
  EXPECT_EQ(order(), (Order{"Z", "X"}));
}

// The same at the end: while based on the tool axis with an end axis
// selected, "End Point" asks nothing and changes nothing.
TEST_F(P2POrder, AnEndToolAxisExcludesAnEndPoint) {
  add("Z", {0, 0, 0}, {0, 0, 1});
  add("X", {5, 0, 0}, {1, 0, 0});
  ui.script("entry 6\nentry Current Start Tool Axis\nentry 4\nback");
  const std::size_t dialogs = ui.dialogs().size();
  const std::size_t before = titled(kParameters).size();
  p2p_shortest_path();
  EXPECT_EQ(ui.pending(), 0u);
  Lines end_point, end_axis;
  const auto menus = titled(kParameters);
  for (std::size_t k = before; k < menus.size(); ++k) {
    end_point.push_back(entries(*menus[k]).at(3));
    end_axis.push_back(entries(*menus[k]).at(5));
  }
  EXPECT_EQ(end_point, Lines(3, "End Point      - Automatic")) << "the end point item did nothing";
  EXPECT_THAT(end_axis,
              ElementsAre("End Tool Axis  - Automatic", "End Tool Axis  - Selected", "End Tool Axis  - Selected"));
  EXPECT_EQ(ui.dialogs().size(), dialogs + 4) << "three parameter menus and the axis menu; no pick was asked";
  EXPECT_EQ(order(), (Order{"Z", "X"})) << "Back keeps the order";
}

// A start point excludes a start axis; the axis chosen reaches the ordering.
TEST_F(P2POrder, StartPointOrAxisLeadsThePath) {
  struct Case {
    const char* steps;
    Order order;
    Lines start_lines;  // "Start Point" and "Start Tool Axis" of the last parameters menu
  };
  const Case cases[] = {
      {"entry 3\npick X\nentry 5\nentry 7\nentry Accept", {"X", "Z", "Y"},
       {"Start Point    - Selected", "Start Tool Axis- Automatic"}},
      {"entry 5\nentry Current End Tool Axis\nentry 7\nentry Accept", {"Y", "Z", "X"},
       {"Start Point    - Automatic", "Start Tool Axis- Selected"}},
      {"entry 5\nentry Vector\nvector 2 0 0\nentry 3\nentry 7\nentry Accept", {"X", "Z", "Y"},
       {"Start Point    - Automatic", "Start Tool Axis- Selected"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    host::cam::ptp_clear();
    names_.clear();
    globat() = {};
    add("Z", {0, 0, 0}, {0, 0, 1});
    add("X", {5, 0, 0}, {1, 0, 0});
    add("Y", {9, 0, 0}, {0, 1, 0});
    ui.script(c.steps);
    p2p_shortest_path();
    EXPECT_EQ(order(), c.order);
    const Lines last = entries(*titled(kParameters).back());
    EXPECT_EQ((Lines{last.at(2), last.at(4)}), c.start_lines);
    EXPECT_EQ(globat().back, 0);
    EXPECT_FALSE(host::geom::is_highlighted(names_.at(1).first)) << "highlights end with the run";
  }
}

// Each status of the CAM core's ordering has its message; the run ends with
// the back flag set and the order at entry.
TEST_F(P2POrder, FailuresReportTheirStatusAndKeepTheOrder) {
  struct Case {
    const char* steps;
    bool several_axes;
    bool unaxed_first;  // an entry without an axis leads the list
    const char* message;
  };
  const Case cases[] = {
      {"entry 3\npick Q\nentry 7", false, false, "Invalid Start Point"},
      {"entry 4\npick Q\nentry 7", false, false, "Invalid End Point"},
      {"entry 3\npick B\nentry 4\npick B\nentry 7", false, false, "Same Start and End Point"},
      {"entry 5\nentry Vector\nvector 0 1 0\nentry 7", true, false, "Invalid Start Axis"},
      {"entry 6\nentry Vector\nvector 0 1 0\nentry 7", true, false, "Invalid End Axis"},
      {"entry 5\nentry Current Start Tool Axis\nentry 6\nentry Current Start Tool Axis\nentry 7", true, false,
       "Same Start and End Axis"},
      {"entry 7", true, true, "Tool Cannot Contact Surface"},
  };
  host::geom::create_point({50, 50, 0}, "Q");  // not listed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    host::cam::ptp_clear();
    names_.clear();
    globat() = {};
    const std::size_t messages = ui.messages().size();
    if (c.unaxed_first) add("N", {7, 7, 0});
    add("A", {0, 0, 0}, {0, 0, 1});
    add("B", {5, 0, 0}, {c.several_axes ? 1.0 : 0.0, 0, c.several_axes ? 0.0 : 1.0});
    add("C", {1, 0, 0}, {0, 0, 1});
    const Order entry = order();
    ui.script(c.steps);
    p2p_shortest_path();
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_THAT(ui.messages().back().lines, ElementsAre(c.message));
    EXPECT_EQ(globat().back, 1);
    EXPECT_EQ(globat().cancel, 0);
    EXPECT_EQ(order(), entry);
  }
  EXPECT_TRUE(titled(kResult).empty());

  host::cam::ptp_clear();
  globat() = {};
  p2p_shortest_path();
  EXPECT_THAT(ui.messages().back().lines, ElementsAre("No Points to Optimize"));
  EXPECT_EQ(globat().back, 1);
}

// The start or end object: a pick, "Automatic", the list's current ends;
// faces of solids and missing objects are refused and asked again.
TEST_F(P2POrder, EndPointChoices) {
  const tag_t face =
      host::geom::create_face(host::geom::Surface::plane({0, 0, 0}, host::geom::Frame{}, 0, 1, 0, 1), "F");
  names_.push_back({face, "F"});
  struct Case {
    const char* steps;
    bool unnamed_first;  // the list starts with a point without an object
    int answer;
    const char* tag;
    Lines messages;
  };
  const Case cases[] = {
      {"pick B", false, 3, "B", {}},
      {"entry Current Start Point", false, 3, "A", {}},
      {"entry Current End Point", false, 3, "B", {}},
      {"pick F\nentry Automatic", false, 3, "-", {"Invalid Object"}},
      {"entry Current Start Point\nback", true, 1, "-", {"No Point Selected"}},
      {"cancel", false, 2, "-", {}},
      {"ok", false, 3, "-", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    host::cam::ptp_clear();
    if (c.unnamed_first) {
      const tag_t none = NULL_TAG;
      const int data[PTP_HOLE_INTS] = {1, 0, 0, 0};
      const double reals[PTP_HOLE_REALS] = {};
      ptpappendnode(&none, data, reals);
    }
    add("A", {0, 0, 0});
    add("B", {1, 0, 0});
    const std::size_t messages = ui.messages().size();
    ui.script(c.steps);
    const C_MSG_PTR title = legacy_test::msg("##05Select End Point");
    tag_t tag = 99;
    int answer = 0;
    p2p_ask_end_point(&title, &tag, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(nameOf(tag), c.tag);
    Lines shown;
    for (std::size_t i = messages; i < ui.messages().size(); ++i) shown.push_back(ui.messages()[i].lines.at(0));
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(lastDialog().title, "Select End Point");
    EXPECT_FALSE(host::geom::is_highlighted(face)) << "a refused object is not left highlighted";
    if (c.answer == 3 && tag != NULL_TAG) { EXPECT_TRUE(host::geom::is_highlighted(tag)); }
    gt319();
  }
}

// The start or end tool axis: "Automatic", the list's current axes as unit
// vectors (a missing one is refused), or a vector.
TEST_F(P2POrder, EndToolAxisChoices) {
  add("A", {0, 0, 0}, {0, 0, 2});
  add("B", {1, 0, 0});
  struct Case {
    const char* steps;
    int answer;
    int selected;
    Vec3 axis;
    Lines messages;
    int vectors_drawn;
  };
  const Case cases[] = {
      {"entry Automatic", 3, 0, {}, {}, 0},
      {"entry Current Start Tool Axis", 3, 1, {0, 0, 1}, {}, 1},
      {"entry Current End Tool Axis\nback", 1, 0, {}, {"Tool Axis Not Specified"}, 0},
      {"entry Vector\nvector 0 3 4", 3, 1, {0, 0.6, 0.8}, {}, 1},
      {"entry Vector\nvector 0 0 0\nentry Automatic", 3, 0, {}, {"Tool Axis Not Specified"}, 0},
      {"entry Vector\nback", 1, 0, {}, {}, 0},
      {"entry Vector\ncancel", 2, 0, {}, {}, 0},
      {"cancel", 2, 0, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const std::size_t messages = ui.messages().size();
    const int vectors = host::geom::display_count(host::geom::DisplayRecord::Kind::Vector);
    ui.script(c.steps);
    const C_MSG_PTR title = legacy_test::msg("Select Start Tool Axis");
    double axis[3] = {9, 9, 9};
    int selected = -1, answer = 0;
    p2p_ask_end_tool_axis(&title, axis, &selected, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(selected, c.selected);
    EXPECT_NEAR(axis[0], c.axis.x, 1e-12);
    EXPECT_NEAR(axis[1], c.axis.y, 1e-12);
    EXPECT_NEAR(axis[2], c.axis.z, 1e-12);
    Lines shown;
    for (std::size_t i = messages; i < ui.messages().size(); ++i) shown.push_back(ui.messages()[i].lines.at(0));
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Vector) - vectors, c.vectors_drawn);
    EXPECT_THAT(entries(lastDialog()), ElementsAre("Automatic", "Current Start Tool Axis", "Current End Tool Axis",
                                                   "Vector"));
  }
}

}  // namespace
