// The tracking-point editor of turning tools in the tool dialog: the number
// of radius ids, the first point made from the tool's values, points whose
// radius id no longer fits removed, the name checks, the P number's centre
// fields, the discard question on a list selection and on OK, the primary
// point's radius id, and Add, Modify and Delete changing the tool at once.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/trackpoint.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "tree_rows.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_tracking.hpp"
#include "tools/ui_cutter_value_items.hpp"

namespace cutter_tracking_test {
namespace {

using ZQS::PARAM;
using ZQS::TURN_TRACKPOINT;
using Rows = tools_test::TreeRows;

// Adds nothing to the host fixture; it gives the count test its own suite name, because that test
// needs no dialog and builds its own tool for each row.
class TrackingRadiusIds : public host::testing::HostTest {};

TEST_F(TrackingRadiusIds, CountPerToolTypeShapeAndSubtype) {
  struct Case {
    int type, shape, subtype, form_ids, count;
  };
  // Columns are type, insert shape, subtype, value for 1174, expected count. The type 3 rows
  // differ only in shape: shape 10 gives 8 ids, shape 12 gives 1. The type 4 and 5 rows keep shape
  // 0 and differ in subtype: for type 4, subtype 3 gives 1 id and subtype 2 gives 2. The type 9
  // row is the one that fills 1174, and its 7 comes back as the count.
  const Case cases[] = {
      {3, 6, 0, 0, 6}, {3, 16, 0, 0, 6}, {3, 10, 0, 0, 8}, {3, 11, 0, 0, 5}, {3, 12, 0, 0, 1}, {3, 17, 0, 0, 1},
      {3, 14, 0, 0, 3}, {3, 2, 0, 0, 4},  {4, 0, 3, 0, 1},  {4, 0, 2, 0, 2},  {5, 0, 4, 0, 2},  {5, 0, 1, 0, 1},
      {9, 0, 0, 7, 7},  {1, 0, 0, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.shape) + "/" + std::to_string(c.subtype));
    PARAM tool{"T", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
    tool.tool_type = c.type;
    tool.tool_subtype = c.subtype;
    tool.set_int(CUTTER_ATT_INSERT_SHAPE, c.shape);
    // A zero in the row leaves 1174 unset instead of storing 0, so the other rows are counted on a
    // tool that does not hold the attribute.
    if (c.form_ids) tool.set_int(1174, c.form_ids);
    EXPECT_EQ(UI_CUTTER_ask_radius_id_count(&tool), c.count);
  }
}

// Holds one turning tool with insert shape 2, for which the table above expects four radius ids.
// The tool outlives each dialog, so what one run changes is what the next run in the same test
// opens with. It starts without tracking points; a test that wants some calls add_point first.
class TrackingEditorTest : public host::testing::HostTest {
 protected:
  TrackingEditorTest() {
    tool_.tool_type = CUTTER_TYPE_TURN;
    tool_.set_int(CUTTER_ATT_INSERT_SHAPE, 2);
    tool_.set_int(1117, 3);
  }
  // Builds a new dialog over the shared tool and plays the steps already queued in ui, so a test
  // queues its whole script, down to the closing OK or Cancel, before calling this. The answer is
  // saved before entry 2 is called on the head, and the head is not used after that.
  int run() {
    UI_CSTD_s* head = &UI_CUTTER_create_dialog(CMEM_private_create_pool("TrackingTest", 1024), &tool_)->head;
    CAM_item_id_s list[1] = {};
    UI_CSTD_set_item_id(&list[0], 8086, "Tracking");
    const int answer = UI_CSTD_entry<50>(head)(head, list, 1, nullptr, "Tool", "Specify tool values", nullptr);
    UI_CSTD_entry<2>(head)(head);
    return answer;
  }
  // A point belongs to the tool's list only once its tag is appended, and the order of the calls
  // is the order of the rows. The radius id counts from 0 while the dialog shows it from 1: id 3
  // appears as "4".
  TURN_TRACKPOINT* add_point(const char* name, int radius_id, int p_number = 3) {
    TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINTFactory::object(&tool_);
    p->set_name(name);
    p->set_radius_id(radius_id);
    p->set_p_number(p_number);
    const ZQS::Tag tag = p->GetTag();
    tool_.append_tags(TRACKPOINT_LIST_ATT, 1, &tag);
    return p;
  }
  // Reads the list from the tool, not from the dialog, so it shows what was really stored. A tag
  // that does not resolve to a tracking point is skipped, which makes the result shorter than the
  // list.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (ZQS::Tag tag : tool_.ask_tag_list(TRACKPOINT_LIST_ATT))
      if (const TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(tag)) out.push_back(p->name());
    return out;
  }
  // Queues the reading as a script step instead of doing it now; the rows are filled in during
  // run(). Both targets are captured by pointer, so they must live until run() returns.
  void note_rows(Rows* rows, unsigned* selected = nullptr) {
    ui.run("note the rows", [rows, selected] { tools_test::read_tree_rows(rows, selected); });
  }
  // Same delay as note_rows: queued between two presses, it catches the tool's list while the
  // dialog is still open, which proves that a change did not wait for OK.
  void note_names(std::vector<std::string>* out) {
    ui.run("note the names", [this, out] { *out = names(); });
  }
  // Returns a reference into the list passed in, so that list must outlive the result. Throwing
  // when there is no button box fails the test with a clear text.
  static const host::EntrySnapshot& buttons(const std::vector<host::EntrySnapshot>& entries) {
    for (const host::EntrySnapshot& e : entries)
      if (e.kind == MT_KIND_BUTTON_BOX) return e;
    throw std::runtime_error("no button box");
  }

