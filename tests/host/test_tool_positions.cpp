// The core's tool positions for GOTO insertion: frame transforms, the tool
// tangent to one curve or two on real lines and arcs, the feed-rate record
// and the tool in effect at a record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ptp.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_positions.hpp"
#include "host/cam/work_area.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host_test.hpp"

namespace {

using host::geom::Vec3;

// Calls the core's position, feed and tool routines, whose arguments and results pass by address,
// and compares the status and numbers they leave. The tangent tests make curves, then give a
// reference point, a tool radius and a construction plane and expect the tool's position. The
// record tests first call makeWorkFile, which opens the unit and leaves the descriptor and
// position that later calls share. Outputs are often filled with impossible values beforehand, so
// that an untouched result can be told from a written one.
constexpr double kToolPositionsHalfPi = 1.5707963267948966;
// Nine values hold a frame as three rows: its x axis, its y axis and its normal, each in absolute
// coordinates.
const double kToolPositionsPlaneXY[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

class ToolPositionsTest : public host::testing::HostTest {
 protected:
  // A work file (unit 1) of the lines, numbered 10, 20, ...; insertions
  // stay open for the test.
  void makeWorkFile(const std::vector<std::string>& lines) {
    char name[ED_NAME_CHARS];
    // The name field has a fixed width and is padded with blanks; it has no terminating null, so
    // it must not be read as a C string.
    std::memset(name, ' ', sizeof name);
    const int kind = ED_KIND_CLSF;
    int status = 0;
    ed01(&unit, name, &kind, &status);
    ed02(&unit, &descriptor, &status);
    ed11(&unit, &descriptor, &status);
    double number = 10.0;
    for (const auto& line : lines) {
      // The length travels separately because the routine receives just the address of the
      // characters.
      const int length = static_cast<int>(line.size());
      ed28(&unit, &descriptor, position, line.data(), &length, &number, &status);
      number += 10.0;
    }
  }
  // Gives the texts of the unit's records in file order, so a test can compare the whole file
  // after its insertions.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& r : host::work_area_records(unit)) out.push_back(r.text);
    return out;
  }

  // Handed by address to each editor call: makeWorkFile prepares unit, descriptor and position,
  // and the feed test passes the same three on.
  int unit = 1;
  ED_descriptor descriptor{};
  double position[2] = {0.0, 10.0};
};

TEST_F(ToolPositionsTest, FramesMapPointsAndVectorsBothWays) {
  // x along absolute y, y along -x, z the cross product.
  const double origin[3] = {10, 20, 30};
  // The third row is left at zero for vcru3 to fill: (0,1,0) cross (-1,0,0) is (0,0,1), so
  // matrix[8] becomes 1.
  double matrix[9] = {0, 1, 0, -1, 0, 0, 0, 0, 0};
  vcru3(matrix, matrix + 3, matrix + 6);
  EXPECT_EQ(matrix[8], 1.0);
  const double local[3] = {1, 2, 3};
  double absolute[3], back[3], axis[3];
  // The origin plus 1 times x, 2 times y and 3 times z: (10,20,30) + (0,1,0) + (-2,0,0) + (0,0,3)
  // = (8,21,33). m514 then has to undo this.
  m513(origin, matrix, local, absolute);
  EXPECT_EQ(absolute[0], 8.0);
  EXPECT_EQ(absolute[1], 21.0);
  EXPECT_EQ(absolute[2], 33.0);
  m514(origin, matrix, absolute, back);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(back[i], local[i]);
  }
  const double vector[3] = {0, 1, 0};
  // A direction is turned into the frame without the origin; subtracting the origin as for a point
  // would spoil it.
  h105(vector, matrix, axis);
  EXPECT_EQ(axis[0], 1.0) << "absolute y is the frame's x";
  EXPECT_EQ(axis[1], 0.0);
}

