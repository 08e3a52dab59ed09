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
#include "host/geom/part.hpp"
#include "host_test.hpp"

namespace {

using ZQS::FBM_geom_data;
using ZQS::PARAM;

// These tests drive the feature geometry attached to one hole-making operation, through the calls
// that add, map and reorder features and the queries that read the result back. The fixture makes
// the operation first, because the geometry data is created on its address, and then three
// features that stay outside the data until a test adds them. A second fixture builds on it with
// four placed faces, so that resequencing has distances to work with. Undo tests set a mark,
// change the data, go back to the mark and compare with what was read before.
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
  // The false argument keeps this feature out of the representative list, while it still counts as
  // a feature and its member 201 is still indexed.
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
  // Zero is the answer for an entity no feature holds, which works because zero is itself refused
  // as a feature number.
  EXPECT_EQ(data->ask_feature_of_entity(999), 0u);
}

TEST_F(FbmGeom, AFeatureHeldTwiceOrAnEntityOfAnotherFeatureIsRefusedAndChangesNothing) {
  data->add_feature(first, {101});
  struct Case {
    const char* what;
    unsigned int feature;
    std::vector<tag_t> members;
  };
  // In the second case 502 is new and only 101 clashes, so the refusal has to cover the whole
  // list, not just the clashing member.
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
    // The first member of each case is an entity that was never held. If add_feature indexed
    // members before it had checked them all, 502 would be found here under the second feature.
    EXPECT_EQ(data->ask_feature_of_entity(c.members.front()), 0u);
  }
}

TEST_F(FbmGeom, MappingsStartReplaceRemoveAndReset) {
  data->add_feature(first, {101});
  EXPECT_FALSE(data->is_mapped(first, FBM_geom_data::kTop));
  // Starting a mapping makes it present with no object yet: is_mapped turns true while the mapped
  // object is still NULL_TAG. The two queries therefore answer different questions.
  data->start_mapping(&operation, first, FBM_geom_data::kTop);
  EXPECT_TRUE(data->is_mapped(first, FBM_geom_data::kTop));
  EXPECT_EQ(data->ask_mapped_object(&operation, first, FBM_geom_data::kTop), NULL_TAG);
  data->map_object(&operation, first, FBM_geom_data::kTop, 7001);
  data->map_object(&operation, first, FBM_geom_data::kDepth, 7002);
  EXPECT_EQ(data->ask_mapped_object(&operation, first, FBM_geom_data::kTop), 7001u);
  // Removing another object than the mapped one leaves the mapping.
  data->remove_object(&operation, first, FBM_geom_data::kTop, 7002);
  EXPECT_EQ(data->ask_mapped_object(&operation, first, FBM_geom_data::kTop), 7001u);
  // Removing the mapped object empties the mapping but keeps it, the same state start_mapping
  // gives. Only reset_mapping makes is_mapped false again.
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
  // No start_mapping is needed first; map_object creates the mapping itself.
  data->map_object(&operation, first, FBM_geom_data::kAxis, 7001);
  // The mark comes after 7001 is mapped, so that value is the state to return to. The three
  // changes that follow replace a mapping, drop it, and create one on another feature.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "mapping");
  data->map_object(&operation, first, FBM_geom_data::kAxis, 7005);
  data->reset_mapping(&operation, first, FBM_geom_data::kAxis);
  data->map_object(&operation, second, FBM_geom_data::kAxis, 7006);
  // Undo has to recreate a mapping that no longer exists for the first feature, with 7001 and not
  // the later 7005, and take away the one the second feature gained.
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
  // The attribute now holds a valid tag, but of a parameter object, so the lookup must check what
  // kind of object it finds before handing it out.
  EXPECT_EQ(FBM_ask_geom_data(&other), nullptr);
}

// ---- resequencing -------------------------------------------------------------------

class FbmResequence : public FbmGeom {
 protected:
  // Four features of one face each at x = 0, 10, 25, 45 (no two nearest
  // neighbours tie), made in the order 25, 0, 45, 10.
  FbmResequence() {
    const double x[] = {0, 10, 25, 45};
    for (int k : {2, 0, 3, 1}) {
      const tag_t face =
          host::geom::create_face(host::geom::Surface::plane({x[k], 0, 0}, host::geom::Frame{}, 0, 1, 0, 1));
      // The array is indexed by position along x, not by creation, so expected orders can be
      // written as positions: 0, 1, 2, 3 is rising x.
      at[k] = MFM_create_feature("HOLE", "H");
      data->add_feature(at[k], {face});
    }
  }
  unsigned int at[4] = {};  // the feature at x = 0, 10, 25, 45
};

