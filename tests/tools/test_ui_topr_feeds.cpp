// The turning feeds and speeds dialog: the classic dialog over the loaded
// turning feed options and the builder road, worked through the scripted
// toolkit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_status_internal.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/feeds_turn_builder.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/teach_mode.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param_writes.hpp"
#include "host/custdef.hpp"
#include "host/toolkit/help.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"
#include "sandbox.hpp"
#include "tools/ui_topr_feeds.hpp"

namespace {

// Answers -1.0 when the attribute holds no feed value or a subobject of another type. The stored
// feeds expected here are positive, so a missing value shows up as a failed comparison and not as
// a null dereference.
double turn_feed_of(const ZQS::PARAM& p, int feed) {
  auto value = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(p.ask_subobject(PARAM_ask_feed_attribute(feed)));
  return value ? value->value() : -1.0;
}

// Fixture for one operation under a method group, with a cut feed of 0.25 per revolution, a
// spindle speed of 800 and a surface speed of 150. Tests queue their answers on the scripted
// toolkit first, because a dialog call returns only after the dialog has closed. They then compare
// the recorded dialog and the operation's attributes with these starting numbers.
class TurnFeedsTest : public host::testing::HostTest {
 protected:
  TurnFeedsTest() {
    // Placed ahead of the attribute writes below. The group and the operation are members, so they
    // already exist when this body runs.
    host::cam::define_turning_attributes();
    operation.set_subobject(PARAM_ask_feed_attribute(PARAM_kCutFeed),
                            std::make_shared<ZQS::CPARAM_feed_value>(0.25, PARAM_FEED_UNIT_PER_REV));
    operation.set_real(PARAM_ATT_SPINDLE_SPEED, 800.0);
    operation.set_real(PARAM_ATT_SURFACE_SPEED, 150.0);
  }
  ~TurnFeedsTest() override {
    // Several tests switch old-style dialogs on through a global call and leave them on. Resetting
    // here, also after a failed test, keeps the next test from taking the classic road where it
    // expects the builder.
    CAM_set_ui_comp_run_old_style_dialogs(false);
    UI_CAM_STATUS_end_session();
  }
  // at() throws for an index with no record, so a dialog that never opened fails the test instead
  // of reading past the end.
  const host::DialogRecord& dialog(std::size_t i = 0) const { return ui.dialogs().at(i); }