TEST_F(ToolPositionsTest, OneCurveTangentPositions) {
  const tag_t line = host::geom::create_line({0, 0, 5}, {10, 0, 5});
  const tag_t arc = host::geom::create_arc({20, 0, 0}, 5.0, 0.0, kToolPositionsHalfPi);
  // This line runs along the normal of the x-y plane, so it is seen there as a single point and
  // has no side to be tangent to.
  const tag_t upright = host::geom::create_line({0, 0, 0}, {0, 0, 10});
  const tag_t point = host::geom::create_point({1, 1, 1});
  // Method 2 touches the curve at the point nearest the reference, method 3 at its nearer end; the
  // tool lies on the reference's side. For the reference (4,7,0) and radius 2 the nearest point is
  // (4,0,5), giving (4,2,5): the height comes from the curve. The arc has radius 5, so a tool of
  // radius 1 sits 6 from its centre for a reference outside and 4 for one inside.
  const struct {
    const char* what;
    tag_t curve;
    int method;
    Vec3 reference;
    double radius;
    int status;
    Vec3 expected;
  } cases[] = {
      {"line, above it", line, 2, {4, 7, 0}, 2.0, TOOL_POSITION_FOUND, {4, 2, 5}},
      {"line, below it", line, 2, {4, -7, 0}, 2.0, TOOL_POSITION_FOUND, {4, -2, 5}},
      {"line, beyond its end: the end", line, 2, {15, 1, 0}, 1.0, TOOL_POSITION_FOUND, {10, 1, 5}},
      {"line end nearer the reference", line, 3, {3, -1, 0}, 1.0, TOOL_POSITION_FOUND, {0, -1, 5}},
      {"arc, outside", arc, 2, {30, 10, 0}, 1.0, TOOL_POSITION_FOUND,
       {20 + 6 * std::sqrt(0.5), 6 * std::sqrt(0.5), 0}},
      {"arc, inside", arc, 2, {21, 1, 0}, 1.0, TOOL_POSITION_FOUND, {20 + 4 * std::sqrt(0.5), 4 * std::sqrt(0.5), 0}},
      {"arc end", arc, 3, {19, 9, 0}, 1.0, TOOL_POSITION_FOUND, {20, 6, 0}},
      {"tool of diameter 0", line, 2, {4, 7, 0}, 0.0, TOOL_POSITION_FOUND, {4, 0, 5}},
      {"seen end on", upright, 2, {4, 7, 0}, 1.0, TOOL_POSITION_PERPENDICULAR, {}},
      {"not a curve", point, 2, {4, 7, 0}, 1.0, TOOL_POSITION_NONE, {}},
      {"negative radius", line, 2, {4, 7, 0}, -1.0, TOOL_POSITION_NONE, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double reference[3], point_out[3] = {-99, -99, -99};
    c.reference.to(reference);
    int status = 0;
    scm501(&c.curve, &c.method, reference, &c.radius, kToolPositionsPlaneXY, point_out, &status);
    EXPECT_EQ(status, c.status);
    // A refused position must leave the output alone, and the row's empty expected point is not a
    // result to compare.
    if (c.status != TOOL_POSITION_FOUND) {
      EXPECT_EQ(point_out[0], -99.0) << "untouched";
      continue;
    }
    EXPECT_NEAR(point_out[0], c.expected.x, 1e-9);
    EXPECT_NEAR(point_out[1], c.expected.y, 1e-9);
    EXPECT_NEAR(point_out[2], c.expected.z, 1e-9);
  }
}

TEST_F(ToolPositionsTest, TheConstructionPlaneDecidesWhatIsSeen) {
  // The same line seen in the y-z plane (x the normal): the reference's
  // side is taken across the plane's own axes.
  const tag_t line = host::geom::create_line({0, 0, 0}, {0, 10, 0});
  // The rows are absolute y, absolute z and the normal x. The reference is thus seen at (4,3),
  // above a line along the first axis, and the tool of radius 1 goes to y 4, z 1. Seen in the x-y
  // plane, the same reference would lie on the line and have no side.
  const double plane_yz[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  const double reference[3] = {0, 4, 3}, radius = 1.0;
  const int method = 2;
  double point[3];
  int status = 0;
  scm501(&line, &method, reference, &radius, plane_yz, point, &status);
  ASSERT_EQ(status, TOOL_POSITION_FOUND);
  EXPECT_NEAR(point[0], 0.0, 1e-12);
  EXPECT_NEAR(point[1], 4.0, 1e-12);
  EXPECT_NEAR(point[2], 1.0, 1e-12);
}

TEST_F(ToolPositionsTest, TwoCurveTangentPositions) {
  const tag_t along_x = host::geom::create_line({0, 0, 0}, {10, 0, 0});
  const tag_t along_y = host::geom::create_line({0, 0, 0}, {0, 10, 0});
  const tag_t high = host::geom::create_line({0, 10, 0}, {10, 10, 0});
  const tag_t close = host::geom::create_line({0, 1, 0}, {10, 1, 0});
  const tag_t circle = host::geom::create_arc({0, 10, 0}, 3.0, 0.0, 2 * 3.141592653589793);
  const tag_t far_circle = host::geom::create_arc({0, 30, 0}, 3.0, 0.0, 3.0);
  const tag_t upright = host::geom::create_line({5, 5, 0}, {5, 5, 9});
  // The centre is a rough position that picks among the solutions: (3,3,0) gives (1,1,0), while
  // (-3,3,0) gives (-1,1,0), where the tool touches along_x beyond its end. The circle comes down
  // to y 7, so a radius of 3.5 just fills the gap from y 0. A gap wider than the tool gives
  // TOO_SMALL, as 10 against a diameter of 4; parallel lines closer than the diameter give NONE.
  const struct {
    const char* what;
    tag_t first, second;
    Vec3 centre;
    double radius;
    int status;
    Vec3 expected;
  } cases[] = {
      {"corner of two lines", along_x, along_y, {3, 3, 0}, 1.0, TOOL_POSITION_FOUND, {1, 1, 0}},
      {"the other corner", along_x, along_y, {-3, 3, 0}, 1.0, TOOL_POSITION_FOUND, {-1, 1, 0}},
      {"between parallel lines as wide as the tool", along_x, high, {2, 4, 0}, 5.0, TOOL_POSITION_FOUND, {2, 5, 0}},
      {"a line and a circle", along_x, circle, {0, 6, 0}, 3.5, TOOL_POSITION_FOUND, {0, 3.5, 0}},
      {"diameter 0 at the crossing", along_x, along_y, {1, 1, 0}, 0.0, TOOL_POSITION_FOUND, {0, 0, 0}},
      {"parallel lines too far apart", along_x, high, {2, 4, 0}, 2.0, TOOL_POSITION_TOO_SMALL, {}},
      {"a circle too far away", along_x, far_circle, {0, 5, 0}, 2.0, TOOL_POSITION_TOO_SMALL, {}},
      {"parallel lines too close", along_x, close, {2, 4, 0}, 2.0, TOOL_POSITION_NONE, {}},
      {"a curve seen end on", along_x, upright, {2, 4, 0}, 1.0, TOOL_POSITION_PERPENDICULAR, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double centre[3], point[3] = {-99, -99, -99};
    c.centre.to(centre);
    int status = 0;
    k0570(&c.first, &c.second, centre, &c.radius, kToolPositionsPlaneXY, point, &status);
    EXPECT_EQ(status, c.status);
    if (c.status != TOOL_POSITION_FOUND) {
      EXPECT_EQ(point[0], -99.0) << "untouched";
      continue;
    }
    EXPECT_NEAR(point[0], c.expected.x, 1e-9);
    EXPECT_NEAR(point[1], c.expected.y, 1e-9);
    EXPECT_NEAR(point[2], c.expected.z, 1e-9);
  }
}

TEST_F(ToolPositionsTest, AFeedRecordIsWrittenOnlyWhenTheFeedChanges) {
  makeWorkFile({"$$CLSF/DECIMALS,2,CLTYPE,0", "GOTO/0,0,0"});
  // scm505 keeps the last feed and unit here between calls, so the same two variables must go into
  // the whole sequence.
  double last_feed = TOOL_FEED_NONE;
  int last_unit = 0, written = -1;
  // The first step matches the starting state and writes nothing. Repeating 250 in unit 3 writes
  // nothing either, but 250 in unit 1 does: a changed unit is enough. Unit 3 gives MMPM, unit 1
  // IPM, and unit 0 a record without a unit word.
  const struct {
    double feed;
    int unit;
    int written;
  } steps[] = {{TOOL_FEED_NONE, 0, 0}, {250.0, 3, 1}, {250.0, 3, 0}, {250.0, 1, 1}, {100.0, 0, 1}};
  for (const auto& s : steps) {
    scm505(&unit, &descriptor, position, &s.feed, &s.unit, &last_feed, &last_unit, &written);
    EXPECT_EQ(written, s.written) << s.feed << " " << s.unit;
  }
  EXPECT_EQ(last_feed, 100.0);
  EXPECT_EQ(last_unit, 0);
  EXPECT_EQ(texts(), (std::vector<std::string>{"$$CLSF/DECIMALS,2,CLTYPE,0", "GOTO/0,0,0", "FEDRAT/250.00,MMPM",
                                               "FEDRAT/250.00,IPM", "FEDRAT/100.00"}));
}

TEST_F(ToolPositionsTest, TheToolInEffectIsTheLastToolPathsTool) {
  SETUP setup;
  // Tools are named in the records by text, so the lookup needs a current setup that holds
  // MILL_D8.
  SETUP_set_current_setup(&setup);
  PARAM* mill = setup.create_group(CAM_CLASS_CUTTER, "MILL_D8", setup.machine_root());
  mill->tool_type = CUTTER_TYPE_MILL;
  mill->set_length(CUTTER_ATT_DIAMETER, 8.0);
  mill->set_length(1001, 60.0);
  makeWorkFile({"TOOL PATH/A,TOOL,MILL_D8", "GOTO/0,0,0", "END-OF-PATH", "TOOL PATH/B", "GOTO/1,1,1",
                "TOOL PATH/C,TOOL,NO_SUCH_TOOL", "GOTO/2,2,2"});
  const auto records = host::work_area_records(unit);
  // A path's tool applies from its TOOL PATH record through its END-OF-PATH. Path B names no tool
  // and does not inherit the one from path A; path C names one that the setup lacks. Both give
  // ED_NONE.
  const struct {
    std::size_t record;
    int status;
    int type;
    double diameter;
  } cases[] = {{0, ED_OK, CUTTER_TYPE_MILL, 8.0},
               {2, ED_OK, CUTTER_TYPE_MILL, 8.0},
               {4, ED_NONE, 0, 0.0},
               {6, ED_NONE, 0, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    int type = -1, status = 99;
    double data[ED_TOOL_VALUES];
    ed262(&unit, &records[c.record].handle, &type, data, &status);
    // Unlike the tangent routines, ed262 writes its outputs on a miss too: the type and the values
    // checked here become 0.
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(data[0], c.diameter);
    EXPECT_EQ(data[2], c.status == ED_OK ? 60.0 : 0.0) << "the length third";
  }
  // The setup is a local object, so the current-setup pointer has to be cleared before the test
  // returns and destroys it.
  SETUP_set_current_setup(nullptr);
}

TEST_F(ToolPositionsTest, TheToolIsShownAlongItsAxis) {
  const double point[3] = {1, 2, 3}, axis[3] = {0, 0, 1};
  double data[15] = {10.0, 0.0, 40.0};
  const int type = CUTTER_TYPE_MILL, first = 1, second = 0, third = -1;
  tool_ftn_display_at_point_old(point, axis, &type, data, &first, &second, &third);
  // Cleared so that the second call has to choose a length itself: five times the diameter of 10
  // gives 50.
  data[2] = 0.0;
  tool_ftn_display_at_point_old(point, axis, &type, data, &first, &second, &third);
  std::vector<host::geom::TempDisplay> pipes;
  // Other kinds of temporary display are passed over, so the two pipes stand for the two calls in
  // order.
  for (const auto& d : host::geom::temp_displays()) {
    if (d.kind == host::geom::TempDisplay::Kind::Pipe) pipes.push_back(d);
  }
  ASSERT_EQ(pipes.size(), 2u);
  EXPECT_EQ(pipes[0].radius, 5.0);
  EXPECT_EQ(pipes[0].length, 40.0);
  EXPECT_EQ(pipes[0].points[0].z, 3.0);
  EXPECT_EQ(pipes[1].length, 50.0) << "no length: five diameters";
}

}  // namespace
