// The Collision Check dialogs of an engage/retract and of a departure or
// approach, and the Tool Control dialog, through the scripted driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events_output/ui_ncm_edit.hpp"
#include "framework/ui_cam_answers.hpp"
#include "host/context.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "sample_noncutting_moves.hpp"
#include "sample_setup.hpp"

namespace ui_ncm_collision_test {
namespace {

// Degrees to radians. The dialog state holds the tool axis difference in degrees and the model
// holds it in radians.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Each test has its own sample session, so changes to the model do not reach the next test. The
// tests read the dialog state, let an edit function change it, and then look at both the state and
// the model, since an OK writes to both.
class NcmDialogs : public host::testing::HostTest {
 protected:
  NcmDialogs() { master = OPR_ask_ncm_master(session.objects().cavity_mill); }
  // Builds the state the way a caller of the edit functions has to: operation, master, case and
  // move first, then the values read from the model. of selects another tree than the fixture's;
  // the operation stays the cavity mill either way.
  UI_NCM_dialog_s read(int ncm_case, int move, HAND_s* of = nullptr) {
    UI_NCM_dialog_s s;
    s.operation = session.objects().cavity_mill;
    s.master = of ? of : master;
    s.ncm_case = ncm_case;
    s.move = move;
    ui_ncm_read_data(ncm_case, move, &s);
    return s;
  }
  // Returns a reference into the model, not into a dialog state. Tests can check what was stored
  // and can also plant values, and a test that wants the old values has to copy them first.
  ENGRET_data_s& engret(int code) { return NCM_ask_engret(master, code)->engret; }
  // The departure of a transfer case, again as a reference into the model.
  NCM_move_data_s& departure(int trnsfr_case, HAND_s* of = nullptr) {
    return *NCM_ask_move_data(NCM_ask_departure(NCM_ask_trnsfr(of ? of : master, trnsfr_case)));
  }

  host::testing::SampleSession session;
  HAND_s* master = nullptr;
};

// Goes through Off to Truncate, back to Off, and then to Warn with a manual value. An interval of
// -1 stands for the tool radius, and a manual interval is stored as the value typed.
TEST_F(NcmDialogs, CollisionCheckOfAnEngageTurnsNoneIntoTheToolRadius) {
  // Reposition engage: off, no interval.
  UI_NCM_dialog_s s = read(UI_NCM_CASE_REPOSITION, UI_NCM_MOVE_ENGAGE);
  ui.expect("Collision Check").set("Collision", "Truncate").ok();
  EXPECT_EQ(ui_ncm_edit_collision(&s), -2);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.cue, "Edit Collision Check");
  EXPECT_EQ(d.help_context, "CAM_NONCUTTING_COLLISION");
  const std::vector<std::string> choices = {"Off", "Warn", "Truncate", "Automatic"};
  EXPECT_EQ(d.shown("Collision")->choices, choices);
  EXPECT_EQ(d.shown("Interval")->choices, (std::vector<std::string>{"None", "Tool Radius", "Manual"}));
  EXPECT_FALSE(d.shown("Interval")->sensitive) << "no interval while collision checking is off";
  // Row 2 is the interval's value field. It is addressed by position here, as "@2" does in the
  // scripts.
  EXPECT_FALSE(d.at_show[2].sensitive);
  // The script touched only Collision. Switching it on makes None unselectable, so the choice
  // moves from None to Tool Radius and is stored as -1.
  EXPECT_EQ(d.closed("Interval")->value, "Tool Radius");
  EXPECT_EQ(d.closed("Interval")->insensitive_choices, std::vector<int>{0}) << "None only while off";
  EXPECT_TRUE(d.closed("Interval")->sensitive);
  EXPECT_FALSE(d.at_close[2].sensitive) << "the value only with Manual";
  EXPECT_EQ(engret(NCM_ENGAGE_REPOSITION).collision, NCMOVE_GOUGE_TRUNCATE);
  EXPECT_DOUBLE_EQ(engret(NCM_ENGAGE_REPOSITION).interval, -1.0);
  EXPECT_EQ(s.engret.collision, NCMOVE_GOUGE_TRUNCATE);

