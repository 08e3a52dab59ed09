// The feed, event and command items of operation dialogs: the cut feed of
// the operation (refusals by operation type, inheritance kept, a shared feed
// copied), the rapid and engage feeds of the global record, and the
// one-button items (Feed Rates, Machine Control, Avoidance Geometry, Set
// Machining Data).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_cam_status_internal.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "oper_dialog_fixture.hpp"
#include "operation/ui_oper.hpp"
#include "operation/ui_oper_feed_event_items.hpp"

namespace oper_feed_event_items_test {
namespace {

using oper_testing::OperDialogTest;

// An operation type for which a cut feed of zero is refused, in contrast to 460 and 461 in the
// cases below.
constexpr int kMillType = 260;

// The subobject may be inherited: the operation reads 1200 here while has_own is false. A missing
// feed, or a subobject of another class, gives -1, a value no case expects.
double feed_of(const PARAM* object) {
  auto feed = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(object->ask_subobject(PARAM_ATT_CUT_FEED));
  return feed ? feed->value() : -1.0;
}

// Besides whole dialogs, these tests drive single items straight through the descriptor table:
// entry 82 creates the item's data, 85 fills its toolkit entries and 86 activates it. All three
// take head(), so a dialog must be opened first, if only one without items.
class FeedEventItems : public OperDialogTest {
 protected:
  // One custom item of the class, created through its dispatch.
  struct Item {
    // The item points at the id beside it, so the two must live and move together. create
    // therefore keeps them in one heap object whose address stays the same when the unique_ptr is
    // handed on.
    CAM_item_id_s id{};
    UI_CSTD_custom_item_s item{};
  };
  std::unique_ptr<Item> create(int id) {
    auto made = std::make_unique<Item>();
    UI_CSTD_set_item_id(&made->id, id, "");
    made->item = {&made->id, -1, -1, nullptr, 0, 0};
    // The data comes last because entry 82 is given the item itself, which must already carry its
    // id.
    made->item.data = descriptor_entry<82>(table())(head(), &made->item);
    return made;
  }
  int activate(Item& item, int answer = 0) { return descriptor_entry<86>(table())(head(), &item.item, answer); }
  static const DescriptorWord* table() { return UI_OPER_ask_descriptor()->entries; }
  // Searches the whole record, since other messages may stand before the wanted one. The result
  // points into that record, so use it before anything further is reported.
  const host::MessageRecord* message_titled(const std::string& title) const {
    for (const auto& m : ui.messages())
      if (m.title == title) return &m;
    return nullptr;
  }
};

// ---- Cut Feed ---------------------------------------------------------------------------

TEST_F(FeedEventItems, CutFeedRefusalsDependOnTheOperationType) {
  struct Case {
    int type;
    const char* typed;
    bool refused;
  };
  // Zero passes for types 460 and 461 only, while -0.5 is refused for 460 as well. The last case
  // is above zero and still refused for the mill type, so the lower bound there is not an exact
  // comparison with 0.
  const Case cases[] = {
      {kMillType, "0", true}, {460, "0", false},       {461, "0", false},
      {460, "-0.5", true},    {kMillType, "-0.5", true}, {kMillType, "0.0000001", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.typed);
    // An accepted case leaves the operation with a feed of its own. Without removing it, the next
    // case would no longer start from the inherited 1200.
    o.cavity_mill->remove_own(PARAM_ATT_CUT_FEED);
    o.cavity_mill->set_int(PARAM_ATT_OPERATION_TYPE, c.type);
    const std::size_t messages = ui.messages().size();
    if (dialog) UI_CSTD_entry<2>(head())(head());
    open(o.cavity_mill, ids({2011}));
    ui.set("Cut Feed", c.typed).ok();
    // After a refused OK the dialog is still open; the extra Cancel ends it, and it must not leave
    // the typed value behind.
    if (c.refused) ui.cancel();
    edit();
    if (c.refused) {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Input Error");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Cut feed rate must be positive"});
      EXPECT_FALSE(o.cavity_mill->has_own(PARAM_ATT_CUT_FEED));
      EXPECT_DOUBLE_EQ(feed_of(o.cavity_mill), 1200.0);
    } else {
      EXPECT_EQ(ui.messages().size(), messages);
      EXPECT_TRUE(o.cavity_mill->has_own(PARAM_ATT_CUT_FEED));
      EXPECT_DOUBLE_EQ(feed_of(o.cavity_mill), 0.0);
    }
    EXPECT_DOUBLE_EQ(feed_of(o.mill_rough), 1200.0) << "the group's feed never changes";
  }
}

