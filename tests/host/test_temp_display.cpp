// Temporary display (labels and shapes), highlight lists, override colours,
// the attention and secondary selection colours, and the vector and entity
// queries the highlighting of objects relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <numbers>
#include <string>
#include <vector>

#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host_test.hpp"

namespace {

using host::geom::TempDisplay;
using host::geom::Vec3;
using TempKind = TempDisplay::Kind;

using TempDisplayTest = host::testing::HostTest;

const DSS_TEMP_view_spec_s kWork{DSS_TEMP_VIEW_WORK};
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

void expect_near(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-12);
  EXPECT_NEAR(a.y, b.y, 1e-12);
  EXPECT_NEAR(a.z, b.z, 1e-12);
}

// One object's display: a label taken, protected, drawn under, unprotected, ended.
int draw_labelled_marker(const double point[3]) {
  const int label = DSS_TEMP_new_label();
  DSS_TEMP_protect_label(label);
  DSS_TEMP_display_markers(4, 1, point);
  DSS_TEMP_unprotect_label(label);
  DSS_TEMP_end_label();
  return label;
}

TEST_F(TempDisplayTest, ShapesBelongToTheLabelOpenWhenDrawnAndGoWithIt) {
  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  const int first = draw_labelled_marker(a);
  const int second = draw_labelled_marker(b);
  EXPECT_NE(first, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(host::geom::open_temp_label(), 0);
  DSS_TEMP_display_markers(3, 1, a);  // drawn without a label
  ASSERT_EQ(host::geom::temp_displays().size(), 3u);
  ASSERT_EQ(host::geom::temp_displays_of_label(first).size(), 1u);
  expect_near(host::geom::temp_displays_of_label(first)[0].points.at(0), {1, 2, 3});
  EXPECT_EQ(host::geom::temp_displays_of_label(0).size(), 1u);

  DSS_TEMP_delete_by_label(kWork, first, false);
  EXPECT_TRUE(host::geom::temp_displays_of_label(first).empty());
  EXPECT_EQ(host::geom::temp_displays_of_label(second).size(), 1u) << "other labels stay";
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), 0);
  DSS_TEMP_delete_by_label(kWork, first, true);  // deleted already: nothing happens, no redraw
  DSS_TEMP_delete_by_label(kWork, 0, true);      // no label
  EXPECT_EQ(host::geom::temp_displays().size(), 2u);
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), 0);
  DSS_TEMP_delete_by_label(kWork, second, true);
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), 1);
  EXPECT_EQ(host::geom::temp_displays().size(), 1u);
}

TEST_F(TempDisplayTest, EraseKeepsOnlyProtectedLabels) {
  const double p[3] = {0, 0, 0};
  const int kept = DSS_TEMP_new_label();
  DSS_TEMP_protect_label(kept);
  DSS_TEMP_display_markers(4, 1, p);
  DSS_TEMP_end_label();
  const int lost = draw_labelled_marker(p);
  DSS_TEMP_display_markers(4, 1, p);
  EXPECT_TRUE(host::geom::is_temp_label_protected(kept));
  EXPECT_FALSE(host::geom::is_temp_label_protected(lost));
  DSS_TEMP_erase_temp_display();
  ASSERT_EQ(host::geom::temp_displays().size(), 1u);
  EXPECT_EQ(host::geom::temp_displays()[0].label, kept);
  // Deleting by label takes protected shapes too.
  DSS_TEMP_delete_by_label(kWork, kept, false);
  EXPECT_TRUE(host::geom::temp_displays().empty());
  EXPECT_FALSE(host::geom::is_temp_label_protected(kept));
}

