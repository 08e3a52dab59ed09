// The creation snapshot: the objects below a root before and after a
// creation, and the new objects of a class in ascending tag order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/cam/setup.hpp"
#include "host_test.hpp"
#include "navigator/ui_ont_create_snapshot.hpp"
#include "sample_setup.hpp"

namespace create_snapshot_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CreationSnapshotTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
  UI_ONT_creation_snapshot_s snapshot{setup.geometry_root()};
};

TEST_F(CreationSnapshotTest, NewObjectsOfAClassAreThoseBelowTheRootMadeAfterTheBeforeSet) {
  snapshot.take_before();
  EXPECT_EQ(snapshot.state, UI_ONT_creation_snapshot_s::kBeforeTaken);
  EXPECT_EQ(snapshot.before.size(), 7u) << "root, NONE, MCS_MILL, WORKPIECE and its three operations";
  // Made below the root at two depths, one of another class and one outside the tree.
  PARAM* deep = setup.create_group(CAM_CLASS_MILL_GEOM, "DEEP", o.workpiece);
  PARAM* features_b = setup.create_group(CAM_CLASS_FBM_GEOM, "FBM_B", deep);
  PARAM* features_a = setup.create_group(CAM_CLASS_FBM_GEOM, "FBM_A", setup.geometry_root());
  setup.create_group(CAM_CLASS_NCTASK, "OTHER_VIEW");
  setup.create_operation(CAM_CLASS_PMOP_CV, "NEW_OP", o.program, o.mill_rough, features_b, o.mill_d12);

  EXPECT_THAT(snapshot.new_objects(CAM_CLASS_FBM_GEOM), ElementsAre(features_b->GetTag(), features_a->GetTag()));
  EXPECT_EQ(snapshot.state, UI_ONT_creation_snapshot_s::kAfterTaken);
  // The workpiece class holds its feature-geometry subclass too.
  EXPECT_THAT(snapshot.new_objects(CAM_CLASS_MILL_GEOM),
              ElementsAre(deep->GetTag(), features_b->GetTag(), features_a->GetTag()));
  EXPECT_THAT(snapshot.new_objects(CAM_CLASS_NCTASK), IsEmpty()) << "not below the geometry root";
  // The after set is taken once: what is made later is not new to it.
  setup.create_group(CAM_CLASS_FBM_GEOM, "LATER", setup.geometry_root());
  EXPECT_EQ(snapshot.new_objects(CAM_CLASS_FBM_GEOM).size(), 2u);
}

// Objects of the before set that are gone by the after set (their tags lie
// between tags of both sets) hide nothing new and are not new themselves.
TEST_F(CreationSnapshotTest, ObjectsRemovedBetweenTheSetsHideNoNewObject) {
  PARAM* gone = setup.create_group(CAM_CLASS_FBM_GEOM, "GONE", setup.geometry_root());
  PARAM* kept = setup.create_group(CAM_CLASS_FBM_GEOM, "KEPT", setup.geometry_root());
  PARAM* gone_too = setup.create_group(CAM_CLASS_MILL_GEOM, "GONE_TOO", o.workpiece);
  snapshot.take_before();
  setup.remove(gone);
  setup.remove(gone_too);
  PARAM* fresh = setup.create_group(CAM_CLASS_FBM_GEOM, "FRESH", kept);
  PARAM* fresh_too = setup.create_group(CAM_CLASS_FBM_GEOM, "FRESH_TOO", setup.geometry_root());
  EXPECT_THAT(snapshot.new_objects(CAM_CLASS_FBM_GEOM), ElementsAre(fresh->GetTag(), fresh_too->GetTag()));
  EXPECT_THAT(snapshot.new_objects(CAM_CLASS_MILL_GEOM), ElementsAre(fresh->GetTag(), fresh_too->GetTag()));
  EXPECT_EQ(snapshot.after.size(), snapshot.before.size());
}

// Every object below the root is in the set, ascending, at every depth and
// whatever the order the objects were made in (a group made last holds, after
// a move, the chain made first), and nothing outside the tree is.
TEST_F(CreationSnapshotTest, TheSetHoldsEveryObjectBelowTheRootAtEveryDepth) {
  snapshot.take_before();
  std::vector<tag_t> expected = snapshot.before;
  PARAM* chain = setup.create_group(CAM_CLASS_MILL_GEOM, "CHAIN_1", setup.geometry_root());
  std::vector<PARAM*> made{chain};
  for (const char* name : {"CHAIN_2", "CHAIN_3", "CHAIN_4"})
    made.push_back(setup.create_group(CAM_CLASS_MILL_GEOM, name, made.back()));
  made.push_back(setup.create_operation(CAM_CLASS_PMOP_CV, "DEEPEST_OP", o.program, o.mill_rough, made.back(),
                                        o.mill_d12));
  PARAM* last = setup.create_group(CAM_CLASS_MILL_GEOM, "MADE_LAST", setup.geometry_root());
  made.push_back(last);
  setup.move(chain, CAM_VIEW_GEOMETRY, last);
  made.push_back(setup.create_group(CAM_CLASS_FBM_GEOM, "BESIDE", o.workpiece));
  // Enough objects that their tags differ in more than their lowest byte.
  for (int i = 0; i < 300; ++i)
    made.push_back(setup.create_group(CAM_CLASS_FBM_GEOM, "WIDE_" + std::to_string(i), i % 2 ? made[2] : last));
  setup.create_group(CAM_CLASS_NCTASK, "OTHER_VIEW");
  for (const PARAM* object : made) expected.push_back(object->GetTag());
  std::sort(expected.begin(), expected.end());

  snapshot.take_before();
  EXPECT_EQ(snapshot.before, expected);
}

TEST_F(CreationSnapshotTest, WithoutABeforeSetNothingCountsAsNew) {
  setup.create_group(CAM_CLASS_FBM_GEOM, "FBM_A", setup.geometry_root());
  EXPECT_THAT(snapshot.new_objects(CAM_CLASS_FBM_GEOM), IsEmpty());
  EXPECT_EQ(snapshot.state, UI_ONT_creation_snapshot_s::kNew);
  UI_ONT_creation_snapshot_s rootless(nullptr);
  rootless.take_before();
  EXPECT_THAT(rootless.before, IsEmpty());
  EXPECT_THAT(rootless.new_objects(CAM_CLASS_FBM_GEOM), IsEmpty());
}

TEST_F(CreationSnapshotTest, TakingTheBeforeSetAgainStartsAfresh) {
  snapshot.take_before();
  PARAM* early = setup.create_group(CAM_CLASS_FBM_GEOM, "EARLY", setup.geometry_root());
  snapshot.take_before();
  PARAM* late = setup.create_group(CAM_CLASS_FBM_GEOM, "LATE", setup.geometry_root());
  EXPECT_THAT(snapshot.new_objects(CAM_CLASS_FBM_GEOM), ElementsAre(late->GetTag()));
  EXPECT_TRUE(std::binary_search(snapshot.before.begin(), snapshot.before.end(), early->GetTag()));
  EXPECT_TRUE(std::is_sorted(snapshot.before.begin(), snapshot.before.end()));
}

}  // namespace create_snapshot_test
