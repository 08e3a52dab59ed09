// The cut-level display object: working copies, where the level markers
// stand, and how ranges and levels are drawn (colour, size, line font,
// overlay plane, the display label).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/cut_levels.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "param_items/ui_clv.hpp"
#include "platform/guards.hpp"
#include "platform/vector.hpp"
#include "sample_setup.hpp"

namespace ui_clv_tests {

using host::geom::TempDisplay;
using host::geom::Vec3;

// Checks the cut-level display through the temporary shapes the test host records. Each test
// starts from an object whose region runs from 30 down to 0, with a depth per cut of 4 and a
// critical depth at 20, which gives nodes at 30, 20 and 0. The tests move the WCS or alter the
// object, draw it or a working copy, and read the shapes back by label, colour, size and line
// font. The object, its copies and the geometry ring come from the fixture's pool, so tests can
// also compare the pool's live allocations before and after a drawing.
class ClvDisplayTest : public host::testing::HostTest {
 protected:
  // The member initialisers run before this body, so pool, part and floor_ are ready to use here.
  // The origin (50, 40) is no corner of the part's box, so a test can tell it from an origin taken
  // from the geometry.
  ClvDisplayTest() {
    geometry = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
    CAMGEOM_append_item(geometry, part.body);
    CLV_setup_s setup;
    setup.region_top = 30.0;
    setup.global_depth = 4.0;
    setup.critical_count = 1;
    setup.critical = &floor_;
    setup.origin[0] = 50;
    setup.origin[1] = 40;
    setup.geometry = CLV_create_geometry_holder(pool.get(), geometry);
    source = CLV_create(pool.get(), setup);
  }
  // Moves the origin alone; the identity matrix keeps the WCS axes parallel to the absolute ones.
  static void set_wcs(double x, double y, double z) {
    const double origin[3] = {x, y, z}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    WCS_set_origin_and_orientation(origin, identity);
  }
  static std::vector<TempDisplay> drawn() { return host::geom::temp_displays_of_label(UI_CLV_kDisplayLabel); }

  host::testing::SamplePart part = host::testing::make_sample_part();
  platform::PoolGuard pool{"cut levels"};
  RING_header_s* geometry = nullptr;
  // The critical depth handed to the setup by address; it splits the region into the ranges 30 to
  // 20 and 20 to 0.
  double floor_ = 20.0;
  CLV_s* source = nullptr;
};

// The box spans 100 by 80, so its axis stands at (50, 40) and its radius is sqrt(50² + 40²) =
// 64.03, which makes the limit 70.43. A WCS origin at x = 120 is 70 away and is kept; one at x =
// 121 is 71 away and gives way to a corner.
TEST_F(ClvDisplayTest, TheMarkersStandOnTheWcsOriginNearTheAxisElseOnTheNearestBoxCorner) {
  ZQS::Math::Vector3 axis{0, 0, 1};
  struct Case {
    Vec3 wcs;
    Vec3 expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},         // on the box's radius about its axis: within 1.1 radii
      {{60, 45, -7}, {60, 45, -7}},   // near the axis
      {{120, 40, 0}, {120, 40, 0}},   // just within 1.1 radii
      {{121, 40, 0}, {100, 0, 0}},    // just outside: the nearer corners tie, the first wins
      {{300, 40, 0}, {100, 0, 0}},
      {{-200, 500, 9}, {0, 80, 0}},
  };
  for (const auto& c : cases) {
    set_wcs(c.wcs.x, c.wcs.y, c.wcs.z);
    // Starts at a value that no case expects, so a call that leaves the origin alone fails the
    // checks.
    ZQS::Math::Point3 origin{7, 7, 7};
    UI_CLV_calc_display_origin(geometry, &axis, &origin);
    EXPECT_NEAR(origin.x, c.expected.x, 1e-9) << c.wcs.x << " " << c.wcs.y;
    EXPECT_NEAR(origin.y, c.expected.y, 1e-9) << c.wcs.x << " " << c.wcs.y;
    EXPECT_NEAR(origin.z, c.expected.z, 1e-9) << c.wcs.x << " " << c.wcs.y;
  }
  // A null or empty ring leaves the origin as it was.
  ZQS::Math::Point3 origin{7, 8, 9};
  UI_CLV_calc_display_origin(nullptr, &axis, &origin);
  RING_header_s* empty = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  UI_CLV_calc_display_origin(empty, &axis, &origin);
  EXPECT_EQ(origin.x, 7);
  EXPECT_EQ(origin.z, 9);
}

