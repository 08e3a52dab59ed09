// The Group Editing item of operation dialogs: its view choice and buttons,
// the Reselect dialog (sorted and cut parent lists), changing a parent by
// name (the reference tool too, with and without a builder), editing a
// group (system objects, the "affect other operations" message, undo on
// Cancel), the library tool, and the one-item dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_param_util.hpp"
#include "group_edit_fixture.hpp"
#include "host/cam/application.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/mill_operation_builder.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_library.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/journal.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "sample_tool_library.hpp"

namespace oper_group_edit_test {
namespace {

using group_edit_testing::GroupEditTest;
using Strings = std::vector<std::string>;

// Attribute numbers that the tests write directly on a tool: the first as a change to be undone,
// the second to give the tool a solid part, the third to list its tracking points.
constexpr int kToolNumber = 1038;
constexpr int kSolidToolPart = 2103;
constexpr int kTrackingPoints = 1060;

// Counts all matching lines of the journal so far. A test that makes several moves therefore has
// to take the count before each move and compare the difference.
int journal_lines_with(const std::string& text) {
  const auto& lines = host::journal();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// ---- the item in the operation dialog --------------------------------------------------

TEST_F(GroupEditTest, ItemShowsTheThreeParentsAndTheButtonsOfTheToolView) {
  open(o.cavity_mill, ids({2024}));
  ui.expect("Edit Operation").ok();
  ASSERT_EQ(edit(), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  const auto* choice = entry_of_kind(ui.dialogs()[0], MT_KIND_RADIO);
  const auto* buttons = entry_of_kind(ui.dialogs()[0], MT_KIND_BUTTON_BOX);
  ASSERT_NE(choice, nullptr);
  ASSERT_NE(buttons, nullptr);
  // The choices come in the fixed order method, geometry, tool, each with the name of the
  // operation's current group, and the tool view is the one chosen at the start.
  EXPECT_EQ(choice->choices, (Strings{"Method : MILL_ROUGH", "Geometry : WORKPIECE", "Tool : MILL_D12"}));
  EXPECT_EQ(choice->value, "Tool : MILL_D12");
  EXPECT_EQ(buttons->value, "<Edit> <Reselect> <Display>");
  EXPECT_TRUE(buttons->insensitive_choices.empty());
}

TEST_F(GroupEditTest, ViewChoiceRelabelsSelectAndOffersDisplayForGeometryAndTools) {
  // The operation has no geometry group: its view shows Select.
  sample.setup().move(o.cavity_mill, CAM_VIEW_GEOMETRY, sample.setup().null_group(CAM_VIEW_GEOMETRY));
  const struct {
    const char* view;
    const char* buttons;
    bool display;
  } cases[] = {
      {"Method : MILL_ROUGH", "<Edit> <Reselect> <Display>", false},
      {"Geometry : NONE", "<Edit> <Select> <Display>", true},
      {"Tool : MILL_D12", "<Edit> <Reselect> <Display>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    // The script is queued before the dialog is opened; nothing of it runs until edit().
    ui.expect("Edit Operation").set("kind:9#1", c.view).ok();
    open(o.cavity_mill, ids({2024}));
    ASSERT_EQ(edit(), MT_ANSWER_OK);
    const auto* buttons = entry_of_kind(ui.dialogs().back(), MT_KIND_BUTTON_BOX, true);
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->value, c.buttons);
    // Buttons are counted from 0, so 2 is Display. It is greyed in the method view and stays
    // available in the geometry view even when the operation has no group there.
    EXPECT_EQ(buttons->insensitive_choices, c.display ? std::vector<int>{} : std::vector<int>{2});
    UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
  }
}

TEST_F(GroupEditTest, ReselectOffersTheSortedToolsAndMovesTheOperation) {
  open(o.cavity_mill, ids({2024}));
  ui.expect("Edit Operation").press("Reselect");
  ui.expect("Reselect Tool").set("Tool", "DRILL_D6").ok();
  ui.expect("Edit Operation").ok();
  ASSERT_EQ(edit(), MT_ANSWER_OK);
  // The operation dialog, the Reselect dialog and the operation dialog again: pressing the button
  // leaves the first one, and it is shown anew after the move.
  ASSERT_EQ(ui.dialogs().size(), 3u);
  const host::DialogRecord& reselect = ui.dialogs()[1];
  EXPECT_EQ(reselect.cue, "Choose an existing tool or create a new one");
  const auto* menu = entry_of_kind(reselect, MT_KIND_OPTION_MENU);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(std::is_sorted(menu->choices.begin(), menu->choices.end()));
  EXPECT_EQ(menu->value, "MILL_D12") << "the current tool comes preselected";
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_MACHINE), o.drill_d6);
  // One journal line means that the choice led to a single move, with no second one when the
  // dialog came back.
  EXPECT_EQ(journal_lines_with("CAM.CAMSetup.Move"), 1);
  // The item is built again from the operation's groups.
  EXPECT_EQ(entry_of_kind(ui.dialogs()[2], MT_KIND_RADIO)->choices.back(), "Tool : DRILL_D6");
}

TEST_F(GroupEditTest, ViewWithoutGroupIsSelectedNotReselected) {
  sample.setup().move(o.cavity_mill, CAM_VIEW_GEOMETRY, sample.setup().null_group(CAM_VIEW_GEOMETRY));
  open(o.cavity_mill, ids({2024}));
  // The view has to be chosen first, because the button is called Select only while the geometry
  // view without a group is active.
  ui.expect("Edit Operation").set("kind:9#1", "Geometry : NONE").press("Select");
  ui.expect("Select Geometry").set("Geometry", "WORKPIECE").ok();
  ui.expect("Edit Operation").ok();
  ASSERT_EQ(edit(), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs()[1].cue, "Choose an existing geometry or create a new one");
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_GEOMETRY), o.workpiece);
}

