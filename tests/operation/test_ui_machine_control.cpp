// The Machine Control dialog: what it offers by machining mode and
// operation type, its answers, the apply step, the NURBS options dialog and
// its scale limits, the events rows, Respecify Tool and the spindle axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/machine_control.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/turning.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "oper_dialog_fixture.hpp"
#include "operation/ui_machine_control.hpp"

namespace machine_control_test {
namespace {

using Strings = std::vector<std::string>;

constexpr double kDefaultFit = (0.03 + 0.03) / 3.0;  // the sample's intol and outtol

// The operation's dialog object as a deriving library's creator makes one.
UI_PARAM_s* create_oper_dialog(CMEM_pool_s* pool, PARAM* operation) {
  // The dialog is allocated from the caller's pool. Both the base part and the dialog itself must
  // point to the operation, and the returned address is that of the param member inside the new
  // object, not of a separate allocation.
  auto* dialog = UI_CSTD_new_instance<UI_OPER_s>(pool, oper_testing::probe_class(), __FILE__, __LINE__);
  dialog->param.param = operation;
  dialog->operation = operation;
  return &dialog->param;
}

class MachineControlTest : public host::testing::HostTest {
 protected:
  MachineControlTest() {
    // The probe class finds its state through this shared pointer, which the destructor clears
    // because probe dies with the fixture. Type 110 is the starting point for tests that don't set
    // their own.
    oper_testing::probe_state() = &probe;
    set_type(110);
  }
  ~MachineControlTest() override { oper_testing::probe_state() = nullptr; }

