// The simple value items of parameter dialogs through the scripted driver:
// each row's entry, attribute, check and message, pictures, activate answer
// and sensitivity, and the protocol they follow (creation codes, zero-filled
// data, store-if-changed, refusals on OK and Apply).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/ui_cam_status_internal.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/env.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/units.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_dist_pct.hpp"
#include "param_items/ui_param_item_ops.hpp"
#include "param_items/ui_param_value_items.hpp"
#include "tiff_writer.hpp"

namespace {

using ZQS::PARAM;

constexpr const char* kTitle = "Values";

using param_item_test::inputs;
using param_item_test::running_handle;

int run_items(PARAM* object, const param_item_test::ItemList& items) {
  return param_item_test::run_items(object, items, nullptr, kTitle);
}

class ValueItemTest : public host::testing::HostTest {
 protected:
  int run(PARAM& object, const std::vector<std::pair<int, const char*>>& items) { return run_items(&object, items); }
  const host::DialogRecord& last() { return ui.dialogs().back(); }

  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV, &group};
};

// ---- the 27 rows as one table ---------------------------------------------------------

struct Row {
  int id;
  const char* list_label;
  int kind;           // the toolkit kind the entry shows (status reals and integers as plain fields here)
  const char* text;   // the entry's label
  int attribute;
  ZQS::PARAM_att_type_t type;
  const char* good;   // a value typed (an option's label, "on" for a toggle)
  double stored;      // what the attribute then holds
  const char* bad;    // a refused value, null when the row checks nothing
  const char* message;
  int activate;       // the activate's answer
};

constexpr int kReal = MT_KIND_REAL, kInt = MT_KIND_INTEGER, kToggle = MT_KIND_TOGGLE, kOption = MT_KIND_OPTION_MENU;
constexpr auto kLength = ZQS::PARAM_ATT_LENGTH, kRealType = ZQS::PARAM_ATT_REAL, kIntType = ZQS::PARAM_ATT_INT;

const Row kRows[] = {
    {4004, "Intol", kReal, "Intol", 1313, kLength, "0.12", 0.12, nullptr, nullptr, -2},
    {4005, "Outtol", kReal, "Outol", 1314, kLength, "0.14", 0.14, nullptr, nullptr, -2},
    {4006, "Part Stock", kReal, "Part Stock", 265, kLength, "1.5", 1.5, nullptr, nullptr, -2},
    {4173, "Wall Stock", kReal, "Wall Stock", 3018, kLength, "0.7", 0.7, nullptr, nullptr, -2},
    {4170, "##11Clearance Distance", kReal, "##10Clearance Distance", 5202, kLength, "3", 3.0, nullptr, nullptr, 1},
    {4147, "Blank Overhang Percent", kReal, "Blank Overhang Percent", 267, kRealType, "40", 40.0, "-1",
     "Blank Overhang Percentage must be greater than or equal to zero.", -2},
    {4182, "Cut Area Extension Dist", kReal, "Cut Area Extension", 395, kLength, "2", 2.0, "-0.5",
     "Cut area extension distance must be zero or positive", -2},
    {4169, "Retract Distance", kReal, "Retract Distance", 5204, kLength, "4", 4.0, "-1",
     "Retract distance must be greater than or equal to zero.", 1},
    {4161, "Retract Distance On Tool Change", kReal, "Added Retract on Tool Axis Change", 5213, kLength, "6", 6.0,
     nullptr, nullptr, 1},
    {4193, "Retract Angle", kReal, "Retract Angle", 428, kRealType, "45", 45.0, "91",
     "Retract Angle must be between 0 and 90 degrees.", -2},
    {4155, "Vertical Distance", kReal, "Vertical Clearance", 259, kLength, "8", 8.0, nullptr, nullptr, 1},
    {4176, "Text Depth", kReal, "Text Depth", 3031, kLength, "0.25", 0.25, "-2",
     "Text Depth must be greater than or equal to zero.", -2},
    {4080, "Merge Distance", kReal, "Merge Distance", 370, kLength, "1", 1.0, "-3", "Merge Distance must be positive",
     -2},
    {4171, "Minimum IPW Thickness", kReal, "Min Material Thickness", 355, kLength, "0.3", 0.3, "-0.3",
     "Minimum Material Thickness must be greater than or equal to zero.", -2},
    {4111, "Minimum Cut Length", kReal, "Minimum Cut Length", 344, kLength, "5", 5.0, "-5",
     "Minimum Cut Length must be positive", -2},
    {4077, "Fixture Offset", kInt, "Fixture Offset", 62, kIntType, "3", 3.0, nullptr, nullptr, -2},
    {4185, "Cut Walls Only", kToggle, "Cut Walls Only", 383, kIntType, "on", 1.0, nullptr, nullptr, -2},
    {4117, "Remove Edge Traces", kToggle, "Remove Edge Traces", 400, kIntType, "on", 1.0, nullptr, nullptr, -2},
    {4082, "Save 2D In Process Workpiece", kToggle, "Save 2D In Process Workpiece", 340, kIntType, "on", 1.0, nullptr,
     nullptr, -2},
    {4175, "Stepover Optimize", kToggle, "Stepover Optimize", 356, kIntType, "on", 1.0, nullptr, nullptr, -2},
    {4148, "Tool Run-Off", kToggle, "Tool Run-Off", 349, kIntType, "on", 1.0, nullptr, nullptr, -2},
    {4124, "Gouge Checking", kToggle, "Gouge Checking", 1825, kIntType, "on", 1.0, nullptr, nullptr, -2},
    {4154, "Trochoidal Output Motion", kToggle, "Trochoidal Output Motion", 393, kIntType, "on", 1.0, nullptr, nullptr,
     -2},
    {4081, "Single Profile Type", kOption, "", 341, kIntType, "Engraving Profile", 3.0, nullptr, nullptr, -2},
    {4156, "Level to Level Method", kOption, "Level to Level", 350, kIntType, "Stagger Ramp on Part", 3.0, nullptr,
     nullptr, -2},
    {4227, "Simplify Shapes", kOption, "Simplify Shapes", 5766, kIntType, "Minimum Box", 2.0, nullptr, nullptr, -2},
    {4179, "Special Output", kOption, "Special Output", 67, kIntType, "CSYS Rotation", 3.0, nullptr, nullptr, 0},
};

