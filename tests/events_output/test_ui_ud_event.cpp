// The event parameter dialog built from typed parameters, and the position
// (Goto, From, GoHome) and Output Load Tool dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "events_output/ui_ud_event.hpp"
#include "events_output/ui_ud_goto.hpp"
#include "host/cam/events.hpp"
#include "host/cam/param_writes.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/items.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace ui_ud_event_test {
namespace {

using ZQS::PATH_ude;
using ZQS::PATH_ude_param_s;

using host::testing::ude_param;

// Drives the event parameter, position and Output Load Tool dialogs with scripted input and checks
// what they show and write back. The user's actions are queued on `ui` before the call, in the
// order in which the location function and the dialogs ask for them. The calls return -2 for OK,
// -3 for Cancel and -4 for Back. Afterwards the tests read the recorded dialog, whose entries are
// kept as they were at show and at close, and the event's parameters or its write count. The
// fixture puts the sample post in place before a test body runs.
class EventDialogs : public host::testing::HostTest {
 protected:
  EventDialogs() { host::testing::use_sample_post(); }
  static std::shared_ptr<PATH_ude> made(const std::string& name) {
    return ZQS::PATH_udeFactory::from_def_file(nullptr, nullptr, name);
  }
};

// Every letter, an unknown one among them, with statuses.
std::shared_ptr<PATH_ude> all_letters() {
  // Tests address these parameters by index: 0 Flag, 1 Count, 2 Depth, 3 Note, 4 Odd, 5 Mode, 6
  // Where, 7 Axis. Entry indexes in the dialog differ: the status of Depth takes an extra entry,
  // so its value is entry 3 and Note entry 4, while Odd has none, which brings Mode back to 5.
  PATH_ude_param_s depth = ude_param("Depth", 'd', true);
  depth.real_value = 2.0;
  PATH_ude_param_s mode = ude_param("Mode", 'o');
  mode.options = {"LOW", "HIGH"};
  mode.text = "MEDIUM";  // none of the options
  return std::make_shared<PATH_ude>(
      "Probe", std::vector<PATH_ude_param_s>{ude_param("Flag", 'b'), ude_param("Count", 'i'), depth, ude_param("Note", 's'),
                                             ude_param("Odd", 'x'), mode, ude_param("Where", 'p'), ude_param("Axis", 'v')});
}

TEST_F(EventDialogs, EntriesFollowTheLettersAndStatusesDriveSensitivity) {
  auto event = all_letters();
  // "@3" addresses an entry by its position, here the value of Depth. The status has to be
  // switched on first, because the value is greyed until then.
  ui.expect("Probe").set("Depth Status", "on").set("@3", "4.5").set("Count", "3").ok();
  EXPECT_EQ(UI_UDE_event_dialog("Probe", "Event Dialog", event.get()), -2);
  const host::DialogRecord& d = ui.dialogs().back();
  // b, i, status + d, s, (x none), o, p label + row, v label + row, then three hooks.
  const std::vector<int> kinds = {MT_KIND_TOGGLE, MT_KIND_INTEGER,    MT_KIND_TOGGLE, MT_KIND_REAL,
                                  MT_KIND_TEXT,   MT_KIND_OPTION_MENU, MT_KIND_LABEL,  MT_KIND_BUTTON_BOX,
                                  MT_KIND_LABEL,  MT_KIND_BUTTON_BOX,  MT_KIND_OK_HOOK, MT_KIND_SHOW_HOOK,
                                  MT_KIND_UNMAP_HOOK};
  EXPECT_EQ(d.kinds(), kinds);
  EXPECT_FALSE(d.at_show[3].sensitive) << "a status that is off greys its value";
  EXPECT_TRUE(d.at_close[3].sensitive);
  EXPECT_EQ(d.focus_at_close, 3) << "switching the status on puts the focus into its value";
  EXPECT_EQ(d.at_show[5].value, "LOW") << "a text of none of the options shows the first";
  EXPECT_TRUE(event->param(2)->status);
  EXPECT_DOUBLE_EQ(event->param(2)->real_value, 4.5);
  EXPECT_EQ(event->param(1)->int_value, 3);
  EXPECT_EQ(event->param(5)->text, "MEDIUM") << "the event's own text stays unless the user chose one";
}

TEST_F(EventDialogs, AnUnchangedOkWritesTheSameValuesAndCancelNothing) {
  auto event = all_letters();
  // Cancel and Back differ in the code returned, but both drop the typed 9, so the count stays at
  // its initial 0.
  ui.set("Count", "9").cancel();
  EXPECT_EQ(UI_UDE_event_dialog("Probe", "Event Dialog", event.get()), -3);
  EXPECT_EQ(event->param(1)->int_value, 0);
  ui.set("Count", "9").back();
  EXPECT_EQ(UI_UDE_event_dialog("Probe", "Event Dialog", event.get()), -4);
  EXPECT_EQ(event->param(1)->int_value, 0);
  // An event without parameters has nothing to edit or write, and OK is still reported as -2.
  auto empty = std::make_shared<PATH_ude>("Stop", std::vector<PATH_ude_param_s>{});
  ui.ok();
  EXPECT_EQ(UI_UDE_event_dialog("Stop", "Event Dialog", empty.get()), -2);
}

TEST_F(EventDialogs, APointIsWrittenOnlyOnOk) {
  auto event = all_letters();
  ui.press("Select").point(1, 2, 3).cancel();
  UI_UDE_event_dialog("Probe", "Event Dialog", event.get());
  EXPECT_EQ(event->param(6)->object, 0u) << "Cancel keeps the old point";
  // The first cancel answers the second pick and leaves the dialog running; the ok then accepts
  // the dialog with the point picked before.
  ui.press("Select").point(1, 2, 3).press("Select").cancel().ok();
  UI_UDE_event_dialog("Probe", "Event Dialog", event.get());
  EXPECT_NE(event->param(6)->object, 0u) << "a cancelled second pick keeps the first";
}

TEST_F(EventDialogs, TheOverrideToggleGovernsItsEntriesInTwoEventsOnly) {
  struct Case {
    const char* event;
    std::vector<bool> insensitive_after;  // the entries after the toggle, at show
  };
  const Case cases[] = {
      {"length_compensation", {true}},
      {"cutcom", {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    auto event = made(c.event);
    ui.set("Override", "on").ok();
    EXPECT_EQ(UI_UDE_event_dialog(c.event, "Event Dialog", event.get()), -2);
    const host::DialogRecord& d = ui.dialogs().back();
    // The length of the list tells how many entries the toggle at index 0 governs. For cutcom
    // these are entries 1 and 2, grey at show and open at close once Override is on, and entry 3
    // must be open from the start.
    for (std::size_t k = 0; k < c.insensitive_after.size(); ++k) {
      EXPECT_FALSE(d.at_show[1 + k].sensitive) << k;
      EXPECT_TRUE(d.at_close[1 + k].sensitive) << k;
    }
    EXPECT_TRUE(d.at_show[1 + c.insensitive_after.size()].sensitive) << "the next one is its own";
  }
  // Anywhere else a parameter of that name is a plain toggle.
  auto other = std::make_shared<PATH_ude>(
      "Other", std::vector<PATH_ude_param_s>{ude_param("Override", 'b', false, "Overide operation param"),
                                             ude_param("Register", 'i')});
  ui.ok();
  UI_UDE_event_dialog("Other", "Event Dialog", other.get());
  // Entry 1 is Register. The parameter name Override alone does not tie it to the toggle; the
  // event has to be one of the two above.
  EXPECT_TRUE(ui.dialogs().back().at_show[1].sensitive);
}

TEST_F(EventDialogs, LongLabelsAreCut) {
  const std::string long_label(200, 'L');
  // The parameter with a status takes entries 0 and 1, its status toggle and its value, so the
  // label of the text parameter is at entry 2. With 200 characters both labels exceed their
  // limits.
  auto event = std::make_shared<PATH_ude>(
      "Long", std::vector<PATH_ude_param_s>{ude_param(long_label.c_str(), 'd', true), ude_param(long_label.c_str(), 's')});
  ui.ok();
  UI_UDE_event_dialog("Long", "Event Dialog", event.get());
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.at_show[0].label.size(), 50u) << "a status label holds 50 characters";
  EXPECT_EQ(d.at_show[2].label.size(), 132u);
}

// The position dialog works in work coordinates.
class PositionDialog : public EventDialogs {
 protected:
  // Each matrix row is a work axis in absolute coordinates: X is (0, 1, 0) and Y is (-1, 0, 0). A
  // work point (1, 2, 0) is therefore (10, 0, 0) + (0, 1, 0) + (-2, 0, 0) = (8, 1, 0).
  void turn_wcs_about_z() {
    const double origin[3] = {10, 0, 0};
    const double matrix[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    WCS_set_origin_and_orientation(origin, matrix);
  }
};

TEST_F(PositionDialog, TheToolAxisIsShownInWorkCoordinatesAndWrittenBack) {
  turn_wcs_about_z();
  auto event = made("GoHome");
  // In the position events, parameters 1 to 3 are the point, 4 to 6 the tool axis, 7 the feed rate
  // and 8 the feed unit.
  event->set_real(4, 1.0);
  event->set_real(5, 0.0);
  event->set_real(6, 0.0);
  event->set_real(1, 10.0);
  event->set_real(2, 5.0);
  ui.ok().ok();  // the location function, then the dialog
  EXPECT_EQ(UI_UDE_goto_dialog("GoHome", "Event Dialog", event.get()), -2);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.at_show.size(), 11u);
  EXPECT_EQ(d.shown("I")->value, "0");
  EXPECT_EQ(d.shown("J")->value, "-1");
  EXPECT_EQ(d.shown("Xc")->value, "5") << "the point too: (10, 5) is 5 along the work X axis";
  EXPECT_EQ(d.shown("Yc")->value, "0");
  EXPECT_DOUBLE_EQ(event->param(4)->real_value, 1.0);
  EXPECT_NEAR(event->param(5)->real_value, 0.0, 1e-12);
  EXPECT_NEAR(event->param(2)->real_value, 5.0, 1e-12);
  EXPECT_DOUBLE_EQ(event->param(7)->real_value, -1.0) << "From and GoHome write no feed";
  EXPECT_EQ(event->param(8)->text, "None");
  // Typed in work coordinates, written in absolute ones: the work Y axis
  // is the absolute -X axis, work (1, 2, 0) the absolute point (8, 1, 0).
  ui.ok().set("Tool Axis", "on").set("I", "0").set("J", "1").set("Xc", "1").set("Yc", "2").ok();
  UI_UDE_goto_dialog("GoHome", "Event Dialog", event.get());
  EXPECT_NEAR(event->param(4)->real_value, -1.0, 1e-12);
  EXPECT_NEAR(event->param(5)->real_value, 0.0, 1e-12);
  EXPECT_NEAR(event->param(1)->real_value, 8.0, 1e-12);
  EXPECT_NEAR(event->param(2)->real_value, 1.0, 1e-12);
  // The Tool Axis toggle is kept as the status of parameter 4, the first axis component.
  EXPECT_TRUE(event->param(4)->status);
}

// An unchanged OK writes nothing: not the point and axis back through a
// turned work system (which would not give the same digits), not a feed,
// not the Output Load Tool flag, not a parameter of the event dialog (an
// unknown option text and a text longer than its field stay as they are).
TEST_F(PositionDialog, AnUnchangedOkWritesNothing) {
  const double origin[3] = {0.1, 0.2, 0.3};
  const double c = std::cos(0.5), s = std::sin(0.5);
  const double matrix[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
  WCS_set_origin_and_orientation(origin, matrix);
  for (const char* name : {"Goto", "From"}) {
    SCOPED_TRACE(name);
    auto event = made(name);
    // These values, such as 0.1 + 1/3, have no exact binary form, so a conversion to work
    // coordinates and back could change their last digits, and the exact comparison below would
    // show it.
    for (int k = 1; k <= 6; ++k) event->set_real(k, 0.1 * k + 1.0 / 3.0);
    event->set_status(4, true);
    // Accepting a From replaces a feed of its own by -1 and "None", which would be a write. The
    // From case therefore starts with those values, while the Goto keeps a real feed.
    event->set_real(7, std::string(name) == "Goto" ? 120.5 : -1.0);
    event->set_text(8, std::string(name) == "Goto" ? "Per Min" : "None");
    std::vector<PATH_ude_param_s> before;
    for (int k = 0; k < event->param_count(); ++k) before.push_back(*event->param(k));
    // Read after the preparations above, so that the comparison covers the dialog's writes alone.
    const int writes = event->param_writes();
    ui.ok().ok();  // the location function, then the dialog
    EXPECT_EQ(UI_UDE_goto_dialog(name, "Event Dialog", event.get()), -2);
    EXPECT_EQ(event->param_writes(), writes);
    for (int k = 0; k < event->param_count(); ++k) EXPECT_EQ(*event->param(k), before[static_cast<std::size_t>(k)]) << k;
  }

  auto event = all_letters();
  event->set_text(3, std::string(200, 'n'));
  const int writes = event->param_writes();
  ui.ok();
  EXPECT_EQ(UI_UDE_event_dialog("Probe", "Event Dialog", event.get()), -2);
  EXPECT_EQ(event->param_writes(), writes);
  EXPECT_EQ(event->param(3)->text.size(), 200u);
  EXPECT_EQ(event->param(5)->text, "MEDIUM");

  host::testing::SampleSession sample;
  ZQS::PARAM* op = sample.objects().cavity_mill;
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    if (on)
      op->set_logical(PARAM_ATT_OUTPUT_LOAD_TOOL, true);
    else
      op->remove_own(PARAM_ATT_OUTPUT_LOAD_TOOL);
    // Setting up the attribute may itself be recorded as a write, so the record is cleared just
    // before the dialog. Off is prepared by removing the attribute, not by storing false.
    PARAM_clear_writes();
    ui.ok();
    UI_UDE_load_tool_dialog("Tool Change Marker", "Event Dialog", op);
    EXPECT_EQ(PARAM_ask_write_count(), 0u);
  }
}

// The end of the user's input cancels the location request and the dialog,
// once each; nothing is written.
TEST_F(PositionDialog, EndOfInputCancelsOnce) {
  auto event = made("Goto");
  event->set_real(1, 4.0);
  const int writes = event->param_writes();
  // One end of input answers everything that follows: first the location request, which leaves no
  // dialog record, and then the dialog itself, hence a single record and -3.
  ui.endOfInput();
  EXPECT_EQ(UI_UDE_goto_dialog("Goto", "Event Dialog", event.get()), -3);
  EXPECT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.dialogs().back().shown("Xc")->value, "4") << "the event's own point";
  EXPECT_EQ(event->param_writes(), writes);
  // No new input is queued, so this dialog is cancelled as well. The temporary event lives until
  // the call has returned.
  EXPECT_EQ(UI_UDE_event_dialog("Probe", "Event Dialog", all_letters().get()), -3);
  EXPECT_EQ(ui.dialogs().size(), 2u);
}

TEST_F(PositionDialog, GotoFeedRates) {
  // Nine parameters and a feed rate of -1: Custom Feed off, 0 shown, greyed;
  // accepted unchanged it writes -1 again.
  auto from = made("From");
  // A Goto with nine parameters is made by copying those of a From under the other name. It has no
  // parameter 9 to hold the Custom Feed flag, so the toggle follows from the feed rate.
  std::vector<PATH_ude_param_s> params;
  for (int k = 0; k < 9; ++k) params.push_back(*from->param(k));
  auto goto9 = std::make_shared<PATH_ude>("Goto", params);
  ui.ok().ok();
  UI_UDE_goto_dialog("Goto", "Event Dialog", goto9.get());
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.at_show.size(), 14u);
  EXPECT_EQ(d.shown("Custom Feed")->value, "off");
  EXPECT_EQ(d.shown("Feed Rate")->value, "0");
  EXPECT_FALSE(d.shown("Feed Rate")->sensitive);
  EXPECT_FALSE(d.shown("Feed Unit")->sensitive);
  EXPECT_DOUBLE_EQ(goto9->param(7)->real_value, -1.0);
  // A feed rate of its own opens on; switched off it writes -1.
  goto9->set_real(7, 80.0);
  // The rate of 80 opens the toggle on. Switching it off has to be stored in the rate itself, and
  // so the 80 is replaced by -1.
  ui.ok().set("Custom Feed", "off").ok();
  UI_UDE_goto_dialog("Goto", "Event Dialog", goto9.get());
  EXPECT_EQ(ui.dialogs().back().shown("Custom Feed")->value, "on");
  EXPECT_DOUBLE_EQ(goto9->param(7)->real_value, -1.0);
  // Ten parameters: the typed rate is written even with the flag off, the flag kept in 9.
  auto event = made("Goto");
  // The checks below use parameter 9, so the test must stop here if the definition does not
  // provide it.
  ASSERT_EQ(event->param_count(), 10);
  // Custom Feed goes on first so that the rate and unit can be entered, and off last. With ten
  // parameters the 250 survives, because the off state is stored in parameter 9 and need not
  // replace the rate.
  ui.ok().set("Custom Feed", "on").set("Feed Rate", "250").set("Feed Unit", "Per Min").set("Custom Feed", "off").ok();
  UI_UDE_goto_dialog("Goto", "Event Dialog", event.get());
  EXPECT_EQ(ui.dialogs().back().shown("Feed Rate")->value, "-1") << "shown as read";
  EXPECT_DOUBLE_EQ(event->param(7)->real_value, 250.0);
  EXPECT_EQ(event->param(9)->int_value, 0);
  EXPECT_EQ(event->param(8)->text, "Per Min");
}

