// Instances of operations and divided tool paths: links and unlinks, the
// pending-instance-update flag, the update of the instances, what waits in
// the clipboard, the divided operations' attributes, and undo of each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace instances_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests link operations into sets of instances, change one, and follow what reaches the
// others. A change of a shared parameter flags the edited operation, the update then copies its
// shared parameters to the rest of the set, and clearing the flag is left to the caller. Divisions
// are a separate relation, kept as a tag list on the parent and a tag back on each piece. Undo
// marks are set just before the changes under test, so going back to them leaves the fixture's own
// objects in place.
constexpr int kStepover = 4;     // a shared, inheritable real
constexpr int kCutPattern = 6114;   // a shared, inheritable int

// The members build on each other in declaration order: the session, its setup and objects, then
// copy. Copy is an operation of its own without a program parent and starts unlinked, so each test
// decides when it becomes an instance.
class InstancesTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
  PARAM* copy = setup.create_operation(CAM_CLASS_PMOP_CV, "CAVITY_MILL_COPY", nullptr, o.mill_rough, o.workpiece,
                                       o.mill_d12);
};

TEST_F(InstancesTest, CountsAndListsOfInstances) {
  // Null and a program group count 0, while an operation that was never linked counts 1 and lists
  // itself. A count above 1 therefore means real links.
  EXPECT_EQ(OPR_ask_instance_count(nullptr), 0);
  EXPECT_EQ(OPR_ask_instance_count(o.program), 0);
  EXPECT_EQ(OPR_ask_instance_count(o.cavity_mill), 1);
  EXPECT_THAT(OPR_ask_instances(o.cavity_mill), ElementsAre(o.cavity_mill));
  OPR_link_instances({o.cavity_mill, copy});
  OPR_link_instances({o.floor_finish, copy});  // joins the set copy is in
  EXPECT_EQ(OPR_ask_instance_count(o.cavity_mill), 3);
  // FLOOR_FINISH was linked last but is listed first, so the list does not follow the order of
  // joining.
  EXPECT_THAT(OPR_ask_instances(o.floor_finish), ElementsAre(o.floor_finish, o.cavity_mill, copy));
}

TEST_F(InstancesTest, LinkingRefusesWhatCannotBeInstances) {
  // The three refusals are a member that is not an operation, a list of fewer than two, and the
  // same operation given twice. The count of 1 afterwards shows that none left a partial link
  // behind.
  EXPECT_THROW(OPR_link_instances({o.cavity_mill, o.program}), host::Error);
  EXPECT_THROW(OPR_link_instances({o.cavity_mill}), host::Error);
  EXPECT_THROW(OPR_link_instances({o.cavity_mill, o.cavity_mill}), host::Error);
  EXPECT_EQ(OPR_ask_instance_count(o.cavity_mill), 1);
}

TEST_F(InstancesTest, UnlinkingLeavesTheOthersLinkedAndALastOneAlone) {
  OPR_link_instances({o.cavity_mill, o.floor_finish, copy});
  OPR_unlink_instance(o.floor_finish);
  EXPECT_EQ(OPR_ask_instance_count(o.floor_finish), 1);
  EXPECT_THAT(OPR_ask_instances(copy), ElementsAre(o.cavity_mill, copy));
  // This takes a set of two down to one, and CAVITY_MILL must then count 1 like an operation that
  // was never linked.
  OPR_unlink_instance(copy);
  EXPECT_EQ(OPR_ask_instance_count(o.cavity_mill), 1);
  EXPECT_EQ(OPR_ask_unlink_count(copy), 1);
}

TEST_F(InstancesTest, AChangeOfASharedParameterSetsThePendingFlag) {
  OPR_link_instances({o.cavity_mill, copy});
  // The same parameter and value as the flagging change below, so the missing link is what keeps
  // DRILLING unflagged.
  o.drilling->set_real(kStepover, 30.0);  // not an instance
  o.cavity_mill->set_real(PARAM_ATT_MACHINING_TIME, 3.0);  // each instance's own
  EXPECT_FALSE(OPR_ask_instance_update_pending(o.cavity_mill));
  EXPECT_FALSE(OPR_ask_instance_update_pending(o.drilling));
  o.cavity_mill->set_real(kStepover, 30.0);
  EXPECT_TRUE(OPR_ask_instance_update_pending(o.cavity_mill));
  EXPECT_FALSE(OPR_ask_instance_update_pending(copy));
  // Cleared by hand so that the next flag can come only from remove_own: dropping an own value
  // changes a shared parameter just as setting one does.
  OPR_set_instance_update_pending(o.cavity_mill, false);
  o.cavity_mill->remove_own(kStepover);
  EXPECT_TRUE(OPR_ask_instance_update_pending(o.cavity_mill));
}

