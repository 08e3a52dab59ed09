// Machine control of wire-EDM operations: "Machine Control" (statuses and
// availability of the start and end events, edit and retrieve, what OK writes
// and Cancel leaves), "In-Path Machine Control" (pass counts by kind,
// stepping with wrap-around, the pass list written only on OK) and "Machine
// Control/Member" (all passes or per pass, written as the user goes, the
// operation memory pool put back on every path).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/events.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_wedm_dialogs.hpp"
#include "wire_edm/ui_wedm_mc.hpp"

namespace wedm_mc_tests {

using wedm_test::WedmTest;
using Names = std::vector<std::string>;

// Common ground for the dialogs of machine control: a post with two events to choose from and a
// second operation to retrieve from. Tests queue the user's steps on `ui`, call the dialog, then
// compare what was shown with what the operation holds.
class MachineControl : public WedmTest {
 protected:
  MachineControl() {
    // The scripts choose events by these names, so a name changed here has to change in the
    // scripts as well.
    host::cam::set_active_post({{"Coolant On", {}}, {"Stop", {}}});
    // CAVITY_MILL serves as a second wire-EDM operation to retrieve from.
    session.objects().mill_rough->machining_mode = 4;
  }
  // An unknown tag and an existing empty set both give an empty list, so a test that must tell
  // them apart also checks the tag.
  static Names events_of(unsigned tag) {
    const ZQS::UDE_set* set = UDE_set_ask(tag);
    return set ? set->events() : Names{};
  }
  PARAM* source = session.objects().cavity_mill;
};

TEST_F(MachineControl, EmptyStartSetOpensOffAndInsensitive) {
  // The set exists but holds no events, which is a different case from a tag of 0.
  const ZQS::Tag empty = UDE_set_create({});
  OPR_set_start_of_path(op, empty, 1);
  ui.cancel();
  EXPECT_EQ(UI_WEDM_machine_control_dialog(op), UI_CAM_kAnswerCancel);
  const host::DialogRecord& d = last();
  EXPECT_EQ(d.title, "Machine Control");
  EXPECT_EQ(d.cue, "Specify Machine Control options");
  EXPECT_EQ(d.help_context, "UI_WE_CAM_MACH_CONT");
  // Entry 7 is the start events toggle. The stored status is 1, yet it shows "off", because an
  // empty set has nothing to output.
  EXPECT_EQ(d.at_show[7].value, "off");
  EXPECT_FALSE(d.at_show[7].sensitive);
  EXPECT_EQ(d.at_show.size(), 13u);
}

TEST_F(MachineControl, EditingEndEventsThatHadNoneSwitchesThemOn) {
  // "Edit#2" is the second button with that label, the one for the end events. The two OKs after
  // Add lead back to Machine Control, where the script goes on.
  ui.press("Edit#2").set("@1", "Stop").press("Add").ok().ok();
  ui.set("End Events", "off").ok();
  ASSERT_EQ(UI_WEDM_machine_control_dialog(op), MT_ANSWER_OK);
  const auto& shown = ui.dialogs();
  // The last record is Machine Control shown again after the edit. Its at_show holds what the edit
  // changed, before the script switches the toggle off, which is why "on" is expected here and a
  // status of 0 below.
  const host::DialogRecord& again = shown[shown.size() - 1];
  EXPECT_TRUE(again.at_show[9].sensitive);
  EXPECT_EQ(again.at_show[9].value, "on");
  EXPECT_EQ(events_of(WEOP__ask_end_of_path(op)), Names{"Stop"});
  EXPECT_EQ(WEOP__ask_post_end_status(op), 0) << "the user's later choice stays";
  EXPECT_EQ(op->ask_tag(PARAM_ATT_END_EVENTS_MC), WEOP__ask_end_of_path(op));
}

TEST_F(MachineControl, RetrieveEndEventsFromASourceWithSome) {
  // The start events get a set and a status of 1 so that a retrieve that touched the wrong end
  // would show.
  const ZQS::Tag start = UDE_set_create({"Coolant On"});
  OPR_set_start_of_path(op, start, 1);
  source->set_tag(PARAM_ATT_END_EVENTS_MC, UDE_set_create({"Stop"}, 2));
  // The first OK accepts the retrieve, the second Machine Control itself.
  ui.press("Retrieve#2").set("From", "Operation").set("@7", "CAVITY_MILL").ok().ok();
  ASSERT_EQ(UI_WEDM_machine_control_dialog(op), MT_ANSWER_OK);
  const host::DialogRecord& d = last();
  EXPECT_TRUE(d.at_show[9].sensitive);
  EXPECT_EQ(d.at_show[9].value, "on");
  EXPECT_EQ(d.at_show[7].value, "on") << "the start events untouched";
  EXPECT_EQ(events_of(WEOP__ask_end_of_path(op)), Names{"Stop"});
  EXPECT_NE(WEOP__ask_end_of_path(op), source->ask_tag(PARAM_ATT_END_EVENTS_MC)) << "a copy";
  EXPECT_EQ(WEOP__ask_start_of_path(op), start);
}

TEST_F(MachineControl, RetrieveFromASourceWithoutEventsLeavesTheSensitivity) {
  const ZQS::Tag end = UDE_set_create({"Stop"}, 2);
  // The operation starts with end events switched on, so the toggle is sensitive before the
  // retrieve.
  OPR_set_end_of_path(op, end, 1);
  // A tag of 0 leaves the source with no end events at all, so the retrieve has nothing to copy.
  source->set_tag(PARAM_ATT_END_EVENTS_MC, 0);
  ui.press("Retrieve#2").set("From", "Operation").set("@7", "CAVITY_MILL").ok().ok();
  ASSERT_EQ(UI_WEDM_machine_control_dialog(op), MT_ANSWER_OK);
  EXPECT_TRUE(last().at_show[9].sensitive) << "as it was";
  EXPECT_EQ(last().at_show[9].value, "off");
  EXPECT_EQ(WEOP__ask_end_of_path(op), 0u);
  EXPECT_EQ(WEOP__ask_post_end_status(op), 0);
  EXPECT_NE(UDE_set_ask(end), nullptr) << "the set named before is left as it is";
}

TEST_F(MachineControl, CancelAfterEditingLeavesReferencesAndStatuses) {
  const ZQS::Tag start = UDE_set_create({"Coolant On"});
  // The status is 0 although the set has an event, so the "on" in the script is a real change that
  // Cancel has to drop.
  OPR_set_start_of_path(op, start, 0);
  ui.press("Edit#2").set("@1", "Stop").press("Add").ok().ok();
  ui.set("Start Events", "on").set("Arc Output", "off").cancel();
  // Empties the log of what the setup wrote; anything found in it afterwards comes from the
  // dialog.
  PARAM_clear_writes();
  EXPECT_EQ(UI_WEDM_machine_control_dialog(op), UI_CAM_kAnswerCancel);
  EXPECT_EQ(WEOP__ask_start_of_path(op), start);
  EXPECT_EQ(WEOP__ask_post_start_status(op), 0);
  EXPECT_EQ(WEOP__ask_end_of_path(op), 0u);
  EXPECT_TRUE(PARAM_ask_writes().empty());
}

TEST_F(MachineControl, ArcOutputAsShownWritesTheValueRead) {
  // The toggle has two positions but three values can be stored. If an unchanged OK wrote the
  // toggle's own values, 1 would come back as 0; the value read must be written instead.
  for (int support : {0, 1, -1}) {
    SCOPED_TRACE(support);
    WEOP__set_arc_support(op, support);
    ui.ok();
    ASSERT_EQ(UI_WEDM_machine_control_dialog(op), MT_ANSWER_OK);
    EXPECT_EQ(WEOP__ask_arc_support(op), support);
  }
  // Switched: off writes -1 (arc output 0), on writes 0.
  ui.set("Arc Output", "on").ok();
  // The loop left the value at -1, so "on" is a real switch and 0 cannot be a leftover.
  UI_WEDM_machine_control_dialog(op);
  EXPECT_EQ(WEOP__ask_arc_support(op), 0);
  ui.set("Arc Output", "off").set("Approach with Wire", "on").ok();
  UI_WEDM_machine_control_dialog(op);
  EXPECT_EQ(WEOP__ask_arc_support(op), -1);
  EXPECT_EQ(WEOP__ask_approach_with_wire(op), 1);
}

TEST_F(MachineControl, CutterCompensationAndEndOfInput) {
  ui.press("Cutter Compensation").expect("CUTCOM Parameters").cancel().endOfInput();
  EXPECT_EQ(UI_WEDM_machine_control_dialog(op), UI_CAM_kAnswerCancel);
  // A dialog that did not stop at the end of the input would be shown again and add a fourth
  // record. Asserted, because the next line reads the second record.
  ASSERT_EQ(ui.dialogs().size(), 3u) << "machine control, CUTCOM, machine control cancelled once";
  EXPECT_EQ(ui.dialogs()[1].title, "CUTCOM Parameters");
}

// ---- In-Path Machine Control -----------------------------------------------------------------------

TEST_F(MachineControl, PassCountsByKind) {
  // One row of the table: the kind, the three values that can change its count, and the passes
  // expected. For example kind 0 gives 1 pass with the cutoff flag and 3 without it.
  struct Case {
    int kind;
    int cutoff, backburn, multiple;
    int passes;
  };
  // The sample operation: one rough and two finish passes.
  const Case cases[] = {{0, 1, 0, 0, 1}, {0, 0, 0, 0, 3}, {1, 0, 1, 0, 2}, {1, 0, 0, 0, 3}, {2, 0, 0, 0, 2},
                        {3, 0, 0, 0, 3}, {4, 0, 0, 0, 1}, {4, 0, 0, 1, 1}, {6, 0, 0, 0, 1}, {5, 0, 0, 0, 1},
                        {7, 0, 0, 0, 3}, {8, 0, 0, 0, 2}};
  WEOP__set_rough_passes(op, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(host::cam::set_wedm_kind(op, c.kind));
    // All three values are written for each row, zeros included, so that nothing carries over: the
    // second row reaches 3 passes only because the cutoff flag of the first is cleared.
    WEOP__set_cutoff_flag(op, c.cutoff);
    WEOP__set_backburn_flag(op, c.backburn);
    op->set_int(WEOP_ATT_MULTIPLE_PASSES, c.multiple);
    EXPECT_EQ(UI_WE_inpath_pass_count(op), c.passes);
  }
  // With one rough pass, kind 4 answers 1 either way. Five rough passes separate the two cases: 1
  // pass with the value at 0 and 5 with it at 1, the two finish passes not counted.
  WEOP__set_rough_passes(op, 5);
  host::cam::set_wedm_kind(op, 4);
  op->set_int(WEOP_ATT_MULTIPLE_PASSES, 0);
  EXPECT_EQ(UI_WE_inpath_pass_count(op), 1) << "kind 4 with 964 at 0: one pass";
  op->set_int(WEOP_ATT_MULTIPLE_PASSES, 1);
  EXPECT_EQ(UI_WE_inpath_pass_count(op), 5);
}

TEST_F(MachineControl, OnePassGreysLabelPreviousAndNext) {
  // Kind 4 has a single pass here, so there is nothing to step to.
  host::cam::set_wedm_kind(op, 4);
  ui.cancel();
  EXPECT_EQ(UI_WE_mce_inpath_dialog(op), UI_CAM_kAnswerCancel);
  const host::DialogRecord& d = last();
  EXPECT_EQ(d.title, "In-Path Machine Control");
  EXPECT_EQ(d.cue, "Specify operation and pass, and define post commands");
  EXPECT_EQ(d.help_context, "UI_WE_CAM_INPATH");
  EXPECT_EQ(d.at_show[0].label, "Pass 1");
  // Entry 0 is the pass label, 7 is Previous and 8 is Next.
  for (int entry : {0, 7, 8}) EXPECT_FALSE(d.at_show[static_cast<std::size_t>(entry)].sensitive) << entry;
  EXPECT_EQ(d.at_show[7].pixmap, "smallleftarrow");
}

TEST_F(MachineControl, NextAndPreviousWrapAround) {
  host::cam::set_wedm_kind(op, 3);  // three passes
  // Goes from pass 1 to 2, to 3 and back to 1. The label is read from at_close, since at_show
  // holds what the dialog opened with.
  ui.press("Next").press("Next").press("Next").cancel();
  UI_WE_mce_inpath_dialog(op);
  EXPECT_EQ(last().at_close[0].label, "Pass 1") << "Next on the last pass shows pass 1";
  // A new run opens on pass 1 again, so one step back is enough to wrap to pass 3.
  ui.press("Previous").cancel();
  UI_WE_mce_inpath_dialog(op);
  EXPECT_EQ(last().at_close[0].label, "Pass 3");
  EXPECT_TRUE(last().at_show[8].sensitive);
}

TEST_F(MachineControl, EditedPassSwitchesOnAndReachesTheOperationOnlyOnOk) {
  host::cam::set_wedm_kind(op, 3);
  // The pass lists are looked up under this tag, not under the operation's own.
  const ZQS::Tag data = OPR_ask_data(op);
  // Two OKs return from the event edit to the In-Path dialog, and the cancel then closes that one.
  // The edit is thus accepted while the dialog around it is not.
  ui.press("Next").press("Edit").set("@1", "Coolant On").press("Add").ok().ok().cancel();
  EXPECT_EQ(UI_WE_mce_inpath_dialog(op), UI_CAM_kAnswerCancel);
  EXPECT_TRUE(host::cam::pass_event_sets(data).empty()) << "Cancel discards the pass list";
  // The dialog shown after the edit is still on pass 2 with its toggle on, so the working list did
  // take the edit that Cancel threw away.
  EXPECT_EQ(ui.dialogs().back().at_show[0].label, "Pass 2");
  EXPECT_EQ(ui.dialogs().back().at_show[2].value, "on");

  // The same steps, but the third OK accepts the In-Path dialog and writes the list.
  ui.press("Next").press("Edit").set("@1", "Coolant On").press("Add").ok().ok().ok();
  ASSERT_EQ(UI_WE_mce_inpath_dialog(op), MT_ANSWER_OK);
  const auto written = host::cam::pass_event_sets(data);
  // One record for three passes: passes that were never given events do not appear.
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].pass, 2);
  EXPECT_EQ(written[0].selector, 1);
  EXPECT_EQ(written[0].value, 1);
  EXPECT_EQ(events_of(written[0].set), Names{"Coolant On"});
  // Emptied later: the pass keeps its emptied set with the flag off.
  ui.press("Next").press("Edit").set("@3", "0").press("Delete").ok().ok();
  ASSERT_EQ(UI_WE_mce_inpath_dialog(op), MT_ANSWER_OK);
  const auto emptied = host::cam::pass_event_sets(data);
  ASSERT_EQ(emptied.size(), 1u);
  // The same tag as before: the set is emptied in place, not replaced or dropped.
  EXPECT_EQ(emptied[0].set, written[0].set);
  EXPECT_EQ(emptied[0].value, 0);
  EXPECT_TRUE(events_of(emptied[0].set).empty());
  EXPECT_EQ(last().at_show[2].value, "off");
  EXPECT_FALSE(last().at_show[2].sensitive);
}

