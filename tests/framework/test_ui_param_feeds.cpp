// The feeds and speeds dialog over a milling operation in a method group,
// with its tool, worked through the scripted toolkit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ui_cam_status_internal.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_feeds.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/navigator_selection.hpp"
#include "host/cam/object_ids.hpp"
#include "host/custdef.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/help.hpp"
#include "host/units.hpp"
#include "component_hooks_first.hpp"
#include "host_test.hpp"

namespace {

using ::testing::ElementsAre;

// The spindle speed field has no label: it follows its switch on the same row.
constexpr const char* kSpindleSpeed = "@6";

// A real as the toolkit shows it (ten significant digits).
std::string shown_real(double value) {
  // Default formatting drops trailing zeros, so 600.0 becomes "600" and 62000 / (10 pi) becomes
  // "1973.521294". Expected strings must be built this way to match a field's text.
  std::ostringstream os;
  os.precision(10);
  os << value;
  return os.str();
}

// Returns -1 when there is no feed object, which keeps that case apart from a stored feed of zero,
// a value some tests expect.
double feed_of(const ZQS::PARAM& p, int feed) {
  auto value = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(p.ask_subobject(PARAM_ask_feed_attribute(feed)));
  return value ? value->value() : -1.0;
}

// The same lookup for the unit, again with -1 when the object holds no feed value.
int unit_of(const ZQS::PARAM& p, int feed) {
  auto value = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(p.ask_subobject(PARAM_ask_feed_attribute(feed)));
  return value ? value->unit() : -1;
}

// Puts a newly made object on p at every call, so an object shared with a parent is not altered
// through p.
void set_feed(ZQS::PARAM& p, int feed, double value, int unit = PARAM_FEED_UNIT_PER_MINUTE) {
  p.set_subobject(PARAM_ask_feed_attribute(feed), std::make_shared<ZQS::CPARAM_feed_value>(value, unit));
}

// The starting numbers agree with each other: 1000 rpm on a diameter of 10 gives 31.4, cut to 31,
// and 200 / 2 flutes / 1000 rpm gives 0.1 per tooth. A recompute seen in a test therefore comes
// from the values entered there.
class FeedsDialogTest : public host::testing::HostTest {
 protected:
  FeedsDialogTest() {
    tool.set_real(PARAM_ATT_TOOL_DIAMETER, 10.0);
    tool.set_int(PARAM_ATT_FLUTES, 2);
    tool.set_string(PARAM_ATT_TOOL_MATERIAL, "Carbide");
    // The operation refers to its tool by tag. Diameter and flute count for the speed formulas are
    // set on the tool, not on the operation.
    operation.set_tag(PARAM_ATT_TOOL, tool.GetTag());
    set_feed(operation, PARAM_kCutFeed, 200.0);
    operation.set_real(PARAM_ATT_SPINDLE_SPEED, 1000.0);
    operation.set_real(PARAM_ATT_SURFACE_SPEED, 31.0);
    operation.set_real(PARAM_ATT_FEED_PER_TOOTH, 0.1);
  }
  // Ends the status session for tests that registered the component, also when an ASSERT leaves
  // the test early. The body runs before the members are destroyed, so the objects still exist at
  // that moment.
  ~FeedsDialogTest() override { UI_CAM_STATUS_end_session(); }

  // Uses at(), so asking for a dialog that was not shown throws instead of reading past the end.
  const host::DialogRecord& dialog(std::size_t i = 0) const { return ui.dialogs().at(i); }
  // Finds the unlabelled field as the entry right after its toggle. If the toggle is absent the
  // result is "(none)", which fails a comparison with readable text.
  static std::string spindle_speed_shown(const host::DialogRecord& d) {
    const host::EntrySnapshot* toggle = d.closed("Spindle Speed (rpm)");
    return toggle ? d.at_close.at(static_cast<std::size_t>(toggle->index + 1)).value : std::string("(none)");
  }

