// The Tool Change item of operation dialogs: its rows per machining mode,
// loading (a turning tool taking over its first tracking point) and storing
// (toggles switched off, attributes not defined, inherited values), and the
// real-with-status write.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "oper_dialog_fixture.hpp"
#include "operation/ui_oper_tool_change.hpp"

namespace oper_tool_change_test {
namespace {

using oper_testing::OperDialogTest;
using Labels = std::vector<std::string>;

constexpr int kToolNumber = 1038, kToolNumberStatus = 1159;
constexpr int kCutcomRegister = 1041, kCutcomRegisterStatus = 1108;
constexpr int kAngle = 2764, kAngleStatus = 2765;

class ToolChangeTest : public OperDialogTest {
 protected:
  host::testing::SampleTurning turning = host::testing::add_sample_turning(sample.setup(), o);
  UI_OPER_tool_change_data_t data{};

  // The labelled entries the build appends, and the index after them.
  Labels built_labels(PARAM* operation, int* next = nullptr) {
    std::vector<MT_item_s> items(40);
    const int end = UI_OPER_build_tool_change_dialog(operation, items.data(), &data, 3);
    if (next) *next = end;
    Labels labels;
    for (int k = 3; k < end; ++k)
      if (!items[k].label.empty()) labels.push_back(items[k].label);
    return labels;
  }
};

TEST_F(ToolChangeTest, RowsFollowTheMachiningMode) {
  struct Case {
    const char* name;
    int mode;  // 0: the method group's own
    Labels labels;
    int entries;
  };
  const Case cases[] = {
      {"milling", 0,
       {"Tool change", "Tool Number", "Tool Z Offset", "Adjust Register", "Cutcom Register", "Manual Tool Change",
        "Holder", "Text Status", "Text"},
       1 + 5 * 2 + 1 + 2},
      {"turning", 2,
       {"Tool change", "Tool Number", "Tool X Offset", "Tool Y Offset", "Adjust Register", "Angle", "Radius",
        "Head Designation", "Manual Tool Change", "Text Status", "Text"},
       1 + 6 * 2 + 1 + 1 + 2},
      {"mode 5", 5, {"Tool change", "Tool Number", "Head Designation", "Manual Tool Change", "Text Status", "Text"},
       1 + 2 + 1 + 1 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o.mill_rough->machining_mode = c.mode ? c.mode : o.mill_rough->machining_mode;
    int next = 0;
    EXPECT_EQ(built_labels(c.mode == 2 ? turning.rough_turn_od : o.cavity_mill, &next), c.labels);
    EXPECT_EQ(next, 3 + c.entries);
  }
}

TEST_F(ToolChangeTest, ToggleSwitchedOffIsWrittenTwoThenZero) {
  struct Case {
    int stored_toggle;  // -1: none of its own
    bool has_value;
    int flag;
    std::vector<int> writes;
  };
  const Case cases[] = {
      {1, true, 0, {2, 0}},   // was on: the core sees the switch
      {-1, false, 0, {}},     // neither toggle nor value: shown off, left off, nothing written
      {-1, true, 0, {2, 0}},  // no own toggle, but the value is there
      {0, true, 3, {3}},      // on: the flag itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored_toggle << " flag " << c.flag);
    PARAM* operation = o.cavity_mill;
    operation->remove_own(kToolNumberStatus);
    if (c.stored_toggle >= 0) operation->set_int(kToolNumberStatus, c.stored_toggle);
    operation->remove_own(kToolNumber);
    if (c.has_value) operation->set_int(kToolNumber, 7);
    const std::size_t before = PARAM_ask_int_writes(operation, kToolNumberStatus).size();
    UI_OPER_get_data_to_dialog(operation, &data);
    EXPECT_EQ(data.tool_number, c.has_value ? 7 : 0);
    EXPECT_EQ(data.tool_number_specified, c.has_value || c.stored_toggle > 0 ? 1 : 0);
    data.tool_number_specified = c.flag;
    EXPECT_EQ(UI_OPER_update_data_from_dialog(operation, &data), 1);
    const std::vector<int> all = PARAM_ask_int_writes(operation, kToolNumberStatus);
    EXPECT_EQ(std::vector<int>(all.begin() + static_cast<long>(before), all.end()), c.writes);
    EXPECT_EQ(operation->ask_int(kToolNumberStatus), c.writes.empty() ? 0 : c.writes.back());
  }
}

TEST_F(ToolChangeTest, AttributeNotDefinedIsNeverWritten) {
  PARAM_class_set_undefined(CAM_CLASS_MILL_OPER, kCutcomRegister);
  PARAM_class_set_undefined(CAM_CLASS_MILL_OPER, kCutcomRegisterStatus);
  UI_OPER_get_data_to_dialog(o.cavity_mill, &data);
  EXPECT_EQ(data.cutcom_register_specified, 0);
  data.cutcom_register_specified = 1;
  data.cutcom_register = 12;
  ASSERT_EQ(UI_OPER_update_data_from_dialog(o.cavity_mill, &data), 1);
  EXPECT_EQ(o.cavity_mill->ask_state(kCutcomRegister), ZQS::PARAM_STATE_NOT_DEFINED);
  EXPECT_TRUE(PARAM_ask_int_writes(o.cavity_mill, kCutcomRegister).empty());
  EXPECT_TRUE(PARAM_ask_int_writes(o.cavity_mill, kCutcomRegisterStatus).empty());
}

TEST_F(ToolChangeTest, UnchangedInheritedRealStaysInherited) {
  PARAM* operation = turning.rough_turn_od;
  turning.lathe_rough->set_real(kAngle, 30.0);
  struct Case {
    double typed;
    bool own_after;
  };
  for (const Case& c : {Case{30.0, false}, Case{30.0 + 1e-12, false}, Case{45.0, true}}) {
    SCOPED_TRACE(c.typed);
    operation->remove_own(kAngle);
    UI_OPER_get_data_to_dialog(operation, &data);
    EXPECT_DOUBLE_EQ(data.angle, 30.0);
    EXPECT_EQ(data.angle_specified, 1);
    data.angle = c.typed;
    PARAM_clear_writes();
    UI_OPER_update_data_from_dialog(operation, &data);
    EXPECT_EQ(operation->has_own(kAngle), c.own_after);
    EXPECT_DOUBLE_EQ(operation->ask_real(kAngle), c.own_after ? c.typed : 30.0);
    // An unchanged row writes neither the value nor its status; a changed
    // one writes both (the status from the flag shown).
    EXPECT_EQ(PARAM_ask_int_writes(operation, kAngleStatus), c.own_after ? std::vector<int>{1} : std::vector<int>{});
    UI_OPER_get_data_to_dialog(operation, &data);
    EXPECT_EQ(data.angle_specified, 1) << "shown as before";
  }
}

// An unchanged OK writes nothing at all (the write log stays empty), so an
// operation that shows its tool's number keeps showing it and an inherited
// toggle stays inherited; a changed value is written with its pair's rule.
TEST_F(ToolChangeTest, OnlyWhatTheDialogChangedIsWritten) {
  struct Case {
    const char* what;
    int typed_number;  // -1: left as shown
    std::vector<int> number_writes;
    std::vector<int> toggle_writes;
  };
  const Case cases[] = {
      {"unchanged", -1, {}, {}},
      {"a new tool number", 5, {5}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM* operation = o.cavity_mill;
    operation->remove_own(kToolNumber);
    operation->remove_own(kToolNumberStatus);
    o.mill_rough->set_int(kToolNumberStatus, 1);  // the method says the operations specify their number
    ASSERT_EQ(operation->ask_state(kToolNumberStatus), ZQS::PARAM_STATE_INHERITED);
    UI_OPER_get_data_to_dialog(operation, &data);
    EXPECT_EQ(data.tool_number_specified, 1);
    if (c.typed_number >= 0) data.tool_number = c.typed_number;
    PARAM_clear_writes();
    EXPECT_EQ(UI_OPER_update_data_from_dialog(operation, &data), 1);
    EXPECT_EQ(PARAM_ask_int_writes(operation, kToolNumber), c.number_writes);
    EXPECT_EQ(PARAM_ask_int_writes(operation, kToolNumberStatus), c.toggle_writes);
    if (c.number_writes.empty()) {
      EXPECT_TRUE(PARAM_ask_writes().empty());
    }
    EXPECT_EQ(operation->ask_state(kToolNumberStatus), ZQS::PARAM_STATE_INHERITED) << "the equal toggle is dropped";
    EXPECT_EQ(operation->has_own(kToolNumber), !c.number_writes.empty());
  }
}

struct RealWithStatusCase {
  const char* what;
  bool own_value;      // the operation holds 10 of its own
  bool parent_value;   // its group holds 10
  int own_status;      // -1: none of its own
  double value;
  int status;
  bool value_written;
  std::vector<int> status_writes;
};

// The status goes through 2 only when a set status is switched off; the
// value is written over an own value always, over an inherited one only
// beyond 1e-10, and over the default where the operation defines it.
TEST_F(ToolChangeTest, RealWithStatusWritesByTheOperationsStates) {
  PARAM* operation = turning.rough_turn_od;
  const RealWithStatusCase cases[] = {
      {"own value, equal", true, false, 1, 10.0 + 5e-11, 1, true, {1}},
      {"inherited, within 1e-10", false, true, -1, 10.0 + 5e-11, 1, false, {1}},
      {"inherited, beyond 1e-10", false, true, -1, 10.0 + 1e-9, 1, true, {1}},
      {"inherited value, status off", false, true, -1, 10.0, 0, false, {2, 0}},
      {"own status set, switched off", true, false, 1, 12.0, 0, true, {2, 0}},
      {"no value anywhere", false, false, -1, 5.0, 0, true, {0}},
  };
  for (const RealWithStatusCase& c : cases) {
    SCOPED_TRACE(c.what);
    operation->remove_own(kAngle);
    operation->remove_own(kAngleStatus);
    turning.lathe_rough->remove_own(kAngle);
    if (c.own_value) operation->set_real(kAngle, 10.0);
    if (c.parent_value) turning.lathe_rough->set_real(kAngle, 10.0);
    if (c.own_status >= 0) operation->set_int(kAngleStatus, c.own_status);
    PARAM_clear_writes();
    UI_OPER_set_real_with_status(operation, kAngle, kAngleStatus, c.value, c.status);
    int value_writes = 0;
    for (const PARAM_write_s& w : PARAM_ask_writes())
      if (w.object == operation->GetTag() && w.index == kAngle) ++value_writes;
    EXPECT_EQ(value_writes, c.value_written ? 1 : 0);
    EXPECT_EQ(PARAM_ask_int_writes(operation, kAngleStatus), c.status_writes);
    EXPECT_DOUBLE_EQ(operation->ask_real(kAngle), c.value_written ? c.value : (c.parent_value ? 10.0 : 0.0));
  }
  turning.lathe_rough->remove_own(kAngle);
}

TEST_F(ToolChangeTest, RealWithStatusNeverWritesWhatTheOperationDoesNotDefine) {
  PARAM* operation = turning.rough_turn_od;
  PARAM_class_set_undefined(operation->class_id(), kAngleStatus);
  PARAM_class_set_undefined(operation->class_id(), kAngle);
  for (int status : {0, 1}) {
    PARAM_clear_writes();
    UI_OPER_set_real_with_status(operation, kAngle, kAngleStatus, 3.0, status);
    EXPECT_TRUE(PARAM_ask_writes().empty()) << status;
  }
}

TEST_F(ToolChangeTest, TurningLoadCopiesTheFirstTrackingPointIntoTheTool) {
  auto first = std::make_unique<PARAM>("TP1", CAM_CLASS_PARAM);
  auto second = std::make_unique<PARAM>("TP2", CAM_CLASS_PARAM);
  first->set_int(1040, 5);
  first->set_length(1035, 1.5);
  first->set_length(1036, -2.0);
  second->set_int(1040, 9);
  PARAM* tool = turning.od_tool;
  tool->set_tag_list(1060, {first->GetTag(), second->GetTag()});
  UI_OPER_get_data_to_dialog(turning.rough_turn_od, &data);
  EXPECT_EQ(tool->ask_int(1040), 5);
  EXPECT_DOUBLE_EQ(tool->ask_length(1035), 1.5);
  EXPECT_DOUBLE_EQ(tool->ask_length(1036), -2.0);

  // A milling operation's tool is left as it is.
  o.mill_d12->set_tag_list(1060, {second->GetTag()});
  UI_OPER_get_data_to_dialog(o.cavity_mill, &data);
  EXPECT_EQ(o.mill_d12->ask_int(1040), 0);
}

TEST_F(ToolChangeTest, DialogRowGreysTheValueUntilItsToggleIsOn) {
  o.cavity_mill->set_int(kToolNumber, 4);
  open(o.cavity_mill, ids({2025}));
  ui.set("Tool Number", "1").set("Text Status", "1").set("Text", "LOAD T4").ok();
  ASSERT_EQ(edit(), MT_ANSWER_OK);
  const host::DialogRecord& record = ui.dialogs().back();
  ASSERT_TRUE(record.shown("Tool Number"));
  ASSERT_TRUE(record.shown("Text"));
  EXPECT_FALSE(record.shown("Text")->sensitive);
  const int value_index = record.shown("Tool Number")->index + 1;
  bool value_seen = false;
  for (const auto& e : record.at_close)
    if (e.index == value_index) {
      value_seen = true;
      EXPECT_TRUE(e.sensitive);
    }
  EXPECT_TRUE(value_seen);
  // The toggle showed on already (the operation holds a number of its own):
  // the unchanged row is not written; the text row is.
  EXPECT_TRUE(PARAM_ask_int_writes(o.cavity_mill, kToolNumberStatus).empty());
  EXPECT_EQ(o.cavity_mill->ask_int(kToolNumber), 4);
  EXPECT_EQ(o.cavity_mill->ask_string(1158), "LOAD T4");
}

}  // namespace
}  // namespace oper_tool_change_test
