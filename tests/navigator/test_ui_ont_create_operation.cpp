// Create Operation: the checks, the commit shared by every create dialog
// (collections per class, the undo step, the guards on every path, the
// core's refusals), the dialog's answers, and the navigator's way in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "create_fixture.hpp"
#include "host/cam/application.hpp"
#include "host/cam/collections.hpp"
#include "host/cam/features.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "framework/ui_cam_roles.hpp"
#include "framework/ui_param_util.hpp"
#include "host/toolkit/dialog.hpp"
#include "navigator/ui_ont_create_group.hpp"
#include "navigator/ui_ont_create_operation.hpp"
#include "navigator/ui_ont_insert.hpp"
#include "navigator/ui_ont_create_dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/roles.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "tiff_writer.hpp"

namespace create_operation_test {

using ::testing::ElementsAre;

// Runs the checks, the commit and the dialogs of object creation against the sample setup and a
// scripted user interface. A test queues its answers on ui before the call that shows the dialogs,
// and they are used up in order, so a creation that opens the new object's own dialog needs one
// more answer. Afterwards objects, undo marks, journal lines, messages and creation data
// registrations are compared with what was there before. Tests that skip the dialog build its two
// results by hand: the state with the entered names, and the data with the resolved objects for
// the core.
class CreateOperationTest : public create_testing::CreateTest {
 protected:
  // The operation state as OK leaves it: face milling of the general
  // template under the sample's four parents.
  UI_ONT_creation_state_s* ready_state(const char* name = "NEW_FACE") {
    // The states are opened again on each call and the fields filled anew, so whatever an earlier
    // case spoilt or the commit changed does not carry over.
    UI_ONT__open_operation_state();
    UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
    state->ont = ont;
    set(state->template_name, "general");
    set(state->subtype_name, "FACE_MILLING");
    set(state->name, name);
    set(state->location_name, objects().program->name());
    set(state->tool_name, objects().mill_d12->name());
    set(state->geometry_name, objects().workpiece->name());
    set(state->method_name, objects().mill_rough->name());
    return state;
  }
  // What the core is given for that face milling: the name (empty: the
  // core's default name) under the sample's four parents.
  UI_SETUP_creation_data_s face_milling_data(const char* name) {
    UI_SETUP_creation_data_s data;
    data.class_id = CAM_CLASS_OPR;
    std::strcpy(data.name, name);
    // The template is found by template name, subtype and class together, so the class asked for
    // here must agree with data.class_id.
    data.template_tag =
        ZID_arssion_ask_option_set(&cam_session)->AskTemplateObject("general", "FACE_MILLING", CAM_CLASS_OPR);
    data.parent = objects().program;
    data.tool = objects().mill_d12;
    data.geometry = objects().workpiece;
    data.method = objects().mill_rough;
    return data;
  }
  // Lists the names in member order, so tests can tell where a new operation was placed as well as
  // that it exists.
  std::vector<std::string> program_members() {
    std::vector<std::string> out;
    for (PARAM* member : CAM_ask_members(objects().program)) out.push_back(member->name());
    return out;
  }
};

TEST_F(CreateOperationTest, ChecksRefuseAMissingParentWithTheFirstMessageThatApplies) {
  using Field = char (UI_ONT_creation_state_s::*)[UI_ONT_kCreateNameSize];
  // A pointer to a char array member lets a row name the fields to spoil. It fits only fields
  // declared with exactly this size.
  struct Case {
    // In the two rows with two fields, the one reported is listed second, so the message follows
    // the order of the checks and not the order of this list. Together the rows show geometry
    // before tool and tool before method.
    std::vector<Field> missing;
    const char* message;
  } cases[] = {
      {{&UI_ONT_creation_state_s::location_name}, "No parent group specified."},
      {{&UI_ONT_creation_state_s::geometry_name}, "Invalid Geometry group specified."},
      {{&UI_ONT_creation_state_s::tool_name}, "Invalid Tool group specified."},
      {{&UI_ONT_creation_state_s::method_name}, "Invalid Method group specified."},
      {{&UI_ONT_creation_state_s::method_name, &UI_ONT_creation_state_s::tool_name}, "Invalid Tool group specified."},
      // The geometry is told before the tool.
      {{&UI_ONT_creation_state_s::tool_name, &UI_ONT_creation_state_s::geometry_name},
       "Invalid Geometry group specified."},
  };
  // Taken once for all cases: none of them may make an object or leave an undo mark, so the
  // comparison after the last case covers the whole run.
  const std::size_t count = setup().object_count();
  const std::vector<std::string> marks_before = marks();
  for (const Case& c : cases) {
    UI_ONT_creation_state_s* state = ready_state();
    // Missing here means a name that no group bears, not an empty field.
    for (Field field : c.missing) set(state->*field, "NO_SUCH_GROUP");
    EXPECT_EQ(UI_ONT__check_and_create_operation(state), UI_ONT_CREATE_CHECK_FAILED) << c.message;
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().title, "Create Operation");
    EXPECT_THAT(ui.messages().back().lines, ElementsAre(c.message));
    EXPECT_STREQ(state->name, "NEW_FACE") << "the dialog shows again with the entered name";
  }
  // A name the name check refuses: its own warning, nothing made.
  const std::size_t messages = ui.messages().size();
  EXPECT_EQ(UI_ONT__check_and_create_operation(ready_state("_BAD")), UI_ONT_CREATE_CHECK_FAILED);
  // Exactly one message more: the refused name gives its warning and no second one from the parent
  // checks.
  EXPECT_EQ(ui.messages().size(), messages + 1);
  EXPECT_EQ(setup().object_count(), count);
  EXPECT_EQ(marks(), marks_before);
}

