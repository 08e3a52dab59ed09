// The tracking-point selection item of turning operation dialogs, in a
// dialog class derived from the operation dialog the way a turning library
// derives one: the default point, the main point chosen by its check box,
// the main point's own box, the same-side warning of grooving tools, surplus
// selected points, the centre fields, and the real-with-status store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/trackpoint.hpp"
#include "host/toolkit/treelist.hpp"
#include "host/cam/undo.hpp"
#include "oper_dialog_fixture.hpp"
#include "operation/ui_oper_tool_change.hpp"
#include "operation/ui_topr_tracking.hpp"

namespace topr_tracking_test {
namespace {

using ZQS::TURN_TRACKPOINT;
// tps_list gives the item this id and is_selection compares against it; that match is what routes
// the item to the UI_TOPR functions.
constexpr int kSelectionItem = 9120;

// Returns a pointer to static storage, so the item and the list outlive the call. Every call fills
// the same record again, and the count of 1 must agree with the array size. The base class's own
// list is not consulted, so this list consists of the selection item alone.
CAM_items_list_s* tps_list(UI_CSTD_s*, int) {
  static CAM_item_id_s items[1] = {};
  static CAM_items_list_s record{};
  UI_CSTD_set_item_id(&items[0], kSelectionItem, "Tracking Points");
  record = {items, 1};
  return &record;
}
// Tolerates a missing item or a missing id. Such items count as not ours and go to the base class.
bool is_selection(const UI_CSTD_custom_item_s* item) { return item && item->id && item->id->id == kSelectionItem; }
// The five callbacks from here to tps_activate share one pattern: the selection item goes to its
// UI_TOPR function, anything else to the same slot of the operation dialog's table. The slot is
// read from the base descriptor and not from the dialog's own table, where it would find this
// function again and recurse without end. The number in descriptor_entry must match the slot under
// which turning_class installs the function.
void* tps_create(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  if (is_selection(item)) return UI_TOPR__cre_tracking_point_selection(d, item);
  return descriptor_entry<82>(UI_OPER_ask_descriptor()->entries)(d, item);
}
int tps_load(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  if (is_selection(item)) return UI_TOPR__mto_tracking_point_selection(d, item);
  return descriptor_entry<83>(UI_OPER_ask_descriptor()->entries)(d, item);
}
int tps_store(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  if (is_selection(item)) return UI_TOPR__mfr_tracking_point_selection(d, item);
  return descriptor_entry<84>(UI_OPER_ask_descriptor()->entries)(d, item);
}
int tps_build(UI_CSTD_s* d, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  if (is_selection(item)) return UI_TOPR__bld_tracking_point_selection(d, entries, item, index);
  return descriptor_entry<85>(UI_OPER_ask_descriptor()->entries)(d, entries, item, index);
}
int tps_activate(UI_CSTD_s* d, UI_CSTD_custom_item_s* item, int answer) {
  if (is_selection(item)) return UI_TOPR__act_tracking_point_selection(d, item, answer);
  return descriptor_entry<86>(UI_OPER_ask_descriptor()->entries)(d, item, answer);
}

// The table is static because dialogs keep using its entries after the return. UI_OPER_init_class
// comes first, since the base entries are handed to the setup. The overrides are installed only
// when begin_class_setup returns true, and after it has been given the base entries.
DescriptorWord* turning_class() {
  static UI_OPER_descriptor_s table;
  UI_OPER_init_class();
  if (begin_class_setup(table, UI_OPER_ask_descriptor()->entries, UI_OPER_kEntries, 9020)) {
    set_descriptor_entry<113>(table.entries, tps_list);
    set_descriptor_entry<82>(table.entries, tps_create);
    set_descriptor_entry<83>(table.entries, tps_load);
    set_descriptor_entry<84>(table.entries, tps_store);
    set_descriptor_entry<85>(table.entries, tps_build);
    set_descriptor_entry<86>(table.entries, tps_activate);
  }
  return table.entries;
}

// One line of the tree list as a test sees it: the text of column 0 and the state image. The
// defaulted comparison lets whole lists be compared in one expectation.
struct Row {
  std::string name;
  int state;
  bool operator==(const Row&) const = default;
};

// Separate zero functions keep the default in the attribute's own type: an int for the INT rows
// below and a double for the LENGTH rows.
ZQS::AttributeValue tps_zero_int() { return 0; }
ZQS::AttributeValue tps_zero_real() { return 0.0; }

// The automatic change of tracking point, as the turning library defines it.
void define_automatic_change_attributes() {
  const ZQS::PARAM_att_def_s rows[] = {
      {2717, "auto_change_mode", ZQS::PARAM_ATT_INT, true, tps_zero_int},
      {2718, "auto_change_distance", ZQS::PARAM_ATT_LENGTH, true, tps_zero_real},
      {2719, "auto_change_min_cut", ZQS::PARAM_ATT_LENGTH, true, tps_zero_real},
      {2737, "auto_change_cuts", ZQS::PARAM_ATT_INT, true, tps_zero_int},
      {2738, "profile_change_distance", ZQS::PARAM_ATT_LENGTH, true, tps_zero_real},
      {2739, "profile_change_min_cut", ZQS::PARAM_ATT_LENGTH, true, tps_zero_real},
  };
  // The fixture's constructor calls this for each test, so the same six definitions can be added
  // repeatedly within one process.
  for (const ZQS::PARAM_att_def_s& row : rows) ZQS::PARAM_add_att_def(row);
}

class TrackingSelectionTest : public oper_testing::OperDialogTest {
 protected:
  TrackingSelectionTest() : turning(host::testing::add_sample_turning(sample.setup(), o)) {
    define_automatic_change_attributes();
  }
  // Runs one edit from start to finish. The input has to be queued on ui beforehand, because entry
  // 118 returns only once the dialog has been answered. The answer is saved before the closing
  // call to entry 2, after which d is not used again. Tests therefore look at the tool, the
  // operation and the recorded dialogs, or queue a ui.run step to see something while the dialog
  // is open.
  int run() {
    UI_OPER_s* d = oper_testing::make_dialog<UI_OPER_s>(turning_class(), turning.rough_turn_od);
    UI_CSTD_s* h = &d->param.head;
    const int answer = UI_CSTD_entry<118>(h)(h, "Edit Operation", "Specify the operation", nullptr);
    UI_CSTD_entry<2>(h)(h);
    return answer;
  }
  TURN_TRACKPOINT* add_point(const char* name, int radius_id, int p_number, double x = 0.0) {
    TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINTFactory::object(tool());
    p->set_name(name);
    p->set_radius_id(radius_id);
    p->set_p_number(p_number);
    const double offsets[2] = {x, 0.0};
    p->set_offsets(offsets);
    const ZQS::Tag tag = p->GetTag();
    // Creating a point does not put it on the tool's list; this append does, and the order of
    // calls becomes the order of rows. The surplus-point test leaves this step out on purpose.
    tool()->append_tags(TRACKPOINT_LIST_ATT, 1, &tag);
    return p;
  }
  // Queues a step and reads nothing yet. It has to be queued before ok or cancel, while a list is
  // still active, and the vector must live until run() returns. Old rows are dropped first, so
  // without an active list the result is empty and the comparison fails.
  void note_rows(std::vector<Row>* rows) {
    ui.run("note the rows", [rows] {
      rows->clear();
      TL_tree_list* list = host::tl::active_tree_list();
      if (!list) return;
      for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
        rows->push_back({TL_ask_cell_text(list, row, 0), TL_ask_state_image(list, row)});
    });
  }
  PARAM* tool() const { return turning.od_tool; }
  PARAM* operation() const { return turning.rough_turn_od; }
  // The order matters: the main point comes first and the secondary point, if there is one,
  // second.
  std::vector<ZQS::Tag> used() const { return operation()->ask_tag_list(TRACKPOINT_USED_ATT); }

