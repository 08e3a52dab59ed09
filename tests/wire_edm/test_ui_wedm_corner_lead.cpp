// Corner Control, Lead In and Lead Out and CUTCOM Parameters of a wire-EDM
// operation: defaults, sensitivity, each refusal with its own message, what
// reaches the operation on OK and that Back, Cancel and the end of input
// write nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/cam/param_writes.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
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

TEST_F(Corner, DefaultsWhenNeverSetByUnits) {
  struct Case {
    int units;
    const char* fillet_radius;
  };
  for (const Case& c : {Case{PART_UNITS_MM, "0.5"}, Case{PART_UNITS_INCH, "0.02"}}) {
    SCOPED_TRACE(c.units);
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
  EXPECT_EQ(host::help_stack().size(), 0u);
}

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
    const std::size_t from = ui.messages().size();
    PARAM_clear_writes();
    for (const auto& [selector, value] : c.sets) ui.set(selector, value);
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
    if (!c.accepted) ui.cancel();
    EXPECT_EQ(UI_WEDM_corner_dialog(op), c.accepted ? MT_ANSWER_OK : UI_CAM_kAnswerCancel);
  }
  // A minimum loop angle of 0 is refused; a minimum corner angle of 0 accepted.
  const std::size_t from = ui.messages().size();
  ui.set("@0", "English D Loop").set("@2", "1").set("@3", "0").set("@4", "90").ok().cancel();
  UI_WEDM_corner_dialog(op);
  EXPECT_EQ(lines_since(from, "Input Error"), Lines{"Corner Loop Minimum Angle must be > 0.0"});
  EXPECT_EQ(WEOP__ask_min_corner_angle(op), 0.0);
  EXPECT_EQ(WEOP__ask_do_filleting(op), 1);
}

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
  EXPECT_EQ(ui.dialogs().size(), before + 1);
  EXPECT_TRUE(PARAM_ask_writes().empty());
}

TEST_F(Corner, StoredModeOutsideTheMenuShowsTheFirstOption) {
  WEOP__set_corner_control_mode(op, 9);
  ui.cancel();
  UI_WEDM_corner_dialog(op);
  EXPECT_EQ(last().at_show[0].value, "Add Arcs");
}

// ---- Lead In and Lead Out ----------------------------------------------------------------------------

class Lead : public WedmTest {};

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
    ui.set("@0", c.method).set("@2", "2").set("@3", c.second).set("Lead Out Same As Lead In", "on").ok();
    if (!c.accepted) ui.cancel();
    EXPECT_EQ(UI_WEDM_lead_dialog(op), c.accepted ? MT_ANSWER_OK : UI_CAM_kAnswerCancel);
    if (c.accepted) {
      EXPECT_EQ(ui.messages().size(), from);
    } else {
      ASSERT_EQ(ui.messages().size(), from + 1);
      EXPECT_EQ(ui.messages()[from].title, "Input Error");
      EXPECT_EQ(ui.messages()[from].lines[0], c.message);
    }
  }
  EXPECT_EQ(WEOP__ask_leadin_cir_angle(op), 180.0);
  EXPECT_EQ(WEOP__ask_leadin_type(op), 2);
  EXPECT_EQ(WEOP__ask_leadout_type(op), 2) << "same as lead in: the lead-in values are the lead out";
  EXPECT_EQ(WEOP__ask_leadout_cir_angle(op), 180.0);
}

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

TEST_F(Lead, ThreeFailuresThreeDialogsThenTheDialogAgain) {
  ui.set("@2", "-1").set("@5", "-1").set("Overlapping", "on").set("Overlap Distance", "-2").ok().cancel();
  PARAM_clear_writes();
  EXPECT_EQ(UI_WEDM_lead_dialog(op), UI_CAM_kAnswerCancel);
  Lines lines = lines_since(0, "Input Error");
  EXPECT_EQ(lines, (Lines{"Invalid lead in distance specified!", "Enter a value >= 0",
                          "Invalid lead in compensation distance specified!", "Enter a value >= 0",
                          "Invalid overlap distance specified!", "Enter a value >= 0"}));
  EXPECT_EQ(ui.dialogs().size(), 2u) << "the dialog again after the three messages";
  EXPECT_EQ(ui.dialogs()[1].at_show[2].value, "-1") << "the user's values are kept";
  EXPECT_TRUE(PARAM_ask_writes().empty());
}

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
  ui.set("Cutcom", "Inactive").cancel();
  UI_WEDM_cutcom_dialog(op);
  EXPECT_EQ(last().at_close[2].value, "off");
  EXPECT_EQ(last().at_close[4].value, "off");
  for (int entry = 1; entry <= 5; ++entry) EXPECT_FALSE(last().at_close[static_cast<std::size_t>(entry)].sensitive);
}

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

TEST_F(UnchangedOk, EachDialogWritesOnlyItsOwnValues) {
  struct Case {
    const char* name;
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
    std::set<int> written;
    for (const PARAM_write_s& w : PARAM_ask_writes()) {
      EXPECT_EQ(w.object, op->GetTag());
      written.insert(w.index);
    }
    EXPECT_EQ(written, c.written);
    EXPECT_TRUE(ui.messages().empty());
  }
}

}  // namespace wedm_corner_lead_tests
