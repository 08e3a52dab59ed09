// The turning feeds and speeds dialog: the classic dialog over the loaded
// turning feed options and the builder road, worked through the scripted
// toolkit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_status_internal.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param_writes.hpp"
#include "host/custdef.hpp"
#include "host/toolkit/help.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "tools/ui_topr_feeds.hpp"

namespace {

double turn_feed_of(const ZQS::PARAM& p, int feed) {
  auto value = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(p.ask_subobject(PARAM_ask_feed_attribute(feed)));
  return value ? value->value() : -1.0;
}

class TurnFeedsTest : public host::testing::HostTest {
 protected:
  TurnFeedsTest() {
    operation.set_subobject(PARAM_ask_feed_attribute(PARAM_kCutFeed),
                            std::make_shared<ZQS::CPARAM_feed_value>(0.25, PARAM_FEED_UNIT_PER_REV));
    operation.set_real(PARAM_ATT_SPINDLE_SPEED, 800.0);
    operation.set_real(PARAM_ATT_SURFACE_SPEED, 150.0);
  }
  ~TurnFeedsTest() override {
    CAM_set_ui_comp_run_old_style_dialogs(false);
    UI_CAM_STATUS_end_session();
  }
  const host::DialogRecord& dialog(std::size_t i = 0) const { return ui.dialogs().at(i); }

  ZQS::PARAM group{"TURN_METHOD", CAM_CLASS_NCGRP};
  ZQS::PARAM operation{"ROUGH_TURN_OD", CAM_CLASS_MILL_OPER, &group};
};

TEST_F(TurnFeedsTest, OperationFeedsShowTheValuesAndOkStoresThem) {
  const int stores = host::cam::turn_feed_store_count();
  ui.set("Cut", "0.3").ok();
  UI_PARAM_TOPR_feed_dialog(&operation);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  const host::DialogRecord& d = dialog();
  EXPECT_EQ(d.title, "Feeds and Speeds");
  EXPECT_EQ(d.cue, "Enter Feed Rate parameters");
  EXPECT_EQ(d.help_context, "UI_CAM_TURN_FEED_RATES");
  EXPECT_TRUE(host::help_stack().empty());
  ASSERT_NE(d.shown("Speeds"), nullptr);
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
    PARAM_turn_feedrate_opts_s opts;
    PARAM_turn_load_feedrate_opts(&operation, &opts);
    ui.set("Cut", "0.9");
    if (c.back)
      ui.back();
    else
      ui.cancel();
    const int answer = UI_TOPR__feed_rates_subdialog(&operation, &opts, 5, -1);
    EXPECT_EQ(answer, c.answer);
    PARAM_turn_unload_feedrate_opts(&opts, answer == MT_ANSWER_OK);
    EXPECT_DOUBLE_EQ(turn_feed_of(operation, PARAM_kCutFeed), 0.25);
    EXPECT_EQ(host::cam::turn_feed_store_count(), stores);
  }
  // End of input inside the dialog cancels it, once.
  ui.set("Cut", "0.5").endOfInput();
  UI_PARAM_TOPR_feed_dialog(&operation);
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
  const Case cases[] = {{"RPM", false, true, "Spindle Speed"},
                        {"SFM", true, true, "Maximum RPM"},
                        {"SMM", true, true, "Maximum RPM"},
                        {"None", false, false, "Spindle Speed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::size_t before = ui.dialogs().size();
    ui.set("Spindle Output Mode", c.mode).cancel();
    UI_PARAM_TOPR_feed_dialog(&operation);
    const host::DialogRecord& d = ui.dialogs().at(before);
    const host::EntrySnapshot* surface = d.closed("Surface Speed (smm)");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->sensitive, c.surface);
    const host::EntrySnapshot* toggle = d.closed(c.label);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->sensitive, c.speed);
    EXPECT_EQ(d.at_close.at(static_cast<std::size_t>(toggle->index + 1)).sensitive, c.speed);
  }
  // Built in SFM mode, the toggle is "Maximum RPM" from the start.
  operation.set_int(PARAM_ATT_SPINDLE_MODE, PARAM_SPINDLE_MODE_SFM);
  ui.cancel();
  UI_PARAM_TOPR_feed_dialog(&operation);
  EXPECT_NE(ui.dialogs().back().shown("Maximum RPM"), nullptr);
  EXPECT_TRUE(ui.dialogs().back().shown("Surface Speed (smm)")->sensitive);
}