double stored_value(const PARAM& object, const Row& row) {
  return row.type == kIntType ? object.ask_int(row.attribute) : object.ask_real(row.attribute);
}

// The selector of a row's entry: its text without a "##NN" prefix, or its
// index for the menu without text.
std::string selector(const Row& row) {
  std::string text = row.text;
  if (text.empty()) return "@0";
  if (text.rfind("##", 0) == 0) text.erase(0, text.find_first_not_of("0123456789", 2));
  return text;
}

TEST_F(ValueItemTest, EveryRowShowsItsEntryWritesItsAttributeAndRefusesWithItsMessage) {
  EXPECT_EQ(std::size(kRows), 27u);
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
    ASSERT_EQ(object.ask_att_type(row.attribute), row.type) << "the catalogue holds the attribute with its kind";
    char label[UI_CSTD_kLabelSize + 1] = {};
    ASSERT_TRUE(UI_PARAM_ask_label(row.id, label));
    EXPECT_STREQ(label, row.list_label) << "the class's label of the id is the item-list label";
    // A good value reaches the attribute on OK.
    ui.set(selector(row), row.good).ok();
    ASSERT_EQ(run(object, {{row.id, row.list_label}}), MT_ANSWER_OK);
    ASSERT_EQ(inputs(last().at_show).size(), 1u);
    EXPECT_EQ(last().at_show[0].kind, row.kind);
    EXPECT_EQ(last().at_show[0].label, row.text[0] ? selector(row) : "") << "the entry's own text, not the list's";
    if (row.kind == kOption) {
      const auto& options = last().at_show[0].choices;
      EXPECT_GE(options.size(), 3u);
    }
    EXPECT_DOUBLE_EQ(stored_value(object, row), row.stored);
    // A bad value is refused with the row's message and changes nothing.
    if (row.bad) {
      const std::size_t before = ui.messages().size();
      ui.set(selector(row), row.bad).ok();
      ASSERT_EQ(run(object, {{row.id, row.list_label}}), MT_ANSWER_OK);
      ASSERT_EQ(ui.messages().size(), before + 1);
      EXPECT_EQ(ui.messages().back().kind, host::MessageKind::Error);
      EXPECT_EQ(ui.messages().back().title, "Input Error");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{row.message});
      EXPECT_DOUBLE_EQ(stored_value(object, row), row.stored);
    }
    // The activate answer, through the class's dispatch and the item's own function.
    CAM_item_id_s entry{};
    UI_CSTD_set_item_id(&entry, row.id, row.list_label);
    UI_CSTD_custom_item_s item{&entry, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
    const DescriptorWord* table = UI_PARAM_ask_descriptor()->entries;
    EXPECT_EQ(descriptor_entry<86>(table)(nullptr, &item, 5), row.activate);
    const UI_PARAM_item_ops_s* ops = UI_PARAM_find_param_item(row.id);
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(ops->activate(nullptr, &item, 5), row.activate);
  }
}

