/*
 * Runs the Display Options dialog and the dialogs opened from it (colours, Pattern, Other Options)
 * with scripted steps, then checks what each dialog showed and what reached the record `o`. All of
 * them take their steps from one queue, so a script lists them in the order the dialogs come up.
 * Back in a sub-dialog returns to Display Options, while Cancel there cancels Display Options as
 * well. Display Options is recorded anew when it shows again after a sub-dialog, and records and
 * messages add up over several runs in a test, so indexes count from the test's start.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/ui_param_disp_opts.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host_test.hpp"
#include "operation/ui_disp_params.hpp"
#include "sandbox.hpp"

namespace disp_params_test {
namespace {

constexpr int kOk = 3, kCancel = 2, kBack = 1;
// Bits 0 and 5, that is 1 + 32 = 33.
constexpr int kFeedMask = (1 << 0) | (1 << 5);

class DisplayParamsDialogTest : public host::testing::HostTest {
 protected:
  // The fixture is built anew for each test, so these are the values a first run starts from.
  // Checks that Cancel or Back restored something compare with them: tool display 1 (2D),
  // frequency 3, speed 4, path display 0.
  DisplayParamsDialogTest() {
    o.display_speed = 4;
    o.tool_display = 1;
    o.tool_display_frequency = 3;
    o.path_display = 0;
    o.tool_embedded = 40.0;
    o.pattern_frequency = 2;
    for (int& c : o.colours) c = 5;
  }
  int run(int type = 100) { return UI_DISP_display_params_dialog(nullptr, &o, kFeedMask, type); }
  // Clears the buffer before copying, so no tail of a longer earlier name remains. The name must
  // be shorter than the buffer, so that a zero is left to end it.
  void set_pattern_name(const std::string& name) {
    std::memset(o.pattern_name, 0, sizeof o.pattern_name);
    std::memcpy(o.pattern_name, name.data(), name.size());
    o.pattern_name_length = static_cast<int>(name.size());
  }
  // The default text is accepted as a pattern; pass other text to get a file that fails
  // verification.
  std::string pattern_file(const std::string& name, const std::string& text = "TOOL PATTERN 1\n0 0 0\n") {
    const std::string path = box.path(name);
    std::ofstream(path) << text;
    return path;
  }
  // Takes the labels as they were when the dialog came up. Entries without a label stay in the
  // list as empty strings, so positions match the entry numbers.
  static std::vector<std::string> labels(const host::DialogRecord& d) {
    std::vector<std::string> out;
    for (const auto& e : d.at_show) out.push_back(e.label);
    return out;
  }

  // Kept between runs of the same test: what one run writes is what the next one starts from.
  UI_PARAM_disp_opts_s o;
  host::testing::Sandbox box;
};

TEST_F(DisplayParamsDialogTest, ShowsItsEntriesAndGreysFrequencyForNone) {
  o.tool_display = 0;
  // 2D has to be chosen before a frequency is typed, since Frequency is greyed while the tool
  // display is None. "@10" names an entry by its position, counted from 0; entry 10 has no label
  // and holds the speed, which the 9 reaches below.
  ui.set("Tool Display", "2D").set("Frequency", "6").set("@10", "9").set("Path Display", "Fill").ok();
  EXPECT_EQ(run(), kOk);
  const auto& d = ui.dialogs()[0];
  EXPECT_EQ(d.title, "Display Options");
  EXPECT_EQ(d.cue, "Specify display options");
  EXPECT_EQ(d.help_context, "UI_CAM_DIS_OPER");
  EXPECT_TRUE(host::help_stack().empty());
  EXPECT_EQ(labels(d), (std::vector<std::string>{"Specify Colors", "", "Tool Display", "Frequency", "", "Pattern",
                                                 "Display", "Specify", "", "Path Display", "", "Slow      <- Speed ->      Fast",
                                                 "", "Other Options", ""}));
  EXPECT_EQ(d.shown("Tool Display")->choices, (std::vector<std::string>{"None", "2D", "3D"}));
  EXPECT_EQ(d.shown("Path Display")->choice_bitmaps[1], "path_display_dashed_center_sc.bmp");
  // `shown` gives an entry as the dialog opened, `closed` as it was at the end; the pair shows the
  // change made by choosing 2D.
  EXPECT_FALSE(d.shown("Frequency")->sensitive) << "no tool shown, no frequency";
  EXPECT_TRUE(d.closed("Frequency")->sensitive) << "2D makes it sensitive at once";
  EXPECT_FALSE(d.shown("Display")->sensitive) << "no pattern file named";
  EXPECT_EQ(o.tool_display, 1);
  EXPECT_EQ(o.tool_display_frequency, 6);
  EXPECT_EQ(o.display_speed, 9);
  EXPECT_EQ(o.path_display, 3);
}

TEST_F(DisplayParamsDialogTest, FrequencyMustBeAboveZeroWhileTheToolIsShown) {
  ui.set("Frequency", "8").press("Other Options").cancel();  // a sub-dialog's Cancel cancels all
  EXPECT_EQ(run(), kCancel);
  EXPECT_EQ(o.tool_display_frequency, 3);

  // The first OK is refused because of the zero and the dialog shows again with 3; the second OK
  // accepts that.
  ui.set("Frequency", "0").ok().ok();
  EXPECT_EQ(run(), kOk);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Input Validation");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"Tool Frequency must be greater than zero."}));
  EXPECT_EQ(ui.dialogs().back().shown("Frequency")->value, "3") << "the frequency at entry comes back";
  EXPECT_EQ(o.tool_display_frequency, 3);

  // With the tool not shown the greyed frequency is not judged.
  ui.set("Frequency", "0").set("Tool Display", "None").ok();
  EXPECT_EQ(run(), kOk);
  // Still the one message from the zero refused above, so this run added none.
  EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(DisplayParamsDialogTest, CancelInPathDisplayColorsCancelsAndRestoresTheKeptValues) {
  ui.set("Tool Display", "3D").set("Frequency", "9").set("@10", "2").set("Path Display", "Silhouette");
  ui.press("Specify Colors").cancel();
  EXPECT_EQ(run(), kCancel);
  EXPECT_EQ(ui.dialogs()[1].title, "Path Display Colors");
  // The four entries were changed before the colour dialog opened, yet its Cancel puts all of them
  // back to the values at entry.
  EXPECT_EQ(o.tool_display, 1);
  EXPECT_EQ(o.tool_display_frequency, 3);
  EXPECT_EQ(o.display_speed, 4);
  EXPECT_EQ(o.path_display, 0);

  // Back in the colours returns to Display Options; OK there keeps the colours.
  ui.press("Specify Colors").back().press("Specify Colors").set("Cut", "40").ok().set("@10", "7").back();
  EXPECT_EQ(run(), kBack);
  // The first run showed two dialogs. The second shows five: Display Options, colours, Display
  // Options after Back, colours again, and Display Options after OK.
  EXPECT_EQ(ui.dialogs().size(), 2u + 5u);
  EXPECT_EQ(o.display_speed, 4) << "Back restores the speed";
  EXPECT_EQ(o.colours[UI_PARAM_colour_slot_of_index(17)], 40) << "the colours' own OK stays";
}

TEST_F(DisplayParamsDialogTest, ColoursKeepTheirFifteenSlotsAndTheFieldsAfterThem) {
  EXPECT_EQ(sizeof o.colours / sizeof o.colours[0], 15u);
  o.operation_type = 260;
  o.process_display_flag = 1;
  // The last slot gets a value other than 12, so the check below can tell that Set All does not
  // reach it.
  o.colours[14] = 77;
  // The first OK closes the colour dialog, the second closes Display Options.
  ui.press("Specify Colors").set("Set All To:", "12").ok().ok();
  EXPECT_EQ(run(260), kOk);
  EXPECT_EQ(o.operation_type, 260) << "the colour dialog writes fifteen colours, no more";
  EXPECT_EQ(o.colours[14], 77);
  EXPECT_EQ(o.colours[UI_PARAM_colour_slot_of_index(10)], 12);
  EXPECT_EQ(ui.dialogs()[1].shown("Set All To:")->value, "1") << "Set All starts at colour 1";
}

TEST_F(DisplayParamsDialogTest, ProcessDisplaySectionFollowsTheOperationType) {
  struct Case {
    int type;
    // Selects the short Off and On choices for Tool Display in place of None, 2D and 3D.
    bool on_off;
    std::vector<std::string> tool_choices;
    std::vector<std::string> tail;  // entries after the last separator of the fixed part
  };
  // The types differ in few places: 266 adds Axis to the tool choices, 110 adds Display Uncut
  // Regions, 210 has no Display Cut Regions, and 1 and 310 have no Suppress Tool Path Display.
  const std::vector<Case> cases = {
      {266, false, {"None", "2D", "3D", "Axis"},
       {"Process Display Parameters", "Display Cut Regions", "Pause After Display", "Refresh Before Display",
        "Suppress Tool Path Display"}},
      {110, false, {"None", "2D", "3D"},
       {"Process Display Parameters", "Display Cut Regions", "Display Uncut Regions", "Pause After Display",
        "Refresh Before Display", "Suppress Tool Path Display"}},
      {1, false, {"None", "2D", "3D"},
       {"Process Display Parameters", "Display Cut Regions", "Pause After Display", "Refresh Before Display"}},
      {210, false, {"None", "2D", "3D"},
       {"Process Display Parameters", "Pause After Display", "Refresh Before Display", "Suppress Tool Path Display"}},
      {310, true, {"Off", "On"}, {"Process Display Parameters", "Display Cut Regions", "Pause After Display",
                                  "Refresh Before Display"}},
  };
  for (const Case& c : cases) {
    o.process_display_flag = 1;
    o.tool_display_on_off = c.on_off ? 1 : 0;
    ui.ok();
    EXPECT_EQ(run(c.type), kOk);
    const auto& d = ui.dialogs().back();
    EXPECT_EQ(d.shown("Tool Display")->choices, c.tool_choices) << c.type;
    std::vector<std::string> all = labels(d);
    // Must come before the slice, which starts at entry 16. The fixed part fills entries 0 to 14,
    // and entry 15 is left out of the comparison.
    ASSERT_GT(all.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(all.begin() + 16, all.end()), c.tail) << c.type;
  }
  // The on/off setting is still 1 from the last case, so Off can be chosen here even though type
  // 266 offered None before.
  o.process_display_flag = 0;
  ui.set("Tool Display", "Off").ok();
  EXPECT_EQ(run(266), kOk);
  EXPECT_EQ(labels(ui.dialogs().back()).size(), 15u) << "no section without the flag";
  EXPECT_EQ(o.tool_display, 0);
}

TEST_F(DisplayParamsDialogTest, ProcessTogglesReachTheRecord) {
  o.process_display_flag = 1;
  ui.set("Display Uncut Regions", "on").set("Suppress Tool Path Display", "on").ok();
  // Type 110 is used because it offers both toggles; among the types in the table above, no other
  // has Display Uncut Regions.
  EXPECT_EQ(run(110), kOk);
  EXPECT_EQ(o.display_ipw, 1);
  EXPECT_EQ(o.suppress_path_display, 1);
}

// --- Pattern ---------------------------------------------------------------

TEST_F(DisplayParamsDialogTest, PatternFrequencyZeroOnlyWhileTheToolIsShown) {
  o.tool_display = 0;
  // The first OK is refused and Pattern shows again with frequency 2; the second OK accepts it,
  // and the Cancel is for Display Options. Pattern is therefore dialog 1 and, after the refusal,
  // dialog 2.
  ui.press("Specify").set("Frequency", "0").ok().ok().cancel();
  EXPECT_EQ(run(), kCancel);
  const auto& pattern = ui.dialogs()[1];
  EXPECT_EQ(pattern.title, "##07Pattern");
  EXPECT_EQ(pattern.cue, "Specify Pattern");
  EXPECT_EQ(pattern.help_context, "UI_CAM_SPEC_PATTERN");
  EXPECT_EQ(pattern.shown("Not Specified")->kind, MT_KIND_LABEL);
  ASSERT_EQ(ui.messages().size(), 1u);
  // The message is a single entry with a line break inside, not two lines.
  EXPECT_EQ(ui.messages()[0].lines[0],
            "When tool display is turned off, Tool Pattern Frequency\nmust be larger than zero.");
  EXPECT_EQ(ui.dialogs()[2].shown("Frequency")->value, "2") << "the record's frequency comes back";

  o.tool_display = 1;
  ui.press("Specify").set("Frequency", "0").ok().ok();
  // The same zero is accepted now that the tool is shown.
  EXPECT_EQ(run(), kOk);
  EXPECT_EQ(o.pattern_frequency, 0);
  ui.press("Specify").set("Frequency", "-1").ok().cancel();
  EXPECT_EQ(run(), kCancel);
  EXPECT_EQ(ui.messages().size(), 2u) << "a negative frequency is always refused";
  EXPECT_EQ(o.pattern_frequency, 0);
}

TEST_F(DisplayParamsDialogTest, ChosenPatternIsVerifiedAndSwitchesTheDisplayOn) {
  const std::string good = pattern_file("square.pat");
  const std::string bad = pattern_file("bad.pat", "not a pattern\n");
  // A malformed file verifies as not usable: the dialog shows again.
  ui.press("Specify").press("Specify").file(bad).set("X Delta", "1.5").ok();
  // Inside Pattern, Specify opens the file box. The dialogs come as 0 Display Options, 1 Pattern,
  // 2 Pattern with bad.pat, 3 Pattern after the failed verification, 4 Pattern with square.pat, 5
  // Display Options.
  ui.press("Specify").file(good).ok().ok();
  EXPECT_EQ(run(), kOk);
  EXPECT_STREQ(o.pattern_name, good.c_str());
  EXPECT_EQ(o.pattern_name_length, static_cast<int>(good.size()));
  // The script never touches the Display toggle; accepting a verified pattern turns it on.
  EXPECT_EQ(o.pattern_display, 1);
  // The delta was typed before the failed verification, so it has to survive the dialog showing
  // again.
  EXPECT_DOUBLE_EQ(o.pattern_delta[0], 1.5);
  const auto& boxes = ui.transcript().file_boxes;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].mode, BUI_FILEBOX_PATTERN);
  EXPECT_EQ(boxes[0].title, "Pattern File");
  EXPECT_EQ(boxes[0].label, "Choose a pattern file to retrieve");
  // The file's name is shown after each choice.
  EXPECT_NE(ui.dialogs()[2].shown("bad.pat"), nullptr);
  EXPECT_NE(ui.dialogs()[4].shown("square.pat"), nullptr);
  // A malformed file is turned down without a message; the dialog coming back is the only sign.
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(ui.dialogs().back().shown("Display")->sensitive) << "a named pattern can be displayed";
}

TEST_F(DisplayParamsDialogTest, CancelAfterAChosenFileChangesNothing) {
  const std::string good = pattern_file("square.pat");
  const std::string before = pattern_file("before.pat");
  set_pattern_name(before);
  // Cancel in the Pattern dialog cancels Display Options too.
  ui.press("Specify").press("Specify").file(good).cancel();
  EXPECT_EQ(run(), kCancel);
  EXPECT_STREQ(o.pattern_name, before.c_str());
  EXPECT_EQ(o.pattern_display, 0);
  // A wrong name in the box is refused there and the box asks again.
  ui.press("Specify").press("Specify").file(box.path("missing.pat")).cancel().cancel();
  // The first Cancel leaves the file box, the second leaves Pattern and with it Display Options.
  EXPECT_EQ(run(), kCancel);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Pattern File");
  EXPECT_EQ(ui.messages()[0].lines[0], "File name is wrong. Please enter the file name again.");
  EXPECT_STREQ(o.pattern_name, before.c_str());
}

TEST_F(DisplayParamsDialogTest, StoredNameThatCannotBeSplitWarnsAndAMissingFileIsCleared) {
  const std::string gone = box.path("gone.pat");
  set_pattern_name(gone);
  o.pattern_display = 1;
  // Opening Pattern gives the warning, as the stored file is gone. The first OK fails on access,
  // clears the name and shows Pattern again; the second accepts having no pattern; the third
  // closes Display Options.
  ui.press("Specify").ok().ok().ok();
  EXPECT_EQ(run(), kOk);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Warning);
  EXPECT_EQ(ui.messages()[0].title, "Pattern File Name");
  EXPECT_EQ(ui.messages()[0].lines[0], "You must respecify this pattern file using the Specify button.");
  EXPECT_NE(ui.dialogs()[1].shown(gone), nullptr) << "the whole name is shown";
  EXPECT_EQ(ui.messages()[1].lines[0], "You do not have file access to the specified pattern.");
  EXPECT_NE(ui.dialogs()[2].shown("Not Specified"), nullptr);
  EXPECT_STREQ(o.pattern_name, "");
  EXPECT_EQ(o.pattern_display, 0);
}

TEST_F(DisplayParamsDialogTest, VerifiedNameIsNotVerifiedAgain) {
  const std::string good = pattern_file("square.pat");
  // Chosen and verified; the file then turns bad: OK with the same name is not judged again.
  ui.press("Specify").press("Specify").file(good);
  // The function runs between two steps, while Pattern is still open. Its stream closes within the
  // statement, so the file is already spoilt when OK comes.
  ui.run("the file is spoilt", [&] { std::ofstream(good) << "spoilt\n"; }).ok().ok();
  EXPECT_EQ(run(), kOk);
  EXPECT_STREQ(o.pattern_name, good.c_str());
  EXPECT_EQ(o.pattern_display, 1);
}

// --- Other Display Options -------------------------------------------------

TEST_F(DisplayParamsDialogTest, OtherOptionsGreySilhouetteAndAxisByPathDisplayAndNormal) {
  o.path_display = 2;
  // Beyond the upper limit of 100, so it is shown as 100 and OK stores that figure in the record.
  o.tool_embedded = 150.0;
  ui.press("Other Options").set("Path Normal", "I,J,K").set("K", "1").set("Paint Arrows", "on").ok().ok();
  EXPECT_EQ(run(), kOk);
  const auto& d = ui.dialogs()[1];
  EXPECT_EQ(d.title, "Other Display Options");
  EXPECT_EQ(d.cue, "Specify other display options");
  EXPECT_EQ(d.help_context, "UI_CAM_DIS_OPTION");
  EXPECT_EQ(d.at_show[6].value, "100") << "the percentage is limited to 1-100";
  EXPECT_TRUE(d.at_show[6].sensitive);
  EXPECT_FALSE(d.shown("I")->sensitive);
  EXPECT_TRUE(d.closed("I")->sensitive) << "I,J,K makes the axis sensitive at once";
  EXPECT_EQ(o.path_normal, 1);
  EXPECT_DOUBLE_EQ(o.normal_axis[2], 1.0);
  EXPECT_EQ(o.paint_arrows, 1);
  EXPECT_DOUBLE_EQ(o.tool_embedded, 100.0);

  o.path_display = 1;  // Dashed Center: no silhouette
  ui.press("Other Options").set("Paint Feeds", "on").back().ok();
  EXPECT_EQ(run(), kOk);
  // Each of the first two runs shows three dialogs: Display Options, Other Options, Display
  // Options again. The Other Options of the second run is therefore number 4, and that of the
  // third run number 7.
  const auto& greyed = ui.dialogs()[4];
  EXPECT_FALSE(greyed.at_show[6].sensitive);
  EXPECT_FALSE(greyed.shown("Path Normal")->sensitive);
  // The path normal is still I,J,K from the run before, which alone would make the axis sensitive;
  // the path display takes precedence.
  EXPECT_FALSE(greyed.shown("K")->sensitive);
  EXPECT_EQ(o.paint_feeds, 0) << "Back keeps the record";

  o.tool_display_on_off = 1;
  ui.press("Other Options").ok().ok();
  EXPECT_EQ(run(), kOk);
  // The entry is left out altogether, not greyed, so looking it up gives null.
  EXPECT_EQ(ui.dialogs()[7].shown("Path Normal"), nullptr) << "an on/off tool display has no path normal";
}

}  // namespace
}  // namespace disp_params_test