// The update makes the other instances hold what the operation holds: its
// own values, and inheritance where it inherits; their own path values stay.
TEST_F(InstancesTest, TheUpdateCopiesTheSharedParametersOnly) {
  // Both values are set before linking, since a change of the shared cut pattern on a linked copy
  // would flag it and spoil the check that the update flags nothing.
  copy->set_real(PARAM_ATT_MACHINING_TIME, 7.0);
  copy->set_int(kCutPattern, 3);
  OPR_link_instances({o.cavity_mill, copy});
  o.cavity_mill->set_real(kStepover, 30.0);
  // The result counts the other instances brought up to date: 1 for a set of two, and 0 for
  // DRILLING, which has none.
  EXPECT_EQ(OPR_update_instances(o.cavity_mill), 1);
  EXPECT_DOUBLE_EQ(copy->ask_real(kStepover), 30.0);
  EXPECT_FALSE(copy->has_own(kCutPattern)) << "the operation inherits it, so the instance does again";
  EXPECT_DOUBLE_EQ(copy->ask_real(PARAM_ATT_MACHINING_TIME), 7.0);
  EXPECT_FALSE(OPR_ask_instance_update_pending(copy)) << "copies made by the update flag nothing";
  EXPECT_TRUE(OPR_ask_instance_update_pending(o.cavity_mill)) << "the update leaves the flag to the caller";
  EXPECT_EQ(OPR_update_instances(o.drilling), 0);
}

TEST_F(InstancesTest, LinksFlagsAndUpdatesAreUndone) {
  // One mark covers the link, the edit with its flag, the update and the unlink, so a single undo
  // must take back all four.
  const int mark = UNDO_set_mark("Edit");
  OPR_link_instances({o.cavity_mill, copy});
  o.cavity_mill->set_real(kStepover, 30.0);
  OPR_update_instances(o.cavity_mill);
  OPR_unlink_instance(copy);
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(OPR_ask_instance_count(o.cavity_mill), 1);
  EXPECT_FALSE(OPR_ask_instance_update_pending(o.cavity_mill));
  // The copy's own stepover came from the update alone, so its absence shows that the copied
  // values are undone too.
  EXPECT_FALSE(copy->has_own(kStepover));

  OPR_link_instances({o.cavity_mill, copy});
  // Set after linking, so this undo takes back the unlink alone and the pair must be whole again.
  const int second = UNDO_set_mark("Unlink");
  OPR_unlink_instance(copy);
  UNDO_undo_to_mark(second);
  EXPECT_THAT(OPR_ask_instances(copy), ElementsAre(o.cavity_mill, copy));
}

TEST_F(InstancesTest, AllInstancesCutOnlyWhenEveryOneWaitsInTheClipboard) {
  OPR_link_instances({o.cavity_mill, o.drilling});
  EXPECT_FALSE(SETUP_all_inst_cut(o.cavity_mill)) << "nothing was cut";
  // Set once after linking and returned to after each cut, so each case starts with the pair
  // linked and nothing in the clipboard.
  const int mark = UNDO_set_mark("Cut");
  setup.cut(CAM_VIEW_PROGRAM, {o.cavity_mill});
  EXPECT_FALSE(SETUP_all_inst_cut(o.cavity_mill)) << "DRILLING stays";
  UNDO_undo_to_mark(mark);
  setup.cut(CAM_VIEW_PROGRAM, {o.cavity_mill, o.drilling});
  EXPECT_TRUE(SETUP_all_inst_cut(o.drilling));
  UNDO_undo_to_mark(mark);
  setup.cut(CAM_VIEW_PROGRAM, {o.program});
  EXPECT_TRUE(SETUP_all_inst_cut(o.cavity_mill)) << "both lie below the cut program";
  UNDO_undo_to_mark(mark);
  // Both instances are named here as in the cut that answered true, so the answer depends on how
  // they were taken.
  setup.copy(CAM_VIEW_PROGRAM, {o.cavity_mill, o.drilling});
  EXPECT_FALSE(SETUP_all_inst_cut(o.cavity_mill)) << "copied objects are not cut";
}

