// The wire-EDM cut-path items through the scripted toolkit: Smooth Lead In
// and Lead Out Register and Stop Point (the distance checked only with the
// toggle on, the toggles' sensitivity), and Tab Points with its "Tab Point"
// sub-dialog (specify, apply, edit, remove, the check table, the traversal
// method, the default width, "Info", cut type 2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param_dispatch.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm_cut_path.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/units.hpp"
#include "param_items/param_item_runner.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_param_wedm_cut_path.hpp"

namespace wedm_cut_path_tests {

using wedm_test::WedmDirect;
using wedm_test::WedmTest;

// The Tab Point sub-dialog's thread-method menu (it has no label): its second option menu.
constexpr const char* kThreadMenu = "kind:8#2";

// Adds helpers to the wire-EDM fixture. The tests script the user's steps on ui first, then run
// the items, and then read the dialog records, the messages and the operation's parameters.
class WedmCutPath : public WedmTest {
 protected:
  tag_t point(double x, double y, double z) { return host::geom::create_point(host::geom::Vec3{x, y, z}); }
  // The tab arrays and the tab count are stored separately, so both are written to keep them in
  // step. The braces of a tab give start point, end point, thread point, thread method, width and
  // method, in this order.
  void set_tabs(const std::vector<WEOP_tab_s>& tabs) {
    WEOP__set_tab_arrays(op, tabs);
    WEOP__set_num_tabs(op, static_cast<int>(tabs.size()));
  }
  // Answers a vector so that a test can compare all three coordinates in one check.
  static std::vector<double> at(tag_t p) {
    double xyz[3] = {0, 0, 0};
    ES_ask_coordinates_of_point(p, xyz);
    return {xyz[0], xyz[1], xyz[2]};
  }
  // Finds the nth record with this title, counted from 1. The countdown stands after the title
  // test, so records with other titles do not use it up. Null when there are fewer.
  const host::DialogRecord* dialog(const std::string& title, int occurrence = 1) {
    for (const auto& d : ui.dialogs())
      if (d.title == title && --occurrence == 0) return &d;
    return nullptr;
  }
  // Collects the texts of the temporary displays present at the moment of the call, so it has to
  // run while the dialog waits if the dialog's markers are wanted.
  static std::vector<std::string> temp_texts() {
    std::vector<std::string> out;
    for (const auto& t : host::geom::temp_displays())
      if (t.kind == host::geom::TempDisplay::Kind::Text) out.push_back(t.text);
    return out;
  }
};

// ---- smooth leads and stop point ----------------------------------------------------------------

TEST_F(WedmCutPath, CreatedMarksAndLabelsOfTheItems) {
  // Pairs of item id and the created mark expected for it.
  const std::pair<int, int> marks[] = {{4145, 2}, {4146, 2}, {4056, 3}, {4069, 3}};
  for (const auto& [id, mark] : marks) {
    SCOPED_TRACE(id);
    WedmDirect item(op, id);
    ASSERT_NE(item.item.data, nullptr);
    EXPECT_EQ(item.item.created, mark);
    EXPECT_TRUE(item.resolved.served);
  }
}

// In the operation's dialog: a refused distance keeps the dialog open with
// its message, and Cancel leaves it.
TEST_F(WedmCutPath, DistancesAreCheckedOnlyWithTheirToggleOn) {
  struct Case {
    int id;
    const char* toggle;
    const char* distance;  // selector of the distance field
    const char* flag;
    const char* typed;
    int attribute;
    std::vector<std::string> lines;  // empty: accepted and written
  };
  const std::vector<std::string> in = {"Invalid smooth lead in distance specified!",
                                       "Enter a value larger than or equal to zero."};
  const std::vector<std::string> out = {"Invalid smooth lead out distance specified!",
                                        "Enter a value larger than or equal to zero."};
  const std::vector<std::string> stop = {"Invalid stop distance specified!",
                                         "Enter a value larger than or equal to zero."};
  // The two values near zero enclose the tolerance: -0.0009 is accepted and -0.0011 refused. A
  // refused value with the toggle on is accepted with it off.
  const Case cases[] = {
      {4145, "Smooth Lead In Register", "Distance", "on", "-0.5", 972, in},
      {4145, "Smooth Lead In Register", "Distance", "on", "-0.0009", 972, {}},  // within the tolerance
      {4145, "Smooth Lead In Register", "Distance", "on", "-0.0011", 972, in},
      {4145, "Smooth Lead In Register", "Distance", "off", "-0.5", 972, {}},
      {4146, "Smooth Lead Out Register", "Distance", "on", "-0.5", 973, out},
      {4146, "Smooth Lead Out Register", "Distance", "off", "-3", 973, {}},
      {4146, "Smooth Lead Out Register", "Distance", "on", "2", 973, {}},
      {4056, "Stop Point", "Distance", "on", "-0.5", 917, stop},
      {4056, "Stop Point", "Distance", "off", "-0.5", 917, {}},
      {4056, "Stop Point", "Distance", "on", "0", 917, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.toggle) + " " + c.flag + " " + c.typed);
    // Takes away the distance and the flags an earlier case stored on the operation, so that each
    // case starts from the same state.
    op->remove_own(c.attribute);
    for (int flag : {970, 971, 918}) op->remove_own(flag);
    // Emptied for each case, so that the check for no writes sees this run alone.
    PARAM_clear_writes();
    const std::size_t before = ui.messages().size();
    // The distance is sensitive only with the toggle on: typed first.
    ui.set(c.toggle, "on").set(c.distance, c.typed).set(c.toggle, c.flag).ok();
    // A refusal leaves the dialog waiting, so the script needs one more step to end it. That is
    // also why the run then answers Cancel.
    if (!c.lines.empty()) ui.cancel();
    EXPECT_EQ(run_in_operation_dialog({{c.id, ""}}), c.lines.empty() ? MT_ANSWER_OK : MT_ANSWER_CANCEL);
    EXPECT_EQ(lines_since(before, "Error"), c.lines);
    if (!c.lines.empty()) {
      EXPECT_EQ(last().refusals, 1) << "the dialog stayed open";
      EXPECT_TRUE(PARAM_ask_writes().empty()) << "a refused distance writes nothing";
      continue;
    }
    // An accepted distance is stored just as typed: -0.0009 is not raised to zero, and -0.5 is
    // written even though its toggle is off.
    EXPECT_DOUBLE_EQ(op->ask_real(c.attribute), std::stod(c.typed));
    // Each item has its own flag attribute: 970 for 4145, 971 for 4146 and 918 for 4056.
    const int flag_attribute = c.id == 4145 ? 970 : c.id == 4146 ? 971 : 918;
    EXPECT_EQ(op->ask_int(flag_attribute), std::string(c.flag) == "on" ? 1 : 0);
  }
}