TEST_F(FeedEventItems, UnchangedCutFeedStaysInheritedAndAChangedSharedOneIsCopied) {
  open(o.cavity_mill, ids({2011}));
  // Typing the inherited value again is no change: no feed of its own is made and no notice is
  // sent.
  ui.set("Cut Feed", "1200").ok();
  edit();
  EXPECT_FALSE(o.cavity_mill->has_own(PARAM_ATT_CUT_FEED));
  EXPECT_TRUE(o.cavity_mill->notices().empty());

  UI_CSTD_entry<2>(head())(head());
  open(o.cavity_mill, ids({2011}));
  ui.set("Cut Feed", "900").ok();
  edit();
  ASSERT_TRUE(o.cavity_mill->has_own(PARAM_ATT_CUT_FEED));
  EXPECT_DOUBLE_EQ(feed_of(o.cavity_mill), 900.0);
  EXPECT_DOUBLE_EQ(feed_of(o.mill_rough), 1200.0);
  // Compares the objects, not their values: the operation must hold a copy, or the new 900 would
  // show in the group too.
  EXPECT_NE(o.cavity_mill->ask_subobject(PARAM_ATT_CUT_FEED), o.mill_rough->ask_subobject(PARAM_ATT_CUT_FEED));
  // Exactly one notice over both dialogs, because the first one, with the unchanged value, sent
  // none.
  ASSERT_EQ(o.cavity_mill->notices().size(), 1u);
  EXPECT_EQ(o.cavity_mill->notices()[0].code, ZQS::PARAM_kNoticeAttributeChanged);
  EXPECT_EQ(o.cavity_mill->notices()[0].index, PARAM_ATT_CUT_FEED);

  // Its own feed is changed in place from then on.
  const auto own = o.cavity_mill->ask_subobject(PARAM_ATT_CUT_FEED);
  UI_CSTD_entry<2>(head())(head());
  open(o.cavity_mill, ids({2011}));
  ui.set("Cut Feed", "700").ok();
  edit();
  // own still keeps the earlier feed alive, so equal pointers mean that the very same object was
  // changed and not that a new one took its address.
  EXPECT_EQ(o.cavity_mill->ask_subobject(PARAM_ATT_CUT_FEED), own);
  EXPECT_DOUBLE_EQ(feed_of(o.cavity_mill), 700.0);
}