TEST_F(TempDisplayTest, MisusedLabelsAndViewsAreUsageErrors) {
  const double p[3] = {0, 0, 0};
  EXPECT_THROW(DSS_TEMP_end_label(), host::Error) << "no label open";
  EXPECT_THROW(DSS_TEMP_protect_label(7), host::Error) << "never taken";
  const int label = DSS_TEMP_new_label();
  EXPECT_THROW(DSS_TEMP_new_label(), host::Error) << "the open label is not ended";
  EXPECT_EQ(host::geom::open_temp_label(), label);
  DSS_TEMP_end_label();
  EXPECT_THROW(DSS_TEMP_get_view_spec_from_opt(5), host::Error);
  EXPECT_THROW(DSS_TEMP_display_arc({2}, 0, p, kIdentity, 1, 0, 1), host::Error);
  EXPECT_THROW(DSS_TEMP_display_markers(4, 2, nullptr), host::Error);
  EXPECT_TRUE(host::geom::temp_displays().empty()) << "refused calls draw nothing";
  EXPECT_EQ(DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_VIEW_ALL).option, DSS_TEMP_VIEW_ALL);
  EXPECT_EQ(DSS_TEMP_ask_current_view_option(), DSS_TEMP_VIEW_WORK);
  host::geom::set_temp_view_option(DSS_TEMP_VIEW_ALL);
  EXPECT_EQ(DSS_TEMP_ask_current_view_option(), DSS_TEMP_VIEW_ALL);
}

TEST_F(TempDisplayTest, APredefinedLabelIsNeverTakenAsANewOne) {
  const double square[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_THROW(DSS_TEMP_set_predefined_label(0), host::Error);
  DSS_TEMP_set_predefined_label(2);
  EXPECT_EQ(host::geom::open_temp_label(), 2);
  EXPECT_THROW(DSS_TEMP_set_predefined_label(3), host::Error) << "label 2 is still open";
  DSS_TEMP_set_overlay(true);
  DSS_TEMP_display_polyline({DSS_TEMP_VIEW_WORK, 6, 2, 0}, 5, square);
  DSS_TEMP_set_overlay(false);
  DSS_TEMP_end_label();
  const auto shapes = host::geom::temp_displays_of_label(2);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].kind, TempKind::Polyline);
  EXPECT_EQ(shapes[0].points.size(), 5u);
  EXPECT_TRUE(shapes[0].overlay);
  EXPECT_EQ(shapes[0].font, 2);
  // New labels go round the predefined one.
  const int first = DSS_TEMP_new_label();
  DSS_TEMP_end_label();
  const int second = DSS_TEMP_new_label();
  DSS_TEMP_end_label();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 3);
  EXPECT_THROW(DSS_TEMP_display_polyline({}, 2, nullptr), host::Error);
}

TEST_F(TempDisplayTest, EachShapeRecordsWhatWasDrawn) {
  const double centre[3] = {10, 20, 30};
  const double frame[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  DSS_TEMP_display_arc(kWork, 6, centre, frame, 2.5, 0.0, 2 * std::numbers::pi);

  const double start[3] = {1, 1, 1}, along[3] = {0, 0, 4};
  DSS_TEMP_display_linear_pipe({DSS_TEMP_VIEW_ALL}, 3, 181, start, along, 50.0, 0.1, 0.2);

  const double heads[6] = {0, 0, 0, 1, 1, 1}, directions[6] = {1, 0, 0, 0, 1, 0};
  DSS_TEMP_display_coneheads({DSS_TEMP_VIEW_WORK, 12, 1, 0}, 0.6, 1.0, 0.05, 3, 2, heads, directions);

  DSS_TEMP_clip_plane_s plane;
  plane.outline = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
  plane.filled = true;
  plane.transparency = 50;
  plane.outline_style = 1;
  DSS_TEMP_display_clip_planes({DSS_TEMP_VIEW_WORK, 7, 1, 0}, &plane, 1);

  const char* const labels[3] = {"X-PCS", "Y-PCS", "Z-PCS"};
  DSS_TEMP_display_coordinate_system(centre, frame, 1.0, labels);

  const auto& shown = host::geom::temp_displays();
  ASSERT_EQ(shown.size(), 5u);

  const TempDisplay& arc = shown[0];
  EXPECT_EQ(arc.kind, TempKind::Arc);
  EXPECT_EQ(arc.view, DSS_TEMP_VIEW_WORK);
  EXPECT_EQ(arc.color, 6);
  expect_near(arc.points.at(0), {10, 20, 30});
  expect_near(arc.frame.x, {0, 1, 0});
  expect_near(arc.frame.z, {1, 0, 0});
  EXPECT_DOUBLE_EQ(arc.radius, 2.5);
  EXPECT_DOUBLE_EQ(arc.end_angle - arc.start_angle, 2 * std::numbers::pi);

  const TempDisplay& pipe = shown[1];
  EXPECT_EQ(pipe.kind, TempKind::Pipe);
  EXPECT_EQ(pipe.view, DSS_TEMP_VIEW_ALL);
  EXPECT_EQ(pipe.style, 3);
  EXPECT_EQ(pipe.color, 181);
  expect_near(pipe.directions.at(0), {0, 0, 1});  // made unit
  EXPECT_DOUBLE_EQ(pipe.length, 50.0);
  EXPECT_DOUBLE_EQ(pipe.radius, 0.1);
  EXPECT_DOUBLE_EQ(pipe.end_radius, 0.2);

  const TempDisplay& cones = shown[2];
  EXPECT_EQ(cones.kind, TempKind::ConeHeads);
  EXPECT_EQ(cones.color, 12);
  EXPECT_EQ(cones.style, 3);
  EXPECT_EQ(cones.sizes, (std::array<double, 3>{0.6, 1.0, 0.05}));
  ASSERT_EQ(cones.points.size(), 2u);
  expect_near(cones.points[1], {1, 1, 1});
  expect_near(cones.directions[1], {0, 1, 0});

  const TempDisplay& clip = shown[3];
  EXPECT_EQ(clip.kind, TempKind::ClipPlanes);
  ASSERT_EQ(clip.points.size(), 5u);
  expect_near(clip.points[2], {1, 1, 0});
  expect_near(clip.points[4], clip.points[0]);
  EXPECT_TRUE(clip.plane_filled);
  EXPECT_DOUBLE_EQ(clip.plane_transparency, 50);
  EXPECT_EQ(clip.plane_outline, 1);

  const TempDisplay& csys = shown[4];
  EXPECT_EQ(csys.kind, TempKind::CoordinateSystem);
  EXPECT_DOUBLE_EQ(csys.scale, 1.0);
  expect_near(csys.frame.y, {0, 0, 1});
  EXPECT_EQ(csys.axis_labels, (std::array<std::string, 3>{"X-PCS", "Y-PCS", "Z-PCS"}));

  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Temporary), 5);
}