// Reselect Method of the cavity mill, opened and cancelled: the names its
// option menu listed, and every group's name it could list (as a list entry
// holds it), in byte order.
class ReselectMethodTest : public GroupEditTest {
 protected:
  struct Listed {
    Strings shown;
    Strings every;
  };
  // Runs the Reselect dialog directly on hand-filled data, without the operation dialog's item.
  // The full list is then asked for separately from the method class root, so the menu can be
  // compared with everything it could have offered.
  Listed reselect_method() {
    open(o.cavity_mill);
    UI_OPER_ci_group_edit_data_s data{};
    fill(data, o.cavity_mill, UI_OPER_GROUP_VIEW_METHOD);
    ui.expect("Reselect Method").cancel();
    // -3 is the answer to Cancel.
    EXPECT_EQ(UI_OPER_group_edit_reselect_dialog(dialog, &data), -3);
    EXPECT_EQ(data.parent_names, nullptr) << "the list is freed with the dialog";
    UI_OPER__free_group_edit(&data);
    Listed listed;
    if (const auto* menu = entry_of_kind(ui.dialogs()[0], MT_KIND_OPTION_MENU)) listed.shown = menu->choices;
    int count = 0;
    char** names = nullptr;
    UI_PARAM_get_valid_parents(UI_PARAM_ask_class_root(CAM_CLASS_NCMTHD), o.cavity_mill, &count, &names);
    // The names are copied into strings first, since the array they come in is freed on the next
    // line.
    listed.every.assign(names, names + count);
    UI_PARAM_free_names(count, names);
    // strcmp compares bytes as unsigned values, which places those above 127 after the ASCII ones.
    // The expected order must not depend on a locale or on the signedness of char.
    std::sort(listed.every.begin(), listed.every.end(),
              [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    return listed;
  }
};

TEST_F(ReselectMethodTest, ReselectCutsALongListTo255SortedEntries) {
  // 300 methods made in descending name order: the list must be sorted.
  for (int i = 299; i >= 0; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "M%03d", i);
    sample.setup().create_group(CAM_CLASS_NCMTHD, name, sample.setup().method_root());
  }
  const Listed listed = reselect_method();
  // With 300 new methods besides those of the sample, the full list is certain to exceed the
  // limit.
  ASSERT_EQ(listed.shown.size(), 255u);
  EXPECT_TRUE(std::is_sorted(listed.shown.begin(), listed.shown.end()));
  EXPECT_EQ(listed.shown.front(), "DRILL_METHOD");
  // The names kept are the first 255 of the whole list in order, not any 255 of them.
  ASSERT_GT(listed.every.size(), 255u);
  // Counted from 0, entry 254 is the last of the 255 names kept and entry 255 the first one
  // dropped. Checking both sides shows that the list was sorted before it was cut and not after.
  EXPECT_EQ(listed.shown.back(), listed.every[254]);
  EXPECT_EQ(std::count(listed.shown.begin(), listed.shown.end(), listed.every[255]), 0);
  // The cut is announced in the status area only; the dialog still opens and can be used.
  EXPECT_EQ(host::status_area(), "Number of group list entries truncated to 255 entries per menu.");
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_METHOD), o.mill_rough);
}

