// GOTO insertion into the work file: the tool-axis question, the method
// menu and its repeat, points given directly and tangent to real curves, the
// feed-rate dialog and its records, Delete Last, the coordinate system, the
// tool in effect and the work file's overflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_positions.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_clsf_edit_menu.hpp"
#include "legacy/ui_clsf_goto.hpp"
#include "legacy/ui_clsf_insert.hpp"
#include "work_file_fixture.hpp"

namespace {

using GotoLines = std::vector<std::string>;

class ClsfGoto : public clsf_test::WorkFileTest {
 protected:
  void TearDown() override {
    host::set_work_area_capacity(0);
    if (setup_made) SETUP_set_current_setup(nullptr);
    clsf_test::WorkFileTest::TearDown();
  }
  // Runs the GOTO insertion at the end of the work file.
  void run() {
    ED_descriptor local{};
    clsf_insert_gotos(&unit, &local, nullptr);
  }
  // The labels of the menus titled `title`, one list per showing.
  std::vector<GotoLines> menus(const std::string& title) const {
    std::vector<GotoLines> out;
    for (const auto& d : ui.dialogs()) {
      if (d.title != title) continue;
      // The menu's items (the transcript adds the default and the pick after them).
      GotoLines labels;
      for (const auto& e : d.at_show) {
        if (e.label.rfind("Default:", 0) == 0) break;
        labels.push_back(e.label);
      }
      out.push_back(labels);
    }
    return out;
  }
  // How often a dialog or a graphics-window request showed that title.
  std::size_t count(const std::string& title) const {
    std::size_t n = 0;
    for (const auto& d : ui.dialogs()) n += d.title == title ? 1 : 0;
    for (const auto& p : ui.picks()) n += p.cue == title ? 1 : 0;
    return n;
  }
  std::vector<host::geom::TempDisplay> shapes(host::geom::TempDisplay::Kind kind) const {
    std::vector<host::geom::TempDisplay> out;
    for (const auto& d : host::geom::temp_displays()) {
      if (d.kind == kind) out.push_back(d);
    }
    return out;
  }
  // A tool in the current setup.
  void addTool(const std::string& name, int type, double diameter) {
    setup_made = true;
    SETUP_set_current_setup(&setup);
    PARAM* tool = setup.create_group(CAM_CLASS_CUTTER, name, setup.machine_root());
    tool->tool_type = type;
    tool->set_length(CUTTER_ATT_DIAMETER, diameter);
  }

  SETUP setup;
  bool setup_made = false;
};

constexpr const char* kGotoMethodTitle = "Choose Goto Generation Method";

TEST_F(ClsfGoto, PointsRepeatTheirMethodAndAreWrittenAfterTheWorkCoordinateSystem) {
  make({"TOOL PATH/P1", "RAPID"});
  host::geom::Wcs wcs;
  wcs.origin = {10, 0, 0};
  host::geom::set_work_wcs(wcs);
  ui.entry("No").entry("Choose Generic Point").point(11, 2, 3).point(14, 5, 6).back().back().cancel();
  run();
  EXPECT_EQ(texts(), (GotoLines{"TOOL PATH/P1", "RAPID",
                                "MSYS/10.0000,0.0000,0.0000,1.0000,0.0000,0.0000,0.0000,1.0000,0.0000",
                                "GOTO/1.0000,2.0000,3.0000", "GOTO/4.0000,5.0000,6.0000"}));
  EXPECT_TRUE(numbersRise());
  // The second point went straight to the point prompt; Back there showed
  // the menu with "Delete Last Goto" and the method as its default.
  const auto shown = menus(kGotoMethodTitle);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (GotoLines{"Choose Generic Point", "Closest Tangent to Curve", "Tangent to Curve End Point",
                                 "Tangent to Two Curves", "Feedrate - None"}));
  ASSERT_EQ(shown[1].size(), 6u);
  EXPECT_EQ(shown[1][5], "Delete Last Goto");
  EXPECT_EQ(count("Goto"), 3u);
  // Back on the method menu asked "Tool Axis" again.
  EXPECT_EQ(count("Tool Axis"), 2u);
  // The tool is shown at each point and a line joins the two.
  const auto pipes = shapes(host::geom::TempDisplay::Kind::Pipe);
  ASSERT_EQ(pipes.size(), 2u);
  EXPECT_EQ(pipes[1].points[0].x, 14.0);
  const auto lines = shapes(host::geom::TempDisplay::Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0].x, 11.0);
  EXPECT_EQ(lines[0].points[1].z, 6.0);
}