  PARAM tool_{"OD_TOOL", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
};

TEST_F(TrackingEditorTest, ANewTurningToolGetsItsFirstPointFromItsValues) {
  Rows rows;
  note_rows(&rows);
  ui.cancel();
  run();
  EXPECT_EQ(rows, (Rows{{"R1_P3_0", "1"}}));
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.shown("Name                         ")->value, "R1_P3_0");
  EXPECT_EQ(d.shown("P Number")->value, "P3");
  EXPECT_EQ(d.shown("P Number")->choice_bitmaps.front(), "tpul");
  EXPECT_FALSE(d.shown("Angle")->visible) << "P3 is no centre";
  // Choice 2 of the button box is Delete. It is the one choice greyed out, so the last remaining
  // point cannot be deleted.
  EXPECT_EQ(buttons(d.at_show).insensitive_choices, std::vector<int>{2}) << "Delete with one point";
  EXPECT_EQ(d.shown("Radius ID")->choices, (std::vector<std::string>{"1", "2", "3", "4"}));
}

// The tool starts with an empty list, so the editor makes R1_P3_0 first and Add must append behind
// it. CENTRE shows radius id 1 because the script leaves that field alone.
TEST_F(TrackingEditorTest, AddingToANewToolKeepsItsFirstPoint) {
  Rows rows;
  ui.set("Name                         ", "CENTRE").set("P Number", "P9").press("Add");
  note_rows(&rows);
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(rows, (Rows{{"R1_P3_0", "1"}, {"CENTRE", "1"}}));
  EXPECT_EQ(names(), (std::vector<std::string>{"R1_P3_0", "CENTRE"}));
  ASSERT_EQ(tool_.ask_tag_list(TRACKPOINT_LIST_ATT).size(), 2u);
  EXPECT_EQ(ZQS::TURN_TRACKPOINT_ask(tool_.ask_tag_list(TRACKPOINT_LIST_ATT)[1])->ask_p_number(), 9);
}

TEST_F(TrackingEditorTest, PointsWhoseRadiusIdNoLongerFitsAreRemovedWithOneWarningEach) {
  // Ids 0 to 3 show as 1 to 4. With three ids allowed, id 3 is the first that does not fit, so R4
  // and R4_B both go, and each brings its own warning naming Radius Id 4.
  for (int id = 0; id < 4; ++id) add_point(("R" + std::to_string(id + 1)).c_str(), id);
  add_point("R4_B", 3);
  tool_.set_int(CUTTER_ATT_INSERT_SHAPE, 14);  // a triangle: three radius ids
  Rows rows;
  note_rows(&rows);
  ui.cancel();
  run();
  EXPECT_EQ(rows, (Rows{{"R1", "1"}, {"R2", "2"}, {"R3", "3"}}));
  ASSERT_EQ(ui.messages().size(), 2u);
  for (const host::MessageRecord& m : ui.messages()) {
    EXPECT_EQ(m.kind, host::MessageKind::Warning);
    EXPECT_EQ(m.title, "Warning");
    EXPECT_EQ(m.lines,
              std::vector<std::string>{"Radius Id 4 is too high for used type of insert, \ntracking point will be removed."});
  }
}

TEST_F(TrackingEditorTest, TheNameChecksRefuseEmptyAndTakenNames) {
  add_point("FIRST", 0);
  add_point("SECOND", 1);
  struct Case {
    const char* what;
    std::function<void()> steps;
    const char* message;  // null: accepted
  };
  const std::string name = "Name                         ";
  // Each case opens a new dialog that starts on FIRST. Modify with the name untouched must pass,
  // so the uniqueness check has to leave out the point being edited; Add with the same untouched
  // name must fail, because there FIRST is already taken.
  const Case cases[] = {
      {"its own name on Modify", [&] { ui.press("Modify"); }, nullptr},
      {"another point's name on Modify", [&] { ui.set(name, "SECOND").press("Modify"); },
       "Name of tracking point is not unique."},
      {"an empty name on Add", [&] { ui.set(name, "").press("Add"); }, "No name for tracking point specified."},
      {"a taken name on Add", [&] { ui.press("Add"); }, "Name of tracking point is not unique."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages pile up over the cases, so each one compares with the count before its own run. The
    // steps() call only queues input and shows nothing yet.
    const std::size_t before = ui.messages().size();
    c.steps();
    ui.cancel();
    run();
    ASSERT_EQ(ui.messages().size(), before + (c.message ? 1u : 0u));
    if (c.message) {
      EXPECT_EQ(ui.messages().back().title, "Trackpoint Definition");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"FIRST", "SECOND"}));
  }
}

