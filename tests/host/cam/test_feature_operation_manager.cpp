// The CAM core's feature-operation manager as the CAM assembly view uses it:
// the wildcard match of its filters, a filter's criteria and what it keeps,
// entries rebuilt from the instances' objects and grouped by properties,
// hidden while the filter is applied, allocation, undo of its settings, and
// display-only copies of operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/feature_operation_manager.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/occurrence.hpp"
#include "host_test.hpp"
#include "sample_cam_assembly.hpp"
#include "sample_features.hpp"
#include "sample_setup.hpp"

namespace {

using ::testing::ElementsAre;
using ZQS::NavUtils::WildcardMatch;

// The tests go from the wildcard match, through a filter and its criteria, to a manager filled
// from a sample assembly. There, the instance manager turns each instance into objects, Rebuild
// makes entries of them, and SetGrouping followed by Regroup arranges the entries in a tree under
// the root group. A filter changes what the tree shows only while it is applied. For undo, a mark
// is set and LogForUndo called before the settings change.
TEST(FeatureOperationFilter, WildcardsMatchWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"*", "", true},          {"", "", true},           {"", "A", false},         {"*HOLE*", "HOLE_1", true},
      {"*hole*", "DRILL_HOLE", true}, {"HOLE_?", "HOLE_12", false}, {"HOLE_??", "HOLE_12", true}, {"*_2", "BLOCK_2", true},
      {"*_2", "BLOCK_21", false}, {"%s%n", "%s%n", true},   {"%s", "x", false},       {"a*b*c", "aXbYc", true},
      {"a*b*c", "aXbY", false}, {"[a]", "a", false},       {"[a]", "[A]", true},     {"**", "anything", true},
  };
  // A question mark stands for exactly one character, so "HOLE_?" fails on "HOLE_12". The pattern
  // must cover the whole text, so "*_2" fails on "BLOCK_21". Brackets and percent signs are plain
  // characters: "[a]" matches "[A]" but not "a".
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
  // A long pattern of stars against a long text ends quickly (no backtracking blow-up).
  std::string stars(500, '*');
  // The closing b is what makes this hard: the text holds only a, so the match must fail, and a
  // matcher that tried every split between 500 stars would not finish.
  stars += 'b';  // appended: g++ 12 warns falsely about a temporary string plus a literal
  EXPECT_FALSE(WildcardMatch(stars, std::string(2000, 'a')));
}

TEST(FeatureOperationFilter, IncludingAndExcludingCriteriaAndTheirOrder) {
  using ZQS::NavUtils::kExclude;
  using ZQS::NavUtils::kInclude;
  using ZQS::NavUtils::StringFilterCriterionFactory;
  auto filter = ZQS::NavUtils::FilterFactory::Create("F");
  // A criterion picks a property by its index in this list: 0 is the instance name and 2 the
  // feature name.
  const std::vector<std::string> hole1 = {"B_1", "MCS", "HOLE_1", "DRILLING", "PROGRAM"};
  const std::vector<std::string> hole2 = {"B_2", "MCS", "HOLE_2", "DRILLING", "PROGRAM"};
  EXPECT_TRUE(filter->Keeps(hole1)) << "no criterion keeps everything";
  filter->Add(StringFilterCriterionFactory::Create(2, kInclude, "*HOLE*"));
  EXPECT_TRUE(filter->Keeps(hole1));
  filter->Add(StringFilterCriterionFactory::Create(0, kExclude, "*_2"));
  EXPECT_TRUE(filter->Keeps(hole1));
  // HOLE_2 matches the including criterion, but B_2 matches the excluding one, and exclusion wins.
  EXPECT_FALSE(filter->Keeps(hole2));
  filter->Add(StringFilterCriterionFactory::Create(7, kInclude, "x"));  // a property no entry has: matches ""
  EXPECT_TRUE(filter->Keeps(hole1)) << "one including criterion matching is enough";
  // Take and insert keep the criterion; positions outside are clamped or refused.
  auto taken = filter->Take(0);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(filter->Take(5), nullptr);
  // Taking the first criterion left "*_2" and "x". Position 99 is past the end, so the criterion
  // goes in last instead of being lost.
  filter->Insert(99, std::move(taken));
  std::vector<std::string> order;
  for (int i = 0; i < filter->GetCount(); ++i) order.push_back(filter->Get(i)->GetFilterString());
  EXPECT_THAT(order, ElementsAre("*_2", "x", "*HOLE*"));
  filter->Remove(-1);
  // With three criteria the last index is 2, so 3 is just outside and, like -1 above, removes
  // nothing.
  filter->Remove(3);
  EXPECT_EQ(filter->GetCount(), 3);
  auto copy = filter->Clone();
  filter->Remove(0);
  EXPECT_EQ(copy->GetCount(), 3) << "a clone is a copy";
}