  // The group comes before the operation because the operation's initialiser takes its address.
  ZQS::PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  ZQS::PARAM tool{"EM10", CAM_CLASS_CUTTER};
  ZQS::PARAM operation{"CAVITY_1", CAM_CLASS_MILL_OPER, &group};
};

// ---- layout -----------------------------------------------------------------------------

TEST_F(FeedsDialogTest, FullFormOfAnOperationFollowsTheUnitSystem) {
  // The session's unit system is the work part's.
  struct Case {
    int part_units;
    const char* surface;
    const char* per_tooth;
    const char* per_minute;
  };
  const Case cases[] = {
      {PART_UNITS_MM, "Surface Speed (smm)", "Feed per Tooth (mm)", "mmpm"},
      {PART_UNITS_INCH, "Surface Speed (sfm)", "Feed per Tooth (inch)", "ipm"},
  };
  for (const Case& c : cases) {
    host::set_part_units(c.part_units);
    // Choosing None gives the OK something to write. The value shown at opening is still RPM, so
    // the test can check both the initial display and the stored result.
    ui.set("Spindle Output Mode", "None").ok();
    EXPECT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(d.title, "Feeds and Speeds");
    EXPECT_EQ(d.cue, "Specify Feed rates and Speeds");
    EXPECT_EQ(d.help_context, "UI_CAM_FEEDRT");
    EXPECT_EQ(d.kinds().front(), MT_KIND_TAB_BEGIN);
    for (const char* label : {c.surface, c.per_tooth, "Speeds", "Feeds", "More", "Spindle Speed (rpm)",
                              "Spindle Output Mode", "Range Status", "Range", "Text Status", "Text",
                              "Set Non-Cut Units", "Set Cut Units", "Spindle Direction", "Set Machining Data",
                              "Reset from Table"})
      EXPECT_NE(d.shown(label), nullptr) << label;
    // Guards the constant used by the other tests: the toggle must sit at index 5 for "@6" to name
    // the speed field. A new entry ahead of it in the layout fails here first.
    EXPECT_EQ(std::string("@").append(std::to_string(d.shown("Spindle Speed (rpm)")->index + 1)), kSpindleSpeed);
    // Every feed of a milling operation, in index order, on the Feeds page.
    int previous = -1;
    for (int feed = 0; feed < PARAM_kFeedCount; ++feed) {
      const host::EntrySnapshot* field = d.shown(PARAM_ask_feed_label(feed));
      ASSERT_NE(field, nullptr) << feed;
      EXPECT_GT(field->index, previous);
      // An entry's page is recorded as the index of the entry that begins the page, hence the
      // comparison with the index of "Feeds".
      EXPECT_EQ(field->page, d.shown("Feeds")->index);
      previous = field->index;
    }
    EXPECT_EQ(d.shown("Set Cut Units")->value, c.per_minute);
    EXPECT_EQ(d.shown("Spindle Direction")->value, "CLW");
    EXPECT_EQ(d.shown("Spindle Output Mode")->value, "RPM");
    EXPECT_FALSE(d.shown("Range")->sensitive);
    EXPECT_FALSE(d.shown("Text")->sensitive);
    EXPECT_EQ(operation.ask_int(PARAM_ATT_SPINDLE_MODE), PARAM_SPINDLE_MODE_NONE);
    // Puts the mode back to RPM, because the second pass uses the same operation and expects RPM
    // at opening.
    operation.set_int(PARAM_ATT_SPINDLE_MODE, PARAM_SPINDLE_MODE_RPM);
  }
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(FeedsDialogTest, GenericMotionOperationGetsTheShortFormWithPlainFields) {
  // The component is registered on purpose: the short form must keep plain number fields even when
  // status items are available.
  UI_CAM_STATUS_register_ui_component();
  ZQS::PARAM gmc{"GMC_1", CAM_CLASS_GMCOP, &group};
  ui.cancel();
  UI_PARAM_feedrate_dialog(&gmc);
  const host::DialogRecord& d = dialog();
  EXPECT_EQ(d.title, "Feeds");
  EXPECT_EQ(d.cue, "Specify Feed rates");
  for (const char* absent : {"Speeds", "More", "Set Cut Units", "Approach", "Stepover"})
    EXPECT_EQ(d.shown(absent), nullptr) << absent;
  // It is still an operation with a surface speed: the library buttons stay.
  EXPECT_NE(d.shown("Reset from Table"), nullptr);
  std::vector<std::string> labels;
  // Gathers the labels of the number fields in display order, so the check below covers both which
  // feeds appear and their sequence.
  for (const auto& e : d.at_show)
    if (e.kind == MT_KIND_REAL) labels.push_back(e.label);
  EXPECT_THAT(labels, ElementsAre("Rapid", "Engage", "Cut", "Retract"));
  // With no option menu in the dialog, the feeds have no unit menus either.
  for (int kind : d.kinds()) EXPECT_NE(kind, MT_KIND_OPTION_MENU);
}

TEST_F(FeedsDialogTest, SpeedsPageAndButtonsOnlyForOperationsWithASurfaceSpeed) {
  // Face milling stands here for a class without surface speed.
  PARAM_class_set_undefined(CAM_CLASS_PMOP_FC, PARAM_ATT_SURFACE_SPEED);
  ZQS::PARAM no_speed{"PROBE_1", CAM_CLASS_PMOP_FC, &group};
  // Two different routes to the reduced form: a group, and an operation whose class has the
  // surface speed undefined. The title still mentions speeds in both cases.
  for (ZQS::PARAM* object : {&group, &no_speed}) {
    ui.cancel();
    UI_PARAM_feedrate_dialog(object);
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(d.title, "Feeds and Speeds") << object->name();
    for (const char* absent : {"Speeds", "Spindle Speed (rpm)", "Set Machining Data", "Reset from Table"})
      EXPECT_EQ(d.shown(absent), nullptr) << object->name() << " " << absent;
    EXPECT_NE(d.shown("Feeds"), nullptr);
    EXPECT_NE(d.shown("More"), nullptr);
  }
}

TEST_F(FeedsDialogTest, FeedsAreStatusItemsWhenTheyCanBeInherited) {
  UI_CAM_STATUS_register_ui_component();
  // Feed 7 is Retract. Setting it on the group alone gives the operation something to inherit and
  // then override.
  set_feed(group, 7, 500.0);
  ui.page("Feeds").set("Retract:state", "Local").set("Retract", "450");
  ui.page("Speeds").set("Surface Speed (smm)", "62").ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  const host::DialogRecord& d = dialog();
  ASSERT_NE(d.shown("Retract"), nullptr);
  // Every feed and the surface speed carry a state button.
  int state_buttons = 0;
  // The comparison counts as 1 or 0, so the sum is the number of state buttons.
  for (int kind : d.kinds()) state_buttons += kind == MT_KIND_STATE_BUTTON;
  EXPECT_EQ(state_buttons, PARAM_kFeedCount + 1);
  EXPECT_EQ(d.shown("Retract")->value, "500");
  EXPECT_DOUBLE_EQ(feed_of(operation, 7), 450.0);
  EXPECT_DOUBLE_EQ(feed_of(group, 7), 500.0);
  // The surface speed entered in its status item drives the spindle speed.
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 62.0);
  // N = S * 1000 / (pi * D), here 62000 / 31.416, about 1973.52 rpm. The stored speed keeps its
  // fraction, unlike the surface speed worked out in the other direction.
  EXPECT_NEAR(operation.ask_real(PARAM_ATT_SPINDLE_SPEED), 62.0 * 1000.0 / (std::numbers::pi * 10.0), 1e-9);
  EXPECT_EQ(spindle_speed_shown(d), shown_real(62.0 * 1000.0 / (std::numbers::pi * 10.0)));
  // Feeds the user left inherited stay inherited.
  EXPECT_FALSE(operation.has_own(PARAM_ask_feed_attribute(6)));
  // Cancel takes back what a state switch gave the object.
  ui.page("Feeds").set("Traversal:state", "Local").set("Traversal", "700").cancel();
  // Feed 6 is Traversal. Switching its state to Local gave the operation a value of its own during
  // the dialog, and this must be gone after Cancel.
  EXPECT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_CANCEL);
  EXPECT_FALSE(operation.has_own(PARAM_ask_feed_attribute(6)));
  // A refused OK keeps the dialog working: the feed entered afterwards counts.
  ui.page("Feeds").set("Cut", "0").ok().set("Cut", "120").ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  // The refusal is for the cut feed of 0; the second OK goes through with 120.
  EXPECT_EQ(ui.dialogs().back().refusals, 1);
  EXPECT_DOUBLE_EQ(feed_of(operation, PARAM_kCutFeed), 120.0);
}

// A refused OK leaves the feeds' status items listening, also where the
// toolkit runs the components' OK hooks before the dialog's check.
TEST_F(FeedsDialogTest, FeedTypedAfterARefusedOkCountsWhateverTheHookOrder) {
  UI_CAM_STATUS_register_ui_component();
  set_feed(group, 7, 500.0);
  // This driver reverses the order in which the OK hooks and the dialog's check run. If the hooks
  // shut the status items down before the check refuses, entries made afterwards would be lost.
  ComponentHooksFirstDriver components_first;
  ctx().setDriver(components_first);
  // Retract is typed into without first switching its state to Local, unlike in the test above, so
  // the typing itself has to end the inheritance.
  components_first.page("Feeds").set("Cut", "0").ok().set("Cut", "120").set("Retract", "450").ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  EXPECT_EQ(components_first.dialogs().back().refusals, 1);
  EXPECT_DOUBLE_EQ(feed_of(operation, PARAM_kCutFeed), 120.0);
  // The inherited feed typed into became local as it was typed.
  ASSERT_NE(components_first.dialogs().back().closed("Retract"), nullptr);
  EXPECT_EQ(components_first.dialogs().back().closed("Retract")->tooltip, "Can be inherited");
  EXPECT_TRUE(operation.has_own(PARAM_ask_feed_attribute(7)));
  EXPECT_DOUBLE_EQ(feed_of(operation, 7), 450.0);
  EXPECT_DOUBLE_EQ(feed_of(group, 7), 500.0);
  // Hands control back to the fixture's driver before the local one goes out of scope.
  ctx().setDriver(ui);
}

