// The Edit command on a turning operation whose dialog shows the Tool Change
// row: loading the row copies the tool's first tracking point into the tool,
// and the edit's Cancel puts the tool back as it was; OK keeps the copy.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/undo.hpp"
#include "navigator/ui_setup_edit.hpp"
#include "navigator/navigator_fixture.hpp"
#include "oper_dialog_fixture.hpp"

namespace edit_tool_change_test {
namespace {

constexpr int kToolChangeItem = 2025;
constexpr int kAdjustRegister = 1040, kXOffset = 1035, kYOffset = 1036, kTrackingPoints = 1060;

UI_PARAM_s* create_tool_change_dialog(CMEM_pool_s* pool, PARAM* operation) {
  auto* dialog = UI_CSTD_new_instance<UI_OPER_s>(pool, oper_testing::probe_class(), __FILE__, __LINE__);
  dialog->param.param = operation;
  dialog->operation = operation;
  return &dialog->param;
}

class EditToolChangeTest : public navigator_testing::NavigatorTest {
 protected:
  EditToolChangeTest() {
    oper_testing::probe_state() = &state;
    state.list.resize(1);
    UI_CSTD_set_item_id(&state.list[0], kToolChangeItem, "");
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    std::memcpy(saved_, table, sizeof(saved_));
    std::memset(table, 0, sizeof(saved_));
    table[0] = UI_CAM_ui_objects_s{CAM_CLASS_OLDOPR, "turning", create_tool_change_dialog};
    table[1].class_id = UI_CAM_kEndRow;
    ont->client_data = &sample.record();
    // The tool holds register 3 and offsets 0.25, 0.5 of its own; its first
    // tracking point says register 5 and offsets 1.5, -2.
    point->set_int(kAdjustRegister, 5);
    point->set_length(kXOffset, 1.5);
    point->set_length(kYOffset, -2.0);
    tool()->set_int(kAdjustRegister, 3);
    tool()->set_length(kXOffset, 0.25);
    tool()->set_length(kYOffset, 0.5);
    tool()->set_tag_list(kTrackingPoints, {point->GetTag()});
  }
  ~EditToolChangeTest() override {
    std::memcpy(UI_ZID_arssion_ask_index_att(), saved_, sizeof(saved_));
    oper_testing::probe_state() = nullptr;
  }
  PARAM* tool() { return turning.od_tool; }
  int edit() { return UI_SETUP_oper_edit(ont, navigator_testing::ring_of({turning.rough_turn_od}).get()); }

  host::testing::SampleTurning turning = host::testing::add_sample_turning(sample.setup(), objects());
  std::unique_ptr<PARAM> point = std::make_unique<PARAM>("TP1", CAM_CLASS_PARAM);
  oper_testing::ProbeState state;

 private:
  UI_CAM_ui_objects_s saved_[UI_CAM_kCreatorRows];
};

TEST_F(EditToolChangeTest, CancelPutsTheToolBackAsItWasBeforeTheDialog) {
  ui.cancel();
  EXPECT_EQ(edit(), 1);
  // The dialog ran with the row that copies the tracking point.
  ASSERT_FALSE(ui.dialogs().empty());
  EXPECT_NE(ui.dialogs().back().shown("Adjust Register"), nullptr);
  EXPECT_EQ(tool()->ask_int(kAdjustRegister), 3);
  EXPECT_DOUBLE_EQ(tool()->ask_length(kXOffset), 0.25);
  EXPECT_DOUBLE_EQ(tool()->ask_length(kYOffset), 0.5);
}

TEST_F(EditToolChangeTest, OkKeepsTheTrackingPointInTheTool) {
  ui.ok();
  EXPECT_EQ(edit(), 1);
  EXPECT_EQ(tool()->ask_int(kAdjustRegister), 5);
  EXPECT_DOUBLE_EQ(tool()->ask_length(kXOffset), 1.5);
  EXPECT_DOUBLE_EQ(tool()->ask_length(kYOffset), -2.0);
}

}  // namespace
}  // namespace edit_tool_change_test