// Lines, polylines and markers (attributes and points, nothing else) are
// kept in a compact record; the rest (a tool's outline) keep their whole
// record. Each reads back whole, with every attribute it was drawn with, and
// the screen's operations (erase by number, markers erased at a point) work
// on both kinds.
TEST_F(TempDisplayTest, ShortShapesAreKeptCompactAndReadBackWhole) {
  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {7, 8, 9};
  const double two[6] = {1, 2, 3, 4, 5, 6}, three[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const DSS_TEMP_attrib_s attrib{DSS_TEMP_VIEW_ALL, 181, 2, 3};
  const int label = DSS_TEMP_new_label();
  DSS_TEMP_enable_show_through();
  DSS_TEMP_set_overlay(true);
  DSS_TEMP_display_line(attrib, a, b);
  DSS_TEMP_display_polyline(attrib, 2, two);
  DSS_TEMP_display_markers(5, 1, c, attrib);
  DSS_TEMP_display_polyline(attrib, 3, three);
  TempDisplay::ToolSeen tool;
  tool.name = "T1";
  tool.radius = 5;
  host::geom::display_tool_outline(attrib, 2, two, tool);
  DSS_TEMP_set_overlay(false);
  DSS_TEMP_disable_show_through();
  DSS_TEMP_end_label();

  struct Case {
    TempKind kind;
    int style;
    std::vector<Vec3> points;
    std::string tool;
  };
  const Case cases[] = {
      {TempKind::Line, 0, {{1, 2, 3}, {4, 5, 6}}, ""},
      {TempKind::Polyline, 0, {{1, 2, 3}, {4, 5, 6}}, ""},
      {TempKind::Markers, 5, {{7, 8, 9}}, ""},
      {TempKind::Polyline, 0, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, ""},
      {TempKind::Polyline, 0, {{1, 2, 3}, {4, 5, 6}}, "T1"},
  };
  const host::geom::TempDisplayList shown = host::geom::temp_displays();
  ASSERT_EQ(shown.size(), std::size(cases));
  std::uint64_t id = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const TempDisplay t = shown.at(i);
    EXPECT_EQ(t.kind, cases[i].kind);
    EXPECT_EQ(t.style, cases[i].style);
    EXPECT_EQ(t.label, label);
    EXPECT_EQ(t.view, DSS_TEMP_VIEW_ALL);
    EXPECT_EQ(t.color, 181);
    EXPECT_EQ(t.font, 2);
    EXPECT_EQ(t.width, 3);
    EXPECT_TRUE(t.show_through);
    EXPECT_TRUE(t.overlay);
    ASSERT_EQ(t.points.size(), cases[i].points.size());
    for (std::size_t k = 0; k < t.points.size(); ++k) expect_near(t.points[k], cases[i].points[k]);
    EXPECT_EQ(t.tool.name, cases[i].tool);
    EXPECT_GT(t.id, id) << "numbered in drawing order";
    id = t.id;
  }
  EXPECT_DOUBLE_EQ(shown.back().tool.radius, 5.0);
  EXPECT_THROW(shown.at(std::size(cases)), std::out_of_range);
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const TempDisplay& t) { return t.kind == TempKind::Polyline; }),
            3);

  // The compact marker goes when erased at its point; a compact line and a
  // whole polyline go by number; the list read before shows the screen now.
  EXPECT_EQ(DSS_TEMP_erase_markers_at(5, c), 1);
  EXPECT_TRUE(host::geom::erase_temp_display(shown[0].id));
  EXPECT_TRUE(host::geom::erase_temp_display(shown[1].id));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown.front().points.size(), 2u);
  EXPECT_EQ(shown.back().tool.name, "T1");
  EXPECT_EQ(host::geom::temp_displays_of_label(label).size(), 2u);
}

