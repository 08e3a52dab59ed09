// The companions of the create dialogs: the new operation's and the new
// group's dialogs, repositioning, the user exit's answer and the marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_fixture.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/toolkit/message.hpp"
#include "setup_dump.hpp"

namespace edit_new_test {

using edit_testing::EditTest;
using host::testing::dump_setup;

// Runs the two calls that finish an object a create dialog has just made, one for operations and
// one for groups. A test creates the object in the sample setup, puts it in a creation record,
// scripts the dialog or the user exit's answer, and then checks the returned answer, the record,
// the undo marks and the selection. The record carries data both ways: a cancel clears its object
// pointer, and an accepted object stays in it. Text dumps of the setup separate what the dialog
// changed from the creation itself, which the test takes back through a mark of its own.
constexpr int kIntol = 1313;

class EditNewTest : public EditTest {
 protected:
  // A new operation as the create dialog makes it, with its own mark.
  UI_SETUP_creation_data_s new_operation(int answer, int placement = 2) {
    // The operation is created inside this call, so a test that wants to undo the creation has to
    // set its mark beforehand.
    UI_SETUP_creation_data_s data;
    data.object = setup().create_operation(CAM_CLASS_MILL_OPER, "NEW_OP", objects().program, objects().mill_rough,
                                           objects().workpiece, objects().mill_d12);
    data.object->dialog_title = "Mill Operation";
    data.parent = objects().program;
    data.placement = placement;
    data.set_edit_mark = true;
    // The answer -1 cancels and 1 accepts, both without a dialog; 0 leaves the decision to the
    // dialog, and 2 raises an error.
    data.user_exit_answer = answer;
    data.user_exit_status = 42;
    return data;
  }
  std::vector<std::string> program_members() {
    std::vector<std::string> out;
    for (PARAM* member : CAM_ask_members(objects().program)) out.push_back(member->name());
    return out;
  }
};

TEST_F(EditNewTest, UserExitAnswersDecideTheNewOperation) {
  struct Case {
    int user_exit;
    const char* step;  // what the user does in the dialog (null: no dialog)
    int answer;
    bool kept;
    // Expected in the session record afterwards: the 42 from the creation record, or 0 when the
    // user exit itself cancels.
    int status;
  } cases[] = {
      {-1, nullptr, MT_ANSWER_CANCEL, false, 0},
      {1, nullptr, MT_ANSWER_OK, true, 42},
      {0, "ok", MT_ANSWER_OK, true, 42},
      {0, "cancel", MT_ANSWER_CANCEL, false, 42},
  };
  // Gives the dialog a visible effect: 0.2 after an accepted dialog, against the 0.03 found when
  // no dialog ran.
  probe.edit = [](PARAM* object) { object->set_real(kIntol, 0.2); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user_exit);
    // The create dialog's own mark is set before it makes the operation.
    const UNDO_mark_t create = UNDO_set_mark("Create Operation");
    UI_SETUP_creation_data_s data = new_operation(c.user_exit);
    // Kept apart because a cancel sets data.object to null, while an accepted row must still hold
    // this same pointer.
    PARAM* made = data.object;
    // Taken after the creation, so a cancelled row must still contain the new operation and lack
    // just the dialog's change.
    const std::string created = dump_setup(setup());
    const std::size_t dialogs = probe.edited.size();
    if (c.step) {
      ui.expect("Mill Operation");
      std::string(c.step) == "ok" ? ui.ok() : ui.cancel();
    }
    // A value no row expects, so the 0 of the first row must have been written by the call.
    sample.record().user_exit_status = -7;
    EXPECT_EQ(UI_SETUP_edit_new_operation(&data), c.answer);
    EXPECT_EQ(probe.edited.size(), dialogs + (c.step ? 1 : 0));
    EXPECT_EQ(sample.record().user_exit_status, c.status);
    EXPECT_FALSE(UNDO_ask_undo_button_locked());
    if (c.kept) {
      EXPECT_EQ(data.object, made);
      EXPECT_EQ(selected(), std::vector<PARAM*>{made}) << "selected alone in the current view";
      EXPECT_FALSE(PARAM_ask_edit_mode(made));
      EXPECT_EQ(made->ask_real(kIntol), c.step ? 0.2 : 0.03);
      EXPECT_NE(UNDO_ZQ_find_mark("Edit"), UNDO_kNoMark) << "the dialog's changes are one undo step";
    } else {
      EXPECT_EQ(data.object, nullptr);
      EXPECT_EQ(UNDO_ZQ_find_mark("Edit"), UNDO_kNoMark);
      EXPECT_EQ(dump_setup(setup()), created) << "only what the dialog changed is undone";
    }
    // Takes the creation back for the next case.
    UNDO_ZQ_undo_to_mark(create, nullptr);
    // Without this clean-up the cancel row could find the "Edit" mark that the accepted row before
    // it left.
    UNDO_ZQ_delete_to_mark(create, nullptr);
  }
}