TEST_F(WedmCutPath, TogglesMakeTheirEntriesSensitive) {
  WEOP__set_stop_flag(op, 0);
  WEOP__set_smooth_lead_in_flag(op, true);
  op->set_int(919, 7);  // a stored stop type outside the menu
  // Turns both toggles round from their stored state, so the entries of each item must change
  // between the opening and the close.
  ui.set("Stop Point", "on").set("Smooth Lead In Register", "off").cancel();
  // The order of the items numbers the fields with equal labels: the first Distance belongs to
  // 4145, the second to 4056.
  run({{4145, ""}, {4056, ""}});
  const host::DialogRecord& d = last();
  ASSERT_NE(d.shown("Type"), nullptr);
  // shown() reads the entries as the dialog opened, closed() as it was left. These lines check the
  // stored flags, the later ones the toggles just set.
  EXPECT_TRUE(d.shown("Distance")->sensitive);
  EXPECT_FALSE(d.shown("Type")->sensitive);
  EXPECT_FALSE(d.shown("Distance", 2)->sensitive);
  EXPECT_EQ(d.shown("Type")->value, "Opstop") << "a stored type outside the menu shows as the first";
  EXPECT_FALSE(d.closed("Distance")->sensitive);
  EXPECT_TRUE(d.closed("Type")->sensitive);
  EXPECT_TRUE(d.closed("Distance", 2)->sensitive);
}

