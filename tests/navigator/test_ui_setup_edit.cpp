// The Edit and Rename commands and the OK-exit user function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_fixture.hpp"
#include "host/callback.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/loader.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "setup_dump.hpp"

namespace edit_test {

using edit_testing::EditTest;
using navigator_testing::ring_of;
using host::testing::dump_setup;

// Attribute numbers for the values the dialogs change: this one is read and set as a real, the
// next as an integer.
constexpr int kIntol = 1313;
constexpr int kCutPattern = 6114;

// Compares whole names, so a mark named after the object's new name would not be counted.
int count_marks(const std::string& name) {
  int count = 0;
  for (const auto& mark : host::undo_marks()) count += mark.name == name;
  return count;
}

// Changes values, inheritance states, names and members, as a dialog may.
void change_everything(PARAM* object) {
  object->set_real(kIntol, 0.5);
  object->set_int(kCutPattern, 7);
  // Renaming inside the dialog shows whether the command uses the name from before the edit for
  // its undo mark.
  object->set_name(object->name() + "_RENAMED");
  if (PARAM* program = PARAM_ask_parent_group(object, CAM_GROUP_KIND_PROGRAM)) {
    const auto& members = CAM_ask_members(program);
    // Moves the object to the end of its program. An object that is last already is left alone, as
    // it would otherwise be moved after itself.
    if (members.back() != object) NCGRP_move_after(program, object, members.back());
  }
}

// Compares a dump of the whole setup instead of single values, so a change left behind in names,
// inheritance or member order is found too.
TEST_F(EditTest, CancelLeavesTheModelExactlyAsItWasAndSelectsAgain) {
  const std::string before = dump_setup(setup());
  const int marks = UNDO_ask_mark_count();
  probe.edit = change_everything;
  select({objects().cavity_mill});
  // The dialog is expected under the object's name at the time it opens; the rename happens only
  // afterwards, in the probe.
  ui.expect("CAVITY_MILL").cancel();

  EXPECT_EQ(UI_SETUP__oper_edit(ont), 1);
  EXPECT_EQ(dump_setup(setup()), before);
  EXPECT_EQ(UNDO_ask_mark_count(), marks) << "the edit's mark is gone";
  // The probe notes both states while the dialog is open. The checks below then show that edit
  // mode and the undo lock ended with the command.
  EXPECT_EQ(probe.in_edit_mode, std::vector<bool>{true});
  EXPECT_EQ(probe.undo_locked, std::vector<bool>{true});
  EXPECT_FALSE(PARAM_ask_edit_mode(objects().cavity_mill));
  EXPECT_FALSE(UNDO_ask_undo_button_locked());
  EXPECT_EQ(selected(), std::vector<PARAM*>{objects().cavity_mill});
  EXPECT_EQ(host::status_area(), "");
}

TEST_F(EditTest, OkKeepsOneUndoStepNamedAfterTheObject) {
  const std::string before = dump_setup(setup());
  probe.edit = change_everything;
  select({objects().cavity_mill});
  ui.expect("CAVITY_MILL").ok();

  EXPECT_EQ(UI_SETUP__oper_edit(ont), 1);
  EXPECT_EQ(objects().cavity_mill->name(), "CAVITY_MILL_RENAMED");
  EXPECT_EQ(objects().cavity_mill->ask_real(kIntol), 0.5);
  // The object is called CAVITY_MILL_RENAMED by now, yet the mark carries the old name because it
  // was set before the dialog changed it.
  ASSERT_EQ(count_marks("Edit CAVITY_MILL"), 1);
  EXPECT_EQ(host::undo_marks().back().name, "Edit CAVITY_MILL");
  EXPECT_EQ(objects().cavity_mill->after_edit_notifications(), 1) << "the core's update after an accepted edit";
  EXPECT_FALSE(PARAM_ask_edit_mode(objects().cavity_mill));
  // The user's undo takes back exactly the dialog's changes.
  EXPECT_TRUE(UNDO_user_undo());
  EXPECT_EQ(dump_setup(setup()), before);
}

TEST_F(EditTest, TwoCancelledObjectsAreEachUndoneAndBothSelectedAgain) {
  const std::string before = dump_setup(setup());
  probe.edit = change_everything;
  select({objects().cavity_mill, objects().floor_finish});
  // Each object has its own mark and its own answer. Cancelling the first must not end the command
  // before the second opens.
  ui.expect("CAVITY_MILL").cancel().expect("FLOOR_FINISH").cancel();

  EXPECT_EQ(UI_SETUP__oper_edit(ont), 1);
  EXPECT_EQ(probe.edited, (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH"}));
  EXPECT_EQ(dump_setup(setup()), before);
  EXPECT_EQ(count_marks("Edit CAVITY_MILL") + count_marks("Edit FLOOR_FINISH"), 0);
  EXPECT_EQ(selected(), (std::vector<PARAM*>{objects().cavity_mill, objects().floor_finish}));
}

// A dialog that fails after an earlier object was accepted keeps nothing:
// every object's answer starts at Cancel.
TEST_F(EditTest, AbsorbedErrorsAreToldAndTheFailedObjectKeepsNothing) {
  // Gives both codes a text, which the message is compared with further down.
  ERROR_set_code_text(UI_SETUP_kEditAbortCode, "The operation could not be edited.");
  ERROR_set_code_text(UI_SETUP_kEditRefusedCode, "The edit was refused.");
  for (int code : {UI_SETUP_kEditAbortCode, UI_SETUP_kEditRefusedCode}) {
    SCOPED_TRACE(code);
    const double floor_intol = objects().floor_finish->ask_real(kIntol);
    // The value is set before the throw, so the failed object has a change that must be taken
    // back.
    probe.edit = [code](PARAM* object) {
      object->set_real(kIntol, 0.25);
      if (object->name() == "FLOOR_FINISH") throw host::Error(code, "dialog failed");
    };
    // The failing object stands in the middle: the one before must keep its accepted change and
    // the one after must still be edited.
    select({objects().cavity_mill, objects().floor_finish, objects().program});
    ui.expect("CAVITY_MILL").ok();
    ui.expect("Object Edit Error");  // the failing dialog never came up
    ui.expect("PROGRAM").ok();
    const std::size_t shown = ui.messages().size();

    EXPECT_EQ(UI_SETUP__oper_edit(ont), 1);
    EXPECT_EQ(objects().cavity_mill->ask_real(kIntol), 0.25);
    // Read again at the start of each round, so the second code is measured against what the first
    // round left.
    EXPECT_EQ(objects().floor_finish->ask_real(kIntol), floor_intol);
    EXPECT_EQ(objects().program->ask_real(kIntol), 0.25) << "the edit went on with the next object";
    ASSERT_EQ(ui.messages().size(), shown + 1);
    EXPECT_EQ(ui.messages().back().title, "Object Edit Error");
    EXPECT_EQ(ui.messages().back().kind, host::MessageKind::Warning);
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{ERROR_decode(code)});
    EXPECT_FALSE(PARAM_ask_edit_mode(objects().floor_finish));
    EXPECT_EQ(count_marks("Edit FLOOR_FINISH"), 0);
  }
}

TEST_F(EditTest, OtherErrorsRestoreEverythingAndAreRaisedAgain) {
  const double intol_before = objects().cavity_mill->ask_real(kIntol);
  double origin[3];
  // Noted because the command has to put the work coordinate system back even when it ends in an
  // error.
  WCS_ask_origin(origin);
  probe.edit = [](PARAM* object) {
    object->set_real(kIntol, 0.75);
    throw host::Error(4711, "broken");
  };
  select({objects().cavity_mill});
  // Caught by hand so that the code can be checked: unlike the two absorbed codes, this one must
  // leave the command.
  try {
    UI_SETUP__oper_edit(ont);
    ADD_FAILURE() << "the error must reach the caller";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), 4711);
  }
  EXPECT_FALSE(UNDO_ask_undo_button_locked());
  EXPECT_FALSE(PARAM_ask_edit_mode(objects().cavity_mill));
  // Switching views has to be possible again after the error.
  EXPECT_TRUE(app->AskMenuEntrySens(UI_ONT_CB_SWITCH_TO_GEOMETRY));
  double after[3];
  WCS_ask_origin(after);
  EXPECT_EQ(std::vector<double>(after, after + 3), std::vector<double>(origin, origin + 3));
  // The mark stays: the change can still be undone.
  ASSERT_EQ(count_marks("Edit CAVITY_MILL"), 1);
  EXPECT_EQ(objects().cavity_mill->ask_real(kIntol), 0.75);
  // Looked up by name, with no mark number given. The undo brings back the value that the failed
  // dialog had changed.
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(UNDO_kNoMark, "Edit CAVITY_MILL"), 1);
  EXPECT_EQ(objects().cavity_mill->ask_real(kIntol), intol_before);
}