// The list holds each name as a list entry does (cut to 132 characters) and
// orders them byte by byte, bytes above 127 after the others: exactly the
// first 255 of all the names so cut, in that order, names equal once cut
// each listed.
TEST_F(ReselectMethodTest, ReselectListsTheFirstNamesAsTheirEntriesHoldThem) {
  const std::string long_start(132, 'L');
  for (int i = 299; i >= 0; --i) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", i);
    // The remainder of i by 3 gives 100 names of each kind. Those with the long start have 135
    // characters and differ only in the last three, which the cut removes.
    const std::string name = i % 3 == 0   ? long_start + number         // the same 132 characters once cut
                             : i % 3 == 1 ? std::string("\xC3\x89") + number  // after every ASCII name
                                          : std::string("A") + number;
    sample.setup().create_group(CAM_CLASS_NCMTHD, name, sample.setup().method_root());
  }
  Listed listed = reselect_method();
  ASSERT_GT(listed.every.size(), 255u);
  listed.every.resize(255);
  EXPECT_EQ(listed.shown, listed.every);
  // All 100 long names are equal once cut and must each keep an entry, so the list may not drop
  // duplicates.
  EXPECT_EQ(std::count(listed.shown.begin(), listed.shown.end(), long_start), 100);
  ASSERT_FALSE(listed.shown.empty());
  // The A names and the long ones fill 200 places and the sample's own methods a few more. The
  // rest goes to the names starting with a two-byte character, which therefore end the list.
  EXPECT_EQ(listed.shown.back().substr(0, 2), "\xC3\x89");
}

TEST_F(GroupEditTest, InformationListsTheChosenGroup) {
  open(o.cavity_mill);
  UI_OPER_ci_group_edit_data_s data{};
  fill(data, o.cavity_mill, UI_OPER_GROUP_VIEW_TOOL);
  // Emptied first, so that a line naming DRILL_D6 can only come from the Information button.
  host::clear_listing();
  // Information is pressed after another tool has been picked, so it must report the choice in the
  // menu and not the operation's current tool.
  ui.expect("Reselect Tool").set("Tool", "DRILL_D6").press("Information").cancel();
  EXPECT_EQ(UI_OPER_group_edit_reselect_dialog(dialog, &data), -3);
  const auto& lines = host::listing_lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("DRILL_D6") != std::string::npos; }));
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_MACHINE), o.mill_d12) << "Cancel moves nothing";
  UI_OPER__free_group_edit(&data);
}

// ---- changing the parent by name ------------------------------------------------------------

TEST_F(GroupEditTest, ChangeParentFindsTheUpperCasedNameOrChangesNothing) {
  o.drill_d6->set_name("Drill_D6");  // a name that differs from its upper-cased form
  // The return value is 0 in all three cases and does not tell whether anything was found; the
  // changed flag does. MILL_D12 already is the operation's tool and still counts as changed, so
  // the flag follows a successful search and not a different parent.
  const struct {
    const char* typed;
    PARAM* parent;
    const char* current_name;
    bool changed;
  } cases[] = {
      {"mill_d12", o.mill_d12, "mill_d12", true},   // found under its upper-cased name
      {"Drill_D6", o.mill_d12, "MILL_D12", false},  // the search compares with "DRILL_D6"
      {"NO_SUCH_TOOL", o.mill_d12, "MILL_D12", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    UI_OPER_ci_group_edit_data_s data;
    fill(data, o.cavity_mill, UI_OPER_GROUP_VIEW_TOOL);
    std::strcpy(data.name, c.typed);
    EXPECT_EQ(UI_OPER_group_edit_change_parent(o.cavity_mill, &data), 0);
    EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_MACHINE), c.parent);
    // After a successful search the current name is the text as typed, here in lower case, and not
    // the name the group itself carries.
    EXPECT_STREQ(data.current_names[UI_OPER_GROUP_VIEW_TOOL], c.current_name);
    EXPECT_EQ(data.tool_changed, c.changed ? 1 : 0);
    UI_OPER__free_group_edit(&data);
  }
}

