/*
 * Checks the older modules' display and coordinate routines against what the host records of them.
 * Each test calls routines that take their arguments by pointer, then reads the outcome back
 * through host::geom: object states, the list of temporary displays, or counts of display calls.
 * Those lists and counts build up within a test, so the order of the calls decides the expected
 * positions and totals. The last two tests work on numbers alone: orientation matrices, and points
 * and vectors mapped between absolute, work and machine coordinates.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/geom/display.hpp"
#include "host/legacy/displays.hpp"
#include "host_test.hpp"

namespace {

using host::geom::TempDisplay;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using Kind = host::geom::DisplayRecord::Kind;

class LegacyDisplaysTest : public host::testing::HostTest {
 protected:
  // Both objects are created as the fixture's members are initialised, after the HostTest base is
  // built and before the test body runs.
  tag_t point = host::geom::create_point({1, 2, 3}, "P1");
  tag_t line = host::geom::create_line({0, 0, 0}, {10, 0, 0}, "L1");
};

TEST_F(LegacyDisplaysTest, HighlightingBlankingAndShowing) {
  const tag_t none = NULL_TAG;
  gt311(&point);
  gt311(&line);
  gt311(&none);  // nothing
  EXPECT_TRUE(host::geom::is_highlighted(point));
  gt310(&point);
  EXPECT_FALSE(host::geom::is_highlighted(point));
  EXPECT_TRUE(host::geom::is_highlighted(line));
  // Takes no object: it ends the highlighting of whatever is still lit, here the line.
  gt319();
  EXPECT_FALSE(host::geom::is_highlighted(line));
  // Two, for the point and the line: the null tag was not recorded, and ending a highlight does
  // not lower the count.
  EXPECT_EQ(host::geom::display_count(Kind::Highlight), 2);

  const tag_t both[] = {point, line};
  const int two = 2, zero = 0, minus = -1;
  // The count comes first and must match the array, as the routine cannot know its size.
  gt315(&two, both);
  EXPECT_TRUE(host::geom::is_object_shown(point));
  EXPECT_TRUE(host::geom::is_object_shown(line));
  gt314(&line);
  EXPECT_FALSE(host::geom::is_object_shown(line));
  gt573e(&minus, &line, &zero, &two, &zero);
  EXPECT_TRUE(host::geom::is_object_shown(line));
}

TEST_F(LegacyDisplaysTest, TemporaryShapesAreDrawnAsAsked) {
  // Named constants are needed because the routines take addresses. Colour -1 is recorded as 0,
  // while 181 is kept; view -1 becomes all views, and both 0 and 1 become the work view.
  const int default_color = -1, red = 181, kind = 4, all_views = -1, work_view = 0, font = 7, width = 1, view_one = 1;
  const double at[3] = {1, 2, 3};
  gt502(&default_color, at, &kind, &all_views);
  gt502(&red, at, &kind, &work_view);
  const double segment[6] = {0, 0, 0, 4, 0, 0};
  gt503(&default_color, segment, &font, &width, &view_one);
  const char* label = " Fr=Gh  ";
  const int six = 6, negative = -2, long_length = 40;
  const double size = 0.1;
  // The length counts from the start, leading blank included: six characters of " Fr=Gh  " give "
  // Fr=Gh".
  gt523(&default_color, at, label, &six, &size);
  // A negative length gives an empty text, yet the display is still recorded and takes its place
  // in the list.
  gt523(&default_color, at, label, &negative, &size);
  gt523(&default_color, at, " Eng", &long_length, &size);  // stops at the end of the text
  const double normal_xy[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  gt546(&default_color, at, normal_xy);

  const host::geom::TempDisplayList shown = host::geom::temp_displays();
  // Seven displays, one for each call above and in the same order; the test stops here on another
  // count, since the indexes below would run past the end.
  ASSERT_EQ(shown.size(), 7u);
  struct Expected {
    TempDisplay::Kind kind;
    int view;
    int color;
  };
  const std::vector<Expected> expected = {
      {TempDisplay::Kind::Markers, DSS_TEMP_VIEW_ALL, 0},    {TempDisplay::Kind::Markers, DSS_TEMP_VIEW_WORK, 181},
      {TempDisplay::Kind::Line, DSS_TEMP_VIEW_WORK, 0},      {TempDisplay::Kind::Text, DSS_TEMP_VIEW_WORK, 0},
      {TempDisplay::Kind::Text, DSS_TEMP_VIEW_WORK, 0},      {TempDisplay::Kind::Text, DSS_TEMP_VIEW_WORK, 0},
      {TempDisplay::Kind::ClipPlanes, DSS_TEMP_VIEW_WORK, 0}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].kind, expected[i].kind);
    EXPECT_EQ(shown[i].view, expected[i].view);
    EXPECT_EQ(shown[i].color, expected[i].color);
  }
  EXPECT_EQ(shown[0].style, 4);
  EXPECT_EQ(shown[0].points[0].z, 3.0);
  EXPECT_EQ(shown[2].points[1].x, 4.0);
  EXPECT_EQ(shown[2].font, 7);
  EXPECT_EQ(shown[3].text, " Fr=Gh");
  EXPECT_EQ(shown[3].scale, 0.1);
  EXPECT_EQ(shown[4].text, "");
  EXPECT_EQ(shown[5].text, " Eng");
  // The plane: a closed square about the point, in its x-y plane.
  ASSERT_EQ(shown[6].points.size(), 5u);
  // The normal is z and the point lies at z = 3, so each corner keeps that height.
  for (const auto& corner : shown[6].points) EXPECT_EQ(corner.z, 3.0);
  // Five points make four sides, the last repeating the first; the next check rules out a square
  // shrunk to a point.
  EXPECT_EQ(shown[6].points.front().x, shown[6].points.back().x);
  EXPECT_NE(shown[6].points[0].x, shown[6].points[1].x);

  const double vector[3] = {0, 0, 1};
  b601(at, vector);
  EXPECT_EQ(host::geom::display_count(Kind::Vector), 1);
  const int any = -1, redraw = 1;
  // View -1 clears the temporary displays of all views, including the one drawn in all views and
  // those in the work view.
  gt331(&any);
  EXPECT_TRUE(host::geom::temp_displays().empty());
  gt502(&default_color, at, &kind, &all_views);
  // Taken just before the call, so the check measures what gt554 adds: it clears the temporary
  // displays and refreshes once.
  const int refreshes = host::geom::display_count(Kind::Refresh);
  gt554(&redraw);
  EXPECT_TRUE(host::geom::temp_displays().empty());
  EXPECT_EQ(host::geom::display_count(Kind::Refresh), refreshes + 1);
}

TEST_F(LegacyDisplaysTest, AnOrientationTakesTheOlderModulesFormColumnByColumn) {
  // x along YC, y along -XC, z along ZC: a quarter turn about ZC.
  const double axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  double legacy[9] = {};
  // Rows become columns: the entry at row 0, column 1 moves to row 1, column 0, so {0, 1, 0, -1,
  // ...} turns into {0, -1, 0, 1, ...}.
  h110(axes, legacy);
  const double expected[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(legacy[i], expected[i]) << i;
  // In place, and back again.
  double same[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Input and output may be the same array, so no entry may be overwritten before it has been
  // read. Nine different values show every move, and a second call restores them.
  h110(same, same);
  const double turned[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(same[i], turned[i]) << i;
  h110(same, same);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(same[i], i + 1.0) << i;
}

TEST_F(LegacyDisplaysTest, CoordinatesMapBetweenAbsoluteWorkAndMachine) {
  host::geom::Wcs turned;
  turned.origin = {10, 0, 0};
  turned.axes = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};  // a quarter about z
  host::geom::set_work_wcs(turned);
  const double absolute[3] = {10, 5, 1};
  double out[3], back[3];
  mappaw(absolute, out);
  // A point first loses the origin: (10, 5, 1) less (10, 0, 0) is (0, 5, 1). Its products with the
  // three axes are then 5, 0 and 1.
  EXPECT_THAT(out, ElementsAre(5, 0, 1));
  mapvaw(absolute, out);
  // A vector has no place, so the origin is left out: (10, 5, 1) on the same axes gives 5, -10 and
  // 1.
  EXPECT_THAT(out, ElementsAre(5, -10, 1));

  // Machine coordinates are the absolute ones until the host sets a frame.
  mappam(absolute, out);
  EXPECT_THAT(out, ElementsAre(10, 5, 1));
  host::geom::Wcs machine;
  machine.origin = {0, 0, 100};
  machine.axes = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};  // machine z along absolute -y
  host::set_legacy_machine_frame(machine);
  mappam(absolute, out);
  // Less the origin this is (10, 5, -99); along the machine axes that makes 10, -99 and -5.
  EXPECT_THAT(out, ElementsAre(10, -99, -5));
  mappma(out, back);
  // The way back should give the first point again, compared with a small tolerance for rounding.
  EXPECT_THAT(back, ElementsAre(DoubleNear(10, 1e-12), DoubleNear(5, 1e-12), DoubleNear(1, 1e-12)));
  const double machine_z[3] = {0, 0, 1};
  mapvma(machine_z, out);
  // Machine z is absolute -y; the origin at z = 100 must not show in a mapped vector.
  EXPECT_THAT(out, ElementsAre(0, -1, 0));
}

}  // namespace