// A stored stop flag other than 0 or 1 shows the toggle on with its type and
// distance to edit; the distance is checked, and an unchanged OK keeps the flag.
TEST_F(WedmCutPath, AStopFlagOtherThanOneShowsTheToggleOnWithItsFields) {
  WEOP__set_stop_flag(op, 2);
  PARAM_clear_writes();
  ui.ok();
  EXPECT_EQ(run_in_operation_dialog({{4056, ""}}), MT_ANSWER_OK);
  const host::DialogRecord& d = last();
  EXPECT_EQ(d.shown("Stop Point")->value, "on");
  EXPECT_TRUE(d.shown("Type")->sensitive);
  EXPECT_TRUE(d.shown("Distance")->sensitive);
  // The toggle can only say on or off, so an OK that leaves it alone must keep the 2 and not turn
  // it into 1.
  EXPECT_EQ(WEOP__ask_stop_flag(op), 2);
  EXPECT_TRUE(PARAM_ask_writes().empty()) << "an unchanged OK writes nothing";

  const std::size_t before = ui.messages().size();
  // The refused OK keeps the dialog open and the Cancel ends it. The check applies although the
  // stored flag is 2, since the toggle shows on.
  ui.set("Distance", "-0.5").ok().cancel();
  EXPECT_EQ(run_in_operation_dialog({{4056, ""}}), MT_ANSWER_CANCEL);
  EXPECT_EQ(lines_since(before, "Error"),
            (std::vector<std::string>{"Invalid stop distance specified!", "Enter a value larger than or equal to zero."}));
  // Once the toggle is really changed, the odd flag gives way to a plain 0.
  ui.set("Stop Point", "off").ok();
  run_in_operation_dialog({{4056, ""}});
  EXPECT_EQ(WEOP__ask_stop_flag(op), 0);
}

TEST_F(WedmCutPath, StopTypeAndFlagsAreWrittenOnOk) {
  // Distance#3 is the third field of that label. The three items are run in the order 4145, 4146,
  // 4056, so it is the one of the stop point.
  ui.set("Stop Point", "on").set("Type", "Stop").set("Distance#3", "4").set("Smooth Lead Out Register", "on").ok();
  EXPECT_EQ(run({{4145, ""}, {4146, ""}, {4056, ""}}), MT_ANSWER_OK);
  EXPECT_EQ(WEOP__ask_stop_flag(op), 1);
  EXPECT_EQ(WEOP__ask_stop_type(op), 1);
  EXPECT_DOUBLE_EQ(WEOP__ask_stop_distance(op), 4.0);
  EXPECT_EQ(WEOP__ask_smooth_lead_out_flag(op), 1);
  // The lead in toggle was not touched, so its flag must still read 0 after an OK that wrote its
  // neighbours.
  EXPECT_EQ(WEOP__ask_smooth_lead_in_flag(op), 0);
}

TEST_F(WedmCutPath, UnchangedOkWritesNothingAndEndOfInputCancelsOnce) {
  // Stored values are set first, so that the OK has something it could wrongly write back. The
  // writes made here are cleared before the run.
  WEOP__set_stop_flag(op, 1);
  WEOP__set_smooth_lead_in_distance(op, 1.5);
  set_tabs({{point(1, 2, 3), 0, 0, 0, 5.0, 1}});
  PARAM_clear_writes();
  ui.ok();
  const wedm_test::ItemList items = {{4145, ""}, {4146, ""}, {4056, ""}, {4069, ""}};
  EXPECT_EQ(run(items), MT_ANSWER_OK);
  EXPECT_TRUE(PARAM_ask_writes().empty());
  ui.endOfInput();
  EXPECT_EQ(run(items), MT_ANSWER_CANCEL);
  // One dialog for each of the two runs: the end of the input cancels the dialog once and does not
  // open it again.
  EXPECT_EQ(ui.dialogs().size(), 2u);
}

// ---- Start/End -------------------------------------------------------------------------------------

