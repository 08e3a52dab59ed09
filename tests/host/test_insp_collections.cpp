// The inspection collection's builders (multi-feature paths, collision
// avoidance) and the features of measurement paths, with their refusals.
#include <gtest/gtest.h>

#include <vector>

#include "host/cam/collections.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host_test.hpp"
#include "sample_insp.hpp"
#include "sample_setup.hpp"

namespace insp_collections_test {

namespace B = ZQS::CamBuilder;

// Gives null both when nothing is found under the name and when what is found is not a T, so a
// wrong type shows up as a null pointer and not as a bad cast.
template <class T>
T* lookup(const char* name) {
  return dynamic_cast<T*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(name));
}

// The members are initialised in the order they are declared: the session must exist before setup
// can refer into it, and setup before the inspection objects are built in it.
class InspCollectionTest : public host::testing::HostTest {
 protected:
  ZQS::JAM::InspectionOperationCollection* collection =
      lookup<ZQS::JAM::InspectionOperationCollection>("CAM.InspectionOperationCollection");
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  host::testing::InspectionObjects o = host::testing::build_inspection_setup(setup);
};

TEST_F(InspCollectionTest, PathsBuilderIsMadeForAFeatureOnlyAndTakesItsNames) {
  ASSERT_NE(collection, nullptr);
  // Starts non-zero so that the check for 0 below proves the refused call cleared the tag.
  tag_t builder = 77;
  // A tolerance is refused with an answer code, while the unknown setup tag at the end of this
  // test throws.
  EXPECT_EQ(collection->CreatePathsBuilder(setup.tag(), o.position->GetTag(), &builder), INSP_kNoFeature);
  EXPECT_EQ(builder, 0u);
  ASSERT_EQ(collection->CreatePathsBuilder(setup.tag(), o.circle->GetTag(), &builder), 0);
  auto* made = dynamic_cast<B::InspectionCreatePathsBuilder*>(OM_ask_object_of_tag(builder));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->feature, o.circle->GetTag());

  auto* paths = dynamic_cast<ZQS::JAM::InspectionCreatePathsBuilder*>(
      ZQS::JAM::ClassInitializer::GetUnjournalledInterface("CAM.InspectionCreatePathsBuilder"));
  ASSERT_NE(paths, nullptr);
  const char* names[] = {"CIRCLE_1", "PLANE_1"};
  paths->SetFeatures(builder, 2, names);
  EXPECT_EQ(made->features, (std::vector<std::string>{"CIRCLE_1", "PLANE_1"}));
  const char* empty[] = {""};
  EXPECT_THROW(paths->SetFeatures(builder, 1, empty), host::Error);
  EXPECT_EQ(made->features.size(), 2u) << "a refused list changes nothing";
  // The names are good here; the call is refused because the tag belongs to a feature and not to a
  // builder.
  EXPECT_THROW(paths->SetFeatures(o.circle->GetTag(), 1, names), host::Error);

  // Destroying the builder also retires its tag, so the pointer in made must not be used after
  // this.
  lookup<ZQS::JAM::Builder>("Builder")->Destroy(builder);
  EXPECT_EQ(OM_ask_object_of_tag(builder), nullptr);
  EXPECT_THROW(collection->CreatePathsBuilder(999999, o.circle->GetTag(), &builder), host::Error);
}

TEST_F(InspCollectionTest, CollisionAvoidanceNeedsALoadedSimulationMachine) {
  ZQS::Cam::KinematicModel* machine = SETUP_ask_initial_kinematics(&setup);
  ASSERT_NE(machine, nullptr);
  struct Row {
    bool simulation, loaded;
    int answer;
  };
  // All four combinations of the two flags: either one alone is not enough.
  const Row rows[] = {{false, false, INSP_kNoSimulationMachine},
                      {true, false, INSP_kNoSimulationMachine},
                      {false, true, INSP_kNoSimulationMachine},
                      {true, true, 0}};
  for (const Row& row : rows) {
    // The rows share one machine, so both flags are set anew each time and no row depends on the
    // one before.
    machine->set_for_simulation(row.simulation);
    machine->set_machine_part_loaded(row.loaded);
    tag_t builder = 77;
    EXPECT_EQ(collection->CreateCollisionAvoidanceBuilder(setup.tag(), 0, &builder), row.answer);
    EXPECT_EQ(builder != 0, row.answer == 0);
    // Only the last row has a builder to go on with.
    if (!builder) continue;
    auto* avoidance = lookup<ZQS::JAM::InspectionCollisionAvoidanceBuilder>("CAM.InspectionCollisionAvoidanceBuilder");
    const char* names[] = {"PATH_1", "CMM_1"};
    avoidance->SetOperations(builder, 2, names);
    auto* made = dynamic_cast<B::InspectionCollisionAvoidanceBuilder*>(OM_ask_object_of_tag(builder));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->operations, (std::vector<std::string>{"PATH_1", "CMM_1"}));
  }
}

