// Corner Control, Lead In and Lead Out and CUTCOM Parameters of a wire-EDM
// operation: defaults, sensitivity, each refusal with its own message, what
// reaches the operation on OK and that Back, Cancel and the end of input
// write nothing.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "host/cam/param_writes.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_cut_path.hpp"
#include "host/custdef.hpp"
#include "host/toolkit/dialog.hpp"
#include "framework/ui_cam_answers.hpp"
#include "host/toolkit/help.hpp"
#include "host/units.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_wedm_dialogs.hpp"
#include "wire_edm/ui_wedm_mc.hpp"

namespace wedm_corner_lead_tests {

using wedm_test::WedmTest;
using Lines = std::vector<std::string>;

// ---- Corner Control --------------------------------------------------------------------------------

class Corner : public WedmTest {
 protected:
  Lines errors() { return lines_since(0, "Input Error"); }
};

// An operation whose corner values were never set opens with a fillet radius that depends on the
// part units, 0.5 mm or 0.02 inch, and with the angles 5 and 150 in both. Entries are addressed by
// position: 0 is the option, 2 to 4 the loop values, 6 to 8 the fillet values.
TEST_F(Corner, DefaultsWhenNeverSetByUnits) {
  struct Case {
    int units;
    const char* fillet_radius;
  };
  for (const Case& c : {Case{PART_UNITS_MM, "0.5"}, Case{PART_UNITS_INCH, "0.02"}}) {
    SCOPED_TRACE(c.units);
    // Units must be set before the dialog opens, since the default radius is chosen from them.
    host::set_part_units(c.units);
    ui.cancel();
    EXPECT_EQ(UI_WEDM_corner_dialog(op), UI_CAM_kAnswerCancel);
    const host::DialogRecord& d = last();
    EXPECT_EQ(d.title, "Corner Control");
    EXPECT_EQ(d.cue, "Select corner control option");
    EXPECT_EQ(d.help_context, "UI_WE_CAM_CORN");
    EXPECT_EQ(d.at_show[6].value, c.fillet_radius);
    EXPECT_EQ(d.at_show[7].value, "5");
    EXPECT_EQ(d.at_show[8].value, "150");
    EXPECT_FALSE(d.at_show[6].sensitive) << "fillets off";
    EXPECT_EQ(d.at_show[0].choice_bitmaps, (Lines{"wedm_arc_corner", "wedm_extend", "wedm_loop"}));
  }
  // The help context the dialog sets up must be gone again once it has closed.
  EXPECT_EQ(host::help_stack().size(), 0u);
}

// The loop mode is stored beforehand, so the wire position alone decides whether the option and
// the loop fields are sensitive. Turning Fillets on in between makes sure that refreshing the
// fillet fields does not open the others by accident.
TEST_F(Corner, WirePositionOtherThanOneKeepsOptionAndLoopInsensitive) {
  WEOP__set_corner_control_mode(op, 3);  // English D loop
  for (int position : {0, 1}) {
    SCOPED_TRACE(position);
    WEOP__set_wire_pos(op, position);
    ui.set("Fillets", "on").cancel();
    UI_WEDM_corner_dialog(op);
    const host::DialogRecord& d = last();
    for (int entry : {0, 2, 3, 4}) {
      EXPECT_EQ(d.at_show[static_cast<std::size_t>(entry)].sensitive, position == 1) << entry;
      EXPECT_EQ(d.at_close[static_cast<std::size_t>(entry)].sensitive, position == 1) << entry << " after Fillets";
    }
    EXPECT_TRUE(d.at_close[6].sensitive);
  }
}

// Failed checks are reported together instead of stopping at the first: a loop radius of 0, a
// minimum of 0 and a maximum of 180 give three messages from one OK. Loop and fillet checks are
// independent, as the last case shows with one message from either part.
TEST_F(Corner, EachFailedCheckShowsItsOwnDialog) {
  WEOP__set_wire_pos(op, 1);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> sets;
    Lines messages;
  };
  const Case cases[] = {
      {"loop values", {{"@0", "English D Loop"}, {"@2", "0"}, {"@3", "0"}, {"@4", "180"}},
       {"Corner Loop Radius must be > 0.0", "Corner Loop Minimum Angle must be > 0.0",
        "Corner Loop Maximum Angle must be < 180.0"}},
      {"loop order", {{"@0", "English D Loop"}, {"@2", "1"}, {"@3", "90"}, {"@4", "45"}},
       {"Maxinum Angle must be greater than Mininum Angle"}},
      {"fillets", {{"Fillets", "on"}, {"@6", "0"}, {"@7", "180"}, {"@8", "10"}},
       {"Fillet Radius must be = or > 0.001", "Minimum Angle must lie in the range [0,180)",
        "Maximum Angle must be greater than Minimum Angle"}},
      {"loop and fillets", {{"@0", "English D Loop"}, {"@2", "-1"}, {"@3", "10"}, {"@4", "20"}, {"Fillets", "on"},
                            {"@7", "-1"}}, {"Corner Loop Radius must be > 0.0", "Minimum Angle must lie in the range [0,180)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages pile up over the cases, so this mark separates the ones of the current case.
    const std::size_t from = ui.messages().size();
    PARAM_clear_writes();
    for (const auto& [selector, value] : c.sets) ui.set(selector, value);
    // The refused OK returns to the dialog, which then needs the cancel to end.
    ui.ok().cancel();
    EXPECT_EQ(UI_WEDM_corner_dialog(op), UI_CAM_kAnswerCancel);
    EXPECT_EQ(lines_since(from, "Input Error"), c.messages);
    EXPECT_TRUE(PARAM_ask_writes().empty()) << "refused values write nothing";
  }
}

TEST_F(Corner, ValuesNotCheckedUnlessTheirPartIsOn) {
  // Invalid loop values with Add Arcs and invalid fillet values with Fillets
  // off are accepted and written as they stand.
  WEOP__set_wire_pos(op, 1);
  // The value -5 is typed while the loop is selected, then the option goes back to Add Arcs before
  // OK. The fillet radius is handled the same way through its toggle, so both bad values are
  // present but their parts are off.
  ui.set("@0", "English D Loop").set("@2", "-5").set("@0", "Add Arcs");
  ui.set("Fillets", "on").set("@6", "-1").set("Fillets", "off").ok();
  ASSERT_EQ(UI_WEDM_corner_dialog(op), MT_ANSWER_OK);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(WEOP__ask_loop_radius(op), -5.0);
  EXPECT_EQ(WEOP__ask_corner_control_mode(op), 1);
  EXPECT_EQ(WEOP__ask_max_corner_angle(op), 150.0) << "the defaults are written too";
  EXPECT_EQ(WEOP__ask_do_filleting(op), 0);
  EXPECT_EQ(WEOP__ask_fillet_radius(op), -1.0);
}

// The smallest fillet radius depends on the units: 0.0005 is refused in millimetres but accepted
// in inches, where even 0.0001 passes. The limit in millimetres is inclusive, so exactly 0.001 is
// accepted.
TEST_F(Corner, ThresholdsOfAngleAndRadiusByUnits) {
  WEOP__set_wire_pos(op, 1);
  struct Case {
    int units;
    const char* radius;
    bool accepted;
  };
  for (const Case& c : {Case{PART_UNITS_INCH, "0.0005", true}, Case{PART_UNITS_MM, "0.0005", false},
                        Case{PART_UNITS_MM, "0.001", true}, Case{PART_UNITS_INCH, "0.0001", true}}) {
    SCOPED_TRACE(std::string(c.radius) + (c.units == PART_UNITS_INCH ? " inch" : " mm"));
    host::set_part_units(c.units);
    ui.set("Fillets", "on").set("@6", c.radius).set("@7", "0").ok();
    // Queued for a refused case only; after an accepted OK a leftover answer would be taken by the
    // next dialog.
    if (!c.accepted) ui.cancel();
    EXPECT_EQ(UI_WEDM_corner_dialog(op), c.accepted ? MT_ANSWER_OK : UI_CAM_kAnswerCancel);
  }
  // A minimum loop angle of 0 is refused; a minimum corner angle of 0 accepted.
  const std::size_t from = ui.messages().size();
  ui.set("@0", "English D Loop").set("@2", "1").set("@3", "0").set("@4", "90").ok().cancel();
  UI_WEDM_corner_dialog(op);
  EXPECT_EQ(lines_since(from, "Input Error"), Lines{"Corner Loop Minimum Angle must be > 0.0"});
  // The last dialog was cancelled, so this 0 and the fillet flag below come from the cases
  // accepted in the loop above.
  EXPECT_EQ(WEOP__ask_min_corner_angle(op), 0.0);
  EXPECT_EQ(WEOP__ask_do_filleting(op), 1);
}

// The stored mode is the menu position plus one: English D Loop stands at position 2 and is
// written as 3. Opening the dialog a second time proves that the stored values take precedence
// over the defaults.
TEST_F(Corner, OkWritesEveryValueOptionAsModePlusOne) {
  WEOP__set_wire_pos(op, 1);
  ui.set("@0", "English D Loop").set("@2", "0.4").set("@3", "10").set("@4", "170");
  ui.set("Fillets", "on").set("@6", "0.3").set("@7", "20").set("@8", "160").ok();
  ASSERT_EQ(UI_WEDM_corner_dialog(op), MT_ANSWER_OK);
  EXPECT_EQ(WEOP__ask_corner_control_mode(op), 3);
  EXPECT_EQ(WEOP__ask_loop_radius(op), 0.4);
  EXPECT_EQ(WEOP__ask_minloop_angle(op), 10.0);
  EXPECT_EQ(WEOP__ask_maxloop_angle(op), 170.0);
  EXPECT_EQ(WEOP__ask_fillet_radius(op), 0.3);
  EXPECT_EQ(WEOP__ask_min_corner_angle(op), 20.0);
  EXPECT_EQ(WEOP__ask_max_corner_angle(op), 160.0);
  // Opened again: the stored values, not the defaults.
  ui.cancel();
  UI_WEDM_corner_dialog(op);
  EXPECT_EQ(last().at_show[6].value, "0.3");
  EXPECT_EQ(last().at_show[0].value, "English D Loop");
}

// Back and Cancel give different answers, but neither writes. The end of input counts as Cancel.
TEST_F(Corner, CancelBackAndEndOfInputWriteNothing) {
  WEOP__set_wire_pos(op, 1);
  PARAM_clear_writes();
  ui.set("Fillets", "on").set("@6", "3").cancel();
  EXPECT_EQ(UI_WEDM_corner_dialog(op), UI_CAM_kAnswerCancel);
  ui.set("Fillets", "on").back();
  EXPECT_EQ(UI_WEDM_corner_dialog(op), UI_CAM_kAnswerBack);
  ui.endOfInput();
  const std::size_t before = ui.dialogs().size();
  EXPECT_EQ(UI_WEDM_corner_dialog(op), UI_CAM_kAnswerCancel);
  // Exactly one more dialog is recorded, so the end of input does not make the dialog open again
  // in a loop.
  EXPECT_EQ(ui.dialogs().size(), before + 1);
  EXPECT_TRUE(PARAM_ask_writes().empty());
}


// Mode 9 would be position 8 in a menu of three choices, so the display falls back to position 0.
TEST_F(Corner, StoredModeOutsideTheMenuShowsTheFirstOption) {
  WEOP__set_corner_control_mode(op, 9);
  ui.cancel();
  UI_WEDM_corner_dialog(op);
  EXPECT_EQ(last().at_show[0].value, "Add Arcs");
}

// ---- Lead In and Lead Out ----------------------------------------------------------------------------

class Lead : public WedmTest {};

// An angular lead in must lie strictly between 0 and 180, while a circular arc may reach 180 but
// not be 0. Entry 3 carries the angle or the degree of arc depending on the method in entry 0, and
// each has its own message.
TEST_F(Lead, AngleAndDegreeLimits) {
  struct Case {
    const char* method;
    const char* second;
    bool accepted;
    const char* message;
  };
  const Case cases[] = {
      {"Angular", "0", false, "Invalid lead in angle specified!"},
      {"Angular", "180", false, "Invalid lead in angle specified!"},
      {"Angular", "179.9", true, ""},
      {"Circular", "180", true, ""},
      {"Circular", "0", false, "Invalid lead in arc degree specified!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.second);
    const std::size_t from = ui.messages().size();
    // With the lead out tied to the lead in, a bad value gives one message, which the count below
    // depends on.
    ui.set("@0", c.method).set("@2", "2").set("@3", c.second).set("Lead Out Same As Lead In", "on").ok();
    if (!c.accepted) ui.cancel();
    EXPECT_EQ(UI_WEDM_lead_dialog(op), c.accepted ? MT_ANSWER_OK : UI_CAM_kAnswerCancel);
    if (c.accepted) {
      EXPECT_EQ(ui.messages().size(), from);
    } else {
      // Asserted rather than expected, because the next lines index the message at this position.
      ASSERT_EQ(ui.messages().size(), from + 1);
      EXPECT_EQ(ui.messages()[from].title, "Input Error");
      EXPECT_EQ(ui.messages()[from].lines[0], c.message);
    }
  }
  // The last case was refused and wrote nothing, so these are the values of the accepted Circular
  // case with 180.
  EXPECT_EQ(WEOP__ask_leadin_cir_angle(op), 180.0);
  EXPECT_EQ(WEOP__ask_leadin_type(op), 2);
  EXPECT_EQ(WEOP__ask_leadout_type(op), 2) << "same as lead in: the lead-in values are the lead out";
  EXPECT_EQ(WEOP__ask_leadout_cir_angle(op), 180.0);
}

// Entry 3 is shared by the methods, yet 30 typed under Angular and 120 under Circular are both
// kept through the switches and stored in their own attributes. The labels of entries 2 and 3
// change with the method.
TEST_F(Lead, ValuesKeptPerMethodAcrossSwitches) {
  WEOP__set_leadin_type(op, 1);
  ui.set("@3", "30").set("@0", "Circular").set("@3", "120").set("@0", "Angular");
  ui.set("@0", "Circular").ok();
  ASSERT_EQ(UI_WEDM_lead_dialog(op), MT_ANSWER_OK);
  EXPECT_EQ(WEOP__ask_leadin_angle(op), 30.0);
  EXPECT_EQ(WEOP__ask_leadin_cir_angle(op), 120.0);
  const host::DialogRecord& d = last();
  EXPECT_EQ(d.at_close[2].label, "Arc Radius");
  EXPECT_EQ(d.at_close[3].label, "Degree of Arc");
  EXPECT_FALSE(d.at_close[1].sensitive) << "non-tilt lead in only below Circular";
  EXPECT_EQ(d.at_show[4].label, "Cutcom Angle ");
  EXPECT_EQ(d.at_show[5].label, "Cutcom Distance ");
}

// Lead-in entries 0, 2, 3, 4 and 5 are mirrored by lead-out entries 8 to 12. Entry 1, the non-tilt
// lead in, has no counterpart among them, which is why the offset is 8 for the method and 7 for
// the rest.
TEST_F(Lead, SameAsLeadInCopiesAndGreysTheLeadOut) {
  ui.set("@0", "Angular").set("@2", "3").set("@3", "40").set("@5", "0.5").set("@4", "10");
  ui.set("Lead Out Same As Lead In", "on").cancel();
  UI_WEDM_lead_dialog(op);
  const host::DialogRecord& d = last();
  EXPECT_EQ(d.at_close[8].value, "Angular");
  EXPECT_EQ(d.at_close[9].value, "3");
  EXPECT_EQ(d.at_close[10].value, "40");
  EXPECT_EQ(d.at_close[12].value, "0.5");
  EXPECT_EQ(d.at_close[11].value, "10");
  for (int entry = 8; entry <= 12; ++entry) EXPECT_FALSE(d.at_close[static_cast<std::size_t>(entry)].sensitive);
}

// Each failure brings two lines, so three failures make six, in the order lead in, compensation,
// overlap. The dialog is then opened anew and recorded a second time.
TEST_F(Lead, ThreeFailuresThreeDialogsThenTheDialogAgain) {
  ui.set("@2", "-1").set("@5", "-1").set("Overlapping", "on").set("Overlap Distance", "-2").ok().cancel();
  PARAM_clear_writes();
  EXPECT_EQ(UI_WEDM_lead_dialog(op), UI_CAM_kAnswerCancel);
  Lines lines = lines_since(0, "Input Error");
  EXPECT_EQ(lines, (Lines{"Invalid lead in distance specified!", "Enter a value >= 0",
                          "Invalid lead in compensation distance specified!", "Enter a value >= 0",
                          "Invalid overlap distance specified!", "Enter a value >= 0"}));
  EXPECT_EQ(ui.dialogs().size(), 2u) << "the dialog again after the three messages";
  // The reopened dialog must start from what was typed, not from the operation, or the user would
  // have to enter everything again.
  EXPECT_EQ(ui.dialogs()[1].at_show[2].value, "-1") << "the user's values are kept";
  EXPECT_TRUE(PARAM_ask_writes().empty());
}

// The overlap distance is checked only while overlapping is on, so -3 passes once the toggle is
// off and is still stored. For cut types 2 and 3 both overlap entries are insensitive, yet OK has
// to leave the stored flag 1 and distance 4 intact.
TEST_F(Lead, OverlapWrittenThoughInsensitiveAndNegativeWhenOff) {
  WEOP__set_overlap_flag(op, 0);
  ui.set("Overlapping", "on").set("Overlap Distance", "-3").set("Overlapping", "off").ok();
  ASSERT_EQ(UI_WEDM_lead_dialog(op), MT_ANSWER_OK);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(WEOP__ask_overlap_distance(op), -3.0);
  EXPECT_EQ(WEOP__ask_overlap_flag(op), 0);
  for (int cut_type : {2, 3}) {
    SCOPED_TRACE(cut_type);
    op->wire_cut_type = cut_type;
    WEOP__set_overlap_flag(op, 1);
    WEOP__set_overlap_distance(op, 4.0);
    ui.ok();
    ASSERT_EQ(UI_WEDM_lead_dialog(op), MT_ANSWER_OK);
    EXPECT_FALSE(last().at_show[14].sensitive);
    EXPECT_FALSE(last().at_show[15].sensitive);
    EXPECT_EQ(WEOP__ask_overlap_flag(op), 1);
    EXPECT_EQ(WEOP__ask_overlap_distance(op), 4.0);
  }
}

// Entry 2 is changed before Cancel and before Back, so a write that slipped through would have
// something to record.
TEST_F(Lead, CancelBackAndEndOfInputWriteNothing) {
  PARAM_clear_writes();
  ui.set("@2", "7").cancel();
  EXPECT_EQ(UI_WEDM_lead_dialog(op), UI_CAM_kAnswerCancel);
  ui.set("@2", "7").back();
  EXPECT_EQ(UI_WEDM_lead_dialog(op), UI_CAM_kAnswerBack);
  ui.endOfInput();
  EXPECT_EQ(UI_WEDM_lead_dialog(op), UI_CAM_kAnswerCancel);
  EXPECT_TRUE(PARAM_ask_writes().empty());
  EXPECT_EQ(last().help_context, "UI_WE_CAM_LEAD");
  EXPECT_EQ(last().title, "Lead In and Lead Out");
  EXPECT_EQ(last().cue, "Specify Lead In/Out parameters");
}

// ---- CUTCOM Parameters ----------------------------------------------------------------------------------

class Cutcom : public WedmTest {};

// Inactive switches both output toggles off; going back to Active reads them from the operation
// again. The operation has them on and the user typed off, so the final value on shows that the
// typed values are dropped.
TEST_F(Cutcom, InactiveClearsActiveRestoresTheOperationsValues) {
  op->set_int(WEOP_ATT_CUTCOM, 1);
  op->set_int(WEOP_ATT_OUTPUT_REGISTER, 1);
  WEOP__set_cutcom_off(op, 1);
  ui.set("Output Register Number", "off").set("Output Cutcom/Off", "off");
  ui.set("Cutcom", "Inactive").set("Cutcom", "Active").cancel();
  PARAM_clear_writes();
  EXPECT_EQ(UI_WEDM_cutcom_dialog(op), UI_CAM_kAnswerCancel);
  const host::DialogRecord& d = last();
  EXPECT_EQ(d.at_close[2].value, "on") << "the operation's value, not the one typed";
  EXPECT_EQ(d.at_close[4].value, "on");
  EXPECT_TRUE(d.at_close[5].sensitive);
  EXPECT_TRUE(PARAM_ask_writes().empty()) << "Cancel changes nothing";
  // The first run was cancelled, so this one starts from the same stored values and stops at
  // Inactive, where entries 1 to 5 are greyed.
  ui.set("Cutcom", "Inactive").cancel();
  UI_WEDM_cutcom_dialog(op);
  EXPECT_EQ(last().at_close[2].value, "off");
  EXPECT_EQ(last().at_close[4].value, "off");
  for (int entry = 1; entry <= 5; ++entry) EXPECT_FALSE(last().at_close[static_cast<std::size_t>(entry)].sensitive);
}

// A register of -1 is refused while cutcom is active and the stored 0 remains. With cutcom
// inactive the check is skipped, so an old -1 does not block the OK and is kept.
TEST_F(Cutcom, NegativeRegisterRefusedOnlyWhileActive) {
  op->set_int(WEOP_ATT_CUTCOM, 1);
  ui.set("Register Number", "-1").ok().cancel();
  EXPECT_EQ(UI_WEDM_cutcom_dialog(op), UI_CAM_kAnswerCancel);
  EXPECT_EQ(lines_since(0, "Input Error"), Lines{"Register Number must be greater than or equal to zero."});
  EXPECT_EQ(op->ask_int(WEOP_ATT_CUTCOM_REGISTER), 0);
  // Inactive: written as it stands.
  op->set_int(WEOP_ATT_CUTCOM, 0);
  op->set_int(WEOP_ATT_CUTCOM_REGISTER, -1);
  ui.ok();
  EXPECT_EQ(UI_WEDM_cutcom_dialog(op), MT_ANSWER_OK);
  EXPECT_EQ(op->ask_int(WEOP_ATT_CUTCOM_REGISTER), -1);
}

// Entries 3 and 5 are the position menus; their second choice, After, is stored as 1.
TEST_F(Cutcom, OkWritesAllSixValues) {
  ui.set("Cutcom", "Active").set("Register Number", "7").set("Output Register Number", "on");
  ui.set("@3", "After cutcom/leadin").set("Output Cutcom/Off", "on").set("@5", "After cutcom/leadout").ok();
  ASSERT_EQ(UI_WEDM_cutcom_dialog(op), MT_ANSWER_OK);
  EXPECT_EQ(op->ask_int(WEOP_ATT_CUTCOM), 1);
  EXPECT_EQ(op->ask_int(WEOP_ATT_CUTCOM_REGISTER), 7);
  EXPECT_EQ(op->ask_int(WEOP_ATT_OUTPUT_REGISTER), 1);
  EXPECT_EQ(WEOP__ask_cutcom_on_pos(op), 1);
  EXPECT_EQ(WEOP__ask_cutcom_off(op), 1);
  EXPECT_EQ(WEOP__ask_cutcom_off_pos(op), 1);
  EXPECT_EQ(last().title, "CUTCOM Parameters");
  EXPECT_EQ(last().help_context, "UI_WE_CAM_CUTCOM");
  ui.endOfInput();
  EXPECT_EQ(UI_WEDM_cutcom_dialog(op), UI_CAM_kAnswerCancel);
}

}  // namespace wedm_corner_lead_tests

namespace wedm_corner_lead_tests {

// An unchanged OK writes what each dialog's store writes, and nothing else.
class UnchangedOk : public wedm_test::WedmTest {};

// Compares the set of attributes each dialog writes with a fixed list. A value added to or dropped
// from a dialog's store therefore fails here until its list is updated too.
TEST_F(UnchangedOk, EachDialogWritesOnlyItsOwnValues) {
  struct Case {
    const char* name;
    // The dialogs share one signature, so a plain function pointer lets a single loop drive them.
    int (*dialog)(ZQS::PARAM*);
    std::set<int> written;
  };
  const Case cases[] = {
      {"cutcom", UI_WEDM_cutcom_dialog,
       {WEOP_ATT_CUTCOM, WEOP_ATT_CUTCOM_REGISTER, WEOP_ATT_OUTPUT_REGISTER, WEOP_ATT_CUTCOM_ON_POS,
        WEOP_ATT_CUTCOM_OFF, WEOP_ATT_CUTCOM_OFF_POS}},
      {"corner", UI_WEDM_corner_dialog,
       {WEOP_ATT_CORNER_CONTROL_MODE, WEOP_ATT_LOOP_RADIUS, WEOP_ATT_MINLOOP_ANGLE, WEOP_ATT_MAXLOOP_ANGLE,
        WEOP_ATT_FILLET_RADIUS, WEOP_ATT_MIN_CORNER_ANGLE, WEOP_ATT_MAX_CORNER_ANGLE, WEOP_ATT_DO_FILLETING}},
      {"lead", UI_WEDM_lead_dialog,
       {9901, 9902, 9903, 9904, 9905, 9906, 9907, 9911, 9912, 9913, 9914, 9915, 9916, 9917,
        WEOP_ATT_LEADOUT_SAMEAS_LEADIN, WEOP_ATT_NON_TILT_LEADIN, WEOP_ATT_OVERLAP_FLAG, WEOP_ATT_OVERLAP_DISTANCE}},
      {"machine control", UI_WEDM_machine_control_dialog,
       {WEOP_ATT_ARC_SUPPORT, WEOP_ATT_APPROACH_WITH_WIRE, WEOP_ATT_DEPART_WITH_WIRE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PARAM_clear_writes();
    ui.ok();
    ASSERT_EQ(c.dialog(op), MT_ANSWER_OK);
    // A set counts an attribute once even if it is written several times; the number and order of
    // writes are not part of this check.
    std::set<int> written;
    for (const PARAM_write_s& w : PARAM_ask_writes()) {
      // The writes must go to the operation itself and not to another object, such as its method.
      EXPECT_EQ(w.object, op->GetTag());
      written.insert(w.index);
    }
    EXPECT_EQ(written, c.written);
    EXPECT_TRUE(ui.messages().empty());
  }
}

}  // namespace wedm_corner_lead_tests

namespace wedm_corner_lead_tests {

// A stored code outside a menu's choices shows as the menu's first choice;
// an OK with the menu untouched keeps the code (the attribute is not
// written), a choice the user makes is written.
class OutOfMenuCode : public wedm_test::WedmTest {
 protected:
  OutOfMenuCode() {
    CAM_set_ui_comp_run_old_style_dialogs(true);
    WEOP__set_wire_pos(op, 1);  // the corner option is offered
    // Untied from the lead in, so the lead-out method is a value of its own; otherwise it would
    // follow the lead in and the case with -1 could not keep its code.
    WEOP__set_leadout_sameas_leadin(op, 0);
    // Loop values that pass the checks.
    WEOP__set_loop_radius(op, 1.0);
    // Needed because one case selects English D Loop, and a loop value out of range would then
    // refuse the OK.
    WEOP__set_minloop_angle(op, 10.0);
    WEOP__set_maxloop_angle(op, 170.0);
    // Values every lead method passes.
    WEOP__set_leadin_angle(op, 30.0);
    WEOP__set_leadout_angle(op, 30.0);
    WEOP__set_leadin_radius(op, 1.0);
    WEOP__set_leadout_radius(op, 1.0);
    WEOP__set_leadin_cir_angle(op, 90.0);
    WEOP__set_leadout_cir_angle(op, 90.0);
  }
};

// Runs two dialogs per case on the same object. The first is confirmed untouched and must leave
// the odd code alone although the menu shows a valid choice; the second picks a choice and must
// write its code once.
TEST_F(OutOfMenuCode, UnchangedOkKeepsTheCodeAChosenOneIsWritten) {
  struct Case {
    const char* name;
    // Hides whether the case opens a dialog function on an object or a parameter item by its
    // number, so the loop treats both alike.
    std::function<int()> open;  // the dialog, or the parameter dialog over an item
    bool on_method;             // the feed rates edit the method, the others the operation
    // The cutcom positions need cutcom active, for example, and the stepover menu needs more than
    // one pass.
    std::vector<std::pair<int, int>> before;  // attributes the case needs first
    int attribute;
    int stored;
    const char* entry;  // the menu's or toggle's selector
    const char* shown;  // what it shows for the stored code
    const char* chosen;
    int written;  // the code of the chosen entry
  };
  // Binds the dialog function to its object by value, so the result can be called later without
  // arguments.
  auto dialog = [](int (*fn)(ZQS::PARAM*), ZQS::PARAM* object) { return [fn, object] { return fn(object); }; };
  auto item = [this](int id) { return [this, id] { return run({{id, ""}}); }; };
  ZQS::PARAM* method = wedm.wedm_method;
  const Case cases[] = {
      {"corner mode 9", dialog(UI_WEDM_corner_dialog, op), false, {}, WEOP_ATT_CORNER_CONTROL_MODE, 9, "@0",
       "Add Arcs", "Extend Tangent", 2},
      {"corner mode 0", dialog(UI_WEDM_corner_dialog, op), false, {}, WEOP_ATT_CORNER_CONTROL_MODE, 0, "@0",
       "Add Arcs", "English D Loop", 3},
      {"lead-in method 7", dialog(UI_WEDM_lead_dialog, op), false, {}, WEOP_ATT_LEADIN_TYPE, 7, "@0", "Direct",
       "Angular", 1},
      {"lead-out method -1", dialog(UI_WEDM_lead_dialog, op), false, {}, WEOP_ATT_LEADOUT_TYPE, -1, "@8", "Direct",
       "Circular", 2},
      {"cutcom 3", dialog(UI_WEDM_cutcom_dialog, op), false, {}, WEOP_ATT_CUTCOM, 3, "Cutcom", "Inactive", "Active",
       1},
      {"cutcom on 5", dialog(UI_WEDM_cutcom_dialog, op), false, {{WEOP_ATT_CUTCOM, 1}}, WEOP_ATT_CUTCOM_ON_POS, 5,
       "@3", "Before cutcom/leadin", "After cutcom/leadin", 1},
      {"cutcom off -2", dialog(UI_WEDM_cutcom_dialog, op), false, {{WEOP_ATT_CUTCOM, 1}, {WEOP_ATT_CUTCOM_OFF, 1}},
       WEOP_ATT_CUTCOM_OFF_POS, -2, "@5", "Before cutcom/leadout", "After cutcom/leadout", 1},
      {"feed rate type 5", dialog(UI_WEDM_MODE_feedrate_dialog, method), true, {}, WEOP_ATT_FEED_MODE, 5, "@1",
       "No Direct Control", "Full Feed Rates", 2},
      {"stop type 7", item(4056), false, {{WEOP_ATT_STOP_FLAG, 1}}, WEOP_ATT_STOP_TYPE, 7, "Type", "Opstop", "Stop", 1},
      {"stepover type 7", item(4055), false, {{WEOP_ATT_FINISH_PASSES, 2}}, WEOP_ATT_STEPOVER_TYPE, 7, "Type",
       "% Wire", "Distance", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQS::PARAM* object = c.on_method ? method : op;
    // Prerequisites and the odd code are set before the recorded writes are cleared; otherwise the
    // check for no write to the attribute would find these settings.
    for (const auto& [attribute, value] : c.before) object->set_int(attribute, value);
    object->set_int(c.attribute, c.stored);
    PARAM_clear_writes();
    ui.ok();
    ASSERT_EQ(c.open(), MT_ANSWER_OK);
    const std::string selector = c.entry;
    // A selector starting with @ is a position in the dialog, so "@8" reads entry 8; anything else
    // is looked up as a label.
    const host::EntrySnapshot* shown = selector[0] == '@' ? &last().at_show[std::stoul(selector.substr(1))]
                                                          : last().shown(selector);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->value, c.shown);
    EXPECT_EQ(object->ask_int(c.attribute), c.stored) << "an untouched entry keeps the stored code";
    // Comparing the value alone would miss a write of the same code, so the recorded writes are
    // checked as well.
    EXPECT_TRUE(PARAM_ask_int_writes(object, c.attribute).empty());
    EXPECT_TRUE(ui.messages().empty());
    PARAM_clear_writes();
    ui.set(selector, c.chosen).ok();
    ASSERT_EQ(c.open(), MT_ANSWER_OK);
    EXPECT_EQ(object->ask_int(c.attribute), c.written);
    // One write with the new code, without a detour over the menu's first choice.
    EXPECT_EQ(PARAM_ask_int_writes(object, c.attribute), std::vector<int>{c.written});
  }
}

// Stepover Parameters: a percentage or distance outside its range shows as
// the substitute and stays while the field shows it; a typed one is written.
TEST_F(OutOfMenuCode, StepoverValuesOutsideTheirRangeStayUntilTyped) {
  // More than one pass is needed for the type menu to be usable. With the wire set to 0.3 below,
  // the substitute distance becomes 0.15.
  WEOP__set_finish_passes(op, 2);
  op->set_real(WEOP_ATT_WIRE_DIAMETER_2, 0.3);
  struct Case {
    const char* name;
    int code;  // attribute 270
    int attribute;
    double stored;
    const char* shown;
    const char* typed;
  };
  const Case cases[] = {
      {"percentage 150", 4, WEOP_ATT_STEPOVER_PERCENT, 150.0, "0.5", "20"},
      {"distance -3", 1, WEOP_ATT_STEPOVER_DISTANCE, -3.0, "0.15", "0.1"},
      {"distance above the wire", 1, WEOP_ATT_STEPOVER_DISTANCE, 0.7, "0.15", "0.2"},
  };
  // Collects the real values written to one attribute in order of writing. std::get throws if the
  // recorded value is not a double, so an attribute written with the wrong type also fails the
  // test.
  const auto written = [](int attribute) {
    std::vector<double> values;
    for (const PARAM_write_s& w : PARAM_ask_writes())
      if (w.index == attribute) values.push_back(std::get<double>(w.value));
    return values;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    op->set_int(WEOP_ATT_STEPOVER_TYPE, c.code);
    op->set_real(c.attribute, c.stored);
    PARAM_clear_writes();
    ui.ok();
    ASSERT_EQ(run({{4055, ""}}), MT_ANSWER_OK);
    ASSERT_NE(last().at_show.size(), 0u);
    const host::EntrySnapshot* field = last().shown(c.code == 4 ? "% Wire Diameter" : "Step Size");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value, c.shown);
    // The field shows the substitute, such as 0.5 for 150, but OK must not store it: the operation
    // keeps 150 until the user types a value.
    EXPECT_DOUBLE_EQ(op->ask_real(c.attribute), c.stored);
    EXPECT_TRUE(PARAM_ask_writes().empty());
    PARAM_clear_writes();
    ui.set(c.code == 4 ? "% Wire Diameter" : "Step Size", c.typed).ok();
    ASSERT_EQ(run({{4055, ""}}), MT_ANSWER_OK);
    // The typed value is written exactly once; the substitute shown before must not appear among
    // the writes.
    EXPECT_EQ(written(c.attribute), std::vector<double>{std::stod(c.typed)});
  }
}

// A stored code the menu has is written as it stands (the store writes all
// its values), as before.
TEST_F(OutOfMenuCode, ACodeTheMenuHasIsStillWrittenOnOk) {
  // Code 2 is a valid mode, position 1 in the menu, so an untouched OK writes it again. This is
  // the counterpart to the odd codes, which are left out of the store.
  WEOP__set_corner_control_mode(op, 2);
  op->set_int(WEOP_ATT_LEADIN_TYPE, 2);
  PARAM_clear_writes();
  ui.ok();
  ASSERT_EQ(UI_WEDM_corner_dialog(op), MT_ANSWER_OK);
  EXPECT_EQ(last().at_show[0].value, "Extend Tangent");
  EXPECT_EQ(PARAM_ask_int_writes(op, WEOP_ATT_CORNER_CONTROL_MODE), std::vector<int>{2});
  ui.ok();
  ASSERT_EQ(UI_WEDM_lead_dialog(op), MT_ANSWER_OK);
  // The writes of the corner dialog are still recorded here; filtering by attribute keeps the two
  // dialogs apart.
  EXPECT_EQ(PARAM_ask_int_writes(op, WEOP_ATT_LEADIN_TYPE), std::vector<int>{2});
}

}  // namespace wedm_corner_lead_tests
