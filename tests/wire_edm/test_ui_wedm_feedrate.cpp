// The feed rates of a wire-EDM method: the builder dialog by default, the
// classic "Wire EDM Feed Rates" with the old-style preference: the row of
// each feed index, sensitivity by type and feed set, the checked rows, and
// what OK writes (all eleven feeds, the type and unit only when changed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/display_params.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/custdef.hpp"
#include "host/geom/update.hpp"
#include "host/toolkit/dialog.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"
#include "wire_edm/ui_wedm_dialogs.hpp"

namespace wedm_feedrate_tests {

using wedm_test::WedmTest;

// Every test starts from a method whose feeds carry their own index as value, so a number read
// from a row or from the method tells at once which feed index it belongs to.
class FeedRates : public WedmTest {
 protected:
  FeedRates() {
    // Selects the classic dialog for all tests here; the builder test turns the preference off
    // again for itself.
    CAM_set_ui_comp_run_old_style_dialogs(true);
    // Feed index k holds the value k and unit word 1.
    for (int index = 9; index <= 19; ++index) PARAM_map_wedm_feed(method, index, 1, index);
    // Empties the write log after the setup, so that what a test finds in it comes from the dialog
    // runs.
    PARAM_clear_writes();
  }
  PARAM* method = wedm.wedm_method;
  // The feed indexes written, in order.
  std::vector<int> feeds_written() const {
    std::vector<int> out;
    // Writes to other objects and to attributes outside 9 to 19 are passed over, so the type and
    // unit have to be checked separately. The order of the log is kept.
    for (const PARAM_write_s& w : PARAM_ask_writes())
      if (w.object == method->GetTag() && w.index >= 9 && w.index <= 19) out.push_back(w.index);
    return out;
  }
};

TEST_F(FeedRates, EachFeedIndexOnItsRow) {
  // The answers are queued before the dialog is called, and the dialog takes them from the queue
  // while it runs.
  ui.cancel();
  EXPECT_EQ(UI_WEDM_MODE_feedrate_dialog(method), UI_CAM_kAnswerCancel);
  const host::DialogRecord& d = last();
  EXPECT_EQ(d.title, "Wire EDM Feed Rates");
  EXPECT_EQ(d.cue, "Specify WEDM Feed Rates");
  EXPECT_EQ(d.help_context, "UI_CAM_FEEDRT");
  EXPECT_EQ(d.at_show[0].label, "Feed Rate Type");
  EXPECT_EQ(d.at_show[1].choices, (std::vector<std::string>{"No Direct Control", "Non Cutting Control", "Full Feed Rates"}));
  // Rows 0 to 10 show feed indexes 10, 13, 11, 18, 19, 17, 16, 12, 14, 15, 9.
  const int row_index[] = {10, 13, 11, 18, 19, 17, 16, 12, 14, 15, 9};
  // The feed rows start at entry 5, after the type and unit entries. Row 3, for example, is entry
  // 8 and must show "18", the value of feed index 18.
  for (int row = 0; row < 11; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(d.at_show[static_cast<std::size_t>(5 + row)].value, std::to_string(row_index[row]));
    // The label is asked for by row, 0 to 10, and not by the feed index that the row shows.
    EXPECT_EQ(d.at_show[static_cast<std::size_t>(5 + row)].label, PARAM_ask_wedm_label_of_feed_index(row));
  }
  EXPECT_TRUE(PARAM_ask_writes().empty());
}

TEST_F(FeedRates, SensitivityByTypeAndFeedSet) {
  WEOP__set_feed_mode(method, 0);
  ui.cancel();
  UI_WEDM_MODE_feedrate_dialog(method);
  for (int row = 0; row < 11; ++row) EXPECT_FALSE(last().at_show[static_cast<std::size_t>(5 + row)].sensitive) << row;
  EXPECT_FALSE(last().at_show[3].sensitive) << "Output Unit only for type 2";
  // The type is changed while the dialog is open, so the new sensitivity is found in the state at
  // closing and not in the one at showing.
  ui.set("@1", "Full Feed Rates").cancel();
  UI_WEDM_MODE_feedrate_dialog(method);
  for (int row = 0; row < 11; ++row) EXPECT_TRUE(last().at_close[static_cast<std::size_t>(5 + row)].sensitive) << row;
  EXPECT_TRUE(last().at_close[3].sensitive);
  // A method of feed set 338 builds only the rows of that set.
  host::cam::set_wedm_feed_set(method, 338);
  ui.cancel();
  UI_WEDM_MODE_feedrate_dialog(method);
  // Collects the values of the built rows. As each value equals its feed index, rows 0, 6, 7 and 9
  // come out as 10, 16, 12 and 15.
  std::vector<std::string> shown;
  for (const auto& e : last().at_show)
    if (e.kind != MT_KIND_LABEL && e.index >= 5 && !e.label.empty()) shown.push_back(e.value);
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "16", "12", "15"})) << "rows 0, 6, 7 and 9";
}

