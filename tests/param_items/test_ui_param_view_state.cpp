// Save View (4071) through the scripted driver: the proposed name, every
// refusal of the name check with its message, canned layouts refused, the
// replace question, and a save that stores the name in the object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/names.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/geom/layouts.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"
#include "operation/param_view_state.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_view_state.hpp"

namespace view_state_item_test {

using param_item_test::run_items;
using ZQS::PARAM;

// The button's label holds a slash: no page of the dialog is named "Save",
// so the selector takes the label whole.
const char* const kSaveButton = "Save Layout/Layer";

class SaveViewItemTest : public host::testing::HostTest {
 protected:
  int run() { return run_items(&op, {{UI_PARAM_kSaveViewItem, "Save View"}}); }
  std::vector<host::MessageRecord> warnings() const {
    std::vector<host::MessageRecord> out;
    for (const auto& m : ui.messages())
      if (m.title == "Layout Name") out.push_back(m);
    return out;
  }
  static tag_t layout(const std::string& name) { return host::geom::find_display_object(LAYOUT_OBJECT_TYPE, name); }

  PARAM op{"OP1", CAM_CLASS_PMOP_CV};
};

TEST_F(SaveViewItemTest, TheItemShowsItsEntriesWithTheProposedName) {
  ui.run("created", [] {
    UI_CSTD_custom_item_s* item = param_item_test::running_item(UI_PARAM_kSaveViewItem);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->created, 4);
  });
  ui.cancel();
  run();
  const host::DialogRecord& d = ui.dialogs().back();
  ASSERT_NE(d.shown("Layout/Layer"), nullptr);
  ASSERT_NE(d.shown("Save Layer Settings"), nullptr);
  EXPECT_EQ(d.shown("Save Layer Settings")->kind, MT_KIND_TOGGLE);
  EXPECT_EQ(d.shown("Save Layer Settings")->value, "on");
  ASSERT_NE(d.shown("Layout Name"), nullptr);
  EXPECT_EQ(d.shown("Layout Name")->kind, MT_KIND_TEXT);
  EXPECT_EQ(d.shown("Layout Name")->value, "OP1_LAY1");
  ASSERT_NE(d.shown("Save Layout/Layer"), nullptr);
  EXPECT_EQ(d.shown("Save Layout/Layer")->kind, MT_KIND_BUTTON);
}

// The proposal: the saved name when there is one; else the object's name
// with "_LAY<n>", n stepping past the layouts the part holds while the
// candidate fits in 28 characters; a long name is cut to keep 30.
TEST_F(SaveViewItemTest, TheProposalStepsPastExistingLayoutsAndKeepsWithin30Characters) {
  const std::string long_name(40, 'A');
  struct Case {
    std::string object;
    std::vector<std::string> layouts;
    std::string saved;
    std::string want;
  };
  const Case cases[] = {
      // The layouts of the cases stay for the later ones.
      {"OP1", {}, "", "OP1_LAY1"},
      {"OP1", {"OP1_LAY2"}, "", "OP1_LAY1"},
      {"OP1", {"OP1_LAY1"}, "", "OP1_LAY3"},
      {"OP1", {"OP1_LAY1"}, "KEPT", "KEPT"},
      {long_name, {}, "", std::string(25, 'A') + "_LAY1"},
      // 30 characters long already: no further search even when it exists.
      {long_name, {std::string(25, 'A') + "_LAY1"}, "", std::string(25, 'A') + "_LAY1"},
      // 28 characters: searched on to the next.
      {std::string(23, 'B'), {std::string(23, 'B') + "_LAY1"}, "", std::string(23, 'B') + "_LAY2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object + " " + c.want);
    for (const auto& name : c.layouts) host::geom::add_layout(name, {}, false);
    PARAM object{c.object, CAM_CLASS_PMOP_CV};
    if (!c.saved.empty()) object.set_string(PARAM_kViewLayoutName, c.saved);
    EXPECT_EQ(UI_PARAM_propose_layout_name(object), c.want);
    EXPECT_LE(UI_PARAM_propose_layout_name(object).size(), 30u);
  }
}

// Each refusal of the name check shows its own text under "Layout Name"
// and saves nothing: the object keeps its saved name, no layout is made.
TEST_F(SaveViewItemTest, EachRefusedNameShowsItsMessageAndSavesNothing) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"", "No name entered."},
      {"NONE", "The name you entered is a reserved name."},
      {"MY LAYOUT",
       "The name you entered contains\nillegal characters. The name\nmust only consists of letters,\ndigits, "
       "periods, underscores,\nand dashes."},
      {"_LAYOUT", "The name must begin with a letter or a number."},
  };
  op.set_string(PARAM_kViewLayoutName, "OLD");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int layouts = host::geom::display_object_count(LAYOUT_OBJECT_TYPE);
    const std::size_t before = warnings().size();
    ui.set("Layout Name", c.typed).press(kSaveButton).cancel();
    run();
    ASSERT_EQ(warnings().size(), before + 1);
    EXPECT_EQ(warnings().back().lines, (std::vector<std::string>{c.message}));
    EXPECT_EQ(warnings().back().kind, host::MessageKind::Warning);
    EXPECT_EQ(op.ask_string(PARAM_kViewLayoutName), "OLD");
    EXPECT_EQ(host::geom::display_object_count(LAYOUT_OBJECT_TYPE), layouts);
  }
}

