// The CLSF editor's line commands on a work file: DELETE, MOVE, COPY,
// REPLACE TEXT (ed47, ed48) and RESEQUENCE, checked on the file's records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/toolkit/listing.hpp"
#include "legacy/ui_clsf_edit.hpp"
#include "platform/counted_text.hpp"
#include "work_file_fixture.hpp"

namespace {

using Lines = std::vector<std::string>;
using Numbered = std::vector<std::pair<double, std::string>>;

// Adds to the work file fixture the arguments that a command gets from its menu: the records and
// numbers of START, END and TO, and the current line number the command hands back.
class ClsfEdit : public clsf_test::WorkFileTest {
 protected:
  void TearDown() override {
    // The capacity is set in the host and not in this fixture, so a limit set by one test has to
    // be given back here or it would reach the next.
    host::set_work_area_capacity(0);
    clsf_test::WorkFileTest::TearDown();
  }
  // A work file of lines with the numbers given.
  void makeNumbered(const Numbered& lines) {
    // Begins with an empty file and enters each line under a number of its own, for cases where
    // the steps of ten that make() gives are no use.
    make({});
    int status = 0;
    ed11(&unit, &descriptor, &status);
    for (const auto& [number, text] : lines) {
      const int length = static_cast<int>(text.size());
      // The text goes with its length, so ed28 does not depend on a terminating zero.
      ed28(&unit, &descriptor, position, text.data(), &length, &number, &status);
      ASSERT_EQ(status, ED_OK) << text;
    }
    ed12(&unit, &descriptor, &status);
    ed03(&unit, &descriptor, &status);
  }
  // The records of START, END and TO, and their exact numbers, as the command
  // menu hands them to a command.
  void select(double start, double end, double to = 0.0) {
    // TO may be left out by commands that have none. It is then looked up as 0, a number that no
    // line in these tests has, and so the status is not checked.
    const double wanted[3] = {start, end, to};
    for (int i = 0; i < 3; ++i) {
      int status = 0;
      ed31(&unit, &wanted[i], &found[i], &values[i], &status);
    }
  }
  void moveCopy(int command) { clsf_edit_move_copy(&descriptor, position, &command, found, values, &current, &saved); }
  int insertionFlag() const {
    // Reads one bit at LEGACY_INSERTION_BIT. The value starts at -1, so a call that wrote nothing
    // could not pass for a cleared flag.
    int first = LEGACY_INSERTION_BIT, width = 1, value = -1;
    mbtex(&first, &width, &value);
    return value;
  }