TEST_F(CreateOperationTest, EachClassIsMadeThroughItsCollectionMethodInOneNamedUndoStep) {
  const unsigned pocket = MFM_create_feature("CLOSED_POCKET", "P1");
  struct Case {
    int class_id;
    const char* template_name;
    const char* subtype;
    const char* name;  // "" takes the core's default name
    // Inspection moves operations and programs to other collections but not geometry: the last row
    // still expects CAM.NCGroupCollection.
    bool inspection;
    bool features;
    const char* line;  // the collection call written to the journal
    const char* title;
  } cases[] = {
      {CAM_CLASS_OPR, "general", "FACE_MILLING", "", false, false, "CAM.OperationCollection.CreateOperation(",
       "Create Operation"},
      {CAM_CLASS_NCTASK, "general", "PROGRAM", "MY_PROGRAM", false, false, "CAM.NCGroupCollection.CreateProgram(",
       "Create Program"},
      {CAM_CLASS_NCMTHD, "general", "MILL_ROUGH", "", false, false, "CAM.NCGroupCollection.CreateMethod(",
       "Create Method"},
      {CAM_CLASS_NCMCT, "general", "MILL", "", false, false, "CAM.NCGroupCollection.CreateTool(", "Create Tool"},
      {CAM_CLASS_NCGEOM, "general", "WORKPIECE", "", false, false, "CAM.NCGroupCollection.CreateGeometry(",
       "Create Geometry"},
      {CAM_CLASS_NCGEOM, "general", "FBM_GEOM", "", false, true,
       "CAM.NCGroupCollection.CreateFeatureGeometryGroup(", "Create Geometry"},
      {CAM_CLASS_OPR, "general", "FACE_MILLING", "", true, false,
       "CAM.InspectionOperationCollection.CreateOperation(", "Create Operation"},
      {CAM_CLASS_NCTASK, "general", "PROGRAM", "", true, false, "CAM.InspectionGroupCollection.CreateProgram(",
       "Create Program"},
      {CAM_CLASS_NCGEOM, "general", "WORKPIECE", "", true, false, "CAM.NCGroupCollection.CreateGeometry(",
       "Create Geometry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.subtype) + (c.inspection ? " inspection" : ""));
    // The inspection switch and the feature selection outlive a pass, so each row sets both,
    // including to false and to an empty selection.
    host::cam::set_inspection_application(c.inspection);
    MFM_select_features(c.features ? std::vector<unsigned>{pocket} : std::vector<unsigned>{});
    UI_ONT__open_group_states();
    // ready_state fills the four parents, which only an operation needs; a group's state is
    // fetched by its class and gets just the template and subtype below.
    UI_ONT_creation_state_s* state = c.class_id == CAM_CLASS_OPR ? ready_state()
                                                                  : UI_ONT__group_creation_state_of_class(c.class_id);
    state->ont = ont;
    set(state->template_name, c.template_name);
    set(state->subtype_name, c.subtype);
    char default_name[CAM_kDefaultNameSize] = {};
    // Asked before the commit, because the answer changes once the name is taken: after
    // FACE_MILLING is made, the next default is FACE_MILLING_1.
    CAM_ask_default_name(c.class_id, c.subtype, default_name);

    UI_SETUP_creation_data_s data;
    data.class_id = c.class_id;
    std::strcpy(data.name, c.name);
    ZQS::Cam::OptionSet* options = ZID_arssion_ask_option_set(&cam_session);
    data.template_tag = options->AskTemplateObject(c.template_name, c.subtype, c.class_id);
    // Stops a row whose template is not found here, before it could look like a failure of the
    // commit.
    ASSERT_NE(data.template_tag, 0u);
    // The field goes in holding the template's object and is read after the commit as the new
    // object.
    data.object = OPT_ask_template_object(data.template_tag);
    // An operation goes under the sample's program, a group directly under the root of its class.
    data.parent = c.class_id == CAM_CLASS_OPR ? objects().program : UI_PARAM_ask_class_root(c.class_id);
    if (c.class_id == CAM_CLASS_OPR) {
      data.tool = objects().mill_d12;
      data.geometry = objects().workpiece;
      data.method = objects().mill_rough;
    }
    // Only lines written from here on are searched. The two WORKPIECE rows expect the same call,
    // so the later one could otherwise be satisfied by the line of the earlier one.
    const std::size_t journal_from = host::journal().size();
    const std::size_t count = setup().object_count();
    // Queued before the commit, since the new object's dialog opens inside the call below.
    ui.ok();  // the new object's dialog
    UI_ONT__create_object(state, &data);

    const std::vector<std::string> lines = journal_since(journal_from);
    EXPECT_TRUE(has_line_starting(lines, std::string("Session.SetUndoMark(0, \"") + c.title + "\")"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(has_line_starting(lines, c.line)) << ::testing::PrintToString(lines);
    // The name-is-default flag: true exactly when the name is the core's default.
    const bool is_default = c.name[0] == '\0';
    const auto call = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.rfind(c.line, 0) == 0; });
    // A line that was not found has already been reported above; this only keeps the end iterator
    // from being dereferenced.
    if (call != lines.end()) {
      // The flag is looked for between the closing quote of one argument and the opening quote of
      // the next, so the word true inside a name would not match.
      EXPECT_NE(call->find(is_default ? "\", true, \"" : "\", false, \""), std::string::npos) << *call;
    }
    EXPECT_EQ(setup().object_count(), count + 1);
    ASSERT_NE(data.object, nullptr);
    EXPECT_EQ(data.object->name(), is_default ? std::string(default_name) : std::string(c.name));
    EXPECT_EQ(marks().back(), c.title) << "one undo step named after the dialog";
    EXPECT_EQ(creation_data_registrations(), 0u) << "the registration ends with the commit";
  }
  // The last row leaves inspection switched on, and the tests that follow expect the plain
  // collections.
  host::cam::set_inspection_application(false);
}

TEST_F(CreateOperationTest, OkMakesTheOperationAndCancelInItsDialogTakesItBackLeavingNoUndoStep) {
  // Switched on first so that the checks below can tell a restored setting from one that was off
  // all along.
  CP_set_autoset_machining_data(1);
  // Cancel comes first: taking the operation back frees FACE_MILLING, so both passes get the same
  // default name.
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    const std::vector<std::string> marks_before = marks();
    const std::size_t count = setup().object_count();
    bool autoset_while_made = true;
    // Starts at 0 while 1 is expected, which also proves that the probe ran.
    std::size_t registrations_while_made = 0;
    // The probe runs while the new operation's dialog is up, after the operation is made and
    // before the commit ends. At that point machining data must already be restored while the
    // creation data is still registered.
    probe.edit = [&](PARAM*) {
      autoset_while_made = CP_ask_autoset_machining_data() == 1;
      registrations_while_made = creation_data_registrations();
    };
    // The first answer fills in and accepts the create dialog; the next one goes to the dialog of
    // the operation it made.
    ui.set("@4", "Face Milling").set("Program", objects().program->name()).ok();
    keep ? ui.ok() : ui.cancel();  // the new operation's dialog
    // The result is 1 in both passes: cancelling the operation's own dialog does not change how
    // the create dialog ended.
    EXPECT_EQ(UI_ONT__create_operation_dialog(ont, nullptr), 1);
    EXPECT_TRUE(autoset_while_made) << "machining data is on again before the operation's dialog";
    EXPECT_EQ(registrations_while_made, 1u);
    EXPECT_EQ(CP_ask_autoset_machining_data(), 1);
    EXPECT_EQ(creation_data_registrations(), 0u);
    if (keep) {
      EXPECT_EQ(setup().object_count(), count + 1);
      EXPECT_EQ(program_members().back(), "FACE_MILLING") << "last in the chosen program";
      EXPECT_EQ(marks().size(), marks_before.size() + 1);
      EXPECT_EQ(marks().back(), "Create Operation");
    } else {
      EXPECT_EQ(setup().object_count(), count);
      EXPECT_EQ(marks(), marks_before) << "no undo step is left";
    }
  }
  // The same name twice shows that the first operation's name was given back when it was
  // cancelled.
  EXPECT_EQ(probe.edited, (std::vector<std::string>{"FACE_MILLING", "FACE_MILLING"}));
}