TEST_F(TurnFeedsTest, FeedRowsFollowKindAndSubKind) {
  struct Case {
    int kind;
    int sub_kind;
    bool retract;
  };
  for (const Case& c : {Case{2, 5, false}, Case{2, 11, false}, Case{2, 4, true}, Case{0, 5, true}, Case{5, -1, true}}) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.sub_kind);
    PARAM_turn_feedrate_opts_s opts;
    PARAM_turn_load_feedrate_opts(&operation, &opts);
    opts.feeds.active &= ~(1 << 9);  // the object does not use the return feed
    ui.cancel();
    CAM_set_ui_comp_run_old_style_dialogs(c.kind != 5);
    UI_TOPR__feed_rates_subdialog(&operation, &opts, c.kind, c.sub_kind);
    PARAM_turn_unload_feedrate_opts(&opts, false);
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(d.shown(PARAM_ask_feed_label(7)) != nullptr, c.retract);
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
  for (int feed = 0; feed < PARAM_kFeedCount; ++feed) EXPECT_NE(d.shown(PARAM_ask_feed_label(feed)), nullptr) << feed;
  EXPECT_DOUBLE_EQ(turn_feed_of(method, PARAM_kCutFeed), 0.4);
  ui.set("Cut", "0.7").cancel();
  EXPECT_FALSE(UI_TOPR_edit_feed_rates(&method));
  EXPECT_DOUBLE_EQ(turn_feed_of(method, PARAM_kCutFeed), 0.4);
  // Otherwise the builder dialog, with nothing loaded; the answer is false.
  CAM_set_ui_comp_run_old_style_dialogs(false);
  const int loads = host::cam::turn_feed_load_count();
  ui.builder(true);
  EXPECT_FALSE(UI_TOPR_edit_feed_rates(&method));
  ASSERT_FALSE(ui.builders().empty());
  EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::FeedsTurn");
  EXPECT_EQ(host::cam::turn_feed_load_count(), loads);
  EXPECT_EQ(ui.dialogs().size(), 2u);
}

TEST_F(TurnFeedsTest, SetUnitsReachEveryRowOfTheirGroup) {
  ui.set("Set Cut Units", "mmpm").set("Set Non-Cut Units", "None").ok();
  UI_PARAM_TOPR_feed_dialog(&operation);
  auto unit = [&](int feed) {
    auto v = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(operation.ask_subobject(PARAM_ask_feed_attribute(feed)));
    return v ? v->unit() : -1;
  };
  EXPECT_EQ(unit(PARAM_kCutFeed), PARAM_FEED_UNIT_PER_MINUTE);
  EXPECT_EQ(unit(0), PARAM_FEED_UNIT_NONE);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_CUT_UNIT), PARAM_FEED_UNIT_PER_MINUTE);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_NON_CUT_UNIT), PARAM_FEED_UNIT_NONE);
}

TEST_F(TurnFeedsTest, RangeAndTextFollowTheirToggles) {
  ui.set("Range Status", "on").set("Range", "LOW").ok();
  UI_PARAM_TOPR_feed_dialog(&operation);
  EXPECT_TRUE(dialog().closed("Range")->sensitive);
  EXPECT_FALSE(dialog().closed("Text")->sensitive);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_RANGE_STATUS), 1);
  EXPECT_EQ(operation.ask_string(PARAM_ATT_RANGE_TEXT), "LOW");
}