  // Must stay declared before the operation, whose initializer takes this object's address:
  // members are constructed in declaration order.
  ZQS::PARAM group{"TURN_METHOD", CAM_CLASS_NCGRP};
  ZQS::PARAM operation{"ROUGH_TURN_OD", CAM_CLASS_MILL_OPER, &group};
};

TEST_F(TurnFeedsTest, OperationFeedsShowTheValuesAndOkStoresThem) {
  // The store count keeps running across dialogs and tests, so only the difference from this
  // starting number means anything.
  const int stores = host::cam::turn_feed_store_count();
  ui.set("Cut", "0.3").ok();
  UI_PARAM_TOPR_feed_dialog(&operation);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  const host::DialogRecord& d = dialog();
  EXPECT_EQ(d.title, "Feeds and Speeds");
  EXPECT_EQ(d.cue, "Enter Feed Rate parameters");
  EXPECT_EQ(d.help_context, "UI_CAM_TURN_FEED_RATES");
  // The help context above was recorded while the dialog was open. An empty stack after the return
  // shows that the dialog took its context off again.
  EXPECT_TRUE(host::help_stack().empty());
  ASSERT_NE(d.shown("Speeds"), nullptr);
  // A shown entry is a snapshot from when the dialog opened, so it holds the loaded 0.25 and not
  // the scripted 0.3. The new value is checked further down on the operation itself.
  EXPECT_EQ(d.shown("Cut")->value, "0.25");
  EXPECT_EQ(d.shown("Spindle Output Mode")->value, "RPM");
  EXPECT_EQ(d.shown("Spindle Output Mode")->choices, (std::vector<std::string>{"RPM", "SFM", "SMM", "None"}));
  EXPECT_NE(d.shown("Surface Speed (smm)"), nullptr);  // the sample part is metric
  EXPECT_EQ(d.shown("Set Cut Units")->choices, (std::vector<std::string>{"None", "mmpm", "mmpr"}));
  EXPECT_EQ(d.shown("Spindle Direction")->value, "CLW");
  EXPECT_DOUBLE_EQ(turn_feed_of(operation, PARAM_kCutFeed), 0.3);
  EXPECT_EQ(host::cam::turn_feed_store_count(), stores + 1);
}

TEST_F(TurnFeedsTest, UnchangedOkWritesNothing) {
  ui.ok();
  // The fixture's constructor has already written attributes. Clearing the record just before the
  // dialog leaves only the dialog's own writes in it, and a single one fails the test with its
  // attribute index.
  PARAM_clear_writes();
  UI_PARAM_TOPR_feed_dialog(&operation);
  for (const PARAM_write_s& w : PARAM_ask_writes()) ADD_FAILURE() << "attribute " << w.index << " written";
}

TEST_F(TurnFeedsTest, CancelAndBackStoreNothingAndAnswerTheLibrarysNumbers) {
  struct Case {
    bool back;
    int answer;
  };
  for (const Case& c : {Case{false, UI_CAM_kAnswerCancel}, Case{true, UI_CAM_kAnswerBack}}) {
    SCOPED_TRACE(c.back);
    const int stores = host::cam::turn_feed_store_count();
    // The subdialog is called directly here, since the outer call gives no answer back. The test
    // therefore takes the caller's part: load the options, run the dialog on them, then unload
    // them with a flag that is true only for an OK answer.
    PARAM_turn_feedrate_opts_s opts;
    PARAM_turn_load_feedrate_opts(&operation, &opts);
    ui.set("Cut", "0.9");
    if (c.back)
      ui.back();
    else
      ui.cancel();
    const int answer = UI_TOPR__feed_rates_subdialog(&operation, &opts, 5, -1);
    EXPECT_EQ(answer, c.answer);
    // Both answers differ from OK, so the flag is false and the entered 0.9 is dropped together
    // with the options. The operation keeps 0.25 and the store count stands still.
    PARAM_turn_unload_feedrate_opts(&opts, answer == MT_ANSWER_OK);
    EXPECT_DOUBLE_EQ(turn_feed_of(operation, PARAM_kCutFeed), 0.25);
    EXPECT_EQ(host::cam::turn_feed_store_count(), stores);
  }
  // End of input inside the dialog cancels it, once.
  ui.set("Cut", "0.5").endOfInput();
  UI_PARAM_TOPR_feed_dialog(&operation);
  // The loop opened two dialogs, one for Cancel and one for Back, and the end of input adds one. A
  // fourth record would mean the dialog had been opened again after the input ran out.
  EXPECT_EQ(ui.dialogs().size(), 3u);
  EXPECT_DOUBLE_EQ(turn_feed_of(operation, PARAM_kCutFeed), 0.25);
}

TEST_F(TurnFeedsTest, OutputModeSetsTheSpeedEntries) {
  struct Case {
    const char* mode;
    bool surface;
    bool speed;
    const char* label;
  };
  // The two flags are the expected sensitivity of the surface speed entry and of the speed toggle
  // with its value. RPM frees only the spindle speed and None neither. In both surface modes the
  // same toggle stays usable under another label, as the upper limit of the speed.
  const Case cases[] = {{"RPM", false, true, "Spindle Speed"},
                        {"SFM", true, true, "Maximum RPM"},
                        {"SMM", true, true, "Maximum RPM"},
                        {"None", false, false, "Spindle Speed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Records pile up over the cases, so the dialog about to open gets the present size as its
    // index.
    const std::size_t before = ui.dialogs().size();
    // Cancel keeps the chosen mode off the operation, so each case starts from the same stored
    // mode.
    ui.set("Spindle Output Mode", c.mode).cancel();
    UI_PARAM_TOPR_feed_dialog(&operation);
    const host::DialogRecord& d = ui.dialogs().at(before);
    // The lookups use the state at closing, because the mode changes after the dialog has opened.
    const host::EntrySnapshot* surface = d.closed("Surface Speed (smm)");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->sensitive, c.surface);
    const host::EntrySnapshot* toggle = d.closed(c.label);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->sensitive, c.speed);
    // The speed value is the entry right after its toggle and has no label to search for here, so
    // it is reached by index. It has to follow the toggle's sensitivity.
    EXPECT_EQ(d.at_close.at(static_cast<std::size_t>(toggle->index + 1)).sensitive, c.speed);
  }
  // Built in SFM mode, the toggle is "Maximum RPM" from the start.
  operation.set_int(PARAM_ATT_SPINDLE_MODE, PARAM_SPINDLE_MODE_SFM);
  ui.cancel();
  UI_PARAM_TOPR_feed_dialog(&operation);
  // Looks at the opening snapshot, unlike the loop: the label has to be right from the stored mode
  // alone, before any change callback could have set it.
  EXPECT_NE(ui.dialogs().back().shown("Maximum RPM"), nullptr);
  EXPECT_TRUE(ui.dialogs().back().shown("Surface Speed (smm)")->sensitive);
}

TEST_F(TurnFeedsTest, FeedRowsFollowKindAndSubKind) {
  struct Case {
    int kind;
    int sub_kind;
    bool retract;
  };
  // The flag tells whether the row of feed 7 is expected. Kind 2 drops it for sub kinds 5 and 11
  // but keeps it for 4, and kind 0 with sub kind 5 still has it, so neither number decides alone.
  for (const Case& c : {Case{2, 5, false}, Case{2, 11, false}, Case{2, 4, true}, Case{0, 5, true}, Case{5, -1, true}}) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.sub_kind);
    PARAM_turn_feedrate_opts_s opts;
    PARAM_turn_load_feedrate_opts(&operation, &opts);
    opts.feeds.active &= ~(1 << 9);  // the object does not use the return feed
    ui.cancel();
    // With old-style dialogs off, kind 0 takes the builder road and would leave no dialog record.
    // Kind 5 opens the classic dialog even then, so its case runs with the switch off to cover
    // that.
    CAM_set_ui_comp_run_old_style_dialogs(c.kind != 5);
    UI_TOPR__feed_rates_subdialog(&operation, &opts, c.kind, c.sub_kind);
    PARAM_turn_unload_feedrate_opts(&opts, false);
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(d.shown(PARAM_ask_feed_label(7)) != nullptr, c.retract);
    // Bit n of the active mask belongs to feed n. With bit 9 cleared, the row has to be missing
    // whatever the kind, while the cut feed checked next is there in each case.
    EXPECT_EQ(d.shown(PARAM_ask_feed_label(9)), nullptr);
    EXPECT_NE(d.shown(PARAM_ask_feed_label(PARAM_kCutFeed)), nullptr);
  }
}

