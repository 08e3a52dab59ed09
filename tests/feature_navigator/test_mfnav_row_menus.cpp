// The menus of the feature navigator's views and rows: both views' tables
// as they stand, the group view's filled once; the right-click selection
// rule; entries withheld while another dialog or a navigator command runs,
// else following the menubar; parameter-object rows withholding their four
// entries and drawing their object when selected alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/geom/display.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "mfnav_fixture.hpp"

namespace {

using mfnav_testing::expand_all;
using mfnav_testing::MfNavTest;
using mfnav_testing::row_of;

// The rows of a menu table up to its end row, as "type id label bitmap".
std::vector<std::string> menu_rows(const TL_menu_entry_s* menu) {
  std::vector<std::string> rows;
  for (const TL_menu_entry_s* e = menu;; ++e) {
    const char* type = e->type == TL_MENU_COMMAND ? "entry" : e->type == TL_MENU_END ? "end" : "separator";
    rows.push_back(std::string(type) + " " + (e->id ? std::to_string(e->id) : "") + " " + (e->label ? e->label : "") +
                   " " + (e->bitmap ? e->bitmap : ""));
    if (e->type == TL_MENU_END) break;
  }
  return rows;
}

const TL_menu_entry_s* menu_entry(const TL_menu_entry_s* menu, int id) {
  for (const TL_menu_entry_s* e = menu; e->type != TL_MENU_END; ++e)
    if (e->id == id) return e;
  return nullptr;
}

TEST_F(MfNavTest, BothViewMenusAreTheirTablesAndTheGroupMenuIsFilledOnce) {
  Start();
  const std::vector<std::string> feature_menu{
      "entry 19609 Flip Direction reverse_direction_sc.bmp",
      "entry 19616 Edit Feature CSYS... csys.bmp",
      "separator   ",
      "entry 19607 Find Related Operations find_object.bmp",
      "entry 19608 Find Related Tools find_related_tools.bmp",
      "separator   ",
      "entry 19604 Approve Changes update_cam_feature.bmp",
      "separator   ",
      "entry 19584 Tag Features... tag_feature.bmp",
      "entry 19593 Create Feature Process... cam_new_feature_process.bmp",
      "entry 19595 Create Process create_process.bmp",
      "separator   ",
      "entry 19597 Delete delete.bmp",
      "separator   ",
      "entry 19603 Export Feature export_feature_to_browser.bmp",
      "entry 19598 Information feature_information.bmp",
      "end   ",
  };
  EXPECT_EQ(menu_rows(view(0)->GetContextMenu(list(0), nullptr)), feature_menu);
  const std::vector<std::string> group_menu{
      "entry 19599 Start Events... ",
      "entry 19600 End Events... ",
      "separator   ",
      "entry 19609 Flip Direction reverse_direction_sc.bmp",
      "entry 19616 Edit Feature CSYS... csys.bmp",
      "separator   ",
      "entry 19607 Find Related Operations find_object.bmp",
      "entry 19608 Find Related Tools find_related_tools.bmp",
      "separator   ",
      "entry 19604 Approve Changes update_cam_feature.bmp",
      "separator   ",
      "entry 19584 Tag Features... tag_feature.bmp",
      "entry 19593 Create Feature Process... cam_new_feature_process.bmp",
      "entry 19594 Create Feature Process cam_new_feature_process.bmp",
      "entry 19595 Create Process create_process.bmp",
      "entry 19620 Approve ",
      "entry 19619 Redistribute ",
      "entry 19618 Recreate... cam_new_feature_process.bmp",
      "entry 19596 Show Valid Feature Groups ",
      "separator   ",
      "entry 19597 Delete delete.bmp",
      "separator   ",
      "entry 19603 Export Feature export_feature_to_browser.bmp",
      "entry 19598 Information feature_information.bmp",
      "end   ",
  };
  TL_menu_entry_s* first = view(1)->GetContextMenu(list(1), nullptr);
  ASSERT_EQ(group_menu.size(), 25u);
  EXPECT_EQ(menu_rows(first), group_menu);
  // The same table again, its filled rows with the same texts.
  const char* filled_label = first[6].label;
  TL_menu_entry_s* again = view(1)->GetContextMenu(list(1), nullptr);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again[6].label, filled_label) << "filled once, not rebuilt";
  EXPECT_EQ(menu_rows(again), group_menu);
}

