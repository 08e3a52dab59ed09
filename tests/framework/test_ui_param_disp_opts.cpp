/*
 * Exercises the load, unload and colour-editing calls for an operation's display settings, over an
 * operation whose settings come from a parent group. A test loads the settings into a plain
 * record, may change some of its fields, unloads the record and then asks whether each parameter
 * is still inherited. The point running through the cases is copy on write: an unchanged value
 * must leave the operation inheriting, and a changed one must reach the operation without touching
 * the group. The colour editor is driven by answers queued on the scripted toolkit before the
 * call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/ui_param_disp_opts.hpp"
#include "host/cam/display_params.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/undo.hpp"
#include "host/toolkit/help.hpp"
#include "host/cam/feeds.hpp"
#include "host_test.hpp"

namespace {

using ZQS::CPARAM_disp_path;
using ZQS::CPARAM_disp_pattern;
using ZQS::CPARAM_disp_tool;
using ZQS::CPARAM_feed_value;

// The group owns the display objects and the operation starts with nothing but its type, so any
// own object found on the operation later was put there by the test or the code under test.
class DisplayOptionsTest : public host::testing::HostTest {
 protected:
  DisplayOptionsTest() {
    auto path = std::make_shared<CPARAM_disp_path>();
    // A speed of 4 lies in the range that loading passes through unchanged;
    // LoadNormalisesSpeedToolSwitchAndPattern covers values outside it.
    path->display_speed = 4;
    path->tool_embedded = 50.0;
    path->normal_axis = {0.0, 0.0, 1.0};
    OPR_set_param(&group, OPR_PARAM_DISP_PATH, path);
    auto tool = std::make_shared<CPARAM_disp_tool>();
    tool->mode = 2;
    tool->frequency = 5;
    OPR_set_param(&group, OPR_PARAM_DISP_TOOL, tool);
    auto pattern = std::make_shared<CPARAM_disp_pattern>();
    pattern->file_name = "pattern.dat";
    pattern->display = 1;
    pattern->frequency = 2;
    OPR_set_param(&group, OPR_PARAM_DISP_PATTERN, pattern);
    // Each colour is its index plus 100, so a value identifies its source: 117 can only have come
    // from index 17.
    for (int index = OPR_PARAM_FIRST_COLOUR; index <= OPR_PARAM_LAST_COLOUR; ++index)
      OPR_set_param(&group, index, std::make_shared<CPARAM_feed_value>(0.0, 1, index + 100));
    // Under type 100 the tool mode of 2 loads as 2. Type 310, used further down, turns the same
    // mode into 1.
    oper.set_int(PARAM_ATT_OPERATION_TYPE, 100);
  }

  // Stops at the first parameter the operation owns. The colour range takes in index 9, the
  // side-cut feed, as well as 10 to 19.
  bool inherits_all() {
    for (int index : {OPR_PARAM_DISP_PATH, OPR_PARAM_DISP_TOOL, OPR_PARAM_DISP_PATTERN})
      if (!OPR_param_is_inherited(&oper, index)) return false;
    for (int index = OPR_PARAM_FIRST_COLOUR; index <= OPR_PARAM_LAST_COLOUR; ++index)
      if (!OPR_param_is_inherited(&oper, index)) return false;
    return true;
  }

  // The group must be declared before the operation, which takes its address. Members are
  // destroyed in reverse order, so the parent also outlives its child.
  ZQS::PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  ZQS::PARAM oper{"CAVITY_MILL", CAM_CLASS_MILL_OPER, &group};
};

TEST_F(DisplayOptionsTest, UnchangedRoundTripLeavesEveryObjectInherited) {
  UI_PARAM_disp_opts_s opts;
  UI_PARAM_load_disp_opts(&opts, &oper);
  EXPECT_EQ(opts.display_speed, 4);
  EXPECT_EQ(opts.tool_display, 2);
  EXPECT_EQ(opts.tool_display_frequency, 5);
  EXPECT_STREQ(opts.pattern_name, "pattern.dat");
  EXPECT_EQ(opts.pattern_name_length, 11);
  EXPECT_DOUBLE_EQ(opts.normal_axis[2], 1.0);
  // Nothing was edited in between, so unloading must not give the operation copies of values equal
  // to the inherited ones.
  UI_PARAM_unload_disp_opts(&opts, &oper);
  EXPECT_TRUE(inherits_all());
}

TEST_F(DisplayOptionsTest, ColourSlotsFollowTheirColourIndexesAndTheCutColourIsLoaded) {
  UI_PARAM_disp_opts_s opts;
  UI_PARAM_load_disp_opts(&opts, &oper);
  // Subtracting 100 gives the index behind each slot: slot 0 reads index 10, slot 2 reads 17 and
  // slot 10 reads 9. Slots do not run in index order, so a reordering shows up here.
  const int expected[UI_PARAM_kColourSlots] = {110, 111, 117, 112, 118, 113, 119, 114, 115, 116, 109};
  for (int slot = 0; slot < UI_PARAM_kColourSlots; ++slot) EXPECT_EQ(opts.colours[slot], expected[slot]) << slot;
}

TEST_F(DisplayOptionsTest, ChangingOnlyTheSpeedCopiesOnlyThePathDisplay) {
  UI_PARAM_disp_opts_s opts;
  UI_PARAM_load_disp_opts(&opts, &oper);
  opts.display_speed = 7;
  UI_PARAM_unload_disp_opts(&opts, &oper);
  EXPECT_FALSE(OPR_param_is_inherited(&oper, OPR_PARAM_DISP_PATH));
  EXPECT_TRUE(OPR_param_is_inherited(&oper, OPR_PARAM_DISP_TOOL));
  EXPECT_TRUE(OPR_param_is_inherited(&oper, OPR_PARAM_DISP_PATTERN));
  // Both objects are fetched because a write through a shared pointer would show 7 in the group as
  // well.
  auto own = std::dynamic_pointer_cast<CPARAM_disp_path>(OPR_ask_param(&oper, OPR_PARAM_DISP_PATH));
  auto groups = std::dynamic_pointer_cast<CPARAM_disp_path>(OPR_ask_param(&group, OPR_PARAM_DISP_PATH));
  EXPECT_EQ(own->display_speed, 7);
  EXPECT_DOUBLE_EQ(own->tool_embedded, 50.0) << "the copy keeps the other values";
  EXPECT_EQ(groups->display_speed, 4) << "the group's object is not changed";
}

TEST_F(DisplayOptionsTest, ChangedSideCutColourIsWrittenAndUndone) {
  // The colour shares an object with the feed's rate and unit. Giving these the values 80 and 2
  // lets the test notice a write that rebuilds the object from the colour alone.
  group.set_subobject(9, std::make_shared<CPARAM_feed_value>(80.0, 2, 109));
  UI_PARAM_disp_opts_s opts;
  UI_PARAM_load_disp_opts(&opts, &oper);
  EXPECT_EQ(opts.colours[10], 109);
  // The mark is set after loading and before unloading, so undoing to it must remove the
  // operation's new object and bring inheritance back, not merely restore the old colour.
  UNDO_mark_t mark = UNDO_set_mark("Display");
  opts.colours[10] = 42;
  UI_PARAM_unload_disp_opts(&opts, &oper);
  auto side_cut = std::dynamic_pointer_cast<CPARAM_feed_value>(OPR_ask_param(&oper, 9));
  EXPECT_EQ(side_cut->colour(), 42);
  EXPECT_DOUBLE_EQ(side_cut->value(), 80.0) << "the feed's rate and unit stay";
  EXPECT_EQ(side_cut->unit(), 2);
  EXPECT_FALSE(OPR_param_is_inherited(&oper, 9));
  EXPECT_TRUE(OPR_param_is_inherited(&oper, 10));
  UNDO_undo_to_mark(mark);
  EXPECT_TRUE(inherits_all());
  UNDO_delete_mark(mark);
}

TEST_F(DisplayOptionsTest, LoadNormalisesSpeedToolSwitchAndPattern) {
  struct Case {
    int stored_speed, loaded_speed;
  };
  // Speeds of 0 and 15 both load as 10, while 1 and 9, the ends of the accepted range tried here,
  // stay as stored.
  for (const Case c : {Case{0, 10}, Case{15, 10}, Case{1, 1}, Case{9, 9}}) {
    auto path = std::make_shared<CPARAM_disp_path>();
    path->display_speed = c.stored_speed;
    OPR_set_param(&oper, OPR_PARAM_DISP_PATH, path);
    UI_PARAM_disp_opts_s opts;
    UI_PARAM_load_disp_opts(&opts, &oper);
    EXPECT_EQ(opts.display_speed, c.loaded_speed) << c.stored_speed;
  }
  // The file name is left unset, which must switch the pattern off although display is 1. The
  // frequency of -3 has to load as 0.
  auto pattern = std::make_shared<CPARAM_disp_pattern>();
  pattern->display = 1;
  pattern->frequency = -3;
  OPR_set_param(&oper, OPR_PARAM_DISP_PATTERN, pattern);
  oper.set_int(PARAM_ATT_OPERATION_TYPE, 310);
  UI_PARAM_disp_opts_s opts;
  UI_PARAM_load_disp_opts(&opts, &oper);
  EXPECT_EQ(opts.pattern_display, 0) << "no file name: no pattern";
  EXPECT_EQ(opts.pattern_frequency, 0);
  EXPECT_EQ(opts.tool_display, 1) << "mode 2 of an on/off type";
  EXPECT_EQ(opts.tool_display_on_off, 1);
}

TEST_F(DisplayOptionsTest, MissingObjectsReadAsZerosAndAreCreatedOnWrite) {
  // Face milling stands here for a class without a side-cut feed.
  PARAM_class_set_undefined(CAM_CLASS_PMOP_FC, 9);
  // No parent is given, so there is nothing to inherit. The speed then reads 0, unlike a stored
  // speed of 0, which loads as 10.
  ZQS::PARAM lone{"LONE", CAM_CLASS_PMOP_FC};
  UI_PARAM_disp_opts_s opts;
  UI_PARAM_load_disp_opts(&opts, &lone);
  EXPECT_EQ(opts.display_speed, 0);
  EXPECT_EQ(opts.colours[0], 0);
  opts.display_speed = 3;
  UI_PARAM_unload_disp_opts(&opts, &lone);
  auto path = std::dynamic_pointer_cast<CPARAM_disp_path>(OPR_ask_param(&lone, OPR_PARAM_DISP_PATH));
  ASSERT_TRUE(path);
  EXPECT_EQ(path->display_speed, 3);
  // Only the speed was changed, yet the tool object is created too.
  EXPECT_TRUE(OPR_ask_param(&lone, OPR_PARAM_DISP_TOOL));
  EXPECT_FALSE(OPR_defines_param(&lone, 9));
  EXPECT_FALSE(lone.has_own(9)) << "the side-cut colour is written only where it is defined";
  EXPECT_TRUE(OPR_defines_param(&oper, 9));
}

TEST_F(DisplayOptionsTest, ProcessDisplayAttributesByOperationType) {
  oper.set_int(PARAM_ATT_OPERATION_TYPE, 110);
  oper.set_int(307, 1);
  oper.set_int(325, 1);
  UI_PARAM_disp_opts_s opts;
  UI_PARAM_load_disp_opts(&opts, &oper);
  EXPECT_EQ(opts.process_display_flag, 1);
  EXPECT_EQ(opts.process_display, 1);
  EXPECT_EQ(opts.display_ipw, 1);
  opts.pause_after_display = 1;
  UI_PARAM_unload_disp_opts(&opts, &oper);
  EXPECT_EQ(oper.ask_int(308), 1);
  EXPECT_FALSE(oper.has_own(309)) << "an unchanged value keeps inheriting";

  // The record is reused with process_display still 1 from the first load, so the 0 proves that
  // loading overwrites the field.
  oper.set_int(PARAM_ATT_OPERATION_TYPE, 210);
  UI_PARAM_load_disp_opts(&opts, &oper);
  EXPECT_EQ(opts.process_display, 0) << "type 210 does not read attribute 307";
}

TEST_F(DisplayOptionsTest, ColourEditorShowsActiveFeedsAndWritesOnOk) {
  // Bits 0, 5 and 9 bring up Rapid, Cut and Return, whose colours sit at indexes 10, 17 and 18.
  // Bit numbers are therefore not colour indexes.
  oper.active_feeds_mask = (1 << 0) | (1 << 5) | (1 << 9);
  ui.set("Cut", "7").ok();
  EXPECT_EQ(UI_PARAM_edit_color_opts(&oper), 3);
  const auto& d = ui.dialogs()[0];
  EXPECT_EQ(d.title, "Path Display Colors");
  EXPECT_EQ(d.cue, "Specify path display colors");
  EXPECT_EQ(d.help_context, "UI_CAM_DIS_COLOR");
  EXPECT_TRUE(host::help_stack().empty());
  ASSERT_EQ(d.at_show.size(), 5u) << "three feeds, a separator and Set All To:";
  EXPECT_EQ(d.shown("Rapid")->value, "110");
  EXPECT_EQ(d.shown("Return")->value, "118");
  EXPECT_EQ(d.shown("Stepover"), nullptr);
  auto cut = std::dynamic_pointer_cast<CPARAM_feed_value>(OPR_ask_param(&oper, 17));
  EXPECT_EQ(cut->colour(), 7);
  EXPECT_DOUBLE_EQ(cut->value(), 0.0) << "the rate is not the colour";
  EXPECT_TRUE(OPR_param_is_inherited(&oper, 9)) << "unchanged colours keep inheriting";
}

TEST_F(DisplayOptionsTest, ColourEditorSetAllAndAnswersOtherThanOk) {
  // Bits 1 and 2 select two feeds, stored at indexes 11 and 12, as the last two checks show.
  oper.active_feeds_mask = (1 << 1) | (1 << 2);
  ui.set("Set All To:", "12").cancel();
  EXPECT_EQ(UI_PARAM_edit_color_opts(&oper), 2);
  EXPECT_TRUE(inherits_all()) << "Cancel leaves the colours";
  // The two feed fields took 12 as soon as it was entered, so the inheritance check above proves
  // that Cancel discards values already on display.
  EXPECT_EQ(ui.dialogs()[0].at_close[0].value, "12");
  EXPECT_EQ(ui.dialogs()[0].at_close[1].value, "12");
  ui.back();
  EXPECT_EQ(UI_PARAM_edit_color_opts(&oper), 1);
  ui.set("Set All To:", "12").ok();
  EXPECT_EQ(UI_PARAM_edit_color_opts(&oper), 3);
  EXPECT_EQ(std::dynamic_pointer_cast<CPARAM_feed_value>(OPR_ask_param(&oper, 11))->colour(), 12);
  EXPECT_EQ(std::dynamic_pointer_cast<CPARAM_feed_value>(OPR_ask_param(&oper, 12))->colour(), 12);
}

TEST_F(DisplayOptionsTest, UnknownColoursAreShownAsThree) {
  OPR_set_param(&oper, 17, std::make_shared<CPARAM_feed_value>(250.0, 1, -4));
  oper.active_feeds_mask = 1 << 5;
  ui.cancel();
  UI_PARAM_edit_color_opts(&oper);
  EXPECT_EQ(ui.dialogs()[0].shown("Cut")->value, "3");
}

TEST_F(DisplayOptionsTest, PatternNameTooLongForTheRecordIsNeitherCutNorLost) {
  auto pattern = std::make_shared<CPARAM_disp_pattern>();
  // The name has 10 + 300 + 4 = 314 characters, the size checked below.
  pattern->file_name = "/patterns/" + std::string(300, 'p') + ".pat";
  pattern->frequency = 2;
  OPR_set_param(&group, OPR_PARAM_DISP_PATTERN, pattern);
  UI_PARAM_disp_opts_s opts;
  UI_PARAM_load_disp_opts(&opts, &oper);
  EXPECT_STREQ(opts.pattern_name, "") << "not cut into the record";
  EXPECT_EQ(opts.pattern_name_length, 0);
  // The record now holds an empty name that the user never chose. Unloading must not take it for a
  // change and wipe the long name.
  UI_PARAM_unload_disp_opts(&opts, &oper);
  EXPECT_TRUE(OPR_param_is_inherited(&oper, OPR_PARAM_DISP_PATTERN));
  EXPECT_EQ(pattern->file_name.size(), 314u);

  // Another name chosen replaces it.
  std::strcpy(opts.pattern_name, "short.pat");
  UI_PARAM_unload_disp_opts(&opts, &oper);
  EXPECT_EQ(std::dynamic_pointer_cast<CPARAM_disp_pattern>(OPR_ask_param(&oper, OPR_PARAM_DISP_PATTERN))->file_name,
            "short.pat");
}

}  // namespace
