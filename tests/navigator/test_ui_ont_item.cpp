// The navigator's rows: tooltips per column (the event listings among them),
// the double click, and what selecting and deselecting a row does outside the
// tree list (path display, selection service, all views, cut-volume
// preview, the machine model).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/cam/events.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/path.hpp"
#include "host/custdef.hpp"
#include "host/dialog_builder.hpp"
#include "host/env.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "item_fixture.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"

namespace {

using navigator_testing::ItemTest;
using ::testing::ElementsAre;

// ---- tooltips ------------------------------------------------------------------------

TEST_F(ItemTest, EachColumnGivesItsTooltipAndOtherColumnsNone) {
  const auto& o = objects();
  struct Case {
    // The tip is optional because no tooltip and an empty tooltip are different answers:
    // std::nullopt means the column gives none, while "" means it answered with empty text.
    PARAM* object;
    int column;
    std::optional<std::string> tip;
  };
  // The totals in the expected texts are sums of the lines above them: 10m 00s and 2m 30s make 12m
  // 30s, and 640.0 mm and 172.4 mm make 812.4 mm.
  const Case cases[] = {
      {o.cavity_mill, UI_ONT_COLUMN_NAME, "Complete"},  // the edit status
      {o.floor_finish, UI_ONT_COLUMN_NAME, "Repost"},
      {o.program, UI_ONT_COLUMN_NAME, "Regenerate"},
      {o.cavity_mill, UI_ONT_COLUMN_PATH, "Generated"},
      {o.floor_finish, UI_ONT_COLUMN_PATH, "Edited"},
      {o.program, UI_ONT_COLUMN_PATH, ""},  // answered even when empty
      {o.cavity_mill, UI_ONT_COLUMN_TOOLCHANGE, "Toolchange (MILL_D12)"},
      {o.floor_finish, UI_ONT_COLUMN_TOOLCHANGE, ""},
      {o.floor_finish, UI_ONT_COLUMN_IPW, "Out of Date"},
      {o.floor_finish, UI_ONT_COLUMN_GOUGE_CHECK, "Checked with warnings and 3 Toolholder Collisions"},
      {o.drilling, UI_ONT_COLUMN_GOUGE_CHECK, "Not checked"},
      {o.cavity_mill, UI_ONT_COLUMN_OPTIMIZE_FEED, "Feed Rate Optimized"},
      {o.drilling, UI_ONT_COLUMN_OPTIMIZE_FEED, "Feed Rate not Optimized"},
      {o.cavity_mill, UI_ONT_COLUMN_TIME, "00h 10m 00s  Cutting\n00h 02m 30s  Non Cutting\n00h 12m 30s  Total"},
      {o.floor_finish, UI_ONT_COLUMN_LENGTH, "640.0 mm  Cutting\n172.4 mm  Non Cutting\n812.4 mm  Total"},
      {o.cavity_mill, UI_ONT_COLUMN_START_EVENTS, "Coolant On"},
      {o.cavity_mill, UI_ONT_COLUMN_END_EVENTS, "Coolant Off"},
      {o.cavity_mill, UI_ONT_COLUMN_DESCRIPTION, std::nullopt},
      {o.cavity_mill, UI_ONT_COLUMN_TOOL, std::nullopt},
      {o.cavity_mill, UI_ONT_COLUMN_STOCK, std::nullopt},
  };
  for (const Case& c : cases) {
    // The column constants are ids, not positions, so each one is first turned into the column
    // where view 0 shows it. Hovering with the raw id could land on another column.
    const int column = shown_column(0, c.column);
    EXPECT_EQ(gestures().hover(row(0, c.object), column), c.tip) << c.object->name() << " column " << c.column;
  }
}

// The drilling operation starts without events, so its tooltips fall back to the column's own
// name. The sets are then added one after another on the same operation, and each step relies on
// the tags left by the step before.
TEST_F(ItemTest, EventTooltipsListTheFirstEventSetOneNamePerLineOrNameTheColumnWhenThereIsNone) {
  const auto& o = objects();
  const int start = shown_column(0, UI_ONT_COLUMN_START_EVENTS);
  const int end = shown_column(0, UI_ONT_COLUMN_END_EVENTS);
  EXPECT_EQ(gestures().hover(row(0, o.drilling), start), "Start Event");
  EXPECT_EQ(gestures().hover(row(0, o.drilling), end), "End Event");
  // Start events come from 1600, then 114, then 121; end events from 115, then 122.
  o.drilling->set_tag(PARAM_ATT_START_OF_PATH_EVENTS, UDE_set_create({"Spindle On"}));
  EXPECT_EQ(gestures().hover(row(0, o.drilling), start), "Spindle On");
  o.drilling->set_tag(PARAM_ATT_START_EVENTS, UDE_set_create({"Coolant On", "Tool Preselect", "Spindle On"}));
  // The path events set above is still in place, yet "Spindle On" appears once. The listing takes
  // the first set it finds and does not merge the sets; merged, the name would show twice.
  EXPECT_EQ(gestures().hover(row(0, o.drilling), start), "Coolant On\nTool Preselect\nSpindle On");
  o.drilling->set_tag(PARAM_ATT_END_OF_PATH_EVENTS, UDE_set_create({"Stop"}));
  EXPECT_EQ(gestures().hover(row(0, o.drilling), end), "Stop");
  // A tag that names no event set counts as none.
  o.floor_finish->set_tag(PARAM_ATT_END_EVENTS_MC, o.floor_finish->GetTag());
  // The tag written above is the operation's own, so it belongs to an existing object that is not
  // an event set. The lookup has to check what the tag refers to, not just that it is there.
  EXPECT_EQ(gestures().hover(row(0, o.floor_finish), end), "End Event");
}

TEST_F(ItemTest, AnEventListingHoldsNamesOfAnyLengthWithoutWritingPastItsText) {
  const auto& o = objects();
  const int start = shown_column(0, UI_ONT_COLUMN_START_EVENTS);
  // Names longer than the room the listing once gave each event (135).
  const std::string first(143, 'A');
  // Both names are exactly at the 143 character limit, so neither is cut. With the line break the
  // text is 143 + 1 + 143 = 287 characters, more than the 270 that two events of 135 would have
  // had.
  const std::string second(143, 'B');
  o.drilling->set_tag(PARAM_ATT_START_EVENTS, UDE_set_create({first, second}));
  EXPECT_EQ(gestures().hover(row(0, o.drilling), start), first + "\n" + second);
  // A name is read in at most 143 characters.
  o.drilling->set_tag(PARAM_ATT_START_EVENTS, UDE_set_create({std::string(400, 'X')}));
  // Of the 400 characters typed into the name, the first 143 remain, with no line break after a
  // single event.
  EXPECT_EQ(gestures().hover(row(0, o.drilling), start), std::string(143, 'X'));
}

// ---- double click ------------------------------------------------------------------

TEST_F(ItemTest, ADoubleClickSelectsTheRowAloneAndRunsTheEditEntryModally) {
  const auto& o = objects();
  // The edit entry is recorded in runs, which lets the test check the arguments it was started
  // with.
  record_callbacks({UI_ONT_CB_EDIT});
  host::tl::Gestures g = gestures();
  // Two other rows are selected first, so that the double click has a selection to replace.
  // Without them the check for CAVITY_MILL alone would prove little.
  g.click(row(0, o.floor_finish));
  g.ctrlClick(row(0, o.drilling));
  g.doubleClick(row(0, o.cavity_mill));
  EXPECT_THAT(selected_names(), ElementsAre("CAVITY_MILL"));
  EXPECT_EQ(UI_ONT_ask_last_selected_node(ont), o.cavity_mill);
  // This has to stop the test on failure, because the lines below index runs[0].
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].index, UI_ONT_CB_EDIT);
  EXPECT_EQ(runs[0].reason, 2);
  EXPECT_EQ(runs[0].value, UI_ONT_VALUE_COMMAND);
  EXPECT_TRUE(runs[0].modal);
  EXPECT_TRUE(app->AskPopulateSecondaryWindows());
}

