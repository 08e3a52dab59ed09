// The clipboard commands: their checks and messages, what reaches the setup,
// their undo marks and the "setup_paste" registration.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/application.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/transcript.hpp"
#include "host/env.hpp"
#include "item_fixture.hpp"
#include "navigator/ui_setup_clipboard.hpp"
#include "operation/ui_oper_setup_journal.hpp"

namespace clipboard_tests {

// Drives the cut, copy, paste and drop commands against a sample setup and checks what they leave
// behind: group members, rows, messages, journal lines, undo marks and memory pools. A test
// selects rows with simulated clicks, sets the reason on the shared handle and calls the command;
// pastes then take their target from the selection. Selection, view, clipboard and undo marks
// carry over from one step to the next within a test, so the order of the steps matters. Messages
// pile up in the scripted interface, and a remembered position separates those of the current step
// from earlier ones.
class ClipboardTest : public navigator_testing::ItemTest {
 protected:
  ClipboardTest() {
    // The helpers call the commands directly and not through the registered entry, so the handle
    // itself has to carry the record that the registration below passes for a drop.
    ont->client_data = &sample.record();
    // The host hands the Paste entry the setup's record, as the drop expects.
    UI_ONT_callback_fn paste = &UI_SETUP__edit_paste;
    UI_ONT_app_types_cb_t index = UI_ONT_CB_PASTE;
    void* data = &sample.record();
    UI_ONT_register_callback(ont, &paste, &index, &data, 1);
  }

  // Selects the objects' rows in a view, which the handle then works on.
  // The undo log keeps the records of view switches until their marks go.
  ~ClipboardTest() override { UNDO_ZQ_delete_all_marks(); }

  // Needs at least one object, since the first one is read without a check. Its plain click starts
  // a new selection and the ctrl-clicks add the others in list order, which is the order the
  // commands and their messages follow.
  void select(int view, std::vector<PARAM*> objects) {
    // Rows are selected in the view shown.
    if (app->AskVisibleTree() != view) app->SetVisibleTree(view);
    // The commands work on the view stored in the handle, so it is set here even when the tree
    // shown was already the right one.
    ont->view = view;
    for (PARAM* object : objects) show(view, object);
    host::tl::Gestures g = gestures(view);
    g.click(row(view, objects.front()));
    for (std::size_t k = 1; k < objects.size(); ++k) g.ctrlClick(row(view, objects[k]));
  }
  // Expands the rows above the object's row, outermost first.
  void show(int view, PARAM* object) {
    // Walking up from the object finds the innermost group first, so each parent is put at the
    // front of the list. Expanding can then run from the outside in, and a group without a row in
    // this view is passed over.
    std::vector<PARAM*> above;
    for (PARAM* up = CAM_ask_parent_in_view(object, view); up; up = CAM_ask_parent_in_view(up, view))
      above.insert(above.begin(), up);
    for (PARAM* group : above)
      if (TL_item_s* r = row(view, group)) TL_expand_item(list(view), r, TL_EXPAND);
  }
  int run(int (*command)(UI_ONT_s*), int reason) {
    // The reason is written after the selection is made and directly before the call, so the
    // command sees exactly this value. For a paste it decides the placement: 76 is inside the
    // selected object, 77 after it and 78 before it.
    ont->reason = static_cast<std::int16_t>(reason);
    return command(ont);
  }
  int cut(int view, std::vector<PARAM*> objects) {
    select(view, objects);
    return run(&UI_SETUP__edit_cut, UI_ONT_CB_CUT);
  }
  int copy(int view, std::vector<PARAM*> objects) {
    select(view, objects);
    return run(&UI_SETUP__edit_copy, UI_ONT_CB_COPY);
  }
  // Selecting the reference replaces the selection left by a cut or copy, so the paste finds just
  // this one object as its target. What gets pasted comes from the clipboard.
  int paste_at(int view, PARAM* reference, int reason) {
    select(view, {reference});
    return run(&UI_SETUP__edit_paste, reason);
  }
  // The setup is changed directly here, behind the navigator's back. The refresh gives the new
  // group its rows, which select() needs to find before it can click them.
  PARAM* add_group(std::int16_t class_id, const std::string& name, PARAM* parent = nullptr) {
    PARAM* group = setup().create_group(class_id, name, parent);
    refresh_views();
    return group;
  }
  // Without a tool of its own the operation gets the D12 mill, so operations added this way share
  // one tool. Method and geometry are fixed, as the tests tell these operations apart by name and
  // program only.
  PARAM* add_operation(const std::string& name, PARAM* program, PARAM* tool = nullptr) {
    const auto& o = objects();
    PARAM* operation = setup().create_operation(CAM_CLASS_MILL_OPER, name, program, o.mill_rough, o.workpiece,
                                                tool ? tool : o.mill_d12);
    refresh_views();
    return operation;
  }
  void refresh_views() {
    for (int view = 0; view < UI_ONT_kViews; ++view)
      UI_ONT_force_refresh_specific_tree(ont, static_cast<UI_ONT_tree_mode_t>(view), nullptr);
  }
  std::vector<std::string> member_names(const PARAM* group) const {
    std::vector<std::string> names;
    for (const PARAM* member : CAM_ask_members(group)) names.push_back(member->name());
    return names;
  }
  std::vector<std::string> mark_names() const {
    std::vector<std::string> names;
    for (const host::UndoMark& mark : host::undo_marks()) names.push_back(mark.name);
    return names;
  }
  // The messages shown since the last forget_messages().
  std::vector<host::MessageRecord> messages() const {
    const auto& all = ui.messages();
    // Copies the records from the remembered position to the end. With five messages recorded and
    // a position of 3, the last two are returned.
    return {all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end()};
  }
  void forget_messages() { seen_ = ui.messages().size(); }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& message : messages()) out.push_back(message.title);
    return out;
  }
  // Looks for the name anywhere in the lines of the host's leak report. The tests ask for a
  // command's function name, so a true answer means that something the command allocated under
  // that name outlived the call.
  bool pool_alive(const std::string& name) const {
    for (const std::string& line : host::context().leakReport())
      if (line.find(name) != std::string::npos) return true;
    return false;
  }
  std::size_t journal_size() const { return host::journal().size(); }
  PARAM* clip() { return setup().clipboard_root(); }

 private:
  // Number of messages already dealt with. It starts at 0, so a test that never calls
  // forget_messages() sees everything shown since the start.
  std::size_t seen_ = 0;
};

