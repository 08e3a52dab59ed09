/*
 * Checks the helpers around component dialogs: the data object that carries a dialog's settings,
 * the runner that opens dialogs from it, the removal of the MCS display and the conversion of
 * names to titles. For the runner, a test queues one ui.builder answer per expected pass, runs the
 * dialog and then reads ui.builders() to see what was opened. In these tests the runner answers -2
 * after OK and -3 after a cancel or when there is nothing to run.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/CamUI_CstdDataObject.hpp"
#include "framework/ui_cam_util.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/object_ids.hpp"
#include "host/toolkit/menubar.hpp"
#include "host_test.hpp"

namespace {

using ZQS::CamUI::CstdDataObject;
using ZQS::CamUI::CstdDataObjectFactory;

class CamUtil : public host::testing::HostTest {};

TEST_F(CamUtil, DataObjectDefaultsAndNullParam) {
  // The cast gives the null a type; a data object without a parameter object is valid and holds
  // its defaults.
  CstdDataObject* data = CstdDataObjectFactory::Create(static_cast<PARAM*>(nullptr));
  EXPECT_EQ(data->GetParamObject(), nullptr);
  EXPECT_STREQ(data->GetDialogCue(), "");
  EXPECT_TRUE(data->CanConvertDialogTitle());
  EXPECT_TRUE(data->CanCommitBuilderOnApply());
  EXPECT_FALSE(data->IsUndoEnabled());
  EXPECT_EQ(data->GetDialogType(), 0);
  EXPECT_EQ(data->GetUnloadStatus(), 0);
  OM_delete_object(data);
}

// An object is logged once per undo step however many setters run: three calls leave one entry.
// Undoing the second step takes back the cue alone, and the title keeps the last value from the
// first step.
TEST_F(CamUtil, SettersLogOncePerStepAndUndoRestores) {
  CstdDataObject* data = CstdDataObjectFactory::Create(static_cast<PARAM*>(nullptr));
  const int step = OM_undo_ask_step();
  data->SetDialogTitle("Cavity Mill");
  data->SetDialogTitle("Planar Mill");
  data->SetRebuildDialog(true);
  EXPECT_EQ(OM_undo_ask_entry_count(step), 1);
  const int next = OM_undo_begin_step();
  data->SetDialogCue("Specify");
  EXPECT_EQ(OM_undo_ask_entry_count(next), 1);
  OM_undo_current_step();
  EXPECT_STREQ(data->GetDialogCue(), "");
  EXPECT_STREQ(data->GetDialogTitle(), "Planar Mill");
  OM_delete_object(data);
}

// A file-level count because the free function is a plain function; a test has to reset it before
// use.
int frees = 0;
// Releases nothing, since the test's data is a local int. Reading 42 shows that the pointer handed
// over is the one set as custom data.
void free_custom(void* p) {
  ++frees;
  EXPECT_EQ(*static_cast<int*>(p), 42);
}

TEST_F(CamUtil, DestroyFreesCustomDataOnceOrLeavesItAlone) {
  int custom = 42;
  frees = 0;
  CstdDataObject* data = CstdDataObjectFactory::Create(static_cast<PARAM*>(nullptr));
  data->SetCustomData(&custom);
  data->SetFreeCustomDataFn({free_custom});
  OM_delete_object(data);
  EXPECT_EQ(frees, 1);
  CstdDataObject* plain = CstdDataObjectFactory::Create(static_cast<PARAM*>(nullptr));
  // No free function is set this time, so the data remains the caller's and the count must stay at
  // 1.
  plain->SetCustomData(&custom);
  OM_delete_object(plain);
  EXPECT_EQ(frees, 1);
}

// Both cases end before a dialog is opened, which the empty builder list shows.
TEST_F(CamUtil, RunnerWithoutDataOrParamAnswersCancel) {
  EXPECT_EQ(UI_CAM_run_component_dialog(nullptr), -3);
  CstdDataObject* data = CstdDataObjectFactory::Create(static_cast<PARAM*>(nullptr));
  EXPECT_EQ(UI_CAM_run_component_dialog(data), -3);
  EXPECT_TRUE(ui.builders().empty());
  OM_delete_object(data);
}

TEST_F(CamUtil, RunnerReopensWhileRebuildIsSetAndRunsUserExitPerPass) {
  PARAM* udop = PARAM_create(CAM_CLASS_UDOP);
  udop->set_builder_dialog_class("UdopDialog");
  udop->user_exit = [](PARAM*) {};
  CstdDataObject* data = CstdDataObjectFactory::Create(udop);
  auto rebuild = [](ZQS::OM::Object* o) {
    auto* d = static_cast<CstdDataObject*>(o);
    d->SetRebuildDialog(true);
    d->SetUserExitPending(true);
  };
  // The first two passes ask for a rebuild and a user exit and the third asks for neither, giving
  // three dialogs and two exits. The runner has to clear the rebuild flag before each pass, or the
  // third would lead to a fourth.
  ui.builder(true, rebuild).builder(true, rebuild).builder(true);
  EXPECT_EQ(UI_CAM_run_component_dialog(data), -2);
  ASSERT_EQ(ui.builders().size(), 3u);
  EXPECT_EQ(ui.builders()[0].class_name, "UdopDialog");
  EXPECT_EQ(ui.builders()[0].mode, 3);
  EXPECT_FALSE(ui.builders()[0].with_undo);
  EXPECT_EQ(udop->user_exit_runs, 2);
  EXPECT_FALSE(data->IsUserExitPending());
  OM_delete_object(data);
  OM_delete_object(udop);
}

// The user exit belongs to every user-defined operation class: UDOP and the
// classes derived from it, judged by inheritance.
TEST_F(CamUtil, UserExitsRunForEveryUserDefinedOperationClass) {
  struct Row {
    const char* what;
    std::int16_t class_id;
    int runs;
  };
  const Row rows[] = {{"UDOP", CAM_CLASS_UDOP, 1},
                      {"UDMOP", CAM_CLASS_UDMOP, 1},
                      {"UDLOP", CAM_CLASS_UDLOP, 1},
                      {"UDWOP", CAM_CLASS_UDWOP, 1},
                      {"a milling operation", CAM_CLASS_MILL_OPER, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PARAM* op = PARAM_create(row.class_id);
    op->set_builder_dialog_class("Dialog");
    op->user_exit = [](PARAM*) {};
    CstdDataObject* data = CstdDataObjectFactory::Create(op);
    // Each operation makes the same request, including the milling operation, whose exit must not
    // run although it has one.
    ui.builder(true, [](ZQS::OM::Object* o) { static_cast<CstdDataObject*>(o)->SetUserExitPending(true); });
    EXPECT_EQ(UI_CAM_run_component_dialog(data), -2);
    EXPECT_EQ(op->user_exit_runs, row.runs);
    EXPECT_FALSE(data->IsUserExitPending()) << "the request is cleared either way";
    OM_delete_object(data);
    OM_delete_object(op);
  }
}

TEST_F(CamUtil, RunnerUsesOwnClassUndoVariantAndUnloadsOnCancel) {
  PARAM* op = PARAM_create(CAM_CLASS_MILL_OPER);
  op->set_builder_dialog_class("MillDialog");
  op->builder_data_loaded = true;
  CstdDataObject* data = CstdDataObjectFactory::Create(op);
  // The data object's own class name takes precedence over "MillDialog" from the operation.
  data->SetUiClassName("Custom");
  data->SetUndoEnabled(true);
  ui.builder(false);
  EXPECT_EQ(UI_CAM_run_component_dialog(data), -3);
  EXPECT_EQ(ui.builders().at(0).class_name, "Custom");
  EXPECT_TRUE(ui.builders().at(0).with_undo);
  EXPECT_FALSE(op->builder_data_loaded);
  // Loaded again, so that the OK pass starts like the cancelled one: cancel unloads the builder
  // data and OK keeps it.
  op->builder_data_loaded = true;
  ui.builder(true);
  EXPECT_EQ(UI_CAM_run_component_dialog(data), -2);
  EXPECT_TRUE(op->builder_data_loaded);
  OM_delete_object(data);
  OM_delete_object(op);
}

TEST_F(CamUtil, McsDisplayRemovedOnlyWhenToggleIsOff) {
  MCS_show_display();
  MB_set_toggle_state(MB_BUTTON_MCS_VISIBILITY, true);
  UI_CAM_remove_mcs_display();
  EXPECT_TRUE(MCS_ask_display_shown());
  MB_set_toggle_state(MB_BUTTON_MCS_VISIBILITY, false);
  UI_CAM_remove_mcs_display();
  EXPECT_FALSE(MCS_ask_display_shown());
  // One removal for two calls: the first, made with the toggle on, did nothing.
  EXPECT_EQ(MCS_ask_remove_count(), 1);
}

// Underscores become spaces and each word keeps one capital, but some words stay in capitals. MCS
// does so as the first word and turns into "Mcs" as the last. A hyphen stays and starts a new
// word, and a letter after a digit keeps its case, as in "3D" and "X2ab".
TEST(ConvertName, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"PLANAR_MILL", "Planar Mill"}, {"FBM_GEOM", "FBM Geom"},       {"", ""},
      {"MCS_MILL_MCS", "MCS Mill Mcs"}, {"CAVITY_3D", "Cavity 3D"},   {"x2ab", "X2ab"},
      {"hole-top", "Hole-Top"},        {"WEDM_NC_PROGRAM", "WEDM NC Program"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UI_CAM_convert_name(in), out) << in;
}

}  // namespace
