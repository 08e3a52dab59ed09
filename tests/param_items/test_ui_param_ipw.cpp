// In-process workpiece and collision items through the scripted driver: the
// sensitivity rules between the items of one dialog, the immediate writes,
// the level-based choice clearing a cavity operation's reference tool, the
// planar operation's two choices, Cut Volume's text and check, Steep
// Angle's check.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_ipw.hpp"

// Named, not anonymous: the test sources of an area are built as one unit.
namespace ipw_tests {

using param_item_test::inputs;
using param_item_test::ItemList;
using param_item_test::run_items;
using param_item_test::running_handle;
using param_item_test::running_item;
using ZQS::PARAM;

// Parameter numbers that several tests share. The workpiece choice under kUse3d is stored as 0 for
// None, 1 for Use 3D and 2 for Use Level Based.
constexpr int kUse3d = 351, kHolder = 375, kCollision = 5550;

// Base for the tests of this area. Steps are queued on ui, run_items opens a dialog with the
// listed items and plays them, and the checks then read the object's parameters and the entry
// snapshots taken at opening and at closing. Ending a script with cancel is deliberate in many
// tests: whatever is stored afterwards must have been written at once.
class IpwTest : public host::testing::HostTest {
 protected:
  // The record of the dialog run most recently. It needs at least one run before it, and has to be
  // asked for again after another run.
  const host::DialogRecord& last() { return ui.dialogs().back(); }
  // The entry after the labelled one (the unlabelled field beside a toggle).
  static std::optional<host::EntrySnapshot> after(const std::vector<host::EntrySnapshot>& entries,
                                                  const std::string& label, int occurrence = 1) {
    // Stops one entry early, so there is always a next one to return. The occurrence counts from 1
    // and goes down only on entries with the right label, because && skips the decrement for the
    // others.
    for (std::size_t k = 0; k + 1 < entries.size(); ++k)
      if (entries[k].label == label && --occurrence == 0) return entries[k + 1];
    return std::nullopt;
  }
  // Same counting as in after, but returns the labelled entry itself, as a copy.
  static std::optional<host::EntrySnapshot> entry(const std::vector<host::EntrySnapshot>& entries,
                                                  const std::string& label, int occurrence = 1) {
    for (const auto& e : entries)
      if (e.label == label && --occurrence == 0) return e;
    return std::nullopt;
  }
  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM tool{"MILL_D12", CAM_CLASS_CUTTER};
};

TEST_F(IpwTest, WorkpieceChoiceDrivesItsDependentsAndIsWrittenAtOnce) {
  struct Case {
    // stored is the value before the dialog opens and chosen the one the user picks. They differ
    // in every row, so the check on the stored value cannot pass without a write.
    const char* what;
    int class_id;
    bool reference;
    bool holder;
    int stored;
    int chosen;
    bool thickness;
    bool steep_toggle, steep_field;
    bool rapto_toggle, rapto_field;
  };
  // The rows together give the rules. Thickness needs a workpiece or a tool holder. Steep Angle is
  // grey for cavity milling without a reference tool. Rapto Offset is grey only for the 3D choice,
  // so level based leaves it active.
  const Case cases[] = {
      {"cavity, none", CAM_CLASS_PMOP_CV, false, false, 1, 0, false, false, false, true, true},
      {"cavity with holder, none", CAM_CLASS_PMOP_CV, false, true, 1, 0, true, false, false, true, true},
      {"cavity with reference tool, level based", CAM_CLASS_PMOP_CV, true, false, 0, 2, true, true, true, true, true},
      {"z-level, 3D", CAM_CLASS_PMOP_ZL, false, false, 0, 1, true, true, true, false, false},
      {"planar milling, none", CAM_CLASS_PMOP_PM, false, false, 1, 0, false, true, true, true, true},
  };
  // The choice comes first and the three items that depend on it follow in the same dialog. Their
  // presence is what makes the choice take effect immediately.
  const ItemList items = {{4149, "Use 3D Workpiece"},
                          {4171, "Minimum IPW Thickness"},
                          {4079, "Steep Angle"},
                          {4196, "Rapto Offset"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM oper{"OPER", static_cast<std::uint16_t>(c.class_id), &group};
    if (c.reference) OPR_set_reference_tool(&oper, &tool);
    oper.set_logical(kHolder, c.holder);
    oper.set_int(kUse3d, c.stored);
    // Both parameters are set to 1 so that the fields beside the toggles are not already grey
    // because their own toggle is off. What is grey at closing then comes from the workpiece
    // rules.
    oper.set_int(343, 1);
    oper.set_int(5223, 1);
    // The choice is given by its number here, while other tests use the text of the menu entry.
    ui.set("In Process Workpiece", std::to_string(c.chosen)).cancel();
    run_items(&oper, items);
    EXPECT_EQ(oper.ask_int(kUse3d), c.chosen) << "written at once, Cancel notwithstanding";
    // Sensitivity is read at closing, after the choice has been made. At opening it would still
    // reflect the stored value.
    const auto closed = inputs(last().at_close);
    EXPECT_EQ(entry(closed, "Min Material Thickness")->sensitive, c.thickness);
    EXPECT_EQ(entry(closed, "Steep Angle")->sensitive, c.steep_toggle);
    EXPECT_EQ(after(closed, "Steep Angle")->sensitive, c.steep_field);
    EXPECT_EQ(entry(closed, "Rapto Offset")->sensitive, c.rapto_toggle);
    EXPECT_EQ(after(closed, "Rapto Offset")->sensitive, c.rapto_field);
  }
}

TEST_F(IpwTest, WithoutDependentsTheChoiceWaitsForOk) {
  PARAM oper{"OPER", CAM_CLASS_PMOP_CV, &group};
  ui.set("In Process Workpiece", "1").cancel();
  // The 2D workpiece toggle does not depend on the choice, so its presence does not cause an
  // immediate write and Cancel leaves the stored 0.
  run_items(&oper, {{4149, "Use 3D Workpiece"}, {4122, "Use Previous IPW"}});
  EXPECT_EQ(oper.ask_int(kUse3d), 0);
  // The same choice ended with OK is stored, which shows that the 0 before came from Cancel and
  // not from a choice that had no effect.
  ui.set("In Process Workpiece", "1").ok();
  ASSERT_EQ(run_items(&oper, {{4149, "Use 3D Workpiece"}}), MT_ANSWER_OK);
  EXPECT_EQ(oper.ask_int(kUse3d), 1);
}

TEST_F(IpwTest, LevelBasedCavityMillingLosesItsReferenceToolAtOk) {
  PARAM oper{"OPER", CAM_CLASS_PMOP_CV, &group};
  OPR_set_reference_tool(&oper, &tool);
  // Start values that differ from what the callback should find, so a callback that did not run is
  // noticed.
  int during = -1;
  const PARAM* reference_during = nullptr;
  ui.set("In Process Workpiece", "Use Level Based")
      .run("look",
           [&] {
             // Taken between the choice and OK. The thickness item makes the choice write at once,
             // so 2 is already stored, while the reference tool must still be there: clearing it
             // belongs to OK.
             during = oper.ask_int(kUse3d);
             reference_during = OPR_ask_reference_tool(&oper);
           })
      .ok();
  ASSERT_EQ(run_items(&oper, {{4149, "Use 3D Workpiece"}, {4171, "Minimum IPW Thickness"}}), MT_ANSWER_OK);
  EXPECT_EQ(during, 2);
  EXPECT_EQ(reference_during, &tool);
  EXPECT_EQ(OPR_ask_reference_tool(&oper), nullptr);
  // Other classes keep it.
  PARAM zlevel{"ZLEVEL", CAM_CLASS_PMOP_ZL, &group};
  // The same choice on a z-level operation. It is accepted in the same way, but the tool must
  // survive, since only cavity milling gives it up.
  OPR_set_reference_tool(&zlevel, &tool);
  ui.set("In Process Workpiece", "Use Level Based").ok();
  ASSERT_EQ(run_items(&zlevel, {{4149, "Use 3D Workpiece"}}), MT_ANSWER_OK);
  EXPECT_EQ(OPR_ask_reference_tool(&zlevel), &tool);
}

TEST_F(IpwTest, PlanarProfileOffersTwoChoicesAndKeepsAStoredLevelBasedValue) {
  PARAM oper{"PLANAR_PROFILE", CAM_CLASS_PMOP_PL, &group};
  // A value with no entry in this operation's menu. The menu falls back to showing None, and
  // accepting it untouched must not turn the stored 2 into the 0 that None stands for.
  oper.set_int(kUse3d, 2);
  ui.ok();
  ASSERT_EQ(run_items(&oper, {{4149, "Use 3D Workpiece"}}), MT_ANSWER_OK);
  const auto* menu = last().shown("In Process Workpiece");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->choices, (std::vector<std::string>{"None", "Use 3D"}));
  EXPECT_EQ(menu->value, "None");
  EXPECT_EQ(oper.ask_int(kUse3d), 2) << "not chosen: written back unchanged";
  // A choice of the user's is written, the shown one too.
  for (const char* choice : {"Use 3D", "None"}) {
    // Back to 2 before each round, because the previous round has stored the user's choice.
    oper.set_int(kUse3d, 2);
    // Goes through Use 3D first so that None, which is already shown at opening, becomes an actual
    // change by the user. It must then be stored as 0 instead of being taken for untouched.
    ui.set("In Process Workpiece", "Use 3D").set("In Process Workpiece", choice).ok();
    ASSERT_EQ(run_items(&oper, {{4149, "Use 3D Workpiece"}}), MT_ANSWER_OK);
    EXPECT_EQ(oper.ask_int(kUse3d), std::string(choice) == "None" ? 0 : 1) << choice;
  }
}

TEST_F(IpwTest, ALaterOccurrenceOfADependentIsTheOneChanged) {
  PARAM oper{"OPER", CAM_CLASS_PMOP_CV, &group};
  ui.set("In Process Workpiece", "Use 3D").cancel();
  // The same dependent is listed twice. Use 3D greys Rapto Offset, but only the later of the two
  // rows is reached; the first keeps its state.
  run_items(&oper, {{4149, "Use 3D Workpiece"}, {4196, "Rapto Offset"}, {4196, "Rapto Offset"}});
  const auto closed = inputs(last().at_close);
  EXPECT_TRUE(entry(closed, "Rapto Offset", 1)->sensitive);
  EXPECT_FALSE(entry(closed, "Rapto Offset", 2)->sensitive);
}

TEST_F(IpwTest, ToolHolderWritesAtOnceAndGreysCollisionCheckAndThickness) {
  struct Case {
    const char* what;
    int use_3d;
    // Expected state of the thickness once the holder is off. It stays active with a 3D workpiece,
    // because either of the two is enough to keep it open.
    bool thickness_when_off;
  };
  for (const Case& c : {Case{"no workpiece", 0, false}, Case{"3D workpiece", 1, true}}) {
    SCOPED_TRACE(c.what);
    PARAM oper{"OPER", CAM_CLASS_PMOP_CV, &group};
    oper.set_int(kUse3d, c.use_3d);
    oper.set_logical(kHolder, true);
    // The holder is on at opening and switched off by the user. The script ends with cancel, so
    // the false found below was written by the toggle itself.
    ui.set("Use Tool Holder", "0").cancel();
    run_items(&oper, {{4121, "Use Tool Holder"}, {4131, "Collision Check"}, {4171, "Minimum IPW Thickness"}});
    EXPECT_FALSE(oper.ask_logical(kHolder));
    const auto shown = inputs(last().at_show);
    // Guards the access by index below. With the collision check in the same dialog a heading
    // label comes first and the toggle after it.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0].label, "Collision Avoidance");
    EXPECT_EQ(shown[0].kind, MT_KIND_LABEL);
    // Active at opening because the holder is on, grey at closing because it was switched off.
    // Comparing the two snapshots shows the change within one dialog.
    EXPECT_TRUE(entry(shown, "Check for IPW Collisions")->sensitive);
    const auto closed = inputs(last().at_close);
    EXPECT_FALSE(entry(closed, "Check for IPW Collisions")->sensitive);
    EXPECT_EQ(entry(closed, "Min Material Thickness")->sensitive, c.thickness_when_off);
  }
  // Alone, no label before the toggle.
  PARAM oper{"OPER", CAM_CLASS_PMOP_CV, &group};
  // Nothing but the toggle is listed this time, so its own label has to be the very first entry.
  ui.cancel();
  run_items(&oper, {{4121, "Use Tool Holder"}});
  EXPECT_EQ(inputs(last().at_show)[0].label, "Use Tool Holder");
}

TEST_F(IpwTest, CollisionCheckLabelAndSensitivityByClassAndHolder) {
  struct Case {
    // Only cavity milling ties the check to the holder here. Hole making and floor and wall
    // milling keep the plain label and stay active with the holder off, as does a class that has
    // no holder parameter.
    const char* what;
    int class_id;
    bool defines_holder;
    bool holder;
    const char* label;
    bool sensitive;
  };
  const Case cases[] = {
      {"no holder attribute", 7201, false, false, "Collision Check", true},
      {"hole making", CAM_CLASS_HMOP, true, false, "Collision Check", true},
      {"floor and wall", CAM_CLASS_PMOP_FB, true, false, "Collision Check", true},
      {"cavity, holder off", CAM_CLASS_PMOP_CV, true, false, "Check for IPW Collisions", false},
      {"cavity, holder on", CAM_CLASS_PMOP_CV, true, true, "Check for IPW Collisions", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This acts on the whole class and not on one object, which is why the row without the
    // parameter uses a class number of its own.
    if (!c.defines_holder) PARAM_class_set_undefined(c.class_id, kHolder);
    PARAM oper{"OPER", static_cast<std::uint16_t>(c.class_id), &group};
    // Set only where the class has the parameter, so the first row really runs without any holder
    // value.
    if (c.defines_holder) oper.set_logical(kHolder, c.holder);
    ui.cancel();
    run_items(&oper, {{4131, "Collision Check"}});
    const auto shown = inputs(last().at_show);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].label, c.label);
    EXPECT_EQ(shown[0].sensitive, c.sensitive);
  }
}

