// The New group dialog: a new method made from the sample templates becomes
// the operation's parent (default name and its flag, typed and refused
// names), Back and Cancel in the new group's own dialog, a template without
// suitable subtypes, no templates at all, subtypes filtered by the
// operation's tool, tools retrieved from the library, and the groups'
// remembered expanded states.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "group_edit_fixture.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/tool_library.hpp"
#include "host/journal.hpp"
#include "operation/ui_oper_group_edit.hpp"
#include "sample_templates.hpp"
#include "sample_tool_library.hpp"

namespace oper_new_group_test {
namespace {

using Strings = std::vector<std::string>;
// Used only as some integer parameter of a new group that a test can change and then see undone.
constexpr int kToolNumber = 1038;

class NewGroupTest : public group_edit_testing::GroupEditTest {
 protected:
  NewGroupTest() {
    host::testing::use_sample_templates();
    ZID_arssion_set_current(&cam_session);
  }
  // Runs before the members are destroyed, so the lists in data are freed and the current-session
  // pointer is cleared while cam_session still exists.
  ~NewGroupTest() override {
    UI_OPER__free_group_edit(&data);
    ZID_arssion_set_current(nullptr);
  }

  ZID_arssion cam_session;

  // Value-initialised because run() and the destructor free it even when no dialog has filled it
  // yet.
  UI_OPER_ci_group_edit_data_s data{};

  // Shows the New group dialog for one view and returns its answer: -2 when the new group dialog
  // ended with a group, -3 when it was cancelled. The operation dialog is opened once and reused
  // by later calls, while data is freed and filled again each time so that nothing from the
  // previous run leaks or carries over. The user's answers must be queued before the call.
  int run(int view) {
    if (!dialog) open(o.cavity_mill);
    UI_OPER__free_group_edit(&data);
    fill(data, o.cavity_mill, view);
    return UI_OPER_group_edit_new_dialog(dialog, &data, true);
  }
  int count_titled(const std::string& title) const {
    const auto& dialogs = ui.dialogs();
    return static_cast<int>(
        std::count_if(dialogs.begin(), dialogs.end(), [&](const host::DialogRecord& d) { return d.title == title; }));
  }
  // Searches from the newest line back, so an earlier line with the same text does not hide the
  // latest one. Without a match it returns an empty string, in which the tests' own search fails
  // as well.
  std::string last_journal_line(const std::string& text) const {
    const auto& lines = host::journal();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (it->find(text) != std::string::npos) return *it;
    return {};
  }
};

TEST_F(NewGroupTest, NewMethodUnderTheChosenLocationBecomesTheParent) {
  // Answers are used up in the order the dialogs appear: the first OK creates the method, the
  // second closes the dialog that edits the method just made.
  ui.expect("New Method").set("Method", "METHOD").ok();
  ui.ok();  // the new method's own dialog
  EXPECT_EQ(run(UI_OPER_GROUP_VIEW_METHOD), -2);

  const host::DialogRecord& shown = ui.dialogs()[0];
  EXPECT_EQ(shown.cue, "Choose type, subtype, group and specify method name");
  Strings groups;
  // Collapsible groups are collected in display order, so the comparison checks their sequence as
  // well as their labels.
  for (const auto& entry : shown.at_show)
    if (entry.kind == MT_KIND_COLLAPSIBLE_BEGIN) groups.push_back(entry.label);
  EXPECT_EQ(groups, (Strings{"Type", "Method Subtype", "Location", "Name"}));
  EXPECT_EQ(entry_of_kind(shown, MT_KIND_ICON_RADIO)->choices, (Strings{"MILL_ROUGH", "MILL_FINISH"}));
  EXPECT_EQ(entry_of_kind(shown, MT_KIND_TEXT)->value, "MILL_ROUGH_1") << "the default name is proposed";
  EXPECT_EQ(ui.dialogs()[1].cue, "Specify parameters");

  PARAM* made = sample.setup().find("MILL_ROUGH_1");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(sample.setup().parent(made, CAM_VIEW_METHOD), sample.setup().method_root());
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_METHOD), made);
  EXPECT_EQ(data.method_changed, 1);
  EXPECT_STREQ(data.current_names[UI_OPER_GROUP_VIEW_METHOD], "MILL_ROUGH_1");
  // The flag between the template's name and the group's name is true while the proposed name is
  // kept; a typed name is recorded with false.
  EXPECT_NE(last_journal_line("CreateMethod").find("\"MILL_ROUGH\", true, \"MILL_ROUGH_1\""), std::string::npos)
      << last_journal_line("CreateMethod");
}

