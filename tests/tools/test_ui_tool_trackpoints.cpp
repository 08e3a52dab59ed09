// The user-defined tracking points of milling tools: unique names, the
// dialog's Add, Modify and Delete (each changing the tool at once), OK with
// and without points, the toggles' value sensitivity, the users of a point
// told of a Modify, and the tool dialog's button that opens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/trackpoint.hpp"
#include "host/pool.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "tree_rows.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_tool_trackpoints.hpp"

namespace tool_trackpoints_test {
namespace {

using ZQS::MILL_TRACKPOINT;
using ZQS::PARAM;
using Rows = tools_test::TreeRows;

TEST(TrackpointNames, DuplicatesAreNumberedFromTheirTrailingNumber) {
  // A trailing underscore and digits are counted up until a name is free: X_5 with X_5 and X_6
  // taken gives X_7. A name without such a number gets _0, and END_ reuses its own underscore. The
  // sign in A_-1 is no digit, so that name gets _0 as well. A name that is not taken comes back
  // unchanged.
  struct Case {
    const char* name;
    std::vector<std::string> taken;
    const char* result;
    bool changed;
  };
  const std::string long_name(40, 'L');
  const std::string thirty_two(32, 'T');
  // A name may have 32 characters, so the stem is cut to 30 to make room for the two characters of
  // "_0".
  const std::string thirty_two_made = std::string(30, 'T') + "_0";
  const Case cases[] = {
      {"TRACKING_POINT_1", {"TRACKING_POINT_1"}, "TRACKING_POINT_2", true},
      {"CORNER", {"CORNER"}, "CORNER_0", true},
      {"A_B", {"A_B"}, "A_B_0", true},
      {"END_", {"END_"}, "END_0", true},
      {"X_5", {"X_5", "X_6"}, "X_7", true},
      {"FREE", {"OTHER", "FREE_0"}, "FREE", false},
      {"A_-1", {"A_-1"}, "A_-1_0", true},
      // A number past the int range is no number: the whole name is the stem.
      {"P_99999999999999999999", {"P_99999999999999999999"}, "P_99999999999999999999_0", true},
      {thirty_two.c_str(), {thirty_two}, thirty_two_made.c_str(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag starts as the opposite of what is expected, so the function must write it both when
    // it changes the name and when it does not.
    bool changed = !c.changed;
    EXPECT_EQ(UI_TOOL_unique_trackpoint_name(c.name, c.taken, &changed), c.result);
    EXPECT_EQ(changed, c.changed);
  }
  // Many taken names: the first free number, within 32 characters.
  std::vector<std::string> taken{"N"};
  // N, N_0 and so on up to N_99 are taken, which leaves N_100. Passing null for the flag is
  // allowed.
  for (int k = 0; k < 100; ++k) taken.push_back("N_" + std::to_string(k));
  EXPECT_EQ(UI_TOOL_unique_trackpoint_name("N", taken, nullptr), "N_100");
  const std::string made = UI_TOOL_unique_trackpoint_name(std::string(32, 'Z'), {std::string(32, 'Z')}, nullptr);
  EXPECT_EQ(made.size(), 32u);
}

class MillTrackpointTest : public host::testing::HostTest {
 protected:
  MillTrackpointTest() { tool_.tool_type = 1; }
  std::vector<ZQS::Tag> points() const { return tool_.ask_tag_list(TRACKPOINT_LIST_ATT); }
  // Gives null for an index past the end of the list. The list is asked anew on each call, so it
  // shows the tool as it is now.
  MILL_TRACKPOINT* point(std::size_t k) const {
    const std::vector<ZQS::Tag> tags = points();
    return k < tags.size() ? ZQS::MILL_TRACKPOINT_ask(tags[k]) : nullptr;
  }
  // Sets up a point without the dialog. Creating the object with the tool does not put it in the
  // tool's list; its tag must be appended for points() and the dialog to find it.
  MILL_TRACKPOINT* add_point(const char* name, double diameter) {
    MILL_TRACKPOINT* p = ZQS::MILL_TRACKPOINTFactory::object(&tool_);
    p->set_name(name);
    p->set_diameter(diameter);
    const ZQS::Tag tag = p->GetTag();
    tool_.append_tags(TRACKPOINT_LIST_ATT, 1, &tag);
    return p;
  }
  // Only queues the reading: the rows are filled in when the dialog's script reaches this step, so
  // both pointers must stay valid until the dialog returns.
  void note_rows(Rows* rows, unsigned* selected = nullptr) {
    ui.run("note the rows", [rows, selected] { tools_test::read_tree_rows(rows, selected); });
  }
  // The result refers into the vector passed in, so that vector must outlive it. The throw makes a
  // dialog without a button box fail the test.
  const host::EntrySnapshot& buttons(const std::vector<host::EntrySnapshot>& entries) {
    for (const host::EntrySnapshot& e : entries)
      if (e.kind == MT_KIND_BUTTON_BOX) return e;
    throw std::runtime_error("no button box");
  }

  PARAM tool_{"MILL_D10", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
};

TEST_F(MillTrackpointTest, TheDialogShowsItsFourteenEntries) {
  // The input is queued before the call, because the dialog runs to its end inside
  // UI_TOOL_edit_mill_trackpoints.
  ui.cancel();
  EXPECT_EQ(UI_TOOL_edit_mill_trackpoints(&tool_), 0);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.title, "User Defined Tracking Points");
  EXPECT_EQ(d.cue, "Specify Trackpoint Parameters");
  EXPECT_EQ(d.help_context, "UI_CAM_TRACK_POINT");
  // The order fixes the indices used below: each toggle at 5, 7 and 9 is followed by the value it
  // governs at 6, 8 and 10.
  EXPECT_EQ(d.kinds(), (std::vector<int>{MT_KIND_LABEL, MT_KIND_TREE, MT_KIND_STRING, MT_KIND_REAL, MT_KIND_REAL,
                                         MT_KIND_TOGGLE, MT_KIND_REAL, MT_KIND_TOGGLE, MT_KIND_INTEGER,
                                         MT_KIND_TOGGLE, MT_KIND_INTEGER, MT_KIND_BUTTON_BOX, MT_KIND_OK_HOOK,
                                         MT_KIND_SHOW_HOOK}));
  EXPECT_EQ(d.shown("Name")->value, "TRACKING_POINT_1") << "a cleared record";
  for (int value : {6, 8, 10}) EXPECT_FALSE(d.at_show[static_cast<std::size_t>(value)].sensitive) << value;
  // Choices count from 0. Add must work without a point, so the greyed 1 and 2 are Modify and
  // Delete.
  EXPECT_EQ(buttons(d.at_show).insensitive_choices, (std::vector<int>{1, 2})) << "no point yet";
  EXPECT_TRUE(points().empty());
}

TEST_F(MillTrackpointTest, AddingTwiceNumbersTheSecondAndWritesAtOnce) {
  Rows rows;
  unsigned selected = 0;
  std::size_t after_first = 0;
  // The name is left alone for both Adds, so the second one meets the name TRACKING_POINT_1 it has
  // just used and must find another.
  ui.set("Diameter", 10).set("Distance", 2).press("Add");
  // Runs while the dialog is still open, between the two Adds; a count taken after the call could
  // not tell when the first point was written.
  ui.run("count", [&] { after_first = points().size(); });
  ui.set("Diameter", 6).press("Add");
  note_rows(&rows, &selected);
  ui.cancel();
  UI_TOOL_edit_mill_trackpoints(&tool_);
  EXPECT_EQ(after_first, 1u) << "written at once";
  ASSERT_EQ(points().size(), 2u) << "Cancel keeps what the buttons did";
  EXPECT_EQ(point(0)->name(), "TRACKING_POINT_1");
  EXPECT_EQ(point(1)->name(), "TRACKING_POINT_2");
  EXPECT_DOUBLE_EQ(point(0)->ask_diameter(), 10.0);
  EXPECT_DOUBLE_EQ(point(0)->ask_distance(), 2.0);
  EXPECT_DOUBLE_EQ(point(1)->ask_diameter(), 6.0);
  EXPECT_EQ(rows, (Rows{{"TRACKING_POINT_1"}, {"TRACKING_POINT_2"}}));
  // Rows count from 1 here, so 2 is the point just added.
  EXPECT_EQ(selected, 2u);
  EXPECT_NE(std::find(host::status_area_log().begin(), host::status_area_log().end(),
                      "Duplicate name.  Unique name generated."),
            host::status_area_log().end());
  EXPECT_TRUE(buttons(ui.dialogs().back().at_close).insensitive_choices.empty());
}

TEST_F(MillTrackpointTest, OkWithoutPointsAddsOneOnlyForADiameterOrDistance) {
  struct Case {
    double diameter, distance;
    std::size_t made;
  };
  // Values within a small tolerance of zero count as not given, so 1e-11 makes no point, while -4
  // does: the size matters and not the sign.
  const Case cases[] = {{0, 0, 0}, {1e-11, -1e-11, 0}, {0, 3, 1}, {-4, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diameter + c.distance);
    // The tool is shared by the rounds, so a point made by one would otherwise be counted in the
    // next.
    tool_.set_tag_list(TRACKPOINT_LIST_ATT, {});
    ui.set("Diameter", c.diameter).set("Distance", c.distance).ok();
    UI_TOOL_edit_mill_trackpoints(&tool_);
    EXPECT_EQ(points().size(), c.made);
  }
}

TEST_F(MillTrackpointTest, ThePointsLoadTheLastAndTheTogglesGreyTheirValues) {
  add_point("TIP", 8);
  MILL_TRACKPOINT* shank = add_point("SHANK", 12);
  shank->set_adjust_register(7);
  shank->set_adjust_flag(true);
  // The Z offset gets a value but its flag is not set, so the dialog must open with this field
  // greyed although it holds 1.5.
  shank->set_z_offset(1.5);
  ui.set("Z Offset", "1").set("Adjust", "0").cancel();
  UI_TOOL_edit_mill_trackpoints(&tool_);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.shown("Name")->value, "SHANK");
  EXPECT_EQ(d.shown("Diameter")->value, "12");
  EXPECT_EQ(d.at_show[8].value, "7");
  EXPECT_TRUE(d.at_show[8].sensitive) << "adjust on";
  // at_show is the state when the dialog opened and at_close the state when it ended, so the pair
  // shows the toggles taking effect while it is open.
  EXPECT_FALSE(d.at_show[6].sensitive) << "Z offset off";
  EXPECT_TRUE(d.at_close[6].sensitive) << "switched on";
  EXPECT_FALSE(d.at_close[8].sensitive) << "switched off";
  // Both toggles were switched in the dialog, yet the point still holds 1040 as its own and still
  // lacks 1034, because no button was pressed to write them.
  EXPECT_TRUE(shank->has_own(1040)) << "a toggle alone changes no point";
  EXPECT_FALSE(shank->has_own(1034));
}

TEST_F(MillTrackpointTest, ModifyRenamesAndTellsTheOperationsUsingThePoint) {
  host::testing::SampleSession session;
  const host::testing::SampleObjects& o = session.objects();
  add_point("TIP", 8);
  MILL_TRACKPOINT* shank = add_point("SHANK", 12);
  // The operation lists the points it uses under this attribute, and that is how Modify finds whom
  // to tell. floor_finish gets no such list and serves as the counterexample.
  o.cavity_mill->set_tag_list(TRACKPOINT_USED_ATT, {shank->GetTag()});
  // Counted after the list is set, so that notices from the setup are not taken for those of
  // Modify.
  const std::size_t cavity_before = o.cavity_mill->notices().size();
  const std::size_t floor_before = o.floor_finish->notices().size();
  Rows rows;
  // Its own name is no duplicate; then the other point's name is made unique.
  ui.set("Diameter", 14).press("Modify");
  ui.set("Name", "TIP").press("Modify");
  note_rows(&rows);
  ui.cancel();
  UI_TOOL_edit_mill_trackpoints(&tool_);
  // TIP belongs to the other point, so the second Modify stores TIP_0.
  EXPECT_EQ(shank->name(), "TIP_0");
  EXPECT_DOUBLE_EQ(shank->ask_diameter(), 14.0);
  EXPECT_EQ(rows, (Rows{{"TIP"}, {"TIP_0"}}));
  // Two presses of Modify give two notices, one for each.
  ASSERT_EQ(o.cavity_mill->notices().size(), cavity_before + 2);
  EXPECT_EQ(o.cavity_mill->notices().back(), (ZQS::PARAM_notice_s{2, TRACKPOINT_USED_ATT}));
  EXPECT_EQ(o.floor_finish->notices().size(), floor_before) << "does not use the point";
  // The first Modify kept the name SHANK, which the point itself holds, and must not be reported
  // as a duplicate; only the second one is.
  EXPECT_EQ(std::count(host::status_area_log().begin(), host::status_area_log().end(),
                       "Duplicate name.  Unique name generated."),
            1);
}

TEST_F(MillTrackpointTest, DeletingPicksTheNextRowAndTheLastClearsTheRecord) {
  add_point("A", 1);
  MILL_TRACKPOINT* b = add_point("B", 2);
  add_point("C", 3);
  // The tag is kept because Delete destroys the object: afterwards b must not be used, while
  // asking for the tag gives null.
  const ZQS::Tag b_tag = b->GetTag();
  Rows rows;
  unsigned selected = 0;
  ui.script("click B");
  ui.press("Delete");
  // The rows are noted after the first Delete. C has moved up into B's place, row 2, and is
  // selected.
  note_rows(&rows, &selected);
  // These remove the remaining two points, so the dialog falls back to a cleared record with
  // Modify and Delete greyed.
  ui.press("Delete").press("Delete");
  ui.ok();
  UI_TOOL_edit_mill_trackpoints(&tool_);
  EXPECT_EQ(rows, (Rows{{"A"}, {"C"}}));
  EXPECT_EQ(selected, 2u) << "the next row";
  EXPECT_EQ(ZQS::MILL_TRACKPOINT_ask(b_tag), nullptr);
  EXPECT_TRUE(points().empty());
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.closed("Name")->value, "TRACKING_POINT_1");
  EXPECT_EQ(buttons(d.at_close).insensitive_choices, (std::vector<int>{1, 2}));
  EXPECT_TRUE(points().empty()) << "OK with zero values adds nothing";
}

TEST_F(MillTrackpointTest, AnUnchangedOkWritesNothing) {
  MILL_TRACKPOINT* p = add_point("TIP", 8);
  p->set_cutcom_register(3);
  p->set_cutcom_flag(true);
  // Creating the point has itself recorded writes, so the record is cleared to leave only what the
  // dialog does.
  PARAM_clear_writes();
  const std::size_t notices = tool_.notices().size();
  ui.ok();
  UI_TOOL_edit_mill_trackpoints(&tool_);
  // Reports each unexpected write by its attribute index, which says more than a bare count.
  for (const PARAM_write_s& w : PARAM_ask_writes()) ADD_FAILURE() << "attribute " << w.index << " written";
  EXPECT_EQ(tool_.notices().size(), notices);
  EXPECT_EQ(points().size(), 1u);
}

TEST_F(MillTrackpointTest, NamesAreCutTo32Characters) {
  ui.set("Diameter", 1).set("Name", std::string(50, 'Q')).press("Add").cancel();
  UI_TOOL_edit_mill_trackpoints(&tool_);
  ASSERT_EQ(points().size(), 1u);
  EXPECT_EQ(point(0)->name(), std::string(32, 'Q'));
}

TEST_F(MillTrackpointTest, EndOfInputCancelsOnce) {
  ui.endOfInput();
  EXPECT_EQ(UI_TOOL_edit_mill_trackpoints(&tool_), 0);
  // A single dialog shows that the end of input closes it and does not open it again in a loop.
  EXPECT_EQ(ui.dialogs().size(), 1u);
  EXPECT_TRUE(points().empty());
}

TEST_F(MillTrackpointTest, AnObjectThatIsNoToolGetsTheErrorAndNoDialog) {
  PARAM operation{"OP", static_cast<std::uint16_t>(CAM_CLASS_MILL_OPER)};
  // The cast is needed: a bare nullptr has another type than &operation, and the braced list could
  // not be deduced.
  for (PARAM* object : {&operation, static_cast<PARAM*>(nullptr)}) {
    const std::size_t before = ui.messages().size();
    EXPECT_EQ(UI_TOOL_edit_mill_trackpoints(object), 0);
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(ui.messages().back().kind, host::MessageKind::Error);
    EXPECT_EQ(ui.messages().back().title, "Trackpoint Definition");
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Invalid object type for Trackpoints."});
  }
  EXPECT_TRUE(ui.dialogs().empty());
}

// Item 8055 of the tool dialog: its button opens the dialog for the tool.
TEST_F(MillTrackpointTest, TheToolDialogButtonOpensTheDialog) {
  UI_CSTD_s* head = &UI_CUTTER_create_dialog(CMEM_private_create_pool("TrackpointButton", 1024), &tool_)->head;
  CAM_item_id_s list[1] = {};
  UI_CSTD_set_item_id(&list[0], 8055, "Tracking Points");
  // The answers are used in the order they are queued: the button opens the inner dialog, the next
  // line is played there, and the last Cancel closes the tool dialog.
  ui.press("Tracking Points");
  ui.set("Diameter", 5).press("Add").ok();
  ui.cancel();
  const int answer = UI_CSTD_entry<50>(head)(head, list, 1, nullptr, "Tool", "Specify tool values", nullptr);
  UI_CSTD_entry<2>(head)(head);
  EXPECT_EQ(answer, MT_ANSWER_CANCEL);
  // The tool dialog is recorded first because it opens first, although the inner one ends before
  // it.
  ASSERT_GE(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[0].shown("Tracking Points")->kind, MT_KIND_BUTTON);
  EXPECT_EQ(ui.dialogs()[1].title, "User Defined Tracking Points");
  // The inner dialog has already written the point to the tool, so cancelling the tool dialog does
  // not take it back.
  EXPECT_EQ(points().size(), 1u);
}

}  // namespace
}  // namespace tool_trackpoints_test
