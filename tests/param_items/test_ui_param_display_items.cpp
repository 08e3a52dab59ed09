// Display option items (4007, 4009-4015, 4022, 4001) and the pattern display
// item (4008) through the scripted driver: the display sub-objects copied at
// the first change only, greyed fields following the modes, the sub-dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/display_params.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/help.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_display_items.hpp"
#include "sandbox.hpp"

// Named, not anonymous: the test sources of an area are built as one unit.
namespace display_items_tests {

using param_item_test::run_items;
using ZQS::CPARAM_disp_path;
using ZQS::CPARAM_disp_pattern;
using ZQS::CPARAM_disp_tool;
using ZQS::PARAM;

// Creator that register_creator enters in the table, so that the Display Options button can build
// its sub-dialog. The new dialog lives in the caller's pool, and the operation passed in is not
// used here.
UI_PARAM_s* create_param_dialog(CMEM_pool_s* pool, PARAM*) {
  return UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
}

// The group owns one display object of each kind and the operation starts with none, so it
// inherits all three. The tests check when a change gives the operation its own copy. The fixture
// keeps pointers to the group's objects, both to prepare values through them and to prove that a
// dialog left them alone.
class DisplayItemsTest : public host::testing::HostTest {
 protected:
  DisplayItemsTest() {
    path = std::make_shared<CPARAM_disp_path>();
    // 2 is shown as "Silhouette", a mode in which the embedded percentage can be edited.
    path->path_display = 2;
    path->display_speed = 5;
    path->tool_embedded = 40.0;
    OPR_set_param(&group, OPR_PARAM_DISP_PATH, path);
    tool = std::make_shared<CPARAM_disp_tool>();
    // 0 is "None", which greys Frequency when the dialog opens.
    tool->mode = 0;
    tool->frequency = 3;
    OPR_set_param(&group, OPR_PARAM_DISP_TOOL, tool);
    pattern = std::make_shared<CPARAM_disp_pattern>();
    pattern->frequency = 2;
    OPR_set_param(&group, OPR_PARAM_DISP_PATTERN, pattern);
  }
  // Returns the object the operation answers with, or null if it has another type. The object may
  // still be the group's, so use inherits() to tell a copy from the shared one.
  template <class T>
  std::shared_ptr<T> own(int attribute) {
    return std::dynamic_pointer_cast<T>(OPR_ask_param(&oper, attribute));
  }
  bool inherits(int attribute) const { return OPR_param_is_inherited(&oper, attribute); }
  // The default text is a small pattern that the file box accepts.
  std::string pattern_file(const std::string& name, const std::string& text = "TOOL PATTERN 1\n0 0 0\n") {
    const std::string file = box.path(name);
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // dialog reads it.
    std::ofstream(file) << text;
    return file;
  }
  void register_creator() {
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    // The table is shared by the whole program, so every row is cleared first and nothing from an
    // earlier test is found.
    std::memset(table, 0, sizeof(UI_CAM_ui_objects_s) * UI_CAM_kCreatorRows);
    table[0].class_id = oper.class_id();
    table[0].creator = create_param_dialog;
    // Marks the end after the single row in use.
    table[1].class_id = UI_CAM_kEndRow;
  }
  const host::DialogRecord* dialog_titled(const std::string& title, int occurrence = 1) const {
    // The counter goes down only for a matching title, because the second test is not evaluated
    // otherwise. With occurrence 2 the first match is skipped; too few matches give null.
    for (const auto& d : ui.dialogs())
      if (d.title == title && --occurrence == 0) return &d;
    return nullptr;
  }

  // Must come before the operation, which is constructed with its address.
  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"CAVITY_MILL", CAM_CLASS_MILL_OPER, &group};
  std::shared_ptr<CPARAM_disp_path> path;
  std::shared_ptr<CPARAM_disp_tool> tool;
  std::shared_ptr<CPARAM_disp_pattern> pattern;
  host::testing::Sandbox box;
};