TEST_F(MfNavTest, RightClickSelectsAnUnselectedRowAloneAndKeepsASelection) {
  Start();
  app->SetActiveView(view(0));
  TL_tree_list* l = list(0);
  host::tl::Gestures g(l);
  expand_all(l);
  g.click(row_of(l, "HOLE_1"));
  g.ctrlClick(row_of(l, "HOLE_2"));
  g.contextMenu(row_of(l, "HOLE_2"));
  EXPECT_TRUE(TL_ask_item_state(l, row_of(l, "HOLE_1"), TL_STATE_SELECTED)) << "a selected row keeps the selection";
  EXPECT_TRUE(TL_ask_item_state(l, row_of(l, "HOLE_2"), TL_STATE_SELECTED));
  g.contextMenu(row_of(l, "HOLE_3"));
  EXPECT_FALSE(TL_ask_item_state(l, row_of(l, "HOLE_1"), TL_STATE_SELECTED));
  EXPECT_FALSE(TL_ask_item_state(l, row_of(l, "HOLE_2"), TL_STATE_SELECTED));
  EXPECT_TRUE(TL_ask_item_state(l, row_of(l, "HOLE_3"), TL_STATE_SELECTED)) << "an unselected row alone";
  // The part row's own menu follows the same rule.
  const auto part_menu = g.contextMenu(row_of(l, "sample_block.prt"));
  ASSERT_EQ(part_menu.size(), 1u);
  EXPECT_EQ(part_menu[0].label, "Find Features...");
  EXPECT_FALSE(TL_ask_item_state(l, row_of(l, "HOLE_3"), TL_STATE_SELECTED));
}

TEST_F(MfNavTest, FeatureRowMenusWithholdTenEntriesWhileBusyElseFollowTheMenubar) {
  Start();
  app->SetActiveView(view(0));
  TL_tree_list* l = list(0);
  host::tl::Gestures g(l);
  expand_all(l);
  g.click(row_of(l, "HOLE_1"));
  auto* item = dynamic_cast<ZQS::Nav::NavigatorItem*>(TL_ask_item_data(l, row_of(l, "HOLE_1")));
  ASSERT_NE(item, nullptr);
  TL_cell_t cell{row_of(l, "HOLE_1"), 0};
  // Not busy: flag 64 exactly on the six buttons the menubar has insensitive
  // (Create Process and Show Valid Feature Groups for one hole; the others sensitive).
  TL_menu_entry_s* menu = item->GetContextMenu(l, &cell, nullptr);
  ASSERT_NE(menu, nullptr);
  const std::pair<int, bool> insensitive[] = {{19584, false}, {19595, true}, {19598, false}, {19603, false}};
  for (const auto& [id, greyed] : insensitive) {
    bool sensitive = false;
    ASSERT_EQ(MB_ask_sensitivity(MB_ask_main_menubar(), id, &sensitive), 0);
    EXPECT_EQ(sensitive, !greyed) << id;
    EXPECT_EQ((menu_entry(menu, id)->flags & 64u) != 0, greyed) << id;
    EXPECT_EQ(menu_entry(menu, id)->flags & 16u, 0u) << id;
  }
  EXPECT_EQ(menu_entry(menu, 19609)->flags & 64u, 0u) << "other entries untouched";
  // A navigator command running: flag 16 on the ten entries the menu has.
  app->SetDA1Open(true);
  menu = item->GetContextMenu(l, &cell, nullptr);
  for (int id : {19604, 19584, 19595, 19598, 19603, 19597})
    EXPECT_EQ(menu_entry(menu, id)->flags & 16u, 16u) << id;
  for (int id : {19609, 19616, 19607, 19608, 19593}) EXPECT_EQ(menu_entry(menu, id)->flags & 16u, 0u) << id;
  app->SetDA1Open(false);
  // Another dialog of the host up: the same entries withheld.
  unsigned information = 0, flip = 0;
  ui.run("a feature row's menu while another dialog is up", [&] {
    TL_menu_entry_s* during = item->GetContextMenu(l, &cell, nullptr);
    information = menu_entry(during, 19598)->flags;
    flip = menu_entry(during, 19609)->flags;
  });
  ui.cancel();
  mtDialogExtended("", "Another Dialog", 0, nullptr, nullptr);
  EXPECT_EQ(information & 16u, 16u);
  EXPECT_EQ(flip & 16u, 0u);
}

TEST_F(MfNavTest, ParamRowsWithholdFourEntriesAndDrawTheirObjectWhenSelectedAlone) {
  Start();
  app->SetActiveView(view(1));
  TL_tree_list* l = list(1);
  host::tl::Gestures g(l);
  expand_all(l);
  TL_item_s* workpiece = row_of(l, "WORKPIECE");
  ASSERT_NE(workpiece, nullptr);
  auto* item = dynamic_cast<ZQS::Nav::NavigatorItem*>(TL_ask_item_data(l, workpiece));
  TL_cell_t cell{workpiece, 0};
  TL_menu_entry_s* menu = item->GetContextMenu(l, &cell, nullptr);
  ASSERT_NE(menu, nullptr);
  for (int id : {19596, 19584, 19603, 19595}) EXPECT_EQ(menu_entry(menu, id)->flags & 64u, 64u) << id;
  // Selected alone: the object is drawn (display mode 1), no refresh.
  g.click(row_of(l, "MCS_MILL"));
  host::geom::clear_display_log();
  g.click(workpiece);
  EXPECT_TRUE(host::geom::is_object_shown(item->GetObject()->GetTag()));
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::ShowObject), 1);
  // A second row joins: the display is refreshed instead.
  host::geom::clear_display_log();
  g.ctrlClick(row_of(l, "HOLE_GROUP"));
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::ShowObject), 0);
  EXPECT_GT(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), 0);
}

}  // namespace