  host::testing::SampleTurning turning;
};

TEST_F(TrackingSelectionTest, AToolWithoutPointsGetsR1P3WhichTheOperationSelects) {
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  // With an empty list the point is derived from the tool: the 3 stored here returns as P3 in the
  // name and in the text of the dialog.
  tool()->set_int(1117, 3);
  std::vector<Row> rows;
  note_rows(&rows);
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  const std::vector<ZQS::Tag> points = tool()->ask_tag_list(TRACKPOINT_LIST_ATT);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(ZQS::TURN_TRACKPOINT_ask(points[0])->name(), "R1_P3_0");
  EXPECT_EQ(used(), points);
  EXPECT_EQ(rows, (std::vector<Row>{{"R1_P3_0", UI_TOPR_TPS_MAIN}}));
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_NE(d.shown("Active Tracking Point"), nullptr);
  EXPECT_NE(d.shown("(P3) "), nullptr) << "the P number printed into the text";
  EXPECT_FALSE(d.shown("Angle")->visible) << "P3 is no centre";
  EXPECT_EQ(CUTTER_ask_current_tracking_point(tool()), points[0]);
}

TEST_F(TrackingSelectionTest, CheckingAnotherPointMakesItTheMainPointAndRebuilds) {
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  TURN_TRACKPOINT* first = add_point("FIRST", 0, 3);
  // P number 9 and offset 2.5 differ from FIRST's 3 and 0.0, so the values expected below can only
  // have come from this point.
  TURN_TRACKPOINT* centre = add_point("CENTRE", 0, 9, 2.5);
  std::vector<Row> rows;
  ui.script("check CENTRE");
  // Queued after the check, so it sees the rebuilt list with CENTRE already marked as the main
  // point.
  note_rows(&rows);
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(rows, (std::vector<Row>{{"FIRST", UI_TOPR_TPS_UNCHECKED}, {"CENTRE", UI_TOPR_TPS_MAIN}}));
  EXPECT_EQ(used(), std::vector<ZQS::Tag>{centre->GetTag()});
  ASSERT_GE(ui.dialogs().size(), 2u) << "the dialog is built again for the new main point";
  EXPECT_TRUE(ui.dialogs().back().shown("Angle")->visible) << "P9 shows angle and radius";
  EXPECT_EQ(operation()->ask_int(1117), 9);
  EXPECT_DOUBLE_EQ(tool()->ask_length(1035), 2.5) << "the tool takes the main point's offsets";
  EXPECT_EQ(CUTTER_ask_current_tracking_point(tool()), centre->GetTag());
  // FIRST's tag is not compared here; the cast keeps the compiler from warning about an unused
  // variable.
  static_cast<void>(first);
}

// A check stores the new choice when the dialog is built again; Cancel
// relies on the edit command's undo mark to take it back with the rest.
TEST_F(TrackingSelectionTest, CancelAfterACheckKeepsTheOperationsPoint) {
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  TURN_TRACKPOINT* first = add_point("FIRST", 0, 3);
  add_point("CENTRE", 0, 9);
  // Set before the undo mark, so undoing goes back to this selection and not past it.
  operation()->set_tag_list(TRACKPOINT_USED_ATT, {first->GetTag()});
  const int p_number = operation()->ask_int(1117);
  ui.script("check CENTRE");
  ui.cancel();
  // The mark must lie between the setup and run(). Everything the dialog stores comes after it and
  // is taken back, while the points and the selection made above stay.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "Edit");
  EXPECT_EQ(run(), MT_ANSWER_CANCEL);
  // Cancel by itself does not restore the value: CENTRE's 9 is still there after the dialog has
  // closed, and 3 lines on the undo brings back the saved number.
  EXPECT_EQ(operation()->ask_int(1117), 9) << "stored for the rebuild";
  ASSERT_TRUE(UNDO_ZQ_undo_to_mark(mark, nullptr));
  EXPECT_EQ(used(), std::vector<ZQS::Tag>{first->GetTag()});
  EXPECT_EQ(operation()->ask_int(1117), p_number);
}

// End of input after a check cancels the rebuilt dialog once.
TEST_F(TrackingSelectionTest, EndOfInputAfterACheckCancelsOnce) {
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  add_point("FIRST", 0, 3);
  add_point("CENTRE", 0, 9);
  ui.script("check CENTRE");
  ui.endOfInput();
  EXPECT_EQ(run(), MT_ANSWER_CANCEL);
  // An exact count: another rebuild after the cancel would show up as a third dialog.
  EXPECT_EQ(ui.dialogs().size(), 2u) << "the first pass and the rebuilt one";
}

TEST_F(TrackingSelectionTest, TheMainPointsCheckBoxChangesNothing) {
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  TURN_TRACKPOINT* first = add_point("FIRST", 0, 3);
  add_point("SECOND", 1, 3);
  operation()->set_tag_list(TRACKPOINT_USED_ATT, {first->GetTag()});
  std::vector<Row> rows;
  // FIRST is already the main point, so its box cannot be switched off. The row keeps its MAIN
  // state and the operation keeps the one tag.
  ui.script("check FIRST");
  note_rows(&rows);
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().size(), 1u) << "no rebuild";
  EXPECT_EQ(rows, (std::vector<Row>{{"FIRST", UI_TOPR_TPS_MAIN}, {"SECOND", UI_TOPR_TPS_UNCHECKED}}));
  EXPECT_EQ(used(), std::vector<ZQS::Tag>{first->GetTag()});
}

TEST_F(TrackingSelectionTest, TwoSameSidePointsOfAGroovingToolWarnOnceAndFillTheOtherSlot) {
  // The grooving type brings in the second slot and with it the question of sides.
  tool()->tool_type = CUTTER_TYPE_GROOVE;
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  TURN_TRACKPOINT* a = add_point("A", 0, 3, 1.0);
  TURN_TRACKPOINT* b = add_point("B", 1, 3, 2.0);
  // Both points are declared to lie on the left, which is the condition for the warning.
  host::cam::tool_display_facts(tool()).point_left = {{a->GetTag(), true}, {b->GetTag(), true}};
  operation()->set_tag_list(TRACKPOINT_USED_ATT, {a->GetTag(), b->GetTag()});
  // The dialog is cancelled, so the warning and the slot values checked below come from loading
  // and not from OK.
  ui.cancel();
  run();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Warning");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Selected tracking points lie on same side of tool."});
  EXPECT_EQ(ui.messages()[0].suppress_key, "Manufacturing_Turning_TrackingPointsOnSameSide");
  EXPECT_DOUBLE_EQ(tool()->ask_length(1134), 1.0) << "A takes the left slot";
  // B lies on the left as well, but A already holds that slot, so B's offset of 2.0 goes to the
  // right one.
  EXPECT_DOUBLE_EQ(tool()->ask_length(1139), 2.0) << "B the right one";
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_NE(d.shown("Secondary Tracking Point"), nullptr);
  EXPECT_NE(d.shown("Automatic Change of Tracking Point"), nullptr);
}

