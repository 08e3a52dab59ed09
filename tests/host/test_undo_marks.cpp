// The three kinds of undo marks (the data manager's, the CAM session's and
// the "Session" interface's, journalled or not) as views of one undo log
// with one id space; deleting marks; the user's undo button; the journal pause.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/session.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "setup_dump.hpp"

namespace undo_marks_test {

// Treats the different ways to set, undo to and delete a mark as interchangeable rows of
// functions, and runs them against one sample setup. Most checks compare a text dump of the setup
// taken before an edit with one taken after the undo, so a part of the model left unrestored shows
// up as a difference. Other tests follow a single stock value through nested marks, or read the
// journal, the mark list and the error codes. Marks are stacked in the order they are set, and
// undoing to one drops the later ones but keeps the mark itself.
ZQS::JAM::Session* session_interface(bool journalled) {
  auto* found = journalled ? ZQS::JAM::ClassInitializer::GetJournalledInterface("Session")
                           : ZQS::JAM::ClassInitializer::GetUnjournalledInterface("Session");
  return dynamic_cast<ZQS::JAM::Session*>(found);
}

// One way to set, undo to and delete a mark.
struct MarkKind {
  // Both undo and remove get the id and the name, so a test can call any kind the same way. Each
  // kind uses only the one it needs.
  const char* name;
  std::function<int(const char* name)> set;
  std::function<void(int mark, const char* name)> undo;
  std::function<void(int mark, const char* name)> remove;
};

// Builds five kinds. The last sets its mark through the CAM session but finds it again by name
// alone, so it relies on the name being that of the latest such mark.
std::vector<MarkKind> mark_kinds() {
  auto via_session = [](bool journalled) {
    return MarkKind{
        journalled ? "journalled Session" : "unjournalled Session",
        [journalled](const char* name) {
          // The interface hands the new id back through a pointer, while the table expects it as a
          // return value.
          int mark = 0;
          session_interface(journalled)->SetUndoMark(ZQS::JAM::Session::kVisible, name, &mark);
          return mark;
        },
        [journalled](int mark, const char*) { session_interface(journalled)->UndoToMark(mark, nullptr); },
        [journalled](int mark, const char*) { session_interface(journalled)->DeleteUndoMark(mark, nullptr, false); }};
  };
  // The CAM session row deletes to the mark, which would take later marks along, while the others
  // delete just one. The results agree as long as the mark is the latest. The data manager's calls
  // also check their results: 1 for an undo that was done, 0 for a successful delete.
  return {
      {"CAM session", [](const char* name) { return ZID_arssion_set_mark(name); },
       [](int mark, const char*) { ZID_arssion_undo_mark(mark); },
       [](int mark, const char*) { UNDO_ZQ_delete_to_mark(mark, nullptr); }},
      {"data manager", [](const char* name) { return UNDO_ZQ_set_mark(UNDO_VISIBLE, name); },
       [](int mark, const char*) { EXPECT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1); },
       [](int mark, const char*) { EXPECT_EQ(UNDO_ZQ_delete_mark(mark, nullptr), 0); }},
      via_session(true),
      via_session(false),
      {"Session by name", [](const char* name) { return ZID_arssion_set_mark(name); },
       [](int, const char* name) { session_interface(true)->UndoToMarkByName(name); },
       [](int, const char* name) { session_interface(true)->DeleteUndoMark(0, name, false); }},
  };
}

class UndoMarks : public host::testing::HostTest {
 protected:
  // Must stay declared before the two references below, which are bound from it during
  // construction.
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();

  // A few changes of different kinds.
  void edit() {
    // Touches a parameter value, a name, a position in a view and the set of objects, so an undo
    // that misses one of these leaves a different dump.
    o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 2.5);
    o.drilling->set_name("SPOT_DRILL");
    setup.move(o.drilling, CAM_VIEW_PROGRAM, o.program, 0);
    setup.create_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  }
};