// Gives each test a setup with a feature-operation manager and an instance manager, already filled
// with the entries of the sample assembly. The assembly is built from the features, so these come
// first.
class FeatureOperationManagerTest : public host::testing::HostTest {
 protected:
  FeatureOperationManagerTest() {
    features = host::testing::add_sample_features(sample.setup(), sample.objects());
    assembly = host::testing::add_sample_cam_assembly(features);
    manager = ZQS::Cam::FeatureOperationManagerFactory::Create(&sample.setup());
    SETUP_set_feature_operation_manager(&sample.setup(), manager);
    instances = ZQS::Cam::MPInstanceManagerFactory::Create(&sample.setup());
    SETUP_set_mp_instance_manager(&sample.setup(), instances);
    std::vector<ZQS::Cam::MPInstanceObject> objects;
    // The objects of all instances are collected before the one Rebuild, because Rebuild replaces
    // the entries it finds; a call per instance would leave only the last instance's.
    for (tag_t i : assembly.instances) instances->AppendInstanceObjects(i, objects);
    manager->Rebuild(objects);
  }
  // The root's rows as "depth name" lines, hidden ones left out.
  std::vector<std::string> tree() {
    std::vector<std::string> out;
    walk(manager->GetRootGroup(), 0, out);
    return out;
  }
  static void walk(ZQS::NavUtils::IGroupEntry* group, int depth, std::vector<std::string>& out) {
    for (int i = 0; i < group->GetChildCount(); ++i) {
      ZQS::NavUtils::IEntry* e = group->GetChild(i);
      // Skipping a hidden group skips everything below it too, since the walk never descends into
      // it.
      if (e->IsHidden()) continue;
      out.push_back(std::string(static_cast<std::size_t>(depth * 2), ' ') + e->GetName());
      if (!e->IsLeaf()) walk(dynamic_cast<ZQS::NavUtils::IGroupEntry*>(e), depth + 1, out);
    }
  }

  host::testing::SampleSession sample;
  host::testing::SampleFeatures features;
  host::testing::SampleCamAssembly assembly;
  ZQS::Cam::FeatureOperationManager* manager = nullptr;
  ZQS::Cam::MPInstanceManager* instances = nullptr;
};

