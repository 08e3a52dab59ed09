// The entry menus of a point-to-point parameter set: what each stores for
// each way out, the values it refuses with their messages, and the lists
// and titles it shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/legacy/messages.hpp"
#include "host/units.hpp"
#include "legacy/ui_p2p_entry.hpp"
#include "p2p_fixture.hpp"

namespace {

using p2p_test::Lines;
using p2p_test::msg;

// Each test scripts the user's steps first, then calls one menu, which consumes them and returns a
// code through its last argument: 1 after Back, 2 after Cancel, 3 once a choice is accepted, and 5
// for None in the orientation menu. The tests then compare that code, the parameter block and the
// recorded dialogs and messages.
class P2PEntry : public p2p_test::P2PTest {
 protected:
  // A reference into the shared parameter block, so a value written here before a call is what the
  // menu starts from, and what the menu stores is read back here.
  pt2ptp_s& p = pt2ptp();
  const C_MSG_PTR title = msg("Parameter Set 2");
  // Zero-based index into the per-set arrays, so 1 is the second set. The menus get no index as an
  // argument, yet must write to this element.
  static constexpr int s = 1;  // set 2
};

// The first six cases accept a depth type; those that need no number also overwrite the stored
// value with 0.0. The last three leave the stored pair alone. OK on the menu itself does not
// finish it: in "ok" then "back" the answer is 1, from the Back.
TEST_F(P2PEntry, DepthTypesAndValues) {
  const struct {
    const char* steps;
    int answer;
    int type;
    double value;
  } cases[] = {
      {"entry \"Model Depth\"", 3, 0, 0.0},
      {"entry \"Tool Tip Depth\"\nset Depth 12.5\nok", 3, 1, 12.5},
      {"entry \"Tool Shoulder Depth\"\nset Depth 4\nok", 3, 2, 4.0},
      {"entry \"To Bottom Surface\"", 3, 3, 0.0},
      {"entry \"Thru Bottom Surface\"", 3, 4, 0.0},
      {"entry \"To Selected Points\"", 3, 5, 0.0},
      {"ok\nback", 1, 2, 7.0},
      {"entry \"Tool Tip Depth\"\nback\ncancel", 2, 2, 7.0},
      {"entry \"Tool Tip Depth\"\ncancel", 2, 2, 7.0},
  };
  // Type 2 and value 7.0 are put back before each case, so an abandoned entry shows as unchanged.
  // Choosing Tool Tip Depth and then cancelling must leave type 2, not 1: the type is stored only
  // together with its value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    p.depth_type[s] = 2;
    p.depth_value[s] = 7.0;
    ui.script(c.steps);
    int answer = 0;
    p2p_ask_depth(&title, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(p.depth_type[s], c.type);
    EXPECT_EQ(p.depth_value[s], c.value);
    EXPECT_EQ(p.depth_type[0], 0) << "other sets untouched";
  }
  // Dialog records accumulate over the cases. The first case opens only the menu, record 0; the
  // second opens the menu again, record 1, and then the value entry, record 2.
  const host::DialogRecord& menu = dialog(0);
  EXPECT_EQ(menu.title, "Cycle Depth");
  EXPECT_EQ(menu.cue, "Parameter Set 2");
  EXPECT_EQ(menu.menu_flags, 0x8000);
  // The default follows the stored type, here 2, which the loop set before the call.
  EXPECT_EQ(items(menu).back(), "Default: Tool Shoulder Depth");
  EXPECT_EQ(dialog(2).title, "Tool Tip Depth");
}

// The diameter has no field of its own in this check: it is stored in depth_value, the field that
// the depth menu fills too.
TEST_F(P2PEntry, CountersinkDiameterUnderTheCallersTitle) {
  const struct {
    const char* steps;
    int answer;
  } cases[] = {{"set \"Csink Diameter\" 9\nok", 3}, {"back", 1}, {"cancel", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    ui.script(c.steps);
    int answer = 0;
    p2p_ask_csink_diameter(&title, &answer);
    EXPECT_EQ(answer, c.answer);
    // This menu shows the caller's text as its title, where the depth menu shows it as the cue
    // under a fixed title.
    EXPECT_EQ(lastDialog().title, "Parameter Set 2");
    EXPECT_EQ(lastDialog().menu_flags, 0x8000);
  }
  // Checked after the loop on purpose: the 9 accepted in the first case must outlive the Back and
  // the Cancel that follow.
  EXPECT_EQ(p.depth_value[s], 9.0);
}

// Mode 1 is the rate per minute and 2 the rate per revolution; the part units decide between the
// MM and the inch labels. The alternate action switches the unit within the dialog only, and the
// new mode reaches the block with OK. Part in inches, mode 2: "alt" offers IPM, and OK with 40
// stores rate 40 and mode 1.
TEST_F(P2PEntry, FeedRateUnitsAndRefusal) {
  const struct {
    bool inch;
    int mode;
    const char* steps;
    int answer;
    double rate;
    int stored_mode;
    int refusals;
  } cases[] = {
      {false, 1, "set MMPM 300\nok", 3, 300, 1, 0},
      {false, 1, "alt\nset MMPR 0.2\nok", 3, 0.2, 2, 0},
      {true, 2, "alt\nset IPM 40\nok", 3, 40, 1, 0},
      // Switching the unit and going Back keeps the stored mode.
      {false, 2, "alt\nback", 1, 100, 2, 0},
      {false, 1, "alt\nalt\ncancel", 2, 100, 1, 0},
      // A negative rate is refused and the rate the set had is put back.
      {false, 1, "set MMPM -5\nok\nok", 3, 100, 1, 1},
      {true, 1, "set IPM -1\nok\nset IPM 12\nok", 3, 12, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    host::set_part_units(c.inch ? PART_UNITS_INCH : PART_UNITS_MM);
    // 100 is the rate a refusal falls back to: after -5 is refused, the second OK accepts the
    // restored 100, so the case ends with answer 3 and one message.
    p.feed_rate[s] = 100;
    p.feed_unit[s] = c.mode;
    // Messages and dialogs are never cleared between cases, so each case counts from the sizes
    // noted before its script runs.
    const std::size_t before = ui.messages().size();
    const std::size_t dialogs = ui.dialogs().size();
    ui.script(c.steps);
    int answer = 0;
    p2p_ask_feedrate(&title, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(p.feed_rate[s], c.rate);
    EXPECT_EQ(p.feed_unit[s], c.stored_mode);
    ASSERT_EQ(ui.messages().size() - before, static_cast<std::size_t>(c.refusals));
    if (c.refusals) { EXPECT_EQ(ui.messages().back().lines, Lines{"Negative Feed Rate Not Allowed"}); }
    const host::DialogRecord& first = dialog(dialogs);
    EXPECT_EQ(first.title, "Cycle Feedrate");
    EXPECT_EQ(first.cue, "Parameter Set 2");
    EXPECT_EQ(first.menu_flags, 0x8002);
  }
  // The last case leaves the part in inches, so millimetres are set again before the labels are
  // read; in mode 1 the field is MMPM and the alternate action must offer MMPR.
  host::set_part_units(PART_UNITS_MM);
  p.feed_unit[s] = 1;
  ui.cancel();
  int answer = 0;
  p2p_ask_feedrate(&title, &answer);
  EXPECT_NE(lastDialog().shown("Change Units to MMPR"), nullptr) << "the alternate action names the other unit";
  EXPECT_NE(lastDialog().shown("MMPM"), nullptr);
}

// The cycle decides whether the list has a plain "On", and with it the numbering of the entries:
// for cycle 3, entry 4 is Revolutions, while for cycle 1, entry 2 is already Seconds. Unit 0 means
// no value, 1 seconds and 2 revolutions. Off clears the unit and the value as well as the flag.
TEST_F(P2PEntry, DwellListsAndValues) {
  const struct {
    int cycle;
    int flag, unit;
    double value;
    const char* steps;
    int answer;
    int new_flag, new_unit;
    double new_value;
    Lines shown;  // the dwell menu's items and default
  } cases[] = {
      {3, 0, 0, 0, "entry On", 3, 1, 0, 0, {"Off", "On", "Seconds", "Revolutions", "Default: Off"}},
      {5, 1, 0, 0, "entry Off", 3, 0, 0, 0, {"Off", "On", "Seconds", "Revolutions", "Default: On"}},
      {3,
       1,
       1,
       2.5,
       "entry 4\nset Revolutions 3\nok",
       3,
       1,
       2,
       3,
       {"Off", "On", "Seconds     - 2.5000", "Revolutions", "Default: Seconds     - 2.5000"}},
      {1,
       1,
       2,
       1.5,
       "entry 2\nset Seconds 4\nok",
       3,
       1,
       1,
       4,
       {"Off", "Seconds", "Revolutions - 1.5000", "Default: Revolutions - 1.5000"}},
      // BCL and ISO pass 2: no "On" without a value.
      {2, 0, 0, 0, "entry 3\nok", 3, 1, 2, 0, {"Off", "Seconds", "Revolutions", "Default: Off"}},
      {1,
       1,
       1,
       2,
       "entry 2\nset Seconds -1\nok\nok",
       3,
       1,
       1,
       2,
       {"Off", "Seconds     - 2.0000", "Revolutions", "Default: Seconds     - 2.0000"}},
      {3,
       1,
       1,
       2,
       "entry 3\nback\nback",
       1,
       1,
       1,
       2,
       {"Off", "On", "Seconds     - 2.0000", "Revolutions", "Default: Seconds     - 2.0000"}},
      {3,
       1,
       1,
       2,
       "entry 3\ncancel",
       2,
       1,
       1,
       2,
       {"Off", "On", "Seconds     - 2.0000", "Revolutions", "Default: Seconds     - 2.0000"}},
      {3,
       1,
       1,
       2,
       "ok",
       3,
       1,
       1,
       2,
       {"Off", "On", "Seconds     - 2.0000", "Revolutions", "Default: Seconds     - 2.0000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    // Flag, unit and value together give the expected default line: flag 1 with unit 0 reads "On",
    // while flag 1 with unit 1 and 2.5 reads "Seconds     - 2.5000".
    p.dwell_flag[s] = c.flag;
    p.dwell_unit[s] = c.unit;
    p.dwell_value[s] = c.value;
    const std::size_t dialogs = ui.dialogs().size();
    ui.script(c.steps);
    int answer = 0;
    p2p_ask_dwell(&title, &c.cycle, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(p.dwell_flag[s], c.new_flag);
    EXPECT_EQ(p.dwell_unit[s], c.new_unit);
    EXPECT_EQ(p.dwell_value[s], c.new_value);
    // The first dialog of the case is compared, because a later one may be the value entry or the
    // menu shown again with other contents.
    EXPECT_EQ(items(dialog(dialogs)), c.shown);
    EXPECT_EQ(dialog(dialogs).title, "Cycle Dwell");
  }
}

TEST_F(P2PEntry, DwellRefusesNegativeAndReopensOtherUnitAtZero) {
  // The stored 2.5 is in seconds and must not be carried over as 2.5 revolutions when the other
  // unit is chosen.
  p.dwell_flag[s] = 1;
  p.dwell_unit[s] = 1;
  p.dwell_value[s] = 2.5;
  const int cycle = 3;
  // Seconds reopened as revolutions start at 0.
  ui.script("entry Revolutions\nset Revolutions -2\nok\nok");
  int answer = 0;
  p2p_ask_dwell(&title, &cycle, &answer);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(messageLines(), Lines{"Value Cannot Be Negative"});
  // A refused dwell gives its message without a signal, unlike a refused increment.
  EXPECT_EQ(host::legacy::signals(), 0);
  const host::DialogRecord& entry = dialog(1);
  EXPECT_EQ(entry.title, "Enter Dwell Value");
  ASSERT_NE(entry.shown("Revolutions"), nullptr);
  EXPECT_EQ(entry.shown("Revolutions")->value, "0");
  // The refused -2 is dropped and the field shows 0 again, so the second OK stores 0 with unit 2.
  EXPECT_EQ(dialog(2).shown("Revolutions")->value, "0") << "asked again from the start";
  EXPECT_EQ(p.dwell_unit[s], 2);
  EXPECT_EQ(p.dwell_value[s], 0.0);
}

// Type 0 is None and 1 is Constant. Entering a constant of 0 stores both type 0 and value 0,
// whereas choosing None from the menu changes the type alone and leaves the old increment of 5 in
// place.
TEST_F(P2PEntry, ConstantIncrement) {
  const struct {
    const char* steps;
    int answer;
    int type;
    double value;
    Lines messages;
  } cases[] = {
      {"entry Constant\nset Increment 2\nok", 3, 1, 2, {}},
      // A constant increment of 0 means None.
      {"entry Constant\nset Increment 0\nok", 3, 0, 0, {}},
      {"entry Constant\nset Increment -1\nok\nok", 3, 1, 5, {"Incr Cannot Be Negative"}},
      {"entry Constant\nback\nentry None", 3, 0, 5, {}},
      {"entry Constant\ncancel", 2, 1, 5, {}},
      {"back", 1, 1, 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    p.increment_type[s] = 1;
    p.constant_increment[s] = 5;
    const std::size_t before = ui.messages().size();
    const int signals = host::legacy::signals();
    const std::size_t dialogs = ui.dialogs().size();
    ui.script(c.steps);
    int answer = 0;
    p2p_ask_increment(&title, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(p.increment_type[s], c.type);
    EXPECT_EQ(p.constant_increment[s], c.value);
    EXPECT_EQ(ui.messages().size() - before, c.messages.size());
    // The expected message list doubles as the expected signal count: one signal for each refusal
    // and none for the other ways out.
    EXPECT_EQ(host::legacy::signals() - signals, static_cast<int>(c.messages.size())) << "refusals are signalled";
    if (!c.messages.empty()) { EXPECT_EQ(ui.messages().back().lines, c.messages); }
    EXPECT_EQ(dialog(dialogs).title, "Increment");
    EXPECT_EQ(dialog(dialogs).cue, "Parameter Set 2");
    EXPECT_EQ(items(dialog(dialogs)).back(), "Default: Constant");
  }
}

// The variable increments: checked in order, each refusal signalled and the
// table started again from the stored values.
TEST_F(P2PEntry, VariableIncrements) {
  // Type 2 is Variable, stored together with the table on OK. After a refusal and Cancel the set
  // keeps type 1 and the values 3, 4 and 5, even where a valid first increment had been typed
  // before the faulty repeat.
  const struct {
    const char* steps;
    int answer;
    int type;
    double first, second;
    int repeat;
    const char* refusal;
  } cases[] = {
      {"set Increment 1\nset Repeat 2\nset Increment#2 0.5\nok", 3, 2, 1, 0.5, 2, nullptr},
      {"set Increment 0\nset Repeat 2\nok\ncancel", 2, 1, 3, 4, 5, "1St Incr Must Be Positive"},
      {"set Increment 1\nset Repeat 0\nok\ncancel", 2, 1, 3, 4, 5, "1St Repeat Must Be Positive"},
      {"set Increment#2 -1\nok\ncancel", 2, 1, 3, 4, 5, "Incr Cannot Be Negative"},
      {"set Repeat#2 -1\nok\ncancel", 2, 1, 3, 4, 5, "Repeat Cannot Be Negative"},
      {"set Increment 9\nback\nback", 1, 1, 3, 4, 5, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    p.increment_type[s] = 1;
    // The stored first increment and first repeat are positive, so the cases that spoil only the
    // second increment or repeat pass the first-row checks and reach the message they expect.
    p.step_values[s][0] = 3;
    p.step_values[s][1] = 4;
    p.repeat_counts[s][0] = 5;
    const std::size_t before = ui.messages().size();
    const std::size_t dialogs = ui.dialogs().size();
    const int signals = host::legacy::signals();
    ui.script(std::string("entry Variable\n") + c.steps);
    int answer = 0;
    p2p_ask_increment(&title, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(p.increment_type[s], c.type);
    EXPECT_EQ(p.step_values[s][0], c.first);
    EXPECT_EQ(p.step_values[s][1], c.second);
    EXPECT_EQ(p.repeat_counts[s][0], c.repeat);
    // The record at the noted size is the Increment menu; the table is the one opened after it.
    const host::DialogRecord& table = dialog(dialogs + 1);
    EXPECT_EQ(table.title, "Variable Increments");
    // The second argument picks the nth field with that label, counted from 1, so finding a
    // seventh and no eighth proves the number of rows.
    EXPECT_EQ(table.shown("Increment", 7) != nullptr && table.shown("Increment", 8) == nullptr, true)
        << "seven increments";
    EXPECT_EQ(table.shown("Repeat", 6) != nullptr && table.shown("Repeat", 7) == nullptr, true) << "six repeats";
    if (!c.refusal) {
      EXPECT_EQ(ui.messages().size(), before);
      continue;
    }
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(ui.messages().back().lines, Lines{c.refusal});
    EXPECT_EQ(host::legacy::signals() - signals, 1);
    EXPECT_EQ(lastDialog().shown("Increment")->value, "3") << "started again from the stored values";
  }
}

TEST_F(P2PEntry, EntranceDiameter) {
  const struct {
    const char* steps;
    int answer;
  } cases[] = {{"set \"Entr Diam\" 8\nok", 3}, {"back", 1}, {"cancel", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    ui.script(c.steps);
    int answer = 0;
    p2p_ask_entrance_diameter(&title, &answer);
    EXPECT_EQ(answer, c.answer);
  }
  // Only the first case stores anything, so finding 8 here shows that Back and Cancel left the
  // diameter alone.
  EXPECT_EQ(p.entrance_diameter[s], 8.0);
}

// The output format picks the fields: seven steps for 0, a step and a clearance for 1, a single
// step for 2. The menu shares step_values and increment_type with the increment menu, but here the
// type only tells whether the set is defined: 1 after a nonzero first value, 0 after a zero one.
// In a script, "@0" and "@6" address fields by position from 0.
TEST_F(P2PEntry, StepValuesByFormat) {
  const struct {
    int format;
    const char* steps;
    int answer;
    int defined;
    double first, second;
    Lines fields;
  } cases[] = {
      {0,
       "set @0 2\nset @6 1\nok",
       3,
       1,
       2,
       0,
       {"Step #1", "Step #2", "Step #3", "Step #4", "Step #5", "Step #6", "Step #7"}},
      // A first value of 0 is stored, but the set counts as undefined.
      {1, "set Step 0\nset \"Step Clear\" 3\nok", 3, 0, 0, 3, {"Step", "Step Clear"}},
      {2, "set Step 4\nok", 3, 1, 4, 0, {"Step"}},
      {2, "set Step 4\nback", 1, 0, 9, 9, {"Step"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    clsave().cl_type = c.format;
    // The set is marked undefined while 9s lie in its values. The dialog must ignore them and show
    // 0, and OK must overwrite them: with only the first and seventh steps entered, the second is
    // stored as 0. Back leaves both 9s.
    p.increment_type[s] = 0;
    p.step_values[s][0] = 9;
    p.step_values[s][1] = 9;
    ui.script(c.steps);
    int answer = 0;
    p2p_ask_step_values(&title, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(p.increment_type[s], c.defined);
    EXPECT_EQ(p.step_values[s][0], c.first);
    EXPECT_EQ(p.step_values[s][1], c.second);
    Lines fields;
    for (const auto& e : lastDialog().at_show)
      if (!e.label.empty()) fields.push_back(e.label);
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(lastDialog().shown(c.fields[0])->value, "0") << "an undefined set starts from zeros";
  }
  // A defined set starts from its values.
  p.increment_type[s] = 1;
  // The format is still 2 from the last case, so the single field is labelled "Step"; with the
  // type now 1 it must open at the stored 1.5.
  p.step_values[s][0] = 1.5;
  ui.cancel();
  int answer = 0;
  p2p_ask_step_values(&title, &answer);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(lastDialog().shown("Step")->value, "1.5");
}

// None has an answer of its own, 5, so a caller can tell it from an accepted value, and it clears
// the flag without touching the value. The cycle number, 11 or 12, selects the title. The flag and
// value are single fields, not one per set.
TEST_F(P2PEntry, Orientation) {
  const struct {
    int cycle;
    const char* steps;
    int answer;
    int flag;
    double value;
    const char* title;
  } cases[] = {
      {11, "entry None", 5, 0, 1, "Cycle/Bore,Nodrag"},
      {12, "entry Specify\nset Orientation 90\nok", 3, 1, 90, "Cycle/Bore,Back"},
      {12, "entry Specify\nback\nback", 1, 1, 1, "Cycle/Bore,Back"},
      {11, "entry Specify\ncancel", 2, 1, 1, "Cycle/Bore,Nodrag"},
      {11, "ok", 3, 1, 1, "Cycle/Bore,Nodrag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    p.orientation_flag = 1;
    p.orientation_value = 1;
    const std::size_t dialogs = ui.dialogs().size();
    ui.script(c.steps);
    int answer = 0;
    p2p_ask_orientation(&c.cycle, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(p.orientation_flag, c.flag);
    EXPECT_EQ(p.orientation_value, c.value);
    EXPECT_EQ(dialog(dialogs).title, c.title);
    EXPECT_EQ(dialog(dialogs).cue, "Orientation Value");
  }
}

// The CAM number and the Rtrcto distance refuse a negative value with a signal.
TEST_F(P2PEntry, CamNumberAndRtrctoRefuseNegatives) {
  // Both menus run through the same cases. The wrappers hide their different calls and read either
  // stored value as a double, so one comparison serves both.
  const struct {
    const char* field;
    std::function<void(int*)> ask;
    std::function<double()> stored;
    const char* refusal;
  } menus[] = {
      {"CAM", [this](int* a) { p2p_ask_cam_number(&title, a); }, [this] { return double(p.cam_number[s]); },
       "Invalid CAM Value"},
      {"Rtrcto", [this](int* a) { p2p_ask_rtrcto_distance(&title, a); }, [this] { return p.rtrcto_value[s]; },
       "Invalid Rtrcto Value"},
  };
  const struct {
    const char* steps;
    int answer;
    double stored;
    int refusals;
  } cases[] = {{"set %s 3\nok", 3, 3, 0},
               {"set %s 0\nok", 3, 0, 0},
               {"set %s -2\nok\nset %s 4\nok", 3, 4, 1},
               {"back", 1, 7, 0},
               {"set %s 5\ncancel", 2, 7, 0}};
  for (const auto& m : menus) {
    for (const auto& c : cases) {
      std::string steps = c.steps;
      // Puts the field name in place of every "%s", since one case sets the field twice: -2 is
      // refused, then 4 is accepted. The loop ends because neither field name contains "%s".
      for (std::size_t at; (at = steps.find("%s")) != std::string::npos;) steps.replace(at, 2, m.field);
      SCOPED_TRACE(steps);
      // Both fields start from 7, which Back and Cancel must leave, even after a 5 has been typed.
      // Zero is accepted; only a negative value is refused.
      p.cam_number[s] = 7;
      p.rtrcto_value[s] = 7;
      const std::size_t before = ui.messages().size();
      const int signals = host::legacy::signals();
      ui.script(steps);
      int answer = 0;
      m.ask(&answer);
      EXPECT_EQ(answer, c.answer);
      EXPECT_EQ(m.stored(), c.stored);
      ASSERT_EQ(ui.messages().size() - before, static_cast<std::size_t>(c.refusals));
      EXPECT_EQ(host::legacy::signals() - signals, c.refusals);
      if (c.refusals) { EXPECT_EQ(ui.messages().back().lines, Lines{m.refusal}); }
      EXPECT_EQ(lastDialog().title, "Parameter Set 2");
    }
  }
}

// With the current set out of range the menu returns at once with 1, the same answer as Back, so a
// caller sees an ordinary step back. No steps are scripted because no dialog may open.
TEST_F(P2PEntry, CurrentSetOutsideTheBlockChangesNothing) {
  pt2ptt().current_set = 6;
  int answer = 0;
  p2p_ask_feedrate(&title, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(ui.dialogs().empty());
}

}  // namespace
