// Selection of machine kinematics components: entities reported to the
// selection service, blanking by the showable kind, descent into the
// children of assemblies, occurrences of unloaded parts, junctions, and the
// navigator's tool selection reaching the component.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/cam/kinematics.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/occurrence.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host/uicomp.hpp"
#include "item_fixture.hpp"
#include "navigator/ui_sim_kim.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives component selection on a chain of three components, head over spindle over mount, each
// holding one solid body. A test acts through the UI_SIM_KIM functions or through clicks on
// navigator rows, then reads back the selected tags and, where visibility matters, the blanked
// state of the entities. The selection list carries over from one step to the next within a test,
// so an expectation also covers what earlier steps left selected.
class KinematicsTest : public navigator_testing::ItemTest {
 protected:
  KinematicsTest() {
    // The setup's own kinematics is reused when it has one. The tool test depends on this model
    // already holding a component for the mill, which the fixture does not add.
    model = SETUP_ask_initial_kinematics(&setup());
    if (!model) model = &setup().create_kinematics();
    head = model->add_component("HEAD");
    spindle = model->add_component("SPINDLE", head);
    mount = model->add_component("MOUNT", spindle);
    head_body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "head");
    spindle_body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "spindle");
    mount_body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "mount");
    head->AddEntity(head_body);
    spindle->AddEntity(spindle_body);
    mount->AddEntity(mount_body);
  }
  static std::vector<tag_t> selected() { return host::selection_list(PSCM_LIST_SELECTED); }

  ZQS::Cam::KinematicModel* model = nullptr;
  ZQS::SV_KIM_component* head = nullptr;
  ZQS::SV_KIM_component* spindle = nullptr;
  ZQS::SV_KIM_component* mount = nullptr;
  tag_t head_body = 0, spindle_body = 0, mount_body = 0;
};

TEST_F(KinematicsTest, KindsDecideBlankingAndDescent) {
  struct Case {
    const char* what;
    int head_kinds;
    int spindle_kinds;
    bool show;
    std::vector<int> selected;  // 0 head, 1 spindle, 2 mount
    std::vector<int> shown;  // unblanked: every other body stays blanked
  } cases[] = {
      {"show on a showable assembly: no descent", SV_KIM_KIND_SHOWABLE | SV_KIM_KIND_ASSEMBLY, SV_KIM_KIND_ASSEMBLY,
       true, {0}, {0}},
      {"show on a plain component: selected, not shown", 0, 0, true, {0}, {}},
      {"no show on an assembly of assemblies: every generation", SV_KIM_KIND_ASSEMBLY, SV_KIM_KIND_ASSEMBLY, false,
       {0, 1, 2}, {}},
      {"no show: the descent stops below a child that is no assembly", SV_KIM_KIND_ASSEMBLY, 0, false,
       {0, 1}, {}},
      {"no show on a component that is no assembly", SV_KIM_KIND_SHOWABLE, SV_KIM_KIND_ASSEMBLY, false,
       {0}, {}},
  };
  // Both kinds are set anew for each case because the components are shared by all of them; the
  // mount's kinds are never set.
  for (const Case& c : cases) {
    head->SetKinds(c.head_kinds);
    spindle->SetKinds(c.spindle_kinds);
    const tag_t all[] = {head_body, spindle_body, mount_body};
    // Blanking all three bodies first means that a body found unblanked afterwards was shown by
    // the call under test.
    DSS_ATTR_blank_objects(3, all);
    // With show false and both kinds assembly, the call goes from head to spindle to mount and
    // selects 0, 1, 2. With spindle kinds 0 the spindle is still selected as a child of the head,
    // but the mount below it is not reached. With show true the head alone is selected, even when
    // it is an assembly.
    UI_SIM_KIM_select_component(head, true, c.show);
    std::vector<tag_t> want_selected, want_shown;
    for (int i : c.selected) want_selected.push_back(all[i]);
    for (int i : c.shown) want_shown.push_back(all[i]);
    // The vectors are compared in order, so a parent has to be selected before its children.
    EXPECT_EQ(selected(), want_selected) << c.what;
    std::vector<tag_t> shown;
    // Shown bodies are collected in the order of the array, so the expected list has to name its
    // indices in ascending order.
    for (tag_t t : all)
      if (!DSS_ATTR_is_blanked(t)) shown.push_back(t);
    EXPECT_EQ(shown, want_shown) << c.what;
    // Deselecting reverses it: nothing stays selected, a shown body is blanked again.
    UI_SIM_KIM_select_component(head, false, c.show);
    EXPECT_THAT(selected(), IsEmpty()) << c.what;
    for (tag_t t : all) EXPECT_TRUE(DSS_ATTR_is_blanked(t)) << c.what;
  }
  // A null component is accepted and selects nothing; the last case left the list empty, so
  // anything found here would come from this call.
  UI_SIM_KIM_select_component(nullptr, true, true);
  EXPECT_THAT(selected(), IsEmpty());
}