TEST_F(FeedsDialogTest, UnitMenuAndValueOfAPlainFeedShareARow) {
  struct Case {
    std::vector<int> kinds;  // entries before the pair
    int index;               // of the value field
    int upper;               // -1: top of the page
  };
  const Case cases[] = {
      {{}, 1, -1},
      {{MT_KIND_PAGE_BEGIN}, 2, -1},
      {{MT_KIND_PAGE_BEGIN, MT_KIND_OPTION_MENU, MT_KIND_REAL}, 4, 2},
  };
  // The third case is a second row: page 0, menu 1 and value 2 are followed by menu 3 and value 4.
  // Both new entries must hang below entry 2, the value field of the row above.
  for (const Case& c : cases) {
    // The two extra items are the menu and value under test, left at the end of the array.
    std::vector<MT_item_s> items(c.kinds.size() + 2);
    for (std::size_t i = 0; i < c.kinds.size(); ++i) MT_initialize_item(&items[i], c.kinds[i], "");
    UI_PARAM_attach_feed_item_pair(items.data(), c.index);
    const MT_item_s& menu = items[static_cast<std::size_t>(c.index - 1)];
    const MT_item_s& value = items[static_cast<std::size_t>(c.index)];
    // Searches the whole attribute list, because one item can carry the same code twice: the value
    // field in a lower row is attached to one widget at its top and another at its left. The value
    // lists must match in full.
    auto has = [](const MT_item_s& item, int code, std::vector<int> values) {
      for (const auto& a : item.ext_attrs)
        if (a.code == code && a.values == values) return true;
      return false;
    };
    if (c.upper < 0) {
      EXPECT_TRUE(has(menu, MT_ATTR_ATTACH_FORM, {MT_ATTACH_SIDE_TOP})) << c.index;
      EXPECT_TRUE(has(value, MT_ATTR_ATTACH_FORM, {MT_ATTACH_SIDE_TOP})) << c.index;
    } else {
      EXPECT_TRUE(has(menu, MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, c.upper})) << c.index;
      EXPECT_TRUE(has(value, MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, c.upper})) << c.index;
    }
    // The left attachment to the menu just before it is what puts the two on one row.
    EXPECT_TRUE(has(value, MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, c.index - 1})) << c.index;
  }
}

// ---- recompute ----------------------------------------------------------------------------

TEST_F(FeedsDialogTest, SpindleSpeedGivesTheSurfaceSpeedCutToAnInteger) {
  struct Case {
    int part_units;
    double diameter;
    double surface_speed;
  };
  // Metric: 1000 * pi * 10 / 1000 = 31.4, cut to 31. Inch: 1000 * pi * 0.5 / 12 = 130.9, cut to
  // 130, which rounding would have made 131.
  for (const Case& c : {Case{PART_UNITS_MM, 10.0, 31.0}, Case{PART_UNITS_INCH, 0.5, 130.0}}) {
    host::ScopedHost fresh(ui);
    // No flute count is set on this tool, so the expected 0.1 per tooth relies on a default of 2
    // flutes.
    ZQS::PARAM t{"T", CAM_CLASS_CUTTER};
    t.set_real(PARAM_ATT_TOOL_DIAMETER, c.diameter);
    ZQS::PARAM op{"OP", CAM_CLASS_MILL_OPER};
    op.set_tag(PARAM_ATT_TOOL, t.GetTag());
    set_feed(op, PARAM_kCutFeed, 200.0);
    host::set_part_units(c.part_units);
    ui.set(kSpindleSpeed, "1000").ok();
    ASSERT_EQ(UI_PARAM_feedrate_dialog(&op), MT_ANSWER_OK);
    EXPECT_DOUBLE_EQ(op.ask_real(PARAM_ATT_SURFACE_SPEED), c.surface_speed) << c.part_units;
    EXPECT_DOUBLE_EQ(op.ask_real(PARAM_ATT_SPINDLE_SPEED), 1000.0);
    // The cut feed stays; the feed per tooth follows it: 200 / 2 flutes / 1000 rpm.
    EXPECT_DOUBLE_EQ(feed_of(op, PARAM_kCutFeed), 200.0);
    EXPECT_DOUBLE_EQ(op.ask_real(PARAM_ATT_FEED_PER_TOOTH), 0.1);
    // Typing a spindle speed also turns its switch on; the script never touches the toggle.
    EXPECT_EQ(op.ask_int(PARAM_ATT_SPINDLE_SWITCH), 1);
  }
}

TEST_F(FeedsDialogTest, SurfaceSpeedAndFeedPerToothDriveSpindleSpeedAndCutFeed) {
  struct Case {
    int part_units;
    int cut_unit;
    double surface_speed;
    double per_tooth;
    double spindle;  // expected
    double cut;      // expected
  };
  // The metric formula scales by 1000 and the inch one by 12. With a surface speed of 100 and a
  // diameter of 10 they give about 3183.1 and 38.2 rpm.
  const double metric_n = 100.0 * 1000.0 / (std::numbers::pi * 10.0);
  const double inch_n = 100.0 * 12.0 / (std::numbers::pi * 10.0);
  // Per minute, the cut feed is F * flutes * N, so 0.05 * 2 * 3183.1 is about 318.3. Per
  // revolution the spindle speed drops out and 0.05 * 2 = 0.1 remains.
  const Case cases[] = {
      {PART_UNITS_MM, PARAM_FEED_UNIT_PER_MINUTE, 100.0, 0.05, metric_n, 0.05 * 2 * metric_n},
      {PART_UNITS_INCH, PARAM_FEED_UNIT_PER_MINUTE, 100.0, 0.05, inch_n, 0.05 * 2 * inch_n},
      {PART_UNITS_MM, PARAM_FEED_UNIT_PER_REV, 100.0, 0.05, metric_n, 0.1},
  };
  for (const Case& c : cases) {
    host::set_part_units(c.part_units);
    // Each OK writes to the shared operation, so the starting values are restored for every case.
    // Otherwise the surface speed of 100 would already be stored in the second pass and would not
    // count as a change.
    set_feed(operation, PARAM_kCutFeed, 200.0, c.cut_unit);
    operation.set_real(PARAM_ATT_SPINDLE_SPEED, 1000.0);
    operation.set_real(PARAM_ATT_SURFACE_SPEED, 31.0);
    operation.set_real(PARAM_ATT_FEED_PER_TOOTH, 0.1);
    // The labels follow the work part's units too.
    const bool inch = c.part_units == PART_UNITS_INCH;
    ui.set(inch ? "Surface Speed (sfm)" : "Surface Speed (smm)", c.surface_speed)
        .set(inch ? "Feed per Tooth (inch)" : "Feed per Tooth (mm)", c.per_tooth)
        .ok();
    ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
    EXPECT_NEAR(operation.ask_real(PARAM_ATT_SPINDLE_SPEED), c.spindle, 1e-9) << c.part_units << "/" << c.cut_unit;
    EXPECT_NEAR(feed_of(operation, PARAM_kCutFeed), c.cut, 1e-9) << c.part_units << "/" << c.cut_unit;
    EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), c.surface_speed);
  }
}

