// Geometry - Offset and Geometry Parent through the scripted driver: the
// offset field follows the type of the dialog's geometry group (the boundary
// group before the body/face group), only active offsets are read and
// written, and the parent rule makes a round trip through its attribute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_geom_offset.hpp"

namespace geom_offset_tests {

using param_item_test::ItemList;
using param_item_test::run_items;
using ZQS::PARAM;

constexpr int kPartOffset = 3009;
constexpr int kBlankOffset = 3014;
constexpr int kCheckOffset = 3015;
constexpr int kTrimOffset = 3016;

class GeomOffsetTest : public host::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    workpiece.set_real(kPartOffset, 1.5);
    workpiece.set_real(kBlankOffset, 2.5);
    workpiece.set_real(kCheckOffset, 3.5);
    workpiece.set_real(kTrimOffset, 4.5);
  }
  const host::DialogRecord& first() { return ui.dialogs().at(0); }

  PARAM workpiece{"WORKPIECE", CAM_CLASS_MILL_GEOM};
  PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV, &workpiece};
};

const ItemList kFaceGroup = {{4088, "s"}, {4090, "m"}, {4091, "m"}, {4092, "m"}, {4089, "e"}};
const ItemList kBoundaryGroup = {{4094, "s"}, {4099, "m"}, {4098, "m"}, {4095, "e"}};

ItemList with_offset(std::vector<ItemList> groups) {
  ItemList items;
  for (const ItemList& g : groups) items.insert(items.end(), g.begin(), g.end());
  items.push_back({4085, "Geometry - Offset"});
  return items;
}

TEST_F(GeomOffsetTest, WithoutAGroupTheFieldIsASensitivePartOffset) {
  ui.set("Part Offset", 0.75).ok();
  run_items(&oper, with_offset({}));
  const host::EntrySnapshot* field = first().shown("Part Offset");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->sensitive);
  EXPECT_DOUBLE_EQ(oper.ask_real(kPartOffset), 0.75);
  EXPECT_FALSE(oper.has_own(kBlankOffset));  // untouched values stay inherited
}

struct ShownCase {
  const char* name;
  std::vector<ItemList> groups;
  const char* choose;  // icon choice of the last group's row, null: the first type
  const char* label;
  bool sensitive;
  double value;
};

TEST_F(GeomOffsetTest, TheFieldFollowsTheCurrentType) {
  const ShownCase cases[] = {
      {"part geometry", {kFaceGroup}, nullptr, "Part Offset", true, 1.5},
      {"blank geometry", {kFaceGroup}, "1", "Offset", false, 2.5},
      // Both groups: the boundary group's end finds the first start and end,
      // the body/face group's, and offers nothing; the body/face type shows.
      {"both groups", {kFaceGroup, kBoundaryGroup}, nullptr, "Part Offset", true, 1.5},
      {"boundary group alone", {kBoundaryGroup}, nullptr, "Trim Offset", true, 4.5},
      {"check boundary", {kBoundaryGroup}, "1", "Check Offset", true, 3.5},
  };
  std::size_t dialog = 0;
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.choose) ui.set(std::string("kind:12#") + std::to_string(c.groups.size()), c.choose);
    ui.ok();
    run_items(&oper, with_offset(c.groups));
    const host::EntrySnapshot* field = ui.dialogs().at(dialog++).closed(c.label);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->sensitive, c.sensitive);
    EXPECT_EQ(field->value.substr(0, 3), std::to_string(c.value).substr(0, 3));
  }
}

TEST_F(GeomOffsetTest, ATypedValueGoesToTheOffsetOfTheTypeShown) {
  ui.set("kind:12", "1").set("Check Offset", 0.25).ok();
  run_items(&oper, with_offset({kBoundaryGroup}));
  EXPECT_DOUBLE_EQ(oper.ask_real(kCheckOffset), 0.25);
  EXPECT_DOUBLE_EQ(oper.ask_real(kTrimOffset), 4.5);
}

TEST_F(GeomOffsetTest, InactiveOffsetsAreNeitherReadNorWritten) {
  // The operation keeps a part offset but offers no part geometry.
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 3000);
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 3003);
  UI_PARAM_geometry_offset_s seen{};
  ui.run("look", [&] {
      UI_CSTD_s* d = &param_item_test::running_dialog()->head;
      seen = *static_cast<UI_PARAM_geometry_offset_s*>(UI_CSTD_entry<59>(d)(d, 4085));
    })
      .set("Trim Offset", 9.0)
      .ok();
  run_items(&oper, with_offset({kBoundaryGroup}));
  EXPECT_FALSE(seen.part_active);
  EXPECT_DOUBLE_EQ(seen.part, 0.0);  // never read
  EXPECT_TRUE(seen.trim_active && seen.check_active && seen.blank_active);
  EXPECT_DOUBLE_EQ(seen.check, 3.5);
  EXPECT_FALSE(oper.has_own(kPartOffset));
  EXPECT_DOUBLE_EQ(oper.ask_real(kTrimOffset), 9.0);
}

// The part offset is active when the object defines it and part geometry or
// part boundaries: with part boundaries only it is read, shown and written.
TEST_F(GeomOffsetTest, ThePartOffsetOfAnObjectWithPartBoundariesOnly) {
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 3000);
  UI_PARAM_geometry_offset_s seen{};
  ui.run("look", [&] {
      UI_CSTD_s* d = &param_item_test::running_dialog()->head;
      seen = *static_cast<UI_PARAM_geometry_offset_s*>(UI_CSTD_entry<59>(d)(d, 4085));
    })
      .set("Part Offset", 0.5)
      .ok();
  run_items(&oper, with_offset({{{4094, "s"}, {4096, "m"}, {4095, "e"}}}));
  EXPECT_TRUE(seen.part_active);
  EXPECT_DOUBLE_EQ(seen.part, 1.5);
  const host::EntrySnapshot* field = first().shown("Part Offset");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->sensitive);
  EXPECT_DOUBLE_EQ(oper.ask_real(kPartOffset), 0.5);
}

TEST_F(GeomOffsetTest, TheParentRuleMakesARoundTrip) {
  oper.set_string(5225, "WORKPIECE");
  ui.set("Geometry Parent Rule", "MCS_MILL").ok();
  run_items(&oper, {{4194, "Geometry Parent"}});
  EXPECT_EQ(first().shown("Geometry Parent Rule")->value, "WORKPIECE");
  EXPECT_EQ(oper.ask_string(5225), "MCS_MILL");
}

TEST_F(GeomOffsetTest, AnOverlongParentRuleIsCutToTheBuffer) {
  ui.set("Geometry Parent Rule", std::string(200, 'R')).ok();
  run_items(&oper, {{4194, "Geometry Parent"}});
  EXPECT_EQ(oper.ask_string(5225), std::string(133, 'R'));
}

}  // namespace geom_offset_tests
