// Create Program / Tool / Geometry / Method: the checks (carrier and pocket
// refusal, the insertion test with both names), the tool dialog without tool
// subtypes and its Retrieve button, the view switch and the refreshes, and
// the machining data of new feature geometry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "create_fixture.hpp"
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/ui_param_util.hpp"
#include "host/cam/features.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/setup.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "navigator/ui_ont_create_group.hpp"
#include "navigator/ui_ont_create_operation.hpp"
#include "sample_features.hpp"

namespace create_group_test {

using ::testing::ElementsAre;

class CreateGroupTest : public create_testing::CreateTest {
 protected:
  // Fills the tool state as a finished dialog would leave it, so the tests can call the check and
  // creation directly. The states are opened before one is asked for.
  UI_ONT_creation_state_s* tool_state(const char* subtype, const char* location) {
    UI_ONT__open_group_states();
    UI_ONT_creation_state_s* state = UI_ONT__group_creation_state(UI_ONT_GROUP_STATE_TOOL);
    state->ont = ont;
    set(state->template_name, "general");
    set(state->subtype_name, subtype);
    set(state->name, "NEW_ONE");
    set(state->location_name, location);
    return state;
  }
};

TEST_F(CreateGroupTest, CarriersAndPocketsAreRefusedWithAMachineForSimulation) {
  // The refusal depends on this machine being in the setup, so it is put there before the first
  // check.
  setup().create_kinematics().set_for_simulation(true);
  const std::size_t count = setup().object_count();
  for (const char* subtype : {"CARRIER", "POCKET"}) {
    // GENERIC_MACHINE exists, so the parent is not what stops these two; the message checked below
    // names the machine as the reason.
    EXPECT_EQ(UI_ONT__check_and_create_group(tool_state(subtype, "GENERIC_MACHINE")), UI_ONT_CREATE_CHECK_FAILED);
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().title, "Create Tool");
    ASSERT_EQ(ui.messages().back().lines.size(), 2u);
    EXPECT_EQ(ui.messages().back().lines[0],
              "Carriers and Pockets cannot be created in the Operation Navigator when a\nMachine Tool is present in "
              "the setup for simulation.\n");
  }
  // A refused group must leave nothing behind in the setup.
  EXPECT_EQ(setup().object_count(), count);
  // A tool is still made.
  ui.ok();
  // The OK queued just before answers the dialog of the new tool. Both the result and the count,
  // one higher, show that the machine does not block ordinary tools.
  EXPECT_EQ(UI_ONT__check_and_create_group(tool_state("MILL", "GENERIC_MACHINE")), UI_ONT_CREATE_MADE);
  EXPECT_EQ(setup().object_count(), count + 1);
}

TEST_F(CreateGroupTest, ParentThatRefusesTheTemplateObjectIsNamedWithIt) {
  // The first parent exists but does not take a pocket, and the message names both. The second
  // does not exist, so there is no parent to name.
  struct Case {
    const char* location;
    const char* line;
  } cases[] = {
      {"GENERIC_MACHINE", "Invalid parent group specified.\nCannot insert new group of type\nPOCKET in GENERIC_MACHINE."},
      {"NO_SUCH_GROUP", "No parent group specified."},
  };
  const std::size_t count = setup().object_count();
  for (const Case& c : cases) {
    // No machine for simulation is set up in this test, so the pocket gets past that refusal and
    // reaches the test of the parent. The title "Create Group" tells the two refusals apart.
    UI_ONT_creation_state_s* state = tool_state("POCKET", c.location);
    EXPECT_EQ(UI_ONT__check_and_create_group(state), UI_ONT_CREATE_CHECK_FAILED);
    EXPECT_EQ(ui.messages().back().title, "Create Group");
    EXPECT_THAT(ui.messages().back().lines, ElementsAre(c.line));
    // The name in the state survives the failed check.
    EXPECT_STREQ(state->name, "NEW_ONE");
  }
  EXPECT_EQ(setup().object_count(), count);
}