// Creation-field codes and zero-filled data, as create leaves them.
TEST_F(ValueItemTest, CreateGivesZeroFilledDataAndTheCreationCodes) {
  CMEM_pool_s* pool = CMEM_private_create_pool("create test", 1024);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  dialog->param = &oper;
  const DescriptorWord* table = UI_PARAM_ask_descriptor()->entries;
  for (const Row& row : kRows) {
    CAM_item_id_s entry{};
    UI_CSTD_set_item_id(&entry, row.id, row.list_label);
    UI_CSTD_custom_item_s item{&entry, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
    auto* data = static_cast<UI_PARAM_value_item_s*>(descriptor_entry<82>(table)(&dialog->head, &item));
    ASSERT_NE(data, nullptr) << row.id;
    const bool coded = row.id == 4004 || row.id == 4005 || row.id == 4006 || row.id == 4077 || row.id == 4173;
    EXPECT_EQ(item.created, coded ? 1 : 0) << row.id;
    EXPECT_EQ(data->value.real, 0.0) << row.id;
    EXPECT_EQ(data->value.integer, 0) << row.id;
    EXPECT_EQ(data->absent, 0) << row.id;
    EXPECT_EQ(data->substituted, 0) << row.id;
  }
  // Feed takes one int and the code 1.
  CAM_item_id_s feed{};
  UI_CSTD_set_item_id(&feed, 4000, "Feed");
  UI_CSTD_custom_item_s item{&feed, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
  auto* feed_data = static_cast<int*>(descriptor_entry<82>(table)(&dialog->head, &item));
  ASSERT_NE(feed_data, nullptr);
  EXPECT_EQ(*feed_data, 0);
  EXPECT_EQ(item.created, 1);
  UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
}

// ---- edge cases of the checks -----------------------------------------------------------

TEST_F(ValueItemTest, BoundsAllowTheToleranceWhereTheRowSaysSo) {
  const double tol = EQ_ask_length_tolerance();
  auto text = [](double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return std::string(buffer);
  };
  struct Case {
    int id;
    const char* label;
    int attribute;
    std::string typed;
    bool accepted;
  };
  const Case cases[] = {
      {4147, "Blank Overhang Percent", 267, text(100.0 + tol / 2), true},
      {4147, "Blank Overhang Percent", 267, text(-tol / 2), true},
      {4147, "Blank Overhang Percent", 267, "100.1", false},
      {4182, "Cut Area Extension", 395, "-1e-12", false},
      {4182, "Cut Area Extension", 395, "0", true},
      {4193, "Retract Angle", 428, "90", true},
      {4193, "Retract Angle", 428, "90.0000001", false},
      {4193, "Retract Angle", 428, "-0.0", true},
      {4169, "Retract Distance", 5204, text(-tol / 2), true},
      {4169, "Retract Distance", 5204, text(-2 * tol), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
    object.set_real(c.attribute, 7.0);
    const std::size_t before = ui.messages().size();
    ui.set(c.label, c.typed).ok();
    run(object, {{c.id, c.label}});
    EXPECT_EQ(ui.messages().size(), before + (c.accepted ? 0u : 1u));
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(object.ask_real(c.attribute), std::stod(c.typed));
    } else {
      EXPECT_DOUBLE_EQ(object.ask_real(c.attribute), 7.0) << "a refused value changes nothing";
    }
  }
}

// Store if changed, the one rule for "unchanged": a typed value within the
// length tolerance of the stored one is not written (an inherited value stays
// inherited), a larger change is written. The tolerance follows the part's
// units and is small enough that a user's change of Intol from 0.03 to 0.01
// is a change, in a metric part and in an inch part alike.
TEST_F(ValueItemTest, StoreIfChangedWritesOnlyChangesBeyondTheTolerance) {
  auto text = [](double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return std::string(buffer);
  };
  struct Case {
    int units;
    double tolerance;  // the system's length tolerance in that part
    double inherited;
    double typed_offset;  // added to the inherited value; 0: OK without typing
    bool written;
  };
  const Case cases[] = {
      {PART_UNITS_MM, host::geom::kMetricLengthTolerance, 0.03, 0.0, false},
      {PART_UNITS_MM, host::geom::kMetricLengthTolerance, 0.03, host::geom::kMetricLengthTolerance / 2, false},
      {PART_UNITS_MM, host::geom::kMetricLengthTolerance, 0.03, host::geom::kMetricLengthTolerance * 2, true},
      {PART_UNITS_MM, host::geom::kMetricLengthTolerance, 0.03, -0.02, true},  // 0.03 to 0.01
      {PART_UNITS_INCH, host::geom::kInchLengthTolerance, 0.001, 0.0, false},
      {PART_UNITS_INCH, host::geom::kInchLengthTolerance, 0.001, host::geom::kInchLengthTolerance / 2, false},
      {PART_UNITS_INCH, host::geom::kInchLengthTolerance, 0.001, host::geom::kInchLengthTolerance * 2, true},
      {PART_UNITS_INCH, host::geom::kInchLengthTolerance, 0.03, -0.02, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.units == PART_UNITS_INCH ? "inch " : "metric ") << c.typed_offset);
    host::set_part_units(c.units);
    EXPECT_DOUBLE_EQ(EQ_ask_length_tolerance(), c.tolerance);
    oper.remove_own(1313);
    group.set_real(1313, c.inherited);
    const double typed = c.inherited + c.typed_offset;
    if (c.typed_offset != 0.0) ui.set("Intol", text(typed));
    ui.ok();
    run(oper, {{4004, "Intol"}});
    EXPECT_EQ(oper.has_own(1313), c.written);
    EXPECT_EQ(oper.ask_state(1313), c.written ? ZQS::PARAM_STATE_OWN : ZQS::PARAM_STATE_INHERITED);
    EXPECT_DOUBLE_EQ(oper.ask_real(1313), c.written ? typed : c.inherited);
    EXPECT_DOUBLE_EQ(group.ask_real(1313), c.inherited) << "the group keeps its value";
  }
}

// With the status components registered, the fields are status items bound
// to their attributes: they show where the value comes from, and an
// unchanged OK keeps it inherited.
TEST_F(ValueItemTest, StatusItemsShowTheStateAndAnUnchangedOkKeepsInheritance) {
  struct Session {
    Session() { UI_CAM_STATUS_register_ui_component(); }
    ~Session() { UI_CAM_STATUS_end_session(); }
  } session;
  group.set_real(1313, 0.01);
  oper.set_int(62, 4);
  ui.ok();
  run(oper, {{4004, "Intol"}, {4077, "Fixture Offset"}});
  const host::EntrySnapshot* intol = last().shown("Intol");
  const host::EntrySnapshot* offset = last().shown("Fixture Offset");
  ASSERT_NE(intol, nullptr);
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(intol->value, "0.01");
  EXPECT_EQ(intol->tooltip, "Is inherited from: MILL_METHOD");
  EXPECT_EQ(offset->value, "4");
  EXPECT_EQ(offset->tooltip, "Can be inherited");
  EXPECT_FALSE(oper.has_own(1313));
  EXPECT_EQ(oper.ask_int(62), 4);
}

// An attribute the object's class does not define (state 2) shows 0 and is
// never written, whatever is typed.
TEST_F(ValueItemTest, AttributeTheClassDoesNotDefineShowsZeroAndIsNeverWritten) {
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 1314);
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 383);
  group.set_real(1314, 0.5);
  ui.set("Outol", "0.25").set("Cut Walls Only", "on").ok();
  run(oper, {{4005, "Outtol"}, {4185, "Cut Walls Only"}});
  EXPECT_EQ(last().at_show[0].value, "0");
  EXPECT_EQ(last().at_show[1].value, "off");
  EXPECT_FALSE(oper.has_own(1314));
  EXPECT_FALSE(oper.has_own(383));
  EXPECT_EQ(oper.ask_state(1314), ZQS::PARAM_STATE_NOT_DEFINED);
}

