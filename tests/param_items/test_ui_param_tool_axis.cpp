// Tool axis, fixed tool axis, access vector and the point-to-point tool
// axis: what each offers, what it writes at once, what a cancelled or zero
// direction leaves, and the legacy records the point-to-point axis mirrors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/geom/update.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_tool_axis.hpp"

// Named, not anonymous: the test sources of an area are built as one unit.
namespace tool_axis_tests {

using host::geom::TempDisplay;
using host::geom::Vec3;
using param_item_test::run_items;
using param_item_test::running_dialog;
using param_item_test::running_item;
using ZQS::PARAM;

// Copies the components out of a direction object, so the tests compare numbers instead of tags.
// Two directions with equal components still have different tags, which is how the tests below
// tell a newly made axis from the one held before.
Vec3 vector_of(tag_t direction) {
  double v[3];
  DIRR_ask_direction(direction, v);
  return Vec3::from(v);
}

// GoogleTest builds a new fixture, and so a new operation, for each TEST_F. Within one test the
// cases of a loop share `oper`, so each loop has to put the attributes it checks back to a known
// start.
class ToolAxisTest : public host::testing::HostTest {
 protected:
  // Needs at least one dialog to have been run, since back() on an empty container is undefined.
  // Call it again after another run_items to see the newer record.
  const host::DialogRecord& last() { return ui.dialogs().back(); }

  PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV};
};

// ---- Tool Axis -------------------------------------------------------------------------

TEST_F(ToolAxisTest, AllAxesIsWithheldOnlyWhenTheObjectSaysSo) {
  struct Case {
    const char* what;
    int state;  // 0 defined false, 1 defined true, 2 not defined
    std::vector<std::string> offered;
  };
  const std::vector<std::string> all = {"+Z of MCS", "Fixed Axis", "All Axes"};
  // Of the three states only "defined, true" shortens the list to two choices. An attribute that
  // is not defined has to behave like one that is false.
  const Case cases[] = {{"defined, false", 0, all},
                        {"defined, true", 1, {"+Z of MCS", "Fixed Axis"}},
                        {"not defined", 2, all}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM object{"PLANAR_MILL", CAM_CLASS_PMOP};
    // State 2 acts on the whole class and not on this one object, and the loop does not undo it.
    // Keep that case last, or later cases may not start from a defined attribute.
    if (c.state == 2)
      PARAM_class_set_undefined(CAM_CLASS_PMOP, 5229);
    else
      object.set_logical(5229, c.state == 1);
    ui.ok();
    ASSERT_EQ(run_items(&object, {{4139, "Tool Axis"}}), MT_ANSWER_OK);
    // Stops the test before at_show[0] is read, because indexing an empty vector would be
    // undefined.
    ASSERT_EQ(param_item_test::inputs(last().at_show).size(), 1u);
    EXPECT_EQ(last().at_show[0].label, "Tool Axis");
    EXPECT_EQ(last().at_show[0].choices, c.offered);
  }
}

TEST_F(ToolAxisTest, PlusZAndAllAxesAreWrittenAtOnceAndAllAxesIsShownAgain) {
  // -1 is neither of the values expected here (29 and 0), so a callback that never ran cannot pass
  // for a write.
  int seen = -1;
  // The callback reads the attribute while the dialog is still open, which tells a write at the
  // moment of choice from a write on OK. Cancelling afterwards shows that the write is not taken
  // back.
  ui.set("Tool Axis", "All Axes").run("read 280 before OK", [&] { seen = oper.ask_int(280); }).cancel();
  run_items(&oper, {{4139, "Tool Axis"}});
  EXPECT_EQ(seen, 29);
  EXPECT_EQ(oper.ask_int(280), 29);

  ui.set("Tool Axis", "+Z of MCS").run("read 280 before OK", [&] { seen = oper.ask_int(280); }).ok();
  // The second run starts from the 29 left by the first. The menu therefore opens on "All Axes",
  // and the callback then sees 0 once "+Z of MCS" has been chosen.
  ASSERT_EQ(run_items(&oper, {{4139, "Tool Axis"}}), MT_ANSWER_OK);
  EXPECT_EQ(last().at_show[0].value, "All Axes");
  EXPECT_EQ(seen, 0);
  // Neither of these choices needs a direction, so no picker may have been opened in either run.
  EXPECT_TRUE(ui.picks().empty());
}