TEST_F(GroupEditTest, MovesGoThroughTheSetupInterfaceOfTheApplication) {
  const struct {
    bool inspection;
    const char* interface;
    int view;
    const char* name;
    PARAM* parent;
    int setup_view;
  } cases[] = {
      {false, "CAM.CAMSetup.Move", UI_OPER_GROUP_VIEW_TOOL, "DRILL_D6", o.drill_d6, CAM_VIEW_MACHINE},
      {false, "CAM.CAMSetup.Move", UI_OPER_GROUP_VIEW_METHOD, "MILL_FINISH", o.mill_finish, CAM_VIEW_METHOD},
      {true, "CAM.InspectionSetup.Move", UI_OPER_GROUP_VIEW_TOOL, "MILL_D12", o.mill_d12, CAM_VIEW_MACHINE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::cam::set_inspection_application(c.inspection);
    // Taken after the application is switched and before the move, because two of the cases use
    // the same interface and its lines add up.
    const int before = journal_lines_with(c.interface);
    UI_OPER_ci_group_edit_data_s data{};
    fill(data, o.cavity_mill, c.view);
    std::strcpy(data.name, c.name);
    UI_OPER_group_edit_change_parent(o.cavity_mill, &data);
    EXPECT_EQ(sample.setup().parent(o.cavity_mill, c.setup_view), c.parent);
    EXPECT_EQ(journal_lines_with(c.interface), before + 1);
    UI_OPER__free_group_edit(&data);
  }
  // The application kind is global state, so it is put back for the tests that run later.
  host::cam::set_inspection_application(false);
}

TEST_F(GroupEditTest, EmptyNameTakesTheCurrentNameAndAnMcsShowsItself) {
  UI_OPER_ci_group_edit_data_s data{};
  fill(data, o.cavity_mill, UI_OPER_GROUP_VIEW_GEOMETRY);
  // The name field stays empty while the current name is made to differ from the real parent,
  // WORKPIECE. The move to MCS_MILL then shows which of the two names was used.
  std::strcpy(data.current_names[UI_OPER_GROUP_VIEW_GEOMETRY], "MCS_MILL");
  host::cam::clear_operation_calls();
  UI_OPER_group_edit_change_parent(o.cavity_mill, &data);
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_GEOMETRY), o.mcs_mill);
  EXPECT_EQ(data.current[UI_OPER_GROUP_VIEW_GEOMETRY], o.mcs_mill);
  // Exactly one call is expected: the move to the MCS asks for its display and for nothing else.
  ASSERT_EQ(host::cam::operation_calls().size(), 1u);
  EXPECT_EQ(host::cam::operation_calls()[0].what, "display");
  EXPECT_EQ(host::cam::operation_calls()[0].code, 2);
  UI_OPER__free_group_edit(&data);
}