// Texts of every length read back whole (point, size, characters and
// attributes): short ones are kept in the compact record, longer ones in
// their whole record. They keep what they hold when the shapes before them
// go and they move down, and when one of them is erased by number; a text
// in an unknown view is refused and draws nothing.
TEST_F(TempDisplayTest, TextsOfAnyLengthReadBackWholeThroughDeletesAndErasures) {
  const DSS_TEMP_attrib_s attrib{DSS_TEMP_VIEW_ALL, 181, 2, 3};
  struct Case {
    std::string text;
    double size;
    Vec3 at;
  };
  const Case cases[] = {
      {"", 0.5, {1, 2, 3}},
      {"*", 0.125, {4, 5, 6}},
      {"&*", 2.0, {-1, 0, 7}},
      {std::string("a\0b", 3), 1.5, {0, 0, 0}},
      {std::string(15, 'x'), 1.0, {8, 9, 10}},
      {std::string(16, 'y'), 3.0, {11, 12, 13}},
      {"a note much longer than any mark", 0.25, {-4, -5, -6}},
  };
  const double p[3] = {0, 0, 0}, q[3] = {1, 1, 1};
  const int before = DSS_TEMP_new_label();
  for (int i = 0; i < 600; ++i) DSS_TEMP_display_line(attrib, p, q);  // more than a block of shapes
  DSS_TEMP_end_label();
  const int label = DSS_TEMP_new_label();
  DSS_TEMP_enable_show_through();
  DSS_TEMP_set_overlay(true);
  for (const Case& c : cases) {
    double at[3];
    c.at.to(at);
    DSS_TEMP_display_text(attrib, at, c.text, c.size);
  }
  DSS_TEMP_set_overlay(false);
  DSS_TEMP_disable_show_through();
  DSS_TEMP_end_label();
  EXPECT_THROW(DSS_TEMP_display_text({5, 1, 0, 0}, p, "*", 1.0), host::Error);

  auto expect_texts = [&](std::size_t first) {
    const std::vector<TempDisplay> shown = host::geom::temp_displays_of_label(label);
    ASSERT_EQ(shown.size(), std::size(cases) - first);
    for (std::size_t i = first; i < std::size(cases); ++i) {
      SCOPED_TRACE(i);
      const TempDisplay& t = shown[i - first];
      EXPECT_EQ(t.kind, TempKind::Text);
      EXPECT_EQ(t.text, cases[i].text);
      EXPECT_EQ(t.scale, cases[i].size);
      ASSERT_EQ(t.points.size(), 1u);
      expect_near(t.points[0], cases[i].at);
      EXPECT_EQ(t.view, DSS_TEMP_VIEW_ALL);
      EXPECT_EQ(t.color, 181);
      EXPECT_EQ(t.font, 2);
      EXPECT_EQ(t.width, 3);
      EXPECT_EQ(t.style, 0);
      EXPECT_TRUE(t.show_through);
      EXPECT_TRUE(t.overlay);
      EXPECT_EQ(t.radius, 0.0);
      EXPECT_TRUE(t.axis_labels[0].empty());
    }
  };
  expect_texts(0);
  DSS_TEMP_delete_by_label(kWork, before, false);
  EXPECT_EQ(host::geom::temp_displays().size(), std::size(cases));
  expect_texts(0);
  EXPECT_TRUE(host::geom::erase_temp_display(host::geom::temp_displays().at(0).id));
  expect_texts(1);
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Temporary),
            static_cast<int>(600 + std::size(cases)));
}