// Every check stops its command before anything changes, in the order no
// selection, clipboard view, system object.
TEST_F(ClipboardTest, ChecksStopTheCommandsInTheirOrderWithTheirMessages) {
  using Command = int (*)(UI_ONT_s*);
  enum class Arrange { NothingSelected, NothingInClipboard, InClipboard, SystemObject };
  struct Case {
    const char* what;
    Command command;
    Arrange arrange;
    const char* title;
  };
  // The titles alone show the order of the checks. An empty selection in the clipboard view breaks
  // two rules and must give "No Object"; a selected system object there breaks two as well and
  // must give "Clipboard".
  const Case cases[] = {
      {"cut, nothing selected", &UI_SETUP__edit_cut, Arrange::NothingSelected, "No Object"},
      {"copy, nothing selected", &UI_SETUP__edit_copy, Arrange::NothingSelected, "No Object"},
      {"paste, nothing selected", &UI_SETUP__edit_paste, Arrange::NothingSelected, "No Object"},
      // Nothing selected is told before the clipboard view is.
      {"cut, nothing selected in the clipboard", &UI_SETUP__edit_cut, Arrange::NothingInClipboard, "No Object"},
      {"copy, nothing selected in the clipboard", &UI_SETUP__edit_copy, Arrange::NothingInClipboard, "No Object"},
      {"paste, nothing selected in the clipboard", &UI_SETUP__edit_paste, Arrange::NothingInClipboard,
       "No Object"},
      {"cut in the clipboard", &UI_SETUP__edit_cut, Arrange::InClipboard, "Clipboard"},
      {"copy in the clipboard", &UI_SETUP__edit_copy, Arrange::InClipboard, "Clipboard"},
      {"paste in the clipboard", &UI_SETUP__edit_paste, Arrange::InClipboard, "Clipboard"},
      {"cut of a system object", &UI_SETUP__edit_cut, Arrange::SystemObject, "System Object"},
      {"copy of a system object", &UI_SETUP__edit_copy, Arrange::SystemObject, "System Object"},
  };
  auto arrange = [&](Arrange how) {
    switch (how) {
      case Arrange::NothingSelected:
        ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
        UI_ONT__deselect_all_nodes(ont);
        break;
      case Arrange::NothingInClipboard:
        // The row is selected first only to bring up the clipboard view and put it in the handle.
        // The selection is then cleared, which leaves that view with nothing selected.
        select(UI_ONT_CLIPBOARD_VIEW, {clip()});
        UI_ONT__deselect_all_nodes(ont);
        break;
      // The clipboard view with a system object selected: the view is named first.
      case Arrange::InClipboard: select(UI_ONT_CLIPBOARD_VIEW, {clip()}); break;
      case Arrange::SystemObject:
        // An ordinary operation is clicked ahead of the system object. One system object anywhere
        // in the selection is thus enough to stop the command, and the operation in front of it
        // must not be moved or copied.
        select(UI_ONT_PROGRAM_ORDER_VIEW, {objects().cavity_mill, setup().null_group(CAM_VIEW_PROGRAM)});
        break;
    }
  };
  // Puts a known object into the clipboard, so that the loop can also prove that a refused command
  // leaves the clipboard as it was.
  copy(0, {objects().drilling});
  const std::vector<std::string> program = member_names(objects().program);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forget_messages();
    arrange(c.arrange);
    // The counts are taken after arrange(), because switching views and selecting rows may add
    // records of their own that do not belong to the command.
    const std::size_t journal = journal_size();
    const std::size_t marks = host::undo_marks().size();
    // The cut reason is used for copy and paste too: the checks must answer the same way whatever
    // the reason says.
    ont->reason = UI_ONT_CB_CUT;
    // A refused command answers 1, the same as a cut or paste that went through. The answer cannot
    // tell the two apart, which is why messages, journal, marks and members are compared as well.
    EXPECT_EQ(c.command(ont), 1);
    ASSERT_EQ(titles(), std::vector<std::string>{c.title});
    EXPECT_EQ(journal_size(), journal);
    EXPECT_EQ(host::undo_marks().size(), marks);
    EXPECT_EQ(member_names(objects().program), program);
    EXPECT_EQ(member_names(clip()), std::vector<std::string>{"DRILLING"});
    EXPECT_FALSE(pool_alive("ui_setup__edit_paste"));
  }
  // The system object named is the first one selected.
  EXPECT_NE(messages().back().lines.front().find(setup().null_group(CAM_VIEW_PROGRAM)->name()),
            std::string::npos);
}

TEST_F(ClipboardTest, CutMovesTheSelectionIntoTheClipboardInsideItsMark) {
  const auto& o = objects();
  EXPECT_EQ(cut(0, {o.cavity_mill, o.drilling}), 1);
  // The clipboard keeps the order of the selection. The group's members and the rows of the tree
  // are checked separately below, since the tree could still show operations the group no longer
  // holds.
  EXPECT_EQ(member_names(clip()), (std::vector<std::string>{"CAVITY_MILL", "DRILLING"}));
  EXPECT_EQ(member_names(o.program), std::vector<std::string>{"FLOOR_FINISH"});
  EXPECT_EQ(children(0, o.program), std::vector<std::string>{"FLOOR_FINISH"}) << "the rows leave the view";
  EXPECT_EQ(mark_names().back(), "Cut");
  EXPECT_NE(host::journal().back().find("CAM.CAMSetup.Cut("), std::string::npos);
  // While they wait, only Paste is offered.
  EXPECT_FALSE(app->AskMenuEntrySens(UI_ONT_CB_CUT));
  EXPECT_FALSE(app->AskMenuEntrySens(UI_ONT_CB_COPY));
  EXPECT_TRUE(app->AskMenuEntrySens(UI_ONT_CB_PASTE));
  // The mark is the command's undo step.
  UI_ZID_arssion_undo_mark(host::undo_marks().back().id);
  // Undo puts the operations back at their old positions and not at the end: FLOOR_FINISH stands
  // between the two again.
  EXPECT_EQ(member_names(o.program), (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}));
  EXPECT_TRUE(CAM_clipboard_is_empty(clip()));
}

