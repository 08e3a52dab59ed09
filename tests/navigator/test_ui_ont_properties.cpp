// "Operation Navigator Properties", driven as a user does: colours and view
// preferences on page General, the views' columns on page Columns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/cam/undo.hpp"
#include "host/custdef.hpp"
#include "host/nav/column.hpp"
#include "host/registry.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator_fixture.hpp"

namespace {

using navigator_testing::NavigatorTest;

class PropertiesTest : public NavigatorTest {
 protected:
  // Also false when the view has no such column, so a test expecting false should first check that
  // the column was shown.
  bool shown(int view, int id) {
    for (ZQS::NAV_column* c : app->ViewColumns(view))
      if (c->ask_type() == id) return c->ask_shown();
    return false;
  }
};

TEST_F(PropertiesTest, TheGeneralPageShowsThePreferencesAndOkWritesThemAndRedraws) {
  CP_set_ont_toolchange_color(6);
  CP_set_ont_condensed_tool_view(0);
  // The count keeps growing, so the redraw is proved by comparing with the value from before the
  // dialog.
  const int indicator = host::working_indicator_shown_count();
  // Answers are queued first and played when UI_ONT_properties runs its dialog. The entry
  // addressed by kind is the highlight colour, as the checks below show: it becomes 186 while the
  // tool-change colour stays 6.
  ui.set("kind:16#2", "186").set("Condensed Tool View", "on").ok();
  EXPECT_EQ(UI_ONT_properties(UI_ONT_PROPERTY_PAGE_GENERAL), MT_ANSWER_OK);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.title, "Operation Navigator Properties");
  EXPECT_EQ(d.cue, "Set navigator properties");
  EXPECT_EQ(d.help_context, "UI_CAM_ONT_PROPERTIES");
  // at_show holds the entries as they stood when the dialog appeared, before the queued answers,
  // so it shows the stored preferences and not the new ones.
  const auto toolchange = std::find_if(d.at_show.begin(), d.at_show.end(),
                                       [](const host::EntrySnapshot& e) { return e.kind == MT_KIND_COLOR_BUTTON; });
  ASSERT_NE(toolchange, d.at_show.end());
  EXPECT_EQ(toolchange->value, "6") << "the first colour button shows the tool-change colour";
  EXPECT_EQ(CP_ask_ont_highlight_color(), 186);
  EXPECT_EQ(CP_ask_ont_toolchange_color(), 6);
  EXPECT_EQ(CP_ask_ont_condensed_tool_view(), 1);
  EXPECT_GT(host::working_indicator_shown_count(), indicator) << "the navigator was redrawn";
  // Nothing held the lock before the call, so none may be left after it, and the help stack must
  // be empty again as well.
  EXPECT_FALSE(UNDO_ask_undo_button_locked());
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(PropertiesTest, OpeningOnTheColumnsPageSetsUpOnlyThatPage) {
  // Values for two General page preferences, which must come through OK unchanged even though that
  // page was never opened.
  CP_set_auto_switch_view(1);
  CP_set_ont_unused_color(43);
  ASSERT_TRUE(shown(0, UI_ONT_COLUMN_TOOLCHANGE));
  ui.set("Columns/Toolchange", "off").ok();
  EXPECT_EQ(UI_ONT_properties(UI_ONT_PROPERTY_PAGE_COLUMNS), MT_ANSWER_OK);
  EXPECT_FALSE(shown(0, UI_ONT_COLUMN_TOOLCHANGE));
  // The rendered view is checked as well as the column's own flag, so the change must have reached
  // the tree.
  EXPECT_THAT(render(0), ::testing::Not(::testing::HasSubstr("Toolchange")));
  EXPECT_EQ(CP_ask_auto_switch_view(), 1) << "the General page was never set up";
  EXPECT_EQ(CP_ask_ont_unused_color(), 43);
}

TEST_F(PropertiesTest, ApplyTakesTheColourAtOnceAndCancelDoesNotTakeItBack) {
  CP_set_ont_highlight_color(10);
  TL_reset_counters(list(0));
  // Apply writes the colour and redraws; the cancel that follows only ends the dialog. The call
  // therefore answers MT_ANSWER_CANCEL although 200 has been stored.
  ui.set("kind:16#2", "200").press("Apply").cancel();
  EXPECT_EQ(UI_ONT_properties(UI_ONT_PROPERTY_PAGE_GENERAL), MT_ANSWER_CANCEL);
  EXPECT_EQ(CP_ask_ont_highlight_color(), 200);
  EXPECT_GT(TL_ask_counters(list(0)).redraws, 0);
}

TEST_F(PropertiesTest, CancelLeavesThePreferencesAndTheColumns) {
  CP_set_ont_highlight_color(10);
  // One change on each page, so that cancelling has to drop both.
  ui.set("kind:16#2", "200").page("Columns").set("Columns/Toolchange", "off").cancel();
  EXPECT_EQ(UI_ONT_properties(UI_ONT_PROPERTY_PAGE_GENERAL), MT_ANSWER_CANCEL);
  EXPECT_EQ(CP_ask_ont_highlight_color(), 10);
  EXPECT_TRUE(shown(0, UI_ONT_COLUMN_TOOLCHANGE));
}

TEST_F(PropertiesTest, TheDialogStoresTheLayoutsFirstAndKeepsItsWidthWithinBounds) {
  const char* key = "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ONT\\Order_View_Columns\\";
  // The width is remembered although the dialog is cancelled; cancelling drops only the
  // preferences and columns.
  ui.resize("640").cancel();
  UI_ONT_properties(UI_ONT_PROPERTY_PAGE_GENERAL);
  std::string stored;
  EXPECT_EQ(REG_ask_string(key, "Column Headers", "", &stored), 0) << "stored before the dialog ran";
  // The width before any resize was stored, and the one the dialog must fall back to below.
  const int first_width = ui.dialogs().back().width_at_show;
  ui.cancel();
  UI_ONT_properties(UI_ONT_PROPERTY_PAGE_GENERAL);
  EXPECT_EQ(ui.dialogs().back().width_at_show, 640);
  // One width too large and one too small. In each round the first call does the resizing and the
  // second shows the result, which is compared with the very first width and not with the 640
  // stored earlier.
  for (const char* excluded : {"1000", "100"}) {
    ui.resize(excluded).cancel();
    UI_ONT_properties(UI_ONT_PROPERTY_PAGE_GENERAL);
    ui.cancel();
    UI_ONT_properties(UI_ONT_PROPERTY_PAGE_GENERAL);
    EXPECT_EQ(ui.dialogs().back().width_at_show, first_width) << excluded << " is not taken";
  }
}

TEST_F(PropertiesTest, ARefusedColumnChoiceIsReportedAndKeepsTheColumns) {
  // Turns off the columns one by one until none is left, which is the choice the dialog refuses;
  // leaving a single one on would be a valid layout.
  ui.set("Columns/Name", "off")
      .set("Columns/Toolchange", "off")
      .set("Columns/Path", "off")
      .set("Columns/Tool", "off")
      .set("Columns/Tool Number", "off")
      .set("Columns/Time", "off")
      .set("Columns/Geometry", "off")
      .set("Columns/Method", "off")
      .ok();
  UI_ONT_properties(UI_ONT_PROPERTY_PAGE_COLUMNS);
  // Asserted, not just expected, because the next line reads the first message.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "No Columns Selected");
  EXPECT_TRUE(shown(0, UI_ONT_COLUMN_NAME));
}

TEST_F(PropertiesTest, TheUndoButtonLockedBeforeStaysLocked) {
  // The lock is taken before the dialog, which must then leave it alone: it may release only a
  // lock it took itself. Compare the General page test, where the button ends up unlocked.
  ASSERT_TRUE(lock_undo_button());
  ui.cancel();
  UI_ONT_properties(UI_ONT_PROPERTY_PAGE_GENERAL);
  EXPECT_TRUE(UNDO_ask_undo_button_locked());
  // Gives back the lock taken above, so that it does not outlast this test.
  unlock_undo_button();
}

}  // namespace