TEST_F(InstancesTest, TheGenerateInstancesPreferenceIsOffUntilSet) {
  EXPECT_EQ(CP_ask_if_generate_instance(), 0);
  CP_set_if_generate_instance(1);
  EXPECT_EQ(CP_ask_if_generate_instance(), 1);
}

// Adds two operations under the program to serve as pieces; they are created before any test body
// runs, so undoing a division leaves them standing.
class DividedTest : public InstancesTest {
 protected:
  PARAM* piece1 = setup.create_operation(CAM_CLASS_PMOP_CV, "CAVITY_MILL_1", o.program, nullptr, nullptr, nullptr);
  PARAM* piece2 = setup.create_operation(CAM_CLASS_PMOP_CV, "CAVITY_MILL_2", o.program, nullptr, nullptr, nullptr);
};

TEST_F(DividedTest, TheAttributesNameTheParentAndItsPiecesInOrder) {
  EXPECT_FALSE(OPR_is_divided_source(o.cavity_mill));
  // The pieces are given against their order of creation, so the checks show that the list keeps
  // the caller's order.
  OPR_set_divided(o.cavity_mill, {piece2, piece1});
  EXPECT_EQ(o.cavity_mill->ask_tag_list(PARAM_ATT_DIVIDED_OPERATIONS),
            (std::vector<ZQS::Tag>{piece2->GetTag(), piece1->GetTag()}));
  EXPECT_EQ(piece1->ask_tag(PARAM_ATT_DIVIDE_PARENT), o.cavity_mill->GetTag());
  EXPECT_THAT(OPR_ask_divided_operations(o.cavity_mill), ElementsAre(piece2, piece1));
  EXPECT_EQ(OPR_ask_divide_parent(piece1), o.cavity_mill);
  EXPECT_TRUE(OPR_is_divided_source(o.cavity_mill));
  EXPECT_TRUE(OPR_is_divided_piece(piece2));
  EXPECT_FALSE(OPR_is_divided_piece(o.cavity_mill));
  EXPECT_EQ(OPR_ask_divide_parent(o.program), nullptr);
  EXPECT_THAT(OPR_ask_divided_operations(o.program), IsEmpty());
  // A new division lets go of pieces it leaves out.
  OPR_set_divided(o.cavity_mill, {piece1});
  // CAVITY_MILL was already piece1's parent, so naming that piece again is accepted, while piece2
  // loses its tag back.
  EXPECT_EQ(OPR_ask_divide_parent(piece2), nullptr);
}

TEST_F(DividedTest, BadDivisionsAreRefusedAndChangeNothing) {
  // Gives piece2 another parent first, which is what the last refusal below runs into.
  OPR_set_divided(o.floor_finish, {piece2});
  EXPECT_THROW(OPR_set_divided(o.program, {piece1}), host::Error);
  // The valid piece comes before the bad one, so a division that wrote as it went would leave
  // piece1 with a parent; the null parent checked below rules that out.
  EXPECT_THROW(OPR_set_divided(o.cavity_mill, {piece1, o.program}), host::Error);
  EXPECT_THROW(OPR_set_divided(o.cavity_mill, {o.cavity_mill}), host::Error);
  EXPECT_THROW(OPR_set_divided(o.cavity_mill, {piece1, piece2}), host::Error) << "piece2 is FLOOR_FINISH's";
  EXPECT_FALSE(OPR_is_divided_source(o.cavity_mill));
  EXPECT_EQ(OPR_ask_divide_parent(piece1), nullptr);
  EXPECT_EQ(OPR_ask_divide_parent(piece2), o.floor_finish);
}

TEST_F(DividedTest, ADivisionIsUndone) {
  const int mark = UNDO_set_mark("Divide");
  OPR_set_divided(o.cavity_mill, {piece1, piece2});
  UNDO_undo_to_mark(mark);
  // Both sides are asked because the relation is stored twice, on the parent and on the piece.
  EXPECT_FALSE(OPR_is_divided_source(o.cavity_mill));
  EXPECT_FALSE(OPR_is_divided_piece(piece1));
}

}  // namespace instances_test