TEST_F(ClipboardTest, CutOfInstancesFromDifferentGroupsNamesTheFirstTwoAndCutsNothing) {
  const auto& o = objects();
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  PARAM* second = add_operation("SECOND", program_2);
  PARAM* third = add_operation("THIRD", o.program);
  // The three linked instances lie in two groups, CAVITY_MILL and THIRD in PROGRAM and SECOND in
  // PROGRAM_2. Selecting the first two leaves THIRD out, so the cut would tear the set apart and
  // is refused. The later selection of all three leaves nothing behind and passes.
  OPR_link_instances({o.cavity_mill, second, third});
  const std::size_t marks = host::undo_marks().size();
  EXPECT_EQ(cut(0, {o.cavity_mill, second}), 1);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].title, "Cut Instance");
  EXPECT_EQ(messages()[0].lines,
            (std::vector<std::string>{"Cannot cut the following instance operations from different groups:", "",
                                      "CAVITY_MILL", "SECOND"}));
  EXPECT_TRUE(CAM_clipboard_is_empty(clip()));
  EXPECT_EQ(host::undo_marks().size(), marks);
  // With every instance selected the cut runs.
  forget_messages();
  cut(0, {o.cavity_mill, second, third});
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(CAM_clipboard_ask_count(clip()), 3);
}

TEST_F(ClipboardTest, CopyIsRefusedWhileCutObjectsWaitAndOtherwiseFillsTheClipboardView) {
  const auto& o = objects();
  copy(0, {o.drilling});
  EXPECT_EQ(mark_names().back(), "Copy");
  EXPECT_EQ(ont->view, UI_ONT_PROGRAM_ORDER_VIEW) << "the view is restored";
  EXPECT_EQ(member_names(clip()), std::vector<std::string>{"DRILLING"});
  EXPECT_EQ(member_names(o.program).size(), 3u) << "copied objects stay";

  // A cut is allowed while only copies are in the clipboard, and it replaces them: the check at
  // the end finds CAVITY_MILL there and no DRILLING. From here on a copy would push out objects
  // that have no other place, so it is refused.
  cut(0, {o.cavity_mill});
  forget_messages();
  const std::size_t marks = host::undo_marks().size();
  copy(0, {o.floor_finish});
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].title, "Copy objects");
  EXPECT_EQ(messages()[0].lines,
            std::vector<std::string>{
                "There are un-pasted objects in Clipboard.\nPaste the objects to the current view\nbefore performing Copy."});
  EXPECT_EQ(member_names(clip()), std::vector<std::string>{"CAVITY_MILL"});
  EXPECT_EQ(host::undo_marks().size(), marks);
}

// The handle's reason places the objects; any other reason pastes nothing
// and leaves no mark behind.
TEST_F(ClipboardTest, ThePasteReasonGivesThePlacement) {
  struct Case {
    int reason;
    bool inside_program_2;
    std::vector<std::string> program;
    std::vector<std::string> program_2;
  };
  // CAVITY_MILL is copied once, and the target is PROGRAM_2 where the flag is set and DRILLING
  // otherwise. Reason 76 appends the copy behind FIRST, 77 puts it behind DRILLING and 78 between
  // FLOOR_FINISH and DRILLING. Reasons 15 and 79 lie outside that range and change nothing.
  const Case cases[] = {
      {76, true, {"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}, {"FIRST", "CAVITY_MILL_COPY"}},
      {77, false, {"CAVITY_MILL", "FLOOR_FINISH", "DRILLING", "CAVITY_MILL_COPY"}, {"FIRST"}},
      {78, false, {"CAVITY_MILL", "FLOOR_FINISH", "CAVITY_MILL_COPY", "DRILLING"}, {"FIRST"}},
      {15, false, {"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}, {"FIRST"}},
      {79, true, {"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}, {"FIRST"}},
  };
  const auto& o = objects();
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  add_operation("FIRST", program_2);
  copy(0, {o.cavity_mill});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // Each case is rolled back to this mark, so the next one starts with the original members and
    // the copy gets the same name again. The mark is set after the copy, so the clipboard keeps
    // its contents through the undo. It also serves as the expected last mark when nothing is
    // pasted.
    const UNDO_mark_t before = UNDO_ZQ_set_mark(UNDO_VISIBLE, "before");
    EXPECT_EQ(paste_at(0, c.inside_program_2 ? program_2 : o.drilling, c.reason), 1);
    EXPECT_EQ(member_names(o.program), c.program);
    EXPECT_EQ(member_names(program_2), c.program_2);
    const bool pasted = c.reason >= 76 && c.reason <= 78;
    EXPECT_EQ(mark_names().back(), pasted ? "Paste" : "before");
    EXPECT_FALSE(pool_alive("ui_setup__edit_paste"));
    UNDO_ZQ_undo_to_mark(before, nullptr);
    UNDO_ZQ_delete_to_mark(before, nullptr);
    // The undo above goes straight to the undo log, so the trees are rebuilt here before the next
    // case looks for its rows.
    refresh_views();
  }
}

TEST_F(ClipboardTest, PlacementLinesGiveTheReasonByTheTargetAndTurnIntoAListFromTwelveLines) {
  const auto& o = objects();
  // Operations cannot hold anything.
  copy(0, {o.floor_finish, o.drilling});
  paste_at(0, o.cavity_mill, 76);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].title, "Paste Object");
  // Zero visible rows stands for the plain message box. This message has four lines, a heading, a
  // blank and one for each of the two objects, well below the twelve that turn it into a list.
  EXPECT_EQ(messages()[0].visible_rows, 0);
  EXPECT_EQ(messages()[0].lines,
            (std::vector<std::string>{"The following objects cannot be pasted inside CAVITY_MILL", "",
                                      "FLOOR_FINISH -- operation cannot contain other objects",
                                      "DRILLING -- operation cannot contain other objects"}));
  // A group of another view does not take a method.
  forget_messages();
  copy(1, {o.mill_rough});
  // Stops the test if the copy in the method view was refused, and prints the titles shown, as the
  // paste below would otherwise be judged on the wrong clipboard contents.
  ASSERT_EQ(member_names(clip()), std::vector<std::string>{"MILL_ROUGH"}) << ::testing::PrintToString(titles());
  paste_at(0, o.program, 76);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].lines,
            (std::vector<std::string>{"The following objects cannot be pasted inside PROGRAM", "",
                                      "MILL_ROUGH -- data type is inconsistent"}));
  // Ten objects make twelve lines: the message-list dialog of ten rows.
  forget_messages();
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  std::vector<PARAM*> many;
  // Ten refused objects plus the heading and the blank line give exactly 12 lines, the smallest
  // number that brings up the list. All ten come from one group and are refused for the same
  // reason, because the target is an operation.
  for (int i = 0; i < 10; ++i) many.push_back(add_operation("OP_" + std::to_string(i), program_2));
  copy(0, many);
  paste_at(0, o.drilling, 76);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].lines.size(), 12u);
  EXPECT_EQ(messages()[0].visible_rows, 10);
  EXPECT_EQ(messages()[0].title, "Paste Object");
  // Nothing was pasted and no mark was set.
  EXPECT_EQ(member_names(o.drilling), std::vector<std::string>{});
  EXPECT_NE(mark_names().back(), "Paste");
  EXPECT_FALSE(pool_alive("ui_setup__edit_paste"));
}