TEST_F(TrackingSelectionTest, SurplusSelectedPointsAreDeletedOnLoad) {
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  TURN_TRACKPOINT* kept = add_point("KEPT", 0, 3);
  // Made for the tool but never appended to its list, so the operation refers to a point the tool
  // does not offer.
  TURN_TRACKPOINT* stray = ZQS::TURN_TRACKPOINTFactory::object(tool());
  stray->set_name("STRAY");
  // The tag is saved because the object is gone after run(); the check then looks it up by tag and
  // does not touch the stray pointer.
  const ZQS::Tag stray_tag = stray->GetTag();
  operation()->set_tag_list(TRACKPOINT_USED_ATT, {kept->GetTag(), stray_tag});
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(ZQS::TURN_TRACKPOINT_ask(stray_tag), nullptr);
  EXPECT_EQ(used(), std::vector<ZQS::Tag>{kept->GetTag()});
}

TEST_F(TrackingSelectionTest, AnUnchangedOkWritesNothingToTheOperation) {
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  TURN_TRACKPOINT* first = add_point("FIRST", 0, 3);
  operation()->set_tag_list(TRACKPOINT_USED_ATT, {first->GetTag()});
  // Runs while the dialog is open, so the log is emptied of what loading wrote and holds only what
  // follows up to OK.
  ui.run("forget the load", [] { PARAM_clear_writes(); });
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  // Writes to other objects, such as the tool, are let through. Each attribute written on the
  // operation is reported as a failure of its own.
  for (const PARAM_write_s& w : PARAM_ask_writes())
    if (w.object == operation()->GetTag()) ADD_FAILURE() << "attribute " << w.index << " written";
  EXPECT_EQ(used(), std::vector<ZQS::Tag>{first->GetTag()});
}