  // Back to Off: None selectable again; OK with Off and Tool Radius stores 0 and -1.
  s = read(UI_NCM_CASE_REPOSITION, UI_NCM_MOVE_ENGAGE);
  ui.set("Collision", "Off").ok();
  EXPECT_EQ(ui_ncm_edit_collision(&s), -2);
  EXPECT_TRUE(ui.dialogs().back().closed("Interval")->insensitive_choices.empty());
  EXPECT_FALSE(ui.dialogs().back().closed("Interval")->sensitive);
  EXPECT_EQ(engret(NCM_ENGAGE_REPOSITION).collision, NCMOVE_GOUGE_OFF);
  EXPECT_DOUBLE_EQ(engret(NCM_ENGAGE_REPOSITION).interval, -1.0);

  // Manual: the value entered is the interval; the tool radius shows 0.
  s = read(UI_NCM_CASE_REPOSITION, UI_NCM_MOVE_ENGAGE);
  ui.set("Collision", "Warn").set("Interval", "Manual").set("@2", "0.75").ok();
  EXPECT_EQ(ui_ncm_edit_collision(&s), -2);
  // The stored -1 is a marker and not a length, so the value field opens with 0 instead.
  EXPECT_EQ(ui.dialogs().back().at_show[2].value, "0");
  EXPECT_EQ(engret(NCM_ENGAGE_REPOSITION).collision, NCMOVE_GOUGE_WARNING);
  EXPECT_DOUBLE_EQ(engret(NCM_ENGAGE_REPOSITION).interval, 0.75);
}

// The flag for avoidance is not among the four choices of the dialog, whose indices run from 0 to
// 3. It is shown as index 4, and an OK without a change must not turn it into one of the four.
TEST_F(NcmDialogs, AvoidanceOpensAtIndexFourAndSurvivesAnUnchangedOk) {
  // Final retract: flag 40, interval 2.
  UI_NCM_dialog_s s = read(UI_NCM_CASE_FINAL, UI_NCM_MOVE_RETRACT);
  // A copy, not a reference: engret() refers to the live model, and comparing that with itself
  // would prove nothing.
  const ENGRET_data_s before = engret(NCM_RETRACT_FINAL);
  ui.ok();
  EXPECT_EQ(ui_ncm_edit_collision(&s), -2);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.shown("Collision")->value, "4");
  EXPECT_EQ(d.shown("Interval")->value, "Manual");
  EXPECT_TRUE(d.at_show[2].sensitive);
  EXPECT_TRUE(engret(NCM_RETRACT_FINAL) == before);
  EXPECT_EQ(s.engret.collision, NCMOVE_GOUGE_AVOID);
}

// Runs the three dialogs with both ways of leaving. Each returns the answer it was left with, not
// the -2 of an OK, and neither model nor state takes over what was typed.
TEST_F(NcmDialogs, CancelAndBackWriteNothing) {
  const int answers[] = {UI_CAM_kAnswerCancel, UI_CAM_kAnswerBack};
  for (int answer : answers) {
    // Adds the closing answer to the script, so it has to be called after the set calls and before
    // the dialog opens.
    const auto leave = [&] {
      if (answer == UI_CAM_kAnswerCancel)
        ui.cancel();
      else
        ui.back();
    };
    UI_NCM_dialog_s s = read(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE);
    const ENGRET_data_s engage = engret(NCM_ENGAGE_LOCAL);
    ui.set("Collision", "Automatic");
    leave();
    EXPECT_EQ(ui_ncm_edit_collision(&s), answer);
    EXPECT_TRUE(engret(NCM_ENGAGE_LOCAL) == engage);
    EXPECT_EQ(s.engret.collision, engage.collision) << "the state keeps what it held";

    s = read(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_DEPARTURE);
    const NCM_move_data_s move = departure(NCM_TRNSFR_LOCAL);
    ui.set("Collision", "On");
    leave();
    EXPECT_EQ(ui_ncm_edit_transfer_collision(&s), answer);
    ui.set("Tool Control", "On").set("@2", "30");
    leave();
    EXPECT_EQ(ui_ncm_edit_tool_control(&s), answer);
    EXPECT_TRUE(departure(NCM_TRNSFR_LOCAL) == move);
    EXPECT_EQ(s.transfer.tool_control, 0);
  }
}