TEST_F(MachineControl, RetrievedPassWithoutASetIsOffAndInsensitive) {
  host::cam::set_wedm_kind(op, 3);
  // The source has no event sets for its passes at this point, so the retrieve brings back nothing
  // for pass 1.
  ui.press("Retrieve").set("From", "Operation").set("@7", "CAVITY_MILL").ok().ok();
  ASSERT_EQ(UI_WE_mce_inpath_dialog(op), MT_ANSWER_OK);
  EXPECT_EQ(last().at_show[2].value, "off");
  EXPECT_FALSE(last().at_show[2].sensitive);
  EXPECT_TRUE(host::cam::pass_event_sets(OPR_ask_data(op)).empty()) << "a pass without a set keeps no record";
  // A source with a set for pass 1: copied into the operation's pass list.
  host::cam::add_pass_event_set(source, UDE_set_create({"Stop"}, 6), 1, 0, 1);
  // The same steps as before; only the source differs, so the record that now appears comes from
  // its set for pass 1.
  ui.press("Retrieve").set("From", "Operation").set("@7", "CAVITY_MILL").ok().ok();
  ASSERT_EQ(UI_WE_mce_inpath_dialog(op), MT_ANSWER_OK);
  const auto written = host::cam::pass_event_sets(OPR_ask_data(op));
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(events_of(written[0].set), Names{"Stop"});
  EXPECT_EQ(written[0].value, 1);
}