// Grooving tools: picking the secondary point by name swaps the two; the
// tool's 1132 follows the main point's side.
TEST_F(TrackingSelectionTest, PickingTheSecondaryByNameSwapsMainAndSecondary) {
  tool()->tool_type = CUTTER_TYPE_GROOVE;
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  TURN_TRACKPOINT* left = add_point("LEFT", 0, 3, 1.0);
  TURN_TRACKPOINT* right = add_point("RIGHT", 1, 4, 2.0);
  host::cam::tool_display_facts(tool()).point_left = {{left->GetTag(), true}, {right->GetTag(), false}};
  operation()->set_tag_list(TRACKPOINT_USED_ATT, {left->GetTag(), right->GetTag()});
  std::vector<Row> rows;
  int side_before = -1;
  // Runs before the name is picked, so it catches the value that loading left. The locals are
  // captured by reference and outlive run().
  ui.run("note the side", [&] { side_before = tool()->ask_int(1132); });
  ui.set("Name", "RIGHT");
  note_rows(&rows);
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(side_before, 0) << "LEFT is the main point when the list is filled";
  EXPECT_EQ(rows, (std::vector<Row>{{"LEFT", UI_TOPR_TPS_SECONDARY}, {"RIGHT", UI_TOPR_TPS_MAIN}}));
  // The roles swap but the slots do not. RIGHT becomes first in the list, while the P numbers
  // below still follow the side: 3 for the left point and 4 for the right one.
  EXPECT_EQ(used(), (std::vector<ZQS::Tag>{right->GetTag(), left->GetTag()}));
  EXPECT_EQ(tool()->ask_int(1132), 2) << "the main point is on the right";
  EXPECT_EQ(operation()->ask_int(1138), 4) << "the right slot's P number";
  EXPECT_EQ(operation()->ask_int(1133), 3) << "the left slot's P number";
  EXPECT_TRUE(ui.messages().empty()) << "no same-side warning";
}