TEST_F(WedmCutPath, StartEndOpensTheMachineControlDialogsAndMarksTheItemOnOk) {
  struct Case {
    const char* button;
    const char* title;
    // Given to script() as the last step, so that one table covers OK, Cancel and Back.
    const char* answer;  // the step that ends the opened dialog
    int modified;
  };
  const Case cases[] = {
      {"Start/End Events", "Machine Control", "ok", 1},
      {"Start/End Events", "Machine Control", "cancel", 0},
      {"In-Path Events", "In-Path Machine Control", "ok", 1},
      {"In-Path Events", "In-Path Machine Control", "back", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.answer);
    PARAM_clear_writes();
    // Neither expected value is -1, so a step that did not run, or an item that was not found,
    // fails the comparison below.
    int modified = -1;
    ui.press(c.button).expect(c.title).script(c.answer);
    // Runs after the opened dialog has ended and before the item's own dialog is cancelled, while
    // the item can still be looked up as running.
    ui.run("modified", [&] {
      const UI_CSTD_custom_item_s* item = param_item_test::running_item(4034);
      modified = item ? item->modified : -1;
    });
    ui.cancel();
    EXPECT_EQ(run({{4034, ""}}), MT_ANSWER_CANCEL);
    EXPECT_EQ(modified, c.modified);
    if (c.modified == 0) {
      EXPECT_TRUE(PARAM_ask_writes().empty()) << "a dialog left without OK changes nothing";
    }
  }
}

TEST_F(WedmCutPath, StartEndBuildsOneRowOfTwoButtons) {
  ui.cancel();
  run({{4034, ""}});
  ASSERT_FALSE(last().at_show.empty());
  // The first entry of the dialog is the row itself: both buttons are choices of one entry, not
  // two entries.
  const host::EntrySnapshot& row = last().at_show[0];
  EXPECT_EQ(row.kind, MT_KIND_BUTTON_BOX);
  EXPECT_EQ(row.choices, (std::vector<std::string>{"Start/End Events", "In-Path Events"}));
}

// ---- tab points ------------------------------------------------------------------------------------

TEST_F(WedmCutPath, NoTabsOpensWithRegionFirstAndOnlySpecify) {
  // Accepting Pass First in a later test leaves this attribute at 0. The menu must still show
  // Region First here, so without tabs the stored method does not decide what is shown.
  op->set_int(WEOP_ATT_REGION_METHOD, 0);
  ui.cancel();
  run({{4069, ""}});
  const host::EntrySnapshot* menu = last().shown("Traversal Method");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->value, "Region First");
  EXPECT_FALSE(menu->sensitive);
  const host::EntrySnapshot* row = last().shown("Tab Points");
  ASSERT_NE(row, nullptr);
  // The buttons are a separate entry right behind the Tab Points label, hence the index plus one.
  const host::EntrySnapshot& buttons = last().at_show[static_cast<std::size_t>(row->index + 1)];
  EXPECT_EQ(buttons.choices, (std::vector<std::string>{"Specify", "Remove All", "Edit"}));
  // Choices are counted from 0, so these are Remove All and Edit. Both need a tab to work on, and
  // there is none.
  EXPECT_EQ(buttons.insensitive_choices, (std::vector<int>{1, 2}));
}

