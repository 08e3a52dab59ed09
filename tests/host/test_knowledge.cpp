// Knowledge attributes of CAM objects and their adoption: which objects
// expose parameters, the arrays handed out, and adoption with its refusals
// and undo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/knowledge.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace knowledge_test {

using ::testing::ElementsAre;

// The tests rely on the contrast set up here: cavity_mill exposes two attributes, floor_finish
// gets none.
class KnowledgeTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  // Refers into sample, so sample must stay declared above it to be constructed first.
  const host::testing::SampleObjects& o = sample.objects();
  KnowledgeTest() {
    o.cavity_mill->add_kbe_attribute("stepover_percent");
    o.cavity_mill->add_kbe_attribute("my_rule");
  }
};

TEST_F(KnowledgeTest, AnObjectsKnowledgeAttributesComeWithTheirNamesAndTypes) {
  DFK_name_t* names = nullptr;
  int* types = nullptr;
  ASSERT_EQ(KLINK_ask_kbe_attributes_of_zq_object(o.cavity_mill, &names, &types), 2);
  std::vector<std::string> texts{DFK_ask_string(names[0]), DFK_ask_string(names[1])};
  // ElementsAre checks order too: my_rule comes first although it was added second, and types
  // follows the same order as names.
  EXPECT_THAT(texts, ElementsAre("my_rule", "stepover_percent"));
  EXPECT_EQ(types[0], ZQS::PARAM_ATT_NONE);
  EXPECT_EQ(types[1], ZQS::PARAM_ATT_REAL);
  // Both arrays belong to the caller, who frees each one.
  SM_free(names);
  SM_free(types);
  // With nothing exposed, both pointers are reset to null, which also replaces the ones just
  // freed.
  EXPECT_EQ(KLINK_ask_kbe_attributes_of_zq_object(o.floor_finish, &names, &types), 0);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(types, nullptr);
  EXPECT_EQ(KLINK_ask_kbe_attributes_of_zq_object(nullptr, nullptr, nullptr), 0);
  // Null output pointers are accepted when just the count is wanted.
  EXPECT_EQ(KLINK_ask_kbe_attributes_of_zq_object(o.cavity_mill, nullptr, nullptr), 2);
  EXPECT_EQ(DFK_ask_string(0), nullptr);
  EXPECT_EQ(DFK_ask_name("my_rule"), DFK_ask_name("my_rule"));
}

TEST_F(KnowledgeTest, AdoptedObjectsGetTheirKnowledgeNameOnce) {
  PARAM* objects[] = {o.cavity_mill};
  KLINK_ui_adopt_objects(1, objects, "Root:");
  EXPECT_TRUE(KLINK_is_adopted(o.cavity_mill));
  EXPECT_EQ(KLINK_ask_adopted_name(o.cavity_mill), "Root:CAVITY_MILL");
  // Neither a rename nor a second adoption under another prefix changes the name fixed by the
  // first adoption.
  o.cavity_mill->set_name("ROUGH");
  KLINK_ui_adopt_objects(1, objects, "Other:");
  EXPECT_EQ(KLINK_ask_adopted_name(o.cavity_mill), "Root:CAVITY_MILL");
  EXPECT_EQ(KLINK_ask_adopted_name(o.floor_finish), "");
}

TEST_F(KnowledgeTest, AnObjectWithoutExposedParametersIsRefusedAndNoneIsAdopted) {
  // The acceptable object comes first, so adopting one by one before checking them all would leave
  // it adopted when the second is refused.
  PARAM* objects[] = {o.cavity_mill, o.floor_finish};
  EXPECT_THROW(KLINK_ui_adopt_objects(2, objects, "Root:"), host::Error);
  EXPECT_FALSE(KLINK_is_adopted(o.cavity_mill));
  PARAM* none[] = {nullptr};
  EXPECT_THROW(KLINK_ui_adopt_objects(1, none, "Root:"), host::Error);
}

TEST_F(KnowledgeTest, AdoptionIsUndone) {
  // The mark has to precede the adoption, since undoing to it takes back what came after.
  const int mark = UNDO_set_mark("Adopt Object");
  PARAM* objects[] = {o.cavity_mill};
  KLINK_ui_adopt_objects(1, objects, "Root:");
  UNDO_undo_to_mark(mark);
  EXPECT_FALSE(KLINK_is_adopted(o.cavity_mill));
}

}  // namespace knowledge_test