TEST_F(EditTest, DeclinedInstanceLinkSkipsTheObject) {
  OPR_link_instances({objects().cavity_mill, objects().floor_finish});
  select({objects().cavity_mill, objects().drilling});
  // Answers the question about the linked operations. The refusal drops CAVITY_MILL only, and
  // DRILLING still opens.
  ui.answer("Cancel");
  ui.expect("DRILLING").ok();
  EXPECT_EQ(UI_SETUP__oper_edit(ont), 1);
  EXPECT_EQ(probe.edited, std::vector<std::string>{"DRILLING"});
  EXPECT_FALSE(PARAM_ask_edit_mode(objects().cavity_mill));
}

TEST_F(EditTest, EditModeIsLeftOnlyByTheCommandThatEnteredIt) {
  // Entered before the command, which must find FLOOR_FINISH in edit mode and leave it so.
  PARAM_enter_edit_mode(objects().floor_finish);
  select({objects().cavity_mill, objects().floor_finish});
  ui.expect("CAVITY_MILL").ok().expect("FLOOR_FINISH").ok();
  EXPECT_EQ(UI_SETUP__oper_edit(ont), 1);
  EXPECT_EQ(probe.in_edit_mode, (std::vector<bool>{true, true}));
  EXPECT_FALSE(PARAM_ask_edit_mode(objects().cavity_mill));
  EXPECT_TRUE(PARAM_ask_edit_mode(objects().floor_finish)) << "it was in edit mode before the command";
  // Still one entry, so the command did not enter a second time. Otherwise the single leave below
  // would not balance.
  EXPECT_EQ(objects().floor_finish->edit_mode_entries(), 1);
  PARAM_leave_edit_mode(objects().floor_finish);
}

