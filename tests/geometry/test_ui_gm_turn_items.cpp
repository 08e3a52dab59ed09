// The turning stock and offset items, the variable table, the cut feed
// rate, tool and wire position and "Ignore Member" of the boundary-list
// dialog's member run, through the scripted toolkit: what the dialog
// showed and what reached the members.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_turn_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/events.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/ude_set_builder.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/geom/part.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/selection.hpp"
#include "host/toolkit/treelist.hpp"
#include "host_test.hpp"
#include "rectangle_list_fixture.hpp"
#include "sample_dialogs.hpp"
#include "sample_setup.hpp"
#include "sample_templates.hpp"

namespace gm_turn_item_tests {

using host::testing::item_ids;

// ---- record and dialog forms ----------------------------------------------------------------------------

TEST(GmTurnForms, MethodsAndModesOfBothSidesBothWays) {
  // One row pairs a stored method with the menu index the dialog shows for it. The pairing depends
  // on the side: stored method 2 shows as index 1 on side 0 but as index 2 on side 1.
  struct Case {
    int side, record_method, form_method;
  };
  // Record to dialog, then the form changed from another record back to the record's method.
  for (const Case& c : {Case{1, 2, 2}, Case{1, 3, 1}, Case{1, 1, 0}, Case{1, 0, 0}, Case{0, 2, 1}, Case{0, 1, 0},
                        Case{0, 3, 0}}) {
    // A failure inside the loop reports the case as one number, for example 103 for side 1 and
    // record method 3.
    SCOPED_TRACE(c.side * 100 + c.record_method);
    GM_APP_ofs_s record{};
    record.method = c.record_method;
    UI_GM_turn_item_s form{};
    UI_GM_turn_ofs_to_dialog(nullptr, c.side, &record, &form);
    EXPECT_EQ(form.method, c.form_method);
  }
  // The opposite direction needs a record that shows some other method first, because
  // UI_GM_turn_ofs_from_dialog writes only what differs from the way the record already shows.
  for (const Case& c : {Case{1, 3, 1}, Case{1, 2, 2}, Case{1, 1, 0}, Case{0, 2, 1}, Case{0, 1, 0}}) {
    SCOPED_TRACE(c.side * 100 + c.form_method);
    GM_APP_ofs_s record{};
    record.method = 99;  // shows as General: a form of General is no change, so start elsewhere
    UI_GM_turn_item_s form{};
    UI_GM_turn_ofs_to_dialog(nullptr, c.side, &record, &form);
    form.method = c.form_method;
    // Index 0 is what method 99 shows, so choosing it would count as no change. Starting from
    // method 3 on side 1 or method 2 on side 0, both shown as index 1, makes 0 a real choice, and
    // the record then has to end up with method 1.
    if (c.form_method == 0) record.method = c.side ? 3 : 2;  // shown as another method
    // The form is read again because the record's method may just have been replaced. With
    // everything else as the record shows it, the method is the one field that differs.
    UI_GM_turn_item_s shown{};
    UI_GM_turn_ofs_to_dialog(nullptr, c.side, &record, &shown);
    shown.method = c.form_method;
    UI_GM_turn_ofs_from_dialog(nullptr, c.side, &shown, &record);
    EXPECT_EQ(record.method, c.record_method);
  }
  struct ModeCase {
    int record, form;
  };
  // Stored modes 2 to 5 show one lower, as 1 to 4. Mode 1 shows as 0, and so do the values the
  // menu has no entry for, here 0 and 9.
  for (const ModeCase& c : {ModeCase{2, 1}, ModeCase{3, 2}, ModeCase{4, 3}, ModeCase{5, 4}, ModeCase{1, 0},
                            ModeCase{0, 0}, ModeCase{9, 0}}) {
    GM_APP_ofs_s record{};
    record.mode = c.record;
    UI_GM_turn_item_s form{};
    UI_GM_turn_ofs_to_dialog(nullptr, 0, &record, &form);
    EXPECT_EQ(form.mode, c.form) << c.record;
    // Modes 0 and 9 share index 0 with mode 1, so the index alone cannot bring them back; the
    // return trip is checked for 1 to 5 only.
    if (c.record < 1 || c.record > 5) continue;
    GM_APP_ofs_s back{};
    // The target must show a different index than the form, or the write would be skipped as
    // unchanged. Mode 1 therefore starts from 5, shown as 4, and the others start from 1, shown as
    // 0.
    back.mode = c.record == 1 ? 5 : 1;  // shown as another mode
    UI_GM_turn_ofs_from_dialog(nullptr, 0, &form, &back);
    EXPECT_EQ(back.mode, c.record) << c.record;
  }
}

TEST(GmTurnForms, ValuesDiameterAndAnUnchangedFormKeepingTheRecord) {
  // Vector and Distance keeps its value in the vector distance; a diameter shows twice the value.
  GM_APP_ofs_s vector{};
  // Mode 3 is Vector and Distance. Its 4.0 shows as 4.0 although the diameter flag is set: the
  // doubling applies to the plain distance, which stays 0.0 here.
  vector.mode = 3;
  vector.value = 4.0;
  vector.diameter = 1;
  UI_GM_turn_item_s form{};
  UI_GM_turn_ofs_to_dialog(nullptr, 0, &vector, &form);
  EXPECT_EQ(form.vector_distance, 4.0);
  EXPECT_EQ(form.distance, 0.0);
  GM_APP_ofs_s constant{};
  constant.mode = 1;
  constant.value = 1.5;
  constant.diameter = 1;
  constant.first_distance = 0.1, constant.second_distance = 0.2, constant.conical_start = 0.3, constant.conical_end = 0.4;
  // The form of the vector record is reused on purpose: the load has to fill it for the new
  // record. The stored 1.5 with the diameter flag shows as 3.0.
  UI_GM_turn_ofs_to_dialog(nullptr, 0, &constant, &form);
  EXPECT_EQ(form.distance, 3.0);
  EXPECT_EQ(form.entry_mode, 1);
  EXPECT_EQ(form.axial, 0.1);
  EXPECT_EQ(form.end, 0.4);

  // 2.0 entered as a diameter is stored as 1.0 with the flag.
  GM_APP_ofs_s record{};
  UI_GM_turn_item_s entered{};
  // Loading the empty record first gives a form that matches it, so the three fields set next are
  // the only differences the write-back sees.
  UI_GM_turn_ofs_to_dialog(nullptr, 0, &record, &entered);
  entered.apply = 1;
  entered.entry_mode = 1;
  entered.distance = 2.0;
  UI_GM_turn_ofs_from_dialog(nullptr, 0, &entered, &record);
  EXPECT_EQ(record.on, 1);
  EXPECT_EQ(record.value, 1.0);
  EXPECT_EQ(record.diameter, 1);

  // A form left as the record shows it gives the record back, also values it
  // has no entry for (method and mode 0, a diameter flag of 7).
  GM_APP_ofs_s odd{};
  odd.diameter = 7;
  odd.value = 0.5;
  // The write-back works on the record in place, so a copy is needed to compare against. The
  // comparison covers the whole record, not just the fields set above.
  const GM_APP_ofs_s before = odd;
  UI_GM_turn_item_s shown{};
  UI_GM_turn_ofs_to_dialog(nullptr, 1, &odd, &shown);
  UI_GM_turn_ofs_from_dialog(nullptr, 1, &shown, &odd);
  EXPECT_TRUE(odd == before);
}

// ---- the member run ---------------------------------------------------------------------------------------

class GmTurnItems : public geometry_test::TurningRectangleFixture {
 protected:
  // A variable stock record with entries at these fractions (distances 1, 2, 3, ...).
  static GM_APP_ofs_s variable_stock(std::initializer_list<double> fractions, int position_mode = 0) {
    // Mode 5 is Variable. Positions are stored as fractions of the member's length whichever
    // position mode is passed. There is no check against the size of the entry table, so the list
    // of fractions has to fit in it.
    GM_APP_ofs_s record{};
    record.on = 1;
    record.method = 1;
    record.mode = 5;
    record.variable.position_mode = position_mode;
    int k = 0;
    for (double f : fractions) {
      record.variable.entries[k].position = f;
      record.variable.entries[k].distance = k + 1.0;
      ++k;
    }
    record.variable.count = k;
    return record;
  }
  // The rows of the variable list shown now: each row's cells, and which row is selected.
  struct ListShown {
    std::vector<std::vector<std::string>> rows;
    // Stays -1 when no row is selected; if several were, the last one in list order would be kept.
    int selected = -1;
    std::string position_title;
  };
  // Copies the list as text so that it can be checked after the dialog has closed. It has to be
  // called from a scripted run step, while the list is still on screen.
  static ListShown list_shown() {
    ListShown out;
    TL_tree_list* tree = host::tl::active_tree_list();
    // Without an active list the result is empty, so a test that expects rows fails on the row
    // count instead of following a null list.
    if (!tree) return out;
    int k = 0;
    for (TL_item_s* row = TL_ask_first_item(tree); row; row = TL_ask_next_item(tree, row), ++k) {
      std::vector<std::string> cells;
      for (int c = 0; c < TL_ask_column_count(tree); ++c) cells.push_back(TL_ask_cell_text(tree, row, c));
      out.rows.push_back(cells);
      if (TL_ask_item_state(tree, row, TL_STATE_SELECTED)) out.selected = k;
    }
    out.position_title = TL_ask_column_title(tree, 0);
    return out;
  }
  // Reads from the last dialog in the list of open ones, so a dialog must be open: this and the
  // two helpers below belong inside a run step, not after edit() has returned.
  static double shown_real(const std::string& selector) {
    MT_dialog_s* dialog = host::open_dialogs().back();
    return mtAskItemReal(dialog, host::resolve_selector(*dialog, selector));
  }
  static bool sensitive(const std::string& selector) {
    MT_dialog_s* dialog = host::open_dialogs().back();
    return dialog->widget(host::resolve_selector(*dialog, selector)).sensitive;
  }
  static bool visible(const std::string& selector) {
    MT_dialog_s* dialog = host::open_dialogs().back();
    return dialog->widget(host::resolve_selector(*dialog, selector)).visible;
  }
  // Joins the lines of every message with this title, in the order they were shown. Messages add
  // up over several edit() calls in one test, so a second run's count includes those of the first.
  std::vector<std::string> lines_titled(const std::string& title) const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages())
      if (m.title == title) out.insert(out.end(), m.lines.begin(), m.lines.end());
    return out;
  }
  // A member without a stock record fails the test here but does not stop it; the caller still
  // gets a record to compare.
  GM_APP_ofs_s stored_stock(int k) {
    GM_APP_ofs_s record{};
    EXPECT_TRUE(GM_APP_ask_stock_data_on_item(member(k), &record));
    return record;
  }

};

