/*
 * Drives the gouge check and its reports through the entry points the navigator uses, with a small
 * tool path that dips into a pocket floor. A test either runs the check on that path or writes a
 * finished result straight into the operation, then calls a command and compares the lines left in
 * the listing window. Dialog answers are queued on the scripted ui before the command runs,
 * because the command works through them before it returns. The reading of the variable that shows
 * the checker line is kept between calls, so the fixture clears it around each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/cam/gouge_check.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/toolpath.hpp"
#include "host/env.hpp"
#include "host/geom/revolve.hpp"
#include "host/toolkit/listing.hpp"
#include "navigator/ui_setup_gouge.hpp"
#include "navigator_fixture.hpp"
#include "path_events.hpp"

namespace {

using host::testing::motion_event;

using navigator_testing::NavigatorTest;
using navigator_testing::ring_of;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Compared as a whole line with the separators in the listings, so the length of 57 is part of the
// expected output.
const std::string kDashes(57, '-');

class GougeTest : public NavigatorTest {
 protected:
  // The kept reading outlives a test. Clearing it before and after stops a value read by one test
  // from deciding the output of another.
  GougeTest() { UI_SETUP__gouge_checker_line() = {}; }
  ~GougeTest() override { UI_SETUP__gouge_checker_line() = {}; }
  const host::testing::SampleObjects& o = sample.objects();

  // Over the pocket (floor at z 20, x 25-75, y 25-55): down to the floor,
  // along it, a cut that ends 0.5 below it, and up again.
  void give_dipping_path(PARAM* operation) {
    // The floor is at z 20, so the motion from (60,40,20) to (70,40,19.5) is the one that gouges,
    // by 20 - 19.5 = 0.5.
    auto path = std::make_unique<CAM_tool_path>();
    path->append(motion_event(PATH_MOTION_RAPID, 50, 40, 35));
    path->append(motion_event(PATH_MOTION_ENGAGE, 50, 40, 20));
    path->append(motion_event(PATH_MOTION_CUT, 60, 40, 20));
    path->append(motion_event(PATH_MOTION_CUT, 70, 40, 19.5));
    path->append(motion_event(PATH_MOTION_RETRACT, 70, 40, 35));
    // The path belongs to the operation from here on; tests that need it again get it through
    // OPR_ask_tool_path.
    OPR_set_tool_path(operation, std::move(path));
  }
  // Writes a check result without running a check, so a listing can be tested with combinations no
  // path here would give. The error lives in an attribute apart from the path state and is written
  // on each call, so a code from an earlier table row cannot linger.
  void set_state(PARAM* operation, int status, int gouges, int collisions, int error = 0) {
    OPR_path_s& s = OPR_edit_path_state(operation);
    s.gouge_status = status;
    s.gouges = gouges;
    s.collisions = collisions;
    operation->set_int(PARAM_ATT_GOUGE_CHECK_ERROR, error);
  }
  // Clears the window first, so the lines returned come from this command alone. The ring is a
  // temporary that lasts until the command has returned.
  std::vector<std::string> listing(void (*command)(RING_header_s*), std::initializer_list<PARAM*> objects) {
    host::clear_listing();
    command(ring_of(objects).get());
    return host::listing_lines();
  }
};

TEST_F(GougeTest, CheckFromTheNavigatorListsTheDippingMotionInTheRotatedOffsetMcs) {
  give_dipping_path(o.cavity_mill);
  // With the turn of 90 degrees about ZM the machine x axis runs along absolute y and the machine
  // y axis against absolute x. The start (60,40,20) becomes 40 - 20 = 20, 10 - 60 = -50, 20 - 5 =
  // 15, and the end (70,40,19.5) becomes 20, 10 - 70 = -60, 14.5.
  const double origin[3] = {10, 20, 5};
  MCS_set_origin(o.mcs_mill, origin);
  MCS_rotate(o.mcs_mill, 90, MCS_ROTATE_PLUS_ZM);
  select_in_view(0, {o.cavity_mill});
  // Queued in the order of use: the selection dialog is accepted, then the one expected warning is
  // answered with OK.
  ui.builder(true).expect("Gouge Warning").ok();
  EXPECT_EQ(UI_SETUP__tp_gouge(ont), 1);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.dialogs()[0].at_show[0].label,
            "The motion (Cut, Line) is gouging\nthe tool between the following coordinates.");
  int gouges = 0, collisions = 0;
  EXPECT_EQ(OPR_ask_gouge_check(o.cavity_mill, &gouges, &collisions), OPR_GOUGE_GOUGES);
  EXPECT_EQ(gouges, 1);
  // The check also writes into the path itself, with one marker event for the one gouge found.
  EXPECT_EQ(OPR_ask_tool_path(o.cavity_mill)->count(PATH_EVENT_GOUGE_MARKER), 1u);

  // Absolute (60,40,20) -> (70,40,19.5); machine x = absolute y - 20, y = 10 - absolute x, z = absolute z - 5.
  EXPECT_THAT(listing(UI_SETUP__list_gouged_motions, {o.program}),
              ElementsAre("Gouged Motions are displayed on Machine Coordinate System.", "CAVITY_MILL", kDashes,
                          "========= Beginning Gouged Motions for operation CAVITY_MILL ===========",
                          "Line Motion Type", "Gouge Distance: 0.500000",
                          "Start Point: 20.000000, -50.000000, 15.000000",
                          "End Point: 20.000000, -60.000000, 14.500000", kDashes,
                          "----------- 1 gouged motions found in operation CAVITY_MILL ---------",
                          "=========== End Gouged Motions for operation CAVITY_MILL =============", kDashes,
                          "1 gouged motions found."));
}

TEST_F(GougeTest, CancelledBuilderChecksNothingAndNoSelectionDoesNothing) {
  give_dipping_path(o.cavity_mill);
  EXPECT_EQ(UI_SETUP__tp_gouge(ont), 1) << "no selection";
  select_in_view(0, {o.cavity_mill});
  ui.builder(false);
  EXPECT_EQ(UI_SETUP__tp_gouge(ont), 1);
  // The command returns 1 with no selection, after a cancel and after a real check, so the return
  // value proves nothing. The absent markers and the unchanged status show that no check ran.
  EXPECT_EQ(OPR_ask_tool_path(o.cavity_mill)->count(PATH_EVENT_GOUGE_MARKER), 0u);
  EXPECT_EQ(OPR_ask_gouge_check(o.cavity_mill, nullptr, nullptr), OPR_GOUGE_NONE) << "the sample's former status";
}

TEST_F(GougeTest, UntickingPauseShowsNoFurtherWarningsButCountsEveryGouge) {
  give_dipping_path(o.cavity_mill);
  // The path ended at (70,40,35), so this cut goes down to z 18, 2 below the floor, and adds a
  // second gouge after the dipping one.
  OPR_ask_tool_path(o.cavity_mill)->append(motion_event(PATH_MOTION_CUT, 60, 30, 18));
  select_in_view(0, {o.cavity_mill});
  // Pause is cleared in the first warning. The second gouge must then pass without a dialog and
  // still be counted, which gives one dialog but two gouges.
  ui.builder(true).expect("Gouge Warning").set("Pause", "0").ok();
  UI_SETUP__tp_gouge(ont);
  EXPECT_EQ(ui.dialogs().size(), 1u);
  int gouges = 0, collisions = 0;
  OPR_ask_gouge_check(o.cavity_mill, &gouges, &collisions);
  EXPECT_EQ(gouges, 2);
}

TEST_F(GougeTest, StatusListingPerStatus) {
  // The status picks the sentence and the counts fill it in. Status 500 puts the error text first
  // and a count line below it, while 600 shows the error text alone. 0 and the unknown 700 both
  // read as not checked, and the counts of 1 given with 700 are ignored.
  const struct {
    int status, gouges, collisions, error;
    std::vector<std::string> lines;
  } cases[] = {
      {100, 0, 0, 0, {"Operation FLOOR_FINISH: No gouged motions found."}},
      {200, 0, 3, 0, {"Operation FLOOR_FINISH: 3 motions with tool holder collision found."}},
      {300, 4, 0, 0, {"Operation FLOOR_FINISH: 4 gouged motions found."}},
      {400, 4, 3, 0, {"Operation FLOOR_FINISH: 4 gouged motions and 3 motions with tool holder collision found."}},
      {500, 2, 0, CAM_kGougeMotionsSkipped, {"Operation FLOOR_FINISH: Checked partly", "2 gouged motions found."}},
      {500, 0, 0, CAM_kGougeMotionsSkipped, {"Operation FLOOR_FINISH: Checked partly", "No gouged motions found."}},
      {500, 0, 5, CAM_kGougeMotionsSkipped,
       {"Operation FLOOR_FINISH: Checked partly", "5 motions with tool holder collision found."}},
      {500, 1, 5, CAM_kGougeMotionsSkipped,
       {"Operation FLOOR_FINISH: Checked partly", "1 gouged motions and 5 motions with tool holder collision found."}},
      {600, 0, 0, CAM_kGougeNoPath, {"Operation FLOOR_FINISH: No path"}},
      {0, 0, 0, 0, {"Operation FLOOR_FINISH: Has not been checked yet."}},
      {700, 1, 1, 0, {"Operation FLOOR_FINISH: Has not been checked yet."}},
  };
  // The listing takes its wording for an error from the code's text, so both texts are fixed here
  // to make the expected lines known.
  ERROR_set_code_text(CAM_kGougeMotionsSkipped, "Checked partly");
  ERROR_set_code_text(CAM_kGougeNoPath, "No path");
  for (const auto& c : cases) {
    set_state(o.floor_finish, c.status, c.gouges, c.collisions, c.error);
    // A separator comes before the lines of an operation, whatever its status.
    std::vector<std::string> expected{kDashes};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_THAT(listing(UI_SETUP_output_gouge_status, {o.floor_finish}), ElementsAreArray(expected)) << c.status;
  }
}

TEST_F(GougeTest, AProgramListsEveryOperationBelowIt) {
  for (PARAM* op : {o.cavity_mill, o.floor_finish, o.drilling}) set_state(op, 100, 0, 0);
  const std::vector<std::string> lines = listing(UI_SETUP_output_gouge_status, {o.program});
  // The ring holds just the program, so three separators mean that the listing went down to the
  // three operations, one block each.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kDashes), 3);
  EXPECT_THAT(lines, ::testing::Contains("Operation DRILLING: No gouged motions found."));
}

TEST_F(GougeTest, CheckerLineFollowsTheVariableReadOnce) {
  const struct {
    const char* value;
    bool shown;
  } cases[] = {{"1", true}, {"1 ", false}, {"yes", false}};
  give_dipping_path(o.cavity_mill);
  // Run with checker kind 1, the kind that the listing names as the 3D checker.
  OPR_gouge_check(o.cavity_mill, 1);
  for (const auto& c : cases) {
    // Without this reset the reading from the first row would hold for the others, and the rows
    // with a trailing space and with a word would still show the line.
    UI_SETUP__gouge_checker_line() = {};
    host::ScopedEnv env("ZQII_CAM_SHOW_GC_TYPE", c.value);
    const auto lines = listing(UI_SETUP_output_gouge_status, {o.cavity_mill});
    EXPECT_EQ(lines.back() == "3D Gouge Checker used.", c.shown) << '"' << c.value << '"';
  }
  UI_SETUP__gouge_checker_line() = {};
  {
    // This listing is called for its side effect: it makes the first reading, with a value that
    // does not count as on. The later 1 must then be ignored.
    host::ScopedEnv env("ZQII_CAM_SHOW_GC_TYPE", "1 ");
    listing(UI_SETUP_output_gouge_status, {o.cavity_mill});
  }
  host::ScopedEnv env("ZQII_CAM_SHOW_GC_TYPE", "1");
  EXPECT_NE(listing(UI_SETUP_output_gouge_status, {o.cavity_mill}).back(), "3D Gouge Checker used.")
      << "read once: a later change has no effect";
}

TEST_F(GougeTest, CheckerKindSevenReadsDifferentlyInTheTwoListings) {
  give_dipping_path(o.cavity_mill);
  OPR_gouge_check(o.cavity_mill, 7);
  // The fixture has cleared the kept reading, so this value is the one that the first listing
  // picks up.
  host::ScopedEnv env("ZQII_CAM_SHOW_GC_TYPE", "1");
  EXPECT_EQ(listing(UI_SETUP_output_gouge_status, {o.cavity_mill}).back(), "Hybrid Gouge Checker used.");
  EXPECT_THAT(listing(UI_SETUP__list_gouged_motions, {o.cavity_mill}), ::testing::Contains("Unknown Gouge Checker."));
}

TEST_F(GougeTest, WarningTextPerGougeKindAndColourMinusOne) {
  const struct {
    int kind;
    const char* message;
  } cases[] = {
      {1, "The motion (Engage, Arc_CW) is gouging\nthe tool between the following coordinates."},
      {2, "The motion (Engage, Arc_CW) is colliding with\nthe holder between the following coordinates."},
      {3, "The motion (Engage, Arc_CW) is gouging\nthe tool and colliding the holder\nbetween the following "
          "coordinates."},
  };
  for (const auto& c : cases) {
    // Two coordinates are set below and the rest keep the zeros of the struct, which is why the
    // expected texts read 1.5,0,0 and 0,0,-2.
    CAM_gouge_warning_s w;
    w.gouge_kind = c.kind;
    w.motion_kind = 1;
    w.motion_type = PATH_MOTION_ENGAGE;
    w.start[0] = 1.5;
    w.end[2] = -2;
    // Differs from the expected 6, so the final check can pass only if the dialog wrote the colour
    // back.
    w.color = 10;
    ui.set("kind:16#1", "7").ok();
    EXPECT_EQ(UI_SETUP__tp_gouge_dialog(&w), MT_ANSWER_OK);
    const auto& shown = ui.dialogs().back();
    EXPECT_EQ(shown.title, "Gouge Warning");
    EXPECT_EQ(shown.cue, "Choose OK to continue checking");
    std::vector<std::string> labels;
    for (const auto& entry : shown.at_show) labels.push_back(entry.label);
    EXPECT_THAT(labels, ::testing::IsSupersetOf({std::string(c.message), std::string("1.500000,0.000000,0.000000"),
                                                 std::string("and"), std::string(" 0.000000,0.000000,-2.000000"),
                                                 std::string("Choose OK to continue."), std::string("Pause")}));
    // The button depends on the checking level, which this test leaves alone and the next one
    // raises to 1.
    EXPECT_THAT(labels, ::testing::Not(::testing::Contains("Create Gouged Curve"))) << "debug only";
    EXPECT_EQ(w.color, 6) << "chosen 7, stored minus one";
  }
}

TEST_F(GougeTest, DebugButtonsMakeTheCurveAndTheRevolvedToolSolids) {
  ctx().setCheckingLevel(1);
  CAM_gouge_warning_s w;
  w.operation = o.cavity_mill;
  w.end[0] = 10;
  w.color = 4;
  // The two creation colours differ from each other and from the colours expected on the new
  // entities, so a missing restore or a wrongly coloured entity shows up.
  PART_set_creation_color(ENTITY_LINE, 2);
  PART_set_creation_color(ENTITY_SOLID, 3);
  const std::size_t before = host::geom::entity_count();
  ui.press("Create Gouged Curve").press("Create Solid Cutter").ok();
  UI_SETUP__tp_gouge_dialog(&w);
  EXPECT_EQ(PART_ask_creation_color(ENTITY_LINE), 2) << "restored";
  EXPECT_EQ(PART_ask_creation_color(ENTITY_SOLID), 3) << "restored";
  EXPECT_EQ(host::geom::entity_count(), before + 3) << "a curve and two solids; the profiles deleted";
  int lines = 0, solids = 0;
  // The dialog returns no tags, so the new entities are found by trying tags upwards until three
  // matches are seen. The line must have colour 4 + 1 = 5, and solids are recognised by having a
  // revolution.
  for (tag_t tag = 1; tag < 100000 && lines + solids < 3; ++tag) {
    const host::geom::Entity* e = host::geom::find(tag);
    if (!e) continue;
    if (e->type == ENTITY_LINE && e->color == 5) ++lines;
    if (host::geom::find_revolution(tag)) {
      ++solids;
      // A fixed colour, neither the creation colour 3 nor one derived from the warning's colour 4.
      EXPECT_EQ(e->color, 39);
      EXPECT_DOUBLE_EQ(host::geom::find_revolution(tag)->end_angle, 360.0);
    }
  }
  EXPECT_EQ(lines, 1) << "coloured with the warning's colour plus one";
  EXPECT_EQ(solids, 2);
}

TEST_F(GougeTest, MarkerRemovalKeepsEveryOtherEventInOrder) {
  give_dipping_path(o.cavity_mill);
  CAM_tool_path* path = OPR_ask_tool_path(o.cavity_mill);
  PATH_event_s marker;
  marker.kind = PATH_EVENT_GOUGE_MARKER;
  // The three markers aim at the head, the inside and the tail of the path, the places where
  // unlinking an event differs.
  path->insert_after(nullptr, marker);
  path->insert_after(CAM_tool_path::next(path->first()), marker);
  path->append(marker);
  UI_SETUP__remove_gouged_markers(o.cavity_mill);
  std::vector<double> xs;
  // The end heights identify the motions: 35, 20, 20, 19.5, 35 is the dipping path in its first
  // order, so a lost or swapped event would show.
  for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) {
    EXPECT_NE(e->kind, PATH_EVENT_GOUGE_MARKER);
    xs.push_back(e->end.z);
  }
  EXPECT_THAT(xs, ElementsAre(35, 20, 20, 19.5, 35));
  UI_SETUP__remove_gouged_markers(o.drilling);  // no path: nothing
  UI_SETUP__remove_gouged_markers(nullptr);
}

}  // namespace