TEST_F(CreateOperationTest, ApplyMakesTheOperationAndReopensWithTheNextDefaultName) {
  std::string name_at_reopen;
  ui.set("@4", "Face Milling").set("Program", objects().program->name()).apply();
  ui.ok();  // the new operation's dialog
  // This step runs in the second showing, after Apply and the operation's dialog, and reads the
  // name before Cancel closes it.
  ui.run("look", [&] { name_at_reopen = UI_ONT__operation_creation_state()->name; });
  ui.cancel();
  UI_ONT__create_operation_dialog(ont, nullptr);
  // FACE_MILLING now exists, so the next default carries a number.
  EXPECT_EQ(name_at_reopen, "FACE_MILLING_1");
  EXPECT_THAT(program_members(), ::testing::Contains("FACE_MILLING"));
  // One showing ended by Apply and one ended by Cancel.
  EXPECT_EQ(std::count_if(ui.dialogs().begin(), ui.dialogs().end(),
                          [](const host::DialogRecord& d) { return d.title == "Create Operation"; }),
            2);
}

TEST_F(CreateOperationTest, OkInProgramOrderOnASelectedOperationPlacesTheNewOneAfterIt) {
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {objects().cavity_mill});
  const std::vector<std::string> before = program_members();
  // The program needs a second member after the selected first one. With cavity_mill alone, index
  // 1 would also be the end, and placing after the selection would look the same as appending.
  ASSERT_GE(before.size(), 2u);
  ASSERT_EQ(before.front(), objects().cavity_mill->name());
  // No program is entered here, unlike in the tests above, yet the new operation must land in the
  // program of the selected one.
  ui.set("@4", "Face Milling").ok();
  ui.ok();
  UI_ONT__create_operation_dialog(ont, objects().cavity_mill);
  const std::vector<std::string> after = program_members();
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after[1], "FACE_MILLING") << "right after the selected operation";
}

