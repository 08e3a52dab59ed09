/*
 * Drives the feature navigator's commands through the fixture and checks what the host saw of
 * them: messages asked, undo marks, journal lines, button presses, dialogs and user function
 * calls. Most tests start the navigator, make a view active, select rows in its tree list and then
 * call one navigator method. Several host records grow during a test, so a count taken before the
 * call is compared with the count after it. Answers and callbacks for a dialog are handed to the
 * fixture's ui before the call that opens it, because that call returns after the dialog has
 * closed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/legacy/files.hpp"
#include "host/loader.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_create_dialog.hpp"
#include "sample_templates.hpp"
#include "host/cam/session.hpp"
#include "mfnav_fixture.hpp"

namespace {

using mfnav_testing::MfNavTest;

// Reads column 0 of the rows in the list's own order, so a comparison with a vector checks the
// order of the rows as well as their texts.
std::vector<std::string> row_texts(TL_tree_list* list) {
  std::vector<std::string> out;
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    out.emplace_back(TL_ask_cell_text(list, row, 0));
  return out;
}

// Both groups are selected in the group view, but a process is given to the hole group alone. One
// question per call therefore shows that the pocket group was passed over without asking.
TEST_F(MfNavTest, CreateProcessAsksAboutAnExistingProcessAndKeepsToTheAnswer) {
  Start();
  ZQS::Nav::NavigatorView* groups = view(1);
  groups->Clear();
  app->SetActiveView(groups);
  select(1, {add_feature(groups, features.hole_group), add_feature(groups, features.pocket_group)});
  struct Case {
    const char* answer;
    bool old_kept;
    std::size_t processes;
  };
  // The cases share one selection. Cancel leaves the one old process, Append puts a second beside
  // it, and Delete replaces it, so the count is one again but of another process; old_kept tells
  // Cancel and Delete apart.
  const Case cases[] = {{"Cancel", true, 1}, {"Append to Process", true, 2}, {"Delete Process", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Processes left by the round before are removed first, two of them after Append, so that
    // OLD_PROCESS is the hole group's one process when the question comes.
    for (unsigned int tag : FBM_geom_ask_process_objects(features.hole_group))
      sample.setup().remove(CSO_ask_object_of_tag(tag));
    PARAM* old =
        sample.setup().create_operation(CAM_CLASS_HMOP, "OLD_PROCESS", nullptr, nullptr, features.hole_group, nullptr);
    const std::size_t made = host::cam::created_processes().size();
    const std::size_t messages = ui.messages().size();
    ui.answer(c.answer);
    app->CreateProcess();
    ASSERT_EQ(ui.messages().size(), messages + 1) << "asked once: the pocket group has no process";
    const auto& asked = ui.messages().back();
    EXPECT_EQ(asked.title, "Create Process");
    EXPECT_EQ(asked.lines, (std::vector<std::string>{"The group already has a process assigned to it.",
                                                      "Do you want to delete the process?"}));
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Delete Process", "Append to Process", "Cancel"}));
    EXPECT_EQ(sample.setup().holds(old), c.old_kept);
    EXPECT_EQ(FBM_geom_ask_process_objects(features.hole_group).size(), c.processes);
    // Adds nothing for Cancel, where one process remains and it is the old one. Append (two
    // processes) and Delete (one, but not the old one) each add one newly made process.
    EXPECT_EQ(host::cam::created_processes().size(), made + (c.processes == 1 && c.old_kept ? 0 : 1));
    EXPECT_TRUE(FBM_geom_ask_process_objects(features.pocket_group).empty()) << "a group without a process stays so";
  }
  // The hole group is still selected and still holds the process from the Delete round, so the
  // question would be due again. That no message comes shows the refusal takes effect before the
  // user is asked.
  host::cam::set_create_process_allowed(false);
  const std::size_t messages = ui.messages().size();
  app->CreateProcess();
  EXPECT_EQ(ui.messages().size(), messages) << "the features library allows no process now";
}

// Command 19611 takes its MCS from the item passed in, and a null item asks for no MCS. The test
// sends it four times: a change, the same MCS again, a refused change, and the same change
// allowed.
TEST_F(MfNavTest, McsScopeSetsTheLibrarysFilterUnderAMarkAndDropsTheMarkWhenRefused) {
  Start();
  // The filter must be named MCS, since the command switches the filter of that name on and off.
  // Its activity is checked beside the library's own setting.
  auto* scope = static_cast<ZQS::Nav::NavigatorFilter*>(
      ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_FILTER, ZQS::OM::kObjectMemory));
  scope->InitCreate("MCS");
  app->AddFilter(scope);
  auto* item = static_cast<ZQS::Nav::NavigatorItem*>(
      ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_NAVIGATOR_ITEM, ZQS::OM::kObjectMemory));
  // This item is made for the view but not added to it, so no view row stands for it and the test
  // deletes it itself at the end.
  item->InitCreate(features.mcs_side, view(0), nullptr);

  app->OnMenuCommand(list(0), nullptr, 19611, item);
  std::uint32_t mcs = 0;
  ASSERT_EQ(MFM_ask_filter_mcs(&mcs), 0);
  EXPECT_EQ(mcs, features.mcs_side->GetTag());
  EXPECT_NE(UNDO_ZQ_find_mark("Set MCS Scope"), UNDO_kNoMark);
  EXPECT_TRUE(scope->IsActive());
  // The mark of the first change would still be found by name after the second command, so the
  // marks are cleared before checking that the same MCS leaves none.
  UNDO_ZQ_delete_all_marks();

  app->OnMenuCommand(list(0), nullptr, 19611, item);
  EXPECT_EQ(UNDO_ZQ_find_mark("Set MCS Scope"), UNDO_kNoMark) << "the same MCS changes nothing";

  // The refusal comes while mcs_side is set and the filter is on. The refused request for no MCS
  // must leave the filter active, and the same request must switch it off once the refusal is
  // lifted.
  host::cam::refuse_mcs_filter_change(true);
  app->OnMenuCommand(list(0), nullptr, 19611, nullptr);
  EXPECT_EQ(UNDO_ZQ_find_mark("Set MCS Scope"), UNDO_kNoMark) << "a refused change deletes its mark";
  EXPECT_TRUE(scope->IsActive());
  host::cam::refuse_mcs_filter_change(false);
  app->OnMenuCommand(list(0), nullptr, 19611, nullptr);
  EXPECT_FALSE(scope->IsActive()) << "no MCS: the filter named MCS goes off";
  OM_delete_object(item);
}

// Covers both ways a menu id is handled: 19605 has a command in the navigator, which runs, while
// 19589 has none there and is passed on as a press of the menubar button.
TEST_F(MfNavTest, MenuCommandsRunTheirCommandOrPressTheButton) {
  Start();
  app->SetActiveView(view(0));
  auto* name = static_cast<ZQS::Nav::NavigatorColumn*>(
      ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_NAVIGATOR_COLUMN, ZQS::OM::kObjectMemory));
  name->InitCreate(view(0), "Name", 0);
  // The cell names column 0. Freezing there gives a frozen count of 1, the number of columns up to
  // and including that one.
  TL_cell_t cell{nullptr, 0};
  app->OnMenuCommand(list(0), &cell, 19605, nullptr);
  EXPECT_EQ(TL_ask_column_property(list(0), 0, TL_COLUMN_FROZEN_COUNT), 1) << "Freeze Column ran";
  const std::size_t pressed = host::menubar_activations().size();
  app->OnMenuCommand(list(0), &cell, 19589, nullptr);
  ASSERT_EQ(host::menubar_activations().size(), pressed + 1);
  EXPECT_EQ(host::menubar_activations().back(), 19589);
}

TEST_F(MfNavTest, CreateGeometryGroupsLeavesTheNavigatorFreeAlsoWhenTheDialogFails) {
  // The operation navigator whose create dialog runs, over the sample's templates.
  host::testing::use_sample_templates();
  ZID_arssion cam;
  // The create dialog works on the current session and on the operation navigator held by the
  // setup's record, so both are put in place before the navigator starts.
  ZID_arssion_set_current(&cam);
  UI_ONT__release_creation_states();
  ZQS::UI_ONT_app* ont_app = ZQS::UI_ONT_appFactory::create(&sample.setup());
  UI_ONT_s* ont = ont_app->Ask_UI_ONT();
  sample.record().ont = ont;
  UI_ONT_reset_setup(ont, &sample.setup());
  Start();
  ZQS::Nav::NavigatorView* features_view = view(0);
  app->SetActiveView(features_view);
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    // A row standing for tag 0 has no object behind it, so a refresh does not make it again. It is
    // counted in the number taken next, which is why the count must be one less afterwards.
    add_plain(features_view, 0, "STALE");
    const int before = TL_ask_item_count(list(0));
    bool busy_inside = false;
    int client_inside = 0;
    // The callback runs while the dialog is up, the one moment when the busy flag is set and the
    // selection client is gone. In the second round it raises an error from there, so the call is
    // left by an exception.
    ui.run("look", [&] {
      busy_inside = app->IsDA1Open();
      client_inside = app->GetSelectionClient();
      if (fails) ERROR_raise(4711, __FILE__, __LINE__, "the dialog failed");
    });
    // The failing round leaves the dialog through the raised error, so a cancel is queued for the
    // other round alone.
    if (!fails) ui.cancel();
    if (fails)
      EXPECT_THROW(app->CreateGeometryGroups(), host::Error);
    else
      app->CreateGeometryGroups();
    EXPECT_TRUE(busy_inside);
    EXPECT_EQ(client_inside, ZQS::Nav::kNoSelectionClient) << "no selection client while the dialog is up";
    // These checks hold for both rounds: the busy flag, the client, the rows and the update lock
    // must be put back on the way out by an exception too, or the navigator would stay blocked.
    EXPECT_FALSE(app->IsDA1Open());
    EXPECT_TRUE(host::selection_client_registered(app->GetSelectionClient()));
    EXPECT_EQ(TL_ask_item_count(list(0)), before - 1) << "refreshed: the stale row is gone";
    EXPECT_FALSE(UPDATE_is_locked());
  }
  // The record lets go of the operation navigator before its application is deleted, so that it
  // does not keep a pointer to a freed object.
  sample.record().ont = nullptr;
  OM_delete_object(ont_app);
  UI_ONT__release_creation_states();
  ZID_arssion_set_current(nullptr);
}

// The dialog lists the groups that can take every selected feature. A hole and the pocket together
// have no group in common, so the list is empty; with no feature selected nothing rules a group
// out and both are shown.
TEST_F(MfNavTest, ValidFeatureGroupsKeepsAGroupOnlyWhenItTakesEverySelectedFeature) {
  Start();
  ZQS::Nav::NavigatorView* v = view(0);
  app->SetActiveView(v);
  auto row = [&](const ZQS::OM::Object* o) { return v->GetItem(o)->GetTreeItem(); };
  struct Case {
    const char* what;
    std::vector<TL_item_s*> rows;
    std::vector<std::string> groups;
  };
  // The PART row is added while this table is built, so it stands in the view during all five
  // cases, but it is selected in the last one only.
  const Case cases[] = {
      {"nothing selected", {}, {"HOLE_GROUP", "POCKET_GROUP"}},
      {"two holes", {row(features.holes[0]), row(features.holes[3])}, {"HOLE_GROUP"}},
      {"the pocket", {row(features.pocket)}, {"POCKET_GROUP"}},
      {"a hole and the pocket", {row(features.holes[0]), row(features.pocket)}, {}},
      {"a row without feature", {add_plain(v, PART_ask_work_part(), "PART")}, {"HOLE_GROUP", "POCKET_GROUP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->DeselectAll();
    for (TL_item_s* r : c.rows) TL_select_item(list(0), r, TL_SELECT_ADD);
    std::vector<std::string> shown;
    // The list is read from inside the open dialog, because its tree is gone once
    // ShowValidFeatureGroups returns. The OK queued after it then closes the dialog.
    ui.run("read", [&] {
      host::DialogSession* dialog = host::find_open_dialog("Valid Feature Groups");
      ASSERT_NE(dialog, nullptr);
      shown = row_texts(MT_ask_tree_control(dialog, 0));
    });
    ui.ok();
    app->ShowValidFeatureGroups();
    EXPECT_EQ(shown, c.groups);
  }
}

TEST_F(MfNavTest, TaggingRunsThePluginOfTheConfiguredDirectoryOrSaysItIsNotConfigured) {
  Start();
  // Null leaves the variable unset and the other value sets it to an empty string. Both must count
  // as not configured.
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    host::ScopedEnv unset("ZQII_CAM_TAGGING_DLL_DIR", value ? std::optional<std::string>(value) : std::nullopt);
    app->TagFeatures();
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Feature tagging is not configured."});
  }
  EXPECT_TRUE(host::user_function_calls().empty()) << "nothing ran";

  host::ScopedEnv set("ZQII_CAM_TAGGING_DLL_DIR", "/opt/cam/tagging/");
  // The directory value already ends in its delimiter, so the library's path is the value, the
  // fixed name and the platform's extension put together.
  const std::string library = std::string("/opt/cam/tagging/cam_tagging") + LDR_get_default_ext();
  EXPECT_EQ(UI_MFNAV_tagging_library(), library);
  std::string seen;
  // The text is copied by its given length, not up to a terminator. The return code of 3 is there
  // to show that the library is unloaded after a nonzero result as well.
  host::register_user_function(library, "wjusr", [&](FSPEC* spec, int* rc) {
    seen.assign(spec->text, static_cast<std::size_t>(spec->length));
    *rc = 3;
  });
  app->TagFeatures();
  ASSERT_EQ(host::user_function_calls().size(), 1u);
  EXPECT_EQ(host::user_function_calls()[0].library, library);
  EXPECT_EQ(host::user_function_calls()[0].entry, "wjusr");
  EXPECT_EQ(seen, "TAGGING_FEATURE");
  EXPECT_FALSE(host::user_library_loaded(library)) << "unloaded after the call";
}

TEST_F(MfNavTest, InformationListsTheSelectedObjectsThroughTheJournalledInterface) {
  Start();
  app->SetActiveView(view(0));
  const std::size_t lines = host::journal().size();
  app->DisplayInformation();
  EXPECT_EQ(host::journal().size(), lines) << "nothing selected: nothing listed";
  select(0, {view(0)->GetItem(features.holes[1])->GetTreeItem(), view(0)->GetItem(features.pocket)->GetTreeItem()});
  app->DisplayInformation();
  ASSERT_EQ(host::journal().size(), lines + 1);
  // The journal line gives the number of objects first and then their tags, in the order of the
  // selected rows.
  EXPECT_EQ(host::journal().back(), "Information.DisplayObjectsInformation(2, " +
                                        std::to_string(features.holes[1]->GetTag()) + " " +
                                        std::to_string(features.pocket->GetTag()) + ")");
}

TEST_F(MfNavTest, UpdateAndRefreshKeepTheSelectionAndRefreshMakesTheMcsFiltersAgain) {
  Start();
  app->SetActiveView(view(0));
  select(0, {view(0)->GetItem(features.holes[2])->GetTreeItem()});
  // Update asks every row's item for its state image again (items that
  // give none answer 0), then puts the selection back.
  TL_item_s* stale = view(0)->GetItem(features.pocket)->GetTreeItem();
  // State image 7 is one that the row's item does not answer, so finding 0 afterwards shows that
  // Update asked the item again.
  TL_set_state_image(list(0), stale, 7);
  app->Update();
  EXPECT_EQ(TL_ask_state_image(list(0), stale), 0);
  EXPECT_EQ(app->GetSelectedTags(), std::vector<std::uint32_t>{features.holes[2]->GetTag()});
  // Identity by tag: a filter made again may take the freed one's address.
  const std::uint32_t old_tag = app->FindFilter("MCS_SIDE")->GetTag();
  app->Refresh();
  EXPECT_EQ(app->GetSelectedTags(), std::vector<std::uint32_t>{features.holes[2]->GetTag()});
  ZQS::Nav::NavigatorFilter* made = app->FindFilter("MCS_SIDE");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->GetTag(), old_tag) << "made again";
  // The hidden features filter and the two MCS filters. A higher number would mean that Refresh
  // added new filters without taking the old ones away.
  EXPECT_EQ(app->GetNumberOfFilters(), 3);
}

TEST_F(MfNavTest, McsFiltersFollowTheMcsGroupsCreatedAndDeleted) {
  Start();
  PARAM* mcs = sample.setup().create_group(CAM_CLASS_MILL_ORIENT, "MCS_TOP");
  // The test sends the notices itself through the module root, which passes them to the navigator
  // as the observer of the MCS class.
  root->NotifyObjectCreated(mcs);
  EXPECT_NE(dynamic_cast<ZQS::CamUI::MfNavMCSFilter*>(app->FindFilter("MCS_TOP")), nullptr);
  EXPECT_TRUE(root->IsObservedObject(mcs->GetTag()));
  // A repeated notice for the same MCS must not add a second filter: the three filters from the
  // start and MCS_TOP make four.
  root->NotifyObjectCreated(mcs);
  EXPECT_EQ(app->GetNumberOfFilters(), 4) << "one filter per MCS";
  // The deletion must take the toggle command along with the filter, or the menu would keep an
  // entry for an MCS that is gone.
  root->NotifyObjectDeleted(mcs);
  EXPECT_EQ(app->FindFilter("MCS_TOP"), nullptr);
  EXPECT_EQ(app->FindCommandByName("MCS_TOP"), nullptr);
}

// Without an active view there is no selection to act on: the context
// menu is not shown and the feature operations ask, list and make nothing.
TEST_F(MfNavTest, WithoutAnActiveViewTheMenuAndTheFeatureOperationsDoNothing) {
  Start();
  ZQS::Nav::NavigatorView* groups = view(1);
  app->SetActiveView(groups);
  select(1, {add_feature(groups, features.hole_group)});
  // With this process on the selected group, CreateProcess would ask its question if the view were
  // still active, so the unchanged message count below has a meaning.
  sample.setup().create_operation(CAM_CLASS_HMOP, "OLD_PROCESS", nullptr, nullptr, features.hole_group, nullptr);
  ASSERT_EQ(app->GetSelectedTags().size(), 1u);
  app->SetActiveView(nullptr);
  ASSERT_EQ(app->GetActiveView(), nullptr);
  const std::size_t messages = ui.messages().size();
  const std::size_t dialogs = ui.dialogs().size();
  const std::size_t lines = host::journal().size();
  const std::size_t processes = host::cam::created_processes().size();
  EXPECT_EQ(app->GetContextMenu(list(1), nullptr, nullptr), nullptr);
  app->DisplayInformation();
  app->CreateProcess();
  app->ShowValidFeatureGroups();
  EXPECT_EQ(ui.messages().size(), messages);
  EXPECT_EQ(ui.dialogs().size(), dialogs);
  EXPECT_EQ(host::journal().size(), lines);
  EXPECT_EQ(host::cam::created_processes().size(), processes);
  EXPECT_EQ(FBM_geom_ask_process_objects(features.hole_group).size(), 1u);
}

TEST_F(MfNavTest, WindowNotificationsLeaveAndEnterTheNavigatorState) {
  Start();
  // Codes 101 and 103 enter the state, 100 and 102 leave it. They alternate so that each code
  // after the first has to change the state, and one that is ignored fails its check.
  const std::pair<int, bool> cases[] = {{101, true}, {100, false}, {103, true}, {102, false}};
  for (const auto& [code, in_state] : cases) {
    app->OnNotify(code, nullptr);
    EXPECT_EQ(smUIinState(204), in_state) << code;
  }
}

}  // namespace