TEST_F(ClipboardTest, PasteRefusesItsOwnSubtreeMixedToolsInAnOptimisationGroupAndAMissingTarget) {
  const auto& o = objects();
  // A program pasted next to one of its own operations would lie below itself.
  copy(0, {o.program});
  // Placing after CAVITY_MILL means placing into PROGRAM, the group that holds it. PROGRAM is also
  // what waits in the clipboard, so it would become its own member.
  paste_at(0, o.cavity_mill, 77);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].lines,
            std::vector<std::string>{"Cannot paste an object into a subtree of itself."});
  // An optimisation group orders operations of one tool.
  forget_messages();
  PARAM* optimised = add_group(CAM_CLASS_NCOPTIM_TRAV, "OPTIMISED");
  // CAVITY_MILL and DRILLING use different tools, so the group refuses the pair. CAVITY_MILL and
  // FLOOR_FINISH, copied further down, share one and are accepted by the same group.
  copy(0, {o.cavity_mill, o.drilling});
  paste_at(0, optimised, 76);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].title, "Paste Object");
  EXPECT_EQ(messages()[0].lines, std::vector<std::string>{"Operations with different tools can not\nbe pasted "
                                                             "into same Optimization Group."});
  forget_messages();
  copy(0, {o.cavity_mill, o.floor_finish});
  paste_at(0, optimised, 76);
  EXPECT_TRUE(messages().empty()) << "one tool";
  EXPECT_EQ(member_names(optimised), (std::vector<std::string>{"CAVITY_MILL_COPY", "FLOOR_FINISH_COPY"}));
  // Next to the root there is no group to paste into.
  forget_messages();
  // Placing after an object needs a group around it, and the root has none. The message names the
  // root as the limit of what can be pasted into.
  paste_at(0, setup().program_root(), 77);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].lines, std::vector<std::string>{"No object can be pasted outside NC_PROGRAM."});
}

TEST_F(ClipboardTest, CutInstancesPastedElsewhereAskToMoveAllInstances) {
  const auto& o = objects();
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  PARAM* twin = add_operation("TWIN", o.program);
  // Both instances lie in PROGRAM, so CAVITY_MILL can be cut without TWIN: the cut objects only if
  // the selected instances come from different groups. The question comes later, when the paste
  // would put CAVITY_MILL into another group than its twin.
  OPR_link_instances({o.cavity_mill, twin});
  cut(0, {o.cavity_mill});
  const std::size_t marks = host::undo_marks().size();
  forget_messages();
  // The answer has to be set before the paste, because the question is asked and answered inside
  // the command.
  ui.answer("Cancel");
  paste_at(0, program_2, 76);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].title, "Paste Instance");
  EXPECT_EQ(messages()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_EQ(messages()[0].lines,
            (std::vector<std::string>{"Instance operations are only allowed in same group.",
                                      "All instances of following operations will be moved:\n", "CAVITY_MILL",
                                      "\nPress OK to move all instances or CANCEL to abort."}));
  // Declined: nothing moved, and the paste leaves no empty undo step.
  EXPECT_EQ(member_names(clip()), std::vector<std::string>{"CAVITY_MILL"});
  // The count was taken after the cut, so the cut's own mark is included and an equal number means
  // that the paste left none.
  EXPECT_EQ(host::undo_marks().size(), marks);
  EXPECT_FALSE(pool_alive("ui_setup__edit_paste"));

  forget_messages();
  ui.answer("OK");
  // No second cut is needed: after the declined paste CAVITY_MILL still waits in the clipboard,
  // and this call meets the same question with the other answer.
  paste_at(0, program_2, 76);
  EXPECT_EQ(member_names(program_2), std::vector<std::string>{"CAVITY_MILL"});
  EXPECT_EQ(mark_names().back(), "Paste");
  EXPECT_NE(host::journal().back().find("CAM.CAMSetup.Move("), std::string::npos);
}

TEST_F(ClipboardTest, NineListedInstancesMakeTheInstanceQuestionAList) {
  const auto& o = objects();
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  std::vector<PARAM*> cut_ones;
  for (int i = 0; i < 9; ++i) {
    PARAM* operation = add_operation("INST_" + std::to_string(i), o.program);
    // Each cut operation has a twin that stays in PROGRAM, so all nine have to be listed in the
    // question. Two heading lines, nine names and the closing line make 12, which is again the
    // length that gives a list of ten visible rows.
    OPR_link_instances({operation, add_operation("STAY_" + std::to_string(i), o.program)});
    cut_ones.push_back(operation);
  }
  cut(0, cut_ones);
  forget_messages();
  ui.answer("OK");
  paste_at(0, program_2, 76);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].title, "Paste Instance");
  EXPECT_EQ(messages()[0].lines.size(), 12u);
  EXPECT_EQ(messages()[0].visible_rows, 10);
  EXPECT_EQ(CAM_ask_members(program_2).size(), 9u);
}

