// The icon palette (per-entry icons, texts, sensitivity and balloon tips) and
// option menus whose choices change while the dialog is up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dialog_builder.hpp"
#include "host/error.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"

namespace {

using host::testing::DialogBuilder;
using host::testing::HostTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Per-entry tips as a create dialog keeps them: pictures, texts, tooltips.
struct Tips {
  // The three lists are indexed by palette entry and may be shorter than the palette; an entry
  // past the end of a list lacks that item.
  std::vector<std::string> pictures;
  std::vector<std::string> texts;
  std::vector<std::string> tooltips;
  bool vertical = false;
};

// Fills a tip from whichever lists reach the entry, as the library does.
void fill_tip(MT_dialog_s*, void* client, MT_balloon_tip_s* tip) {
  // `client` is the pointer given when the callback was set, so the Tips object has to live as
  // long as the dialog uses it.
  const Tips& tips = *static_cast<const Tips*>(client);
  // Gives null both for an entry beyond the list and for an empty string. The pointer it returns
  // points into the list itself.
  const auto at = [&](const std::vector<std::string>& list) -> const char* {
    return tip->subitem < static_cast<int>(list.size()) && !list[tip->subitem].empty() ? list[tip->subitem].c_str()
                                                                                       : nullptr;
  };
  // A setter is not called for a missing item, so the tip keeps that field empty.
  if (const char* p = at(tips.pictures)) MT_balloon_tip_set_picture(tip, p);
  if (const char* t = at(tips.texts)) MT_balloon_tip_set_text(tip, t);
  if (const char* t = at(tips.tooltips)) MT_balloon_tip_set_title(tip, t);
  if (tips.vertical) MT_balloon_tip_set_layout(tip, MT_BALLOON_LAYOUT_VERTICAL);
}

class IconPaletteTest : public HostTest {
 protected:
  IconPaletteTest() {
    // Gives the palette an empty label, which is why the scripts below address it as "@0" and the
    // other menu as "Program".
    palette = d.options(MT_KIND_ICON_RADIO, "", &subtype, {"CAVITY_MILL", "FLOOR_FINISH", "MANUAL_HOLE"});
    d[palette].option_bitmaps = {"cavity_mill", "", "manual_hole"};
    MT_set_balloon_tip_callback(&d[palette], &fill_tip, &tips);
    location = d.options(MT_KIND_OPTION_MENU, "Program", &program, {"NC_PROGRAM", "PROGRAM_1"});
    // Runs as the dialog is set up, so the third entry is insensitive whenever the dialog is
    // shown.
    d.hook(MT_KIND_SETUP_HOOK, [this](DLG_cb_data_s* cb, MT_call_data_s*) {
      MT_set_option_sensitivity(cb->dialog, palette, 2, false);
      return 1;
    });
  }