TEST_F(GroupEditTest, ReferenceToolIsSetOnTheOperationOrThroughTheBuilder) {
  UI_OPER_ci_group_edit_data_s data{};
  fill(data, o.cavity_mill, UI_OPER_GROUP_VIEW_REFERENCE_TOOL);
  std::strcpy(data.name, "DRILL_D6");
  host::cam::clear_operation_calls();
  UI_OPER_group_edit_change_parent(o.cavity_mill, &data);
  // The reference tool is a property of the operation and not a place in the machine view, so
  // setting it moves nothing in the setup.
  EXPECT_EQ(OPR_ask_reference_tool(o.cavity_mill), o.drill_d6);
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_MACHINE), o.mill_d12) << "the tool stays";
  ASSERT_FALSE(host::cam::operation_calls().empty());
  EXPECT_EQ(host::cam::operation_calls()[0].what, "path status");
  EXPECT_EQ(host::cam::operation_calls()[0].code, 2);
  EXPECT_EQ(data.reference_tool_changed, 1);

  // The same tool again does not ask for a new path.
  host::cam::clear_operation_calls();
  UI_OPER_group_edit_change_parent(o.cavity_mill, &data);
  EXPECT_TRUE(host::cam::operation_calls().empty());

  // A builder dialog: the builder takes the tool, the operation keeps its own.
  ZQS::CamBuilder::MillOperationBuilder* builder = CAM_create_mill_operation_builder();
  std::strcpy(data.name, "MILL_D12");
  UI_OPER_group_edit_change_parent(o.cavity_mill, builder, &data);
  // The builder keeps the tag of the tool, while the operation answers with the object, hence the
  // two forms of comparison.
  EXPECT_EQ(builder->reference_tool, o.mill_d12->GetTag());
  EXPECT_EQ(OPR_ask_reference_tool(o.cavity_mill), o.drill_d6);
  EXPECT_EQ(journal_lines_with("CAM.MillOperationBuilder.SetReferenceTool"), 1);
  // The test created the builder and has to delete it; changing the parent does not.
  OM_delete_object(builder);
  UI_OPER__free_group_edit(&data);
}

TEST_F(GroupEditTest, OnlyParentChangesCountAsChanged) {
  const struct {
    // A pointer to member lets one loop set each flag in turn on fresh data, so no case can be
    // carried by a flag left from another.
    unsigned char UI_OPER_ci_group_edit_data_s::*flag;
    bool counts;
  } cases[] = {
      {&UI_OPER_ci_group_edit_data_s::method_changed, true},
      {&UI_OPER_ci_group_edit_data_s::geometry_changed, true},
      {&UI_OPER_ci_group_edit_data_s::tool_changed, true},
      {&UI_OPER_ci_group_edit_data_s::program_changed, true},
      {&UI_OPER_ci_group_edit_data_s::reference_tool_changed, false},
  };
  open(o.cavity_mill, ids({2024}));
  CAM_item_id_s id{};
  UI_CSTD_set_item_id(&id, UI_OPER_ITEM_GROUP_EDITING, "");
  for (const auto& c : cases) {
    UI_OPER_ci_group_edit_data_s data{};
    UI_CSTD_custom_item_s item{&id, 0, 0, &data, 0, 0};
    // The dialog is given a local item in place of its own list, and that item lives for one pass
    // only. The pointer and the count are therefore cleared after the loop, before the dialog is
    // used again.
    head()->items = &item;
    head()->item_count = 1;
    EXPECT_FALSE(UI_OPER_group_edit_changed(dialog));
    data.*c.flag = 1;
    EXPECT_EQ(UI_OPER_group_edit_changed(dialog), c.counts);
  }
  head()->items = nullptr;
  head()->item_count = 0;
  EXPECT_FALSE(UI_OPER_group_edit_changed(dialog)) << "a dialog without the item";
}

// ---- editing a group --------------------------------------------------------------------------

TEST_F(GroupEditTest, SystemObjectsAndMissingGroupsAreNotEdited) {
  // A missing group is turned away silently and a root group with a message; the single message
  // counted below belongs to the second call.
  EXPECT_EQ(UI_OPER_edit_from_group_edit(nullptr, true), -3);
  EXPECT_EQ(UI_OPER_edit_from_group_edit(sample.setup().method_root(), true), -3);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Group Editing");
  EXPECT_EQ(ui.messages()[0].lines, Strings{"System objects can not be edited."});
  EXPECT_TRUE(ui.dialogs().empty());
}