// Option values that are none of the options: a defined choice is shown;
// Level to Level writes it, the others keep the stored value unless the user
// chose another option.
TEST_F(ValueItemTest, StoredOptionOutsideTheOptionsShowsADefinedChoice) {
  struct Case {
    int id;
    const char* label;
    int attribute;
    int stored;
    const char* shown;
    int written;
  };
  const Case cases[] = {
      {4156, "Level to Level", 350, 7, "Use Transfer Method", 0},
      {4156, "Level to Level", 350, 0, "Use Transfer Method", 0},
      {4156, "Level to Level", 350, 2, "Ramp on Part", 2},
      {4081, "Single Profile Type", 341, 7, "Single Profile By Region", 7},
      {4081, "Single Profile Type", 341, -1, "Single Profile By Region", -1},
      {4227, "Simplify Shapes", 5766, 9, "None", 9},
      {4179, "Special Output", 67, 12, "None", 12},
      {4179, "Special Output", 67, 2, "Fixture Offset", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.stored));
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
    object.set_int(c.attribute, c.stored);
    ui.ok();
    run(object, {{c.id, c.label}});
    EXPECT_EQ(last().at_show[0].value, c.shown);
    EXPECT_EQ(object.ask_int(c.attribute), c.written);
  }
  // A choice the user makes is written.
  PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
  object.set_int(341, 7);
  ui.set("@0", "2D Single Profile").ok();
  run(object, {{4081, "Single Profile Type"}});
  EXPECT_EQ(object.ask_int(341), 1);
}