TEST_F(CreateOperationTest, RefusalsOfTheCoreAreReportedAndEveryGuardIsUndone) {
  host::geom::set_work_part("");
  struct Case {
    int class_id;
    const char* subtype;
    const char* template_name;
    std::string name;
    const char* title;
    int code;
  } cases[] = {
      {CAM_CLASS_OPR, "FACE_MILLING", "general", objects().cavity_mill->name(), "Name Exists", CAM_kNameExists},
      {CAM_CLASS_NCGEOM, "PART_HOLES", "hole_making", "HOLES", "Part Geometry", CAM_kPartGeometry},
  };
  // The setting must be on beforehand, or the check after the refusal could not show that it was
  // restored.
  CP_set_autoset_machining_data(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    UI_ONT__open_group_states();
    UI_ONT_creation_state_s* state = c.class_id == CAM_CLASS_OPR ? ready_state()
                                                                  : UI_ONT__group_creation_state_of_class(c.class_id);
    state->ont = ont;
    set(state->template_name, c.template_name);
    set(state->subtype_name, c.subtype);
    UI_SETUP_creation_data_s data;
    data.class_id = c.class_id;
    std::strcpy(data.name, c.name.c_str());
    data.template_tag =
        ZID_arssion_ask_option_set(&cam_session)->AskTemplateObject(c.template_name, c.subtype, c.class_id);
    data.parent = c.class_id == CAM_CLASS_OPR ? objects().program : UI_PARAM_ask_class_root(c.class_id);
    data.tool = objects().mill_d12;
    data.geometry = objects().workpiece;
    data.method = objects().mill_rough;
    const std::vector<std::string> marks_before = marks();
    const std::size_t count = setup().object_count();

    // No answer is queued for a new object's dialog, because a refused creation never gets that
    // far.
    UI_ONT__create_object(state, &data);

    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().title, c.title);
    EXPECT_THAT(ui.messages().back().lines, ElementsAre(ERROR_ask_fail_message(c.code)));
    // Keeps the comparison above from passing on two empty texts.
    EXPECT_FALSE(ERROR_ask_fail_message(c.code).empty());
    EXPECT_EQ(setup().object_count(), count);
    EXPECT_EQ(marks(), marks_before) << "the empty mark is taken back";
    EXPECT_EQ(CP_ask_autoset_machining_data(), 1) << "machining data is switched on again";
    EXPECT_EQ(creation_data_registrations(), 0u);
  }

  // Any other error goes on, with the same guards undone.
  UI_ONT_creation_state_s* state = ready_state();
  UI_SETUP_creation_data_s data = face_milling_data("NEW_FACE");
  data.parent = nullptr;  // the core refuses an unknown parent
  const std::vector<std::string> marks_before = marks();
  // CAM_kCreateError is not turned into a message as the two codes above are; it leaves the commit
  // as an exception, so the guards have to be undone while it passes through.
  try {
    UI_ONT__create_object(state, &data);
    ADD_FAILURE() << "the core's refusal did not go on";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), CAM_kCreateError);
  }
  EXPECT_EQ(marks(), marks_before);
  EXPECT_EQ(CP_ask_autoset_machining_data(), 1);
  EXPECT_EQ(creation_data_registrations(), 0u);
}