TEST_F(GroupEditTest, SharedGroupsWarnThatOtherOperationsFollow) {
  // DRILL_D6 has only one member, so without this line its case would have no reason to warn. It
  // shows that reference use counts as well as membership.
  OPR_set_reference_tool(o.cavity_mill, o.drill_d6);  // DRILL_D6 serves DRILLING and is a reference tool
  const struct {
    PARAM* group;
    bool warned;
  } cases[] = {
      {o.mill_d12, true},     // two operations use it
      {o.drill_d6, true},     // one member, but the reference tool of another operation
      {o.mill_rough, false},  // CAVITY_MILL alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group->name());
    const std::size_t messages = ui.messages().size();
    ui.expect(c.group->name()).ok();
    // The message comes after the group's dialog has been accepted, and an answer is queued only
    // for the cases that raise it.
    if (c.warned) ui.answer("OK");
    // -2 is the answer to OK, whether or not the message was shown.
    EXPECT_EQ(UI_OPER_edit_from_group_edit(c.group, true), -2);
    EXPECT_EQ(ui.dialogs().back().cue, "Specify parameters");
    ASSERT_EQ(ui.messages().size(), messages + (c.warned ? 1 : 0));
    if (!c.warned) continue;
    const auto& message = ui.messages().back();
    EXPECT_EQ(message.suppress_key, "Manufacturing_EditGroupObject_AffectMembers");
    EXPECT_EQ(message.title, "Group Editing");
    ASSERT_FALSE(message.lines.empty());
    // Position 0 means that the line begins with this sentence; more text may follow it.
    EXPECT_EQ(message.lines[0].find("If you made changes, they will affect other operations that are in this group."),
              0u);
  }
}