// Five setters times five undoers give 25 rounds. The setup is not rebuilt between them, so each
// round must leave it as it was and without marks.
TEST_F(UndoMarks, EveryKindOfMarkUndoesTheSameLogInEveryCombination) {
  for (const MarkKind& setter : mark_kinds()) {
    for (const MarkKind& undoer : mark_kinds()) {
      SCOPED_TRACE(std::string("set by ") + setter.name + ", undone by " + undoer.name);
      const std::string before = host::testing::dump_setup(setup);
      const int mark = setter.set("Edit CAVITY_MILL");
      ASSERT_NE(mark, UNDO_kNoMark);
      edit();
      // Guards the comparison below: if the dump did not show the edit, the undo check would pass
      // without proving anything.
      ASSERT_NE(host::testing::dump_setup(setup), before);
      // Passing the id together with the same name the mark was set with lets the by-name kind
      // find marks set by any other.
      undoer.undo(mark, "Edit CAVITY_MILL");
      EXPECT_EQ(host::testing::dump_setup(setup), before);
      EXPECT_STREQ(UNDO_ask_mark_name(mark), "Edit CAVITY_MILL") << "the mark undone to stays";
      undoer.remove(mark, "Edit CAVITY_MILL");
      EXPECT_EQ(UNDO_ask_mark_count(), 0);
    }
  }
}

