/*
 * Checks the objects that carry a dialog's input: one built around a parameter builder, which
 * extends the common data object, and one for drill surfaces, which does not. The tests create
 * them through their factories, read the values back, and check that changes are grouped into undo
 * steps. Builders and operations are created and deleted by the test itself, apart from the data
 * object.
 */
#include <gtest/gtest.h>

#include "framework/CamUI_CstdBuilderDataObject.hpp"
#include "framework/CamUI_DrillSurfaceDataObject.hpp"
#include "framework/ui_cam_util.hpp"
#include "host/error.hpp"
#include "host_test.hpp"

namespace {

using ZQS::CamUI::CstdBuilderDataObject;
using ZQS::CamUI::CstdBuilderDataObjectFactory;
using ZQS::CamUI::CstdDataObject;
using ZQS::CamUI::CstdDataObjectFactory;
using ZQS::CamUI::DrillSurfaceDataObject;
using ZQS::CamUI::DrillSurfaceDataObjectFactory;

class DataObjects : public host::testing::HostTest {};

TEST_F(DataObjects, BuilderDataObjectTakesTheBuildersObjectAndList) {
  PARAM* op = PARAM_create(CAM_CLASS_MILL_OPER);
  auto* builder = CAM_create_param_builder(op);
  CAM_item_id_s items[1] = {};
  CAM_items_list_s list{items, 1};
  CstdBuilderDataObject* plain = CstdBuilderDataObjectFactory::Create(builder);
  // The second factory form also takes an item list. The same pointer is expected back below, so
  // the list is not copied and must outlive the data object.
  CstdBuilderDataObject* listed = CstdBuilderDataObjectFactory::Create(builder, &list);
  for (CstdBuilderDataObject* data : {plain, listed}) {
    EXPECT_EQ(data->GetParamObject(), op);
    EXPECT_EQ(data->GetBuilder(), builder);
    EXPECT_EQ(data->GetToolDisplay<ZQS::OM::Object>(), nullptr);
    EXPECT_TRUE(OM_is_object_of_class(data, CstdDataObject::ThisClassId));
    // The base's defaults hold for the derived class.
    EXPECT_TRUE(data->CanConvertDialogTitle());
    EXPECT_FALSE(data->IsUndoEnabled());
  }
  EXPECT_EQ(plain->GetItemList(), nullptr);
  EXPECT_EQ(listed->GetItemList(), &list);
  OM_delete_object(plain);
  OM_delete_object(listed);
  OM_delete_object(builder);
  OM_delete_object(op);
}

TEST_F(DataObjects, BuilderDataObjectWithoutBuilderHasNoObject) {
  CstdBuilderDataObject* data = CstdBuilderDataObjectFactory::Create(nullptr);
  // With no builder there is nothing to take the operation from, so the object is null instead of
  // the call failing.
  EXPECT_EQ(data->GetParamObject(), nullptr);
  EXPECT_EQ(data->GetBuilder(), nullptr);
  OM_delete_object(data);
}

int custom_data_frees = 0;
void count_free(void*) { ++custom_data_frees; }

TEST_F(DataObjects, BuilderDataObjectFreesCustomDataLikeItsBase) {
  // The counter is global and outlives a single test, so it is reset here for the case that the
  // test is repeated in one process.
  custom_data_frees = 0;
  int custom = 7;
  CstdBuilderDataObject* data = CstdBuilderDataObjectFactory::Create(nullptr);
  data->SetCustomData(&custom);
  data->SetFreeCustomDataFn({count_free});
  OM_delete_object(data);
  EXPECT_EQ(custom_data_frees, 1);
}

TEST_F(DataObjects, BuilderSettersLogOnceAndUndoRestores) {
  PARAM* op = PARAM_create(CAM_CLASS_MILL_OPER);
  auto* first = CAM_create_param_builder(op);
  auto* second = CAM_create_param_builder(op);
  CstdBuilderDataObject* data = CstdBuilderDataObjectFactory::Create(first);
  // The step starts after creation, so the entry count below covers the setters alone.
  const int step = OM_undo_begin_step();
  data->SetBuilder(second);
  data->SetDialogTitle("Tool Path Editor");
  data->SetToolDisplay(nullptr);
  // Three setters leave one entry: the object is logged once per step, and that single entry
  // brings back all of its values.
  EXPECT_EQ(OM_undo_ask_entry_count(step), 1);
  EXPECT_EQ(data->GetBuilder(), second);
  OM_undo_current_step();
  EXPECT_EQ(data->GetBuilder(), first);
  EXPECT_STREQ(data->GetDialogTitle(), "");
  OM_delete_object(data);
  OM_delete_object(first);
  OM_delete_object(second);
  OM_delete_object(op);
}

TEST_F(DataObjects, ToolDisplayRefusesAnObjectOfAnotherClassAndChangesNothing) {
  PARAM* op = PARAM_create(CAM_CLASS_MILL_OPER);
  CstdBuilderDataObject* data = CstdBuilderDataObjectFactory::Create(nullptr);
  const int step = OM_undo_begin_step();
  // A PARAM is no tool display. The refusal has to come before logging and storing, so the value
  // stays null and the step has no entries.
  EXPECT_THROW(data->SetToolDisplay(static_cast<ZQS::OM::Object*>(op)), host::Error);
  EXPECT_EQ(data->GetToolDisplay<ZQS::OM::Object>(), nullptr);
  EXPECT_EQ(OM_undo_ask_entry_count(step), 0);
  OM_delete_object(data);
  OM_delete_object(op);
}

TEST_F(DataObjects, RunnerLeavesBuilderDataLoadedForBuilderDataObjectOnCancel) {
  PARAM* op = PARAM_create(CAM_CLASS_MILL_OPER);
  op->set_builder_dialog_class("SubopDialog");
  // Set before the run so that the test can tell whether cancelling clears it. For a builder data
  // object it must stay set.
  op->builder_data_loaded = true;
  auto* builder = CAM_create_param_builder(op);
  CstdBuilderDataObject* data = CstdBuilderDataObjectFactory::Create(builder);
  // false makes the scripted pass a cancel, which the runner reports as -3.
  ui.builder(false);
  EXPECT_EQ(UI_CAM_run_component_dialog(data), -3);
  EXPECT_TRUE(op->builder_data_loaded);
  OM_delete_object(data);
  OM_delete_object(builder);
  OM_delete_object(op);
}

TEST_F(DataObjects, DrillSurfaceDataObjectCarriesBuilderIndexAndLaterObject) {
  auto* builder = CAM_create_drill_surface_builder();
  PARAM* op = PARAM_create(CAM_CLASS_MILL_OPER);
  DrillSurfaceDataObject* data = DrillSurfaceDataObjectFactory::Create(builder, 4182);
  EXPECT_EQ(data->GetDrillSurfaceBuilder(), builder);
  EXPECT_EQ(data->GetParamIndex(), 4182);
  // The operation is not derived from the drill surface builder; it stays null until
  // SetParamObject is called.
  EXPECT_EQ(data->GetParamObject(), nullptr);
  EXPECT_FALSE(OM_is_object_of_class(data, CstdDataObject::ThisClassId));
  const int step = OM_undo_begin_step();
  data->SetParamObject(op);
  data->SetParamIndex(12);
  // As with the builder data object, two setters in one step share one entry, and the undo below
  // restores both values.
  EXPECT_EQ(OM_undo_ask_entry_count(step), 1);
  EXPECT_EQ(data->GetParamObject(), op);
  OM_undo_current_step();
  EXPECT_EQ(data->GetParamObject(), nullptr);
  EXPECT_EQ(data->GetParamIndex(), 4182);
  OM_delete_object(data);
  OM_delete_object(op);
  OM_delete_object(builder);
}

}  // namespace