// A spy on "setup_paste": what it saw of the registrations while the core
// called the list, and optionally a failure of its own.
struct PasteSpy {
  // One entry for each finished paste reported, holding how many functions were registered at that
  // moment.
  std::vector<std::size_t> registrations_seen;
  bool fail = false;
  // Static, so that it fits the callback list's plain function pointer; the spy itself comes back
  // through the client pointer.
  static void Called(int reason, const void* data, void* client) {
    auto* spy = static_cast<PasteSpy*>(client);
    const auto* record = static_cast<const UI_SETUP_paste_record_s*>(data);
    // Reports of other kinds are passed over, so the count is taken and the failure raised only
    // when the core says the objects are in place. A failure at that point forces the command to
    // undo a move already made.
    if (record->kind != UI_SETUP_PASTE_DONE) return;
    spy->registrations_seen.push_back(CALLBACK_ask_function_count(reason));
    if (spy->fail) throw host::Error(4711, "the core failed");
  }
};

TEST_F(ClipboardTest, TheSetupPasteCallbackIsRegisteredOnlyDuringThePasteAlsoWhenItFails) {
  const auto& o = objects();
  const int reason = CALLBACK_ask_reason_number(CALLBACK_SETUP_PASTE);
  PasteSpy spy;
  CALLBACK_handle_t spy_handle = CALLBACK_add_function(reason, &PasteSpy::Called, &spy);
  copy(0, {o.cavity_mill});
  paste_at(0, o.drilling, 77);
  // Two registrations are seen during the paste, the spy's and the command's own. Only the spy's
  // is left afterwards.
  EXPECT_EQ(spy.registrations_seen, std::vector<std::size_t>{2u});
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 1u);
  // The pasted copy is selected and revealed.
  EXPECT_EQ(selected_names(0), std::vector<std::string>{"CAVITY_MILL_COPY"});

  spy.fail = true;
  const std::vector<std::string> program = member_names(o.program);
  const std::vector<std::string> marks = mark_names();
  try {
    // The clipboard still holds the copy after the first paste, so the same paste can be repeated
    // without copying again. This time the spy raises its error after the objects were placed.
    paste_at(0, o.drilling, 77);
    ADD_FAILURE() << "the failure is raised";
  } catch (const host::Error& error) {
    // The error code of the core passes through unchanged, while the text is replaced by the
    // command's own.
    EXPECT_EQ(error.code(), 4711);
    EXPECT_EQ(error.message(), "Fail to paste objects");
  }
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 1u);
  EXPECT_EQ(member_names(o.program), program) << "undone";
  EXPECT_EQ(mark_names(), marks) << "the mark is gone";
  EXPECT_FALSE(pool_alive("ui_setup__edit_paste"));
  // The callback list holds a pointer to the local spy, so the entry has to go before the spy
  // does.
  CALLBACK_remove_function(spy_handle);
}

TEST_F(ClipboardTest, TheCutMethodOrderQuestionDecidesWhetherThePasteStays) {
  const auto& o = objects();
  // A true answer marks the position as a violation. The rule matches the pasted copy by name,
  // which works for both pastes because the first copy is undone and its name is free again.
  setup().set_order_rule([](const PARAM* moved, const PARAM*) { return moved->name() == "CAVITY_MILL_COPY"; });
  copy(0, {o.cavity_mill});
  forget_messages();
  ui.answer("Cancel");
  const std::size_t marks = host::undo_marks().size();
  paste_at(0, o.drilling, 77);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].kind, host::MessageKind::Warning);
  EXPECT_EQ(messages()[0].title, "Cut Method Order Violation");
  EXPECT_EQ(messages()[0].lines,
            (std::vector<std::string>{"Operation CAVITY_MILL_COPY should not be positioned after DRILLING \n", "",
                                      "Are you sure want to continue ?"}));
  // The question is put while the copy is in place, and Cancel undoes the paste: the program is
  // back to three members. With OK the same paste stays, and the copy becomes the last member.
  EXPECT_EQ(member_names(o.program).size(), 3u);
  EXPECT_EQ(host::undo_marks().size(), marks) << "a declined paste leaves no mark";
  ui.answer("OK");
  paste_at(0, o.drilling, 77);
  EXPECT_EQ(member_names(o.program).back(), "CAVITY_MILL_COPY");
}

// A core need not report on "setup_paste" that the objects are in place:
// the interface's answer tells that the move happened, so the undo step, the
// divided-order check and the drop's result stay.
TEST_F(ClipboardTest, WithoutTheCoresReportTheInterfacesAnswerTellsThatObjectsMoved) {
  const auto& o = objects();
  // From here on the core places objects without reporting it, so the commands have only the
  // return of the move itself to go by. Taking the missing report for a failure would drop the
  // undo marks checked below.
  host::cam::set_paste_report(false);
  // A paste of cut objects stays as its undo step.
  cut(0, {o.drilling});
  paste_at(0, o.cavity_mill, 77);
  EXPECT_EQ(member_names(o.program), (std::vector<std::string>{"CAVITY_MILL", "DRILLING", "FLOOR_FINISH"}));
  EXPECT_EQ(mark_names().back(), "Paste");
  // A paste of copies likewise.
  copy(0, {o.cavity_mill});
  paste_at(0, o.floor_finish, 77);
  EXPECT_EQ(member_names(o.program).back(), "CAVITY_MILL_COPY");
  EXPECT_EQ(mark_names().back(), "Paste");
  // The divided order is still checked: the paste is shown and undone.
  OPR_set_divided(o.cavity_mill, {o.floor_finish});
  cut(0, {o.floor_finish});
  forget_messages();
  // Placing before CAVITY_MILL would put FLOOR_FINISH ahead of the operation it was divided from,
  // so the paste is undone and the operation returns to the clipboard.
  EXPECT_EQ(paste_at(0, o.cavity_mill, 78), 1);
  EXPECT_EQ(titles(), std::vector<std::string>{"Paste Object"});
  EXPECT_EQ(member_names(clip()), std::vector<std::string>{"FLOOR_FINISH"});
  // A drop moves and answers 0, its "Move" kept.
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  ont->view = 0;
  PARAM* dropped[] = {o.drilling};
  // A drop answers 0 when objects were moved and 1 when nothing was. It works on the array it is
  // given, so FLOOR_FINISH waiting in the clipboard is not touched.
  EXPECT_EQ(ui_setup__edit_drag_move(ont, program_2, dropped, 1), 0);
  EXPECT_EQ(member_names(program_2), std::vector<std::string>{"DRILLING"});
  EXPECT_EQ(mark_names().back(), "Move");
  // The switch belongs to the host's CAM module and not to the fixture, so the test turns the
  // report on again. The checks above are all of the kind that continues after a failure, so a
  // failed one does not skip this line.
  host::cam::set_paste_report(true);
}

