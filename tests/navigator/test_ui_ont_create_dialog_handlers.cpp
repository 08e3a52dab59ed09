// The handlers the create dialogs share, on small dialogs beside the
// navigator: subtype and location changes, tool menus with descriptions, the
// selection coupling per view, group expansion, rebuild requests, the subtype
// sensitivity of a dialog that becomes ready, and the browsing of a template
// part with its file chooser.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "create_dialog_fixture.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/undo.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/message.hpp"

namespace create_dialog_handlers_test {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using Strings = std::vector<std::string>;

// The lists hold the choices the operation dialog's menus must offer, in menu order. The wanted
// indices in the tests count into them: 2 in kPrograms is PROGRAM, 3 in kGeometry is WORKPIECE.
// Adding or moving an entry shifts those indices.
const Strings kPrograms = {"NC_PROGRAM", "NONE", "PROGRAM"};
const Strings kGeometry = {"GEOMETRY", "MCS_MILL", "NONE", "WORKPIECE"};
const Strings kTools = {"DRILL_D6", "MILL_D12", "NONE"};
// Entry for entry the same order as kTools, so that one index finds both the shown text and the
// plain name: 1 is MILL_D12 in both. NONE carries no description.
const Strings kToolTexts = {"DRILL_D6 (Drilling Tool)", "MILL_D12 (Milling Tool-5 Parameters)", "NONE"};
const Strings kMethods = {"DRILL_METHOD", "METHOD", "MILL_FINISH", "MILL_ROUGH", "NONE"};
// Expected in the status area when a selection finds no entry in the location menu.
const char* const kInvalidParent = "Invalid parent for current subtype selected. Parent not changed.";

// Each test prepares a creation state, queues the user's steps on ui, and then runs a small dialog
// that plays them. The steps must be queued before the dialog runs, and the state and the dialog
// record are checked after it has closed.
class CreateHandlersTest : public create_dialog_test::CreateDialogTest {
 protected:
  // Create Operation's state, its type list read, with the general template's subtypes.
  UI_ONT_creation_state_s* operation_state() {
    // The state is opened before it is asked for. Reading the template list then fills types,
    // which the tests pass on as the choices of the Type menu, so this runs before types is used.
    UI_ONT__open_operation_state();
    UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
    EXPECT_TRUE(UI_ONT__read_template_list(state, &types));
    // Set by hand, so the subtype indices are fixed here: FLOOR_WALL is 1, as the subtype change
    // test expects.
    state->subtype_names = {"FACE_MILLING", "FLOOR_WALL", "PLANAR_PROFILE"};
    return state;
  }
  UI_ONT_creation_state_s* group_state(UI_ONT_group_state_e which) {
    UI_ONT__open_group_states();
    UI_ONT_creation_state_s* state = UI_ONT__group_creation_state(which);
    EXPECT_TRUE(UI_ONT__read_template_list(state, &types));
    // Unlike the operation state, a group state gets its subtypes from the code under test, which
    // derives them from the template list read just before.
    state->subtype_names = UI_ONT__group_subtype_names(state);
    return state;
  }
  // Type, Subtype, the four location menus and Name.
  int run_operation_dialog(UI_ONT_creation_state_s* state, const Strings& programs, const Strings& geometry,
                           const Strings& tools, const Strings& methods) {
    // The role decides which part of the state an entry serves; the label is what the queued steps
    // and closed() look it up by. The program menu has the plain location role, while geometry,
    // tool and method have roles of their own.
    return run_entries(state, {{Role::type, "Type", types},
                               {Role::subtype, "Subtype"},
                               {Role::location, "Program", programs},
                               {Role::geometry, "Geometry", geometry},
                               {Role::tool, "Tool", tools},
                               {Role::method, "Method", methods},
                               {Role::name, "Name"}});
  }
  // Gives the entry as it stood when the latest dialog closed. A label that is not found fails the
  // test but still returns an empty snapshot, so the checks of the caller can go on without a null
  // pointer.
  const host::EntrySnapshot& closed(const std::string& label) {
    const host::EntrySnapshot* entry = ui.dialogs().back().closed(label);
    EXPECT_NE(entry, nullptr) << label;
    static const host::EntrySnapshot none;
    return entry ? *entry : none;
  }
  Strings types;
};

// ---------------------------------------------------------------------------
// Subtype changes.

TEST_F(CreateHandlersTest, OperationSubtypeChangeRebuildsTheFourLocationLists) {
  // One row gives the names stored before the subtype change and the entries expected after it. A
  // stored name that is still offered is found again in the new list; one that is gone falls back
  // to index 0.
  struct Case {
    bool descriptions;
    bool opened_with_selection;
    const char* program;  // stored names before the change
    const char* tool;
    int want_program;
    int want_tool;
    bool want_after;
  } cases[] = {
      // Kept by name: the program kept with a selection at opening goes after it.
      {false, true, "PROGRAM", "MILL_D12", 2, 1, true},
      {false, false, "PROGRAM", "MILL_D12", 2, 1, false},
      // Names no longer offered: the first entries.
      {false, true, "GONE", "GONE", 0, 0, false},
      // The tool menu shows descriptions; the choice is kept by its plain name.
      {true, true, "PROGRAM", "MILL_D12", 2, 1, true},
      {true, false, "NONE", "DRILL_D6", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.tool + (c.descriptions ? " with descriptions" : ""));
    // Set before the dialog runs, because the rebuilt tool menu takes its texts according to this
    // default.
    host::set_customer_default("show_tool_description", c.descriptions ? 1 : 0);
    UI_ONT_creation_state_s* state = operation_state();
    // Starting every index at 0 makes a kept name visible: PROGRAM must move the program index
    // from 0 to 2, which an untouched index would not show.
    state->location_index = state->geometry_index = state->tool_index = state->method_index = 0;
    std::strcpy(state->location_name, c.program);
    std::strcpy(state->geometry_name, "WORKPIECE");
    std::strcpy(state->tool_name, c.tool);
    // GONE is not in kMethods, so in each case the method must end on entry 0, DRILL_METHOD,
    // whereas WORKPIECE is found again at 3.
    std::strcpy(state->method_name, "GONE");
    // Two conditions together keep the after-selection flag: the dialog was opened with a
    // selection and the stored program is found again. The second case fails the first condition,
    // the GONE case the second.
    state->opened_with_selection = c.opened_with_selection;
    // Starts as true, so that a false afterwards can be put down to the handler.
    state->after_selection = true;
    // A typed name and an older status text stand there first, so the checks below show that the
    // change replaces the one and clears the other.
    name_value = "TYPED_NAME";
    mtStatusAreaImmediate("an older message");
    // The dialog ends with Cancel, so what the state holds afterwards comes from the change
    // handler and not from an accepted dialog.
    ui.set("Subtype", "FLOOR_WALL").cancel();
    // The menus start with a choice that no expected list contains. Finding the full lists at
    // closing proves that the handler rebuilt them.
    run_operation_dialog(state, {"OLD"}, {"OLD"}, {"OLD"}, {"OLD"});

    EXPECT_EQ(state->subtype_index, 1);
    EXPECT_STREQ(state->subtype_name, "FLOOR_WALL");
    EXPECT_THAT(closed("Program").choices, ElementsAreArray(kPrograms));
    EXPECT_THAT(closed("Geometry").choices, ElementsAreArray(kGeometry));
    EXPECT_THAT(closed("Tool").choices, ElementsAreArray(c.descriptions ? kToolTexts : kTools));
    EXPECT_THAT(closed("Method").choices, ElementsAreArray(kMethods));
    EXPECT_EQ(state->tool_location_names, kTools) << "the names behind the tool menu";
    EXPECT_EQ(state->location_index, c.want_program);
    // The stored name must belong to the stored index; with want_program 1 this expects NONE.
    EXPECT_EQ(state->location_name, kPrograms[static_cast<std::size_t>(c.want_program)]);
    EXPECT_EQ(state->geometry_index, 3);
    EXPECT_STREQ(state->geometry_name, "WORKPIECE");
    EXPECT_EQ(state->tool_index, c.want_tool);
    EXPECT_EQ(state->tool_name, kTools[static_cast<std::size_t>(c.want_tool)]) << "the plain name";
    EXPECT_EQ(state->method_index, 0);
    EXPECT_STREQ(state->method_name, "DRILL_METHOD");
    EXPECT_EQ(state->after_selection, c.want_after);
    EXPECT_EQ(closed("Name").value, "FLOOR_WALL") << "the core's default name of the new subtype";
    EXPECT_STREQ(state->name, "FLOOR_WALL");
    EXPECT_EQ(host::status_area(), "");
  }
}

TEST_F(CreateHandlersTest, GroupSubtypeChangeRebuildsTheOneLocationList) {
  // One row runs one group dialog. Unlike the menus of the operation dialog, these location lists
  // offer no NONE.
  struct Case {
    UI_ONT_group_state_e which;
    const char* subtype;
    const char* stored;
    Strings want_choices;
    int want_index;
    // A subtype whose name is already taken by a group of the sample gets a number: PROGRAM
    // becomes PROGRAM_1, while MILL stays as it is.
    const char* want_name;  // the core's default name
    // Stays true just for the program dialog with a name found again. The geometry and method rows
    // also find their stored names, at index 1, and still expect the flag cleared.
    bool want_after;
  } cases[] = {
      {UI_ONT_GROUP_STATE_PROGRAM, "PROGRAM", "PROGRAM", {"NC_PROGRAM", "PROGRAM"}, 1, "PROGRAM_1", true},
      {UI_ONT_GROUP_STATE_PROGRAM, "PROGRAM", "GONE", {"NC_PROGRAM", "PROGRAM"}, 0, "PROGRAM_1", false},
      {UI_ONT_GROUP_STATE_TOOL, "MILL", "GONE", {"GENERIC_MACHINE"}, 0, "MILL", false},
      {UI_ONT_GROUP_STATE_GEOMETRY, "WORKPIECE", "MCS_MILL", {"GEOMETRY", "MCS_MILL", "WORKPIECE"}, 1,
       "WORKPIECE_1", false},
      {UI_ONT_GROUP_STATE_METHOD, "MILL_ROUGH", "METHOD", {"DRILL_METHOD", "METHOD", "MILL_FINISH", "MILL_ROUGH"}, 1,
       "MILL_ROUGH_1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.subtype) + " " + c.stored);
    UI_ONT_creation_state_s* state = group_state(c.which);
    state->location_index = 0;
    std::strcpy(state->location_name, c.stored);
    state->opened_with_selection = true;
    state->after_selection = true;
    ui.set("Subtype", c.subtype).cancel();
    // Location and Name start greyed, which is the false at the end of their entries. The subtype
    // change has to make them sensitive, as checked below.
    run_entries(state, {{Role::type, "Type", types},
                        {Role::subtype, "Subtype"},
                        {Role::location, "Location", {"OLD"}, false},
                        {Role::name, "Name", {}, false}});
    EXPECT_EQ(state->subtype_name, std::string(c.subtype));
    EXPECT_EQ(closed("Location").choices, c.want_choices);
    EXPECT_EQ(state->location_index, c.want_index);
    EXPECT_EQ(state->location_name, c.want_choices[static_cast<std::size_t>(c.want_index)]);
    EXPECT_EQ(state->after_selection, c.want_after);
    EXPECT_TRUE(closed("Location").sensitive);
    EXPECT_TRUE(closed("Name").sensitive);
    EXPECT_EQ(closed("Name").value, c.want_name);
    // The tool dialog also keeps the plain names behind its location menu; without descriptions
    // they equal the shown choices.
    if (c.which == UI_ONT_GROUP_STATE_TOOL) { EXPECT_EQ(state->tool_location_names, c.want_choices); }
  }
}

// ---------------------------------------------------------------------------
// Location changes.

TEST_F(CreateHandlersTest, LocationChangeStoresIndexAndName) {
  // The members to check are given as pointers to members, so one loop can follow each menu to its
  // own index and name in the state.
  struct Case {
    const char* menu;
    const char* choice;
    int UI_ONT_creation_state_s::*index;
    char (UI_ONT_creation_state_s::*name)[UI_ONT_kCreateNameSize];
    int want_index;
    const char* want_name;
    bool want_after;  // only the program menu clears the after-selection flag
  } cases[] = {
      {"Program", "NONE", &UI_ONT_creation_state_s::location_index, &UI_ONT_creation_state_s::location_name, 1,
       "NONE", false},
      {"Geometry", "MCS_MILL", &UI_ONT_creation_state_s::geometry_index, &UI_ONT_creation_state_s::geometry_name, 1,
       "MCS_MILL", true},
      {"Tool", "MILL_D12 (Milling Tool-5 Parameters)", &UI_ONT_creation_state_s::tool_index,
       &UI_ONT_creation_state_s::tool_name, 1, "MILL_D12", true},
      {"Method", "MILL_ROUGH", &UI_ONT_creation_state_s::method_index, &UI_ONT_creation_state_s::method_name, 3,
       "MILL_ROUGH", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    UI_ONT_creation_state_s* state = operation_state();
    state->location_index = state->geometry_index = state->tool_index = state->method_index = 0;
    // The tool menu is handed its texts with descriptions, so the state must know the plain names
    // as well. Choosing the second text gives index 1, and index 1 of these names gives MILL_D12.
    UI_ONT__set_tool_location_names(state, kTools);
    state->after_selection = true;
    ui.set(c.menu, c.choice).cancel();
    run_operation_dialog(state, kPrograms, kGeometry, kToolTexts, kMethods);
    // The index starts at 0 and each row picks a later entry, so a handler that stores nothing is
    // noticed.
    EXPECT_EQ(state->*c.index, c.want_index);
    EXPECT_STREQ(state->*c.name, c.want_name);
    EXPECT_EQ(state->after_selection, c.want_after);
  }

  // A tool dialog's location menu with descriptions keeps the plain name.
  UI_ONT_creation_state_s* state = group_state(UI_ONT_GROUP_STATE_TOOL);
  state->location_index = 0;
  // Same order as the two menu texts below. The handler goes from the chosen position to the plain
  // name, so the two lists must match entry for entry.
  UI_ONT__set_tool_location_names(state, {"GENERIC_MACHINE", "MILL_D12"});
  ui.set("Location", "MILL_D12 (Milling Tool-5 Parameters)").cancel();
  run_entries(state, {{Role::subtype, "Subtype"},
                      {Role::location, "Location", {"GENERIC_MACHINE", "MILL_D12 (Milling Tool-5 Parameters)"}}});
  EXPECT_EQ(state->location_index, 1);
  EXPECT_STREQ(state->location_name, "MILL_D12");
}

TEST_F(CreateHandlersTest, ToolListsWithAndWithoutDescriptions) {
  // The tool list is made for one template object, so FACE_MILLING is looked up first; the
  // assertion stops the test before a null object is passed on.
  PARAM* face_milling = OPT_ask_template_object(
      ZID_arssion_ask_option_set(&cam_session)->AskTemplateObject("general", "FACE_MILLING", CAM_CLASS_OPR));
  ASSERT_NE(face_milling, nullptr);
  for (bool descriptions : {false, true}) {
    host::set_customer_default("show_tool_description", descriptions ? 1 : 0);
    Strings names, shown;
    // Gives two parallel lists from the tool tree: names stays plain whatever the default says,
    // and shown gets the descriptions when the default is on. Fresh vectors in each pass keep the
    // results apart.
    UI_ONT__tool_location_names(CAM_ask_tree_root(3), face_milling, &names, &shown);
    EXPECT_EQ(names, kTools) << descriptions;
    EXPECT_EQ(shown, descriptions ? kToolTexts : kTools);
  }
}

// ---------------------------------------------------------------------------
// Selection coupling.

TEST_F(CreateHandlersTest, SelectionInEachViewMovesItsMenu) {
  // With descriptions on, the tool menu's texts differ from the object names, so the tool rows
  // pass only if the match uses the plain names.
  host::set_customer_default("show_tool_description", 1);
  struct Case {
    // View 1 goes with the Method menu, 2 with Geometry and 3 with Tool. Selecting an operation
    // counts as selecting its parent in that view, so drilling gives WORKPIECE in view 2 and
    // DRILL_METHOD in view 1.
    int view;
    PARAM* host::testing::SampleObjects::*selected;
    const char* menu;
    int want;
  } cases[] = {
      {2, &host::testing::SampleObjects::workpiece, "Geometry", 3},    // a group: its own name
      {2, &host::testing::SampleObjects::drilling, "Geometry", 3},     // an operation: its parent
      {2, &host::testing::SampleObjects::mcs_mill, "Geometry", 1},
      {1, &host::testing::SampleObjects::mill_finish, "Method", 2},
      {1, &host::testing::SampleObjects::drilling, "Method", 0},
      {3, &host::testing::SampleObjects::drill_d6, "Tool", 0},
      {3, &host::testing::SampleObjects::cavity_mill, "Tool", 1},      // matched by the plain name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.view) + " " + (objects().*c.selected)->name());
    UI_ONT_creation_state_s* state = operation_state();
    // The starting entries differ from every wanted one: method starts on 4, geometry and tool on
    // 2, and each of these is NONE. For the program, 4 lies past its three entries, so any write
    // to that index would show.
    state->location_index = state->geometry_index = state->tool_index = state->method_index = 4;
    UI_ONT__set_tool_location_names(state, kTools);
    state->tool_index = 2;
    state->geometry_index = 2;
    // A value the status area does not have, so the check below also proves that the look step
    // ran.
    std::string status = "unset";
    // These steps run while the dialog is up, in the order queued. The selection has to come
    // first, and the status is read before Cancel closes the dialog.
    ui.run("select", [&] { select_in_view(c.view, {objects().*c.selected}); });
    ui.run("look", [&] { status = host::status_area(); });
    ui.cancel();
    run_operation_dialog(state, kPrograms, kGeometry, kToolTexts, kMethods);
    EXPECT_EQ(status, "");
    // Pairs each menu with its fields in the state and its plain names. The tool row uses kTools
    // and not the shown texts, because the state stores the plain name.
    const struct {
      const char* menu;
      int index;
      const char* name;
      const Strings& names;
    } menus[] = {{"Geometry", state->geometry_index, state->geometry_name, kGeometry},
                 {"Tool", state->tool_index, state->tool_name, kTools},
                 {"Method", state->method_index, state->method_name, kMethods}};
    for (const auto& m : menus) {
      // Only the menu that belongs to the selected view is checked for this case.
      if (std::string(m.menu) != c.menu) continue;
      EXPECT_EQ(m.index, c.want);
      EXPECT_EQ(m.name, m.names[static_cast<std::size_t>(c.want)]) << "the plain name";
    }
    EXPECT_EQ(state->location_index, 4) << "the program stays";
  }
}

// The counterpart of the test above: here some selections have no entry in the menu, and the
// dialog must keep its parent and say why.
TEST_F(CreateHandlersTest, SelectionWithoutMatchKeepsTheParentAndSaysSo) {
  struct Case {
    UI_ONT_group_state_e which;  // a group dialog: its location menu serves the view
    int view;
    PARAM* host::testing::SampleObjects::*selected;
    Strings locations;
    // As an example, drilling sits under DRILL_METHOD, which the list of METHOD and MILL_ROUGH
    // lacks, so -1 is expected; cavity_mill sits under MILL_ROUGH and gives 1.
    int want;  // -1: not found
  } cases[] = {
      {UI_ONT_GROUP_STATE_GEOMETRY, 2, &host::testing::SampleObjects::workpiece, {"GEOMETRY", "MCS_MILL", "WORKPIECE"},
       2},
      {UI_ONT_GROUP_STATE_METHOD, 1, &host::testing::SampleObjects::cavity_mill, {"METHOD", "MILL_ROUGH"}, 1},
      {UI_ONT_GROUP_STATE_TOOL, 3, &host::testing::SampleObjects::mill_d12, {"GENERIC_MACHINE", "MILL_D12"}, 1},
      // Not among the options.
      {UI_ONT_GROUP_STATE_GEOMETRY, 2, &host::testing::SampleObjects::workpiece, {"GEOMETRY"}, -1},
      {UI_ONT_GROUP_STATE_METHOD, 1, &host::testing::SampleObjects::drilling, {"METHOD", "MILL_ROUGH"}, -1},
      // A program in a tool dialog.
      {UI_ONT_GROUP_STATE_TOOL, 0, &host::testing::SampleObjects::program, {"GENERIC_MACHINE"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.view) + " " + (objects().*c.selected)->name());
    UI_ONT_creation_state_s* state = group_state(c.which);
    // Index and name both start on the first location. A selection without a match must leave this
    // pair untouched.
    state->location_index = 0;
    std::strcpy(state->location_name, c.locations[0].c_str());
    // A tool dialog matches against the plain names kept in the state, so they are set to the same
    // entries as the menu.
    if (c.which == UI_ONT_GROUP_STATE_TOOL) UI_ONT__set_tool_location_names(state, c.locations);
    ui.run("select", [&] { select_in_view(c.view, {objects().*c.selected}); });
    ui.cancel();
    run_entries(state, {{Role::subtype, "Subtype"}, {Role::location, "Location", c.locations}});
    // For a wanted -1 the maximum gives 0, the starting entry, so one check covers both a found
    // parent and a kept one.
    EXPECT_EQ(state->location_index, std::max(0, c.want));
    EXPECT_EQ(state->location_name, c.locations[static_cast<std::size_t>(std::max(0, c.want))]);
    EXPECT_EQ(host::status_area(), c.want < 0 ? kInvalidParent : "");
  }
}

// ---------------------------------------------------------------------------
// Groups, rebuild requests and the ready handler.

TEST_F(CreateHandlersTest, GroupExpandStoresEachGroupsFlag) {
  const struct {
    const char* group;
    UI_ONT_creation_group_e flag;
  } cases[] = {{"Type Group", UI_ONT_CREATE_GROUP_TYPE},
               {"Subtype Group", UI_ONT_CREATE_GROUP_SUBTYPE},
               {"Location Group", UI_ONT_CREATE_GROUP_LOCATION},
               {"Name Group", UI_ONT_CREATE_GROUP_NAME}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    UI_ONT_creation_state_s* state = operation_state();
    // With every group open at first, folding one must turn exactly one flag to 0.
    std::fill(std::begin(state->expanded), std::end(state->expanded), 1);
    ui.set(c.group, "off").cancel();  // Cancel: only the handler stores the flag
    // Each group entry needs its own group_end, and the entries between the two belong to that
    // group.
    run_entries(state, {{Role::type_group, "Type Group"},
                        {Role::type, "Type", types},
                        {Role::group_end, ""},
                        {Role::subtype_group, "Subtype Group"},
                        {Role::subtype, "Subtype"},
                        {Role::group_end, ""},
                        {Role::location_group, "Location Group"},
                        {Role::location, "Program", kPrograms},
                        {Role::group_end, ""},
                        {Role::name_group, "Name Group"},
                        {Role::name, "Name"},
                        {Role::group_end, ""}});
    // The group's enumerator is the index into expanded. Five flags are looked at for four groups,
    // so a flag without a group in this dialog is seen to stay 1 as well.
    for (int g = 0; g < 5; ++g) EXPECT_EQ(state->expanded[g], g == c.flag ? 0 : 1) << g;
  }
}

TEST_F(CreateHandlersTest, RebuildRequestClosesTheDialogWhenTheSessionAsks) {
  // The dialog closes when both hold: the session's flag is set and the reason is 2. The other two
  // rows each take one of these away.
  const struct {
    bool flag;
    int reason;
    bool closes;
  } cases[] = {{true, 2, true}, {true, 1, false}, {false, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.flag) + " " + std::to_string(c.reason));
    UI_ONT_creation_state_s* state = operation_state();
    UI_ZID_arssion_set_rebuild_dlg(c.flag);
    ui.rebuild(c.reason);
    // A dialog that closes by itself must not find a Cancel in the queue, or that step would be
    // left over for the next dialog. The other cases need it to end at all.
    if (!c.closes) ui.cancel();
    // The two answers tell the ways of closing apart. Both are turned into int so that the
    // conditional has one type.
    const int want = c.closes ? int{UI_ONT_CREATE_REBUILD_CLOSED} : int{MT_ANSWER_CANCEL};
    EXPECT_EQ(run_dialog(state, types, kPrograms), want);
    // The flag belongs to the session and not to the state, so it is cleared before the next pass.
    UI_ZID_arssion_set_rebuild_dlg(false);
  }
}

TEST_F(CreateHandlersTest, ReadyHandlerGreysFeatureGeometryWithoutSelectedFeatures) {
  // The environment variable is set before the group state is read, and the subtype list expected
  // below is the one with it in place.
  host::ScopedEnv process("ZQII_CAM_CREATE_FEATURE_PROCESS", std::string("1"));
  const unsigned pocket = MFM_create_feature("CLOSED_POCKET", "P1");
  const Strings all = {"MCS", "WORKPIECE", "FBM_GEOM", "POCKET_GEOMETRY", "MANUAL_HOLE", "SLOT_GEOMETRY"};
  struct Case {
    bool preference;
    bool selected;
    // Positions in the subtype list, counted from 0, which must be greyed.
    std::vector<int> want_insensitive;
  } cases[] = {
      {true, false, {3, 5}},  // made from features: POCKET_GEOMETRY, SLOT_GEOMETRY
      {false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.preference) + std::to_string(c.selected));
    CP_set_cre_fea_grp_in_manu_fea_mang(c.preference ? 1 : 0);
    MFM_select_features(c.selected ? std::vector<unsigned>{pocket} : std::vector<unsigned>{});
    UI_ONT_creation_state_s* state = group_state(UI_ONT_GROUP_STATE_GEOMETRY);
    // The wanted positions count into this list, so a different list ends the test here instead of
    // giving misleading results below.
    ASSERT_EQ(state->subtype_names, all);
    // No change is queued, so greyed subtypes can only come from the handler that runs when the
    // dialog becomes ready.
    ui.cancel();
    run_entries(state, {{Role::subtype, "Subtype"}, {Role::location, "Location", {"GEOMETRY"}}});
    // Looks at the entry as it was shown and not as it was at closing.
    EXPECT_EQ(ui.dialogs().back().shown("Subtype")->insensitive_choices, c.want_insensitive);
  }
}

// ---------------------------------------------------------------------------
// Browsing for a template part.

// Template part files of a test in a directory of their own.
class TemplateFiles {
 public:
  // The process id in the directory name keeps test processes that run at the same time out of
  // each other's files.
  TemplateFiles() : dir_(fs::temp_directory_path() / ("create_dialog_browse_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  // Removal reports through an error code instead of throwing, since an exception leaving a
  // destructor would end the program. A failed removal is ignored.
  ~TemplateFiles() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Not copyable, because each copy would remove the directory that the other still uses.
  TemplateFiles(const TemplateFiles&) = delete;
  TemplateFiles& operator=(const TemplateFiles&) = delete;
  // The stream is a temporary and closes at the end of its statement, so the text is on disk
  // before the path is returned.
  std::string write(const std::string& file, const std::string& text) const {
    std::ofstream(dir_ / file) << text;
    return (dir_ / file).string();
  }
  // Names a file without creating it; the chooser test uses this for missing parts and for a name
  // without its extension.
  std::string path(const std::string& file) const { return (dir_ / file).string(); }

 private:
  fs::path dir_;
};

// A part that loads: the header line, units that match the metric work part, and one complete
// operation entry. The failing files below each spoil one of these three.
const char* const kMetricPart = "CAM template part\nunits = metric\n[PMOP_FC BROWSED_FACE]\n";

TEST_F(CreateHandlersTest, BrowseLoadCodesAndTheirDialogs) {
  TemplateFiles files;
  const std::string sample_general = host::testing::sample_template_dir("metric") + "/general.prt";
  struct Case {
    std::string path;
    bool loaded;
    // One inner list per dialog, in the order shown. plain.prt brings two dialogs, the first of
    // them with two lines. general.prt shows that a message need not mean failure: the part is
    // still loaded.
    std::vector<Strings> messages;  // lines of each "Template part error" dialog
  } cases[] = {
      {files.write("fresh.prt", kMetricPart), true, {}},
      {files.write("general.prt", kMetricPart), true, {{"A template with the same name already exists."}}},
      {sample_general, true, {}},  // the same file again
      {files.write("plain.prt", "units = metric\n[PMOP_FC X]\n"), false,
       {{"Part has no manufacturing environment -", "cannot serve as a template."},
        {"Error while retrieving template part."}}},
      {files.write("inch.prt", "CAM template part\nunits = inch\n[PMOP_FC X]\n"), false,
       {{"Template part units must match the work part units."}}},
      {files.write("broken.prt", "CAM template part\nunits = metric\n[PMOP_FC\n"), false,
       {{"Error while retrieving template part."}}},
  };
  ZQS::Cam::OptionSet* options = ZID_arssion_ask_option_set(&cam_session);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
    // Two different values show where the index goes: from 3 it must turn to -1 after a load and
    // back to the previous 1 after a failure.
    state->previous_template_index = 1;
    state->template_index = 3;
    // Read in each pass, because a part loaded by an earlier case stays active for the later ones.
    const std::string active_before = options->AskActiveTemplateSetName();
    // A mark of the test's own. A successful load must leave its own mark as the sole one, while a
    // failure must leave this mark as the last.
    UNDO_set_mark("before browsing");
    // The messages of earlier cases stay in the record, so only those from this position on belong
    // to the present case.
    const std::size_t messages_before = ui.messages().size();
    ui.file(c.path);
    UI_ONT__browse_template_part(state);

    std::vector<Strings> shown;
    for (std::size_t i = messages_before; i < ui.messages().size(); ++i) {
      EXPECT_EQ(ui.messages()[i].title, "Template part error");
      shown.push_back(ui.messages()[i].lines);
    }
    EXPECT_EQ(shown, c.messages);
    Strings marks;
    for (const host::UndoMark& mark : host::undo_marks()) marks.push_back(mark.name);
    if (c.loaded) {
      EXPECT_EQ(state->template_index, -1) << "the new active template is taken at the next build";
      // The set is named by the resolved path, so the expected path is resolved too; the temporary
      // directory may be reached through a link.
      EXPECT_EQ(options->AskActiveTemplateSetName(), fs::weakly_canonical(c.path).string());
      EXPECT_THAT(marks, ElementsAre("CAM browse template"));
    } else {
      EXPECT_EQ(state->template_index, 1) << "the previous type";
      EXPECT_EQ(options->AskActiveTemplateSetName(), active_before);
      EXPECT_EQ(marks.back(), "before browsing") << "the marks stay";
    }
  }
}

TEST_F(CreateHandlersTest, SuccessfulBrowseMakesTheTypeListOfferTheBrowsedPart) {
  TemplateFiles files;
  const std::string path = files.write("fresh.prt", kMetricPart);
  UI_ONT_creation_state_s* state = operation_state();
  state->previous_template_index = 0;
  // Puts the state on the last entry of the type list, which is the Browse entry, as if the user
  // had just chosen it.
  state->template_index = state->template_count - 1;
  ui.file(path);
  UI_ONT__browse_template_part(state);
  ASSERT_EQ(state->template_index, -1);
  // With the index at -1, reading the list again takes the active template. The browsed part comes
  // just before the Browse entry, at index 3 after the three sample templates.
  ASSERT_TRUE(UI_ONT__read_template_list(state, &types));
  EXPECT_THAT(types, ElementsAre("general", "hole_making", "mill_contour", fs::weakly_canonical(path).string(),
                                 "Browse ..."));
  EXPECT_EQ(state->template_index, 3) << "the browsed part is the chosen type";
  UI_PARAM_name_array subtypes;
  // Asks by the new index, so this also proves that index 3 leads to the contents of the browsed
  // file and not just to its name.
  UI_PARAM_get_subtype_names(CAM_CLASS_OPR, state->template_index, subtypes.count_out(), subtypes.names_out());
  EXPECT_THAT(subtypes.strings(), ElementsAre("BROWSED_FACE"));
}

TEST_F(CreateHandlersTest, FileChooserAsksAgainAfterAFileThatIsNoPart) {
  TemplateFiles files;
  const std::string part = files.write("fresh.prt", kMetricPart);
  const std::string notes = files.write("notes.txt", "not a part");
  const Strings error_lines = {"Error while retrieving template part file.", "Please select another template part"};
  struct Case {
    const char* what;
    // Each step answers one showing of the chooser, so the number of steps is also the number of
    // file boxes expected.
    std::vector<std::string> steps;  // a path, or "cancel" / "back"
    int want;
    std::string want_path;
    int want_errors;
  } cases[] = {
      {"a part", {part}, UI_ONT_CREATE_OK, part, 0},
      {"the extension added", {files.path("fresh")}, UI_ONT_CREATE_OK, part, 0},
      {"missing, then cancel", {files.path("missing.prt"), "cancel"}, UI_ONT_CREATE_CANCEL, "", 1},
      {"not a part, then back", {notes, "back"}, -4, "", 1},  // -4: Back in the chooser's answers
      {"twice wrong, then a part", {notes, files.path("missing"), part}, UI_ONT_CREATE_OK, part, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All answers are queued before the call, since the chooser loops inside it until it gets a
    // usable part or the user leaves.
    for (const std::string& step : c.steps) {
      if (step == "cancel") ui.cancel();
      else if (step == "back") ui.back();
      else ui.file(step);
    }
    const std::size_t messages_before = ui.messages().size();
    const std::size_t boxes_before = ui.transcript().file_boxes.size();
    char path[BUI_FILEBOX_PATH_SIZE] = {};
    EXPECT_EQ(UI_ONT__choose_template_part_file(path, BUI_FILEBOX_PATH_SIZE, "Choose template part file",
                                                "Template part", "Template part error", error_lines),
              c.want);
    // The path is compared only after an OK; after Cancel or Back nothing is expected of the
    // buffer.
    if (c.want == UI_ONT_CREATE_OK) { EXPECT_EQ(path, c.want_path); }
    // In the last case two wrong files and one part make three boxes and two errors.
    EXPECT_EQ(ui.transcript().file_boxes.size() - boxes_before, c.steps.size()) << "the chooser opens again";
    ASSERT_EQ(ui.messages().size() - messages_before, static_cast<std::size_t>(c.want_errors));
    for (std::size_t i = messages_before; i < ui.messages().size(); ++i) {
      EXPECT_EQ(ui.messages()[i].title, "Template part error");
      EXPECT_EQ(ui.messages()[i].lines, error_lines);
    }
  }
}

TEST_F(CreateHandlersTest, OpenPartDialogAnswersOfTheChooser) {
  // Both kinds of chosen part count as OK. The bare 7 shows that another answer is treated like
  // Cancel.
  const struct {
    int answer;
    int want;
  } cases[] = {{REPLACE_OPEN_PART_CHOSEN, UI_ONT_CREATE_OK},
               {REPLACE_OPEN_PART_CHOSEN_NEW, UI_ONT_CREATE_OK},
               {REPLACE_OPEN_PART_CANCEL, UI_ONT_CREATE_CANCEL},
               {7, UI_ONT_CREATE_CANCEL}};
  for (const auto& c : cases) {
    // Starts as 0, so the 1 checked below also proves that the replacing dialog was called.
    int asked_type = 0;
    // The function refers to variables of this pass. The next pass puts a new one in its place and
    // the call after the loop takes the last one away, so none is called once its variables are
    // gone.
    host::set_open_part_dialog([&](const std::string&, int type, std::string* path) {
      asked_type = type;
      *path = "/parts/template.prt";
      return c.answer;
    });
    char path[BUI_FILEBOX_PATH_SIZE] = {};
    EXPECT_EQ(UI_ONT__choose_template_part_file(path, BUI_FILEBOX_PATH_SIZE, "Choose template part file",
                                                "Template part", "Template part error", {"a", "b"}),
              c.want)
        << c.answer;
    EXPECT_EQ(asked_type, 1) << "an existing part";
    if (c.want == UI_ONT_CREATE_OK) { EXPECT_STREQ(path, "/parts/template.prt"); }
  }
  // An empty function removes the replacement, so later choosers no longer reach it.
  host::set_open_part_dialog({});
  EXPECT_TRUE(ui.transcript().file_boxes.empty()) << "no file box behind a replaced dialog";
}

}  // namespace create_dialog_handlers_test