TEST_F(GmTurnItems, VariableRowsShowLengthsAndSumsAndAreStoredBackAsFractions) {
  // The member is 100 mm long, so the fractions 0, 0.25 and 1 lie at 0, 25 and 100 mm.
  const GM_APP_ofs_s record = variable_stock({0.0, 0.25, 1.0});
  GM_APP_set_stock_data_to_item(boundary->members, member(0), &record);
  ListShown shown;
  // The ui calls only queue steps; they are played when edit() runs the dialog. The variables
  // captured by reference must therefore live until edit() returns.
  ui.press("Edit").run("loaded", [&] { shown = list_shown(); });
  // The first row is selected after loading, so Modify changes that row's distance from 1.0 to
  // 2.5. The first OK closes the member dialog, the second the boundary list.
  ui.set("Distance#3", 2.5).press("Modify").ok().ok();
  EXPECT_EQ(edit({31}), UI_GM_ANSWER_OK);
  ASSERT_EQ(shown.rows.size(), 3u);
  // The first column is the length from the row before and the second the running sum: 25 follows
  // 0, and 75 follows 25 to reach 100. The list was captured before Modify, so row 0 still shows
  // 1.0000.
  const std::vector<std::vector<std::string>> expected = {
      {" 0.0000", " 0.0000", " 0.0000", " 1.0000", "-", ""},
      {"25.0000", "25.0000", "25.0000", " 2.0000", "-", ""},
      {"75.0000", "100.0000", "100.0000", " 3.0000", "-", ""},
  };
  EXPECT_EQ(shown.rows, expected);
  EXPECT_EQ(shown.selected, 0);
  EXPECT_EQ(shown.position_title, "Position (mm)");
  const GM_APP_ofs_s stored = stored_stock(0);
  ASSERT_EQ(stored.variable.count, 3);
  EXPECT_EQ(stored.variable.position_mode, 0);
  // Going back, the lengths 0, 25 and 75 are summed to 0, 25 and 100 and divided by 100, which
  // gives the original fractions again.
  EXPECT_DOUBLE_EQ(stored.variable.entries[0].position, 0.0);
  EXPECT_DOUBLE_EQ(stored.variable.entries[1].position, 0.25);
  EXPECT_DOUBLE_EQ(stored.variable.entries[2].position, 1.0);
  EXPECT_EQ(stored.variable.entries[0].distance, 2.5) << "the row modified";
  EXPECT_EQ(stored.variable.entries[2].distance, 3.0);
}