// A new operation the core gives no dialog title is edited in a dialog
// titled with its name, as the edit command does.
TEST_F(EditNewTest, ANewOperationWithoutTitleGetsItsNameAsTheDialogTitle) {
  const UNDO_mark_t create = UNDO_set_mark("Create Operation");
  UI_SETUP_creation_data_s data = new_operation(0);
  data.object->dialog_title.clear();
  ui.expect("NEW_OP").ok();
  EXPECT_EQ(UI_SETUP_edit_new_operation(&data), MT_ANSWER_OK);
  ASSERT_FALSE(ui.dialogs().empty());
  EXPECT_EQ(ui.dialogs().back().title, "NEW_OP");
  UNDO_ZQ_undo_to_mark(create, nullptr);
  UNDO_ZQ_delete_to_mark(create, nullptr);
}

TEST_F(EditNewTest, AnInvalidUserExitAnswerIsAnInternalErrorWithTheUndoButtonFree) {
  UI_SETUP_creation_data_s data = new_operation(2);
  try {
    UI_SETUP_edit_new_operation(&data);
    ADD_FAILURE() << "an answer outside -1..1 must raise";
  } catch (const host::Error& error) {
    EXPECT_NE(error.message().find("Invalid return code from user exit 'wjnopr'"), std::string::npos);
  }
  // The error leaves the call as an exception, so the lock has to be released on that way out too.
  EXPECT_FALSE(UNDO_ask_undo_button_locked());
  EXPECT_TRUE(probe.edited.empty());
}

TEST_F(EditNewTest, TheNewOperationMovesNextToTheSelectedOneInBothOrders) {
  CP_set_autoset_machining_data(1);
  UI_SETUP_creation_data_s data = new_operation(1, 1);
  // Planted so that the move has an error to report; the single message checked below carries it.
  OPR_set_mach_data_error(data.object, "no cutting data for the material");
  select({objects().cavity_mill});
  EXPECT_EQ(UI_SETUP_edit_new_operation(&data), MT_ANSWER_OK);
  // Placement 1 puts the operation right after the selected one, here between CAVITY_MILL and
  // FLOOR_FINISH; placement 0, used further down, puts it before.
  EXPECT_EQ(program_members(), (std::vector<std::string>{"CAVITY_MILL", "NEW_OP", "FLOOR_FINISH", "DRILLING"}));
  std::vector<std::string> geometry;
  for (PARAM* member : CAM_ask_members(objects().workpiece)) geometry.push_back(member->name());
  EXPECT_EQ(geometry, (std::vector<std::string>{"CAVITY_MILL", "NEW_OP", "FLOOR_FINISH", "DRILLING"}));
  EXPECT_EQ(CP_ask_autoset_machining_data(), 1);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Set Machining Data");

  UI_SETUP_creation_data_s before = new_operation(1, 0);
  // Both records are built with the name NEW_OP, so the second needs another for the order check
  // to tell them apart.
  before.object->set_name("NEW_FIRST");
  select({objects().cavity_mill});
  UI_SETUP_edit_new_operation(&before);
  EXPECT_EQ(program_members().front(), "NEW_FIRST");
  CP_set_autoset_machining_data(0);
}