// Special Output reads 67 only when the object has it; an unchanged OK
// leaves the default 0 alone (nothing is written), a choice is written.
TEST_F(ValueItemTest, SpecialOutputWithoutTheAttributeShowsNoneAndWritesOnlyAChoice) {
  ui.ok();
  run(oper, {{4179, "Special Output"}});
  EXPECT_EQ(last().at_show[0].value, "None");
  EXPECT_EQ(oper.ask_int(67), 0);
  EXPECT_TRUE(PARAM_ask_int_writes(&oper, 67).empty());
  ui.set("Special Output", "Fixture Offset").ok();
  run(oper, {{4179, "Special Output"}});
  EXPECT_EQ(PARAM_ask_int_writes(&oper, 67), std::vector<int>{2});
}

// Tool Run-Off reads non-zero as on and writes 0 or 1; other toggles keep
// the stored number while the user does not touch them.
TEST_F(ValueItemTest, TogglesReadAndWriteTheirNumbers) {
  oper.set_int(349, 5);
  oper.set_int(340, 5);
  ui.ok();
  run(oper, {{4148, "Tool Run-Off"}, {4082, "Save 2D In Process Workpiece"}});
  EXPECT_EQ(last().at_show[0].value, "on");
  EXPECT_EQ(oper.ask_int(349), 1);
  EXPECT_EQ(oper.ask_int(340), 5);
  ui.set("Tool Run-Off", "off").ok();
  run(oper, {{4148, "Tool Run-Off"}});
  EXPECT_EQ(oper.ask_int(349), 0);
}

// Initial sensitivity of Vertical Clearance (collision check 5550) and
// Special Output (coordinate system purpose 66).
TEST_F(ValueItemTest, InitialSensitivityFollowsTheAttributesThatGovernIt) {
  struct Case {
    std::function<void(PARAM&)> setup;
    bool vertical, special;
  };
  const Case cases[] = {
      {[](PARAM&) {}, true, true},
      {[](PARAM& p) { p.set_logical(5550, false); }, false, true},
      {[](PARAM& p) { p.set_int(66, 1); }, true, false},
      {[](PARAM& p) { p.set_int(66, 2); }, true, true},
  };
  for (const Case& c : cases) {
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
    c.setup(object);
    ui.ok();
    run(object, {{4155, "Vertical Distance"}, {4179, "Special Output"}});
    EXPECT_EQ(last().at_show[0].sensitive, c.vertical);
    EXPECT_EQ(last().at_show[1].sensitive, c.special);
  }
  // A class without collision check leaves Vertical Clearance sensitive.
  PARAM_class_set_undefined(CAM_CLASS_PMOP_FC, 5550);
  PARAM face{"FACE", CAM_CLASS_PMOP_FC};
  ui.ok();
  run(face, {{4155, "Vertical Distance"}});
  EXPECT_TRUE(last().at_show[0].sensitive);
}

// ---- the run loop with refusals ------------------------------------------------------

TEST_F(ValueItemTest, ApplyWithARefusalShowsTheDialogAgainWithTheTypedValues) {
  oper.set_real(370, 2.0);
  ui.set("Merge Distance", "-4").apply();
  ui.ok();
  EXPECT_EQ(run(oper, {{4080, "Merge Distance"}}), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 2u) << "Apply with a refusal shows the dialog again";
  EXPECT_EQ(ui.dialogs()[0].answer, MT_ANSWER_APPLY);
  EXPECT_EQ(ui.dialogs()[1].at_show[0].value, "-4") << "shown again as typed, not reloaded";
  ASSERT_EQ(ui.messages().size(), 2u) << "one refusal on Apply, one on the OK after it";
  for (const auto& m : ui.messages()) {
    EXPECT_EQ(m.title, "Input Error");
    EXPECT_EQ(m.lines, std::vector<std::string>{"Merge Distance must be positive"});
  }
  EXPECT_DOUBLE_EQ(oper.ask_real(370), 2.0);
}

