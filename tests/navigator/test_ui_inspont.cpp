// The inspection navigator's application and row classes: names, the state
// icons of its rows, and the row's remembered tolerance name under undo.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/cam/undo.hpp"
#include "host/pool.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator_fixture.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ZQS::CamUI::InspOnt;
using ZQS::CamUI::InspOntItem;
using ZQS::CamUI::InspOntItemFactory;

// The on states of the Program, Method and Tool toggles of the inspection
// application, then those of the operation navigator's four.
std::string insp_toggles() {
  std::string out;
  for (const char* name : {"ZQ_INSPECTION_ION_PROGRAM", "ZQ_INSPECTION_ION_METHOD", "ZQ_INSPECTION_ION_TOOL", "|",
                           "ZQ_CAM_ONT_TASK", "ZQ_CAM_ONT_MTHD", "ZQ_CAM_ONT_GEOM", "ZQ_CAM_ONT_TOOL"}) {
    if (std::string(name) == "|") {
      out += '|';
      continue;
    }
    int button = 0;
    MB_ask_button_by_name(MB_ask_main_menubar(), name, &button);
    bool on = false;
    MB_ask_toggle_state(button, &on);
    out += on ? '1' : '0';
  }
  return out;
}

struct InspSmFree {
  void operator()(char* text) const { SM_free(text); }
};

class InspOntTest : public NavigatorTest {
 protected:
  InspOntTest() : NavigatorTest(false) {
    app = ZQS::CamUI::InspOntFactory::Create(&sample.setup());
    ont = app->Ask_UI_ONT();
    sample.record().ont = ont;
    UI_ONT_reset_setup(ont, &sample.setup());
  }
};

TEST_F(InspOntTest, TheApplicationIsAnInspectionNavigatorWithItsOwnNames) {
  EXPECT_TRUE(OM_is_object_of_class(app, InspOnt::ThisClassId));
  EXPECT_TRUE(OM_is_object_of_class(app, ZQS::UI_ONT_app::ThisClassId));
  EXPECT_STREQ(app->ShortName(), "ION");
  EXPECT_STREQ(app->Identifier(), "ION");
  EXPECT_STREQ(app->LongName(), "Inspection Navigator");
}

TEST_F(InspOntTest, RowsShowTheStateIconsOfTheInspectionNavigator) {
  struct Case {
    int state;
    const char* icon;
  };
  const Case cases[] = {{10, "checkgreen"},
                        {11, "exclamationyellow"},
                        {12, "none"},
                        {15, "cam_incomplete_status"},
                        {16, "greencheck_user"},
                        {17, ""},
                        {18, ""},
                        {0, ""},
                        {13, ""}};
  InspOntItem* item = InspOntItemFactory::Create("FEATURE_1");
  ASSERT_TRUE(OM_is_object_of_class(item, InspOntItem::ThisClassId));
  EXPECT_STREQ(item->AskName(), "FEATURE_1");
  for (const Case& c : cases) {
    const std::unique_ptr<char, InspSmFree> icon(item->GetStateIconName(c.state));
    EXPECT_STREQ(icon.get(), c.icon) << c.state;
  }
  OM_delete_object(item);
}

TEST_F(InspOntTest, TheRememberedToleranceNameIsEmptyUntilSetAndUndoGivesTheOldOneBack) {
  InspOntItem* item = InspOntItemFactory::Create("TOL_1");
  EXPECT_STREQ(item->GetOrginalStringTolName(), "");
  item->SetOrginalStringTolName("FLATNESS_1");
  const UNDO_mark_t mark = UNDO_set_mark("rename");
  item->SetOrginalStringTolName("FLATNESS_2");
  EXPECT_STREQ(item->GetOrginalStringTolName(), "FLATNESS_2");
  UNDO_undo_to_mark(mark);
  EXPECT_STREQ(item->GetOrginalStringTolName(), "FLATNESS_1");
  OM_delete_object(item);
}

TEST_F(InspOntTest, EachViewHasItsTitleAndToggle) {
  struct Case {
    UI_ONT_tree_mode_t view;
    const char* title;
    const char* toggles;
  };
  const Case cases[] = {
      {UI_ONT_MACHINE_TOOL_VIEW, "Inspection Navigator - Machine", "001|0000"},
      {UI_ONT_MACHINING_METHOD_VIEW, "Inspection Navigator - Inspection Method", "010|0000"},
      {UI_ONT_PROGRAM_ORDER_VIEW, "Inspection Navigator - Program Order", "100|0000"},
      // Views without a toggle leave the toggles alone and add no suffix.
      {UI_ONT_GEOMETRY_VIEW, "Inspection Navigator", "100|0000"},
      {UI_ONT_CLIPBOARD_VIEW, "Inspection Navigator", "100|0000"},
  };
  for (const Case& c : cases) {
    UI_ONT_switch_view(ont, c.view);
    EXPECT_EQ(app->AskVisibleTree(), c.view);
    EXPECT_EQ(ZQTL_ask_shown_tree_list(app->AskTreeManager()), list(c.view));
    EXPECT_STREQ(ZQTL_ask_title(app->AskTreeManager()), c.title);
    EXPECT_EQ(insp_toggles(), c.toggles) << c.view;
  }
  app->SetVisibleTree(5);
  EXPECT_EQ(app->AskVisibleTree(), UI_ONT_CLIPBOARD_VIEW) << "a view above 4 is ignored";
}

TEST_F(InspOntTest, UndoingAViewSwitchShowsThePreviousViewWithItsToggle) {
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  ASSERT_EQ(insp_toggles(), "001|0000");
  const UNDO_mark_t mark = UNDO_set_mark("switch");
  UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
  ASSERT_EQ(insp_toggles(), "100|0000");
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(insp_toggles(), "001|0000");
  EXPECT_EQ(ont->view, UI_ONT_MACHINE_TOOL_VIEW);
  EXPECT_EQ(app->AskVisibleTree(), UI_ONT_MACHINE_TOOL_VIEW);
  EXPECT_EQ(ZQTL_ask_shown_tree_list(app->AskTreeManager()), list(UI_ONT_MACHINE_TOOL_VIEW));
  EXPECT_STREQ(ZQTL_ask_title(app->AskTreeManager()), "Inspection Navigator - Machine");
  UNDO_delete_mark(mark);
}

}  // namespace