TEST_F(ToolAxisTest, FixedAxisAsksTheAxisAtOnceAndStoresOnlyAUsableDirection) {
  // Points along +X while the vector case gives +Y, so one component is enough to tell which axis
  // the operation ends up with.
  const tag_t held = host::geom::create_direction({}, {1, 0, 0});
  struct Case {
    const char* what;
    std::function<void(host::ScriptedDriver&)> answer;
    bool stored;
    const char* message;
  };
  // Each answer adds one step to the driver's script, to be used by the picker that "Fixed Axis"
  // opens. Only the last case gives a usable direction; a cancel and a zero vector both leave the
  // old axis, but only the zero vector brings a message.
  const Case cases[] = {
      {"cancelled", [](host::ScriptedDriver& d) { d.cancel(); }, false, nullptr},
      {"zero vector", [](host::ScriptedDriver& d) { d.vector(0, 0, 0); }, false, "Tool Axis cannot be a zero vector."},
      {"a vector", [](host::ScriptedDriver& d) { d.vector(0, 1, 0); }, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from 0 so that the 1 expected later must come from this case and not from the one
    // before it.
    oper.set_int(280, 0);
    oper.set_tag(1202, held);
    // The driver's message list grows over the whole test, so each case compares against the count
    // taken here.
    const std::size_t messages = ui.messages().size();
    int answer = 0;
    ui.set("Tool Axis", "Fixed Axis");
    c.answer(ui);
    // Calls activate directly while the dialog is up, because it needs the running dialog and its
    // item. The callback keeps the result for checking after the dialog has closed.
    ui.run("activate again", [&] { answer = UI_PARAM__act_toolaxis(&running_dialog()->head, running_item(4139), 0); });
    // Two cancels with different targets: the first answers the picker opened by the direct
    // activate call, the second closes the dialog. With one fewer, the dialog would have no answer
    // left.
    ui.cancel().cancel();
    run_items(&oper, {{4139, "Tool Axis"}});
    // The mode becomes 1 in all three cases, even when no direction is accepted. Choosing the
    // option and storing its axis are separate writes.
    EXPECT_EQ(oper.ask_int(280), 1);
    // The last option chosen is still Fixed Axis: activate asks again (cancelled).
    EXPECT_EQ(answer, MT_ANSWER_CANCEL);
    if (c.stored) {
      // A different tag shows that a new direction was stored. The check on `held` further down
      // adds that the old one was not edited in place, which would matter to anything else sharing
      // it.
      EXPECT_NE(oper.ask_tag(1202), held);
      EXPECT_EQ(vector_of(oper.ask_tag(1202)).y, 1.0);
    } else {
      EXPECT_EQ(oper.ask_tag(1202), held);
    }
    EXPECT_EQ(vector_of(held).x, 1.0);
    if (c.message) {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Zero Vector Error");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
      // The zero direction the picker made is thrown away.
      const auto& doomed = host::geom::logged_for_deletion();
      ASSERT_EQ(doomed.size(), 1u);
      EXPECT_EQ(RM_ask_entity_type(doomed.front()), ENTITY_DIRECTION);
      EXPECT_NE(doomed.front(), held);
      // Empties the deletion log before the next case. Without this the "a vector" case, which
      // expects an empty log, would still find the zero direction of the case before it.
      UPDATE_do_delete_no_update();
    } else {
      EXPECT_EQ(ui.messages().size(), messages);
      EXPECT_TRUE(host::geom::logged_for_deletion().empty());
    }
  }
}

// ---- Fixed Tool Axis -------------------------------------------------------------------

TEST_F(ToolAxisTest, FixedToolAxisRunsTheConstructorFromTheAxisHeld) {
  const tag_t held = host::geom::create_direction({}, {0, 1, 0});
  // `seed` is what attribute 1202 holds before activate runs, and NULL_TAG stands for no axis.
  // `vector` is compared only when `stored` is true, so the other rows leave it at its default.
  struct Case {
    const char* what;
    tag_t seed;
    std::function<void(host::ScriptedDriver&)> answer;
    int expected_answer;
    bool stored;
    Vec3 vector;
  };
  // The answer alone does not tell whether an axis was stored: OK without an axis and a zero
  // vector both return MT_ANSWER_OK and leave the seed. Only cancel and back come through as their
  // own answers.
  const Case cases[] = {
      {"OK takes the axis held", held, [](host::ScriptedDriver& d) { d.ok(); }, MT_ANSWER_OK, true, {0, 1, 0}},
      {"a vector given", NULL_TAG, [](host::ScriptedDriver& d) { d.vector(1, 0, 0); }, MT_ANSWER_OK, true, {1, 0, 0}},
      {"OK without an axis", NULL_TAG, [](host::ScriptedDriver& d) { d.ok(); }, MT_ANSWER_OK, false, {}},
      {"zero vector", held, [](host::ScriptedDriver& d) { d.vector(0, 0, 0); }, MT_ANSWER_OK, false, {}},
      {"cancelled", held, [](host::ScriptedDriver& d) { d.cancel(); }, MT_ANSWER_CANCEL, false, {}},
      {"back", held, [](host::ScriptedDriver& d) { d.back(); }, MT_ANSWER_BACK, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    oper.set_tag(1202, c.seed);
    int answer = 0;
    // The script runs in this order: activate opens the picker, c.answer replies to it, and the
    // final OK closes the dialog itself. That is why run_items returns OK even in the cancelled
    // and back cases.
    ui.run("activate", [&] { answer = UI_PARAM__act_fixed_axis(&running_dialog()->head, running_item(4078), 0); });
    c.answer(ui);
    ui.ok();
    ASSERT_EQ(run_items(&oper, {{4078, "Fixed Tool Axis"}}), MT_ANSWER_OK);
    EXPECT_EQ(ui.picks().back().cue, "Specify tool axis");
    EXPECT_EQ(answer, c.expected_answer);
    EXPECT_EQ(last().at_show.at(0).kind, MT_KIND_BUTTON);
    EXPECT_EQ(last().at_show.at(0).label, "Fixed Tool Axis");
    if (c.stored) {
      // In the first case the axis taken equals the one held, (0, 1, 0), yet the tag must differ:
      // the constructor stores a new direction and does not reuse the seed. With a NULL_TAG seed
      // the same check proves that something was stored at all.
      ASSERT_NE(oper.ask_tag(1202), c.seed);
      const Vec3 v = vector_of(oper.ask_tag(1202));
      EXPECT_EQ(v.x, c.vector.x);
      EXPECT_EQ(v.y, c.vector.y);
    } else {
      EXPECT_EQ(oper.ask_tag(1202), c.seed);
    }
  }
}

// ---- Access Vector ---------------------------------------------------------------------

TEST_F(ToolAxisTest, AccessVectorFollowsTheMachineAxisAndIsShownAsACone) {
  PARAM mcs{"MCS_MILL", CAM_CLASS_MILL_ORIENT};
  // Turning by 90 degrees about +XM takes (0, 0, 1) to (0, -sin 90, cos 90), that is (0, -1, 0) up
  // to rounding. That rounding is why the components are compared within 1e-12.
  MCS_rotate(&mcs, 90.0, MCS_ROTATE_PLUS_XM);  // ZM now along -YC
  struct Case {
    const char* what;
    PARAM* object;
    const char* choice;
    Vec3 stored;
  };
  const Case cases[] = {
      {"+ZM, no MCS", &oper, "+ZM", {0, 0, 1}},
      {"-ZM, no MCS", &oper, "-ZM", {0, 0, -1}},
      {"+ZM of a turned MCS", &mcs, "+ZM", {0, -1, 0}},
      {"-ZM of a turned MCS", &mcs, "-ZM", {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the vector written by the case before, since two cases share each object. The 2 put
    // into 3026 is neither of the values expected for +ZM (0) and -ZM (1), so a missing write
    // shows.
    c.object->set_point(3025, {0, 0, 0});
    c.object->set_int(3026, 2);
    // Removes the cone left by the previous case; otherwise the second case would find two shapes
    // where exactly one is expected.
    DSS_TEMP_erase_temp_display();
    // Begins as true, so the later check passes only if the callback ran and found the button
    // greyed. Widget 1 is read while the dialog is open, after the choice has been made.
    bool edit_sensitive = true;
    ui.set("Access Vector", c.choice)
        .run("read the button", [&] { edit_sensitive = running_dialog()->head.cb_data->dialog->widget(1).sensitive; })
        .ok();
    ASSERT_EQ(run_items(c.object, {{4200, "Access Vector"}}), MT_ANSWER_OK);
    const auto stored = c.object->ask_point(3025);
    EXPECT_NEAR(stored[0], c.stored.x, 1e-12);
    EXPECT_NEAR(stored[1], c.stored.y, 1e-12);
    EXPECT_NEAR(stored[2], c.stored.z, 1e-12);
    EXPECT_EQ(c.object->ask_int(3026), std::string(c.choice) == "+ZM" ? 0 : 1);
    EXPECT_FALSE(edit_sensitive);
    // One cone head at the absolute origin along the vector, seen through the part.
    const auto& shapes = host::geom::temp_displays();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, TempDisplay::Kind::ConeHeads);
    EXPECT_EQ(shapes[0].points.at(0).z, 0.0);
    // For the turned MCS both stored vectors lie in the XY plane, so z is about 0 here; for the
    // plain operation it is 1 or -1.
    EXPECT_NEAR(shapes[0].directions.at(0).z, c.stored.z, 1e-12);
    EXPECT_TRUE(shapes[0].show_through);
    // Show-through has to be off again once the cone is drawn. The shape keeps its own flag, while
    // the general setting must not leak into whatever is drawn next.
    EXPECT_FALSE(DSS_TEMP_is_show_through());
  }
}

TEST_F(ToolAxisTest, AZeroAccessVectorStartsAsTheMachineZAxis) {
  PARAM mcs{"MCS_MILL", CAM_CLASS_MILL_ORIENT};
  MCS_rotate(&mcs, 90.0, MCS_ROTATE_PLUS_XM);
  struct Case {
    PARAM* object;
    Vec3 shown;
  };
  // The same zero vector gives two results: (0, 0, 1) for an operation without an MCS and (0, -1,
  // 0) for the turned one. The start value thus follows the object's machine axis and is no fixed
  // constant.
  for (const Case& c : {Case{&oper, {0, 0, 1}}, Case{&mcs, {0, -1, 0}}}) {
    SCOPED_TRACE(c.object->name());
    c.object->set_point(3025, {0, 0, 0});
    // With 2 stored the menu opens on "Specify", so neither ZM choice is involved and the vector
    // can only come from the item filling in a zero one.
    c.object->set_int(3026, 2);
    ui.ok();
    ASSERT_EQ(run_items(c.object, {{4200, "Access Vector"}}), MT_ANSWER_OK);
    // OK writes what the item holds: the vector it started from.
    const auto stored = c.object->ask_point(3025);
    EXPECT_NEAR(stored[0], c.shown.x, 1e-12);
    EXPECT_NEAR(stored[1], c.shown.y, 1e-12);
    EXPECT_NEAR(stored[2], c.shown.z, 1e-12);
    EXPECT_EQ(last().at_show.at(0).value, "Specify");
    // Opening the item and accepting it leaves no cone on display, unlike choosing +ZM or -ZM.
    EXPECT_TRUE(host::geom::temp_displays().empty());
  }
}

TEST_F(ToolAxisTest, AnAccessVectorSpecifiedIsKeptAsAValueAndItsDirectionsThrownAway) {
  struct Case {
    const char* what;
    std::function<void(host::ScriptedDriver&)> answer;
    Vec3 stored;
    bool message;
    std::size_t logged;
  };
  // `logged` counts the directions marked for deletion. A zero vector still comes back from the
  // picker as a direction, so it logs 2 like a good one; a cancel returns none and logs 1.
  const Case cases[] = {
      {"a vector", [](host::ScriptedDriver& d) { d.vector(0, 1, 0); }, {0, 1, 0}, false, 2},
      {"zero vector", [](host::ScriptedDriver& d) { d.vector(0, 0, 0); }, {1, 0, 0}, true, 2},
      {"cancelled", [](host::ScriptedDriver& d) { d.cancel(); }, {1, 0, 0}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // (1, 0, 0) is what must survive a zero vector or a cancel. It is not zero, so the item does
    // not replace it with the machine Z axis on opening.
    oper.set_point(3025, {1, 0, 0});
    oper.set_int(3026, 0);
    const std::size_t messages = ui.messages().size();
    ui.set("Access Vector", "Specify");
    c.answer(ui);
    ui.ok();
    ASSERT_EQ(run_items(&oper, {{4200, "Access Vector"}}), MT_ANSWER_OK);
    EXPECT_EQ(ui.picks().back().kind, host::PickKind::Vector);
    const auto stored = oper.ask_point(3025);
    EXPECT_EQ(stored[0], c.stored.x);
    EXPECT_EQ(stored[1], c.stored.y);
    // The mode goes from 0 to 2 in every case, so after a cancel the item is on "Specify" with the
    // vector it had before.
    EXPECT_EQ(oper.ask_int(3026), 2);
    EXPECT_TRUE(last().at_show.at(1).sensitive);
    EXPECT_EQ(last().at_show.at(1).label, "Edit parameters");
    EXPECT_EQ(last().at_show.at(1).pixmap, "edit");
    if (c.message) {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Zero Vector Error");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Access Vector cannot be a zero vector."});
    } else {
      EXPECT_EQ(ui.messages().size(), messages);
    }
    // The direction made for the picker and the one the picker gave back.
    const auto& doomed = host::geom::logged_for_deletion();
    EXPECT_EQ(doomed.size(), c.logged);
    for (tag_t t : doomed) EXPECT_EQ(RM_ask_entity_type(t), ENTITY_DIRECTION);
    // Carries out the logged deletions so that each count starts from nothing. Otherwise the
    // second case would see 4 directions instead of 2.
    UPDATE_do_delete_no_update();
  }
}

// ---- point-to-point tool axis -----------------------------------------------------------

constexpr int kPtpAxis = 9301;  // the id a point-to-point class of this test gives the item

// Sends the point-to-point item to its own create routine and any other item to the standard one.
// The fallback reads the standard descriptor and not g_ptp_class, whose slot 82 holds this very
// function and would make it call itself without end. The four functions below follow the same
// scheme.
void* ptp_create(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  return item->id->id == kPtpAxis ? UI_PARAM_ptpop__cre_tlaxis(d, item)
                                  : descriptor_entry<82>(UI_PARAM_ask_descriptor()->entries)(d, item);
}
// Slot 83, the load step. An override replaces the slot for the whole class, so without the
// fallback other items in such a dialog would lose their standard handling.
int ptp_load(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  return item->id->id == kPtpAxis ? UI_PARAM_ptpop__mto_tlaxis(d, item)
                                  : descriptor_entry<83>(UI_PARAM_ask_descriptor()->entries)(d, item);
}
// Slot 84, the store step, which carries values from the item back to the object.
int ptp_store(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  return item->id->id == kPtpAxis ? UI_PARAM_ptpop__mfr_tlaxis(d, item)
                                  : descriptor_entry<84>(UI_PARAM_ask_descriptor()->entries)(d, item);
}
// Slot 85 has a different signature from the three above: it fills the caller's entry array at
// `index`. Both values go through unchanged, so either routine places its entries where the caller
// asked.
int ptp_build(UI_CSTD_s* d, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return item->id->id == kPtpAxis ? UI_PARAM_ptpop__bld_tlaxis(d, entries, item, index)
                                  : descriptor_entry<85>(UI_PARAM_ask_descriptor()->entries)(d, entries, item, index);
}
// Slot 86. The routine's return value is passed straight back, which is how the tests can see a
// cancel from the picker.
int ptp_activate(UI_CSTD_s* d, UI_CSTD_custom_item_s* item, int answer) {
  return item->id->id == kPtpAxis ? UI_PARAM_ptpop__act_tlaxis(d, item, answer)
                                  : descriptor_entry<86>(UI_PARAM_ask_descriptor()->entries)(d, item, answer);
}

UI_PARAM_descriptor_s g_ptp_class;
// Every call returns the same table. The five overrides are installed only when begin_class_setup
// reports true, and each slot number must match its function's signature: 82 to 84 take an item,
// 85 adds the entries and index, 86 adds the answer.
DescriptorWord* ptp_class() {
  if (begin_class_setup(g_ptp_class, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9301)) {
    set_descriptor_entry<82>(g_ptp_class.entries, ptp_create);
    set_descriptor_entry<83>(g_ptp_class.entries, ptp_load);
    set_descriptor_entry<84>(g_ptp_class.entries, ptp_store);
    set_descriptor_entry<85>(g_ptp_class.entries, ptp_build);
    set_descriptor_entry<86>(g_ptp_class.entries, ptp_activate);
  }
  return g_ptp_class.entries;
}

// Adds the mirror records and a class table to the base fixture. The tests here work on `drill`;
// the inherited `oper` plays no part in them.
class PtpToolAxisTest : public ToolAxisTest {
 protected:
  PtpToolAxisTest() {
    // The records are reached through functions and do not belong to the fixture, so values could
    // carry over from an earlier test. Resetting both keeps a mirror check from passing on old
    // data.
    millgp() = millgp_s{};
    pt2ptp() = pt2ptp_s{};
  }
  int run() { return run_items(&drill, {{kPtpAxis, "Tool Axis"}}, ptp_class(), "Drilling"); }
  // Positions in the row are 0 for the label, 1 for the menu, 2 for the button and 3 for the
  // toggle. at() throws when the row is shorter, so a missing entry fails the test instead of
  // reading past the end.
  const host::EntrySnapshot& entry(std::size_t k) { return last().at_show.at(k); }

  PARAM drill{"DRILLING", CAM_CLASS_PMOP_CV};
};

TEST_F(PtpToolAxisTest, PlusZmGreysTheArcAxisAndClearsItEverywhereAtOnce) {
  // Mode 2 opens the menu on "Normal to Part Surface", the one start here that leaves the arc axis
  // toggle usable and the button grey.
  drill.set_int(280, 2);
  drill.set_int(3013, 1);
  int seen_mode = -1, seen_arc = -1;
  ui.set("@1", "+ZM Axis")
      .run("read before OK",
           [&] {
             seen_mode = drill.ask_int(280);
             seen_arc = drill.ask_int(3013);
           })
      .ok();
  pt2ptp().use_arc_axis = 1;
  // Both mirrors start with values other than 0, so the zeros checked later must have been written
  // during this run.
  millgp().tool_axis_mode = 2;
  ASSERT_EQ(run(), MT_ANSWER_OK);
  // The row: centred label, menu, button, toggle.
  ASSERT_EQ(param_item_test::inputs(last().at_show).size(), 4u);
  EXPECT_EQ(entry(0).kind, MT_KIND_LABEL);
  EXPECT_EQ(entry(0).label, "Tool Axis");
  EXPECT_EQ(entry(1).choices, (std::vector<std::string>{"+ZM Axis", "Specify Vector", "Normal to Part Surface"}));
  EXPECT_EQ(entry(1).value, "Normal to Part Surface");
  // The button serves the vector choice, so it is greyed here and usable in the next test, where a
  // vector is specified.
  EXPECT_FALSE(entry(2).sensitive);
  EXPECT_EQ(entry(3).label, "Use Arc Axis");
  EXPECT_TRUE(entry(3).sensitive);
  EXPECT_EQ(seen_mode, 0);
  EXPECT_EQ(seen_arc, 0);
  EXPECT_EQ(drill.ask_int(3013), 0);
  EXPECT_EQ(pt2ptp().use_arc_axis, 0);
  EXPECT_EQ(millgp().tool_axis_mode, 0);
  const host::DialogRecord& d = last();
  // At opening the toggle was usable. By closing it is grey and also off, so no arc axis setting
  // lingers behind a control the user cannot reach.
  EXPECT_FALSE(d.closed("Use Arc Axis")->sensitive);
  EXPECT_EQ(d.closed("Use Arc Axis")->value, "off");
  EXPECT_FALSE(d.at_close.at(2).sensitive);
}

TEST_F(PtpToolAxisTest, SpecifyVectorAsksTheAxisUnderItsHelpAndMirrorsIt) {
  std::string help;
  // The order of steps matters: choosing the option opens the picker, the callback runs while that
  // picker is up and so reads its help context, and only then is the vector given. The toggle is
  // set after control is back in the dialog.
  ui.set("@1", "Specify Vector")
      .run("read the help context", [&] { help = host::help_current_context(); })
      .vector(0, 0, 1)
      .set("Use Arc Axis", "on")
      .ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(help, "UI_CAM_PT2PTTOOLAX");
  // The context has to be empty again after the run, or later help requests would still land on
  // the picker's topic.
  EXPECT_EQ(host::help_current_context(), "");
  ASSERT_NE(drill.ask_tag(1202), 0u);
  EXPECT_EQ(vector_of(drill.ask_tag(1202)).z, 1.0);
  EXPECT_EQ(drill.ask_int(280), 1);
  EXPECT_EQ(drill.ask_int(3013), 1);
  // The legacy record holds the axis as components with a flag, while the operation holds a
  // direction tag. Both forms must agree after OK: mode 1 on each side and z equal to 1.
  EXPECT_EQ(millgp().tool_axis_mode, 1);
  EXPECT_EQ(millgp().tool_axis_given, 1);
  EXPECT_EQ(millgp().tool_axis[2], 1.0);
  EXPECT_EQ(pt2ptp().use_arc_axis, 1);
  EXPECT_EQ(ui.picks().back().kind, host::PickKind::Vector);
  EXPECT_TRUE(entry(2).sensitive);
  EXPECT_TRUE(entry(3).sensitive);

  // Cancelled: Cancel, nothing stored, the mirrors keep what they had.
  const tag_t kept = drill.ask_tag(1202);
  int answer = 0;
  // The dialog now opens on the axis stored above. Activate asks for a new one, the first step
  // after it cancels that picker, and the OK closes the dialog.
  ui.run("activate", [&] { answer = UI_PARAM_ptpop__act_tlaxis(&running_dialog()->head, running_item(kPtpAxis), 0); })
      .cancel()
      .ok();
  millgp().tool_axis_mode = 7;
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(answer, MT_ANSWER_CANCEL);
  EXPECT_EQ(drill.ask_tag(1202), kept);
  EXPECT_EQ(drill.ask_int(280), 1);
}

// An operation that takes its hole geometry from the group above it.
class InheritingDrill : public PARAM {
 public:
  using PARAM::PARAM;
  // Opens only attribute 3010 to inheritance and leaves every other index to the base class, so
  // the group's hole geometry can reach the child.
  bool can_inherit(int index) const override { return index == 3010 || PARAM::can_inherit(index); }
};

TEST_F(PtpToolAxisTest, InheritedHoleGeometryFixesTheAxisChoice) {
  // The group is declared first because the child is given its address; locals are destroyed in
  // reverse order, so the child goes first.
  PARAM holes{"HOLES", CAM_CLASS_NCGRP};
  InheritingDrill child{"DRILLING_2", CAM_CLASS_PMOP_CV, &holes};
  const tag_t geometry = host::geom::create_point({0, 0, 0});
  struct Case {
    const char* what;
    tag_t own;
    tag_t group;
    bool sensitive;
  };
  // Geometry as such does not lock the row: with its own geometry the operation keeps the choice.
  // Only geometry coming from the group greys it.
  const Case cases[] = {{"none", 0, 0, true}, {"its own", geometry, 0, true}, {"inherited", 0, geometry, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the value the previous case gave the child. Without this the geometry set in "its own"
    // would hide the group's in "inherited", and the row would stay usable.
    child.remove_own(3010);
    if (c.own) child.set_tag(3010, c.own);
    holes.set_tag(3010, c.group);
    child.set_int(280, 2);
    ui.ok();
    ASSERT_EQ(run_items(&child, {{kPtpAxis, "Tool Axis"}}, ptp_class(), "Drilling"), MT_ANSWER_OK);
    // Checks the setup before the result: the child's own geometry wins, and otherwise the group's
    // is seen through inheritance.
    EXPECT_EQ(child.ask_tag(3010), c.own ? c.own : c.group);
    EXPECT_EQ(entry(1).sensitive, c.sensitive);
    EXPECT_EQ(entry(3).sensitive, c.sensitive);
  }
}

}  // namespace tool_axis_tests
