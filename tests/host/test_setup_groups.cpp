// Group services of the setup: group kinds, the NC optimisation group's
// acceptance, objects covered by a list, and moving an object between groups
// by release and move-into, with undo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/update.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace setup_groups_test {

using ::testing::ElementsAre;

class SetupGroupsTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(SetupGroupsTest, AGroupKindNamesTheViewOfItsParentGroup) {
  struct Row {
    int kind;
    PARAM* parent;
  };
  const Row rows[] = {{CAM_GROUP_KIND_METHOD, o.mill_rough},
                      {CAM_GROUP_KIND_PROGRAM, o.program},
                      {CAM_GROUP_KIND_GEOMETRY, o.workpiece},
                      {CAM_GROUP_KIND_MACHINE, o.mill_d12},
                      {4, nullptr},
                      {-1, nullptr}};
  for (const Row& row : rows) EXPECT_EQ(PARAM_ask_parent_group(o.cavity_mill, row.kind), row.parent) << row.kind;
  EXPECT_EQ(PARAM_ask_parent_group(o.workpiece, CAM_GROUP_KIND_GEOMETRY), o.mcs_mill);
  EXPECT_EQ(CAM_ask_view_of_group_kind(CAM_GROUP_KIND_PROGRAM), CAM_VIEW_PROGRAM);
}

TEST_F(SetupGroupsTest, AnOptimisationGroupIsAProgramGroupThatHoldsOperationsOnly) {
  PARAM* optimisation = setup.create_group(CAM_CLASS_NCOPTIM_TRAV, "OPTIMIZE", o.program);
  EXPECT_TRUE(NCTASK_is_program(optimisation));
  EXPECT_EQ(SETUP::home_view(optimisation), CAM_VIEW_PROGRAM);
  EXPECT_TRUE(setup.accepts(optimisation, o.cavity_mill));
  EXPECT_FALSE(setup.accepts(optimisation, setup.create_group(CAM_CLASS_NCTASK, "SUB")));
  setup.move(o.cavity_mill, CAM_VIEW_PROGRAM, optimisation);
  EXPECT_EQ(setup.parent(o.cavity_mill, CAM_VIEW_PROGRAM), optimisation);
}

// Objects copied in another part wait in the copy buffer; a group judges
// them by their kind.
TEST_F(SetupGroupsTest, AGroupJudgesAnObjectOfAnotherSetupByItsKind) {
  SETUP other;
  PARAM* program = other.create_group(CAM_CLASS_NCTASK, "OTHER_PROGRAM");
  PARAM* operation = other.create_operation(CAM_CLASS_PMOP_CV, "OTHER_OP", program, nullptr, nullptr, nullptr);
  EXPECT_TRUE(setup.accepts(o.program, operation));
  EXPECT_TRUE(setup.accepts(setup.program_root(), program));
  EXPECT_FALSE(setup.accepts(o.mill_d12, program));
  EXPECT_FALSE(setup.accepts(program, o.cavity_mill)) << "the group must be this setup's";
  other.remove(operation);
  EXPECT_FALSE(setup.accepts(o.program, operation)) << "removed from its own setup";
}

// A member of a listed group is covered, in whichever view it lies below
// it; so are the members of a cut group, which keep their place under it.
TEST_F(SetupGroupsTest, AnObjectBelowAnotherListedObjectIsProcessedAlready) {
  PARAM* list[] = {o.program, o.cavity_mill, o.mill_finish};
  EXPECT_TRUE(SETUP_is_processed_already(o.cavity_mill, list, 3));
  EXPECT_FALSE(SETUP_is_processed_already(o.program, list, 3));
  EXPECT_FALSE(SETUP_is_processed_already(o.mill_finish, list, 3));
  PARAM* methods[] = {o.mill_finish, o.floor_finish};
  EXPECT_TRUE(SETUP_is_processed_already(o.floor_finish, methods, 2)) << "below its method";
  EXPECT_FALSE(SETUP_is_processed_already(o.drilling, methods, 2));
  EXPECT_FALSE(SETUP_is_processed_already(o.drilling, nullptr, 0));
  setup.cut(CAM_VIEW_PROGRAM, {o.program});
  PARAM* cut[] = {o.program, o.drilling};
  EXPECT_TRUE(SETUP_is_processed_already(o.drilling, cut, 2));
  bool covered[] = {true, false};
  SETUP_is_processed_already(cut, 2, covered);
  EXPECT_FALSE(covered[0]);
  EXPECT_TRUE(covered[1]) << "the list form looks the cut group up too";
}