TEST_F(ValueItemTest, OkWithARefusalEndsStoringTheItemsBeforeIt) {
  ui.set("Intol", "0.15").set("Merge Distance", "-4").set("Outol", "0.16").ok();
  EXPECT_EQ(run(oper, {{4004, "Intol"}, {4080, "Merge Distance"}, {4005, "Outtol"}}), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_DOUBLE_EQ(oper.ask_real(1313), 0.15);
  EXPECT_FALSE(oper.has_own(370));
  EXPECT_FALSE(oper.has_own(1314)) << "the items after the refusal are not stored";
}

// ---- the order of calls ----------------------------------------------------------------

// A class derived from UI_PARAM that notes every item call before passing
// it on, as classes of other libraries derive.
std::vector<std::string>* g_calls = nullptr;
std::string call_of(const char* role, UI_CSTD_custom_item_s* item) {
  return std::string(role) + " " + std::to_string(item->id->id);
}

void* traced_create(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  g_calls->push_back(call_of("cre", item));
  return descriptor_entry<82>(UI_PARAM_ask_descriptor()->entries)(d, item);
}
int traced_load(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  g_calls->push_back(call_of("mto", item));
  return descriptor_entry<83>(UI_PARAM_ask_descriptor()->entries)(d, item);
}
int traced_store(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  g_calls->push_back(call_of("mfr", item));
  return descriptor_entry<84>(UI_PARAM_ask_descriptor()->entries)(d, item);
}
int traced_build(UI_CSTD_s* d, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  g_calls->push_back(call_of("bld", item));
  return descriptor_entry<85>(UI_PARAM_ask_descriptor()->entries)(d, entries, item, index);
}
int traced_activate(UI_CSTD_s* d, UI_CSTD_custom_item_s* item, int answer) {
  g_calls->push_back(call_of("act", item));
  return descriptor_entry<86>(UI_PARAM_ask_descriptor()->entries)(d, item, answer);
}

UI_PARAM_descriptor_s g_traced_class;
DescriptorWord* traced_class() {
  if (begin_class_setup(g_traced_class, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9146)) {
    set_descriptor_entry<82>(g_traced_class.entries, traced_create);
    set_descriptor_entry<83>(g_traced_class.entries, traced_load);
    set_descriptor_entry<84>(g_traced_class.entries, traced_store);
    set_descriptor_entry<85>(g_traced_class.entries, traced_build);
    set_descriptor_entry<86>(g_traced_class.entries, traced_activate);
  }
  return g_traced_class.entries;
}

// Create, load and build run over the list in order; after an answer every
// item stores before the activate of the item that owns the answer; Apply
// and an activation reload and rebuild; OK ends after storing.
TEST_F(ValueItemTest, ItemsAreCalledInTheRunLoopsOrder) {
  std::vector<std::string> calls;
  g_calls = &calls;
  std::vector<CAM_item_id_s> list(2);
  UI_CSTD_set_item_id(&list[0], 4004, "Intol");
  UI_CSTD_set_item_id(&list[1], 4000, "Feed");
  CMEM_pool_s* pool = CMEM_private_create_pool("traced", 1024);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, traced_class(), __FILE__, __LINE__);
  dialog->param = &oper;
  ui.press("Feed").cancel();  // the feeds dialog, cancelled
  ui.apply().ok();
  EXPECT_EQ(UI_CSTD_entry<50>(&dialog->head)(&dialog->head, list.data(), 2, nullptr, kTitle, "", nullptr),
            MT_ANSWER_OK);
  UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
  g_calls = nullptr;
  const std::vector<std::string> expected = {
      "cre 4004", "cre 4000", "mto 4004", "mto 4000", "bld 4004", "bld 4000",  // first showing
      "mfr 4004", "mfr 4000", "act 4000", "mto 4004", "mto 4000", "bld 4004", "bld 4000",  // Feed pressed
      "mfr 4004", "mfr 4000", "mto 4004", "mto 4000", "bld 4004", "bld 4000",  // Apply
      "mfr 4004", "mfr 4000",  // OK
  };
  EXPECT_EQ(calls, expected);
}

// A refused store stops the stores there: the item that owns the answer is
// not activated and nothing is reloaded; the dialog shows the typed values
// again.
TEST_F(ValueItemTest, ARefusedStoreSkipsTheActivateAndTheReload) {
  std::vector<std::string> calls;
  g_calls = &calls;
  std::vector<CAM_item_id_s> list(3);
  UI_CSTD_set_item_id(&list[0], 4004, "Intol");
  UI_CSTD_set_item_id(&list[1], 4080, "Merge Distance");
  UI_CSTD_set_item_id(&list[2], 4000, "Feed");
  CMEM_pool_s* pool = CMEM_private_create_pool("traced", 1024);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, traced_class(), __FILE__, __LINE__);
  dialog->param = &oper;
  ui.set("Merge Distance", "-4").press("Feed");
  ui.set("Merge Distance", "1").ok();
  EXPECT_EQ(UI_CSTD_entry<50>(&dialog->head)(&dialog->head, list.data(), 3, nullptr, kTitle, "", nullptr),
            MT_ANSWER_OK);
  UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
  g_calls = nullptr;
  const std::vector<std::string> expected = {
      "cre 4004", "cre 4080", "cre 4000", "mto 4004", "mto 4080", "mto 4000", "bld 4004", "bld 4080", "bld 4000",
      "mfr 4004", "mfr 4080",              // refused: Feed is neither stored nor activated
      "bld 4004", "bld 4080", "bld 4000",  // shown again from the item data, not reloaded
      "mfr 4004", "mfr 4080", "mfr 4000",  // OK
  };
  EXPECT_EQ(calls, expected);
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[1].shown("Merge Distance")->value, "-4");
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_DOUBLE_EQ(oper.ask_real(370), 1.0);
}

