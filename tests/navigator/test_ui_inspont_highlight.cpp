// Pointing out inspection objects: shapes drawn from nominal parameters,
// model geometry highlighted or recoloured, tolerances, alignments with
// their coordinate system and rotary table, constructions and the helper
// curve of an extracted feature.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "host/cam/insp_util.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_inspont_highlight.hpp"
#include "platform/vector.hpp"
#include "sample_insp.hpp"
#include "sample_setup.hpp"

namespace inspont_highlight_test {

using host::geom::TempDisplay;
using host::geom::Vec3;
using ZQS::Cam::InspFeatOp;
using ZQS::CamUI::InspOntItem;

// Points out sample inspection objects through InspOntItem and compares what the display then
// holds: temporary shapes, highlighted or recoloured geometry, labels and rotary axis angles. A
// feature is either shown by its own geometry or drawn from its nominal parameters, and the tests
// switch both on and off again. Shapes accumulate, so table-driven tests erase them between rows
// or rely on a new drawing replacing the old one of its object. The fixture stores this value as
// the secondary colour, so finding 37 on a shape shows that the secondary variant was used.
constexpr int kSecondary = 37;

// The members depend on their order: setup refers into sample, and o is built from setup, so both
// must be declared after what they use. The preference is set in the constructor body, before any
// test draws.
class InspHighlightTest : public host::testing::HostTest {
 protected:
  InspHighlightTest() { host::set_preference_int("ZQ_SecondarySelectionColor", kSecondary); }