  PARAM* op() { return o.cavity_mill; }
  void set_type(int type) { op()->set_int(PARAM_ATT_OPERATION_TYPE, type); }
  // The machining mode is a field of mill_rough, while the type is an attribute of the operation,
  // so the two can be varied independently.
  void set_mode(int mode) { o.mill_rough->machining_mode = mode; }
  // The sets and their on/off flags are passed by address and live in the fixture. A second run in
  // the same test therefore starts from what the first one left.
  int run() { return CUI_machine_control(op(), &start_set, &start_on, &end_set, &end_on, 0); }
  // Searches from the newest record back, because nested dialogs are recorded as well and the last
  // record need not be the main one. If no title matches, the last record is returned, which
  // requires at least one dialog to have been shown.
  const host::DialogRecord& main() {
    for (auto it = ui.dialogs().rbegin(); it != ui.dialogs().rend(); ++it)
      if (it->title == "Machine Control") return *it;
    return ui.dialogs().back();
  }
  // Unlike main, this returns the oldest record with the title, or null if there is none.
  const host::DialogRecord* titled(const std::string& title) {
    for (const auto& d : ui.dialogs())
      if (d.title == title) return &d;
    return nullptr;
  }

  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  oper_testing::ProbeState probe;
  unsigned start_set = 0;
  int start_on = 0;
  unsigned end_set = 0;
  int end_on = 0;
};

TEST_F(MachineControlTest, WhatIsOfferedFollowsModeAndType) {
  struct Case {
    int mode;
    int type;
    Strings motions;
    bool respecify_shown;
    bool contact;
    bool spindle;
  };
  const Strings milling = {"Linear Only", "Circular - Perp to TA", "Circular - Perp/par TA"};
  const Strings with_nurbs = {"Linear Only", "Circular - Perp to TA", "Circular - Perp/par TA", "Nurbs"};
  // The mode takes precedence for the motion choices: type 110 offers four in mode 1 but only two
  // in mode 5. Within mode 1 the type decides, so 110 and 210 have Nurbs while 100, 211 and 450 do
  // not.
  const Case cases[] = {
      {1, 110, with_nurbs, true, false, false},     {1, 100, milling, true, false, false},
      {3, 260, with_nurbs, true, false, false},     {1, 210, with_nurbs, false, true, false},
      {1, 211, milling, false, true, false},        {1, 450, milling, false, false, false},
      {2, 310, {"Linear Only", "Circular"}, true, false, true},
      {5, 110, {"Linear Only", "Circular"}, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " type " << c.type);
    set_mode(c.mode);
    set_type(c.type);
    ui.cancel();
    // Cancel answers 2. Failing here ends the test before the records are read.
    ASSERT_EQ(run(), 2);
    const host::DialogRecord& d = main();
    EXPECT_EQ(d.cue, "Machine Control Options");
    ASSERT_GE(d.at_show.size(), 15u);
    EXPECT_EQ(d.at_show[3].choices, c.motions);
    EXPECT_EQ(d.at_show[0].label, "Respecify Tool");
    // Respecify Tool is hidden together with its separator, while Output Contact Data and Spindle
    // Axis remain in the dialog and are merely greyed.
    EXPECT_EQ(d.at_show[0].visible, c.respecify_shown);
    EXPECT_EQ(d.at_show[1].visible, c.respecify_shown) << "its separator";
    EXPECT_EQ(d.shown("Output Contact Data")->sensitive, c.contact);
    EXPECT_EQ(d.shown("Spindle Axis")->sensitive, c.spindle);
    EXPECT_NE(d.shown("Tool change"), nullptr) << "the tool-change items follow";
  }
}

TEST_F(MachineControlTest, AnswersByMeaningAndFlagsOnlyOnOk) {
  host::cam::set_active_post({{"Stop", {}}});
  // Both sets hold an event, since a toggle over an empty set is greyed and could not be pressed.
  start_set = UDE_set_create({"Stop"});
  end_set = UDE_set_create({"Stop"});
  struct Case {
    const char* what;
    int response;
  };
  const Case cases[] = {{"ok", 3}, {"cancel", 2}, {"back", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flags start out opposite, and each pass presses both toggles. OK must flip them to 1 and
    // 0; cancel and back must leave 0 and 1, which shows that the dialog works on copies until it
    // is accepted.
    start_on = 0;
    end_on = 1;
    ui.press("Start Events").press("End Events");
    ui.script(c.what);
    EXPECT_EQ(run(), c.response);
    EXPECT_EQ(start_on, c.response == 3 ? 1 : 0);
    EXPECT_EQ(end_on, c.response == 3 ? 0 : 1);
    EXPECT_EQ(main().help_context, "UI_CAM_MACHCON");
    EXPECT_TRUE(host::help_stack().empty()) << "balanced on every return";
  }
}

TEST_F(MachineControlTest, EventTogglesWaitForEventsAndEditingAnEmptySetSwitchesOn) {
  host::cam::set_active_post({{"Coolant On", {}}});
  ui.press("Edit");
  // The two OKs close the dialogs opened by Edit; the one on the next line answers the main
  // dialog.
  ui.expect("User Defined Events").set("@1", "Coolant On").press("Add").ok().ok();
  ui.ok();
  ASSERT_EQ(run(), 3);
  ASSERT_GE(ui.dialogs().size(), 3u);
  // The first and the latest main record are compared. The toggle must be greyed and off in one
  // and usable and on in the other, so the main dialog has to be shown anew after the events are
  // edited.
  const host::DialogRecord& before = ui.dialogs().front();
  EXPECT_FALSE(before.shown("Start Events")->sensitive) << "no events yet";
  EXPECT_EQ(before.shown("Start Events")->value, "off");
  const host::DialogRecord& after = main();
  EXPECT_TRUE(after.shown("Start Events")->sensitive);
  EXPECT_EQ(after.shown("Start Events")->value, "on");
  EXPECT_NE(start_set, 0u);
  EXPECT_EQ(start_on, 1);
  // The status kept outside the dialog must agree with the flags: start of path on, end of path
  // untouched.
  EXPECT_EQ(MCE_ask_startup_status(), 1);
  EXPECT_EQ(MCE_ask_endofpath_status(), 0);
}

// Retrieve copies another operation's set under its own help context; the
// toggle can then be used and is on.
TEST_F(MachineControlTest, RetrieveRunsUnderItsHelpContextAndEnablesTheToggle) {
  host::cam::set_active_post({{"Stop", {}}});
  // The source operation needs a non-empty set at its start of path, or there would be nothing to
  // copy.
  OPR_set_start_of_path(o.floor_finish, UDE_set_create({"Stop"}), 1);
  ui.press("Retrieve");
  ui.expect("Post Command Reinitialization").set("@7", "FLOOR_FINISH").ok();
  // The second button with this label belongs to the end events. Its dialog is cancelled, so End
  // Events must stay greyed below.
  ui.press("Retrieve#2");
  ui.expect("Post Command Reinitialization").cancel();
  ui.ok();
  ASSERT_EQ(run(), 3);
  std::vector<std::string> contexts;
  for (const auto& d : ui.dialogs())
    if (d.title == "Post Command Reinitialization") contexts.push_back(d.help_stack.back());
  // The innermost help context at each retrieval is collected in order, so this also catches the
  // two buttons being wired the wrong way round.
  EXPECT_EQ(contexts, (Strings{"UI_CAM_STARTUP", "UI_CAM_ENDOFPATH"}));
  EXPECT_NE(start_set, 0u);
  EXPECT_NE(start_set, OPR_ask_start_of_path(o.floor_finish)) << "a copy";
  EXPECT_EQ(start_on, 1);
  EXPECT_TRUE(main().shown("Start Events")->sensitive);
  EXPECT_FALSE(main().shown("End Events")->sensitive) << "nothing retrieved";
  EXPECT_TRUE(host::help_stack().empty());
}

// The apply step writes the motion output (attribute 55 = choice - 1), the
// legacy record, the tool-change values and, for types 210 and 211, the
// contact-data output type.
TEST_F(MachineControlTest, ApplyWritesMotionOutputToolChangeAndOutputType) {
  set_type(210);
  // Starts from -1, the value for Linear Only, so that the 1 checked below can only come from the
  // apply step: the third choice has index 2, and 2 - 1 = 1.
  op()->set_int(PARAM_ATT_MOTION_OUTPUT, -1);
  ui.set("@3", "Circular - Perp/par TA");
  ui.set("Output Contact Data", "on").ok();
  EXPECT_EQ(run(), 3);
  EXPECT_EQ(op()->ask_int(PARAM_ATT_MOTION_OUTPUT), 1);
  EXPECT_EQ(globap().motion_output, 1);
  EXPECT_EQ(SCOPR_ask_output_type(op()), 2);
  EXPECT_FALSE(op()->has_own(PARAM_ATT_NURBS_JOIN_SEGMENTS)) << "the NURBS options only with Nurbs";

  // The second run works on the same operation, so switching the contact data off has to bring the
  // output type back from 2 to 0, not just leave it unset.
  ui.set("Output Contact Data", "off").set("Tool Number", "on").ok();
  EXPECT_EQ(run(), 3);
  EXPECT_EQ(SCOPR_ask_output_type(op()), 0);
  EXPECT_EQ(op()->ask_int(1159), 1) << "the tool-change toggle is stored";
}

// Choosing Nurbs opens its options at once; Join Segments greys Angle
// Tolerance; a tolerance of three times the default moves the scale's upper
// limit to six times the default; OK there and in the main dialog write the
// options.
TEST_F(MachineControlTest, NurbsOptionsOpenAtOnceAndMoveTheScaleLimits) {
  // Join Segments starts on, which makes Angle Tolerance usable at first. Switching it off can
  // then be seen to grey the field.
  op()->set_int(PARAM_ATT_NURBS_JOIN_SEGMENTS, 1);
  double limit_after = 0.0;
  ui.set("@3", "Nurbs");
  ui.expect("Nurbs Motion").set("Join Segments", "off").set("Tolerance", 3 * kDefaultFit);
  // The limit is read from the live dialog after the tolerance has been typed and before OK closes
  // it. Typing 0.06 must give an upper limit of 0.12.
  ui.run("read the scale", [&] { limit_after = host::open_dialogs().back()->item(5).upper; }).ok();
  ui.ok();
  EXPECT_EQ(run(), 3);
  const host::DialogRecord* nurbs = titled("Nurbs Motion");
  ASSERT_NE(nurbs, nullptr);
  EXPECT_EQ(nurbs->cue, "Nurbs Motion Control Options");
  EXPECT_EQ(nurbs->help_context, "UI_CAM_NURBS");
  EXPECT_TRUE(nurbs->at_show[1].sensitive);
  EXPECT_FALSE(nurbs->at_close[1].sensitive) << "Angle Tolerance follows Join Segments";
  EXPECT_EQ(nurbs->at_show[5].value, "0") << "the scale shows the tolerance";
  EXPECT_DOUBLE_EQ(limit_after, 6 * kDefaultFit);
  // Nurbs has index 3 among the choices, which is stored as 2.
  EXPECT_EQ(op()->ask_int(PARAM_ATT_MOTION_OUTPUT), 2);
  EXPECT_EQ(op()->ask_int(PARAM_ATT_NURBS_JOIN_SEGMENTS), 0);
  EXPECT_DOUBLE_EQ(op()->ask_length(PARAM_ATT_NURBS_TOLERANCE), 3 * kDefaultFit);
  EXPECT_DOUBLE_EQ(op()->ask_real(PARAM_ATT_NURBS_ANGLE_TOLERANCE), OPR_kNurbsDefaultAngleTolerance);
  EXPECT_DOUBLE_EQ(globap().tolerance, 3 * kDefaultFit);
}

TEST_F(MachineControlTest, MovingTheScaleFillsTheToleranceAndABadAngleIsReplaced) {
  op()->set_int(PARAM_ATT_NURBS_JOIN_SEGMENTS, 1);
  op()->set_length(PARAM_ATT_NURBS_TOLERANCE, kDefaultFit);
  op()->set_real(PARAM_ATT_NURBS_ANGLE_TOLERANCE, 1.0);
  ui.set("@3", "Nurbs");
  // The scale is moved to 0.03, which must appear in the Tolerance field, entry 4. The main dialog
  // is cancelled afterwards, so whatever reaches the operation was written by the OK of the NURBS
  // dialog.
  ui.expect("Nurbs Motion").set("@5", 1.5 * kDefaultFit).set("Angle Tolerance", "0").ok();
  ui.cancel();
  EXPECT_EQ(run(), 2);
  const host::DialogRecord* nurbs = titled("Nurbs Motion");
  ASSERT_NE(nurbs, nullptr);
  // Compared with a margin because the value has gone through the field's text.
  EXPECT_NEAR(std::stod(nurbs->at_close[4].value), 1.5 * kDefaultFit, 1e-9) << "the scale fills Tolerance";
  const auto& log = host::status_area_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "Invalid Angular Tolerance"), log.end());
  EXPECT_DOUBLE_EQ(op()->ask_real(PARAM_ATT_NURBS_ANGLE_TOLERANCE), OPR_kNurbsDefaultAngleTolerance)
      << "the NURBS dialog's OK wrote its options, the typed 0 replaced";
  EXPECT_NEAR(op()->ask_length(PARAM_ATT_NURBS_TOLERANCE), 1.5 * kDefaultFit, 1e-9);
  // The message is found in the log above but must no longer stand in the status area once the
  // dialogs are closed.
  EXPECT_EQ(host::status_area(), "");
}

// Cancel in the NURBS options keeps what they showed out of the operation,
// also when the main dialog is accepted with Nurbs afterwards.
TEST_F(MachineControlTest, CancelledNurbsOptionsAreNotWrittenByTheMainOk) {
  op()->set_length(PARAM_ATT_NURBS_TOLERANCE, kDefaultFit);
  ui.set("@3", "Nurbs");
  // Both ways of changing the tolerance are tried, typing 0.06 and moving the scale to 0.04. After
  // Cancel neither may replace the stored 0.02, in the operation or in the legacy record.
  ui.expect("Nurbs Motion").set("Tolerance", 3 * kDefaultFit).set("@5", 2 * kDefaultFit).cancel();
  ui.ok();
  EXPECT_EQ(run(), 3);
  EXPECT_EQ(op()->ask_int(PARAM_ATT_MOTION_OUTPUT), 2) << "Nurbs itself is kept";
  EXPECT_DOUBLE_EQ(op()->ask_length(PARAM_ATT_NURBS_TOLERANCE), kDefaultFit);
  EXPECT_DOUBLE_EQ(globap().tolerance, kDefaultFit);
}

// A fitting tolerance not above zero is refused with a message; the field
// and the scale keep the tolerance.
TEST_F(MachineControlTest, ToleranceNotAboveZeroIsRefused) {
  op()->set_length(PARAM_ATT_NURBS_TOLERANCE, kDefaultFit);
  for (const char* typed : {"0", "-0.5"}) {
    SCOPED_TRACE(typed);
    ui.set("@3", "Nurbs");
    ui.expect("Nurbs Motion").set("Tolerance", typed).ok();
    ui.ok();
    EXPECT_EQ(run(), 3);
    const auto& log = host::status_area_log();
    // The whole log is searched, since a later message or a clearing of the status area may follow
    // the refusal.
    EXPECT_NE(std::find(log.begin(), log.end(), "The tolerance must be greater than zero"), log.end());
    EXPECT_NEAR(std::stod(titled("Nurbs Motion")->at_close[4].value), kDefaultFit, 1e-9);
    EXPECT_DOUBLE_EQ(op()->ask_length(PARAM_ATT_NURBS_TOLERANCE), kDefaultFit);
    // The OK above stored Nurbs. Going back to 0 lets the next pass choose Nurbs as a real change.
    op()->set_int(PARAM_ATT_MOTION_OUTPUT, 0);
  }
}

// A stored motion output the mode does not offer shows the first choice and
// goes back unchanged unless the user chooses one.
TEST_F(MachineControlTest, StoredMotionOutputTheModeDoesNotOfferIsKept) {
  set_type(100);
  // A stored 5 would need choice index 6, but type 100 offers only indices 0 to 2. The list falls
  // back to Linear Only, and OK must still keep 5 instead of writing -1.
  op()->set_int(PARAM_ATT_MOTION_OUTPUT, 5);
  ui.ok();
  EXPECT_EQ(run(), 3);
  EXPECT_EQ(main().at_show[3].value, "Linear Only");
  EXPECT_EQ(op()->ask_int(PARAM_ATT_MOTION_OUTPUT), 5);
  // An explicit choice does replace the stored value: index 1 is written as 0.
  ui.set("@3", "Circular - Perp to TA").ok();
  EXPECT_EQ(run(), 3);
  EXPECT_EQ(op()->ask_int(PARAM_ATT_MOTION_OUTPUT), 0);
}

TEST_F(MachineControlTest, RespecifyToolRunsTheGroupEditDialogAndSetsTheToolAgain) {
  // Respecify Tool needs a creator for the operation's dialog, so the test fills the creator table
  // itself. All rows are zeroed first, then row 0 ties the operation's class to create_oper_dialog
  // and row 1 marks the end of the table.
  UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
  std::memset(table, 0, sizeof(UI_CAM_ui_objects_s) * UI_CAM_kCreatorRows);
  table[0].class_id = op()->class_id();
  table[0].creator = create_oper_dialog;
  table[1].class_id = UI_CAM_kEndRow;
  struct Case {
    int edit_mode;  // globat's
    bool sensitive;
  };
  for (const Case& c : {Case{2, true}, Case{3, false}, Case{4, false}}) {
    SCOPED_TRACE(c.edit_mode);
    globat().edit_mode = c.edit_mode;
    ui.cancel();
    ASSERT_EQ(run(), 2);
    EXPECT_EQ(main().shown("Respecify Tool")->sensitive, c.sensitive);
  }
  // The loop left the mode at 4, where the button is greyed, so it has to go back to 2 before the
  // button is pressed.
  globat().edit_mode = 2;
  host::cam::clear_operation_calls();
  ui.press("Respecify Tool").expect("Respecify Tool").ok();
  ui.cancel();
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(titled("Respecify Tool")->cue, "Respecify Tool");
  int set_tool = 0;
  // Adds one per matching call. The log was cleared just before this run, so exactly one tool
  // setting must come from the button, even though the main dialog is cancelled.
  for (const auto& call : host::cam::operation_calls()) set_tool += call.what == "set tool";
  EXPECT_EQ(set_tool, 1);
  EXPECT_EQ(CAM_ask_parent_in_view(op(), CAM_VIEW_MACHINE), o.mill_d12);
}

TEST_F(MachineControlTest, SpindleAxisGoesToTheLegacyEnvironmentAtOnce) {
  // Mode 2 makes Spindle Axis usable, and the axis starts at 0 so that the change to 1 can be
  // seen. The main dialog is then cancelled: the axis takes effect when chosen and is not undone.
  set_mode(2);
  campe().spindle_axis = 0;
  ui.set("Spindle Axis", "MCS y").cancel();
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(campe().spindle_axis, 1);
  ASSERT_EQ(host::legacy::spindle_setups().size(), 1u);
  EXPECT_EQ(host::legacy::spindle_setups()[0].spindle_axis, 1);
  // The setup carries its own mode number, 1 here although the machining mode is 2, so the two
  // must not be taken for the same value.
  EXPECT_EQ(host::legacy::spindle_setups()[0].mode, 1);
}

}  // namespace
}  // namespace machine_control_test