TEST_F(CreateOperationTest, CreationRecordIsNoLongerReachedAfterTheCommit) {
  // A later operation made elsewhere runs the user exit again: the record of
  // the finished commit must not be written.
  ui.ok();
  {
    // The data lives only in this block, so its storage is gone when the callbacks are called
    // below.
    UI_ONT_creation_state_s* state = ready_state();
    UI_SETUP_creation_data_s data = face_milling_data("NEW_FACE");
    UI_ONT__create_object(state, &data);
  }
  const int reason = CALLBACK_ask_reason_number(CALLBACK_OPERATION_CREATION_DATA);
  const OPR_creation_call_data_s report{1, 5};
  // Calls whatever is still registered for this reason, just as a later creation would.
  CALLBACK_call_list(reason, &report);  // would write into the gone record (ASan)
  EXPECT_EQ(creation_data_registrations(), 0u);
}

// The commit leaves the state with the next default name, whether the new
// operation was kept or taken back; the checked creation of the dialog
// leaves it empty, so that the next showing takes the default name then.
TEST_F(CreateOperationTest, TheCommitLeavesTheNextDefaultNameAndTheCheckedCreationNone) {
  // Pass by pass: cancelling frees FACE_MILLING and the next default is FACE_MILLING again;
  // keeping it takes the name and the next default is FACE_MILLING_1.
  for (bool keep : {false, true}) {  // taken back first: the kept one then takes the default name
    SCOPED_TRACE(keep);
    UI_ONT_creation_state_s* state = ready_state();
    UI_SETUP_creation_data_s data = face_milling_data("");  // the core's default name, FACE_MILLING
    keep ? ui.ok() : ui.cancel();  // the new operation's dialog
    UI_ONT__create_object(state, &data);
    EXPECT_STREQ(state->name, keep ? "FACE_MILLING_1" : "FACE_MILLING");

    const std::size_t count = setup().object_count();
    // The names differ from the default and from each other, so an operation kept earlier cannot
    // cause a name clash here.
    state = ready_state(keep ? "KEPT_FACE" : "TAKEN_BACK_FACE");
    keep ? ui.ok() : ui.cancel();
    // Counts as made even when the operation was cancelled in its own dialog; only the object
    // count tells the two apart.
    EXPECT_EQ(UI_ONT__check_and_create_operation(state), UI_ONT_CREATE_MADE);
    EXPECT_EQ(setup().object_count(), keep ? count + 1 : count);
    EXPECT_STREQ(state->name, "");
  }
}