TEST_F(ClsfGoto, TheToolAxisIsAskedWithEachPointAndWrittenAsAUnitVector) {
  make({"MSYS/0,0,0,0,1,0,-1,0,0", "GOTO/0,0,0"});
  // A zero axis is asked again; Back on the axis writes nothing and returns
  // to the point prompt.
  ui.entry("Yes").entry("Choose Generic Point").point(1, 0, 0).vector(0, 0, 0).vector(2, 0, 0);
  ui.point(2, 0, 0).back().back().cancel();
  run();
  // The frame's x axis is absolute y: the point (1, 0, 0) is (0, -1, 0) in
  // it, the axis (1, 0, 0) too.
  EXPECT_EQ(texts(), (GotoLines{"MSYS/0,0,0,0,1,0,-1,0,0", "GOTO/0,0,0",
                                "GOTO/0.0000,-1.0000,0.0000,0.0000,-1.0000,0.0000"}));
  EXPECT_EQ(count("Tool Axis"), 4u) << "the menu, two axis prompts and the one left by Back";
}

TEST_F(ClsfGoto, AFeedRateRecordGoesBeforeAPointWhenTheFeedChanges) {
  make({"GOTO/0,0,0"});
  ui.entry("No");
  // The value: OK takes it and ends the dialog.
  ui.entry("Feedrate - None").entry("2").set("Feedrate", 250.0).ok();
  // The unit, then done.
  ui.entry("Feedrate - 250.0000").entry("1").entry("MMPM").ok();
  ui.entry("Choose Generic Point").point(1, 0, 0).point(2, 0, 0).back().cancel();
  run();
  EXPECT_EQ(texts(), (GotoLines{"GOTO/0,0,0", "MSYS/0.0000,0.0000,0.0000,1.0000,0.0000,0.0000,0.0000,1.0000,0.0000",
                                "FEDRAT/250.0000,MMPM", "GOTO/1.0000,0.0000,0.0000", "GOTO/2.0000,0.0000,0.0000"}));
  const auto shown = menus(kGotoMethodTitle);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1][4], "Feedrate - 250.0000");
  EXPECT_EQ(shown[2][4], "Feedrate (MMPM) - 250.0000");
  // The feed-rate menu (the value prompt shares its title).
  const auto feed_dialogs = menus("Goto Feedrate");
  const GotoLines after_value{"Units    - None", "Feedrate - 250.0000"};
  EXPECT_NE(std::find(feed_dialogs.begin(), feed_dialogs.end(), after_value), feed_dialogs.end());
  EXPECT_EQ(count("Goto Feedrate Units"), 1u);
}

TEST_F(ClsfGoto, DeleteLastTakesThePointAndItsFeedBackOnce) {
  make({"GOTO/0,0,0"});
  ui.entry("No").entry("Feedrate - None").entry("2").set("Feedrate", 100.0).ok();
  ui.entry("Choose Generic Point").point(1, 0, 0).back();
  ui.entry("Delete Last Goto");
  // The menu comes first after a deletion, without the delete item; the
  // next point writes the feed again.
  ui.entry("Choose Generic Point").point(3, 0, 0).back().back().cancel();
  run();
  EXPECT_EQ(texts(), (GotoLines{"GOTO/0,0,0", "MSYS/0.0000,0.0000,0.0000,1.0000,0.0000,0.0000,0.0000,1.0000,0.0000",
                                "FEDRAT/100.0000", "GOTO/3.0000,0.0000,0.0000"}));
  const auto shown = menus(kGotoMethodTitle);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[2].size(), 6u);
  EXPECT_EQ(shown[3].size(), 5u) << "Delete Last is offered once";
  EXPECT_EQ(shown[3][4], "Feedrate - 100.0000") << "the feed rate stays set";
  EXPECT_EQ(shown[4].size(), 6u);
}