TEST_F(MachineControl, PassLabelOfAnyWordLengthAndPassNumber) {
  EXPECT_EQ(UI_WEDM_pass_label(1), "Pass 1");
  // The largest int has ten digits; the label must hold them all.
  EXPECT_EQ(UI_WEDM_pass_label(2147483647), "Pass 2147483647");
  host::set_translation("Pass", "Durchgang-mit-einem-sehr-langen-Wort");
  // The smallest int is spelled as a subtraction because 2147483648 does not fit an int before the
  // minus sign is applied. With the long word in front, a label cut to a fixed length would fail
  // here.
  EXPECT_EQ(UI_WEDM_pass_label(-2147483647 - 1), "Durchgang-mit-einem-sehr-langen-Wort -2147483648");
  // A pass, the step from it (1 or -1), the number of passes and the pass expected.
  struct Step {
    int pass, step, passes, expected;
  };
  // Stepping wraps at both ends: 1 - 1 of 3 gives 3, and 3 + 1 of 3 gives 1. With 0 passes the
  // answer is still 1. The rows at 2147483647 need the end tested before adding, since the sum
  // would overflow an int.
  for (const Step& s : {Step{1, -1, 3, 3}, Step{3, 1, 3, 1}, Step{2, 1, 3, 3}, Step{1, 1, 0, 1},
                        Step{2147483647, 1, 2147483647, 1}, Step{1, -1, 2147483647, 2147483647}})
    EXPECT_EQ(UI_WEDM_step_pass(s.pass, s.step, s.passes), s.expected);
}