TEST_F(FeedRates, CheckedRowsAndTheNegativeRowThree) {
  // These rows hold feed indexes 10, 13, 11, 17, 12 and 14. Row 3 is tried on its own below, and
  // rows 4, 6, 9 and 10 are not tried.
  for (int row : {0, 1, 2, 5, 7, 8}) {
    SCOPED_TRACE(row);
    // Messages pile up over the passes of the loop, so each pass counts from where it began.
    const std::size_t from = ui.messages().size();
    // The refused OK leaves the dialog open, which is why a Cancel is queued behind it to end the
    // run.
    ui.set("@1", "Full Feed Rates").set("@" + std::to_string(5 + row), "-1").ok().cancel();
    EXPECT_EQ(UI_WEDM_MODE_feedrate_dialog(method), UI_CAM_kAnswerCancel);
    ASSERT_EQ(ui.messages().size(), from + 1);
    EXPECT_EQ(ui.messages()[from].title, "Error");
    EXPECT_EQ(ui.messages()[from].lines,
              (std::vector<std::string>{"Invalid feed rate value specified!", "Enter a value larger than or equal to 0.0"}));
  }
  EXPECT_TRUE(feeds_written().empty());
  // Entry 8 is row 3, feed index 18, which takes a negative value without a message.
  ui.set("@1", "Full Feed Rates").set("@8", "-4").ok();
  ASSERT_EQ(UI_WEDM_MODE_feedrate_dialog(method), MT_ANSWER_OK);
  double value = 0.0;
  int unit = 0;
  PARAM_ask_wedm_feed(method, 18, &value, &unit);
  EXPECT_EQ(value, -4.0);
}

TEST_F(FeedRates, UnchangedOkWritesAllElevenFeedsNotTypeOrUnit) {
  ui.ok();
  ASSERT_EQ(UI_WEDM_MODE_feedrate_dialog(method), MT_ANSWER_OK);
  // The feeds are written in an order of their own, which is not the order of the rows (10, 13, 11
  // and so on).
  EXPECT_EQ(feeds_written(), (std::vector<int>{10, 11, 17, 12, 18, 13, 19, 14, 15, 16, 9}));
  EXPECT_TRUE(PARAM_ask_int_writes(method, WEOP_ATT_FEED_MODE).empty());
  EXPECT_TRUE(PARAM_ask_int_writes(method, WEOP_ATT_OUTPUT_UNIT).empty());
  // A row the method did not report holds 0 and unit word 0.
  host::cam::set_wedm_feed_indices(method, {10, 13});
  // Feed 11 held 11 until now. Since OK writes every feed and not just the reported ones, this run
  // overwrites it with the empty row.
  ui.ok();
  UI_WEDM_MODE_feedrate_dialog(method);
  // Both start at 1, so the zeros expected below must come from the method.
  double value = 1.0;
  int unit = 1;
  PARAM_ask_wedm_feed(method, 11, &value, &unit);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(unit, 0);
  PARAM_ask_wedm_feed(method, 13, &value, &unit);
  EXPECT_EQ(value, 13.0);
  // Type and unit written when changed.
  ui.set("@1", "Full Feed Rates").set("Output Unit", "on").ok();
  // The type is chosen before the unit because Output Unit is sensitive only for type 2.
  UI_WEDM_MODE_feedrate_dialog(method);
  EXPECT_EQ(WEOP__ask_feed_mode(method), 2);
  EXPECT_EQ(WEOP__ask_output_unit(method), 1);
}