TEST_F(TrackingEditorTest, P9ShowsAngleAndRadius) {
  add_point("FIRST", 0);
  ui.set("P Number", "P9");
  ui.run("centre", [] {});
  ui.cancel();
  run();
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_FALSE(d.shown("Angle")->visible);
  EXPECT_TRUE(d.closed("Angle")->visible);
  EXPECT_TRUE(d.closed("Radius")->visible);
  // The second run checks the way back: P9 brings the centre fields up and P5 must hide them again
  // before the dialog closes.
  ui.set("P Number", "P9").set("P Number", "P5").cancel();
  run();
  EXPECT_FALSE(ui.dialogs().back().closed("Angle")->visible);
}

// The nose radius 0.8, offsets (10, 5), upper left (P2) to lower right (P4),
// Yes: the offsets follow the point to (11.6, 3.4).
TEST_F(TrackingEditorTest, ThePNumberMovesTheTypedOffsetsWithThePoint) {
  // The corners P2 and P4 lie one nose diameter apart on each axis, 2 * 0.8 = 1.6. Hence XOFF
  // becomes 10 + 1.6 = 11.6 and YOFF 5 - 1.6 = 3.4. The offsets are typed before the P number
  // because the move works on what the fields hold at that moment.
  add_point("FIRST", 0, 2);
  ui.set("XOFF", 10).set("YOFF", 5).set("P Number", "P4").answer("&Yes");
  ui.cancel();
  run();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages().back().title, "Tracking Point");
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.closed("XOFF")->value, "11.6");
  EXPECT_EQ(d.closed("YOFF")->value, "3.4");
}

TEST_F(TrackingEditorTest, DecliningToDiscardKeepsTheSelectionOnTheEditedPoint) {
  add_point("FIRST", 0);
  add_point("SECOND", 1);
  Rows rows;
  unsigned kept = 0, moved = 0;
  // This unsaved edit is what makes the click on SECOND raise the question. Rows count from 1, so
  // after No the selection reads 1 and after Yes it reads 2.
  ui.set("XOFF", 5);
  ui.script("click SECOND");
  ui.answer("&No");
  note_rows(&rows, &kept);
  ui.script("click SECOND");
  ui.answer("&Yes");
  note_rows(&rows, &moved);
  ui.cancel();
  run();
  EXPECT_EQ(kept, 1u) << "held on FIRST";
  EXPECT_EQ(moved, 2u);
  EXPECT_EQ(ui.messages().front().title, "Modified Dialog Values");
  EXPECT_EQ(ui.dialogs().back().closed("Name                         ")->value, "SECOND");
}

TEST_F(TrackingEditorTest, OkWithUnsavedEditsAndNoStaysOpen) {
  add_point("FIRST", 0);
  // The first OK is answered No and counts as the one refusal; the dialog stays open for the
  // second OK, whose Yes drops the edit and closes it.
  ui.set("XOFF", 5).ok().answer("&No");
  ui.ok().answer("&Yes");
  EXPECT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().back().refusals, 1);
}

