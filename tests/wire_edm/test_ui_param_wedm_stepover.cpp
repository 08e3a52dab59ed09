// Stepover Parameters (4055) through the scripted toolkit: the values it
// opens with, the checks of the distance and the percentage, the type menu
// (its sensitivity, cut type 2), the Variable Stepover and Absolute Stock
// sub-dialogs (rows, scrolling, checks with the focus on the refused row,
// the table written on OK only, the former type back otherwise, more than
// 30 passes) and the expansion and folding of absolute stocks.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "host/cam/param_writes.hpp"
#include "host/toolkit/dialog.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_param_wedm_cut_path.hpp"

namespace wedm_stepover_tests {

using wedm_test::WedmTest;

// Length of the stepover table: arrays handed to the ask, set and fold functions must have room
// for this many rows. The tests below expect 29, one fewer than the 30 passes allowed, because a
// stepover lies between two passes.
constexpr int kRows = WEOP_kStepoverRows;

// Fixture with a wire diameter of 0.25 and three passes, one rough and two finish, so two
// stepovers or stocks are in play unless a test changes the pass counts. Answers are queued on ui
// before a dialog is run; afterwards the tests read the recorded dialogs, the messages and the
// attributes of op.
class WedmStepover : public WedmTest {
 protected:
  WedmStepover() {
    // Upper limit for a distance in these tests, and the source of the substitute 0.125, which is
    // half of it.
    op->set_real(WEOP_ATT_WIRE_DIAMETER_2, 0.25);
    WEOP__set_rough_passes(op, 1);
    WEOP__set_finish_passes(op, 2);
  }
  int run_stepover() { return run({{4055, ""}}); }
  // The vectors are taken by value so that short lists can be padded to kRows here: unused rows
  // get the step 0.125 and the count 0, the same filler that folding leaves behind.
  void set_table(std::vector<double> steps, std::vector<int> counts) {
    steps.resize(kRows, 0.125);
    counts.resize(kRows, 0);
    ui_param_wedm_set_stepover_table(op, steps.data(), counts.data());
  }
  // The ask call fills both arrays, so the counts are fetched and dropped. Two pointers in the
  // braces select the iterator-range constructor, which copies the local array before it goes out
  // of scope.
  std::vector<double> steps() {
    double s[kRows];
    int c[kRows];
    ui_param_wedm_ask_stepover_table(op, s, c);
    return {s, s + kRows};
  }
  std::vector<int> counts() {
    double s[kRows];
    int c[kRows];
    ui_param_wedm_ask_stepover_table(op, s, c);
    return {c, c + kRows};
  }
  // Finds the first recorded dialog with this title, which is needed when a sub-dialog and its
  // parent have both run. Null means none was shown; the test with more than 30 passes relies on
  // that.
  const host::DialogRecord* dialog(const std::string& title) {
    for (const auto& d : ui.dialogs())
      if (d.title == title) return &d;
    return nullptr;
  }
  // Entries of a kind among those shown.
  static int count_kind(const host::DialogRecord& d, int kind) {
    int n = 0;
    for (const auto& e : d.at_show) n += e.kind == kind ? 1 : 0;
    return n;
  }
  // Counts entries by exact label as they stood when the dialog was shown. Rows of the table
  // repeat the same labels, so the count equals the number of rows.
  static int count_label(const host::DialogRecord& d, const std::string& label) {
    int n = 0;
    for (const auto& e : d.at_show) n += e.label == label ? 1 : 0;
    return n;
  }
};

// Stored values outside the range open as a substitute: 150 or -1 percent shows 0.5, and a
// distance of 0.3 or -0.1 shows half the wire, 0.125. For the two table types the percentage field
// is shown insensitive with 0.
TEST_F(WedmStepover, OpensWithTheStoredTypeAndARepairedValue) {
  struct Case {
    int code;
    double percentage, distance;
    const char* type;
    const char* label;
    double shown;
    bool field;
  };
  const Case cases[] = {
      {4, 150.0, 0.1, "% Wire", "% Wire Diameter", 0.5, true},
      {4, -1.0, 0.1, "% Wire", "% Wire Diameter", 0.5, true},
      {4, 30.0, 0.1, "% Wire", "% Wire Diameter", 30.0, true},
      {1, 30.0, 0.3, "Distance", "Step Size", 0.125, true},  // above the wire diameter 0.25
      {1, 30.0, -0.1, "Distance", "Step Size", 0.125, true},
      {1, 30.0, 0.2, "Distance", "Step Size", 0.2, true},
      {3, 30.0, 0.2, "Variable", "% Wire Diameter", 0.0, false},
      {5, 30.0, 0.2, "Absolute Stock", "% Wire Diameter", 0.0, false},
      {9, 30.0, 0.2, "% Wire", "% Wire Diameter", 30.0, true},  // another code counts as % Wire
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Attribute 270 holds the type code, 273 the percentage and 272 the distance. Both values are
    // set in each case, so a wrong choice of field shows up as a wrong number.
    op->set_int(270, c.code);
    op->set_real(273, c.percentage);
    op->set_real(272, c.distance);
    ui.cancel();
    run_stepover();
    const host::DialogRecord& d = last();
    ASSERT_NE(d.shown("Type"), nullptr);
    EXPECT_EQ(d.shown("Type")->value, c.type);
    // Menu order differs from the stored codes: Distance is 1, Variable 3, % Wire 4 and Absolute
    // Stock 5, while their positions are 0, 1, 2 and 3.
    EXPECT_EQ(d.shown("Type")->choices, (std::vector<std::string>{"Distance", "Variable", "% Wire", "Absolute Stock"}));
    const host::EntrySnapshot* field = d.shown(c.label);
    ASSERT_NE(field, nullptr);
    EXPECT_DOUBLE_EQ(std::stod(field->value), c.shown);
    EXPECT_EQ(field->sensitive, c.field);
  }
}

// The two ranges treat zero differently: 0 percent is refused but a distance of 0 is written. The
// upper ends are inclusive, so 100 percent and 0.25 pass while 100.5 and 0.2501 are refused.
TEST_F(WedmStepover, ChecksOfPercentageAndDistance) {
  struct Case {
    int code;
    const char* typed;
    std::vector<std::string> lines;  // empty: written
  };
  const std::vector<std::string> percent = {"Invalid Stepover Value Specified!", "Enter a value between 0% and 100%."};
  const std::vector<std::string> distance = {"Invalid Stepover Value Specified!",
                                             "Enter a value between 0.0 and wire diameter."};
  const Case cases[] = {
      {4, "0", percent}, {4, "100", {}}, {4, "100.5", percent}, {4, "0.01", {}},
      {1, "0", {}},      {1, "0.25", {}}, {1, "0.2501", distance}, {1, "-0.1", distance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.typed);
    op->set_int(270, c.code);
    op->set_real(273, 50.0);
    op->set_real(272, 0.1);
    // Setting up the attributes comes first, so what is recorded after this point can only come
    // from the dialog.
    PARAM_clear_writes();
    const std::size_t before = ui.messages().size();
    // In the operation's dialog a refused value keeps it open; Cancel leaves it.
    ui.set(c.code == 4 ? "% Wire Diameter" : "Step Size", c.typed).ok();
    if (!c.lines.empty()) ui.cancel();
    EXPECT_EQ(run_in_operation_dialog({{4055, ""}}), c.lines.empty() ? MT_ANSWER_OK : MT_ANSWER_CANCEL);
    EXPECT_EQ(lines_since(before, "Error"), c.lines);
    if (!c.lines.empty()) {
      EXPECT_EQ(last().refusals, 1) << "the dialog stayed open";
      EXPECT_TRUE(PARAM_ask_writes().empty());
      continue;
    }
    // The typed value goes to the attribute of the current type, and the type code itself stays as
    // it was.
    EXPECT_DOUBLE_EQ(op->ask_real(c.code == 4 ? 273 : 272), std::stod(c.typed));
    EXPECT_EQ(op->ask_int(270), c.code);
  }
}

// A value typed under one type survives a switch to the other: after ending on % Wire, the
// operation holds 60 percent and also the distance 0.15 entered in between.
TEST_F(WedmStepover, SwitchingBetweenDistanceAndPercentageKeepsBoth) {
  op->set_int(270, 4);
  op->set_real(273, 40.0);
  op->set_real(272, 0.2);
  ui.set("% Wire Diameter", "60").set("Type", "Distance").set("Step Size", "0.15").set("Type", "% Wire").ok();
  EXPECT_EQ(run_stepover(), MT_ANSWER_OK);
  EXPECT_EQ(op->ask_int(270), 4);
  EXPECT_DOUBLE_EQ(op->ask_real(273), 60.0);
  EXPECT_DOUBLE_EQ(op->ask_real(272), 0.15);
  // Comparing the first two characters leaves the number of decimals in the displayed text open.
  EXPECT_EQ(last().closed("% Wire Diameter")->value.substr(0, 2), "60");
}

// With one rough and no finish pass there is no stepover to vary, so the whole menu is
// insensitive. With cut type 2 the menu stays usable, but positions 1 and 3, Variable and Absolute
// Stock, are greyed.
TEST_F(WedmStepover, TypeMenuNeedsTwoPassesAndCutType2OffersNeitherTable) {
  WEOP__set_finish_passes(op, 0);
  ui.cancel();
  run_stepover();
  EXPECT_FALSE(last().shown("Type")->sensitive) << "one pass";
  EXPECT_TRUE(last().shown("Type")->insensitive_choices.empty());
  WEOP__set_finish_passes(op, 2);
  op->wire_cut_type = 2;
  ui.cancel();
  run_stepover();
  EXPECT_TRUE(last().shown("Type")->sensitive);
  EXPECT_EQ(last().shown("Type")->insensitive_choices, (std::vector<int>{1, 3}));
}

// Rows number one fewer than the passes, up to 29: 4 + 10 passes give 13 rows and 40 passes give
// 29 instead of 39. Cut type 2 shows 29 rows whatever the passes. Twelve rows fit without
// scrolling, thirteen bring the scroll area.
TEST_F(WedmStepover, VariableRowsAndScrolling) {
  struct Case {
    int rough, finish, cut_type;
    int rows;
    bool scrolled;
  };
  const Case cases[] = {
      {1, 2, 0, 2, false}, {2, 0, 0, 1, false}, {13, 0, 0, 12, false}, {4, 10, 0, 13, true},
      {40, 0, 0, 29, true}, {1, 2, 2, 29, true}, {1, INT_MAX, 0, 29, true},  // no overflow at the int limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rough) + "+" + std::to_string(c.finish) + " cut " + std::to_string(c.cut_type));
    WEOP__set_rough_passes(op, c.rough);
    WEOP__set_finish_passes(op, c.finish);
    op->wire_cut_type = c.cut_type;
    std::vector<double> s(kRows);
    std::vector<int> n(kRows);
    ui_param_wedm_ask_stepover_table(op, s.data(), n.data());
    ui.expect("Variable Stepover").cancel();
    // The sub-dialog is called directly, without its parent, and reports Cancel as -3.
    EXPECT_EQ(ui_param_wedm_variable_stepover(op, s.data(), n.data()), -3);
    const host::DialogRecord& d = last();
    EXPECT_EQ(d.cue, "Specify variable stepover values and number of passes");
    EXPECT_EQ(count_label(d, "Step Size"), c.rows);
    EXPECT_EQ(count_label(d, "Number of Passes"), c.rows);
    // Separators stand between rows, so a single row has none.
    EXPECT_EQ(count_kind(d, MT_KIND_SEPARATOR), c.rows - 1);
    EXPECT_EQ(count_kind(d, MT_KIND_SCROLL_BEGIN), c.scrolled ? 1 : 0);
    EXPECT_EQ(count_kind(d, MT_KIND_SCROLL_END), c.scrolled ? 1 : 0);
  }
}

TEST_F(WedmStepover, VariableWritesTheTableOnOkOnly) {
  op->set_int(270, 4);
  set_table({0.05}, {1});
  // Type opens the sub-dialog at once, and expect names the one that must come next. The suffix #2
  // addresses the second entry with the same label; the first ok closes the sub-dialog, the second
  // its parent.
  ui.set("Type", "Variable").expect("Variable Stepover").set("Step Size", "0.1").set("Number of Passes", "2");
  ui.set("Step Size#2", "0.2").set("Number of Passes#2", "1").ok().ok();
  EXPECT_EQ(run_stepover(), MT_ANSWER_OK);
  EXPECT_EQ(op->ask_int(270), 3);
  const std::vector<double> s = steps();
  const std::vector<int> n = counts();
  EXPECT_DOUBLE_EQ(s[0], 0.1);
  EXPECT_DOUBLE_EQ(s[1], 0.2);
  EXPECT_EQ(n[0], 2);
  EXPECT_EQ(n[1], 1);
  // The whole table is stored, 29 steps in 274 and 29 counts in 275, although only two rows were
  // offered.
  EXPECT_EQ(op->ask_real_list(274).size(), 29u);
  EXPECT_EQ(op->ask_int_list(275).size(), 29u);

  // Cancel: the table stays, the former type comes back.
  op->set_int(270, 4);
  ui.set("Type", "Variable").expect("Variable Stepover").set("Step Size", "0.02").cancel().cancel();
  run_stepover();
  EXPECT_EQ(op->ask_int(270), 4);
  EXPECT_DOUBLE_EQ(steps()[0], 0.1);
}

// A sub-dialog left without OK puts back the type last shown: the stored
// code itself while that is the type the item opened with.
TEST_F(WedmStepover, ASubDialogLeftWithoutOkPutsBackTheCodeShown) {
  struct Case {
    int stored;
    const char* first;  // a type chosen before the table's; null: none
    const char* table;
    int expected;
  };
  const Case cases[] = {
      {9, nullptr, "Variable", 9},        // a code outside the four, shown as % Wire
      {0, nullptr, "Absolute Stock", 0},  // no code: shown as % Wire as well
      {4, nullptr, "Variable", 4},
      {9, "Distance", "Variable", 1},  // the type last shown is Distance now
      {1, nullptr, "Absolute Stock", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + c.table);
    op->set_int(270, c.stored);
    if (c.first) ui.set("Type", c.first);
    const std::string title = std::string(c.table) == "Variable" ? "Variable Stepover" : "Absolute Stock";
    ui.set("Type", c.table).expect(title).cancel().cancel();
    run_stepover();
    EXPECT_EQ(op->ask_int(270), c.expected);
  }
}

// A refused OK leaves the sub-dialog open with the focus on the offending field, and the following
// cancel closes it. The caller's arrays must be untouched: typing -0.01 into the first row still
// leaves s[0] at 0.1.
TEST_F(WedmStepover, VariableCheckPutsTheFocusOnTheRefusedRow) {
  struct Case {
    const char* field;
    const char* typed;
    std::vector<std::string> lines;
    int focus_row;  // 0 or 1
    bool count;     // the focus on the count field
  };
  const Case cases[] = {
      {"Number of Passes#2", "-1", {"Number of passes cannot be negative!", "Enter a value larger than 0."}, 1, true},
      {"Step Size#2", "0.3", {"Invalid Stepover Value Specified!", "Enter a value between 0.0 and wire diameter."}, 1, false},
      {"Step Size", "-0.01", {"Invalid Stepover Value Specified!", "Enter a value between 0.0 and wire diameter."}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    set_table({0.1, 0.1}, {1, 1});
    std::vector<double> s(kRows);
    std::vector<int> n(kRows);
    ui_param_wedm_ask_stepover_table(op, s.data(), n.data());
    const std::size_t before = ui.messages().size();
    ui.set(c.field, c.typed).ok().cancel();
    EXPECT_EQ(ui_param_wedm_variable_stepover(op, s.data(), n.data()), -3);
    EXPECT_EQ(lines_since(before, "Error"), c.lines);
    const host::DialogRecord& d = last();
    EXPECT_EQ(d.refusals, 1);
    ASSERT_GE(d.focus_at_close, 0);
    const std::string label = c.count ? "Number of Passes" : "Step Size";
    // The second argument of closed counts from 1, focus_row from 0.
    EXPECT_EQ(d.closed(label, c.focus_row + 1)->index, d.focus_at_close);
    EXPECT_DOUBLE_EQ(s[0], 0.1) << "a refused table is not handed back";
  }
}

// Stocks are running totals of the steps, each step used as often as its count says: steps 0.1 and
// 0.2 with counts 2 and 1 give 0.1, 0.2, 0.4. Folding goes back by taking differences and joining
// equal neighbours into one row.
TEST_F(WedmStepover, StocksExpandAndFold) {
  struct Case {
    const char* name;
    std::vector<double> steps;
    std::vector<int> counts;
    std::vector<double> stocks;
  };
  const Case cases[] = {
      {"one row of three", {0.1}, {3}, {0.1, 0.2, 0.3}},
      {"mixed steps", {0.1, 0.2}, {2, 1}, {0.1, 0.2, 0.4}},
      {"empty rows skipped", {0.05, 0.1, 0.2}, {0, 1, 2}, {0.1, 0.3, 0.5}},
      {"the last step repeats", {0.1}, {1}, {0.1, 0.2, 0.3}},
      {"no count: half the wire", {}, {}, {0.125, 0.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> s = c.steps;
    std::vector<int> n = c.counts;
    s.resize(kRows, 0.125);
    n.resize(kRows, 0);
    std::vector<double> stocks(c.stocks.size());
    ui_param_wedm_expand_stocks(s.data(), n.data(), static_cast<int>(stocks.size()), 0.25, stocks.data());
    ASSERT_EQ(stocks.size(), c.stocks.size());
    for (std::size_t k = 0; k < stocks.size(); ++k) EXPECT_NEAR(stocks[k], c.stocks[k], 1e-12) << k;
  }
  // Rows follow the differences between stocks. For 0.1, 0.1, 0.2 they are 0.1, 0.0 and 0.1, so a
  // zero step keeps its own row and separates the equal steps around it. In the last case 0.1005
  // joins the row of 0.1, which keeps its first value.
  struct Fold {
    std::vector<double> stocks;
    std::vector<double> steps;
    std::vector<int> counts;
  };
  const Fold folds[] = {
      {{0.1, 0.2, 0.3}, {0.1}, {3}},
      {{0.1, 0.2, 0.4}, {0.1, 0.2}, {2, 1}},
      {{0.1, 0.1, 0.2}, {0.1, 0.0, 0.1}, {1, 1, 1}},
      {{0.1, 0.2005}, {0.1}, {2}},  // within the length tolerance of the step
  };
  for (const Fold& f : folds) {
    // Prefilled with 9 so that a row the fold leaves unwritten would be noticed; unused rows must
    // come back as half the wire with count 0.
    std::vector<double> s(kRows, 9.0);
    std::vector<int> n(kRows, 9);
    ui_param_wedm_fold_stocks(f.stocks.data(), static_cast<int>(f.stocks.size()), 0.25, s.data(), n.data());
    for (std::size_t k = 0; k < static_cast<std::size_t>(kRows); ++k) {
      SCOPED_TRACE(k);
      const bool used = k < f.steps.size();
      EXPECT_NEAR(s[k], used ? f.steps[k] : 0.125, 1e-12);
      EXPECT_EQ(n[k], used ? f.counts[k] : 0);
    }
  }
}

// Stocks are numbered against the order of the table: two steps of 0.05 show as 0.05 for pass 2
// and 0.1 for pass 1. Raising pass 1 to 0.15 makes the differences 0.05 and 0.1, hence two rows
// with count 1.
TEST_F(WedmStepover, AbsoluteStockRowsAndFold) {
  op->set_int(270, 1);
  set_table({0.05}, {2});
  ui.set("Type", "Absolute Stock").expect("Absolute Stock").set("Pass 1 Stock", "0.15").ok().ok();
  EXPECT_EQ(run_stepover(), MT_ANSWER_OK);
  const host::DialogRecord* d = dialog("Absolute Stock");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->cue, "Specify absolute stock value for each pass");
  ASSERT_NE(d->shown("Pass 2 Stock"), nullptr);
  EXPECT_DOUBLE_EQ(std::stod(d->shown("Pass 2 Stock")->value), 0.05);
  EXPECT_DOUBLE_EQ(std::stod(d->shown("Pass 1 Stock")->value), 0.1);
  EXPECT_EQ(op->ask_int(270), 5);
  EXPECT_DOUBLE_EQ(steps()[0], 0.05);
  EXPECT_DOUBLE_EQ(steps()[1], 0.1);
  EXPECT_EQ(counts()[0], 1);
  EXPECT_EQ(counts()[1], 1);
}

// The table opens as 0.05 for pass 2 and 0.1 for pass 1. The first stock is limited by the wire
// itself; a later one must not be below its predecessor (0.04 < 0.05), nor exceed it by more than
// the wire (0.31 - 0.05 = 0.26 > 0.25).
TEST_F(WedmStepover, AbsoluteStockChecks) {
  struct Case {
    const char* field;
    const char* typed;
    const char* second;
  };
  const Case cases[] = {
      {"Pass 2 Stock", "0.3", "Enter a value between 0.0 and wire diameter."},
      {"Pass 1 Stock", "0.04", "Enter a value no smaller than previous stock value"},
      {"Pass 1 Stock", "0.31", "This stock value results in a stepover larger than wire diameter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + std::string(" ") + c.typed);
    set_table({0.05}, {2});
    std::vector<double> s(kRows);
    std::vector<int> n(kRows);
    ui_param_wedm_ask_stepover_table(op, s.data(), n.data());
    const std::size_t before = ui.messages().size();
    ui.set(c.field, c.typed).ok().cancel();
    EXPECT_EQ(ui_param_wedm_absolute_stock(op, s.data(), n.data()), -3);
    EXPECT_EQ(lines_since(before, "Error"), (std::vector<std::string>{"Invalid Stock Value Specified!", c.second}));
    EXPECT_EQ(last().closed(c.field)->index, last().focus_at_close);
  }
}

TEST_F(WedmStepover, MoreThan30PassesGiveTheErrorAndTheFormerType) {
  op->set_int(270, 4);
  WEOP__set_rough_passes(op, 29);  // 31 passes
  set_table({0.05}, {2});
  PARAM_clear_writes();
  // A single cancel is enough, because the error replaces the sub-dialog and only the parent is
  // left to close.
  ui.set("Type", "Absolute Stock").cancel();
  run_stepover();
  EXPECT_EQ(lines_since(0, "Error"),
            (std::vector<std::string>{"Number of passes exceeds 30, the maximum number of passes allowed."}));
  EXPECT_EQ(dialog("Absolute Stock"), nullptr);
  EXPECT_EQ(op->ask_int(270), 4);
  EXPECT_EQ(counts()[0], 2);
  EXPECT_EQ(last().shown("Type")->value, "% Wire") << "the dialog shows the former type again";
}

// Nothing is written by an OK without edits. When the input ends inside the sub-dialog, the parent
// ends with it and the answer is one Cancel, with the type put back to 4.
TEST_F(WedmStepover, UnchangedOkWritesNothingAndEndOfInputCancelsOnce) {
  op->set_int(270, 4);
  op->set_real(273, 40.0);
  op->set_real(272, 0.1);
  PARAM_clear_writes();
  ui.ok();
  EXPECT_EQ(run_stepover(), MT_ANSWER_OK);
  EXPECT_TRUE(PARAM_ask_writes().empty());
  ui.set("Type", "Variable").endOfInput();
  EXPECT_EQ(run_stepover(), MT_ANSWER_CANCEL);
  EXPECT_EQ(op->ask_int(270), 4) << "the sub-dialog ended by the end of input restores the type";
}

}  // namespace wedm_stepover_tests