// FLOOR_FINISH is divided from CAVITY_MILL: it must follow it in program order.
TEST_F(ClipboardTest, APasteThatBreaksTheDividedOrderIsShownAndUndone) {
  const auto& o = objects();
  OPR_set_divided(o.cavity_mill, {o.floor_finish});
  cut(0, {o.floor_finish});
  const std::vector<std::string> marks = mark_names();
  forget_messages();
  EXPECT_EQ(paste_at(0, o.cavity_mill, 78), 1);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].title, "Paste Object");
  EXPECT_EQ(messages()[0].lines,
            (std::vector<std::string>{"The following objects cannot be pasted at the indicated location:", "",
                                      "FLOOR_FINISH", "",
                                      "The relative order of operations from Tool Path Divide can not be changed.",
                                      "Choose a destination that maintains the order, or undo to restore the "
                                      "operations to their original location."}));
  EXPECT_EQ(member_names(clip()), std::vector<std::string>{"FLOOR_FINISH"}) << "back in the clipboard";
  EXPECT_EQ(mark_names(), marks);
  EXPECT_EQ(children(0, o.program), (std::vector<std::string>{"CAVITY_MILL", "DRILLING"})) << "the view follows";
  // After its parent the order holds.
  forget_messages();
  // The refused paste put FLOOR_FINISH back into the clipboard, so it can be pasted again without
  // a new cut.
  paste_at(0, o.drilling, 77);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(member_names(o.program), (std::vector<std::string>{"CAVITY_MILL", "DRILLING", "FLOOR_FINISH"}));
}

TEST_F(ClipboardTest, ThePasteTestJudgesEachObjectAgainstTheReceivingGroup) {
  const auto& o = objects();
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  // INNER lies below PROGRAM, which makes it a target inside the subtree of the object to be
  // pasted.
  PARAM* inner = add_group(CAM_CLASS_NCTASK, "INNER", o.program);
  OPR_set_divided(o.cavity_mill, {o.floor_finish});
  struct Case {
    const char* what;
    int view;
    PARAM* target;
    std::vector<PARAM*> objects;
    bool answer;
  };
  // For an operation as target the group holding it is judged. FLOOR_FINISH, divided from
  // CAVITY_MILL, is accepted in the program order view, where its position is checked only after
  // the paste, but refused in the method and geometry views. CAVITY_MILL as the parent is not held
  // back, and one refused object makes the answer false for the whole list.
  const Case cases[] = {
      {"operations into a program", 0, program_2, {o.cavity_mill, o.drilling}, true},
      {"next to an operation: into its program", 0, o.drilling, {o.cavity_mill}, true},
      {"the target itself", 0, program_2, {program_2}, false},
      {"into its own subtree", 0, inner, {o.program}, false},
      {"a method into a program", 0, program_2, {o.mill_rough}, false},
      {"one refused object refuses all", 0, program_2, {o.cavity_mill, o.mill_rough}, false},
      {"a divided operation in the program order view", 0, program_2, {o.floor_finish}, true},
      {"a divided operation in the method view", 1, o.mill_finish, {o.floor_finish}, false},
      {"an operation in the method view", 1, o.mill_finish, {o.drilling}, true},
      {"a divided operation in the geometry view", 2, o.workpiece, {o.floor_finish}, false},
      {"the clipboard view", 4, clip(), {o.cavity_mill}, false},
      {"into the root", 0, setup().program_root(), {o.cavity_mill}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Setting the handle's view is enough here, as target and objects are passed as arguments and
    // no rows need to be selected.
    ont->view = c.view;
    // The cases are constant while the function takes a plain array of object pointers, so each
    // list is copied first.
    std::vector<PARAM*> list = c.objects;
    EXPECT_EQ(UI_SETUP_can_paste(ont, c.target, list.data(), static_cast<int>(list.size())), c.answer);
  }
}

// ---- drag and drop ----------------------------------------------------------------

TEST_F(ClipboardTest, ADroppedGroupWithItsMemberMovesTheGroupOnly) {
  const auto& o = objects();
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  // Both the group and one of its members are selected. Moving each of them would pull CAVITY_MILL
  // out of PROGRAM and set it beside the group; moving the group alone carries the member along.
  select(0, {o.program, o.cavity_mill});
  // The drop borrows the handle for its paste and sets its own reason and data there. These two
  // values differ from what it needs, so the checks at the end can tell that the old ones were put
  // back.
  ont->reason = 3;
  ont->client_data = nullptr;
  EXPECT_EQ(gestures().drag(row(0, o.program), row(0, program_2)), host::tl::DragResult::Dropped);
  EXPECT_EQ(member_names(program_2), std::vector<std::string>{"PROGRAM"});
  EXPECT_EQ(member_names(o.program), (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}));
  EXPECT_EQ(mark_names().back(), "Move");
  EXPECT_NE(host::journal().back().find("CAM.CAMSetup.Move("), std::string::npos);
  EXPECT_EQ(children(0, program_2), std::vector<std::string>{"PROGRAM"}) << "the view follows";
  EXPECT_FALSE(pool_alive("ui_setup__edit_drag_move"));
  // The handle is given back as it was.
  EXPECT_EQ(ont->reason, 3);
  EXPECT_EQ(ont->client_data, nullptr);
}