TEST_F(TurnFeedsTest, ParameterSetFeedRatesByDialogStyle) {
  ZQS::PARAM method{"TURN_METHOD_1", CAM_CLASS_TURN_MTHD};
  // Old-style dialogs: the classic dialog without speeds and with every feed.
  CAM_set_ui_comp_run_old_style_dialogs(true);
  ui.set("Cut", "0.4").ok();
  EXPECT_TRUE(UI_TOPR_edit_feed_rates(&method));
  const host::DialogRecord& d = dialog();
  EXPECT_EQ(d.title, "Feedrates");
  EXPECT_EQ(d.shown("Speeds"), nullptr);
  EXPECT_EQ(d.shown("Spindle Output Mode"), nullptr);
  // Unlike the operation's dialog, no row is left out here; the feed number is streamed so that a
  // failure names the missing row.
  for (int feed = 0; feed < PARAM_kFeedCount; ++feed) EXPECT_NE(d.shown(PARAM_ask_feed_label(feed)), nullptr) << feed;
  EXPECT_DOUBLE_EQ(turn_feed_of(method, PARAM_kCutFeed), 0.4);
  ui.set("Cut", "0.7").cancel();
  EXPECT_FALSE(UI_TOPR_edit_feed_rates(&method));
  // 0.4 is what the first dialog stored. The second one was cancelled with 0.7 entered, which must
  // not reach the method.
  EXPECT_DOUBLE_EQ(turn_feed_of(method, PARAM_kCutFeed), 0.4);
  // Otherwise the builder dialog, with nothing loaded; the answer is false.
  CAM_set_ui_comp_run_old_style_dialogs(false);
  const int loads = host::cam::turn_feed_load_count();
  // The scripted answer is OK on purpose: the call still has to return false on this road, so its
  // result does not tell whether the user accepted.
  ui.builder(true);
  EXPECT_FALSE(UI_TOPR_edit_feed_rates(&method));
  ASSERT_FALSE(ui.builders().empty());
  EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::FeedsTurn");
  EXPECT_EQ(host::cam::turn_feed_load_count(), loads);
  // The two records are the classic dialogs from above. Builder dialogs are recorded in a list of
  // their own, so this count shows that no classic dialog opened as well.
  EXPECT_EQ(ui.dialogs().size(), 2u);
}

TEST_F(TurnFeedsTest, SetUnitsReachEveryRowOfTheirGroup) {
  // The two menus go to different values, so a group that wrote its unit into the other group's
  // rows would be noticed.
  ui.set("Set Cut Units", "mmpm").set("Set Non-Cut Units", "None").ok();
  UI_PARAM_TOPR_feed_dialog(&operation);
  // Answers the unit kept with a single feed, or -1 when the feed has no value object.
  auto unit = [&](int feed) {
    auto v = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(operation.ask_subobject(PARAM_ask_feed_attribute(feed)));
    return v ? v->unit() : -1;
  };
  EXPECT_EQ(unit(PARAM_kCutFeed), PARAM_FEED_UNIT_PER_MINUTE);
  // Feed 0 stands for the non-cut group here. The unit lands both on the single feed and, as
  // checked below, in the attribute of the whole group.
  EXPECT_EQ(unit(0), PARAM_FEED_UNIT_NONE);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_CUT_UNIT), PARAM_FEED_UNIT_PER_MINUTE);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_NON_CUT_UNIT), PARAM_FEED_UNIT_NONE);
}

TEST_F(TurnFeedsTest, RangeAndTextFollowTheirToggles) {
  ui.set("Range Status", "on").set("Range", "LOW").ok();
  UI_PARAM_TOPR_feed_dialog(&operation);
  // The range entry is usable because the script switched its status on first. The text entry,
  // whose own toggle was left alone, has to stay insensitive, which shows that the two pairs do
  // not affect each other.
  EXPECT_TRUE(dialog().closed("Range")->sensitive);
  EXPECT_FALSE(dialog().closed("Text")->sensitive);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_RANGE_STATUS), 1);
  EXPECT_EQ(operation.ask_string(PARAM_ATT_RANGE_TEXT), "LOW");
}

// ---- turning groups ----------------------------------------------------------------------

// Runs the classic dialog of a kind (old-style dialogs on) over freshly loaded options.
int run_turn_kind(host::ScriptedDriver& ui, ZQS::PARAM* object, int kind, int sub_kind,
                  PARAM_turn_feedrate_opts_s* opts, bool store) {
  // Plays the caller's part: load, dialog, unload. Values are written back only if the test asks
  // for it and the answer is OK. The options belong to the caller, and tests read the numbers the
  // dialog left in them after this returns, even after Cancel.
  PARAM_turn_load_feedrate_opts(object, opts);
  // Stays on after the call; the fixture's destructor switches it off again.
  CAM_set_ui_comp_run_old_style_dialogs(true);
  const int answer = UI_TOPR__feed_rates_subdialog(object, opts, kind, sub_kind);
  PARAM_turn_unload_feedrate_opts(opts, store && answer == MT_ANSWER_OK);
  (void)ui;
  return answer;
}

