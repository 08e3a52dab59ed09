// The cycle parameter menu of a point-to-point operation: the entry gate,
// the first entries, the number of sets, the set menus per CL format and
// cycle, the resets of a change of cycle and the ways through the stages;
// then the display and verification of parameter sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/messages.hpp"
#include "host/units.hpp"
#include "legacy/ui_p2p_cycle.hpp"
#include "p2p_fixture.hpp"
#include "sample_setup.hpp"

namespace {

using p2p_test::Lines;

constexpr const char* kCopy = "Copy Previous Parameter Set";

class P2PCycle : public p2p_test::P2PTest {
 protected:
  P2PCycle() {
    host::set_part_units(PART_UNITS_MM);
    p.step_clearance = 1;
    legacy_copy_text(p.cycle_text, "DRILL");
    p.set_count = 1;
    for (int s = 0; s < PT2PT_SETS; ++s) p.feed_unit[s] = 1;
  }

  // Runs pti010; answers the status (-1 when not written).
  int run(int previous, int cycle, const std::string& steps, int* cycle_out = nullptr) {
    ui.script(steps);
    int type = cycle, status = -1;
    pti010(&previous, &type, &status);
    if (cycle_out) *cycle_out = type;
    return status;
  }

  // The items of a set menu as shown, without its alternate action and default.
  static Lines menuItems(const host::DialogRecord& d) {
    Lines out;
    for (const std::string& label : items(d))
      if (label != kCopy && label.rfind("Default:", 0) != 0) out.push_back(label);
    return out;
  }
  const host::DialogRecord* lastTitled(const std::string& title) const {
    for (auto it = ui.dialogs().rbegin(); it != ui.dialogs().rend(); ++it)
      if (it->title == title) return &*it;
    return nullptr;
  }