TEST_F(PositionDialog, AFromAlwaysWritesNoFeedAndALocationMovesThePoint) {
  auto event = made("From");
  // A feed of 30 Per Rev is given beforehand so that its replacement on OK is visible, though the
  // user does not touch it.
  event->set_real(7, 30.0);
  event->set_text(8, "Per Rev");
  ui.point(1, 2, 3).ok();
  UI_UDE_goto_dialog("From", "Event Dialog", event.get());
  EXPECT_DOUBLE_EQ(event->param(7)->real_value, -1.0);
  EXPECT_EQ(event->param(8)->text, "None");
  EXPECT_DOUBLE_EQ(event->param(1)->real_value, 1.0) << "the location given is the point";
  EXPECT_DOUBLE_EQ(event->param(3)->real_value, 3.0);
  // Cancel writes nothing.
  ui.ok().set("Xc", "99").cancel();
  // The queued ok answered the location function and the cancel ended the dialog, so the typed 99
  // is dropped and the point stays at 1.
  EXPECT_EQ(UI_UDE_goto_dialog("From", "Event Dialog", event.get()), -3);
  EXPECT_DOUBLE_EQ(event->param(1)->real_value, 1.0);
}

TEST_F(PositionDialog, OutputLoadTool) {
  host::testing::SampleSession sample;
  ZQS::PARAM* op = sample.objects().cavity_mill;
  op->set_logical(PARAM_ATT_OUTPUT_LOAD_TOOL, true);
  ui.expect("Tool Change Marker").set("Output Load Tool", "off").ok();
  EXPECT_EQ(UI_UDE_load_tool_dialog("Tool Change Marker", "Event Dialog", op), -2);
  EXPECT_EQ(ui.dialogs().back().at_show[0].value, "on");
  // Off is stored as the absence of the attribute, so the check is for ownership and not for a
  // false value.
  EXPECT_FALSE(op->has_own(PARAM_ATT_OUTPUT_LOAD_TOOL)) << "switched off: the attribute is removed";
  ui.set("Output Load Tool", "on").ok();
  UI_UDE_load_tool_dialog("Tool Change Marker", "Event Dialog", op);
  EXPECT_TRUE(op->ask_logical(PARAM_ATT_OUTPUT_LOAD_TOOL));
  ui.set("Output Load Tool", "on").ok();
  // Without an operation the dialog still opens and OK is reported as usual, even though the
  // toggle was switched on.
  EXPECT_EQ(UI_UDE_load_tool_dialog("Tool Change Marker", "Event Dialog", nullptr), -2) << "nothing to write";
}

}  // namespace
}  // namespace ui_ud_event_test