TEST_F(DisplayItemsTest, UnchangedDialogNeverCopiesASharedDisplayObject) {
  ui.ok();
  // All five items run their OK handling here, so one unconditional write in any of them would end
  // the inheritance.
  EXPECT_EQ(run_items(&oper, {{4007, "Tool Display"}, {4009, "Path Display"}, {4010, "Paint Display"},
                               {4011, "Silhouette Display"}, {4008, "Pattern Display"}}),
            MT_ANSWER_OK);
  for (int attribute : {OPR_PARAM_DISP_PATH, OPR_PARAM_DISP_TOOL, OPR_PARAM_DISP_PATTERN})
    EXPECT_TRUE(inherits(attribute)) << attribute;
  const auto& d = ui.dialogs()[0];
  // A mode is stored as its position in this list: later tests choose "2D" and read 1, and choose
  // "3D" and read 2.
  EXPECT_EQ(d.shown("Tool Display")->choices, (std::vector<std::string>{"None", "2D", "3D", "Axis"}));
  EXPECT_EQ(d.shown("Path Display")->value, "Silhouette");
  EXPECT_EQ(d.shown("Slow      <- Speed ->      Fast")->kind, MT_KIND_LABEL);
  EXPECT_EQ(d.shown("% Tool Embedded in Material")->kind, MT_KIND_LABEL);
  EXPECT_FALSE(d.shown("Pattern Display")->sensitive) << "no pattern file named";
}

TEST_F(DisplayItemsTest, OneChangeCopiesTheObjectAndLeavesTheSharedOneIntact) {
  // None greys Frequency; 2D makes it sensitive at once.
  ui.set("Tool Display", "2D").set("Frequency", "7").set("Paint Arrow", "on").ok();
  EXPECT_EQ(run_items(&oper, {{4007, "Tool Display"}, {4010, "Paint Display"}}), MT_ANSWER_OK);
  const auto& d = ui.dialogs()[0];
  // The pair shows the greying at opening for None and its removal once 2D was chosen, which is
  // what let the 7 be entered.
  EXPECT_FALSE(d.shown("Frequency")->sensitive);
  EXPECT_TRUE(d.closed("Frequency")->sensitive);
  // Checked before the values, which would otherwise be read from the group's object.
  ASSERT_FALSE(inherits(OPR_PARAM_DISP_TOOL));
  EXPECT_EQ(own<CPARAM_disp_tool>(OPR_PARAM_DISP_TOOL)->mode, 1);
  EXPECT_EQ(own<CPARAM_disp_tool>(OPR_PARAM_DISP_TOOL)->frequency, 7);
  EXPECT_EQ(tool->mode, 0) << "the group's object is not touched";
  EXPECT_EQ(tool->frequency, 3);
  ASSERT_FALSE(inherits(OPR_PARAM_DISP_PATH));
  EXPECT_EQ(own<CPARAM_disp_path>(OPR_PARAM_DISP_PATH)->paint_arrows, 1);
  // Only Paint Arrow was changed, so the speed of 5 shows that the new object started as a copy
  // and not from defaults.
  EXPECT_EQ(own<CPARAM_disp_path>(OPR_PARAM_DISP_PATH)->display_speed, 5) << "the copy keeps the other values";
  EXPECT_EQ(path->paint_arrows, 0);
}