  // found and values run in parallel: index 0 is START, 1 is END and 2 is TO. A deleted or rebuilt
  // range needs a new select().
  ED_handle found[3] = {};
  double values[3] = {};
  double current = 0.0, saved = 0.0;
};

const Lines kSixLines = {"A", "B", "C", "D", "E", "F"};  // numbered 10 .. 60

TEST_F(ClsfEdit, MoveAndCopyNumberTheirCopiesAfterToAndMoveDeletesTheSource) {
  const struct {
    const char* what;
    int command;
    double start, end, to;
    Numbered expected;
    double current;
  } cases[] = {
      {"copy after a later line", CLSF_EDIT_COPY, 20, 30, 50,
       {{10, "A"}, {20, "B"}, {30, "C"}, {40, "D"}, {50, "E"}, {51, "B"}, {52, "C"}, {60, "F"}}, 52},
      {"copy before the range", CLSF_EDIT_COPY, 40, 50, 10,
       {{10, "A"}, {11, "D"}, {12, "E"}, {20, "B"}, {30, "C"}, {40, "D"}, {50, "E"}, {60, "F"}}, 12},
      {"copy after END itself", CLSF_EDIT_COPY, 20, 30, 30,
       {{10, "A"}, {20, "B"}, {30, "C"}, {31, "B"}, {32, "C"}, {40, "D"}, {50, "E"}, {60, "F"}}, 32},
      {"move forward", CLSF_EDIT_MOVE, 20, 30, 50,
       {{10, "A"}, {40, "D"}, {50, "E"}, {51, "B"}, {52, "C"}, {60, "F"}}, 52},
      {"move backward", CLSF_EDIT_MOVE, 40, 50, 10,
       {{10, "A"}, {11, "D"}, {12, "E"}, {20, "B"}, {30, "C"}, {60, "F"}}, 12},
      {"move one line to the end", CLSF_EDIT_MOVE, 10, 10, 60,
       {{20, "B"}, {30, "C"}, {40, "D"}, {50, "E"}, {60, "F"}, {61, "A"}}, 61},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh file for each case, since the case before has changed its lines.
    make(kSixLines);
    select(c.start, c.end, c.to);
    moveCopy(c.command);
    EXPECT_EQ(numbered(), c.expected);
    EXPECT_EQ(current, c.current);
    // Only a move is held to setting saved; after a copy the variable may still carry the value of
    // an earlier case.
    if (c.command == CLSF_EDIT_MOVE) {
      EXPECT_EQ(saved, c.current);
    }
    EXPECT_EQ(insertionFlag(), 0) << "the insertion flag is given back";
  }
}

// Where TO + 1, TO + 2 are taken, the work area numbers the copies in the
// gap, in order, and the records after them keep theirs.
TEST_F(ClsfEdit, CopiesThatDoNotFitAreNumberedByTheWorkArea) {
  makeNumbered({{10, "A"}, {11, "B"}, {12, "C"}, {20, "D"}});
  select(11, 20, 10);
  moveCopy(CLSF_EDIT_COPY);
  const Numbered got = numbered();
  // The indexes up to got[6] below rely on this count: four lines and three copies.
  ASSERT_EQ(got.size(), 7u);
  Lines order;
  for (const auto& [n, t] : got) order.push_back(t);
  EXPECT_EQ(order, (Lines{"A", "B", "C", "D", "B", "C", "D"}));
  // With the numbers rising, checking the first copy against 10 and the last against 11 also
  // places the one in the middle.
  EXPECT_TRUE(numbersRise());
  EXPECT_EQ(got[0].first, 10.0);
  EXPECT_GT(got[1].first, 10.0);
  EXPECT_LT(got[3].first, 11.0) << "the three copies sit between line 10 and line 11";
  EXPECT_EQ(got[4].first, 11.0);
  EXPECT_EQ(got[6].first, 20.0);
}

// The first copy still goes in and the second does not, so the command has to take the first out
// again. For a move the source must also survive, as it may go only once all copies are in.
TEST_F(ClsfEdit, ACopyTheWorkAreaCannotHoldLeavesTheFileAsItWas) {
  make(kSixLines);
  // Six lines and two copies would make eight.
  host::set_work_area_capacity(7);  // room for one copy of the two
  const Numbered before = numbered();
  for (int command : {CLSF_EDIT_COPY, CLSF_EDIT_MOVE}) {
    SCOPED_TRACE(command);
    select(20, 30, 50);
    moveCopy(command);
    EXPECT_EQ(numbered(), before);
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().lines, Lines{"FILE FULL"});
    // The flag must be given back on the failing way out too.
    EXPECT_EQ(insertionFlag(), 0);
  }
  EXPECT_EQ(ui.messages().size(), 2u);
}

TEST_F(ClsfEdit, DeleteRemovesStartThroughEnd) {
  make(kSixLines);
  select(20, 40);
  clsf_edit_delete_lines(&descriptor, position, found, &current);
  EXPECT_EQ(texts(), (Lines{"A", "E", "F"}));
  // The first deletion took the selected records away, so the range is looked up again. Line E
  // still answers to 50, because deleting does not renumber.
  select(50, 50);  // END = START: one line
  clsf_edit_delete_lines(&descriptor, position, found, &current);
  EXPECT_EQ(texts(), (Lines{"A", "F"}));
}