// Unchecking the secondary point leaves the main point alone.
TEST_F(TrackingSelectionTest, UncheckingTheSecondaryLeavesTheMainPoint) {
  tool()->tool_type = CUTTER_TYPE_GROOVE;
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  TURN_TRACKPOINT* left = add_point("LEFT", 0, 3);
  TURN_TRACKPOINT* right = add_point("RIGHT", 1, 4);
  host::cam::tool_display_facts(tool()).point_left = {{left->GetTag(), true}, {right->GetTag(), false}};
  operation()->set_tag_list(TRACKPOINT_USED_ATT, {left->GetTag(), right->GetTag()});
  // RIGHT is already checked as the secondary point, so the same command unchecks it here.
  ui.script("check RIGHT");
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(used(), std::vector<ZQS::Tag>{left->GetTag()});
  // A null result means the rebuilt dialog has no such item at all, unlike the fields elsewhere
  // that are present with visible set to false.
  EXPECT_EQ(ui.dialogs().back().shown("Secondary Tracking Point"), nullptr) << "rebuilt without the secondary";
}

// Roughing (operation type 510) with two points: "Also in Roughing" shows
// the distance fields for mode 1 and the number of cuts for mode 2.
TEST_F(TrackingSelectionTest, TheAutomaticChangeModeChoosesItsFields) {
  tool()->tool_type = CUTTER_TYPE_GROOVE;
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  TURN_TRACKPOINT* left = add_point("LEFT", 0, 3);
  TURN_TRACKPOINT* right = add_point("RIGHT", 1, 4);
  host::cam::tool_display_facts(tool()).point_left = {{left->GetTag(), true}, {right->GetTag(), false}};
  operation()->set_tag_list(TRACKPOINT_USED_ATT, {left->GetTag(), right->GetTag()});
  operation()->set_int(PARAM_ATT_OPERATION_TYPE, 510);
  // The mode is an index into the choices None, by Distance and by Number. It starts at 1, and
  // picking by Number stores 2.
  operation()->set_int(2717, 1);
  ui.set("Also in Roughing", "by Number");
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  // Guards the subtraction below: size() is unsigned, so with fewer than two dialogs size() - 2
  // would wrap round to a huge index.
  ASSERT_GE(ui.dialogs().size(), 2u);
  // The last two records are the dialog before and after the mode changed, so one run shows both
  // sets of fields.
  const host::DialogRecord& first = ui.dialogs()[ui.dialogs().size() - 2];
  EXPECT_TRUE(first.shown("Activation Distance")->visible);
  EXPECT_FALSE(first.shown("Number of Cuts")->visible);
  const host::DialogRecord& last = ui.dialogs().back();
  EXPECT_FALSE(last.shown("Activation Distance")->visible);
  EXPECT_TRUE(last.shown("Number of Cuts")->visible);
  EXPECT_EQ(last.shown("Also in Roughing")->choices,
            (std::vector<std::string>{"None", "by Distance", "by Number"})) << "the ##886 key is not shown";
  EXPECT_EQ(operation()->ask_int(2717), 2);
}