TEST_F(KinematicsTest, OccurrencesOfUnloadedOrMissingPrototypesAreNotSelected) {
  const tag_t loaded = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "loaded");
  const tag_t unloaded = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "unloaded");
  // The prototype is turned into a stub before its occurrence is made, while the other prototype
  // stays loaded.
  host::geom::set_stub(unloaded, true);
  const tag_t of_loaded = host::geom::create_occurrence(loaded);
  const tag_t of_unloaded = host::geom::create_occurrence(unloaded);
  const tag_t of_nothing = host::geom::create_occurrence(999999);
  struct Case {
    tag_t entity;
    bool selectable;
  } cases[] = {{head_body, true}, {of_loaded, true}, {of_unloaded, false}, {of_nothing, false}};
  // The return value tells whether the entity was selected. The two accepted entities are left
  // selected on purpose, as a background for the component steps below.
  for (const Case& c : cases) EXPECT_EQ(UI_SIM_KIM_select_entity(c.entity, true), c.selectable) << c.entity;
  EXPECT_THAT(selected(), ElementsAre(head_body, of_loaded));

  // In a component the unloaded occurrence is left out, the rest are selected and deselected.
  ZQS::SV_KIM_component* turret = model->add_component("TURRET");
  turret->AddEntity(of_unloaded);
  // This body also belongs to the mount component; here it is reached through the turret, which
  // has no children.
  turret->AddEntity(mount_body);
  UI_SIM_KIM_select_component(turret, true, false);
  EXPECT_THAT(selected(), ElementsAre(head_body, of_loaded, mount_body));
  // Deselecting the component takes away its own entity only; the two selected one by one before
  // must survive.
  UI_SIM_KIM_select_component(turret, false, false);
  EXPECT_THAT(selected(), ElementsAre(head_body, of_loaded));
}

TEST_F(KinematicsTest, JunctionsAreShownAndHidden) {
  const tag_t a = host::geom::create_entity(ENTITY_LINE, 0, "a");
  const tag_t b = host::geom::create_entity(ENTITY_LINE, 0, "b");
  spindle->AddJunction(a);
  spindle->AddJunction(b);
  // Hiding comes before showing, so the later checks for unblanked lines prove a change and not
  // just their initial state.
  UI_SIM_KIM_select_junctions(spindle, false);
  EXPECT_TRUE(DSS_ATTR_is_blanked(a));
  EXPECT_TRUE(DSS_ATTR_is_blanked(b));
  UI_SIM_KIM_select_junctions(spindle, true);
  EXPECT_FALSE(DSS_ATTR_is_blanked(a));
  EXPECT_FALSE(DSS_ATTR_is_blanked(b));
  EXPECT_THAT(selected(), IsEmpty()) << "junctions are shown, not selected";
  // Nothing is checked after this call: the test only requires that a null component is tolerated.
  UI_SIM_KIM_select_junctions(nullptr, false);
}

TEST_F(KinematicsTest, SelectingAToolRowSelectsItsComponentsGeometry) {
  const auto& o = objects();
  // The component is looked up by the tool object itself, and the body added to it below is what
  // links the tool's row to geometry.
  ZQS::SV_KIM_component* tool = model->find_component(o.mill_d12);
  ASSERT_NE(tool, nullptr);
  const tag_t tool_body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "tool");
  tool->AddEntity(tool_body);
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  ont->view = UI_ONT_MACHINE_TOOL_VIEW;
  gestures(UI_ONT_MACHINE_TOOL_VIEW).click(row(UI_ONT_MACHINE_TOOL_VIEW, o.mill_d12));
  // Only the presence of the body is required, so other entities may be selected along with it.
  EXPECT_THAT(selected(), ::testing::Contains(tool_body));
  // The handle's selection of the tool selects it too.
  gestures(UI_ONT_MACHINE_TOOL_VIEW).click(row(UI_ONT_MACHINE_TOOL_VIEW, o.drill_d6));
  // Clicking the drill's row must drop the mill's body from the selection. Without this step the
  // last check could pass on what the first click left behind.
  EXPECT_THAT(selected(), ::testing::Not(::testing::Contains(tool_body)));
  ASSERT_EQ(UI_ONT_select_nodes(ont, navigator_testing::ring_of({o.mill_d12}).get(), false), 0);
  EXPECT_THAT(selected(), ::testing::Contains(tool_body));
}

}  // namespace