  // Adds a feature to the sample's feature group with no geometry and default nominal values; a
  // test fills in just what its case depends on. Patterns find their members by these names, so
  // they should be unique in the setup.
  InspFeatOp* make_feature(const char* name, int kind) {
    auto* feature = static_cast<InspFeatOp*>(setup.create_operation(ZQS::Cam::InspFeatOpClassId, name, o.features,
                                                                    o.method, nullptr, nullptr));
    feature->kind = kind;
    return feature;
  }
  // Returns copies, so a result stays valid after the temporary display is erased or drawn anew.
  static std::vector<TempDisplay> of_kind(TempDisplay::Kind kind) {
    std::vector<TempDisplay> found;
    for (const TempDisplay& shown : host::geom::temp_displays())
      if (shown.kind == kind) found.push_back(shown);
    return found;
  }

  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  host::testing::InspectionObjects o = host::testing::build_inspection_setup(setup);
};

// ---------------------------------------------------------------------------
// Shapes from parameters

TEST_F(InspHighlightTest, ShapesFromParametersDrawTheirPipesArcsAndMarkersOrNothingWhenDegenerate) {
  const double p[3] = {1, 2, 3};
  // Length 2 on purpose: a cylinder of length 15 along it must still be 15 long, so the vector
  // gives a direction and does not scale the shape.
  const double z[3] = {0, 0, 2};
  // Not exactly zero, yet short enough to count as no direction.
  const double tiny[3] = {1e-11, 0, 0};
  struct Row {
    const char* what;
    std::function<void()> draw;
    int count;  // temporary displays drawn
    TempDisplay::Kind kind;
    double radius, end_radius, length;
  };
  using K = TempDisplay::Kind;
  // The limits lie at the sign: a circle of radius 0 is drawn, one of -1e-9 is not. A sphere takes
  // three arcs of its radius. The line differs from the cylinder in that a negative radius does
  // not stop it: -4 is drawn as given, while the cylinder refuses -1.
  const Row rows[] = {
      {"circle", [&] { InspOntItem::DisplayCircleByParams(p, z, 4, 5); }, 1, K::Arc, 4, 0, 0},
      {"circle of radius 0", [&] { InspOntItem::DisplayCircleByParams(p, z, 0, 5); }, 1, K::Arc, 0, 0, 0},
      {"circle of negative radius", [&] { InspOntItem::DisplayCircleByParams(p, z, -1e-9, 5); }, 0, K::Arc, 0, 0, 0},
      {"circle without normal", [&] { InspOntItem::DisplayCircleByParams(p, tiny, 4, 5); }, 0, K::Arc, 0, 0, 0},
      {"sphere", [&] { InspOntItem::DisplaySphereByParams(p, 2, 5); }, 3, K::Arc, 2, 0, 0},
      {"cylinder", [&] { InspOntItem::DisplayCylinderByParams(p, z, 3, 15, 5); }, 1, K::Pipe, 3, 3, 15},
      {"cylinder of negative length", [&] { InspOntItem::DisplayCylinderByParams(p, z, 3, -1, 5); }, 0, K::Pipe, 0, 0,
       0},
      {"cylinder of negative radius", [&] { InspOntItem::DisplayCylinderByParams(p, z, -1, 3, 5); }, 0, K::Pipe, 0, 0,
       0},
      {"line", [&] { InspOntItem::DisplayLineByParams(p, z, 20, 0.5, 5); }, 1, K::Pipe, 0.5, 0.5, 20},
      {"line tests only its length", [&] { InspOntItem::DisplayLineByParams(p, z, 20, -4, 5); }, 1, K::Pipe, -4, -4,
       20},
      {"line of negative length", [&] { InspOntItem::DisplayLineByParams(p, z, -1, 0.5, 5); }, 0, K::Pipe, 0, 0, 0},
      {"line without direction", [&] { InspOntItem::DisplayLineByParams(p, tiny, 20, 0.5, 5); }, 0, K::Pipe, 0, 0, 0},
      {"cone", [&] { InspOntItem::DisplayConeByParams(p, z, 0.1, 7, 50, 5); }, 1, K::Pipe, 0.1, 7, 50},
      {"cone of negative end radius", [&] { InspOntItem::DisplayConeByParams(p, z, 0.1, -1, 50, 5); }, 0, K::Pipe, 0,
       0, 0},
  };
  for (const Row& row : rows) {
    // Without this the shapes of earlier rows would be counted with those of this one.
    DSS_TEMP_erase_temp_display();
    row.draw();
    const auto& shown = host::geom::temp_displays();
    ASSERT_EQ(static_cast<int>(shown.size()), row.count) << row.what;
    for (const TempDisplay& d : shown) {
      EXPECT_EQ(d.kind, row.kind) << row.what;
      EXPECT_EQ(d.color, 5) << row.what;
      EXPECT_DOUBLE_EQ(d.radius, row.radius) << row.what;
      if (row.kind == K::Pipe) {
        EXPECT_DOUBLE_EQ(d.end_radius, row.end_radius) << row.what;
        EXPECT_DOUBLE_EQ(d.length, row.length) << row.what;
        EXPECT_EQ(d.style, 3) << row.what;
      } else {
        // Checks the sweep and not the two angles, so a full circle may start anywhere.
        EXPECT_DOUBLE_EQ(d.end_angle - d.start_angle, 2 * std::numbers::pi) << row.what;
      }
    }
  }
}

TEST_F(InspHighlightTest, CircleFrameTakesTheSmallestAxisWithTiesToTheFirst) {
  struct Row {
    Vec3 normal;
    // The axis in which the normal's component has the smallest absolute value. For 3, -1, 2 the
    // sizes are 3, 1 and 2, so it is Y, although -1 is also the smallest with its sign; for 3, 2,
    // -1 it is Z.
    Vec3 axis;  // the axis the frame's Y is the normal crossed with
  };
  const Row rows[] = {
      {{0, 0, 1}, {1, 0, 0}},   // X and Y tie: X
      {{1, 0, 0}, {0, 1, 0}},   // Y and Z tie: Y
      {{0, 1, 0}, {1, 0, 0}},   // X and Z tie: X
      {{1, 1, 1}, {1, 0, 0}},   // all tie: X
      {{3, -1, 2}, {0, 1, 0}},  // Y smallest by absolute value
      {{3, 2, -1}, {0, 0, 1}},  // Z smallest
      {{0, 0, 5}, {1, 0, 0}},   // a normal not of unit length
  };
  for (const Row& row : rows) {
    DSS_TEMP_erase_temp_display();
    double normal[3];
    row.normal.to(normal);
    const double centre[3] = {1, 1, 1};
    InspOntItem::DisplayCircleByParams(centre, normal, 1, 0);
    ASSERT_EQ(host::geom::temp_displays().size(), 1u);
    const host::geom::Frame& f = host::geom::temp_displays()[0].frame;
    // The expected Z is scaled to unit length here, so the row with a normal of length 5 checks
    // that the drawn frame is scaled as well.
    const Vec3 z = row.normal * (1 / platform::length(row.normal));
    // For the normal 0, 0, 1 the axis is X: Z crossed with X gives Y as 0, 1, 0, and Y crossed
    // with Z gives X as 1, 0, 0.
    const Vec3 y = platform::unitise(platform::cross(z, row.axis), 0);
    const Vec3 x = platform::cross(y, z);
    const std::string what = std::to_string(row.normal.x) + "," + std::to_string(row.normal.y);
    // These are squared distances, so the tolerance of 1e-24 allows a deviation of 1e-12 in
    // length.
    EXPECT_NEAR(platform::distance2(f.z, z), 0, 1e-24) << what;
    EXPECT_NEAR(platform::distance2(f.y, y), 0, 1e-24) << what;
    EXPECT_NEAR(platform::distance2(f.x, x), 0, 1e-24) << what;
  }
  // The first row in numbers: the frame of a circle in the XY plane is the absolute one.
  InspOntItem::DisplayCircleByParams(std::array<double, 3>{0, 0, 0}.data(), std::array<double, 3>{0, 0, 1}.data(), 1,
                                     0);
  // Compared exactly, since for these axis-parallel inputs no step needs rounding. The last
  // display is read because the circle of the final row is still shown.
  EXPECT_EQ(platform::distance2(host::geom::temp_displays().back().frame.x, {1, 0, 0}), 0);
  EXPECT_EQ(platform::distance2(host::geom::temp_displays().back().frame.y, {0, 1, 0}), 0);
}

TEST_F(InspHighlightTest, PointDrawsAnArrowOnlyWithADirectionAndAlwaysAMarker) {
  const double p[3] = {1, 2, 3};
  const double up[3] = {0, 0, 1};
  const double none[3] = {0, 0, 0};
  InspOntItem::DisplayPointByParams(p, up, 9);
  ASSERT_EQ(of_kind(TempDisplay::Kind::ConeHeads).size(), 1u);
  // A copy and not a reference: the vector that of_kind returns is gone at the end of this
  // statement.
  const TempDisplay arrow = of_kind(TempDisplay::Kind::ConeHeads)[0];
  EXPECT_EQ(arrow.style, 3);
  EXPECT_EQ(arrow.color, 9);
  EXPECT_EQ(arrow.sizes, (std::array<double, 3>{0.6, 1.0, 0.05}));
  ASSERT_EQ(of_kind(TempDisplay::Kind::Markers).size(), 1u);
  EXPECT_EQ(of_kind(TempDisplay::Kind::Markers)[0].style, 4);

  // The first arrow would otherwise still be found, and its absence below could not be tested.
  DSS_TEMP_erase_temp_display();
  InspOntItem::DisplayPointByParams(p, none, 9);
  EXPECT_TRUE(of_kind(TempDisplay::Kind::ConeHeads).empty());
  EXPECT_EQ(of_kind(TempDisplay::Kind::Markers).size(), 1u);
}

TEST_F(InspHighlightTest, PlaneIsItsClosedOutlineHalfTransparent) {
  const double corners[4][3] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
  InspOntItem::DisplayPlaneByParams(corners, 12);
  ASSERT_EQ(host::geom::temp_displays().size(), 1u);
  const TempDisplay& plane = host::geom::temp_displays()[0];
  EXPECT_EQ(plane.kind, TempDisplay::Kind::ClipPlanes);
  // Four corners and the first one again, which closes the outline.
  ASSERT_EQ(plane.points.size(), 5u);
  EXPECT_EQ(platform::distance2(plane.points[4], plane.points[0]), 0);
  // The third corner is compared as well, so the corners must keep the order in which they were
  // passed.
  EXPECT_EQ(platform::distance2(plane.points[2], {4, 3, 0}), 0);
  EXPECT_TRUE(plane.plane_filled);
  EXPECT_EQ(plane.plane_transparency, 50);
  EXPECT_EQ(plane.plane_outline, 1);
  EXPECT_EQ(plane.color, 12);
}

// ---------------------------------------------------------------------------
// Features

TEST_F(InspHighlightTest, CircleOnAnEdgeIsHighlightedAndOnPointsIsDrawnWithHalfItsSize) {
  InspFeatOp* on_edge = make_feature("CIRCLE_EDGE", 1);
  const tag_t edge = host::geom::create_arc({0, 0, 0}, 6, 0, 1);
  on_edge->geometry = {edge};
  // An arc is real geometry of the circle, so it is highlighted itself and no temporary shape is
  // drawn.
  InspOntItem::HighlightInspectionOperation(on_edge, true);
  EXPECT_TRUE(host::geom::is_highlighted(edge));
  EXPECT_EQ(host::geom::highlight_context(edge), 2);
  EXPECT_TRUE(host::geom::temp_displays().empty());
  InspOntItem::HighlightInspectionOperation(on_edge, false);
  EXPECT_FALSE(host::geom::is_highlighted(edge));

  // A point cannot show a circle, so the shape is drawn from the nominal values. The nominal size
  // is taken as a diameter, which gives the radius of 6 below.
  o.circle->geometry = {host::geom::create_point({16, 20, 0})};
  InspOntItem::HighlightInspectionOperation(o.circle, true);
  ASSERT_EQ(of_kind(TempDisplay::Kind::Arc).size(), 1u);
  EXPECT_DOUBLE_EQ(of_kind(TempDisplay::Kind::Arc)[0].radius, 6);
  EXPECT_NE(o.circle->AskDisplayLabel(), 0u);
  EXPECT_FALSE(host::geom::is_highlighted(o.circle->geometry[0]));
}

TEST_F(InspHighlightTest, EachKindIsDrawnOrPointedOutByWhatItLiesOn) {
  const tag_t point = host::geom::create_point({0, 0, 0});
  const tag_t plane = host::geom::create_entity(ENTITY_PLANE, 0);
  const tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  struct Row {
    int kind;
    tag_t first;  // 0: no geometry
    bool drawn;
  };
  // What counts is the pair of kind and first entity. Kind 1 is drawn with no geometry or on a
  // point, but on a line the line is highlighted. Kind 2 is drawn even on a line. Kind 9 is drawn
  // on a plane entity or a point, and kind 10 only without geometry. Kinds 4 and 11 draw nothing.
  const Row rows[] = {
      {2, line, true},    {1, 0, true},      {1, point, true},  {1, line, false},  {3, point, true},
      {3, line, false},   {7, 0, true},      {7, line, false},  {8, point, true},  {8, line, false},
      {9, plane, true},   {9, point, true},  {9, line, false},  {10, 0, true},     {10, point, false},
      {4, 0, false},      {11, 0, false},
  };
  int n = 0;
  for (const Row& row : rows) {
    // The running number gives each row a feature of its own, so no label or geometry is carried
    // over from the row before.
    InspFeatOp* feature = make_feature(("F" + std::to_string(n++)).c_str(), row.kind);
    // Sizes, length and angle are set for every kind, so a shape that is missing is a matter of
    // kind and geometry and not of an empty parameter.
    feature->nominal.sizes = {2, 5};
    feature->nominal.length = 4;
    feature->nominal.angle = 60;
    if (row.first) feature->geometry = {row.first};
    DSS_TEMP_erase_temp_display();
    InspOntItem::HighlightInspectionFeatures(&feature, 1, true);
    // A label of 0 means that the object has no temporary display, so the label serves as the test
    // for drawn.
    const bool drawn = feature->AskDisplayLabel() != 0;
    EXPECT_EQ(drawn, row.drawn) << "kind " << row.kind << " on " << row.first;
    if (drawn) { EXPECT_FALSE(host::geom::temp_displays_of_label(feature->AskDisplayLabel()).empty()); }
    // Exactly one of the two happens for a row with geometry: either a shape is drawn or the
    // entity is highlighted.
    if (row.first) { EXPECT_EQ(host::geom::is_highlighted(row.first), !row.drawn) << "kind " << row.kind; }
    InspOntItem::HighlightInspectionFeatures(&feature, 1, false);
    EXPECT_EQ(feature->AskDisplayLabel(), 0u);
    if (row.first) { EXPECT_FALSE(host::geom::is_highlighted(row.first)); }
  }
}

TEST_F(InspHighlightTest, ColourVariantRecoloursGeometryAndDrawsInTheChosenColour) {
  InspFeatOp* on_edge = make_feature("CIRCLE_EDGE", 1);
  const tag_t edge = host::geom::create_arc({0, 0, 0}, 6, 0, 1);
  const tag_t face = host::geom::create_point({1, 1, 1});
  on_edge->geometry = {edge};
  // The second set of tags must follow the first in every step below: recoloured together and
  // restored together.
  on_edge->second_tags = {face};
  InspFeatOp* features[] = {on_edge, o.point};
  // The flags mean shown and not secondary, so the colour passed last is used. Geometry gets it as
  // an override, and the point, which has no geometry to recolour, is drawn in it.
  InspOntItem::HighlightInspectionFeatures(features, 2, true, false, 44);
  EXPECT_EQ(host::geom::override_color(edge), 44);
  EXPECT_EQ(host::geom::override_color(face), 44);
  EXPECT_FALSE(host::geom::is_highlighted(edge));
  ASSERT_EQ(of_kind(TempDisplay::Kind::Markers).size(), 1u);
  EXPECT_EQ(of_kind(TempDisplay::Kind::Markers)[0].color, 44);

  // With the secondary flag set, the preference colour wins over the 44 that is still passed.
  InspOntItem::HighlightInspectionFeatures(features, 2, true, true, 44);
  EXPECT_EQ(host::geom::override_color(edge), kSecondary);
  // Index 0 is the new marker, because drawing the point again has replaced the one in colour 44.
  EXPECT_EQ(of_kind(TempDisplay::Kind::Markers)[0].color, kSecondary);

  InspOntItem::HighlightInspectionFeatures(features, 2, false, true, 44);
  // An override colour of 0 means that the entity shows its own colour again.
  EXPECT_EQ(host::geom::override_color(edge), 0);
  EXPECT_EQ(host::geom::override_color(face), 0);
  EXPECT_TRUE(host::geom::temp_displays().empty());
}

TEST_F(InspHighlightTest, PlainPlaneWithoutNormalDrawsNothing) {
  // Without a normal there is no direction in which to lay the outline, and the plain variant then
  // leaves the plane out.
  o.plane->nominal.direction = {0, 0, 0};
  InspOntItem::HighlightInspectionFeatures(&o.plane, 1, true);
  EXPECT_TRUE(of_kind(TempDisplay::Kind::ClipPlanes).empty());
  InspOntItem::HighlightInspectionFeatures(&o.plane, 1, true, false, 3);  // the colour variant draws it
  EXPECT_EQ(of_kind(TempDisplay::Kind::ClipPlanes).size(), 1u);
}

TEST_F(InspHighlightTest, OneTemporaryDisplayPerObjectAndNoneAfterClearing) {
  // Drawn three times without erasing: each call must remove the object's earlier shapes, or six
  // would be counted below in place of two.
  for (int i = 0; i < 3; ++i) InspOntItem::HighlightInspectionOperation(o.point, true);
  EXPECT_EQ(host::geom::temp_displays().size(), 2u);  // arrow and marker of one drawing
  const unsigned int label = o.point->AskDisplayLabel();
  EXPECT_EQ(host::geom::temp_displays_of_label(static_cast<int>(label)).size(), 2u);
  EXPECT_FALSE(host::geom::is_temp_label_protected(static_cast<int>(label)));
  // Drawing opens a label to collect its shapes; it has to be closed again, or later shapes of
  // other objects would join this one.
  EXPECT_EQ(host::geom::open_temp_label(), 0);
  InspOntItem::HighlightInspectionOperation(o.point, false);
  EXPECT_TRUE(host::geom::temp_displays().empty());
  EXPECT_EQ(o.point->AskDisplayLabel(), 0u);
}

TEST_F(InspHighlightTest, PatternsDescendToDepthTenAndStopWhenTheyContainThemselves) {
  // Eleven patterns nested in a chain, each also holding a point of its own.
  std::vector<InspFeatOp*> points;
  for (int level = 1; level <= 11; ++level) {
    InspFeatOp* pattern = make_feature(("P" + std::to_string(level)).c_str(), 5);
    InspFeatOp* point = make_feature(("Q" + std::to_string(level)).c_str(), 2);
    // Each pattern names the next one and a point of its own, so a point's label tells how deep
    // the descent went. P11 names a P12 that is never made, but the descent ends before P11 is
    // opened.
    pattern->members = {"P" + std::to_string(level + 1), "Q" + std::to_string(level)};
    points.push_back(point);
  }
  InspFeatOp* top = ZQS::Cam::CmmFeatUtil(&setup).Cmm_GetFeatOpFromName("P1");
  // The members of P9 are handled at depth 10, the last that is allowed. P10 is still visited
  // there, but its own members would be at depth 11, so Q10 gets no label.
  InspOntItem::HighlightInspectionFeatures(&top, 1, true);
  // The first call is depth 1: patterns P1 to P9 reach their points, P10 no more.
  for (int level = 1; level <= 11; ++level)
    EXPECT_EQ(points[level - 1]->AskDisplayLabel() != 0, level <= 9) << "level " << level;
  InspOntItem::HighlightInspectionFeatures(&top, 1, true, true, 0);
  for (int level = 1; level <= 11; ++level)
    EXPECT_EQ(points[level - 1]->AskDisplayLabel() != 0, level <= 9) << "level " << level;

  InspFeatOp* self = make_feature("SELF", 5);
  // The pattern reaches itself at every level, and the depth limit is what ends the descent. The
  // point is drawn anew at each level and keeps a single marker, since each drawing replaces the
  // last.
  self->members = {"SELF", "POINT_1"};
  DSS_TEMP_erase_temp_display();
  InspOntItem::HighlightInspectionFeatures(&self, 1, true);
  EXPECT_EQ(of_kind(TempDisplay::Kind::Markers).size(), 1u);  // drawn again and again, shown once
  InspOntItem::HighlightInspectionFeatures(&self, 1, false);
  EXPECT_TRUE(of_kind(TempDisplay::Kind::Markers).empty());
}

TEST_F(InspHighlightTest, ConeInAnInchPartUsesTheInchSizes) {
  InspFeatOp* cone = make_feature("CONE_1", 8);
  // Half of 90 degrees is 45, whose tangent is 1, so the end radius comes out equal to the length.
  cone->nominal.angle = 90;
  struct Row {
    bool work_part;
    int units;
    double length, start, end;
  };
  // The inch values are the millimetre ones divided by 25.4: 50 gives about 1.9685 and 0.1 gives
  // about 0.0039. The last row shows that inch units count only when there is a work part; without
  // one the millimetre sizes stay.
  const Row rows[] = {
      {true, PART_UNITS_INCH, 1.968503937007874, 0.003937007874015748,
       1.968503937007874 * std::tan(std::numbers::pi / 4)},
      {true, PART_UNITS_MM, 50, 0.1, 50 * std::tan(std::numbers::pi / 4)},
      {false, PART_UNITS_INCH, 50, 0.1, 50 * std::tan(std::numbers::pi / 4)},
  };
  for (const Row& row : rows) {
    host::geom::set_work_part(row.work_part ? "bracket.prt" : "");
    host::set_part_units(row.units);
    InspOntItem::HighlightInspectionOperation(cone, true);
    const auto pipes = of_kind(TempDisplay::Kind::Pipe);
    // No erasing is needed between the rows, because each drawing of the cone replaces its earlier
    // pipe.
    ASSERT_EQ(pipes.size(), 1u);
    EXPECT_DOUBLE_EQ(pipes[0].length, row.length);
    EXPECT_DOUBLE_EQ(pipes[0].radius, row.start);
    EXPECT_DOUBLE_EQ(pipes[0].end_radius, row.end);
  }
}

// ---------------------------------------------------------------------------
// Tolerances, alignments, constructions

TEST_F(InspHighlightTest, ToleranceKindsPointOutTheirFeaturesAndDatums) {
  // Arcs and lines are used as geometry so that these features are highlighted or recoloured
  // instead of drawn; each row can then be read from four entities.
  const tag_t circle_edge = host::geom::create_arc({10, 20, 0}, 6, 0, 1);
  const tag_t plane_face = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  o.circle->geometry = {circle_edge};  // highlighted when pointed out plainly
  o.plane->geometry = {plane_face};    // recoloured when pointed out in the secondary colour
  InspFeatOp* cylinder_edge = make_feature("CYL_EDGE", 7);
  const tag_t cyl = host::geom::create_line({0, 0, 0}, {0, 0, 1});
  cylinder_edge->geometry = {cyl};
  // This name is what kind 7 follows; the rows show that the other kinds do not point out this
  // cylinder.
  o.position->feature_name = "CYL_EDGE";
  InspFeatOp* datum = make_feature("DATUM_D", 7);
  datum->datum_label = "D";
  const tag_t datum_face = host::geom::create_line({0, 0, 0}, {0, 1, 0});
  datum->geometry = {datum_face};
  // A datum is found by its label: D leads to the feature DATUM_D. An empty entry and an unknown
  // label must be passed over without stopping the search for the others.
  o.position->datums = {"", "D", "UNKNOWN"};
  const tag_t own = host::geom::create_point({9, 9, 9});
  // The tolerance's own entity is expected to be highlighted for every kind in the table.
  o.position->own_tag = own;
  struct Row {
    int kind;
    bool circle_plain, plane_secondary, cylinder_plain, datum_secondary;
  };
  // Kinds 0, 1 and 2 show the circle plainly and the plane in the secondary colour. Kind 7 shows
  // just the named cylinder. Kinds 3, 6, 8 and 11 show the circle alone. Kind 12 and the unknown
  // kind -1 add the datums to the circle.
  const Row rows[] = {
      {0, true, true, false, false},   {1, true, true, false, false},  {2, true, true, false, false},
      {7, false, false, true, false},  {3, true, false, false, false}, {6, true, false, false, false},
      {8, true, false, false, false},  {11, true, false, false, false}, {12, true, false, false, true},
      {-1, true, false, false, true},
  };
  for (const Row& row : rows) {
    o.position->SetToleranceType(row.kind);
    InspOntItem::HighlightInspectionOperation(o.position, true);
    EXPECT_EQ(host::geom::is_highlighted(circle_edge), row.circle_plain) << "kind " << row.kind;
    EXPECT_EQ(host::geom::override_color(plane_face), row.plane_secondary ? kSecondary : 0) << "kind " << row.kind;
    EXPECT_EQ(host::geom::is_highlighted(cyl), row.cylinder_plain) << "kind " << row.kind;
    EXPECT_EQ(host::geom::override_color(datum_face), row.datum_secondary ? kSecondary : 0) << "kind " << row.kind;
    EXPECT_TRUE(host::geom::is_highlighted(own)) << "kind " << row.kind;
    // Clearing goes through the same choice by kind, so it must run before the next row changes
    // the kind, or entities of this row would stay marked.
    InspOntItem::HighlightInspectionOperation(o.position, false);
    EXPECT_FALSE(host::geom::is_highlighted(circle_edge));
    EXPECT_EQ(host::geom::override_color(plane_face), 0);
    EXPECT_FALSE(host::geom::is_highlighted(cyl));
    EXPECT_EQ(host::geom::override_color(datum_face), 0);
    EXPECT_FALSE(host::geom::is_highlighted(own));
  }
}

TEST_F(InspHighlightTest, AlignmentShowsItsCoordinateSystemAndFeaturesInTheSecondaryColour) {
  InspOntItem::HighlightInspectionOperation(o.align, true);
  const auto systems = of_kind(TempDisplay::Kind::CoordinateSystem);
  ASSERT_EQ(systems.size(), 1u);
  // The coordinate system is drawn under the alignment's own label, which is what lets it be
  // replaced and cleared with the object.
  EXPECT_EQ(systems[0].label, static_cast<int>(o.align->AskDisplayLabel()));
  EXPECT_EQ(systems[0].scale, 1.0);
  EXPECT_EQ(systems[0].axis_labels, (std::array<std::string, 3>{"X-PCS", "Y-PCS", "Z-PCS"}));
  EXPECT_EQ(platform::distance2(systems[0].points[0], {5, 5, 0}), 0);
  ASSERT_EQ(of_kind(TempDisplay::Kind::Arc).size(), 1u);  // CIRCLE_1
  EXPECT_EQ(of_kind(TempDisplay::Kind::Arc)[0].color, kSecondary);
  EXPECT_EQ(of_kind(TempDisplay::Kind::ClipPlanes)[0].color, kSecondary);

  // Shown a second time without clearing, and there must still be one coordinate system.
  InspOntItem::HighlightInspectionOperation(o.align, true);
  EXPECT_EQ(of_kind(TempDisplay::Kind::CoordinateSystem).size(), 1u);
  InspOntItem::HighlightInspectionOperation(o.align, false);
  EXPECT_TRUE(host::geom::temp_displays().empty());
  EXPECT_EQ(o.align->AskDisplayLabel(), 0u);
}

TEST_F(InspHighlightTest, RotateTableAlignmentTurnsTheTableAndBackToZero) {
  using ZQS::Cam::InspMachUtil;
  // Emptied first, so the count below covers just this one highlight.
  host::geom::clear_display_log();
  InspOntItem::HighlightInspectionOperation(o.table_b, true);
  EXPECT_EQ(InspMachUtil::AskAxisAngle(&setup, "B"), 180);
  // Turning the table calls for exactly one refresh of the display.
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::MakeCurrent), 1);
  InspOntItem::HighlightInspectionOperation(o.table_b, false);
  // Clearing sets the axis to 0; it does not return to an angle the table may have had before.
  EXPECT_EQ(InspMachUtil::AskAxisAngle(&setup, "B"), 0);

  // Without turning, or for another kind, the table stays.
  InspOntItem::HighlightInspectionAlignment(o.table_a, true, false);
  EXPECT_EQ(InspMachUtil::AskAxisAngle(&setup, "B"), 0);
  // Turning the table belongs to kind 9; any other value has to leave the axis alone.
  o.table_a->kind = 8;
  InspOntItem::HighlightInspectionOperation(o.table_a, true);
  EXPECT_EQ(InspMachUtil::AskAxisAngle(&setup, "B"), 0);
  EXPECT_TRUE(of_kind(TempDisplay::Kind::CoordinateSystem).empty());  // no coordinate system of its own

  // A table without a primary axis turns its secondary one.
  host::cam::add_rotary_table(&setup, "TILT", "", "A");
  auto* tilt = static_cast<ZQS::Cam::InspAlignOp*>(setup.create_operation(
      ZQS::Cam::InspAlignOpClassId, "TILT_1", o.alignments, nullptr, nullptr, nullptr));
  tilt->kind = 9;
  // The table is referred to by name, so it has to be added to the setup before the alignment is
  // highlighted.
  tilt->rotary_table = "TILT";
  tilt->angle = 45;
  InspOntItem::HighlightInspectionOperation(tilt, true);
  EXPECT_EQ(InspMachUtil::AskAxisAngle(&setup, "A"), 45);
  InspOntItem::HighlightInspectionOperation(tilt, false);
  EXPECT_EQ(InspMachUtil::AskAxisAngle(&setup, "A"), 0);
}

