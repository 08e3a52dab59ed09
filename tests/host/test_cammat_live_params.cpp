// The part-material library's retrieve into the work part, and parameter
// sets that carry live attribute values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/cammat.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param_set.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/geom/part.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"

// Named, not anonymous: the test sources of an area are built as one unit.
namespace cammat_live_params_tests {

// Makes its own session the current one with the sample libraries open. The destructor takes it
// back out before the session member is destroyed, so no pointer to a dead session stays current.
class PartMaterialLibraryTest : public host::testing::HostTest {
 protected:
  PartMaterialLibraryTest() {
    ZID_arssion_set_current(&session);
    host::testing::open_sample_libraries(&session);
  }
  ~PartMaterialLibraryTest() override { ZID_arssion_set_current(nullptr); }
  LIB_interpreter_s* context() { return CAM_ask_library_interpreter(&session, CAM_library::part_material); }

  ZID_arssion session;
};

TEST_F(PartMaterialLibraryTest, RetrieveGivesThePartsMaterialObjectOfTheRecord) {
  EXPECT_EQ(ZQS::CAMMAT_part_libFactory::no_retrieve(NULL_TAG), nullptr) << "no part, no library";
  const tag_t part = host::geom::set_work_part("block.prt");
  ASSERT_EQ(CONTEXT_ask_work_part(), part);
  ZQS::CAMMAT_part_lib* library = ZQS::CAMMAT_part_libFactory::no_retrieve(part);
  ASSERT_NE(library, nullptr);
  // Despite its name the call yields a library for a part; asking twice must give the same object,
  // or materials retrieved through one would be unknown to the other.
  EXPECT_EQ(ZQS::CAMMAT_part_libFactory::no_retrieve(part), library) << "the part keeps its library";

  // The lookup goes by the record's reference, while the object made from it carries the
  // material's name.
  ZQS::PARAM* steel = library->retrieve(context(), "MAT0_00002", "", 0);
  ASSERT_NE(steel, nullptr);
  EXPECT_EQ(steel->name(), "STEEL 1045");
  EXPECT_EQ(steel->class_id(), CAM_CLASS_PART_MATERIAL);
  EXPECT_EQ(library->retrieve(context(), "MAT0_00002", "", 0), steel) << "one object per material";
  // The same object that the feeds library searches by name.
  ZQS::PARAM operation{"OPERATION", CAM_CLASS_MILL_OPER};
  // Sets the material by name, yet ends at the same tag: a second object for the same steel would
  // make this comparison fail.
  host::cam::set_part_material(&operation, "STEEL 1045");
  EXPECT_EQ(operation.ask_tag(PARAM_ATT_PART_MATERIAL), steel->GetTag());

  // An unknown reference, an empty one and a missing interpreter each give null.
  EXPECT_EQ(library->retrieve(context(), "MAT9_99999", "", 0), nullptr);
  EXPECT_EQ(library->retrieve(context(), "", "", 0), nullptr);
  EXPECT_EQ(library->retrieve(nullptr, "MAT0_00002", "", 0), nullptr);
}

// The group comes first because the operation's constructor takes its address as parent, and
// members are built in the order they are declared.
class LiveParamSetTest : public host::testing::HostTest {
 protected:
  ZQS::PARAM group{"MILL_ROUGH", CAM_CLASS_NCGRP};
  ZQS::PARAM oper{"CAVITY_MILL", CAM_CLASS_MILL_OPER, &group};
};

std::vector<int> indexes(const std::vector<ZQS::PARAM_item>& set) {
  std::vector<int> out;
  for (const auto& item : set) out.push_back(item.index);
  return out;
}

// The set keeps the given item first and then the live ones in the order they were asked for,
// which is not numeric: 4000 stands before 427.
TEST_F(LiveParamSetTest, LiveItemsFollowTheObjectsValuesAfterTheGivenItems) {
  host::define_parameter(4, "stepover_percent", PARAM_type_double, PARAM_regen);
  host::set_param_set(&oper, {{4, PARAM_SOURCE_RULE, 50.0}});
  host::add_live_param_items(&oper, {109, 370, 4000, 427});
  // The values go to the group after the live items were added to the operation. They still show
  // up there, since a live item stores which parameter to read and not its value.
  group.set_pair(109, {0.01, 0.02});
  group.set_length(370, 0.5);
  host::cam::set_part_material(&group, "TITANIUM");

  const std::vector<ZQS::PARAM_item>* set = PARAM_ask_param_set(&oper);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(indexes(*set), (std::vector<int>{4, 109, 370, 4000, 427}));
  EXPECT_EQ((*set)[1].value, ZQS::PARAM_item_value(std::vector<double>{0.01, 0.02})) << "inherited from the group";
  EXPECT_EQ((*set)[2].value, ZQS::PARAM_item_value(0.5));
  EXPECT_EQ((*set)[3].value, ZQS::PARAM_item_value(std::string("TITANIUM"))) << "a tag shows its object's name";
  // Parameter 427 has been set on neither object so far and reads as 0.
  EXPECT_EQ((*set)[4].value, ZQS::PARAM_item_value(0));

  oper.set_int(427, 1);
  // The set has to be asked for again to see the new value.
  EXPECT_EQ(PARAM_ask_param_set(&oper)->back().value, ZQS::PARAM_item_value(1)) << "read when asked";

  PARAM_att_info_s info;
  PARAM_ask_att_by_index(109, &info);
  EXPECT_EQ(info.name, "tolerances");
  EXPECT_EQ(info.type, PARAM_type_2d_length);
  // The material is held as a tag but described as a string, matching the name that the set shows
  // for it.
  PARAM_ask_att_by_index(4000, &info);
  EXPECT_EQ(info.type, PARAM_type_string);
  // The group has values of its own, but neither given nor live items were attached to it in this
  // test.
  EXPECT_EQ(PARAM_ask_param_set(&group), nullptr) << "an object without a set has none";
}

// Geometry lists show the names of the objects they hold (setup objects and
// geometry alike), real lists every value: a lost selection shows in the dump.
TEST_F(LiveParamSetTest, GeometryListsAndRealListsShowWhatTheyHold) {
  const tag_t block = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "BLOCK");
  // Live items are enough to give an object a set; no items were given beforehand.
  host::add_live_param_items(&group, {3000, 3001, 382});
  group.set_tag_list(3000, {block, oper.GetTag()});
  group.set_real_list(382, {1, 0, 0, 0, 2, 0});

  const std::vector<ZQS::PARAM_item>* set = PARAM_ask_param_set(&group);
  ASSERT_NE(set, nullptr);
  // Parameter 3001 has not been filled, yet it keeps its place between the other two.
  ASSERT_EQ(indexes(*set), (std::vector<int>{3000, 3001, 382}));
  EXPECT_EQ((*set)[0].value, ZQS::PARAM_item_value(std::vector<std::string>{"BLOCK", "CAVITY_MILL"}));
  EXPECT_EQ((*set)[1].value, ZQS::PARAM_item_value(std::vector<std::string>{})) << "an empty list names none";
  // Zeros are kept too, so all six numbers come back in their order.
  EXPECT_EQ((*set)[2].value, ZQS::PARAM_item_value(std::vector<double>{1, 0, 0, 0, 2, 0}));

  PARAM_att_info_s info;
  PARAM_ask_att_by_index(3000, &info);
  EXPECT_EQ(info.type, PARAM_type_vla_string);
  PARAM_ask_att_by_index(382, &info);
  EXPECT_EQ(info.type, PARAM_type_vla_real);
}

}  // namespace cammat_live_params_tests
