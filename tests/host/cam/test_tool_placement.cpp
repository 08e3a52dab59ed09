// The CAM core's placement services of tools: classes and arc data of
// motion events, the matrix helpers of turning placements, the view's unit
// length, assembly components and the machine model's own components.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/toolpath.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/geom/occurrence.hpp"
#include "host/toolkit/selection.hpp"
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
    // Serves both as the expected value and as a switch: a row with a non-zero value also expects
    // PATH_ask_arc_data to return true.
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
    // Length 2 along z for all the rows. The arcs give it back with length 1, and the generated
    // clockwise motions with the sign turned, so the axis carries the turning direction.
    event.axis = {0, 0, 2};
    // An event of type 0 is classed by its motion kind. A type in range wins over the motion kind,
    // as with the contact circle on a line motion; 20 is out of range and falls back to the line.
    // The feed change is linear although it holds an arc's type and motion.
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
  // Stored row by row. Times itself it gives a half turn: the first element is 0 * 0 + 1 * -1 + 0
  // * 0 = -1.
  const double a[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // a quarter turn
  double product[9];
  MTX3_multiply(a, a, product);
  const double half[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(product[i], half[i]) << i;
  // One factor is taken transposed. For a rotation that is the inverse, so the product is the
  // identity, whose ones stand at 0, 4 and 8, the multiples of 4.
  MTX3_multiply_t(a, a, product);
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(product[i], i % 4 == 0 ? 1.0 : 0.0) << i;

  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double position[3] = {1, 2, 3};
  const double axis[3] = {0, 0, 5};
  double transform[16];
  TURN_build_transform(identity, position, axis, transform);
  // The position lands in the fourth column, at 3, 7 and 11, and the axis of length 5 becomes the
  // unit row at 8 to 10.
  const double expected[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(transform[i], expected[i]) << i;
  // The hard case: the axis is the rotation's own x. The axis has to stay as the z row, so x must
  // give way and become another unit vector perpendicular to it.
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
  // A length in the view is the length times this unit: 2.0 * 0.25 = 0.5. Before it is set the
  // factor is 1.
  host::geom::set_view_unit_length(0.25);
  EXPECT_DOUBLE_EQ(DSS_ask_length_in_view(DSS_VIEW_ask_work_vseq(), 2.0), 0.5);
}

TEST_F(ToolPlacementServices, ComponentsArePlacedSuppressedAndRemoved) {
  const tag_t component = ASSY_add_component(NULL_TAG, host::geom::new_solid_model());
  ASSERT_TRUE(ASSY_is_component_valid(component));
  const double at[16] = {1, 0, 0, 4, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSY_move_component_display(component, at);
  // The record stays readable through this pointer after the component is removed, which the last
  // check of placements relies on.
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
  // The machine may come with a root or without one; MACHINE is added only when there is none.
  ZQS::Cam::KinematicComponent* root = machine.root() ? machine.root() : machine.add_component("MACHINE");
  ZQS::Cam::KinematicComponent* head = machine.add_component("HEAD", root);
  const tag_t own = ASSY_add_component(NULL_TAG, 1);
  // Made like own but not given to the machine, so the answer has to come from the entities added
  // and not from the kind of component.
  const tag_t other = ASSY_add_component(NULL_TAG, 1);
  // Attached to HEAD, a child of the root. The question below is asked of the root, so it has to
  // look through the children.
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

// The tool part's stand-ins: parts added as components with their entities,
// display transformations over the placement, layer move lists, the mount
// and tip of a tool's assembly part, pockets, MTX4_fixup, and the point
// constructor's filter and motion callback.
namespace solid_part_host_test {

using host::geom::Vec3;

class SolidPartServices : public host::testing::HostTest {};

TEST_F(SolidPartServices, APartAddedAsAComponentShowsItsEntitiesAndIsFoundByItsPart) {
  const tag_t part = host::geom::new_solid_model();
  const tag_t body = host::geom::create_entity(70, 0);
  host::geom::set_part_occurrence_entities(part, {body});
  const double at[16] = {1, 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 6, 0, 0, 0, 1};
  tag_t instance = NULL_TAG;
  // The part is null, so the call answers 1 and leaves the instance null; 0 means success, as the
  // next call shows.
  EXPECT_EQ(ASSY_add_part_to_assembly(NULL_TAG, NULL_TAG, nullptr, "X", -1, 1, at, &instance), 1);
  EXPECT_EQ(instance, NULL_TAG) << "no part: no instance";
  ASSERT_EQ(ASSY_add_part_to_assembly(NULL_TAG, part, nullptr, "T1", -1, 1, at, &instance), 0);
  const host::geom::AssemblyComponent* c = host::geom::find_assembly_component(instance);
  EXPECT_EQ(c->name, "T1");
  EXPECT_EQ(c->placement[7], 5.0);
  EXPECT_EQ(OCC_cycle_ents_in_part_occ(c->occurrence, NULL_TAG), body);
  EXPECT_EQ(OCC_ask_referencing_instances(part), std::vector<tag_t>{instance});
  ASSY_remove_component(instance);
  EXPECT_TRUE(OCC_ask_referencing_instances(part).empty()) << "removed instances are not found";
}

TEST_F(SolidPartServices, TheDisplayTransformationIsShownOverThePlacementUntilRemoved) {
  const double at[16] = {1, 0, 0, 4, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  tag_t instance = NULL_TAG;
  ASSY_add_part_to_assembly(NULL_TAG, host::geom::new_solid_model(), nullptr, "T", -1, 1, at, &instance);
  const double shift[16] = {1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1, 0, 0, 0, 0, 1};
  // Applied over the placement: x keeps the 4 of at and y gains the 3 of shift, so the component
  // is shown at 4, 3, 0.
  ASSY_set_display_transformation(instance, shift);
  const host::geom::AssemblyComponent* c = host::geom::find_assembly_component(instance);
  EXPECT_EQ(c->display_at[3], 4.0);
  EXPECT_EQ(c->display_at[7], 3.0);
  EXPECT_EQ(c->placement[7], 0.0) << "the placement stays";
  // Repositioning works out the display again. As the same place is given, y would fall back to 0
  // if the transformation were lost.
  ASSY_reposition_component(instance, at);
  EXPECT_EQ(c->display_at[7], 3.0) << "still shown through the transformation";
  ASSY_set_display_transformation(instance, nullptr);
  EXPECT_EQ(c->display_at[7], 0.0);
  EXPECT_EQ(c->repositions, 1);
}

TEST_F(SolidPartServices, LayerMovesInAListTakeOnlyTheEntitiesAddedToIt) {
  const tag_t a = host::geom::create_entity(45, 0);
  const tag_t b = host::geom::create_entity(45, 0);
  EXPECT_EQ(ES_ask_layer(a), 1);
  // While a list is open, ES_set_layer does not move at once. For a member the move is held until
  // the list ends; for another entity it is dropped, not put off, so b is still on layer 1
  // afterwards.
  DSS_LAYER_begin_move_list(-1);
  DSS_LAYER_add_to_move_list(a);
  ES_set_layer(a, 100);
  ES_set_layer(b, 100);
  EXPECT_EQ(ES_ask_layer(a), 1) << "moved when the list ends";
  DSS_LAYER_end_move_list();
  EXPECT_EQ(ES_ask_layer(a), 100);
  EXPECT_EQ(ES_ask_layer(b), 1) << "not in the list";
  ES_set_layer(b, 7);
  EXPECT_EQ(ES_ask_layer(b), 7) << "outside a list at once";
  EXPECT_EQ(host::geom::layer_move_lists(), 1);
}

TEST_F(SolidPartServices, MountAndTipComeFromTheToolWhoseAssemblyPartIsAsked) {
  ZQS::PARAM tool("T", CAM_CLASS_CUTTER);
  // A reference to the facts kept for this tool, so what is written here and further down is what
  // the later calls see.
  host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(&tool);
  facts.has_assembly_part = true;
  facts.tip_point[2] = 5.0;
  facts.mount_rotation[0] = -1.0;
  const tag_t part = CUTTER_Assm_PartLoad(&tool);
  double mount[9], tip[3];
  EXPECT_TRUE(CUTTER_Assm_AskToolMountAndTipInfoFromPart(part, 1, nullptr, nullptr, mount, tip));
  EXPECT_EQ(tip[2], 5.0);
  EXPECT_EQ(mount[0], -1.0);
  // No tool has this part. The outputs do not keep the 5 and -1 of the call before: the tip's z
  // goes back to 0 and the mount's first element to 1.
  EXPECT_FALSE(CUTTER_Assm_AskToolMountAndTipInfoFromPart(part + 1000, 1, nullptr, nullptr, mount, tip));
  EXPECT_EQ(tip[2], 0.0);
  EXPECT_EQ(mount[0], 1.0);
  // A pocket gives its mounting transformation, unless its query fails; other objects give none.
  ZQS::PARAM pocket("P", CAM_CLASS_NCMCT_POCKET);
  double transform[16];
  EXPECT_TRUE(NCMCT_pocket_ask_tool_mount_transform(&pocket, &tool, transform));
  host::cam::tool_placement_facts(&pocket).pocket_query_fails = true;
  EXPECT_FALSE(NCMCT_pocket_ask_tool_mount_transform(&pocket, &tool, transform));
  EXPECT_FALSE(NCMCT_pocket_ask_tool_mount_transform(&tool, &tool, transform));
  // The part loader answers the tool's part, made once; none without a solid model.
  const tag_t loaded = CUTTER_load_tool_part(&tool, true, false, 3);
  EXPECT_EQ(CUTTER_load_tool_part(&tool, false, true, 0), loaded);
  // Of the two loads only the second passes true in this place, so the 1 shows that the flags are
  // noted even when the part is already made.
  EXPECT_EQ(facts.last_load_flags[1], 1);
  facts.has_solid_model = false;
  EXPECT_EQ(CUTTER_load_tool_part(&tool, false, false, 0), NULL_TAG);
}

TEST_F(SolidPartServices, Mtx4FixupRestoresARotationOrRefusesABrokenOne) {
  struct Row {
    const char* what;
    // Stored row by row, with the shift in the fourth column. In the accepted case the row lengths
    // 2, 3 and 5 become 1, the shift 1, 2, 3 is kept and the last row of nines becomes 0 0 0 1.
    double m[16];
    bool accepted;
  } rows[] = {
      {"scaled rows", {2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 5, 3, 9, 9, 9, 9}, true},
      {"a row that is no number", {NAN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
      {"parallel x and y", {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
      {"a null x row", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
  };
  for (Row& r : rows) {
    double before[16];
    // MTX4_fixup works in place, so a copy is needed to show that a refused matrix was not half
    // changed.
    std::copy(r.m, r.m + 16, before);
    EXPECT_EQ(MTX4_fixup(r.m), r.accepted) << r.what;
    if (!r.accepted) {
      // An element that is NaN is passed over, because it is unequal even to itself.
      for (int i = 0; i < 16; ++i)
        if (!std::isnan(before[i])) { EXPECT_EQ(r.m[i], before[i]) << r.what << ": left alone"; }
      continue;
    }
    const double expected[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(r.m[i], expected[i]) << r.what << " " << i;
  }
}

// Returns true to accept a pick and false to refuse it; data points at the tag to refuse.
bool refuse_named_tip(tag_t entity, void* data) { return entity != *static_cast<tag_t*>(data); }
bool note_motion(const double device[3], void* data) {
  *static_cast<Vec3*>(data) = Vec3::from(device);
  return true;
}

TEST_F(SolidPartServices, ThePointConstructorAsksAgainAfterARefusedPickAndReportsTheCursor) {
  tag_t tip = host::geom::create_point({1, 1, 1}, "TIP");
  host::geom::create_point({2, 2, 2}, "OTHER");
  POINT_options_s options;
  POINT_ask_default_options(&options);
  options.allow_existing = true;
  options.filter = refuse_named_tip;
  options.filter_data = &tip;
  // Two picks are queued. The filter refuses TIP, and the constructor goes on to the next pick
  // instead of ending.
  ui.pick("TIP").pick("OTHER");
  tag_t point = NULL_TAG;
  ASSERT_EQ(POINT_construct(&options, &point), -2);
  EXPECT_EQ(host::geom::find(point)->name, "OTHER");
  options.filter = nullptr;
  options.leave_out = host::geom::find_by_name("OTHER");
  // With OTHER refused, a further answer is needed to end the construction, so a cancel is queued.
  // It gives -3, where a point gives -2.
  ui.pick("OTHER").cancel();
  EXPECT_EQ(POINT_construct(&options, &point), -3) << "the object left out is refused too";
  Vec3 cursor{-1, -1, -1};
  options.motion = note_motion;
  options.motion_data = &cursor;
  ui.point(3, 4, 5);
  ASSERT_EQ(POINT_construct(&options, &point), -2);
  EXPECT_EQ(cursor.x, 3.0) << "the top view's device axes are the model's";
  EXPECT_EQ(cursor.y, 4.0);
  EXPECT_EQ(cursor.z, 5.0);
}

}  // namespace solid_part_host_test