TEST_F(FbmResequence, EachMethodPutsTheFeaturesInItsOrder) {
  struct Case {
    const char* what;
    int method;
    int start, end;  // index into `at`, -1 none
    bool band_along_y;
    int sequence;
    std::vector<int> order;
  };
  // Travel goes to the nearest feature left. From x = 25 the distances are 15 to 10 and 20 to 45,
  // so it visits 10, then 0, then 45. With 10 kept as the end, the path from 0 is 25, 45, 10.
  // Without a start it begins at the first feature held, the one at 25.
  const Case cases[] = {{"travel from the start", 1, 0, -1, false, 0, {0, 1, 2, 3}},
                        {"travel from the middle", 1, 2, -1, false, 0, {2, 1, 0, 3}},
                        {"travel with the end kept last", 1, 0, 1, false, 0, {0, 2, 3, 1}},
                        {"travel without start", 1, -1, -1, false, 0, {2, 1, 0, 3}},
                        {"bands along Y, ascending", 2, -1, -1, true, 0, {3, 2, 1, 0}},
                        {"bands along Y, descending", 2, -1, -1, true, 1, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the creation order again. The case without a start depends on it,
    // since its result follows from which feature is held first.
    ASSERT_TRUE(data->reorder({at[2], at[0], at[3], at[1]}));
    operation.set_int(5500, c.method);
    // Zero is written when a case has no start, which clears the tag left by the case before; the
    // end tag below is treated the same way.
    operation.set_tag(5231, c.start < 0 ? 0 : at[c.start]);
    operation.set_tag(5232, c.end < 0 ? 0 : at[c.end]);
    if (c.band_along_y) operation.set_point(5506, {0, 1, 0});
    operation.set_int(5505, c.sequence);
    FBM_resequence_features(&operation, nullptr);
    std::vector<unsigned int> expected;
    for (int k : c.order) expected.push_back(at[k]);
    EXPECT_EQ(data->ask_features(&operation), expected);
  }
}

TEST_F(FbmResequence, UndoBringsTheOldOrderBackAndFailuresChangeNothing) {
  const std::vector<unsigned int> before = data->ask_features(&operation);
  operation.set_int(5500, 1);
  operation.set_tag(5231, at[0]);
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "resequence");
  FBM_resequence_features(&operation, nullptr);
  // Without this check the undo below would pass even if resequencing had done nothing. The order
  // 25, 0, 45, 10 must have become 0, 10, 25, 45.
  EXPECT_NE(data->ask_features(&operation), before);
  UNDO_ZQ_undo_to_mark(mark, nullptr);
  EXPECT_EQ(data->ask_features(&operation), before);
  // A provoked failure, method 0 and a list that is no permutation change nothing.
  host::cam::fbm_fail_resequence(&operation, 4711);
  try {
    FBM_resequence_features(&operation, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), 4711);
  }
  // Code 0 switches the provoked failure off, so that the next error comes from method 0 alone.
  host::cam::fbm_fail_resequence(&operation, 0);
  operation.set_int(5500, 0);
  try {
    FBM_resequence_features(&operation, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), FBM_kNothingToResequence);
  }
  // Four entries, the right number, but the first feature appears twice and the one at x = 45 is
  // missing; the next list is simply too short.
  EXPECT_FALSE(data->reorder({at[0], at[0], at[1], at[2]}));
  EXPECT_FALSE(data->reorder({at[0], at[1]}));
  EXPECT_EQ(data->ask_features(&operation), before);
  // The count covers calls, not successes: one that worked, one with the provoked failure and one
  // with method 0. Undo does not lower it.
  EXPECT_EQ(host::cam::fbm_resequence_count(&operation), 3);
  // Only the benign code and the codes added are acceptable.
  EXPECT_TRUE(FBM_resequence_accepts(&operation, FBM_kNothingToResequence));
  EXPECT_FALSE(FBM_resequence_accepts(&operation, 4711));
  host::cam::fbm_accept_resequence_error(&operation, 4711);
  EXPECT_TRUE(FBM_resequence_accepts(&operation, 4711));
}

}  // namespace