TEST_F(InspHighlightTest, OtherObjectsAreLeftAlone) {
  host::geom::clear_display_log();
  // The list ends with a null pointer, which has to be accepted and ignored like the objects that
  // have nothing to show.
  for (PARAM* object : std::vector<PARAM*>{o.path, o.output, o.command, o.sensor, o.features, nullptr})
    InspOntItem::HighlightInspectionOperation(object, true);
  EXPECT_TRUE(host::geom::temp_displays().empty());
  // The log must be empty as well: not even a refresh is allowed for these objects.
  EXPECT_TRUE(host::geom::display_log().empty());
}

TEST_F(InspHighlightTest, AScopeSharesOneIndexOfItsSetupAcrossHighlights) {
  using ZQS::CamUI::InspHighlightLookups;
  InspFeatOp* pattern = make_feature("LATE_PATTERN", 5);
  // Names a point that does not exist yet, so whether it is found depends on when the index was
  // built.
  pattern->members = {"LATE_POINT"};
  InspFeatOp* point = nullptr;
  {
    const InspHighlightLookups scope(&setup);
    const auto* outer = InspHighlightLookups::current(&setup);
    EXPECT_NE(outer, nullptr);
    EXPECT_EQ(InspHighlightLookups::current(nullptr), nullptr);  // another setup's look-ups are its own
    {
      const InspHighlightLookups inner(&setup);
      // An inner scope takes over while it lives; the outer one must be current again once it
      // ends, as the check after the block shows.
      EXPECT_NE(InspHighlightLookups::current(&setup), outer);
    }
    EXPECT_EQ(InspHighlightLookups::current(&setup), outer);
    // The scope's index was built before this point was made and is not renewed, so the highlight
    // below misses it. Code that adds features within a scope cannot count on finding them there.
    point = make_feature("LATE_POINT", 2);
    InspOntItem::HighlightInspectionFeatures(&pattern, 1, true);
    EXPECT_EQ(point->AskDisplayLabel(), 0u);  // made after the scope's index
  }
  EXPECT_EQ(InspHighlightLookups::current(&setup), nullptr);
  // No scope is left, so this call builds a fresh index, which now contains the point.
  InspOntItem::HighlightInspectionFeatures(&pattern, 1, true);
  EXPECT_NE(point->AskDisplayLabel(), 0u);
}