// ---- pictures ------------------------------------------------------------------------

class ValueItemPictureTest : public ValueItemTest {
 protected:
  param_item_test::PictureFiles pictures{0, 34, 56, 74, 81, 82, 83, 84, 115, 117, 150, 151, 171, 172, 178, 179, 180};
};

std::string picture(int number) { return param_item_test::PictureFiles::shown(number); }

TEST_F(ValueItemPictureTest, EachRowShowsItsPicturesOnItsReasons) {
  struct Case {
    int id;
    const char* label;
    std::function<void(host::ScriptedDriver&)> steps;
    int shown;  // the picture at close
  };
  const Case cases[] = {
      {4173, "Wall Stock", [](auto& u) { u.hover("Wall Stock"); }, 56},
      {4147, "Blank Overhang Percent", [](auto& u) { u.hover("Blank Overhang Percent"); }, 74},
      {4182, "Cut Area Extension", [](auto& u) { u.hover("Cut Area Extension"); }, 117},
      {4176, "Text Depth", [](auto& u) { u.hover("Text Depth"); }, 34},
      {4171, "Min Material Thickness", [](auto& u) { u.hover("Min Material Thickness"); }, 115},
      {4185, "Cut Walls Only", [](auto& u) { u.hover("Cut Walls Only"); }, 171},
      {4185, "Cut Walls Only", [](auto& u) { u.set("Cut Walls Only", "on"); }, 172},
      {4117, "Remove Edge Traces", [](auto& u) { u.set("Remove Edge Traces", "on").set("Remove Edge Traces", "off"); },
       150},
      {4156, "Level to Level", [](auto& u) { u.hover("Level to Level"); }, 81},
      {4156, "Level to Level", [](auto& u) { u.set("Level to Level", "Ramp on Part"); }, 83},
      {4227, "Simplify Shapes", [](auto& u) { u.set("Simplify Shapes", "Convex Hull"); }, 179},
      {4227, "Simplify Shapes", [](auto& u) { u.hover("Simplify Shapes"); }, 178},
      // Rows without pictures leave the picture area as it was.
      {4082, "Save 2D In Process Workpiece", [](auto& u) { u.set("Save 2D In Process Workpiece", "on"); }, 0},
      {4004, "Intol", [](auto& u) { u.hover("Intol"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.shown));
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
    c.steps(ui);
    ui.cancel();
    run(object, {{c.id, c.label}, {UI_CSTD_ITEM_PICTURE, ""}});
    ASSERT_EQ(inputs(last().at_close).size(), 2u);
    EXPECT_EQ(inputs(last().at_close)[1].value, picture(c.shown));
  }
}

// ---- the inch part ---------------------------------------------------------------------

class InchValueItemTest : public host::testing::InchPartTest {};

// Rows read with ask real and written with set length keep their number in
// an inch part: an unchanged OK leaves them as they were.
TEST_F(InchValueItemTest, UnchangedOkLeavesRealReadLengthWrittenRowsAsTheyWere) {
  PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
  object.set_length(259, 1.5);
  object.set_length(5213, 2.5);
  ui.ok();
  run_items(&object, {{4155, "Vertical Distance"}, {4161, "Retract Distance On Tool Change"}});
  EXPECT_EQ(ui.dialogs()[0].at_show[0].value, "1.5");
  EXPECT_DOUBLE_EQ(object.ask_length(259), 1.5);
  EXPECT_DOUBLE_EQ(object.ask_length(5213), 2.5);
}

// In an inch part an unchanged OK of the store-if-changed rows writes
// nothing: their inherited values stay inherited.
TEST_F(InchValueItemTest, UnchangedOkOfStoreIfChangedRowsKeepsInheritance) {
  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV, &group};
  group.set_length(1313, 0.001);
  group.set_length(1314, 0.0015);
  group.set_length(265, 0.02);
  group.set_length(3018, 0.0125);
  ui.ok();
  run_items(&oper, {{4004, "Intol"}, {4005, "Outtol"}, {4006, "Part Stock"}, {4173, "Wall Stock"}});
  EXPECT_EQ(ui.dialogs()[0].at_show[0].value, "0.001");
  for (int attribute : {1313, 1314, 265, 3018}) {
    EXPECT_FALSE(oper.has_own(attribute)) << attribute;
    EXPECT_EQ(oper.ask_state(attribute), ZQS::PARAM_STATE_INHERITED) << attribute;
  }
}