// Each case lists labels that must be there and labels that must not. For kind 0 the sub kind
// decides further: 8 adds the rough plunge rows that 0 lacks, and 5 loses the rough start and end
// rows but keeps the last pass. Kind 6 joins finish and profile under one label and has neither
// the last pass nor the speeds.
TEST_F(TurnFeedsTest, TurningGroupsAndRowsFollowKindAndSubKind) {
  struct Case {
    int kind;
    int sub_kind;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  const Case cases[] = {
      {0, 0,
       {"Plunge", "Rough", "Rough Feed Rates", "Rough Start", "Start Length", "Rough End", "End Length", "Last Pass",
        "Apply to entire last pass", "Cleanup Feed Rates", "Cleanup Cut", "Cleanup Diameter", "Profile",
        "Profile Cut", "Finish Start", "Finish Diameter", "More", "Ramp Feed Rates (Cleanup/Profile)", "Ramp Cut",
        "Ramp Out Length", "Approach Distance Limit", "Max. Length", "Accelerate/Decelerate Limit", "Min. Length",
        "Automatic"},
       {"Rough Plunge", "Plunge Exit", "Engage Spindle Speed", "Finish", "Finish/Profile"}},
      {0, 8, {"Rough Plunge", "Plunge Exit", "Rough Start", "End Length", "Last Pass"}, {}},
      {0, 5, {"Last Pass", "Cleanup Cut"}, {"Rough Plunge", "Rough Start", "End Length"}},
      {1, -1,
       {"Plunge", "Finish", "Finish Start", "Finish Diameter", "Ramp Feed Rates (Finish)", "Ramp Cut", "Max. Length"},
       {"Rough", "Rough Feed Rates", "Cleanup Cut", "Profile Cut", "Profile"}},
      {6, -1,
       {"Plunge", "Rough Plunge", "Plunge Exit", "Rough Start", "End Length", "Cleanup Cut", "Finish/Profile",
        "Profile Cut", "Ramp Feed Rates (Finish/Cleanup/Profile)", "Ramp Out Length", "Min. Length"},
       {"Last Pass", "Apply to entire last pass", "Speeds", "Automatic"}},
      {2, 4, {"Engage Spindle Speed", "Automatic", "Preset RPM"}, {"Plunge", "Rough", "More", "Ramp Cut", "Max. Length"}},
      {5, -1, {"Spindle Direction", "Preset RPM"}, {"Automatic", "Engage Spindle Speed", "Plunge", "Rough"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.sub_kind);
    PARAM_turn_feedrate_opts_s opts;
    // Queued anew for each case, because one scripted Cancel closes one dialog.
    ui.cancel();
    run_turn_kind(ui, &operation, c.kind, c.sub_kind, &opts, false);
    const host::DialogRecord& d = ui.dialogs().back();
    for (const std::string& label : c.shown) EXPECT_NE(d.shown(label), nullptr) << label;
    for (const std::string& label : c.hidden) EXPECT_EQ(d.shown(label), nullptr) << label;
  }
}

TEST_F(TurnFeedsTest, TurningFeedsLimitsAndLastPassAreStoredOnOk) {
  PARAM_turn_feedrate_opts_s opts;
  ui.set("Rough Start", "0.4").set("Max. Length", "on").set("Apply to entire last pass", "on").ok();
  EXPECT_EQ(run_turn_kind(ui, &operation, 0, 0, &opts, true), MT_ANSWER_OK);
  const host::DialogRecord& d = dialog();
  // The index of the toggle is the anchor for the two unlabelled lookups below: the unit label
  // sits one entry after it and the value two entries after it.
  const host::EntrySnapshot* max_open = d.shown("Max. Length");
  ASSERT_NE(max_open, nullptr);
  const auto at = [](const std::vector<host::EntrySnapshot>& entries, int index) {
    return entries.at(static_cast<std::size_t>(index));
  };
  // The unit label and the value follow the toggle; Min. Length stays off.
  EXPECT_FALSE(at(d.at_show, max_open->index + 1).sensitive);
  EXPECT_FALSE(at(d.at_show, max_open->index + 2).sensitive);
  EXPECT_TRUE(at(d.at_close, max_open->index + 1).sensitive);
  EXPECT_TRUE(at(d.at_close, max_open->index + 2).sensitive);
  // The unit label reads mm because the sample part is metric.
  EXPECT_EQ(at(d.at_show, max_open->index + 1).label, "mm");
  // Min. Length has the same layout, so its value is also two entries after its toggle. It was
  // never switched on and must not react to the Max. Length toggle.
  EXPECT_FALSE(at(d.at_close, d.closed("Min. Length")->index + 2).sensitive);
  auto rough_start = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(
      operation.ask_subobject(PARAM_ask_turn_feed_attribute(12)));
  ASSERT_NE(rough_start, nullptr);
  EXPECT_DOUBLE_EQ(rough_start->value(), 0.4);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_MAX_LENGTH_STATUS), 1);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_APPLY_LAST_PASS), 1);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_MIN_LENGTH_STATUS), 0);
  // An unchanged OK of the full roughing dialog writes nothing.
  PARAM_clear_writes();
  // This run loads what the first OK stored, including the 0.4 and the two statuses that are now
  // on. Writing any of it back unchanged would be recorded, so the check covers the round trip of
  // edited values and not just of defaults.
  ui.ok();
  run_turn_kind(ui, &operation, 0, 0, &opts, true);
  for (const PARAM_write_s& w : PARAM_ask_writes()) ADD_FAILURE() << "attribute " << w.index << " written";
}