TEST_F(InspHighlightTest, ALookUpTakesTheLiveScopesIndexElseOpensOneForItsLife) {
  using ZQS::CamUI::InspHighlightLookups;
  using ZQS::CamUI::InspLookUp;
  {
    const InspHighlightLookups scope(&setup);
    const InspLookUp lookup(&setup);
    // Compares addresses: the look-up must use the scope's own index and not an equal copy.
    EXPECT_EQ(&*lookup, InspHighlightLookups::current(&setup));
  }
  ASSERT_EQ(InspHighlightLookups::current(&setup), nullptr);
  InspFeatOp* late = nullptr;
  {
    const InspLookUp lookup(&setup);
    // With no scope to share, the look-up opens one itself and makes it current, so that nested
    // calls find it.
    EXPECT_EQ(InspHighlightLookups::current(&setup), &*lookup);
    EXPECT_EQ(lookup->Cmm_GetFeatOpFromName("LATE_ONE"), nullptr);
    late = make_feature("LATE_ONE", 2);
    // Calls made meanwhile share the look-up's index, made before the feature.
    const InspLookUp nested(&setup);
    // The nested look-up shares the index of the outer one, so it does not see the new feature
    // either, although it was opened after the feature was made.
    EXPECT_EQ(&*nested, &*lookup);
    EXPECT_EQ(nested->Cmm_GetFeatOpFromName("LATE_ONE"), nullptr);
  }
  EXPECT_EQ(InspHighlightLookups::current(&setup), nullptr);
  // The temporary look-up lives until the end of this expression. The earlier index ended with its
  // block, so a new one is built and finds the feature.
  EXPECT_EQ(InspLookUp(&setup)->Cmm_GetFeatOpFromName("LATE_ONE"), late);
}