TEST_F(NewGroupTest, TypedNamesAreCheckedAndARefusedNameAsksAgain) {
  // The name field is addressed by kind and ordinal instead of a label, as are the subtype buttons
  // (kind 12) and the template menu (kind 8).
  ui.expect("New Method").set("Method", "METHOD").set("kind:4#1", "BAD NAME").ok();
  ui.answer("OK");  // the name's warning
  // After the refusal the dialog is shown a second time and gets its location and name again. The
  // count of two New Method dialogs below rests on this round.
  ui.expect("New Method").set("Method", "METHOD").set("kind:4#1", "MY_METHOD").ok();
  ui.ok();
  EXPECT_EQ(run(UI_OPER_GROUP_VIEW_METHOD), -2);
  EXPECT_EQ(count_titled("New Method"), 2);
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages()[0].title, "Invalid Name");
  EXPECT_EQ(sample.setup().find("BAD NAME"), nullptr);
  PARAM* made = sample.setup().find("MY_METHOD");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_METHOD), made);
  EXPECT_NE(last_journal_line("CreateMethod").find("false, \"MY_METHOD\""), std::string::npos);
}

TEST_F(NewGroupTest, AnotherSubtypeProposesItsDefaultName) {
  // Picking the other subtype replaces the proposed MILL_ROUGH_1 by MILL_FINISH_1. Nothing was
  // typed, so the journal still carries true for the default name.
  ui.expect("New Method").set("kind:12#1", "MILL_FINISH").set("Method", "METHOD").ok();
  ui.ok();
  EXPECT_EQ(run(UI_OPER_GROUP_VIEW_METHOD), -2);
  EXPECT_EQ(entry_of_kind(ui.dialogs()[0], MT_KIND_TEXT, true)->value, "MILL_FINISH_1");
  PARAM* made = sample.setup().find("MILL_FINISH_1");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(last_journal_line("CreateMethod").find("\"MILL_FINISH\", true, \"MILL_FINISH_1\""), std::string::npos);
}

TEST_F(NewGroupTest, BackInTheNewGroupsDialogAsksAgainAndCancelKeepsTheGroupOnly) {
  ui.expect("New Method").set("Method", "METHOD").ok();
  ui.back();  // the new method's dialog
  ui.expect("New Method").set("Method", "METHOD").ok();
  // The callback runs while the second new method's dialog is up and changes a parameter, so that
  // Cancel has something to undo. The first round already took MILL_ROUGH_1, which is why this one
  // is called MILL_ROUGH_2.
  ui.run("change", [&] {
      PARAM* made = sample.setup().find("MILL_ROUGH_2");
      ASSERT_NE(made, nullptr);
      made->set_int(kToolNumber, 9);
    }).cancel();
  EXPECT_EQ(run(UI_OPER_GROUP_VIEW_METHOD), -2);
  EXPECT_EQ(count_titled("New Method"), 2);
  PARAM* kept = sample.setup().find("MILL_ROUGH_2");
  ASSERT_NE(kept, nullptr) << "the group stays under its parent";
  EXPECT_EQ(sample.setup().parent(kept, CAM_VIEW_METHOD), sample.setup().method_root());
  EXPECT_NE(kept->ask_int(kToolNumber), 9) << "its parameters are undone";
  // Cancelling the new group's dialog does not reparent the operation: it stays under its old
  // method and method_changed stays 0, although the answer is -2 and the group remains in the
  // setup.
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_METHOD), o.mill_rough);
  EXPECT_EQ(data.method_changed, 0);
}

TEST_F(NewGroupTest, BackReturnsToTheReselectDialog) {
  open(o.cavity_mill);
  fill(data, o.cavity_mill, UI_OPER_GROUP_VIEW_METHOD);
  // This path enters through the reselect dialog instead of run(). Back in the New Method dialog
  // leads to a second reselect dialog, whose Cancel gives the -3, hence three dialogs in all.
  ui.expect("Reselect Method").press("New");
  ui.expect("New Method").back();
  ui.expect("Reselect Method").cancel();
  EXPECT_EQ(UI_OPER_group_edit_reselect_dialog(dialog, &data), -3);
  EXPECT_EQ(ui.dialogs().size(), 3u);
}

TEST_F(NewGroupTest, TemplateWithoutSuitableSubtypesOffersNoOk) {
  // Choosing this template brings the message and then the dialog again, this time without subtype
  // buttons and name field, so the Cancel that follows belongs to the second showing.
  ui.expect("New Method").set("kind:8#1", "hole_making");
  ui.answer("OK");  // no subtypes
  ui.expect("New Method").cancel();
  EXPECT_EQ(run(UI_OPER_GROUP_VIEW_METHOD), -3);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Group Edit");
  EXPECT_EQ(ui.messages()[0].lines, Strings{"No suitable subtypes found."});
  const host::DialogRecord& second = ui.dialogs()[1];
  EXPECT_EQ(entry_of_kind(second, MT_KIND_OPTION_MENU)->value, "hole_making") << "the chosen template is kept";
  EXPECT_EQ(entry_of_kind(second, MT_KIND_ICON_RADIO), nullptr);
  EXPECT_EQ(entry_of_kind(second, MT_KIND_TEXT), nullptr);
  // The index of the chosen template outlives the dialog, while the name lists it pointed into do
  // not.
  EXPECT_EQ(data.template_index, 1);
  EXPECT_EQ(data.template_names, nullptr) << "the lists are freed with the dialog";

  // Its OK button cannot be pressed.
  ui.expect("New Method").set("kind:8#1", "hole_making");
  ui.answer("OK");
  ui.expect("New Method").ok();
  // The scripted OK raises out of the dialog, so this also covers the error path: the subtype list
  // must be freed there too.
  EXPECT_THROW(run(UI_OPER_GROUP_VIEW_METHOD), host::UsageError);
  EXPECT_EQ(data.subtype_names, nullptr);
}

