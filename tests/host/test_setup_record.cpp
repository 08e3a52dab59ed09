// The setup's interface record deleting objects (position 125), the 2D
// turning workpiece's entities of a setup, and the update in progress.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/geom/update.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace setup_record_test {

using ::testing::ElementsAre;

// Googletest builds a new fixture for each test, so a deletion in one test can't reach another.
// The references are bound from `sample`, which must stay declared first because members are
// initialised in declaration order.
class SetupRecordTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  UI_SETUP_s& record = sample.record();
  const host::testing::SampleObjects& o = sample.objects();
};

// Deletes a program and follows the effect through the views, the display lists, the selection and
// undo. `cavity_mill` lies below the program and goes with it, while `mill_rough` holds the same
// operation in another view and stays, only emptied.
TEST_F(SetupRecordTest, DeletingTakesTheObjectAndWhatLiesBelowItOutOfTheSetupAndTheLists) {
  record.take_displayed(o.cavity_mill);
  record.take_displayed(o.mill_rough);
  record.take_path_displayed(o.floor_finish);
  RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
  RING_append(ring, 0, o.floor_finish);
  RING_append(ring, 0, o.drilling);
  // The ring is deleted straight after this call, so the later check of `shown_selection` reads
  // what the record itself keeps.
  record.take_selection(ring);
  RING_delete(ring);
  // The mark has to precede the deletion, since undoing to it is what brings the objects back.
  const int mark = UNDO_set_mark("Delete");
  record.delete_object(o.program->GetTag());
  EXPECT_FALSE(setup.holds(o.program));
  EXPECT_FALSE(setup.holds(o.cavity_mill));
  EXPECT_TRUE(setup.holds(o.mill_rough));
  EXPECT_THAT(setup.members(o.mill_rough), ::testing::IsEmpty()) << "its operations left the other views";
  EXPECT_FALSE(record.is_displayed(o.cavity_mill));
  EXPECT_FALSE(record.is_displayed(o.floor_finish));
  EXPECT_TRUE(record.is_displayed(o.mill_rough));
  EXPECT_TRUE(record.shown_selection.empty());
  // Only the tag passed in is recorded, not those of the operations that went with it.
  EXPECT_THAT(record.deleted(), ElementsAre(o.program->GetTag()));
  UNDO_undo_to_mark(mark);
  EXPECT_TRUE(setup.holds(o.cavity_mill));
  EXPECT_THAT(setup.members(o.mill_rough), ElementsAre(o.cavity_mill));
}

// Deleting an object twice (or one below an object deleted before) is a
// fault of the caller: it is refused and nothing changes.
TEST_F(SetupRecordTest, ATagThatNamesNoObjectOfTheSetupOrASystemObjectIsRefused) {
  record.delete_object(o.program->GetTag());
  // Counted after the one valid deletion, so the four refused calls below are measured against it.
  const std::size_t objects = setup.object_count();
  EXPECT_THROW(record.delete_object(o.program->GetTag()), host::Error);
  EXPECT_THROW(record.delete_object(o.cavity_mill->GetTag()), host::Error);
  EXPECT_THROW(record.delete_object(0), host::Error);
  EXPECT_THROW(record.delete_object(setup.null_group(CAM_VIEW_METHOD)->GetTag()), host::Error);
  EXPECT_EQ(setup.object_count(), objects);
  EXPECT_EQ(record.deleted().size(), 1u);
}

TEST_F(SetupRecordTest, TheTurningWorkpiecesEntitiesAreForgottenOnlyAllAtOnce) {
  const std::uint32_t* entities = nullptr;
  EXPECT_EQ(SETUP_ask_2d_turn_ipw(&setup, &entities), 0);
  EXPECT_EQ(entities, nullptr);
  const tag_t a = host::geom::create_entity(ENTITY_LINE, 0);
  const tag_t b = host::geom::create_entity(ENTITY_ARC, 0);
  setup.add_turn_2d_ipw_entity(a);
  setup.add_turn_2d_ipw_entity(b);
  // An assertion that stops the test, because `entities[1]` may be read only if two entities were
  // returned.
  ASSERT_EQ(SETUP_ask_2d_turn_ipw(&setup, &entities), 2);
  EXPECT_EQ(entities[1], b);
  // Dropping from two entities to one is refused, and the count stays 2; only zero is accepted.
  EXPECT_THROW(SETUP_set_2d_turn_ipw_count(&setup, 1), host::Error);
  // A null output pointer is allowed when just the count is wanted.
  EXPECT_EQ(SETUP_ask_2d_turn_ipw(&setup, nullptr), 2);
  SETUP_set_2d_turn_ipw_count(&setup, 0);
  EXPECT_EQ(SETUP_ask_2d_turn_ipw(&setup, nullptr), 0);
  EXPECT_TRUE(host::geom::exists(a)) << "the entities are the caller's to delete";
  EXPECT_EQ(SETUP_ask_2d_turn_ipw(nullptr, &entities), 0);
}

TEST_F(SetupRecordTest, AnUpdateIsInProgressWhileItRuns) {
  EXPECT_FALSE(UPDATE_is_update_in_progress());
  {
    // The update counts as running for the lifetime of this object, so the inner braces end it
    // before the next check.
    host::geom::UpdateRunning running;
    EXPECT_TRUE(UPDATE_is_update_in_progress());
  }
  EXPECT_FALSE(UPDATE_is_update_in_progress());
  UPDATE_do_update();
  EXPECT_FALSE(UPDATE_is_update_in_progress());
}

}  // namespace setup_record_test