TEST_F(GmTurnItems, PercentageModeReadsTheShownNumbersAsPercentages) {
  const GM_APP_ofs_s record = variable_stock({0.0, 0.25, 1.0});
  GM_APP_set_stock_data_to_item(boundary->members, member(0), &record);
  ListShown shown;
  // Switching the mode converts nothing: the third row's 75, a length until now, is taken as 75 %.
  // Percentages are not summed either, so that row is stored as 0.75 where it had been 1.0, while
  // the second row's 25 still gives 0.25.
  ui.press("Edit").set("Position Mode", "Percentage").run("switched", [&] { shown = list_shown(); }).ok().ok();
  EXPECT_EQ(edit({31}), UI_GM_ANSWER_OK);
  ASSERT_EQ(shown.rows.size(), 3u);
  EXPECT_EQ(shown.rows[2][0], "75.0000");
  EXPECT_EQ(shown.rows[2][1], "75.0000") << "the sum length of 75 % of 100";
  EXPECT_EQ(shown.rows[2][2], "75.0000");
  EXPECT_EQ(shown.position_title, "Position (%)");
  const GM_APP_ofs_s stored = stored_stock(0);
  EXPECT_EQ(stored.variable.position_mode, 1);
  EXPECT_DOUBLE_EQ(stored.variable.entries[1].position, 0.25);
  EXPECT_DOUBLE_EQ(stored.variable.entries[2].position, 0.75);
}

