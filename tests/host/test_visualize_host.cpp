// What tool-path visualisation asks of the host: work procedures and the
// idle step, the interrupt flag under a lock level, mark importance, list
// procedures and page data of dialogs and the listing of a linked path
// (the SVG picture of the display: test_display_picture.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog_builder.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/cam/visualize.hpp"
#include "host/error.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host_test.hpp"

namespace visualize_host_test {
namespace {

using host::testing::DialogBuilder;
using host::testing::HostTest;

// Covers the host services that tool-path visualisation relies on, each through its public calls
// and a count or flag read back afterwards. The first tests deal with idle work, interrupts, undo
// marks and dialog pages. The later ones follow a listing through its life: a path is linked with
// PATH_init_link_td, PATH_TEXTARRAY__create_array turns its events into lines, and the listing and
// then the link are deleted again. Arrays of a deleted listing may be used again, so several tests
// list a second path after deleting a first.
class VisualizeHostTest : public HostTest {};

// State of one work procedure: it reports itself done at call number done_after, and a non-zero
// other names a procedure it removes on its next call.
struct Counter {
  int calls = 0;
  int done_after = 3;
  EVT_workproc_id_t other = 0;
};

bool count_up(void* data) {
  auto* c = static_cast<Counter*>(data);
  ++c->calls;
  if (c->other) EVT_remove_workproc(c->other);  // removes another while it runs
  // Cleared so that the removal happens once; later calls only count.
  c->other = 0;
  // True ends the procedure and takes it off the pending list; false keeps it for the next idle
  // step.
  return c->calls >= c->done_after;
}

TEST_F(VisualizeHostTest, WorkProceduresRunWhileIdleUntilTheyAnswerTrue) {
  Counter a, b;
  b.done_after = 100;
  // A null procedure is refused with id 0, which is why Counter can use 0 for "nothing to remove".
  EXPECT_EQ(EVT_add_workproc(nullptr, nullptr), 0);
  EVT_workproc_id_t id_a = EVT_add_workproc(count_up, &a);
  EVT_workproc_id_t id_b = EVT_add_workproc(count_up, &b);
  EXPECT_NE(id_a, 0);
  a.other = id_b;  // a's first call removes b before b runs
  EXPECT_EQ(host::run_idle(1), 1);
  EXPECT_EQ(b.calls, 0);
  // Ten steps are allowed, but a has had one of its three calls and b is gone, so only two run.
  EXPECT_EQ(host::run_idle(10), 2) << "a is done at its third call; nothing is left then";
  EXPECT_EQ(a.calls, 3);
  EXPECT_EQ(host::pending_workprocs(), 0);

  // The scripted idle step, in a dialog and outside it; a bad count is refused.
  Counter c;
  // Five calls are split over two routes: two from the scripted idle step outside a dialog, then
  // three from "idle 3" inside one, after which the procedure is done and nothing is pending.
  c.done_after = 5;
  EVT_add_workproc(count_up, &c);
  ui.idle(2);
  ui.eventLoop();
  EXPECT_EQ(c.calls, 2);
  host::Action step;
  step.verb = host::Action::Verb::Idle;
  // The selector carries the step count as text. Both zero and a non-number throw before any
  // procedure runs, so c.calls stays at 2.
  step.selector = "0";
  EXPECT_THROW(host::run_idle_step(step), host::UsageError);
  step.selector = "x";
  EXPECT_THROW(host::run_idle_step(step), host::UsageError);
  EXPECT_EQ(c.calls, 2);
  DialogBuilder d;
  d.add(MT_KIND_LABEL, "waiting");
  ui.script("idle 3\nok");
  d.show("Idle");
  EXPECT_EQ(c.calls, 5);
  EXPECT_EQ(host::pending_workprocs(), 0);
}

TEST_F(VisualizeHostTest, InterruptWaitsWhileTheLockLevelIsRaised) {
  // Starts from a known level, so that the single increment below reads back as exactly 1.
  ABORT_set_lock_level(0);
  ABORT_request_abort();
  EXPECT_EQ(ABORT_ask_flag_status(), 1);
  ABORT_increment_lock_level();
  EXPECT_EQ(ABORT_ask_lock_level(), 1);
  EXPECT_EQ(ABORT_ask_flag_status(), 0) << "the request waits";
  ABORT_decrement_lock_level();
  EXPECT_EQ(ABORT_ask_lock_level(), 0);
  EXPECT_EQ(ABORT_ask_flag_status(), 1) << "lowering the level lets the pending request through";
  ABORT_clear_abort();
  EXPECT_EQ(ABORT_ask_flag_status(), 0);
}

TEST_F(VisualizeHostTest, MarkImportanceIsSetAndGivenBack) {
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "Work");
  EXPECT_EQ(UNDO_ask_mark_importance(mark), 0);
  // Restoring needs an earlier set: without one there is no stored importance, and the call is
  // refused instead of falling back to 0.
  EXPECT_EQ(UNDO_ZQ_restore_mark_importance(mark), UNDO_kBadRequest) << "nothing to give back yet";
  EXPECT_EQ(UNDO_ZQ_set_mark_importance(mark), 0);
  EXPECT_EQ(UNDO_ask_mark_importance(mark), 1);
  EXPECT_EQ(UNDO_ZQ_restore_mark_importance(mark), 0);
  EXPECT_EQ(UNDO_ask_mark_importance(mark), 0);
  // No such mark exists. The setter reports that as an error code, while the query has only its
  // return value to say so and gives -1.
  EXPECT_EQ(UNDO_ZQ_set_mark_importance(mark + 100), UNDO_kNoSuchMark);
  EXPECT_EQ(UNDO_ask_mark_importance(mark + 100), -1);
}

// List procedure: the client pointer is the vector given at registration, so that vector must
// outlive the dialog.
void fill_rows(MT_dialog_s* dialog, int index, void* client) {
  MT_set_list_rows(dialog, index, *static_cast<std::vector<std::string>*>(client));
}

TEST_F(VisualizeHostTest, ListProceduresPageDataAndInsensitivePages) {
  std::vector<std::string> rows = {"GOTO/1", "GOTO/2"};
  int first = 0, second = 0;
  DialogBuilder d;
  int list = d.add(MT_KIND_LIST);
  MT_add_list_procs(&d[list], fill_rows, nullptr, &rows);
  d.add(MT_KIND_TAB_BEGIN);
  d.add(MT_KIND_PAGE_BEGIN, "One");
  int one = d.integer(MT_KIND_INTEGER, "First", &first);
  d.add(MT_KIND_PAGE_END);
  int two_page = d.add(MT_KIND_PAGE_BEGIN, "Two");
  int two = d.integer(MT_KIND_INTEGER, "Second", &second);
  d.add(MT_KIND_PAGE_END);
  d.add(MT_KIND_TAB_END);
  // Runs as the dialog is shown and makes page Two insensitive, which the last check of this test
  // depends on.
  d.hook(MT_KIND_SHOW_HOOK, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    mtChangeItemSensitivity(cb->dialog, two_page, false);
    return 1;
  });
  int button = d.add(MT_KIND_BUTTON, "Store");
  d.on(button, MT_REASON_ACTIVATED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    // Writes back the fields of the active page only. Page One is active, so first becomes 5 while
    // the 7 entered on page Two never reaches second.
    MT_update_property_page_data(cb->dialog);
    // Empties the list after it was filled, so the snapshot taken at closing differs from the one
    // taken at showing.
    mtDeleteAllListItems(cb->dialog, list);
    return 1;
  });
  (void)one;
  (void)two;
  // The dialog ends with cancel, so the 5 found in first must come from the Store callback and not
  // from a closing OK.
  ui.set("First", "5").set("Second", "7").press("Store").cancel();
  d.show("Pages");
  EXPECT_EQ(ui.dialogs().back().at_show[static_cast<std::size_t>(list)].choices, rows);
  EXPECT_TRUE(ui.dialogs().back().at_close[static_cast<std::size_t>(list)].choices.empty());
  EXPECT_EQ(first, 5) << "the active page's values are stored";
  EXPECT_EQ(second, 0) << "another page's are not";
  ui.page("Two");
  EXPECT_THROW(d.show("Pages"), host::UsageError) << "an insensitive page cannot be switched to";
}