// Each row is one edit, done within two nested marks. The inner mark tests the undo, and the outer
// one takes back the row's preparation so that the next row starts afresh.
TEST_F(UndoMarks, UndoLeavesTheWholeModelAsItWasAfterEveryKindOfEdit) {
  auto* cam = dynamic_cast<ZQS::JAM::SetupOperations*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.CAMSetup"));
  auto* update = dynamic_cast<ZQS::JAM::Update*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Update"));
  const tag_t s = setup.tag();
  const tag_t finish_and_drilling[] = {o.floor_finish->GetTag(), o.drilling->GetTag()};
  struct Row {
    const char* what;
    std::function<void()> edit;
    // Preparation that the tested undo must leave in place, such as the cut that fills the
    // clipboard before a row clears it. It runs before the inner mark is set. Null means the row
    // needs none.
    std::function<void()> before_the_mark = nullptr;
  };
  // The lambdas capture the locals above by reference, so the table is usable only inside this
  // test.
  const Row rows[] = {
      {"a value", [&] { o.cavity_mill->set_real(PARAM_ATT_SPINDLE_SPEED, 4200.0); }},
      {"an own value made inherited", [&] { o.cavity_mill->remove_own(PARAM_ATT_SPINDLE_SPEED); }},
      {"an inherited value made own", [&] { o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 0.25); }},
      {"a group's value its members inherit", [&] { o.mill_rough->set_real(PARAM_ATT_PART_STOCK, 2.0); }},
      {"a name", [&] { o.drilling->set_name("SPOT_DRILL"); }},
      {"a created operation",
       [&] { setup.create_operation(CAM_CLASS_MILL_OPER, "NEW_OP", o.program, o.mill_finish, nullptr, o.mill_d12); }},
      {"a created group", [&] { setup.create_group(CAM_CLASS_NCTASK, "PROGRAM_2", nullptr, 1); }},
      {"an adopted object", [&] { setup.adopt(std::make_unique<ZQS::PARAM>("SPARE", CAM_CLASS_MILL_OPER)); }},
      {"a deleted program with its operations",
       [&] {
         const tag_t doomed[] = {o.program->GetTag()};
         int list = 0;
         // Deleting takes two steps: the first call yields a list id, and DoUpdate then works on
         // that list. No mark is passed, as the test has set its own.
         update->AddObjectsToDelete(1, doomed, &list);
         update->DoUpdate(UNDO_kNoMark, list);
       }},
      {"a deleted tool", [&] { setup.remove(o.mill_d12); }},
      {"a move to another tool", [&] { setup.move(o.floor_finish, CAM_VIEW_MACHINE, o.drill_d6, 0); }},
      {"a move to another method", [&] { setup.move(o.floor_finish, CAM_VIEW_METHOD, o.mill_rough); }},
      {"a new order", [&] { cam->Move(s, CAM_VIEW_PROGRAM, 2, finish_and_drilling, o.cavity_mill->GetTag(), 0); }},
      {"a cut", [&] { cam->Cut(s, CAM_VIEW_PROGRAM, 2, finish_and_drilling); }},
      {"a cut and its paste",
       [&] {
         // The pair counts as one edit, so a single undo has to put back both the places of the
         // objects and the clipboard.
         cam->Cut(s, CAM_VIEW_GEOMETRY, 2, finish_and_drilling);
         cam->Move(s, CAM_VIEW_GEOMETRY, 2, finish_and_drilling, o.mcs_mill->GetTag(), CAM_PLACE_INSIDE);
       }},
      {"a copy", [&] { cam->Copy(s, CAM_VIEW_PROGRAM, 2, finish_and_drilling); }},
      {"a copy and its paste",
       [&] {
         cam->Copy(s, CAM_VIEW_PROGRAM, 2, finish_and_drilling);
         cam->Paste(s, CAM_VIEW_PROGRAM, 2, finish_and_drilling, o.program->GetTag(), CAM_PLACE_INSIDE, nullptr,
                    nullptr);
       }},
      {"a cleared clipboard", [&] { setup.clear_clipboard(); },
       [&] { cam->Cut(s, CAM_VIEW_PROGRAM, 2, finish_and_drilling); }},
      {"a cut object taken out of the clipboard", [&] { setup.clipboard_remove(o.drilling); },
       [&] { cam->Cut(s, CAM_VIEW_METHOD, 2, finish_and_drilling); }},
      {"an approval", [&] { cam->Approve(s, 2, finish_and_drilling); }},
      {"a status", [&] { CAM_set_status(o.cavity_mill, CAM_STATUS_REGENERATE); }},
      {"an expanded group", [&] { NCGRP_set_expanded(o.mill_rough, true); }},
  };
  const std::vector<MarkKind> kinds = mark_kinds();
  std::size_t next_kind = 0;
  for (const Row& row : rows) {
    // The kinds take turns over the rows instead of multiplying them. With five kinds, the first
    // row uses the CAM session, and the seventh, a created group, has index 6 and so uses kind 1,
    // the data manager.
    const MarkKind& kind = kinds[next_kind++ % kinds.size()];
    SCOPED_TRACE(std::string(row.what) + " in a mark of the " + kind.name);
    const std::string sample_state = host::testing::dump_setup(setup);
    const int row_mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "row");  // each row starts from the sample
    if (row.before_the_mark) row.before_the_mark();
    const std::string before = host::testing::dump_setup(setup);
    const int mark = kind.set("Edit");
    row.edit();
    EXPECT_NE(host::testing::dump_setup(setup), before) << "the dump shows the edit";
    kind.undo(mark, "Edit");
    kind.remove(mark, "Edit");
    EXPECT_EQ(host::testing::dump_setup(setup), before);
    // Only the row's outer mark may be left, so removing the inner one must not reach further
    // back.
    EXPECT_EQ(UNDO_ask_mark_count(), 1);
    // Undoes the preparation as well. The mark stays after an undo, so it is deleted separately,
    // or the count above would grow with each row.
    UNDO_ZQ_undo_to_mark(row_mark, nullptr);
    UNDO_ZQ_delete_mark(row_mark, nullptr);
    EXPECT_EQ(host::testing::dump_setup(setup), sample_state);
  }
}