TEST_F(GmTurnItems, StoredCountsOutsideTheTableLoadAtMostOneHundredRows) {
  struct Case {
    int count;
    std::size_t rows;
  };
  // A count above the limit is cut to 100 rows, and a zero or negative one still gives a single
  // row, so the list has a row 0 in every case.
  for (const Case& c : {Case{150, 100}, Case{100, 100}, Case{-5, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.count);
    GM_APP_ofs_s record = variable_stock({});
    // Every entry of the table gets a position, whatever the count under test claims to be in use.
    for (int k = 0; k < GM_APP_kVariableEntries; ++k) record.variable.entries[k].position = k / 100.0;
    record.variable.count = c.count;
    GM_APP_set_stock_data_to_item(boundary->members, member(0), &record);
    ListShown shown;
    // Cancel leaves the member dialog without storing, so the odd count is only loaded; the test
    // looks at nothing but the rows.
    ui.press("Edit").run("loaded", [&] { shown = list_shown(); }).cancel().ok();
    edit({31});
    EXPECT_EQ(shown.rows.size(), c.rows);
  }
}

TEST_F(GmTurnItems, TheHundredAndFirstRowIsRefusedWithTheWarning) {
  GM_APP_ofs_s record = variable_stock({});
  for (int k = 0; k < 99; ++k) record.variable.entries[k].position = k / 100.0;
  // Starting one short of the limit lets the first Add succeed as row 100, so the second Add is
  // the one that meets the limit. The single warning expected below shows that the first Add
  // passed silently.
  record.variable.count = 99;
  GM_APP_set_stock_data_to_item(boundary->members, member(0), &record);
  ListShown after_100, after_101;
  ui.press("Edit").press("Add").run("100", [&] { after_100 = list_shown(); });
  ui.press("Add").run("101", [&] { after_101 = list_shown(); }).cancel().ok();
  edit({31});
  EXPECT_EQ(after_100.rows.size(), 100u);
  EXPECT_EQ(after_101.rows.size(), 100u);
  EXPECT_EQ(lines_titled("Warning"), (std::vector<std::string>{"Maximum number of variable stocks exceeded."}));
}

TEST_F(GmTurnItems, AZeroFeedIsNeitherAddedNorStoredAndTheFirstRowStays) {
  const GM_APP_ofs_s record = variable_stock({0.0, 0.5});
  GM_APP_set_stock_data_to_item(boundary->members, member(0), &record);
  ListShown after_zero_feed, after_delete_first, after_delete_second;
  // Both flags start at the opposite of what is expected, so a run step that is never reached
  // fails the test instead of passing unnoticed. The other tests with captured flags do the same.
  bool first_feed_sensitive = true, second_feed_sensitive = false;
  ui.press("Edit").run("first row", [&] { first_feed_sensitive = sensitive("Feed Rate"); });
  ui.script("click @1");
  ui.run("second row", [&] { second_feed_sensitive = sensitive("Feed Rate"); });
  // A feed that is switched on with value 0 blocks both buttons: Add leaves two rows and Modify
  // leaves the feed cell at \"-\".
  ui.set("Feed Rate", "on").set("kind:2#10", 0.0).press("Add").press("Modify");
  ui.run("zero feed", [&] { after_zero_feed = list_shown(); });
  // Turning the feed off again takes back the pending edit, so clicking row 0 raises no question
  // about discarded values; the script has no answer ready for one.
  ui.set("Feed Rate", "off").script("click @0");
  ui.press("Delete").run("first", [&] { after_delete_first = list_shown(); });
  ui.script("click @1");
  // With the second row gone the selection falls back to row 0, and OK stores a table of one
  // entry.
  ui.press("Delete").run("second", [&] { after_delete_second = list_shown(); }).ok().ok();
  EXPECT_EQ(edit({31}), UI_GM_ANSWER_OK);
  EXPECT_FALSE(first_feed_sensitive) << "row 0 has no feed of its own";
  EXPECT_TRUE(second_feed_sensitive);
  ASSERT_EQ(after_zero_feed.rows.size(), 2u) << "nothing added";
  EXPECT_EQ(after_zero_feed.rows[1][4], "-") << "nothing modified";
  EXPECT_EQ(after_delete_first.rows.size(), 2u) << "row 0 cannot be deleted";
  ASSERT_EQ(after_delete_second.rows.size(), 1u);
  EXPECT_EQ(after_delete_second.selected, 0);
  EXPECT_EQ(stored_stock(0).variable.count, 1);
}

TEST_F(GmTurnItems, AddInsertsAfterTheSelectedRowWithItsFeed) {
  const GM_APP_ofs_s record = variable_stock({0.0, 1.0});
  GM_APP_set_stock_data_to_item(boundary->members, member(0), &record);
  ListShown shown;
  ui.press("Edit").script("click @1");
  // These edits are left in the form without Add or Modify, which is what makes the next click ask
  // whether to discard them.
  ui.set("kind:2#8", 10.0).set("Distance#3", 7.0).set("Feed Rate", "on").set("kind:8#5", "MMPR").set("kind:2#10", 0.2);
  ui.script("click @0");
  ui.answer("&Yes");  // the edits of row 1 are dropped: row 0 is shown
  // The distance is entered anew because row 0's own values replaced the dropped ones. Add then
  // places the row at index 1, and the old second row moves to index 2.
  ui.set("Distance#3", 7.0).press("Add").run("added", [&] { shown = list_shown(); }).ok().ok();
  EXPECT_EQ(edit({31}), UI_GM_ANSWER_OK);
  ASSERT_EQ(shown.rows.size(), 3u);
  EXPECT_EQ(shown.selected, 1) << "the new row follows the selected one";
  EXPECT_EQ(shown.rows[1][3], " 7.0000");
  EXPECT_EQ(lines_titled("Modified Dialog Values").size(), 1u);
}

TEST_F(GmTurnItems, NoKeepsTheRowBeingLeftAndItsEdits) {
  const GM_APP_ofs_s record = variable_stock({0.0, 0.5});
  GM_APP_set_stock_data_to_item(boundary->members, member(0), &record);
  ListShown after_no, after_yes;
  double distance_after_no = 0.0, distance_after_yes = 0.0;
  // Row 0 is edited but not stored, so the click on the second row is held back until the question
  // is answered.
  ui.press("Edit").set("Distance#3", 9.0).script("click @1");
  ui.answer("&No").run("kept", [&] {
    after_no = list_shown();
    distance_after_no = shown_real("Distance#3");
  });
  // After No the edit is still pending, so the same click asks again; that is why two messages are
  // expected at the end.
  ui.script("click @1");
  ui.answer("&Yes").run("left", [&] {
    after_yes = list_shown();
    distance_after_yes = shown_real("Distance#3");
  });
  ui.cancel().ok();
  edit({31});
  EXPECT_EQ(after_no.selected, 0);
  EXPECT_EQ(distance_after_no, 9.0);
  EXPECT_EQ(after_yes.selected, 1);
  EXPECT_EQ(distance_after_yes, 2.0) << "row 1's own distance";
  const auto lines = lines_titled("Modified Dialog Values");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "The dialog values have been modified.\n\nDo you want to proceed and discard your changes?\n\nPress 'No' "
            "to preserve your last entered values that you can then store by pressing 'Add' or 'Modify'.\nPress "
            "'Yes' to continue and discard changes.");
}