TEST_F(EditNewTest, NewGroupAcceptedIsKeptAndCancelledIsUndone) {
  const std::string before = dump_setup(setup());
  UI_SETUP_creation_data_s data;
  const UNDO_mark_t create = UNDO_set_mark("Create Program");
  data.object = setup().create_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  data.object->dialog_title = "Program";
  const std::string created = dump_setup(setup());
  data.parent = SETUP_ask_root(&setup(), 0);
  probe.edit = [](PARAM* group) { group->set_real(kIntol, 0.1); };
  ui.expect("Program").cancel();
  PARAM* group = data.object;
  EXPECT_EQ(UI_SETUP_edit_new_group(&data), MT_ANSWER_CANCEL);
  EXPECT_EQ(data.object, nullptr);
  EXPECT_EQ(dump_setup(setup()), created);
  EXPECT_EQ(UNDO_ZQ_find_mark("Append Group"), UNDO_kNoMark);
  UNDO_ZQ_undo_to_mark(create, nullptr);
  EXPECT_EQ(dump_setup(setup()), before);
  EXPECT_FALSE(PARAM_ask_edit_mode(group));

  data.object = setup().create_group(CAM_CLASS_NCTASK, "PROGRAM_3");
  data.object->dialog_title = "Program";
  // Starts at 2 so that the 1 checked after the call must have come from the call.
  data.placement = 2;
  ui.expect("Program").ok();
  EXPECT_EQ(UI_SETUP_edit_new_group(&data), MT_ANSWER_OK);
  EXPECT_EQ(data.placement, 1);
  // The edit hook from the cancelled half is still installed, so the accepted dialog makes the
  // same change and here it stays.
  EXPECT_EQ(data.object->ask_real(kIntol), 0.1);
  EXPECT_EQ(UNDO_ZQ_find_mark("Append Group"), UNDO_kNoMark) << "the changes stay without a mark of their own";
  EXPECT_FALSE(PARAM_ask_edit_mode(data.object));
  EXPECT_EQ(selected(), std::vector<PARAM*>{data.object});
  EXPECT_NE(row(0, data.object), nullptr);
}

TEST_F(EditNewTest, NewGroupWithoutObjectIsAnInternalError) {
  UI_SETUP_creation_data_s data;
  // Compared after the error, so a failed call may not leave a mark behind.
  const int marks = UNDO_ask_mark_count();
  try {
    UI_SETUP_edit_new_group(&data);
    ADD_FAILURE() << "no group must raise";
  } catch (const host::Error& error) {
    EXPECT_NE(error.message().find("No param defined"), std::string::npos);
  }
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
}

TEST_F(EditNewTest, AnAcceptedTurningOrientationIsAssignedToItsToolsAndTheWcsComesBack) {
  double origin[3];
  WCS_ask_origin(origin);
  UI_SETUP_creation_data_s data;
  data.object = setup().create_group(CAM_CLASS_TURN_ORIENT, "TURN_ORIENT", objects().mcs_mill);
  data.object->dialog_title = "Turning Orientation";
  // This operation links the tool to the orientation group; the tool is expected to receive the
  // group's tag through it.
  setup().create_operation(CAM_CLASS_MILL_OPER, "TURN_OP", objects().program, objects().mill_rough, data.object,
                           objects().mill_d12);
  const double moved[3] = {10, 20, 30};
  MCS_set_origin(data.object, moved);
  ui.expect("Turning Orientation").ok();
  EXPECT_EQ(UI_SETUP_edit_new_group(&data), MT_ANSWER_OK);
  EXPECT_EQ(objects().mill_d12->ask_tag(PARAM_ATT_TURN_ORIENTATION), data.object->GetTag());
  double after[3];
  WCS_ask_origin(after);
  EXPECT_EQ(std::vector<double>(after, after + 3), std::vector<double>(origin, origin + 3));
}

}  // namespace edit_new_test