TEST_F(ClsfGoto, TangentMethodsPlaceTheToolOnRealCurves) {
  make({"TOOL PATH/P1,TOOL,T1", "GOTO/0,0,0"});
  addTool("T1", CUTTER_TYPE_MILL, 4.0);
  host::geom::create_line({0, 0, 0}, {10, 0, 0}, "ALONG_X");
  host::geom::create_line({0, 0, 0}, {0, 10, 0}, "ALONG_Y");
  host::geom::create_arc({20, 0, 0}, 5.0, 0.0, 1.5707963267948966, "QUARTER");
  ui.entry("No");
  // Closest tangent: above the line, the tool's radius (2) off it.
  ui.entry("Closest Tangent to Curve").point(4, 7, 0).pick("ALONG_X");
  // Repeated directly: the end of the arc nearer the reference, outside it.
  ui.back().entry("Tangent to Curve End Point").point(30, 1, 0).pick("QUARTER");
  // Two curves: in the corner of the two lines near the centre.
  ui.back().entry("Tangent to Two Curves").point(3, 3, 0).pick("ALONG_X").pick("ALONG_Y");
  ui.back().back().cancel();
  run();
  EXPECT_EQ(texts(), (GotoLines{"TOOL PATH/P1,TOOL,T1", "GOTO/0,0,0",
                                "MSYS/0.0000,0.0000,0.0000,1.0000,0.0000,0.0000,0.0000,1.0000,0.0000",
                                "GOTO/4.0000,2.0000,0.0000", "GOTO/27.0000,0.0000,0.0000",
                                "GOTO/2.0000,2.0000,0.0000"}));
  // The tool shown has the tool's diameter.
  const auto pipes = shapes(host::geom::TempDisplay::Kind::Pipe);
  ASSERT_EQ(pipes.size(), 3u);
  EXPECT_EQ(pipes[0].radius, 2.0);
  const auto selections = menus("Select Curve");
  ASSERT_EQ(selections.size(), 2u);
  EXPECT_EQ(selections[0], GotoLines{"Tool Diameter -     4.0000"});
  EXPECT_EQ(count("Select Second Curve"), 1u);
}

TEST_F(ClsfGoto, TwoCurvesWithoutAPositionSayWhyAndAskTheCentreAgain) {
  host::geom::create_line({0, 0, 0}, {10, 0, 0}, "LOW");
  host::geom::create_line({0, 10, 0}, {10, 10, 0}, "HIGH");
  host::geom::create_line({0, 1, 0}, {10, 1, 0}, "CLOSE");
  host::geom::create_line({5, 5, 0}, {5, 5, 8}, "UPRIGHT");
  const struct {
    const char* second;
    double diameter;
    const char* message;
  } cases[] = {
      {"HIGH", 4.0, "Tool Diameter Too Small"},
      {"CLOSE", 4.0, "No Tool Position"},
      {"UPRIGHT", 4.0, "Plane Perpendicular to Construction Plane"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    make({"GOTO/0,0,0"});
    ui.entry("No").entry("Tangent to Two Curves").point(5, 5, 0);
    ui.entry("1").set("Diameter", c.diameter).ok().pick("LOW").pick(c.second);
    ui.back().back().cancel();
    const std::size_t statuses = host::status_area_log().size();
    const std::size_t centres = count("Approximate Tool Center");
    run();
    ASSERT_GT(host::status_area_log().size(), statuses);
    EXPECT_EQ(host::status_area_log().back(), c.message);
    EXPECT_EQ(count("Approximate Tool Center"), centres + 2) << "asked again after the failure";
    EXPECT_EQ(texts(), GotoLines{"GOTO/0,0,0"});
  }
}

TEST_F(ClsfGoto, TheDiameterTakesZeroAndAsksAgainForANegativeOrHugeValue) {
  make({"GOTO/0,0,0"});
  host::geom::create_line({0, 0, 0}, {10, 0, 0}, "EDGE_LINE");
  ui.entry("No").entry("Closest Tangent to Curve").point(4, 7, 0);
  ui.entry("1").set("Diameter", -1.0).ok().set("Diameter", 1e9).ok().set("Diameter", 0.0).ok();
  ui.pick("EDGE_LINE").back().back().cancel();
  run();
  EXPECT_EQ(count("Enter Tool Diameter"), 3u);
  EXPECT_EQ(texts().back(), "GOTO/4.0000,0.0000,0.0000") << "a tool of diameter 0 touches the line";
}

TEST_F(ClsfGoto, TheToolInEffectGivesTheDiameterOrTheCustomerDefault) {
  const struct {
    int type;
    double expected;
  } cases[] = {{CUTTER_TYPE_MILL, 6.0}, {CUTTER_TYPE_GROOVE, 3.5}};
  host::set_customer_default_real("tl_mlg_dia", 3.5);
  addTool("CUTTER_A", CUTTER_TYPE_MILL, 6.0);
  addTool("CUTTER_B", CUTTER_TYPE_GROOVE, 9.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    make({c.type == CUTTER_TYPE_MILL ? "TOOL PATH/P,TOOL,CUTTER_A" : "TOOL PATH/P,TOOL,CUTTER_B", "GOTO/0,0,0"});
    ui.entry("No").entry("Closest Tangent to Curve").point(0, 0, 0).cancel();
    run();
    const auto shown = menus("Select Curve");
    ASSERT_FALSE(shown.empty());
    char expected[64];
    std::snprintf(expected, sizeof expected, "Tool Diameter - %10.4f", c.expected);
    EXPECT_EQ(shown.back(), GotoLines{expected});
  }
}

TEST_F(ClsfGoto, TheCoordinateSystemComesFromTheMsysBeforeTheInsertionPoint) {
  // A sound MSYS: no new one, points in its frame.
  make({"MSYS/10,0,0,1,0,0,0,1,0", "GOTO/0,0,0"});
  ui.entry("No").entry("Choose Generic Point").point(11, 2, 3).back().back().cancel();
  run();
  EXPECT_EQ(texts(), (GotoLines{"MSYS/10,0,0,1,0,0,0,1,0", "GOTO/0,0,0", "GOTO/1.0000,2.0000,3.0000"}));
  // A bad one: reported, and the work coordinate system written.
  make({"MSYS/1,2", "GOTO/0,0,0"});
  ui.entry("No").entry("Choose Generic Point").point(1, 2, 3).back().back().cancel();
  const std::size_t before = ui.messages().size();
  run();
  ASSERT_EQ(ui.messages().size(), before + 1);
  EXPECT_EQ(ui.messages().back().lines.front(), "INVALID MSYS FOUND");
  EXPECT_EQ(texts(), (GotoLines{"MSYS/1,2", "GOTO/0,0,0",
                                "MSYS/0.0000,0.0000,0.0000,1.0000,0.0000,0.0000,0.0000,1.0000,0.0000",
                                "GOTO/1.0000,2.0000,3.0000"}));
}

TEST_F(ClsfGoto, AFullWorkFileEndsWithCLSFOverflowAndNoFileEndsAtOnce) {
  make({"GOTO/0,0,0"});
  host::set_work_area_capacity(2);
  ui.entry("No").entry("Choose Generic Point").point(1, 0, 0);
  run();
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().lines.front(), "CLSF Overflow");
  EXPECT_EQ(host::work_area_size(unit), 2u) << "the MSYS fitted, the GOTO did not";

  host::work_area_close(unit);
  ui.entry("No");
  run();
  EXPECT_EQ(count(kGotoMethodTitle), 1u) << "no work file: nothing after Tool Axis";
}