TEST_F(DisplayItemsTest, DashedCenterGreysTheSilhouettePercentageAndKeepsIt) {
  // Going to Fill and back greys the percentage a second time, which checks that switching does
  // not lose its value. The last choice, Dashed Center, is the one written.
  ui.set("Path Display", "Dashed Center").set("@1", "4").set("Path Display", "Fill").set("Path Display", "Dashed Center");
  ui.ok();
  EXPECT_EQ(run_items(&oper, {{4009, "Path Display"}, {4011, "Silhouette Display"}}), MT_ANSWER_OK);
  // Positions run on through both items: the Silhouette Display item supplies entries 3 to 5.
  const auto& closed = ui.dialogs()[0].at_close;
  EXPECT_TRUE(closed[3].sensitive) << "the heading stays";
  EXPECT_FALSE(closed[4].sensitive);
  EXPECT_FALSE(closed[5].sensitive);
  // Greying blocks input but keeps the text, so OK writes 40 back and does not clear it.
  EXPECT_EQ(closed[5].value, "40");
  auto own_path = own<CPARAM_disp_path>(OPR_PARAM_DISP_PATH);
  EXPECT_EQ(own_path->path_display, 1);
  EXPECT_EQ(own_path->display_speed, 4);
  EXPECT_DOUBLE_EQ(own_path->tool_embedded, 40.0);

  // Fill makes the percentage sensitive again, so the same field now accepts a value. "@5" is the
  // entry read as closed[5] above.
  ui.set("Path Display", "Fill").set("@5", "55.5").ok();
  EXPECT_EQ(run_items(&oper, {{4009, "Path Display"}, {4011, "Silhouette Display"}}), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(own<CPARAM_disp_path>(OPR_PARAM_DISP_PATH)->tool_embedded, 55.5);
}

TEST_F(DisplayItemsTest, SixteenBitValuesAreTruncated) {
  // Calls the item's write function directly, with a hand-made dialog and item, because the test
  // needs exact raw values that do not depend on what a menu offers.
  CMEM_pool_s* pool = CMEM_private_create_pool("display items", 256);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  // The write function finds the operation through this field, so it must be set before the call.
  dialog->param = &oper;
  // Only the low 16 bits survive: 65539 becomes 3 and 65545 becomes 9.
  UI_PARAM_ci_disp_path_data_s data{65536 + 3, 65536 + 9};
  CAM_item_id_s id{};
  UI_CSTD_set_item_id(&id, 4009, "");
  UI_CSTD_custom_item_s item{&id, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, &data, 0, 0};
  EXPECT_EQ(UI_PARAM__mfr_disp_path(&dialog->head, &item), 1);
  EXPECT_EQ(own<CPARAM_disp_path>(OPR_PARAM_DISP_PATH)->path_display, 3);
  EXPECT_EQ(own<CPARAM_disp_path>(OPR_PARAM_DISP_PATH)->display_speed, 9);
  UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
}

TEST_F(DisplayItemsTest, RegionTogglesAreIntAttributes) {
  // Gives the operation an inherited "on" for Pause After Display. Switching it off must then
  // store a 0 on the operation itself and leave the group at 1.
  group.set_int(308, 1);
  ui.set("Display Cut Regions", "on").set("Refresh Before Display", "on").set("Pause After Display", "off").ok();
  EXPECT_EQ(run_items(&oper, {{4012, "Cut Region Display"}, {4013, "Uncut Region Display"},
                               {4014, "Pause After Display"}, {4015, "Refresh Before Display"}}),
            MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs()[0].shown("Pause After Display")->value, "on");
  EXPECT_EQ(oper.ask_int(307), 1);
  EXPECT_EQ(oper.ask_int(309), 1);
  // The toggle for uncut regions, which the script does not touch, stays off.
  EXPECT_EQ(oper.ask_int(325), 0);
  EXPECT_EQ(oper.ask_int(308), 0);
  EXPECT_EQ(group.ask_int(308), 1);
}

TEST_F(DisplayItemsTest, DisplayOptionsRunsTheFourItemsInASubDialog) {
  // Needed before the dialog runs: the button looks up a creator by the operation's class.
  register_creator();
  // The first OK closes the sub-dialog and the second the outer dialog.
  ui.press("Display Options").expect("Display Options").set("Tool Display", "3D").ok().ok();
  EXPECT_EQ(run_items(&oper, {{4022, "Display Options"}}), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs()[0].shown("Display Options")->pixmap, "path_editdisplay");
  const auto* sub = dialog_titled("Display Options");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->cue, "Specify display parameters");
  int separators = 0;
  // Four items with a separator between neighbours give three.
  for (const auto& e : param_item_test::inputs(sub->at_show)) separators += e.kind == MT_KIND_SEPARATOR ? 1 : 0;
  EXPECT_EQ(separators, 3);
  EXPECT_NE(sub->shown("Paint Feed"), nullptr);
  EXPECT_NE(sub->shown("% Tool Embedded in Material"), nullptr);
  EXPECT_EQ(own<CPARAM_disp_tool>(OPR_PARAM_DISP_TOOL)->mode, 2);
}