// Compact shapes of more than two points keep them in one array of the
// screen's. A screen redrawn round after round (the shapes of a label
// deleted and drawn again) gives back what deleted shapes held, and the
// shapes that stay keep their own points through it; markers erased at a
// point out of a long row keep the others, down to one.
TEST_F(TempDisplayTest, LongShapesKeepTheirPointsWhileOthersAreRedrawnAndErased) {
  const DSS_TEMP_attrib_s attrib{DSS_TEMP_VIEW_WORK, 6, 1, 0};
  const double outline[12] = {0, 0, 1, 10, 0, 1, 10, 10, 1, 0, 10, 1};
  const double row[9] = {1, 1, 0, 2, 2, 0, 3, 3, 0};
  auto draw_squares = [&attrib](int label_count, double z) {
    const int label = DSS_TEMP_new_label();
    for (int level = 0; level < label_count; ++level) {
      const double square[15] = {0, 0, z + level, 5, 0, z + level, 5, 5, z + level, 0, 5, z + level, 0, 0, z + level};
      DSS_TEMP_display_polyline(attrib, 5, square);
    }
    DSS_TEMP_end_label();
    return label;
  };
  // Shapes drawn before the kept ones and deleted after them: the kept
  // shapes' points move down to where these were.
  const int before = draw_squares(1000, -5000.0);
  const int kept = DSS_TEMP_new_label();
  DSS_TEMP_protect_label(kept);
  DSS_TEMP_display_polyline(attrib, 4, outline);
  DSS_TEMP_display_markers(7, 3, row, attrib);
  DSS_TEMP_end_label();
  DSS_TEMP_delete_by_label(kWork, before, false);

  auto expect_points = [](const TempDisplay& shape, const double* xyz, std::size_t count) {
    ASSERT_EQ(shape.points.size(), count);
    for (std::size_t k = 0; k < count; ++k) expect_near(shape.points[k], Vec3::from(xyz + 3 * k));
  };
  constexpr int kRounds = 12, kLevels = 1100;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const int label = draw_squares(kLevels, round * 1000.0);
    const std::vector<TempDisplay> levels = host::geom::temp_displays_of_label(label);
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevels));
    for (int level = 0; level < kLevels; level += kLevels - 1) {
      ASSERT_EQ(levels[level].points.size(), 5u);
      EXPECT_EQ(levels[level].points[2].z, round * 1000.0 + level);
      EXPECT_EQ(levels[level].points[2].x, 5.0);
    }
    DSS_TEMP_delete_by_label(kWork, label, false);
    const host::geom::TempDisplayList shown = host::geom::temp_displays();
    ASSERT_EQ(shown.size(), 2u);
    expect_points(shown.at(0), outline, 4);
    expect_points(shown.at(1), row, 3);
  }

  // Out of the row of three: the middle marker, then the first.
  EXPECT_EQ(DSS_TEMP_erase_markers_at(7, row + 3), 1);
  const double two_left[6] = {1, 1, 0, 3, 3, 0};
  expect_points(host::geom::temp_displays().at(1), two_left, 2);
  EXPECT_EQ(DSS_TEMP_erase_markers_at(7, row), 1);
  expect_points(host::geom::temp_displays().at(1), row + 6, 1);
  expect_points(host::geom::temp_displays().at(0), outline, 4);
  DSS_TEMP_unprotect_label(kept);
  DSS_TEMP_erase_temp_display();
  EXPECT_EQ(host::geom::temp_displays().size(), 0u);
}