// ---- Reset from Table -----------------------------------------------------------------------

TEST_F(TurnFeedsTest, ResetFromTableTellsTheFirstMissingAttribute) {
  struct Case {
    const char* part_material;
    const char* tool_material;
    const char* cut_method;
    host::MessageKind kind;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", "", "", host::MessageKind::Error, {"The Part Material is undefined."}},
      {"STEEL", "", "", host::MessageKind::Error, {"The Tool Material is undefined."}},
      {"STEEL", "Carbide", "", host::MessageKind::Error, {"The Cut Method is undefined."}},
      {"BRASS", "Carbide", "Rough", host::MessageKind::Information,
       {"Unable to find any entry in the Feeds and", "Speeds library matching the current Part",
        "Material, Tool Material and Cut Method.", "No parameters have been changed."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    host::ScopedHost fresh(ui);
    host::cam::add_feeds_library_row({"STEEL", "Carbide", "Rough", 120.0, 0.08, 50, 80});
    ZQS::PARAM t{"OD_TOOL", CAM_CLASS_CUTTER};
    t.set_string(PARAM_ATT_TOOL_MATERIAL, c.tool_material);
    ZQS::PARAM op{"OP", CAM_CLASS_MILL_OPER};
    op.set_tag(PARAM_ATT_TOOL, t.GetTag());
    host::cam::set_part_material(&op, c.part_material);
    op.set_string(PARAM_ATT_CUT_METHOD, c.cut_method);
    op.set_real(PARAM_ATT_SURFACE_SPEED, 31.0);
    const std::size_t messages = ui.messages().size();
    ui.press("Reset from Table").ok();
    UI_PARAM_TOPR_feed_dialog(&op);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().kind, c.kind);
    EXPECT_EQ(ui.messages().back().title, "Feeds and Speeds - Reset from table");
    EXPECT_EQ(ui.messages().back().lines, c.lines);
    EXPECT_DOUBLE_EQ(op.ask_real(PARAM_ATT_SURFACE_SPEED), 31.0);
  }
}

TEST_F(TurnFeedsTest, ResetFromTableFillsSpeedsAndFeedsStoredOnlyOnOk) {
  host::cam::add_feeds_library_row({"STEEL", "Carbide", "Rough", 120.0, 0.08, 50, 80});
  ZQS::PARAM tool{"OD_80_L", CAM_CLASS_CUTTER};
  tool.set_string(PARAM_ATT_TOOL_MATERIAL, "Carbide");
  tool.set_real(PARAM_ATT_TOOL_DIAMETER, 10.0);
  tool.set_int(PARAM_ATT_FLUTES, 1);
  operation.set_tag(PARAM_ATT_TOOL, tool.GetTag());
  host::cam::set_part_material(&operation, "STEEL");
  operation.set_string(PARAM_ATT_CUT_METHOD, "Rough");
  ui.press("Reset from Table").cancel();
  UI_PARAM_TOPR_feed_dialog(&operation);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 150.0) << "Cancel stores nothing";
  EXPECT_EQ(dialog().closed("Surface Speed (smm)")->value, "120");
  ui.press("Reset from Table").ok();
  UI_PARAM_TOPR_feed_dialog(&operation);
  EXPECT_TRUE(ui.messages().empty());
  PARAM_feedrate_opts_s stored;
  PARAM_ask_feedrate_opts(&operation, &stored);
  const double cut = stored.feeds[PARAM_kCutFeed];
  EXPECT_GT(cut, 0.0);
  EXPECT_DOUBLE_EQ(stored.surface_speed, 120.0);
  EXPECT_DOUBLE_EQ(stored.feeds[2], cut * 0.5);
  EXPECT_DOUBLE_EQ(stored.feeds[3], cut * 0.8);
  EXPECT_DOUBLE_EQ(stored.feeds[4], cut * 0.8);
  EXPECT_DOUBLE_EQ(stored.feeds[10], cut);
}

}  // namespace