TEST_F(CreateGroupTest, ToolDialogWithoutToolSubtypesOffersOnlyTypeAndRetrieve) {
  // The hole-making template has no tools: after the type change the dialog
  // shows the type menu and the Retrieve button only.
  UI_ONT_creation_state_s* state = UI_ONT__group_creation_state(UI_ONT_GROUP_STATE_TOOL);
  // A copy taken while the dialog is up, because the state goes on to further showings before the
  // checks run.
  UI_ONT_creation_positions_s seen;
  // Starts at -1, so the 0 expected below cannot come from a step that never ran.
  int subtypes = -1;
  bool modal_while_retrieving = false;
  ui.set("@1", "hole_making");  // the type menu
  ui.run("look", [&] {
    seen = state->positions;
    subtypes = state->subtype_count();
  });
  ui.press("@4");  // Retrieve Tool from Library
  // Runs while the library's dialog is up, that is, between pressing Retrieve and the first
  // Cancel.
  ui.run("in the library", [&] { modal_while_retrieving = UI_ONT_is_cam_da2_open(ont); });
  ui.cancel();  // the library's first dialog
  ui.cancel();  // the tool dialog, shown again
  EXPECT_EQ(UI_ONT__create_group_dialog(ont, CAM_CLASS_NCMCT, nullptr), 1);

  EXPECT_EQ(seen.retrieve_button, 4);
  // A position of -1 means that the dialog has no such entry.
  EXPECT_EQ(seen.subtype_palette, -1);
  EXPECT_EQ(seen.location_menu, -1);
  EXPECT_EQ(seen.name_field, -1);
  EXPECT_EQ(subtypes, 0);
  EXPECT_TRUE(modal_while_retrieving) << "the navigator's modal flag is set while tools are retrieved";
  EXPECT_FALSE(UI_ONT_is_cam_da2_open(ont));
  const auto tool_dialogs = std::count_if(ui.dialogs().begin(), ui.dialogs().end(),
                                          [](const host::DialogRecord& d) { return d.title == "Create Tool"; });
  EXPECT_EQ(tool_dialogs, 3) << "shown again after the type change and after retrieving";
  const auto no_tools = std::count_if(ui.messages().begin(), ui.messages().end(), [](const host::MessageRecord& m) {
    return m.title == "Template Part" && !m.lines.empty() &&
           m.lines[0] == "Template file does not contain any tool templates.";
  });
  // One message for each showing with the hole-making template: the second and the third. The
  // first showing still had the earlier type.
  EXPECT_EQ(no_tools, 2);
}

// A feature navigator with two views that count their refreshes.
struct CountingView : ZQS::CamUI::MfNavView {
  void Refresh() override { ++refreshes; }
  int refreshes = 0;
};
// Update does nothing here, so the views' counters record just the calls that reach Refresh.
struct FeatureNavigator : ZQS::CamUI::MfNavApp {
  void Update() override {}
};

TEST_F(CreateGroupTest, GroupDialogSwitchesToItsViewWhenAskedAndRefreshesAfterEachShowing) {
  FeatureNavigator features;
  CountingView first, second;
  // The order of adding matters: the refresh goes to the second view, and the first must stay at
  // 0.
  features.AddView(&first);
  features.AddView(&second);
  // The record holds a plain pointer to a local object, so it is reset at the end of the test.
  sample.record().mfn = &features;
  // The rows build on each other. The last one turns switching off and expects the geometry view
  // that the row before it left.
  struct Case {
    int class_id;
    int auto_switch;
    int view_after;
    const char* title;
  } cases[] = {{CAM_CLASS_NCMTHD, 1, UI_ONT_MACHINING_METHOD_VIEW, "Create Method"},
               {CAM_CLASS_NCGEOM, 1, UI_ONT_GEOMETRY_VIEW, "Create Geometry"},
               {CAM_CLASS_NCTASK, 0, UI_ONT_GEOMETRY_VIEW, "Create Program"}};
  int showings = 0;
  for (const Case& c : cases) {
    CP_set_auto_switch_view(c.auto_switch);
    // The step ends the first showing with a request to open again, and the Cancel ends the
    // second. Each case therefore adds two showings, which makes six after the last.
    ui.run("reopen", [&] { UI_ONT_terminate_creation_dialog(ont, true); });
    ui.cancel();
    UI_ONT__create_group_dialog(ont, c.class_id, nullptr);
    showings += 2;
    EXPECT_EQ(ont->view, c.view_after) << c.title;
    EXPECT_EQ(ui.dialogs().back().title, c.title);
    EXPECT_EQ(second.refreshes, showings) << "the feature navigator's second view, after every showing";
  }
  EXPECT_EQ(first.refreshes, 0);
  sample.record().mfn = nullptr;
}

