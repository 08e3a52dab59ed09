/*
 * Checks what MF_debug_display_motion draws under each visual option, and the label and colour
 * name lookups. The fixture builds a fresh list, and tool() adds a debug tool with a known
 * previous motion, so a case reads as one motion compared with that baseline. A test notes the
 * size of host::geom::temp_displays(), displays a motion, then reads the shapes from that index
 * on, in drawing order. The size has to be noted first, because the same list may still hold
 * shapes from earlier steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_list.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host_test.hpp"
#include "platform/mf_list.hpp"

namespace {

using host::geom::TempDisplay;
using Kind = TempDisplay::Kind;

// What was display_drawn_shapes, as kind:colour:font (markers kind:colour:style).
std::vector<std::string> display_drawn_shapes(std::size_t from) {
  std::vector<std::string> out;
  const auto& shapes = host::geom::temp_displays();
  for (std::size_t k = from; k < shapes.size(); ++k) {
    const TempDisplay& t = shapes[k];
    const char* kind = t.kind == Kind::Markers ? "point" : t.kind == Kind::Polyline ? "line" : t.kind == Kind::Arc ? "arc" : t.kind == Kind::Text ? "text" : "other";
    // Markers end with their style, the other kinds with their font: a marker of style 3 in colour
    // 6 reads "point:6:3", a line of font 2 in colour 4 reads "line:4:2".
    out.push_back(std::string(kind) + ":" + std::to_string(t.color) + ":" +
                  std::to_string(t.kind == Kind::Markers ? t.style : t.font));
  }
  return out;
}

// list and settings have default member initialisers, so both are ready when the constructor body
// runs. The three screen views registered there are the limit that a tool's view is checked
// against.
class DebugDisplayTest : public host::testing::HostTest {
 protected:
  DebugDisplayTest() {
    host::geom::set_tolerances(0.001, 1e-6);
    host::geom::set_screen_views({1, 2, 3});
    MF_debug_load_settings(list.get(), &settings, true);
  }
  // Adds another tool to the same list on every call, so a case doesn't inherit a tool altered
  // earlier. The colours all differ, so a colour in an expected string tells which setting it came
  // from: 7 is colour1, 4 colour2, 1 colour3, 6 the point and 11 the event number.
  MF_debug_tool_t* tool(int option) {
    settings.visual_option = option;
    // Zero-based: index 1 picks the second of the views {1, 2, 3}, so shapes are expected in view
    // 2.
    settings.view_index = 1;
    settings.point_symbol = 1;  // marker 3
    settings.point_colour = 6;
    settings.colour1 = 7;
    settings.colour2 = 4;
    settings.colour3 = 1;
    settings.event_number_colour = 11;
    MF_debug_tool_t* t = MF_debug_ask_tool(MF_debug_add_tool(list.get(), 1, &settings));
    t->has_previous_motion = 1;
    // The previous end (1, 0, 0) is where the next segment starts. Feed rate 100 and tolerance
    // 0.01 are the baselines for options 5 and 6: feed 200 counts as faster and gives colour 2,
    // feed 50 as slower and gives colour 3.
    t->previous_motion->end[0] = 1;
    t->previous_motion->feed_rate = 100;
    t->previous_motion->tolerance = 0.01;
    t->event_number = 4;
    return t;
  }
  platform::MfListPtr list = platform::make_mf_list();
  MF_debug_settings_t settings{};
};

// Builds a motion that starts where tool()'s previous motion ends. Shapes 1 and 2 trace the same
// quarter arc and differ in the sign of the axis; other shapes end at (2, 0, 0).
MOTION_s display_motion_of(int shape, int type, int side, double feed, double tolerance, std::uint32_t flags, int message) {
  MOTION_s m;
  m.shape = shape;
  m.motion_type = type;
  m.material_side = side;
  m.feed_rate = feed;
  m.tolerance = tolerance;
  m.flags = flags;
  m.message = message;
  if (shape == 1 || shape == 2) {  // a quarter arc from (1, 0, 0) to (0, 1, 0) about the origin
    // Only nonzero components are written, so the end (0, 1, 0) relies on a new MOTION_s starting
    // with zeros.
    m.end[1] = 1;
    m.radius = 1;
    m.arc_axis[2] = shape == 2 ? 1 : -1;
  } else {
    m.end[0] = 2;
  }
  return m;
}

// One motion shown under one option, with the shapes expected in drawing order. An empty list
// means that nothing may be drawn.
struct DisplayCase {
  const char* what;
  int option;
  MOTION_s motion;
  std::vector<std::string> shapes;
};

const DisplayCase kDisplays[] = {
    {"1 a line: end and middle", 1, display_motion_of(0, 3, 0, 100, 0.01, 0, 0), {"point:7:3", "point:4:3"}},
    {"1 an arc: end, arc middle, centre", 1, display_motion_of(2, 3, 0, 100, 0.01, 0, 0),
     {"point:7:3", "point:4:3", "point:1:3"}},
    {"2 a line: colour 1, event number", 2, display_motion_of(0, 3, 0, 100, 0.01, 0, 0),
     {"point:6:3", "line:7:1", "text:11:1"}},
    {"2 a cw arc: colour 3", 2, display_motion_of(1, 3, 0, 100, 0.01, 0, 0), {"point:6:3", "arc:1:1", "text:11:1"}},
    {"2 a ccw arc: colour 2", 2, display_motion_of(2, 3, 0, 100, 0.01, 0, 0), {"point:6:3", "arc:4:1", "text:11:1"}},
    {"2 shape 3: no segment but the event number", 2, display_motion_of(3, 3, 0, 100, 0.01, 0, 0),
     {"point:6:3", "text:11:1"}},
    {"3 side 1: colour 2", 3, display_motion_of(0, 3, 1, 100, 0.01, 0, 0), {"point:6:3", "line:4:1"}},
    {"3 side 3: colour 3", 3, display_motion_of(0, 3, 3, 100, 0.01, 0, 0), {"point:6:3", "line:1:1"}},
    {"3 side 2: colour 1, font 2", 3, display_motion_of(0, 3, 2, 100, 0.01, 0, 0), {"point:6:3", "line:7:2"}},
    {"4 a cut: colour 2 (labelled Engage)", 4, display_motion_of(0, 3, 0, 100, 0.01, 0, 0), {"point:6:3", "line:4:1"}},
    {"4 a stepover: colour 2", 4, display_motion_of(0, 7, 0, 100, 0.01, 0, 0), {"point:6:3", "line:4:1"}},
    {"4 an engage: colour 3 (labelled Cut motion)", 4, display_motion_of(0, 2, 0, 100, 0.01, 0, 0), {"point:6:3", "line:1:1"}},
    {"4 a rapid: colour 1", 4, display_motion_of(0, 1, 0, 100, 0.01, 0, 0), {"point:6:3", "line:7:1"}},
    {"4 type 20: font 2", 4, display_motion_of(0, 20, 0, 100, 0.01, 0, 0), {"point:6:3", "line:7:2"}},
    {"5 zero feed: colour 1, font 2", 5, display_motion_of(0, 3, 0, 0, 0.01, 0, 0), {"point:6:3", "line:7:2"}},
    {"5 faster: colour 2", 5, display_motion_of(0, 3, 0, 200, 0.01, 0, 0), {"point:6:3", "line:4:1"}},
    {"5 slower: colour 3", 5, display_motion_of(0, 3, 0, 50, 0.01, 0, 0), {"point:6:3", "line:1:1"}},
    {"5 unchanged: colour 1", 5, display_motion_of(0, 3, 0, 100, 0.01, 0, 0), {"point:6:3", "line:7:1"}},
    {"6 larger tolerance, zero feed: colour 2, font 2", 6, display_motion_of(0, 3, 0, 0, 0.5, 0, 0),
     {"point:6:3", "line:4:2"}},
    {"6 smaller tolerance: colour 3", 6, display_motion_of(0, 3, 0, 100, 0.005, 0, 0), {"point:6:3", "line:1:1"}},
    {"7 a message: colour 2", 7, display_motion_of(0, 3, 0, 100, 0.01, 0, 1), {"point:6:3", "line:4:1"}},
    {"8 at wall: colour 2", 8, display_motion_of(0, 3, 0, 100, 0.01, MOTION_flag_at_wall, 0), {"point:6:3", "line:4:1"}},
    {"8 not at wall: colour 1", 8, display_motion_of(0, 3, 0, 100, 0.01, MOTION_flag_custom_feed, 0),
     {"point:6:3", "line:7:1"}},
    {"9 custom feed: colour 2", 9, display_motion_of(0, 3, 0, 100, 0.01, MOTION_flag_custom_feed, 0),
     {"point:6:3", "line:4:1"}},
    {"10 a consistent motion: nothing", 10, display_motion_of(0, 3, 0, 100, 0.01, 0, 0), {}},
    {"10 an inconsistent line: font 2", 10, display_motion_of(0, 3, 2, 100, 0.01, 0, 0),
     {"point:6:3", "line:7:2", "text:11:1"}},
};

TEST_F(DebugDisplayTest, ColoursAndFontsPerOption) {
  for (const DisplayCase& c : kDisplays) {
    SCOPED_TRACE(c.what);
    MF_debug_tool_t* t = tool(c.option);
    const std::size_t before = host::geom::temp_displays().size();
    const int flushes = host::geom::graphics_flushes();
    // The table is const and the display function takes a non-const pointer, so it gets a copy.
    MOTION_s m = c.motion;
    MF_debug_display_motion(&m, t);
    EXPECT_EQ(display_drawn_shapes(before), c.shapes);
    // A flush is expected in every case, even for the consistent motion of option 10 that draws
    // nothing.
    EXPECT_GT(host::geom::graphics_flushes(), flushes);
    for (std::size_t k = before; k < host::geom::temp_displays().size(); ++k)
      EXPECT_EQ(host::geom::temp_displays()[k].view, 2);
  }
}

// Checks geometry that the short strings leave out, then two cases where shapes are dropped.
// Changes are written straight into the tool's data and carry over from one step to the next.
TEST_F(DebugDisplayTest, ArcFrameEventTextAndPointColourZero) {
  MF_debug_tool_t* t = tool(2);
  MOTION_s arc = display_motion_of(1, 3, 0, 100, 0.01, 0, 0);  // cw about -z: a quarter turn about +z
  std::size_t before = host::geom::temp_displays().size();
  MF_debug_display_motion(&arc, t);
  // Option 2 draws the end marker first, so the arc is at before + 1 and the event text at before
  // + 2. Both references are read before the next display call adds to the list they point into.
  const TempDisplay& drawn_arc = host::geom::temp_displays().at(before + 1);
  EXPECT_DOUBLE_EQ(drawn_arc.radius, 1.0);
  EXPECT_DOUBLE_EQ(drawn_arc.start_angle, 0.0);
  // The frame's x axis points from the centre to the start (1, 0, 0), so the quarter turn runs
  // from angle 0 to pi/2.
  EXPECT_NEAR(drawn_arc.end_angle, 3.14159265358979 / 2, 1e-12);
  EXPECT_NEAR(drawn_arc.frame.x.x, 1.0, 1e-12);
  EXPECT_NEAR(drawn_arc.frame.z.z, 1.0, 1e-12);
  const TempDisplay& text = host::geom::temp_displays().at(before + 2);
  EXPECT_EQ(text.text, "E4");
  EXPECT_DOUBLE_EQ(text.scale, 0.05);
  // Point colour 0: lines without end markers.
  t->point_colour = 0;
  t->colour1 = 1;
  MOTION_s line = display_motion_of(0, 3, 0, 100, 0.01, 0, 0);
  before = host::geom::temp_displays().size();
  MF_debug_display_motion(&line, t);
  EXPECT_EQ(display_drawn_shapes(before), (std::vector<std::string>{"line:1:1", "text:11:1"}));
  // An arc whose end is on its centre: no arc.
  MOTION_s bad = display_motion_of(2, 3, 0, 100, 0.01, 0, 0);
  // The radius stays 1, so it is the end position alone that rules the arc out. The marker is
  // missing because point_colour is still 0 from the step above, not because of the bad arc.
  bad.end[0] = bad.end[1] = 0;
  before = host::geom::temp_displays().size();
  MF_debug_display_motion(&bad, t);
  EXPECT_EQ(display_drawn_shapes(before), (std::vector<std::string>{"text:11:1"}));
}

// Two conditions that draw nothing: no previous motion to start the segment from, and a tool view
// beyond the registered screen views.
TEST_F(DebugDisplayTest, FirstMotionAndTooFewViews) {
  MF_debug_tool_t* t = tool(2);
  t->has_previous_motion = 0;
  MOTION_s line = display_motion_of(0, 3, 0, 100, 0.01, 0, 0);
  std::size_t before = host::geom::temp_displays().size();
  MF_debug_display_motion(&line, t);
  EXPECT_EQ(host::geom::temp_displays().size(), before);
  t->has_previous_motion = 1;
  // 5 exceeds the 3 registered views. At checking level 1 the call adds one log line, at level 0
  // the same call adds none.
  t->view = 5;
  ctx().setCheckingLevel(1);
  const std::size_t log_before = ctx().log().size();
  MF_debug_display_motion(&line, t);
  EXPECT_EQ(host::geom::temp_displays().size(), before);
  ASSERT_EQ(ctx().log().size(), log_before + 1);
  // rfind with position 0 works as a starts-with test, so the text after "mf_debug:" is free to
  // change.
  EXPECT_EQ(ctx().log().back().rfind("Assertion failed: number_of_views >= data->view (mf_debug:", 0), 0u);
  ctx().setCheckingLevel(0);
  MF_debug_display_motion(&line, t);
  EXPECT_EQ(ctx().log().size(), log_before + 1);
}

// An index outside a table gives "?", but a colour slot that an option doesn't use gives a null
// pointer: option 8 has two colours, so its slot 3 is null. Code that prints a label has to test
// for that first.
TEST_F(DebugDisplayTest, LabelsAndNamesOutsideTheirTables) {
  EXPECT_STREQ(MF_debug_visual_option_text(10), "Inconsistent Motions");
  EXPECT_STREQ(MF_debug_visual_option_text(11), "?");
  EXPECT_STREQ(MF_debug_colour_label(4, 2), "Engage");
  EXPECT_STREQ(MF_debug_colour_label(4, 3), "Cut motion");
  EXPECT_EQ(MF_debug_colour_label(8, 3), nullptr);
  EXPECT_STREQ(MF_debug_colour_label(-1, 1), "?");
  EXPECT_STREQ(MF_debug_colour_name(15), "Gray");
  EXPECT_STREQ(MF_debug_colour_name(16), "?");
  EXPECT_STREQ(MF_debug_colour_name(-3), "?");
}

}  // namespace
