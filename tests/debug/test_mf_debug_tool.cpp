/*
 * Tests the debug tool as a filter in a list: how settings become a tool, where it is inserted,
 * which events it lists, when it breaks and which views it reserves. The fixture loads `settings`
 * from an empty list; a test edits them, adds a tool and sends events through with output(). The
 * tool counts, checks and lists each event before passing it on, and `behind` records in `passed`
 * what arrives after it. Settings have to be edited before a tool is added, because the conversion
 * happens at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/mf_list.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "mf_test_filter.hpp"
#include "platform/mf_list.hpp"

namespace {

using mf_test::behind;

// Passes events on untouched. Its use is to stand between two tools, which are then no longer
// neighbours when the list is finished.
int tool_plain_filter(CEVENT_s* event, RING_node_s* node) { return MF_output_event(event, node->next); }

class DebugToolTest : public host::testing::HostTest {
 protected:
  // Filters are plain functions without access to the fixture, so `behind` reaches the vector
  // through a global pointer. The list and the settings are already built when this body runs,
  // whatever their place in the class.
  DebugToolTest() {
    mf_test::passed = &passed;
    MF_debug_load_settings(list.get(), &settings, true);
  }
  // The vector goes away with the fixture, so the global pointer must not be left aimed at it.
  ~DebugToolTest() override { mf_test::passed = nullptr; }
  // Converts `settings` as they stand now and puts the tool at the end of the list, so the order
  // of the calls is the order of the tools.
  MF_debug_tool_t* add() { return MF_debug_ask_tool(MF_debug_add_tool(list.get(), 1, &settings)); }
  // Positions count from 1, as in the menu. A position past the end gives null, and one below 1
  // gives the first node.
  RING_node_s* node(int position) {
    RING_node_s* n = list->first;
    for (int k = 1; k < position && n; ++k) n = n->next;
    return n;
  }
  // Outputs events: a motion event carries a line from the last end to x.
  void output(const std::vector<int>& types, bool bad = false) {
    // Starting the output again does not restart a tool's event number: after a batch of 418 and
    // 100, a 401 sent in a second batch is event 3.
    MF_start_output();
    double x = 0;
    for (int type : types) {
      MOTION_s m;
      // x grows for non-motion events too, so no two motions end at the same point: for 418, 100,
      // 100 the motions end at 2 and 3.
      m.end[0] = ++x;
      m.motion_type = 3;
      m.feed_rate = 10;
      m.tolerance = 0.01;
      // One inconsistent field is enough to make the motion fail the tool's check.
      if (bad) m.material_side = 2;
      // Only motion events carry a motion. It lives on the stack for this one pass, so the pointer
      // is good only during the call below.
      CEVENT_s e{type, type == CEVENT_TYPE_MOTION ? &m : nullptr};
      MF_output_to_list(list.get(), &e);
    }
  }
  platform::MfListPtr list = platform::make_mf_list();
  MF_debug_settings_t settings{};
  std::vector<int> passed;
};

TEST_F(DebugToolTest, SettingsDefaultsAndLoadedFields) {
  EXPECT_EQ(settings.mf_list, list.get());
  EXPECT_EQ(settings.visual_option, 0);
  EXPECT_EQ(settings.point_colour, 6);
  EXPECT_EQ(settings.colour1, 7);
  EXPECT_EQ(settings.colour2, 4);
  EXPECT_EQ(settings.colour3, 1);
  EXPECT_EQ(settings.debug_display_only, 1);
  EXPECT_EQ(settings.listing_format, 1);
  EXPECT_EQ(settings.first_event, 1);
  EXPECT_EQ(settings.last_event, 20);
  EXPECT_EQ(settings.mf_position, 1);
  EXPECT_EQ(settings.check_zero_feeds, 1);
  MF__set_debug_nurbs_creation(true);
  MF_set_debug_status(1);
  int key33 = 0;
  // A filter with data under key 33 in the list changes what is loaded: check_zero_feeds goes from
  // 1 to 0.
  MF__add_data_structure(list.get(), MF__add_filter(list.get(), tool_plain_filter), &key33, 33);
  settings.colour1 = 12;
  // With false the caller's edits win over the stored values: colour 12 is still there in the
  // fresh block loaded with true afterwards.
  MF_debug_load_settings(list.get(), &settings, false);
  MF_debug_settings_t again{};
  MF_debug_load_settings(list.get(), &again, true);
  EXPECT_EQ(again.colour1, 12);
  EXPECT_EQ(again.check_zero_feeds, 0);
  // The two separate switches are folded into one choice: creation alone is 1, and creation with
  // deviation is 2.
  EXPECT_EQ(again.nurbs_debugging, 1);
  EXPECT_EQ(again.debug_status, 1);
  MF__set_debug_nurbs_deviation(true);
  MF_debug_load_settings(list.get(), &again, true);
  EXPECT_EQ(again.nurbs_debugging, 2);
}

// The first fields are settings as the menu holds them; those starting with want_ are what the new
// tool must hold after conversion.
struct AddCase {
  const char* what;
  int symbol, option, view_index, event_colour, list, range, first, last, output, brk, display_only;
  int want_symbol, want_view, want_event_colour, want_range, want_first, want_last, want_output, want_break,
      want_display_only;
};

// The view is always one above the menu's index, so index 4 gives view 5. A range survives only if
// it starts at 1 or later and does not run backwards: 2 to 9 is kept, while 5 to 3 and -2 to 4 are
// switched off and both ends set to 0.
const AddCase kAdds[] = {
    {"symbol 0 is plus; event colour dropped for option 1", 0, 1, 0, 5, 1, 1, 2, 9, 3, 2, 1, 1, 1, 0, 1, 2, 9, 3, 2,
     1},
    {"symbol 1 is asterisk, option 2 keeps the event colour", 1, 2, 4, 5, 1, 1, 5, 3, 1, 1, 1, 3, 5, 5, 0, 0, 0, 1, 1,
     1},
    {"symbol 2 is cross, option 10 keeps it; listing off drops output and break", 2, 10, 8, 5, 0, 1, 1, 4, 2, 2, 1, 6,
     9, 5, 0, 0, 0, 0, 0, 1},
    {"another symbol is plus; option 0 clears display only", 7, 0, 0, 5, 1, 1, -2, 4, 4, 3, 1, 1, 1, 0, 0, 0, 0, 4, 3,
     0},
    {"range off", 1, 3, 2, 0, 1, 0, 1, 5, 5, 4, 0, 3, 3, 0, 0, 0, 0, 5, 4, 0},
};

TEST_F(DebugToolTest, AddToolConvertsTheSettings) {
  for (const AddCase& c : kAdds) {
    SCOPED_TRACE(c.what);
    settings.point_symbol = c.symbol;
    settings.visual_option = c.option;
    settings.view_index = c.view_index;
    settings.event_number_colour = c.event_colour;
    settings.list_events = c.list;
    settings.output_range = c.range;
    settings.first_event = c.first;
    settings.last_event = c.last;
    settings.output = c.output;
    settings.break_after = c.brk;
    settings.debug_display_only = c.display_only;
    // Tools pile up in the same list from case to case. That does no harm here, as only the newest
    // one is examined.
    MF_debug_tool_t* t = add();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->point_symbol, c.want_symbol);
    EXPECT_EQ(t->view, c.want_view);
    EXPECT_EQ(t->event_number_colour, c.want_event_colour);
    EXPECT_EQ(t->output_range, c.want_range);
    EXPECT_EQ(t->first_event, c.want_first);
    EXPECT_EQ(t->last_event, c.want_last);
    EXPECT_EQ(t->output, c.want_output);
    EXPECT_EQ(t->break_after, c.want_break);
    EXPECT_EQ(t->debug_display_only, c.want_display_only);
    // A new tool checks and is not the last one, whatever its neighbours. Both fields are settled
    // later by MF_debug_finish_tools.
    EXPECT_EQ(t->check_consistency, 1);
    EXPECT_EQ(t->last_tool, 0);
    EXPECT_EQ(t->mf_list, list.get());
    // The previous motion exists before the first event arrives, with its end at zero.
    ASSERT_NE(t->previous_motion, nullptr);
    EXPECT_EQ(t->previous_motion->end[0], 0.0);
  }
  EXPECT_EQ(MF_debug_add_tool(nullptr, 1, &settings), nullptr);
  EXPECT_EQ(MF_debug_add_tool(list.get(), 0, &settings), nullptr);
}

TEST_F(DebugToolTest, InsertAndRemoveByPosition) {
  RING_node_s* a = MF__add_filter(list.get(), tool_plain_filter);
  RING_node_s* b = MF__add_filter(list.get(), tool_plain_filter);
  // Valid positions run from 1 to one past the end. With two nodes, 0 and 4 are refused and 3
  // appends; after that 1 goes to the front and 3 lands between a and b.
  const struct {
    int position;
    bool added;
    int at;
  } kInserts[] = {{0, false, 0}, {4, false, 0}, {3, true, 3}, {1, true, 1}, {3, true, 3}};
  int count = 2;
  for (const auto& c : kInserts) {
    SCOPED_TRACE(c.position);
    settings.mf_position = c.position;
    MF_debug_insert_tool(&settings);
    count += c.added;
    ASSERT_EQ(RING_count(list.get()), count);
    if (c.added) {
      EXPECT_NE(MF_debug_ask_tool(node(c.at)), nullptr);
    }
  }
  // Now: tool, a, tool, b, tool.
  EXPECT_EQ(node(2), a);
  EXPECT_EQ(node(4), b);
  // Removal has no position past the end: with five nodes, 6 is refused, although an insertion
  // there would append.
  settings.mf_position = 6;
  MF_debug_remove_filter(&settings);
  EXPECT_EQ(RING_count(list.get()), 5);
  settings.mf_position = 2;
  MF_debug_remove_filter(&settings);  // any filter, not only tools
  EXPECT_EQ(RING_count(list.get()), 4);
  EXPECT_EQ(node(3), b);
}

TEST_F(DebugToolTest, FinishToolsLastToolAndRepeatedChecks) {
  MF_debug_tool_t* first = add();
  MF_debug_tool_t* second = add();
  MF__add_filter(list.get(), tool_plain_filter);
  MF_debug_tool_t* third = add();
  MF__add_filter(list.get(), behind);
  // The list is now tool, tool, plain filter, tool, behind. The second tool would see just what
  // the first saw, so it stops checking; the third follows a filter that may alter events, so it
  // keeps its check.
  MF_debug_finish_tools(list.get());
  EXPECT_EQ(first->check_consistency, 1);
  EXPECT_EQ(second->check_consistency, 0);
  EXPECT_EQ(third->check_consistency, 1);
  EXPECT_EQ(first->last_tool + second->last_tool, 0);
  EXPECT_EQ(third->last_tool, 1);
  // Both tools in a row count the events; every event passes on.
  output({418, 100, 100, 401, 413}, true);
  EXPECT_EQ(first->event_number, 5);
  EXPECT_EQ(second->event_number, 5);
  // Both motions are bad, yet the value is 1: it is a flag and not a count.
  EXPECT_EQ(first->errors_found, 1);
  EXPECT_EQ(second->errors_found, 0);
  EXPECT_EQ(passed, (std::vector<int>{418, 100, 100, 401, 413}));
  // One error message, at the end event, from the last tool.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Message");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"Error detected by MF_debug"}));
}

TEST_F(DebugToolTest, AToolFromTheEntryKeepsItsCheckAndIsNeverLast) {
  MF_debug_tool_t* menu_tool = add();
  // The menu tools are finished before the entry adds its own tool. No second finish follows, so
  // the new tool keeps its check although it sits right behind another one.
  MF_debug_finish_tools(list.get());
  ctx().setCheckingLevel(1);
  MF_ask_debug_options()->auto_check = 1;
  MF_debug(list.get());
  ASSERT_EQ(RING_count(list.get()), 2);
  MF_debug_tool_t* auto_tool = MF_debug_ask_tool(node(2));
  ASSERT_NE(auto_tool, nullptr);
  EXPECT_EQ(auto_tool->check_consistency, 1);
  EXPECT_EQ(auto_tool->last_tool, 0);
  EXPECT_EQ(menu_tool->last_tool, 1);
  // Below checking level 1 and for a null list nothing is added.
  ctx().setCheckingLevel(0);
  MF_debug(list.get());
  MF_debug(nullptr);
  EXPECT_EQ(RING_count(list.get()), 2);
  // The core's MF_add_debug hands its list to the entry while its status is on.
  ctx().setCheckingLevel(1);
  platform::MfListPtr other = platform::make_mf_list();
  MF_add_debug(other.get());
  // The status is still off, so nothing is added, even though the checking level and the automatic
  // check would allow it.
  EXPECT_EQ(RING_count(other.get()), 0);
  MF_set_debug_status(1);
  MF_add_debug(other.get());
  EXPECT_EQ(RING_count(other.get()), 2);
  EXPECT_NE(MF_debug_ask_tool(other->last), nullptr);
}

// One event and the tool state it meets; `listed` is the expected answer.
struct ListedCase {
  const char* what;
  int list, range, first, last, output, number, type;
  bool motion, bad, check;
  bool listed;
};

// The range includes its upper end: for 3 to 5, event 5 is listed and event 6 is not. Listing only
// events with errors depends on the check, so with checking off even a bad motion is left out.
const ListedCase kListed[] = {
    {"listing off", 0, 0, 0, 0, 0, 1, 100, true, false, true, false},
    {"all events", 1, 0, 0, 0, 0, 1, 418, false, false, true, true},
    {"below the range", 1, 1, 3, 5, 0, 2, 100, true, false, true, false},
    {"within the range", 1, 1, 3, 5, 0, 5, 100, true, false, true, true},
    {"above the range", 1, 1, 3, 5, 0, 6, 100, true, false, true, false},
    {"motion events: a motion", 1, 0, 0, 0, 1, 1, 100, true, false, true, true},
    {"motion events: no motion", 1, 0, 0, 0, 1, 1, 401, false, false, true, false},
    {"contact motion events list none", 1, 0, 0, 0, 2, 1, 100, true, false, true, false},
    {"non-motion: a 401", 1, 0, 0, 0, 3, 1, 401, false, false, true, true},
    {"non-motion: a motion", 1, 0, 0, 0, 3, 1, 100, true, false, true, false},
    {"with errors: a bad motion", 1, 0, 0, 0, 4, 1, 100, true, true, true, true},
    {"with errors: a good motion", 1, 0, 0, 0, 4, 1, 100, true, false, true, false},
    {"with errors: not checking", 1, 0, 0, 0, 4, 1, 100, true, true, false, false},
    {"final event", 1, 0, 0, 0, 5, 1, 413, false, false, true, true},
    {"final event: a 401", 1, 0, 0, 0, 5, 1, 401, false, false, true, false},
};

TEST_F(DebugToolTest, WhichEventsAreListed) {
  MF_debug_tool_t* t = add();
  for (const ListedCase& c : kListed) {
    SCOPED_TRACE(c.what);
    // The fields are written straight into the tool, past the conversion of settings. This reaches
    // states that adding a tool would tidy up, and sets the event number without sending that many
    // events.
    t->list_events = c.list;
    t->output_range = c.range;
    t->first_event = c.first;
    t->last_event = c.last;
    t->output = c.output;
    t->event_number = c.number;
    t->check_consistency = c.check;
    MOTION_s m;
    m.tolerance = 0.01;
    if (c.bad) m.motion_type = 40;
    CEVENT_s e{c.type, c.motion ? &m : nullptr};
    EXPECT_EQ(MF_debug_event_is_listed(&e, t), c.listed);
  }
}

struct BreakCase {
  const char* what;
  int output, brk;
  std::vector<int> events;
  bool bad;
  int breaks;
};

// A break needs a listed event. In the last row only motions are listed, so the final event 413
// causes no break although break_after asks for it.
const BreakCase kBreaks[] = {
    {"off", 0, 0, {100, 100, 413}, false, 0},
    {"each listed event", 0, 1, {418, 100, 413}, false, 3},
    {"each listed motion", 0, 2, {418, 100, 100, 413}, false, 2},
    {"errors with all events listed: only failing motions", 0, 3, {418, 100, 100, 413}, true, 2},
    {"errors: none failed", 0, 3, {418, 100, 413}, false, 0},
    {"the final event", 0, 4, {418, 100, 413}, false, 1},
    {"the final event not listed", 1, 4, {418, 100, 413}, false, 0},
};

TEST_F(DebugToolTest, BreaksAfterChosenEvents) {
  for (const BreakCase& c : kBreaks) {
    SCOPED_TRACE(c.what);
    // Each case gets its own list, so event numbers and errors found do not carry over to the
    // next.
    platform::MfListPtr own = platform::make_mf_list();
    settings.list_events = 1;
    settings.output = c.output;
    settings.break_after = c.brk;
    MF_debug_add_tool(own.get(), 1, &settings);
    // Exactly as many answers are queued as breaks are expected; the number of dialogs shown is
    // compared with it below.
    for (int k = 0; k < c.breaks; ++k) ui.expect("Break Dialog").ok();
    const std::size_t before = ui.dialogs().size();
    MF_start_output();
    double x = 0;
    for (int type : c.events) {
      MOTION_s m;
      m.end[0] = ++x;
      m.motion_type = 3;
      m.feed_rate = 10;
      m.tolerance = 0.01;
      if (c.bad) m.material_side = 2;
      CEVENT_s e{type, type == CEVENT_TYPE_MOTION ? &m : nullptr};
      MF_output_to_list(own.get(), &e);
    }
    EXPECT_EQ(static_cast<int>(ui.dialogs().size() - before), c.breaks);
    // None of these sequences contains a 401, the event that closes the listing, so it is ended by
    // hand before the next case.
    MF_debug_end_listing();
  }
}

TEST_F(DebugToolTest, BreakDialogTogglesAndTraceback) {
  settings.list_events = 1;
  settings.break_after = 1;
  MF_debug_tool_t* t = add();
  // Set by hand, as no event is sent here; the traceback note must report this number.
  t->event_number = 12;
  ui.expect("Break Dialog").press("Write Traceback To Syslog");
  ui.expect("Break Dialog").set("Cancel Listing Of Events", "on").set("Cancel Breaking", "on").ok();
  const std::size_t log_before = ctx().log().size();
  EXPECT_EQ(MF_debug_break_dialog(t), MT_ANSWER_OK);
  // The traceback button ends the first showing and the dialog comes back, so the first one is now
  // second to last.
  const host::DialogRecord& first = ui.dialogs().at(ui.dialogs().size() - 2);
  EXPECT_EQ(first.title, "Break Dialog");
  EXPECT_EQ(first.cue, "Debugging Tool For Machinging Filters");
  EXPECT_EQ(first.kinds(), (std::vector<int>{MT_KIND_BUTTON_ROW, MT_KIND_TOGGLE, MT_KIND_TOGGLE, MT_KIND_SEPARATOR,
                                             MT_KIND_BUTTON}));
  EXPECT_TRUE(first.shown("Cancel Listing Of Events")->sensitive);
  // The answer of a pressed button is its item index: the traceback button is the fifth item,
  // index 4.
  EXPECT_EQ(first.answer, 4);
  ASSERT_GT(ctx().log().size(), log_before);
  const std::string& note = ctx().log()[log_before];
  EXPECT_EQ(note.rfind("mf_debug:", 0), 0u);
  EXPECT_NE(note.find(": DUE_TO_CALL_TO_MF_debug__output_trace_back: event number = 12"), std::string::npos);
  EXPECT_EQ(t->list_events, 0);
  EXPECT_EQ(t->break_after, 0);
  // With listing and breaking off, both toggles are insensitive.
  ui.expect("Break Dialog").cancel();
  EXPECT_EQ(MF_debug_break_dialog(t), MT_ANSWER_CANCEL);
  EXPECT_FALSE(ui.dialogs().back().shown("Cancel Listing Of Events")->sensitive);
  EXPECT_FALSE(ui.dialogs().back().shown("Cancel Breaking")->sensitive);
}

TEST_F(DebugToolTest, TheListingIsShownBeforeTheBreakDialog) {
  settings.list_events = 1;
  settings.listing_format = 0;
  settings.break_after = 1;
  add();
  host::clear_listing();
  std::vector<std::string> shown;
  // Starts as true so that the check below fails if the step inside the dialog never runs.
  bool open_at_break = true;
  ui.expect("Break Dialog")
      .run("read the listing", [&] {
        shown = host::listing_lines();
        open_at_break = MF_debug_listing_is_open();
      })
      .ok();
  output({418});
  EXPECT_EQ(shown, (std::vector<std::string>{"Event # 1: type 418"}));
  EXPECT_FALSE(open_at_break);
  EXPECT_FALSE(host::listing_device_open());
}

TEST_F(DebugToolTest, ListedEventsAreBufferedAndFlushedAtTheEndEvent) {
  settings.list_events = 1;
  settings.listing_format = 0;
  MF_debug_tool_t* t = add();
  host::clear_listing();
  // Without a 401 both lines stay in the buffer: the listing is open, but nothing can be read from
  // it yet.
  output({418, 100});
  EXPECT_TRUE(MF_debug_listing_is_open());
  EXPECT_TRUE(host::listing_lines().empty());  // still in the buffer
  output({401});
  EXPECT_FALSE(MF_debug_listing_is_open());
  EXPECT_EQ(host::listing_lines(),
            (std::vector<std::string>{"Event # 1: type 418", "Event # 2: type 100", "Event # 3: type 401"}));
  // The same event also switches the tool's listing off, so the 413 sent next adds no fourth line.
  EXPECT_EQ(t->list_events, 0);
  output({413});
  EXPECT_EQ(host::listing_lines().size(), 3u);
}

TEST_F(DebugToolTest, ViewsReservedForDebugOnlyDisplays) {
  const struct {
    int option, view_index, display_only;
  } kTools[] = {{2, 2, 1}, {3, 4, 0}, {0, 5, 1}, {10, 8, 1}};
  for (const auto& c : kTools) {
    settings.visual_option = c.option;
    settings.view_index = c.view_index;
    settings.debug_display_only = c.display_only;
    add();
  }
  MF_debug_reserve_views(list.get());  // checking level 0: nothing
  EXPECT_EQ(host::cam::mf_view_reservation()[3], 0);
  ctx().setCheckingLevel(1);
  MF_debug_reserve_views(list.get());
  const int* views = host::cam::mf_view_reservation();
  // Slots are views, one above the index: 2 gives slot 3 and 8 gives slot 9. The second tool is
  // not display only, and the third loses that setting because its visual option is 0.
  EXPECT_EQ(std::vector<int>(views, views + MF_kReservedViews), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
}

}  // namespace