// A screen of thousands of lines (a mark drawn for each edge of a sheet),
// their labels interleaved: a label deleted out of the middle, single
// shapes erased by number, and the whole screen erased and drawn again each
// leave the other shapes in drawing order with their own points.
TEST_F(TempDisplayTest, ThousandsOfShapesKeepTheirOrderThroughDeletesErasesAndRedraws) {
  const DSS_TEMP_attrib_s attrib{DSS_TEMP_VIEW_WORK, 6, 1, 0};
  constexpr int kLines = 3000;
  auto draw_lines = [&attrib](int count, double z) {
    std::array<int, 3> labels{};
    for (int& label : labels) label = DSS_TEMP_new_group_label();
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < count; ++i) {
      DSS_TEMP_open_group_label(labels[static_cast<std::size_t>(i % 3)]);
      ids.push_back(host::geom::next_temp_display_id());
      const double from[3] = {double(i), 0, z}, to[3] = {double(i), 1, z};
      DSS_TEMP_display_line(attrib, from, to);
      DSS_TEMP_end_label();
    }
    return std::pair{labels, ids};
  };
  // The x of each line left on the screen, in drawing order.
  auto shown_xs = [] {
    std::vector<int> xs;
    for (const TempDisplay& shape : host::geom::temp_displays()) {
      EXPECT_EQ(shape.points.size(), 2u);
      if (shape.points.size() == 2) {
        EXPECT_EQ(shape.points[0].x, shape.points[1].x);
      }
      xs.push_back(static_cast<int>(shape.points.at(0).x));
    }
    return xs;
  };

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const auto [labels, ids] = draw_lines(kLines, round);
    ASSERT_EQ(host::geom::temp_displays().size(), static_cast<std::size_t>(kLines));
    DSS_TEMP_delete_by_group_label(kWork, labels[1]);
    std::vector<int> expected;
    for (int i = 0; i < kLines; ++i)
      if (i % 3 != 1) expected.push_back(i);
    EXPECT_EQ(shown_xs(), expected);

    // Erased by number: the first, one past a thousand, the last; a shape
    // already deleted with its label, and one never drawn, are not found.
    for (const int i : {0, 1002, kLines - 1}) {
      EXPECT_TRUE(host::geom::erase_temp_display(ids[static_cast<std::size_t>(i)])) << i;
      std::erase(expected, i);
    }
    EXPECT_FALSE(host::geom::erase_temp_display(ids[1]));
    EXPECT_FALSE(host::geom::erase_temp_display(host::geom::next_temp_display_id()));
    EXPECT_EQ(shown_xs(), expected);
    const std::vector<TempDisplay> first = host::geom::temp_displays_of_label(labels[0]);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kLines / 3 - 2));
    EXPECT_EQ(first.front().points[0].x, 3.0);
    EXPECT_EQ(first.back().points[0].z, double(round));

    DSS_TEMP_erase_temp_display();
    EXPECT_EQ(host::geom::temp_displays().size(), 0u);
  }
  // A few shapes after thousands: only they are shown.
  draw_lines(4, 9.0);
  EXPECT_EQ(shown_xs(), (std::vector<int>{0, 1, 2, 3}));
}

// The display log keeps its newest 65,536 records in order, however often it
// is read while a long replay wraps round it.
TEST_F(TempDisplayTest, TheDisplayLogKeepsTheNewestRecordsInOrderWhenReadWhileItWraps) {
  constexpr int kFirst = 70000, kMore = 1000;
  const double origin[3] = {0, 0, 0};
  host::geom::clear_display_log();
  auto motions = [&](int from, int count) {
    for (int i = from; i < from + count; ++i) {
      const double end[3] = {double(i), 0, 0};
      DISP_replay_motion(NULL_TAG, end);
    }
  };
  motions(0, kFirst);
  const auto& log = host::geom::display_log();
  ASSERT_EQ(log.size(), std::size_t{1} << 16);
  EXPECT_EQ(log.front().point.x, kFirst - 65536.0);
  EXPECT_EQ(log.back().point.x, kFirst - 1.0);
  motions(kFirst, kMore);
  const auto& again = host::geom::display_log();
  ASSERT_EQ(again.size(), std::size_t{1} << 16);
  EXPECT_EQ(again.front().point.x, kFirst + kMore - 65536.0);
  EXPECT_EQ(again.back().point.x, kFirst + kMore - 1.0);
  for (std::size_t i = 1; i < again.size(); ++i)
    ASSERT_EQ(again[i].point.x, again[i - 1].point.x + 1) << "in order at " << i;
  EXPECT_EQ(host::geom::display_log_records(), std::size_t{kFirst + kMore});
  DISP_temp_marker(origin);
  EXPECT_EQ(host::geom::display_log().back().kind, host::geom::DisplayRecord::Kind::Marker);
}