TEST_F(FeatureOperationManagerTest, EntriesPerInstanceGroupedAndHiddenByTheAppliedFilter) {
  EXPECT_EQ(SETUP_ask_feature_operation_manager(&sample.setup()), manager);
  // Two instances with four entries each. Entries follow the order of the instances, so index 4
  // below is the first entry of the second one.
  ASSERT_EQ(manager->Entries().size(), 8u);
  EXPECT_THAT(manager->Entries()[0]->GetProperties(),
              ElementsAre("SAMPLE_BLOCK_1", "MCS_MILL", "HOLE_1", "DRILLING", "PROGRAM"));
  EXPECT_EQ(manager->Entries()[0]->GetOperation(), sample.objects().drilling->GetTag());
  EXPECT_EQ(manager->Entries()[4]->GetSecondValue(), assembly.instances[1]);
  manager->SetGrouping({0, 9, 2});  // an index outside 0-4 is dropped
  EXPECT_THAT(manager->GetGrouping(), ElementsAre(0, 2));
  manager->Regroup();
  const std::vector<std::string> grouped = tree();
  // Two instance groups, eight feature groups (four under each instance) and one entry in each of
  // these.
  ASSERT_EQ(grouped.size(), 2u + 8u + 8u);
  EXPECT_EQ(grouped[0], "SAMPLE_BLOCK_1");
  EXPECT_EQ(grouped[1], "  HOLE_1");
  EXPECT_EQ(grouped[2], "    DRILLING - HOLE_1");
  // The filter hides only while applied; a group with every entry hidden is hidden.
  manager->SetActiveFilter(ZQS::NavUtils::FilterFactory::Create("F"));
  manager->GetActiveFilter()->Add(
      ZQS::NavUtils::StringFilterCriterionFactory::Create(0, ZQS::NavUtils::kExclude, "*_1"));
  // Setting a filter and giving it a criterion hides nothing yet; the rows change only with
  // ApplyFilter.
  EXPECT_EQ(tree().size(), grouped.size());
  manager->ApplyFilter();
  // The criterion looks at property 0 only, so it hides all of SAMPLE_BLOCK_1 but not the HOLE_1
  // entry under SAMPLE_BLOCK_2. One instance group, four feature groups and four entries remain.
  EXPECT_EQ(tree().size(), 1u + 4u + 4u);
  EXPECT_EQ(tree()[0], "SAMPLE_BLOCK_2");
  manager->RemoveFilter();
  EXPECT_EQ(tree().size(), grouped.size());
}

TEST_F(FeatureOperationManagerTest, ReplacedEntriesLiveUntilDeleteRetiredAndUndoFindsEntriesByTag) {
  manager->SetGrouping({0});
  manager->Regroup();
  std::vector<std::uint32_t> replaced;
  // Tags are kept instead of pointers because a tag can still be looked up after its entry is
  // deleted and then gives null, while the pointer would dangle.
  for (const auto* e : manager->Entries()) replaced.push_back(e->GetTag());
  const std::uint32_t group = dynamic_cast<ZQS::OM::Object*>(manager->GetRootGroup()->GetChild(0))->GetTag();
  const UNDO_mark_t mark = UNDO_set_mark("rebuild");
  // Logged after the mark and before the rebuild, so the saved settings refer to entries that are
  // gone by the time undo runs.
  manager->LogForUndo();
  std::vector<ZQS::Cam::MPInstanceObject> objects;
  for (tag_t i : assembly.instances) instances->AppendInstanceObjects(i, objects);
  manager->Rebuild(objects);
  ASSERT_EQ(manager->Entries().size(), 8u);
  // The rebuild took the two groups and the eight entries out.
  EXPECT_EQ(manager->RetiredCount(), 2u + 8u);
  for (std::uint32_t tag : replaced) EXPECT_NE(OM_ask_object_of_tag(tag), nullptr) << "kept until asked";
  // Rebuild only sets the old groups and entries aside; they stay reachable by tag until this call
  // deletes them.
  manager->DeleteRetired();
  EXPECT_EQ(manager->RetiredCount(), 0u);
  for (std::uint32_t tag : replaced) EXPECT_EQ(OM_ask_object_of_tag(tag), nullptr) << "deleted";
  EXPECT_EQ(OM_ask_object_of_tag(group), nullptr);
  // The grouping by instance survives the rebuild, so the tree again has two groups over eight
  // entries without another Regroup.
  EXPECT_EQ(tree().size(), 2u + 8u) << "the new groups and entries stand";
  manager->DeleteRetired();  // nothing left to delete
  // Undo of the settings logged before the rebuild: the allocation it saved
  // was of the deleted entries; the new ones keep theirs.
  manager->Allocate(manager->GetRootGroup(), nullptr, nullptr, nullptr, nullptr);
  UNDO_undo_to_mark(mark);
  int allocated = 0;
  for (const auto* e : manager->Entries()) allocated += e->IsAllocated() ? 1 : 0;
  // All eight stay allocated although none was when the settings were logged: the saved state
  // names the deleted entries, and undo must pass over those tags without touching the new
  // entries.
  EXPECT_EQ(allocated, 8);
  EXPECT_THAT(manager->GetGrouping(), ElementsAre(0));
}

