// Point picking for turning: the default offered first in the operation's
// spindle system, locked spindle axes, and the operation's tool shown at
// the picked point.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/geom/occurrence.hpp"
#include "host/toolkit/selection.hpp"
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
// The nine values stand row by row, one spindle axis to a row, so spindle (x, y, z) is absolute
// (10 - y, x, z) and absolute (x, y, z) is spindle (y, 10 - x, z).
constexpr double kAxes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};

Vec3 coordinates_of(tag_t point) {
  double xyz[3];
  ES_ask_coordinates_of_point(point, xyz);
  return Vec3::from(xyz);
}

// The ASSERT leaves only this helper: a null point fails the test and is not read further, but the
// calling test body goes on.
void expect_at(tag_t point, Vec3 want) {
  ASSERT_NE(point, NULL_TAG);
  const Vec3 got = coordinates_of(point);
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
  EXPECT_NEAR(got.z, want.z, 1e-9);
}

class ToprPoint : public host::testing::HostTest {
 protected:
  // The body runs after the members below are built, so operation() already points at the sample's
  // operation when its placement facts are filled.
  ToprPoint() {
    host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(operation());
    facts.has_spindle = true;
    for (int k = 0; k < 9; ++k) facts.spindle[k] = kAxes[k];
    for (int k = 0; k < 3; ++k) facts.spindle_origin[k] = kOrigin[k];
  }
  PARAM* operation() { return turning.rough_turn_od; }
  std::size_t drawings() const { return host::cam::tool_drawings().size(); }

  host::testing::SampleSession sample;
  // Must stay declared after sample: members are initialised in declaration order and this
  // initialiser uses sample's setup and objects.
  host::testing::SampleTurning turning = host::testing::add_sample_turning(sample.setup(), sample.objects());
};

TEST_F(ToprPoint, TheDefaultIsOfferedFirstInSpindleCoordinates) {
  // Spindle (1, 2, 3) is absolute (10 - 2, 1, 3).
  const double spindle[3] = {1, 2, 3};
  // The answer is scripted before the call, because the call runs the whole picking before it
  // returns.
  ui.ok();
  expect_at(UI_TOPR_get_smart_point_visual(operation(), TOPR_LOCK_NONE, NULL_TAG, spindle, nullptr, nullptr),
            {8, 1, 3});
  ASSERT_FALSE(ui.picks().empty());
  EXPECT_EQ(ui.picks().back().cue, "Select Point");
  // A default point comes before coordinates.
  const tag_t given = host::geom::create_point({4, 5, 6});
  ui.ok();
  // The given point wins over the spindle coordinates passed with it: the answer is (4, 5, 6) as
  // it stands, not the (8, 1, 3) of the first call.
  expect_at(UI_TOPR_get_smart_point_visual(operation(), TOPR_LOCK_NONE, given, spindle, "Select Start Point",
                                           nullptr),
            {4, 5, 6});
  EXPECT_EQ(ui.picks().back().cue, "Select Start Point");
}

// The component the picking showed the tool as (the newest; removed again
// with the throw-away tool dialog object).
const host::geom::AssemblyComponent* shown_tool() {
  const std::vector<tag_t> all = host::geom::assembly_components();
  return all.empty() ? nullptr : host::geom::find_assembly_component(all.back());
}
// Elements 3, 7 and 11 end the first three rows of a matrix stored row by row, which is its
// translation. The pointer must not be null.
Vec3 shown_at(const host::geom::AssemblyComponent* c) {
  return {c->display_transformation[3], c->display_transformation[7], c->display_transformation[11]};
}