// Display Tracking Point shows the tool at the list's current row for a
// moment and puts the current point and 1132 back.
TEST_F(TrackingSelectionTest, DisplayTrackingPointPutsThePointBack) {
  tool()->tool_type = CUTTER_TYPE_GROOVE;
  tool()->set_tag_list(TRACKPOINT_LIST_ATT, {});
  TURN_TRACKPOINT* left = add_point("LEFT", 0, 3);
  TURN_TRACKPOINT* right = add_point("RIGHT", 1, 4);
  host::cam::tool_display_facts(tool()).point_left = {{left->GetTag(), true}, {right->GetTag(), false}};
  operation()->set_tag_list(TRACKPOINT_USED_ATT, {left->GetTag()});
  // Clicking makes RIGHT the current row without checking it, so LEFT stays the only selected
  // point.
  ui.script("click RIGHT");
  // Cleared after the click and before the button, so the log holds only what the button writes.
  ui.run("forget", [] { PARAM_clear_writes(); });
  ui.press("Display Tracking Point");
  std::uint32_t current = 0;
  int side = -1;
  std::vector<int> side_writes;
  // Read while the dialog is still open, so the restored state is the work of the button and not
  // of the cancel that follows.
  ui.run("note", [&] {
    current = CUTTER_ask_current_tracking_point(tool());
    side = tool()->ask_int(1132);
    side_writes = PARAM_ask_int_writes(tool(), 1132);
  });
  ui.cancel();
  run();
  EXPECT_EQ(current, left->GetTag());
  EXPECT_EQ(side, 0);
  // The log holds the 2 alone although the value reads 0 again, so putting it back leaves no entry
  // among the int writes.
  EXPECT_EQ(side_writes, std::vector<int>{2}) << "RIGHT (id 1) shown with 1132 = 2 for a moment";
}