TEST_F(WedmCutPath, CutType2DisablesSpecifyRemoveAllAndEdit) {
  // With a tab stored, Remove All and Edit would otherwise have something to act on, so it is the
  // cut type that greys all three buttons.
  op->wire_cut_type = 2;
  set_tabs({{point(1, 2, 3), 0, 0, 0, 5.0, 1}});
  ui.cancel();
  run({{4069, ""}});
  const host::EntrySnapshot* row = last().shown("Tab Points");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(last().at_show[static_cast<std::size_t>(row->index + 1)].insensitive_choices,
            (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(last().shown("Traversal Method")->sensitive);
  EXPECT_TRUE(temp_texts().empty()) << "no markers for cut type 2";
}

TEST_F(WedmCutPath, SpecifyAndApplyTwiceAppendsTwoTabs) {
  const tag_t existing = point(0, 0, 0);
  // This tab has an end point and the width 1.0, so the new tabs below show whether that width is
  // wrongly carried over.
  set_tabs({{existing, point(5, 0, 0), 0, 0, 1.0, 0}});
  ui.press("Specify").expect("Tab Point");
  // This Specify is the button inside Tab Point and asks for the point; the one before it opened
  // the dialog. Apply stores the tab and leaves the dialog ready for the next.
  ui.press("Specify").point(10, 20, 30).apply();
  ui.press("Specify").point(40, 50, 30).apply();
  // Cancel leaves Tab Point without dropping the two applied tabs, and the OK then writes them
  // with the item.
  ui.cancel().ok();
  EXPECT_EQ(run({{4069, ""}}), MT_ANSWER_OK);
  const std::vector<WEOP_tab_s> tabs = WEOP__ask_tabs(op);
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0].start_point, existing);
  EXPECT_EQ(at(tabs[1].start_point), (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(at(tabs[2].start_point), (std::vector<double>{40, 50, 30}));
  // Starts at 1, since tab 0 was there before and keeps its own values.
  for (std::size_t k = 1; k < 3; ++k) {
    EXPECT_EQ(tabs[k].method, 1);
    EXPECT_EQ(tabs[k].end_point, NULL_TAG);
    EXPECT_DOUBLE_EQ(tabs[k].width, 5.08) << "the last tab has an end point: the metric default";
  }
  const host::DialogRecord* sub = dialog("Tab Point");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->cue, "Specify tab point");
  EXPECT_EQ(sub->shown("Tab Point")->kind, MT_KIND_LABEL);
  EXPECT_FALSE(sub->shown("Tab End Point")->sensitive);
  EXPECT_FALSE(sub->shown("Previous")->sensitive);
  EXPECT_FALSE(sub->shown("Next")->sensitive);
  // Picking a point makes the dialog show again, which adds a second record. Its button is then
  // named Respecify.
  const host::DialogRecord* again = dialog("Tab Point", 2);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->shown("Respecify"), nullptr) << "the start point is set";
}

TEST_F(WedmCutPath, DefaultWidthByUnitsOrTheLastTab) {
  struct Case {
    int units;
    std::vector<WEOP_tab_s> tabs;
    double width;
  };
  const tag_t p = point(1, 1, 1);
  // The last tab's width is taken over only when that tab has no end point: 3.5 stays 3.5 in the
  // third case, and falls back to 5.08 in the fourth.
  const Case cases[] = {
      {PART_UNITS_MM, {}, 5.08},
      {PART_UNITS_INCH, {}, 0.2},
      {PART_UNITS_MM, {{p, 0, 0, 0, 3.5, 1}}, 3.5},
      {PART_UNITS_MM, {{p, point(2, 2, 2), 0, 0, 3.5, 0}}, 5.08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The units are set before the dialog opens, because the default width is read from what it
    // first shows.
    host::set_part_units(c.units);
    set_tabs(c.tabs);
    const std::size_t before = ui.dialogs().size();
    ui.press("Specify").expect("Tab Point").cancel().cancel();
    run({{4069, ""}});
    ASSERT_GT(ui.dialogs().size(), before + 1);
    // The run's first record, at index before, is the item dialog. The next one is Tab Point as it
    // opened.
    EXPECT_DOUBLE_EQ(std::stod(ui.dialogs()[before + 1].shown("Glue Tab Width")->value), c.width);
  }
  // The part units are shared by the whole program, so they go back to millimetres for the tests
  // that follow.
  host::set_part_units(PART_UNITS_MM);
}

TEST_F(WedmCutPath, EditWritesTheRingExactly) {
  // The second tab has a thread point of its own, to show below that choosing another thread
  // method does not clear it.
  const tag_t a = point(1, 0, 0), b = point(2, 0, 0), c = point(3, 0, 0), t = point(4, 0, 0);
  set_tabs({{a, b, 0, 0, 1.0, 0}, {c, 0, t, 1, 2.0, 1}});
  // Edit starts at the first tab and Next moves to the second, so the width and the thread method
  // typed here belong to the second tab alone.
  ui.press("Edit").expect("Tab Point").press("Next").set("Glue Tab Width", "2.5").set(kThreadMenu, "Thread at Lead In");
  ui.ok().ok();
  EXPECT_EQ(run({{4069, ""}}), MT_ANSWER_OK);
  const std::vector<WEOP_tab_s> tabs = WEOP__ask_tabs(op);
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0].start_point, a);
  EXPECT_EQ(tabs[0].end_point, b);
  EXPECT_EQ(tabs[0].method, 0);
  EXPECT_EQ(tabs[1].start_point, c);
  EXPECT_EQ(tabs[1].thread_point, t);
  EXPECT_EQ(tabs[1].thread_method, 2);
  EXPECT_DOUBLE_EQ(tabs[1].width, 2.5);
  // List 954 must hold one entry for each of the two tabs; editing does not add or drop any.
  EXPECT_EQ(op->ask_tag_list(954).size(), 2u);
  const host::DialogRecord* first = dialog("Tab Point");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->cue, "Edit tab points");
  EXPECT_EQ(first->shown("Method")->value, "Start & End Points");
  EXPECT_NE(first->shown("Tab Start Point"), nullptr);
  // The first tab is defined by its two points, so its width cannot be edited.
  EXPECT_FALSE(first->shown("Glue Tab Width")->sensitive);
  EXPECT_TRUE(first->shown("Next")->sensitive);
  // Next shows the dialog again, so the second record is the one at the last tab, with Previous
  // open and Next closed.
  const host::DialogRecord* second = dialog("Tab Point", 2);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->shown("Previous")->sensitive);
  EXPECT_FALSE(second->shown("Next")->sensitive);
}