// A user who types into fields without entering them: the values reach the
// dialog's check at OK together.
class TypingDriver : public host::ScriptedDriver {
 public:
  // Pairs of entry selector and number, waiting to be placed in the next dialog that runs.
  std::vector<std::pair<std::string, double>> typed;
  // Writes the numbers straight into the widgets, without the entry step that a scripted set()
  // performs, then lets the base driver play its script. The fields have thus changed together by
  // the time OK is checked.
  int runDialog(host::DialogSession& session) override {
    for (const auto& [selector, value] : typed) {
      int index = host::resolve_selector(session, selector);
      // A selector that matches nothing stops the test, since skipping it would leave the case
      // passing or failing for the wrong reason.
      if (index < 0) throw host::UsageError("no entry " + selector);
      session.widgetRef(index).real_value = value;
    }
    // Cleared so that the next dialog run with this driver does not receive the same numbers
    // again.
    typed.clear();
    return ScriptedDriver::runDialog(session);
  }
};

TEST_F(FeedsDialogTest, ValuesEnteredTogetherFavourSurfaceSpeedAndFeedPerTooth) {
  TypingDriver typing;
  ctx().setDriver(typing);
  // Surface speed and spindle speed at once: the spindle speed follows the surface speed.
  typing.typed = {{"Surface Speed (smm)", 62.0}, {kSpindleSpeed, 5000.0}};
  // The typed 5000 has to lose: 62 on a diameter of 10 gives about 1973.52 rpm.
  typing.ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  EXPECT_NEAR(operation.ask_real(PARAM_ATT_SPINDLE_SPEED), 62.0 * 1000.0 / (std::numbers::pi * 10.0), 1e-9);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 62.0);
  // Feed per tooth and cut feed at once: the cut feed follows the feed per tooth.
  typing.typed = {{"Feed per Tooth (mm)", 0.2}, {"Cut", 999.0}};
  typing.ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  // Read back from the operation because the first dialog already stored the new speed. The typed
  // cut feed of 999 gives way to 0.2 * 2 * 1973.52, about 789.4.
  const double n = operation.ask_real(PARAM_ATT_SPINDLE_SPEED);
  EXPECT_NEAR(feed_of(operation, PARAM_kCutFeed), 0.2 * 2 * n, 1e-9);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_FEED_PER_TOOTH), 0.2);
  ctx().setDriver(ui);
}

TEST_F(FeedsDialogTest, ARefusedCheckKeepsTheSpeedsForTheNextRecompute) {
  TypingDriver typing;
  ctx().setDriver(typing);
  // Spindle speed and a zero cut feed typed, refused; the user gives a cut
  // feed and the spindle speed still counts as changed.
  typing.typed = {{kSpindleSpeed, 2000.0}, {"Cut", 0.0}};
  // The first OK meets the cut feed of 0 and is refused. The script then corrects that one field
  // and presses OK again.
  typing.ok().set("Cut", "100").ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  EXPECT_EQ(typing.dialogs().at(0).refusals, 1);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SPINDLE_SPEED), 2000.0);
  // 2000 * pi * 10 / 1000 = 62.8, cut to 62. A check that had already taken 2000 as its new
  // baseline when it refused would leave the old 31 here.
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), std::trunc(2000.0 * std::numbers::pi * 10.0 / 1000.0));
  // 100 / 2 flutes / 2000 rpm = 0.025 per tooth.
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_FEED_PER_TOOTH), 100.0 / 2 / 2000.0);
  ctx().setDriver(ui);
}

TEST_F(FeedsDialogTest, FeedPerToothFollowsTheCutFeedAndIsZeroWithoutFlutesOrSpeed) {
  struct Case {
    int flutes;
    int cut_unit;
    double spindle;
    double per_tooth;  // expected after a cut feed of 300 is entered with a new surface speed
  };
  // The surface speed entry recomputes N; F then follows K = 300.
  const double n = std::trunc(50.0 * 1000.0 / (std::numbers::pi * 10.0));
  // A surface speed of 50 gives 1591.5 rpm, and the feed per tooth divides by the whole part: 300
  // / 2 / 1591, about 0.0943. Without flutes the result is 0 instead of a division by zero. Per
  // revolution the speed plays no part, so 300 / 4 = 75.
  const Case cases[] = {
      {2, PARAM_FEED_UNIT_PER_MINUTE, 1000.0, 300.0 / 2 / n},
      {0, PARAM_FEED_UNIT_PER_MINUTE, 1000.0, 0.0},
      {4, PARAM_FEED_UNIT_PER_REV, 1000.0, 300.0 / 4},
  };
  for (const Case& c : cases) {
    tool.set_int(PARAM_ATT_FLUTES, c.flutes);
    set_feed(operation, PARAM_kCutFeed, 200.0, c.cut_unit);
    // Set back to 31 so that entering 50 is a change in every pass, even after the previous one
    // stored 50.
    operation.set_real(PARAM_ATT_SURFACE_SPEED, 31.0);
    ui.page("Feeds").set("Cut", "300").page("Speeds").set("Surface Speed (smm)", "50").ok();
    ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
    EXPECT_NEAR(operation.ask_real(PARAM_ATT_FEED_PER_TOOTH), c.per_tooth, 1e-12) << c.flutes;
    EXPECT_DOUBLE_EQ(feed_of(operation, PARAM_kCutFeed), 300.0);
  }
  // A spindle speed of zero gives a feed per tooth of zero per minute.
  tool.set_int(PARAM_ATT_FLUTES, 2);
  set_feed(operation, PARAM_kCutFeed, 200.0);
  // Zero is accepted as a spindle speed. It must not end up as a divisor, and the surface speed
  // computed from it becomes 0 as well.
  ui.set(kSpindleSpeed, "0").ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_FEED_PER_TOOTH), 0.0);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 0.0);
}