TEST_F(FeatureOperationManagerTest, AllocateAndUndoOfTheSettings) {
  manager->SetGrouping({0});
  manager->Regroup();
  const UNDO_mark_t mark = UNDO_set_mark("assembly");
  manager->LogForUndo();
  // Allocating a group allocates the entries below it, here the four of the second instance.
  manager->Allocate(manager->GetRootGroup()->GetChild(1), nullptr, nullptr, nullptr, nullptr);
  manager->SetFilterApplied(true);
  manager->SetGrouping({});
  int allocated = 0;
  for (const auto* e : manager->Entries()) allocated += e->IsAllocated() ? 1 : 0;
  EXPECT_EQ(allocated, 4) << "the second instance's group";
  // One LogForUndo covers all three changes made since: the allocation, the applied flag and the
  // grouping.
  UNDO_undo_to_mark(mark);
  allocated = 0;
  for (const auto* e : manager->Entries()) allocated += e->IsAllocated() ? 1 : 0;
  EXPECT_EQ(allocated, 0);
  EXPECT_FALSE(manager->IsFilterApplied());
  EXPECT_THAT(manager->GetGrouping(), ElementsAre(0));
  // Setting the manager is undone as well.
  const UNDO_mark_t second = UNDO_set_mark("replace");
  // No LogForUndo here: setting the manager on the setup records its own undo step. The replaced
  // manager must stay alive, since undo brings back the same object, as the pointer comparison at
  // the end checks.
  SETUP_set_feature_operation_manager(&sample.setup(), ZQS::Cam::FeatureOperationManagerFactory::Create(&sample.setup()));
  EXPECT_NE(SETUP_ask_feature_operation_manager(&sample.setup()), manager);
  UNDO_undo_to_mark(second);
  EXPECT_EQ(SETUP_ask_feature_operation_manager(&sample.setup()), manager);
}

TEST_F(FeatureOperationManagerTest, DisplayCopiesHoldTheOperationsValuesAndPathInNoView) {
  PARAM* drilling = sample.objects().drilling;
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s e;
  e.motion_type = PATH_MOTION_CUT;
  e.end = {1, 2, 3};
  path->append(e);
  // The path is moved into the operation, so the test reads it back through OPR_ask_tool_path from
  // here on.
  OPR_set_tool_path(drilling, std::move(path));
  PARAM* copy = OPR_create_display_copy(drilling, "FORDISPLAYONLY", assembly.instances[0]);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "FORDISPLAYONLY");
  EXPECT_EQ(copy->class_id(), drilling->class_id());
  EXPECT_TRUE(sample.setup().holds(copy));
  // The setup holds the copy, yet it has no parent in any view, which keeps it out of the
  // operation trees.
  for (int view = 0; view < CAM_GROUP_VIEW_COUNT; ++view) EXPECT_EQ(CAM_ask_parent_in_view(copy, view), nullptr);
  EXPECT_EQ(copy->ask_real(PARAM_ATT_SPINDLE_SPEED), drilling->ask_real(PARAM_ATT_SPINDLE_SPEED));
  ASSERT_NE(OPR_ask_tool_path(copy), nullptr);
  EXPECT_EQ(OPR_ask_tool_path(copy)->size(), 1u);
  // Separate path objects mean that a change to one operation's path does not reach the other's.
  EXPECT_NE(OPR_ask_tool_path(copy), OPR_ask_tool_path(drilling)) << "a copy of the path";
  EXPECT_EQ(OPR_ask_display_copy_instance(copy), assembly.instances[0]);
  // Zero tells an ordinary operation from a display copy, which answers with the instance it was
  // made for.
  EXPECT_EQ(OPR_ask_display_copy_instance(drilling), 0u);
  EXPECT_EQ(OPR_create_display_copy(nullptr, "X", 0), nullptr);
  EXPECT_EQ(ZQS::CPARAM_feed_valueFactory::object(), ZQS::CPARAM_feed_valueFactory::object()) << "one shared value";
}

}  // namespace
