/*
 * Checks how an operation's tool path gets drawn, and what the host is left with afterwards. A
 * typical test gives an operation a path, makes a display through a factory, calls DoDisplay and
 * reads back the host's records: temporary shapes, the shown flag, live counts and the part's
 * modification state. Turning paths are checked as temporary shapes under the display's label,
 * milling paths through the permanent display. Initial positions, deltas, t values and injected
 * failures must be set before the DoDisplay they are meant to affect. Displays made through
 * display_of are deleted by the fixture; those made directly by a factory are deleted by their
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "framework/ui_param_disp_opts.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/ncoptim.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part_modified.hpp"
#include "host/geom/temp_path_display.hpp"
#include "host_test.hpp"
#include "platform/vector.hpp"
#include "sample_setup.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"
#include "path_events.hpp"

namespace {

using host::testing::feed_event;

using host::geom::TempDisplay;
using host::geom::Vec3;
using ZQS::CamUI::NcoptimToolPathDisplay;
using ZQS::CamUI::NcoptimToolPathDisplayFactory;
using ZQS::CamUI::OntToolPathDisplay;
using ZQS::CamUI::OntToolPathDisplayFactory;

// Sets only what the event itself carries. A delta, a t value or the path's initial position is
// added through host::cam once give_path has stored the events.
PATH_event_s motion(int type, Vec3 end, int shape = PATH_MOTION_LINE) {
  PATH_event_s e;
  e.kind = PATH_EVENT_MOTION;
  e.motion_type = type;
  e.motion_kind = shape;
  e.end = end;
  return e;
}

// The axis is fixed at +Z, so the turn direction in the shape is as seen from above the XY plane.
// Nothing checks that the end lies on the circle, and one test relies on that to describe an arc
// that cannot be made.
PATH_event_s arc(int type, Vec3 end, Vec3 centre, double radius, int shape) {
  PATH_event_s e = motion(type, end, shape);
  e.centre = centre;
  e.radius = radius;
  e.axis = {0, 0, 1};
  return e;
}

// The limit applies to the squared distance, so points count as equal when they are less than 1e-6
// apart.
bool near(const Vec3& a, const Vec3& b) { return platform::distance2(a, b) < 1e-12; }

class OntToolPathDisplayTest : public host::testing::HostTest {
 protected:
  OntToolPathDisplayTest() {
    // Several tests ask for the work part and need a real tag from it, so it is set before
    // anything is displayed.
    host::geom::set_work_part("/parts/pocket_block.prt");
    // The milling operations show the paths the generator gives them.
    OPR_generate_path(o.cavity_mill);
    OPR_generate_path(o.floor_finish);
    // Must come before the turning operation is created, because that call takes its parents (the
    // method, the spindle MCS and the tool) from this result.
    turning_ = host::testing::add_sample_turning(sample.setup(), o);
    turn = sample.setup().create_operation(CAM_CLASS_TOPR, "TURN_OD", o.program, turning_.lathe_rough,
                                           turning_.mcs_spindle, turning_.od_tool);
    // Distinct colours in every slot of the motion-colour table; the
    // operation's own path colours overwrite those it defines.
    for (int slot = 0; slot < CAM_kMotionColourSlots; ++slot) CAM_ask_motion_colour_table()[slot] = 201 + slot;
  }
  // The body runs before the members are destroyed, so the displays go while the sample and its
  // operations still exist. A test that deletes a display itself must not have obtained it from
  // display_of, or it would be deleted twice here.
  ~OntToolPathDisplayTest() override {
    for (OntToolPathDisplay* display : displays_) OM_delete_object(display);
  }

  // The colours the display draws in: the table as the operation loads it.
  std::vector<int> expected_colours(const PARAM* operation) {
    // Works on a copy, so loading the operation's colours leaves the shared table alone. A slot
    // the operation does not define keeps its value from the constructor, for example 204 in slot
    // 3.
    std::vector<int> table(CAM_ask_motion_colour_table(), CAM_ask_motion_colour_table() + CAM_kMotionColourSlots);
    UI_PARAM_load_color_opts(operation, table.data());
    return table;
  }

  // The operation takes ownership of the path; the pointer returned is the one the operation
  // reports, for setting values on the stored path and its events. Do not use it after the
  // operation is given another path.
  CAM_tool_path* give_path(PARAM* operation, const std::vector<PATH_event_s>& events) {
    auto path = std::make_unique<CAM_tool_path>();
    for (const PATH_event_s& e : events) path->append(e);
    CAM_tool_path* kept = path.get();
    OPR_set_tool_path(operation, std::move(path));
    return OPR_ask_tool_path(operation) == kept ? kept : OPR_ask_tool_path(operation);
  }

  // Registers the display for deletion by the fixture. A null operation is accepted and gives a
  // display that shows nothing.
  OntToolPathDisplay* display_of(PARAM* operation) {
    OntToolPathDisplay* display = OntToolPathDisplayFactory::Create(operation);
    displays_.push_back(display);
    return display;
  }

  // Looks up shapes by the display's current label. A repeated DoDisplay takes a new label, so
  // call this again after each one.
  std::vector<TempDisplay> shapes(const OntToolPathDisplay* display) {
    return host::geom::temp_displays_of_label(display->GetTempDisplayLabel());
  }

  // Must stay declared before the reference below it, which is initialised from it; members are
  // initialised in order of declaration.
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  PARAM* turn = nullptr;

 private:
  host::testing::SampleTurning turning_;
  std::vector<OntToolPathDisplay*> displays_;
};

// ---- turning paths drawn event by event ----------------------------------------------

TEST_F(OntToolPathDisplayTest, ATurningPathIsDrawnMotionByMotionInTheFontOfItsTypeAndFeed) {
  // Eight events, two of them feeds, leave six motions and so six segments. A feed holds for the
  // motions after it: the first retract follows feed 0 and is dashed, the second follows feed 250
  // and is solid. Cuts are solid either way, even the first, which comes before any feed event.
  CAM_tool_path* path = give_path(turn, {
                                            motion(PATH_MOTION_CUT, {0, 0, 0}),       // from the initial position
                                            feed_event(0.0),                                // no segment of its own
                                            motion(PATH_MOTION_RETRACT, {10, 0, 0}),  // feed 0: dashed
                                            motion(PATH_MOTION_RAPID, {10, 5, 0}),    // feed 0: dashed
                                            feed_event(250.0), motion(PATH_MOTION_RETRACT, {20, 5, 0}),  // a feed: solid
                                            motion(PATH_MOTION_FROM, {20, 9, 0}),                  // always dashed
                                            motion(PATH_MOTION_CUT, {30, 9, 0}),                   // solid
                                        });
  // Gives the first motion a place to start from. Without it that motion would draw nothing and
  // the rows below would be one too many.
  host::cam::set_initial_tool_position(path, {0, 0, 50});
  // Copied before the display runs, so the expected colours cannot change with anything the
  // drawing does to the shared table.
  const std::vector<int> colours = expected_colours(turn);
  OntToolPathDisplay* display = display_of(turn);
  display->DoDisplay();

  ASSERT_NE(display->GetTempDisplayLabel(), 0);
  EXPECT_FALSE(host::geom::is_tool_path_shown(turn->GetTag())) << "not through the permanent display";
  const std::vector<TempDisplay> drawn = shapes(display);
  // Font 1 is the solid line and 2 the dashed one.
  struct Row {
    Vec3 from, to;
    int font, colour;
  };
  // With a previous motion the colour index is the type less one; only the first row, which starts
  // at the initial position, uses the type itself. That is why the two cuts expect different
  // slots.
  const Row rows[] = {
      {{0, 0, 50}, {0, 0, 0}, 1, colours[PATH_MOTION_CUT]},  // without a previous motion: index = type
      {{10, 0, 0}, {0, 0, 0}, 2, colours[PATH_MOTION_RETRACT - 1]},
      {{10, 5, 0}, {10, 0, 0}, 2, colours[PATH_MOTION_RAPID - 1]},
      {{20, 5, 0}, {10, 5, 0}, 1, colours[PATH_MOTION_RETRACT - 1]},
      {{20, 9, 0}, {20, 5, 0}, 2, OntToolPathDisplay::kDefaultMotionColour},  // type 12 - 1 is beyond the table
      {{30, 9, 0}, {20, 9, 0}, 1, colours[PATH_MOTION_CUT - 1]},
  };
  // Fatal on purpose: the loop runs over the drawn shapes and would read past the rows if there
  // were more of them.
  ASSERT_EQ(drawn.size(), std::size(rows));
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(drawn[i].kind, TempDisplay::Kind::Polyline);
    ASSERT_EQ(drawn[i].points.size(), 2u);
    std::vector<Vec3> ends = drawn[i].points;
    // Either direction is accepted, since the rows fix which points are joined and not which end
    // is drawn first.
    EXPECT_TRUE((near(ends[0], rows[i].from) && near(ends[1], rows[i].to)) ||
                (near(ends[0], rows[i].to) && near(ends[1], rows[i].from)));
    EXPECT_EQ(drawn[i].font, rows[i].font);
    EXPECT_EQ(drawn[i].color, rows[i].colour);
  }
  EXPECT_EQ(host::geom::open_temp_label(), 0) << "the label is ended";
  EXPECT_FALSE(DSS_TEMP_is_begun());
}

TEST_F(OntToolPathDisplayTest, ColourIndexesOutsideTheTableDrawInTheDefaultColour) {
  // Type 0 after a previous motion reads index -1; type 13 without one reads index 13.
  CAM_tool_path* path =
      give_path(turn, {motion(PATH_MOTION_GOHOME, {1, 0, 0}), motion(PATH_MOTION_UNDEFINED, {2, 0, 0}),
                       motion(PATH_MOTION_INTERNAL_LIFT, {3, 0, 0})});
  // With a starting point all three motions draw. The first has no previous motion and is indexed
  // by its type, the other two by type less one, and all three fall outside the table.
  host::cam::set_initial_tool_position(path, {0, 0, 0});
  OntToolPathDisplay* display = display_of(turn);
  display->DoDisplay();
  const std::vector<TempDisplay> drawn = shapes(display);
  ASSERT_EQ(drawn.size(), 3u);
  for (const TempDisplay& shape : drawn) EXPECT_EQ(shape.color, OntToolPathDisplay::kDefaultMotionColour);
}

// Six events give five shapes. The quarter runs from (10,0,0) to (0,10,0) about the origin. The
// next end, (0,20,0), is 20 from a centre whose radius is 10, so a straight line replaces the arc.
// The helix then starts and ends over the same point, 10 from its centre, and rises by 4.
TEST_F(OntToolPathDisplayTest, ArcsHelicesDeltasAndOwnPositionsOfATurningPath) {
  PATH_event_s position;
  position.kind = PATH_EVENT_POSITION;
  position.end = {40, 0, 0};
  CAM_tool_path* path =
      give_path(turn, {
                          motion(PATH_MOTION_CUT, {10, 0, 0}),
                          arc(PATH_MOTION_CUT, {0, 10, 0}, {0, 0, 0}, 10.0, PATH_MOTION_ARC_CCW),  // a quarter circle
                          arc(PATH_MOTION_CUT, {0, 20, 0}, {0, 0, 0}, 10.0, PATH_MOTION_ARC_CCW),  // off the circle
                          arc(PATH_MOTION_CUT, {0, 20, 4}, {0, 10, 0}, 10.0, PATH_MOTION_HELICAL_CCW),
                          motion(PATH_MOTION_CUT, {30, 0, 0}),
                          position,
                      });
  // The straight motion is drawn moved by its delta.
  const PATH_event_s* straight =
      CAM_tool_path::next(CAM_tool_path::next(CAM_tool_path::next(CAM_tool_path::next(path->first()))));
  // Four steps on from the first event reach the fifth, the line to (30,0,0). Adding an event
  // before it in the list would move the delta to another motion.
  host::cam::set_event_delta(straight, {0, 0, 1});
  OntToolPathDisplay* display = display_of(turn);
  display->DoDisplay();
  const std::vector<TempDisplay> drawn = shapes(display);
  ASSERT_EQ(drawn.size(), 5u) << "no initial position: the first motion draws nothing";
  ASSERT_EQ(drawn[0].kind, TempDisplay::Kind::Arc);
  EXPECT_DOUBLE_EQ(drawn[0].radius, 10.0);
  EXPECT_TRUE(near(drawn[0].points[0], {0, 0, 0}));
  // Only the sweep is compared, so it does not matter where the angles are counted from. A quarter
  // turn also rules out the long way round, which would be three times as much.
  EXPECT_NEAR(drawn[0].end_angle - drawn[0].start_angle, std::numbers::pi / 2, 1e-9);
  ASSERT_EQ(drawn[1].kind, TempDisplay::Kind::Polyline) << "an arc that cannot be made is drawn straight";
  EXPECT_TRUE(near(drawn[1].points[0], {0, 20, 0}));
  EXPECT_TRUE(near(drawn[1].points[1], {0, 10, 0}));
  ASSERT_EQ(drawn[2].kind, TempDisplay::Kind::Polyline) << "the helix";
  // Two points would be a plain line from end to end; more of them show that the turn itself is
  // followed.
  EXPECT_GT(drawn[2].points.size(), 2u);
  EXPECT_TRUE(near(drawn[2].points.front(), {0, 20, 0}));
  EXPECT_TRUE(near(drawn[2].points.back(), {0, 20, 4}));
  ASSERT_EQ(drawn[3].points.size(), 2u);
  // The delta moves both ends of the segment: (30,0,0) becomes (30,0,1), and the helix's end
  // (0,20,4) becomes (0,20,5).
  EXPECT_TRUE(near(drawn[3].points[0], {30, 0, 1}));
  EXPECT_TRUE(near(drawn[3].points[1], {0, 20, 5}));
  ASSERT_EQ(drawn[4].points.size(), 2u) << "kind 406 at its own position";
  // The delta belongs to one motion only, so this segment starts from the undisplaced (30,0,0) and
  // not from (30,0,1).
  EXPECT_TRUE(near(drawn[4].points[0], {40, 0, 0}));
  EXPECT_TRUE(near(drawn[4].points[1], {30, 0, 0}));
}

// The first motion only sets the position, as the path has no initial one, so the error comes from
// the second. It is raised while the temporary display is open, which makes this a check of the
// cleanup as well: label closed, display ended, and the part's transient flag not left set.
TEST_F(OntToolPathDisplayTest, ANurbsMotionInATurningPathRaisesAndLeavesTheDisplayClosed) {
  give_path(turn, {motion(PATH_MOTION_CUT, {1, 0, 0}), motion(PATH_MOTION_CUT, {2, 0, 0}, PATH_MOTION_NURBS)});
  const tag_t part = PART_ask_work_part();
  OntToolPathDisplay* display = display_of(turn);
  try {
    display->DoDisplay();
    ADD_FAILURE() << "no error";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), OntToolPathDisplay::kNurbsBoxingError);
    EXPECT_NE(e.message().find("boxing not implemented for NURBS"), std::string::npos) << e.message();
  }
  EXPECT_EQ(host::geom::open_temp_label(), 0);
  EXPECT_FALSE(DSS_TEMP_is_begun());
  EXPECT_FALSE(PART_ask_transient_mod(part));
}

TEST_F(OntToolPathDisplayTest, WhenTheTemporaryDisplayCannotBeginNothingIsDrawnAndNoLabelIsTaken) {
  CAM_tool_path* path = give_path(turn, {motion(PATH_MOTION_CUT, {1, 0, 0}), motion(PATH_MOTION_CUT, {2, 0, 0})});
  host::cam::set_initial_tool_position(path, {0, 0, 0});
  OntToolPathDisplay* display = display_of(turn);
  // The failure applies to one begin only, which is why the second DoDisplay in this test
  // succeeds.
  host::geom::fail_next_temp_begin();
  EXPECT_NO_THROW(display->DoDisplay());
  // A label of 0 stands for none taken.
  EXPECT_EQ(display->GetTempDisplayLabel(), 0);
  EXPECT_TRUE(host::geom::temp_displays().empty());
  EXPECT_NE(display->GetPathIndex(), nullptr) << "the range is indexed all the same";
  display->DoDisplay();
  EXPECT_EQ(shapes(display).size(), 2u) << "the next display begins";
}

// ---- the range indexed -------------------------------------------------------------------

TEST_F(OntToolPathDisplayTest, AReversedPathIsIndexedFromLastToFirstAOneEventPathByItsOneEvent) {
  CAM_tool_path* path =
      give_path(o.cavity_mill, {motion(PATH_MOTION_CUT, {0, 0, 0}), motion(PATH_MOTION_CUT, {1, 0, 0})});
  // The first event's t value, 5, is greater than the last one's, 2; that is what makes the path
  // count as reversed.
  host::cam::set_event_tvalue(path->first(), 5.0);
  host::cam::set_event_tvalue(path->last(), 2.0);
  OntToolPathDisplay* display = display_of(o.cavity_mill);
  display->DoDisplay();
  ZQS::PTHDSP* index = display->GetPathIndex();
  ASSERT_NE(index, nullptr);
  // The index points into the expanded path the display holds, so its events are compared with
  // that path's and not with those of the path given to the operation.
  EXPECT_EQ(PTHDSP_ask_first_event(index), PATH_ENTITY_ask_last_event(display->GetExpandedPath()));
  EXPECT_EQ(PTHDSP_ask_last_event(index), PATH_ENTITY_ask_first_event(display->GetExpandedPath()));
  EXPECT_TRUE(host::geom::is_tool_path_shown(o.cavity_mill->GetTag()));

  give_path(o.cavity_mill, {motion(PATH_MOTION_CUT, {3, 0, 0})});
  display->DoDisplay();
  // Fetched again because each DoDisplay replaces the index, and the earlier pointer must not be
  // used after it.
  index = display->GetPathIndex();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(PTHDSP_ask_first_event(index), PTHDSP_ask_last_event(index));
  EXPECT_EQ(PTHDSP_ask_first_event(index), PATH_ENTITY_ask_first_event(display->GetExpandedPath()));
}

// Three ways of having nothing to draw are taken in turn: a path with no events, an operation
// whose path was deleted, and a display with no operation at all.
TEST_F(OntToolPathDisplayTest, APathWithoutEventsOrWithoutAPathShowsNothingAndRaisesNothing) {
  give_path(o.cavity_mill, {});
  OntToolPathDisplay* display = display_of(o.cavity_mill);
  EXPECT_NO_THROW(display->DoDisplay());
  EXPECT_EQ(display->GetPathIndex(), nullptr);
  EXPECT_FALSE(host::geom::is_tool_path_shown(o.cavity_mill->GetTag()));
  OPR_delete_path(o.cavity_mill);
  EXPECT_NO_THROW(display->DoDisplay());
  EXPECT_EQ(display->GetExpandedPath(), nullptr);
  EXPECT_FALSE(display->IsShown());
  // The count covers every expanded path alive, so zero shows that the empty path tried first left
  // none behind either.
  EXPECT_EQ(PATH_ENTITY_ask_live_count(), 0);
  // Nor does a display made without an operation.
  OntToolPathDisplay* empty = display_of(nullptr);
  EXPECT_EQ(empty->GetOprObject(), nullptr);
  EXPECT_NO_THROW(empty->DoDisplay());
  EXPECT_FALSE(empty->IsShown());
}

TEST_F(OntToolPathDisplayTest, ASecondDisplayReplacesTheFirstAndTheLastGoesWithTheDisplay) {
  CAM_tool_path* path = give_path(turn, {motion(PATH_MOTION_CUT, {1, 0, 0}), motion(PATH_MOTION_CUT, {2, 0, 0})});
  host::cam::set_initial_tool_position(path, {0, 0, 0});
  // Made by the factory directly because the test deletes it itself; display_of would have the
  // fixture delete it again.
  OntToolPathDisplay* display = OntToolPathDisplayFactory::Create(turn);
  display->DoDisplay();
  const int first_label = display->GetTempDisplayLabel();
  ASSERT_EQ(shapes(display).size(), 2u);
  display->DoDisplay();
  EXPECT_NE(display->GetTempDisplayLabel(), first_label);
  EXPECT_TRUE(host::geom::temp_displays_of_label(first_label).empty()) << "the first display's segments are gone";
  // Counted over all labels: two shapes in total mean the first display's were removed and not
  // just moved to another label.
  EXPECT_EQ(host::geom::temp_displays().size(), 2u);
  EXPECT_EQ(PTHDSP_ask_live_count(), 1);
  EXPECT_EQ(PATH_ENTITY_ask_live_count(), 1);
  OM_delete_object(display);
  EXPECT_TRUE(host::geom::temp_displays().empty());
  EXPECT_EQ(PTHDSP_ask_live_count(), 0);
  EXPECT_EQ(PATH_ENTITY_ask_live_count(), 0);
}

// ---- the part's modification state and errors -------------------------------------------

TEST_F(OntToolPathDisplayTest, ThePartsModificationStateIsLeftAsFoundOnEveryPath) {
  const tag_t part = PART_ask_work_part();
  ASSERT_NE(part, NULL_TAG);
  // The last field says whether DoDisplay is expected to set the transient flag itself. It does so
  // only when the part is neither modified nor already flagged, and then has to clear it again,
  // also when the display fails.
  const struct {
    bool modified, transient, fails;
    bool flagged_meanwhile;
  } cases[] = {
      {false, false, false, true}, {false, true, false, false}, {true, false, false, false},
      {false, false, true, true},  {false, true, true, false},
  };
  OntToolPathDisplay* display = display_of(o.cavity_mill);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.modified << c.transient << c.fails);
    host::geom::set_part_modified(part, c.modified);
    if (c.transient)
      PART_set_transient_mod(part);
    else
      PART_clear_transient_mod(part);
    // Read after the setup above, so that the flag set there for a transient case is not counted
    // as one set by the display.
    const int sets = host::geom::transient_mod_sets();
    // 4242 is not one of the two codes that DoDisplay absorbs, so the error reaches the caller.
    if (c.fails) host::cam::fail_next_path_display(1, 4242);
    if (c.fails) {
      EXPECT_THROW(display->DoDisplay(), host::Error);
    } else {
      display->DoDisplay();
    }
    EXPECT_EQ(PART_ask_transient_mod(part), c.transient);
    EXPECT_EQ(PART_ask_modified(part), c.modified);
    // For an unmodified, unflagged part the difference is 1 although the flag ends up clear, which
    // shows that it was set and taken back; in the other cases it is never touched.
    EXPECT_EQ(host::geom::transient_mod_sets() - sets, (c.flagged_meanwhile ? 1 : 0));
  }
}

TEST_F(OntToolPathDisplayTest, Errors66And950001LeaveTheDisplayEmptyOthersGoOnWithTheSourceFile) {
  NcoptimToolPathDisplay* program_display = nullptr;
  PARAM* program =
      sample.setup().create_operation(CAM_CLASS_NCOPTIM, "OPTIMIZED", o.program, nullptr, nullptr, nullptr);
  NCOPTIM_set_operation(program, o.cavity_mill);
  // The program carries a path of its own, separate from that of the operation it refers to.
  give_path(program, {motion(PATH_MOTION_CUT, {0, 0, 0})});
  program_display = NcoptimToolPathDisplayFactory::Create(program);
  const struct {
    int where, code;
    bool raised;
  } cases[] = {{0, 66, false},     {1, 66, false},  {0, 950001, false},
               {1, 950001, false}, {0, 4242, true}, {1, 4243, true}};
  OntToolPathDisplay* display = display_of(o.cavity_mill);
  const std::pair<OntToolPathDisplay*, std::string> displays[] = {{display, "CamUI_OntToolPathDisplay"},
                                                                  {program_display, "CamUI_NcoptimToolPathDisplay"}};
  // Both displays go through the same cases, so an error that is passed on must name the source
  // file of the class that was asked to display.
  for (const auto& [shown, file] : displays) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << file << " " << c.where << " " << c.code);
      host::cam::fail_next_path_display(c.where, c.code);
      // Each outcome checks the table: returning normally is right only for the absorbed codes,
      // and an exception only for the others.
      try {
        shown->DoDisplay();
        EXPECT_FALSE(c.raised);
        EXPECT_FALSE(host::geom::is_tool_path_shown(o.cavity_mill->GetTag()));
      } catch (const host::Error& e) {
        EXPECT_TRUE(c.raised);
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.file(), file);
        EXPECT_GT(e.line(), 0);
      }
      // Resets the injection, so a failure that was not used up cannot reach the next case.
      host::cam::fail_next_path_display(0, 0);
    }
  }
  OM_delete_object(program_display);
}

// ---- permanent display, the MCS, NC optimisation programs ----------------------------------

TEST_F(OntToolPathDisplayTest, AMillingPathIsShownPermanentlyWithItsMcsAndTakenAwayAgain) {
  OntToolPathDisplay* display = display_of(o.cavity_mill);
  ASSERT_NE(OPR_ask_tool_path(o.cavity_mill), nullptr) << "the sample's operation is generated";
  // The host's counters need not start at zero, so the test compares differences from these
  // readings.
  const int permanent = host::cam::permanent_path_displays();
  const int defaults = MCS_ask_default_display_count();
  // First as an operation that no MCS governs (its MCS attribute 0).
  ASSERT_TRUE(o.cavity_mill->defines(PARAM_ATT_MCS));
  const tag_t mcs = o.mcs_mill->ask_tag(PARAM_ATT_MCS);
  ASSERT_NE(mcs, NULL_TAG);
  EXPECT_EQ(o.cavity_mill->ask_tag(PARAM_ATT_MCS), mcs) << "the sample's operations name MCS_MILL";
  // Removes the link to the MCS from this operation only; the tag kept above is used to put it
  // back.
  o.cavity_mill->set_tag(PARAM_ATT_MCS, NULL_TAG);
  display->DoDisplay();
  EXPECT_TRUE(display->IsShown());
  EXPECT_EQ(host::cam::permanent_path_displays(), permanent + 1);
  EXPECT_TRUE(host::geom::is_tool_path_shown(o.cavity_mill->GetTag()));
  EXPECT_TRUE(host::geom::temp_displays().empty());
  EXPECT_EQ(MCS_ask_default_display_count(), defaults) << "no MCS of its own: none shown";
  // With its machine coordinate system, that system is shown.
  o.cavity_mill->set_tag(PARAM_ATT_MCS, mcs);
  display->DoDisplay();
  EXPECT_EQ(MCS_ask_displayed_system(), mcs);
  // One more than at the start after two displays, so only the one with an MCS added to the count.
  EXPECT_EQ(MCS_ask_default_display_count(), defaults + 1);
  EXPECT_EQ(PTHDSP_ask_live_count(), 1) << "the first index went with the second display";
  // Removes what is shown but keeps the object, which the fixture still deletes.
  display->DeleteDisplay();
  EXPECT_FALSE(display->IsShown());
  EXPECT_FALSE(host::geom::is_tool_path_shown(o.cavity_mill->GetTag()));
  EXPECT_EQ(PATH_ENTITY_ask_live_count(), 0);
}

TEST_F(OntToolPathDisplayTest, AnNcOptimisationProgramShowsItsPathSwappingOnlyBeyondTheTolerance) {
  PARAM* program =
      sample.setup().create_operation(CAM_CLASS_NCOPTIM, "OPTIMIZED", o.program, nullptr, nullptr, nullptr);
  ASSERT_TRUE(NCOPTIM_is_program(program));
  NCOPTIM_set_operation(program, o.floor_finish);
  NcoptimToolPathDisplay* display = NcoptimToolPathDisplayFactory::Create(program);
  EXPECT_EQ(display->GetNcprgObject(), program);
  EXPECT_EQ(display->GetOprObject(), o.floor_finish);
  // The path is reversed only if its first t value exceeds its last by more than a tolerance. A
  // difference of 1e-11 is ignored and 1e-9 is not, so the tolerance lies between them; a first
  // value below the last never swaps. Both differences are far above the spacing of doubles near
  // 1, so they are not lost in rounding.
  const struct {
    double first, last;
    bool swapped;
  } cases[] = {{1.0 + 1e-11, 1.0, false}, {1.0 + 1e-9, 1.0, true}, {1.0, 2.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first - c.last);
    // A new path for each case, so no t values carry over from the one before.
    CAM_tool_path* path = give_path(program, {motion(PATH_MOTION_CUT, {0, 0, 0}), motion(PATH_MOTION_CUT, {1, 0, 0})});
    host::cam::set_event_tvalue(path->first(), c.first);
    host::cam::set_event_tvalue(path->last(), c.last);
    display->DoDisplay();
    ZQS::PATH_entity* expanded = display->GetExpandedPath();
    ASSERT_NE(expanded, nullptr);
    EXPECT_EQ(PTHDSP_ask_first_event(display->GetPathIndex()),
              c.swapped ? PATH_ENTITY_ask_last_event(expanded) : PATH_ENTITY_ask_first_event(expanded));
  }
  // The program now reports another operation: the display follows it.
  NCOPTIM_set_operation(program, o.cavity_mill);
  // The operation is looked up again when displaying, so a display made earlier need not be
  // recreated after the program changes its operation.
  display->DoDisplay();
  EXPECT_EQ(display->GetOprObject(), o.cavity_mill);
  OM_delete_object(display);
  EXPECT_EQ(PTHDSP_ask_live_count(), 0);
}

}  // namespace
