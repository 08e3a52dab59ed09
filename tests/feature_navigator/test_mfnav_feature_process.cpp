// Feature processes: the process dialog on the selected features with the
// template switch on, approving, redistributing and recreating the
// processes of feature-process geometry groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/cam/fbm_geom.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "mfnav_fixture.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"

namespace {

using mfnav_testing::MfNavTest;
using mfnav_testing::row_of;

// Runs the create, approve, redistribute and recreate commands on rows of the group view and
// checks what they leave behind: group states, features, journal lines, messages and refreshes.
// The fixture puts two counting functions into the navigator services, and they report through
// globals that SetUp() clears. A scripted builder dialog is queued with ui.builder() before
// DoExecute(), and its callback looks at the app while the command is still running. A marker row
// added by hand tells whether a view was reloaded. The recreate tests use the same fixture and add
// helpers for the journal.
int g_fp_test_all_refreshes = 0;
std::vector<int> g_fp_test_specific_views;
int fp_test_count_all(UI_ONT_s*) {
  ++g_fp_test_all_refreshes;
  return 0;
}
// Records the view number when the whole tree is meant and -1 when a single object is given, so an
// expected {2} also proves that no object was passed.
int fp_test_count_specific(UI_ONT_s*, int view, PARAM* object) {
  g_fp_test_specific_views.push_back(object ? -1 : view);
  return 0;
}

class MfNavProcessTest : public MfNavTest {
 protected:
  // The groups exist before Start(), so the navigator finds them when it builds its views.
  void SetUp() override {
    // PROCESS holds HOLE_3 and HOLE_4; EMPTY holds none.
    process = host::cam::create_feature_group_of_class(CAM_CLASS_FEATURE_PROCESS_GEOMETRY, "PROCESS", {"HOLE"},
                                                       {features.holes[2]->GetTag(), features.holes[3]->GetTag()},
                                                       sample.objects().workpiece);
    empty = host::cam::create_feature_group_of_class(CAM_CLASS_FEATURE_PROCESS_GEOMETRY, "EMPTY", {"HOLE"}, {},
                                                     sample.objects().workpiece);
    Start();
    ZID_arssion_set_current(&cam_session);
    previous = UI_CAM_ask_navigator_services();
    // Starts from a copy of the registered services, so that those not replaced below keep
    // working. Without registered services it starts from an empty table.
    counting = previous ? *previous : UI_CAM_navigator_services_s{};
    counting.refresh_all_trees = fp_test_count_all;
    counting.refresh_specific_tree = fp_test_count_specific;
    UI_CAM_register_navigator_services(&counting);
    ont_app = ZQS::UI_ONT_appFactory::create(&sample.setup());
    sample.record().ont = ont_app->Ask_UI_ONT();
    // Cleared after the set-up steps above, so refreshes caused by them are not counted.
    g_fp_test_all_refreshes = 0;
    g_fp_test_specific_views.clear();
    app->SetActiveView(view(1));
    // The features lie below their groups. Expanding the view puts their rows within reach of
    // SelectRows().
    mfnav_testing::expand_all(list(1));
  }
  // The record lets go of its pointer before the app it came from is deleted. The services table
  // and the session are members of this fixture, so both registrations must be undone before it is
  // destroyed.
  void TearDown() override {
    sample.record().ont = nullptr;
    OM_delete_object(ont_app);
    UI_CAM_register_navigator_services(previous);
    ZID_arssion_set_current(nullptr);
  }
  // A row that only a reload of the view takes away.
  void AddMarker(int index) { add_plain(view(index), 0, "MARKER"); }
  // Means something just after AddMarker(): without a marker there is no row to find and the
  // answer is true anyway.
  bool Refreshed(int index) { return row_of(list(index), "MARKER") == nullptr; }
  // Adds to the selection and does not clear it, so several calls in a row build up one selection.
  void SelectRows(int index, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      TL_item_s* row = row_of(list(index), name);
      ASSERT_NE(row, nullptr) << name;
      TL_select_item(list(index), row, TL_SELECT_ADD);
    }
  }
  bool UseTemplates() { return cam_session.GetFeatureProcessSettings()->GetUseTemplates(); }
  // Takes a command bound to no view or to the group view and passes over one with the same id
  // that belongs to another view.
  ZQS::Nav::NavigatorCommand* Command(int id) {
    for (ZQS::Nav::NavigatorCommand* c : app->GetCommands())
      if (c->GetId() == id && (c->GetView() == nullptr || c->GetView() == view(1))) return c;
    return nullptr;
  }
  // Puts one entry into the map, so a count of 1 means the dialog can see it and 0 means it was
  // cleared.
  void FillTemplates() {
    (*ZQS::CamUI::MfNavCreateFeatureProcess::GetOperationTemplates())["DRILL_TEMPLATE"] = nullptr;
  }
  std::size_t TemplateCount() { return ZQS::CamUI::MfNavCreateFeatureProcess::GetOperationTemplates()->size(); }