TEST_F(ItemTest, ADoubleClickOnABusyOperationOrBesideAnOpenDialogRunsNothing) {
  const auto& o = objects();
  record_callbacks({UI_ONT_CB_EDIT});
  // Both states count as busy: an operation waiting to be generated is as closed to editing as one
  // being generated.
  for (int busy : {CAM_STATUS_WAITING, CAM_STATUS_GENERATING}) {
    CAM_set_status(o.drilling, busy);
    gestures().doubleClick(row(0, o.drilling));
  }
  EXPECT_TRUE(runs.empty());
  host::testing::DialogBuilder dialog;
  // The hook runs while the dialog is being set up and calls the item's default action directly,
  // so the refusal comes from OnDefaultAction itself and not from the gesture.
  dialog.hook(MT_KIND_SETUP_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
    TL_cell_t cell{row(0, o.cavity_mill), 0};
    item(0, o.cavity_mill)->OnDefaultAction(list(0), &cell);
    return 1;
  });
  ui.ok();
  dialog.show("Command");
  EXPECT_TRUE(runs.empty());
  gestures().doubleClick(row(0, o.cavity_mill));
  // The same row now gives exactly one run. This shows that the empty results above came from the
  // refusals and not from a callback that failed to record.
  EXPECT_EQ(runs.size(), 1u) << "without a dialog the same double click edits";
}

// ---- selection -----------------------------------------------------------------------