// Works on a plain character buffer, so it needs no work file. The limit is on the result: ABAB
// with B replaced by XYZ needs 2 + 2 * 3 = 8 characters and is refused as a whole at size 7, while
// XY gives 6 and just fills size 6. An empty old text matches nothing.
TEST(ClsfEditReplace, Ed48ReplacesEveryOccurrenceOrRefusesWhatDoesNotFit) {
  const struct {
    std::string text, from, to;
    int size;
    std::string expected;
    int count, status;
  } cases[] = {
      {"GOTO/1,GOTO", "GOTO", "GODLTA", 64, "GODLTA/1,GODLTA", 2, ED_OK},
      {"AAA", "A", "AA", 64, "AAAAAA", 3, ED_OK},  // never inside what was put in
      {"AAAA", "AA", "", 64, "", 2, ED_OK},
      {"ABC", "X", "Y", 64, "ABC", 0, ED_OK},
      {"ABC", "", "Y", 64, "ABC", 0, ED_OK},
      {"ABAB", "B", "XYZ", 7, "ABAB", 0, ED_BAD_TEXT},  // 8 characters in 7
      {"ABAB", "B", "XY", 6, "AXYAXY", 2, ED_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " " + c.from + " -> " + c.to);
    std::string buffer = c.text;
    // The buffer really has the size that ed48 is told it may use. The # filling shows up in the
    // comparison if the returned length is too long.
    buffer.resize(static_cast<std::size_t>(c.size), '#');
    int length = static_cast<int>(c.text.size());
    const int from = static_cast<int>(c.from.size()), to = static_cast<int>(c.to.size());
    // Start values that no case expects, so ed48 must set both even when it finds nothing.
    int count = -1, status = 99;
    ed48(buffer.data(), &length, &c.size, c.from.data(), &from, c.to.data(), &to, &count, &status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(length)), c.expected);
  }
}

TEST_F(ClsfEdit, ReplaceTextChangesTheRangeKeepsNumbersAndListsWhatChanged) {
  make({"GOTO/1,2,3", "$$ GOTO HERE", "FEDRAT/10", "GOTO/4,5,6", "GOTO/7,8,9"});
  select(20, 40);
  host::clear_listing();
  // The answers are queued before the command runs: the first goes to the old text prompt, the
  // second to the new text prompt.
  ui.text("GOTO").text("GODLTA");
  const int kind = ED_KIND_CLSF, flags = 0;
  clsf_edit_replace_text(&descriptor, position, &kind, found, values, &flags, &current);
  EXPECT_EQ(numbered(), (Numbered{{10, "GOTO/1,2,3"},
                                  {20, "$$ GODLTA HERE"},
                                  {30, "FEDRAT/10"},
                                  {40, "GODLTA/4,5,6"},
                                  {50, "GOTO/7,8,9"}}));
  const Lines listed = host::listing_lines();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_NE(listed[0].find("$$ GODLTA HERE"), std::string::npos);
  EXPECT_NE(listed[1].find("GODLTA/4,5,6"), std::string::npos);
  EXPECT_TRUE(ui.messages().empty());
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[0].title, "ENTER OLD TEXT");
  EXPECT_EQ(ui.dialogs()[1].title, "ENTER NEW TEXT");
  EXPECT_EQ(host::legacy_listings_open(), 0);
}

