// The custom data group every boundary dialog builds, on the scripted
// toolkit: the heading (a button that opens the group while it is closed, a
// label once open), the Tolerances toggle with its two values following it
// (Intol and Outtol; the radial dialogs' Right and Left), and the boundary
// data a boundary's kind allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundary/cui_bndml_items.hpp"
#include "boundary/ui_bnd_custom_group.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;

class CustomGroupTest : public HostTest {};

// The fields a dialog's run binds the group to, and what its callbacks saw.
struct GroupRun {
  // The group's rows are given pointers to these fields, so a GroupRun must outlive the show()
  // call that uses it. Stock, blank and feed start on and the tolerances off.
  int use_tolerances = 0, use_stock = 1, use_blank = 1, use_feed = 1, feed_unit = 0;
  std::string intol = "0.03", outtol = "0.02", stock = "1", blank = "2", feed = "250";
  UI_BND_tolerance_rows_s tolerances;
  CUI_BNDML_boundary_rows_s rows;
  // Read by boundary_data_sensed to decide which boundary data is allowed, so a test sets them
  // before showing the dialog.
  int kind = GEOM_TYPE_PART, code = CUI_BNDML_kCodeFace;
  int opened = 0;
};

// The client pointer is cast back unchecked, so the callbacks below must be registered with the
// address of a GroupRun.
GroupRun& run_of(void* client) { return *static_cast<GroupRun*>(client); }

int opened(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  ++run_of(client).opened;
  return 0;
}

// The dialog's data is fetched first so that use_tolerances holds the toggle's new state; sensing
// before that would follow the old one.
int tolerances_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GroupRun& run = run_of(client);
  MT_update_dialog_data(cb->dialog);
  UI_BND_sense_tolerance_rows(cb->dialog, run.tolerances, run.use_tolerances != 0);
  return 0;
}

// Serves both as a callback of the group and as the show hook. The run is passed on as well,
// because a kind that forbids some data also switches off its use flag there.
int boundary_data_sensed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GroupRun& run = run_of(client);
  MT_update_dialog_data(cb->dialog);
  cui_bndml_sense_boundary_data(cb->dialog, true, run.rows, run.kind, run.code, run);
  return 0;
}

int show(std::vector<MT_item_s>& items) {
  return mtDialogExtended("cue", "Custom Data", static_cast<int>(items.size()), items.data(), nullptr);
}

// Both headings get the same callback, but only the closed one is a button, so the single press
// counts exactly one opening.
TEST_F(CustomGroupTest, ClosedTheHeadingOpensTheGroupOpenItIsALabel) {
  GroupRun run;
  std::vector<MT_item_s> items;
  UI_CAM_item_builder builder(items);
  builder.add(MT_KIND_LABEL, "Above");  // index 0 stands for no row
  EXPECT_EQ(UI_BND_add_custom_heading(builder, "Custom Member Data", false, opened, &run), 1);
  EXPECT_EQ(UI_BND_add_custom_heading(builder, "Custom Boundary Data", true, opened, &run), 2);
  ui.press("Custom Member Data").cancel();
  show(items);
  EXPECT_EQ(run.opened, 1);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.shown("Custom Member Data")->kind, MT_KIND_BUTTON);
  EXPECT_EQ(d.shown("Custom Boundary Data")->kind, MT_KIND_LABEL);
}