TEST_F(TrackingEditorTest, ThePrimaryRadiusIdIsLockedForTurningToolsOnly) {
  for (int type : {CUTTER_TYPE_TURN, CUTTER_TYPE_GROOVE}) {
    SCOPED_TRACE(type);
    tool_.tool_type = type;
    // Empties the list left by the previous tool type, so that FIRST is again the primary point
    // and its name is not taken twice.
    tool_.set_tag_list(TRACKPOINT_LIST_ATT, {});
    TURN_TRACKPOINT* first = add_point("FIRST", 0);
    const std::size_t before = ui.messages().size();
    // The shown "2" is stored as id 1, which the grooving case expects; the turning case must
    // still hold id 0.
    ui.set("Radius ID", "2").press("Modify").cancel();
    run();
    if (type == CUTTER_TYPE_TURN) {
      ASSERT_EQ(ui.messages().size(), before + 1);
      EXPECT_EQ(ui.messages().back().lines,
                std::vector<std::string>{"Radius ID of primary tracking point cannot be changed."});
      EXPECT_EQ(first->ask_radius_id(), 0);
    } else {
      EXPECT_EQ(ui.messages().size(), before);
      EXPECT_EQ(first->ask_radius_id(), 1);
    }
  }
}

TEST_F(TrackingEditorTest, AddModifyAndDeleteChangeTheToolAtOnce) {
  host::testing::SampleSession session;
  const host::testing::SampleObjects& o = session.objects();
  TURN_TRACKPOINT* first = add_point("FIRST", 0);
  // Makes the operation a user of FIRST, so that changing this point has someone to notify.
  o.cavity_mill->set_tag_list(TRACKPOINT_USED_ATT, {first->GetTag()});
  const std::size_t notices = o.cavity_mill->notices().size();
  std::vector<std::string> after_add, after_delete;
  Rows rows;
  const std::string name = "Name                         ";
  ui.set(name, "SECOND").set("Radius ID", "2").set("XOFF", 1.5).press("Add");
  note_names(&after_add);
  note_rows(&rows);
  // Add leaves the new point selected, so Delete removes SECOND and the selection falls back to
  // FIRST. The Modify that follows therefore writes its YOFF of -2 into FIRST.
  ui.press("Delete");
  note_names(&after_delete);
  ui.set("YOFF", -2).press("Modify");
  ui.cancel();
  run();
  EXPECT_EQ(after_add, (std::vector<std::string>{"FIRST", "SECOND"}));
  EXPECT_EQ(rows, (Rows{{"FIRST", "1"}, {"SECOND", "2"}}));
  EXPECT_EQ(after_delete, std::vector<std::string>{"FIRST"}) << "the next row (none), then the one before";
  double offsets[2];
  first->ask_offsets(offsets);
  EXPECT_DOUBLE_EQ(offsets[1], -2.0);
  EXPECT_EQ(CUTTER_ask_current_tracking_point(&tool_), first->GetTag());
  // Add, Delete and Modify bring one notice in all. Modify is the one of the three that touches
  // FIRST, the point the operation uses.
  ASSERT_EQ(o.cavity_mill->notices().size(), notices + 1);
  EXPECT_EQ(o.cavity_mill->notices().back(), (ZQS::PARAM_notice_s{2, TRACKPOINT_LIST_ATT}));
  EXPECT_EQ(buttons(ui.dialogs().back().at_close).insensitive_choices, std::vector<int>{2});
}

TEST_F(TrackingEditorTest, AnUnchangedOkWritesNothing) {
  add_point("FIRST", 0);
  add_point("SECOND", 1);
  // Cleared after the points are added, since their own writes would otherwise be reported as
  // writes of the OK.
  PARAM_clear_writes();
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  for (const PARAM_write_s& w : PARAM_ask_writes()) ADD_FAILURE() << "attribute " << w.index << " written";
  EXPECT_EQ(names(), (std::vector<std::string>{"FIRST", "SECOND"}));
}

// What the tool looked like while the solid was being shown.
struct PreviewSeen {
  int shows = 0;
  std::uint32_t current = 0;
  bool side_own = false;
  int side = -1;
};
PreviewSeen g_preview_seen;
// The display hook is a plain function that receives only the dialog head, so the tool under test
// reaches it through this global, which must be set before the press.
ZQS::PARAM* g_preview_tool = nullptr;

// Copies the tool's state during the call, because by the time the press is over the current point
// and 1132 have been put back.
int preview_show_solid(UI_CSTD_s*) {
  ++g_preview_seen.shows;
  g_preview_seen.current = CUTTER_ask_current_tracking_point(g_preview_tool);
  g_preview_seen.side_own = g_preview_tool->has_own(1132);
  g_preview_seen.side = g_preview_tool->ask_int(1132);
  return 1;
}