TEST_F(ClipboardTest, ADropOntoAnOperationPlacesAfterItAndOntoAGroupInsideIt) {
  const auto& o = objects();
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  add_operation("FIRST", program_2);
  select(0, {o.cavity_mill});
  // The kind of target decides the placement: dropped onto the operation DRILLING, CAVITY_MILL
  // lands behind it in the same program. The next drop goes onto a group and is added behind its
  // last member.
  gestures().drag(row(0, o.cavity_mill), row(0, o.drilling));
  EXPECT_EQ(member_names(o.program), (std::vector<std::string>{"FLOOR_FINISH", "DRILLING", "CAVITY_MILL"}));
  select(0, {o.floor_finish});
  gestures().drag(row(0, o.floor_finish), row(0, program_2));
  EXPECT_EQ(member_names(program_2), (std::vector<std::string>{"FIRST", "FLOOR_FINISH"}));
  // Dropped onto an object outside the view (waiting in the clipboard):
  // nothing to paste into, the mark is taken back.
  cut(0, {o.cavity_mill});
  const std::vector<std::string> marks = mark_names();
  forget_messages();
  PARAM* dropped[] = {o.drilling};
  ont->view = 0;
  // Called directly, because a target that waits in the clipboard has no row in this view to drop
  // onto. The refusal comes after the drop has set its mark, so the equal mark names below show
  // that it was removed again.
  EXPECT_EQ(ui_setup__edit_drag_move(ont, o.cavity_mill, dropped, 1), 1);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].title, "Paste objects");
  EXPECT_EQ(messages()[0].lines, std::vector<std::string>{"No object can be pasted outside NC_PROGRAM."});
  EXPECT_EQ(mark_names(), marks);
  // Nothing to move.
  EXPECT_EQ(ui_setup__edit_drag_move(ont, o.program, dropped, 0), 1);
  EXPECT_EQ(ui_setup__edit_drag_move(ont, nullptr, dropped, 1), 1);
  ont->view = UI_ONT_CLIPBOARD_VIEW;
  EXPECT_EQ(ui_setup__edit_drag_move(ont, o.program, dropped, 1), 1);
  EXPECT_EQ(mark_names(), marks);
  EXPECT_FALSE(pool_alive("ui_setup__edit_drag_move"));
}

// The order message tells the user that undo restores the earlier order:
// the move stays as its own undo step, and that undo takes back the move only.
TEST_F(ClipboardTest, ADragThatBreaksTheDividedOrderStaysAsItsOwnUndoStep) {
  const auto& o = objects();
  OPR_set_divided(o.cavity_mill, {o.floor_finish});
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  add_operation("EARLIER_COMMAND", program_2);
  // The mark is set before the change on the next line, which makes that change part of the
  // earlier undo step. Without a mark of its own the drop would join this step, and one undo would
  // take back both.
  const int earlier = UI_ZID_arssion_set_mark("Earlier");
  NCGRP_move_before(o.program, o.drilling, o.cavity_mill);  // the earlier command's change
  ont->view = 0;
  PARAM* dropped[] = {o.floor_finish};
  // Into the group of unused objects, which comes before the program.
  EXPECT_EQ(ui_setup__edit_drag_move(ont, setup().null_group(CAM_VIEW_PROGRAM), dropped, 1), 0);
  ASSERT_EQ(messages().size(), 1u);
  // The first two lines are the heading and a blank, so the names of the objects start at index 2.
  EXPECT_EQ(messages()[0].lines[2], "FLOOR_FINISH");
  EXPECT_EQ(member_names(setup().null_group(CAM_VIEW_PROGRAM)), std::vector<std::string>{"FLOOR_FINISH"});
  ASSERT_EQ(mark_names().back(), "Move");
  EXPECT_TRUE(UNDO_user_undo());
  EXPECT_EQ(member_names(o.program), (std::vector<std::string>{"DRILLING", "CAVITY_MILL", "FLOOR_FINISH"}))
      << "the earlier order, the earlier command kept";
  EXPECT_EQ(mark_names().back(), "Earlier");
  EXPECT_NE(UNDO_ZQ_find_mark("Earlier"), UNDO_kNoMark);
  (void)earlier;
}

TEST_F(ClipboardTest, ADragThatFailsOtherwiseIsTakenBackAndReported) {
  const auto& o = objects();
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  const int reason = CALLBACK_ask_reason_number(CALLBACK_SETUP_PASTE);
  PasteSpy spy;
  spy.fail = true;
  // The spy raises its error once the operation is already in PROGRAM_2, so the checks after the
  // call prove that the drop was really undone and not merely stopped early.
  CALLBACK_handle_t spy_handle = CALLBACK_add_function(reason, &PasteSpy::Called, &spy);
  const std::vector<std::string> marks = mark_names();
  ont->view = 0;
  PARAM* dropped[] = {o.cavity_mill};
  try {
    ui_setup__edit_drag_move(ont, program_2, dropped, 1);
    ADD_FAILURE() << "the failure is raised";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), 4711);
    // As with the paste, the code is kept and the text replaced, here by one that names drag and
    // drop.
    EXPECT_EQ(error.message(), "Fail to paste objects in drag and drop operation");
  }
  EXPECT_EQ(member_names(o.program), (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}));
  EXPECT_EQ(mark_names(), marks);
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 1u);
  EXPECT_FALSE(pool_alive("ui_setup__edit_drag_move"));
  CALLBACK_remove_function(spy_handle);
}