// The client pointer is the setup given at registration. The search goes backwards through the
// objects and stops at the first operation, taken as the one just made; objects of other kinds are
// skipped.
void mark_newest_operation_unavailable(int, const void*, void* client) {
  std::vector<PARAM*> all = static_cast<SETUP*>(client)->objects();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (OPR_is_operation(*it)) return OPR_set_unavailable(*it, true);
}

TEST_F(CreateOperationTest, AnUnavailableOperationTypeIsMadeThenTakenBack) {
  const int reason = CALLBACK_ask_reason_number(CALLBACK_OPERATION_CREATION_DATA);
  // The callback runs when the core reports the creation data, which is after the operation exists
  // and before its dialog would open. That is the moment at which the type has to turn
  // unavailable.
  CALLBACK_handle_t handle = CALLBACK_add_function(reason, mark_newest_operation_unavailable, &setup());
  const std::size_t count = setup().object_count();
  const std::vector<std::string> marks_before = marks();
  const std::size_t journal_from = host::journal().size();
  // A single answer, for the create dialog alone, since the operation's own dialog must not open.
  ui.set("@4", "Face Milling").ok();
  UI_ONT__create_operation_dialog(ont, nullptr);
  // Removed before the assertions, so that one ending the test early cannot leave the callback
  // behind with a pointer to this setup.
  CALLBACK_remove_function(handle);
  EXPECT_TRUE(has_line_starting(journal_since(journal_from), "CAM.OperationCollection.CreateOperation("))
      << "the operation was made";
  EXPECT_TRUE(probe.edited.empty()) << "its dialog does not open";
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Operation Edit");
  EXPECT_EQ(setup().object_count(), count) << "the creation is taken back";
  EXPECT_EQ(marks(), marks_before);
}

TEST_F(CreateOperationTest, NavigatorTerminateReopensWithTrueAndClosesWithFalse) {
  int showings_before_close = 0;
  ui.run("terminate, reopen", [&] { UI_ONT_terminate_creation_dialog(ont, true); });
  // Runs in the second showing, the one brought up by the first step, and that showing is already
  // in the count.
  ui.run("count", [&] {
    showings_before_close = static_cast<int>(std::count_if(
        ui.dialogs().begin(), ui.dialogs().end(), [](const host::DialogRecord& d) { return d.title == "Create Operation"; }));
  });
  // Ends the second showing. The total stays at 2 afterwards, so no third one follows.
  ui.run("terminate, close", [&] { UI_ONT_terminate_creation_dialog(ont, false); });
  EXPECT_EQ(UI_ONT__create_operation_dialog(ont, nullptr), 1);
  EXPECT_EQ(showings_before_close, 2) << "-101 showed the dialog again";
  EXPECT_EQ(std::count_if(ui.dialogs().begin(), ui.dialogs().end(),
                          [](const host::DialogRecord& d) { return d.title == "Create Operation"; }),
            2);
  // Once the dialog has closed, the application must no longer hold its data.
  EXPECT_EQ(app->AskActiveDialogData(), nullptr);
}