// Display Tracking Point shows the tool with the selected row's point as its
// tracking point and puts the current point and 1132 back on every road out:
// shown, invalid turning tool (no message), invalid other tool (message).
TEST_F(TrackingEditorTest, DisplayTrackingPointRestoresTheCurrentPointAndItsSide) {
  struct Case {
    const char* what;
    int type;
    int validation;  // forced CUTTER_validate result
    bool side_own;   // the tool holds its own 1132 (7) before the press
    bool left;       // the shown point is on the left of the insert
    int shows;
    std::vector<int> side_writes;  // 1132 writes during the press (before the restore)
    const char* message;
  };
  // A forced validation other than 0 stops the display, so shows is 0. In the shown cases a
  // grooving tool gets 1132 written as 0 for a left point and 2 for a right one, while the turning
  // tool gets no write although its point is on the left.
  const Case cases[] = {
      {"turning, shown", CUTTER_TYPE_TURN, 0, true, true, 1, {}, nullptr},
      {"grooving, left point", CUTTER_TYPE_GROOVE, 0, false, true, 1, {0}, nullptr},
      {"grooving, right point", CUTTER_TYPE_GROOVE, 0, true, false, 1, {2}, nullptr},
      {"invalid turning tool", CUTTER_TYPE_TURN, 3, true, true, 0, {}, nullptr},
      {"invalid milling tool", CUTTER_TYPE_MILL, 1, false, true, 0, {}, "Tool diameter must be greater than zero."},
  };
  g_preview_tool = &tool_;
  // The hook is shared beyond this test, so the previous one is kept and put back at the end; a
  // later display would otherwise call a function that reads this fixture's tool after it is gone.
  const UI_CUTTER_show_solid_fn previous = UI_CUTTER_set_solid_tool_display(preview_show_solid);
  tool_.set_tag(2103, 77);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tool_.tool_type = c.type;
    tool_.set_tag_list(TRACKPOINT_LIST_ATT, {});
    add_point("FIRST", 0);
    TURN_TRACKPOINT* second = add_point("SECOND", 1);
    // The tool is reused, so 1132 must be set up in both directions: the first case stores 7, and
    // the second, which wants none, has to remove it again.
    if (c.side_own)
      tool_.set_int(1132, 7);
    else if (tool_.has_own(1132))
      tool_.remove_own(1132);
    host::cam::tool_display_facts(&tool_).validation = c.validation;
    host::cam::tool_display_facts(&tool_).left_tracking_point = c.left;
    g_preview_seen = {};
    std::uint32_t current_before = 0;
    // Noted inside the dialog, after opening but before the click, so the comparison covers both
    // the row selection and the press.
    ui.run("note the current point", [&] { current_before = CUTTER_ask_current_tracking_point(&tool_); });
    ui.script("click SECOND");
    // Clears both logs right before the press, so writes and refreshes caused by opening the
    // dialog or clicking the row are not counted.
    ui.run("clear the writes", [] { PARAM_clear_writes(); host::geom::clear_display_log(); });
    ui.press("Display Tracking Point").cancel();
    const std::size_t before = ui.messages().size();
    run();
    EXPECT_EQ(g_preview_seen.shows, c.shows);
    if (c.shows) {
      EXPECT_EQ(g_preview_seen.current, second->GetTag()) << "the selected row's point while shown";
    }
    EXPECT_EQ(CUTTER_ask_current_tracking_point(&tool_), current_before) << "the current point put back";
    // Without this, a tool with no current point at all would pass the comparison above as 0 equal
    // to 0.
    EXPECT_NE(current_before, 0u);
    EXPECT_EQ(tool_.has_own(1132), c.side_own) << "1132 put back as it was";
    if (c.side_own) {
      EXPECT_EQ(tool_.ask_int(1132), 7);
    }
    EXPECT_EQ(PARAM_ask_int_writes(&tool_, 1132), c.side_writes);
    EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), c.validation ? 0 : 1);
    ASSERT_EQ(ui.messages().size(), before + (c.message ? 1u : 0u));
    if (c.message) {
      EXPECT_EQ(ui.messages().back().title, "Input Validation");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
    }
  }
  UI_CUTTER_set_solid_tool_display(previous);
}

TEST_F(TrackingEditorTest, ANonToolObjectGetsTheErrorAndNoData) {
  PARAM operation{"OP", static_cast<std::uint16_t>(CAM_CLASS_MILL_OPER)};
  UI_CSTD_s* head = &UI_CUTTER_create_dialog(CMEM_private_create_pool("TrackingNoTool", 1024), &operation)->head;
  // Calls the item's create function directly instead of running the dialog: for an operation it
  // must return null and show exactly one message.
  EXPECT_EQ(UI_CUTTER__cre_tracking(head, nullptr), nullptr);
  UI_CSTD_entry<2>(head)(head);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages().back().title, "Trackpoint Definition");
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Invalid object type for Trackpoints."});
}

}  // namespace
}  // namespace cutter_tracking_test