// Builds a path of two events that lists as four lines: the rapid arc gives RAPID, CIRCLE and
// GOTO, and the cut gives a single GOTO.
std::unique_ptr<CAM_tool_path> arc_path() {
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s rapid;
  rapid.motion_type = PATH_MOTION_RAPID;
  rapid.motion_kind = PATH_MOTION_ARC_CW;
  rapid.end = {1, 0, 0};
  rapid.radius = 1;
  path->append(rapid);  // RAPID, CIRCLE, GOTO
  PATH_event_s cut;
  cut.motion_type = PATH_MOTION_CUT;
  cut.end = {2, 0, 0};
  path->append(cut);
  return path;
}

TEST_F(VisualizeHostTest, TextArrayListsALinkedPathEventByEvent) {
  auto path = arc_path();
  // A listing needs a linked path, and linking needs a first event. Both refusals are checked
  // before the valid link, since a second link on the same path is refused as well.
  EXPECT_THROW(PATH_TEXTARRAY__create_array(path.get()), host::Error) << "not linked";
  EXPECT_THROW(PATH_init_link_td(path.get(), nullptr, path->last(), false, 4, 0.1, 0.1), host::Error);
  PATH_init_link_td(path.get(), path->first(), path->last(), false, 4, 0.01, 0.02);
  EXPECT_THROW(PATH_init_link_td(path.get(), path->first(), path->last(), false, 4, 0.01, 0.02), host::Error);
  PATH_text_arr_s* array = PATH_TEXTARRAY__create_array(path.get());
  ASSERT_EQ(array->lines.size(), 4u);
  EXPECT_EQ(array->lines[0], "RAPID");
  EXPECT_EQ(array->lines[1].rfind("CIRCLE/", 0), 0u);
  EXPECT_EQ(array->events[2], path->first());
  EXPECT_EQ(array->events[3], path->last());
  EXPECT_EQ(PATH_TEXTARRAY__ask_live_count(), 1);
  PATH_TEXTARRAY__delete_array(array);
  // Each link needs its matching delete over the same range; the two counts below show that
  // neither a link nor a listing is left behind.
  PATH_delete_link_td(path.get(), path->first(), path->last());
  EXPECT_EQ(PATH_ask_link_td_count(), 0);
  EXPECT_EQ(PATH_TEXTARRAY__ask_live_count(), 0);
}