TEST_F(FeedsDialogTest, PercentagesMakeTheirFeedsFollowTheCutFeed) {
  // The percentage attributes are consecutive, but their offsets are not feed numbers: offset 0
  // belongs to feed 2 and offset 4 to feed 7.
  operation.set_int(PARAM_ATT_FIRST_PERCENTAGE + 0, 50);   // engage (2)
  operation.set_int(PARAM_ATT_FIRST_PERCENTAGE + 4, 150);  // retract (7)
  set_feed(operation, 3, 77.0);                            // first cut: percentage 0
  // Engage is typed as 10 but has a percentage, so the derived value replaces the entry. First Cut
  // has none and keeps the typed 66.
  ui.page("Feeds").set("Engage", "10").set("First Cut", "66").page("Speeds").set("Feed per Tooth (mm)", "0.2").ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  // The new feed per tooth gives 0.2 * 2 * 1000 = 400, so Engage at 50 percent becomes 200 and
  // Retract at 150 percent becomes 600.
  const double cut = 0.2 * 2 * 1000.0;
  EXPECT_DOUBLE_EQ(feed_of(operation, PARAM_kCutFeed), cut);
  EXPECT_DOUBLE_EQ(feed_of(operation, 2), cut * 0.5);
  EXPECT_DOUBLE_EQ(feed_of(operation, 7), cut * 1.5);
  EXPECT_DOUBLE_EQ(feed_of(operation, 3), 66.0);
  // The dialog showed the derived feed after the entry.
  EXPECT_EQ(dialog().closed("Engage")->value, shown_real(cut * 0.5));
  EXPECT_EQ(dialog().closed("Retract")->value, shown_real(cut * 1.5));
}

TEST_F(FeedsDialogTest, DeriveLeavesTheRecordAloneWhenNothingChanged) {
  PARAM_feedrate_opts_s opts;
  PARAM_ask_feedrate_opts(&operation, &opts);
  opts.percentages[0] = 50;
  // 12 is deliberately not 50 percent of the cut feed. Had the derivation run, feed 2 would read
  // 100.
  opts.feeds[2] = 12.0;
  // A spindle speed that differs only below a whole revolution is no change.
  opts.spindle_speed = 1000.4;
  // The fields are surface speed, feed per tooth, spindle speed and cut feed. 1000.9 and 1000.4
  // share the whole part 1000, so they count as equal.
  const UI_PARAM_feeds_speeds_s before{31.0, 0.1, 1000.9, 200.0};
  EXPECT_FALSE(UI_PARAM_feeds_derive(&operation, before, &opts));
  EXPECT_DOUBLE_EQ(opts.feeds[2], 12.0);
  EXPECT_DOUBLE_EQ(opts.surface_speed, 31.0);
  // A changed cut feed alone gives the feed per tooth and the percentage feeds.
  opts.feeds[PARAM_kCutFeed] = 300.0;
  // Feed per tooth becomes 300 / 2 / 1000 = 0.15, dividing by 1000 and not by 1000.4, and feed 2
  // becomes half of 300.
  EXPECT_TRUE(UI_PARAM_feeds_derive(&operation, before, &opts));
  EXPECT_DOUBLE_EQ(opts.feed_per_tooth, 300.0 / 2 / 1000.0);
  EXPECT_DOUBLE_EQ(opts.feeds[2], 150.0);
  // An object whose class has no tool diameter keeps S, N and F as they are.
  PARAM_class_set_undefined(CAM_CLASS_PMOP_FC, PARAM_ATT_TOOL_DIAMETER);
  ZQS::PARAM plain{"PLAIN", CAM_CLASS_PMOP_FC};
  PARAM_feedrate_opts_s other;
  PARAM_ask_feedrate_opts(&plain, &other);
  other.percentages[0] = 10;
  other.surface_speed = 80.0;
  other.feeds[PARAM_kCutFeed] = 500.0;
  // Without a tool diameter the speed formulas are skipped, but the call still reports a change
  // because the percentage applies: 10 percent of 500 is 50.
  EXPECT_TRUE(UI_PARAM_feeds_derive(&plain, UI_PARAM_feeds_speeds_s{}, &other));
  EXPECT_DOUBLE_EQ(other.spindle_speed, 0.0);
  EXPECT_DOUBLE_EQ(other.feed_per_tooth, 0.0);
  EXPECT_DOUBLE_EQ(other.feeds[2], 50.0);
}

// ---- units --------------------------------------------------------------------------------

TEST_F(FeedsDialogTest, SetUnitsGivesTheUnitToItsGroupOfFeeds) {
  // Runs once with plain fields and once with status items, since the unit has to reach the feeds
  // in both forms of the dialog.
  for (bool status_items : {false, true}) {
    host::ScopedHost fresh(ui);
    if (status_items) UI_CAM_STATUS_register_ui_component();
    ZQS::PARAM g{"G", CAM_CLASS_NCGRP};
    ZQS::PARAM op{"OP", CAM_CLASS_MILL_OPER, &g};
    // Every feed gets its own object on the operation, so a unit found there later was written to
    // that feed and not inherited.
    for (int feed = 0; feed < PARAM_kFeedCount; ++feed) set_feed(op, feed, 100.0 + feed);
    ui.page("Feeds").set("Set Cut Units", "mmpr").set("Set Non-Cut Units", "None").ok();
    ASSERT_EQ(UI_PARAM_feedrate_dialog(&op), MT_ANSWER_OK);
    // The two lists together cover feeds 0 to 10. Feeds 0, 6, 7 and 9 follow the non-cut menu, and
    // the others follow the cut menu.
    for (int feed : {1, 2, 3, 4, 5, 8, 10}) EXPECT_EQ(unit_of(op, feed), PARAM_FEED_UNIT_PER_REV) << status_items << feed;
    for (int feed : {0, 6, 7, 9}) EXPECT_EQ(unit_of(op, feed), PARAM_FEED_UNIT_NONE) << status_items << feed;
    EXPECT_EQ(op.ask_int(PARAM_ATT_CUT_UNIT), PARAM_FEED_UNIT_PER_REV);
    EXPECT_EQ(op.ask_int(PARAM_ATT_NON_CUT_UNIT), PARAM_FEED_UNIT_NONE);
    EXPECT_EQ(ui.dialogs().back().closed("Set Cut Units")->value, "mmpr");
    // Ended inside the loop, while this pass's objects still exist; the fixture's destructor would
    // come too late for them.
    if (status_items) UI_CAM_STATUS_end_session();
  }
}

// ---- library ------------------------------------------------------------------------------