// The preset and engage toggles work in opposite modes: engage in RPM, preset in SFM and SMM, and
// neither in None. A toggle that is on but insensitive must also keep its value insensitive.
TEST_F(TurnFeedsTest, SpeedEntriesFollowTheOutputModeWithPresetAndEngage) {
  struct Case {
    const char* mode;
    bool preset_toggle;
    bool preset_value;  // the preset toggle is on
    bool engage_toggle;
    bool engage_value;  // the engage toggle is on
  };
  const Case cases[] = {{"RPM", false, false, true, true},
                        {"SFM", true, true, false, false},
                        {"SMM", true, true, false, false},
                        {"None", false, false, false, false}};
  // Both statuses are on from the start, so a value found insensitive in the loop is so because of
  // the mode and not because its toggle is off.
  operation.set_int(PARAM_ATT_PRESET_RPM_STATUS, 1);
  operation.set_int(PARAM_ATT_ENGAGE_SPEED_STATUS, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    PARAM_turn_feedrate_opts_s opts;
    ui.set("Spindle Output Mode", c.mode).cancel();
    run_turn_kind(ui, &operation, 2, 4, &opts, false);
    const host::DialogRecord& d = ui.dialogs().back();
    const host::EntrySnapshot* preset = d.closed("Preset RPM");
    const host::EntrySnapshot* engage = d.closed("Engage Spindle Speed");
    ASSERT_NE(preset, nullptr);
    ASSERT_NE(engage, nullptr);
    EXPECT_EQ(preset->sensitive, c.preset_toggle);
    EXPECT_EQ(d.at_close.at(static_cast<std::size_t>(preset->index + 1)).sensitive, c.preset_value);
    EXPECT_EQ(engage->sensitive, c.engage_toggle);
    EXPECT_EQ(d.at_close.at(static_cast<std::size_t>(engage->index + 1)).sensitive, c.engage_value);
  }
  // In RPM mode the engage toggle switched off takes its value's sensitivity.
  PARAM_turn_feedrate_opts_s opts;
  // The loop cancelled each dialog, so the operation still has its first mode, RPM, in which the
  // engage toggle can be used. This run stores on OK, which lets the status be checked on the
  // operation.
  ui.set("Engage Spindle Speed", "off").ok();
  run_turn_kind(ui, &operation, 2, 4, &opts, true);
  const host::EntrySnapshot* engage = dialog(ui.dialogs().size() - 1).closed("Engage Spindle Speed");
  EXPECT_FALSE(dialog(ui.dialogs().size() - 1).at_close.at(static_cast<std::size_t>(engage->index + 1)).sensitive);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_ENGAGE_SPEED_STATUS), 0);
}

TEST_F(TurnFeedsTest, AutomaticDirectionFollowsTheToolsTrackingSide) {
  ZQS::PARAM tool{"OD_80_L", CAM_CLASS_CUTTER};
  // The operation refers to its tool by tag. The evaluation starts from the operation, so without
  // this link it could not reach the tool whose tracking side decides.
  operation.set_tag(PARAM_ATT_TOOL, tool.GetTag());
  // Changes the tool's facts in place, so the next evaluation sees them. A left tracking point
  // gives CCLW; with the flag cleared, further down, the result is CLW.
  host::cam::tool_display_facts(&tool).left_tracking_point = true;
  EXPECT_EQ(TOPR_eval_auto_spindle_direction(&operation), PARAM_SPINDLE_DIRECTION_CCLW);
  EXPECT_EQ(TOPR_eval_auto_spindle_direction(nullptr), PARAM_SPINDLE_DIRECTION_NONE);
  // Switched on: the direction becomes the automatic one and is insensitive.
  PARAM_turn_feedrate_opts_s opts;
  ui.set("Automatic", "on").ok();
  run_turn_kind(ui, &operation, 0, 0, &opts, true);
  const host::DialogRecord& d = dialog();
  const host::EntrySnapshot* automatic = d.closed("Automatic");
  ASSERT_NE(automatic, nullptr);
  const host::EntrySnapshot& menu = d.at_close.at(static_cast<std::size_t>(automatic->index + 1));
  // The direction menu is the entry after the toggle. It could be used when the dialog opened,
  // with Automatic still off, and is locked only once the script switches Automatic on.
  EXPECT_TRUE(d.at_show.at(static_cast<std::size_t>(automatic->index + 1)).sensitive);
  EXPECT_FALSE(menu.sensitive);
  EXPECT_EQ(menu.value, "CCLW");
  EXPECT_EQ(operation.ask_int(PARAM_ATT_AUTO_DIRECTION), 1);
  // The evaluated direction is stored along with the flag, so the operation now holds CCLW. The
  // last part relies on that stored value being out of date.
  EXPECT_EQ(operation.ask_int(PARAM_ATT_SPINDLE_DIRECTION), PARAM_SPINDLE_DIRECTION_CCLW);
  // Built with Automatic on, the direction is evaluated again: the tool's side changed.
  host::cam::tool_display_facts(&tool).left_tracking_point = false;
  ui.cancel();
  run_turn_kind(ui, &operation, 0, 0, &opts, false);
  const host::DialogRecord& again = ui.dialogs().back();
  // Taken from the opening snapshot with no entry touched: CLW can only come from a fresh
  // evaluation, as the operation still has CCLW stored.
  EXPECT_EQ(again.at_show.at(static_cast<std::size_t>(again.shown("Automatic")->index + 1)).value, "CLW");
}

TEST_F(TurnFeedsTest, BuilderRoadCommitsOnOkAndTheUpdateDeletesTheBuilder) {
  // Kept as a copy, so that the builders made below cannot change the numbers compared against at
  // the end.
  const host::cam::FeedsTurnBuilderCounts before = host::cam::feeds_turn_builder_counts();
  // Runs on the builder's data while the builder dialog is open. The assertion inside leaves only
  // this lambda, so a wrong type is reported without stopping the test. Index 12 of the values is
  // the feed read back below through attribute 12.
  auto edit = [](ZQS::OM::Object* data) {
    auto* builder = dynamic_cast<ZQS::CamBuilder::FeedsTurnBuilder*>(data);
    ASSERT_NE(builder, nullptr);
    builder->Options().values[12] = 0.7;
  };
  ui.builder(false, edit);
  // Old-style dialogs are off by default in this fixture, so kind 0 takes the builder road, and no
  // loaded options are needed.
  EXPECT_EQ(UI_TOPR__feed_rates_subdialog(&operation, nullptr, 0, 0), UI_CAM_kAnswerCancel);
  auto cancelled = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(
      operation.ask_subobject(PARAM_ask_turn_feed_attribute(12)));
  ASSERT_NE(cancelled, nullptr);
  EXPECT_DOUBLE_EQ(cancelled->value(), 0.0) << "Cancel commits nothing";
  ui.builder(true, edit);
  EXPECT_EQ(UI_TOPR__feed_rates_subdialog(&operation, nullptr, 0, 0), MT_ANSWER_OK);
  EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::FeedsTurn");
  auto value = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(
      operation.ask_subobject(PARAM_ask_turn_feed_attribute(12)));
  ASSERT_NE(value, nullptr);
  EXPECT_DOUBLE_EQ(value->value(), 0.7);
  const host::cam::FeedsTurnBuilderCounts& after = host::cam::feeds_turn_builder_counts();
  // Two dialogs ran, one cancelled and one accepted: two builders created, one committed, two
  // deleted. The cancelled builder has to be deleted as well, or the last count would be one
  // short.
  EXPECT_EQ(after.created, before.created + 2);
  EXPECT_EQ(after.committed, before.committed + 1);
  EXPECT_EQ(after.deleted, before.deleted + 2);
}

