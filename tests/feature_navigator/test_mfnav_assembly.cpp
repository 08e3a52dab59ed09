// The feature view over an assembly: the root part's components as part
// occurrences (nested, suppressed, hidden, not loaded), the machine tool's
// own parts left out, features under the component that holds them, and a
// component row selecting its part in the graphics window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/kinematics.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/occurrence.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "mfnav_fixture.hpp"

namespace {

using mfnav_testing::expand_all;
using mfnav_testing::MfNavTest;
using mfnav_testing::row_of;

// The rows of the feature view as "depth name|icon|colour" lines.
std::vector<std::string> assembly_rows(TL_tree_list* list) {
  std::vector<std::string> lines;
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    lines.push_back(std::string(static_cast<std::size_t>(2 * TL_ask_depth(list, row)), ' ') +
                    TL_ask_cell_text(list, row, 0) + "|" + TL_ask_item_icon(list, row, false) + "|" +
                    TL_ask_item_color(list, row));
  return lines;
}

// The sample part as an assembly (the sample's components, then more):
//   root (sample_block.prt)
//     bracket.prt           loaded, holds POCKET_1
//     fixture_asm.prt       an assembly
//       clamp.prt           suppressed
//       pin.prt             hidden
//     cover.prt             not loaded
//     spindle_asm.prt       made only of machine parts: left out
//       head.prt, motor.prt the machine's parts
//     (no prototype)        nothing known of its part
//     guard.prt             part of a machine component marked foreign: shown
//     head.prt              a machine part on its own: left out
class MfNavAssemblyTest : public MfNavTest {
 protected:
  MfNavAssemblyTest() {
    using namespace host::geom;
    const host::testing::SampleAssembly sample_assembly = host::testing::add_sample_assembly(features);
    root_occurrence = sample_assembly.root;
    bracket = sample_assembly.bracket;
    fixture = sample_assembly.fixture;
    const tag_t head_part = add_component_part("/machine/head.prt");
    const tag_t motor_part = add_component_part("/machine/motor.prt");
    const tag_t guard_part = add_component_part("/machine/guard.prt");
    spindle = add_part_occurrence(root_occurrence, add_component_part("/machine/spindle_asm.prt"));
    add_part_occurrence(spindle, head_part);
    add_part_occurrence(spindle, motor_part);
    add_part_occurrence(root_occurrence, NULL_TAG);
    add_part_occurrence(root_occurrence, guard_part);
    add_part_occurrence(root_occurrence, head_part);

    // The machine's kinematic model: the head's geometry through an
    // occurrence of one of its entities, the motor's directly; the guard
    // sits under a component marked foreign.
    ZQS::Cam::KinematicModel& model = sample.setup().create_kinematics();
    model.set_for_simulation(true);
    auto* base = model.add_component("BASE");
    auto* spindle_component = model.add_component("SPINDLE", base);
    const tag_t head_face = create_entity(ENTITY_SOLID, SOLID_FACE);
    set_part_of_object(head_face, head_part);
    spindle_component->AddEntity(create_occurrence(head_face));
    const tag_t motor_body = create_entity(ENTITY_SOLID, SOLID_BODY);
    set_part_of_object(motor_body, motor_part);
    spindle_component->AddEntity(motor_body);
    auto* cabin = model.add_component("CABIN", base);
    cabin->SetKinds(SV_KIM_KIND_FOREIGN);
    auto* door = model.add_component("DOOR", cabin);
    const tag_t guard_body = create_entity(ENTITY_SOLID, SOLID_BODY);
    set_part_of_object(guard_body, guard_part);
    door->AddEntity(guard_body);
  }
  tag_t root_occurrence = NULL_TAG, bracket = NULL_TAG, fixture = NULL_TAG, spindle = NULL_TAG;
};

TEST_F(MfNavAssemblyTest, FeatureViewShowsTheComponentsWithoutTheMachinePartsAndFeaturesUnderTheirComponent) {
  Start();
  TL_tree_list* l = list(0);
  // The components come with the root occurrence, the features after them.
  const std::vector<std::string> expected{
      "Features||",
      "  sample_block.prt|assypart|#000000",
      "    bracket.prt|piecepart|#000000",
      "      POCKET_1|feat_ok|#000000",
      "    fixture_asm.prt|assypart|#000000",
      "      clamp.prt|piecepartsuppressed|#000000",
      "      pin.prt|piecepartnl|#a0a0a0",
      "    cover.prt|piecepart|#a0a0a0",
      "    |piecepart|#a0a0a0",
      "    guard.prt|piecepart|#000000",
      "    HOLE_1|feat_ok|#000000",
      "    HOLE_2|feat_ok|#000000",
      "    HOLE_3|feat_ok|#000000",
      "    HOLE_4|feat_ok|#000000",
  };
  EXPECT_EQ(assembly_rows(l), expected);
}

TEST_F(MfNavAssemblyTest, PartItemIconsFollowSuppressionVisibilityAndChildren) {
  Start();
  struct IconCase {
    const char* what;
    bool suppressed, hidden, with_children;
    const char* icon;
  };
  const IconCase cases[] = {
      {"piece", false, false, false, "piecepart"},
      {"hidden piece", false, true, false, "piecepartnl"},
      {"suppressed piece", true, false, false, "piecepartsuppressed"},
      {"suppressed hidden piece", true, true, false, "piecepartsuppressed"},
      {"assembly", false, false, true, "assypart"},
      {"hidden assembly", false, true, true, "assypartnl"},
      {"suppressed assembly", true, false, true, "assypartsuppressed"},
  };
  for (const IconCase& c : cases) {
    const tag_t occurrence =
        host::geom::add_part_occurrence(root_occurrence, host::geom::add_component_part(std::string(c.what) + ".prt"));
    if (c.with_children) host::geom::add_part_occurrence(occurrence, host::geom::add_component_part("child.prt"));
    host::geom::suppress_part_occurrence(occurrence, c.suppressed);
    ASSY_blank_occurrence(occurrence, c.hidden);
    auto* item = ZQS::CamUI::MfNavObjectItemFactory<ZQS::CamUI::MfNavPartItem>::Create(
        OM_ask_object_of_tag(occurrence), view(0), nullptr);
    EXPECT_EQ(item->GetItemIcon(), c.icon) << c.what;
    OM_delete_object(item);
  }
  // The root part standing alone is a plain part.
  auto* part_item = ZQS::CamUI::MfNavObjectItemFactory<ZQS::CamUI::MfNavPartItem>::Create(
      PART_ask_part_object(PART_ask_work_part()), view(0), nullptr);
  EXPECT_EQ(part_item->GetItemIcon(), "piecepart");
  OM_delete_object(part_item);
}

TEST_F(MfNavAssemblyTest, WithoutAMachineForSimulationEveryComponentShows) {
  sample.setup().kinematics()->set_for_simulation(false);
  Start();
  TL_tree_list* l = list(0);
  ASSERT_NE(row_of(l, "spindle_asm.prt"), nullptr);
  EXPECT_NE(row_of(l, "head.prt"), nullptr);
  EXPECT_EQ(TL_ask_parent(l, row_of(l, "motor.prt")), row_of(l, "spindle_asm.prt"));
}

TEST_F(MfNavAssemblyTest, TheRootPartWithoutComponentsStandsAloneUnderFeatures) {
  // An assembly part without instances: the part itself is the top row.
  host::geom::set_work_part("/parts/plain.prt");
  features.pocket->SetParentPartComponent(nullptr);
  Start();
  TL_tree_list* l = list(0);
  ASSERT_NE(row_of(l, "plain.prt"), nullptr);
  EXPECT_EQ(TL_ask_parent(l, row_of(l, "plain.prt")), row_of(l, "Features"));
  EXPECT_EQ(TL_ask_parent(l, row_of(l, "HOLE_1")), row_of(l, "plain.prt"));
  EXPECT_EQ(row_of(l, "bracket.prt"), nullptr);
}

TEST_F(MfNavAssemblyTest, SelectingAComponentRowSelectsItInTheGraphicsWindow) {
  Start();
  UI_MFNAV_pscm_register();
  app->SetActiveView(view(0));
  TL_tree_list* l = list(0);
  host::tl::Gestures g(l);
  expand_all(l);
  g.click(row_of(l, "bracket.prt"));
  EXPECT_TRUE(PSCM_is_on_list(PSCM_LIST_SELECTED, bracket));
  EXPECT_TRUE(TL_ask_item_state(l, row_of(l, "bracket.prt"), TL_STATE_SELECTED));
  g.click(row_of(l, "fixture_asm.prt"));
  EXPECT_FALSE(PSCM_is_on_list(PSCM_LIST_SELECTED, bracket)) << "deselected with its row";
  EXPECT_TRUE(PSCM_is_on_list(PSCM_LIST_SELECTED, fixture));
  EXPECT_FALSE(TL_ask_item_state(l, row_of(l, "bracket.prt"), TL_STATE_SELECTED));
  UI_MFNAV_pscm_deregister();
}

}  // namespace
