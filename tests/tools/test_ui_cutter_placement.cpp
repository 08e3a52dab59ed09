// Placement of a tool in the graphics window through the entries 120-132 of
// the tool dialog class: steps and chunks of motions at replay speeds,
// arcs and their sense, the turning flags and orientation remaps of solid
// placements, the solid model's load, placement, animation and removal,
// display modes, and the step count of degenerate views and huge arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/env.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host_test.hpp"
#include "platform/vector.hpp"
#include "sample_setup.hpp"
#include "tools/ui_cutter_placement.hpp"

namespace cutter_placement_test {

using host::geom::Vec3;

// The attribute through which the type 11 test gives its tool a model.
constexpr int kSolidModelAttribute = 2103;

// A dialog object laid out as the tool dialog class's instance begins.
struct TestCutter {
  // Has to stay the first member: head() casts the whole object to UI_CSTD_s, and the entries
  // reach the descriptor and the tool through it. The members after it must keep their order as
  // well, since the entries see this object as the real class instance.
  UI_PARAM_s param;
  UI_CUTTER_placement_s placement;
  unsigned char mirrored;
};

// What the per-step callback was given.
struct Step {
  // In these tests 1 stands for a line, 3 for an arc that runs in the sense of its axis and 2 for
  // one that runs against it.
  int kind;
  Vec3 point;
  Vec3 axis;
  // Records whether a centre was passed; for a line the pointer is null.
  bool has_centre;
  bool drawn;
};
struct StepLog {
  std::vector<Step> steps;
  // The initial -1 matches no call number, so by default no call answers 1.
  int answer_on_call = -1;  // the call (from 0) that answers 1; the others answer 0
};

// Copies the points out of the passed arrays, because the log is read after the motion is over and
// the arrays need not last that long.
unsigned char record_step(const PATH_event_s*, int, unsigned char, int kind, const double point[3],
                          const double axis[3], const double centre[3], const double*, bool drawn, void* data) {
  auto* log = static_cast<StepLog*>(data);
  // Read before the push, so that the first call has number 0.
  const int call = static_cast<int>(log->steps.size());
  log->steps.push_back({kind, Vec3::from(point), Vec3::from(axis), centre != nullptr, drawn});
  return call == log->answer_on_call ? 1 : 0;
}

// The solid placement record entry 120 hands to entry 122, caught in place of it.
std::optional<UI_CUTTER_solid_request_s> g_place;
// Stands in for entry 122 and loads nothing. The answer 1 makes the placement look successful to
// entry 120; the copy goes to a global because the entry's signature has no room for test data.
int catch_place(UI_CSTD_s*, UI_CUTTER_solid_request_s* place) {
  g_place = *place;
  return 1;
}

// The 16 values are read row by row: row 2 is elements 8 to 10, and the translation sits at the
// end of the first three rows, in elements 3, 7 and 11.
Vec3 row(const double transform[16], int r) { return {transform[4 * r], transform[4 * r + 1], transform[4 * r + 2]}; }
Vec3 origin(const double transform[16]) { return {transform[3], transform[7], transform[11]}; }

void expect_near(const Vec3& actual, const Vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

// Sets up a tool, a table of class entries and a dialog that uses both. Calls go through the
// table, so a derived fixture can replace a single entry and leave the others real. Each test
// starts from a milling tool of type 1 and a view in which a step has length 1.
class CutterPlacementTest : public host::testing::HostTest {
 protected:
  CutterPlacementTest() {
    tool = setup.create_group(CAM_CLASS_CUTTER, "T1", setup.machine_root());
    tool->tool_type = 1;
    operation = std::make_unique<ZQS::PARAM>("OP", CAM_CLASS_TTD_TURN);
    // Fills the entry table before make_dialog() points a dialog at it.
    UI_CUTTER__set_placement_entries(table);
    table.entries[0].class_number = UI_CUTTER_kClassNumber;
    dialog = make_dialog();
    // The view length is divided by 64 to get the step, so lengths in the tests read directly as
    // step counts: a line of 10 takes 10 steps.
    host::geom::set_view_unit_length(64.0);  // steps of length 1
  }
  // Clears up each dialog while the table and the dialog objects still exist. Entry 131 has to run
  // before the solid state is freed, as it works on the dialog that holds that state.
  ~CutterPlacementTest() override {
    for (TestCutter* d : dialogs) {
      descriptor_entry<131, UI_CUTTER_class_entries>(table.entries)(head(d));
      UI_CUTTER__free_solid_tool(head(d));
    }
  }

  // The object is owned by the owned vector; dialogs keeps the same pointer for the clean-up in
  // the destructor.
  TestCutter* make_dialog() {
    auto* d = new TestCutter{};
    owned.emplace_back(d);
    dialogs.push_back(d);
    // The dialog refers to the fixture's table instead of having its own, so an entry replaced
    // later takes effect for dialogs that already exist.
    d->param.head.descriptor = table.entries;
    d->param.param = tool;
    return d;
  }
  // Valid because the head lies at the very start of TestCutter.
  static UI_CSTD_s* head(TestCutter* d) { return reinterpret_cast<UI_CSTD_s*>(d); }
  UI_CSTD_s* dlg() { return head(dialog); }

  // Picks entry N with its proper signature from the table and passes the fixture's dialog as
  // first argument, so a test writes just the remaining ones.
  template <int N, class... A>
  auto call(A... args) {
    return descriptor_entry<N, UI_CUTTER_class_entries>(table.entries)(dlg(), args...);
  }

  // A line of `length` along x moved at `speed` from step counter `counter`.
  unsigned char move(const PATH_event_s* event, const double start[3], const double end[3], int speed, int* counter,
                     StepLog* log, TLDSP_s* display, int enabled = 1) {
    // Start and end share one axis, so the tool keeps its direction and the tests see the travel
    // alone.
    static const double kAxis[3] = {0, 0, 1};
    UI_CUTTER_motion_s motion{};
    motion.event = event;
    motion.speed = speed;
    motion.start = start;
    motion.start_axis = kAxis;
    motion.end = end;
    motion.end_axis = kAxis;
    motion.display = display;
    motion.callback = record_step;
    motion.callback_data = log;
    motion.callback_enabled = enabled;
    motion.display_flag = 1;
    CUTTER_display_param_t output;
    CUTTER_init_display_param(&output);
    // The result is the combined answer of the callback calls; the counter is passed by pointer
    // and comes back advanced by the steps taken.
    return call<128>(&motion, &output, counter);
  }

  // Null as long as the dialog has no solid state or that state has no instance, so tests can ask
  // before anything was shown.
  const host::geom::AssemblyComponent* shown_component() {
    const UI_CUTTER_solid_state_s* solid = dialog->placement.solid;
    return solid && solid->instance ? host::geom::find_assembly_component(solid->instance) : nullptr;
  }

  // Declared ahead of setup, which is a reference into it: members are initialised in this order.
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  PARAM* tool = nullptr;
  std::unique_ptr<ZQS::PARAM> operation;
  // Declared before owned, and therefore destroyed after the dialogs that point into it.
  UI_CUTTER_descriptor_s table;
  std::vector<std::unique_ptr<TestCutter>> owned;
  std::vector<TestCutter*> dialogs;
  TestCutter* dialog = nullptr;
};

// ---- steps of a motion -------------------------------------------------------------

TEST(CutterMotionSteps, AreWholeStepsBetweenOneAndTheBound) {
  const double inf = INFINITY;
  const double nan = NAN;
  struct Row {
    // The count is the whole part of the length's size divided by the step, held between 1 and the
    // bound: 2.9999 / 1 gives 2, while 0.5 / 1 would give 0 and is raised to 1. A step that is
    // zero, negative or not finite gives 1.
    double length, step;
    int steps;
  } rows[] = {
      {10.0, 1.0, 10},
      {2.9999, 1.0, 2},  // truncated
      {-10.0, 1.0, 10},  // a negative sweep counts by its size
      {0.0, 1.0, 1},     // a zero-length motion takes one step
      {0.5, 1.0, 1},
      {10.0, 0.0, 1},    // a view without length
      {10.0, -1.0, 1},
      {10.0, inf, 1},
      {10.0, nan, 1},
      {nan, 1.0, 1},
      {inf, 1.0, 1},
      {1e12, 1.0, UI_CUTTER_kMaxMotionSteps},      // more than an int could count in a replay
      {1e300, 1e-300, UI_CUTTER_kMaxMotionSteps},  // the quotient overflows a double
  };
  // An infinite length takes one step, yet 1e300 / 1e-300, whose quotient is infinite, takes the
  // bound. So the inputs have to be tested for being finite, not the quotient, and the bound must
  // apply before the conversion to int, which is undefined for a value that large.
  for (const Row& r : rows)
    EXPECT_EQ(UI_CUTTER__motion_steps(r.length, r.step), r.steps) << r.length << " / " << r.step;
}

// Chunk borders belong to the replay's counter, not to the single motion. At speed 10 a line of
// 250 steps from counter 0 gives chunks ending at 100, 200 and 250: three callbacks, but two
// draws, as 250 is no border. From counter 95 a line of 10 first runs 5 steps to 100, draws there,
// and then ends undrawn at 105.
TEST_F(CutterPlacementTest, LinesAreTakenInChunksThatEndWhereTheToolIsDrawn) {
  struct Row {
    const char* what;
    int speed;
    double length;
    // Carries over from motion to motion, so short lines at high speed still add up to a drawn
    // tool now and then.
    int counter_before;
    int callbacks;
    int drawn;
    int counter_after;
  } rows[] = {
      {"speed 1 draws every step", 1, 10.0, 0, 10, 10, 10},
      {"speed 10 draws every 100th step", 10, 250.0, 0, 3, 2, 250},
      {"speed 10 finishes the replay's chunk first", 10, 10.0, 95, 2, 1, 105},
      {"a zero-length line takes one step", 1, 0.0, 0, 1, 1, 1},
      {"a zero-length line at speed 10", 10, 0.0, 0, 1, 0, 1},
      {"speed 0 is taken as 1", 0, 3.0, 7, 3, 3, 10},
      {"speed 99 is taken as 10", 99, 150.0, 0, 2, 1, 150},
      {"a negative counter starts at 0", 1, 2.0, -5, 2, 2, 2},
  };
  for (const Row& r : rows) {
    TLDSP_s display;
    StepLog log;
    // A copy for the motion to advance; the row keeps its starting value.
    int counter = r.counter_before;
    const double start[3] = {1, 2, 3};
    const double end[3] = {1 + r.length, 2, 3};
    move(nullptr, start, end, r.speed, &counter, &log, &display);
    EXPECT_EQ(static_cast<int>(log.steps.size()), r.callbacks) << r.what;
    EXPECT_EQ(display.displays, r.drawn) << r.what;
    EXPECT_EQ(counter, r.counter_after) << r.what;
    // The drawn flag given to the callback must be set as often as the display was really drawn.
    int drawn_flags = 0;
    for (const Step& s : log.steps) {
      EXPECT_EQ(s.kind, 1) << r.what;
      EXPECT_FALSE(s.has_centre) << r.what;
      drawn_flags += s.drawn ? 1 : 0;
    }
    EXPECT_EQ(drawn_flags, r.drawn) << r.what;
    // Protects back() in the next check; a motion has to report at least one chunk, even at zero
    // length.
    ASSERT_FALSE(log.steps.empty()) << r.what;
    // The last report lies exactly on the end point, also when the last chunk is not drawn.
    expect_near(log.steps.back().point, Vec3::from(end), r.what);
    // Nothing is kept when the motion ends before a chunk border, as with the zero-length line at
    // speed 10. The start and end share y = 2, so a drawn position must have it too.
    if (!display.drawn_at.kept().empty()) { EXPECT_NEAR(display.drawn_at.kept().front().y, 2.0, 1e-12) << r.what; }
  }
}

TEST_F(CutterPlacementTest, TheCallbackRunsOnlyWhenEnabledAndItsResultsAreOred) {
  const double start[3] = {0, 0, 0};
  const double end[3] = {5, 0, 0};
  struct Row {
    // Just the value 1 turns the callback on; 2 has to behave like 0.
    int enabled;
    // With 3, the fourth of five calls answers 1 and the fifth answers 0. The result must still be
    // 1, which would fail if the last answer simply replaced the earlier ones.
    int answer_on_call;
    std::size_t calls;
    unsigned char result;
  } rows[] = {{1, -1, 5, 0}, {1, 3, 5, 1}, {0, 3, 0, 0}, {2, 3, 0, 0}};
  for (const Row& r : rows) {
    TLDSP_s display;
    StepLog log;
    log.answer_on_call = r.answer_on_call;
    int counter = 0;
    EXPECT_EQ(move(nullptr, start, end, 1, &counter, &log, &display, r.enabled), r.result) << r.enabled;
    EXPECT_EQ(log.steps.size(), r.calls) << r.enabled;
    EXPECT_EQ(display.displays, 5) << "the tool is drawn whether or not the callback runs";
  }
}

TEST_F(CutterPlacementTest, ALineTurnsTheToolAxisStepByStep) {
  const double start[3] = {0, 0, 0};
  const double end[3] = {4, 0, 0};
  const double start_axis[3] = {0, 0, 1};
  const double end_axis[3] = {1, 0, 0};
  StepLog log;
  // Filled in by hand because move() uses the same axis at both ends. Without an event the motion
  // is a straight line, and without a display just the callback and the output record show what
  // happened.
  UI_CUTTER_motion_s motion{};
  motion.speed = 1;
  motion.start = start;
  motion.start_axis = start_axis;
  motion.end = end;
  motion.end_axis = end_axis;
  motion.callback = record_step;
  motion.callback_data = &log;
  motion.callback_enabled = 1;
  CUTTER_display_param_t output;
  CUTTER_init_display_param(&output);
  int counter = 0;
  call<128>(&motion, &output, &counter);
  ASSERT_EQ(log.steps.size(), 4u);
  const double quarter = M_PI / 8;  // a right angle in four steps
  // The axis turns by equal angles of 22.5 degrees. The first report is the end of step one, hence
  // i + 1: its axis is about (0.383, 0, 0.924). Blending the two axes in equal parts of length
  // would give 18.4 degrees there and fail.
  for (std::size_t i = 0; i < 4; ++i) {
    const double angle = quarter * static_cast<double>(i + 1);
    expect_near(log.steps[i].axis, {std::sin(angle), 0, std::cos(angle)}, "step " + std::to_string(i));
  }
  expect_near(Vec3::from(output.axis), Vec3::from(end_axis), "the output record ends on the end axis");
  expect_near(Vec3::from(output.position), Vec3::from(end), "and on the end point");
}

// ---- arcs ------------------------------------------------------------------------------

PATH_event_s arc_event(int type, int motion_kind, Vec3 axis) {
  PATH_event_s event;
  event.motion_kind = motion_kind;
  event.event_type = type;
  // The centre is the origin and the radius 10, so the start and end points used with this event
  // have to lie 10 from the origin.
  event.centre = {0, 0, 0};
  event.radius = 10.0;
  event.axis = axis;
  return event;
}

// The kind tells whether the sweep agrees with the arc's own axis, which is turned round first for
// a clockwise motion. Going from (10, 0, 0) to (0, -10, 0) is therefore kind 3 for a clockwise
// event and kind 2 for a counter-clockwise one. Both take 15 steps, so the short way is used; the
// three quarters of the circle on the other side would take 47.
TEST_F(CutterPlacementTest, ArcsStepAlongTheCircleWithTheirSenseAsMotionKind) {
  struct Row {
    const char* what;
    int motion_kind;
    Vec3 axis;
    Vec3 end;
    int speed;
    int callbacks;
    int kind;
  } rows[] = {
      // A quarter of a circle of radius 10 is 15.7 long: 15 steps of 1.
      {"counter-clockwise quarter", PATH_MOTION_ARC_CCW, {0, 0, 1}, {0, 10, 0}, 1, 15, 3},
      {"clockwise quarter (arc axis turned round)", PATH_MOTION_ARC_CW, {0, 0, 1}, {0, -10, 0}, 1, 15, 3},
      {"going the other way round its axis", PATH_MOTION_ARC_CCW, {0, 0, 1}, {0, -10, 0}, 1, 15, 2},
      {"a zero sweep takes one step", PATH_MOTION_ARC_CCW, {0, 0, 1}, {10, 0, 0}, 1, 1, 3},
      {"speed 10 reports one chunk", PATH_MOTION_ARC_CCW, {0, 0, 1}, {0, 10, 0}, 10, 1, 3},
  };
  for (const Row& r : rows) {
    const PATH_event_s event = arc_event(0, r.motion_kind, r.axis);
    const double start[3] = {10, 0, 0};
    double end[3];
    r.end.to(end);
    TLDSP_s display;
    StepLog log;
    int counter = 0;
    move(&event, start, end, r.speed, &counter, &log, &display);
    // Later checks read the last step, so a wrong count has to stop the test here.
    ASSERT_EQ(static_cast<int>(log.steps.size()), r.callbacks) << r.what;
    for (const Step& s : log.steps) {
      EXPECT_EQ(s.kind, r.kind) << r.what;
      EXPECT_TRUE(s.has_centre) << r.what;
      // Points between the ends must lie on the circle too; points taken along the chord would
      // come closer to the centre.
      EXPECT_NEAR(platform::length(s.point), 10.0, 1e-9) << r.what << ": on the circle";
    }
    expect_near(log.steps.back().point, r.end, r.what);
  }
}

TEST_F(CutterPlacementTest, EveryCircularHelicalAndContactCircleEventIsAnArc) {
  const double start[3] = {10, 0, 0};
  const double end[3] = {0, 10, 0};
  // The bound itself is included. The motion kind is a line throughout, so here it is the event
  // type that has to make the motion an arc.
  for (int type = 0; type <= PATH_kArcEventTypes; ++type) {
    const PATH_event_s event = arc_event(type, PATH_MOTION_LINE, {0, 0, 1});
    TLDSP_s display;
    StepLog log;
    int counter = 0;
    move(&event, start, end, 1, &counter, &log, &display);
    ASSERT_FALSE(log.steps.empty());
    const bool arc = type != PATH_linear;
    EXPECT_EQ(log.steps.front().has_centre, arc) << type;
    EXPECT_EQ(log.steps.front().kind, arc ? 3 : 1) << type;
    // The line's 14 steps of the chord against the arc's 15.
    EXPECT_EQ(log.steps.size(), arc ? 15u : 14u) << type;
  }
}

TEST_F(CutterPlacementTest, DegenerateViewsAndHugeArcsTakeABoundedNumberOfSteps) {
  struct Row {
    const char* what;
    double unit_length;
    double radius;
    int steps;
  } rows[] = {
      {"a view without length", 0.0, 10.0, 1},
      {"a negative view length", -64.0, 10.0, 1},
      {"an infinite view length", INFINITY, 10.0, 1},
      {"a view length that is not a number", NAN, 10.0, 1},
      {"a huge arc in a zoomed view", 1e-300, 1e6, UI_CUTTER_kMaxMotionSteps},
  };
  for (const Row& r : rows) {
    // This setting outlives the row, but each row sets its own value and the fixture's constructor
    // puts 64 back for the next test.
    host::geom::set_view_unit_length(r.unit_length);
    PATH_event_s event = arc_event(0, PATH_MOTION_ARC_CCW, {0, 0, 1});
    event.radius = r.radius;
    const double start[3] = {r.radius, 0, 0};
    const double end[3] = {0, r.radius, 0};
    int counter = 0;
    UI_CUTTER_motion_s motion{};
    motion.event = &event;
    // Speed 10 takes the steps in chunks of 100, which keeps the row at the step bound short. No
    // callback is set, so the counter, which starts at 0, is what gives the number of steps.
    motion.speed = 10;
    motion.start = start;
    motion.start_axis = start;
    motion.end = end;
    motion.end_axis = start;
    CUTTER_display_param_t output;
    CUTTER_init_display_param(&output);
    call<128>(&motion, &output, &counter);
    EXPECT_EQ(counter, r.steps) << r.what;
    // However few or many steps are taken, the output record must finish on the end point.
    expect_near(Vec3::from(output.position), Vec3::from(end), r.what);
  }
}

// ---- entry 120: solid placements ------------------------------------------------

class SolidPlacementTest : public CutterPlacementTest {
 protected:
  SolidPlacementTest() {
    // Entry 120 now hands its request to catch_place, so tests can examine flags and matrix
    // without loading a component. The base constructor has already made the dialog, which sees
    // the change because it refers to this table.
    set_descriptor_entry<122, UI_CUTTER_class_entries>(table.entries, catch_place);
    // The global outlives a test, so a request left by an earlier one has to go.
    g_place.reset();
    tool->tool_type = 3;  // turning
    dialog->placement.display_mode = UI_CUTTER_kSolidMode;
    CUTTER_init_display_param(&record);
  }
  // Runs entry 120 once and returns the request it passed on. The global is cleared beforehand, so
  // a request from an earlier call cannot be mistaken for a new one.
  UI_CUTTER_solid_request_s show(TLDSP_s* display, PARAM* op) {
    g_place.reset();
    EXPECT_EQ(call<120>(display, &record, op), 1);
    EXPECT_TRUE(g_place.has_value());
    // An EXPECT does not stop the function, and an ASSERT cannot be used where a value is
    // returned; an empty request keeps the dereference below valid after a failure.
    if (!g_place) g_place.emplace();
    return *g_place;
  }
  // Shared by the calls of one test, so a field changed for one placement stays changed for the
  // next unless it is set back.
  CUTTER_display_param_t record;
};

// For turning operations the tool is mirrored when side 0 meets a value 1 in attribute 51, or side
// 1 meets another value or none. The half turn needs three things together: type 330, a value 3 in
// attribute 52, and the mirror. Type 400 ignores the attributes and gets no flag, although its
// first values match the mirrored first row.
TEST_F(SolidPlacementTest, TurningFlagsComeFromTheToolSideAndTheOperation) {
  struct Row {
    const char* what;
    int side, type;
    // An empty optional leaves the attribute unset on the operation, which tests the default and
    // not a stored zero.
    std::optional<int> a51, a52, a599;
    bool mirror, half_turn, mirrored_spindle;
  } rows[] = {
      {"side 0 on tool side 1", 0, 320, 1, {}, {}, true, false, false},
      {"side 0 on the default tool side", 0, 320, {}, {}, {}, false, false, false},
      {"side 1 on the default tool side", 1, 320, {}, {}, {}, true, false, false},
      {"side 1 on tool side 1", 1, 320, 1, {}, {}, false, false, false},
      {"reversed cut of type 330", 1, 330, 2, 3, {}, true, true, false},
      {"type 330 cutting forward", 1, 330, 2, 1, {}, true, false, false},
      {"reversed cut without mirror", 1, 330, 1, 3, {}, false, false, false},
      {"reversed cut of another type", 1, 340, 2, 3, {}, true, false, false},
      {"mirrored spindle", 0, 360, {}, {}, 1, false, false, true},
      {"not a turning operation type", 0, 400, 1, 3, 1, false, false, false},
  };
  for (const Row& r : rows) {
    host::cam::tool_placement_facts(tool).side = r.side;
    // A new operation for each row, so attributes set for one row cannot reach the next.
    ZQS::PARAM op("OP", CAM_CLASS_TTD_TURN);
    op.set_int(PARAM_ATT_OPERATION_TYPE, r.type);
    if (r.a51) op.set_int(51, *r.a51);
    if (r.a52) op.set_int(52, *r.a52);
    if (r.a599) op.set_int(599, *r.a599);
    const UI_CUTTER_solid_request_s place = show(nullptr, &op);
    EXPECT_EQ(place.mirror, r.mirror) << r.what;
    EXPECT_EQ(place.half_turn, r.half_turn) << r.what;
    EXPECT_EQ(place.mirrored_spindle, r.mirrored_spindle) << r.what;
    EXPECT_FALSE(place.axis_driven) << r.what;
    // Mirror and half turn together turn the tool half round its z axis.
    const double x = r.mirror && r.half_turn ? -1.0 : 1.0;
    // A mirror without a half turn leaves the matrix at identity: it travels in the flag alone.
    // With both, the x and y rows change sign and the z row stays.
    expect_near(row(place.transformation, 0), {x, 0, 0}, r.what);
    expect_near(row(place.transformation, 1), {0, x, 0}, r.what);
    expect_near(row(place.transformation, 2), {0, 0, 1}, r.what);
  }
}

// The expected rows fit the product matrix times flip times orientation. Orientation 3 gives -Y,
// X, Z, and flip 2 then negates the first and third row to Y, X, -Z. In the last row the flip
// comes before the matrix, so it negates the x and z parts of the matrix rows: (-1, 0, 0) becomes
// X. Another order of the factors would give other signs.
TEST_F(SolidPlacementTest, TheDisplaysTurningOrientationRemapsTheAxes) {
  const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Its rows are Y, -X and Z. Unlike identity it does not commute with the flip, which is what
  // makes the order visible.
  const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  struct Row {
    const char* what;
    // Display code 2 swaps the results of orientations 1 and 2: the one that left the axes alone
    // then turns them half round x, and the other way about.
    int orientation, flip, display_code;
    const double* matrix;
    Vec3 x, y, z;
  } rows[] = {
      {"nothing to remap", 0, 0, 0, identity, X, Y, Z},
      {"orientation 3", 3, 0, 0, identity, -Y, X, Z},
      {"orientation 1", 1, 0, 0, identity, X, -Y, -Z},
      {"orientation 1 seen from the other side", 1, 0, 2, identity, X, Y, Z},
      {"orientation 2 seen from the other side", 2, 0, 2, identity, X, -Y, -Z},
      {"orientation 2", 2, 0, 0, identity, X, Y, Z},
      {"flip 2", 0, 2, 0, identity, -X, Y, -Z},
      {"orientation 3 flipped", 3, 2, 0, identity, Y, X, -Z},
      {"flip 2 with the orientation's matrix", 0, 2, 0, quarter, Y, X, -Z},
  };
  for (const Row& r : rows) {
    TLDSP_s display;
    // Marks the display as turning, so that its turn data is used for the placement.
    display.data.milling = false;
    display.data.display_code = r.display_code;
    display.data.turn.orientation = r.orientation;
    display.data.turn.flip = r.flip;
    std::copy(r.matrix, r.matrix + 9, display.data.turn.matrix);
    // No operation is passed, so the remap comes from the display's data alone.
    const UI_CUTTER_solid_request_s place = show(&display, nullptr);
    expect_near(row(place.transformation, 0), r.x, r.what);
    expect_near(row(place.transformation, 1), r.y, r.what);
    expect_near(row(place.transformation, 2), r.z, r.what);
    EXPECT_TRUE(place.from_display_object) << r.what;
  }
}

// From x = 10, mode 6 takes off the delta of 1 and gives 9; offsets of 2 and 3 then give (11, 3,
// 0). When the offsets follow an identity rotation they add nothing, and x is 9 again. Mode 5
// knows neither the delta nor the follow flag: 10 + 2 gives 12 even with the flag set.
TEST_F(SolidPlacementTest, TrackingDeltaAndOffsetsMoveTheTurningOrigin) {
  host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(tool);
  facts.tracking_delta[0] = 1.0;
  // Makes a part available in both modes, so its absence from the mode 5 request is due to the
  // mode.
  facts.has_assembly_part = true;
  struct Row {
    const char* what;
    int mode;
    bool offsets, follow;
    Vec3 origin;
  } rows[] = {
      {"mode 5: no delta", 5, false, false, {10, 0, 0}},
      {"mode 6: the tracking delta", 6, false, false, {9, 0, 0}},
      {"mode 6 with offsets", 6, true, false, {11, 3, 0}},
      {"mode 6 with offsets following an identity rotation", 6, true, true, {9, 0, 0}},
      {"mode 5 with offsets", 5, true, true, {12, 3, 0}},
  };
  record.position[0] = 10.0;
  for (const Row& r : rows) {
    // The facts are held by reference, so these values are in force for the next show().
    facts.offsets_in_use = r.offsets;
    facts.x_offset = 2.0;
    facts.y_offset = 3.0;
    facts.offsets_follow_rotation = r.follow;
    dialog->placement.display_mode = r.mode;
    const UI_CUTTER_solid_request_s place = show(nullptr, nullptr);
    expect_near(origin(place.transformation), r.origin, r.what);
    EXPECT_EQ(place.assembly, r.mode == 6) << r.what;
    EXPECT_EQ(place.assembly_part != NULL_TAG, r.mode == 6) << r.what;
  }
}

TEST_F(SolidPlacementTest, MillingToolsArePlacedAlongTheirAxisAndFlippedByTheRecord) {
  // Replaces the turning type set by the fixture, which makes the record's axis decide the
  // placement.
  tool->tool_type = 1;
  record.position[0] = 1;
  record.position[1] = 2;
  record.position[2] = 3;
  record.axis[0] = 1;
  // Clears the z part so that the axis is x alone.
  record.axis[2] = 0;
  const UI_CUTTER_solid_request_s along = show(nullptr, nullptr);
  EXPECT_TRUE(along.axis_driven);
  expect_near(row(along.transformation, 2), {1, 0, 0}, "z along the tool axis");
  expect_near(origin(along.transformation), {1, 2, 3}, "at the display position");

  // The half turn is about the tool's own x row: that row stays as it was and the z row changes
  // sign.
  record.flip = 1;
  const UI_CUTTER_solid_request_s flipped = show(nullptr, nullptr);
  expect_near(row(flipped.transformation, 2), {-1, 0, 0}, "a half turn about x turns z round");
  expect_near(row(flipped.transformation, 0), row(along.transformation, 0), "x stays");

  record.flip = 0;
  // The rows are Y, Z and X. The third equals the axis already set in the record, so it would
  // match without the rotation being used; the first two rows are the real test.
  const double rotation[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  std::copy(rotation, rotation + 9, record.rotation);
  // The record's rotation is taken as the rows of the placement for this operation type, in place
  // of a frame built from the axis.
  operation->set_int(PARAM_ATT_OPERATION_TYPE, UI_CUTTER_kRotatedOperationType);
  const UI_CUTTER_solid_request_s rotated = show(nullptr, operation.get());
  for (int r = 0; r < 3; ++r) expect_near(row(rotated.transformation, r), Vec3::from(rotation + 3 * r), "type 1900 rows");
}

// ---- entry 120: wire frame, type 11 ------------------------------------------

TEST_F(CutterPlacementTest, WireFramesAddTurningOffsetsOnlyInMode3) {
  // The display's milling flag decides here, not the tool, which is of type 1 throughout. For
  // turning in mode 3 the offsets move (1, 1, 1) to (1 + 2, 1 + 3, 1) = (3, 4, 1); in the other
  // rows the same offsets are set and must be ignored.
  host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(tool);
  facts.offsets_in_use = true;
  facts.x_offset = 2.0;
  facts.y_offset = 3.0;
  struct Row {
    const char* what;
    bool milling;
    int mode;
    Vec3 at;
  } rows[] = {
      {"turning, mode 3", false, 3, {3, 4, 1}},
      {"turning, mode 1", false, 1, {1, 1, 1}},
      {"milling, mode 3", true, 3, {1, 1, 1}},
  };
  for (const Row& r : rows) {
    TLDSP_s display;
    display.data.milling = r.milling;
    dialog->placement.display_mode = r.mode;
    CUTTER_display_param_t record;
    CUTTER_init_display_param(&record);
    record.position[0] = record.position[1] = record.position[2] = 1.0;
    record.axis[0] = 1.0;
    record.axis[2] = 0.0;
    // Plants an error beforehand, so the zero checked below proves that the entry clears the
    // state.
    CAM_set_error_state(7, __FILE__, __LINE__);
    // The number of flushes keeps running, so the check is for one more than before.
    const int flushes = host::geom::graphics_flushes();
    EXPECT_EQ(call<120>(&display, &record, nullptr), 1) << r.what;
    ASSERT_EQ(display.drawn_at.kept().size(), 1u) << r.what;
    expect_near(display.drawn_at.kept()[0], r.at, r.what);
    expect_near(Vec3::from(display.axis), {1, 0, 0}, r.what);
    EXPECT_EQ(host::geom::graphics_flushes(), flushes + 1) << r.what;
    EXPECT_EQ(CAM_ask_error_state(), 0) << r.what;
  }
  CUTTER_display_param_t record;
  CUTTER_init_display_param(&record);
  EXPECT_EQ(call<120>(nullptr, &record, nullptr), 0) << "no display object: nothing shown, the caller falls back";
}

TEST_F(CutterPlacementTest, ASolidToolWithoutItsModelShowsNothingAndAnswers1) {
  tool->tool_type = 11;
  // The instance exists but is suppressed, so the later check can tell whether it was brought back
  // or a new one was made.
  host::cam::tool_placement_facts(tool).model_instance = ASSY_add_component(NULL_TAG, 1);
  ASSY_suppress_component(host::cam::tool_placement_facts(tool).model_instance);
  for (int mode : {1, 5, 6}) {
    dialog->placement.display_mode = mode;
    TLDSP_s display;
    CUTTER_display_param_t record;
    CUTTER_init_display_param(&record);
    CAM_set_error_state(7, __FILE__, __LINE__);
    // The answer is 1 although nothing is drawn, unlike the 0 that tells the caller to fall back
    // to its own display.
    EXPECT_EQ(call<120>(&display, &record, nullptr), 1) << mode;
    EXPECT_EQ(CAM_ask_error_state(), 0) << mode;
    EXPECT_EQ(display.displays, 0) << mode;
    EXPECT_EQ(shown_component(), nullptr) << mode;
  }
  // With its model the solid tool's own instance is shown again.
  tool->set_tag(kSolidModelAttribute, 99);
  CUTTER_display_param_t record;
  CUTTER_init_display_param(&record);
  EXPECT_EQ(call<120>(nullptr, &record, nullptr), 1);
  ASSERT_NE(shown_component(), nullptr);
  // The tag must be that of the instance made above: it is shown again and not replaced by a
  // second component.
  EXPECT_EQ(shown_component()->tag, host::cam::tool_placement_facts(tool).model_instance);
  EXPECT_FALSE(shown_component()->suppressed);
}

// ---- display modes ---------------------------------------------------------------------

TEST_F(CutterPlacementTest, ModeChangesAwayFromSolidRemoveTheComponent) {
  // A change between the two solid modes, 5 to 6, removes the component just as a change to a wire
  // frame does. Setting the same mode, or a number that is no mode, leaves both the component and
  // the mode as they were.
  struct Row {
    const char* what;
    int from, to;
    bool removed;
    int mode_after;
  } rows[] = {
      {"6 to 0", 6, 0, true, 0},
      {"5 to 6", 5, 6, true, 6},
      {"6 to 6 changes nothing", 6, 6, false, 6},
      {"5 to 7 is no mode", 5, 7, false, 5},
      {"5 to -1 is no mode", 5, -1, false, 5},
  };
  for (const Row& r : rows) {
    dialog->placement.display_mode = r.from;
    UI_CUTTER_solid_request_s request{};
    // Sets the diagonal of the 4 by 4 matrix, which makes the placement identity.
    request.transformation[0] = request.transformation[5] = request.transformation[10] = request.transformation[15] = 1;
    ASSERT_EQ(call<122>(&request), 1) << r.what;
    // Remembered before the mode changes, since the solid state need not keep the tag after
    // removal.
    const tag_t component = dialog->placement.solid->instance;
    // The answer is the mode before the call, also when the new one is refused; entry 130 then
    // tells which mode is really in force.
    EXPECT_EQ(call<129>(r.to), r.from) << r.what << ": the previous mode";
    EXPECT_EQ(call<130>(), r.mode_after) << r.what;
    EXPECT_EQ(ASSY_is_component_valid(component), !r.removed) << r.what;
    // Takes away what a refused or empty change left in place, so the next row loads its own
    // component.
    call<131>();
  }
  dialog->placement.display_mode = 1;
  EXPECT_EQ(call<129>(2), 1) << "from a wire-frame mode: the previous mode";
  EXPECT_EQ(call<130>(), 2);
}

TEST_F(CutterPlacementTest, AToolWithoutSolidModelIsNotShownAsSolid) {
  host::cam::tool_placement_facts(tool).has_solid_model = false;
  dialog->placement.display_mode = UI_CUTTER_kSolidMode;
  CUTTER_display_param_t record;
  CUTTER_init_display_param(&record);
  // The tool fact overrides the dialog's solid mode: the answer is 0 and no component may be
  // added.
  EXPECT_EQ(call<120>(nullptr, &record, nullptr), 0);
  EXPECT_TRUE(host::geom::assembly_components().empty());
}

TEST_F(CutterPlacementTest, ShowingAtADisplayPositionPlacesOnceThenAnimates) {
  dialog->placement.display_mode = UI_CUTTER_kSolidMode;
  CUTTER_display_param_t record;
  CUTTER_init_display_param(&record);
  ASSERT_EQ(call<120>(nullptr, &record, nullptr), 1);
  const host::geom::AssemblyComponent* component = shown_component();
  ASSERT_NE(component, nullptr);
  // The first showing loads the component and places it once in the assembly.
  EXPECT_EQ(component->repositions, 1);
  // From here until entry 127, showing the tool changes its position on the screen and leaves the
  // placement in the assembly alone.
  call<126>();
  record.position[0] = 5.0;
  ASSERT_EQ(call<120>(nullptr, &record, nullptr), 1);
  EXPECT_EQ(shown_component(), component) << "loaded once";
  EXPECT_EQ(component->repositions, 1) << "moved on the screen, not placed";
  // Element 3 is the x translation, so this is the new position of 5.
  EXPECT_DOUBLE_EQ(component->display_at[3], 5.0);
  // Ends the animation and writes the last shown position into the assembly, which is the second
  // and final placement.
  call<127>();
  EXPECT_EQ(component->repositions, 2);
  EXPECT_DOUBLE_EQ(component->placement[3], 5.0);
  // Two showings and an animation must still leave a single component.
  EXPECT_EQ(host::geom::assembly_components().size(), 1u);
}

}  // namespace cutter_placement_test
