// The warnings that stop a setup command and the refresh of the other views.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/ring.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_setup.hpp"
#include "navigator_fixture.hpp"

namespace {

using navigator_testing::NavigatorTest;
using navigator_testing::ring_of;

class SetupCommonTest : public NavigatorTest {};

// The two boxes are checked by position, so the order of the calls fixes which message is index 0
// and which is 1.
TEST_F(SetupCommonTest, WarningsShowTheirTextsAndAnswer) {
  // One OK button: the boxes answer by themselves with OK (-2).
  EXPECT_EQ(UI_SETUP_no_obj_warning(), -2);
  UI_SETUP_clipboard_warning();
  // A fatal check, because the lines below index the messages and would read past the end if a box
  // were absent.
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "No Object");
  EXPECT_EQ(ui.messages()[0].lines,
            std::vector<std::string>{
                "No object is selected in the Operation Navigator.\nSelect an object to perform this action."});
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Information);
  EXPECT_EQ(ui.messages()[1].title, "Clipboard");
  EXPECT_EQ(ui.messages()[1].lines,
            std::vector<std::string>{"Cannot perform Cut/Paste/Copy/Delete on objects in Clipboard."});
}

TEST_F(SetupCommonTest, SystemObjectWarningNamesTheFirstSystemObjectOnly) {
  PARAM* root = SETUP_ask_root(&setup(), 0);
  // The first member under the root serves as a second system object; the assertion confirms that
  // before the warning is tested with it.
  PARAM* unused = CAM_ask_members(root).front();
  ASSERT_TRUE(CAM_is_system_object(unused));

  // A null ring and a ring of ordinary objects both return false and open no box.
  EXPECT_FALSE(UI_SETUP_system_obj_warning(nullptr));
  EXPECT_FALSE(UI_SETUP_system_obj_warning(ring_of({objects().cavity_mill, objects().program}).get()));
  EXPECT_TRUE(ui.messages().empty());

  // The ordinary object in front must be passed over, and the search ends at root: unused also
  // qualifies, yet one box appears and it names root.
  EXPECT_TRUE(UI_SETUP_system_obj_warning(ring_of({objects().cavity_mill, root, unused}).get()));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "System Object");
  EXPECT_EQ(ui.messages()[0].lines,
            std::vector<std::string>{"Cannot perform Cut/Copy/Delete/Adopt on\n" + root->name() +
                                     "\nsince this is a system object."});
}

TEST(SetupBoundedMessage, CutsToTheBufferWithoutSplittingACharacter) {
  host::ScriptedDriver driver;
  host::ScopedHost scope(driver);
  const std::string name(140, 'x');
  EXPECT_EQ(UI_SETUP__bounded_message("No object can be pasted outside %s.", {"NC_PROGRAM"}, 133),
            "No object can be pasted outside NC_PROGRAM.");
  // The limit of 133 counts the terminating byte, so a 140-character name is cut to 132.
  EXPECT_EQ(UI_SETUP__bounded_message("%s", {name}, 133).size(), 132u);
  // "é" is two bytes: a cut that would fall between them stops before it.
  const std::string accented = std::string(131, 'a') + "\xC3\xA9";
  // The text is 131 + 2 = 133 bytes, one more than fits. Cutting at 132 would keep only the first
  // byte of the accented letter, so the result ends at 131.
  EXPECT_EQ(UI_SETUP__bounded_message("%s", {accented}, 133), std::string(131, 'a'));
}

TEST_F(SetupCommonTest, RefreshesEveryOtherViewAndRestoresTheCurrentOne) {
  // Renaming leaves the rows already built with the old text, which lets the cell text show
  // whether a view was rebuilt.
  objects().cavity_mill->set_name("ROUGH_ALL");
  ont->client_data = &sample.record();
  ont->view = UI_ONT_MACHINE_TOOL_VIEW;
  UI_SETUP__refresh_all_views_but(ont);
  EXPECT_EQ(ont->view, UI_ONT_MACHINE_TOOL_VIEW);
  // The shown view is rebuilt at once, hidden views when they are shown next.
  EXPECT_EQ(std::string(TL_ask_cell_text(list(0), row(0, objects().cavity_mill), 0)), "ROUGH_ALL");
  for (int view : {1, 2}) EXPECT_TRUE(app->AskNeedsRefresh(view)) << "view " << view;
  // View 3 is the one left out: it is not marked for refresh and still shows the old name.
  EXPECT_FALSE(app->AskNeedsRefresh(3));
  EXPECT_EQ(std::string(TL_ask_cell_text(list(3), row(3, objects().cavity_mill), 0)), "CAVITY_MILL");

  // Without the setup record nothing is refreshed.
  objects().floor_finish->set_name("FINISH_ALL");
  // A different object is renamed here because view 0 already shows the new name of the first; the
  // old text below then proves that no rebuild took place.
  ont->client_data = nullptr;
  ont->view = UI_ONT_MACHINE_TOOL_VIEW;
  UI_SETUP__refresh_all_views_but(ont);
  EXPECT_EQ(std::string(TL_ask_cell_text(list(0), row(0, objects().floor_finish), 0)), "FLOOR_FINISH");
}

}  // namespace