// The transfer dialog knows only Off and On, so finer flags are lost on OK. That differs from the
// engage dialog, where an unchanged OK keeps a flag it does not list.
TEST_F(NcmDialogs, TransferCollisionStoresOnAsTenAndOffAsZero) {
  UI_NCM_dialog_s s = read(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_DEPARTURE);
  ui.expect("Collision Check").set("Collision", "On").ok();
  EXPECT_EQ(ui_ncm_edit_transfer_collision(&s), -2);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.shown("Collision")->choices, (std::vector<std::string>{"Off", "On"}));
  EXPECT_EQ(d.shown("Collision")->kind, MT_KIND_RADIO);
  EXPECT_EQ(d.closed("Interval")->value, "Tool Radius");
  EXPECT_EQ(departure(NCM_TRNSFR_LOCAL).collision, NCMOVE_GOUGE_WARNING);
  EXPECT_DOUBLE_EQ(departure(NCM_TRNSFR_LOCAL).step, -1.0);
  s = read(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_DEPARTURE);
  ui.set("Collision", "Off").ok();
  EXPECT_EQ(ui_ncm_edit_transfer_collision(&s), -2);
  EXPECT_EQ(departure(NCM_TRNSFR_LOCAL).collision, NCMOVE_GOUGE_OFF);
  // Truncate and detour read as on; an unchanged OK stores them as 10.
  for (int flag : {NCMOVE_GOUGE_TRUNCATE, NCMOVE_GOUGE_DETOUR}) {
    // Planted in the model before the read, because the dialog shows the state and the state is
    // filled by the read.
    departure(NCM_TRNSFR_LOCAL).collision = flag;
    s = read(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_DEPARTURE);
    ui.ok();
    EXPECT_EQ(ui_ncm_edit_transfer_collision(&s), -2);
    EXPECT_EQ(ui.dialogs().back().shown("Collision")->value, "On");
    EXPECT_EQ(departure(NCM_TRNSFR_LOCAL).collision, NCMOVE_GOUGE_WARNING);
  }
}

// Off has two forms: 180 degrees in the dialog state and 0 in the model. Reading turns the 0 back
// into 180, so the two stay in step through a write and a read. On stores the angle in radians: 15
// degrees become about 0.2618.
TEST_F(NcmDialogs, ToolControlOffStores180AndOnTheValue) {
  // Default approach: tool control on at 10 degrees.
  UI_NCM_dialog_s s = read(UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_APPROACH);
  // Kept apart from s, which is read again further down, so that both checks look at the same node
  // of the model.
  RING_node_s* node = s.transfer.node;
  ui.expect("Tool Control").set("Tool Control", "Off").ok();
  EXPECT_EQ(ui_ncm_edit_tool_control(&s), -2);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.cue, "Edit Tool Control");
  EXPECT_EQ(d.help_context, "CAM_NONCUTTING_TOOLCONTROL");
  EXPECT_EQ(d.shown("Tool Control")->choices, (std::vector<std::string>{"Off", "On"}));
  EXPECT_EQ(d.at_show[2].value, "10");
  EXPECT_TRUE(d.shown("Max Tool Axis Difference")->sensitive);
  EXPECT_FALSE(d.closed("Max Tool Axis Difference")->sensitive);
  EXPECT_FALSE(d.at_close[2].sensitive);
  EXPECT_EQ(s.transfer.tool_control, 0);
  EXPECT_DOUBLE_EQ(s.transfer.max_taxis_diff, 180.0);
  EXPECT_DOUBLE_EQ(NCM_ask_move_data(node)->max_taxis_diff, 0.0) << "no tool control in the core";
  s = read(UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_APPROACH);
  EXPECT_DOUBLE_EQ(s.transfer.max_taxis_diff, 180.0);
  ui.set("Tool Control", "On").set("@2", "15").ok();
  EXPECT_EQ(ui_ncm_edit_tool_control(&s), -2);
  EXPECT_NEAR(NCM_ask_move_data(node)->max_taxis_diff, 15.0 * kDegree, 1e-12);
}

// The state has a master but no read has filled in the handle and the node. The edit functions
// return 0, which sets this apart from the -2 of an OK and from the answers for Cancel and Back.
TEST_F(NcmDialogs, WithoutHandleOrNodeNoDialogOpens) {
  UI_NCM_dialog_s s;
  s.master = master;
  ctx().setCheckingLevel(1);
  // The log may already have entries, so only those added from here on are compared.
  const std::size_t log = ctx().log().size();
  EXPECT_EQ(ui_ncm_edit_collision(&s), 0);
  EXPECT_EQ(ui_ncm_edit_transfer_collision(&s), 0);
  EXPECT_EQ(ui_ncm_edit_tool_control(&s), 0);
  EXPECT_TRUE(ui.dialogs().empty());
  EXPECT_EQ(std::vector<std::string>(ctx().log().begin() + static_cast<long>(log), ctx().log().end()),
            (std::vector<std::string>{"\n UI NCM EDIT collision, engret pointer is invalid",
                                      "\n UI NCM EDIT collision, xfer pointer is invalid",
                                      "\n UI NCM EDIT collision, xfer pointer is invalid"}));
}

