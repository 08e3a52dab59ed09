// The work part's views and layouts: names unique per type, what the screen
// shows against what a layout saved, canned layouts kept, deletions through
// the update, and the undo log bringing every change back.
#include <gtest/gtest.h>

#include <vector>

#include "host/cam/name_iterator.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/layouts.hpp"
#include "host/geom/update.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;

class LayoutsTest : public HostTest {
 protected:
  static tag_t layout(const char* name) { return host::geom::find_display_object(LAYOUT_OBJECT_TYPE, name); }
  static tag_t view(const char* name) { return host::geom::find_display_object(VIEW_OBJECT_TYPE, name); }
};

TEST_F(LayoutsTest, AFreshPartShowsTheCannedLayoutAndRefusesToOverwriteIt) {
  const tag_t l1 = DISPLAY_ask_current_layout();
  EXPECT_EQ(l1, layout("L1"));
  EXPECT_TRUE(LAYOUT_is_canned(l1));
  EXPECT_EQ(base_View_GetObjects(VIEW_LIST_CURRENT_LAYOUT).size(), 4u);
  EXPECT_EQ(LAYOUT_save_layout(l1, "L1"), 1);
  EXPECT_EQ(LAYOUT_save_layout(NULL_TAG, "L1"), 1) << "a name in use";
  EXPECT_EQ(DSS_VIEW_save_as(view("TOP"), "FRONT", 0, 0, 1), 1) << "a view name in use";
  EXPECT_EQ(host::geom::add_view("TOP"), NULL_TAG);
  ZQS::Part::UserNameIterator it(LAYOUT_OBJECT_TYPE, "L1");
  EXPECT_EQ(it.Next(), l1);
  EXPECT_EQ(it.Next(), 0u);
}

// Saving a view changes what the screen shows, not the layout opened; a new
// layout saves what the screen shows and becomes current; undo takes all
// of it back, and a layout deleted through the update comes back too.
TEST_F(LayoutsTest, TheUndoLogBringsEveryChangeBack) {
  const tag_t l1 = DISPLAY_ask_current_layout();
  const std::vector<tag_t> canned = host::geom::layout_views(l1);
  const tag_t other = host::geom::add_layout("OTHER", {}, false);
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "layouts");
  ASSERT_EQ(DSS_VIEW_save_as(view("TOP"), "MY_TOP", 0, 0, 1), 0);
  EXPECT_EQ(base_View_GetObjects(VIEW_LIST_CURRENT_LAYOUT).front(), view("MY_TOP"));
  EXPECT_EQ(host::geom::layout_views(l1), canned);
  ASSERT_EQ(LAYOUT_save_layout(NULL_TAG, "MINE"), 0);
  EXPECT_EQ(DISPLAY_ask_current_layout(), layout("MINE"));
  EXPECT_EQ(host::geom::layout_views(layout("MINE")).front(), view("MY_TOP"));
  UPDATE_log_entity_to_delete(other);
  UPDATE_do_update();
  EXPECT_FALSE(host::geom::display_object_exists(other));

  ASSERT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
  EXPECT_EQ(DISPLAY_ask_current_layout(), l1);
  EXPECT_EQ(base_View_GetObjects(VIEW_LIST_CURRENT_LAYOUT), canned);
  EXPECT_EQ(view("MY_TOP"), NULL_TAG);
  EXPECT_EQ(layout("MINE"), NULL_TAG);
  EXPECT_EQ(layout("OTHER"), other);
}

TEST_F(LayoutsTest, AViewTheScreenShowsIsNotDeleted) {
  EXPECT_EQ(DSS_VIEW_delete(view("TOP")), 1);
  const tag_t spare = host::geom::add_view("SPARE");
  EXPECT_EQ(DSS_VIEW_delete(spare), 0);
  EXPECT_FALSE(host::geom::display_object_exists(spare));
  EXPECT_EQ(base_View_GetObjects(VIEW_LIST_PART).size(), 4u);
}

}  // namespace