  DialogBuilder d;
  // One picture, two texts and three tooltips: the first entry has all of them, the second lacks a
  // picture, and the third has a tooltip alone.
  Tips tips{{"/images/cavity.png"}, {"Roughs a cavity", "Finishes floors"}, {"Cavity Mill", "Floor Finish", "Hole"}};
  // Bound to the palette: its value is the entry chosen when the dialog comes up, and it receives
  // the chosen position.
  int subtype = 0;
  int program = 0;
  int palette = 0;
  int location = 0;
};

TEST_F(IconPaletteTest, EntriesShowIconsTextsAndSensitivityAndAreChosenByTextOrPosition) {
  // Lower case on purpose: a choice is matched to its text without regard to case.
  ui.set("@0", "floor_finish").ok();
  ASSERT_EQ(d.show("Create Operation"), MT_ANSWER_OK);
  EXPECT_EQ(subtype, 1);
  const auto& shown = ui.dialogs().at(0).at_show.at(palette);
  EXPECT_THAT(shown.choices, ElementsAre("CAVITY_MILL", "FLOOR_FINISH", "MANUAL_HOLE"));
  EXPECT_THAT(shown.choice_bitmaps, ElementsAre("cavity_mill", "", "manual_hole"));
  EXPECT_THAT(shown.insensitive_choices, ElementsAre(2));
  const std::string text = ui.transcript().toText();
  // The star marks the entry chosen when the dialog came up, 0 here. An entry with an empty icon
  // name is printed without the angle brackets.
  EXPECT_THAT(text, HasSubstr("* 0 <cavity_mill> CAVITY_MILL\n"));
  EXPECT_THAT(text, HasSubstr("  1 FLOOR_FINISH\n"));
  EXPECT_THAT(text, HasSubstr("  2 <manual_hole> MANUAL_HOLE  (insensitive)\n"));

  // The dialog now starts from 1, the result of the first run, so getting 0 shows that the
  // position was taken.
  ui.set("@0", "0").ok();
  ASSERT_EQ(d.show("Create Operation"), MT_ANSWER_OK);
  EXPECT_EQ(subtype, 0) << "an entry is also chosen by its position";
}

TEST_F(IconPaletteTest, InsensitiveEntryCannotBeChosen) {
  // Neither the text nor the position gets round the insensitive state, and the message gives the
  // text in both cases.
  for (const char* entry : {"MANUAL_HOLE", "2"}) {
    ui.set("@0", entry);
    try {
      d.show("Create Operation");
      // Reached only if no exception came.
      ADD_FAILURE() << entry << ": chosen";
    } catch (const host::UsageError& e) {
      EXPECT_THAT(e.what(), HasSubstr("\"MANUAL_HOLE\" of @0 is insensitive")) << entry;
    }
  }
  EXPECT_EQ(subtype, 0);
}

TEST_F(IconPaletteTest, BalloonTipTakesWhatTheCallbackGivesForTheEntry) {
  struct Case {
    const char* entry;
    bool vertical;
    MT_balloon_tip_s expected;
  } cases[] = {
      {"CAVITY_MILL", false, {0, "/images/cavity.png", "Roughs a cavity", "Cavity Mill", 0}},
      // Beyond the pictures but within the texts: the text without a picture.
      {"1", true, {1, "", "Finishes floors", "Floor Finish", MT_BALLOON_LAYOUT_VERTICAL}},
      // Insensitive entries still show their tip.
      {"manual_hole", false, {2, "", "", "Hole", 0}},
  };
  for (const auto& c : cases) {
    tips.vertical = c.vertical;
    MT_balloon_tip_s seen;
    // The steps run in order while the dialog is open: ask for the tip, copy it, then cancel. Once
    // show() returns the widget can no longer be looked up.
    ui.balloon("@0", c.entry).run("look at the tip", [&] {
      seen = host::open_dialogs().back()->widget(palette).extras().balloon;
    }).cancel();
    d.show("Create Operation");
    EXPECT_EQ(seen.subitem, c.expected.subitem) << c.entry;
    EXPECT_EQ(seen.picture, c.expected.picture) << c.entry;
    EXPECT_EQ(seen.text, c.expected.text) << c.entry;
    EXPECT_EQ(seen.title, c.expected.title) << c.entry;
    EXPECT_EQ(seen.layout, c.expected.layout) << c.entry;
  }
  ui.balloon("@0", "PLANAR_MILL");
  EXPECT_THROW(d.show("Create Operation"), host::UsageError) << "no such entry";
  // The dialog can be shown again after the failed step, once it has a new answer.
  ui.cancel();
  d.show("Create Operation");
}

TEST_F(IconPaletteTest, PaletteWithoutTipCallbackShowsTheEntryText) {
  // Without the callback the tip falls back to the label of the entry, here that of position 1.
  d[palette].balloon_fn = nullptr;
  std::string text;
  ui.balloon("@0", "1").run("look", [&] { text = host::open_dialogs().back()->widget(palette).extras().balloon.text; }).cancel();
  d.show("Create Operation");
  EXPECT_EQ(text, "FLOOR_FINISH");
}

TEST_F(IconPaletteTest, ConsoleShowsThePaletteAndTheTip) {
  std::istringstream in("balloon @0 CAVITY_MILL\nset @0 FLOOR_FINISH\nok\n");
  std::ostringstream out;
  host::ConsoleDriver console(in, out, true);
  // The console replaces the scripted driver for one dialog. `ui` is put back before the local
  // console and its streams go away.
  ctx().setDriver(console);
  tips.vertical = true;
  EXPECT_EQ(d.show("Create Operation"), MT_ANSWER_OK);
  ctx().setDriver(ui);
  EXPECT_EQ(subtype, 1);
  EXPECT_THAT(out.str(), HasSubstr("  2 <manual_hole> MANUAL_HOLE  (insensitive)\n"));
  EXPECT_THAT(out.str(), HasSubstr("balloon: [Cavity Mill] Roughs a cavity  picture: /images/cavity.png  layout 32\n"));
}

TEST_F(IconPaletteTest, ChoicesChangeWhileTheDialogIsUpWithoutALimit) {
  // The palette is replaced (its icons and insensitive entries go with the
  // old choices), a location menu gets 300 entries, none cut.
  std::vector<std::string> many;
  for (int i = 0; i < 300; ++i) many.push_back("PROGRAM_" + std::to_string(i));
  // Holds pointers into `many`, which must not change until the menu has taken the labels.
  std::vector<const char*> many_labels;
  for (const auto& m : many) many_labels.push_back(m.c_str());
  std::vector<std::string> seen;
  int change = d.add(MT_KIND_BUTTON, "Change");
  d.on(change, MT_REASON_ACTIVATED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    const char* subtypes[] = {"PLANAR_MILL"};
    // One choice instead of three. FLOOR_FINISH, at position 1, was chosen before and no longer
    // exists.
    MT_change_option_menu_options(cb->dialog, palette, 1, subtypes);
    MT_change_option_menu_options(cb->dialog, location, static_cast<int>(many_labels.size()), many_labels.data());
    seen = MT_ask_option_menu_options(cb->dialog, location);
    return 1;
  });
  // The order matters: PROGRAM_299 can be chosen only after the button has put the 300 entries in
  // place.
  ui.set("@0", "FLOOR_FINISH").set("Program", "PROGRAM_1").press("Change").set("Program", "PROGRAM_299").ok();
  ASSERT_EQ(d.show("Create Operation"), MT_ANSWER_OK);