// The whole list at once answers what each object's question answers,
// whether neighbours in the list share their parents (and the groups above
// them) or not, and whichever view, or how far up, the listed group lies.
TEST_F(SetupGroupsTest, TheListFormAnswersAsEachObjectsQuestion) {
  struct Row {
    const char* what;
    std::vector<PARAM*> list;
    std::vector<bool> expected;
  };
  const Row rows[] = {
      {"mixed groups and operations",
       {o.cavity_mill, o.program, o.mill_finish, o.floor_finish, o.mill_d12, o.workpiece, o.drilling},
       {true, false, false, true, false, false, true}},
      {"neighbours under one tool, the next under another",
       {o.cavity_mill, o.floor_finish, o.drilling, o.mill_d12},
       {true, true, false, false}},
      {"a group two levels up in the geometry view", {o.cavity_mill, o.floor_finish, o.drilling, o.mcs_mill},
       {true, true, true, false}},
      {"neighbours sharing their parents, none listed", {o.cavity_mill, o.floor_finish, o.drilling},
       {false, false, false}},
      {"the same parent again after another", {o.cavity_mill, o.drilling, o.floor_finish, o.mill_rough},
       {true, false, false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int count = static_cast<int>(row.list.size());
    std::unique_ptr<bool[]> covered(new bool[row.list.size()]());
    SETUP_is_processed_already(row.list.data(), count, covered.get());
    for (int i = 0; i < count; ++i) {
      const auto at = static_cast<std::size_t>(i);
      EXPECT_EQ(covered[at], SETUP_is_processed_already(row.list[at], row.list.data(), count)) << row.list[at]->name();
      EXPECT_EQ(covered[at], row.expected[at]) << row.list[at]->name();
    }
  }
  // An object the setup holds no more lies below nothing.
  setup.remove(o.drilling);
  PARAM* with_removed[] = {o.program, o.drilling, o.cavity_mill};
  bool covered[3] = {};
  SETUP_is_processed_already(with_removed, 3, covered);
  EXPECT_FALSE(covered[1]);
  EXPECT_EQ(covered[1], SETUP_is_processed_already(o.drilling, with_removed, 3));
  EXPECT_TRUE(covered[2]);
  bool none[1] = {};
  SETUP_is_processed_already(nullptr, 0, none);  // nothing to answer
}

// A list longer than the walk reads ahead, with gaps, an object of no setup
// and one of another setup among the objects ahead, is answered in full: the
// operations of a listed program are covered, the others are not.
TEST_F(SetupGroupsTest, AListLongerThanTheWalkReadsAheadIsAnsweredInFull) {
  PARAM* program = setup.create_group(CAM_CLASS_NCTASK, "LONG_PROGRAM");
  SETUP other;
  PARAM* foreign = other.create_operation(CAM_CLASS_PMOP_CV, "FOREIGN_OP", nullptr, nullptr, nullptr, nullptr);
  PARAM loose("LOOSE_OP", CAM_CLASS_PMOP_CV);
  std::vector<PARAM*> list;
  std::vector<bool> expected;
  for (int i = 0; i < 24; ++i) {
    if (i % 7 == 3) {
      list.push_back(nullptr);
      expected.push_back(false);
    } else if (i % 7 == 5) {
      list.push_back(i % 2 == 0 ? &loose : foreign);
      expected.push_back(false);
    } else {
      list.push_back(setup.create_operation(CAM_CLASS_PMOP_CV, "LONG_OP_" + std::to_string(i), program, nullptr,
                                            nullptr, nullptr));
      expected.push_back(true);
    }
  }
  list.push_back(nullptr);  // a gap last, where nothing lies beyond
  expected.push_back(false);
  list.insert(list.begin() + 10, program);
  expected.insert(expected.begin() + 10, false);
  // An array of the list's exact size, so that a read past its end is caught.
  std::unique_ptr<PARAM*[]> objects(new PARAM*[list.size()]);
  std::copy(list.begin(), list.end(), objects.get());
  std::unique_ptr<bool[]> covered(new bool[list.size()]());
  SETUP_is_processed_already(objects.get(), static_cast<int>(list.size()), covered.get());
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(covered[i], expected[i]) << "entry " << i;
}

// Objects made elsewhere and taken into the setup keep their nodes apart
// from their own records; among objects the setup built, in a list longer
// than the walk reads ahead, each is answered from its own node.
TEST_F(SetupGroupsTest, ObjectsMadeElsewhereAreAnsweredFromTheirOwnNodes) {
  PARAM* program = setup.create_group(CAM_CLASS_NCTASK, "MIXED_PROGRAM");
  std::vector<PARAM*> list;
  std::vector<bool> expected;
  for (int i = 0; i < 30; ++i) {
    const std::string name = "MIXED_OP_" + std::to_string(i);
    const bool under_program = i % 4 != 2;
    PARAM* object = nullptr;
    if (i % 3 == 0) {
      object = setup.adopt(std::make_unique<ZQS::PARAM>(name, CAM_CLASS_MILL_OPER));
      if (under_program) setup.insert(object, CAM_VIEW_PROGRAM, program);  // else left unplaced
    } else {
      object = setup.create_operation(CAM_CLASS_PMOP_CV, name, under_program ? program : nullptr, nullptr, nullptr,
                                      nullptr);
    }
    list.push_back(object);
    expected.push_back(under_program);
  }
  list.push_back(program);
  expected.push_back(false);
  std::unique_ptr<PARAM*[]> objects(new PARAM*[list.size()]);
  std::copy(list.begin(), list.end(), objects.get());
  std::unique_ptr<bool[]> covered(new bool[list.size()]());
  SETUP_is_processed_already(objects.get(), static_cast<int>(list.size()), covered.get());
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(covered[i], expected[i]) << "entry " << i;
}

TEST_F(SetupGroupsTest, ReleaseAndMoveIntoMoveAnObjectBetweenGroups) {
  UPDATE_do_update();  // nothing logged from building the sample
  EXPECT_TRUE(NCGRP_release(o.mill_rough, o.cavity_mill));
  EXPECT_EQ(setup.parent(o.cavity_mill, CAM_VIEW_METHOD), nullptr);
  EXPECT_EQ(CAM_ask_released_from(o.cavity_mill), o.mill_rough);
  EXPECT_TRUE(PARAM_move_into(o.cavity_mill, o.mill_finish, 2, false));
  EXPECT_THAT(setup.members(o.mill_finish), ElementsAre(o.floor_finish, o.cavity_mill));
  EXPECT_EQ(CAM_ask_released_from(o.cavity_mill), nullptr);
  EXPECT_TRUE(NCGRP_release(o.mill_finish, o.cavity_mill));
  EXPECT_TRUE(PARAM_move_into(o.cavity_mill, o.mill_finish, 0, true));
  EXPECT_THAT(setup.members(o.mill_finish), ElementsAre(o.cavity_mill, o.floor_finish));
  UPDATE_do_update();
  ASSERT_EQ(host::geom::last_updated_objects().size(), 1u);
  EXPECT_EQ(host::geom::last_updated_objects()[0].object, o.cavity_mill->GetTag());
  // A tool moves its operations with it; its tool attribute follows.
  PARAM* other = setup.create_group(CAM_CLASS_CUTTER, "MILL_D8");
  EXPECT_TRUE(NCGRP_release(o.mill_d12, o.floor_finish));
  EXPECT_EQ(o.floor_finish->ask_tag(PARAM_ATT_TOOL), 0u);
  EXPECT_TRUE(PARAM_move_into(o.floor_finish, other, 2, false));
  EXPECT_EQ(o.floor_finish->ask_tag(PARAM_ATT_TOOL), other->GetTag());
}

// An operation's MCS attribute names the coordinate system of the MCS group
// above it in the geometry view, whatever changes the view or the MCS, and
// undo takes it back with the change.
TEST_F(SetupGroupsTest, AnOperationNamesTheSystemOfTheMcsThatGovernsIt) {
  const tag_t mill = o.mcs_mill->ask_tag(PARAM_ATT_MCS);
  ASSERT_NE(mill, NULL_TAG);
  for (const PARAM* operation : {o.cavity_mill, o.floor_finish, o.drilling})
    EXPECT_EQ(operation->ask_tag(PARAM_ATT_MCS), mill) << operation->name();
  const double origin[3] = {50, 0, 0}, axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  PARAM* second = setup.create_group(CAM_CLASS_MILL_ORIENT, "MCS_SECOND");
  MCS_set_position(second, origin, axes);
  const tag_t second_system = second->ask_tag(PARAM_ATT_MCS);
  ASSERT_NE(second_system, NULL_TAG);
  ASSERT_NE(second_system, mill);
  PARAM* second_part = setup.create_group(CAM_CLASS_MILL_GEOM, "WORKPIECE_2", second);

  const UNDO_mark_t mark = UNDO_set_mark("geometry changes");
  // Moved into the other MCS's workpiece, made there, moved back out.
  setup.move(o.drilling, CAM_VIEW_GEOMETRY, second_part);
  EXPECT_EQ(o.drilling->ask_tag(PARAM_ATT_MCS), second_system);
  PARAM* made = setup.create_operation(CAM_CLASS_MILL_OPER, "MADE", o.program, o.mill_rough, second_part, o.mill_d12);
  EXPECT_EQ(made->ask_tag(PARAM_ATT_MCS), second_system);
  setup.move(made, CAM_VIEW_GEOMETRY, o.workpiece);
  EXPECT_EQ(made->ask_tag(PARAM_ATT_MCS), mill);
  // A workpiece moved under the other MCS takes its operations along.
  setup.move(o.workpiece, CAM_VIEW_GEOMETRY, second);
  for (const PARAM* operation : {o.cavity_mill, o.floor_finish, made})
    EXPECT_EQ(operation->ask_tag(PARAM_ATT_MCS), second_system) << operation->name();
  // An MCS without a system yet gives none; its operations follow once it has one.
  PARAM* third = setup.create_group(CAM_CLASS_MILL_ORIENT, "MCS_THIRD");
  setup.move(made, CAM_VIEW_GEOMETRY, third);
  EXPECT_EQ(made->ask_tag(PARAM_ATT_MCS), NULL_TAG);
  MCS_set_position(third, origin, axes);
  EXPECT_NE(third->ask_tag(PARAM_ATT_MCS), NULL_TAG);
  EXPECT_EQ(made->ask_tag(PARAM_ATT_MCS), third->ask_tag(PARAM_ATT_MCS));

  UNDO_undo_to_mark(mark);
  for (const PARAM* operation : {o.cavity_mill, o.floor_finish, o.drilling})
    EXPECT_EQ(operation->ask_tag(PARAM_ATT_MCS), mill) << operation->name() << " after undo";
}

TEST_F(SetupGroupsTest, AReleaseThatIsNotPossibleChangesNothing) {
  EXPECT_FALSE(NCGRP_release(o.mill_finish, o.cavity_mill)) << "not its member";
  EXPECT_FALSE(NCGRP_release(o.cavity_mill, o.drilling)) << "not a group";
  EXPECT_FALSE(NCGRP_release(setup.program_root(), setup.null_group(CAM_VIEW_PROGRAM))) << "system object";
  EXPECT_FALSE(NCGRP_release(nullptr, o.cavity_mill));
  EXPECT_EQ(setup.parent(o.cavity_mill, CAM_VIEW_METHOD), o.mill_rough);
}

// A group that cannot hold the object refuses it, and the released object
// goes back to its place.
TEST_F(SetupGroupsTest, ARefusedMoveIntoPutsTheReleasedObjectBack) {
  PARAM* optimisation = setup.create_group(CAM_CLASS_NCOPTIM_TRAV, "OPTIMIZE", o.program);
  PARAM* sub = setup.create_group(CAM_CLASS_NCTASK, "SUB", o.program, 1);
  ASSERT_TRUE(NCGRP_release(o.program, sub));
  EXPECT_FALSE(PARAM_move_into(sub, optimisation, 2, false)) << "an optimisation group holds operations only";
  EXPECT_THAT(setup.members(o.program), ElementsAre(o.cavity_mill, sub, o.floor_finish, o.drilling, optimisation));
  EXPECT_EQ(CAM_ask_released_from(sub), nullptr);
  // Released from the program order view, it may not go into a method.
  ASSERT_TRUE(NCGRP_release(o.program, o.floor_finish));
  EXPECT_FALSE(PARAM_move_into(o.floor_finish, o.mill_rough, 2, false));
  EXPECT_EQ(setup.parent(o.floor_finish, CAM_VIEW_PROGRAM), o.program);
  EXPECT_EQ(setup.parent(o.floor_finish, CAM_VIEW_METHOD), o.mill_finish);
  ASSERT_TRUE(NCGRP_release(setup.program_root(), o.program));
  EXPECT_FALSE(PARAM_move_into(o.program, sub, 2, false)) << "below itself";
  EXPECT_EQ(setup.parent(o.program, CAM_VIEW_PROGRAM), setup.program_root());
  EXPECT_FALSE(PARAM_move_into(o.program, setup.program_root(), 3, false)) << "no placement 3";
  // Placement 1 puts it back where it was released.
  ASSERT_TRUE(NCGRP_release(o.program, o.floor_finish));
  EXPECT_TRUE(PARAM_move_into(o.floor_finish, o.program, 1, false));
  EXPECT_EQ(setup.position(o.floor_finish, CAM_VIEW_PROGRAM), 2);
}

TEST_F(SetupGroupsTest, ReleaseAndMoveAreUndone) {
  const int mark = UNDO_set_mark("Move");
  ASSERT_TRUE(NCGRP_release(o.mill_rough, o.cavity_mill));
  ASSERT_TRUE(PARAM_move_into(o.cavity_mill, o.drill_method, 0, false));
  UNDO_undo_to_mark(mark);
  EXPECT_THAT(setup.members(o.mill_rough), ElementsAre(o.cavity_mill));
  EXPECT_THAT(setup.members(o.drill_method), ElementsAre(o.drilling));
  ASSERT_TRUE(NCGRP_release(o.mill_rough, o.cavity_mill));
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(CAM_ask_released_from(o.cavity_mill), nullptr);
  EXPECT_EQ(setup.parent(o.cavity_mill, CAM_VIEW_METHOD), o.mill_rough);
}

TEST_F(SetupGroupsTest, ProcessingAGroupLogsEverythingBelowIt) {
  UPDATE_do_update();
  EXPECT_EQ(SETUP_process_members(o.mcs_mill), 4);  // WORKPIECE and its three operations
  UPDATE_do_update();
  std::vector<tag_t> logged;
  for (const auto& changed : host::geom::last_updated_objects()) logged.push_back(changed.object);
  EXPECT_THAT(logged, ElementsAre(o.workpiece->GetTag(), o.cavity_mill->GetTag(), o.floor_finish->GetTag(),
                                  o.drilling->GetTag()));
  EXPECT_EQ(SETUP_process_members(o.cavity_mill), 0);
  EXPECT_EQ(SETUP_process_members(nullptr), 0);
}

}  // namespace setup_groups_test
