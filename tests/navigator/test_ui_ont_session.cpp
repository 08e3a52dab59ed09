// What the framework reaches of the navigator through the services the
// navigator registers: here, the menubar brought up to date after a
// builder dialog.
#include <gtest/gtest.h>

#include "framework/CamUI_CstdDataObject.hpp"
#include "framework/ui_cam_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "navigator_fixture.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ZQS::CamUI::CstdDataObject;
using ZQS::CamUI::CstdDataObjectFactory;

const UI_CAM_navigator_services_s* registered_services = nullptr;
int menu_updates = 0;

void counted_update(UI_ONT_s* ont) {
  ++menu_updates;
  registered_services->update_menu_availability(ont);
}

// The navigator's services with the menubar update counted.
class ServicesTest : public NavigatorTest {
 protected:
  ServicesTest() {
    registered_services = UI_CAM_ask_navigator_services();
    counted_ = *registered_services;
    counted_.update_menu_availability = counted_update;
    UI_CAM_register_navigator_services(&counted_);
    menu_updates = 0;
  }
  ~ServicesTest() override { UI_CAM_register_navigator_services(registered_services); }

 private:
  UI_CAM_navigator_services_s counted_{};
};

TEST_F(ServicesTest, ABuilderDialogUpdatesTheNavigatorsMenubarAfterItEndsAlsoWithoutAnObject) {
  ASSERT_NE(registered_services->update_menu_availability, nullptr);
  PARAM* operation = objects().cavity_mill;
  operation->set_builder_dialog_class("MillDialog");
  CstdDataObject* data = CstdDataObjectFactory::Create(operation);
  ui.builder(true);
  EXPECT_EQ(UI_CAM_run_component_dialog(data), -2);
  EXPECT_EQ(menu_updates, 1);
  ui.builder(false);
  EXPECT_EQ(UI_CAM_run_component_dialog(data), -3);
  EXPECT_EQ(menu_updates, 2);
  OM_delete_object(data);
  // No dialog for a data object without its object, but the update still runs.
  CstdDataObject* empty = CstdDataObjectFactory::Create(static_cast<PARAM*>(nullptr));
  EXPECT_EQ(UI_CAM_run_component_dialog(empty), -3);
  EXPECT_EQ(menu_updates, 3);
  EXPECT_EQ(UI_CAM_run_component_dialog(nullptr), -3);
  EXPECT_EQ(menu_updates, 3) << "nothing at all without a data object";
  // Without a navigator there is nothing to update.
  sample.record().ont = nullptr;
  EXPECT_EQ(UI_CAM_run_component_dialog(empty), -3);
  EXPECT_EQ(menu_updates, 3);
  sample.record().ont = ont;
  OM_delete_object(empty);
}

}  // namespace
