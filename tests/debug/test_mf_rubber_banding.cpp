/*
 * Feeds motions through a motion output list and compares what a rubberband display filter draws
 * with text written out in the tests. The fixture puts that filter on the list first and a
 * recording filter after it, so each motion a test outputs can be judged twice: by the view
 * drawings it left and by whether it was passed on. A motion holds only its end point, and its
 * start is the end of the motion output before it, so the order of outputs matters.
 * MF_start_output begins a new path, and setting the filter's data arms one start circle.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "debug/mf_rubber_banding.hpp"
#include "host/cam/mf_list.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "mf_test_filter.hpp"
#include "platform/mf_list.hpp"

namespace {

using host::geom::ViewDrawing;

// Four significant digits hide rounding noise: a quarter turn prints as 1.571, and a radius of 2 +
// 5e-11 prints as plain 2. Expected strings therefore cannot tell such a radius from 2, but a tiny
// radius such as 2e-10 still shows, since %g counts digits from the first nonzero one.
std::string num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v + 0.0);  // + 0.0: no "-0"
  return buffer;
}
std::string point(const host::geom::Vec3& p) { return "(" + num(p.x) + "," + num(p.y) + "," + num(p.z) + ")"; }

// A drawing as one line: "L view start-end", "A view centre r=.. a=[from,to] z=normal",
// "C view centre r=.. z=normal" for full circles.
std::string describe(const ViewDrawing& d) {
  const std::string view = std::to_string(d.view) + " ";
  if (d.kind == ViewDrawing::Kind::Line) return "L" + view + point(d.start) + "-" + point(d.end);
  if (d.isCircle()) return "C" + view + point(d.start) + " r=" + num(d.radius) + " z=" + point(d.frame.z);
  return "A" + view + point(d.start) + " r=" + num(d.radius) + " a=[" + num(d.start_angle) + "," +
         num(d.end_angle) + "] z=" + point(d.frame.z);
}

// Keeps the order in which the drawings were recorded, so comparing the whole vector checks the
// drawing order as well. The result covers everything drawn since the last clear_view_drawings.
std::vector<std::string> drawn() {
  std::vector<std::string> out;
  for (const ViewDrawing& d : host::geom::view_drawings()) out.push_back(describe(d));
  return out;
}

// Sets the end point and the type and leaves everything else as MOTION_s starts out, so shape,
// flags and tool axis change only where a caller sets them afterwards.
MOTION_s line_to(double x, double y, double z, int type = 3) {
  MOTION_s m;
  m.end[0] = x;
  m.end[1] = y;
  m.end[2] = z;
  m.motion_type = type;
  return m;
}

// The arc lies in the plane z = 0 with its axis along z for both directions; the sense of rotation
// comes from shape alone. The start point is the end of the motion output before it, so the
// preceding line_to has to lie on the circle.
MOTION_s arc_to(int shape, double cx, double cy, double r, double x, double y) {
  MOTION_s m = line_to(x, y, 0);
  m.shape = shape;
  m.arc_centre[0] = cx;
  m.arc_centre[1] = cy;
  m.arc_axis[2] = 1.0;
  m.radius = r;
  return m;
}

using mf_test::behind;

// The order in the constructor counts: the rubberband filter is added before the recording filter,
// so passed shows what came through the rubberband filter. The destructor resets the global
// pointer because passed, a member of this object, is about to be destroyed.
class RubberbandTest : public host::testing::HostTest {
 protected:
  RubberbandTest() {
    mf_test::passed = &passed;
    node = MF_add_display_rubberband(list.get());
    MF__add_filter(list.get(), behind);
    MF_start_output();
  }
  ~RubberbandTest() override { mf_test::passed = nullptr; }
  // The event points at this function's own parameter, so the motion exists only until the call
  // returns.
  void output(MOTION_s motion) {
    CEVENT_s event{CEVENT_TYPE_MOTION, &motion};
    MF_output_to_list(list.get(), &event);
  }
  // Looks the record up on the node by its key at each call, so a test reads the values the filter
  // holds at that moment. The record belongs to the node and is not freed here.
  MF_rubberband_data_t* record() {
    return static_cast<MF_rubberband_data_t*>(APP_DATA__ask_app_data(&node->app_list, MF_kRubberbandDataKey));
  }
  platform::MfListPtr list = platform::make_mf_list();
  RING_node_s* node = nullptr;
  std::vector<int> passed;
};

// One motion pair with the filter settings it runs under. The pair is needed because a motion
// draws from the end of the one before it.
struct DrawCase {
  const char* what;
  MOTION_s last;  // output first (a path's first motion: draws nothing)
  MOTION_s motion;
  // The offset c. A line gets parallels at distance c on both sides; an arc of radius r gets r + c
  // and r - c, so r = 5 with c = 2 gives 7 and 3. The inner arc exists only while r exceeds c by
  // more than the number tolerance.
  double radius;
  // With offsets on, setting the data also arms the start circle, which is why cases with offsets
  // off expect no circle at the start point.
  bool offsets, end_circles;
  // The records in drawing order: centre, the two offsets, start circle, end circle. An empty list
  // means the motion must draw nothing.
  std::vector<std::string> expected;
};

// Takes the motion by value and returns the changed copy, so calls can be nested inside the case
// table.
MOTION_s with_axis(MOTION_s m, double i, double j, double k) {
  m.tool_axis[0] = i;
  m.tool_axis[1] = j;
  m.tool_axis[2] = k;
  return m;
}
MOTION_s with_flags(MOTION_s m, std::uint32_t flags) {
  m.flags = flags;
  return m;
}

// In the first case d = (3,4,0)/5 = (0.6,0.8,0) and A = (0,0,1), so d x A = (0.8,-0.6,0) and c =
// 0.5 gives the shift (0.4,-0.3,0). The minus side is drawn first: (1,2,3) becomes (0.6,2.3,3),
// then (1.4,1.7,3). In the wrapping arc the start (0,-5) lies at 4.712 and the end (0,5) at 1.571;
// adding 6.283 to the end gives 7.854, so the arc still runs upwards.
const DrawCase kDrawCases[] = {
    {"a line normal to the axis: centre, offsets at +-c*unit(d x A), start and end circle",
     line_to(1, 2, 3), line_to(4, 6, 3), 0.5, true, true,
     {"L1 (1,2,3)-(4,6,3)", "L1 (0.6,2.3,3)-(3.6,6.3,3)", "L1 (1.4,1.7,3)-(4.4,5.7,3)", "C1 (1,2,3) r=0.5 z=(0,0,1)",
      "C1 (4,6,3) r=0.5 z=(0,0,1)"}},
    {"a tilted tool axis: the offsets are normal to the motion and the axis", line_to(0, 0, 0),
     with_axis(line_to(0, 0, 5), 1, 0, 0), 2, true, false,
     {"L1 (0,0,0)-(0,0,5)", "L1 (0,-2,0)-(0,-2,5)", "L1 (0,2,0)-(0,2,5)", "C1 (0,0,0) r=2 z=(1,0,0)"}},
    {"a line along the tool axis: its centre line only, no circles", line_to(1, 1, 10), line_to(1, 1, 2), 2, true,
     true, {"L1 (1,1,10)-(1,1,2)"}},
    {"a line of zero length: its centre line only", line_to(1, 1, 0), line_to(1, 1, 0), 2, true, true,
     {"L1 (1,1,0)-(1,1,0)"}},
    {"offsets off: the centre line and the end circle", line_to(0, 0, 0), line_to(3, 0, 0), 2, false, true,
     {"L1 (0,0,0)-(3,0,0)", "C1 (3,0,0) r=2 z=(0,0,1)"}},
    {"a counter-clockwise arc with r > c: centre, outer and inner arc, start circle", line_to(5, 0, 0),
     arc_to(MOTION_shape_circular_ccw, 0, 0, 5, 0, 5), 2, true, false,
     {"A1 (0,0,0) r=5 a=[0,1.571] z=(0,0,1)", "A1 (0,0,0) r=7 a=[0,1.571] z=(0,0,1)",
      "A1 (0,0,0) r=3 a=[0,1.571] z=(0,0,1)", "C1 (5,0,0) r=2 z=(0,0,1)"}},
    {"an arc with r <= c + number tolerance: centre and outer arc only", line_to(2, 0, 0),
     arc_to(MOTION_shape_circular_ccw, 0, 0, 2, 0, 2), 2, true, false,
     {"A1 (0,0,0) r=2 a=[0,1.571] z=(0,0,1)", "A1 (0,0,0) r=4 a=[0,1.571] z=(0,0,1)", "C1 (2,0,0) r=2 z=(0,0,1)"}},
    // The inner arc needs r above c by more than the number tolerance
    // (1e-10): just inside that margin it is left out, just beyond it drawn.
    {"an arc with c < r <= c + number tolerance: centre and outer arc only", line_to(2, 0, 0),
     arc_to(MOTION_shape_circular_ccw, 0, 0, 2 + 0.5 * host::geom::kDefaultNumberTolerance, 0, 2), 2, true, false,
     {"A1 (0,0,0) r=2 a=[0,1.571] z=(0,0,1)", "A1 (0,0,0) r=4 a=[0,1.571] z=(0,0,1)", "C1 (2,0,0) r=2 z=(0,0,1)"}},
    {"an arc with r > c + number tolerance: the inner arc too", line_to(2, 0, 0),
     arc_to(MOTION_shape_circular_ccw, 0, 0, 2 + 2 * host::geom::kDefaultNumberTolerance, 0, 2), 2, true, false,
     {"A1 (0,0,0) r=2 a=[0,1.571] z=(0,0,1)", "A1 (0,0,0) r=4 a=[0,1.571] z=(0,0,1)",
      "A1 (0,0,0) r=2e-10 a=[0,1.571] z=(0,0,1)", "C1 (2,0,0) r=2 z=(0,0,1)"}},
    {"a clockwise arc turns about the reversed axis", line_to(5, 0, 0),
     arc_to(MOTION_shape_circular_cw, 0, 0, 5, 0, -5), 1, false, false, {"A1 (0,0,0) r=5 a=[0,1.571] z=(0,0,-1)"}},
    {"a start angle above the end angle wraps by 2 pi", line_to(0, -5, 0),
     arc_to(MOTION_shape_circular_ccw, 0, 0, 5, 0, 5), 1, false, false, {"A1 (0,0,0) r=5 a=[4.712,7.854] z=(0,0,1)"}},
    {"a NURBS motion draws nothing, not even an end circle", line_to(0, 0, 0),
     [] {
       MOTION_s m = line_to(1, 1, 0);
       // The shape alone makes this motion draw nothing: the same end point as a plain line would
       // give a centre line and circles with these settings.
       m.shape = MOTION_shape_nurbs;
       return m;
     }(),
     2, true, true, {}},
    {"a contact motion draws nothing", line_to(0, 0, 0), with_flags(line_to(3, 0, 0), MOTION_flag_contact), 2, true,
     true, {}},
    {"a motion of type 0 draws nothing", line_to(0, 0, 0), line_to(3, 0, 0, 0), 2, true, true, {}},
    {"after a motion of type 0 only the end circle", line_to(0, 0, 0, 0), line_to(3, 0, 0), 2, true, true,
     {"C1 (3,0,0) r=2 z=(0,0,1)"}},
    {"after a motion of type 0, without end circles, nothing", line_to(0, 0, 0, 0), line_to(3, 0, 0), 2, true, false,
     {}},
};

// Each round starts a new path, so c.last is a first motion and only supplies the start point.
// Setting the data again re-arms the start circle that an earlier case may have used up.
TEST_F(RubberbandTest, MotionsDrawTheExpectedRecords) {
  for (const DrawCase& c : kDrawCases) {
    SCOPED_TRACE(c.what);
    MF_start_output();
    ASSERT_EQ(MF_set_display_rubberband_data(list.get(), c.radius, 0, c.offsets, c.end_circles), 1);
    output(c.last);
    EXPECT_EQ(drawn(), std::vector<std::string>{}) << "the first motion of a path is not drawn";
    output(c.motion);
    EXPECT_EQ(drawn(), c.expected);
    // Without this the next case would find old drawings in its check that the first motion draws
    // nothing.
    host::geom::clear_view_drawings();
  }
  // passed is not cleared between cases, so it holds two entries per case, including those for
  // motions that draw nothing.
  EXPECT_EQ(passed.size(), 2 * std::size(kDrawCases)) << "every motion is passed on";
}

// With views 4 and 2 set, a motion finishes its records for view 4 before it starts on view 2. The
// start circle appears in view 4 only, and the second motion has none because the first used it
// up.
TEST_F(RubberbandTest, TheStartCircleGoesToTheFirstViewOnceAndEndCirclesToAll) {
  host::geom::set_screen_views({4, 2});
  MF_set_display_rubberband_data(list.get(), 1, 0, true, true);
  output(line_to(0, 0, 0));
  output(line_to(2, 0, 0));
  output(line_to(2, 2, 0));
  const std::vector<std::string> expected = {
      // first motion, view 4 then view 2
      "L4 (0,0,0)-(2,0,0)", "L4 (0,1,0)-(2,1,0)", "L4 (0,-1,0)-(2,-1,0)", "C4 (0,0,0) r=1 z=(0,0,1)",
      "C4 (2,0,0) r=1 z=(0,0,1)", "L2 (0,0,0)-(2,0,0)", "L2 (0,1,0)-(2,1,0)", "L2 (0,-1,0)-(2,-1,0)",
      "C2 (2,0,0) r=1 z=(0,0,1)",
      // second motion: no start circle any more
      "L4 (2,0,0)-(2,2,0)", "L4 (1,0,0)-(1,2,0)", "L4 (3,0,0)-(3,2,0)", "C4 (2,2,0) r=1 z=(0,0,1)",
      "L2 (2,0,0)-(2,2,0)", "L2 (1,0,0)-(1,2,0)", "L2 (3,0,0)-(3,2,0)", "C2 (2,2,0) r=1 z=(0,0,1)"};
  EXPECT_EQ(drawn(), expected);
  // Checked after several motions, so a view list left behind by any one of them would show up
  // here.
  EXPECT_EQ(host::persistent_live_allocations(), 0u) << "the view list is freed";

  // Setting the data again arms one more start circle.
  host::geom::clear_view_drawings();
  // MF_start_output is not called in between, so the path goes on: the next motion starts at
  // (2,2,0), where the last one ended. End circles are now off, which leaves the one re-armed
  // start circle as the only circle.
  MF_set_display_rubberband_data(list.get(), 1, 0, true, false);
  output(line_to(4, 2, 0));
  output(line_to(6, 2, 0));
  const std::vector<std::string> again = {"L4 (2,2,0)-(4,2,0)", "L4 (2,3,0)-(4,3,0)", "L4 (2,1,0)-(4,1,0)",
                                          "C4 (2,2,0) r=1 z=(0,0,1)", "L2 (2,2,0)-(4,2,0)", "L2 (2,3,0)-(4,3,0)",
                                          "L2 (2,1,0)-(4,1,0)", "L4 (4,2,0)-(6,2,0)", "L4 (4,3,0)-(6,3,0)",
                                          "L4 (4,1,0)-(6,1,0)", "L2 (4,2,0)-(6,2,0)", "L2 (4,3,0)-(6,3,0)",
                                          "L2 (4,1,0)-(6,1,0)"};
  EXPECT_EQ(drawn(), again);
}

TEST_F(RubberbandTest, OtherEventsPassWithoutDrawing) {
  MF_set_display_rubberband_data(list.get(), 1, 0, true, true);
  output(line_to(0, 0, 0));
  for (int type : {CEVENT_TYPE_DISPLAY_START, CEVENT_TYPE_TOOL_END, CEVENT_TYPE_FINAL}) {
    // These events carry a null data pointer, so the filter has to look at the type before it
    // reads a motion.
    CEVENT_s event{type, nullptr};
    MF_output_to_list(list.get(), &event);
  }
  EXPECT_TRUE(host::geom::view_drawings().empty());
  // One entry for the motion, then one for each event of the loop in the order sent.
  EXPECT_EQ(passed, (std::vector<int>{100, 418, 401, 413}));
}

TEST_F(RubberbandTest, ANewFilterDrawsCentreLinesOnlyUntilItsDataIsSet) {
  // The tolerances are set before the second filter is added because its record takes them over at
  // that point. The fixture's own filter was added earlier, in the constructor.
  host::geom::set_tolerances(0.01, 1e-6);
  platform::MfListPtr other = platform::make_mf_list();
  EXPECT_EQ(MF_add_display_rubberband(nullptr), nullptr);
  RING_node_s* added = MF_add_display_rubberband(other.get());
  ASSERT_NE(added, nullptr);
  const auto* fresh =
      static_cast<MF_rubberband_data_t*>(APP_DATA__ask_app_data(&added->app_list, MF_kRubberbandDataKey));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->length_tolerance, 0.01);
  EXPECT_EQ(fresh->number_tolerance, 1e-6);
  EXPECT_EQ(fresh->radius, 0.0);
  EXPECT_FALSE(fresh->offsets || fresh->start_circle_pending || fresh->end_circles);

  // These motions go to the fixture's list, not to other. Its filter has not been given data
  // either, so it draws a centre line without offsets or circles.
  output(line_to(0, 0, 0));
  output(line_to(1, 0, 0));
  EXPECT_EQ(drawn(), (std::vector<std::string>{"L1 (0,0,0)-(1,0,0)"}));

  ASSERT_EQ(MF_set_display_rubberband_data(list.get(), 2.5, 9, true, false), 1);
  EXPECT_EQ(record()->radius, 2.5);
  // The third argument is stored as count.
  EXPECT_EQ(record()->count, 9);
  EXPECT_TRUE(record()->offsets && record()->start_circle_pending && !record()->end_circles);
}

// A list whose filters do not include the rubberband filter gets the same answer as a null list:
// 0, where a successful call gives 1. record() reads the fixture's list, which took no part in
// either call.
TEST_F(RubberbandTest, SettingDataWithoutTheFilterAnswersZeroAndChangesNothing) {
  platform::MfListPtr bare = platform::make_mf_list();
  MF__add_filter(bare.get(), behind);
  EXPECT_EQ(MF_set_display_rubberband_data(bare.get(), 2, 1, true, true), 0);
  EXPECT_EQ(MF_set_display_rubberband_data(nullptr, 2, 1, true, true), 0);
  EXPECT_EQ(record()->radius, 0.0) << "another list's filter is not touched";
  EXPECT_FALSE(record()->start_circle_pending);
}

}  // namespace