// Cut Feed takes the items' one rule for "unchanged": within the length
// tolerance of the part's units nothing is written (the feed stays
// inherited), beyond it the change is written.
TEST_F(FeedEventItems, CutFeedStoresOnlyChangesBeyondTheTolerance) {
  struct Case {
    int units;
    double offset;  // typed: the inherited 1200 plus this
    bool written;
  };
  const Case cases[] = {
      {PART_UNITS_MM, host::geom::kMetricLengthTolerance / 2, false},
      {PART_UNITS_MM, host::geom::kMetricLengthTolerance * 2, true},
      {PART_UNITS_INCH, host::geom::kInchLengthTolerance / 2, false},
      {PART_UNITS_INCH, host::geom::kInchLengthTolerance * 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.units << " " << c.offset);
    host::set_part_units(c.units);
    o.cavity_mill->remove_own(PARAM_ATT_CUT_FEED);
    if (dialog) UI_CSTD_entry<2>(head())(head());
    open(o.cavity_mill, ids({2011}));
    char typed[64];
    // Seventeen significant digits carry a double through text unchanged. With fewer, an offset as
    // small as half a tolerance could be rounded away, and 1200 itself would be typed.
    std::snprintf(typed, sizeof typed, "%.17g", 1200.0 + c.offset);
    ui.set("Cut Feed", typed).ok();
    edit();
    // Half a tolerance must leave the inherited 1200 untouched, while twice the tolerance must
    // store the sum. Both unit systems are tried because each has its own tolerance.
    EXPECT_EQ(o.cavity_mill->has_own(PARAM_ATT_CUT_FEED), c.written);
    EXPECT_DOUBLE_EQ(feed_of(o.cavity_mill), c.written ? 1200.0 + c.offset : 1200.0);
  }
}

// With the status component the field writes a typed value into the
// operation as it changes; the refusal still holds, and Cancel puts the
// inherited feed back.
TEST_F(FeedEventItems, CutFeedRefusedThroughTheStatusComponent) {
  UI_CAM_STATUS_register_ui_component();
  o.cavity_mill->set_int(PARAM_ATT_OPERATION_TYPE, kMillType);
  open(o.cavity_mill, ids({2011}));
  ui.set("Cut Feed", "0").ok().cancel();
  edit();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Cut feed rate must be positive"});
  EXPECT_FALSE(o.cavity_mill->has_own(PARAM_ATT_CUT_FEED));

  UI_CSTD_entry<2>(head())(head());
  open(o.cavity_mill, ids({2011}));
  // After the refused 0 the same dialog takes 250 and closes on the second OK, so a refusal must
  // not block a later valid value.
  ui.set("Cut Feed", "0").ok().set("Cut Feed", "250").ok();
  edit();
  EXPECT_DOUBLE_EQ(feed_of(o.cavity_mill), 250.0);
  EXPECT_DOUBLE_EQ(feed_of(o.mill_rough), 1200.0);
  // The dialog is ended while the status session still exists, and the pointer is cleared so that
  // nothing takes it for an open dialog.
  UI_CSTD_entry<2>(head())(head());
  dialog = nullptr;
  UI_CAM_STATUS_end_session();
}

// ---- Rapid and Engage Feed --------------------------------------------------------------

TEST_F(FeedEventItems, RapidAndEngageFeedsAcceptZeroAndRefuseNegatives) {
  struct Case {
    int id;
    const char* label;
    const char* typed;
    const char* refusal;  // null: accepted
    double stored;
  };
  // Zero is accepted for both feeds. The refused cases expect 55, the value put into the global
  // record before the dialog, so a refused number must never reach that record.
  const Case cases[] = {
      {2012, "Rapid Feed", "0", nullptr, 0.0},
      {2012, "Rapid Feed", "-0.5", "Rapid feed rate must be positive", 55.0},
      {2013, "Engage Feed", "0", nullptr, 0.0},
      {2013, "Engage Feed", "-0.5", "Engage feed rate must be positive", 55.0},
      {2013, "Engage Feed", "120", nullptr, 120.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.typed);
    // These feeds live in a global record that outlasts the dialog, so both are reset on every
    // pass.
    globap().rapid_feed = 55.0;
    globap().engage_feed = 55.0;
    const std::size_t messages = ui.messages().size();
    if (dialog) UI_CSTD_entry<2>(head())(head());
    open(o.cavity_mill, ids({c.id}));
    ui.set(c.label, c.typed).ok();
    if (c.refusal) ui.cancel();
    edit();
    const double stored = c.id == 2012 ? globap().rapid_feed : globap().engage_feed;
    EXPECT_DOUBLE_EQ(stored, c.stored);
    if (c.refusal) {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Input Error");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.refusal});
    } else {
      EXPECT_EQ(ui.messages().size(), messages);
    }
    // Neither item may touch the operation's cut feed, which stays inherited throughout.
    EXPECT_FALSE(o.cavity_mill->has_own(PARAM_ATT_CUT_FEED));
  }
}