TEST_F(CreateOperationTest, ARoleThatSwitchesTheConfigurationClosesTheOpenDialog) {
  host::testing::ScratchDir dir;
  const std::filesystem::path config = dir.path() / "mill.dat";
  const std::filesystem::path role = dir.path() / "mill.role";
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything reads it.
  std::ofstream(config) << "mill";
  // The role names only the file; its directory comes from the environment variable set below, and
  // the two joined give the path checked at the end.
  std::ofstream(role) << "<Role><ApplicationData><Application name=\"ZQ_APP_MANUFACTURING\">"
                         "<NativeConfiguration value=\"mill.dat\"/></Application></ApplicationData></Role>";
  host::ScopedEnv config_dir("ZQII_CAM_CONFIG_DIR", dir.path().string());
  LAYUI_set_last_role_filename(role.c_str());
  // The configuration changes while the dialog is up, so the dialog has to end without an answer
  // from the user.
  ui.run("role loaded", [] { UI_CAM_roles_change_configuration(); });
  EXPECT_EQ(UI_ONT__create_operation_dialog(ont, nullptr), 1) << "ended as Back";
  EXPECT_EQ(std::count_if(ui.dialogs().begin(), ui.dialogs().end(),
                          [](const host::DialogRecord& d) { return d.title == "Create Operation"; }),
            1);
  EXPECT_EQ(cam_session.AskConfigurationFileName(), config.string());
  EXPECT_EQ(cam_session.loaded_templates(), (std::vector<SETUP*>{&setup()})) << "the setup's template again";
}

// Only its address matters: the tests register it and then ask whether it is still the selection
// callback.
int some_selection_callback(UI_ONT_s*) { return 0; }

TEST_F(CreateOperationTest, InsertClearsTheSelectionCallbackThenOpensTheDialogOfItsId) {
  struct Case {
    int id;
    const char* title;
  } cases[] = {{UI_ONT_INSERT_OPERATION, "Create Operation"},
               {UI_ONT_INSERT_TOOL, "Create Tool"},
               {UI_ONT_INSERT_GEOMETRY, "Create Geometry"},
               {UI_ONT_INSERT_METHOD, "Create Method"},
               {UI_ONT_INSERT_PROGRAM, "Create Program"}};
  for (const Case& c : cases) {
    UI_ONT_callback_fn fn = some_selection_callback;
    UI_ONT_app_types_cb_t index = UI_ONT_CB_SELECTION;
    void* data = &setup();
    // Registered again in each pass, because the insert before it cleared the callback. The three
    // pointers are arrays with the one entry that the count gives.
    UI_ONT_register_callback(ont, &fn, &index, &data, 1);
    bool own_callback_while_up = false;
    // While it is up, the dialog has its own callback in this place.
    ui.run("look", [&] { own_callback_while_up = app->AskCBFunction(UI_ONT_CB_SELECTION) == UI_ONT__creation_selection_cb; });
    ui.cancel();
    EXPECT_EQ(UI_ONT__insert_object_in_view(ont, c.id, nullptr), 0);
    EXPECT_TRUE(own_callback_while_up) << c.title;
    EXPECT_EQ(ui.dialogs().back().title, c.title);
    // Null, and not the function registered above: closing the dialog does not put the earlier
    // callback back.
    EXPECT_EQ(app->AskCBFunction(UI_ONT_CB_SELECTION), nullptr) << "the earlier callback is gone";
  }
}

}  // namespace create_operation_test