TEST_F(FeedRates, StoredTypeOutsideTheMenuShowsTheFirst) {
  // The menu has three choices for types 0 to 2, so 7 has no entry; the dialog falls back to the
  // first one and its rows are insensitive as for type 0.
  WEOP__set_feed_mode(method, 7);
  ui.cancel();
  UI_WEDM_MODE_feedrate_dialog(method);
  EXPECT_EQ(last().at_show[1].value, "No Direct Control");
  EXPECT_FALSE(last().at_show[5].sensitive);
}

TEST_F(FeedRates, CancelBackAndEndOfInputWriteNothing) {
  ui.set("@1", "Full Feed Rates").cancel();
  EXPECT_EQ(UI_WEDM_MODE_feedrate_dialog(method), UI_CAM_kAnswerCancel);
  ui.back();
  EXPECT_EQ(UI_WEDM_MODE_feedrate_dialog(method), UI_CAM_kAnswerBack);
  ui.endOfInput();
  EXPECT_EQ(UI_WEDM_MODE_feedrate_dialog(method), UI_CAM_kAnswerCancel);
  // The log was not cleared between the three runs, so this covers all of them.
  EXPECT_TRUE(PARAM_ask_writes().empty());
}

TEST_F(FeedRates, BuilderWithThePreferenceOffAndTheUpdateWhateverTheAnswer) {
  CAM_set_ui_comp_run_old_style_dialogs(false);
  // The update count is shared and may not be zero here, so the checks below are relative to it.
  const int updates = host::geom::update_runs().shown;
  ui.builder(true, [](ZQS::OM::Object* data) {
    auto* builder = dynamic_cast<ZQS::CamBuilder::FeedsWedmBuilder*>(data);
    // A failed assertion returns from the lambda only; the test itself goes on.
    ASSERT_NE(builder, nullptr);
    builder->values[12] = 42.0;
  });
  EXPECT_EQ(UI_WEDM_MODE_feedrate_dialog(method), MT_ANSWER_OK);
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::FeedsWedm");
  double value = 0.0;
  PARAM_ask_wedm_feed(method, 12, &value, nullptr);
  EXPECT_EQ(value, 42.0) << "committed on OK";
  EXPECT_EQ(host::geom::update_runs().shown, updates + 1);
  // The OK above has written feeds; without clearing them the check for no writes after Cancel
  // would fail.
  PARAM_clear_writes();
  // The value is changed in the builder before the Cancel, so an empty log shows that the change
  // was dropped.
  ui.builder(false, [](ZQS::OM::Object* data) {
    dynamic_cast<ZQS::CamBuilder::FeedsWedmBuilder*>(data)->values[12] = 1.0;
  });
  EXPECT_EQ(UI_WEDM_MODE_feedrate_dialog(method), UI_CAM_kAnswerCancel);
  EXPECT_EQ(host::geom::update_runs().shown, updates + 2) << "the update runs after Cancel too";
  EXPECT_TRUE(PARAM_ask_writes().empty());
  EXPECT_TRUE(ui.dialogs().empty()) << "no classic dialog";
  // Both builders, the committed and the cancelled one, must have been released.
  EXPECT_EQ(host::cam::wedm_live_feed_builders(), 0);
}

TEST_F(FeedRates, TheItemOpensTheDialogOfItsMethod) {
  // Feed Rates (4070) in a dialog over the method; marked modified whatever the answer.
  wedm_test::WedmDirect item(method, 4070);
  MT_item_s entries[2];
  // Activation needs the built item, so the build comes first; entry 0 is the button.
  item.resolved.ops.build(&item.dialog->head, entries, &item.item, 0);
  ui.cancel();
  EXPECT_EQ(item.resolved.ops.activate(&item.dialog->head, &item.item, 0), UI_CAM_kAnswerCancel);
  EXPECT_EQ(item.item.modified, 1);
  EXPECT_EQ(last().title, "Wire EDM Feed Rates");
  // Another entry than the button: nothing opens.
  const std::size_t shown = ui.dialogs().size();
  EXPECT_EQ(item.resolved.ops.activate(&item.dialog->head, &item.item, 1), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().size(), shown);
}

}  // namespace wedm_feedrate_tests