// The change can be taken back at two points: by Cancel in the group's own dialog, or by Cancel in
// the message that follows its OK. Only an OK to both keeps the 9.
TEST_F(GroupEditTest, CancelUndoesTheGroupsChanges) {
  const struct {
    const char* how;
    int answer;
  } cases[] = {{"dialog", -3}, {"message", -3}, {"kept", -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    o.mill_d12->set_int(kToolNumber, 1);
    // The number is changed from inside the open dialog, so that it counts as an edit of this
    // dialog. A change made before it opened would not be undone by Cancel.
    ui.expect("MILL_D12").run("change", [&] { o.mill_d12->set_int(kToolNumber, 9); });
    if (std::string(c.how) == "dialog") {
      ui.cancel();
    } else {
      ui.ok();
      // MILL_D12 is used by two operations, so OK in its dialog always brings up the message in
      // this test.
      ui.answer(std::string(c.how) == "message" ? "Cancel" : "OK");
    }
    EXPECT_EQ(UI_OPER_edit_from_group_edit(o.mill_d12, true), c.answer);
    EXPECT_EQ(o.mill_d12->ask_int(kToolNumber), c.answer == -3 ? 1 : 9);
  }
}

TEST_F(GroupEditTest, AToolWithASolidPartIsShownByATemporaryToolObjectUntilTheEnd) {
  o.mill_d12->set_tag(kSolidToolPart, 99);
  host::geom::clear_display_log();
  ui.expect("Edit Operation").press("Display").ok();
  open(o.cavity_mill, ids({2024}));
  ASSERT_EQ(edit(), MT_ANSWER_OK);
  EXPECT_FALSE(host::geom::is_object_shown(o.mill_d12->GetTag())) << "not through the core";
  const std::vector<tag_t> components = host::geom::assembly_components();
  ASSERT_EQ(components.size(), 1u) << "the solid tool was placed";
  // The component can still be looked up after its removal and carries a mark for it, so the test
  // can see both that it was placed and that it was taken away.
  EXPECT_TRUE(host::geom::find_assembly_component(components[0])->removed) << "the dialog's end took it away";
}

TEST_F(GroupEditTest, ATurningToolShownForATurningOperationTakesItsFirstTrackingPoint) {
  host::testing::SampleTurning turning = host::testing::add_sample_turning(sample.setup(), o);
  // The turning tool is mounted in an operation of a turning class; the cavity mill in the last
  // case gives the contrast.
  PARAM* turn = sample.setup().create_operation(CAM_CLASS_TOPR, "TURN_OD", o.program, turning.lathe_rough,
                                                turning.mcs_spindle, turning.od_tool);
  const struct {
    PARAM* operation;
    std::uint32_t current;  // before
    std::uint32_t after;
    int display;
  } cases[] = {
      {turn, 0, 501, 0},         // the first point becomes current, the points are not drawn
      {turn, 502, 502, 0},       // a current point stays
      {o.cavity_mill, 0, 0, 1},  // not a turning operation: the tool as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation->name());
    PARAM* tool = sample.setup().parent(c.operation, CAM_VIEW_MACHINE);
    // The tool is looked up for each case because the turning and the milling operation use
    // different ones. All three cases get the same two points.
    tool->set_tag_list(kTrackingPoints, {501, 502});
    CUTTER_set_current_tracking_point(tool, c.current);
    // The display of the points starts switched on, so a 0 afterwards shows that it was switched
    // off for turning, and the 1 of the mill that it was left alone.
    CUTTER_set_tracking_point_display(tool, 1);
    ui.expect("Edit Operation").press("Display").ok();
    open(c.operation, ids({2024}));
    ASSERT_EQ(edit(), MT_ANSWER_OK);
    EXPECT_EQ(CUTTER_ask_current_tracking_point(tool), c.after);
    EXPECT_EQ(CUTTER_ask_tracking_point_display(tool), c.display);
    EXPECT_TRUE(host::geom::is_object_shown(tool->GetTag()));
    // The dialog is ended on every pass, since the next case may open one for another operation.
    UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
  }
}

// ---- the library tool -------------------------------------------------------------------------

class LibraryToolTest : public GroupEditTest {
 protected:
  // The search needs three things: a loaded library, an operation that offers the search, and a
  // query on that operation. The group data is filled afterwards and freed by the destructor, so
  // the tests of this class do not free it.
  LibraryToolTest() {
    host::testing::use_sample_tool_library();
    host::cam::set_offers_tool_library_search(o.cavity_mill, true);
    o.cavity_mill->set_string(TLIB_kQueryAttribute, "milling");
    fill(data, o.cavity_mill, UI_OPER_GROUP_VIEW_TOOL);
  }
  ~LibraryToolTest() override { UI_OPER__free_group_edit(&data); }
  UI_OPER_ci_group_edit_data_s data{};
};

TEST_F(LibraryToolTest, ChosenEntryIsRetrievedOnceAndBecomesTheTool) {
  // Both rounds pick the same entry and both succeed, but only the first one may bring a new tool
  // into the setup.
  for (int round = 0; round < 2; ++round) {
    ui.expect("Search Result").set("Records", "TLIB_MILL_002  End Mill 16 mm").ok();
    EXPECT_TRUE(UI_OPER_library_tool(o.cavity_mill, &data));
  }
  const auto& rows = entry_of_kind(ui.dialogs()[0], MT_KIND_LIST)->choices;
  // The rows are taken from the dialog of the first round, and the query set up as milling limits
  // them to three.
  EXPECT_EQ(rows.size(), 3u) << "the milling class only";
  PARAM* tool = sample.setup().parent(o.cavity_mill, CAM_VIEW_MACHINE);
  ASSERT_TRUE(CUTTER_is_tool(tool));
  EXPECT_EQ(tool->name(), "END_MILL_D16");
  EXPECT_EQ(CUTTER_ask_library_reference(tool), "TLIB_MILL_002");
  // One mount over two rounds: before retrieving, an existing tool with the same library reference
  // is looked for and used.
  EXPECT_EQ(host::cam::generic_mounts().size(), 1u) << "the second round found the tool by its reference";
  EXPECT_STREQ(data.current_names[UI_OPER_GROUP_VIEW_TOOL], "END_MILL_D16");
  EXPECT_EQ(data.current[UI_OPER_GROUP_VIEW_TOOL], tool);
  EXPECT_EQ(data.tool_changed, 1);
}

TEST_F(LibraryToolTest, NothingFoundSaysSoAndKeepsTheTool) {
  o.cavity_mill->set_string(TLIB_kQueryAttribute, "TURNING");
  // No dialog is scripted because an empty result opens none; a message and a false answer are all
  // the caller gets.
  EXPECT_FALSE(UI_OPER_library_tool(o.cavity_mill, &data));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Retrieve Tool");
  // The text is one message line with a line break inside it, not two lines, so the list compared
  // has a single string.
  EXPECT_EQ(
      ui.messages()[0].lines,
      Strings{"The system could not find any tools in the library.\nChoose an existing tool or create a new one."});
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_MACHINE), o.mill_d12);
  EXPECT_EQ(data.tool_changed, 0);
}