TEST_F(GmTurnItems, EachModeShowsItsFieldsAndLegacyShowsTheConstantOnes) {
  struct Shown {
    bool distance, axial, vector, start, list, feed, mode_sensitive;
  };
  // Builds the run step that fills one Shown. The pointer is captured by value because the
  // parameter is gone once look returns; the struct it points to has to outlive edit().
  auto look = [](Shown* out) {
    return [out] {
      *out = {visible("Distance"), visible("Axial Distance"), visible("Vector"), visible("Start Distance"),
              visible("Position Mode"), visible("Feed Rate"), sensitive("Stock Mode")};
    };
  };
  Shown conical{}, variable{}, legacy{}, vector{};
  // The steps go through the modes in one open dialog, so each look also checks that the fields of
  // the mode before were hidden again, such as the start distance after Conical.
  ui.press("Edit").set("Apply Member Stock", "on").set("Stock Mode", "Conical").run("conical", look(&conical));
  ui.set("Stock Mode", "Vector and Distance").run("vector", look(&vector));
  ui.set("Stock Mode", "Variable").run("variable", look(&variable));
  // Legacy is chosen while the mode is still Variable. The method wins: the list goes, the
  // constant distance appears and the mode menu is greyed.
  ui.set("Stock Method", "Legacy").run("legacy", look(&legacy)).cancel().ok();
  edit({31});
  EXPECT_TRUE(conical.start);
  EXPECT_FALSE(conical.distance);
  EXPECT_FALSE(conical.list);
  EXPECT_TRUE(vector.vector);
  EXPECT_FALSE(vector.start);
  EXPECT_TRUE(variable.list);
  EXPECT_TRUE(variable.feed) << "the stock side has row feeds";
  EXPECT_TRUE(legacy.distance);
  EXPECT_FALSE(legacy.list);
  EXPECT_FALSE(legacy.mode_sensitive);
}

TEST_F(GmTurnItems, ToleranceAndConstantOfferTheOffsetCornerTypes) {
  bool type_tolerance = false, type_conical = true, type_general = true, row_feed = true;
  ui.press("Edit").set("Apply Member Offset", "on").set("Offset Method", "Tolerance");
  // Both corner type menus have to be usable, so the two answers are combined; the later steps
  // look at one menu each.
  ui.run("tolerance", [&] { type_tolerance = sensitive("Type") && sensitive("Type#2"); });
  ui.set("Offset Mode", "Conical").run("conical", [&] { type_conical = sensitive("Type"); });
  ui.set("Offset Mode", "Variable").run("variable", [&] { row_feed = visible("Feed Rate"); });
  // The mode goes back to Constant first, so that General alone is the reason the type is greyed;
  // Conical would grey it by itself.
  ui.set("Offset Mode", "Constant").set("Offset Method", "General");
  ui.run("general", [&] { type_general = sensitive("Type#2"); }).cancel().ok();
  edit({30, 52, 53}, 1);
  EXPECT_TRUE(type_tolerance);
  EXPECT_FALSE(type_conical);
  EXPECT_FALSE(type_general);
  EXPECT_FALSE(row_feed) << "the offset record has no row feeds";
}

TEST_F(GmTurnItems, TwoAsADiameterIsStoredAsOneAndReopensAsTwo) {
  // The entry mode is set before the distance, so 2.0 is typed as a diameter. It is stored as 2.0
  // / 2 = 1.0 with the flag, and doubled again when the dialog reopens.
  ui.press("Edit").set("Apply Member Stock", "on").set("kind:8#3", "Diameter").set("Distance", 2.0).ok().ok();
  EXPECT_EQ(edit({31}), UI_GM_ANSWER_OK);
  const GM_APP_ofs_s stored = stored_stock(0);
  EXPECT_EQ(stored.value, 1.0);
  EXPECT_EQ(stored.diameter, 1);
  EXPECT_EQ(stored.mode, 1);
  EXPECT_EQ(stored.method, 1);
  double distance = 0.0;
  std::string entry_mode;
  ui.press("Edit").run("reopened", [&] {
    distance = shown_real("Distance");
    MT_dialog_s* dialog = host::open_dialogs().back();
    const int menu = host::resolve_selector(*dialog, "kind:8#3");
    // The menu's value is an index into its options; at() throws if the index does not fit, so a
    // wrong value cannot pass as some other text.
    entry_mode = dialog->entry(menu).options.at(static_cast<std::size_t>(mtAskItemInt(dialog, menu)));
  });
  ui.cancel().ok();
  edit({31});
  EXPECT_EQ(distance, 2.0);
  EXPECT_EQ(entry_mode, "Diameter");
}

TEST_F(GmTurnItems, AnUnchangedMemberRunWritesNothing) {
  const GM_APP_ofs_s record = variable_stock({0.0, 0.3, 1.0});
  GM_APP_set_stock_data_to_item(boundary->members, member(1), &record);
  // The walk goes from member 0 to 1, 2 and back to 1, so members with and without a record are
  // both entered and left. Leaving one must not create data on it.
  ui.press("Edit").press("Next").press("Next").press("Previous").ok().ok();
  EXPECT_EQ(edit({18, 21, 31, 32}), UI_GM_ANSWER_OK);
  for (int k : {0, 2, 3}) EXPECT_FALSE(GM_APP_has_any_item_data(member(k))) << k;
  // The comparison is exact. 0.3 has no exact binary form, so turning it into a length and back
  // could alter the last digits; an untouched table has to skip that conversion.
  EXPECT_TRUE(stored_stock(1) == record) << "the stored table as it was, not recomputed";
}