TEST_F(DisplayItemsTest, ColorOpensThePathColoursOfTheObject) {
  oper.active_feeds_mask = 1 << 5;
  // The feed value sits on the group, while the new colour is read through the operation below.
  OPR_set_param(&group, 17, std::make_shared<ZQS::CPARAM_feed_value>(0.0, 1, 4));
  ui.press("Color").expect("Path Display Colors").set("Cut", "9").ok().ok();
  EXPECT_EQ(run_items(&oper, {{4001, "Color"}}), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs()[0].shown("Color")->pixmap, "color");
  EXPECT_EQ(std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(OPR_ask_param(&oper, 17))->colour(), 9);
}

// --- Pattern Display (4008) ------------------------------------------------------

TEST_F(DisplayItemsTest, ChosenPatternSwitchesTheDisplayOnAndReachesTheObject) {
  const std::string good = pattern_file("square.pat");
  // The first Specify opens the sub-dialog and the second one, inside it, opens the file box that
  // takes the file. OK then closes the sub-dialog, and the outer dialog needs its own OK.
  ui.press("Specify").expect("##28Pattern").press("Specify").file(good).set("Y Delta", "2.5").ok();
  ui.ok();
  EXPECT_EQ(run_items(&oper, {{4007, "Tool Display"}, {4008, "Pattern Display"}}), MT_ANSWER_OK);
  const auto* sub = dialog_titled("##28Pattern");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->cue, "Specify Pattern");
  EXPECT_EQ(sub->help_context, "UI_CAM_SPEC_PATTERN");
  // Stands in place of the file name while none has been chosen.
  EXPECT_NE(sub->shown("Not Specified"), nullptr);
  EXPECT_EQ(ui.transcript().file_boxes[0].mode, BUI_FILEBOX_PATTERN);
  auto own_pattern = own<CPARAM_disp_pattern>(OPR_PARAM_DISP_PATTERN);
  ASSERT_FALSE(inherits(OPR_PARAM_DISP_PATTERN));
  EXPECT_EQ(own_pattern->file_name, good);
  // The script did not touch the Pattern Display toggle; choosing a file switched it on.
  EXPECT_EQ(own_pattern->display, 1);
  EXPECT_DOUBLE_EQ(own_pattern->delta[1], 2.5);
  EXPECT_EQ(pattern->file_name, "") << "the group's object is not touched";
  // The newest record is the outer dialog shown again after Specify. The toggle was greyed for
  // want of a file and can now be used.
  EXPECT_TRUE(ui.dialogs().back().shown("Pattern Display")->sensitive);
  // The sub-dialog's help context must be taken off again when it closes.
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(DisplayItemsTest, FrequencyZeroNeedsTheToolShownWhenSpecifyWasPressed) {
  struct Case {
    const char* tool_display;
    const char* frequency;
    bool accepted;
  };
  // A frequency of 0 is accepted if the tool is shown in any form and refused with "None". A
  // negative one is refused even with "3D", with the same message.
  const Case cases[] = {{"2D", "0", true}, {"Axis", "0", true}, {"None", "0", false}, {"3D", "-1", false}};
  for (const Case& c : cases) {
    // Messages accumulate over the rows, so each row compares with its own starting count.
    const std::size_t messages = ui.messages().size();
    // The tool display is only chosen, not confirmed by OK, before Specify is pressed. The check
    // must therefore go by the open dialog and not by the stored mode.
    ui.set("Tool Display", c.tool_display).press("Specify").set("Frequency", c.frequency).ok();
    // A refused OK leaves the sub-dialog open, so it takes one more Cancel to get out.
    if (!c.accepted) ui.cancel();
    ui.cancel();
    run_items(&oper, {{4007, "Tool Display"}, {4008, "Pattern Display"}});
    EXPECT_EQ(ui.messages().size(), messages + (c.accepted ? 0 : 1)) << c.tool_display << " " << c.frequency;
    if (c.accepted) continue;
    EXPECT_EQ(ui.messages().back().title, "Error");
    EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"Invalid Tool Pattern Frequency!",
                                                                      "When tool display is off,",
                                                                      "pattern frequency should be >0"}));
    EXPECT_EQ(ui.dialogs().back().title, "Items");
  }
  // The accepted frequency was written by Specify's OK at once; the refused ones never.
  EXPECT_EQ(own<CPARAM_disp_pattern>(OPR_PARAM_DISP_PATTERN)->frequency, 0);
  // The accepted 0 went into the operation's copy, although the outer dialog was cancelled each
  // time; the group keeps its 2.
  EXPECT_EQ(pattern->frequency, 2);
}