TEST_F(FeedsDialogTest, ResetFromTableTellsWhatIsMissing) {
  struct Case {
    bool library;
    const char* part_material;
    const char* tool_material;
    const char* cut_method;
    host::MessageKind kind;
    std::vector<std::string> lines;  // empty: no message
  };
  // Each of the middle cases leaves out one of the three search keys. The last supplies all three
  // but names a material without a row, which is reported as information and not as an error.
  const Case cases[] = {
      {false, "STEEL", "Carbide", "Rough", host::MessageKind::Error, {}},
      {true, "", "Carbide", "Rough", host::MessageKind::Error, {"Part Material Undefined."}},
      {true, "STEEL", "", "Rough", host::MessageKind::Error, {"Tool Material Undefined."}},
      {true, "STEEL", "Carbide", "", host::MessageKind::Error, {"Cut Method Undefined."}},
      {true, "BRASS", "Carbide", "Rough", host::MessageKind::Information,
       {"Unable to find an entry in the Feeds and", "Speeds library matching the current Part",
        "Material, Tool Material and Cut Method.", "No parameters have been changed."}},
  };
  for (const Case& c : cases) {
    host::ScopedHost fresh(ui);
    if (c.library) host::cam::add_feeds_library_row({"STEEL", "Carbide", "Rough", 120.0, 0.08, 50, 80});
    ZQS::PARAM t{"T", CAM_CLASS_CUTTER};
    t.set_string(PARAM_ATT_TOOL_MATERIAL, c.tool_material);
    ZQS::PARAM op{"OP", CAM_CLASS_MILL_OPER};
    op.set_tag(PARAM_ATT_TOOL, t.GetTag());
    host::cam::set_part_material(&op, c.part_material);
    op.set_string(PARAM_ATT_CUT_METHOD, c.cut_method);
    op.set_real(PARAM_ATT_SURFACE_SPEED, 31.0);
    set_feed(op, PARAM_kCutFeed, 200.0);
    // Counted before the dialog runs, so the checks below look at messages from this case alone.
    std::size_t messages = ui.messages().size();
    ui.press("Reset from Table").ok();
    ASSERT_EQ(UI_PARAM_feedrate_dialog(&op), MT_ANSWER_OK);
    // Without a library the button does nothing visible: no message appears and the values stay.
    if (c.lines.empty()) {
      EXPECT_EQ(ui.messages().size(), messages);
    } else {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      const host::MessageRecord& m = ui.messages().back();
      EXPECT_EQ(m.kind, c.kind);
      // The leading space belongs to the title and is compared exactly.
      EXPECT_EQ(m.title, " Feeds Speeds Error");
      EXPECT_EQ(m.lines, c.lines);
    }
    // The dialog was closed with OK, so unchanged values here mean the failed lookup left the
    // dialog's own record alone too.
    EXPECT_DOUBLE_EQ(op.ask_real(PARAM_ATT_SURFACE_SPEED), 31.0);
    EXPECT_DOUBLE_EQ(feed_of(op, PARAM_kCutFeed), 200.0);
  }
}

TEST_F(FeedsDialogTest, ResetFromTableShowsTheLibraryValues) {
  // After the three keys come the surface speed, the feed per tooth and the percentages for Engage
  // and First Cut, as the values checked below show.
  host::cam::add_feeds_library_row({"STEEL", "Carbide", "Rough", 120.0, 0.08, 50, 80});
  host::cam::set_part_material(&operation, "STEEL");
  operation.set_string(PARAM_ATT_CUT_METHOD, "Rough");
  ui.press("Reset from Table").cancel();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_CANCEL);
  const host::DialogRecord& d = dialog();
  // 120 on a diameter of 10 gives about 3819.7 rpm. The cut feed is then 0.08 * 2 * 3819.7, about
  // 611.2, with Engage at 50 percent of it and First Cut at 80 percent.
  const double n = 120.0 * 1000.0 / (std::numbers::pi * 10.0);
  EXPECT_EQ(d.closed("Surface Speed (smm)")->value, "120");
  EXPECT_EQ(d.closed("Feed per Tooth (mm)")->value, "0.08");
  EXPECT_EQ(spindle_speed_shown(d), shown_real(n));
  EXPECT_EQ(d.closed("Cut")->value, shown_real(0.08 * 2 * n));
  EXPECT_EQ(d.closed("Engage")->value, shown_real(0.08 * 2 * n * 0.5));
  EXPECT_EQ(d.closed("First Cut")->value, shown_real(0.08 * 2 * n * 0.8));
  EXPECT_TRUE(ui.messages().empty());
  // Cancel: the object keeps its values.
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 31.0);
  EXPECT_DOUBLE_EQ(feed_of(operation, PARAM_kCutFeed), 200.0);
}

TEST_F(FeedsDialogTest, SetMachiningDataReloadsTheRecordOrLeavesItOnFailure) {
  host::cam::set_part_material(&operation, "STEEL");
  operation.set_string(PARAM_ATT_CUT_METHOD, "Rough");
  // No library: the core reports its error and nothing changes.
  ui.press("Set Machining Data").ok();
  // The error does not close the dialog; the scripted OK that follows the button still ends it
  // normally.
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Set Machining Data");
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Error);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 31.0);
  EXPECT_EQ(dialog().closed("Surface Speed (smm)")->value, "31");
  // With the library the operation gets its data and the dialog shows it.
  host::cam::add_feeds_library_row({"STEEL", "Carbide", "Rough", 90.0, 0.05, 100, 100});
  ui.press("Set Machining Data").cancel();
  UI_PARAM_feedrate_dialog(&operation);
  // Still the one message from the first attempt, so the second button press succeeded.
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(dialog(1).closed("Surface Speed (smm)")->value, "90");
  EXPECT_EQ(dialog(1).closed("Spindle Speed (rpm)")->value, "on");
  EXPECT_EQ(spindle_speed_shown(dialog(1)), shown_real(90.0 * 1000.0 / (std::numbers::pi * 10.0)));
  // The dialog was cancelled, yet the operation holds 90. Set Machining Data writes to the
  // operation at once, whereas Reset from Table fills just the dialog.
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 90.0);
}

TEST_F(FeedsDialogTest, MachiningDataOfAnElementComeFromItsOperation) {
  host::cam::add_feeds_library_row({"STEEL", "Carbide", "Rough", 90.0, 0.05, 100, 100});
  host::cam::set_part_material(&operation, "STEEL");
  operation.set_string(PARAM_ATT_CUT_METHOD, "Rough");
  ZQS::PARAM meop{"ME_1", CAM_CLASS_MEOP};
  // The tag links the element to the operation it stands for; material, cut method and tool are
  // set on that operation, not on the element.
  meop.set_tag(PARAM_ATT_REPRESENTED_OPERATION, operation.GetTag());
  ui.press("Set Machining Data").ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&meop), MT_ANSWER_OK);
  EXPECT_TRUE(ui.messages().empty());
  // The operation receives the data through the button, and the element receives its values
  // through the OK. Both writes are checked.
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 90.0);
  // The dialog edits the element: it takes the values it showed.
  EXPECT_DOUBLE_EQ(meop.ask_real(PARAM_ATT_SURFACE_SPEED), 90.0);
  EXPECT_NEAR(feed_of(meop, PARAM_kCutFeed), 0.05 * 2 * 90.0 * 1000.0 / (std::numbers::pi * 10.0), 1e-9);
}