TEST_F(GmTurnItems, TheVectorButtonTakesADirectionAndCancelKeepsTheVector) {
  double angle_after = 0.0;
  ui.press("Edit").set("Apply Member Stock", "on").set("Stock Mode", "Vector and Distance");
  // The scripted vector answers the constructor the button opens; pointing along negative X, it
  // shows as 180 degrees.
  ui.press("kind:10#1").vector(-1, 0, 0).run("shown again", [&] { angle_after = shown_real("kind:2#3"); });
  // The cancel here answers the second constructor, not the member dialog. The two OKs that follow
  // close the member dialog and the list, so the first vector is stored.
  ui.press("kind:10#1").cancel().ok().ok();
  EXPECT_EQ(edit({31}), UI_GM_ANSWER_OK);
  EXPECT_DOUBLE_EQ(angle_after, 180.0);
  const GM_APP_ofs_s stored = stored_stock(0);
  EXPECT_NE(stored.direction, 0u) << "a cancelled constructor kept the vector";
  EXPECT_EQ(stored.mode, 3);
}

TEST_F(GmTurnItems, VectorAngleAnswersAndAngles) {
  double angle = -99.0;
  // The three refusals are told apart by their answer: -1 for no object, -2 for an object that is
  // not a direction, here a line, and -3 for a direction with no part in the XY plane. The -99
  // shows that none of them writes the angle.
  EXPECT_EQ(UI_GM_vector_angle(NULL_TAG, &angle), -1);
  const double origin[3] = {0, 0, 0};
  const tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(UI_GM_vector_angle(line, &angle), -2);
  const double z[3] = {0, 0, 1};
  EXPECT_EQ(UI_GM_vector_angle(DIRR_create_doubles(NULL_TAG, origin, z, 0), &angle), -3);
  EXPECT_EQ(angle, -99.0) << "untouched unless answered 0";
  struct Case {
    double x, y, degrees;
  };
  // The angle is measured in the XY plane from positive X and runs from 0 up to 360, so (1, -1)
  // gives 315 and not -45. The Z part of 0.5 must have no influence.
  for (const Case& c : {Case{1, 0, 0}, Case{0, 1, 90}, Case{-1, 0, 180}, Case{0, -1, 270}, Case{1, -1, 315}}) {
    const double v[3] = {c.x, c.y, 0.5};
    ASSERT_EQ(UI_GM_vector_angle(DIRR_create_doubles(NULL_TAG, origin, v, 0), &angle), 0);
    EXPECT_NEAR(angle, c.degrees, 1e-9) << c.x << " " << c.y;
  }
}

// ---- feed, positions, ignoring ------------------------------------------------------------------------------

TEST_F(GmTurnItems, ACutFeedRateOnWithZeroKeepsTheDialogOpenOffIsAccepted) {
  // The refused OK leaves the dialog open, so the next steps still act on it. The 0 stays in the
  // field, but once the toggle is off it is no longer checked, and no rate is stored.
  ui.press("Edit").set("Cut Feed Rate", "on").set("kind:2#1", 0.0).ok();
  ui.set("Cut Feed Rate", "off").ok().ok();
  EXPECT_EQ(edit({18}), UI_GM_ANSWER_OK);
  EXPECT_EQ(lines_titled("Invalid Parameters"), (std::vector<std::string>{"Cut Feed Rate must be positive."}));
  double rate = 0.0;
  int unit = 0;
  EXPECT_FALSE(GM_APP_ask_cut_feedrate_on_item(boundary->members, member(0), &rate, &unit));

  // Leaving the member with it checks it too; a positive rate is stored with its unit.
  ui.press("Edit").set("Cut Feed Rate", "on").set("kind:2#1", 0.0).press("Next");
  ui.set("kind:2#1", 12.5).set("kind:8#1", "MMPR").press("Previous").cancel().ok();
  EXPECT_EQ(edit({18}), UI_GM_ANSWER_OK);
  // One message from the first run and one from the refused Next.
  EXPECT_EQ(lines_titled("Invalid Parameters").size(), 2u);
  ASSERT_TRUE(GM_APP_ask_cut_feedrate_on_item(boundary->members, member(0), &rate, &unit));
  EXPECT_EQ(rate, 12.5);
  EXPECT_EQ(unit, 2);
}

TEST_F(GmTurnItems, TheBoundaryCutFeedRateIsRefusedAtZeroAndStoredWhenPositive) {
  // No member dialog is opened here: the items belong to the boundary list itself, and the rate is
  // read back from the list. The first OK is refused at 0, so a second one with 250 is needed to
  // finish.
  ui.set("Cut Feed Rate", "on");
  ui.set("kind:2#1", 0.0).ok();
  ui.set("kind:2#1", 250.0).ok();
  EXPECT_EQ(edit({}, 0, nullptr, {1, 17}), UI_GM_ANSWER_OK);
  EXPECT_EQ(lines_titled("Invalid Parameters"), (std::vector<std::string>{"Cut Feed Rate must be positive."}));
  double rate = 0.0;
  int unit = -1;
  ASSERT_TRUE(GM_APP_ask_cut_feedrate_on_list(boundary->members, &rate, &unit));
  EXPECT_EQ(rate, 250.0);
}