// ---- Machine Control/Member ----------------------------------------------------------------------

class MemberControl : public MachineControl {
 protected:
  // Builds the least a member needs for this dialog: one node in a ring, with wire-EDM data
  // attached.
  MemberControl() {
    RING_header_s* members = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
    member = RING_append(members, 0, nullptr);
    // The node refers to the fixture's own `data`, so a test can prepare a pass list there before
    // the dialog and read it there afterwards. The same key must be used to find it.
    APP_DATA__set_app_data(&member->app_list, WE_MEMBER_APP_DATA_KEY, &data);
    WEOP__set_rough_passes(op, 1);  // three passes with the two finish passes
  }
  // Declared before the node and the data that refer to its memory, so it is destroyed after them.
  host::PoolGuard pool{"member test"};
  RING_node_s* member = nullptr;
  WE_MEMBER_app_data_s data;
};

TEST_F(MemberControl, AllPassesAndPerPass) {
  data.pass_list = WE_UDE_create_pass_list(pool.get());
  const ZQS::Tag all = UDE_set_create({"Coolant On"}, 6);
  const ZQS::Tag first = UDE_set_create({"Stop"}, 6);
  // The third argument is the pass, with -1 for all passes; the fourth is 1 for the start and 2
  // for the end.
  WE_UDE_add_pass_post_set(data.pass_list, -1, -1, 1, all);
  WE_UDE_set_pass_post_set_flag(data.pass_list, -1, -1, 1, 1);
  // Pass 1 gets an end set only, and its flag is not switched on. The toggle must still be
  // sensitive, since that depends on there being a set and not on the flag.
  WE_UDE_add_pass_post_set(data.pass_list, -1, 1, 2, first);
  // Goes back and forth before ending on Per Pass, so at_show holds the state for all passes and
  // at_close the state for pass 1.
  ui.set("@0", "Per Pass").set("@0", "All Passes").set("@0", "Per Pass").cancel();
  EXPECT_EQ(UI_WE_member_mc_dialog(pool.get(), member, op), UI_CAM_kAnswerCancel);
  const host::DialogRecord& d = last();
  EXPECT_EQ(d.title, "Machine Control/Member");
  EXPECT_EQ(d.cue, "Select pass and define post commands");
  EXPECT_EQ(d.at_show[4].value, "on") << "all passes shown first";
  EXPECT_TRUE(d.at_show[4].sensitive);
  // The pass label and the two step buttons mean nothing while all passes are shown together, so
  // they are greyed until Per Pass is chosen.
  for (int entry : {2, 9, 10}) EXPECT_FALSE(d.at_show[static_cast<std::size_t>(entry)].sensitive) << entry;
  EXPECT_EQ(d.at_close[4].value, "off") << "pass 1 has no start set";
  EXPECT_FALSE(d.at_close[4].sensitive);
  EXPECT_TRUE(d.at_close[6].sensitive) << "pass 1's end set";
  for (int entry : {2, 9, 10}) EXPECT_TRUE(d.at_close[static_cast<std::size_t>(entry)].sensitive) << entry;
}

