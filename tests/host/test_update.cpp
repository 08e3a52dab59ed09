// The update of the part: changed objects, deletions, and the display drawn again.
#include <gtest/gtest.h>

#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host_test.hpp"

namespace {

using Kind = host::geom::DisplayRecord::Kind;

// Runs one update cycle: deletions and changed objects are logged first, UPDATE_do_update then
// works them off in one go, and the test reads back what was processed, how many updates ran and
// how often the display was refreshed.
class UpdateTest : public host::testing::HostTest {};

TEST_F(UpdateTest, AnUpdateDeletesWhatWasLoggedUpdatesTheChangedObjectsAndRedraws) {
  const tag_t doomed = host::geom::create_point({0, 0, 0});
  const tag_t kept = host::geom::create_point({1, 0, 0});
  UPDATE_log_entity_to_delete(doomed);
  UPDATE_log_object_changed(41, 2);
  UPDATE_log_object_changed(NULL_TAG, 2);  // nothing to update
  UPDATE_log_object_changed(42, 0x40000);
  // Taken as a baseline, because the checks below care how far the count moves, not where it
  // starts.
  const int updates = host::geom::update_count();
  EXPECT_EQ(UPDATE_do_update(), 0);
  EXPECT_FALSE(host::geom::exists(doomed));
  EXPECT_TRUE(host::geom::exists(kept));
  EXPECT_EQ(host::geom::update_count(), updates + 1);
  // Three changes were logged and the NULL_TAG one is dropped, leaving two in logging order.
  // ASSERT stops the test before the indexing below could run past the end.
  ASSERT_EQ(host::geom::last_updated_objects().size(), 2u);
  EXPECT_EQ(host::geom::last_updated_objects()[0].object, 41u);
  EXPECT_EQ(host::geom::last_updated_objects()[1].flag, 0x40000);
  EXPECT_EQ(host::geom::display_count(Kind::Refresh), 1);

  EXPECT_EQ(UPDATE_do_update_hidden(), 0);
  EXPECT_TRUE(host::geom::last_updated_objects().empty()) << "each update takes what was logged since the last";
  EXPECT_EQ(host::geom::update_count(), updates + 2);
  EXPECT_EQ(host::geom::display_count(Kind::Refresh), 1) << "a hidden update does not redraw";
}

}  // namespace