// A locked axis takes its spindle coordinate from the base and the free ones from the pick. With X
// and Z locked, the pick at spindle (7, -2, 9) becomes (1, -2, 3), which is absolute (12, 1, 3).
// With Y locked it becomes (7, 2, 9), absolute (8, 7, 9).
TEST_F(ToprPoint, LockedAxesKeepTheDefaultsSpindleCoordinates) {
  const double base[3] = {1, 2, 3};  // absolute (8, 1, 3)
  struct Case {
    const char* name;
    int locks;
    const double* base;
    Vec3 picked;  // absolute
    Vec3 answered;
    // True when the picked point itself is answered, either because no axis is locked or because
    // the pick already has the locked coordinate.
    bool same_point;
  };
  // Absolute (12, 7, 9) is spindle (7, -2, 9).
  const Case cases[] = {
      {"no lock", TOPR_LOCK_NONE, base, {12, 7, 9}, {12, 7, 9}, true},
      {"Z kept", TOPR_LOCK_Z, base, {12, 7, 9}, {12, 7, 3}, false},
      {"X and Z kept", TOPR_LOCK_X | TOPR_LOCK_Z, base, {12, 7, 9}, {12, 1, 3}, false},
      {"Y kept (the view has no spindle-Y component: just set)", TOPR_LOCK_Y, base, {12, 7, 9}, {8, 7, 9}, false},
      {"without a default only Z, at the origin's", TOPR_LOCK_X | TOPR_LOCK_Z, nullptr, {12, 7, 9}, {12, 7, 0}, false},
      {"a point on the locked plane stays itself", TOPR_LOCK_Z, base, {12, 7, 3}, {12, 7, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.point(c.picked.x, c.picked.y, c.picked.z);
    const tag_t point = UI_TOPR_get_smart_point_visual(operation(), c.locks, NULL_TAG, c.base, nullptr, nullptr);
    expect_at(point, c.answered);
    // The smart flag tells the two outcomes apart: the picked point carries it, the new point made
    // at the moved position does not.
    EXPECT_EQ(host::geom::find(point)->smart, c.same_point) << "a moved point is a new one";
    // While picking, the solid tool followed the cursor with the locks (the
    // top view looks along the spindle's Z).
    const host::geom::AssemblyComponent* tool = shown_tool();
    ASSERT_NE(tool, nullptr);
    const Vec3 at = shown_at(tool);
    EXPECT_NEAR(at.x, c.answered.x, 1e-9);
    EXPECT_NEAR(at.y, c.answered.y, 1e-9);
    EXPECT_NEAR(at.z, c.answered.z, 1e-9);
    EXPECT_TRUE(tool->removed) << "the throw-away tool dialog object took the tool away";
  }
}

// The answered point and the shown tool differ here. The answer just replaces spindle Z, while the
// tool moves along the line of sight until it meets the locked plane. Under the top view of the
// test before, both give the same place.
TEST_F(ToprPoint, ALockedAxisSlidesTheCursorAlongATiltedViewDirection) {
  host::geom::View view;
  view.orientation.x = {1, 0, 0};
  view.orientation.y = {0, 0.8, -0.6};
  view.orientation.z = {0, 0.6, 0.8};  // towards the viewer
  host::geom::set_active_view(view);
  const double base[3] = {1, 2, 3};
  ui.point(12, 7, 9);  // spindle (7, -2, 9); the view in spindle axes (0.6, 0, 0.8)
  expect_at(UI_TOPR_get_smart_point_visual(operation(), TOPR_LOCK_Z, NULL_TAG, base, nullptr, nullptr), {12, 7, 3});
  // On the screen the tool slid along the view onto spindle Z = 3: spindle
  // (7 - 0.6 * 7.5, -2, 3), absolute (12, 2.5, 3).
  const Vec3 at = shown_at(shown_tool());
  // The slide is (9 - 3) / 0.8 = 7.5 along the view direction, which lowers spindle X by 0.6 * 7.5
  // = 4.5 from 7 to 2.5. Spindle X is absolute Y.
  EXPECT_NEAR(at.x, 12, 1e-9);
  EXPECT_NEAR(at.y, 2.5, 1e-9);
  EXPECT_NEAR(at.z, 3, 1e-9);
  // The active view is set outside the fixture, so it is taken back here. The checks above do not
  // leave the test early, so this line is reached.
  host::geom::clear_active_view();
}

TEST_F(ToprPoint, TheShownToolCannotBePickedAndLeavesOnEveryPath) {
  host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(turning.od_tool);
  // The tip point is made an entity of the tool's own part, so that a pick on it is a pick on the
  // shown tool.
  facts.tool_part = host::geom::new_solid_model();
  const tag_t tip = host::geom::create_point({50, 50, 50}, "TOOL_TIP");
  host::geom::set_part_occurrence_entities(facts.tool_part, {tip});
  const tag_t other = host::geom::create_point({4, 4, 4}, "OTHER_POINT");
  // Two picks for one call: the first lands on the tool and is not accepted, the second ends the
  // picking.
  ui.pick("TOOL_TIP").pick("OTHER_POINT");
  const tag_t picked = UI_TOPR_get_smart_point_visual(operation(), TOPR_LOCK_NONE, NULL_TAG, nullptr, nullptr, nullptr);
  expect_at(picked, {4, 4, 4});
  EXPECT_NE(picked, tip);
  EXPECT_EQ(ui.picks().size(), 2u) << "the pick on the tool selected nothing and the user was asked again";
  (void)other;
  // Cancelled, or Back: the tool is taken away each time.
  for (bool cancel : {true, false}) {
    if (cancel)
      ui.cancel();
    else
      ui.back();
    const std::size_t before = host::geom::assembly_components().size();
    EXPECT_EQ(UI_TOPR_get_smart_point_visual(operation(), TOPR_LOCK_NONE, NULL_TAG, nullptr, nullptr, nullptr),
              NULL_TAG);
    // Checks the components left by earlier calls as well, so a tool that stayed behind on another
    // path would show up here too.
    for (tag_t c : host::geom::assembly_components()) EXPECT_FALSE(ASSY_is_component_valid(c));
    EXPECT_LE(host::geom::assembly_components().size(), before + 1);
  }
  // No operation: the point alone.
  ui.point(1, 1, 1);
  // Without an operation the call still has to answer a point.
  EXPECT_NE(UI_TOPR_get_smart_point_visual(nullptr, TOPR_LOCK_NONE, NULL_TAG, nullptr, nullptr, nullptr), NULL_TAG);
}

TEST_F(ToprPoint, TheTrackingPointComesFromTheOperationElseTheToolsFirst) {
  PARAM* tool = turning.od_tool;
  PARAM* op = operation();
  op->set_class_id(CAM_CLASS_TOPR);
  const std::uint32_t first = turning.lathe_rough->GetTag();  // an object standing in for a tracking point
  const std::uint32_t second = turning.mcs_spindle->GetTag();
  struct Case {
    const char* name;
    // What goes into list 1060 of the tool and list 1061 of the operation before the call.
    std::vector<ZQS::Tag> tool_points, selected;
    bool shown;
    ZQS::Tag current;
  } cases[] = {
      {"no tracking point at all: message 47", {}, {}, false, 0},
      {"a tool point that does not resolve: message 47", {987654}, {}, false, 0},
      {"the tool's first point is written to the operation", {first, second}, {}, true, first},
      {"the operation's first selected point", {first, second}, {second}, true, second},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both lists are written in every round, empty ones too, because the call itself may have
    // filled the operation's list in the round before.
    tool->set_tag_list(1060, c.tool_points);
    op->set_tag_list(1061, c.selected);
    const std::size_t messages = ui.messages().size();
    host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(tool);
    // Cleared so that the check below proves an evaluation by this call. The counter is compared
    // with its old value for the same reason.
    facts.tracking_evaluated_for = nullptr;
    const int handed = facts.tracking_handed;
    // A point is scripted only for the cases that get as far as picking; the others end with the
    // message.
    if (c.shown) ui.point(12, 7, 9);
    const tag_t point = UI_TOPR_get_smart_point_visual(op, TOPR_LOCK_NONE, NULL_TAG, nullptr, nullptr, nullptr);
    EXPECT_EQ(point != NULL_TAG, c.shown);
    EXPECT_EQ(facts.tracking_handed, handed + 1) << "the tracking is evaluated first, on every road";
    EXPECT_EQ(facts.tracking_evaluated_for, op);
    if (!c.shown) {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Turning Tool");
      EXPECT_TRUE(op->ask_tag_list(1061).empty()) << "nothing written";
      continue;
    }
    EXPECT_EQ(ui.messages().size(), messages);
    // In the third case the operation's list was empty and now starts with the tool's first point.
    // In the fourth the operation's own choice stays in front, and the tool's first point is
    // passed over.
    EXPECT_EQ(op->ask_tag_list(1061).front(), c.current);
    EXPECT_EQ(CUTTER_ask_current_tracking_point(tool), c.current);
  }
}

TEST_F(ToprPoint, ATemporaryPointThatIsNoSmartObjectComesBackExtracted) {
  POINT_options_s options;
  // The defaults fill the whole structure first, so that create_smart is the one setting that
  // differs.
  POINT_ask_default_options(&options);
  options.create_smart = false;
  ui.point(3, 2, 1);
  const tag_t point = UI_TOPR_get_smart_point_visual(operation(), TOPR_LOCK_NONE, NULL_TAG, nullptr, nullptr, &options);
  expect_at(point, {3, 2, 1});
  // The option asked for a point that is not smart, yet the answer is one, at the same
  // coordinates.
  EXPECT_TRUE(host::geom::find(point)->smart);
  EXPECT_EQ(host::geom::find(point)->update_option, 2);
}

}  // namespace
}  // namespace topr_point_test