TEST_F(MemberControl, NextStoresAndStaysAfterCancel) {
  data.pass_list = WE_UDE_create_pass_list(pool.get());
  const ZQS::Tag set = UDE_set_create({"Stop"}, 6);
  WE_UDE_add_pass_post_set(data.pass_list, -1, 1, 1, set);
  WE_UDE_set_pass_post_set_flag(data.pass_list, -1, 1, 1, 1);
  // The first Next leaves pass 1 and stores its toggle as "off"; the other two go through passes 2
  // and 3 and wrap back to pass 1.
  ui.set("@0", "Per Pass").set("Commands at Start", "off").press("Next").press("Next").press("Next").cancel();
  EXPECT_EQ(UI_WE_member_mc_dialog(pool.get(), member, op), UI_CAM_kAnswerCancel);
  EXPECT_EQ(last().at_close[2].label, "Pass 1") << "Next on the last pass shows pass 1";
  EXPECT_EQ(WE_UDE_ask_pass_post_set_flag(data.pass_list, 0, 1, 1), 0) << "what Next stored stays after Cancel";
  // Storing changes the flag alone; the set stays attached, so the events can be switched on
  // again.
  EXPECT_EQ(WE_UDE_ask_pass_post_set(data.pass_list, 0, 1, 1), set);
}

