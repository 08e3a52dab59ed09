/*
 * Feeds single motions to MF_debug_check_motion and checks how each broken rule is reported. The
 * fixture sets up a debug tool whose stored previous motion supplies the start point, and a test
 * spoils one aspect of an otherwise valid motion before running the check. With a text buffer the
 * check lists every error, counts them and sets the tool's error flag, adding log notes when the
 * checking level is raised; with a null buffer it returns 1 at the first error and writes nothing.
 * Rule tables hold the expected lines and codes, with the motion's address filled in at run time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/mf_list.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "platform/mf_list.hpp"

namespace {

using host::geom::TempDisplay;

// Motion addresses differ from run to run, so the expected text is made with the same "%p"
// conversion that the messages use.
std::string check_address_text(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

// A debug tool in a list, at event 7, whose previous motion ends at (1, 0, 0).
class MotionCheckTest : public host::testing::HostTest {
 protected:
  // The list already exists here, since members are initialised before the constructor body runs.
  // The settings have to be loaded before the tool is added with them. No previous motion is set
  // yet, so a motion checked now counts as the initial one.
  MotionCheckTest() {
    host::geom::set_tolerances(0.001, 1e-6);
    MF_debug_settings_t settings{};
    MF_debug_load_settings(list.get(), &settings, true);
    tool = MF_debug_ask_tool(MF_debug_add_tool(list.get(), 1, &settings));
    tool->event_number = 7;
  }
  // Sets the end point alone; other fields of the previous motion, such as its contact point, keep
  // their values and must be set separately. The flag is what makes the check use the point.
  void withPrevious(double x, double y, double z) {
    tool->previous_motion->end[0] = x;
    tool->previous_motion->end[1] = y;
    tool->previous_motion->end[2] = z;
    tool->has_previous_motion = 1;
  }
  // Runs the checks in listing mode: the count, and the lines and notes written.
  int listed(MOTION_s* m) {
    // The listing is cleared, but the log keeps growing, so its size is remembered and notes()
    // returns just what this call added. Call this before notes() or codes().
    host::clear_listing();
    log_before = ctx().log().size();
    char buffer[MF_kDebugLineSize];
    return MF_debug_check_motion(m, tool, buffer, sizeof buffer);
  }
  std::vector<std::string> notes() {
    std::vector<std::string> out;
    const auto& log = ctx().log();
    for (std::size_t k = log_before; k < log.size(); ++k) out.push_back(log[k]);
    return out;
  }
  // Every note has the form "mf_debug:<line>: Assertion failed: CODE".
  std::vector<std::string> codes() {
    std::vector<std::string> out;
    for (const std::string& n : notes()) {
      const auto at = n.find("Assertion failed: ");
      // The searched text is 18 characters long with its trailing space, so the code starts at
      // that offset. Notes of another form are skipped.
      if (n.rfind("mf_debug:", 0) == 0 && at != std::string::npos) out.push_back(n.substr(at + 18));
    }
    return out;
  }
  platform::MfListPtr list = platform::make_mf_list();
  MF_debug_tool_t* tool = nullptr;
  std::size_t log_before = 0;
};

// A valid cut line from (1, 0, 0) to (2, 0, 0).
MOTION_s check_valid_line() {
  // Fields not set here keep the defaults of MOTION_s, which pass the checks, as the first rule
  // case shows. The start point is not part of the motion: it comes from the tool's previous
  // motion, so use this together with withPrevious.
  MOTION_s m;
  m.end[0] = 2;
  m.motion_type = 3;
  m.feed_rate = 100;
  m.tolerance = 0.01;
  return m;
}

// One case is a change applied to the valid line. Without a previous motion it is checked as the
// initial motion. The number of lines is also the expected error count, so a case here must have
// one line per error.
struct RuleCase {
  const char* what;
  std::function<void(MOTION_s&)> change;
  bool previous;
  std::vector<std::string> lines;  // %p stands for the motion's address
  std::vector<std::string> codes;
};

const RuleCase kRules[] = {
    {"a valid line passes", [](MOTION_s&) {}, true, {}, {}},
    {"1 motion type 16", [](MOTION_s& m) { m.motion_type = 16; }, true,
     {"Error in event # 7: motion type of motion %p is 16.\n"}, {"DUE_TO_UNRECOGNIZED_MOTION_TYPE"}},
    {"2 shape 8", [](MOTION_s& m) { m.shape = 8; }, true, {"Error in event # 7: shape of motion %p is 8.\n"},
     {"DUE_TO_UNRECOGNIZED_MOTION_SHAPE"}},
    {"3 shape undefined", [](MOTION_s& m) { m.shape = 4; }, true,
     {"Error in event # 7: shape of motion %p is MOTION_shape_undefined.\n"}, {"DUE_TO_MOTION_SHAPE_BEING_UNDEFINED"}},
    {"4 side on", [](MOTION_s& m) { m.material_side = 2; }, true,
     {"Error in event # 7: material side of motion %p is MOTION_side_on.\n"}, {"DUE_TO_MATERIAL_SIDE_BEING_SIDE_ON"}},
    {"5 side 9", [](MOTION_s& m) { m.material_side = 9; }, true,
     {"Error in event # 7: material side of motion %p is 9.\n"}, {"DUE_TO_UNRECOGNIZED_MATERIAL_SIDE"}},
    {"6 first motion a ccw arc (9a-9e do not run)",
     [](MOTION_s& m) {
       // A radius and a unit axis keep the arc itself acceptable, and without a start point its
       // geometry cannot be checked, so one message remains.
       m.shape = 2;
       m.radius = 1;
       m.arc_axis[2] = 1;
     },
     false, {"Error in event # 7: initial motion, motion %p, has record type, MOTION_shape_circular_ccw.\n"},
     {"DUE_TO_INITIAL_MOTION_BEING_A_CCW_ARC"}},
    {"7 first motion a cw arc",
     [](MOTION_s& m) {
       m.shape = 1;
       m.radius = 1;
       m.arc_axis[2] = 1;
     },
     false, {"Error in event # 7: initial motion, motion %p, has record type, MOTION_shape_circular_cw.\n"},
     {"DUE_TO_INITIAL_MOTION_BEING_A_CW_ARC"}},
    {"8 first motion a NURBS", [](MOTION_s& m) { m.shape = 7; }, false,
     {"Error in event # 7: initial motion, motion %p, has record type, MOTION_shape_nurbs.\n"},
     {"DUE_TO_INITIAL_MOTION_BEING_A_NURB"}},
    {"10 and 11 a line with radius 0.5 and centre (1, 0, 0): count 2",
     [](MOTION_s& m) {
       // Two independent rules fail here, which shows that listing mode goes on after the first
       // error.
       m.radius = 0.5;
       m.arc_centre[0] = 1;
     },
     true,
     {"Error in event # 7: radius of linear motion %p is 0.500000.\n",
      "Error in event # 7: center of linear motion %p is ( 1.000000, 0.000000, 0.000000 ).\n"},
     {"DUE_TO_LINEAR_MOTION_HAVING_NON_ZERO_RADIUS", "DUE_TO_LINEAR_MOTION_HAVING_A_CENTER_OTHER_THAN_THE_ORIGIN"}},
    {"13 an interpolated NURBS writes no note",
     [](MOTION_s& m) {
       // Id 5 is the one that the test registers as interpolated before its loop.
       m.shape = 7;
       m.nurbs_id = 5;
     },
     true, {"NURBS is interpolated - out of fitting tolerance\n"}, {}},
    {"14 tool axis of length 2", [](MOTION_s& m) { m.tool_axis[2] = 2; }, true,
     {"Error in event # 7: magnitude of tool axis of motion %p is 2.000000.\n"},
     {"DUE_TO_MAGNITUDE_OF_TOOL_AXIS_NOT_BEING_ONE"}},
    {"15 arc axis of length 0.5 on a line", [](MOTION_s& m) { m.arc_axis[0] = 0.5; }, true,
     {"Error in event # 7: magnitude of normal (arc axis) of motion %p is 0.500000.\n"},
     {"DUE_TO_MAGNITUDE_OF_ARC_AXIS_NOT_BEING_EITHER_ONE_OR_ZERO"}},
    {"16 a NURBS of tolerance 0",
     [](MOTION_s& m) {
       m.shape = 7;
       m.tolerance = 0;
     },
     true, {"Error in event # 7: tolerance of nurbs motion %p = 0.000000\n"},
     {"DUE_TO_ARC_OR_NURB_HAVING_ZERO_TOLERANCE"}},
    {"17 negative tolerance", [](MOTION_s& m) { m.tolerance = -0.5; }, true,
     {"Error in event # 7: tolerance of motion %p = -0.500000\n"}, {"DUE_TO_TOLERANCE_BEING_NEGATIVE"}},
    {"18 feed -1 passes", [](MOTION_s& m) { m.feed_rate = -1; }, true, {}, {}},
    {"18 feed -1.5 fails", [](MOTION_s& m) { m.feed_rate = -1.5; }, true,
     {"Error in event # 7: feed rate of motion %p = -1.500000\n"}, {"DUE_TO_NEGATIVE_FEEDRATE"}},
    {"19 zero-feed cut", [](MOTION_s& m) { m.feed_rate = 0; }, true,
     {"Error in event # 7: feed rate of Cut motion %p = 0.000000\n"}, {"DUE_TO_CUT_FEEDRATE_BEING_ZERO"}},
    {"19 zero-feed first cut",
     [](MOTION_s& m) {
       m.feed_rate = 0;
       m.motion_type = 5;
     },
     true, {"Error in event # 7: feed rate of First Cut motion %p = 0.000000\n"},
     {"DUE_TO_FIRSTCUT_FEEDRATE_BEING_ZERO"}},
    {"19 zero-feed stepover",
     [](MOTION_s& m) {
       m.feed_rate = 0;
       m.motion_type = 7;
     },
     true, {"Error in event # 7: feed rate of Stepover motion %p = 0.000000\n"},
     {"DUE_TO_STEPOVER_FEEDRATE_BEING_ZERO"}},
    {"19 zero-feed engage",
     [](MOTION_s& m) {
       m.feed_rate = 0;
       m.motion_type = 2;
     },
     true, {"Error in event # 7: feed rate of Engage motion %p = 0.000000\n"}, {"DUE_TO_ENGAGE_FEEDRATE_BEING_ZERO"}},
    {"19 a zero-feed rapid passes",
     [](MOTION_s& m) {
       m.feed_rate = 0;
       m.motion_type = 1;
     },
     true, {}, {}},
    {"21 a rapid with material side 3 fails rule 21 only",
     [](MOTION_s& m) {
       // Side 3 is a recognised value and passes the general side rules; what fails is its use on
       // a rapid.
       m.motion_type = 1;
       m.material_side = 3;
     },
     true, {"Error in event # 7: rapid motion %p has defined material side.\n"},
     {"DUE_TO_RAPID_MOTION_NOT_HAVING_UNDEFINED_MATERIAL_SIDE"}},
    {"22a contact data on a non-contact motion", [](MOTION_s& m) { m.contact_radius = 1; }, true,
     {"Error in event # 7: Non-contact motion does not have contact data zeroed out.\n"},
     {"DUE_TO_NON_CONTACT_MOTION_HAVING_CONTACT_DATA"}},
    {"22b a contact motion without contact data", [](MOTION_s& m) { m.flags = MOTION_flag_contact; }, true,
     {"Error in event # 7: Contact motion does not have contact data set.\n"},
     {"DUE_TO_CONTACT_MOTION_NOT_HAVING_CONTACT_DATA"}},
    {"22c a contact line is not checked further",
     [](MOTION_s& m) {
       // Any contact value satisfies the demand for contact data, and for a line the point is not
       // compared with the path, so 5 passes.
       m.flags = MOTION_flag_contact;
       m.contact_point[0] = 5;
     },
     true, {}, {}},
};

// Each line is taken by value, so the shared table keeps its placeholder and can be filled in
// again for another motion.
std::vector<std::string> check_lines_at(const std::vector<std::string>& lines, const void* motion) {
  std::vector<std::string> out;
  for (std::string line : lines) {
    const auto at = line.find("%p");
    if (at != std::string::npos) line.replace(at, 2, check_address_text(motion));
    out.push_back(line);
  }
  return out;
}

TEST_F(MotionCheckTest, EachRuleListsItsMessageCountsAndNotes) {
  ctx().setCheckingLevel(1);
  host::cam::set_nurbs_interpolated(5, true);
  for (const RuleCase& c : kRules) {
    SCOPED_TRACE(c.what);
    tool->has_previous_motion = 0;
    tool->errors_found = 0;
    if (c.previous) withPrevious(1, 0, 0);
    MOTION_s m = check_valid_line();
    c.change(m);
    const int count = listed(&m);
    EXPECT_EQ(count, static_cast<int>(c.lines.size()));
    EXPECT_EQ(host::listing_lines(), check_lines_at(c.lines, &m));
    EXPECT_EQ(codes(), c.codes);
    // This is a flag and not a count: the case with two errors also leaves it at 1.
    EXPECT_EQ(tool->errors_found, c.lines.empty() ? 0 : 1);
    EXPECT_FALSE(MF_debug_listing_is_open());
    // Check-only: 1 at the first error, nothing written, no flag set.
    host::clear_listing();
    // The flag must be reset after the listing run, or the last check of the loop could not show
    // that check-only mode leaves it alone. The case with two errors returns 1 here instead of 2.
    tool->errors_found = 0;
    const std::size_t log_size = ctx().log().size();
    EXPECT_EQ(MF_debug_check_motion(&m, tool, nullptr, 0), c.lines.empty() ? 0 : 1);
    EXPECT_TRUE(host::listing_lines().empty());
    EXPECT_EQ(ctx().log().size(), log_size);
    EXPECT_EQ(tool->errors_found, 0);
  }
}

// The motion breaks three rules at once: all three are listed and counted, yet no note is logged
// because the checking level was not raised. A null motion gives 0 in both modes.
TEST_F(MotionCheckTest, NotesOnlyAboveCheckingLevelZeroAndNullMotion) {
  withPrevious(1, 0, 0);
  MOTION_s m = check_valid_line();
  m.motion_type = 99;
  m.material_side = 7;
  m.tolerance = -1;
  EXPECT_EQ(listed(&m), 3);
  EXPECT_EQ(host::listing_lines().size(), 3u);
  EXPECT_TRUE(notes().empty());
  EXPECT_EQ(MF_debug_check_motion(&m, tool, nullptr, 0), 1);
  EXPECT_EQ(MF_debug_check_motion(nullptr, tool, nullptr, 0), 0);
  char buffer[MF_kDebugLineSize];
  EXPECT_EQ(MF_debug_check_motion(nullptr, tool, buffer, sizeof buffer), 0);
}

TEST_F(MotionCheckTest, ZeroFeedRulesFollowTheListsDriveSegmentFilter) {
  withPrevious(1, 0, 0);
  tool->check_zero_feeds = 0;  // a list with the drive-segment output filter
  MOTION_s cut = check_valid_line();
  cut.feed_rate = 0;
  EXPECT_EQ(listed(&cut), 0);
  MOTION_s retract;  // a circular retract from (1, 0, 0) to (0, 1, 0) about the origin
  // Radius, axis and end point describe a proper quarter circle and the tolerance is not zero, so
  // the feed rate is the single error. It is reported although the same setting silenced the
  // zero-feed cut above.
  retract.end[1] = 1;
  retract.shape = 2;
  retract.radius = 1;
  retract.arc_axis[2] = 1;
  retract.motion_type = 4;
  retract.tolerance = 0.01;
  retract.feed_rate = 0;
  EXPECT_EQ(listed(&retract), 1);
  EXPECT_EQ(host::listing_lines(),
            check_lines_at({"Error in event # 7: feed rate of Circular Retract motion %p = 0.000000\n"}, &retract));
}

// Arcs about the origin starting at (1, 0, 0).
struct ArcCase {
  const char* what;
  double end[3];
  int shape;
  double axis_z;
  double radius;
  std::vector<std::string> lines;
};

// From (1, 0, 0) to (0, 1, 0) the cross product points to +z. Against an axis of -z the dot
// product is -1, which passes by its size but fails by its sign. For the half circle the cross
// product is only 1e-9 along z, and that sign is still compared. With radius 2 both ends give 1 -
// 2 = -1.
const ArcCase kArcs[] = {
    {"a quarter ccw arc about +z passes", {0, 1, 0}, 2, 1, 1, {}},
    {"a quarter cw arc about -z passes", {0, 1, 0}, 1, -1, 1, {}},
    {"a ccw arc against its axis fails 9e (9d passes with -1)",
     {0, 1, 0},
     2,
     -1,
     1,
     {"Error in event # 7: arc axis and arc direction are inconsistent.\n"}},
    {"half a circle: angular size PI, and 9e still runs (sign of the tiny cross product)",
     {-1, 1e-9, 0},
     2,
     -1,
     1,
     {"Error in event # 7: angular size of arc = PI\n",
      "Error in event # 7: arc axis and arc direction are inconsistent.\n"}},
    {"start and end the same",
     {1, 0, 0},
     2,
     1,
     1,
     {"Error in event # 7: start and end points of arc motion %p being the same.\n",
      "Error in event # 7: start_direction X end_direction = 0.0\n"}},
    {"radius 2 against a distance of 1",
     {0, 1, 0},
     2,
     1,
     2,
     {"Error in event # 7: radius of motion %p and its start-radius are not equal.",
      "       start-radius - radius = -1.000000000000\n",
      "Error in event # 7: radius of motion %p and its end-radius are not equal.",
      "       end-radius - radius = -1.000000000000\n"}},
};

TEST_F(MotionCheckTest, ArcGeometryRules) {
  for (const ArcCase& c : kArcs) {
    SCOPED_TRACE(c.what);
    withPrevious(1, 0, 0);
    MOTION_s m = check_valid_line();
    std::copy(c.end, c.end + 3, m.end);
    m.shape = c.shape;
    m.arc_axis[2] = c.axis_z;
    m.radius = c.radius;
    // Some errors take a second line for the difference, so lines cannot be counted directly: the
    // radius case has four lines but two errors.
    int errors = 0;  // each error's message starts its first line
    for (const std::string& line : c.lines) errors += line.rfind("Error", 0) == 0;
    EXPECT_EQ(listed(&m), errors);
    EXPECT_EQ(host::listing_lines(), check_lines_at(c.lines, &m));
  }
  // A tilted arc axis: 9d reports the dot product.
  withPrevious(1, 0, 0);
  MOTION_s m = check_valid_line();
  m.end[0] = 0;
  m.end[1] = 1;
  m.shape = 2;
  m.radius = 1;
  // The tilted axis still has length 1, since 0.36 + 0.64 = 1, so the length rule passes. Its dot
  // product with the computed axis (0, 0, 1) is 0.8, and being positive it raises no direction
  // error.
  m.arc_axis[0] = 0.6;
  m.arc_axis[2] = 0.8;
  EXPECT_EQ(listed(&m), 1);
  EXPECT_EQ(host::listing_lines(),
            (std::vector<std::string>{"Error in event # 7: dot product of arc axis and computed axis = 0.800000000000\n"}));
}

TEST_F(MotionCheckTest, ContactChecksOfArcsMarkTheContactPoint) {
  ctx().setCheckingLevel(1);
  withPrevious(1, 0, 0);
  tool->previous_motion->contact_point[0] = 1;
  MOTION_s m = check_valid_line();
  m.end[0] = 0;
  m.end[1] = 1;
  m.shape = 2;
  m.radius = 1;
  m.arc_axis[2] = 1;
  m.flags = MOTION_flag_contact;
  m.contact_shape = 2;
  m.contact_radius = 1;
  m.contact_point[1] = 1.5;  // 0.5 off the contact circle at the end
  host::geom::clear_display_log();
  const std::size_t shapes = host::geom::temp_displays().size();
  // The previous contact point lies 1 from the centre and matches the radius, while the new one
  // lies 1.5 away, so the end alone fails, by 0.5. The error takes three lines but counts once,
  // and adds one marker at the contact point.
  EXPECT_EQ(listed(&m), 1);
  EXPECT_EQ(host::listing_lines(),
            check_lines_at({"Error in event # 7: contact radius of motion %p and its end-radius are not equal.",
                          "       end-radius - radius = 0.500000000000", "       Motion Type:  cut\n"},
                         &m));
  EXPECT_EQ(codes(), (std::vector<std::string>{"DUE_TO_COMPUTED_END_RADIUS_AND_ARC_RADIUS_NOT_BEING_EQUAL"}));
  ASSERT_EQ(host::geom::temp_displays().size(), shapes + 1);
  const TempDisplay& mark = host::geom::temp_displays().back();
  EXPECT_EQ(mark.kind, TempDisplay::Kind::Markers);
  EXPECT_EQ(mark.style, 76);
  EXPECT_EQ(mark.view, DSS_TEMP_VIEW_ALL);
  EXPECT_EQ(mark.color, 127);
  EXPECT_DOUBLE_EQ(mark.points.at(0).y, 1.5);
  // A line contact of an arc that moved 0.25 from the previous contact point.
  m.contact_shape = 0;
  // The contact now runs straight from (1, 0, 0) to (1, 0.25, 0). An arc motion with a line
  // contact must not move its contact point, so the length of 0.25 is reported, with a marker of
  // another style and colour.
  m.contact_radius = 0;
  m.contact_point[0] = 1;
  m.contact_point[1] = 0.25;
  EXPECT_EQ(listed(&m), 1);
  EXPECT_EQ(host::listing_lines(),
            check_lines_at({"Error in event # 7: Got arc motion %p and its non-zero linear contact motion.",
                          "       contact linear length = 0.250000000000", "       Motion Type:  cut\n"},
                         &m));
  EXPECT_EQ(host::geom::temp_displays().back().style, 55);
  EXPECT_EQ(host::geom::temp_displays().back().color, 77);
  // Check-only: 1, no marker.
  const std::size_t before = host::geom::temp_displays().size();
  EXPECT_EQ(MF_debug_check_motion(&m, tool, nullptr, 0), 1);
  EXPECT_EQ(host::geom::temp_displays().size(), before);
}

TEST_F(MotionCheckTest, ContactDataZeroAndTypeNames) {
  MOTION_s m;
  EXPECT_TRUE(MF_debug_contact_data_is_zero(&m));
  m.contact_shape = 1;
  EXPECT_FALSE(MF_debug_contact_data_is_zero(&m));
  m.contact_shape = 0;
  // The comparison with zero is exact: even 1e-300 counts as contact data. The shape was set back
  // to 0 first, so that this one component decides the result.
  m.contact_vectors[1][2] = 1e-300;
  EXPECT_FALSE(MF_debug_contact_data_is_zero(&m));
  EXPECT_STREQ(MF_debug_motion_type_name(0), "undefined-motion-type");
  EXPECT_STREQ(MF_debug_motion_type_name(15), "internal-lift");
  // Names exist for types 0 to 15; a value on either side of that range gives the error text
  // instead of reading past the names.
  EXPECT_STREQ(MF_debug_motion_type_name(16), "motion-type-error");
  EXPECT_STREQ(MF_debug_motion_type_name(-1), "motion-type-error");
}

}  // namespace