TEST_F(CustomGroupTest, TheTwoValuesFollowTheTolerancesToggle) {
  const struct {
    UI_BND_tolerance_labels_s labels;
    const char* first;
    const char* second;
  } cases[] = {{UI_BND_kInOutTolerances, "Intol", "Outtol"}, {UI_BND_kRightLeftTolerances, "Right", "Left"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    GroupRun run;
    std::vector<MT_item_s> items;
    // Builds the rows anew from the present state of run, so the second dialog opens with what the
    // first one left. Clearing the items first keeps the row indexes at 1, 2 and 3.
    const auto build = [&] {
      items.clear();
      UI_CAM_item_builder builder(items);
      builder.add(MT_KIND_LABEL, "Above");
      run.tolerances = UI_BND_add_tolerance_rows(builder, c.labels, &run.use_tolerances, &run.intol, &run.outtol,
                                                 tolerances_toggled, &run);
    };
    build();
    EXPECT_EQ(run.tolerances.toggle, 1);
    EXPECT_EQ(run.tolerances.first, 2);
    EXPECT_EQ(run.tolerances.second, 3);
    // The toggle is set before the value, since the value's field accepts no typing until the
    // toggle's callback has made it sensitive.
    ui.set("Tolerances", "1").set(c.first, "0.5").ok();
    show(items);
    const host::DialogRecord& on = ui.dialogs().back();
    EXPECT_EQ(on.at_show[1].label, "Tolerances");
    // shown() gives a row as the dialog opened and closed() as it was at the end, so one record
    // proves both sides of the switch.
    EXPECT_FALSE(on.shown(c.first)->sensitive) << "off: the values cannot be typed";
    EXPECT_FALSE(on.shown(c.second)->sensitive);
    EXPECT_EQ(on.shown(c.first)->value, "0.03");
    EXPECT_TRUE(on.closed(c.first)->sensitive) << "switched on";
    EXPECT_TRUE(on.closed(c.second)->sensitive);
    EXPECT_EQ(run.use_tolerances, 1);
    // The typed value arrives in the bound string, replacing the 0.03 the dialog opened with.
    EXPECT_EQ(run.intol, "0.5");
    // The toggle is now on in run, so these rows must be sensitive from the start, without a
    // callback having run.
    build();
    ui.set("Tolerances", "0").cancel();
    show(items);
    const host::DialogRecord& off = ui.dialogs().back();
    EXPECT_TRUE(off.shown(c.first)->sensitive) << "made while on";
    EXPECT_TRUE(off.shown(c.second)->sensitive);
    EXPECT_FALSE(off.closed(c.first)->sensitive) << "switched off again";
    EXPECT_FALSE(off.closed(c.second)->sensitive);
  }
}

// Every use toggle starts on; the kind decides which stay.
TEST_F(CustomGroupTest, TheBoundaryDataFollowsTheBoundarysKind) {
  // Being insensitive and being switched off are separate results. A check boundary greys out feed
  // and blank yet leaves their flags at 1, while blank 310 greys out all three and clears only
  // stock and feed.
  const struct {
    const char* what;
    int kind, code;
    bool stock, feed, blank;  // toggle sensitive
    int use_stock, use_feed, use_blank;
  } cases[] = {
      {"part of faces", GEOM_TYPE_PART, CUI_BNDML_kCodeFace, true, true, true, 1, 1, 1},
      {"part of curves", GEOM_TYPE_PART, CUI_BNDML_kCodeSided, true, true, false, 1, 1, 1},
      {"blank 310", GEOM_TYPE_BLANK, CUI_BNDML_kCodeBlankFirst, false, false, false, 0, 0, 1},
      {"blank of faces", GEOM_TYPE_BLANK, CUI_BNDML_kCodeFaceKind, true, true, false, 1, 1, 0},
      {"check", GEOM_TYPE_CHECK, CUI_BNDML_kCodeSided, true, false, false, 1, 1, 1},
      {"trim", GEOM_TYPE_TRIM, CUI_BNDML_kCodeFace, true, false, false, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GroupRun run;
    // Switched on so that the tolerance check below holds for every kind, as the kind governs only
    // stock, feed and blank.
    run.use_tolerances = 1;
    run.kind = c.kind;
    run.code = c.code;
    std::vector<MT_item_s> items;
    UI_CAM_item_builder builder(items);
    builder.add(MT_KIND_LABEL, "Above");
    // The leading "##44" of the stock label is not displayed: the row is found below as plain
    // "Stock".
    run.rows = cui_bndml_add_custom_boundary_group(builder, run, true, "##44Stock", CUI_BNDML_kFeedUnitsEdit, opened,
                                                   boundary_data_sensed);
    // The hook does the sensing as the dialog comes up. Without it nothing would apply the kind's
    // rules here, since the script only cancels and touches no toggle.
    builder.hook(MT_KIND_SHOW_HOOK, boundary_data_sensed, &run);
    ui.cancel();
    show(items);
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(run.rows.unit, 11);
    // Stops the case if the dialog has too few rows, because the checks below index at_show
    // directly.
    ASSERT_GT(d.at_show.size(), 11u);
    EXPECT_EQ(d.at_show[1].kind, MT_KIND_LABEL);
    EXPECT_EQ(d.at_show[1].label, "Custom Boundary Data");
    EXPECT_EQ(d.at_show[run.rows.stock_toggle].label, "Stock");
    EXPECT_EQ(d.at_show[run.rows.blank_toggle].label, "Blank Distance");
    EXPECT_EQ(d.at_show[run.rows.feed_toggle].label, "Cut Feed Rate");
    EXPECT_EQ(d.at_show[run.rows.stock_toggle].sensitive, c.stock);
    EXPECT_EQ(d.at_show[run.rows.feed_toggle].sensitive, c.feed);
    EXPECT_EQ(d.at_show[run.rows.blank_toggle].sensitive, c.blank);
    EXPECT_EQ(d.at_show[run.rows.stock].sensitive, c.stock);
    EXPECT_EQ(d.at_show[run.rows.feed].sensitive, c.feed);
    EXPECT_EQ(d.at_show[run.rows.unit].sensitive, c.feed);
    EXPECT_EQ(d.at_show[run.rows.blank].sensitive, c.blank);
    EXPECT_TRUE(d.at_show[run.rows.tolerances.first].sensitive);
    EXPECT_EQ(run.use_stock, c.use_stock);
    EXPECT_EQ(run.use_feed, c.use_feed);
    EXPECT_EQ(run.use_blank, c.use_blank);
    // The cleared flag must also reach the toggle on screen, so the dialog and the run agree on
    // what is in use.
    EXPECT_EQ(d.at_show[run.rows.stock_toggle].value, c.use_stock ? "on" : "off");
  }
}

}  // namespace