TEST_F(UndoMarks, AllKindsDrawTheirIdsFromOneSpace) {
  std::vector<int> ids;
  for (const MarkKind& kind : mark_kinds()) ids.push_back(kind.set(kind.name));
  // Each id must be greater than the one before, whichever interface gave it out. Separate
  // counters would repeat or fall back.
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_GT(ids[i], ids[i - 1]) << mark_kinds()[i].name;
  EXPECT_EQ(UNDO_ask_mark_count(), static_cast<int>(ids.size()));
  // Index 2 is the third kind, so a mark set through the Session interface is read back here
  // through the data manager.
  EXPECT_STREQ(UNDO_ask_mark_name(ids[2]), "journalled Session");
}

TEST_F(UndoMarks, OneMarkSetAsOneKindIsUndoneAndDeletedAsTheOthers) {
  // As the create dialogs and the edit road do: a Session mark undone by
  // name and deleted by the data manager; a CAM-session mark removed through
  // the Session interface.
  const std::string before = host::testing::dump_setup(setup);
  int mark = 0;
  session_interface(true)->SetUndoMark(ZQS::JAM::Session::kVisible, "Create Operation", &mark);
  edit();
  ZID_arssion_undo_mark(mark);
  EXPECT_EQ(host::testing::dump_setup(setup), before);
  // The undo kept the mark, so the delete still finds it and returns 0.
  EXPECT_EQ(UNDO_ZQ_delete_to_mark(mark, nullptr), 0);
  EXPECT_EQ(UNDO_ask_mark_count(), 0);

  const int cam = ZID_arssion_set_mark("Delete");
  edit();
  session_interface(false)->UndoToMarkByName("Delete");
  EXPECT_EQ(host::testing::dump_setup(setup), before);
  session_interface(true)->DeleteUndoMark(cam, nullptr, false);
  // A null name is how a mark that is no longer set shows itself.
  EXPECT_EQ(UNDO_ask_mark_name(cam), nullptr);
}

TEST_F(UndoMarks, NamesAreComparedIgnoringCaseAndTheLatestMarkOfTheNameIsMeant) {
  const int outer = UNDO_ZQ_set_mark(UNDO_VISIBLE, "Generate Tool Paths");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 2.5);
  const int inner = ZID_arssion_set_mark("generate tool paths");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 4.0);
  // The stock is 1.0 before the outer mark, 2.5 between the marks and 4.0 after the inner one.
  EXPECT_EQ(UNDO_ZQ_find_mark("GENERATE TOOL PATHS"), inner);
  // The spelling is exactly that of the outer mark, yet the inner one is meant: being the latest
  // counts for more than matching the case.
  session_interface(true)->UndoToMarkByName("Generate Tool Paths");
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_PART_STOCK), 2.5) << "undone to the latest mark of the name";
  session_interface(true)->DeleteUndoMark(0, "GENERATE tool PATHS", false);
  EXPECT_EQ(UNDO_ask_mark_name(inner), nullptr);
  EXPECT_EQ(UNDO_ZQ_find_mark("generate tool paths"), outer);
  // With no id given, the name decides. The inner mark is deleted, so the same name now leads to
  // the outer one and the stock goes back to 1.0.
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(UNDO_kNoMark, "Generate tool paths"), 1);
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_PART_STOCK), 1.0);
  EXPECT_EQ(UNDO_ZQ_find_mark("Generate Tool Path"), UNDO_kNoMark) << "the whole name must match";
}