TEST_F(FeedEventItems, RapidFeedShowsTheGlobalValue) {
  globap().rapid_feed = 321.0;
  open(o.cavity_mill, ids({2012}));
  ui.ok();
  edit();
  ASSERT_FALSE(ui.dialogs().empty());
  bool shown = false;
  // The text is converted back to a number, so the check does not depend on how many decimals the
  // field shows.
  for (const auto& e : ui.dialogs()[0].at_show)
    if (e.label == "Rapid Feed") shown = std::stod(e.value) == 321.0;
  EXPECT_TRUE(shown);
}

// ---- one-button items -------------------------------------------------------------------

TEST_F(FeedEventItems, FeedRatesMarksTheItemModifiedOnOkOnly) {
  // No items are listed: the dialog is opened only to give create and activate a head() to work
  // with.
  open(o.cavity_mill);
  struct Case {
    bool ok;
    int answer;
    int modified;
  };
  for (const Case& c : {Case{true, MT_ANSWER_OK, 1}, Case{false, MT_ANSWER_CANCEL, 0}}) {
    // A new item for every pass, so the modified mark of the OK case cannot carry over into the
    // Cancel case.
    auto feeds = create(2001);
    if (c.ok)
      ui.ok();
    else
      ui.cancel();
    EXPECT_EQ(activate(*feeds), c.answer);
    EXPECT_EQ(feeds->item.modified, c.modified);
  }
  ASSERT_EQ(ui.dialogs().size(), 2u) << "the feeds and speeds dialog opened each time";
}

TEST_F(FeedEventItems, ButtonsAreLabelledAsTheirItems) {
  open(o.cavity_mill);
  struct Case {
    int id;
    const char* label;
  };
  for (const Case& c : {Case{2001, "Feed Rates"}, Case{2002, "Machine Control"}, Case{2016, "Avoidance Geometry"},
                        Case{2027, "Set Machining Data"}}) {
    auto item = create(c.id);
    MT_item_s entries[3];
    // The filling starts at index 1 and the answer is the next free index: one button at
    // entries[1] gives 2. entries[0] is not part of the item.
    EXPECT_EQ(descriptor_entry<85>(table())(head(), entries, &item->item, 1), 2) << c.id;
    EXPECT_EQ(entries[1].type, MT_KIND_BUTTON) << c.id;
    EXPECT_EQ(entries[1].label, c.label);
  }
}

TEST_F(FeedEventItems, MachineControlAnswersItsArgument) {
  open(o.cavity_mill);
  auto item = create(2002);
  // The argument comes back as it was given, 7 included, so the item adds no decision of its own
  // and opens no dialog.
  for (int answer : {0, 7, int{MT_ANSWER_OK}, int{MT_ANSWER_CANCEL}}) EXPECT_EQ(activate(*item, answer), answer);
  EXPECT_TRUE(ui.dialogs().empty());
}