TEST_F(ClvDisplayTest, AWorkingCopyIsMadeFromItsSourceAndTakesItsOriginFromTheGeometry) {
  set_wcs(300, 40, 0);
  UI_CLV_s* clv = UI_CLV_create(source, pool.get());
  ASSERT_NE(clv, nullptr);
  EXPECT_EQ(clv->core.descriptor[0].class_number, UI_CLV_kClassNumber);
  EXPECT_EQ(clv->source, source);
  EXPECT_EQ(clv->current, nullptr);
  EXPECT_FALSE(clv->one_range_only);
  EXPECT_FALSE(clv->allow_optimized_levels);
  // The top level at 30 and the range bottoms at 20 and 0.
  EXPECT_EQ(CLV_ask_node_count(&clv->core), 3);
  // The copy has its own list of ranges, so editing it leaves the source's ranges as they are.
  EXPECT_NE(clv->core.ranges, source->ranges);
  // The WCS at x = 300 is beyond 1.1 radii, so the corner (100, 0) is taken.
  EXPECT_EQ(clv->display_origin.x, 100);
  UI_CLV_set_one_range_only(clv, true);
  UI_CLV_set_allow_optimized_levels(clv, true);
  EXPECT_TRUE(clv->one_range_only && clv->allow_optimized_levels);

  // Without geometry the origin is the core's.
  source->geometry = nullptr;
  UI_CLV_s* plain = UI_CLV_create(source, pool.get());
  EXPECT_EQ(plain->display_origin.x, 50);
  EXPECT_EQ(plain->display_origin.y, 40);
  EXPECT_EQ(UI_CLV_create(nullptr, pool.get()), nullptr);
}

// The levels are 30, then 26, 22, 20, then 16, 12, 8, 4, 0, and the added critical depth at 10. As
// 10 is no multiple step of either range, its height alone identifies the top-off level in the
// loop.
TEST_F(ClvDisplayTest, AllLevelsAreDrawnAsTrianglesOnTheAxisByTheirKind) {
  host::geom::set_view_unit_length(2.0);
  // A critical depth at 10 that no range ends on, topped off.
  source->critical[1] = 10.0;
  source->critical_count = 2;
  source->top_off = 1;
  ZQS::Math::Point3 origin{10, 20, 0};
  const auto allocations = host::pool_live_allocations(pool.get());
  UI_CLV_display_all_levels(source, pool.get(), 31, &origin);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), allocations);  // the copy is gone
  const auto shapes = drawn();
  // Top level 1; 30 to 20 by 4: 3; 20 to 0 by 4: 5, and the top-off level.
  ASSERT_EQ(shapes.size(), 10u);
  int top_off = 0;
  for (const auto& s : shapes) {
    EXPECT_EQ(s.kind, TempDisplay::Kind::Polyline);
    EXPECT_TRUE(s.overlay);
    EXPECT_EQ(s.font, 1);
    // Four points make a triangle whose last point returns to the first.
    ASSERT_EQ(s.points.size(), 4u);
    EXPECT_EQ(s.points[0].x, 10);
    EXPECT_EQ(s.points[0].y, 20);
    EXPECT_EQ(s.points[3].z, s.points[0].z);
    const double size = std::sqrt(platform::distance2(s.points[0], s.points[1]));
    const double z = s.points[0].z;
    // Comparing doubles exactly works here because the heights are small whole numbers.
    const bool is_top_off = z == 10.0, bottom = z == 30.0 || z == 20.0 || z == 0.0;
    EXPECT_EQ(s.color, is_top_off ? CP_ask_top_off_level_color() : 31) << z;
    // With a view unit length of 2, the top level, range bottoms and top-off level get sides of
    // 1.0, and the levels between them 0.5.
    EXPECT_NEAR(size, bottom || is_top_off ? 1.0 : 0.5, 1e-12) << z;
    top_off += is_top_off;
  }
  EXPECT_EQ(top_off, 1);
  // Overlay mode and the open label are global display state, so drawing has to put both back for
  // whatever is drawn next.
  EXPECT_FALSE(DSS_TEMP_ask_overlay());
  EXPECT_EQ(host::geom::open_temp_label(), 0);

  // Drawing again replaces the drawing.
  UI_CLV_display_all_levels(source, pool.get(), 31, nullptr);
  // The second drawing would bring the count to 20 if the first were not removed.
  EXPECT_EQ(drawn().size(), 10u);
}