TEST_F(DisplayItemsTest, VerifiedNameIsNotVerifiedAgainAndAnUnreadableOneIsReported) {
  const std::string good = pattern_file("square.pat");
  ui.press("Specify").press("Specify").file(good);
  // The file is ruined after the box has accepted it and before OK. A second check at OK would
  // reject it and show a message, so the empty message list below proves there is none.
  ui.run("the file is spoilt", [&] { std::ofstream(good) << "spoilt\n"; }).ok().ok();
  EXPECT_EQ(run_items(&oper, {{4007, "Tool Display"}, {4008, "Pattern Display"}}), MT_ANSWER_OK);
  EXPECT_EQ(own<CPARAM_disp_pattern>(OPR_PARAM_DISP_PATTERN)->file_name, good);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(DisplayItemsTest, StoredNameThatCannotBeSplitWarnsAtOpen) {
  const std::string gone = box.path("gone.pat");
  // The file does not exist. The name goes in through the group's object, so the operation
  // inherits it as a stored name that no file box has checked.
  pattern->file_name = gone;
  // OK is refused because the file cannot be read, so the two Cancels close the sub-dialog and
  // then the outer one.
  ui.press("Specify").ok().cancel().cancel();
  run_items(&oper, {{4008, "Pattern Display"}});
  // One message comes when the sub-dialog opens and one when its OK is refused.
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Warning);
  EXPECT_EQ(ui.messages()[0].title, "Warning");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"You must respecify this pattern ", "file by using button 'Specify'"}));
  EXPECT_NE(ui.dialogs()[1].shown(gone), nullptr) << "the label shows the whole name";
  EXPECT_EQ(ui.messages()[1].lines, (std::vector<std::string>{"You do not have file access to the specified pattern."}));
  EXPECT_TRUE(inherits(OPR_PARAM_DISP_PATTERN));
}

TEST_F(DisplayItemsTest, CancelAfterAChosenFileAndRefusedNamesChangeNothing) {
  const std::string good = pattern_file("square.pat");
  // The 300 letters alone already exceed the limit of 256, whatever the sandbox's directory is.
  const std::string too_long = box.path(std::string(300, 'p') + ".pat");
  // A name beyond the item's 256 characters is refused by the box; one that
  // cannot be split is refused with its message; a chosen file then Cancel.
  ui.press("Specify").press("Specify").file(too_long).file(box.path("missing.pat")).file(good).cancel().ok();
  EXPECT_EQ(run_items(&oper, {{4008, "Pattern Display"}}), MT_ANSWER_OK);
  // The two refused names give one message each and the good file gives none, so index 1 belongs
  // to the missing file.
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].title, "Error");
  EXPECT_EQ(ui.messages()[1].lines,
            (std::vector<std::string>{"File name is wrong. Please enter the file name again."}));
  // The good file was accepted by the box, but Cancel in the sub-dialog drops it. The outer OK
  // then finds nothing changed and makes no copy.
  EXPECT_TRUE(inherits(OPR_PARAM_DISP_PATTERN));
  EXPECT_EQ(pattern->file_name, "");
  EXPECT_EQ(pattern->display, 0);
}

TEST_F(DisplayItemsTest, StoredNameBeyondTheItemIsKeptNeverCut) {
  // 314 characters in all, more than the 256 the item can hold.
  const std::string long_name = "/patterns/" + std::string(300, 'p') + ".pat";
  pattern->file_name = long_name;
  ui.ok();
  EXPECT_EQ(run_items(&oper, {{4008, "Pattern Display"}}), MT_ANSWER_OK);
  EXPECT_FALSE(ui.dialogs()[0].shown("Pattern Display")->sensitive) << "shown as no file";
  // OK must not write back the item's empty name, so no copy is made and the long name stays whole
  // in the group's object.
  EXPECT_TRUE(inherits(OPR_PARAM_DISP_PATTERN));
  EXPECT_EQ(pattern->file_name, long_name);
}

}  // namespace display_items_tests
