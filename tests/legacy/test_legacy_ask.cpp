// The plane entry and the increment and repeat entry of the legacy menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/geom/plane.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host_test.hpp"
#include "legacy/ui_legacy_ask.hpp"
#include "platform/counted_text.hpp"

namespace {

// Drives the legacy plane entry and the increment and repeat entry with scripted answers and
// checks what they write through their pointer arguments. A test queues its answers on ui, calls
// the entry, which uses them up, and then compares outputs, answer code and recorded dialogs. The
// plane tests share acom, filled with known words and overwritten in mid-call by a scripted step;
// the increment tests share preset arrays. The base TearDown also fails a test that leaves a help
// context on the stack.
class LegacyAsk : public host::testing::HostTest {
 protected:
  void TearDown() override { EXPECT_TRUE(host::help_stack().empty()) << "a menu left its help context pushed"; }
};

// --- Plane entry.

class LegacyAskPlane : public LegacyAsk {
 protected:
  // Each word gets a value other than the 99 of scribble, so one that is not put back shows in
  // expectAcomWordsBack. The three functions must name the same words.
  LegacyAskPlane() {
    acom_s& a = acom();
    a.edit_kind = 3;
    a.calling_command = 7;
    a.record_range[1] = 40;
    a.chaining_option = 2;
    a.wcs_origin[2] = 5.0;
    a.wcs_matrix[8] = 1.0;
  }
  // The plane constructor: while it waits for the plane the words of acom
  // change (as a constructor may change them), then the user gives the
  // plane or cancels.
  void answerPlane(bool ok) {
    // Queued ahead of the plane or the cancel, so the words are already overwritten when either
    // ending is reached.
    ui.run("the constructor uses acom", scribble);
    // The vector given has length 4; the OK test expects (0, 1, 0), so the entry has to normalise
    // it.
    if (ok)
      ui.point(1, 2, 3).vector(0, 4, 0);
    else
      ui.cancel();
  }
  static void scribble() {
    acom_s& a = acom();
    a.edit_kind = 99;
    a.calling_command = 99;
    a.record_range[1] = 99;
    a.chaining_option = 99;
    a.wcs_origin[2] = 99.0;
    a.wcs_matrix[8] = 99.0;
  }
  void expectAcomWordsBack() {
    const acom_s& a = acom();
    EXPECT_EQ(a.edit_kind, 3);
    EXPECT_EQ(a.calling_command, 7);
    EXPECT_EQ(a.record_range[1], 40);
    EXPECT_EQ(a.chaining_option, 2);
    EXPECT_EQ(a.wcs_origin[2], 5.0);
    EXPECT_EQ(a.wcs_matrix[8], 1.0);
  }