// ---- the check at OK ----------------------------------------------------------------------

TEST_F(FeedsDialogTest, ZeroCutFeedOnlyForExemptSelections) {
  ZQS::PARAM ttd{"TURN_1", CAM_CLASS_TTD_TURN};
  // Three old-style operations separate the two conditions: seq_free has the sequence type and
  // data of 0, seq_cutting has the type but data of 1, and other_type has data of 0 without the
  // type. Only the first is exempt.
  ZQS::PARAM seq_free{"SEQ_1", CAM_CLASS_OLDOPR};
  seq_free.set_int(PARAM_ATT_OPERATION_TYPE, OLDOPR_kTypeSequence);
  host::cam::set_oldopr_data(&seq_free, OLDOPR_data_s{0});
  ZQS::PARAM seq_cutting{"SEQ_2", CAM_CLASS_OLDOPR};
  seq_cutting.set_int(PARAM_ATT_OPERATION_TYPE, OLDOPR_kTypeSequence);
  host::cam::set_oldopr_data(&seq_cutting, OLDOPR_data_s{1});
  ZQS::PARAM other_type{"OLD_1", CAM_CLASS_OLDOPR};
  host::cam::set_oldopr_data(&other_type, OLDOPR_data_s{0});
  struct Case {
    std::vector<ZQS::PARAM*> selection;
    bool allowed;
  };
  // An empty selection gives no exemption, and one object that is not exempt spoils a mixed
  // selection, as the last case shows.
  const Case cases[] = {
      {{}, false},
      {{&ttd}, true},
      {{&seq_free}, true},
      {{&ttd, &seq_free}, true},
      {{&seq_cutting}, false},
      {{&other_type}, false},
      {{&ttd, &operation}, false},
  };
  for (const Case& c : cases) {
    // The dialog always edits the same operation. What varies is the navigator selection, which is
    // what decides whether a zero cut feed passes.
    host::cam::set_navigator_selection(c.selection);
    set_feed(operation, PARAM_kCutFeed, 200.0);
    std::size_t first = ui.dialogs().size();
    ui.page("Feeds").set("Cut", "0").ok();
    // A refused OK leaves the dialog open, so the script needs a valid feed and a second OK to
    // finish.
    if (!c.allowed) ui.set("Cut", "120").ok();
    ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
    const host::DialogRecord& d = ui.dialogs().at(first);
    EXPECT_EQ(d.refusals, c.allowed ? 0 : 1) << c.selection.size();
    EXPECT_DOUBLE_EQ(feed_of(operation, PARAM_kCutFeed), c.allowed ? 0.0 : 120.0);
    if (!c.allowed) {
      const host::MessageRecord& m = ui.messages().back();
      EXPECT_EQ(m.title, "Invalid Feed");
      EXPECT_THAT(m.lines, ElementsAre("Cut feed rate must be positive."));
      // The focus moves to the offending field, so the user can correct it straight away.
      EXPECT_EQ(d.focus_at_close, d.shown("Cut")->index);
    }
  }
  // The data of an old-style operation is loaded for the test and unloaded again.
  EXPECT_GE(host::cam::oldopr_load_count(&seq_free), 1);
  EXPECT_FALSE(OLDOPR_is_loaded(&seq_free));
  // Now the data is loaded before the dialog opens. The check must leave it loaded, since it may
  // unload only what it loaded itself.
  OLDOPR_load(&seq_free);
  host::cam::set_navigator_selection({&seq_free});
  ui.page("Feeds").set("Cut", "0").ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  EXPECT_TRUE(OLDOPR_is_loaded(&seq_free));
}

TEST_F(FeedsDialogTest, NegativeFeedsAreAlwaysRefused) {
  ZQS::PARAM ttd{"TURN_1", CAM_CLASS_TTD_TURN};
  // This selection would permit a cut feed of zero, which shows that the exemption does not extend
  // to negative values.
  host::cam::set_navigator_selection({&ttd});
  struct Case {
    const char* field;
    double value;
    const char* line;
  };
  // A feed counts as negative only beyond the length tolerance. With 0.0254, a value of -0.01
  // passes and -0.5 is refused.
  host::geom::set_tolerances(0.0254, 1e-10);
  for (const Case& c : {Case{"Cut", -0.5, "Negative Feeds not allowed."}, Case{"Rapid", -0.5, "Negative Feeds not allowed."},
                        Case{"Engage", -0.01, nullptr}}) {
    // Remembers the index of the dialog about to open, so the checks read this case's record and
    // not an earlier one.
    std::size_t first = ui.dialogs().size();
    std::size_t messages = ui.messages().size();
    ui.page("Feeds").set(c.field, c.value).ok();
    if (c.line) ui.set(c.field, "5").ok();
    ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
    const host::DialogRecord& d = ui.dialogs().at(first);
    if (!c.line) {
      EXPECT_EQ(d.refusals, 0) << c.field;  // within the length tolerance
      continue;
    }
    EXPECT_EQ(d.refusals, 1) << c.field;
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, "Invalid Feed");
    EXPECT_THAT(ui.messages().back().lines, ElementsAre(c.line));
    EXPECT_EQ(d.focus_at_close, d.shown(c.field)->index);
  }
}

TEST_F(FeedsDialogTest, EachSpeedEntryRecomputesAtOnce) {
  struct Case {
    const char* field;
    const char* value;
    const char* watched;  // a field that follows the entry
    std::string shown;
  };
  const double n = 62.0 * 1000.0 / (std::numbers::pi * 10.0);
  // Expected results: 62 gives about 1973.52 rpm; 2000 rpm gives 62.8, cut to 62; and 0.3 * 2 *
  // 1000 gives a cut feed of 600.
  const Case cases[] = {
      {"Surface Speed (smm)", "62", kSpindleSpeed, shown_real(n)},
      {kSpindleSpeed, "2000", "Surface Speed (smm)", "62"},
      {"Feed per Tooth (mm)", "0.3", "Cut", "600"},
  };
  for (const Case& c : cases) {
    // Cancel keeps the cases independent, because every one starts again from the fixture's
    // values.
    ui.set(c.field, c.value).cancel();
    EXPECT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_CANCEL);
    const host::DialogRecord& d = ui.dialogs().back();
    // "@6" is a position and not a label, so that field is reached through its toggle. The
    // std::string makes this a comparison of text and not of pointers.
    const int watched = c.watched == std::string(kSpindleSpeed) ? d.shown("Spindle Speed (rpm)")->index + 1
                                                                 : d.shown(c.watched)->index;
    EXPECT_EQ(d.at_close.at(static_cast<std::size_t>(watched)).value, c.shown) << c.field;
  }
  // Cancelled: the object keeps its speeds.
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 31.0);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SPINDLE_SPEED), 1000.0);
  EXPECT_DOUBLE_EQ(feed_of(operation, PARAM_kCutFeed), 200.0);
}