TEST_F(MemberControl, EditTurnsOnAndOffWithoutReadingTheToggles) {
  ui.press("Edit").set("@1", "Coolant On").press("Add").ok().ok().ok();
  ASSERT_EQ(UI_WE_member_mc_dialog(pool.get(), member, op), MT_ANSWER_OK);
  ASSERT_NE(data.pass_list, nullptr) << "a member without a list gets one";
  // The dialog opens on All Passes, so the edit is recorded under pass -1.
  const ZQS::Tag set = WE_UDE_ask_pass_post_set(data.pass_list, 0, -1, 1);
  EXPECT_EQ(events_of(set), Names{"Coolant On"});
  EXPECT_EQ(WE_UDE_ask_pass_post_set_flag(data.pass_list, 0, -1, 1), 1);
  ui.press("Edit").set("@3", "0").press("Delete").ok().ok();
  ASSERT_EQ(UI_WE_member_mc_dialog(pool.get(), member, op), MT_ANSWER_OK);
  EXPECT_EQ(WE_UDE_ask_pass_post_set_flag(data.pass_list, 0, -1, 1), 0);
  // This differs from the In-Path list, where an emptied set keeps its tag: here the recorded tag
  // becomes 0.
  EXPECT_EQ(WE_UDE_ask_pass_post_set(data.pass_list, 0, -1, 1), 0u) << "tags of 0 are recorded too";
}

