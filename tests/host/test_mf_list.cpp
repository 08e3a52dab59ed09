/*
 * Sends events through lists of filter functions and checks what the filters see, then replays a
 * tool path as such events, and last checks the view list, the per-view drawing calls and an angle
 * helper. A filter gets the event and its own node, and hands the event on by calling
 * MF_output_event with node->next; returning without that call ends the event's way. Filters are
 * added in the order they run, with their data attached to the node under a key, before an event
 * is put out. The probe filters report through the global g_seen, which the list fixture points at
 * its own vector.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace {

// What the probe filters saw: per event, the filter's name, the event type
// and the end x of the last motion the core had output before it.
struct Seen {
  std::string filter;
  int type;
  double last_x;  // NAN: no last motion
};
// A filter is a plain function and cannot carry a pointer to the test, so the probes write through
// this global. It is null outside a MfListTest fixture, and a probe must not run then.
std::vector<Seen>* g_seen = nullptr;

// Each key gives a function of its own, so two probes in one list can look up different data. A
// node without data under the key is noted as "?".
template <int Key>
int probe(CEVENT_s* event, RING_node_s* node) {
  const auto* name = static_cast<const char*>(APP_DATA__ask_app_data(&node->app_list, Key));
  // Read before the event is handed on, so a motion event sees the motion before it and not
  // itself.
  const MOTION_s* last = MOTION_ask_last_motion();
  g_seen->push_back({name ? name : "?", event->type, last ? last->end[0] : NAN});
  return MF_output_event(event, node->next);
}

// Keeps every event back (hands none on).
int stopper(CEVENT_s*, RING_node_s*) { return 1; }

// There is no return statement: ERROR_exception has to throw. The test reads the file, code and
// message back from the exception.
[[noreturn]] int thrower(CEVENT_s*, RING_node_s*) { ERROR_exception("probe", 7, 950001, "Cancel"); }

// Sets only the fields a straight motion needs; for an arc the caller adds the centre and radius.
PATH_event_s motion(int kind, int type, double x, double y, double z) {
  PATH_event_s e;
  e.kind = PATH_EVENT_MOTION;
  e.motion_kind = kind;
  e.motion_type = type;
  e.end = {x, y, z};
  return e;
}

// A list the test owns: deleted on every way out of it.
struct MfListDeleter {
  // unique_ptr calls its deleter only for a pointer that is not null, so a failed creation does
  // not reach MF_delete_mf_list.
  void operator()(RING_header_s* list) const { MF_delete_mf_list(list); }
};
using MfListPtr = std::unique_ptr<RING_header_s, MfListDeleter>;
MfListPtr make_mf_list() { return MfListPtr(MF_create_mf_list()); }

class MfListTest : public host::testing::HostTest {
 protected:
  MfListTest() { g_seen = &seen; }
  // The vector dies with the fixture, so the global is cleared rather than left pointing at it.
  ~MfListTest() override { g_seen = nullptr; }
  std::vector<Seen> seen;
};

TEST_F(MfListTest, FiltersPassEventsInOrderAndFindTheirDataByKey) {
  MfListPtr list = make_mf_list();
  static char first[] = "first", second[] = "second";
  RING_node_s* a = MF__add_filter(list.get(), probe<22>);
  RING_node_s* b = MF__add_filter(list.get(), probe<140>);
  EXPECT_EQ(MF__add_data_structure(list.get(), a, first, 22), first);
  MF__add_data_structure(list.get(), b, second, 140);
  MF__add_data_structure(list.get(), b, first, 22);  // b carries key 22 as well

  // The last argument picks the match, counted from 1 in list order: key 22 sits on both nodes, so
  // 1 gives a and 2 gives b.
  EXPECT_EQ(MF_node_corresponding_to_key(list.get(), 140, 1), b);
  EXPECT_EQ(MF_node_corresponding_to_key(list.get(), 22, 1), a);
  EXPECT_EQ(MF_node_corresponding_to_key(list.get(), 22, 2), b);
  EXPECT_EQ(MF_node_corresponding_to_key(list.get(), 48, 1), nullptr);
  EXPECT_EQ(MF_node_corresponding_to_key(nullptr, 22, 1), nullptr);
  EXPECT_EQ(APP_DATA__ask_app_data(nullptr, 22), nullptr);
  EXPECT_EQ(MF__add_filter(nullptr, probe<22>), nullptr);

  MOTION_s m;
  m.end[0] = 4.0;
  CEVENT_s move{CEVENT_TYPE_MOTION, &m}, final{CEVENT_TYPE_FINAL, nullptr};
  EXPECT_EQ(CEVENT_ask_data(&move, 100), &m);
  EXPECT_EQ(CEVENT_ask_data(&final, 100), nullptr);
  EXPECT_EQ(CEVENT_ask_data(&move, 7), nullptr);

  MF_start_output();
  // Two events through two probes make four entries: 0 and 1 for the motion, 2 and 3 for the final
  // event.
  MF_output_to_list(list.get(), &move);
  MF_output_to_list(list.get(), &final);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].filter, "first");
  EXPECT_EQ(seen[1].filter, "second");
  EXPECT_TRUE(std::isnan(seen[0].last_x)) << "the first motion has no last motion";
  EXPECT_EQ(seen[2].type, CEVENT_TYPE_FINAL);
  EXPECT_EQ(seen[2].last_x, 4.0) << "a motion that passed becomes the last motion";
}

TEST_F(MfListTest, AFilterThatKeepsAnEventBackEndsItsWay) {
  MfListPtr list = make_mf_list();
  static char name[] = "behind";
  MF__add_filter(list.get(), stopper);
  MF__add_data_structure(list.get(), MF__add_filter(list.get(), probe<1>), name, 1);
  CEVENT_s event{CEVENT_TYPE_DISPLAY_START, nullptr};
  MF_output_to_list(list.get(), &event);
  EXPECT_TRUE(seen.empty());
}

TEST_F(MfListTest, TheOwnerDeletesTheListAndItsPoolWhenAFilterThrows) {
  const std::size_t before = ctx().leakReport().size();
  try {
    // The list lives inside the try block, so unwinding deletes it before the handler runs; the
    // leak count after the handler relies on that.
    MfListPtr list = make_mf_list();
    MF__add_filter(list.get(), thrower);
    EXPECT_GT(ctx().leakReport().size(), before) << "the list holds a pool while it lives";
    CEVENT_s event{CEVENT_TYPE_DISPLAY_START, nullptr};
    MF_output_to_list(list.get(), &event);
    FAIL() << "the filter's exception did not pass";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), 950001);
    EXPECT_EQ(e.message(), "Cancel");
    EXPECT_EQ(e.file(), "probe");
  }
  EXPECT_EQ(ctx().leakReport().size(), before);
}

TEST_F(MfListTest, TheDebugFilterIsAddedOnlyWhileDebuggingIsOn) {
  MfListPtr list = make_mf_list();
  // With debugging off the call adds nothing and answers null, so a caller must expect a null
  // node.
  EXPECT_EQ(MF_add_debug(list.get()), nullptr);
  EXPECT_EQ(RING_count(list.get()), 0);
  MF_set_debug_status(1);
  EXPECT_EQ(MF_add_debug(nullptr), nullptr);
  ASSERT_NE(MF_add_debug(list.get()), nullptr);
  CEVENT_s event{CEVENT_TYPE_FINAL, nullptr};
  MF_output_to_list(list.get(), &event);
  EXPECT_EQ(host::cam::mf_debug_event_count(), 1);
}

class MfReplayTest : public MfListTest {
 protected:
  host::testing::SampleSession sample;
  // Refers into sample, so sample must stay declared before it.
  const host::testing::SampleObjects& o = sample.objects();
};

// A path with two regions: events 418 start the path and the rapid motion
// after the cuts; an arc carries its centre, radius and the tool axis.
TEST_F(MfReplayTest, APathIsReplayedAsEventsWithRealMotionRecords) {
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s axis;
  axis.kind = PATH_EVENT_TOOL_AXIS;
  axis.axis = {0, 1, 0};
  path->append(axis);
  path->append(motion(PATH_MOTION_LINE, PATH_MOTION_RAPID, 1, 0, 0));
  PATH_event_s feed;
  feed.kind = PATH_EVENT_FEED;
  feed.value = 250.0;
  path->append(feed);
  path->append(motion(PATH_MOTION_LINE, PATH_MOTION_CUT, 2, 0, 0));
  PATH_event_s arc = motion(PATH_MOTION_ARC_CCW, PATH_MOTION_CUT, 3, 0, 1);
  // The arc runs from (2, 0, 0) to (3, 0, 1); both lie 1.0 from this centre, which matches the
  // radius, in a plane square to the tool axis y.
  arc.centre = {2, 0, 1};
  arc.radius = 1.0;
  path->append(arc);
  path->append(motion(PATH_MOTION_LINE, PATH_MOTION_RAPID, 4, 0, 0));
  OPR_set_tool_path(o.drilling, std::move(path));

  struct Record {
    int type;
    MOTION_s motion;
    bool has_last;
  };
  // The filter must convert to a plain function pointer and so cannot capture; a static pointer
  // can be used in it without capture.
  static std::vector<Record>* records;
  std::vector<Record> got;
  records = &got;
  auto keep = [](CEVENT_s* event, RING_node_s* node) {
    const auto* m = static_cast<const MOTION_s*>(CEVENT_ask_data(event, 100));
    // The motion is copied because the records are read after the list is gone. Events without a
    // motion get an empty record, which keeps the indexes of got in step with the events.
    records->push_back({event->type, m ? *m : MOTION_s{}, MOTION_ask_last_motion() != nullptr});
    return MF_output_event(event, node->next);
  };
  host::geom::clear_display_log();
  {
    MfListPtr list = make_mf_list();
    MF__add_filter(list.get(), keep);
    PATH_replay_through_mf_list(o.drilling, list.get());
    EXPECT_EQ(RING_count(list.get()), 2) << "the core's display filter comes last";
  }
  std::vector<int> types;
  for (const Record& r : got) types.push_back(r.type);
  // Six path entries give eight events: the tool axis and the feed make none of their own but show
  // up in the motion records. The four 100s are the four motions, and 401 and 413 close the
  // replay.
  EXPECT_EQ(types, (std::vector<int>{418, 100, 100, 100, 418, 100, 401, 413}));
  EXPECT_EQ(host::cam::mf_display_events(), types) << "every event reaches the display filter";
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Motion), 4);
  EXPECT_FALSE(got[1].has_last);
  EXPECT_TRUE(got[2].has_last);
  const MOTION_s& cut = got[2].motion;
  EXPECT_EQ(cut.shape, MOTION_shape_line);
  EXPECT_EQ(cut.motion_type, PATH_MOTION_CUT);
  EXPECT_EQ(cut.feed_rate, 250.0);
  EXPECT_EQ(cut.tool_axis[1], 1.0);
  EXPECT_EQ(cut.radius, 0.0);
  const MOTION_s& a = got[3].motion;
  EXPECT_EQ(a.shape, MOTION_shape_circular_ccw);
  EXPECT_EQ(a.arc_centre[0], 2.0);
  EXPECT_EQ(a.arc_centre[2], 1.0);
  EXPECT_EQ(a.radius, 1.0);
  // The arc's axis is the tool axis set at the start of the path, {0, 1, 0}.
  EXPECT_EQ(a.arc_axis[1], 1.0);
  EXPECT_EQ(a.end[0], 3.0);
}

TEST_F(MfReplayTest, AReplayWithoutAToolIsRefusedBeforeAnyEvent) {
  MfListPtr list = make_mf_list();
  PATH_replay_through_mf_list(o.drilling, list.get());  // no path yet: nothing
  EXPECT_TRUE(host::cam::mf_display_events().empty());
  auto path = std::make_unique<CAM_tool_path>();
  path->append(motion(PATH_MOTION_LINE, PATH_MOTION_RAPID, 1, 0, 0));
  OPR_set_tool_path(o.drilling, std::move(path));
  // Moved directly into the first member of the machine root, the operation has no tool to find.
  // The path has to be set first, since without one the replay returns with no error, as above.
  sample.setup().place(CAM_VIEW_MACHINE, {o.drilling}, CAM_ask_members(sample.setup().machine_root()).front(),
                       CAM_PLACE_INSIDE);
  try {
    PATH_replay_through_mf_list(o.drilling, list.get());
    FAIL() << "replay without a tool went on";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), PATH_kNoTool);
  }
  EXPECT_TRUE(host::cam::mf_display_events().empty());
}

using ViewDrawingTest = host::testing::HostTest;

TEST_F(ViewDrawingTest, TheViewListIsACopyTheCallerFrees) {
  int* views = nullptr;
  ASSERT_EQ(DSS_VIEW_ask_list_of_any_vsn(-1, &views), 1);
  EXPECT_EQ(views[0], 1);
  SM_free(views);
  host::geom::set_screen_views({3, 1, 4, 2});
  ASSERT_EQ(DSS_VIEW_ask_list_of_any_vsn(-1, &views), 4);
  EXPECT_EQ(std::vector<int>(views, views + 4), (std::vector<int>{3, 1, 4, 2}));
  SM_free(views);
  // views still holds the freed pointer here, so the null check proves that an empty list
  // overwrites it and leaves nothing to free.
  host::geom::set_screen_views({});
  EXPECT_EQ(DSS_VIEW_ask_list_of_any_vsn(-1, &views), 0);
  EXPECT_EQ(views, nullptr);
  EXPECT_THROW(DSS_VIEW_ask_list_of_any_vsn(2, &views), host::Error);
  EXPECT_EQ(host::persistent_live_allocations(), 0u);
}

TEST_F(ViewDrawingTest, TheDriverRecordsLinesArcsAndTextsPerView) {
  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  double m[9];
  const double z[3] = {0, 0, 2};
  h099(z, m);
  OGP_line(2, a, b);
  OGP_arc(3, a, 5.0, 0.0, 6.283185307179586, m);
  OGP_arc(3, a, 5.0, 0.5, 1.0, m);
  OGP_text(1, b, "P1");
  // A reference to the driver's own list, so the later size checks see drawings added after this
  // line.
  const auto& d = host::geom::view_drawings();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].view, 2);
  EXPECT_EQ(d[0].end.z, 6.0);
  EXPECT_TRUE(d[1].isCircle());
  EXPECT_FALSE(d[2].isCircle());
  EXPECT_EQ(d[2].frame.z.z, 1.0) << "h099 makes the axis unit and the frame's third row";
  EXPECT_EQ(d[3].text, "P1");
  host::geom::set_view_drawing_recording(false);
  OGP_line(1, a, b);
  // Recording off stops the keeping, not the counting: four drawings are kept while the count goes
  // to 5, then to 7 after the arc and text.
  EXPECT_EQ(d.size(), 4u);
  EXPECT_EQ(host::geom::view_drawing_count(), 5);
  // Every kind of drawing is counted while none is kept, and recording again
  // keeps the next with the attributes in force.
  OGP_arc(3, a, 5.0, 0.5, 1.0, m);
  OGP_text(1, b, "P2");
  EXPECT_EQ(d.size(), 4u);
  EXPECT_EQ(host::geom::view_drawing_count(), 7);
  host::geom::set_view_drawing_recording(true);
  DSS_PRIM_set_color(7);
  OGP_text(1, b, "P3");
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[4].text, "P3");
  EXPECT_EQ(d[4].color, 7);
  EXPECT_EQ(host::geom::view_drawing_count(), 8);
}

TEST_F(ViewDrawingTest, AnglesAboutACentreRunFromZeroUpTo360Degrees) {
  struct Case {
    // Offsets from the centre, not points. For (1, -1) the plain arctangent is -45 degrees, which
    // must come back as 315.
    double x, y, degrees;
  } cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}, {2, 2, 45}};
  // The centre and the points differ in z, 5 against -3, so the angles hold only if z is ignored.
  const double centre[3] = {1, 1, 5};
  for (const Case& c : cases) {
    const double p[3] = {1 + c.x, 1 + c.y, -3};
    EXPECT_NEAR(h221(centre, p), c.degrees, 1e-9) << c.x << ", " << c.y;
    EXPECT_LT(h221(centre, p), 360.0);
  }
  // A point on the centre has no direction; the answer is exactly 0.
  EXPECT_EQ(h221(centre, centre), 0.0);
}

}  // namespace