// ---- Reset from Table -----------------------------------------------------------------------

class TurnResetTest : public TurnFeedsTest {
 protected:
  // Adds what a table lookup needs: a current session with the sample libraries, and a part
  // material, tool material and cut method that have a matching record. Tests then blank or change
  // one of these to reach the failing cases.
  TurnResetTest() {
    ZID_arssion_set_current(&session);
    host::testing::open_sample_libraries(&session);
    host::testing::use_sample_data_libraries(sandbox.root() / "mcd");
    tool.set_string(PARAM_ATT_TOOL_MATERIAL, "CARBIDE");
    tool.set_real(PARAM_ATT_TOOL_DIAMETER, 10.0);
    // With a single tooth, the feed per tooth from the library equals the feed per revolution, so
    // the cut feed can be compared with the table value directly.
    tool.set_int(PARAM_ATT_FLUTES, 1);
    operation.set_tag(PARAM_ATT_TOOL, tool.GetTag());
    host::cam::set_part_material(&operation, "STEEL");
    operation.set_string(PARAM_ATT_CUT_METHOD, "ROUGH");
  }
  // The current session points at a member. This body runs before the members are destroyed, so
  // the pointer is cleared while the session still exists.
  ~TurnResetTest() override { ZID_arssion_set_current(nullptr); }

  // A machining-data library of one record of STEEL, CARBIDE and ROUGH with
  // these extra columns and values.
  void one_record_library(const std::string& columns, const std::string& values) {
    // The path is the same on each call, so a later library replaces the earlier one. The extra
    // values must be separated by bars and come in the order of the extra columns.
    const std::filesystem::path path = sandbox.root() / "one_record.dat";
    // The stream is a temporary that closes at the end of this statement, so the text is
    // completely written before the file is named as the library.
    std::ofstream(path, std::ios::binary)
        << "#CLASS MACHINING_DATA\nFORMAT libref optype ptmtl tlmtl " << columns
        << "\nDATA | THSO_09999 | OPD0_00001 | MAT0_00002 | TMC0_00002 | " << values << "\n#END_DATA\n";
    host::cam::set_data_library_file(CAM_data_library::machining_data, path);
  }

  host::testing::Sandbox sandbox;
  ZID_arssion session;
  ZQS::PARAM tool{"OD_80_L", CAM_CLASS_CUTTER};
};

TEST_F(TurnResetTest, ResetFromTableTellsTheFirstMissingAttribute) {
  struct Case {
    const char* part_material;
    const char* tool_material;
    const char* cut_method;
    host::MessageKind kind;
    std::vector<std::string> lines;
  };
  // The attributes are checked in the order part material, tool material, cut method, and only the
  // first gap is told: the first case lacks all three and still gets one line. With the three
  // present but no matching record the message is information and not an error.
  const Case cases[] = {
      {"", "", "", host::MessageKind::Error, {"The Part Material is undefined."}},
      {"STEEL", "", "", host::MessageKind::Error, {"The Tool Material is undefined."}},
      {"STEEL", "CARBIDE", "", host::MessageKind::Error, {"The Cut Method is undefined."}},
      {"BRASS", "CARBIDE", "ROUGH", host::MessageKind::Information,
       {"Unable to find any entry in the Feeds and", "Speeds library matching the current Part",
        "Material, Tool Material and Cut Method.", "No parameters have been changed."}},
      {"STEEL", "CARBIDE", "FACE", host::MessageKind::Information,
       {"Unable to find any entry in the Feeds and", "Speeds library matching the current Part",
        "Material, Tool Material and Cut Method.", "No parameters have been changed."}},
  };
  // Neither the fixture's 150 nor the sample record's 152.4, so a value that slipped in from
  // either would be noticed.
  operation.set_real(PARAM_ATT_SURFACE_SPEED, 31.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.part_material << "/" << c.tool_material << "/" << c.cut_method);
    tool.set_string(PARAM_ATT_TOOL_MATERIAL, c.tool_material);
    host::cam::set_part_material(&operation, c.part_material);
    operation.set_string(PARAM_ATT_CUT_METHOD, c.cut_method);
    const std::size_t messages = ui.messages().size();
    // OK and not Cancel, so that an unchanged surface speed proves the failed reset left the
    // entries alone; after Cancel it would be unchanged in any case.
    ui.press("Reset from Table").ok();
    UI_PARAM_TOPR_feed_dialog(&operation);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().kind, c.kind);
    EXPECT_EQ(ui.messages().back().title, "Feeds and Speeds - Reset from table");
    EXPECT_EQ(ui.messages().back().lines, c.lines);
    EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 31.0);
  }
}

