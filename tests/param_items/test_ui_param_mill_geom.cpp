// Milling geometry: the types items 4059 and 4060 offer by what the object
// defines, and the body geometry dialog's set-up and write-back: kinds and
// option bits, tolerance and topology defaults, the blank's kinds.
#include <gtest/gtest.h>

#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host_test.hpp"
#include "param_items/ui_param_mill_geom.hpp"

namespace mill_geom_tests {

using ZQS::PARAM;
using ZQS::Tag;

// The geometry and blank attributes these objects keep, where the catalogue
// does not hold them yet.
void define_attributes() {
  using ZQS::AttributeValue;
  static const ZQS::PARAM_att_def_s kRows[] = {
      {268, "topology_angle_tolerance", ZQS::PARAM_ATT_REAL, true, [] { return AttributeValue(6.0); }},
      {269, "topology_distance_tolerance", ZQS::PARAM_ATT_REAL, true, [] { return AttributeValue(0.0); }},
      {381, "blank_part_offset", ZQS::PARAM_ATT_REAL, true, [] { return AttributeValue(0.0); }},
      {382, "blank_block_offsets", ZQS::PARAM_ATT_REAL_LIST, true, [] { return AttributeValue(std::vector<double>{}); }},
  };
  for (const auto& row : kRows) ZQS::PARAM_add_att_def(row);
  for (int index : {856, 857, 3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3010})
    ZQS::PARAM_add_att_def({index, "geometry_of_type", ZQS::PARAM_ATT_TAG_LIST, true,
                            [] { return AttributeValue(std::vector<Tag>{}); }});
}

class MillGeom : public host::testing::HostTest {
 protected:
  MillGeom() { define_attributes(); }
  const UI_PARAM_auto_block_prefs_s prefs{{1, 2, 3, 4, 5, 6}, 7.5};
};

std::vector<int> types_of(const PARAM& object, int item) {
  UI_PARAM_mill_geom_type_s types[UI_PARAM_kMaxGeomTypes];
  const int n = UI_PARAM_mill_geom_types(&object, item, types);
  std::vector<int> out;
  for (int k = 0; k < n; ++k) out.push_back(types[k].type);
  return out;
}

TEST_F(MillGeom, TypesOfferedAreThoseTheObjectDefines) {
  struct Case {
    std::int16_t class_id;
    std::vector<int> undefined;
    std::vector<int> geometry;  // 4059
    std::vector<int> boundary;  // 4060
  };
  const std::vector<int> no_body = {3000, 3001, 3002, 3006, 3008, 3010, 856, 857};
  const Case cases[] = {
      {CAM_CLASS_PMOP_PM, {}, {3000, 3001, 3002, 3008, 3006, 3010, 856, 857}, {3003, 3004, 3005, 3006, 3007}},
      {CAM_CLASS_MILL_AREA, {3001, 3010, 856, 857, 3004}, {3000, 3002, 3008, 3006}, {3003, 3005, 3006, 3007}},
      {CAM_CLASS_MILL_TEXT, {3000, 3001, 3002, 3006, 3008, 3010, 856, 857, 3003, 3004, 3005}, {}, {3007}},
  };
  for (const Case& c : cases) {
    for (int index : c.undefined) PARAM_class_set_undefined(c.class_id, index);
    PARAM object{"OBJECT", static_cast<std::uint16_t>(c.class_id)};
    EXPECT_EQ(types_of(object, 4059), c.geometry) << c.class_id;
    EXPECT_EQ(types_of(object, 4060), c.boundary) << c.class_id;
  }
  PARAM object{"OBJECT", CAM_CLASS_PMOP_PM};
  EXPECT_TRUE(types_of(object, 4058).empty()) << "other items offer nothing here";

  UI_PARAM_mill_geom_type_s types[UI_PARAM_kMaxGeomTypes];
  ASSERT_EQ(UI_PARAM_mill_geom_types(&object, 4060, types), 5);
  EXPECT_STREQ(types[1].full_label, "Blank Boundary");
  EXPECT_EQ(types[1].colour, UI_PARAM_COLOUR_BLANK);
  EXPECT_STREQ(types[4].full_label, "##09Floor");
  EXPECT_EQ(types[4].colour, UI_PARAM_COLOUR_NONE);
}

TEST_F(MillGeom, KindsOptionBitsAndDefaults) {
  struct Case {
    int type, kind, bits;
  };
  const Case cases[] = {{3000, 0, 0x8800}, {3001, 3, 0x10800}, {3002, 2, 0x800}, {3020, 0, 0}};
  PARAM_class_set_undefined(CAM_CLASS_MILL_AREA, 268);
  PARAM_class_set_undefined(CAM_CLASS_MILL_AREA, 269);
  PARAM_class_set_undefined(CAM_CLASS_MILL_AREA, 109);
  PARAM_class_set_undefined(CAM_CLASS_MILL_AREA, 380);
  PARAM bare{"BARE", CAM_CLASS_MILL_AREA};
  for (const Case& c : cases) {
    const auto setup = UI_PARAM_geom_edit_setup(&bare, c.type, prefs);
    EXPECT_EQ(setup.kind, c.kind) << c.type;
    EXPECT_EQ(setup.option_bits, c.bits) << c.type;
    EXPECT_DOUBLE_EQ(setup.tolerances[0], 0.001);
    EXPECT_DOUBLE_EQ(setup.tolerances[1], 0.001);
    EXPECT_DOUBLE_EQ(setup.topology[0], 0.0);
    EXPECT_DOUBLE_EQ(setup.topology[1], 6.0);
    EXPECT_EQ(setup.blank_kind, 1);
    EXPECT_DOUBLE_EQ(setup.part_offset, 0.0);
  }

  PARAM group{"GROUP", CAM_CLASS_MILL_GEOM};
  group.set_pair(109, {0.02, 0.05});
  group.set_real(269, 0.25);
  PARAM object{"OBJECT", CAM_CLASS_PMOP_PM, &group};
  object.set_real(268, 12.0);
  const auto setup = UI_PARAM_geom_edit_setup(&object, 3000, prefs);
  EXPECT_DOUBLE_EQ(setup.tolerances[0], 0.02) << "inherited values count";
  EXPECT_DOUBLE_EQ(setup.tolerances[1], 0.05);
  EXPECT_DOUBLE_EQ(setup.topology[0], 0.25);
  EXPECT_DOUBLE_EQ(setup.topology[1], 12.0);
}

TEST_F(MillGeom, BlankOffsetsFromTheObjectElseThePreferences) {
  PARAM object{"OBJECT", CAM_CLASS_PMOP_PM};
  object.set_int(380, 3);
  auto setup = UI_PARAM_geom_edit_setup(&object, 3001, prefs);
  EXPECT_EQ(setup.blank_kind, 3);
  EXPECT_EQ(std::vector<double>(setup.block_offsets, setup.block_offsets + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_DOUBLE_EQ(setup.part_offset, 7.5);

  object.set_real_list(382, {10, 20, 30, 40, 50, 60});
  object.set_real(381, 0.5);
  object.set_int(380, 4);
  setup = UI_PARAM_geom_edit_setup(&object, 3001, prefs);
  EXPECT_EQ(setup.blank_kind, 4);
  EXPECT_DOUBLE_EQ(setup.block_offsets[5], 60.0);
  EXPECT_DOUBLE_EQ(setup.part_offset, 0.5);

  setup = UI_PARAM_geom_edit_setup(&object, 3000, prefs);
  EXPECT_EQ(setup.blank_kind, 1) << "only the blank reads its kind";
  EXPECT_DOUBLE_EQ(setup.part_offset, 0.0);
}

TEST_F(MillGeom, BlankKindsWrittenBack) {
  struct Case {
    int answered_kind;
    int kind_after;
    bool list_written;
    bool block_offsets_written;
    bool part_offset_written;
  };
  const Case cases[] = {{3, 3, false, true, false}, {4, 4, false, false, true}, {1, 1, true, false, false},
                        {0, 1, true, false, false}};
  for (const Case& c : cases) {
    PARAM object{"OBJECT", CAM_CLASS_PMOP_PM};
    UI_PARAM_geom_edit_setup_s answered = UI_PARAM_geom_edit_setup(&object, 3001, prefs);
    answered.blank_kind = c.answered_kind;
    answered.part_offset = 2.5;
    answered.block_offsets[0] = 9.0;
    answered.topology[0] = 0.125;
    EXPECT_EQ(UI_PARAM_geom_edit_write_back(&object, 3001, answered), c.list_written) << c.answered_kind;
    EXPECT_EQ(object.ask_int(380), c.kind_after);
    EXPECT_EQ(object.has_own(382), c.block_offsets_written);
    EXPECT_EQ(object.has_own(381), c.part_offset_written);
    if (c.block_offsets_written) EXPECT_DOUBLE_EQ(object.ask_real_list(382).at(0), 9.0);
    if (c.part_offset_written) EXPECT_DOUBLE_EQ(object.ask_real(381), 2.5);
    EXPECT_DOUBLE_EQ(object.ask_real(269), 0.125);
  }

  // Part geometry leaves the blank alone; undefined topology is not written.
  PARAM_class_set_undefined(CAM_CLASS_MILL_AREA, 269);
  PARAM part{"PART", CAM_CLASS_MILL_AREA};
  UI_PARAM_geom_edit_setup_s answered = UI_PARAM_geom_edit_setup(&part, 3000, prefs);
  answered.blank_kind = 3;
  answered.topology[1] = 30.0;
  EXPECT_TRUE(UI_PARAM_geom_edit_write_back(&part, 3000, answered));
  EXPECT_FALSE(part.has_own(380));
  EXPECT_DOUBLE_EQ(part.ask_real(268), 30.0);
  EXPECT_EQ(part.ask_state(269), ZQS::PARAM_STATE_NOT_DEFINED);
}

TEST_F(MillGeom, RemovingAnAutomaticBlankClearsItsKindAndOffsetsOnly) {
  struct Case {
    int kind;
    bool removed;
    bool block_offsets_kept;
    bool part_offset_kept;
  };
  const Case cases[] = {{3, true, false, true}, {4, true, true, false}, {1, false, true, true}};
  for (const Case& c : cases) {
    PARAM object{"OBJECT", CAM_CLASS_PMOP_PM};
    object.set_int(380, c.kind);
    object.set_real_list(382, {1, 1, 1, 1, 1, 1});
    object.set_real(381, 1.0);
    object.set_tag_list(3001, {Tag{42}});
    EXPECT_EQ(UI_PARAM_blank_is_derived(&object), c.removed) << c.kind;
    EXPECT_EQ(UI_PARAM_remove_derived_blank(&object), c.removed) << c.kind;
    EXPECT_EQ(object.has_own(380), !c.removed);
    EXPECT_EQ(object.has_own(382), c.block_offsets_kept);
    EXPECT_EQ(object.has_own(381), c.part_offset_kept);
    EXPECT_EQ(object.ask_tag_list(3001), std::vector<Tag>{Tag{42}}) << "the blank list stays";
  }

  // A kind that comes from the group is not the object's to clear.
  PARAM group{"GROUP", CAM_CLASS_MILL_GEOM};
  group.set_int(380, 3);
  PARAM object{"OBJECT", CAM_CLASS_PMOP_PM, &group};
  EXPECT_TRUE(UI_PARAM_blank_is_derived(&object));
  EXPECT_FALSE(UI_PARAM_remove_derived_blank(&object));
  EXPECT_EQ(group.ask_int(380), 3);
}

}  // namespace mill_geom_tests