// A tab's method or thread method outside its menu shows as the first
// choice and stays through an OK that leaves the menu so; a choice is written.
TEST_F(WedmCutPath, TabCodesOutsideTheirMenusStayUntilChosen) {
  const tag_t a = point(1, 0, 0), b = point(2, 0, 0);
  // Thread method 7 and method 5 are codes that neither menu has.
  set_tabs({{a, b, 0, 7, 1.0, 5}});
  ui.press("Edit").expect("Tab Point").ok().ok();
  EXPECT_EQ(run({{4069, ""}}), MT_ANSWER_OK);
  const host::DialogRecord* edit = dialog("Tab Point");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->shown("Method")->value, "Start & End Points");
  std::vector<WEOP_tab_s> tabs = WEOP__ask_tabs(op);
  ASSERT_EQ(tabs.size(), 1u);
  // The dialog showed the first choice, but the user did not choose it, so the stored 5 and 7 must
  // survive the OK.
  EXPECT_EQ(tabs[0].method, 5);
  EXPECT_EQ(tabs[0].thread_method, 7);
  // Now both menus are really set, so the codes that match the choices replace the odd ones.
  ui.press("Edit").expect("Tab Point").set("Method", "Point & Tab Width").set(kThreadMenu, "Thread at Lead In");
  ui.ok().ok();
  EXPECT_EQ(run({{4069, ""}}), MT_ANSWER_OK);
  tabs = WEOP__ask_tabs(op);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0].method, 1);
  EXPECT_EQ(tabs[0].thread_method, 2);
}

TEST_F(WedmCutPath, RemovingTheOnlyTabInEditModeLeavesNone) {
  set_tabs({{point(1, 0, 0), 0, 0, 0, 1.0, 1}});
  // One OK is scripted, where leaving both dialogs usually takes two answers. With its last tab
  // gone Tab Point ends by itself, and the OK goes to the item dialog.
  ui.press("Edit").expect("Tab Point").press("Remove Current").ok();
  EXPECT_EQ(run({{4069, ""}}), MT_ANSWER_OK);
  EXPECT_EQ(WEOP__ask_num_tabs(op), 0);
  EXPECT_EQ(ui.dialogs().size(), 3u) << "the item dialog, Tab Point, the item dialog again";
}