// ---------------------------------------------------------------------------
// Helper curve

namespace {

// One helper event in short form. The rows leave the point at its default for start and end steps,
// where only the code matters.
struct HelperStep {
  int code;
  Vec3 point;
};

// Turns the steps into a tool path with a default event after each one. The reader therefore has
// to pick out the helper events, and an event in between must not break a polyline.
std::unique_ptr<CAM_tool_path> helper_path(const std::vector<HelperStep>& steps) {
  auto path = std::make_unique<CAM_tool_path>();
  for (const HelperStep& step : steps) {
    PATH_event_s event;
    event.kind = PATH_EVENT_HELPER;
    event.number = step.code;
    event.end = step.point;
    path->append(event);
    path->append(PATH_event_s{});  // a motion between, not helper data
  }
  return path;
}

constexpr int S = ZQS::Cam::InspHelperStart;
constexpr int P = ZQS::Cam::InspHelperPoint;
constexpr int E = ZQS::Cam::InspHelperEnd;

}  // namespace

TEST_F(InspHighlightTest, HelperCurveDrawsOnePipePerStraightSegmentIncludingTheLast) {
  struct Segment {
    // Start and length are enough to check a pipe here; its direction is not compared.
    Vec3 start;
    double length;
  };
  struct Row {
    const char* what;
    std::vector<HelperStep> steps;
    std::vector<Segment> segments;
  };
  // A small turn does not split a segment: from 10, 0 to 20, 1 it is about 6 degrees, so one pipe
  // runs from the first point to the last, with length sqrt(20*20 + 1*1). A right angle ends the
  // pipe at the corner, which is also where the next begins: 1, 0 to 1, 3 gives 3. The point at
  // 1e19 is dropped, and the line goes on through its neighbours to length 3.
  const Row rows[] = {
      {"straight", {{S, {}}, {P, {0, 0, 0}}, {P, {1, 0, 0}}, {P, {3, 0, 0}}, {E, {}}}, {{{0, 0, 0}, 3}}},
      {"slight turns stay one segment",
       {{S, {}}, {P, {0, 0, 0}}, {P, {10, 0, 0}}, {P, {20, 1, 0}}, {E, {}}},
       {{{0, 0, 0}, std::sqrt(401.0)}}},
      {"one bend",
       {{S, {}}, {P, {0, 0, 0}}, {P, {2, 0, 0}}, {P, {2, 5, 0}}, {E, {}}},
       {{{0, 0, 0}, 2}, {{2, 0, 0}, 5}}},
      {"the new segment starts with its own step",
       {{S, {}}, {P, {0, 0, 0}}, {P, {1, 0, 0}}, {P, {1, 1, 0}}, {P, {1, 3, 0}}, {P, {2, 3, 0}}, {E, {}}},
       {{{0, 0, 0}, 1}, {{1, 0, 0}, 3}, {{1, 3, 0}, 1}}},
      {"far points skipped",
       {{S, {}}, {P, {0, 0, 0}}, {P, {1, 0, 0}}, {P, {1e19, 0, 0}}, {P, {2, 0, 0}}, {P, {3, 0, 0}}, {E, {}}},
       {{{0, 0, 0}, 3}}},
      {"a repeated point does not bend",
       {{S, {}}, {P, {0, 0, 0}}, {P, {1, 0, 0}}, {P, {1, 0, 0}}, {P, {4, 0, 0}}, {E, {}}},
       {{{0, 0, 0}, 4}}},
      {"a single point draws nothing", {{S, {}}, {P, {5, 5, 5}}, {E, {}}}, {}},
      {"points outside a polyline are ignored", {{P, {0, 0, 0}}, {P, {9, 0, 0}}, {E, {}}}, {}},
      {"two polylines",
       {{S, {}}, {P, {0, 0, 0}}, {P, {1, 0, 0}}, {E, {}}, {S, {}}, {P, {0, 5, 0}}, {P, {0, 7, 0}}, {E, {}}},
       {{{0, 0, 0}, 1}, {{0, 5, 0}, 2}}},
  };
  for (const Row& row : rows) {
    DSS_TEMP_erase_temp_display();
    // The path is handed over with its ownership and takes the place of the previous row's path.
    OPR_set_tool_path(o.extract, helper_path(row.steps));
    InspOntItem::ShowHelperCurvePointsFromEvents(o.extract, true, 0.25, 8);
    const auto pipes = of_kind(TempDisplay::Kind::Pipe);
    // Stops the test on a wrong count, since the loop below indexes the expected segments by the
    // number of pipes.
    ASSERT_EQ(pipes.size(), row.segments.size()) << row.what;
    for (std::size_t i = 0; i < pipes.size(); ++i) {
      EXPECT_NEAR(platform::distance2(pipes[i].points[0], row.segments[i].start), 0, 1e-20) << row.what << " " << i;
      EXPECT_DOUBLE_EQ(pipes[i].length, row.segments[i].length) << row.what << " " << i;
      EXPECT_EQ(pipes[i].radius, 0.25);
      EXPECT_EQ(pipes[i].color, 8);
      // Label 0 means that the pipes belong to no object, so clearing the extracted feature does
      // not remove them.
      EXPECT_EQ(pipes[i].label, 0);
    }
  }
  DSS_TEMP_erase_temp_display();
  // The path of the last row is still attached, so nothing is drawn because of the flag and not
  // for want of points.
  InspOntItem::ShowHelperCurvePointsFromEvents(o.extract, false, 0.25, 8);
  EXPECT_TRUE(host::geom::temp_displays().empty());
}