TEST_F(IpwTest, CollisionCheckWritesAtOnceAndGreysTheVerticalClearance) {
  PARAM oper{"OPER", CAM_CLASS_HMOP, &group};
  // Starts on, so that the user's switch to off is a change. The second dialog starts from the
  // false this one leaves and switches it back.
  oper.set_logical(kCollision, true);
  ui.set("Collision Check", "0").cancel();
  run_items(&oper, {{4131, "Collision Check"}, {4155, "Vertical Distance"}});
  EXPECT_FALSE(oper.ask_logical(kCollision));
  // Active at opening and grey at closing: the clearance follows the check while the dialog is
  // open.
  EXPECT_TRUE(last().shown("Vertical Clearance")->sensitive);
  EXPECT_FALSE(last().closed("Vertical Clearance")->sensitive);
  ui.set("Collision Check", "1").cancel();
  run_items(&oper, {{4131, "Collision Check"}, {4155, "Vertical Distance"}});
  // Stored again despite Cancel, and the clearance is active at closing, so the item works in both
  // directions.
  EXPECT_TRUE(oper.ask_logical(kCollision));
  EXPECT_TRUE(last().closed("Vertical Clearance")->sensitive);
}

TEST_F(IpwTest, PreviousIpwSensitiveWhereTheObjectKnowsIt) {
  struct Case {
    const char* what;
    int class_id;
    bool defines_2d;
    bool sensitive;
  };
  const Case cases[] = {{"2D workpiece known", 7301, true, true}, {"2D workpiece unknown", 7302, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes parameter 291 from the class, so the rule about drive methods does not apply and the
    // presence of 377 alone decides. Each case has its own class number, because the removal holds
    // for the class.
    PARAM_class_set_undefined(c.class_id, 291);
    if (!c.defines_2d) PARAM_class_set_undefined(c.class_id, 377);
    PARAM oper{"OPER", static_cast<std::uint16_t>(c.class_id), &group};
    // Stored as 1 where the class knows it, so the toggle must show "on". Where it is unknown the
    // toggle is still shown, but off and grey.
    if (c.defines_2d) oper.set_int(377, 1);
    ui.ok();
    ASSERT_EQ(run_items(&oper, {{4122, "Use Previous IPW"}}), MT_ANSWER_OK);
    const auto* toggle = last().shown("Use 2D Workpiece");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->sensitive, c.sensitive);
    EXPECT_EQ(toggle->value, c.defines_2d ? "on" : "off");
  }
  // With a drive method only a fixed-axis contour by area offers it.
  PARAM other{"OTHER", CAM_CLASS_PMOP_CV, &group};
  // For this class 291 was left defined, so the drive method rule applies and the toggle is grey,
  // although 377 was not removed.
  ui.cancel();
  run_items(&other, {{4122, "Use Previous IPW"}});
  EXPECT_FALSE(last().shown("Use 2D Workpiece")->sensitive);
}