// A member's record that the core keeps (as Edit Member Data makes it) has a
// pass list of its own: what the dialog records outlives the caller's pool,
// and the member opened again from another pool shows it.
TEST_F(MemberControl, TheCoresRecordKeepsItsPassListBeyondTheCallersPool) {
  RING_header_s* members = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
  RING_node_s* kept = RING_append(members, 0, nullptr);
  // The record is made by the core's function and not by the fixture, so its pass list exists
  // before the dialog is opened.
  WE_MEMBER_app_data_s* record = WE_init_member_app_data(pool.get(), kept, op, 2);
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->pass_list, nullptr) << "made with the record";
  {
    // This pool ends with the block. Had the dialog put its records there, the check after the
    // block would read released memory.
    host::PoolGuard first{"first edit"};
    ui.press("Edit").set("@1", "Coolant On").press("Add").ok().ok().ok();
    ASSERT_EQ(UI_WE_member_mc_dialog(first.get(), kept, op), MT_ANSWER_OK);
  }
  EXPECT_EQ(events_of(WE_UDE_ask_pass_post_set(record->pass_list, 0, -1, 1)), Names{"Coolant On"});
  host::PoolGuard second{"second edit"};
  ui.cancel();
  EXPECT_EQ(UI_WE_member_mc_dialog(second.get(), kept, op), UI_CAM_kAnswerCancel);
  EXPECT_EQ(last().at_show[4].value, "on") << "the set recorded in the first edit";
}

TEST_F(MemberControl, RetrieveRecordsZeroAndRestoresTheOperationPool) {
  host::PoolGuard caller("caller's operation pool");
  // A known pool is made current, so that it can be recognised after the dialog has used another
  // one.
  OPRSetOperationMemoryPool(caller.get());
  ui.set("@0", "Per Pass").press("Retrieve").set("From", "Operation").set("@7", "CAVITY_MILL").ok().cancel();
  EXPECT_EQ(UI_WE_member_mc_dialog(pool.get(), member, op), UI_CAM_kAnswerCancel);
  EXPECT_EQ(OPRGetOperationMemoryPool(), caller.get());
  EXPECT_EQ(WE_UDE_ask_pass_post_set(data.pass_list, 0, 1, 1), 0u);
  EXPECT_EQ(WE_UDE_ask_pass_post_set_flag(data.pass_list, 0, 1, 1), 0);
  // Both ends are recorded even though the source had nothing for them; an absent record and a
  // recorded 0 are different states.
  EXPECT_EQ(RING_count(data.pass_list), 2) << "start and end recorded for pass 1";
  // A retrieve that throws (the script ends inside it) restores the pool too.
  ui.press("Retrieve");
  // The script has no step left for the dialog that Retrieve opens, so the exception passes
  // through the member dialog and skips its normal way out.
  EXPECT_THROW(UI_WE_member_mc_dialog(pool.get(), member, op), host::ScriptExhausted);
  EXPECT_EQ(OPRGetOperationMemoryPool(), caller.get());
  // `caller` ends with this test, so the global must stop referring to its pool first.
  OPRSetOperationMemoryPool(nullptr);
}

TEST_F(MemberControl, EndOfInputCancelsOnce) {
  ui.endOfInput();
  EXPECT_EQ(UI_WE_member_mc_dialog(pool.get(), member, op), UI_CAM_kAnswerCancel);
  // One record shows that the end of the input closed the dialog at once instead of showing it
  // again.
  EXPECT_EQ(ui.dialogs().size(), 1u);
  // A node with no wire-EDM data attached. The count of dialogs stays at 1 because the call
  // answers before showing anything.
  RING_node_s bare;
  EXPECT_EQ(UI_WE_member_mc_dialog(pool.get(), &bare, op), UI_CAM_kAnswerCancel) << "no wire-EDM data: nothing shown";
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

}  // namespace wedm_mc_tests
