// The orientation and control option items as one table: each item's menu,
// options, attribute, creation code and whether an unchanged OK writes; the
// plunge direction's preview pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/env.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_item_ops.hpp"
#include "param_items/ui_param_orient_opts.hpp"
#include "tiff_writer.hpp"

// Named, not anonymous: the test sources of an area are built as one unit.
namespace orient_opts_tests {

using param_item_test::inputs;
using param_item_test::run_items;
using ZQS::PARAM;

struct Row {
  int id;
  const char* list_label;
  const char* menu_label;
  std::vector<std::string> shown;  // the options as the menu shows them ("##NN" split off)
  int attribute;
  int created;
};

const Row kRows[] = {
    {4163, "Control Point", "Tool Control Point", {"Tool Tip", "Tool Shoulder"}, 5216, 0},
    {4039, "Spindle Axis", "Spindle Axis", {"MX", "MY"}, 599, 1},
    {4040, "Tool Orientation", "Tool Orientation", {"LEFT", "RIGHT"}, 50, 1},
    {4041, "Tool Position", "Cut Type", {"Outside", "Inside"}, 51, 1},
    {4042, "Tool Track", "Groove Track", {"Left", "Right", "Center"}, 52, 1},
    {4192, "Plunge Direction", "Plunge Direction", {"Cut Down", "Cut Up and Down"}, 427, 0},
};

class OrientOptsTest : public host::testing::HostTest {
 protected:
  const host::DialogRecord& last() { return ui.dialogs().back(); }

  PARAM group{"TURNING_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"ROUGH_TURN", CAM_CLASS_PMOP_CV, &group};
};

TEST_F(OrientOptsTest, EachItemIsOneMenuBoundToItsAttribute) {
  const DescriptorWord* table = UI_PARAM_ask_descriptor()->entries;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    char label[UI_CSTD_kLabelSize + 1] = {};
    ASSERT_TRUE(UI_PARAM_ask_label(row.id, label));
    EXPECT_STREQ(label, row.list_label);
    ASSERT_EQ(oper.ask_att_type(row.attribute), ZQS::PARAM_ATT_INT);

    // The inherited value is shown; the last option chosen is written.
    oper.remove_own(row.attribute);
    group.set_int(row.attribute, 1);
    ui.set("@0", row.shown.back()).ok();
    ASSERT_EQ(run_items(&oper, {{row.id, row.list_label}}), MT_ANSWER_OK);
    const auto shown = inputs(last().at_show);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MT_KIND_OPTION_MENU);
    EXPECT_EQ(shown[0].label, row.menu_label);
    EXPECT_EQ(shown[0].choices, row.shown);
    EXPECT_EQ(shown[0].value, row.shown[1]);
    EXPECT_EQ(oper.ask_int(row.attribute), static_cast<int>(row.shown.size()) - 1);
    EXPECT_EQ(group.ask_int(row.attribute), 1);

    // Creation code, the activate's answer.
    CAM_item_id_s entry{};
    UI_CSTD_set_item_id(&entry, row.id, row.list_label);
    UI_CSTD_custom_item_s item{&entry, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
    const UI_PARAM_item_ops_s* ops = UI_PARAM_find_param_item(row.id);
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(descriptor_entry<86>(table)(nullptr, &item, 5), MT_ANSWER_OK);
    CMEM_pool_s* pool = CMEM_private_create_pool("create", 256);
    auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
    const auto* data = static_cast<const int*>(descriptor_entry<82>(table)(&dialog->head, &item));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(item.created, row.created);
    EXPECT_EQ(*data, 0) << "zero-filled";
    UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
  }
}

// An unchanged OK writes none of the items' attributes: Control Point and
// Plunge Direction, whose rule stores every value, leave an unchanged one
// alone too, so that the linked instances are not marked for an update; a
// changed value is written and marks them.
TEST_F(OrientOptsTest, UnchangedOkWritesNothingAndMarksNoInstance) {
  PARAM twin{"ROUGH_TURN_INSTANCE", CAM_CLASS_PMOP_CV, &group};
  OPR_link_instances({&oper, &twin});
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    oper.set_int(row.attribute, 1);
    OPR_set_instance_update_pending(&oper, false);
    ui.ok();
    run_items(&oper, {{row.id, row.list_label}});
    EXPECT_FALSE(OPR_ask_instance_update_pending(&oper));
    EXPECT_EQ(oper.ask_int(row.attribute), 1);
  }
}

// A stored value that is none of the options shows the first option and is
// kept unless the user chooses one.
TEST_F(OrientOptsTest, StoredValueOutsideTheOptionsShowsTheFirstAndIsKept) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    oper.set_int(row.attribute, 7);
    ui.ok();
    run_items(&oper, {{row.id, row.list_label}});
    EXPECT_EQ(inputs(last().at_show)[0].value, row.shown[0]);
    EXPECT_EQ(oper.ask_int(row.attribute), 7);
    ui.set("@0", row.shown[1]).ok();
    run_items(&oper, {{row.id, row.list_label}});
    EXPECT_EQ(oper.ask_int(row.attribute), 1);
  }
}

// ---- the plunge direction's pictures ---------------------------------------------------

class PlungePictureTest : public OrientOptsTest {
 protected:
  PlungePictureTest() {
    std::filesystem::create_directories(images);
    host::env_set_overlay("ZQII_CAM_AUXILIARY_DIR", aux.path().string());
    for (int number : {0, 173, 174}) {
      host::testing::TiffLayout layout;
      layout.width = 20;
      layout.height = 10 + number % 100;  // the picture's height tells its number
      host::testing::write_file(images / UI_CSTD_picture_file(number), host::testing::tiff_bytes(layout));
    }
  }
  host::testing::ScratchDir aux;
  std::filesystem::path images = aux.path() / "images";
};

TEST_F(PlungePictureTest, MenuShowsThePictureOfTheChosenDirection) {
  struct Case {
    int stored;
    std::function<void(host::ScriptedDriver&)> steps;
    std::string shown;  // the picture at close
  };
  const Case cases[] = {
      {0, [](auto& u) { u.hover("Plunge Direction"); }, "20x83"},
      {1, [](auto& u) { u.hover("Plunge Direction"); }, "20x84"},
      {0, [](auto& u) { u.set("Plunge Direction", "Cut Up and Down"); }, "20x84"},
      {1, [](auto& u) { u.set("Plunge Direction", "Cut Down"); }, "20x83"},
  };
  for (const Case& c : cases) {
    oper.set_int(427, c.stored);
    c.steps(ui);
    ui.cancel();
    run_items(&oper, {{4192, "Plunge Direction"}, {UI_CSTD_ITEM_PICTURE, ""}});
    const auto closing = inputs(last().at_close);
    ASSERT_EQ(closing.size(), 2u);
    EXPECT_EQ(closing[1].value, c.shown);
  }
}

}  // namespace orient_opts_tests