// ---- Feed and the exported functions ----------------------------------------------------

TEST_F(ValueItemTest, FeedOpensTheFeedsDialogAndMarksTheItemModifiedOnOk) {
  ui.press("Feed").expect("Feeds and Speeds").cancel();
  ui.ok();
  ASSERT_EQ(run(oper, {{4000, "Feed"}}), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 3u);
  EXPECT_EQ(ui.dialogs()[0].at_show[0].kind, MT_KIND_BUTTON);
  EXPECT_EQ(ui.dialogs()[0].at_show[0].label, "Feed");
  EXPECT_EQ(ui.dialogs()[0].at_show[0].pixmap, "feedsspeeds");
  EXPECT_EQ(ui.dialogs()[1].title, "Feeds and Speeds");
  EXPECT_EQ(ui.dialogs()[2].title, kTitle);

  CAM_item_id_s entry{};
  UI_CSTD_set_item_id(&entry, 4000, "Feed");
  UI_CSTD_custom_item_s item{&entry, 0, 0, nullptr, 0, 0};
  CMEM_pool_s* pool = CMEM_private_create_pool("feed test", 1024);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  dialog->param = &oper;
  ui.ok();
  EXPECT_EQ(UI_PARAM__act_feed(&dialog->head, &item, 0), MT_ANSWER_OK);
  EXPECT_EQ(item.modified, 1);
  ui.cancel();
  EXPECT_EQ(UI_PARAM__act_feed(&dialog->head, &item, 0), MT_ANSWER_CANCEL);
  EXPECT_EQ(item.modified, 0);
  EXPECT_EQ(UI_PARAM__act_feed_side_cut(&dialog->head, &item, 7), MT_ANSWER_OK);
  EXPECT_EQ(UI_PARAM__act_check_collision(&dialog->head, &item, 7), MT_ANSWER_OK);
  EXPECT_EQ(UI_PARAM__act_use_ipw(&dialog->head, &item, 7), MT_ANSWER_OK);
  UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
}

// The sensitivity functions act on the entries an item recorded, and do
// nothing for a null record or an item that was not built.
TEST_F(ValueItemTest, SensitivityFunctionsActOnTheItemsEntriesAndIgnoreANullRecord) {
  UI_PARAM_max_cut_traverse_s traverse{};
  traverse.toggle_index = 0;
  traverse.menu_index = 1;
  traverse.field_index = 2;
  UI_CSTD_custom_item_s traverse_item{nullptr, 0, 2, &traverse, 0, 0};
  UI_CSTD_custom_item_s unbuilt{nullptr, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, &traverse, 0, 0};
  UI_PARAM_tr_path_s width{};
  width.menu_index = 3;
  width.field_index = 4;
  UI_CSTD_custom_item_s width_item{nullptr, 3, 4, &width, 0, 0};
  auto handle = [] { return running_handle(); };
  ui.run("grey", [&] {
      UI_PARAM_set_max_cut_traverse_sensitivities(handle(), nullptr, true);
      UI_PARAM_set_max_cut_traverse_sensitivities(handle(), &unbuilt, true);
      UI_PARAM_set_tr_path_width_sensitivities(handle(), nullptr, true);
      UI_PARAM_set_tr_path_stepover_sensitivities(handle(), nullptr, true);
      UI_PARAM_set_max_cut_traverse_sensitivities(handle(), &traverse_item, false);  // off: menu and field grey
      UI_PARAM_set_tr_path_min_width_sensitivities(handle(), &width_item, true);
    }).ok();
  run(oper, {{4082, "A"}, {4124, "B"}, {4175, "C"}, {4185, "D"}, {4117, "E"}});
  std::vector<bool> sensitive;
  for (const auto& e : inputs(last().at_close)) sensitive.push_back(e.sensitive);
  EXPECT_EQ(sensitive, (std::vector<bool>{true, false, false, false, false}));

  traverse.on = 1;
  ui.run("on", [&] { UI_PARAM_set_max_cut_traverse_sensitivities(handle(), &traverse_item, false); }).ok();
  run(oper, {{4082, "A"}, {4124, "B"}, {4175, "C"}});
  for (const auto& e : inputs(last().at_close)) EXPECT_TRUE(e.sensitive) << e.index;
  ui.run("off", [&] { UI_PARAM_set_max_cut_traverse_sensitivities(handle(), &traverse_item, true); }).ok();
  run(oper, {{4082, "A"}, {4124, "B"}, {4175, "C"}});
  for (const auto& e : inputs(last().at_close)) EXPECT_FALSE(e.sensitive) << e.index;
}

}  // namespace