// A listing shows at most four lines of an event, each cut at 132
// characters: in fresh arrays and in those a deleted listing of longer
// lines left behind.
TEST_F(VisualizeHostTest, AListingCutsAnEventToFourLinesOf132Characters) {
  // Makes a helper event with the given text followed by one cut, and returns the path already
  // linked, so the caller has to delete the link.
  const auto helper_path = [](const std::string& text) {
    auto path = std::make_unique<CAM_tool_path>();
    PATH_event_s helper;
    helper.kind = PATH_EVENT_HELPER;
    helper.set_text(text);
    path->append(helper);
    PATH_event_s cut;
    cut.motion_type = PATH_MOTION_CUT;
    cut.end = {1, 2, 3};
    path->append(cut);
    PATH_init_link_td(path.get(), path->first(), path->last(), false, 4, 0.01, 0.01);
    return path;
  };
  const std::string long_line(200, 'L');
  // Five lines of 200 characters exceed both limits at once, the line count and the line width.
  auto wide = helper_path(long_line + "\n" + long_line + "\n" + long_line + "\n" + long_line + "\n" + long_line);
  auto narrow = helper_path("one\ntwo\nthree\nfour\nfive\nsix");
  for (const char* round : {"fresh", "after a deleted listing"}) {
    SCOPED_TRACE(round);
    PATH_text_arr_s* array = PATH_TEXTARRAY__create_array(wide.get());
    ASSERT_EQ(array->lines.size(), 5u) << "four of the helper's five lines, then the cut's one";
    // The "$$ " prefix counts towards the width: 3 characters of prefix and 129 of text make 132.
    // The following lines carry no prefix and keep 132 characters of text.
    EXPECT_EQ(array->lines[0], "$$ " + long_line.substr(0, 129));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(array->lines[static_cast<std::size_t>(i)], long_line.substr(0, 132));
    EXPECT_EQ(array->lines[4].rfind("GOTO/", 0), 0u);
    EXPECT_EQ(PATH_TEXTARRAY__ask_begin_idx(array, wide->last()), 4);
    PATH_TEXTARRAY__delete_array(array);
    // Created right after the wide listing was deleted, so leftovers of its longer lines would
    // show up in these short ones.
    array = PATH_TEXTARRAY__create_array(narrow.get());
    // The last entry is copied from the listing itself, so the comparison checks the four helper
    // lines and the total of five; the GOTO line gets its own check below.
    const std::vector<std::string> expected{"$$ one", "two", "three", "four", array->lines.back()};
    EXPECT_EQ(array->lines, expected);
    EXPECT_EQ(array->lines.back().rfind("GOTO/", 0), 0u);
    PATH_TEXTARRAY__delete_array(array);
  }
  PATH_delete_link_td(wide.get(), wide->first(), wide->last());
  PATH_delete_link_td(narrow.get(), narrow->first(), narrow->last());
}