  EXPECT_EQ(seen, many);
  EXPECT_EQ(program, 299);
  EXPECT_EQ(subtype, 0) << "a choice beyond the new ones falls back to the first";
  // Taken at closing, so it shows the new choices; what was there at the start is in at_show.
  const auto& closed = ui.dialogs().at(0).at_close;
  EXPECT_THAT(closed.at(palette).choices, ElementsAre("PLANAR_MILL"));
  EXPECT_THAT(closed.at(palette).choice_bitmaps, ElementsAre(""));
  EXPECT_TRUE(closed.at(palette).insensitive_choices.empty());
  EXPECT_EQ(closed.at(location).choices.size(), 300u);
}

TEST_F(IconPaletteTest, BadChoicesAreRefusedAndChangeNothing) {
  int change = d.add(MT_KIND_BUTTON, "Change");
  std::vector<std::string> codes;
  // Errors are caught inside the callback and kept as text, so that one refusal does not stop the
  // other calls from being tried.
  d.on(change, MT_REASON_ACTIVATED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    const char* one[] = {"X"};
    struct Case {
      const char* what;
      std::function<void()> call;
    } cases[] = {
        {"negative count", [&] { MT_change_option_menu_options(cb->dialog, location, -1, one); }},
        {"no labels", [&] { MT_change_option_menu_options(cb->dialog, location, 2, nullptr); }},
        {"palette entry out of range", [&] { MT_set_option_sensitivity(cb->dialog, palette, 3, false); }},
        {"entry without choices", [&] { MT_set_option_sensitivity(cb->dialog, change, 0, false); }},
    };
    for (const auto& c : cases) {
      try {
        c.call();
        codes.push_back(std::string(c.what) + ": accepted");
      } catch (const host::Error& e) {
        codes.push_back(std::string(c.what) + ": " + std::to_string(e.code()));
      }
    }
    // Read while the dialog is still up: both choices are there, and entry 2 is as insensitive as
    // the set-up hook made it.
    EXPECT_EQ(MT_ask_option_menu_options(cb->dialog, location), (std::vector<std::string>{"NC_PROGRAM", "PROGRAM_1"}));
    EXPECT_FALSE(MT_ask_option_sensitivity(cb->dialog, palette, 2));
    return 1;
  });
  ui.press("Change").ok();
  ASSERT_EQ(d.show("Create Operation"), MT_ANSWER_OK);
  const std::string code = std::to_string(MT_ERROR_USAGE);
  EXPECT_THAT(codes, ElementsAre("negative count: " + code, "no labels: " + code,
                                 "palette entry out of range: " + code, "entry without choices: " + code));
}

}  // namespace