TEST_F(FeedEventItems, AvoidanceGeometryRunsTheMenuForItsTypesOnly) {
  open(o.cavity_mill);
  struct Case {
    int type;
    bool menu;
  };
  // 315 lies between 310 and 330 and still gets no menu, so the types are single values and not a
  // range.
  const Case cases[] = {{310, true}, {330, true}, {350, true}, {360, false}, {300, false}, {315, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    o.cavity_mill->set_int(PARAM_ATT_OPERATION_TYPE, c.type);
    globat().cancel = 0;
    auto item = create(2016);
    const std::size_t before = ui.dialogs().size();
    // An answer is queued only where a menu will ask for it. The item answers OK and counts as
    // modified in both situations, even when the menu is left with Back.
    if (c.menu) ui.back();
    EXPECT_EQ(activate(*item), MT_ANSWER_OK);
    EXPECT_EQ(item->item.modified, 1);
    EXPECT_EQ(ui.dialogs().size() - before, c.menu ? 1u : 0u);
    if (c.menu) { EXPECT_EQ(ui.dialogs().back().title, "Lathe Avoidance Control"); }
  }
}

TEST_F(FeedEventItems, SetMachiningDataReportsItsErrorCode) {
  open(o.cavity_mill);
  auto item = create(2027);
  // The error code itself is the answer of the item, and the reason is also reported in a message
  // with a line for the operation and a line for the cause.
  EXPECT_EQ(activate(*item), CAM_FEEDS_NO_LIBRARY);
  const host::MessageRecord* report = message_titled("Set Machining Data");
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->lines.size(), 2u);
  EXPECT_EQ(report->lines[0], "The machining data was not set for the operation CAVITY_MILL.");
  EXPECT_EQ(report->lines[1], "No feeds and speeds library is loaded.");
}

// ---- Start and End Events ---------------------------------------------------------------

std::vector<std::string> events_of(ZQS::Tag tag) {
  // A tag without a set and a set without events both give an empty list, so tests that must tell
  // them apart ask for the tag or the set as well.
  const ZQS::UDE_set* set = UDE_set_ask(tag);
  return set ? set->events() : std::vector<std::string>{};
}

TEST_F(FeedEventItems, EditingStartEventsSwitchesTheToggleWithTheSet) {
  host::cam::set_active_post({{"Coolant On", {}}, {"Spindle Off", {}}});
  ASSERT_EQ(OPR_ask_start_of_path(o.floor_finish), 0u);
  open(o.floor_finish, ids({2009}));
  // The three OKs close, in this order, the added event's own dialog, the editor and the operation
  // dialog.
  ui.press("Edit").set("@1", "Spindle Off").press("Add").ok().ok().ok();
  edit();
  // The operation dialog, the editor (before and after the event's own
  // dialog), the operation dialog again.
  ASSERT_EQ(ui.dialogs().size(), 5u);
  const host::EntrySnapshot* before = ui.dialogs()[0].shown("Start Events");
  ASSERT_NE(before, nullptr);
  EXPECT_FALSE(before->sensitive) << "no set: nothing to switch on";
  EXPECT_EQ(ui.dialogs()[1].title, "User Defined Events");
  const host::EntrySnapshot* after = ui.dialogs()[4].shown("Start Events");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->value, "on");
  EXPECT_TRUE(after->sensitive);
  const ZQS::Tag set = OPR_ask_start_of_path(o.floor_finish);
  EXPECT_EQ(events_of(set), std::vector<std::string>{"Spindle Off"});
  EXPECT_EQ(OPR_ask_status_of_start(o.floor_finish), 1);

  // Emptied, the set is no longer the operation's and the toggle goes off.
  UI_CSTD_entry<2>(head())(head());
  open(o.floor_finish, ids({2009}));
  // Deleting opens no dialog for the event, so two OKs are enough here: one for the editor and one
  // for the operation dialog.
  ui.press("Edit").set("@3", "Spindle Off").press("Delete").ok().ok();
  edit();
  EXPECT_EQ(OPR_ask_start_of_path(o.floor_finish), 0u);
  EXPECT_EQ(OPR_ask_status_of_start(o.floor_finish), 0);
  EXPECT_EQ(ui.dialogs().back().shown("Start Events")->value, "off");
  EXPECT_NE(UDE_set_ask(set), nullptr) << "an emptied set stays in the part";
}