// The real-with-status store, as the selection item and the tool-change
// item call it (value, then status).
TEST_F(TrackingSelectionTest, RealWithStatusAsATable) {
  struct Case {
    const char* what;
    int own_status;      // -1: none of its own
    bool own_value;      // the operation holds 5.0 of its own
    double inherited;    // < 0: the group holds no value
    double value;
    int status;
    // The whole sequence of status writes in order, so {2, 0} differs from a single 0.
    std::vector<int> status_writes;
    bool value_written;
    int attribute = 2764;  // the angle; its status attribute follows it
  };
  // The stored value is compared with the inherited one only. With 2.0 in the group, 2.0 + 1e-11
  // counts as equal and is not written, while 2.0 + 1e-9 is. An own 5.0 is written again even when
  // the new value is also 5.0. Switching off still writes the value, and the extra status 2 comes
  // first only when the status was on.
  const Case cases[] = {
      {"switched off while set: 2 then 0", 1, true, -1.0, 5.0, 0, {2, 0}, true},
      {"switched off, was off: 0 alone", 0, false, -1.0, 0.0, 0, {0}, true},
      {"switched on", -1, false, -1.0, 3.0, 1, {1}, true},
      {"within 1e-10 of the inherited value", -1, false, 2.0, 2.0 + 1e-11, 1, {1}, false},
      {"beyond 1e-10 of the inherited value", -1, false, 2.0, 2.0 + 1e-9, 1, {1}, true},
      {"an own value is always written", -1, true, -1.0, 5.0, 1, {1}, true},
      // The angle is a plain real (the core's type 6): stored as given, in
      // radians; the radius is a length and goes through the length setter
      // (the host refuses a length write to a plain real and the reverse).
      {"the angle stored as given", -1, false, -1.0, 0.5235987755982988, 1, {1}, true, 2764},
      {"the radius through the length setter", -1, false, -1.0, 0.8, 1, {1}, true, 2766},
      {"the radius within 1e-10 of the inherited value", -1, false, 2.0, 2.0 + 1e-11, 1, {1}, false, 2766},
      {"the radius switched off while set: 2 then 0", 1, true, -1.0, 5.0, 0, {2, 0}, true, 2766},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM group{"G", static_cast<std::uint16_t>(CAM_CLASS_NCMTHD)};
    // The operation is a child of the group, which is how a value set on the group becomes the
    // inherited one.
    PARAM op{"OP", static_cast<std::uint16_t>(CAM_CLASS_OLDOPR)};
    op.set_parent(&group);
    // The status attribute is the next number: 2765 for the angle 2764 and 2767 for the radius
    // 2766.
    const int status_attribute = c.attribute + 1;
    if (c.inherited >= 0) group.set_real(c.attribute, c.inherited);
    if (c.own_status >= 0) op.set_int(status_attribute, c.own_status);
    if (c.own_value) op.set_real(c.attribute, 5.0);
    // Must follow the setup above, whose own writes would otherwise be counted as the store's.
    PARAM_clear_writes();
    // A throw fails this row but does not stop the remaining ones.
    EXPECT_NO_THROW(UI_OPER_set_real_with_status(&op, c.attribute, status_attribute, c.value, c.status));
    EXPECT_EQ(PARAM_ask_int_writes(&op, status_attribute), c.status_writes);
    bool written = false;
    for (const PARAM_write_s& w : PARAM_ask_writes())
      written = written || (w.object == op.GetTag() && w.index == c.attribute);
    EXPECT_EQ(written, c.value_written);
    if (c.value_written) {
      // An exact comparison on purpose: a unit conversion on the way in would change the number.
      EXPECT_EQ(op.ask_real(c.attribute), c.value) << "stored unscaled";
    }
  }
  // Class 9021 is told that it has no attribute 2765, so the call below must skip the status
  // instead of writing it.
  PARAM_class_set_undefined(9021, 2765);
  PARAM undefined{"OP2", 9021};
  PARAM_clear_writes();
  UI_OPER_set_real_with_status(&undefined, 2764, 2765, 1.0, 1);
  EXPECT_TRUE(PARAM_ask_int_writes(&undefined, 2765).empty()) << "a status the object does not define";
}

}  // namespace
}  // namespace topr_tracking_test