// Without template directory the session's option set has no templates.
using NoTemplatesTest = group_edit_testing::GroupEditTest;

TEST_F(NoTemplatesTest, NoTemplatesEndsAtOnceWithCancel) {
  open(o.cavity_mill);
  // This fixture has no data member, so the test fills and frees its own. No answers are queued,
  // because the call has to return before any dialog is shown.
  UI_OPER_ci_group_edit_data_s data{};
  fill(data, o.cavity_mill, UI_OPER_GROUP_VIEW_PROGRAM);
  EXPECT_EQ(UI_OPER_group_edit_new_dialog(dialog, &data, true), -3);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Group Edit");
  EXPECT_EQ(ui.messages()[0].lines, Strings{"No suitable templates found."});
  EXPECT_TRUE(ui.dialogs().empty());
  UI_OPER__free_group_edit(&data);
}

TEST_F(NewGroupTest, ToolSubtypesFollowTheOperationsToolWhenItMustMatch) {
  ZQS::Cam::OptionSet* options = ZID_arssion_ask_option_set(ZID_arssion_ask_current());
  PARAM* drill = OPT_ask_template_object(options->AskTemplateObject("general", "DRILLING_TOOL", CAM_CLASS_NCMCT));
  PARAM* mill = OPT_ask_template_object(options->AskTemplateObject("general", "MILL", CAM_CLASS_NCMCT));
  ASSERT_NE(drill, nullptr);
  ASSERT_NE(mill, nullptr);
  // The templates get different tool types and the operation's tool gets the mill's. With matching
  // on, type 1 keeps MILL and type 2 drops DRILLING_TOOL; with matching off both are offered.
  drill->tool_type = 2;
  mill->tool_type = o.mill_d12->tool_type = 1;
  const struct {
    bool must_match;
    Strings offered;
  } cases[] = {{false, {"MILL", "DRILLING_TOOL"}}, {true, {"MILL"}}};
  for (const auto& c : cases) {
    host::cam::set_new_tool_must_match(o.cavity_mill, c.must_match);
    ui.expect("New Tool").cancel();
    EXPECT_EQ(run(UI_OPER_GROUP_VIEW_TOOL), -3);
    const host::DialogRecord& shown = ui.dialogs().back();
    EXPECT_EQ(entry_of_kind(shown, MT_KIND_ICON_RADIO)->choices, c.offered);
    EXPECT_NE(shown.shown("Library"), nullptr);
  }
}

TEST_F(NewGroupTest, ToolRetrievedFromTheLibraryBecomesTheOperationsTool) {
  host::testing::use_sample_tool_library();
  // The library dialogs run one after another from within the New Tool dialog. That dialog gets no
  // OK of its own: retrieving the tool ends it with -2.
  ui.expect("New Tool").press("Retrieve Tool from Library");
  ui.expect("Library Class Selection").set("Class", "MILLING").ok();
  ui.expect("Search Criteria").ok();
  ui.expect("Search Result").set("Tools", "TLIB_MILL_001  End Mill 10 mm").ok();
  EXPECT_EQ(run(UI_OPER_GROUP_VIEW_TOOL), -2);
  PARAM* tool = sample.setup().parent(o.cavity_mill, CAM_VIEW_MACHINE);
  ASSERT_TRUE(CUTTER_is_tool(tool));
  EXPECT_EQ(tool->name(), "END_MILL_D10");
  EXPECT_EQ(data.tool_changed, 1);
  // The stored current tool has to be the very object that is now the operation's machine parent,
  // not just one of the same name.
  EXPECT_EQ(data.current[UI_OPER_GROUP_VIEW_TOOL], tool);
}

TEST_F(NewGroupTest, GroupsKeepTheStateTheUserLeftThemIn) {
  // The collapse happens in the first dialog and is looked for in the second. The state has to
  // survive run() freeing and refilling data in between, and the untouched Name group must stay
  // expanded.
  ui.expect("New Method").set("Location", "collapsed").cancel();
  ui.expect("New Method").cancel();
  run(UI_OPER_GROUP_VIEW_METHOD);
  run(UI_OPER_GROUP_VIEW_METHOD);
  EXPECT_EQ(ui.dialogs()[0].shown("Location")->value, "expanded");
  EXPECT_EQ(ui.dialogs()[1].shown("Location")->value, "collapsed");
  EXPECT_EQ(ui.dialogs()[1].shown("Name")->value, "expanded");
}

}  // namespace
}  // namespace oper_new_group_test
