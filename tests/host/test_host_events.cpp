// The host's events that navigators follow: tag sets and their flattening,
// the instances of an assembly and their occurrences, blanking announced
// on the hidden and shown lists, the undo button reaching module roots, and
// the feature-teaching builder.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/feature_teaching.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/occurrence.hpp"
#include "host/nav/module_root.hpp"
#include "host/om/framework_classes.hpp"
#include "host/uicomp.hpp"
#include "host_test.hpp"

namespace {

class HostEventsTest : public host::testing::HostTest {};

TEST_F(HostEventsTest, TagSetsFlattenToTheirTagsInAscendingOrderEachOnce) {
  OM_tag_set_s* inner = OM_create_tag_set();
  OM_tag_set_s* outer = OM_create_tag_set();
  OM_insert_into_tag_set(inner, 30);
  OM_insert_into_tag_set(inner, 10);
  OM_insert_into_tag_set(inner, 0);  // ignored
  OM_insert_into_tag_set(outer, 20);
  OM_insert_into_tag_set(outer, 10);
  // From here the sets hold each other in a circle, and flattening has to visit a set once or it
  // would not end. Tag 10 is in both sets and still comes out once. Either set gives the same
  // tags, since each reaches the other.
  OM_insert_set_into_tag_set(outer, inner);
  OM_insert_set_into_tag_set(outer, inner);  // held twice, walked once
  OM_insert_set_into_tag_set(inner, outer);  // each holds the other
  OM_insert_set_into_tag_set(outer, outer);  // itself: ignored
  EXPECT_EQ(OM_flatten_tag_set(outer), (std::vector<std::uint32_t>{10, 20, 30}));
  EXPECT_EQ(OM_flatten_tag_set(inner), (std::vector<std::uint32_t>{10, 20, 30}));
  EXPECT_TRUE(OM_flatten_tag_set(nullptr).empty());
  // A set does not own the sets it holds: `inner` is still there to be deleted after `outer`.
  OM_delete_tag_set(outer);
  OM_delete_tag_set(inner);
}

TEST_F(HostEventsTest, AnInstanceUsedUnderTwoOccurrencesHasBothInItsPart) {
  const tag_t assembly = host::geom::add_component_part("/parts/assembly.prt");
  const tag_t sub = host::geom::add_component_part("/parts/sub.prt");
  const tag_t bolt = host::geom::add_component_part("/parts/bolt.prt");
  const tag_t top = host::geom::add_part_occurrence(NULL_TAG, assembly);
  // The same part placed twice under the top gives two occurrences with an instance each.
  const tag_t left = host::geom::add_part_occurrence(top, sub);
  const tag_t right = host::geom::add_part_occurrence(top, sub);
  // Without an instance given, adding the occurrence makes a new one; `bolt_right` below is handed
  // that same instance and so shares it.
  const tag_t bolt_left = host::geom::add_part_occurrence(left, bolt);
  const tag_t instance = OCC_ask_instance_of_part_occ(bolt_left);
  const tag_t bolt_right = host::geom::add_part_occurrence(right, bolt, instance);
  ASSERT_NE(instance, NULL_TAG);
  EXPECT_EQ(OCC_ask_instance_of_part_occ(top), NULL_TAG) << "a root stands for no instance";
  EXPECT_NE(OCC_ask_instance_of_part_occ(left), OCC_ask_instance_of_part_occ(right));
  EXPECT_EQ(OCC_ask_instance_of_part_occ(bolt_right), instance);
  // The instance belongs to the part of the root occurrence, not to the sub part the bolts sit in.
  EXPECT_EQ(PART_ask_part_of_object(instance), assembly);
  // Asked for a single occurrence, the answer is the one added first.
  EXPECT_EQ(OCC_ask_part_occ_of_instance(instance), bolt_left);
  EXPECT_EQ(OCC_ask_part_occs_of_instance_in_part(instance, assembly), (std::vector<tag_t>{bolt_left, bolt_right}));
  EXPECT_TRUE(OCC_ask_part_occs_of_instance_in_part(instance, bolt).empty()) << "a part without that instance";
  // An unknown instance is answered with NULL_TAG when asked about, but refused with an exception
  // when an occurrence is to be built on it.
  EXPECT_EQ(OCC_ask_part_occ_of_instance(12345), NULL_TAG);
  EXPECT_THROW(host::geom::add_part_occurrence(top, bolt, 12345), std::invalid_argument);
}

struct Heard {
  int reason;
  std::vector<tag_t> tags;
};
// Global because the callback is a plain function; the test empties it before the first event.
std::vector<Heard> g_events_heard;
void hear_blanking(int reason, const void* data, void*) {
  const auto* blank = static_cast<const DSS_blank_data_s*>(data);
  // The tags are copied out of the event's data, so they can be compared after the call has ended.
  g_events_heard.push_back({reason, std::vector<tag_t>(blank->objects, blank->objects + blank->count)});
}

TEST_F(HostEventsTest, BlankingAnnouncesOnlyTheObjectsThatChanged) {
  const int hidden = ZQ_REASON_ask_reason_number(18);
  const int shown = ZQ_REASON_ask_reason_number(19);
  // One function listens on both lists; the reason stored with an event tells them apart.
  CALLBACK_add_function(hidden, hear_blanking, nullptr);
  CALLBACK_add_function(shown, hear_blanking, nullptr);
  g_events_heard.clear();
  const tag_t first[] = {7, 8};
  const tag_t second[] = {8, 9};
  DSS_ATTR_blank_objects(2, first);
  DSS_ATTR_blank_objects(2, second);
  DSS_ATTR_blank_objects(2, second);  // nothing changes: nothing said
  DSS_ATTR_unblank_objects(2, first);
  DSS_ATTR_unblank_objects(0, nullptr);
  // Five calls, three events. The second call names 8 and 9, but 8 is hidden already, so 9 alone
  // is announced. The repeated call and the empty one say nothing.
  ASSERT_EQ(g_events_heard.size(), 3u);
  EXPECT_EQ(g_events_heard[0].reason, hidden);
  EXPECT_EQ(g_events_heard[0].tags, (std::vector<tag_t>{7, 8}));
  EXPECT_EQ(g_events_heard[1].tags, (std::vector<tag_t>{9}));
  EXPECT_EQ(g_events_heard[2].reason, shown);
  EXPECT_EQ(g_events_heard[2].tags, (std::vector<tag_t>{7, 8}));
  // 9 was not among the objects shown again, so it stays hidden.
  EXPECT_TRUE(DSS_ATTR_is_blanked(9));
  EXPECT_FALSE(DSS_ATTR_is_blanked(8));
}

// A module root that writes down what the undo button told it.
class RecordingRoot : public ZQS::Nav::NavigatorModuleRoot {
 public:
  int OnPreUndo(int mark, void*) override {
    heard.push_back(std::string("pre ") + UNDO_ask_mark_name(mark));
    return 0;
  }
  int OnPostUndo(int mark, void*) override {
    // Asks for the name and visibility after the undo, which works only while the mark still
    // exists; the host must forget it after this hook.
    heard.push_back(std::string("post ") + UNDO_ask_mark_name(mark) + " " +
                    std::to_string(UNDO_ask_mark_visibility(mark)));
    return 0;
  }
  std::vector<std::string> heard;
};
// Does nothing: the undo test needs a registered callback, not its effect.
void ignore_event(int, const void*, void*) {}

TEST_F(HostEventsTest, TheUndoButtonTellsRootsWithCallbacksBeforeAndAfterWhileTheMarkIsSet) {
  RecordingRoot listening, silent;
  listening.RegisterCallback(CALLBACK_ask_reason_number(CALLBACK_OBJECTS_HIDDEN), ignore_event);
  silent.RegisterCallback(0, ignore_event);  // names no list: nothing registered
  EXPECT_TRUE(listening.IsCallbackRegistered());
  EXPECT_FALSE(silent.IsCallbackRegistered());
  UNDO_ZQ_set_mark(UNDO_VISIBLE, "First");
  UNDO_ZQ_set_mark(UNDO_INVISIBLE, "Hidden step");
  // The hidden step was set last, but the button goes back to the latest visible mark, so the
  // roots hear of "First".
  ASSERT_TRUE(UNDO_user_undo());
  EXPECT_EQ(listening.heard, (std::vector<std::string>{"pre First", "post First 1"}));
  EXPECT_TRUE(silent.heard.empty());
  EXPECT_EQ(UNDO_ZQ_find_mark("First"), UNDO_kNoMark) << "forgotten after the hooks ran";
  // Takes the root's callback off its list. The object itself is a local variable, so what it
  // heard can still be read below.
  listening.cascade_destroy();
  EXPECT_EQ(CALLBACK_ask_function_count(CALLBACK_ask_reason_number(CALLBACK_OBJECTS_HIDDEN)), 0u);
  UNDO_ZQ_set_mark(UNDO_VISIBLE, "Second");
  ASSERT_TRUE(UNDO_user_undo());
  EXPECT_EQ(listening.heard.size(), 2u) << "a root gone hears nothing";
}

TEST_F(HostEventsTest, TheTeachingBuilderTeachesANamedKindWithFacesOnce) {
  auto* setup_iface =
      dynamic_cast<ZQS::JAM::SetupOperations*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.CAMSetup"));
  ASSERT_NE(setup_iface, nullptr);
  // No setup has been created in this test, so asking for the builder throws and leaves the
  // message checked next.
  EXPECT_THROW(setup_iface->CreateFeatureTeachingBuilder(0, 0), host::Error);
  EXPECT_EQ(ERROR_ask_fail_message(CAM_kSetupError), "There is no setup to teach features in.");
  // The cases build on one another, as taught features stay. A missing name and missing faces are
  // refused with 1, the third case teaches SLOT_T and answers 0, and the fourth is refused because
  // that name is taken.
  const struct {
    const char* name;
    std::vector<tag_t> faces;
    int answer;
    std::size_t taught;
  } cases[] = {{"", {5}, 1, 0}, {"SLOT_T", {}, 1, 0}, {"SLOT_T", {5, 6}, 0, 1}, {"SLOT_T", {7}, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The builder is released at the end of each round, while what it taught remains.
    OM_owned_ptr<ZQS::CamBuilder::FeatureTeaching> builder(static_cast<ZQS::CamBuilder::FeatureTeaching*>(
        ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_FEATURE_TEACHING_BUILDER, ZQS::OM::kObjectMemory)));
    builder->name = c.name;
    builder->faces = c.faces;
    EXPECT_EQ(builder->Commit(), c.answer);
    EXPECT_EQ(host::cam::taught_features().size(), c.taught);
  }
  // The refused second SLOT_T did not replace the faces with its 7.
  EXPECT_EQ(host::cam::taught_features()[0].faces, (std::vector<tag_t>{5, 6}));
}

}  // namespace