  ZID_arssion cam_session;
  const UI_CAM_navigator_services_s* previous = nullptr;
  UI_CAM_navigator_services_s counting{};
  ZQS::UI_ONT_app* ont_app = nullptr;
  PARAM* process = nullptr;
  PARAM* empty = nullptr;
};

// What the process dialog saw while it ran.
struct FpTestSeen {
  bool templates_on = false;
  bool busy = false;
  std::vector<std::uint32_t> selection;
};

TEST_F(MfNavProcessTest, CreateOffersItForAnActiveSelectedFeatureOnly) {
  ZQS::Nav::NavigatorCommand* create = Command(19593);
  ASSERT_NE(create, nullptr);
  EXPECT_FALSE(create->IsAvailable(view(1), -1)) << "nothing selected";
  SelectRows(1, {"HOLE_GROUP"});
  EXPECT_FALSE(create->IsAvailable(view(1), -1)) << "a group is no feature";
  // The group is still selected, so a feature among other rows is enough to offer the command.
  SelectRows(1, {"HOLE_3"});
  EXPECT_TRUE(create->IsAvailable(view(1), -1));
  // This is HOLE_3, the one selected feature, so no active feature is left in the selection.
  features.holes[2]->SetActive(false);
  EXPECT_FALSE(create->IsAvailable(view(1), -1)) << "an inactive feature";
}

TEST_F(MfNavProcessTest, CreateRunsTheDialogWithTheTemplateSwitchOnAndAlwaysEmptiesTheTemplates) {
  struct Case {
    const char* what;
    bool ok;
    bool result;
    int ont_refreshes;
    bool group_view_refreshed;
  };
  for (const Case& c : {Case{"OK", true, true, 1, true}, Case{"Cancel", false, false, 0, false}}) {
    SCOPED_TRACE(c.what);
    AddMarker(1);
    // Filled anew in each pass, because the run before has emptied the map.
    FillTemplates();
    g_fp_test_all_refreshes = 0;
    FpTestSeen seen;
    // The template switch and the busy state are on just while the command runs, so they have to
    // be read from inside the dialog.
    ui.builder(c.ok, [&](ZQS::OM::Object* data) {
      EXPECT_EQ(data, app) << "the dialog works with the navigator";
      seen.templates_on = UseTemplates();
      seen.busy = app->IsDA1Open();
      EXPECT_EQ(TemplateCount(), 1u) << "the dialog reads the templates";
    });
    const std::size_t before = ui.builders().size();
    // The command returns true for OK and false for Cancel, and the refreshes depend on the same
    // answer.
    EXPECT_EQ(Command(19593)->DoExecute(view(1), -1), c.result);
    ASSERT_EQ(ui.builders().size(), before + 1);
    EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::CreateFeatureProcess");
    EXPECT_TRUE(ui.builders().back().create);
    EXPECT_TRUE(seen.templates_on);
    EXPECT_TRUE(seen.busy);
    EXPECT_FALSE(UseTemplates()) << "the switch is off again";
    EXPECT_FALSE(app->IsDA1Open());
    EXPECT_EQ(TemplateCount(), 0u) << "the template map is emptied after every run";
    EXPECT_EQ(g_fp_test_all_refreshes, c.ont_refreshes);
    EXPECT_EQ(Refreshed(1), c.group_view_refreshed);
    // A cancelled run does not reload the view, so the marker is taken out here.
    if (!c.group_view_refreshed) view(1)->Refresh();
  }
}