TEST_F(FeedEventItems, EndEventsToggleIsStoredAndEditorCancelKeepsTheSet) {
  host::cam::set_active_post({{"Coolant Off", {}}, {"Stop", {}}});
  const ZQS::Tag set = OPR_ask_end_of_path(o.cavity_mill);
  ASSERT_NE(set, 0u);
  // The set starts switched on, so the 0 expected at the end can only come from the toggle.
  OPR_set_end_of_path(o.cavity_mill, set, 1);
  open(o.cavity_mill, ids({2010}));
  // The first OK confirms the event's own dialog, so Stop has been added when Cancel leaves the
  // editor. The toggle is then switched in the operation dialog, whose OK stores it although the
  // editor was cancelled.
  ui.press("Edit").set("@1", "Stop").press("Add").ok().cancel().set("End Events", "off").ok();
  edit();
  EXPECT_EQ(events_of(set), std::vector<std::string>{"Coolant Off"}) << "Cancel puts the events back";
  EXPECT_EQ(OPR_ask_end_of_path(o.cavity_mill), set);
  EXPECT_EQ(OPR_ask_status_of_end(o.cavity_mill), 0);
}

TEST_F(FeedEventItems, RetrieveCopiesAnotherOperationsSet) {
  const ZQS::Tag source = OPR_ask_start_of_path(o.cavity_mill);
  ASSERT_NE(source, 0u);
  // Set on the source only, to see that Retrieve carries this flag over together with the events.
  o.cavity_mill->set_logical(PARAM_ATT_OUTPUT_LOAD_TOOL, true);
  open(o.floor_finish, ids({2009}));
  // OK without a chosen operation copies nothing; then CAVITY_MILL is chosen.
  ui.press("Retrieve").ok().press("Retrieve").set("@7", "CAVITY_MILL").ok().ok();
  edit();
  EXPECT_EQ(std::count_if(ui.dialogs().begin(), ui.dialogs().end(),
                          [](const host::DialogRecord& d) { return d.title == "Post Command Reinitialization"; }),
            2);
  const ZQS::Tag copy = OPR_ask_start_of_path(o.floor_finish);
  EXPECT_NE(copy, 0u);
  EXPECT_NE(copy, source) << "a copy, not the source's set";
  EXPECT_EQ(events_of(copy), events_of(source));
  EXPECT_EQ(OPR_ask_status_of_start(o.floor_finish), 1);
  EXPECT_TRUE(o.floor_finish->ask_logical(PARAM_ATT_OUTPUT_LOAD_TOOL));
}

// Operation dialogs show the embedded events of the operation's own sets
// (114 start, 115 end), not those of the other parameter dialogs (121, 122).
TEST_F(FeedEventItems, EmbeddedEventsUseTheOperationsAttributes) {
  ZQS::PATH_ude_param_s seconds;
  seconds.label = "Seconds";
  seconds.type = 'd';
  seconds.real_value = 2.0;
  auto start = std::make_shared<ZQS::PATH_ude>("Dwell", std::vector<ZQS::PATH_ude_param_s>{seconds});
  UDE_set_ask(OPR_ask_start_of_path(o.cavity_mill))->add_ude(start);
  const ZQS::Tag other = UDE_set_create({});
  // A second event with the same name and the same starting value, hung on attribute 121. If the
  // item looked there, this one would be edited instead of the operation's start event.
  auto elsewhere = std::make_shared<ZQS::PATH_ude>("Dwell", std::vector<ZQS::PATH_ude_param_s>{seconds});
  UDE_set_ask(other)->add_ude(elsewhere);
  o.cavity_mill->set_tag(121, other);
  std::vector<CAM_item_id_s> list(1);
  UI_CSTD_set_item_id(&list[0], 4118, "Dwell");
  open(o.cavity_mill, list);
  ui.set("@1", "6").ok();
  edit();
  // The test still holds both events, so it reads the edited value straight from them: 6 in the
  // operation's own set and the untouched 2 in the other.
  EXPECT_DOUBLE_EQ(start->param(0)->real_value, 6.0);
  EXPECT_DOUBLE_EQ(elsewhere->param(0)->real_value, 2.0);
}

}  // namespace
}  // namespace oper_feed_event_items_test