TEST_F(TurnResetTest, ResetFromTableFillsSpeedsAndFeedsStoredOnlyOnOk) {
  ui.press("Reset from Table").cancel();
  UI_PARAM_TOPR_feed_dialog(&operation);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 150.0) << "Cancel stores nothing";
  // The reset did reach the open dialog: its entry closed with the library's 152.4 while the
  // operation kept 150. The first run thus separates filling the entries from storing them.
  EXPECT_EQ(dialog().closed("Surface Speed (smm)")->value, "152.4");
  ui.press("Reset from Table").ok();
  UI_PARAM_TOPR_feed_dialog(&operation);
  EXPECT_TRUE(ui.messages().empty());
  PARAM_feedrate_opts_s stored;
  PARAM_ask_feedrate_opts(&operation, &stored);
  // The sample record of STEEL, CARBIDE and ROUGH: 152.4 m/min, 0.1524 mm
  // per tooth, engage 50%, first cut 80%, retract 200%; a 10 mm tool with
  // one tooth and the cut feed per revolution.
  const double cut = 0.1524;
  EXPECT_DOUBLE_EQ(stored.surface_speed, 152.4);
  EXPECT_DOUBLE_EQ(stored.spindle_speed, PARAM_compute_spindle_speed(152.4, 10.0));
  EXPECT_DOUBLE_EQ(stored.feeds[PARAM_kCutFeed], cut);
  // Percentages apply to the cut feed of 0.1524: engage 50% gives 0.0762, retract 200% gives
  // 0.3048 and first cut 80% gives 0.12192. Feed 4 takes the same value as feed 3, and feed 10 the
  // plain cut feed.
  EXPECT_DOUBLE_EQ(stored.feeds[2], 50 * cut / 100.0);
  EXPECT_DOUBLE_EQ(stored.feeds[7], 200 * cut / 100.0);
  EXPECT_DOUBLE_EQ(stored.feeds[3], 80 * cut / 100.0);
  EXPECT_DOUBLE_EQ(stored.feeds[4], stored.feeds[3]);
  EXPECT_DOUBLE_EQ(stored.feeds[10], cut);
  // The percentages themselves are kept beside the feeds: engage at index 0 and retract at index
  // 4.
  EXPECT_EQ(stored.percentages[0], 50);
  EXPECT_EQ(stored.percentages[4], 200);
}

TEST_F(TurnResetTest, ProfilePercentTakes100WhenTheLibraryHasNone) {
  struct Case {
    const char* columns;
    const char* values;
    double profile;
  };
  // Both records have a feed of 0.2. Without a profile column the turning feeds get 100 * 0.2 /
  // 100 = 0.2, and with 40 in it they get 40 * 0.2 / 100 = 0.08.
  const Case cases[] = {
      {"speedmm feedmm engage_pct frstcut_pct retract_pct", "100 | 0.2 | 50 | 80 | 200", 100.0},
      {"speedmm feedmm engage_pct frstcut_pct retract_pct profile_pct", "100 | 0.2 | 50 | 80 | 200 | 40", 40.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    one_record_library(c.columns, c.values);
    PARAM_turn_feedrate_opts_s opts;
    // Cancel is enough, as the results are read from the options and not from the operation. It
    // also keeps the operation the same for the next case.
    ui.press("Reset from Table").cancel();
    run_turn_kind(ui, &operation, 0, 0, &opts, false);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_DOUBLE_EQ(opts.feeds.feeds[PARAM_kCutFeed], 0.2);
    for (int feed = 0; feed <= 6; ++feed) EXPECT_DOUBLE_EQ(opts.values[feed], c.profile * 0.2 / 100.0) << feed;
    // The operation's feeds and speeds (kind 5) take no profile percentage.
    PARAM_turn_feedrate_opts_s own;
    PARAM_turn_load_feedrate_opts(&operation, &own);
    ui.press("Reset from Table").cancel();
    UI_TOPR__feed_rates_subdialog(&operation, &own, 5, -1);
    PARAM_turn_unload_feedrate_opts(&own, false);
    // The seven feeds stay at the 0.0 they were loaded with, although the same library and button
    // were used.
    for (int feed = 0; feed <= 6; ++feed) EXPECT_DOUBLE_EQ(own.values[feed], 0.0) << feed;
  }
}

TEST_F(TurnResetTest, ALibraryValueThatIsNoNumberChangesNothing) {
  // Only the feed is unreadable; the speed of 100 before it is a good number. The checks below
  // find the old speed as well as the old feed, so one bad value stops the whole reset and not
  // just its own entry.
  one_record_library("speedmm feedmm engage_pct frstcut_pct retract_pct", "100 | 0.2x | 50 | 80 | 200");
  ui.press("Reset from Table").ok();
  UI_PARAM_TOPR_feed_dialog(&operation);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages().back().title, "Feeds and Speeds - Reset from table");
  EXPECT_EQ(ui.messages().back().lines,
            (std::vector<std::string>{"The Feeds and Speeds library's value of feed_per_tooth is not a number: \"0.2x\"."}));
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 150.0);
  EXPECT_DOUBLE_EQ(turn_feed_of(operation, PARAM_kCutFeed), 0.25);
}