TEST_F(MfNavProcessTest, CreateReportsTheTwoKnownCodesAndPassesOthersOnAfterCleaningUp) {
  // Gives the two known codes a text, which is then expected as the single line of the message
  // box.
  host::note_fail_message(1990053, "No workpiece geometry was found.");
  host::note_fail_message(3935012, "The process cannot be made here.");
  struct Case {
    int code;
    bool shown;
  };
  // The first two codes are shown to the user and end in false. The other two leave DoExecute() as
  // an exception.
  for (const Case& c : {Case{1990053, true}, Case{3935012, true}, Case{4711, false}, Case{1, false}}) {
    SCOPED_TRACE(c.code);
    FillTemplates();
    const std::size_t messages = ui.messages().size();
    const std::size_t log_lines = ctx().log().size();
    const int code = c.code;
    ui.builder(true, [code](ZQS::OM::Object*) {
      // For the severe code a standard exception is thrown instead of a raised error. It must
      // arrive outside as a host::Error with that code.
      if (code == host::kSevereErrorCode) throw std::runtime_error("dialog broke");
      ERROR_raise(code, __FILE__, __LINE__, "dialog failed");
    });
    if (c.shown) {
      EXPECT_FALSE(Command(19593)->DoExecute(view(1), -1));
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Create Feature Process");
      EXPECT_EQ(ui.messages().back().kind, host::MessageKind::Error);
      EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{ERROR_ask_fail_message(code)}));
      EXPECT_EQ(ctx().log().size(), log_lines + 1) << "logged and acknowledged";
    } else {
      try {
        Command(19593)->DoExecute(view(1), -1);
        // Reached just when DoExecute() returns normally, which would mean that the error was
        // swallowed.
        ADD_FAILURE() << "the code is passed on";
      } catch (const host::Error& e) {
        EXPECT_EQ(e.code(), code);
        if (code == host::kSevereErrorCode) {
          EXPECT_EQ(e.file(), "CamUI_MfNavCommands") << "converted and stamped with the commands' source";
        }
      }
      EXPECT_EQ(ui.messages().size(), messages);
    }
    // Checked for shown and passed-on codes alike: the switch, the busy state and the templates
    // must be reset on both ways out.
    EXPECT_FALSE(UseTemplates());
    EXPECT_FALSE(app->IsDA1Open());
    EXPECT_EQ(TemplateCount(), 0u);
    EXPECT_EQ(g_fp_test_all_refreshes, 0);
  }
}

TEST_F(MfNavProcessTest, ApproveAndRedistributeActOnSelectedProcessGroupsAndRefreshTheView) {
  ZQS::Nav::NavigatorCommand* approve = Command(19620);
  ZQS::Nav::NavigatorCommand* redistribute = Command(19619);
  ASSERT_NE(approve, nullptr);
  ASSERT_NE(redistribute, nullptr);
  EXPECT_EQ(approve->GetCommandName(), std::string("Approve"));
  EXPECT_EQ(redistribute->GetCommandName(), std::string("Redistribute"));

  // Features alone: offered neither, nothing changes, the view still reloads.
  host::cam::set_process_state(process, 2);
  SelectRows(1, {"HOLE_3"});
  EXPECT_FALSE(approve->IsAvailable(view(1), -1));
  EXPECT_FALSE(redistribute->IsAvailable(view(1), -1));
  AddMarker(1);
  // The result is true although no process group is selected, and the marker shows that the view
  // reloads even so.
  EXPECT_TRUE(approve->DoExecute(view(1), -1));
  EXPECT_TRUE(Refreshed(1));
  AddMarker(1);
  // The view was just reloaded, so its rows are expanded and selected again before the next
  // command.
  mfnav_testing::expand_all(list(1));
  SelectRows(1, {"HOLE_3"});
  EXPECT_TRUE(redistribute->DoExecute(view(1), -1));
  EXPECT_TRUE(Refreshed(1));
  EXPECT_EQ(FPG_ask_state(process), 2);
  EXPECT_EQ(host::cam::fpg_redistribute_count(process), 0);

  // A plain feature group is no feature-process group.
  mfnav_testing::expand_all(list(1));
  SelectRows(1, {"HOLE_GROUP"});
  EXPECT_FALSE(redistribute->IsAvailable(view(1), -1));
  // Added to the plain group already selected: one feature-process group in the selection is
  // enough.
  SelectRows(1, {"PROCESS"});
  EXPECT_TRUE(redistribute->IsAvailable(view(1), -1));
  EXPECT_TRUE(approve->IsAvailable(view(1), -1)) << "state 2: not approved yet";
  // State 1 stands for approved and takes the command away. State 2 is put back below, so that
  // approving has something to change.
  host::cam::set_process_state(process, 1);
  EXPECT_FALSE(approve->IsAvailable(view(1), -1)) << "approved already";
  host::cam::set_process_state(process, 2);

  // EMPTY joins PROCESS and the plain group, so one run must approve the first two and pass over
  // the third.
  SelectRows(1, {"EMPTY"});
  EXPECT_TRUE(approve->DoExecute(view(1), -1));
  EXPECT_EQ(FPG_ask_state(process), 1);
  EXPECT_EQ(FPG_ask_state(empty), 1);
  EXPECT_EQ(FPG_ask_state(features.hole_group), 0) << "the plain group is left alone";
  mfnav_testing::expand_all(list(1));
  SelectRows(1, {"PROCESS", "EMPTY"});
  EXPECT_TRUE(redistribute->DoExecute(view(1), -1));
  // A count of exactly 1 also confirms that the earlier run, with just a feature selected, did not
  // reach this group.
  EXPECT_EQ(host::cam::fpg_redistribute_count(process), 1);
  EXPECT_EQ(host::cam::fpg_redistribute_count(empty), 1);

  EXPECT_TRUE(approve->DoExecute(nullptr, -1)) << "without a view: true at once";
}