TEST_F(EditTest, ClassicOperationsRunWithTheJournalPaused) {
  bool paused = false;
  // Read inside the dialog, the only time the pause can be seen; after the command recording is on
  // again.
  probe.edit = [&](PARAM*) { paused = JAM_is_recording_paused(); };
  select({objects().drilling});
  ui.expect("DRILLING").cancel();
  UI_SETUP__oper_edit(ont);
  EXPECT_TRUE(paused);
  EXPECT_FALSE(JAM_is_recording_paused());
}

TEST_F(EditTest, NothingSelectedOrNothingGiven) {
  EXPECT_EQ(UI_SETUP__oper_edit(ont), 1);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "No Object");
  // A missing ring or navigator returns 0 and shows no message, unlike the empty selection above,
  // which tells the user and returns 1.
  EXPECT_EQ(UI_SETUP_oper_edit(ont, nullptr), 0);
  EXPECT_EQ(UI_SETUP_oper_edit(nullptr, ring_of({objects().cavity_mill}).get()), 0);
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_TRUE(probe.edited.empty());
}

TEST_F(EditTest, ACallersRingIsEditedAndStaysTheCallers) {
  auto ring = ring_of({objects().drilling});
  ui.expect("DRILLING").ok();
  EXPECT_EQ(UI_SETUP_oper_edit(ont, ring.get()), 1);
  // The ring belongs to the caller, so it must still hold its one entry after the command.
  EXPECT_EQ(RING_count(ring.get()), 1);
  EXPECT_EQ(probe.edited, std::vector<std::string>{"DRILLING"});
}

TEST_F(EditTest, TheConversionCheckComesBeforeTheDialog) {
  PARAM* op = objects().cavity_mill;
  // These three settings together make the check before the dialog speak up.
  op->set_class_id(CAM_CLASS_SCOPR);
  op->set_int(PARAM_ATT_DRIVE_METHOD_KIND, CAM_DRIVE_METHOD_AREA);
  op->set_int(PARAM_ATT_AREA_CUT_PATTERN, 25);
  select({op});
  // The expectations are queued in the order in which the windows come: first the message, then
  // the dialog.
  ui.expect("Operation Parameter Error").answer("OK");
  ui.expect("CAVITY_MILL").cancel();
  UI_SETUP__oper_edit(ont);
  EXPECT_EQ(probe.edited, std::vector<std::string>{"CAVITY_MILL"}) << "-2 opens the dialog";
  EXPECT_EQ(op->ask_int(PARAM_ATT_AREA_CUT_PATTERN), 25) << "the conversion is undone with the cancelled edit";

  // No new selection is needed, because the command selects its objects again at the end. The
  // message comes a second time since the cancel brought the old pattern back.
  ui.expect("Operation Parameter Error").answer("OK");
  ui.expect("CAVITY_MILL").ok();
  UI_SETUP__oper_edit(ont);
  EXPECT_EQ(op->ask_int(PARAM_ATT_AREA_CUT_PATTERN), CAM_CUT_PATTERN_FOLLOW_PERIPHERY);
}

