// The feature geometry of feature-based hole making: features and their
// members, the entity-to-feature index, mappings per feature and kind that
// the undo log brings back, refused features, and the object's attribute
// 5200 found only when it holds feature geometry.
#include <gtest/gtest.h>

#include <vector>

#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host_test.hpp"

namespace {

using ZQS::FBM_geom_data;
using ZQS::PARAM;

class FbmGeom : public host::testing::HostTest {
 protected:
  PARAM operation{"HOLE_MAKING", CAM_CLASS_HMOP};
  FBM_geom_data* data = FBM_create_geom_data(&operation);
  unsigned int first = MFM_create_feature("HOLE", "HOLE_1");
  unsigned int second = MFM_create_feature("HOLE", "HOLE_2");
  unsigned int third = MFM_create_feature("HOLE", "HOLE_3");
};

TEST_F(FbmGeom, FeaturesKeepTheirOrderMembersAndRepresentatives) {
  data->add_feature(first, {101, 102});
  data->add_feature(second, {201}, false);
  data->add_feature(third, {301, 302, 303});
  EXPECT_EQ(FBM_ask_geom_data(&operation), data);
  EXPECT_EQ(data->ask_feature_count(&operation), 3);
  EXPECT_EQ(data->ask_features(&operation), (std::vector<unsigned int>{first, second, third}));
  EXPECT_EQ(data->ask_representative_features(&operation), (std::vector<unsigned int>{first, third}));
  EXPECT_EQ(data->ask_members(&operation, third), (std::vector<tag_t>{301, 302, 303}));
  EXPECT_TRUE(data->ask_members(&operation, 999).empty());
  // Containment answers for the feature that holds the entity only.
  EXPECT_TRUE(data->contains(third, 302));
  EXPECT_FALSE(data->contains(first, 302));
  EXPECT_FALSE(data->contains(first, 999));
  EXPECT_EQ(data->ask_feature_of_entity(201), second);
  EXPECT_EQ(data->ask_feature_of_entity(999), 0u);
}

TEST_F(FbmGeom, AFeatureHeldTwiceOrAnEntityOfAnotherFeatureIsRefusedAndChangesNothing) {
  data->add_feature(first, {101});
  struct Case {
    const char* what;
    unsigned int feature;
    std::vector<tag_t> members;
  };
  const Case cases[] = {{"feature held already", first, {501}},
                        {"member of another feature", second, {502, 101}},
                        {"no feature", 0, {503}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      data->add_feature(c.feature, c.members);
      ADD_FAILURE() << "accepted";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), FBM_kBadFeature);
    }
    EXPECT_EQ(data->ask_features(&operation), (std::vector<unsigned int>{first}));
    EXPECT_EQ(data->ask_feature_of_entity(c.members.front()), 0u);
  }
}

TEST_F(FbmGeom, MappingsStartReplaceRemoveAndReset) {
  data->add_feature(first, {101});
  EXPECT_FALSE(data->is_mapped(first, FBM_geom_data::kTop));
  data->start_mapping(&operation, first, FBM_geom_data::kTop);
  EXPECT_TRUE(data->is_mapped(first, FBM_geom_data::kTop));
  EXPECT_EQ(data->ask_mapped_object(&operation, first, FBM_geom_data::kTop), NULL_TAG);
  data->map_object(&operation, first, FBM_geom_data::kTop, 7001);
  data->map_object(&operation, first, FBM_geom_data::kDepth, 7002);
  EXPECT_EQ(data->ask_mapped_object(&operation, first, FBM_geom_data::kTop), 7001u);
  // Removing another object than the mapped one leaves the mapping.
  data->remove_object(&operation, first, FBM_geom_data::kTop, 7002);
  EXPECT_EQ(data->ask_mapped_object(&operation, first, FBM_geom_data::kTop), 7001u);
  data->remove_object(&operation, first, FBM_geom_data::kTop, 7001);
  EXPECT_EQ(data->ask_mapped_object(&operation, first, FBM_geom_data::kTop), NULL_TAG);
  EXPECT_TRUE(data->is_mapped(first, FBM_geom_data::kTop));
  data->reset_mapping(&operation, first, FBM_geom_data::kDepth);
  EXPECT_FALSE(data->is_mapped(first, FBM_geom_data::kDepth));
  // A feature the data does not hold is never mapped.
  data->map_object(&operation, 999, FBM_geom_data::kTop, 7003);
  EXPECT_FALSE(data->is_mapped(999, FBM_geom_data::kTop));
}

TEST_F(FbmGeom, UndoingToAMarkBringsTheMappingsBack) {
  data->add_feature(first, {101});
  data->add_feature(second, {201});
  data->map_object(&operation, first, FBM_geom_data::kAxis, 7001);
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "mapping");
  data->map_object(&operation, first, FBM_geom_data::kAxis, 7005);
  data->reset_mapping(&operation, first, FBM_geom_data::kAxis);
  data->map_object(&operation, second, FBM_geom_data::kAxis, 7006);
  UNDO_ZQ_undo_to_mark(mark, nullptr);
  EXPECT_EQ(data->ask_mapped_object(&operation, first, FBM_geom_data::kAxis), 7001u);
  EXPECT_FALSE(data->is_mapped(second, FBM_geom_data::kAxis));
}

TEST_F(FbmGeom, OnlyFeatureGeometryIsFoundBehindTheAttribute) {
  PARAM other{"OTHER", CAM_CLASS_HMOP};
  EXPECT_EQ(FBM_ask_geom_data(&other), nullptr);
  EXPECT_EQ(FBM_ask_geom_data(nullptr), nullptr);
  // The tag of an object of another class.
  other.set_tag(FBM_GEOM_DATA_ATT, operation.GetTag());
  EXPECT_EQ(FBM_ask_geom_data(&other), nullptr);
}

}  // namespace