// The cut-volume preview follows a drop only when it is on.
TEST_F(ClipboardTest, ADropCallsTheWorkpieceLibraryOnlyWithThePreviewOn) {
  // Several rows dropped go to the application; the preview setting is read
  // once per host, so each case sets it before the first drop.
  struct Case {
    const char* value;  // null: unset
    std::size_t moves;
  };
  // A missing value and "0" both leave the preview off; only "1" makes the drop report to the
  // workpiece library.
  for (const Case& c : {Case{nullptr, 0u}, Case{"0", 0u}, Case{"1", 1u}}) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    // Each case gets its own driver and host. Locals are destroyed in reverse order, so the sample
    // goes first, then the host scope and the driver last.
    host::ScriptedDriver driver;
    host::ScopedHost scope(driver);
    if (c.value)
      host::env_set_overlay("ZQII_CAM_CUT_VOLUME_PREVIEW", c.value);
    else
      host::env_unset_overlay("ZQII_CAM_CUT_VOLUME_PREVIEW");
    host::testing::SampleSession sample_2;
    UI_SETUP_s& record = sample_2.record();
    ZQS::UI_ONT_app* app_2 = ZQS::UI_ONT_appFactory::create(&sample_2.setup());
    UI_ONT_s* ont_2 = app_2->Ask_UI_ONT();
    record.ont = ont_2;
    UI_ONT_reset_setup(ont_2, &sample_2.setup());
    // This handle is not the fixture's, so the Paste entry has to be registered again; the drop
    // reaches the paste command through it.
    UI_ONT_callback_fn paste = &UI_SETUP__edit_paste;
    UI_ONT_app_types_cb_t index = UI_ONT_CB_PASTE;
    void* data = &record;
    UI_ONT_register_callback(ont_2, &paste, &index, &data, 1);
    const auto& o = sample_2.objects();
    host::tl::Gestures g(app_2->AskTreeList(0));
    g.click(app_2->AskRowOfObject(0, o.floor_finish));
    g.ctrlClick(app_2->AskRowOfObject(0, o.drilling));
    EXPECT_EQ(g.drag(app_2->AskRowOfObject(0, o.floor_finish), app_2->AskRowOfObject(0, o.cavity_mill)),
              host::tl::DragResult::Dropped);
    // Both operations land behind CAVITY_MILL in their old order, so DRILLING is still the last
    // member.
    EXPECT_EQ(CAM_ask_members(o.program).back(), o.drilling);
    // Two operations are dropped but one move is expected: it names the first of them,
    // FLOOR_FINISH, and the target CAVITY_MILL.
    EXPECT_EQ(host::cam::ipw_moves().size(), c.moves);
    if (c.moves) {
      EXPECT_EQ(host::cam::ipw_moves()[0].operation, o.floor_finish);
      EXPECT_EQ(host::cam::ipw_moves()[0].target, o.cavity_mill);
    }
    // The record lets go of the handle before the application it was obtained from is deleted, so
    // it does not keep a pointer to something gone.
    record.ont = nullptr;
    OM_delete_object(app_2);
  }
}

TEST_F(ClipboardTest, ARowDropMovesTheSelectionAndAFailedOneSelectsTheDraggedRowAgain) {
  const auto& o = objects();
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  select(0, {o.drilling});
  EXPECT_EQ(gestures().drag(row(0, o.drilling), row(0, program_2)), host::tl::DragResult::Dropped);
  EXPECT_EQ(member_names(program_2), std::vector<std::string>{"DRILLING"});
  EXPECT_EQ(selected_names(0), std::vector<std::string>{"DRILLING"}) << "the moved object is selected";
  // A drop the user declines moves nothing: the dragged row is selected again.
  setup().set_order_rule([](const PARAM*, const PARAM*) { return true; });
  ui.answer("Cancel");
  select(0, {o.cavity_mill});
  const std::vector<std::string> marks = mark_names();
  // The rule now objects to every position and the question is answered with Cancel, so the move
  // is undone. Members, selection and marks must all be as they were before the drag.
  gestures().drag(row(0, o.cavity_mill), row(0, program_2));
  EXPECT_EQ(member_names(program_2), std::vector<std::string>{"DRILLING"});
  EXPECT_EQ(selected_names(0), std::vector<std::string>{"CAVITY_MILL"});
  EXPECT_EQ(mark_names(), marks);
}

// ---- the journalled moves -------------------------------------------------------------

TEST_F(ClipboardTest, TheJournalledMovesGoThroughTheirInterfaces) {
  const auto& o = objects();
  PARAM* program_2 = add_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  const tag_t tags[] = {o.cavity_mill->GetTag()};
  UI_SETUP_journal_zid_artup_paste(setup().tag(), 0, 1, tags, program_2->GetTag(), CAM_PLACE_INSIDE);
  EXPECT_EQ(member_names(program_2), std::vector<std::string>{"CAVITY_MILL"});
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // journal line begins with the given text.
  EXPECT_EQ(host::journal().back().rfind("CAM.CAMSetup.Move(", 0), 0u);
  // The inspection variant is called while the inspection application is still off: the function
  // chosen decides the interface written to the journal. It reports success as 0 and moves
  // CAVITY_MILL back behind DRILLING.
  EXPECT_EQ(UI_SETUP_journal_inspection_setup_paste(setup().tag(), 0, 1, tags, o.drilling->GetTag(), CAM_PLACE_AFTER),
            0);
  EXPECT_EQ(member_names(o.program).back(), "CAVITY_MILL");
  EXPECT_EQ(host::journal().back().rfind("CAM.InspectionSetup.Move(", 0), 0u);
  // A refusal of the setup is raised and changes nothing.
  EXPECT_THROW(UI_SETUP_journal_zid_artup_paste(setup().tag(), 0, 1, tags, o.mill_rough->GetTag(), CAM_PLACE_INSIDE),
               host::Error);
  EXPECT_EQ(member_names(o.program).back(), "CAVITY_MILL");
  // In the inspection application the commands use its interface.
  host::cam::set_inspection_application(true);
  cut(0, {o.drilling});
  EXPECT_EQ(host::journal().back().rfind("CAM.InspectionSetup.Cut(", 0), 0u);
  paste_at(0, o.floor_finish, 78);
  EXPECT_EQ(host::journal().back().rfind("CAM.InspectionSetup.Move(", 0), 0u);
  EXPECT_EQ(member_names(o.program), (std::vector<std::string>{"DRILLING", "FLOOR_FINISH", "CAVITY_MILL"}));
}

}  // namespace clipboard_tests
