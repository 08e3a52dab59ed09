// The inspection navigator's application and row classes: names, the state
// icons of its rows, and the row's remembered tolerance name under undo.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/cam/undo.hpp"
#include "host/pool.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator_fixture.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ZQS::CamUI::InspOnt;
using ZQS::CamUI::InspOntItem;
using ZQS::CamUI::InspOntItemFactory;

struct SmFree {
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
    const std::unique_ptr<char, SmFree> icon(item->GetStateIconName(c.state));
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

}  // namespace