TEST_F(GmTurnItems, IgnoringTheMemberGreysItsItemsAndEachSideWritesItsOwnFlag) {
  bool apply = true, feed = true, corner_item = true, concave_before = true, concave_after = false;
  ui.press("Edit").run("before", [&] { concave_before = visible("Concave Corners"); });
  ui.set("Ignore Member", "on").run("ignored", [&] {
    apply = sensitive("Apply Member Stock");
    feed = sensitive("Cut Feed Rate");
    corner_item = sensitive("Corner 1");
    concave_after = visible("Concave Corners");
  });
  // This choice becomes available only once the member is ignored. It makes the stored value 2;
  // the run further down, which leaves the choice alone, stores 1.
  ui.set("Concave Corners", "Connect linearly").ok().ok();
  EXPECT_EQ(edit({18, 31, 33, 34, 32}), UI_GM_ANSWER_OK);
  EXPECT_FALSE(concave_before);
  EXPECT_TRUE(concave_after);
  EXPECT_FALSE(apply);
  EXPECT_FALSE(feed);
  EXPECT_FALSE(corner_item);
  int ignore = 0;
  ASSERT_TRUE(GM_APP_ask_ignore_member_per_oper_on_item(member(0), &ignore));
  EXPECT_EQ(ignore, 2);
  EXPECT_FALSE(GM_APP_ask_ignore_member_per_geom_group_on_item(member(0), &ignore));

  // The other side is tried on member 1, so the flag already on member 0 cannot hide a mix-up.
  // Each run must leave the other side's flag unset.
  ui.press("Edit").press("Next").set("Ignore Member", "on").ok().ok();
  EXPECT_EQ(edit({56}, 1), UI_GM_ANSWER_OK);
  ASSERT_TRUE(GM_APP_ask_ignore_member_per_geom_group_on_item(member(1), &ignore));
  EXPECT_EQ(ignore, 1);
  EXPECT_FALSE(GM_APP_ask_ignore_member_per_oper_on_item(member(1), &ignore));
}

TEST_F(GmTurnItems, ToolPositionReachesTheMemberAndWirePositionOnlyAWireEdmOperation) {
  ui.press("Edit").set("Tool Position", "Tanto").ok().ok();
  EXPECT_EQ(edit({21}), UI_GM_ANSWER_OK);
  int position = -1;
  ASSERT_TRUE(GM_APP_ask_tool_position_on_item(boundary->members, member(0), &position));
  EXPECT_EQ(position, 1);

  // An operation of another class gets the item greyed, and its wire position reads as 0.
  ZQS::PARAM plain{"PLAIN", 0};
  bool plain_sensitive = true;
  // The wire position is an item of the list-level run.
  ui.run("plain", [&] { plain_sensitive = sensitive("kind:9#1"); }).ok();
  edit({}, 0, &plain, {1, 26});
  EXPECT_FALSE(plain_sensitive);
  EXPECT_EQ(WEOP__ask_wire_pos(&plain), 0);

  ZQS::PARAM wedm{"WEDM", CAM_CLASS_WEDM_EXT};
  ui.set("kind:9#1", "Tanto").ok();
  EXPECT_EQ(edit({}, 0, &wedm, {1, 26}), UI_GM_ANSWER_OK);
  EXPECT_EQ(WEOP__ask_wire_pos(&wedm), 1);
  // Both setters must refuse without side effects, which the last line confirms: the position is
  // still the 1 the dialog stored.
  EXPECT_FALSE(WEOP__set_wire_pos(&wedm, 2)) << "only On and Tanto";
  EXPECT_FALSE(WEOP__set_wire_pos(&plain, 1)) << "only a wire-EDM operation";
  EXPECT_EQ(WEOP__ask_wire_pos(&wedm), 1);
}

// ---- start-up and end-of-path commands --------------------------------------------------------------------

class GmTurnCommands : public GmTurnItems {
 protected:
  GmTurnCommands() {
    host::testing::use_sample_templates();
    // The current session is a global pointer to a member of this fixture, so the destructor has
    // to clear it before that member is destroyed.
    ZID_arssion_set_current(&session);
    machine.mode = CAM_ask_machining_mode(110);
  }
  ~GmTurnCommands() override { ZID_arssion_set_current(nullptr); }
  // Gives the FLOOR_WALL operation template a start event set. The scripts later choose the same
  // type and sub-type in the Retrieve dialog, so this is what they fetch; it has to be in place
  // before edit_commands runs.
  void source_with(std::vector<std::string> events) {
    ZQS::Cam::OptionSet& options = *ZID_arssion_ask_option_set(&session);
    ZQS::PARAM* source = OPT_ask_template_object(options.AskTemplateObject("general", "FLOOR_WALL", CAM_CLASS_OPR));
    source->subtype = 1200;
    source->set_tag(PARAM_ATT_START_EVENTS_MC, UDE_set_create(std::move(events)));
  }
  // The member run of a milling caller (its machining mode that of the source).
  int edit_commands(std::initializer_list<int> member_kinds) {
    // The id lists are kept in the fixture because the dialog call receives raw pointers into
    // them, which must stay valid while it runs.
    items = item_ids({1, 16});
    members = item_ids(member_kinds);
    return UI_GM_edit_dialog_w_ui_gm(gm, items.data(), static_cast<int>(items.size()), members.data(),
                                     static_cast<int>(members.size()), nullptr, UI_GM_FILTER_CURVE, list, 5, &machine,
                                     &corner, nullptr, nullptr, "Boundaries");
  }
  // An unknown tag gives an empty list, just as a set without events does, so a test must compare
  // with a non-empty list to prove that a set exists.
  static std::vector<std::string> events_of(unsigned tag) {
    const ZQS::UDE_set* set = UDE_set_ask(tag);
    return set ? set->events() : std::vector<std::string>{};
  }
  ZID_arssion session;
  host::testing::SampleSession sample;
};