TEST_F(EditTest, OkRunsTheOkExitListAndRemovesTheCoresAttributes) {
  struct Seen {
    std::vector<const void*> operations;
  } seen;
  // The function gets the address of a local variable, so it has to be removed before this test
  // ends.
  CALLBACK_handle_t handle = CALLBACK_add_function(
      CALLBACK_ask_reason_number(CALLBACK_OPERATION_OK_EXIT),
      [](int, const void* operation, void* data) { static_cast<Seen*>(data)->operations.push_back(operation); },
      &seen);
  // An attribute for the accepted edit to remove; the count at the end has to be zero.
  CAM_set_attr(objects().cavity_mill->GetTag(), "CAM_TIME", "12");
  select({objects().cavity_mill, objects().program});
  ui.expect("CAVITY_MILL").ok().expect("PROGRAM").ok();
  UI_SETUP__oper_edit(ont);
  CALLBACK_remove_function(handle);
  // PROGRAM was accepted with OK as well, but it is a group and must not reach the list.
  EXPECT_EQ(seen.operations, std::vector<const void*>{objects().cavity_mill}) << "operations only";
  EXPECT_EQ(CAM_ask_attr_count(objects().cavity_mill->GetTag()), 0);
}

// ---- Rename -------------------------------------------------------------------

TEST_F(EditTest, RenameWarnsOnceWhenSeveralAreSelectedAndRenamesTheLast) {
  select({objects().cavity_mill, objects().floor_finish, objects().drilling});
  // The last selected item is the second of three, so a command that took the end of the selection
  // would rename DRILLING instead.
  app->SetLastSelectedItem(UI_ONT__ask_item(objects().floor_finish, list(0)));
  EXPECT_EQ(UI_SETUP__oper_rename(ont), 1);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Rename");
  EXPECT_EQ(ui.messages()[0].lines,
            std::vector<std::string>{"There is more than one node selected.\nOnly the last selected node will be renamed."});
  // The command only opens the label for editing in the tree. The name itself is not changed here.
  EXPECT_EQ(TL_ask_label_edit(list(0)).item, row(0, objects().floor_finish));
  // Any help context pushed by the command has to be popped again on this way out, and on the one
  // without a selection below.
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(EditTest, RenameOfASystemObjectOrOfNothing) {
  PARAM* root = SETUP_ask_root(&setup(), 0);
  select({root});
  // A system object is refused quietly: the result is 0, and neither a message nor a label edit
  // appears.
  EXPECT_EQ(UI_SETUP__oper_rename(ont), 0);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(TL_ask_label_edit(list(0)).item, nullptr);

  UI_ONT__deselect_all_nodes(ont);
  // Both the selection and the last selected item have to be empty, as the rename goes by that
  // item.
  app->SetLastSelectedItem(nullptr);
  UI_SETUP__oper_rename(ont);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "No Object");
  EXPECT_TRUE(host::help_stack().empty());
}

// ---- the OK-exit user function --------------------------------------------------------

TEST_F(EditTest, OkExitUserFunctionTellsEveryFailure) {
  struct Case {
    const char* what;
    // Passed to the exit as its client data. Null and an empty text both mean that there is
    // nothing to call.
    const char* library;
    WJEXIT_user_function_t function;
    // Only a negative answer, an exception or a library that cannot be found counts. An answer of
    // 1 is no failure.
    bool failure;
  } cases[] = {
      {"no library", nullptr, nullptr, false},
      {"empty library", "", nullptr, false},
      {"succeeds", "userlib", [](FSPEC*, int* rc) { *rc = 0; }, false},
      {"answers 1", "userlib", [](FSPEC*, int* rc) { *rc = 1; }, false},
      {"answers -1", "userlib", [](FSPEC*, int* rc) { *rc = -1; }, true},
      {"raises", "userlib", [](FSPEC*, int*) { throw host::Error(77, "user code"); }, true},
      {"unknown library", "nolib", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Registers anew for each case, so a function from the case before cannot answer. A null one
    // stands for no function.
    host::register_user_function("userlib", "wjusr", c.function);
    const std::size_t shown = ui.messages().size();
    const std::size_t calls = host::user_function_calls().size();
    // An error in the user's function must end in the message and never leave the callback. The
    // cast is needed because the client data is not const.
    EXPECT_NO_THROW(UI_SETUP_ok_opr_exit_cb(1, objects().cavity_mill, const_cast<char*>(c.library)));
    ASSERT_EQ(ui.messages().size(), shown + (c.failure ? 1 : 0));
    if (c.failure) {
      EXPECT_EQ(ui.messages().back().title, "Information");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"User Exit Failure."});
    }
    // A call is recorded even when the function fails or throws. The unknown library has no
    // function and is left out here.
    if (c.library && *c.library && c.function) {
      ASSERT_EQ(host::user_function_calls().size(), calls + 1);
      EXPECT_EQ(host::user_function_calls().back().entry, "wjusr");
      EXPECT_EQ(host::user_function_calls().back().spec, "CAVITY_MILL");
    }
    if (!c.library || !*c.library) { EXPECT_EQ(host::user_function_calls().size(), calls); }
  }
  // Clears the entry so that the last function does not stay registered after this test.
  host::register_user_function("userlib", "wjusr", nullptr);
}

}  // namespace edit_test