class MfNavRecreateTest : public MfNavProcessTest {
 protected:
  // Builds the journal line expected for an operation, with the tags of the group and the feature
  // as its arguments.
  std::string Line(const char* operation, const PARAM* group, const ZQS::NCFEAT* feature) {
    return std::string("CAM.FeatureGeometryGroup.") + operation + "(" + std::to_string(group->GetTag()) + ", " +
           std::to_string(feature->GetTag()) + ")";
  }
  // The journal goes on growing, so a test notes its size first and compares just what was added
  // since.
  std::vector<std::string> JournalSince(std::size_t from) {
    return {host::journal().begin() + static_cast<long>(from), host::journal().end()};
  }
};

TEST_F(MfNavRecreateTest, OfferedOnlyForAGroupWithAMismatchedFeature) {
  ZQS::Nav::NavigatorCommand* recreate = Command(19618);
  ASSERT_NE(recreate, nullptr);
  SelectRows(1, {"PROCESS"});
  EXPECT_FALSE(recreate->IsAvailable(view(1), -1)) << "every feature matches";
  // Marks HOLE_4 as mismatched in PROCESS. HOLE_3 still matches, so one such feature is enough to
  // offer the command.
  host::cam::set_feature_match(process, features.holes[3], 2);
  EXPECT_TRUE(recreate->IsAvailable(view(1), -1));
  EXPECT_FALSE(recreate->IsAvailable(nullptr, -1));
}

TEST_F(MfNavRecreateTest, OkMovesTheSelectionToTheMismatchedFeaturesAndBackThenRemovesThem) {
  host::cam::set_feature_match(process, features.holes[3], 2);
  // One group with a mismatch, one without features and one that is no process group, to show how
  // each is treated in the same run.
  SelectRows(1, {"PROCESS", "EMPTY", "HOLE_GROUP"});
  const std::vector<std::uint32_t> before = app->GetSelectedTags();
  const std::size_t journal = host::journal().size();
  FpTestSeen seen;
  ui.builder(true, [&](ZQS::OM::Object*) {
    seen.selection = app->GetSelectedTags();
    seen.templates_on = UseTemplates();
  });
  EXPECT_TRUE(Command(19618)->DoExecute(view(1), -1));
  // HOLE_4 alone is selected during the dialog: neither the groups nor the matching HOLE_3 are.
  EXPECT_EQ(seen.selection, (std::vector<std::uint32_t>{features.holes[3]->GetTag()}))
      << "the dialog sees the mismatched features selected";
  EXPECT_TRUE(seen.templates_on);
  EXPECT_FALSE(UseTemplates());
  // The feature is marked before it is removed. The comparison is exact, so a line for HOLE_3 or
  // for another group would fail it.
  EXPECT_EQ(JournalSince(journal), (std::vector<std::string>{
                                       Line("MarkForRecreate", process, features.holes[3]),
                                       Line("RemoveFeature", process, features.holes[3]),
                                   }));
  // HOLE_4 is gone and HOLE_3 stays, since removal touches just the mismatched feature.
  EXPECT_EQ(FBM_geom_ask_features(process), (std::vector<unsigned int>{features.holes[2]->GetTag()}));
  EXPECT_EQ(host::cam::fpg_redistribute_count(process), 1);
  EXPECT_EQ(host::cam::fpg_redistribute_count(empty), 1) << "a group without features is in the table too";
  EXPECT_EQ(g_fp_test_all_refreshes, 1);
  EXPECT_EQ(g_fp_test_specific_views, (std::vector<int>{2})) << "the Geometry view, for the whole tree";
  EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::CreateFeatureProcess");
  EXPECT_NE(before, seen.selection);
}

