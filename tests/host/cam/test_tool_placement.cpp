// The CAM core's placement services of tools: classes and arc data of
// motion events, the matrix helpers of turning placements, the view's unit
// length, assembly components and the machine model's own components.
#include <gtest/gtest.h>

#include "host/cam/kinematics.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/toolpath.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace {

using host::geom::Vec3;

class ToolPlacementServices : public host::testing::HostTest {};

TEST_F(ToolPlacementServices, MotionEventsAreClassedAndArcsGiveTheirData) {
  struct Row {
    const char* what;
    int kind;
    int motion_kind;
    int event_type;
    int expected_type;
    double axis_z;  // of the arc; 0: no arc data
  } rows[] = {
      {"a line", PATH_EVENT_MOTION, PATH_MOTION_LINE, 0, PATH_linear, 0},
      {"a generated counter-clockwise arc", PATH_EVENT_MOTION, PATH_MOTION_ARC_CCW, 0, PATH_3x_circular_with_feed, 1},
      {"a generated clockwise arc", PATH_EVENT_MOTION, PATH_MOTION_ARC_CW, 0, PATH_3x_circular_with_feed, -1},
      {"a generated helix", PATH_EVENT_MOTION, PATH_MOTION_HELICAL_CW, 0, PATH_3x_helical_with_feed, -1},
      {"a contact circle", PATH_EVENT_MOTION, PATH_MOTION_LINE, PATH_contact_cir, PATH_contact_cir, 1},
      {"a 5-axis helix with custom feed", PATH_EVENT_MOTION, PATH_MOTION_LINE, PATH_5x_helical_cust_feed,
       PATH_5x_helical_cust_feed, 1},
      {"a class out of range", PATH_EVENT_MOTION, PATH_MOTION_LINE, 20, PATH_linear, 0},
      {"a feed change", PATH_EVENT_FEED, PATH_MOTION_ARC_CCW, PATH_3x_circular, PATH_linear, 0},
  };
  for (const Row& r : rows) {
    PATH_event_s event;
    event.kind = r.kind;
    event.motion_kind = r.motion_kind;
    event.event_type = r.event_type;
    event.centre = {1, 2, 3};
    event.radius = 4.0;
    event.axis = {0, 0, 2};
    EXPECT_EQ(PATH_ask_event_type(&event), r.expected_type) << r.what;
    double centre[3] = {0, 0, 0};
    double axis[3] = {0, 0, 0};
    double radius = 0.0;
    EXPECT_EQ(PATH_ask_arc_data(nullptr, &event, centre, axis, &radius), r.axis_z != 0) << r.what;
    if (r.axis_z == 0) continue;
    EXPECT_DOUBLE_EQ(axis[2], r.axis_z) << r.what;
    EXPECT_DOUBLE_EQ(centre[1], 2.0) << r.what;
    EXPECT_DOUBLE_EQ(radius, 4.0) << r.what;
  }
  EXPECT_EQ(PATH_ask_event_type(nullptr), PATH_linear);
}

TEST_F(ToolPlacementServices, MatrixHelpersMultiplyAndBuildPlacements) {
  const double a[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // a quarter turn
  double product[9];
  MTX3_multiply(a, a, product);
  const double half[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(product[i], half[i]) << i;
  MTX3_multiply_t(a, a, product);
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(product[i], i % 4 == 0 ? 1.0 : 0.0) << i;

  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double position[3] = {1, 2, 3};
  const double axis[3] = {0, 0, 5};
  double transform[16];
  TURN_build_transform(identity, position, axis, transform);
  const double expected[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(transform[i], expected[i]) << i;
  const double along_x[3] = {1, 0, 0};
  TURN_build_transform(identity, position, along_x, transform);
  const Vec3 x{transform[0], transform[1], transform[2]};
  const Vec3 z{transform[8], transform[9], transform[10]};
  EXPECT_DOUBLE_EQ(z.x, 1.0);
  EXPECT_NEAR(dot(x, z), 0.0, 1e-12) << "x made perpendicular to the axis";
  EXPECT_NEAR(length(x), 1.0, 1e-12);
}

TEST_F(ToolPlacementServices, TheViewMeasuresLengthsByItsUnitLength) {
  EXPECT_DOUBLE_EQ(DSS_ask_length_in_view(DSS_VIEW_ask_work_vseq(), 2.0), 2.0);
  host::geom::set_view_unit_length(0.25);
  EXPECT_DOUBLE_EQ(DSS_ask_length_in_view(DSS_VIEW_ask_work_vseq(), 2.0), 0.5);
}

TEST_F(ToolPlacementServices, ComponentsArePlacedSuppressedAndRemoved) {
  const tag_t component = ASSY_add_component(NULL_TAG, host::geom::new_solid_model());
  ASSERT_TRUE(ASSY_is_component_valid(component));
  const double at[16] = {1, 0, 0, 4, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSY_move_component_display(component, at);
  const host::geom::AssemblyComponent* c = host::geom::find_assembly_component(component);
  EXPECT_DOUBLE_EQ(c->display_at[3], 4.0);
  EXPECT_DOUBLE_EQ(c->placement[3], 0.0) << "only the display moved";
  ASSY_blank_occurrence(ASSY_ask_part_occurrence(component), true);
  ASSY_place_component(component, at);
  EXPECT_EQ(c->placed_while_blanked, 1);
  ASSY_suppress_component(component);
  EXPECT_TRUE(c->suppressed);
  ASSY_unsuppress_component(component);
  EXPECT_FALSE(c->suppressed);
  ASSY_remove_component(component);
  EXPECT_FALSE(ASSY_is_component_valid(component));
  ASSY_place_component(component, at);
  EXPECT_EQ(c->placements, 1) << "a removed component is not placed";
  EXPECT_FALSE(ASSY_is_component_valid(NULL_TAG));
}

TEST_F(ToolPlacementServices, TheMachineModelKnowsItsOwnComponents) {
  host::testing::SampleSession sample;
  ZQS::Cam::KinematicModel& machine = sample.setup().create_kinematics();
  ZQS::Cam::KinematicComponent* root = machine.root() ? machine.root() : machine.add_component("MACHINE");
  ZQS::Cam::KinematicComponent* head = machine.add_component("HEAD", root);
  const tag_t own = ASSY_add_component(NULL_TAG, 1);
  const tag_t other = ASSY_add_component(NULL_TAG, 1);
  head->AddEntity(own);
  ZQS::SV_KIM_component* found = SIM_KIM_ask_machine_root_component(NCMCT_ask_initial_kim_of_setup(&sample.setup()));
  EXPECT_EQ(found, root);
  EXPECT_TRUE(SIM_KIM_is_machine_component(found, own));
  EXPECT_FALSE(SIM_KIM_is_machine_component(found, other));
  EXPECT_FALSE(SIM_KIM_is_machine_component(nullptr, own));

  PARAM tool("T", CAM_CLASS_CUTTER);
  SIM_KIM_update_solid_display_in_machine(&tool);
  ASSERT_EQ(host::cam::solid_display_updates().size(), 1u);
  EXPECT_EQ(host::cam::solid_display_updates()[0], &tool);
}

}  // namespace