TEST_F(GmTurnCommands, RetrievingAnEmptySetLeavesTheToggleOffAndNoSet) {
  source_with({});
  bool toggle_sensitive = true;
  // The first OK closes the Retrieve dialog; the two after the look close the member dialog and
  // the list.
  ui.press("Edit").press("Retrieve").set("Type", "general").set("Sub-Type", "FLOOR_WALL").ok();
  ui.run("shown again", [&] { toggle_sensitive = sensitive("Startup Commands"); }).ok().ok();
  EXPECT_EQ(edit_commands({22}), UI_GM_ANSWER_OK);
  EXPECT_FALSE(toggle_sensitive) << "no set with events";
  int on = 0;
  std::uint32_t set = 0;
  // Not even a record with the toggle off is written: a retrieval without events leaves the member
  // as if nothing had been chosen.
  EXPECT_FALSE(GM_APP_ask_start_post_on_item(boundary->members, member(0), &on, &set));
}

TEST_F(GmTurnCommands, ARetrievedSetReachesTheMemberAndAReplacedRetrievalGoesButAMembersSetStays) {
  source_with({"Coolant On"});
  // Another member holds a set committed before; the current member holds the same one.
  const unsigned held = UDE_set_create({"Stop"}, 3);
  // Two members share one set, so replacing it on member 0 must not delete it: member 1 still
  // refers to it.
  GM_APP_set_start_post_to_item(boundary->members, member(0), 1, held);
  GM_APP_set_start_post_to_item(boundary->members, member(1), 1, held);
  ui.press("Edit").press("Retrieve").set("Type", "general").set("Sub-Type", "FLOOR_WALL").ok();
  ui.press("Retrieve").set("Type", "general").set("Sub-Type", "FLOOR_WALL").ok().ok().ok();
  EXPECT_EQ(edit_commands({22}), UI_GM_ANSWER_OK);
  int on = 0;
  std::uint32_t set = 0;
  ASSERT_TRUE(GM_APP_ask_start_post_on_item(boundary->members, member(0), &on, &set));
  EXPECT_EQ(on, 1);
  EXPECT_NE(set, held);
  EXPECT_EQ(events_of(set), std::vector<std::string>{"Coolant On"});
  EXPECT_EQ(events_of(held), std::vector<std::string>{"Stop"}) << "a set members hold is never deleted";
  // Two retrievals made two copies: the first, replaced before any member held it, is gone.
  int copies = 0;
  // The search covers the tags below the final set, where an earlier copy would lie. The kind test
  // leaves out the template's own set, which has the same events but is made without that
  // argument, and the held set differs by its events.
  for (unsigned tag = 1; tag < set; ++tag)
    if (const ZQS::UDE_set* copy = UDE_set_ask(tag); copy && copy->kind() == 3 && copy->events() == events_of(set))
      ++copies;
  EXPECT_EQ(copies, 0);
}

TEST_F(GmTurnCommands, ACancelledRetrievalChangesNothing) {
  source_with({"Coolant On"});
  const unsigned held = UDE_set_create({"Stop"}, 3);
  // The toggle is stored as off with a set that has events, so the test also notices if a
  // cancelled retrieval switched it on.
  GM_APP_set_start_post_to_item(boundary->members, member(0), 0, held);
  ui.press("Edit").press("Retrieve").cancel().ok().ok();
  EXPECT_EQ(edit_commands({22}), UI_GM_ANSWER_OK);
  int on = 1;
  std::uint32_t set = 0;
  ASSERT_TRUE(GM_APP_ask_start_post_on_item(boundary->members, member(0), &on, &set));
  EXPECT_EQ(set, held);
  EXPECT_EQ(on, 0);
}

TEST_F(GmTurnCommands, EditingTurnsTheToggleOnWhenEventsAppearAndACancelledBuilderKeepsTheTag) {
  // The first Edit opens the member dialog, the second the event set inside it. The member has no
  // set yet, so the builder's events create one, and that turns the toggle on.
  ui.press("Edit").press("Edit");
  ui.builder(true, [](ZQS::OM::Object* o) { dynamic_cast<ZQS::CamBuilder::UdeSet*>(o)->events = {"Coolant On"}; });
  ui.ok().ok();
  EXPECT_EQ(edit_commands({23}), UI_GM_ANSWER_OK);
  int on = 0;
  std::uint32_t set = 0;
  ASSERT_TRUE(GM_APP_ask_end_post_on_item(boundary->members, member(0), &on, &set));
  EXPECT_EQ(on, 1);
  EXPECT_EQ(events_of(set), std::vector<std::string>{"Coolant On"});
  ASSERT_FALSE(ui.builders().empty());
  EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::UdeSet");
  // Recording has to be running again once the dialogs are closed; a pause left behind would reach
  // into whatever comes next.
  EXPECT_FALSE(JAM_is_recording_paused());

  // The user switches the set off, then edits it: it stays off; Cancel keeps the tag.
  ui.press("Edit").set("End-of-Path Commands", "off").press("Edit");
  // The callback appends instead of assigning, so the final list of two events also shows that the
  // builder opened with the stored ones.
  ui.builder(true, [](ZQS::OM::Object* o) { dynamic_cast<ZQS::CamBuilder::UdeSet*>(o)->events.push_back("Stop"); });
  // The third Edit ends in a cancelled builder, which must keep the result of the edit before it.
  ui.press("Edit").builder(false).ok().ok();
  EXPECT_EQ(edit_commands({23}), UI_GM_ANSWER_OK);
  std::uint32_t after = 0;
  ASSERT_TRUE(GM_APP_ask_end_post_on_item(boundary->members, member(0), &on, &after));
  // The tag is the same as in the first run although an event was added: the set is changed in
  // place and not replaced by a new one.
  EXPECT_EQ(after, set);
  EXPECT_EQ(on, 0) << "a non-empty set switched off stays off";
  EXPECT_EQ(events_of(after), (std::vector<std::string>{"Coolant On", "Stop"}));
}

}  // namespace gm_turn_item_tests