// A path listed after another listing was deleted (into the arrays that
// listing left) lists exactly what a first listing of it would, and its
// events alone find their first lines; the deleted listing's events find
// none. A path of a like size and a short one.
TEST_F(VisualizeHostTest, AListingMadeAfterADeletedOneListsItsOwnPathOnly) {
  // Makes every ninth event, starting with the first, a rapid move, which varies the lines along
  // the path. The y value differs between the deleted path and the later ones, so a line left over
  // from the former would not match.
  const auto straight_path = [](int events, double y) {
    auto path = std::make_unique<CAM_tool_path>();
    for (int i = 0; i < events; ++i) {
      PATH_event_s cut;
      cut.motion_type = i % 9 == 0 ? PATH_MOTION_RAPID : PATH_MOTION_CUT;
      cut.end = {double(i), y, 0};
      path->append(cut);
    }
    return path;
  };
  // Links the path and lists it. The link stays in place, so the caller must delete both the
  // listing and the link.
  const auto listed = [](const CAM_tool_path& path) {
    PATH_init_link_td(&path, path.first(), path.last(), false, 4, 0.01, 0.01);
    return PATH_TEXTARRAY__create_array(&path);
  };
  auto first = straight_path(6000, 1.0);
  PATH_text_arr_s* deleted = listed(*first);
  const std::size_t deleted_lines = deleted->lines.size();
  ASSERT_GE(deleted_lines, 6000u);
  PATH_TEXTARRAY__delete_array(deleted);
  // With 5000 events most of the old arrays is written over, while with 40 nearly all of the old
  // content lies beyond the new end.
  for (const int events : {5000, 40}) {
    SCOPED_TRACE(events);
    auto path = straight_path(events, 2.0);
    PATH_text_arr_s* array = listed(*path);
    // The same path listed again beside it, into fresh arrays while the
    // first listing lives.
    auto twin = std::make_unique<CAM_tool_path>(*path);
    PATH_text_arr_s* fresh = listed(*twin);
    EXPECT_EQ(array->lines, fresh->lines);
    ASSERT_EQ(array->events.size(), array->lines.size());
    int line = 0;
    // Walks events and lines together. The index of an event must equal the line reached so far,
    // and the inner loop then steps over the lines it owns; an event with three lines starting at
    // 10 puts the next at 13.
    for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) {
      ASSERT_EQ(PATH_TEXTARRAY__ask_begin_idx(array, e), line);
      EXPECT_EQ(array->events[static_cast<std::size_t>(line)], e);
      while (line < static_cast<int>(array->events.size()) && array->events[static_cast<std::size_t>(line)] == e) ++line;
    }
    // Ending exactly at the line count shows that no line belongs to a foreign event or is left
    // over at the end.
    EXPECT_EQ(line, static_cast<int>(array->lines.size()));
    // These events still exist, since first is kept until the end of the test, but their listing
    // is gone, so the lookup must answer -1 and not an old index.
    for (const PATH_event_s* e = first->first(); e; e = CAM_tool_path::next(e))
      ASSERT_EQ(PATH_TEXTARRAY__ask_begin_idx(array, e), -1);
    // Counts array and fresh only; the deleted listing no longer counts, even if its arrays are in
    // use again.
    EXPECT_EQ(PATH_TEXTARRAY__ask_live_count(), 2);
    PATH_TEXTARRAY__delete_array(fresh);
    PATH_TEXTARRAY__delete_array(array);
    PATH_delete_link_td(twin.get(), twin->first(), twin->last());
    PATH_delete_link_td(path.get(), path->first(), path->last());
  }
  PATH_delete_link_td(first.get(), first->first(), first->last());
  EXPECT_EQ(PATH_TEXTARRAY__ask_live_count(), 0);
}

}  // namespace
}  // namespace visualize_host_test
