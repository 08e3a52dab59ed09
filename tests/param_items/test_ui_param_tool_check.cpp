// Tool check and output items through the scripted driver: Round Point
// Output's exponents, Minimum Tool Length's text and its toggle written at
// once, Valid Flute Tool Length's toggles written at once, Oversize Tool's
// greyed but stored percent.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/units.hpp"
#include "host/cam/feeds.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_tool_check.hpp"

// Named, not anonymous: the test sources of an area are built as one unit.
namespace tool_check_tests {

using param_item_test::inputs;
using param_item_test::run_items;
using ZQS::PARAM;

// Attribute numbers in pairs, a switch followed by the value it governs. In the tests below,
// turning the switch off greys the value's entry.
constexpr int kRoundOn = 5761, kRoundExponent = 5762;
constexpr int kReport = 5708, kShortest = 5709;
constexpr int kAllow = 1822, kPercent = 1823;

// The body is shared by a fixture with the default part and one with an inch part. Because the
// base is a template parameter, its members are not found by plain name, hence `this->ui`.
template <class Base>
class ToolCheckFixture : public Base {
 protected:
  const host::DialogRecord& last() { return this->ui.dialogs().back(); }
  // The entry of a kind after the labelled one (the unlabelled menu or field beside it).
  static std::optional<host::EntrySnapshot> after(const std::vector<host::EntrySnapshot>& entries,
                                                  const std::string& label) {
    // Writing the bound as k + 1 < size keeps an empty list from wrapping the unsigned size below
    // zero, and skips the last entry, which has no neighbour. A missing label gives nullopt, so
    // callers assert on the result before using it.
    for (std::size_t k = 0; k + 1 < entries.size(); ++k)
      if (entries[k].label == label) return entries[k + 1];
    return std::nullopt;
  }

  // Declared before `oper`, which takes its address: members are built in this order and destroyed
  // in reverse.
  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV, &group};
};
using ToolCheckTest = ToolCheckFixture<host::testing::HostTest>;
using ToolCheckInchTest = ToolCheckFixture<host::testing::InchPartTest>;

TEST_F(ToolCheckTest, RoundPointOutputMapsOptionsToExponents) {
  struct Case {
    int stored;
    const char* shown;
    int written;
  };
  // The menu runs from 3 down to -7, which makes the 11 choices checked below. A stored exponent
  // outside that range, such as 5 or -8, is shown as "1", and OK then writes 0 in its place. So
  // merely accepting the dialog can change the object.
  const Case cases[] = {
      {3, "1000", 3}, {2, "100", 2}, {0, "1", 0}, {-7, ".0000001", -7}, {5, "1", 0}, {-8, "1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    oper.set_int(kRoundOn, 1);
    oper.set_int(kRoundExponent, c.stored);
    ui.ok();
    ASSERT_EQ(run_items(&oper, {{4186, "Round Point Output"}}), MT_ANSWER_OK);
    const auto menu = after(inputs(last().at_show), "Decimal Places");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->kind, MT_KIND_OPTION_MENU);
    EXPECT_EQ(menu->choices.size(), 11u);
    EXPECT_EQ(menu->value, c.shown);
    EXPECT_TRUE(menu->sensitive);
    EXPECT_EQ(oper.ask_int(kRoundExponent), c.written);
  }
  // Choosing a step writes its exponent; the toggle greys the menu.
  ui.set("kind:8#1", ".001").set("Decimal Places", "0").ok();
  ASSERT_EQ(run_items(&oper, {{4186, "Round Point Output"}}), MT_ANSWER_OK);
  EXPECT_FALSE(after(inputs(last().at_close), "Decimal Places")->sensitive);
  // The step is chosen before the toggle is switched off, while the menu is still usable. The
  // exponent is stored although the menu is grey at closing: ".001" gives -3 and the switch is 0.
  EXPECT_EQ(oper.ask_int(kRoundExponent), -3);
  EXPECT_EQ(oper.ask_int(kRoundOn), 0);
}