TEST_F(UndoMarks, AMarkThatIsNotSetIsRefusedWithItsCodeAndChangesNothing) {
  const int mark = ZID_arssion_set_mark("Edit");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 2.5);
  const std::string before = host::testing::dump_setup(setup);
  // Taken after the setup work, so that a journal line from any refused call below shows as
  // growth.
  const std::size_t lines = host::journal().size();
  struct Row {
    const char* what;
    std::function<void()> call;
    int code;
  };
  ZQS::JAM::Session* s = session_interface(true);
  // Each row pairs a call with the code it must throw. The ids lie ten past the only mark set
  // here, so they match none.
  const Row rows[] = {
      {"undo by an unknown name", [&] { s->UndoToMarkByName("Paste"); }, UNDO_kNoSuchMark},
      {"undo by a null name", [&] { s->UndoToMarkByName(nullptr); }, UNDO_kNoSuchMark},
      {"undo by an unknown id", [&] { s->UndoToMark(mark + 10, nullptr); }, UNDO_kNoSuchMark},
      {"undo by no id and no name", [&] { s->UndoToMark(0, nullptr); }, UNDO_kNoSuchMark},
      {"delete an unknown id", [&] { s->DeleteUndoMark(mark + 10, nullptr, false); }, UNDO_kNoSuchMark},
      {"delete to an unknown name", [&] { s->DeleteUndoMark(0, "Cut", true); }, UNDO_kNoSuchMark},
      {"a visibility out of range", [&] { s->SetUndoMark(7, "Edit", nullptr); }, UNDO_kBadRequest},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    try {
      row.call();
      // Reached only if the call returns, since a refusal leaves the try block by its exception.
      ADD_FAILURE() << "not refused";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), row.code);
      EXPECT_FALSE(e.message().empty());
    }
    EXPECT_EQ(host::testing::dump_setup(setup), before);
    EXPECT_EQ(UNDO_ask_mark_count(), 1);
    EXPECT_EQ(host::journal().size(), lines) << "a refused call writes no line";
  }
  // The data manager's functions report an unknown mark by their result instead of throwing: 0
  // from an undo, the error code from a delete.
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(mark + 10, nullptr), 0);
  EXPECT_EQ(UNDO_ZQ_delete_mark(mark + 10, nullptr), UNDO_kNoSuchMark);
  EXPECT_EQ(UNDO_ZQ_delete_to_mark(UNDO_kNoMark, "Paste"), UNDO_kNoSuchMark);
}

TEST_F(UndoMarks, DeletingOneMarkKeepsTheLaterOnesAndJoinsItsChangesToTheMarkBefore) {
  const int a = UNDO_ZQ_set_mark(UNDO_VISIBLE, "A");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 2.0);
  const int b = UNDO_ZQ_set_mark(UNDO_VISIBLE, "B");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 3.0);
  const int c = UNDO_ZQ_set_mark(UNDO_VISIBLE, "C");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 4.0);
  // The stock went 1 to 2 after A, 2 to 3 after B and 3 to 4 after C. With B gone, A holds the
  // first two steps and C keeps the last.
  EXPECT_EQ(UNDO_ZQ_delete_mark(b, nullptr), 0);
  std::vector<int> ids;
  for (const auto& m : host::undo_marks()) ids.push_back(m.id);
  // The list runs from the oldest mark to the latest.
  EXPECT_EQ(ids, (std::vector<int>{a, c}));
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(c, nullptr), 1);
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_PART_STOCK), 3.0) << "C still undoes its own changes";
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(a, nullptr), 1);
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_PART_STOCK), 1.0) << "B's changes went to A";
}

TEST_F(UndoMarks, DeletingTheFirstMarkLeavesItsChangesOutOfReach) {
  const int a = UNDO_ZQ_set_mark(UNDO_VISIBLE, "A");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 2.0);
  const int b = UNDO_ZQ_set_mark(UNDO_VISIBLE, "B");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 3.0);
  // No earlier mark can take over the step from 1 to 2, so it is forgotten and the value 2 becomes
  // the lowest that an undo can reach.
  EXPECT_EQ(UNDO_ZQ_delete_mark(a, nullptr), 0);
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(b, nullptr), 1);
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_PART_STOCK), 2.0);
  // A result of 0 means that the mark is not set, and the value is left alone.
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(a, nullptr), 0);
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_PART_STOCK), 2.0);
}