TEST_F(ClsfGoto, LeavingWithoutAPointOrAtTheEndOfInputChangesNothing) {
  const GotoLines lines{"TOOL PATH/P1", "GOTO/1,2,3"};
  make(lines);
  // Back on the method menu, then Cancel on the tool-axis question.
  ui.entry("No").back().cancel();
  run();
  EXPECT_EQ(texts(), lines);
  // The input ends inside the method's point prompt: the run ends once.
  ui.entry("Yes").entry("Choose Generic Point").endOfInput();
  const std::size_t dialogs = ui.dialogs().size();
  run();
  EXPECT_EQ(texts(), lines);
  EXPECT_LE(ui.dialogs().size(), dialogs + 3);
  EXPECT_TRUE(host::geom::temp_displays().empty());
}

TEST_F(ClsfGoto, TheInsertCommandsMenuOffersGoto) {
  make({"TOOL PATH/P1,TOOL,T1", "GOTO/1,2,3", "END-OF-PATH"});
  ui.entry("APPEND COMMANDS").entry("Goto").entry("No").entry("Choose Generic Point").point(4, 5, 6);
  ui.back().back().cancel().back().back();
  int scratch[CLSF_EDIT_SCRATCH_INTS] = {};
  ed505(&descriptor, scratch);
  const GotoLines got = texts();
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[3], "TOOL PATH/ORPHAN");
  EXPECT_EQ(got[5], "GOTO/4.0000,5.0000,6.0000");
  EXPECT_EQ(got[6], "END-OF-PATH");
}

TEST_F(ClsfGoto, AMethodStateNoMenuKnowsIsAnInternalError) {
  int state = 7, point_made = 0, feed_unit = 0, answer = 0;
  const int mode = 0;
  double diameter = 1.0, feed = TOOL_FEED_NONE, point[3] = {};
  const double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  try {
    scm500(&state, &diameter, &mode, &point_made, matrix, point, &feed_unit, &feed, &answer);
    ADD_FAILURE() << "no error raised";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), host::kInternalErrorCode);
  }
}

}  // namespace