// A cancel or an empty old text ends the command at once. Back on the second prompt drops the
// first answer, so GOTO stays and FEDRAT becomes RAPID; old, new, old, new makes the 4 dialogs.
TEST_F(ClsfEdit, ReplaceTextPromptsEndWithoutChangeOrAskAgain) {
  const Lines lines = {"GOTO/1,2,3", "FEDRAT/10"};
  const int kind = ED_KIND_CLSF, flags = 0;
  const struct {
    const char* what;
    std::function<void(host::ScriptedDriver&)> script;
    Lines expected;
    int dialogs;
  } cases[] = {
      {"cancel on the old text", [](auto& s) { s.cancel(); }, lines, 1},
      {"an empty old text", [](auto& s) { s.ok(); }, lines, 1},
      {"cancel on the new text", [](auto& s) { s.text("GOTO").cancel(); }, lines, 2},
      {"back on the new text asks the old again",
       [](auto& s) { s.text("GOTO").back().text("FEDRAT").text("RAPID"); }, Lines{"GOTO/1,2,3", "RAPID/10"}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    make(lines);
    // The driver keeps the dialogs of all cases, so each case counts only those added since this
    // point.
    const std::size_t shown = ui.dialogs().size();
    c.script(ui);
    select(10, 20);
    clsf_edit_replace_text(&descriptor, position, &kind, found, values, &flags, &current);
    EXPECT_EQ(texts(), c.expected);
    EXPECT_EQ(static_cast<int>(ui.dialogs().size() - shown), c.dialogs);
  }
}

TEST_F(ClsfEdit, ReplaceTextReportsTextNotFoundAndLinesThatWouldNotFit) {
  // 3 + (ED_TEXT_CHARS - 4) + 1 characters fill a line exactly. Its only X is the last one, and
  // LONGER in its place would need five more.
  const std::string long_line = "$$ " + std::string(ED_TEXT_CHARS - 4, 'Z') + "X";
  make({"GOTO/1,2,3", long_line});
  const int kind = ED_KIND_CLSF, flags = 0;
  select(10, 20);
  ui.text("NOWHERE").text("ANY");
  clsf_edit_replace_text(&descriptor, position, &kind, found, values, &flags, &current);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines, Lines{"TEXT NOT FOUND"});

  ui.text("X").text("LONGER");
  // The first replacement changed nothing, so the selection made above still holds.
  clsf_edit_replace_text(&descriptor, position, &kind, found, values, &flags, &current);
  EXPECT_EQ(texts(), (Lines{"GOTO/1,2,3", long_line})) << "the line that cannot grow stays as it was";
  // The messages add up over the test: one from before, then the line that is too long, then the
  // text not found, which also appears when the only match could not be changed.
  ASSERT_EQ(ui.messages().size(), 3u);
  EXPECT_EQ(ui.messages()[1].lines, (Lines{"LINE 20 TOO LONG", "NOT CHANGED"}));
  EXPECT_EQ(ui.messages()[2].lines, Lines{"TEXT NOT FOUND"});

  // Non-interactive: ed47 reports by its status alone.
  acom().non_interactive = 1;
  const C_MSG_PTR from = platform::counted("NOWHERE"), to = platform::counted("ANY");
  int status = 0;
  // ed47 takes the start as a record and the end as a line number, hence found[0] beside
  // values[1].
  ed47(&unit, &descriptor, position, &found[0], &values[1], &from, &to, &kind, &status);
  // This switch sits in a shared block, so it is put back before anything else uses the prompts.
  acom().non_interactive = 0;
  EXPECT_EQ(status, 2);
  EXPECT_EQ(ui.messages().size(), 3u);
}

TEST_F(ClsfEdit, ResequenceRefusesZeroAndRenumbersFromTheNewStart) {
  make(kSixLines);
  // Start and increment: offered as defaults in the dialog, and overwritten only by values that
  // were accepted.
  double pair[2] = {10.0, 10.0};
  // The first OK carries increment 0 and is refused; the second answers the repeated dialog with
  // 100 and 5.
  ui.set("INCREMENT", 0.0).ok().set("START", 100.0).set("INCREMENT", 5.0).ok();
  clsf_edit_resequence(&descriptor, position, pair, values, &current);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines, (Lines{"START OR INCREMENT", "OUT OF RANGE"}));
  ASSERT_EQ(ui.dialogs().size(), 2u);  // the prompt, and again after the message
  EXPECT_EQ(ui.dialogs()[0].title, "RESEQUENCE");
  // Looks up a field as it stood when the first dialog came up, before the scripted answers went
  // in, and so shows the defaults.
  const auto shown = [this](const std::string& label) {
    for (const auto& e : ui.dialogs()[0].at_show)
      if (e.label == label) return e.value;
    return std::string("(no field)");
  };
  EXPECT_EQ(shown("START"), "10");
  EXPECT_EQ(shown("INCREMENT"), "10");
  // Six lines from 100 in steps of 5 end at 100 + 5 * 5 = 125.
  EXPECT_EQ(numbered(), (Numbered{{100, "A"}, {105, "B"}, {110, "C"}, {115, "D"}, {120, "E"}, {125, "F"}}));
  EXPECT_EQ(pair[0], 100.0);
  EXPECT_EQ(pair[1], 5.0);
  // The increment is also kept in the second place of position, and current moves to the first
  // line's new number.
  EXPECT_EQ(position[1], 5.0);
  EXPECT_EQ(values[0], 100.0);
  EXPECT_EQ(current, 100.0);

  // Cancel changes nothing, whatever was typed.
  ui.set("START", 1.0).cancel();
  clsf_edit_resequence(&descriptor, position, pair, values, &current);
  EXPECT_EQ(numbered().front(), (std::pair<double, std::string>{100, "A"}));
  EXPECT_EQ(pair[0], 100.0);
}

}  // namespace