TEST_F(UndoMarks, DeletingToAMarkForgetsItAndEveryLaterMarkKeepingTheChanges) {
  const int a = ZID_arssion_set_mark("Move");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 2.0);
  const int b = ZID_arssion_set_mark("Paste");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 3.0);
  ZID_arssion_set_mark("Edit");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 4.0);
  // Drops "Paste" and "Edit" together. Their steps, 2 to 3 and 3 to 4, join "Move", which is why
  // undoing to it later goes from 4 straight back to 1.
  EXPECT_EQ(UNDO_ZQ_delete_to_mark(UNDO_kNoMark, "PASTE"), 0);
  ASSERT_EQ(host::undo_marks().size(), 1u);
  EXPECT_EQ(host::undo_marks().front().id, a);
  EXPECT_EQ(UNDO_ask_mark_name(b), nullptr);
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_PART_STOCK), 4.0) << "the changes stay";
  ZID_arssion_undo_mark(a);
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_PART_STOCK), 1.0) << "the earlier mark undoes them all";

  // The Session interface's delete with `later` does the same.
  ZID_arssion_set_mark("X");
  ZID_arssion_set_mark("Y");
  session_interface(true)->DeleteUndoMark(0, "x", true);
  // "Move" is still set below X and Y, so three marks become one.
  EXPECT_EQ(UNDO_ask_mark_count(), 1);
}

TEST_F(UndoMarks, DeletingAllMarksKeepsEveryChangeAndRecordsNoMore) {
  const std::string before = host::testing::dump_setup(setup);
  ZID_arssion_set_mark("A");
  edit();
  ZID_arssion_set_mark("B");
  const std::string edited = host::testing::dump_setup(setup);
  EXPECT_EQ(UNDO_ZQ_delete_all_marks(), 0);
  EXPECT_EQ(UNDO_ask_mark_count(), 0);
  EXPECT_EQ(host::testing::dump_setup(setup), edited);
  o.floor_finish->set_name("FINISH");  // not recorded: there is no mark
  const int later = ZID_arssion_set_mark("C");
  // The renaming came before this mark and nothing came after it, so the undo has nothing to take
  // back.
  ZID_arssion_undo_mark(later);
  EXPECT_EQ(o.floor_finish->name(), "FINISH");
  EXPECT_NE(host::testing::dump_setup(setup), before);
}

TEST_F(UndoMarks, TheSessionInterfaceWritesJournalLinesOnlyWhenJournalled) {
  int mark = 0;
  session_interface(false)->SetUndoMark(ZQS::JAM::Session::kVisible, "Quiet", nullptr);
  session_interface(true)->SetUndoMark(ZQS::JAM::Session::kVisible, "Edit DRILLING", &mark);
  session_interface(true)->UndoToMark(mark, nullptr);
  // Drops the "Edit DRILLING" mark but keeps "Quiet", so the next two calls can still find it by
  // name.
  session_interface(true)->UndoToMarkByName("quiet");
  session_interface(false)->UndoToMarkByName("Quiet");
  session_interface(true)->DeleteUndoMark(0, "Quiet", false);
  // The four lines are those of the journalled calls. The visible mark is written as 0, a null
  // name as an empty string, and a name in the spelling the caller used. The id returned by
  // SetUndoMark is not part of its line.
  EXPECT_EQ(host::journal(),
            (std::vector<std::string>{"Session.SetUndoMark(0, \"Edit DRILLING\")",
                                      "Session.UndoToMark(" + std::to_string(mark) + ", \"\")",
                                      "Session.UndoToMarkByName(\"quiet\")",
                                      "Session.DeleteUndoMark(0, \"Quiet\", false)"}));
}