// In teach mode (kind 4) an item of a teach-mode operation stands for its
// operation: Reset from Table reads the operation's part material, tool and
// cut method and fills the item's options. Other kinds, and an item whose
// operation is not known, read the item itself, which has none of them.
TEST_F(TurnResetTest, TeachModeResetsAnItemFromItsOperation) {
  // The class is changed before the links are made, so that the operation counts as a teach-mode
  // operation, the kind an item may stand for.
  operation.set_class_id(CAM_CLASS_TTMOPR);
  ZQS::PARAM item{"TEACH_STEP_1", CAM_CLASS_TTMOPR_ITEM};
  ZQS::PARAM lone{"TEACH_STEP_2", CAM_CLASS_TTMOPR_ITEM};
  // The items' cut feeds per revolution, as the operation's.
  for (ZQS::PARAM* step : {&item, &lone})
    step->set_subobject(PARAM_ask_feed_attribute(PARAM_kCutFeed),
                        std::make_shared<ZQS::CPARAM_feed_value>(0.25, PARAM_FEED_UNIT_PER_REV));
  host::cam::set_teach_mode_operation(item, operation);
  EXPECT_EQ(TTMOPR_item_ask_operation(&item), &operation);
  EXPECT_EQ(TTMOPR_item_ask_operation(&lone), nullptr);
  EXPECT_EQ(TTMOPR_item_ask_operation(&operation), nullptr) << "no item";
  struct Row {
    const char* what;
    ZQS::PARAM* object;
    int kind;
    bool from_operation;
  };
  // The first two rows differ only in whether the item has an operation, and the first and third
  // only in kind. Both conditions are therefore needed for the reset to reach the operation's
  // data.
  const Row rows[] = {{"teach mode, an item", &item, 4, true},
                      {"teach mode, an item without operation", &lone, 4, false},
                      {"roughing, an item", &item, 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::size_t messages = ui.messages().size();
    PARAM_turn_feedrate_opts_s opts;
    ui.press("Reset from Table").cancel();
    // Kind 0 needs a sub kind, so it gets 0; teach mode is run with -1. Nothing is stored, and the
    // results are read from the options.
    run_turn_kind(ui, row.object, row.kind, row.kind == 0 ? 0 : -1, &opts, false);
    if (row.from_operation) {
      EXPECT_EQ(ui.messages().size(), messages);
      // The sample record of STEEL, CARBIDE and ROUGH and the operation's 10 mm tool.
      EXPECT_DOUBLE_EQ(opts.feeds.surface_speed, 152.4);
      EXPECT_DOUBLE_EQ(opts.feeds.spindle_speed, PARAM_compute_spindle_speed(152.4, 10.0));
      EXPECT_DOUBLE_EQ(opts.feeds.feeds[PARAM_kCutFeed], 0.1524);
    } else {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      // The item has no part material of its own, and that is the first attribute checked, so the
      // message names it although the tool and cut method are missing too.
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"The Part Material is undefined."});
      EXPECT_NE(opts.feeds.surface_speed, 152.4);
    }
  }
}

// Needs no fixture: the reader gets its texts through a callback, so neither a dialog nor a
// library file is involved.
TEST(TurnResetValues, LibraryTextsAreReadAsBoundedNumbers) {
  struct Case {
    std::map<std::string, std::string> texts;
    std::string error;  // "" when read
  };
  const std::map<std::string, std::string> good = {{"surface_speed", "120.5"}, {"feed_per_tooth", "0.1"},
                                                   {"engage_percent", "50"},   {"retract_percent", "200"},
                                                   {"first_cut_percent", "80"}};
  // Builds a variant of the good texts with one entry replaced or added, or removed when the text
  // is null. Each failing case thus has exactly one thing wrong with it.
  auto with = [&](const char* name, const char* text) {
    std::map<std::string, std::string> t = good;
    if (text)
      t[name] = text;
    else
      t.erase(name);
    return t;
  };
  // Cases below with this prefix share one wording, whether the text is no number, as 12abc, or a
  // number outside what is accepted, as -1 or 1e300. Percentages must be whole, so 50.5 fails, and
  // 99999999999 does not fit a 32-bit integer. An absent required value has its own wording, while
  // an absent profile percentage is no error.
  const std::string no_number = "The Feeds and Speeds library's value of ";
  const Case cases[] = {
      {good, ""},
      {with("profile_percent", "40"), ""},
      {with("surface_speed", "12abc"), no_number + "surface_speed is not a number: \"12abc\"."},
      {with("surface_speed", "nan"), no_number + "surface_speed is not a number: \"nan\"."},
      {with("surface_speed", "-1"), no_number + "surface_speed is not a number: \"-1\"."},
      {with("feed_per_tooth", "1e300"), no_number + "feed_per_tooth is not a number: \"1e300\"."},
      {with("feed_per_tooth", " 0.1"), no_number + "feed_per_tooth is not a number: \" 0.1\"."},
      {with("engage_percent", "50.5"), no_number + "engage_percent is not a number: \"50.5\"."},
      {with("retract_percent", "99999999999"), no_number + "retract_percent is not a number: \"99999999999\"."},
      {with("first_cut_percent", nullptr), "The Feeds and Speeds library has no value of first_cut_percent."},
      {with("profile_percent", "[exit]"), no_number + "profile_percent is not a number: \"[exit]\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    UI_TOPR_reset_values_s values;
    // A marker no library text could give, as negative speeds are refused. It must survive a
    // failure in a later value too: with first_cut_percent missing, the speed of 120.5 is readable
    // but still must not be written.
    values.surface_speed = -5.0;
    const std::string error = UI_TOPR_read_reset_values(
        [&](const char* name) -> std::optional<std::string> {
          // An absent name gives no value at all, which the reader tells apart from a text that is
          // present but unreadable.
          auto it = c.texts.find(name);
          if (it == c.texts.end()) return std::nullopt;
          return it->second;
        },
        &values);
    EXPECT_EQ(error, c.error);
    if (c.error.empty()) {
      EXPECT_DOUBLE_EQ(values.surface_speed, 120.5);
      EXPECT_EQ(values.retract_percent, 200);
      // The texts never contain an accelerate percentage, so this is the default of 100. The
      // profile percentage falls back to the same number unless the case supplies 40.
      EXPECT_EQ(values.accelerate_percent, 100);
      EXPECT_EQ(values.profile_percent, c.texts.count("profile_percent") ? 40 : 100);
    } else {
      EXPECT_DOUBLE_EQ(values.surface_speed, -5.0) << "nothing written";
    }
  }
}

}  // namespace