TEST_F(LibraryToolTest, SelectInTheToolViewSearchesTheLibraryFirst) {
  open(o.cavity_mill, ids({2024}));
  ui.expect("Edit Operation").press("Reselect");
  // Cancelling the search ends the selection as a whole. The Reselect dialog does not follow, and
  // the operation keeps its tool.
  ui.expect("Search Result").cancel();
  ui.expect("Edit Operation").ok();
  ASSERT_EQ(edit(), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 3u) << "no Reselect dialog after the library showed its results";
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_MACHINE), o.mill_d12);
}

// ---- the one-item dialogs -----------------------------------------------------------------------

TEST_F(GroupEditTest, OneItemDialogsShowTheGroupEditingItemAlone) {
  open(o.cavity_mill);
  ui.expect("Respecify Tool").cancel();
  // The dialog runs on the parameter part of one already open, and the two texts become its cue
  // and its title. -3 again stands for Cancel.
  EXPECT_EQ(UI_OPER_run_group_edit_dialog(&dialog->param, "Choose the tool", "Respecify Tool"), -3);
  EXPECT_EQ(ui.dialogs()[0].cue, "Choose the tool");
  EXPECT_NE(entry_of_kind(ui.dialogs()[0], MT_KIND_BUTTON_BOX), nullptr);

  // The edit block's operation in a dialog object of its own.
  edblkp().object = o.cavity_mill->GetTag();
  ui.expect("Select Tool").back();
  // This variant takes no dialog and finds its operation through the edit block, so the object
  // must be set there beforehand. Back answers -4, which keeps it apart from Cancel.
  EXPECT_EQ(UI_OPER_tool_group_edit_item_dialog(), -4);
  EXPECT_EQ(ui.dialogs()[1].cue, "Select Tool");
  EXPECT_NE(entry_of_kind(ui.dialogs()[1], MT_KIND_RADIO), nullptr);

  // The edit block names no object: nothing to run.
  edblkp().object = NULL_TAG;
  EXPECT_EQ(UI_OPER_tool_group_edit_item_dialog(), -3);
  // Still two dialogs: with no object in the edit block the call answers as for Cancel without
  // opening anything.
  EXPECT_EQ(ui.dialogs().size(), 2u);
}

TEST_F(GroupEditTest, DisplayShowsTheGeometryOrTheToolWithoutLeavingTheDialog) {
  const struct {
    const char* view;
    PARAM* shown;
    bool pending;  // a group waits for the display refresh
  } cases[] = {
      {"Geometry : WORKPIECE", o.workpiece, true},
      {"Tool : MILL_D12", o.mill_d12, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    // Both records are cleared on every pass, so a display of the geometry case cannot be taken
    // for one of the tool case.
    host::cam::clear_operation_calls();
    host::geom::clear_display_log();
    ui.expect("Edit Operation").set("kind:9#1", c.view).press("Display").ok();
    open(o.cavity_mill, ids({2024}));
    ASSERT_EQ(edit(), MT_ANSWER_OK);
    EXPECT_EQ(ui.dialogs().back().title, "Edit Operation");
    const auto& calls = host::cam::operation_calls();
    // All three parts must match, the kind of call, its code and the tag, because the operation
    // may have recorded other calls while its dialog ran.
    const bool requested = std::any_of(calls.begin(), calls.end(), [&](const host::cam::OperationCall& call) {
      return call.what == "display" && call.code == 2 && call.tag == c.shown->GetTag();
    });
    EXPECT_EQ(requested, c.pending);
    // The two routes exclude each other: geometry is only requested and waits for the refresh,
    // while a tool is drawn at once and leaves no request.
    EXPECT_EQ(host::geom::is_object_shown(c.shown->GetTag()), !c.pending) << "a tool shows itself";
    UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
  }
}

}  // namespace
}  // namespace oper_group_edit_test