TEST_F(UndoMarks, MarksKeepTheirVisibility) {
  int hidden = 0;
  session_interface(true)->SetUndoMark(ZQS::JAM::Session::kInvisible, "Calculate Swept Volume", &hidden);
  const int shown = ZID_arssion_set_mark("Paste");
  // A null name is accepted and reads back as an empty string, unlike the null that an unset mark
  // gives.
  const int quiet = UNDO_ZQ_set_mark(UNDO_INVISIBLE, nullptr);
  EXPECT_EQ(UNDO_ask_mark_visibility(hidden), UNDO_INVISIBLE);
  EXPECT_EQ(UNDO_ask_mark_visibility(shown), UNDO_VISIBLE);
  EXPECT_EQ(UNDO_ask_mark_visibility(quiet), UNDO_INVISIBLE);
  EXPECT_STREQ(UNDO_ask_mark_name(quiet), "");
  // No mark has this id, as the latest one set is the highest. The answer is -1 instead of a
  // visibility.
  EXPECT_EQ(UNDO_ask_mark_visibility(quiet + 1), -1);
}

// Global, because the callback is passed as a plain function pointer and cannot capture. It is
// reset at the start of the test.
int g_post_undo_calls = 0;

TEST_F(UndoMarks, TheUndoButtonUndoesToTheLatestVisibleMarkUnlessLocked) {
  g_post_undo_calls = 0;
  CALLBACK_handle_t registration = CALLBACK_add_function(
      ZQUI_UNDO_ask_post_user_undo_reason(), [](int, const void*, void*) { ++g_post_undo_calls; }, nullptr);
  EXPECT_FALSE(UNDO_user_undo()) << "no mark";
  const int paste = ZID_arssion_set_mark("Paste");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 2.0);
  // The button has to pass over this mark. Stopping here would leave the stock at 2.0 instead of
  // 1.0.
  UNDO_ZQ_set_mark(UNDO_INVISIBLE, "inner");
  o.cavity_mill->set_real(PARAM_ATT_PART_STOCK, 3.0);
  ASSERT_TRUE(lock_undo_button());
  // While locked, the button undoes nothing and returns false, so the stock stays at 3.0.
  EXPECT_FALSE(UNDO_user_undo());
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_PART_STOCK), 3.0);
  unlock_undo_button();
  EXPECT_TRUE(UNDO_user_undo());
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_PART_STOCK), 1.0);
  // Unlike an undo to a mark, the button also removes the mark it went back to, so a further press
  // would reach an earlier step.
  EXPECT_EQ(UNDO_ask_mark_name(paste), nullptr) << "the step undone is gone";
  EXPECT_EQ(UNDO_ask_mark_count(), 0);
  // Of the three presses, the one without a mark and the one while locked must not raise the
  // callback.
  EXPECT_EQ(g_post_undo_calls, 1);
  // Ends the registration with the test, so that the counter does not go on being called.
  CALLBACK_remove_function(registration);
}

TEST_F(UndoMarks, TheJournalPauserNestsAndEndsWithItsScope) {
  auto* setup_marks = session_interface(true);
  {
    // The pauses add up: 1 from this object, 2 after AddPause, 1 again after RemovePause, and 0
    // once the scope ends. Each AddPause needs its own RemovePause, or recording stays off.
    ZQS::JAM::JournalPauser pause;
    EXPECT_TRUE(JAM_is_recording_paused());
    ZQS::JAM::JournalPauser::AddPause();
    setup_marks->SetUndoMark(ZQS::JAM::Session::kVisible, "paused", nullptr);
    ZQS::JAM::JournalPauser::RemovePause();
    EXPECT_TRUE(JAM_is_recording_paused()) << "the scope's pause is still there";
  }
  EXPECT_FALSE(JAM_is_recording_paused());
  setup_marks->SetUndoMark(ZQS::JAM::Session::kVisible, "recorded", nullptr);
  // The same journalled interface was used for both marks, so the pause alone kept the first one
  // out.
  EXPECT_EQ(host::journal(), std::vector<std::string>{"Session.SetUndoMark(0, \"recorded\")"});
}

}  // namespace undo_marks_test
