// Point picking for turning: the default offered first in the operation's
// spindle system, locked spindle axes, and the operation's tool shown at
// the picked point.
#include <gtest/gtest.h>

#include <cstddef>

#include "host/cam/tool_placement.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "tools/ui_topr_point.hpp"

namespace topr_point_test {
namespace {

using host::geom::Vec3;

// The spindle system of the turning operation: origin (10, 0, 0), its X
// along absolute Y, its Y along absolute -X, its Z along absolute Z.
constexpr double kOrigin[3] = {10, 0, 0};
constexpr double kAxes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};

Vec3 coordinates_of(tag_t point) {
  double xyz[3];
  ES_ask_coordinates_of_point(point, xyz);
  return Vec3::from(xyz);
}

void expect_at(tag_t point, Vec3 want) {
  ASSERT_NE(point, NULL_TAG);
  const Vec3 got = coordinates_of(point);
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
  EXPECT_NEAR(got.z, want.z, 1e-9);
}

class ToprPoint : public host::testing::HostTest {
 protected:
  ToprPoint() {
    host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(operation());
    facts.has_spindle = true;
    for (int k = 0; k < 9; ++k) facts.spindle[k] = kAxes[k];
    for (int k = 0; k < 3; ++k) facts.spindle_origin[k] = kOrigin[k];
  }
  PARAM* operation() { return turning.rough_turn_od; }
  std::size_t drawings() const { return host::cam::tool_drawings().size(); }

  host::testing::SampleSession sample;
  host::testing::SampleTurning turning = host::testing::add_sample_turning(sample.setup(), sample.objects());
};

TEST_F(ToprPoint, TheDefaultIsOfferedFirstInSpindleCoordinates) {
  // Spindle (1, 2, 3) is absolute (10 - 2, 1, 3).
  const double spindle[3] = {1, 2, 3};
  ui.ok();
  expect_at(UI_TOPR_get_smart_point_visual(operation(), TOPR_LOCK_NONE, NULL_TAG, spindle, nullptr, nullptr),
            {8, 1, 3});
  ASSERT_FALSE(ui.picks().empty());
  EXPECT_EQ(ui.picks().back().cue, "Select Point");
  // A default point comes before coordinates.
  const tag_t given = host::geom::create_point({4, 5, 6});
  ui.ok();
  expect_at(UI_TOPR_get_smart_point_visual(operation(), TOPR_LOCK_NONE, given, spindle, "Select Start Point",
                                           nullptr),
            {4, 5, 6});
  EXPECT_EQ(ui.picks().back().cue, "Select Start Point");
}

TEST_F(ToprPoint, LockedAxesKeepTheDefaultsSpindleCoordinates) {
  const double base[3] = {1, 2, 3};  // absolute (8, 1, 3)
  struct Case {
    const char* name;
    int locks;
    const double* base;
    Vec3 picked;  // absolute
    Vec3 answered;
    bool same_point;
  };
  // Absolute (12, 7, 9) is spindle (7, -2, 9).
  const Case cases[] = {
      {"no lock", TOPR_LOCK_NONE, base, {12, 7, 9}, {12, 7, 9}, true},
      {"Z kept", TOPR_LOCK_Z, base, {12, 7, 9}, {12, 7, 3}, false},
      {"X and Z kept", TOPR_LOCK_X | TOPR_LOCK_Z, base, {12, 7, 9}, {12, 1, 3}, false},
      {"Y kept", TOPR_LOCK_Y, base, {12, 7, 9}, {8, 7, 9}, false},
      {"without a default only Z, at the origin's", TOPR_LOCK_X | TOPR_LOCK_Z, nullptr, {12, 7, 9}, {12, 7, 0}, false},
      {"a point on the locked plane stays itself", TOPR_LOCK_Z, base, {12, 7, 3}, {12, 7, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.point(c.picked.x, c.picked.y, c.picked.z);
    const tag_t point = UI_TOPR_get_smart_point_visual(operation(), c.locks, NULL_TAG, c.base, nullptr, nullptr);
    expect_at(point, c.answered);
    const Vec3 drawn_at = host::cam::tool_drawings().back().position;
    EXPECT_NEAR(drawn_at.z, c.answered.z, 1e-9) << "the tool is shown at the answered point";
    EXPECT_EQ(host::geom::find(point)->smart, c.same_point) << "a moved point is a new one";
  }
}

TEST_F(ToprPoint, TheOperationsToolIsShownAtThePointAlongTheSpindleAxis) {
  const std::size_t before = drawings();
  ui.point(12, 7, 9);
  expect_at(UI_TOPR_get_smart_point_visual(operation(), TOPR_LOCK_NONE, NULL_TAG, nullptr, nullptr, nullptr),
            {12, 7, 9});
  ASSERT_EQ(drawings(), before + 1);
  const host::cam::ToolDrawing& drawn = host::cam::tool_drawings().back();
  EXPECT_EQ(drawn.tool, turning.od_tool);
  EXPECT_DOUBLE_EQ(drawn.position.x, 12);
  EXPECT_DOUBLE_EQ(drawn.position.y, 7);
  EXPECT_DOUBLE_EQ(drawn.axis.z, 1);

  // No operation, or no point picked: nothing is shown.
  ui.point(1, 1, 1);
  EXPECT_NE(UI_TOPR_get_smart_point_visual(nullptr, TOPR_LOCK_NONE, NULL_TAG, nullptr, nullptr, nullptr), NULL_TAG);
  ui.cancel();
  EXPECT_EQ(UI_TOPR_get_smart_point_visual(operation(), TOPR_LOCK_NONE, NULL_TAG, nullptr, nullptr, nullptr),
            NULL_TAG);
  EXPECT_EQ(drawings(), before + 1);
}

}  // namespace
}  // namespace topr_point_test