TEST_F(TempDisplayTest, HighlightListsSkipNullTagsAndKeepTheirContext) {
  const tag_t edge = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  const tag_t face = host::geom::create_point({0, 0, 0});
  const tag_t list[3] = {edge, NULL_TAG, face};
  DSS_HILT_highlight_list(3, list, true, 2);
  EXPECT_TRUE(host::geom::is_highlighted(edge));
  EXPECT_TRUE(host::geom::is_highlighted(face));
  EXPECT_FALSE(host::geom::is_highlighted(NULL_TAG));
  EXPECT_EQ(host::geom::highlight_context(edge), 2);
  DSS_HILT_highlight_list(1, list, false, 2);
  EXPECT_FALSE(host::geom::is_highlighted(edge));
  EXPECT_EQ(host::geom::highlight_context(edge), 0);
  EXPECT_TRUE(host::geom::is_highlighted(face)) << "only the listed objects are cleared";
  DSS_HILT_highlight_list(0, nullptr, true, 2);  // an empty list
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Highlight), 2);
}

// Each lit object keeps the context it was lit in until it is unlit, whatever
// its tag: tags the session made, tags far beyond them, and the largest.
TEST_F(TempDisplayTest, HighlightContextsAreKeptForAnyTagUntilUnlit) {
  const tag_t made = host::geom::create_point({0, 0, 0});
  const tag_t tags[] = {made, made + 1, tag_t{1} << 19, (tag_t{1} << 20) - 1, tag_t{1} << 20, (tag_t{1} << 20) + 7,
                        0xFFFFFFF0u, 0xFFFFFFFFu};
  for (std::size_t i = 0; i < std::size(tags); ++i) {
    EXPECT_EQ(host::geom::highlight_context(tags[i]), 0) << i;
    DSS_HILT_highlight_list(1, &tags[i], true, static_cast<int>(i) + 3);
  }
  for (std::size_t i = 0; i < std::size(tags); ++i) EXPECT_EQ(host::geom::highlight_context(tags[i]), static_cast<int>(i) + 3) << i;
  DSS_HILT_highlight_list(1, &tags[1], true, 9);  // lit again in another context
  EXPECT_EQ(host::geom::highlight_context(tags[1]), 9);
  for (std::size_t i = 0; i < std::size(tags); i += 2) DSS_HILT_highlight_list(1, &tags[i], false, 0);
  for (std::size_t i = 0; i < std::size(tags); ++i)
    EXPECT_EQ(host::geom::highlight_context(tags[i]), i % 2 ? (i == 1 ? 9 : static_cast<int>(i) + 3) : 0) << i;
  EXPECT_EQ(host::geom::highlight_context(tag_t{3} << 20), 0) << "never lit";
}

TEST_F(TempDisplayTest, OverrideColoursAreSetRemovedAndRefusedOutsideThePalette) {
  const tag_t a = host::geom::create_point({0, 0, 0});
  const tag_t b = host::geom::create_point({1, 0, 0});
  const tag_t both[2] = {a, b};
  EXPECT_EQ(DSS_OCL_set_override_color(2, both, 199), 0);
  EXPECT_EQ(host::geom::override_color(a), 199);
  EXPECT_EQ(host::geom::override_color(b), 199);
  EXPECT_EQ(DSS_OCL_set_override_color(2, both, 217), 1);
  EXPECT_EQ(DSS_OCL_set_override_color(2, both, -4), 1);
  EXPECT_EQ(host::geom::override_color(a), 199) << "a refused colour changes nothing";
  EXPECT_EQ(DSS_OCL_set_override_color(1, both, 0), 0);
  EXPECT_EQ(host::geom::override_color(a), 0);
  EXPECT_EQ(host::geom::override_color(b), 199);
}