TEST_F(NcmDialogs, AFailedWriteAfterOkShowsNothing) {
  // A relative latitude out of range: the dialog's write fails quietly; the
  // caller's next write shows it.
  UI_NCM_dialog_s s = read(UI_NCM_CASE_CHECK, UI_NCM_MOVE_ENGAGE);
  // Changed in the state only. The collision dialog does not show the latitude, but its write
  // takes the state as a whole and fails on it.
  s.engret.latitude = -95.0;
  ui.set("Collision", "Warn").ok();
  // An OK gives -2 even when the write behind it failed, so a caller cannot learn of the failure
  // from this value.
  EXPECT_EQ(ui_ncm_edit_collision(&s), -2);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(engret(NCM_ENGAGE_CHECK).collision, NCMOVE_GOUGE_DETOUR) << "nothing stored";
  EXPECT_EQ(ui_ncm_write_data(s.ncm_case, s.move, &s), 1);
}

// The same user steps at checking level 0 and 1: the same dialogs, the
// same model (listed); only the debug sink has more.
TEST_F(NcmDialogs, CheckingLevelChangesOnlyTheDebugSink) {
  HAND_s* other = host::testing::give_owning_noncutting_moves(session.objects().floor_finish);
  std::vector<std::vector<std::string>> listings;
  std::vector<std::size_t> logged;
  for (int level : {0, 1}) {
    HAND_s* tree = level == 0 ? master : other;
    ctx().setCheckingLevel(level);
    const std::size_t log = ctx().log().size();
    UI_NCM_dialog_s s = read(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE, tree);
    // Set in the model and in the state, since the state was read one line earlier and would
    // otherwise keep the old flag.
    NCM_ask_engret(tree, NCM_ENGAGE_LOCAL)->engret.collision = 77;  // outside the table
    s.engret.collision = 77;
    ui.set("Collision", "Truncate").ok();
    ui_ncm_edit_collision(&s);
    // The two dialogs that follow share this state, so tool control is edited on top of the
    // collision values just stored.
    s = read(UI_NCM_CASE_CHECK, UI_NCM_MOVE_APPROACH, tree);
    ui.set("Collision", "On").set("Interval", "Manual").set("@2", "0.2").ok();
    ui_ncm_edit_transfer_collision(&s);
    ui.set("Tool Control", "On").set("@2", "12").ok();
    ui_ncm_edit_tool_control(&s);
    s = read(UI_NCM_CASE_CHECK, UI_NCM_MOVE_RETRACT, tree);
    s.engret.status = UI_NCM_ENGRET_USE_INITIAL;  // stores nothing
    ui_ncm_write_data(s.ncm_case, s.move, &s);
    host::clear_listing();
    // Lists the whole tree as text, which lets the two models be compared without naming their
    // fields.
    ui_ncm_list_information(session.objects().cavity_mill, tree);
    listings.push_back(host::listing_lines());
    logged.push_back(ctx().log().size() - log);
  }
  // Three dialogs per level. Dialog k of the first run is compared with k + 3 of the second, which
  // relies on this count and so stops the test if it is wrong.
  ASSERT_EQ(ui.dialogs().size(), 6u);
  for (std::size_t k = 0; k < 3; ++k) {
    const host::DialogRecord& a = ui.dialogs()[k];
    const host::DialogRecord& b = ui.dialogs()[k + 3];
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.answer, b.answer);
    for (std::size_t e = 0; e < a.at_close.size(); ++e) {
      EXPECT_EQ(a.at_show[e].value, b.at_show[e].value) << a.title << " " << e;
      EXPECT_EQ(a.at_close[e].value, b.at_close[e].value) << a.title << " " << e;
      EXPECT_EQ(a.at_close[e].sensitive, b.at_close[e].sensitive) << a.title << " " << e;
    }
  }
  // The planted flag and the edits were the same on both trees, so a difference in the listings
  // would come from the checking level or from a difference between the trees at the start.
  EXPECT_EQ(listings[0], listings[1]);
  EXPECT_EQ(logged[0], 0u);
  EXPECT_EQ(logged[1], 2u) << "the unknown collision flag and the Initial retract";
}

}  // namespace
}  // namespace ui_ncm_collision_test