TEST(ToolCheckText, MinimumToolLengthTextRoundsHalvesAwayFromZero) {
  struct Case {
    bool known;
    double length;
    int units;
    const char* text;
  };
  // Inches get 3 decimals and millimetres 2, with the number right-aligned in 13 or 11 characters
  // after the colon. The values 0.0625 and 2.125 are exact in binary, so they are true halves:
  // 62.5 becomes 63 and 212.5 becomes 213. A length as small as 1e-11 counts as unknown even when
  // the flag says it is known.
  const Case cases[] = {
      {true, 2.34567, PART_UNITS_INCH, "Length:        2.346"},
      {true, 0.0625, PART_UNITS_INCH, "Length:        0.063"},  // a plain %.3f gives 0.062
      {true, 2.125, PART_UNITS_MM, "Length:       2.13"},
      {true, -2.125, PART_UNITS_MM, "Length:      -2.13"},
      {true, 1234.5, PART_UNITS_MM, "Length:    1234.50"},
      {false, 2.5, PART_UNITS_MM, "Length: Unknown"},
      {true, 1e-11, PART_UNITS_MM, "Length: Unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    char text[UI_PARAM_kMinToolLengthTextSize] = {};
    UI_PARAM_min_tool_length_text(c.known, c.length, c.units, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
  // Negative halves move away from zero too: -62.5 becomes -63, hence -0.063. A value as large as
  // 1e300 has no fractional digits in a double and must come back unchanged.
  EXPECT_DOUBLE_EQ(UI_PARAM_round_to_decimals(-0.0625, 3), -0.063);
  EXPECT_DOUBLE_EQ(UI_PARAM_round_to_decimals(1e300, 2), 1e300);
}

// The inch part supplies the units, which is why three decimals are expected although the test
// never sets any.
TEST_F(ToolCheckInchTest, MinimumToolLengthShowsTheLengthAndWritesItsToggleAtOnce) {
  struct Case {
    int path_status;
    const char* text;
  };
  // The stored length is the same in both cases; only the path status differs. When the path needs
  // regenerating, the length is shown as unknown instead of as an outdated number.
  const Case cases[] = {{CAM_STATUS_COMPLETE, "Length:        2.346"}, {CAM_STATUS_REGENERATE, "Length: Unknown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path_status);
    CAM_set_status(&oper, c.path_status);
    oper.set_int(kReport, 1);
    oper.set_length(kShortest, 2.34567);
    ui.set("Report shortest Tool", "0").cancel();
    run_items(&oper, {{4181, "Minimum Tool Length"}});
    const auto label = after(inputs(last().at_show), "Report shortest Tool");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->label, c.text);
    EXPECT_TRUE(label->sensitive);
    // The label was usable at opening, with the switch at 1, and is grey at closing, after the
    // toggle went to 0.
    EXPECT_FALSE(after(inputs(last().at_close), "Report shortest Tool")->sensitive);
    // Written as the toggle changed, Cancel notwithstanding; the length never.
    EXPECT_EQ(oper.ask_int(kReport), 0);
    EXPECT_DOUBLE_EQ(oper.ask_length(kShortest), 2.34567);
  }
}

TEST_F(ToolCheckTest, ValidFluteToolLengthWritesEachToggleAtOnce) {
  struct Case {
    const char* label;
    int attribute;
  };
  // Keep these cases in ascending order of attribute number, since the check below depends on it.
  for (const Case& c : {Case{"Check Flute Length", 5220}, Case{"Check Tool Length", 5221}, Case{"Use Query", 5230}}) {
    SCOPED_TRACE(c.label);
    ui.set(c.label, "1").cancel();
    run_items(&oper, {{4172, "Valid Flute Tool Length"}});
    // Nothing is reset between cases, so the switches add up. After "Check Tool Length", 5220 and
    // 5221 are true and 5230 is still false, which is what attribute <= c.attribute says. It also
    // shows that a toggle writes only its own attribute.
    for (int attribute : {5220, 5221, 5230})
      EXPECT_EQ(oper.ask_logical(attribute), attribute <= c.attribute) << attribute;
  }
}

TEST_F(ToolCheckTest, OversizePercentGreyedButStored) {
  oper.set_logical(kAllow, true);
  // The percent is entered before the toggle goes off, because that greys the field. OK must still
  // store 12.5, so the number is there when the option is switched on again.
  ui.set("Percent of Tool", "12.5").set("Allow Oversize Tool", "0").ok();
  ASSERT_EQ(run_items(&oper, {{4162, "Oversize Tool"}}), MT_ANSWER_OK);
  const auto field = after(inputs(last().at_close), "Allow Oversize Tool");
  ASSERT_TRUE(field);
  EXPECT_FALSE(field->sensitive);
  EXPECT_FALSE(oper.ask_logical(kAllow));
  EXPECT_DOUBLE_EQ(oper.ask_length(kPercent), 12.5);
}

// Tracking points of the sample's milling tool: TP_CENTRE on the
// centreline, TP_SIDE off it, TP_OWN giving its own Z offset and cutcom
// register; and a point of another tool.
class TrackingPointTest : public host::testing::HostTest {
 protected:
  // Gives the tool three points and leaves `foreign` out, which makes it the point of another
  // tool. Only `side` gets 1035, the offset from the centreline; `own` sets 1034 and 1041 but no
  // 1035, so it still counts as lying on the centreline.
  TrackingPointTest() {
    side->set_length(1035, 3.0);
    own->set_length(1034, 2.0);
    own->set_int(1041, 4);
    tool()->set_tag_list(1060, {centre->GetTag(), side->GetTag(), own->GetTag()});
  }
  PARAM* tool() { return o.mill_d12; }
  PARAM* op() { return o.cavity_mill; }
  const host::DialogRecord& last() { return ui.dialogs().back(); }
  int run() { return run_items(op(), {{4177, "Tracking Point"}}); }
  // The operation's list of points, in the order they were chosen: a new choice goes to the end
  // and earlier ones stay.
  std::vector<ZQS::Tag> chosen() { return op()->ask_tag_list(1061); }
  // Counts over the whole test, not since the last run. Each comparison adds 0 or 1.
  std::size_t messages(const std::string& title) {
    std::size_t count = 0;
    for (const auto& m : ui.messages()) count += m.title == title;
    return count;
  }

  // Must come before `o`, which is bound to this session's objects while the fixture is being
  // built.
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  // The lists store only tags, so the fixture has to own the points and keep them alive during the
  // test.
  std::unique_ptr<PARAM> centre = std::make_unique<PARAM>("TP_CENTRE", CAM_CLASS_PARAM);
  std::unique_ptr<PARAM> side = std::make_unique<PARAM>("TP_SIDE", CAM_CLASS_PARAM);
  std::unique_ptr<PARAM> own = std::make_unique<PARAM>("TP_OWN", CAM_CLASS_PARAM);
  std::unique_ptr<PARAM> foreign = std::make_unique<PARAM>("TP_OTHER_TOOL", CAM_CLASS_PARAM);
};

TEST_F(TrackingPointTest, PointOfAnotherToolFallsBackToContactPointWithOneWarning) {
  op()->set_int(2402, 1);
  op()->set_tag_list(1061, {foreign->GetTag()});
  ui.ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  const auto* menu = last().shown("Tracking Point");
  ASSERT_TRUE(menu);
  // "Contact Point" comes first, followed by the tool's points in the order of its list. The
  // foreign point is not offered even though the operation still names it.
  EXPECT_EQ(menu->choices, (std::vector<std::string>{"Contact Point", "TP_CENTRE", "TP_SIDE", "TP_OWN"}));
  EXPECT_EQ(menu->value, "Contact Point");
  ASSERT_EQ(messages("Tracking Point"), 1u);
  EXPECT_EQ(ui.messages().back().lines,
            std::vector<std::string>{
                "The tracking point has been changed to Contact Point because the selected one does not exist."});
  // The fallback is more than a display matter: OK writes it, so the use flag drops from 1 to 0
  // and the foreign tag leaves the list.
  EXPECT_EQ(op()->ask_int(2402), 0);
  EXPECT_TRUE(chosen().empty());
}

TEST_F(TrackingPointTest, OffCentrelinePointRefusedWithoutCutcom) {
  const std::vector<std::string> refusal = {
      "The tracking point must be on the tool centerline because the Cutcom is inactive.", " ",
      "Select a valid tracking point or change the Cutcom method."};
  // "Contact Point" never counts as on the centreline.
  for (const char* choice : {"Contact Point", "TP_SIDE"}) {
    SCOPED_TRACE(choice);
    // A refusal needs both settings, contact output on (2401 at 1) and cutcom inactive (230 at 0).
    // They are set again for each choice, along with a valid starting point that must survive.
    op()->set_int(2401, 1);
    op()->set_int(230, 0);
    op()->set_int(2402, 1);
    op()->set_tag_list(1061, {centre->GetTag()});
    const std::size_t before = ui.messages().size();
    ui.set("Tracking Point", choice).ok();
    run();
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(ui.messages().back().title, "Tracking Point");
    EXPECT_EQ(ui.messages().back().lines, refusal);
    // Refused: nothing written.
    EXPECT_EQ(op()->ask_int(2402), 1);
    EXPECT_EQ(chosen(), std::vector<ZQS::Tag>{centre->GetTag()});
  }
  // A point on the centreline passes.
  const std::size_t before = ui.messages().size();
  // Runs with the settings left by the loop, so cutcom is still inactive. TP_OWN is accepted
  // because it has no offset from the centreline, and it joins TP_CENTRE in the list.
  ui.set("Tracking Point", "TP_OWN").ok();
  run();
  EXPECT_EQ(ui.messages().size(), before);
  EXPECT_EQ(chosen(), (std::vector<ZQS::Tag>{centre->GetTag(), own->GetTag()}));
}

TEST_F(TrackingPointTest, AnyPointAcceptedWithCutcomOrWithoutContactOutput) {
  struct Case {
    int cutcom;
    int contact_output;
    const char* choice;
    int used;
  };
  // Either setting alone lifts the restriction: with cutcom at 1 the off-centre TP_SIDE is
  // accepted, and with contact output at 0 the choice is not checked at all. `used` is 1 for a
  // named point and 0 for "Contact Point".
  const Case cases[] = {{1, 1, "TP_SIDE", 1}, {1, 1, "Contact Point", 0}, {0, 0, "Contact Point", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cutcom << " " << c.contact_output << " " << c.choice);
    op()->set_int(2401, c.contact_output);
    op()->set_int(230, c.cutcom);
    // Without contact output the menu is grey, so the script only presses OK in that case.
    if (c.contact_output) ui.set("Tracking Point", c.choice);
    ui.ok();
    ASSERT_EQ(run(), MT_ANSWER_OK);
    EXPECT_EQ(last().shown("Tracking Point")->sensitive, c.contact_output == 1);
    EXPECT_EQ(op()->ask_int(2402), c.used);
    EXPECT_EQ(messages("Tracking Point"), 0u);
  }
}

TEST_F(TrackingPointTest, ChosenPointAppendedOnceAndItsOverridesRemoved) {
  op()->set_int(2401, 1);
  op()->set_int(2402, 1);
  op()->set_tag_list(1061, {centre->GetTag()});
  // Sets the companion switch of each value: 1160 for 1034, 1107 for 1040 and 1108 for 1041. The
  // values themselves follow, so the operation starts with all three overrides of its own.
  for (int attribute : {1034, 1040, 1041}) op()->set_int(attribute == 1034 ? 1160 : attribute == 1040 ? 1107 : 1108, 1);
  op()->set_length(1034, 5.0);
  op()->set_int(1040, 6);
  op()->set_int(1041, 7);
  // The same point again: nothing appended, nothing removed.
  ui.ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(last().shown("Tracking Point")->value, "TP_CENTRE");
  EXPECT_EQ(chosen(), std::vector<ZQS::Tag>{centre->GetTag()});
  // Accepting the point already in use must not count as a new choice, or the user's overrides
  // would be lost each time the dialog is confirmed.
  EXPECT_TRUE(op()->has_own(1034));
  // A new point: appended; what it gives itself is no longer the operation's.
  ui.set("Tracking Point", "TP_OWN").ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(chosen(), (std::vector<ZQS::Tag>{centre->GetTag(), own->GetTag()}));
  // TP_OWN gives 1034 and 1041 itself, so these go from the operation together with their
  // switches. It gives no 1040, so that override and its switch 1107 stay.
  for (int attribute : {1034, 1160, 1041, 1108}) EXPECT_FALSE(op()->has_own(attribute)) << attribute;
  for (int attribute : {1040, 1107}) EXPECT_TRUE(op()->has_own(attribute)) << attribute;
}

TEST_F(TrackingPointTest, ResetRemovesWhatThePointGivesItself) {
  struct Case {
    int point_attribute;
    std::vector<int> removed;
  };
  // A value and its switch are removed as a pair. Each case uses a point that gives just one
  // value, so the other two pairs must be left alone.
  const Case cases[] = {{1034, {1034, 1160}}, {1040, {1040, 1107}}, {1041, {1041, 1108}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point_attribute);
    PARAM point("TP", CAM_CLASS_PARAM);
    // 1034 is a length and the other two are integers, so each needs its own setter.
    if (c.point_attribute == 1034)
      point.set_length(1034, 1.0);
    else
      point.set_int(c.point_attribute, 3);
    // Puts all six attributes back, because the call in the previous case removed two of them.
    op()->set_length(1034, 5.0);
    for (int attribute : {1040, 1041, 1107, 1108, 1160}) op()->set_int(attribute, 9);
    UI_PARAM_reset_tracking_point_attributes(op(), point.GetTag());
    // Checks all six attributes each time: two must be gone and four kept, so removing too much
    // fails just as removing too little does.
    for (int attribute : {1034, 1040, 1041, 1107, 1108, 1160}) {
      const bool removed = std::find(c.removed.begin(), c.removed.end(), attribute) != c.removed.end();
      EXPECT_EQ(op()->has_own(attribute), !removed) << attribute;
    }
  }
}

}  // namespace tool_check_tests
