// Holder sections of the CAM core: the section check's codes, sections made
// for a tool and deleted by the update, and the easy tree list a dialog
// shows them in (rows keyed by tag, clicks reported with the key).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/geom/update.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/panel.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host_test.hpp"

namespace host_holder_test {

class Holder : public host::testing::HostTest {};

TEST_F(Holder, SectionCheckGivesTheCodeOfTheFirstFault) {
  struct Case {
    HOLDER_section_data_s data;
    int code;
  };
  const Case kCases[] = {
      {{20, 50, 0, 1, 0}, 0},
      {{20, 50, 10, 0, 0}, 0},
      {{0, 0, 0, 0, 0}, HOLDER_BAD_DIAMETER},
      {{-5, 50, 0, 0, 0}, HOLDER_BAD_DIAMETER},
      {{20, 0, 0, 0, 0}, HOLDER_BAD_LENGTH},
      {{20, 50, 0, -0.5, 0}, HOLDER_BAD_CORNER_RADIUS},
      {{20, 50, 95, 0, 0}, HOLDER_BAD_TAPER_ANGLE},
      {{20, 50, -90.5, 0, 0}, HOLDER_BAD_TAPER_ANGLE},
      // 20 + 2 * 50 * tan(-10 deg) is about 2.4: still a top; -15 deg is not.
      {{20, 50, -10, 0, 0}, 0},
      {{20, 50, -15, 0, 0}, HOLDER_TAPER_TOO_SMALL},
      {{20, 50, 0, 0, -1}, HOLDER_BAD_OFFSET},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(HOLDER_validate_section(&c.data), c.code);
  }
}

TEST_F(Holder, SectionsAreMadeForAToolAndTheUpdateDeletesThoseLogged) {
  ZQS::PARAM tool("T1", CAM_CLASS_CUTTER);
  ZQS::HOLDER_section* first = ZQS::HOLDERFactory::object(&tool);
  ZQS::HOLDER_section* second = ZQS::HOLDERFactory::object(&tool);
  ASSERT_NE(first->GetTag(), second->GetTag());
  EXPECT_EQ(first->tool, &tool);
  EXPECT_EQ(ZQS::HOLDER_ask_section(second->GetTag()), second);
  const std::uint32_t tag = first->GetTag();
  tool.set_tag_list(HOLDER_SECTIONS_ATT, {tag, second->GetTag()});
  UPDATE_log_entity_to_delete(tag);
  UPDATE_do_update();
  EXPECT_EQ(ZQS::HOLDER_ask_section(tag), nullptr);
  EXPECT_EQ(ZQS::HOLDER_ask_section(second->GetTag()), second);
  EXPECT_EQ(tool.ask_tag_list(HOLDER_SECTIONS_ATT), (std::vector<ZQS::Tag>{second->GetTag()}));
}

void note_click(void* client, std::uint32_t key) { static_cast<std::vector<std::uint32_t>*>(client)->push_back(key); }

TEST_F(Holder, EasyTreeListKeysRowsByTagAndReportsClicks) {
  ZQS::EASYTL_app* app = ZQS::EASYTL_appFactory::Create("Holder");
  EXPECT_EQ(app->AddColumn("No.", 30), 0);
  EXPECT_EQ(app->AddColumn("Diameter", 70), 1);
  for (std::uint32_t key : {11u, 12u, 13u}) app->AddRow(key, std::to_string(key - 10).c_str());
  app->SetCellText(12, 1, "20.0000");
  std::vector<std::uint32_t> clicked;
  app->SetSelectionCallback(note_click, &clicked);

  app->SelectRow(13);  // the program's choice is not reported
  EXPECT_EQ(app->SelectedKey(), 13u);
  EXPECT_TRUE(clicked.empty());
  host::tl::Gestures g;  // the window just shown
  g.click(g.row("2"));
  EXPECT_EQ(clicked, (std::vector<std::uint32_t>{12}));
  EXPECT_EQ(app->SelectedKey(), 12u);
  EXPECT_STREQ(TL_ask_cell_text(app->List(), app->FindRow(12), 1), "20.0000");

  app->DeleteRow(12);
  EXPECT_EQ(app->Keys(), (std::vector<std::uint32_t>{11, 13}));
  EXPECT_EQ(app->SelectedKey(), 0u);
  EXPECT_EQ(app->FindRow(12), nullptr);
  app->Delete();
  EXPECT_EQ(host::tl::active_tree_list(), nullptr);
}

struct EventNote {
  int event;
  std::uint32_t key;
  bool operator==(const EventNote&) const = default;
};
void note_event(void* client, int event, std::uint32_t key) {
  static_cast<std::vector<EventNote>*>(client)->push_back({event, key});
}

TEST_F(Holder, EasyTreeListTellsLeavingDeselectingAndSelectingInThatOrder) {
  ZQS::EASYTL_app* app = ZQS::EASYTL_appFactory::Create("Rows");
  app->AddColumn("", 40);
  for (std::uint32_t key : {1u, 2u, 3u}) app->AddRow(key, std::to_string(key).c_str());
  std::vector<EventNote> events;
  app->SetEventCallback(note_event, &events);
  app->SelectRow(1);
  EXPECT_TRUE(events.empty()) << "the program's choice is not told";
  host::tl::Gestures g;
  g.click(g.row("3"));
  using App = ZQS::EASYTL_app;
  EXPECT_EQ(events, (std::vector<EventNote>{{App::kEventLeaving, 1}, {App::kEventDeselected, 1},
                                            {App::kEventSelected, 3}}));
  app->SetColumnTitle(0, "Position (%)");
  EXPECT_STREQ(TL_ask_column_title(app->List(), 0), "Position (%)");
  app->SetColumnTitle(5, "none");  // a column the list has not: nothing
  EXPECT_EQ(TL_ask_column_count(app->List()), 1);
  app->Delete();
}

struct CheckNote {
  std::uint32_t key;
  int value;
  bool operator==(const CheckNote&) const = default;
};
void note_check(ZQS::EASYTL_app*, std::uint32_t key, int value, void* client) {
  static_cast<std::vector<CheckNote>*>(client)->push_back({key, value});
}

// Rows with three states: their images name the options' icons, and a click
// on a box tells 0 (checked) for image 1, 1 for image 2 and for any other
// image; the application sets the image it wants.
TEST_F(Holder, EasyTreeListRowStatesNameTheirIconsAndClicksAreTold) {
  std::vector<CheckNote> checks;
  ZQS::EASYTL_options_s options;
  options.check_boxes = true;
  options.on_check = note_check;
  options.state_icons = {"zero", "unchecked", "red", "main"};
  ZQS::EASYTL_app* app = ZQS::EASYTL_appFactory::Create("States", options, &checks);
  app->AddColumn("", 40);
  for (std::uint32_t key : {1u, 2u, 3u}) app->AddRow(key, std::to_string(key).c_str());
  app->SetState(1, 3);
  app->SetState(2, 2);
  EXPECT_EQ(app->AskState(1), 3);
  EXPECT_EQ(app->AskState(3), 1) << "a new row of a check-box list is unchecked";
  EXPECT_EQ(host::tl::state_icon_name(app->List(), app->FindRow(1)), "main");
  EXPECT_EQ(host::tl::state_icon_name(app->List(), app->FindRow(2)), "red");
  host::tl::Gestures g;
  for (const char* row : {"1", "2", "3"}) host::tl::toggle_box(app->List(), g.row(row));
  EXPECT_EQ(checks, (std::vector<CheckNote>{{1, 1}, {2, 1}, {3, 0}}));
  EXPECT_EQ(app->AskState(1), 3) << "the application keeps the image until it sets another";
  app->SetState(9, 2);  // a key without row: nothing
  EXPECT_EQ(app->AskState(9), 0);
  app->Delete();
}

// A grooving tool's side is that of its current tracking point where the
// host knows the point's side, else the tool's.
TEST_F(Holder, TheTrackingSideFollowsTheCurrentPoint) {
  ZQS::PARAM tool{"GROOVE", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  host::cam::tool_display_facts(&tool).left_tracking_point = true;
  host::cam::tool_display_facts(&tool).point_left = {{77, false}};
  EXPECT_TRUE(CUTTER_turn_is_left_tracking_point(&tool));
  CUTTER_set_current_tracking_point(&tool, 77);
  EXPECT_FALSE(CUTTER_turn_is_left_tracking_point(&tool));
  CUTTER_set_current_tracking_point(&tool, 78);
  EXPECT_TRUE(CUTTER_turn_is_left_tracking_point(&tool));
}

}  // namespace host_holder_test