TEST_F(InspCollectionTest, FeaturesJoinAPathUndoablyAndOnlyKnownOnes) {
  // Set before the one call that succeeds, so undoing to it at the end takes PLANE_1 out again and
  // leaves CIRCLE_1, which was there from the start.
  const UNDO_mark_t mark = UNDO_set_mark("add");
  collection->AddFeatureToPath(setup.tag(), o.path->GetTag(), "PLANE_1");
  EXPECT_EQ(o.path->features, (std::vector<std::string>{"CIRCLE_1", "PLANE_1"}));
  struct Row {
    const char* what;
    tag_t path;
    const char* feature;
  };
  // Each row has one fault: the first three give a real path with a bad name, the last a good name
  // with a tag that is no path.
  const Row rows[] = {{"unknown feature", o.path->GetTag(), "NONE"},
                      {"a tolerance's name", o.path->GetTag(), "POSITION_1"},
                      {"no name", o.path->GetTag(), nullptr},
                      {"not a path", o.circle->GetTag(), "PLANE_1"}};
  for (const Row& row : rows) {
    EXPECT_THROW(collection->AddFeatureToPath(setup.tag(), row.path, row.feature), host::Error) << row.what;
    EXPECT_EQ(o.path->features.size(), 2u) << row.what;
  }
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(o.path->features, (std::vector<std::string>{"CIRCLE_1"}));
}

// A builder given a name it cannot apply refuses on OK before it changes
// anything: no path is made, no operation is marked checked.
TEST_F(InspCollectionTest, BuildersRefuseUnknownNamesOnOkAndChangeNothing) {
  ZQS::Cam::KinematicModel* machine = SETUP_ask_initial_kinematics(&setup);
  ASSERT_NE(machine, nullptr);
  // Without both flags CreateCollisionAvoidanceBuilder further down would answer
  // INSP_kNoSimulationMachine and make no builder.
  machine->set_for_simulation(true);
  machine->set_machine_part_loaded(true);
  // Counted before the builder is made, so the equal count after each refusal also shows that the
  // builder is not one of the setup's objects.
  const std::size_t objects = setup.objects().size();

  tag_t paths = 0;
  ASSERT_EQ(collection->CreatePathsBuilder(setup.tag(), o.circle->GetTag(), &paths), 0);
  auto* path_builder = dynamic_cast<B::InspectionCreatePathsBuilder*>(OM_ask_object_of_tag(paths));
  ASSERT_NE(path_builder, nullptr);
  for (const char* name : {"NONE", "POSITION_1"}) {
    SCOPED_TRACE(name);
    // The good name comes first on purpose: a Commit that worked through the list name by name
    // would have made a path for CIRCLE_1 before meeting the bad one.
    path_builder->features = {"CIRCLE_1", name};
    EXPECT_THROW(path_builder->Commit(), host::Error);
    EXPECT_EQ(setup.objects().size(), objects);
  }

  tag_t avoidance = 0;
  ASSERT_EQ(collection->CreateCollisionAvoidanceBuilder(setup.tag(), 0, &avoidance), 0);
  auto* avoidance_builder = dynamic_cast<B::InspectionCollisionAvoidanceBuilder*>(OM_ask_object_of_tag(avoidance));
  ASSERT_NE(avoidance_builder, nullptr);
  for (const char* name : {"NONE", "CIRCLE_1"}) {
    SCOPED_TRACE(name);
    // Again the good name leads, so PATH_1 would already be marked if the names were not all
    // checked first.
    avoidance_builder->operations = {"PATH_1", name};
    EXPECT_THROW(avoidance_builder->Commit(), host::Error);
    EXPECT_FALSE(o.path->IsCollisionChecked());
  }
  // The same builder is used again: a refused Commit leaves it fit for another try once its list
  // is corrected.
  avoidance_builder->operations = {"PATH_1"};
  const UNDO_mark_t mark = UNDO_set_mark("check");
  EXPECT_EQ(avoidance_builder->Commit(), 0);
  EXPECT_TRUE(o.path->IsCollisionChecked());
  // Only the operations on the list are marked; the command was not on it.
  EXPECT_FALSE(o.command->IsCollisionChecked());
  UNDO_undo_to_mark(mark);
  EXPECT_FALSE(o.path->IsCollisionChecked()) << "the check is undone";
}

}  // namespace insp_collections_test