// The real feature navigator: the refresh after a showing reaches its group
// view, which shows a feature group made while the dialog was up.
TEST_F(CreateGroupTest, TheRefreshAfterEachShowingReachesTheFeatureNavigatorsGroupView) {
  const host::testing::SampleFeatures features = host::testing::add_sample_features(sample.setup(), sample.objects());
  ZQS::CamUI::MfNavModuleRoot* root = ZQS::CamUI::MfNavModuleRootFactory::Create();
  ZQS::CamUI::MfNavApp* feature_app = ZQS::CamUI::MfNavAppFactory::Create(root);
  sample.record().mfn = feature_app;
  // The sample's holes are selected before the navigator is initialized, so its trees are built
  // for them.
  std::vector<ZQS::OM::Object*> shown(features.holes.begin(), features.holes.end());
  feature_app->SetSelection(shown);
  ASSERT_TRUE(feature_app->Initialize());
  TL_tree_list* groups = feature_app->GetView(1)->GetTreeList();
  // Walks the rows of the tree and compares the text of the first column; gives null when no row
  // has it.
  auto row_named = [groups](const std::string& text) -> TL_item_s* {
    for (TL_item_s* row = TL_ask_first_item(groups); row; row = TL_ask_next_item(groups, row))
      if (text == TL_ask_cell_text(groups, row, 0)) return row;
    return nullptr;
  };
  // The group must be absent first, or finding it later would prove nothing about the refresh.
  EXPECT_EQ(row_named("NEW_HOLES"), nullptr);
  ui.run("a feature group made while the dialog is up", [&] {
    FBM_create_feature_group("NEW_HOLES", {"HOLE"}, {}, sample.objects().workpiece);
  });
  ui.cancel();
  UI_ONT__create_group_dialog(ont, CAM_CLASS_NCGEOM, nullptr);
  // Stops here if the row is missing, since the next line asks for the parent of that row.
  ASSERT_NE(row_named("NEW_HOLES"), nullptr);
  EXPECT_EQ(TL_ask_parent(groups, row_named("NEW_HOLES")), row_named("WORKPIECE"));
  // The record lets go of the navigator before it is deleted, and the navigator goes before the
  // root it was made with.
  sample.record().mfn = nullptr;
  OM_delete_object(feature_app);
  OM_delete_object(root);
}

TEST_F(CreateGroupTest, NewFeatureGeometryGetsItsMachiningDataInAscendingTagsWhenAutomatic) {
  const unsigned pocket = MFM_create_feature("CLOSED_POCKET", "P1");
  // The second pass, with the setting off, must ask for no machining data although it makes the
  // same kinds of groups. The names differ per pass because the groups of the first pass are still
  // in the setup.
  for (int autoset : {1, 0}) {
    SCOPED_TRACE(autoset);
    CP_set_autoset_machining_data(autoset);
    MFM_select_features({pocket});
    UI_ONT__open_group_states();
    UI_ONT_creation_state_s* state = UI_ONT__group_creation_state(UI_ONT_GROUP_STATE_GEOMETRY);
    state->ont = ont;
    set(state->template_name, "general");
    set(state->subtype_name, "FBM_GEOM");
    set(state->name, autoset ? "FEATURES_A" : "FEATURES_B");
    set(state->location_name, "GEOMETRY");
    // The group's dialog brings one more feature geometry along.
    PARAM* extra = nullptr;
    // Runs while the new group's dialog is up, so the second feature geometry appears during the
    // creation and has to be picked up along with the first.
    probe.edit = [&](PARAM*) {
      extra = setup().create_group(CAM_CLASS_FBM_GEOM, autoset ? "EXTRA_A" : "EXTRA_B",
                                   CAM_ask_tree_root(UI_ONT_GEOMETRY_VIEW));
    };
    // The record of calls grows over both passes; only what follows this position belongs to the
    // present one.
    const std::size_t calls = MFM_set_mach_data_calls().size();
    ui.ok();
    ASSERT_EQ(UI_ONT__check_and_create_group(state), UI_ONT_CREATE_MADE);
    ASSERT_NE(extra, nullptr);
    PARAM* made = setup().find(autoset ? "FEATURES_A" : "FEATURES_B");
    ASSERT_NE(made, nullptr);
    const std::vector<unsigned> asked(MFM_set_mach_data_calls().begin() + static_cast<std::ptrdiff_t>(calls),
                                      MFM_set_mach_data_calls().end());
    if (autoset) {
      // Sorted here, so the check asks for ascending tags whichever of the two groups got the
      // lower one.
      std::vector<unsigned> want = {made->GetTag(), extra->GetTag()};
      std::sort(want.begin(), want.end());
      EXPECT_EQ(asked, want);
    } else {
      EXPECT_TRUE(asked.empty());
    }
    // The creation must leave the user's setting as it found it.
    EXPECT_EQ(CP_ask_autoset_machining_data(), autoset);
  }
}

}  // namespace create_group_test
