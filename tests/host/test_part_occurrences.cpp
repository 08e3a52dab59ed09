// Part occurrences of the work part's assembly: the tree, the instances of a
// part, the prototypes and names of component parts loaded or not, the part
// an object belongs to, suppression and visibility.
#include <gtest/gtest.h>

#include <vector>

#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/geom/occurrence.hpp"
#include "host_test.hpp"

namespace {

// GoogleTest builds a new fixture for each test, so a test may load, suppress or blank components
// without touching the next one. The tree is root with children axle and frame, and axle with
// children wheel_a and wheel_b. The two wheels share one prototype, wheel_part, which lets tests
// tell what belongs to an occurrence from what belongs to its part.
class PartOccurrenceTest : public host::testing::HostTest {
 protected:
  PartOccurrenceTest() {
    using namespace host::geom;
    // The order matters: the work part comes before its root occurrence, and each parent before
    // its children, because a child is added by its parent's tag. The order of adding is also the
    // order the tree test expects back.
    work = set_work_part("/work/assembly.prt");
    root = add_part_occurrence(NULL_TAG, work);
    wheel_part = add_component_part("/parts/wheel.prt");
    axle = add_part_occurrence(root, add_component_part("/parts/axle_asm.prt"));
    wheel_a = add_part_occurrence(axle, wheel_part);
    wheel_b = add_part_occurrence(axle, wheel_part);
    // The false leaves this component unloaded, the only such one in the fixture. Its path uses
    // backslashes, so the file name must be found behind either kind of separator.
    frame = add_part_occurrence(root, add_component_part("C:\\parts\\frame.prt", false));
  }
  tag_t work = NULL_TAG, root = NULL_TAG, wheel_part = NULL_TAG, axle = NULL_TAG, wheel_a = NULL_TAG,
        wheel_b = NULL_TAG, frame = NULL_TAG;
};

TEST_F(PartOccurrenceTest, TreeInstancesAndParents) {
  EXPECT_EQ(OCC_ask_root_of_occ_part(PART_ask_occ_part_of_part(work)), root);
  EXPECT_EQ(OCC_ask_children_of_part_occ(root, 0), (std::vector<tag_t>{axle, frame}));
  // With 1 the whole subtree comes back depth first: axle, then its two wheels, then frame. With 0
  // above, only the direct children are listed.
  EXPECT_EQ(OCC_ask_children_of_part_occ(root, 1), (std::vector<tag_t>{axle, wheel_a, wheel_b, frame}));
  EXPECT_TRUE(OCC_ask_children_of_part_occ(wheel_a, 0).empty());
  EXPECT_EQ(OCC_ask_parent_part_occ(wheel_b), axle);
  EXPECT_EQ(OCC_ask_parent_part_occ(root), NULL_TAG);
  // The instances of the assembly are its first-level components.
  EXPECT_EQ(OCC_cycle_instances_of_part(work, 0, NULL_TAG), axle);
  // Each call takes the previous answer and returns the next one; NULL_TAG both starts the cycle
  // and ends it. The wheels are never returned here, since they hang below axle and not below the
  // root.
  EXPECT_EQ(OCC_cycle_instances_of_part(work, 0, axle), frame);
  EXPECT_EQ(OCC_cycle_instances_of_part(work, 0, frame), NULL_TAG);
  EXPECT_EQ(OCC_cycle_instances_of_part(wheel_part, 0, NULL_TAG), NULL_TAG) << "a part without an assembly";
  EXPECT_TRUE(OCC_is_part_occurrence(wheel_a));
  EXPECT_FALSE(OCC_is_part_occurrence(wheel_part));
  EXPECT_NE(OM_ask_object_of_tag(wheel_a), nullptr) << "each occurrence is an object";
  EXPECT_TRUE(DISP_ask_displayable(wheel_a, nullptr, nullptr));
  // A parent has to be an occurrence. wheel_part is a part, so the call throws instead of adding a
  // child.
  EXPECT_THROW(host::geom::add_part_occurrence(wheel_part, wheel_part), std::invalid_argument);
}

TEST_F(PartOccurrenceTest, NamesOfLoadedAndUnloadedParts) {
  EXPECT_EQ(OCC_ask_prototype_of_occ_p(wheel_a), wheel_part);
  EXPECT_TRUE(OCC_is_part_of_part_occ_loaded(wheel_a));
  EXPECT_EQ(PART_name_for_display(5, wheel_part), "wheel.prt");
  EXPECT_EQ(PART_ask_display_name(wheel_part, PART_DISPLAY_FULL), "/parts/wheel.prt");
  // A part not loaded has no display name; the occurrence's record names it.
  const tag_t frame_part = OCC_ask_prototype_of_occ_p(frame);
  EXPECT_FALSE(OCC_is_part_of_part_occ_loaded(frame));
  EXPECT_EQ(PART_ask_display_name(frame_part, PART_DISPLAY_FILE_NAME), "");
  EXPECT_EQ(PART_ask_name_of_occ_part(PART_DISPLAY_FILE_NAME, frame_part), "frame.prt");
  EXPECT_EQ(PART_ask_name_of_occ_part(PART_DISPLAY_FULL, frame_part), "C:\\parts\\frame.prt");
  // Loading is set on the part, and the occurrence's answer follows through its prototype. The
  // display name, empty before, is there afterwards.
  host::geom::set_component_part_loaded(frame_part, true);
  EXPECT_TRUE(OCC_is_part_of_part_occ_loaded(frame));
  EXPECT_EQ(PART_name_for_display(5, frame_part), "frame.prt");
  // An occurrence without a prototype: nothing loaded, no name.
  const tag_t lost = host::geom::add_part_occurrence(root, NULL_TAG);
  EXPECT_FALSE(OCC_is_part_of_part_occ_loaded(lost));
  EXPECT_EQ(OCC_ask_prototype_of_occ_p(lost), NULL_TAG);
  EXPECT_EQ(PART_ask_name_of_occ_part(PART_DISPLAY_FILE_NAME, NULL_TAG), "");
}

TEST_F(PartOccurrenceTest, PartOfObjectSuppressionAndVisibility) {
  const tag_t face = host::geom::create_entity(ENTITY_SOLID, SOLID_FACE);
  EXPECT_EQ(PART_ask_part_of_object(face), work) << "an entity of the work part";
  // A new entity starts in the work part; this moves it to another part, and the later question
  // must follow the move.
  host::geom::set_part_of_object(face, wheel_part);
  EXPECT_EQ(PART_ask_part_of_object(face), wheel_part);
  EXPECT_EQ(PART_ask_part_of_object(wheel_part), wheel_part);
  // A part's tag and the tag of its part object both lead back to the part itself.
  EXPECT_EQ(PART_ask_part_of_object(PART_ask_part_object(wheel_part)->GetTag()), wheel_part);
  EXPECT_EQ(PART_ask_part_of_object(NULL_TAG), NULL_TAG);
  EXPECT_FALSE(ASSY_is_part_occ_suppressed(wheel_a));
  host::geom::suppress_part_occurrence(wheel_a, true);
  EXPECT_TRUE(ASSY_is_part_occ_suppressed(wheel_a));
  // Suppressing one wheel leaves its sibling alone although both show the same part: the state is
  // kept for each occurrence.
  EXPECT_FALSE(ASSY_is_part_occ_suppressed(wheel_b));
  host::geom::suppress_part_occurrence(wheel_a, false);
  EXPECT_FALSE(ASSY_is_part_occ_suppressed(wheel_a));
  EXPECT_TRUE(ASSY_is_geom_visible(wheel_b));
  ASSY_blank_occurrence(wheel_b, true);
  EXPECT_FALSE(ASSY_is_geom_visible(wheel_b));
}

TEST_F(PartOccurrenceTest, EntitiesOfOneSubtypeCycleInTheirOrder) {
  using namespace host::geom;
  const tag_t face_a = create_entity(ENTITY_SOLID, SOLID_FACE);
  // The edge is created between the two faces so that the cycle has an entity of another subtype
  // to pass over.
  create_entity(ENTITY_SOLID, SOLID_EDGE);
  const tag_t face_b = create_entity(ENTITY_SOLID, SOLID_FACE);
  EXPECT_EQ(ES_cycle_entities_by_subtype(work, ENTITY_SOLID, SOLID_FACE, NULL_TAG), face_a);
  EXPECT_EQ(ES_cycle_entities_by_subtype(work, ENTITY_SOLID, SOLID_FACE, face_a), face_b);
  EXPECT_EQ(ES_cycle_entities_by_subtype(work, ENTITY_SOLID, SOLID_FACE, face_b), NULL_TAG);
  EXPECT_EQ(ES_cycle_entities_by_subtype(wheel_part, ENTITY_SOLID, SOLID_FACE, NULL_TAG), NULL_TAG)
      << "a part that is not the work part has no objects in memory";
}

}  // namespace