  const C_MSG_PTR title = platform::counted("Engage Plane");
  // Sentinels that no scripted answer gives: a cancelled or failed call that still writes an
  // output is noticed.
  double point[3] = {-1, -1, -1};
  double normal[3] = {-2, -2, -2};
  int answer = 0;
};

TEST_F(LegacyAskPlane, OkGivesAPointOfThePlaneAndItsNormalAndRestoresTheWords) {
  answerPlane(true);
  legacy_ask_plane(&title, point, normal, &answer);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(std::vector<double>(point, point + 3), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(std::vector<double>(normal, normal + 3), (std::vector<double>{0, 1, 0})) << "the unit normal";
  ASSERT_FALSE(ui.picks().empty());
  EXPECT_EQ(ui.picks()[0].cue, "Engage Plane") << "the title is the constructor's cue";
  expectAcomWordsBack();
}

TEST_F(LegacyAskPlane, CancelLeavesTheOutputsAndRestoresTheWords) {
  answerPlane(false);
  legacy_ask_plane(&title, point, normal, &answer);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(point[0], -1.0);
  EXPECT_EQ(normal[2], -2.0);
  expectAcomWordsBack();
}

TEST_F(LegacyAskPlane, AnErrorInTheConstructorStillRestoresTheWords) {
  // scribble runs before the throw, so the words have to be restored during unwinding too, and the
  // exception still has to reach the caller.
  ui.run("the constructor fails", [] {
    scribble();
    throw std::runtime_error("the plane constructor failed");
  });
  EXPECT_ANY_THROW(legacy_ask_plane(&title, point, normal, &answer));
  expectAcomWordsBack();
  EXPECT_EQ(point[0], -1.0);
}

// --- Increment and repeat entry.

class LegacyAskIncrements : public LegacyAsk {
 protected:
  // Takes the real-number fields of the latest dialog in the order shown. At least one dialog must
  // have been recorded.
  std::vector<std::string> shownLabels() {
    std::vector<std::string> labels;
    for (const auto& e : ui.dialogs().back().at_show)
      if (e.kind == MT_KIND_REAL) labels.push_back(e.label);
    return labels;
  }

  const C_MSG_PTR title = platform::counted("Step Values");
  double increments[LEGACY_INCREMENT_PAIRS] = {0.5, 1.5, 2.5, 9, 9, 9, 9};
  int repeats[LEGACY_INCREMENT_PAIRS] = {4, 6, 9, 9, 9, 9, 9};
  int status = 0;
};

TEST_F(LegacyAskIncrements, FieldsAlternateAndOkWritesBackTruncatedRepeats) {
  const int n_inc = 3, n_rep = 2;
  // "#3" picks the third field of that label, which is the fifth field of the dialog. 7.9 has to
  // come back as 7, where rounding would give 8.
  ui.set("Increment#3", "3.25").set("Repeat#2", "7.9").ok();
  legacy_ask_increments(&title, &n_inc, increments, &n_rep, repeats, &status);
  EXPECT_EQ(shownLabels(), (std::vector<std::string>{"Increment", "Repeat", "Increment", "Repeat", "Increment"}));
  const auto* second_increment = ui.dialogs().back().shown("Increment", 2);
  ASSERT_NE(second_increment, nullptr);
  EXPECT_EQ(std::stod(second_increment->value), 1.5) << "increment 2 shows in the third field";
  EXPECT_EQ(status, 1);
  EXPECT_EQ(increments[2], 3.25);
  EXPECT_EQ(increments[0], 0.5);
  EXPECT_EQ(repeats[1], 7) << "truncated";
  EXPECT_EQ(repeats[0], 4);
  EXPECT_EQ(increments[3], 9.0) << "beyond the count: untouched";
  EXPECT_EQ(repeats[2], 9);
}

TEST_F(LegacyAskIncrements, BackAndCancelChangeNothing) {
  const struct {
    const char* close;
    int status;
  } cases[] = {{"back", 2}, {"cancel", 3}};
  const int n_inc = 2, n_rep = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.close);
    // The values are typed before the dialog closes, so unchanged arrays show that both endings
    // drop them.
    ui.set("Increment", "8").set("Repeat#2", "8").script(c.close);
    legacy_ask_increments(&title, &n_inc, increments, &n_rep, repeats, &status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(increments[0], 0.5);
    EXPECT_EQ(repeats[1], 6);
  }
}

TEST_F(LegacyAskIncrements, ARepeatBeyondTheIntRangeIsRefusedAndAskedAgain) {
  const int n_inc = 1, n_rep = 1;
  // 3000000000 is above 2147483647, the largest 32-bit int, so this OK is refused. The second
  // script answers the repeated dialog, and its -5 shows that a negative repeat is taken.
  ui.set("Repeat", "3000000000").ok();
  ui.set("Repeat", "-5").ok();
  legacy_ask_increments(&title, &n_inc, increments, &n_rep, repeats, &status);
  ASSERT_EQ(ui.dialogs().size(), 2u) << "the entry is shown again";
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"Repeat out of range"}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(repeats[0], -5);
}

TEST_F(LegacyAskIncrements, CountsBeyondSevenShowSevenPairs) {
  // 12 is cut to seven and -3 counts as none, which leaves seven increment fields and no repeat
  // field.
  const int n_inc = 12, n_rep = -3;
  ui.ok();
  legacy_ask_increments(&title, &n_inc, increments, &n_rep, repeats, &status);
  EXPECT_EQ(shownLabels().size(), 7u);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(repeats[0], 4) << "no repeat field shown: none written";
}

}  // namespace