TEST_F(ItemTest, SelectingAnOperationShowsItsPathAndReportsItDeselectingTakesBothBack) {
  const auto& o = objects();
  OPR_generate_path(o.cavity_mill);  // a path in memory to show
  host::geom::set_displayable(o.cavity_mill->GetTag(), 100, 110);
  gestures().click(row(0, o.cavity_mill));
  auto* display = dynamic_cast<ZQS::CamUI::OntToolPathDisplay*>(OPR_ask_path_display(o.cavity_mill));
  // The cast gives null when the operation has no display or one of another type, and display is
  // dereferenced from here on.
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(display->IsShown());
  EXPECT_TRUE(sample.record().is_displayed(o.cavity_mill));
  EXPECT_TRUE(PSCM_is_on_list(PSCM_LIST_SELECTED, o.cavity_mill->GetTag()));
  // The list must not be empty before back() is called on it, since that would be undefined.
  ASSERT_FALSE(host::selection_reports().empty());
  EXPECT_EQ(host::selection_reports().back().client, app->GetPSCMClientID());
  EXPECT_EQ(UI_ONT_ask_last_selected_node(ont), o.cavity_mill);

  // A plain click on another row deselects the first one, which is the deselection this part
  // checks. The display pointer taken earlier is read again, so the display must be hidden by then
  // but still exist.
  gestures().click(row(0, o.floor_finish));
  EXPECT_FALSE(display->IsShown());
  EXPECT_FALSE(sample.record().is_displayed(o.cavity_mill));
  EXPECT_FALSE(PSCM_is_on_list(PSCM_LIST_SELECTED, o.cavity_mill->GetTag()));
  EXPECT_EQ(UI_ONT_ask_last_selected_node(ont), o.floor_finish);
}

TEST_F(ItemTest, WithTheSelectInAllViewsDefaultAnOperationIsSelectedInTheOtherViewsToo) {
  const auto& o = objects();
  gestures().click(row(0, o.cavity_mill));
  EXPECT_FALSE(is_selected(1, o.cavity_mill)) << "off by default";
  // The default is changed after the tree is built and after a first click, so the selection code
  // has to read it when a row is selected.
  host::set_customer_default("ont_select_in_all_views", 1);
  gestures().click(row(0, o.floor_finish));
  for (int view : {1, 2, 3}) EXPECT_TRUE(is_selected(view, o.floor_finish)) << view;
  // The flag marks a selection in progress across the views and must be down again once the click
  // is finished; left up, it would affect later selections.
  EXPECT_FALSE(app->IsDoSelectionInAllViews());
  gestures().click(row(0, o.program));
  EXPECT_FALSE(app->IsDoSelectionInAllViews()) << "a group is not selected everywhere";
  // Clicking the program changed view 0 only, so view 1 still holds floor_finish from the click
  // before.
  EXPECT_TRUE(is_selected(1, o.floor_finish)) << "the other views keep what they had";
}

TEST_F(ItemTest, TheCutVolumePreviewFollowsTheOneSelectedOperation) {
  const auto& o = objects();
  gestures().click(row(0, o.cavity_mill));
  EXPECT_EQ(ZQS::Cam::IPW::AskActiveOperation(), nullptr) << "no preview without the variable";
  // The variable is set between two clicks, so it has to be looked up at selection time and not
  // remembered from the earlier click.
  host::env_set_overlay("ZQII_CAM_CUT_VOLUME_PREVIEW", "1");
  host::tl::Gestures g = gestures();
  g.click(row(0, o.floor_finish));
  EXPECT_EQ(ZQS::Cam::IPW::AskActiveOperation(), o.floor_finish);
  g.ctrlClick(row(0, o.drilling));
  EXPECT_EQ(ZQS::Cam::IPW::AskActiveOperation(), nullptr) << "two operations selected";
  // This second ctrl click takes floor_finish out again and leaves drilling as the only selected
  // operation. The preview still stays empty: it is set by selecting a row, not worked out from
  // what remains after a deselection.
  g.ctrlClick(row(0, o.floor_finish));
  EXPECT_EQ(ZQS::Cam::IPW::AskActiveOperation(), nullptr) << "a deselection names none";
  g.click(row(0, o.cavity_mill));
  EXPECT_EQ(ZQS::Cam::IPW::AskActiveOperation(), o.cavity_mill);
  // A group replaces the operation as the only selected row, and the active operation is cleared
  // instead of staying on cavity_mill.
  g.click(row(0, o.program));
  EXPECT_EQ(ZQS::Cam::IPW::AskActiveOperation(), nullptr);
}

TEST_F(ItemTest, SelectingAToolSelectsItsMachineComponentAloneAndDeselectingTakesItBack) {
  const auto& o = objects();
  ZQS::Cam::KinematicModel* machine = SETUP_ask_initial_kinematics(&setup());
  ASSERT_NE(machine, nullptr);
  ZQS::Cam::KinematicComponent* mount = machine->find_component(o.mill_d12);
  ASSERT_NE(mount, nullptr);
  // Another component is selected in the model beforehand, so that the check below shows the
  // tool's component replacing it and not merely being added.
  machine->select_component(machine->components().front(), true);
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  host::tl::Gestures g = gestures(UI_ONT_MACHINE_TOOL_VIEW);
  g.click(row(3, o.mill_d12));
  EXPECT_THAT(machine->selected_components(), ElementsAre(mount));
  // Moving to the other tool deselects the mill, and its component goes with it. The model ends
  // with nothing selected, so no component is selected for drill_d6 either.
  g.click(row(3, o.drill_d6));
  EXPECT_TRUE(machine->selected_components().empty());
}

}  // namespace
