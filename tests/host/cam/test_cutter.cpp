// The CAM core's tool as the tool dialogs see it: validation codes and
// their texts, the stored customised list, the workspace and the
// tool-material library of the work part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/undo.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"

namespace {

class CutterHostTest : public host::testing::HostTest {
 protected:
  ZQS::PARAM tool{"T", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
};

struct ValidateCase {
  int type;
  double diameter;
  int flutes;
  double nose_radius;
  int code;
};

TEST_F(CutterHostTest, ValidationCodesByTypeAndTheirTexts) {
  const ValidateCase cases[] = {{1, 10.0, 2, 0.0, 0},   {1, 0.0, 2, 0.0, CUTTER_kBadDiameter},
                                {2, 5.0, 0, 0.0, CUTTER_kBadFlutes}, {3, 0.0, 0, -0.1, CUTTER_kBadNoseRadius},
                                {9, 0.0, 0, -0.1, CUTTER_kBadNoseRadius}, {3, 0.0, 0, 0.4, 0},
                                {6, 0.0, 0, -1.0, 0}, {11, 0.0, 0, -1.0, 0}};
  for (const ValidateCase& c : cases) {
    tool.tool_type = c.type;
    tool.set_real(CUTTER_ATT_DIAMETER, c.diameter);
    tool.set_int(CUTTER_ATT_FLUTES, c.flutes);
    tool.set_real(CUTTER_ATT_NOSE_RADIUS, c.nose_radius);
    EXPECT_EQ(CUTTER_validate(&tool), c.code) << c.type;
  }
  EXPECT_EQ(um025e(CUTTER_kBadFlutes), "Number of flutes must be at least one.");
  EXPECT_EQ(um025e(99), "");
  CUTTER_turn_error_message(99);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Turning Tool");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"Invalid turning tool (99)."}));
}

TEST_F(CutterHostTest, StoredCustomListKeepsItsCountAndFillsWhatItHolds) {
  host::PoolGuard pool("custom list");
  CAM_items_list_s list{nullptr, -9};
  CUTTER_ask_custom_item_list(&tool, pool.get(), &list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.items, nullptr);

  CAM_item_id_s held{};
  held.id = 8003;
  CUTTER_store_custom_record(&tool, 3, {held});
  CUTTER_ask_custom_item_list(&tool, pool.get(), &list);
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.items[0].id, 8003);
  EXPECT_EQ(list.items[2].id, 0);

  CUTTER_store_custom_record(&tool, -2, {held});
  CUTTER_ask_custom_item_list(&tool, pool.get(), &list);
  EXPECT_EQ(list.count, -2);
  EXPECT_EQ(list.items, nullptr);
}

TEST_F(CutterHostTest, WorkspaceMatchesAfterEitherSideFollowsTheOther) {
  bool mirrored = true;
  EXPECT_EQ(CUTTER_check_tool_workspace(&tool, &mirrored), CUTTER_WORKSPACE_NOT_APPLICABLE);
  EXPECT_FALSE(mirrored);
  CUTTER_set_workspace_state(&tool, CUTTER_WORKSPACE_MISMATCH, true);
  EXPECT_EQ(CUTTER_check_tool_workspace(&tool, &mirrored), CUTTER_WORKSPACE_MISMATCH);
  EXPECT_TRUE(mirrored);
  CUTTER_set_tool_workspace_to_wcs(&tool);
  EXPECT_EQ(CUTTER_check_tool_workspace(&tool, &mirrored), CUTTER_WORKSPACE_MATCH);
}

// The library mark goes back with the tool's values when its change is
// undone; without a mark there is nothing to undo to.
TEST_F(CutterHostTest, TheLibraryMarkComesBackWithAnUndo) {
  CUTTER_set_external_library_mark(&tool, true);
  const UNDO_mark_t mark = UNDO_set_mark("Edit T");
  CUTTER_set_external_library_mark(&tool, false);
  CUTTER_set_external_library_mark(&tool, false);
  EXPECT_FALSE(CUTTER_ask_external_library_mark(&tool));
  UNDO_undo_to_mark(mark);
  EXPECT_TRUE(CUTTER_ask_external_library_mark(&tool));
  CUTTER_set_external_library_mark(&tool, false);
  UNDO_delete_mark(mark);
  EXPECT_FALSE(CUTTER_ask_external_library_mark(&tool)) << "kept once the mark is forgotten";
}

}  // namespace