TEST_F(MfNavRecreateTest, CancelRemovesNothingAndTheSelectionComesBackWhenNoGroupIsInTheTable) {
  host::cam::set_feature_match(process, features.holes[3], 2);
  SelectRows(1, {"PROCESS"});
  ui.builder(false);
  EXPECT_FALSE(Command(19618)->DoExecute(view(1), -1)) << "cancelled";
  // Both features are still in the group: removal and redistribution wait for OK.
  EXPECT_EQ(FBM_geom_ask_features(process).size(), 2u);
  EXPECT_EQ(host::cam::fpg_redistribute_count(process), 0);
  EXPECT_EQ(g_fp_test_all_refreshes, 0);
  EXPECT_EQ(g_fp_test_specific_views, (std::vector<int>{2})) << "mismatched features: the Geometry view still";

  // A plain group only: no table entry, so no reload, and the selection
  // seen afterwards is the one from before; the dialog saw none.
  mfnav_testing::expand_all(list(1));
  // Clears the selection, because SelectRows() adds to it and the plain group has to stand alone
  // here.
  app->DeselectAll();
  SelectRows(1, {"HOLE_GROUP"});
  AddMarker(1);
  const std::vector<std::uint32_t> before = app->GetSelectedTags();
  ASSERT_EQ(before, (std::vector<std::uint32_t>{features.hole_group->GetTag()}));
  // Starts with a made-up tag, so that finding it empty proves the callback ran and saw no
  // selection.
  std::vector<std::uint32_t> during{1};
  ui.builder(false, [&](ZQS::OM::Object*) { during = app->GetSelectedTags(); });
  EXPECT_FALSE(Command(19618)->DoExecute(view(1), -1));
  EXPECT_TRUE(during.empty());
  EXPECT_EQ(app->GetSelectedTags(), before);
  // The marker is still there, so the view was not reloaded.
  EXPECT_FALSE(Refreshed(1));
}

TEST_F(MfNavRecreateTest, WithoutMismatchTheDialogOpensWithNothingSelectedAndOnlyEmptyGroupsAreRedistributed) {
  // PROCESS has features that match and EMPTY has none. The first is left out, while the second is
  // redistributed after OK.
  SelectRows(1, {"PROCESS", "EMPTY"});
  std::vector<std::uint32_t> seen_selection{1};
  ui.builder(true, [&](ZQS::OM::Object*) { seen_selection = app->GetSelectedTags(); });
  EXPECT_TRUE(Command(19618)->DoExecute(view(1), -1));
  EXPECT_TRUE(seen_selection.empty());
  EXPECT_EQ(host::cam::fpg_redistribute_count(process), 0) << "features but none mismatched: no entry";
  EXPECT_EQ(host::cam::fpg_redistribute_count(empty), 1);
  EXPECT_TRUE(g_fp_test_specific_views.empty()) << "no Geometry view refresh without mismatched features";
}

TEST_F(MfNavRecreateTest, AFailedDialogCountsAsCancelledAndItsKnownCodeIsShown) {
  host::cam::set_feature_match(process, features.holes[3], 2);
  host::note_fail_message(1990053, "No workpiece geometry was found.");
  struct Case {
    int code;
    bool shown;
  };
  for (const Case& c : {Case{1990053, true}, Case{4711, false}}) {
    SCOPED_TRACE(c.code);
    // Rows are expanded and selected again in each pass, so the second one does not rely on what
    // the first left in the view.
    mfnav_testing::expand_all(list(1));
    SelectRows(1, {"PROCESS"});
    const std::size_t messages = ui.messages().size();
    const std::size_t log_lines = ctx().log().size();
    const int code = c.code;
    ui.builder(true, [code](ZQS::OM::Object*) { ERROR_raise(code, __FILE__, __LINE__, "dialog failed"); });
    // Unlike the create command, this one does not pass on the unknown code 4711: it returns false
    // as after Cancel.
    EXPECT_FALSE(Command(19618)->DoExecute(view(1), -1));
    ASSERT_EQ(ui.messages().size(), messages + (c.shown ? 1 : 0));
    if (c.shown) {
      EXPECT_EQ(ui.messages().back().title, "Recreate Feature Process");
      EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"No workpiece geometry was found."}));
    }
    EXPECT_EQ(ctx().log().size(), log_lines + 1) << "every code is logged and acknowledged";
    // Nothing was removed, so the mismatch set before the loop still holds for the second pass.
    EXPECT_EQ(FBM_geom_ask_features(process).size(), 2u);
    EXPECT_FALSE(UseTemplates());
    EXPECT_FALSE(app->IsDA1Open());
  }
}

}  // namespace