// ---- Cut Volume -----------------------------------------------------------------------------

TEST(CutVolumeText, WholePercentOfTheTotal) {
  // The shown number is removed / total as a rounded percentage, three places wide. 49.4 gives 49
  // and 49.5 gives 50. A total of 0 gives 0 instead of a division by zero, and an unknown volume
  // ignores both numbers.
  struct Case {
    bool known;
    double removed, total;
    const char* text;
  };
  const Case cases[] = {
      {true, 99.95, 100.0, "Volume Removed: 100%"}, {true, 50.0, 0.0, "Volume Removed:   0%"},
      {true, 49.4, 100.0, "Volume Removed:  49%"},  {true, 49.5, 100.0, "Volume Removed:  50%"},
      {true, 99.39, 100.0, "Volume Removed:  99%"}, {false, 50.0, 100.0, "Volume Removed: Unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    // The size comes from the same header as the function, so the buffer follows if the text ever
    // gets longer.
    char text[UI_PARAM_kCutVolumeTextSize] = {};
    UI_PARAM_cut_volume_text(c.known, c.removed, c.total, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(IpwTest, CutVolumeShowsTheRemovedShareUnlessThePathNeedsRegenerating) {
  // on is the toggle stored in 5705. The share is shown only if it is on and the path is not
  // marked for regeneration; either condition alone gives Unknown.
  struct Case {
    int on;
    int status;
    const char* text;
  };
  const Case cases[] = {{1, CAM_STATUS_COMPLETE, "Volume Removed: 100%"},
                        {1, CAM_STATUS_REGENERATE, "Volume Removed: Unknown"},
                        {0, CAM_STATUS_COMPLETE, "Volume Removed: Unknown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PARAM oper{"OPER", CAM_CLASS_PMOP_CV, &group};
    oper.set_int(5705, c.on);
    oper.set_real(5706, 20.0);
    // Removed and total volume. 99.95 of 100 rounds to the 100% expected in the first row, and the
    // same pair is stored in the rows that must show Unknown.
    oper.set_pair(5707, {99.95, 100.0});
    CAM_set_status(&oper, c.status);
    ui.cancel();
    run_items(&oper, {{4180, "Cut Volume"}});
    const auto& shown = last().at_show;
    // The item adds five entries in a fixed order: frame begin, toggle, number field, text, frame
    // end. The checks below go by position, so this guards the indexes.
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown[0].kind, MT_KIND_FRAME_BEGIN);
    EXPECT_EQ(shown[1].label, "Minimum Volume %");
    EXPECT_EQ(shown[2].kind, MT_KIND_REAL);
    EXPECT_EQ(shown[3].label, c.text);
    EXPECT_EQ(shown[4].kind, MT_KIND_FRAME_END);
    // Sensitivity depends on the toggle alone. In the regenerate case the text reads Unknown, but
    // the field and the text stay active.
    EXPECT_EQ(shown[2].sensitive, c.on == 1);
    EXPECT_EQ(shown[3].sensitive, c.on == 1);
  }
}

TEST_F(IpwTest, MinimumVolumeCheckedOnlyWhileOn) {
  // One object goes through three dialogs, and each starts from what the one before has stored.
  // Changing their order would change the start values.
  PARAM oper{"OPER", CAM_CLASS_PMOP_CV, &group};
  oper.set_real(5706, 20.0);
  oper.set_int(5705, 0);
  // On with 150: refused, the toggle already written.
  ui.set("Minimum Volume %", "1").set("@2", 150.0).ok();
  run_items(&oper, {{4180, "Cut Volume"}});
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Minimum Volume");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Cut volume percentage must be between 0 and 100."});
  // The refused 150 leaves the stored 20 alone, but the toggle is already 1, because it is written
  // before the number is checked.
  EXPECT_DOUBLE_EQ(oper.ask_real(5706), 20.0);
  EXPECT_EQ(oper.ask_int(5705), 1);
  EXPECT_TRUE(last().at_close[2].sensitive);
  // Off with 150: accepted, only the toggle written.
  ui.set("@2", 150.0).set("Minimum Volume %", "0").ok();
  ASSERT_EQ(run_items(&oper, {{4180, "Cut Volume"}}), MT_ANSWER_OK);
  // The list of messages runs on over all dialogs, so a count still at 1 means that this dialog
  // added none.
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(oper.ask_int(5705), 0);
  EXPECT_DOUBLE_EQ(oper.ask_real(5706), 20.0);
  EXPECT_FALSE(last().at_close[2].sensitive);
  // On with 35: written.
  ui.set("Minimum Volume %", "1").set("@2", 35.0).ok();
  ASSERT_EQ(run_items(&oper, {{4180, "Cut Volume"}}), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(oper.ask_real(5706), 35.0);
}

TEST_F(IpwTest, CutVolumeSensitivityFollowsTheCallerAndTheToggle) {
  PARAM oper{"OPER", CAM_CLASS_PMOP_CV, &group};
  // The toggle is off, which gives the item a second reason to grey the field besides the caller's
  // request.
  oper.set_int(5705, 0);
  // The three calls build on each other: grey everything, allow it again, then call without an
  // item. The last must change nothing, so the closing snapshot shows the state after the second
  // call.
  ui.run("grey", [] { UI_PARAM__set_cut_vol_sens(running_handle(), running_item(4180), false); })
      .run("ungrey", [] { UI_PARAM__set_cut_vol_sens(running_handle(), running_item(4180), true); })
      .run("null", [] { UI_PARAM__set_cut_vol_sens(running_handle(), nullptr, false); })
      .cancel();
  run_items(&oper, {{4180, "Cut Volume"}});
  const auto& closed = last().at_close;
  EXPECT_EQ(closed[1].label, "Minimum Volume %");
  // The caller's request alone decides the toggle, so it is active again. Field and text need both
  // the request and a toggle that is on.
  EXPECT_TRUE(closed[1].sensitive);
  EXPECT_FALSE(closed[2].sensitive) << "the field stays grey while the toggle is off";
  EXPECT_FALSE(closed[3].sensitive);
}

// ---- Steep Angle ----------------------------------------------------------------------------

TEST_F(IpwTest, SteepAngleRefusedBeyondItsRangeWithTheApplyFlagWritten) {
  struct Case {
    double angle;
    const char* message;  // null: accepted
  };
  // The range includes both ends: 90 and 0 are accepted without a message, while 95 and -1 are
  // refused with different texts.
  const Case cases[] = {{95.0, "Steep Angle must not be larger than 90"},
                        {-1.0, "Steep Angle must be positive"},
                        {90.0, nullptr},
                        {0.0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    PARAM oper{"OPER", CAM_CLASS_PMOP_CV, &group};
    // The flag starts at 0 so that its change to 1 can be seen, and the angle starts at 45, which
    // none of the cases uses.
    oper.set_int(343, 0);
    oper.set_real(366, 45.0);
    const std::size_t before = ui.messages().size();
    ui.set("Steep Angle", "1").set("@2", c.angle).ok();
    run_items(&oper, {{4079, "Steep Angle"}});
    // Holds for all cases, refused ones included: the apply flag is stored before the angle is
    // checked.
    EXPECT_EQ(oper.ask_int(343), 1);
    if (c.message) {
      ASSERT_EQ(ui.messages().size(), before + 1);
      EXPECT_EQ(ui.messages().back().title, "Input Error");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
      EXPECT_DOUBLE_EQ(oper.ask_real(366), 45.0);
    } else {
      // At the limits no message may appear, and the new angle must replace the 45.
      EXPECT_EQ(ui.messages().size(), before);
      EXPECT_DOUBLE_EQ(oper.ask_real(366), c.angle);
    }
  }
  // Not applied: the angle is neither checked nor written.
  PARAM oper{"OPER", CAM_CLASS_PMOP_CV, &group};
  // Opens with the flag on, so the field can take 95 before the toggle goes off. The value out of
  // range then raises no message, and 45 stays stored.
  oper.set_int(343, 1);
  oper.set_real(366, 45.0);
  ui.set("@2", 95.0).set("Steep Angle", "0").ok();
  ASSERT_EQ(run_items(&oper, {{4079, "Steep Angle"}}), MT_ANSWER_OK);
  EXPECT_EQ(oper.ask_int(343), 0);
  EXPECT_DOUBLE_EQ(oper.ask_real(366), 45.0);
}

TEST_F(IpwTest, SteepAngleFieldHeldGreyForCavityAndZlevelUntilApplied) {
  // field is the expected state of the angle field after the toggle was switched on and the caller
  // asked for it to be active.
  struct Case {
    int class_id;
    int stored_apply;
    bool field;
  };
  // The stored flag holds the field for cavity and z-level milling even
  // when the toggle has been switched on in the dialog.
  const Case cases[] = {{CAM_CLASS_PMOP_CV, 0, false}, {CAM_CLASS_PMOP_ZL, 0, false}, {CAM_CLASS_PMOP_PM, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.class_id);
    PARAM oper{"OPER", static_cast<std::uint16_t>(c.class_id), &group};
    oper.set_int(343, c.stored_apply);
    // Toggle and request both speak for an active field, but the stored flag is still 0. For
    // cavity and z-level milling that holds the field grey, while planar milling goes by the
    // dialog.
    ui.set("Steep Angle", "1")
        .run("set", [] { UI_PARAM__set_steep_angle_sens(running_handle(), running_item(4079), true); })
        .cancel();
    run_items(&oper, {{4079, "Steep Angle"}});
    const auto& closed = last().at_close;
    EXPECT_EQ(closed[1].label, "Steep Angle");
    // The toggle itself follows the request for every class; only the field beside it is held
    // back.
    EXPECT_TRUE(closed[1].sensitive);
    EXPECT_EQ(closed[2].sensitive, c.field);
  }
}

}  // namespace ipw_tests

// ---- pictures -------------------------------------------------------------------------------

namespace ipw_tests {

class IpwPictureTest : public IpwTest {
 protected:
  // These nine numbers are exactly those the table in the test below expects, so a new row with
  // another picture needs its number here too.
  param_item_test::PictureFiles pictures{85, 100, 109, 113, 114, 116, 155, 159, 162};
};

TEST_F(IpwPictureTest, EachItemShowsThePictureOfItsValue) {
  PARAM_class_set_undefined(CAM_CLASS_HMOP, 291);  // no drive method: the 2D workpiece is offered
  // value is what the user sets. Where it is null the script only hovers over the entry, so the
  // picture must follow the value that is already stored.
  struct Case {
    int id;
    const char* item;
    const char* entry;
    const char* value;  // null: the user only moves onto the entry
    int shown;
  };
  const Case cases[] = {
      {4072, "Open Passes", "Open Passes", nullptr, 100},         // stored 2: alternate
      {4184, "Cut Between", "Cut Between Levels", nullptr, 85},   // off
      {4149, "Use 3D Workpiece", "In Process Workpiece", nullptr, 109},
      {4121, "Use Tool Holder", "Use Tool Holder", nullptr, 155},
      {4131, "Collision Check", "Collision Check", "1", 162},
      {4180, "Cut Volume", "Minimum Volume %", "1", 116},
      {4079, "Steep Angle", "Steep Angle", nullptr, 113},  // applied
      {4079, "Steep Angle", "@2", nullptr, 114},
      {4122, "Use Previous IPW", "Use 2D Workpiece", nullptr, 159},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.entry);
    PARAM oper{"OPER", CAM_CLASS_HMOP, &group};
    // These stored values decide the pictures of the rows that only hover: 2 for the open passes,
    // 1 for the 3D workpiece, 1 for an applied steep angle. Collision checking starts off, so
    // setting it to 1 is a change.
    oper.set_int(302, 2);
    oper.set_int(kUse3d, 1);
    oper.set_int(343, 1);
    oper.set_logical(kCollision, false);
    // Both ways must update the picture. Steep Angle shows that it belongs to the entry and not to
    // the item: the toggle gives 113 and the field beside it 114.
    if (c.value)
      ui.set(c.entry, c.value).cancel();
    else
      ui.hover(c.entry).cancel();
    // The picture item is listed after the item under test and supplies the component entry that
    // is read below.
    run_items(&oper, {{c.id, c.item}, {UI_CSTD_ITEM_PICTURE, ""}});
    // Stays "none" if the dialog has no component entry, so a missing picture fails with a
    // readable value.
    std::string shown = "none";
    for (const auto& e : last().at_close)
      if (e.kind == MT_KIND_COMPONENT) shown = e.value;
    EXPECT_EQ(shown, param_item_test::PictureFiles::shown(c.shown));
  }
}

}  // namespace ipw_tests

namespace ipw_tests {

// The body/face geometry group offers part, blank and previous IPW; the
// 3D workpiece shows the IPW row instead of the blank.
TEST_F(IpwTest, WorkpieceChoiceSwapsTheBlankAndIpwRowsOfTheGeometryGroup) {
  // Hidden rows are given by position in the group. Of blank and previous IPW exactly one is
  // hidden, and the part row is never listed.
  struct Case {
    const char* choice;
    int stored;
    std::vector<int> hidden;  // rows: 0 part, 1 blank, 2 previous IPW
  };
  // Each stored value differs from the choice, so the rows have to be swapped while the dialog is
  // open. Level based keeps the blank just as None does.
  const Case cases[] = {{"Use 3D", 0, {1}}, {"None", 1, {2}}, {"Use Level Based", 1, {2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    PARAM oper{"OPER", CAM_CLASS_PMOP_CV, &group};
    oper.set_int(kUse3d, c.stored);
    ui.set("In Process Workpiece", c.choice).cancel();
    // The items for start and end enclose the three rows between them, which then appear as a
    // single group of icons.
    run_items(&oper, {{4149, "Use 3D Workpiece"}, {4088, "start"}, {4090, "part"}, {4091, "blank"},
                      {4105, "ipw"}, {4089, "end"}});
    // Stays null if the group was not built; the ASSERT below stops the test before the pointer is
    // used.
    const host::EntrySnapshot* icons = nullptr;
    for (const auto& e : last().at_close)
      if (e.kind == MT_KIND_ICON_RADIO) icons = &e;
    ASSERT_NE(icons, nullptr);
    // A hidden row still counts among the choices, so the positions 0 to 2 mean the same whichever
    // row is hidden.
    ASSERT_EQ(icons->choices.size(), 3u);
    EXPECT_EQ(icons->hidden_choices, c.hidden);
  }
}

}  // namespace ipw_tests