// Each recoloured object keeps its colour until it is set again or removed,
// whatever its tag: tags the session made, tags far beyond them, and the
// largest.
TEST_F(TempDisplayTest, OverrideColoursAreKeptForAnyTagUntilRemoved) {
  const tag_t made = host::geom::create_point({0, 0, 0});
  const tag_t tags[] = {made, made + 1, tag_t{1} << 19, (tag_t{1} << 20) - 1, tag_t{1} << 20, (tag_t{1} << 20) + 7,
                        0xFFFFFFF0u, 0xFFFFFFFFu};
  const int colours[] = {1, 2, 3, 4, 5, 6, 7, 199};
  for (std::size_t i = 0; i < std::size(tags); ++i) {
    EXPECT_EQ(host::geom::override_color(tags[i]), 0) << i;
    EXPECT_EQ(DSS_OCL_set_override_color(1, &tags[i], colours[i]), 0) << i;
  }
  for (std::size_t i = 0; i < std::size(tags); ++i) EXPECT_EQ(host::geom::override_color(tags[i]), colours[i]) << i;
  EXPECT_EQ(DSS_OCL_set_override_color(1, &tags[4], 9), 0);  // recoloured
  EXPECT_EQ(host::geom::override_color(tags[4]), 9);
  for (std::size_t i = 1; i < std::size(tags); i += 2) EXPECT_EQ(DSS_OCL_set_override_color(1, &tags[i], 0), 0);
  for (std::size_t i = 0; i < std::size(tags); ++i)
    EXPECT_EQ(host::geom::override_color(tags[i]), i % 2 ? 0 : (i == 4 ? 9 : colours[i])) << i;
  EXPECT_EQ(host::geom::override_color(tag_t{3} << 20), 0) << "never recoloured";
}

TEST_F(TempDisplayTest, ColoursTheHostPointsThingsOutIn) {
  int rgb[3];
  ASSERT_TRUE(COLOR_ask_rgb(DISPLAY_ask_attention_color(), rgb));
  EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{255, 255, 0}));
  const int secondary = PMAN_ask_int("ZQ_SecondarySelectionColor");
  ASSERT_TRUE(COLOR_ask_rgb(secondary, rgb));
  EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{255, 153, 0}));
  EXPECT_NE(secondary, DISPLAY_ask_attention_color());
  EXPECT_EQ(PMAN_ask_int("no_such_preference"), 0);
  EXPECT_EQ(PMAN_ask_int(nullptr), 0);
  host::set_preference_int("ZQ_SecondarySelectionColor", 36);
  host::geom::set_attention_color(181);
  EXPECT_EQ(PMAN_ask_int("ZQ_SecondarySelectionColor"), 36);
  EXPECT_EQ(DISPLAY_ask_attention_color(), 181);
}

TEST_F(TempDisplayTest, MakingTheDisplayCurrentIsRecorded) {
  DISP_OBJ_make_display_current();
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::MakeCurrent), 1);
}

TEST_F(TempDisplayTest, UnitVectorsAndEntityTypes) {
  struct Case {
    Vec3 in;
    int answer;
    double magnitude;
    Vec3 unit;
  };
  const Case cases[] = {
      {{3, 0, 4}, 0, 5.0, {0.6, 0, 0.8}},
      {{0, -2, 0}, 0, 2.0, {0, -1, 0}},
      {{1e-12, 0, 0}, 1, 1e-12, {1e-12, 0, 0}},  // too short: left as it is
      {{0, 0, 0}, 1, 0.0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    double in[3], unit[3], magnitude = -1;
    c.in.to(in);
    EXPECT_EQ(VEC3_unitize(in, 1e-10, &magnitude, unit), c.answer);
    EXPECT_NEAR(magnitude, c.magnitude, 1e-15);
    expect_near(Vec3::from(unit), c.unit);
  }
  EXPECT_EQ(RM_ask_entity_type(host::geom::create_point({0, 0, 0})), ENTITY_POINT);
  EXPECT_EQ(RM_ask_entity_type(host::geom::create_entity(ENTITY_PLANE, 0)), ENTITY_PLANE);
  EXPECT_EQ(RM_ask_entity_type(NULL_TAG), 0);
}

}  // namespace