namespace create_operation_test {

// Insert from a row's menu: the request waits until the menu's callback has
// returned, then clears the selection callback and opens the id's dialog
// for the row's object.
TEST_F(CreateOperationTest, InsertFromARowOpensItsDialogAfterTheMenuReturned) {
  struct Case {
    int id;
    const char* entry;
    const char* title;
  } cases[] = {{UI_ONT_INSERT_OPERATION, "Insert/Operation...", "Create Operation"},
               {UI_ONT_INSERT_TOOL, "Insert/Tool...", "Create Tool"},
               {UI_ONT_INSERT_GEOMETRY, "Insert/Geometry...", "Create Geometry"},
               {UI_ONT_INSERT_METHOD, "Insert/Method...", "Create Method"},
               {UI_ONT_INSERT_PROGRAM, "Insert/Program Group...", "Create Program"}};
  const auto& o = objects();
  for (const Case& c : cases) {
    UI_ONT_callback_fn fn = some_selection_callback;
    UI_ONT_app_types_cb_t index = UI_ONT_CB_SELECTION;
    void* data = &setup();
    UI_ONT_register_callback(ont, &fn, &index, &data, 1);
    const std::size_t dialogs_before = ui.dialogs().size();
    // Straight from the item: nothing opens while the command runs.
    ZQS::UI_ONT_item* item = UI_ONT__ask_item(o.program, list(0));
    // Called on the item directly, so the test can look at the state between the command and the
    // deferred request.
    item->OnMenuCommand(list(0), row(0, o.program), c.id, nullptr);
    EXPECT_EQ(ui.dialogs().size(), dialogs_before) << c.title;
    EXPECT_EQ(host::pending_global_functions(), 1) << c.title;
    EXPECT_EQ(app->AskCBFunction(UI_ONT_CB_SELECTION), some_selection_callback) << "not cleared yet";
    bool callback_cleared_at_show = false;
    ui.run("look", [&] {
      // Only asks that the earlier callback is gone, since by now the dialog may have put in its
      // own.
      callback_cleared_at_show = app->AskCBFunction(UI_ONT_CB_SELECTION) != some_selection_callback;
    });
    ui.cancel();
    // Runs the waiting request, and the dialog opens and is cancelled inside this call. The result
    // of 1 is the number of requests run.
    EXPECT_EQ(host::run_global_functions(), 1);
    ASSERT_EQ(ui.dialogs().size(), dialogs_before + 1) << c.title;
    EXPECT_EQ(ui.dialogs().back().title, c.title);
    EXPECT_TRUE(callback_cleared_at_show) << c.title;

    // Through the menu as a user chooses it: the dialog opens once the gesture's callback returned.
    UI_ONT_register_callback(ont, &fn, &index, &data, 1);
    // Queued before the gesture, because contextMenu also runs the waiting request and the dialog
    // is over when it returns.
    ui.cancel();
    EXPECT_EQ(host::tl::Gestures(list(0)).contextMenu(row(0, o.program), c.entry), c.id);
    EXPECT_EQ(ui.dialogs().back().title, c.title);
    EXPECT_EQ(host::pending_global_functions(), 0);
  }
}

TEST_F(CreateOperationTest, InsertHandsTheRowsObjectToTheDialog) {
  PARAM* with_object = nullptr;
  // Reads the state while the dialog is up. The lambda is kept so that both halves can queue it,
  // since each queued step serves one showing.
  auto look = [&] { with_object = UI_ONT__operation_creation_state()->selected_object; };
  ui.run("look", look);
  ui.cancel();
  // The result is the id of the chosen entry, the same one the test above compares with
  // UI_ONT_INSERT_OPERATION.
  EXPECT_EQ(host::tl::Gestures(list(0)).contextMenu(row(0, objects().program), "Insert/Operation..."), 700);
  EXPECT_EQ(with_object, objects().program) << "opened with the row's object";
  ui.run("look", look);
  ui.cancel();
  // Runs the request directly with no row behind it. The variable still holds the program from the
  // first half, so a null afterwards must come from this showing.
  UI_ONT__run_insert_request(UI_ONT_INSERT_OPERATION);
  EXPECT_EQ(with_object, nullptr) << "no pending item: no object";
}

TEST_F(CreateOperationTest, InsertRequestWithoutANavigatorOnlyRunsTheEventLoop) {
  ZQS::UI_ONT_item* item = UI_ONT__ask_item(objects().program, list(0));
  UI_ONT__insert_object(item, UI_ONT_INSERT_TOOL);
  // The session is taken away between request and run, so the waiting function finds no navigator.
  // It must still count as run, but open nothing.
  UI_ZID_art_session(nullptr);
  const std::size_t dialogs_before = ui.dialogs().size();
  EXPECT_EQ(host::run_global_functions(), 1);
  EXPECT_EQ(ui.dialogs().size(), dialogs_before);
  // Put back so that the fixture is torn down with the session it was set up with.
  UI_ZID_art_session(&session);
}

}  // namespace create_operation_test