TEST_F(WedmCutPath, RemoveAllThenOkLeavesNoneThenCancelKeepsThem) {
  set_tabs({{point(1, 0, 0), 0, 0, 0, 1.0, 1}, {point(2, 0, 0), 0, 0, 0, 1.0, 1}});
  // Remove All acts on the dialog's own list. Cancel drops that list, so the operation still has
  // both tabs.
  ui.press("Remove All").cancel();
  EXPECT_EQ(run({{4069, ""}}), MT_ANSWER_CANCEL);
  EXPECT_EQ(WEOP__ask_num_tabs(op), 2);
  // The menu had already gone grey when the dialog closed, because the list was empty by then even
  // though nothing was written.
  EXPECT_EQ(last().closed("Traversal Method")->sensitive, false);
  ui.press("Remove All").ok();
  EXPECT_EQ(run({{4069, ""}}), MT_ANSWER_OK);
  EXPECT_EQ(WEOP__ask_num_tabs(op), 0);
  EXPECT_TRUE(WEOP__ask_tabs(op).empty());
}

TEST_F(WedmCutPath, TheCheckTableOfATab) {
  struct Case {
    const char* name;
    const char* method;
    const char* thread;
    bool start, end, thread_point;
    const char* width;
    std::vector<std::string> lines;  // empty: stored
  };
  // The first five cases each lack one thing and expect the message for it. The last two are
  // complete. With both points given a width of 0 is accepted, while the point method refuses it.
  const Case cases[] = {
      {"no point", "Point & Tab Width", "Same as Tab Point", false, false, false, "1",
       {"A tab point is required to define the tab.", "Please specify a valid tab point."}},
      {"width 0", "Point & Tab Width", "Same as Tab Point", true, false, false, "0",
       {"Invalid tab width specified!", "Please enter a value larger than zero"}},
      {"no start", "Start & End Points", "Same as Tab Start Point", false, true, false, "1",
       {"A tab start point is required to define the tab.", "Please specify a valid tab start point."}},
      {"no end", "Start & End Points", "Same as Tab Start Point", true, false, false, "1",
       {"A tab end point is required to define the tab.", "Please specify a valid tab end point."}},
      {"no thread point", "Point & Tab Width", "User Defined", true, false, false, "1",
       {"A tab thread point is required to define the tab.", "Please specify a valid tab thread point."}},
      {"start and end ignore the width", "Start & End Points", "Same as Tab Start Point", true, true, false, "0", {}},
      {"thread point given", "Point & Tab Width", "User Defined", true, false, true, "1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without tabs, so the count at the end is 1 when the tab was stored and 0
    // when it was refused.
    set_tabs({});
    const std::size_t before = ui.messages().size();
    // The width first: its entry is sensitive for the first method only.
    ui.press("Specify").expect("Tab Point").set("Glue Tab Width", c.width).set("Method", c.method);
    // The thread menu comes after the method, since its first choice is worded by the method: Same
    // as Tab Point for one, Same as Tab Start Point for the other.
    ui.set(kThreadMenu, c.thread);
    // The buttons are addressed by their place in the dialog: @2 asks for the start point, @4 for
    // the end point and @9 for the thread point.
    if (c.start) ui.press("@2").point(1, 2, 3);
    if (c.end) ui.press("@4").point(4, 5, 6);
    if (c.thread_point) ui.press("@9").point(7, 8, 9);
    ui.ok();
    // A refused tab keeps Tab Point open, so it has to be cancelled before the last OK can reach
    // the item dialog.
    if (!c.lines.empty()) ui.cancel();
    ui.ok();
    EXPECT_EQ(run({{4069, ""}}), MT_ANSWER_OK);
    EXPECT_EQ(lines_since(before, "Error"), c.lines);
    EXPECT_EQ(WEOP__ask_num_tabs(op), c.lines.empty() ? 1 : 0);
  }
}

TEST_F(WedmCutPath, EndOfInputInTabPointCancelsOnce) {
  set_tabs({{point(1, 0, 0), 0, 0, 0, 1.0, 1}});
  // The width is typed but not confirmed when the input ends, so the 3 must be lost and the stored
  // 1.0 kept.
  ui.press("Edit").expect("Tab Point").set("Glue Tab Width", "3").endOfInput();
  EXPECT_EQ(run({{4069, ""}}), MT_ANSWER_CANCEL);
  EXPECT_EQ(ui.dialogs().size(), 3u) << "the item dialog, Tab Point, the item dialog again: each cancelled once";
  EXPECT_DOUBLE_EQ(WEOP__ask_tabs(op).at(0).width, 1.0);
}

TEST_F(WedmCutPath, PassFirstWithAlternateDirectionIsRefused) {
  set_tabs({{point(1, 0, 0), 0, 0, 0, 1.0, 1}});
  // Direction 0 is the alternate one, which cannot go together with Pass First.
  WEOP__set_cut_direction(op, 0);
  PARAM_clear_writes();
  ui.set("Traversal Method", "Pass First").ok();
  // The refusal does not hold the dialog open: the run still answers OK, and the error message and
  // the empty list of writes are what show it.
  EXPECT_EQ(run({{4069, ""}}), MT_ANSWER_OK);
  EXPECT_EQ(lines_since(0, "Error"), (std::vector<std::string>{"Cannot specify Pass First and alternate movements together."}));
  EXPECT_TRUE(PARAM_ask_writes().empty());
  // The same choice is accepted once the direction is no longer alternate. It is stored as 0.
  WEOP__set_cut_direction(op, 1);
  ui.set("Traversal Method", "Pass First").ok();
  EXPECT_EQ(run({{4069, ""}}), MT_ANSWER_OK);
  EXPECT_EQ(WEOP__ask_region_method(op), 0);
}

TEST_F(WedmCutPath, InfoListsTheCurrentTab) {
  set_tabs({{point(1, 2, 3), point(4, 5, 6), 0, 2, 1.0, 0}, {point(7, 8, 9), 0, 0, 0, 1.0, 1}});
  // The listing collects lines across calls, so it is emptied before the lines are compared as a
  // whole.
  host::clear_listing();
  // Info is pressed once on each tab, so the listing must follow the tab now shown and not start
  // at the first again.
  ui.press("Edit").expect("Tab Point").press("Info").press("Next").press("Info").cancel().cancel();
  run({{4069, ""}});
  // The method decides the headings: two points for the first tab, a single Tab Point for the
  // second. Thread method 2 prints as Thread at Lead In and 0 as the same point. The line breaks
  // inside the strings are part of the comparison.
  const std::vector<std::string> expected = {
      "    Tab Start Point:\n", "        X =   1.000000", "        Y =   2.000000", "        Z =   3.000000\n\n",
      "    Tab End Point:\n",   "        X =   4.000000", "        Y =   5.000000", "        Z =   6.000000\n\n",
      "    Tab Thread Point:\n", "        Thread at Lead In\n", " ",
      "    Tab Point:\n",       "        X =   7.000000", "        Y =   8.000000", "        Z =   9.000000\n\n",
      "    Tab Thread Point:\n", "        Same as tab point\n", " "};
  EXPECT_EQ(host::listing_lines(), expected);
}

TEST_F(WedmCutPath, MarkersShowTheOperationsTabsAndTheCurrentPoints) {
  set_tabs({{point(1, 0, 0), 0, 0, 0, 1.0, 1}});
  std::vector<std::string> in_item, in_sub;
  // Reads the markers while the item dialog is open, before the first press; after the run they
  // are gone.
  ui.run("item", [&] { in_item = temp_texts(); });
  ui.press("Specify").expect("Tab Point").set("Method", "Start & End Points");
  // The two points are picked but not applied, so their markers come from the dialog and not from
  // the operation's tabs.
  ui.press("@2").point(3, 0, 0).press("@4").point(4, 0, 0);
  ui.run("sub", [&] { in_sub = temp_texts(); }).cancel().cancel();
  run({{4069, ""}});
  EXPECT_EQ(in_item, (std::vector<std::string>{" Tab"}));
  // The stored tab keeps its marker while the sub-dialog is open, and the two points being defined
  // are added behind it.
  EXPECT_EQ(in_sub, (std::vector<std::string>{" Tab", " Tab Start Pt", " Tab End Pt"}));
  EXPECT_TRUE(temp_texts().empty()) << "every marker goes with its dialog";
}

}  // namespace wedm_cut_path_tests