TEST_F(SaveViewItemTest, TheMessagesOfTheCheckResults) {
  EXPECT_EQ(UI_PARAM_layout_name_message(CAM_NAME_VALID), "");
  EXPECT_EQ(UI_PARAM_layout_name_message(CAM_NAME_TOO_LONG), "The name must be no more\nthan 30 characters.");
  try {
    UI_PARAM_layout_name_message(17);
    ADD_FAILURE() << "an unknown result passed";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), host::kInternalErrorCode);
    EXPECT_NE(error.message().find("Not a member of CAM_name_result_t."), std::string::npos);
    EXPECT_NE(error.file().find("ui_param_view_state"), std::string::npos);
  }
}

// The text is translated before the name is put in.
TEST_F(SaveViewItemTest, ACannedLayoutIsNeverReplaced) {
  host::set_translation("The layout name %U is a canned layout\nthat cannot be replaced.",
                        "%U: a canned layout stays as it is.");
  ui.set("Layout Name", "L1").press(kSaveButton).cancel();
  run();
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings().back().lines, (std::vector<std::string>{"L1: a canned layout stays as it is."}));
  EXPECT_FALSE(op.has_own(PARAM_kViewLayoutName));
  EXPECT_TRUE(LAYOUT_is_canned(layout("L1")));
}

// Another layout of the name: "No" saves nothing, "Yes" replaces it.
TEST_F(SaveViewItemTest, TheReplaceQuestionGuardsAnExistingLayout) {
  const tag_t mine = host::geom::add_layout("MINE", {}, false);
  const int views = host::geom::display_object_count(VIEW_OBJECT_TYPE);
  ui.set("Layout Name", "MINE").press(kSaveButton).answer("No").cancel();
  run();
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings().back().lines, (std::vector<std::string>{"The name MINE has already been used.\nDo you want to "
                                                               "replace this layout\nwith the current layout?"}));
  EXPECT_EQ(warnings().back().buttons, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_FALSE(op.has_own(PARAM_kViewLayoutName));
  EXPECT_EQ(layout("MINE"), mine);
  EXPECT_EQ(host::geom::display_object_count(VIEW_OBJECT_TYPE), views) << "a declined replace saves no view";

  ui.set("Layout Name", "MINE").press(kSaveButton).answer("Yes").cancel();
  run();
  EXPECT_EQ(op.ask_string(PARAM_kViewLayoutName), "MINE");
  EXPECT_NE(layout("MINE"), mine);
  EXPECT_EQ(DISPLAY_ask_current_layout(), layout("MINE"));
}

// A save with the toggle off stores the name and no layers; the dialog
// shows the saved name after the save. The save stays even when the
// dialog is cancelled afterwards (the caller's mark decides).
TEST_F(SaveViewItemTest, SavingStoresTheNameAndTheLayersOnRequest) {
  ui.set("Save Layer Settings", "0").press(kSaveButton).cancel();
  run();
  EXPECT_EQ(op.ask_string(PARAM_kViewLayoutName), "OP1_LAY1");
  EXPECT_FALSE(op.has_own(PARAM_kViewWorkLayer));
  ASSERT_GE(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs().back().shown("Layout Name")->value, "OP1_LAY1");
  EXPECT_TRUE(warnings().empty());

  ui.set("Layout Name", "SECOND").press(kSaveButton).ok();
  run();
  EXPECT_EQ(op.ask_string(PARAM_kViewLayoutName), "SECOND");
  EXPECT_TRUE(op.has_own(PARAM_kViewWorkLayer));
  EXPECT_EQ(op.ask_int_list(PARAM_kViewVisibleMask).size(), static_cast<std::size_t>(LAYER_MASK_WORDS));
}

// A name longer than 30 characters is cut before the check.
TEST_F(SaveViewItemTest, ALongTypedNameIsCutTo30Characters) {
  ui.set("Layout Name", std::string(40, 'X')).press(kSaveButton).cancel();
  run();
  EXPECT_EQ(op.ask_string(PARAM_kViewLayoutName), std::string(30, 'X'));
  EXPECT_NE(layout(std::string(30, 'X')), NULL_TAG);
}

// A save that fails is reported and leaves the object as it was.
TEST_F(SaveViewItemTest, AFailedSaveIsReportedAndChangesNothing) {
  host::geom::fail_layout_save(true);
  ui.press(kSaveButton).cancel();
  run();
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Save View");
  EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"Error Saving Layout"}));
  EXPECT_FALSE(op.has_own(PARAM_kViewLayoutName));
  EXPECT_EQ(layout("OP1_LAY1"), NULL_TAG);
}

}  // namespace view_state_item_test
