// The event list dialog: its sensitivity rules and the label of its third
// button, Cut and Paste, Delete of the tool-change marker, double click,
// markers added without a dialog, the remembered width, and Cancel and OK
// with events waiting in the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "events_output/ui_ude.hpp"
#include "events_output/ui_ude_list.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/custdef.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace ui_ude_list_test {
namespace {

using Names = std::vector<std::string>;

constexpr std::size_t kRight = 3;
constexpr std::size_t kDelete = 4;
constexpr std::size_t kButtons = 5;
enum Button : int { kCut, kPaste, kAddEdit, kList };

class EventList : public host::testing::HostTest {
 protected:
  EventList() { host::testing::use_sample_post(); }
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();

  static Names events_of(unsigned tag) {
    const ZQS::UDE_set* set = UDE_set_ask(tag);
    return set ? set->events() : Names{};
  }
  // The sensitivity of Edit, Cut, Paste and Delete as the dialog showed them when it closed.
  struct Sensitivity {
    bool edit, cut, paste, del;
    bool operator==(const Sensitivity&) const = default;
  };
  static Sensitivity closed(const host::DialogRecord& d) {
    const host::EntrySnapshot& buttons = d.at_close[kButtons];
    auto on = [&](int b) {
      return std::find(buttons.insensitive_choices.begin(), buttons.insensitive_choices.end(), b) ==
             buttons.insensitive_choices.end();
    };
    return {on(kAddEdit), on(kCut), on(kPaste), d.at_close[kDelete].sensitive};
  }
};

TEST_F(EventList, SensitivityFollowsTheSelectionAndTheClipboard) {
  struct Case {
    const char* name;
    bool cut_first;
    const char* rows;
    Sensitivity expected;
  };
  const Case cases[] = {
      {"one row, empty clipboard", false, "1", {true, true, false, true}},
      {"two rows, empty clipboard", false, "1,2", {true, true, false, true}},
      {"one row, events cut", true, "1", {false, false, true, false}},
      {"two rows, events cut", true, "1,2", {true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned set = UDE_set_create({"A", "B", "C", "D"});
    if (c.cut_first) ui.set("@3", "A").press("Cut");
    ui.set("@3", c.rows).cancel();
    UI_edit_udes(1, 1, &set);
    EXPECT_EQ(closed(ui.dialogs().back()), c.expected);
    EXPECT_EQ(ui.dialogs().back().at_close[kButtons].choices[kAddEdit], "Edit");
    EXPECT_EQ(events_of(set), (Names{"A", "B", "C", "D"})) << "Cancel puts everything back";
  }
  // Working in the left list: only Add, which reads "Add" again.
  unsigned set = UDE_set_create({"A"});
  ui.set("@3", "A").set("@1", "Dwell").cancel();
  UI_edit_udes(1, 1, &set);
  EXPECT_EQ(closed(ui.dialogs().back()), (Sensitivity{true, false, false, false}));
  EXPECT_EQ(ui.dialogs().back().at_close[kButtons].choices[kAddEdit], "Add");
  // Nothing chosen yet when the dialog comes up: nothing to press.
  ui.cancel();
  UI_edit_udes(1, 1, &set);
  const host::EntrySnapshot& first = ui.dialogs().back().at_show[kButtons];
  EXPECT_EQ(first.insensitive_choices, (std::vector<int>{kCut, kPaste, kAddEdit}));
  EXPECT_FALSE(ui.dialogs().back().at_show[kDelete].sensitive);
}

TEST_F(EventList, CutTakesTheSelectedEventsAndPastePlacesThem) {
  // Rows 2 and 4 are the second and the fourth event; pasted with nothing
  // selected they go before the first, in their cut order.
  unsigned set = UDE_set_create({"A", "B", "C", "D", "E", "F"});
  ui.set("@3", "1,3").press("Cut").press("Paste").ok();
  EXPECT_EQ(UI_edit_udes(1, 1, &set), 6);
  EXPECT_EQ(events_of(set), (Names{"B", "D", "A", "C", "E", "F"}));

  // A second Cut deletes the first one's events; Paste goes after the first
  // selected row. (Cut is offered with events waiting only when the dialog
  // comes up again with the right list worked in last: after Apply.)
  set = UDE_set_create({"A", "B", "C", "D"});
  ZQS::UDE_set* events = UDE_set_ask(set);
  const std::shared_ptr<ZQS::PATH_ude> a = events->event(0)->shared_from_this();
  ui.set("@3", "A").press("Cut").apply().press("Cut");
  ui.set("@3", "B").press("Cut").set("@3", "D").press("Paste").ok();
  EXPECT_EQ(UI_edit_udes(1, 1, &set), 3);
  EXPECT_EQ(events_of(set), (Names{"C", "D", "B"}));
  EXPECT_TRUE(a->deleted());

  // Into an empty set: appended.
  set = UDE_set_create({"A"});
  ui.set("@3", "A").press("Cut").press("Paste").ok();
  EXPECT_EQ(UI_edit_udes(1, 1, &set), 1);
  EXPECT_EQ(events_of(set), Names{"A"});
}

TEST_F(EventList, OkDeletesTheClipboardCancelRestoresEverything) {
  unsigned set = UDE_set_create({"A", "B", "C"});
  ZQS::UDE_set* events = UDE_set_ask(set);
  auto object = std::make_shared<ZQS::PATH_event_object>();
  events->event(1)->attach(object);
  std::vector<std::shared_ptr<ZQS::PATH_ude>> before;
  for (int k = 0; k < 3; ++k) before.push_back(events->event(k)->shared_from_this());
  for (const char* leave : {"cancel", "back"}) {
    SCOPED_TRACE(leave);
    ui.set("@3", "C").press("Delete").set("@3", "A").press("Cut").set("@3", "B").press("Paste");
    if (std::string(leave) == "cancel")
      ui.cancel();
    else
      ui.back();
    EXPECT_EQ(UI_edit_udes(1, 1, &set), 3);
    ASSERT_EQ(events->count(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(events->event(k), before[static_cast<std::size_t>(k)].get()) << k;
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(events->event(k)->deleted());
    EXPECT_EQ(object->event(), nullptr) << "the attached object's reference is put back";
  }
  EXPECT_EQ(object->log_count(), 2) << "logged once for each opening";
  // OK with an event still cut: it is deleted; the attached object points at its event.
  ui.set("@3", "A").press("Cut").ok();
  EXPECT_EQ(UI_edit_udes(1, 1, &set), 2);
  EXPECT_TRUE(before[0]->deleted());
  EXPECT_EQ(object->event(), before[1].get());
}

TEST_F(EventList, DeletingTheToolChangeMarkerDropsOutputLoadTool) {
  o.cavity_mill->set_logical(PARAM_ATT_OUTPUT_LOAD_TOOL, true);
  unsigned set = UDE_set_create({"Tool_Change_Marker", "Coolant Off"});
  ui.set("@3", "Tool Change Marker").press("Delete").ok();
  UI_edit_udes(1, 1, &set);
  EXPECT_TRUE(o.cavity_mill->has_own(PARAM_ATT_OUTPUT_LOAD_TOOL)) << "without an operation nothing is touched";
  set = UDE_set_create({"Tool_Change_Marker", "Coolant Off"});
  ui.set("@3", "Tool Change Marker").press("Delete").ok();
  UI_edit_oper_start_udes(1, 1, &set, o.cavity_mill);
  EXPECT_FALSE(o.cavity_mill->has_own(PARAM_ATT_OUTPUT_LOAD_TOOL));
  EXPECT_EQ(events_of(set), Names{"Coolant Off"});
  const host::EntrySnapshot& after = ui.dialogs().back().at_close[kButtons];
  EXPECT_EQ(after.insensitive_choices, (std::vector<int>{kCut, kPaste, kAddEdit})) << "only Delete (and List) stay";
}

TEST_F(EventList, DoubleClickEditsTheFirstSelectedRow) {
  unsigned set = UDE_set_create({});
  for (double seconds : {2.5, 7.0}) {
    auto dwell = ZQS::PATH_udeFactory::from_def_file(UDE_set_ask(set), nullptr, "Dwell");
    dwell->set_real(0, seconds);
    UDE_set_ask(set)->append(dwell);
  }
  ui.set("@3", "0,1").script("double-click @3 1");
  ui.expect("Dwell").set("Seconds", "3").ok().ok();
  EXPECT_EQ(UI_edit_udes(1, 1, &set), 2);
  EXPECT_DOUBLE_EQ(UDE_set_ask(set)->event(0)->param(0)->real_value, 3.0);
  EXPECT_DOUBLE_EQ(UDE_set_ask(set)->event(1)->param(0)->real_value, 7.0);
}

TEST_F(EventList, MarkersAreAddedWithoutADialogAtTheEnd) {
  unsigned set = UDE_set_create({"Coolant Off"});
  ui.set("@1", "Start Marker").press("Add").ok();
  EXPECT_EQ(UI_edit_udes(1, 1, &set), 2);
  EXPECT_EQ(events_of(set), (Names{"Coolant Off", "Start_Marker"}));
  for (const host::DialogRecord& d : ui.dialogs()) EXPECT_EQ(d.title, "User Defined Events");
  EXPECT_EQ(ui.dialogs().back().at_show[kRight].choices, (Names{"Coolant Off", "Start Marker"}));
  // A double click on an offered event adds it too (its dialog first).
  ui.script("double-click @1 \"Optional Stop\"").expect("Optional Stop").ok().ok();
  EXPECT_EQ(UI_edit_udes(1, 1, &set), 3);
  EXPECT_EQ(events_of(set).back(), "Optional Stop");
  // The tool-change marker asks for its operation's flag; Cancel there adds nothing.
  ui.set("@1", "Tool Change Marker").press("Add").expect("Tool Change Marker").cancel().ok();
  EXPECT_EQ(UI_edit_oper_start_udes(1, 1, &set, o.cavity_mill), 3);
}

// Shown again after an edit, the right list scrolls to the edited row: it
// comes first unless fewer rows than the list shows (10) follow it; never
// before the first row.
TEST_F(EventList, TheRightListScrollsToTheEditedRow) {
  struct Case {
    int events;
    int row;
    int top;
  };
  for (const Case& c : {Case{3, 2, 0}, Case{15, 12, 5}, Case{15, 3, 3}}) {
    SCOPED_TRACE(c.events * 100 + c.row);
    unsigned set = UDE_set_create(Names(static_cast<std::size_t>(c.events), "Start_Marker"));
    ui.set("@3", std::to_string(c.row)).press("Edit").ok();
    UI_edit_udes(1, 1, &set);
    ASSERT_GE(ui.dialogs().size(), 2u);
    EXPECT_EQ(ui.dialogs().back().at_show[kRight].list_top, c.top);
  }
}

TEST_F(EventList, TheWidthIsKeptAcrossOpenings) {
  unsigned set = UDE_set_create({"A"});
  ui.resize("620").ok();
  UI_edit_udes(1, 1, &set);
  ui.ok();
  UI_edit_udes(1, 1, &set);
  EXPECT_EQ(ui.dialogs().back().width_at_show, 620);
}

TEST_F(EventList, ListWritesTheSelectedEventsOrAll) {
  unsigned set = UDE_set_create({"A", "B", "C"});
  host::clear_listing();
  ui.set("@3", "B").press("List").ok();
  UI_edit_udes(1, 1, &set);
  EXPECT_EQ(host::listing_lines(), Names{"B"});
}

// The end of the user's input cancels each dialog that is up once: the
// event's own dialog (nothing added), then the list (everything undone).
TEST_F(EventList, EndOfInputCancelsOnce) {
  unsigned set = UDE_set_create({"A", "B"});
  ui.set("@3", "A").press("Delete").set("@1", "Dwell").press("Add").endOfInput();
  EXPECT_EQ(UI_edit_udes(1, 1, &set), 2);
  EXPECT_EQ(events_of(set), (Names{"A", "B"}));
  std::vector<std::string> titles;
  for (const host::DialogRecord& d : ui.dialogs()) titles.push_back(d.title);
  EXPECT_EQ(titles, (Names{"User Defined Events", "Dwell", "User Defined Events"}));
  // A new set: nothing comes of it.
  unsigned none = 0;
  EXPECT_EQ(UI_edit_udes(1, 1, &none), 0);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(ui.dialogs().size(), 4u);
}

// The spindle marker's feed dialog of turning operations: the mode and value
// by operation type.
TEST_F(EventList, TheTurningFeedsTakeTheModeAndValueOfTheOperationType) {
  struct Case {
    int type;
    UI_UDE_feed_args_s expected;
  };
  for (int attribute : {2800, 2900})
    ZQS::PARAM_add_att_def({attribute, "turning feed value", ZQS::PARAM_ATT_INT, false, [] { return ZQS::AttributeValue(0); }});
  o.cavity_mill->set_int(2800, 7);
  o.cavity_mill->set_int(2900, 9);
  const Case cases[] = {{510, {0, 7}}, {520, {1, 9}}, {550, {2, -1}}, {540, {3, -1}}, {530, {4, -1}}, {210, {-1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    o.cavity_mill->set_int(PARAM_ATT_OPERATION_TYPE, c.type);
    EXPECT_EQ(UI_UDE_popup_feed_args(o.cavity_mill), c.expected);
  }
}

TEST_F(EventList, TheSpindleMarkerOpensTheTurningFeedsByStyle) {
  for (bool old_style : {true, false}) {
    SCOPED_TRACE(old_style);
    CAM_set_ui_comp_run_old_style_dialogs(old_style);
    const int loads = host::cam::turn_feed_load_count();
    if (old_style)
      ui.expect("Feeds and Speeds").ok();
    else
      ui.builder(true);
    UI_UDE_popup_feed_dialog(o.cavity_mill);
    EXPECT_EQ(host::cam::turn_feed_load_count(), loads + (old_style ? 1 : 0)) << "options only for old-style dialogs";
  }
  CAM_set_ui_comp_run_old_style_dialogs(false);
  ASSERT_FALSE(ui.builders().empty());
  EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::FeedsTurn");
}

}  // namespace
}  // namespace ui_ude_list_test