TEST_F(FeedsDialogTest, CancelLeavesTheObjectAndApplyKeepsTheDialog) {
  ui.page("Feeds").set("Cut", "321").set("Rapid", "5000").cancel();
  EXPECT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_CANCEL);
  EXPECT_DOUBLE_EQ(feed_of(operation, PARAM_kCutFeed), 200.0);
  // Rapid was typed as well; after Cancel the operation must not even hold an object of its own
  // for it.
  EXPECT_FALSE(operation.has_own(PARAM_ask_feed_attribute(0)));
  // Apply checks and shows the dialog again with the applied values; only OK writes.
  ui.page("Feeds").set("Cut", "321").apply();
  // Apply brings the dialog up a second time, so the script needs another answer for it. The
  // expected title confirms that it is the same dialog.
  ui.expect("Feeds and Speeds").ok();
  EXPECT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().back().shown("Cut")->value, "321");
  EXPECT_DOUBLE_EQ(feed_of(operation, PARAM_kCutFeed), 321.0);
  // 321 / 2 flutes / 1000 rpm = 0.1605.
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_FEED_PER_TOOTH), 321.0 / 2 / 1000.0);
}

// ---- the rest of the Speeds and More pages ---------------------------------------------------

TEST_F(FeedsDialogTest, RangeAndTextFieldsFollowTheirToggles) {
  // Text Status goes on and off again, so its field must end up insensitive and not merely have
  // stayed that way.
  ui.set("Range Status", "on").set("Range", "HIGH").set("Text Status", "on").set("Text Status", "off").ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&operation), MT_ANSWER_OK);
  const host::DialogRecord& d = dialog();
  EXPECT_TRUE(d.closed("Range")->sensitive);
  EXPECT_FALSE(d.closed("Text")->sensitive);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_RANGE_STATUS), 1);
  EXPECT_EQ(operation.ask_string(PARAM_ATT_RANGE_TEXT), "HIGH");
  EXPECT_EQ(operation.ask_int(PARAM_ATT_TEXT_STATUS), 0);
  // Switching a toggle on puts the focus in its text field.
  ui.set("Text Status", "on").cancel();
  UI_PARAM_feedrate_dialog(&operation);
  EXPECT_EQ(dialog(1).focus_at_close, dialog(1).shown("Text")->index);
  // Range is sensitive from the start this time, because the first dialog stored its status as on.
  EXPECT_TRUE(dialog(1).shown("Range")->sensitive);
}

TEST_F(FeedsDialogTest, OutputModeStartsAsSfmForSomeOperationTypesOnce) {
  struct Case {
    int type;
    int mode_set;
    const char* shown;
  };
  // Types 2 and 5 open as SFM and type 3 does not. The last case has the marker attribute already
  // set, so type 2 keeps RPM: the default is applied once and does not override a later choice.
  for (const Case& c : {Case{2, 0, "SFM"}, Case{5, 0, "SFM"}, Case{3, 0, "RPM"}, Case{2, 1, "RPM"}}) {
    host::ScopedHost fresh(ui);
    ZQS::PARAM op{"OP", CAM_CLASS_MILL_OPER};
    op.set_int(PARAM_ATT_OPERATION_TYPE, c.type);
    op.set_int(PARAM_ATT_SPINDLE_MODE_SET, c.mode_set);
    ui.cancel();
    UI_PARAM_feedrate_dialog(&op);
    EXPECT_EQ(ui.dialogs().back().shown("Spindle Output Mode")->value, c.shown) << c.type << "/" << c.mode_set;
    // The marker is set although the dialog was cancelled, so merely opening it uses up the
    // one-time default.
    EXPECT_EQ(op.ask_int(PARAM_ATT_SPINDLE_MODE_SET), c.mode_set || std::string(c.shown) == "SFM" ? 1 : 0);
  }
  // A machining element starts from the operation it stands for.
  ZQS::PARAM op{"OP", CAM_CLASS_MILL_OPER};
  op.set_int(PARAM_ATT_OPERATION_TYPE, 5);
  ZQS::PARAM meop{"ME", CAM_CLASS_MEOP};
  meop.set_tag(PARAM_ATT_REPRESENTED_OPERATION, op.GetTag());
  ui.set("Spindle Direction", "CCLW").ok();
  ASSERT_EQ(UI_PARAM_feedrate_dialog(&meop), MT_ANSWER_OK);
  // The marker goes on the represented operation, while the mode and direction written at OK go on
  // the element.
  EXPECT_EQ(op.ask_int(PARAM_ATT_SPINDLE_MODE_SET), 1);
  EXPECT_EQ(meop.ask_int(PARAM_ATT_SPINDLE_MODE), PARAM_SPINDLE_MODE_SFM);
  EXPECT_EQ(meop.ask_int(PARAM_ATT_SPINDLE_DIRECTION), PARAM_SPINDLE_DIRECTION_CCLW);
}

// ---- turning ------------------------------------------------------------------------------

TEST_F(FeedsDialogTest, TurningMethodGetsTheTurningFeedRates) {
  ZQS::PARAM turning{"TURN_METHOD", CAM_CLASS_TURN_MTHD};
  // With old-style dialogs the turning editor's classic dialog runs.
  CAM_set_ui_comp_run_old_style_dialogs(true);
  ui.set("Cut", "0.3").ok();
  // The caller gets the classic dialog's title and help context here, so the choice of editor is
  // made inside the same entry point.
  EXPECT_EQ(UI_PARAM_feedrate_dialog(&turning), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(dialog().title, "Feedrates");
  EXPECT_EQ(dialog().help_context, "UI_CAM_TURN_FEED_RATES");
  EXPECT_DOUBLE_EQ(feed_of(turning, PARAM_kCutFeed), 0.3);
  // Cancelled, the feeds stay, and the answer is still OK.
  ui.set("Cut", "0.9").cancel();
  // The answer does not tell the caller whether the turning dialog was cancelled. The unchanged
  // 0.3 does.
  EXPECT_EQ(UI_PARAM_feedrate_dialog(&turning), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(feed_of(turning, PARAM_kCutFeed), 0.3);
  for (const auto& d : ui.dialogs()) EXPECT_NE(d.title, "Feeds and Speeds");
  // Otherwise the turning builder dialog, never the generic dialog.
  CAM_set_ui_comp_run_old_style_dialogs(false);
  // Scripts a result of false for the builder dialog; the call still answers OK.
  ui.builder(false);
  EXPECT_EQ(UI_PARAM_feedrate_dialog(&turning), MT_ANSWER_OK);
  // The count stays at the two classic dialogs from above, so the builder dialog did not go
  // through the item-based toolkit.
  EXPECT_EQ(ui.dialogs().size(), 2u);
  ASSERT_FALSE(ui.builders().empty());
  EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::FeedsTurn");
}

}  // namespace