  pt2ptp_s& p = pt2ptp();
};

// The first entry of each cycle, passed with OK; then the sets menu and the set.
std::string through_first(int cycle) {
  if (cycle == 3) return "ok\n";
  if (cycle == 11 || cycle == 12) return "entry None\n";
  if (cycle == 1 || cycle == 2) return "ok\n";
  return "";
}

TEST_F(P2PCycle, EntryGate) {
  const struct {
    int format;
    int cycle;
    bool edits;
  } cases[] = {{1, 7, false},  {1, 12, false}, {1, 13, false}, {2, 12, false}, {2, 13, false},
               {0, 14, false}, {0, -1, false}, {2, 7, true},   {0, 13, true},  {1, 6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << "/" << c.cycle);
    clsave().cl_type = c.format;
    const std::size_t dialogs = ui.dialogs().size();
    int cycle_out = 0;
    const int status = run(0, c.cycle, c.edits ? through_first(c.cycle) + "ok\nok" : "", &cycle_out);
    EXPECT_EQ(status, c.edits ? 0 : -1);
    EXPECT_EQ(cycle_out, c.cycle);
    EXPECT_EQ(ui.dialogs().size() > dialogs, c.edits);
  }
  // Cycle type 0 completes at once.
  EXPECT_EQ(run(3, 0, ""), 0);
}

TEST_F(P2PCycle, StepClearanceRefusesZero) {
  p.step_clearance = 2;
  EXPECT_EQ(run(1, 1, "set Distance 0\nok\nset Distance 0.5\nok\nok\nok"), 0);
  EXPECT_EQ(messageLines(), Lines{"Distance Cannot Be Zero"});
  EXPECT_EQ(p.step_clearance, 0.5);
  EXPECT_EQ(dialog(0).title, "Step Clearance");
  EXPECT_EQ(dialog(0).menu_flags, 0);
  // Back from the first entry: nothing written.
  EXPECT_EQ(run(1, 2, "back"), -1);
}

TEST_F(P2PCycle, CycleTextChecks) {
  const struct {
    const char* steps;
    Lines messages;
    const char* stored;
  } cases[] = {
      {"text tap2\nok\nok", {}, "TAP2"},
      {"text a*b\ntext ab\nok\nok", {"Asterisks Not Allowed|Reenter Cycle Text"}, "AB"},
      {"text \" ab\"\ntext ab\nok\nok", {"Blanks Not Allowed|Reenter Cycle Text"}, "AB"},
      {"set Text \"\"\nok\ntext x\nok\nok", {"Blanks Not Allowed|Reenter Cycle Text"}, "X"},
      {"text \"a b\"\nok\nok", {"Blanks Not Allowed|Blank Changed to Underscore"}, "A_B"},
      // Longer than its 19 characters: refused by the entry, never stored.
      {"text ABCDEFGHIJKLMNOPQRST\ntext abcdefghijklmnopqrs\nok\nok",
       {"Text Too Long - At Most 19 Characters"},
       "ABCDEFGHIJKLMNOPQRS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    legacy_copy_text(p.cycle_text, "OLD");
    const std::size_t before = ui.messages().size();
    const std::size_t dialogs = ui.dialogs().size();
    EXPECT_EQ(run(0, 3, c.steps), 0);
    const Lines all = messageLines();
    const Lines shown(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(std::string(p.cycle_text).substr(0, std::string(c.stored).size()), c.stored);
    EXPECT_EQ(std::string(p.cycle_text).find_last_not_of(' ') + 1, std::string(c.stored).size());
    EXPECT_EQ(dialog(dialogs).title, "Enter Cycle Text");
    EXPECT_EQ(dialog(dialogs).help_context, "gt109");
  }
}

// A stored text that fills its 19 characters is offered whole, and never more.
TEST_F(P2PCycle, DefaultCycleTextReadsAtMostItsField) {
  std::fill(std::begin(p.cycle_text), std::end(p.cycle_text), 'Q');  // no blank, no terminator
  EXPECT_EQ(run(0, 3, "ok\nok\nok"), 0);
  const host::EntrySnapshot* text = dialog(0).shown("Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->value, std::string(19, 'Q'));
  // The stored text up to its first blank.
  legacy_copy_text(p.cycle_text, "DRILL  DEEP");
  EXPECT_EQ(run(0, 3, "cancel"), 1);
  EXPECT_EQ(lastDialog().shown("Text")->value, "DRILL");
}

TEST_F(P2PCycle, OrientationFirstEntry) {
  const struct {
    int cycle;
    const char* title;
  } cases[] = {{11, "Cycle/Bore,Nodrag"}, {12, "Cycle/Bore,Back"}};
  for (const auto& c : cases) {
    const std::size_t dialogs = ui.dialogs().size();
    EXPECT_EQ(run(0, c.cycle, "entry Specify\nset Orientation 45\nok\nok\nok"), 0);
    EXPECT_EQ(dialog(dialogs).title, c.title);
    EXPECT_EQ(p.orientation_flag, 1);
    EXPECT_EQ(p.orientation_value, 45.0);
  }
  // Back from the orientation goes back to the caller.
  EXPECT_EQ(run(0, 11, "back"), -1);
}

// The number of items of a set's menu per CL format and cycle type.
TEST_F(P2PCycle, ItemCountsPerFormatAndCycle) {
  const int expected[3][13] = {
      {4, 4, 6, 6, 6, 7, 7, 6, 6, 6, 6, 6, 5},
      {4, 4, 3, 3, 3, 4, 0, 3, 3, 3, 3, 0, 0},
      {4, 4, 4, 4, 4, 5, 5, 4, 4, 4, 4, 0, 0},
  };
  for (int format = 0; format < 3; ++format) {
    for (int cycle = 1; cycle <= 13; ++cycle) {
      if (expected[format][cycle - 1] == 0) continue;  // the gate keeps them out
      SCOPED_TRACE(testing::Message() << format << "/" << cycle);
      clsave().cl_type = format;
      EXPECT_EQ(run(cycle, cycle, through_first(cycle) + "ok\ncancel"), 1);
      const host::DialogRecord& set_menu = lastDialog();
      EXPECT_EQ(set_menu.title, "Cycle Parameters");
      EXPECT_EQ(static_cast<int>(menuItems(set_menu).size()), expected[format][cycle - 1]);
    }
  }
  // A stored CL format outside the three layouts shows the CL layout.
  clsave().cl_type = 7;
  EXPECT_EQ(run(6, 6, "ok\ncancel"), 1);
  EXPECT_EQ(menuItems(lastDialog()).size(), 7u);
  EXPECT_EQ(menuItems(lastDialog())[3], "Option          - Off");
}

TEST_F(P2PCycle, GoldenSetMenus) {
  p.depth_type[0] = 1;
  p.depth_value[0] = 12.5;
  p.feed_rate[0] = 250;
  p.dwell_flag[0] = 1;
  p.dwell_unit[0] = 1;
  p.dwell_value[0] = 1.5;
  p.increment_type[0] = 1;
  p.option_flag[0] = 1;
  p.entrance_diameter[0] = 3;
  p.cam_number[0] = 4;
  p.rtrcto_value[0] = 2;
  const struct {
    int format;
    int cycle;
    bool inch;
    Lines items;
  } cases[] = {
      {0,
       1,
       false,
       {"Depth (Tip)     - 12.5000", "Feedrate (MMPM) - 250.0000", "Dwell (Sec)     - 1.5000",
        "Increment       - Constant"}},
      {0,
       6,
       true,
       {"Depth (Tip)     - 12.5000", "Feedrate (IPM)  - 250.0000", "Dwell (Sec)     - 1.5000", "Option          - On",
        "CAM             - 4", "Rtrcto          - 2.0000", "Step Values     - Defined"}},
      {0,
       5,
       false,
       {"Csink Diameter  - 12.5000", "Feedrate (MMPM) - 250.0000", "Dwell (Sec)     - 1.5000", "Option          - On",
        "Entrance Diam.  - 3.0000", "Rtrcto          - 2.0000"}},
      {0,
       13,
       false,
       {"Depth (Tip)     - 12.5000", "Feedrate (MMPM) - 250.0000", "Dwell (Sec)     - 1.5000", "Option          - On",
        "CAM             - 4"}},
      {1,
       6,
       false,
       {"Depth (Tip)     - 12.5000", "Feedrate (MMPM) - 250.0000", "Dwell (Sec)     - 1.5000",
        "Step Values     - Defined"}},
      {1, 3, false, {"Depth (Tip)     - 12.5000", "Feedrate (MMPM) - 250.0000", "Dwell (Sec)     - 1.5000"}},
      {2,
       3,
       false,
       {"Depth (Tip)     - 12.5000", "Feedrate (MMPM) - 250.0000", "Dwell (Sec)     - 1.5000",
        "Rtrcto          - 2.0000"}},
      {2,
       7,
       false,
       {"Depth (Tip)     - 12.5000", "Feedrate (MMPM) - 250.0000", "Dwell (Sec)     - 1.5000",
        "Rtrcto          - 2.0000", "Step Values     - Defined"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << "/" << c.cycle);
    clsave().cl_type = c.format;
    host::set_part_units(c.inch ? PART_UNITS_INCH : PART_UNITS_MM);
    EXPECT_EQ(run(c.cycle, c.cycle, through_first(c.cycle) + "ok\ncancel"), 1);
    EXPECT_EQ(menuItems(lastDialog()), c.items);
    EXPECT_EQ(lastDialog().cue, "Parameter Set 1");
  }
}

TEST_F(P2PCycle, WordsOfTheItems) {
  const struct {
    int depth_type, dwell_flag, dwell_unit, increment_type, cam, rtrcto_auto;
    double rtrcto;
    Lines items;
  } cases[] = {
      {0, 0, 1, 0, 0, 1, 0, {"Depth           - Model Depth", "Dwell           - Off", "Increment       - None"}},
      // Cycles 1 and 2 have no dwell without a value: it is switched off.
      {3, 1, 0, 2, 0, 0, 0, {"Depth           - To Bottom", "Dwell           - Off", "Increment       - Variable"}},
      // Stored words outside their tables show a defined word.
      {9, 1, 7, 5, 0, 0, 0, {"Depth           - Unknown", "Dwell (Unknown) - 0.0000", "Increment       - Unknown"}},
      {-1, 1, 2, -3, 0, 0, 0, {"Depth           - Unknown", "Dwell (Rev)     - 0.0000", "Increment       - Unknown"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items[0]);
    p.depth_type[0] = c.depth_type;
    p.dwell_flag[0] = c.dwell_flag;
    p.dwell_unit[0] = c.dwell_unit;
    p.increment_type[0] = c.increment_type;
    EXPECT_EQ(run(1, 1, "ok\nok\ncancel"), 1);
    const Lines shown = menuItems(lastDialog());
    EXPECT_EQ((Lines{shown[0], shown[2], shown[3]}), c.items);
  }
  // CL cycle 4: Option Off, CAM None, Rtrcto Auto or None.
  p.cam_number[0] = 0;
  p.option_flag[0] = 0;
  p.dwell_flag[0] = 1;
  p.dwell_unit[0] = 0;
  for (int automatic : {1, 0}) {
    p.rtrcto_auto[0] = automatic;
    p.rtrcto_value[0] = 0;
    EXPECT_EQ(run(4, 4, "ok\ncancel"), 1);
    const Lines shown = menuItems(lastDialog());
    EXPECT_EQ((Lines{shown[2], shown[3], shown[4], shown[5]}),
              (Lines{"Dwell           - On", "Option          - Off", "CAM             - None",
                     automatic ? "Rtrcto          - Auto" : "Rtrcto          - None"}));
  }
}

TEST_F(P2PCycle, NumberOfSetsAndPointsInUse) {
  // Without points: no alternate action; a number outside 1-5 becomes 1 silently.
  p.set_count = 9;
  EXPECT_EQ(run(4, 4, "set \"Number of Sets\" 6\nok\ncancel"), 1);
  const host::DialogRecord& first = dialog(0);
  EXPECT_EQ(first.title, "Specify Number of");
  EXPECT_EQ(first.cue, "Cycle Parameter Sets (1-5)");
  EXPECT_EQ(first.menu_flags, 0x8000);
  EXPECT_EQ(first.shown("Number of Sets")->value, "1");
  EXPECT_EQ(dialog(1).shown("Number of Sets")->value, "1") << "shown again as 1";
  EXPECT_TRUE(ui.messages().empty());

  // Points use set 3: the number is raised to it, and a smaller one is only warned about.
  const int data[PTP_HOLE_INTS] = {3, 0, 0, 0};
  const double reals[PTP_HOLE_REALS] = {};
  const tag_t none = NULL_TAG;
  ptpappendnode(&none, data, reals);
  p.set_count = 1;
  const std::size_t dialogs = ui.dialogs().size();
  EXPECT_EQ(run(4, 4, "set \"Number of Sets\" 2\nok\nok\nok"), 0);
  const host::DialogRecord& with_points = dialog(dialogs);
  EXPECT_EQ(with_points.menu_flags, 0x8002);
  EXPECT_EQ(with_points.shown("Number of Sets")->value, "3");
  EXPECT_NE(with_points.shown("Display Cycle Parameter Sets"), nullptr);
  EXPECT_EQ(messageLines(), Lines{"Existing Points Use|3 Parameter Sets"});
  EXPECT_EQ(p.set_count, 2);
  EXPECT_EQ(ui.dialogs().size() - dialogs, 3u) << "the number of sets, then sets 1 and 2";
  // The alternate action displays the sets, then the number is asked again.
  EXPECT_EQ(run(4, 4, "alt\nentry All\ncancel"), 1);
  EXPECT_NE(lastTitled("Display Parameter Set"), nullptr);
  EXPECT_EQ(lastDialog().title, "Specify Number of");
}

TEST_F(P2PCycle, AnswersOfBclAndIsoMeanTheClItems) {
  // ISO, cycle 3: the fourth line is Rtrcto.
  clsave().cl_type = 2;
  p.rtrcto_auto[0] = 0;
  EXPECT_EQ(run(3, 3, "ok\nok\nentry 4\nentry Auto\ncancel"), 1);
  EXPECT_EQ(lastTitled("Choose Rtrcto Type")->menu_flags, 0x8002);
  EXPECT_EQ(p.rtrcto_auto[0], 1);
  EXPECT_EQ(menuItems(lastDialog())[3], "Rtrcto          - Auto");
  // BCL, cycle 6: the fourth line is the step values.
  clsave().cl_type = 1;
  EXPECT_EQ(run(6, 6, "ok\nentry 4\nset Step 2\nok\ncancel"), 1);
  EXPECT_EQ(p.step_values[0][0], 2.0);
  EXPECT_EQ(menuItems(lastDialog())[3], "Step Values     - Defined");
  // Cycles 1 and 2 are not remapped: the fourth line is the increment.
  clsave().cl_type = 2;
  EXPECT_EQ(run(1, 1, "ok\nok\nentry 4\nentry None\ncancel"), 1);
  EXPECT_EQ(lastTitled("Increment")->cue, "Parameter Set 1");
}

// BCL and ISO sources never offer a dwell "On" without a value.
TEST_F(P2PCycle, DwellListByFormat) {
  const struct {
    int format;
    Lines items;
  } cases[] = {{0, {"Off", "On", "Seconds", "Revolutions", "Default: Off"}},
               {1, {"Off", "Seconds", "Revolutions", "Default: Off"}},
               {2, {"Off", "Seconds", "Revolutions", "Default: Off"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    clsave().cl_type = c.format;
    EXPECT_EQ(run(4, 4, "ok\nentry 3\nback\ncancel"), 1);
    EXPECT_EQ(items(*lastTitled("Cycle Dwell")), c.items);
  }
}

TEST_F(P2PCycle, RtrctoMenu) {
  const struct {
    const char* steps;
    int automatic;
    double value;
  } cases[] = {
      {"alt", 0, 0},
      {"entry Auto", 1, 0},
      {"entry Distance\nset Rtrcto 3\nok", 0, 3},
      {"entry Distance\nback\nback", 1, 5},
      {"ok", 1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    p.rtrcto_auto[0] = 1;
    p.rtrcto_value[0] = 5;
    EXPECT_EQ(run(4, 4, std::string("ok\nentry 6\n") + c.steps + "\ncancel"), 1);
    EXPECT_EQ(p.rtrcto_auto[0], c.automatic);
    EXPECT_EQ(p.rtrcto_value[0], c.value);
    EXPECT_EQ(lastTitled("Choose Rtrcto Type")->cue, "");
    EXPECT_NE(lastTitled("Choose Rtrcto Type")->shown("Set to None"), nullptr);
    EXPECT_EQ(lastDialog().title, "Cycle Parameters") << "back to the set";
  }
  EXPECT_EQ(run(4, 4, "ok\nentry 6\nentry Distance\ncancel"), 1);
  EXPECT_EQ(lastTitled("Enter Distance")->title, "Enter Distance");
}

// A change to or from the countersink cycle clears the depth of each set not
// changed in the call; a change into cycles 1 and 2 or 6 and 7 clears the
// increment type the same way.
TEST_F(P2PCycle, ResetsOnAChangeOfCycle) {
  const struct {
    int previous, cycle;
    const char* steps;  // after the number of sets; two sets
    double depth1, depth2;
    int increment1, increment2;
  } cases[] = {
      {5, 3, "entry 1\nentry \"Tool Tip Depth\"\nset Depth 4\nok\nok\nok", 4, 0, 1, 1},
      {3, 5, "ok\nok", 0, 0, 1, 1},
      {3, 4, "ok\nok", 7, 7, 1, 1},
      {3, 1, "entry 4\nentry Constant\nset Increment 2\nok\nok\nok", 7, 7, 1, 0},
      {1, 2, "ok\nok", 7, 7, 1, 1},
      {3, 6, "ok\nok", 7, 7, 0, 0},
      {7, 6, "ok\nok", 7, 7, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.cycle);
    for (int s = 0; s < 2; ++s) {
      p.depth_type[s] = 1;
      p.depth_value[s] = 7;
      p.increment_type[s] = 1;
    }
    p.set_count = 2;
    const std::string steps = std::string(through_first(c.cycle)) + "ok\n" + c.steps;
    EXPECT_EQ(run(c.previous, c.cycle, steps), 0);
    EXPECT_EQ(p.depth_value[0], c.depth1);
    EXPECT_EQ(p.depth_value[1], c.depth2);
    EXPECT_EQ(p.increment_type[0], c.increment1);
    EXPECT_EQ(p.increment_type[1], c.increment2);
  }
}

TEST_F(P2PCycle, FeedDefaultsFromTheGeneralBlock) {
  const struct {
    int default_mode;
    double default_rate;
    int mode;
    double rate;
    const char* item;
  } cases[] = {{2, 0.3, 2, 0.3, "Feedrate (MMPR) - 0.3000"}, {0, 80, 1, 80, "Feedrate (MMPM) - 80.0000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    globap().default_feed_unit = c.default_mode;
    globap().default_feed_rate = c.default_rate;
    p.feed_unit[0] = 0;
    p.feed_rate[0] = 999;
    EXPECT_EQ(run(4, 4, "ok\ncancel"), 1);
    EXPECT_EQ(p.feed_unit[0], c.mode);
    EXPECT_EQ(p.feed_rate[0], c.rate);
    EXPECT_EQ(menuItems(lastDialog())[1], c.item);
  }
  // A set with a mode keeps its own.
  p.feed_rate[0] = 5;
  EXPECT_EQ(run(4, 4, "ok\ncancel"), 1);
  EXPECT_EQ(p.feed_rate[0], 5.0);
}

TEST_F(P2PCycle, CopyPreviousOnlyFromTheSecondSet) {
  p.set_count = 2;
  p.cam_number[0] = 6;
  EXPECT_EQ(run(4, 4, "ok\nok\nalt\nok"), 0);
  EXPECT_EQ(dialog(1).menu_flags, 0x8000) << "set 1 offers no copy";
  EXPECT_EQ(dialog(1).shown(kCopy), nullptr);
  EXPECT_EQ(dialog(2).menu_flags, 0x8002);
  EXPECT_EQ(dialog(2).cue, "Parameter Set 2");
  EXPECT_EQ(p.cam_number[1], 6);
  EXPECT_EQ(menuItems(dialog(3))[4], "CAM             - 6") << "rebuilt after the copy";
}

TEST_F(P2PCycle, BackAndOkThroughSetsAndStages) {
  p.set_count = 2;
  // Set 2 back to set 1, back to the number of sets, back to the step
  // clearance, back to the caller: nothing written.
  EXPECT_EQ(run(1, 1, "ok\nok\nok\nback\nback\nback\nback"), -1);
  Lines titles;
  for (const auto& d : ui.dialogs()) titles.push_back(d.title + "/" + d.cue);
  EXPECT_EQ(titles, (Lines{"Step Clearance/", "Specify Number of/Cycle Parameter Sets (1-5)",
                           "Cycle Parameters/Parameter Set 1", "Cycle Parameters/Parameter Set 2",
                           "Cycle Parameters/Parameter Set 1", "Specify Number of/Cycle Parameter Sets (1-5)",
                           "Step Clearance/"}));
  // Cycles without a first entry go back to the caller from the number of sets.
  EXPECT_EQ(run(4, 4, "back"), -1);
  // OK through both sets completes; the current set is left at the last one shown.
  EXPECT_EQ(run(4, 4, "ok\nok\nok"), 0);
  EXPECT_EQ(pt2ptt().current_set, 3);
}

TEST_F(P2PCycle, CancelSetsStatusAndCancelFlag) {
  const char* steps[] = {"cancel", "ok\ncancel", "ok\nok\ncancel", "ok\nok\nentry 2\ncancel"};
  for (const char* s : steps) {
    SCOPED_TRACE(s);
    globat().cancel = 0;
    EXPECT_EQ(run(1, 1, s), 1);
    EXPECT_EQ(globat().cancel, 1);
  }
}

TEST_F(P2PCycle, OptionSwitchesInTheClLayout) {
  p.option_flag[0] = 0;
  EXPECT_EQ(run(4, 4, "ok\nentry 4\nentry 4\nentry 4\nok"), 0);
  EXPECT_EQ(p.option_flag[0], 1);
  EXPECT_EQ(menuItems(dialog(2))[3], "Option          - On");
}

// Display and verification of parameter sets.
class P2PSets : public P2PCycle {
 protected:
  void addPoint(int set, double x) {
    const int data[PTP_HOLE_INTS] = {set, 0, 0, 0};
    const double reals[PTP_HOLE_REALS] = {x, 0, 0, 0, 0, 1, 0, 0};
    const tag_t none = NULL_TAG;
    ptpappendnode(&none, data, reals);
  }
};

TEST_F(P2PSets, ChooserOffersVerifyOnlyForOperations) {
  p2p_parameter_set_menu();
  EXPECT_TRUE(ui.dialogs().empty()) << "no edited object: nothing shown";
  host::testing::SampleSession session;
  const struct {
    PARAM* object;
    Lines items;
  } cases[] = {{session.objects().drilling, {"Display", "Verify ", "Default: none"}},
               {session.objects().program, {"Display", "Default: none"}}};
  for (const auto& c : cases) {
    edblkp().object = c.object->GetTag();
    ui.script("back");
    p2p_parameter_set_menu();
    EXPECT_EQ(lastDialog().title, "Parameter Set");
    EXPECT_EQ(items(lastDialog()), c.items);
  }
  // Display with no points, then the chooser again until Back.
  edblkp().object = session.objects().drilling->GetTag();
  ui.script("entry Display\nentry 2\nback\nback");
  p2p_parameter_set_menu();
  EXPECT_EQ(messageLines(), Lines{"No Points in File"});
  EXPECT_EQ(host::legacy::signals(), 1);
  EXPECT_EQ(lastDialog().title, "Parameter Set");
}

TEST_F(P2PSets, DisplayThePointsOfChosenSets) {
  addPoint(1, 10);
  addPoint(3, 30);
  const int display = 1;
  ui.script("entry \"Parameter Set 2\"\nentry \"Parameter Set 3\"\nentry All");
  p2p_display_verify_sets(&display);
  EXPECT_EQ(messageLines(), Lines{"No Points Found"});
  EXPECT_EQ(host::legacy::signals(), 1);
  EXPECT_EQ(ui.dialogs().size(), 3u) << "All ends the display";
  EXPECT_EQ(lastDialog().title, "Display Parameter Set");
  std::vector<double> xs;
  for (const auto& shape : host::geom::temp_displays())
    for (const auto& point : shape.points) xs.push_back(point.x);
  EXPECT_EQ(xs, (std::vector<double>{30, 10, 30})) << "set 3 alone, then every set";
}

TEST_F(P2PSets, VerifyShowsTheStoredCycleInTheClLayout) {
  clsave().cl_type = 2;  // an ISO source is still verified in the CL layout
  p.cycle_type = 4;
  p.feed_unit[1] = 0;
  p.feed_rate[1] = 0;
  p.cam_number[1] = 0;
  p.dwell_flag[1] = 0;
  const int set = 2;
  int answer = 0;
  ui.script("entry 1\nentry 5\nok");
  p2p_verify_parameter_set(&set, &answer);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(ui.dialogs().size(), 3u) << "choosing an item changes nothing";
  const host::DialogRecord& d = lastDialog();
  EXPECT_EQ(d.title, "Cycle Parameters");
  EXPECT_EQ(d.cue, "Parameter Set 2");
  EXPECT_EQ(d.menu_flags, 0x8000);
  EXPECT_EQ(menuItems(d), (Lines{"Depth           - Model Depth", "Feedrate (MMPR) - 0.0000", "Dwell           - Off",
                                 "Option          - Off", "CAM             - None", "Rtrcto          - None"}));
  EXPECT_EQ(p.feed_unit[1], 0) << "no feed defaults in verification";
}

TEST_F(P2PSets, VerifyAllWalksTheSets) {
  p.cycle_type = 4;
  const int verify = 2;
  // Set 1 OK, set 2 Back, set 1 Back: the chooser; then set 4 alone, then the end.
  ui.script("entry All\nok\nback\nback\nentry \"Parameter Set 4\"\nok\nentry All\nok\nok\nok\nok\nok");
  p2p_display_verify_sets(&verify);
  Lines shown;
  for (const auto& d : ui.dialogs()) shown.push_back(d.title == "Verify Parameter Set" ? "chooser" : d.cue);
  EXPECT_EQ(shown, (Lines{"chooser", "Parameter Set 1", "Parameter Set 2", "Parameter Set 1", "chooser",
                          "Parameter Set 4", "chooser", "Parameter Set 1", "Parameter Set 2", "Parameter Set 3",
                          "Parameter Set 4", "Parameter Set 5"}));
  // Cancel in a set ends.
  ui.script("entry 1\ncancel");
  p2p_display_verify_sets(&verify);
  EXPECT_EQ(lastDialog().cue, "Parameter Set 1");
}

}  // namespace