TEST_F(ClvDisplayTest, OptimizedLevelsAreDrawnInTheirColourAndTheTypeIsKept) {
  source->levels_type = CLV_LEVELS_OPTIMIZED;
  UI_CLV_display_all_levels(source, pool.get(), 31, nullptr);
  int optimized = 0, bottoms = 0;
  for (const auto& s : drawn()) {
    optimized += s.color == CP_ask_optimized_cut_level_color();
    bottoms += s.color == 31;
  }
  // The six levels between the nodes: 26, 22, 16, 12, 8 and 4. The nodes 30, 20 and 0 keep the
  // colour passed in.
  EXPECT_EQ(optimized, 6);
  EXPECT_EQ(bottoms, 3);
  EXPECT_EQ(source->levels_type, CLV_LEVELS_OPTIMIZED);
}

TEST_F(ClvDisplayTest, AnObjectThatCannotBeShownIsNeitherDrawnNorCopied) {
  // Removing the ranges leaves nothing to show. It comes before the allocations are counted, so
  // that what it frees does not blur the comparison.
  CLV_remove_all(source);
  const auto before = host::pool_live_allocations(pool.get());
  UI_CLV_display_all_levels(source, pool.get(), 31, nullptr);
  UI_CLV_display_all_levels(nullptr, pool.get(), 31, nullptr);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), before);
  EXPECT_TRUE(host::geom::temp_displays().empty());
}

TEST_F(ClvDisplayTest, TheWorkingCopyDrawsTheCurrentRangeLastAndOneRangeDashedWithoutItsBottom) {
  UI_CLV_s* clv = UI_CLV_create(source, pool.get());
  // The top node stands for the top level, so the first range, 30 to 20, is the node after it.
  RING_node_s* first = CLV_ask_next(&clv->core, CLV_ask_top_node(&clv->core));
  clv->current = first;
  UI_CLV_display_levels(clv, 31, 181);
  const auto shapes = drawn();
  ASSERT_EQ(shapes.size(), 9u);
  // The other six shapes, for 30, 16, 12, 8, 4 and 0, come first; the current range's 26, 22 and
  // 20 follow in the second colour.
  for (std::size_t i = 6; i < 9; ++i) EXPECT_EQ(shapes[i].color, 181) << i;
  EXPECT_EQ(shapes[8].points[0].z, 20.0);

  // Empties the record so that the dashed shapes found below come from UI_CLV_display_range.
  host::geom::clear_display_log();
  int pair[2] = {31, 6};
  UI_CLV_display_range(clv, first, pair);
  std::vector<TempDisplay> dashed;
  for (const auto& s : host::geom::temp_displays())
    if (s.font == 2) dashed.push_back(s);
  ASSERT_EQ(dashed.size(), 2u);  // the two levels above the range's bottom at 20
  for (const auto& s : dashed) {
    // The dashed levels at 26 and 22 take the second colour of the pair.
    EXPECT_EQ(s.color, 6);
    EXPECT_GT(s.points[0].z, 20.0);
  }
  const auto count = host::geom::temp_displays().size();
  // A null range adds no shape.
  UI_CLV_display_range(clv, nullptr, pair);
  EXPECT_EQ(host::geom::temp_displays().size(), count);
}

}  // namespace ui_clv_tests