TEST_F(InspHighlightTest, ExtractedFeatureShowsItsFeaturesAndHelperCurveInTheAttentionColour) {
  host::geom::set_attention_color(99);
  // A single straight stretch from the origin to 0, 0, 4, which gives exactly one pipe to look
  // for.
  OPR_set_tool_path(o.extract, helper_path({{S, {}}, {P, {0, 0, 0}}, {P, {0, 0, 4}}, {E, {}}}));
  InspOntItem::HighlightInspectionOperation(o.extract, true);
  EXPECT_NE(o.circle->AskDisplayLabel(), 0u);  // the feature it constructs, plainly
  // Colour 0 marks the plain variant; the plane checked next has the secondary colour, so the two
  // roles can be told apart.
  EXPECT_EQ(of_kind(TempDisplay::Kind::Arc)[0].color, 0);
  EXPECT_EQ(of_kind(TempDisplay::Kind::ClipPlanes)[0].color, kSecondary);  // built from PLANE_1
  const auto pipes = of_kind(TempDisplay::Kind::Pipe);
  ASSERT_EQ(pipes.size(), 1u);
  EXPECT_EQ(pipes[0].color, 99);
  EXPECT_EQ(pipes[0].radius, 0.5);

  // Clears the circle and the plane through their labels. The helper pipe has none, which is why
  // it is still counted at the end.
  InspOntItem::HighlightInspectionOperation(o.extract, false);
  EXPECT_EQ(o.circle->AskDisplayLabel(), 0u);
  EXPECT_EQ(o.plane->AskDisplayLabel(), 0u);
  EXPECT_EQ(of_kind(TempDisplay::Kind::Pipe).size(), 1u);  // stays until the temporary display is cleared
}

}  // namespace inspont_highlight_test
