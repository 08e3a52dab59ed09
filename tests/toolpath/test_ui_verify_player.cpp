// Tool Path Visualization: the paged listing and its selection, the motion
// displays and levels, the tool display and its placing, and the player
// (Play, Reverse Play, Step, Step Backward, Rewind, Forward, Stop) over the
// operations, with the errors of its work procedure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_record.hpp"
#include "host/units.hpp"
#include "navigator/navigator_fixture.hpp"
#include "platform/mf_list.hpp"
#include "toolpath/ui_verify.hpp"
#include "host/cam/gouge_check.hpp"
#include "host/toolkit/listing.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "tools/CamUI_ToolDisplay.hpp"
#include "path_events.hpp"
#include "toolpath/ui_verify_utils.hpp"
#include "verify_fixture.hpp"

namespace verify_player_test {
namespace {

using host::testing::feed_event;

using host::testing::motion_event;

using host::cam::visualize_preferences;

// Sets the kind and nothing more, so the other fields keep the defaults of PATH_event_s. Tests
// that need a text, an end point or an axis on such an event add it to the returned copy before
// appending it to a path.
PATH_event_s marker(int kind) {
  PATH_event_s e;
  e.kind = kind;
  return e;
}

// A rapid to the start (two listing lines), a feed, then `cuts` cuts along
// X, a level marker before every cut listed in `levels`.
std::unique_ptr<CAM_tool_path> cuts_path(int cuts, std::set<int> levels = {}, double y = 0.0) {
  // Without levels the rapid is event 0, the feed event 1 and cut k event k + 2, ending at X = k +
  // 1 and Z = 0. A level marker shifts the events behind it by one: cuts_path(6, {0, 3}) gives
  // rapid, feed, level, cuts to X 1 to 3, level, cuts to X 4 to 6. Many index and X values in the
  // tests below rest on this layout.
  auto path = std::make_unique<CAM_tool_path>();
  path->append(motion_event(PATH_MOTION_RAPID, 0, y, 10));
  path->append(feed_event(250));
  for (int k = 0; k < cuts; ++k) {
    // The keys of `levels` are cut numbers from 0, not X values, so level 3 begins with the cut
    // that ends at X = 4.
    if (levels.count(k)) path->append(marker(PATH_EVENT_LEVEL));
    path->append(motion_event(PATH_MOTION_CUT, k + 1.0, y, 0));
  }
  return path;
}

// The same path ending in a helper event, as generated paths end: the
// player goes on into the next operation without stopping at the last cut.
std::unique_ptr<CAM_tool_path> open_path(int cuts) {
  // With cuts_path as the base, the last cut stays at X = `cuts`, and the appended event makes the
  // path's last event something other than a motion, which is what decides whether Play stops
  // there.
  auto path = cuts_path(cuts);
  PATH_event_s end = marker(PATH_EVENT_HELPER);
  end.set_text("END");
  path->append(end);
  return path;
}

// Gives the tests two operations with different paths and a way to build a visualisation without a
// dialog. Visualisations made by loaded() are kept in `made` until done() or the destructor ends
// them; a test that calls UI_VERIFY_create itself has to destroy the result itself.
class VerifyPlayerTest : public navigator_testing::NavigatorTest {
 protected:
  // The two paths differ in length and in Y, so an end point tells which operation the tool is in:
  // six cuts at Y 0 for the cavity mill, three at Y 50 for the floor finish. Tests that need
  // another path replace it before calling loaded().
  VerifyPlayerTest() {
    visualize_preferences().slice_list_size = 4;
    OPR_set_tool_path(o.cavity_mill, cuts_path(6));
    OPR_set_tool_path(o.floor_finish, cuts_path(3, {}, 50.0));
  }
  // Ends what a test left behind, also after a failed ASSERT has returned early. The pool goes
  // last because the visualisations were created from it.
  ~VerifyPlayerTest() override {
    for (UI_VERIFY_s* v : made) {
      UI_VERIFY__end(v);
      UI_VERIFY_destroy(v);
    }
    CMEM_private_delete_pool(pool);
  }

  // A visualisation of the operations with the first one loaded on the
  // Replay page and its tool prepared, as the dialog's start leaves it
  // (without the dialog).
  UI_VERIFY_s* loaded(std::vector<PARAM*> operations) {
    // The steps build on each other: the operations are added first, then the first one is made
    // current, its path is loaded, and the tool is prepared last. The visualisation is entered in
    // `made` at once, so that the destructor also ends it when a later step fails.
    UI_VERIFY_s* v = UI_VERIFY_create(pool);
    made.push_back(v);
    for (PARAM* op : operations) UI_VERIFY_add_object(v, op);
    // Normally a dialog would settle where the player buttons start; as there is none here, the
    // base is set by hand so that button offsets still mean something.
    v->vcr_base = UI_VERIFY_kVcrBaseWithoutStatic;
    v->prefs = UI_VERIFY__read_preferences(v);
    v->page = UI_VERIFY_REPLAY;
    // Speed 10 runs the work procedure without a pause between calls (see the pacing test), so
    // tests can count calls instead of time.
    v->speed = 10;
    v->motion_count = 10;
    // No level is shown yet. Any real level number differs from -1, so the first level display is
    // drawn rather than taken as already there.
    v->displayed_level = -1;
    UI_VERIFY__make_current(v, v->objects->first);
    EXPECT_EQ(UI_VERIFY__load_operation(v), 1);
    UI_VERIFY__fill_convert_data(v);
    UI_VERIFY__prepare_tool(v, true);
    return v;
  }
  // Ends and destroys a visualisation before the next one loads its operation.
  void done(UI_VERIFY_s* v) {
    // Follows the same order as the destructor, end before destroy. The entry must leave `made` as
    // well, or the destructor would end the same visualisation a second time; `v` therefore has to
    // come from loaded().
    UI_VERIFY__end(v);
    UI_VERIFY_destroy(v);
    made.erase(std::find(made.begin(), made.end(), v));
  }
  // The listing line of an event of the operation's own path.
  static int line_of(UI_VERIFY_s* v, const PATH_event_s* master) {
    // Expects an event of the operation's path, not one of the expanded pieces in v->path, because
    // the listing is kept by master events. A motion that writes two lines, such as a rapid, gives
    // its first.
    return PATH_TEXTARRAY__ask_begin_idx(v->listing, master);
  }
  // Counts from 0 and does not check for the end, so n must be less than the number of events.
  // Level and gouge markers count too: after a marker has been inserted, the events behind it have
  // a higher n.
  static const PATH_event_s* nth(const CAM_tool_path* path, int n) {
    const PATH_event_s* e = path->first();
    while (n-- > 0) e = CAM_tool_path::next(e);
    return e;
  }
  static std::string row(const UI_VERIFY_s* v, int k) {
    return std::string(v->listing_lines + static_cast<std::size_t>(k) * UI_VERIFY_kLineSize);
  }
  // Reads the last entry of the drawing log, which all visualisations of a test share, so at least
  // one tool must have been drawn before.
  static host::geom::Vec3 tool_at() { return host::cam::tool_drawings().back().position; }

  // A reference to the fixture's sample objects; changes made through it are seen by every
  // visualisation of the same test.
  const host::testing::SampleObjects& o = sample.objects();
  // Holds the visualisations and the tool shapes some tests build, so those shapes need no freeing
  // of their own.
  CMEM_pool_s* pool = CMEM_private_create_pool("Verify_pool", 1024);
  // The visualisations still to be ended, in the order in which loaded() made them.
  std::vector<UI_VERIFY_s*> made;
};

// ---- the path display's stand-in ---------------------------------------------------

TEST_F(VerifyPlayerTest, ExpandedPathKnowsMastersGroupsAndMotionsKAwayAndIndexListsSplitByCount) {
  // The path has its last cut at (3, 0, 0), and the NURBS motion goes on from there to (9, 0, -3).
  // In three pieces it ends at (5, 0, -1), (7, 0, -2) and (9, 0, -3), the values the checks below
  // use.
  auto source = cuts_path(3);
  PATH_event_s helix = motion_event(PATH_MOTION_CUT, 9, 0, -3);
  helix.motion_kind = PATH_MOTION_NURBS;
  const PATH_event_s* master = source->append(helix);
  // The number of pieces is attached to the event inside the path, so it needs the pointer that
  // append returned, not the local `helix`, and it must be set before the path is expanded.
  host::cam::set_event_pieces(master, 3);
  OPR_set_tool_path(o.cavity_mill, std::move(source));
  ZQS::PATH_entity* path = OPR_expand_path(o.cavity_mill, 0, 0);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->events().size(), 8u) << "rapid, feed, three cuts, the NURBS in three pieces";
  PATH_event_s* first = nullptr;
  PATH_event_s* last = nullptr;
  ASSERT_TRUE(PATH_ENTITY_ask_events_of_master(path, master, &first, &last));
  EXPECT_EQ(first->end.x, 5.0) << "a third of the way from (3, 0, 0)";
  EXPECT_EQ(first->end.z, -1.0);
  EXPECT_EQ(last->end.x, 9.0);
  // The second piece is neither the first nor the last of its group, and still leads back to the
  // one master event.
  EXPECT_EQ(PATH_EVENT__ask_master(path, CAM_tool_path::next(first)), master);
  const PATH_event_s* rapid = PATH_ENTITY_ask_first_event(path);
  const PATH_event_s* feed_event = CAM_tool_path::next(rapid);
  EXPECT_EQ(PATH_ENTITY_ask_next_motion(path, feed_event)->end.x, 1.0);
  // From a non-motion, counting starts with the next motion as 1, so the feed gives X = 1 for 1
  // and X = 2 for 2.
  EXPECT_EQ(PATH_ENTITY_ask_motion_k_away(path, feed_event, 2)->end.x, 2.0);
  // Pieces count as motions of their own: back from X = 9 come 7, 5, 3 and then 2, the fourth.
  EXPECT_EQ(PATH_ENTITY_ask_motion_k_away(path, last, -4)->end.x, 2.0);
  EXPECT_EQ(PATH_ENTITY_ask_motion_k_away(path, last, 1), nullptr) << "past the end";
  EXPECT_EQ(PATH_ENTITY_ask_motion_k_away(path, feed_event, 0), nullptr) << "k = 0 on no motion";
  double feed_rate = 0;
  int unit = -1;
  // The rapid stands before the feed event, so no feed rate is in force for it yet; the last piece
  // takes the 250 set by the feed before the cuts.
  EXPECT_FALSE(PATH_ENTITY_ask_feed_data(path, rapid, &feed_rate, &unit));
  ASSERT_TRUE(PATH_ENTITY_ask_feed_data(path, last, &feed_rate, &unit));
  EXPECT_EQ(feed_rate, 250.0);
  EXPECT_EQ(unit, PATH_FEED_UNIT_PER_MINUTE);

  // Index lists: 8 events at 3 to an index, then one more range appended.
  ZQS::PTHDSP* list = PTHDSP_create_index_list(nullptr, PATH_ENTITY_ask_first_event(path), last, path, 3, false,
                                               o.cavity_mill);
  std::vector<int> sizes;
  for (ZQS::PTHDSP* i = list; i; i = PTHDSP_ask_next_index(i)) {
    // Starts at 1 because the loop ends on reaching the last event without counting it. An index
    // of a single event, where first and last are the same, thus gives 1.
    int n = 1;
    for (PATH_event_s* e = PTHDSP_ask_first_event(i); e != PTHDSP_ask_last_event(i); e = CAM_tool_path::next(e)) ++n;
    sizes.push_back(n);
  }
  EXPECT_EQ(sizes, (std::vector<int>{3, 3, 2}));
  // Given the head of a list, the call adds the new range behind it and returns that same head.
  // The range is one event, so it adds one index, and 3 + 1 = 4 are live.
  EXPECT_EQ(PTHDSP_create_index_list(list, first, first, path, 0, false, o.cavity_mill), list) << "appended";
  EXPECT_EQ(PTHDSP_ask_live_count(), 4);
  EXPECT_TRUE(PTHDSP_list_has_event(list, CAM_tool_path::next(first)));
  PTHDSP_display_perm_list(list);
  PTHDSP_highlight_list(list, 2);
  for (ZQS::PTHDSP* i = list; i; i = PTHDSP_ask_next_index(i)) {
    EXPECT_TRUE(i->displayed);
    EXPECT_EQ(i->highlight, 2);
  }
  // A null start event is refused with an error instead of giving an empty list; the live count at
  // the end shows that the refused call left no index behind.
  EXPECT_THROW(PTHDSP_create_index_list(nullptr, nullptr, last, path, 3, false, o.cavity_mill), host::Error);
  // The list points at events of the expanded path, so it is deleted before the path is.
  PTHDSP_delete_index_list(list, 1);
  EXPECT_EQ(PTHDSP_ask_live_count(), 0);
  OPR_delete_path_and_link(path);
}

// ---- the listing -------------------------------------------------------------------

// Rewind to the previous operation: away from the listing's first line the
// operation is only rewound (the tool back to its first event, the listing
// at its first line); at the first line the operation before is loaded.
TEST_F(VerifyPlayerTest, RewindLoadsTheOperationBeforeOnlyAtTheListingsFirstLine) {
  struct Case {
    int line;
    bool listing_only;
    const char* operation;
  } cases[] = {{3, false, "FLOOR_FINISH"}, {3, true, "FLOOR_FINISH"}, {1, true, "FLOOR_FINISH"},
               {0, false, "CAVITY_MILL"},  {0, true, "CAVITY_MILL"}};
  // A fresh visualisation for each case, because the call under test changes the operation, the
  // event and the listing line together.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "line " << c.line << (c.listing_only ? ", listing only" : ""));
    UI_VERIFY_s* v = loaded({o.cavity_mill, o.floor_finish});
    // Goes forward by one from the cavity mill, so that there is an operation before to go back
    // to.
    UI_VERIFY__goto_operation(v, 1, false, false);
    ASSERT_EQ(v->current_oper, o.floor_finish);
    // The tool is put at the end of the path so that the rewind has something to undo; at the
    // first event the check below would pass without any move.
    v->current_event = v->last_event;
    v->listing_line = c.line;
    UI_VERIFY__goto_operation(v, -1, c.listing_only, false);
    EXPECT_EQ(v->current_oper->name(), c.operation);
    EXPECT_EQ(v->current_event, v->first_event);
    EXPECT_EQ(v->listing_line, 0);
    done(v);
  }
}

TEST_F(VerifyPlayerTest, ListingPagesAsATable) {
  // Lines: 0 RAPID, 1 GOTO (the rapid), 2 FEDRAT, 3-6 four cuts, 7 and 8 a
  // second rapid (straddling pages 2 and 3), 9 and 10 two cuts, 11 a long
  // helper text.
  auto path = cuts_path(6);
  // Event 5 is the fourth cut, as the rapid and the feed come first. The path still belongs to
  // this test, so taking the const off the pointer that nth returns is allowed here.
  PATH_event_s* fourth_cut = const_cast<PATH_event_s*>(nth(path.get(), 5));
  path->insert_after(fourth_cut, motion_event(PATH_MOTION_RAPID, 3, 5, 10));
  PATH_event_s helper = marker(PATH_EVENT_HELPER);
  // Longer than the 132 characters a row shows, to have one line that must be cut.
  helper.set_text(std::string(200, 'h'));
  path->append(helper);
  OPR_set_tool_path(o.cavity_mill, std::move(path));
  struct Case {
    const char* what;
    int slice;
    int page;
    int begin, end, page_shown;
  };
  // Twelve lines at four to a page give three pages, page p starting at line (p - 1) * 4: page 2
  // shows 4 to 7, page 3 shows 8 to 11. The page number has to be limited before it is multiplied,
  // because (2147483647 - 1) * 4 does not fit in an int. With 50 lines to a page everything is on
  // page 1, and the end is the last line, 11, not 49.
  const Case cases[] = {
      {"first page", 4, 1, 0, 3, 1},
      {"second page ends on the rapid's first line", 4, 2, 4, 7, 2},
      {"third page starts with the rapid's second line", 4, 3, 8, 11, 3},
      {"a page past the end shows the last slice", 4, 99, 8, 11, 3},
      {"an absurd page number too", 4, 2147483647, 8, 11, 3},
      {"a listing shorter than a page starts at its first line", 50, 7, 0, 11, 1},
      {"a page below the first shows the first", 4, -5, 0, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before loaded(), so that the new visualisation starts with this page size.
    visualize_preferences().slice_list_size = c.slice;
    UI_VERIFY_s* v = loaded({o.cavity_mill});
    const std::vector<std::string>& lines = v->listing->lines;
    ASSERT_EQ(lines.size(), 12u);
    ASSERT_EQ(lines[7], "RAPID");
    UI_VERIFY__listing_page_changed(v, c.page);
    EXPECT_EQ(v->listing_begin, c.begin);
    EXPECT_EQ(v->listing_end, c.end);
    EXPECT_EQ(v->listing_page, c.page_shown);
    // Compares the shown rows with the listing itself, cut to the same width, so a page with the
    // right bounds but the wrong text also fails.
    for (int k = c.begin; k <= c.end; ++k) EXPECT_EQ(row(v, k - c.begin), lines[k].substr(0, 132)) << k;
    // Only the two cases that end on the last slice reach this: there the page starts in the
    // middle of a two-line motion and ends with the overlong helper text.
    if (c.begin == 8) {
      EXPECT_EQ(row(v, 0).substr(0, 5), "GOTO/") << "the rapid's second line, not RAPID again";
      EXPECT_EQ(row(v, 3).size(), 132u) << "a long line is cut at 132 characters";
    }
    done(v);
  }
}

// Runs through a real dialog: the `ui` calls queue up a script, and UI_VERIFY_run then plays it.
// The values are read inside the script, while the dialog is up, into locals that must live until
// the run returns.
TEST_F(VerifyPlayerTest, ListingLineSelectedInTheDialogFollowsTheTool) {
  // Not entered in `made`, so the test destroys it itself at the end.
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  UI_VERIFY_set_object(v, o.cavity_mill);
  std::vector<int> selected_at_start, selected_after_step;
  int page_after = -1;
  ui.run("look", [&] {
      const int list = UI_VERIFY__index(v, UI_VERIFY_ITEM_LISTING);
      selected_at_start = v->dialog->widget(list).list_selection;
    })
      .press("Step")
      .press("Step")
      .run("look again", [&] {
        const int list = UI_VERIFY__index(v, UI_VERIFY_ITEM_LISTING);
        selected_after_step = v->dialog->widget(list).list_selection;
        page_after = v->listing_page;
      })
      .ok();
  UI_VERIFY_run(v);
  UI_VERIFY_destroy(v);
  EXPECT_EQ(selected_at_start, (std::vector<int>{0, 1})) << "both lines of the first rapid";
  EXPECT_EQ(selected_after_step, (std::vector<int>{0})) << "the second cut: line 4, first on page 2";
  EXPECT_EQ(page_after, 2);
}

// ---- selecting a line ---------------------------------------------------------------

TEST_F(VerifyPlayerTest, SelectLineMakesTheLinesMotionCurrentAndPlacesTheTool) {
  // Starting from a listing line, the selection has to set the current event, the move state, the
  // drawn tool and the page together; the loop checks the four of them against one row of the
  // table.
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  const CAM_tool_path* own = OPR_ask_tool_path(o.cavity_mill);
  struct Case {
    const char* what;
    int line;
    int master;  // the operation path's event the tool ends at
    double x;
  };
  const Case cases[] = {
      {"a cut", 5, 4, 3.0},
      {"the rapid's second line", 1, 0, 0.0},
      {"the feed falls back to the motion before", 2, 0, 0.0},
      {"the last cut", 8, 7, 6.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    v->listing_line = c.line;
    EXPECT_EQ(UI_VERIFY__select_line(v, true), 0);
    ASSERT_NE(v->current_event, nullptr);
    // current_event lies in the expanded path and `own` is the operation's path, so the two can be
    // compared only through the master.
    EXPECT_EQ(PATH_EVENT__ask_master(v->path, v->current_event), nth(own, c.master));
    EXPECT_EQ(tool_at().x, c.x);
    EXPECT_EQ(v->move_state.position[0], c.x);
    EXPECT_EQ(v->listing_page, c.line / 4 + 1);
  }
  // No line: the tool goes away, no event is current, page 1 shows.
  v->listing_line = -1;
  UI_VERIFY__select_line(v, true);
  EXPECT_EQ(v->current_event, nullptr);
  EXPECT_EQ(v->listing_page, 1);
  // The display itself still exists and can be asked; only the tool in it is hidden. tool_display
  // is an untyped pointer, hence the cast.
  EXPECT_FALSE(static_cast<ZQS::CamUI::ToolDisplay*>(v->tool_display)->IsToolVisible());
}

// The feed comes first here, so the usual way back to an earlier motion finds nothing. The search
// then goes forward to the nearest motion, X = 7, and not to the end of the path.
TEST_F(VerifyPlayerTest, NonMotionWithoutAMotionBeforeFallsBackToTheNextMotion) {
  auto path = std::make_unique<CAM_tool_path>();
  path->append(feed_event(100));
  path->append(motion_event(PATH_MOTION_CUT, 7, 0, 0));
  path->append(motion_event(PATH_MOTION_CUT, 8, 0, 0));
  OPR_set_tool_path(o.cavity_mill, std::move(path));
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  v->listing_line = 0;  // FEDRAT
  UI_VERIFY__select_line(v, true);
  ASSERT_NE(v->current_event, nullptr);
  EXPECT_EQ(v->current_event->end.x, 7.0);
}

// The label depends on two values, the unit stored with the feed event and the units of the part:
// unit 1 is per minute and unit 2 per revolution, each with a metric and an inch text. Unit 0 has
// no unit text, and the unknown unit 7 also loses the value and shows 0.
TEST_F(VerifyPlayerTest, FeedLabelByUnitAndPartUnits) {
  auto path = cuts_path(2);
  // Both pointers are taken before the path is handed over. Moving the unique_ptr does not move
  // the path or its events, so they stay usable afterwards.
  const PATH_event_s* feed_event = nth(path.get(), 1);
  const CAM_tool_path* own = path.get();
  OPR_set_tool_path(o.cavity_mill, std::move(path));
  struct Case {
    int unit;
    int part_units;
    const char* label;
  };
  const Case cases[] = {
      {0, PART_UNITS_MM, "Feed Rate 250.000000"},        {1, PART_UNITS_MM, "Feed Rate (MMPM) 250.000000"},
      {1, PART_UNITS_INCH, "Feed Rate (IPM) 250.000000"}, {2, PART_UNITS_MM, "Feed Rate (MMPR) 250.000000"},
      {2, PART_UNITS_INCH, "Feed Rate (IPR) 250.000000"}, {7, PART_UNITS_MM, "Feed Rate 0.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both settings are made before loaded(), so the visualisation is built with the units of this
    // case.
    host::cam::set_feed_unit(feed_event, c.unit);
    host::set_part_units(c.part_units);
    UI_VERIFY_s* v = loaded({o.cavity_mill});
    // Event 3 is the second cut, which stands behind the feed event and so has a feed rate in
    // force.
    v->listing_line = line_of(v, nth(own, 3));
    UI_VERIFY__select_line(v, true);
    EXPECT_EQ(UI_VERIFY__feed_label(v), c.label);
    done(v);
  }
  // The part units are global state; they are put back so that they do not carry over into what
  // runs next.
  host::set_part_units(PART_UNITS_MM);
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  v->current_event = v->first_event;  // the rapid: no feed yet
  EXPECT_EQ(UI_VERIFY__feed_label(v), "");
}

// A line belongs to the last level that begins at or before it. The rapid lies ahead of the first
// marker and still counts as level 0, so a path with levels has no line without a level.
TEST_F(VerifyPlayerTest, LevelOfTheSelectedLineIsFoundByItsListingLine) {
  OPR_set_tool_path(o.cavity_mill, cuts_path(9, {0, 3, 6}));
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  ASSERT_EQ(v->level_count, 3);
  const CAM_tool_path* own = OPR_ask_tool_path(o.cavity_mill);
  struct Case {
    int event;  // of the operation's path
    int level;
  };
  // Events: 0 rapid, 1 feed, 2 level, 3-5 cuts, 6 level, 7-9, 10 level, 11-13.
  const Case cases[] = {{0, 0}, {3, 0}, {5, 0}, {7, 1}, {9, 1}, {11, 2}, {13, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Goes from event to line through the listing, so the test need not know how many lines the
    // markers before the event write.
    v->listing_line = line_of(v, nth(own, c.event));
    UI_VERIFY__select_line(v, true);
    EXPECT_EQ(v->current_level, c.level);
  }
}

// ---- the tool -----------------------------------------------------------------------

TEST_F(VerifyPlayerTest, ToolDisplayChoicesMapToTheToolDisplaysModes) {
  // Pairs of dialog choice and display mode. Choices outside 0 to 4, here -2, -1 and 5, all give
  // mode 0, so the function takes any number without a check by the caller.
  const int modes[][2] = {{-1, 0}, {0, 3}, {1, 4}, {2, 1}, {3, 5}, {4, 6}, {5, 0}, {-2, 0}};
  for (const auto& [choice, mode] : modes) EXPECT_EQ(UI_VERIFY__tool_mode_of_choice(choice), mode) << choice;
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  auto* tool = static_cast<ZQS::CamUI::ToolDisplay*>(v->tool_display);
  ASSERT_NE(tool, nullptr);
  // The order matters for the end of the test: the loop leaves choice 0, which is mode 3, and the
  // 2D page check then expects exactly that mode to be still there.
  for (int choice : {2, 1, 0}) {
    UI_VERIFY__tool_display_changed(v, choice);
    EXPECT_EQ(v->tool_display_mode, choice);
    EXPECT_EQ(tool->GetDisplayMode(), UI_VERIFY__tool_mode_of_choice(choice));
    EXPECT_TRUE(tool->IsToolVisible());
  }
  v->page = UI_VERIFY_2D;
  // On the Replay page choice 2 would give mode 1; mode 3 staying shows that the call did nothing.
  UI_VERIFY__set_tool_display(v, 2);
  EXPECT_EQ(tool->GetDisplayMode(), 3) << "nothing on the 2D page";
}

// The axis of a motion is looked for in a fixed order, and the first that is not zero wins. In the
// first case both the motion before and the operation have one, which shows that the neighbour
// goes first.
TEST_F(VerifyPlayerTest, ToolAxisFallsBackToTheNeighbourTheOperationThenTheMachineZ) {
  struct Case {
    const char* what;
    bool neighbour_axis;
    bool operation_axis;
    host::geom::Vec3 expected;
  };
  const Case cases[] = {
      {"the motion before", true, true, {1, 0, 0}},
      {"the operation's axis", false, true, {0, 1, 0}},
      {"the machine's Z", false, false, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto path = std::make_unique<CAM_tool_path>();
    PATH_event_s first = motion_event(PATH_MOTION_RAPID, 0, 0, 10);
    // A zero vector stands for "no axis given"; the cut below has one in every case, so its axis
    // must come from somewhere else.
    first.axis = c.neighbour_axis ? host::geom::Vec3{1, 0, 0} : host::geom::Vec3{0, 0, 0};
    path->append(first);
    PATH_event_s cut = motion_event(PATH_MOTION_CUT, 5, 0, 0);
    cut.axis = {0, 0, 0};
    path->append(cut);
    OPR_set_tool_path(o.cavity_mill, std::move(path));
    const double axis[3] = {0, c.operation_axis ? 1.0 : 0.0, 0};
    host::set_tool_axis(o.cavity_mill, axis);
    UI_VERIFY_s* v = loaded({o.cavity_mill});
    // The tool is put on the cut without an axis; at the first event there would be no motion
    // before to take one from.
    v->current_event = v->last_event;
    UI_VERIFY__place_tool(v);
    const host::geom::Vec3 placed = host::geom::Vec3::from(v->move_state.axis);
    const host::geom::Vec3 drawn = host::cam::tool_drawings().back().axis;
    // The axis kept for the next move and the one drawn must agree, or the next move would start
    // from a direction other than the one shown.
    for (const host::geom::Vec3& a : {placed, drawn}) {
      EXPECT_EQ(a.x, c.expected.x);
      EXPECT_EQ(a.y, c.expected.y);
      EXPECT_EQ(a.z, c.expected.z);
    }
    done(v);
  }
}

// ---- motion displays -----------------------------------------------------------------

TEST_F(VerifyPlayerTest, MotionDisplaysAsATable) {
  // 1200 cuts: the whole path takes three indexes of 500 events.
  auto path = cuts_path(1200, {0, 600});
  // Event 10 is the cut ending at X = 8, since rapid, feed and the level marker come before the
  // cuts. With the second warning at the very end, the path has 1 + 1 + 2 + 1200 + 2 = 1206
  // events, and its last event is no motion.
  PATH_event_s* warning_after = const_cast<PATH_event_s*>(nth(path.get(), 10));
  path->insert_after(warning_after, marker(PATH_EVENT_WARNING));
  path->append(marker(PATH_EVENT_WARNING));
  OPR_set_tool_path(o.cavity_mill, std::move(path));
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  // The ranges shown (indexes that continue each other as one), as the X of
  // their first and last events (-1 for an event that is no motion).
  auto ranges = [&] {
    // -1 cannot be mistaken for an end point, as the X values in this path start at 0.
    auto x_of = [](const PATH_event_s* e) { return e->kind == PATH_EVENT_MOTION ? e->end.x : -1.0; };
    std::vector<std::pair<double, double>> out;
    const PATH_event_s* previous_last = nullptr;
    for (ZQS::PTHDSP* i = v->path_display; i; i = PTHDSP_ask_next_index(i)) {
      // An index that starts at the event right behind the previous one's last extends that range
      // instead of opening a new one. The split into 500 events thus does not show in the result,
      // while a real gap does.
      if (previous_last && PATH_ENTITY_ask_next_event(v->path, previous_last) == PTHDSP_ask_first_event(i))
        out.back().second = x_of(PTHDSP_ask_last_event(i));
      else
        out.emplace_back(x_of(PTHDSP_ask_first_event(i)), x_of(PTHDSP_ask_last_event(i)));
      previous_last = PTHDSP_ask_last_event(i);
    }
    return out;
  };
  // Also asks for Z = 0, which tells the cuts from the rapid at Z 10. Returns null when no cut
  // ends at x.
  auto cut = [&](int x) {  // the expanded event of the cut ending at X = x
    PATH_event_s* e = v->first_event;
    while (e && !(e->kind == PATH_EVENT_MOTION && e->end.x == x && e->end.z == 0)) e = PATH_ENTITY_ask_next_event(v->path, e);
    return e;
  };
  using R = std::vector<std::pair<double, double>>;
  struct Case {
    const char* what;
    int display;
    int count;
    int at;  // the cut the tool stands at
    R expected;
  };
  // With n = 3 at X = 100, "next" shows the current motion and three after it, and "+/-" three on
  // both sides, 97 to 103. At X = 2 there are just two motions before, fewer than 5, so the range
  // starts at the current one: 2 to 7. A range that reaches the end of the path shows -1, the
  // closing warning. The level range starts at its first cut, X = 601, not at the marker.
  const Case cases[] = {
      {"next n", 2, 3, 100, R{{100, 103}}},
      {"next n clipped at the end", 2, 10, 1198, R{{1198, -1}}},
      {"+/- n", 3, 3, 100, R{{97, 103}}},
      {"+/- n with fewer before keeps the current event", 3, 5, 2, R{{2, 7}}},
      {"a huge n", 3, 2000000000, 600, R{{600, -1}}},
      {"warnings, one event each", 4, 1, 5, R{{-1, -1}, {-1, -1}}},
      {"the current level (the last ends at the path's end)", 1, 1, 700, R{{601, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    v->motion_display = c.display;
    v->motion_count = c.count;
    v->current_event = cut(c.at);
    // The level is set by hand because the tool is moved here without a selection or a step, which
    // would have found it. The second level starts with the cut to X = 601.
    v->current_level = c.at > 600 ? 1 : 0;
    // Forgets the level drawn last; otherwise a level display could be taken as already up to
    // date.
    v->displayed_level = -1;
    // Stands in for the highlight of an earlier pick, to see that showing motions removes it as
    // well.
    ZQS::PTHDSP* picked = PTHDSP_create_index_list(nullptr, v->first_event, v->first_event, v->path, 500, false,
                                                   v->current_oper);
    v->picked_display = picked;
    // The call answers false for the warnings display and true for the others in this table.
    EXPECT_EQ(UI_VERIFY__show_motions(v), c.display != 4);
    EXPECT_EQ(ranges(), c.expected);
    EXPECT_EQ(v->picked_display, nullptr) << "the pick display is forgotten";
    int live = 0;
    for (ZQS::PTHDSP* i = v->path_display; i; i = PTHDSP_ask_next_index(i)) ++live;
    // The live indexes are exactly those of the shown list, so neither the list of the case before
    // nor the pick display is left over.
    EXPECT_EQ(PTHDSP_ask_live_count(), live) << "the list before is gone";
  }
  // The level display is drawn again only when the level changed.
  ZQS::PTHDSP* shown = v->path_display;
  UI_VERIFY__show_motions(v);
  EXPECT_EQ(v->path_display, shown);
  v->current_level = 0;
  UI_VERIFY__show_motions(v);
  EXPECT_EQ(ranges(), (R{{1, 600}}));
  // All: every event, 500 to an index.
  UI_VERIFY__display_all(v, true);
  std::vector<int> sizes;
  for (ZQS::PTHDSP* i = v->path_display; i; i = PTHDSP_ask_next_index(i)) {
    int n = 1;
    for (PATH_event_s* e = PTHDSP_ask_first_event(i); e != PTHDSP_ask_last_event(i); e = PATH_ENTITY_ask_next_event(v->path, e)) ++n;
    sizes.push_back(n);
  }
  // 1206 events at 500 to an index leave 206 for the third.
  EXPECT_EQ(sizes, (std::vector<int>{500, 500, 206}));
  EXPECT_EQ(PTHDSP_ask_first_event(v->path_display), v->first_event);
  // The whole path looks the same wherever the tool stands, so it need not be drawn again as the
  // tool moves.
  EXPECT_EQ(v->display_follows, 0);
  UI_VERIFY__display_all(v, false);
  EXPECT_EQ(v->path_display, nullptr);
  EXPECT_EQ(PTHDSP_ask_live_count(), 0);
}

// The number of motions matters for the two "n Motions" displays and the pause for the level
// display, so each item can be used only with its own. The script visits four displays, looks
// after each one, and then enters a count of 0.
TEST_F(VerifyPlayerTest, DisplayItemsSensitivityAndNumberOfMotionsAtLeastOne) {
  OPR_set_tool_path(o.cavity_mill, cuts_path(6, {0, 3}));
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  UI_VERIFY_set_object(v, o.cavity_mill);
  struct Look {
    bool motions, pause;
  };
  std::vector<Look> looks;
  // Reads the widgets through UI_VERIFY__index, since an item's place in the dialog depends on how
  // the dialog was built.
  auto look = [&] {
    looks.push_back({v->dialog->widget(UI_VERIFY__index(v, UI_VERIFY_ITEM_MOTIONS)).sensitive,
                     v->dialog->widget(UI_VERIFY__index(v, UI_VERIFY_ITEM_PAUSE)).sensitive});
  };
  ui.set("Replay/Display", "Next n Motions").run("1", look);
  ui.set("Replay/Display", "Current Level").run("2", look);
  ui.set("Replay/Display", "+/- n Motions").run("3", look);
  ui.set("Replay/Display", "Warnings").run("4", look);
  ui.set("Replay/Display", "+/- n Motions").set("Number of Motions", "0").ok();
  UI_VERIFY_run(v);
  // Checks that the script ran to its end before the entries are read by index.
  ASSERT_EQ(looks.size(), 4u);
  EXPECT_TRUE(looks[0].motions);
  EXPECT_FALSE(looks[0].pause);
  EXPECT_FALSE(looks[1].motions);
  EXPECT_TRUE(looks[1].pause);
  EXPECT_TRUE(looks[2].motions);
  EXPECT_FALSE(looks[3].motions);
  // The 0 typed in the dialog is raised to 1, both in the visualisation and in the field, so a
  // range display has at least one motion to go by.
  EXPECT_EQ(v->motion_count, 1);
  EXPECT_EQ(ui.dialogs().back().at_close[static_cast<std::size_t>(UI_VERIFY__index(v, UI_VERIFY_ITEM_MOTIONS))].value, "1");
  UI_VERIFY_destroy(v);
}


// ---- the player -------------------------------------------------------------------

// Where the tool stands: the operation and the end point of the current event.
struct Standing {
  std::string operation;
  double x, y;
};
// Gives -1 for both coordinates when no event is current and an empty name when no operation is;
// no path in these tests ends there, so a missing event cannot pass for a position.
Standing standing(const UI_VERIFY_s* v) {
  return {v->current_oper ? v->current_oper->name() : "", v->current_event ? v->current_event->end.x : -1,
          v->current_event ? v->current_event->end.y : -1};
}

// Each row makes its own cavity path, presses buttons through a plain function and names where the
// tool must stand. The floor finish keeps its three cuts at Y 50, so Y tells in which operation a
// run ended.
TEST_F(VerifyPlayerTest, PlayerEdgeCasesAsATable) {
  struct Case {
    const char* what;
    // A function instead of a finished path, because a path is handed over to the operation and
    // each case needs a new one.
    std::unique_ptr<CAM_tool_path> (*cavity)();
    void (*act)(UI_VERIFY_s* v);
    const char* operation;
    double x, y;
    int current_level;
  };
  auto press = [](UI_VERIFY_s* v, int offset) { UI_VERIFY__player_button(v, offset); };
  // The table holds plain function pointers, which a lambda gives only if it captures nothing. A
  // static can be used in there without a capture, a local one could not.
  static auto press_fn = press;
  const Case cases[] = {
      {"Play at the very end of the last operation ends at once", [] { return cuts_path(6); },
       [](UI_VERIFY_s* v) {
         // Forward leaves the cavity mill for the floor finish, the last operation. With the tool
         // put at its last event there is nowhere to go, and the first call of the work procedure
         // ends the run.
         press_fn(v, UI_VERIFY_VCR_FORWARD);
         v->current_event = v->last_event;
         press_fn(v, UI_VERIFY_VCR_PLAY);
         EXPECT_EQ(host::run_idle(10), 1) << "one call ends the run";
       },
       "FLOOR_FINISH", 3, 50, 0},
      {"Reverse Play at the very start of the first ends at once", [] { return cuts_path(6); },
       [](UI_VERIFY_s* v) {
         // A newly loaded visualisation stands at the first event of the first operation, so there
         // is nothing before it to play.
         press_fn(v, UI_VERIFY_VCR_REVERSE);
         EXPECT_EQ(host::run_idle(10), 1);
       },
       "CAVITY_MILL", 0, 0, 0},
      {"Play stops at an operation's last event when it is a motion", [] { return cuts_path(6); },
       [](UI_VERIFY_s* v) {
         // The path ends in the cut to X = 6, a motion, and Play stops there although a second
         // operation follows.
         press_fn(v, UI_VERIFY_VCR_PLAY);
         host::run_idle(100);
       },
       "CAVITY_MILL", 6, 0, 0},
      {"Play runs over every operation to the last event", [] { return open_path(6); },
       [](UI_VERIFY_s* v) {
         // The same cuts with a helper event at the end: the last cut is no longer the last event,
         // so the run crosses into the floor finish and stops at its last cut, X = 3.
         press_fn(v, UI_VERIFY_VCR_PLAY);
         host::run_idle(100);
       },
       "FLOOR_FINISH", 3, 50, 0},
      {"Reverse Play stops at the operation's first event", [] { return cuts_path(6); },
       [](UI_VERIFY_s* v) {
         // Two steps bring the tool to X = 2 of the second operation. Played backward from inside
         // an operation, the run halts at that operation's first event.
         press_fn(v, UI_VERIFY_VCR_FORWARD);
         press_fn(v, UI_VERIFY_VCR_STEP);
         press_fn(v, UI_VERIFY_VCR_STEP);
         press_fn(v, UI_VERIFY_VCR_REVERSE);
         host::run_idle(100);
       },
       "FLOOR_FINISH", 0, 50, 0},
      {"Reverse Play at an operation's start goes on into the operation before", [] { return cuts_path(6); },
       [](UI_VERIFY_s* v) {
         // Here the tool is already at the first event when Reverse Play starts, so the run begins
         // with the change to the operation before and plays that one back to its start.
         press_fn(v, UI_VERIFY_VCR_FORWARD);
         press_fn(v, UI_VERIFY_VCR_REVERSE);
         host::run_idle(100);
       },
       "CAVITY_MILL", 0, 0, 0},
      {"first Rewind goes to the operation's start", [] { return cuts_path(6); },
       [](UI_VERIFY_s* v) {
         // After two steps the listing is away from its first line, so Rewind stays within the
         // operation.
         press_fn(v, UI_VERIFY_VCR_FORWARD);
         press_fn(v, UI_VERIFY_VCR_STEP);
         press_fn(v, UI_VERIFY_VCR_STEP);
         press_fn(v, UI_VERIFY_VCR_REWIND);
       },
       "FLOOR_FINISH", 0, 50, 0},
      {"second Rewind goes to the previous operation", [] { return cuts_path(6); },
       [](UI_VERIFY_s* v) {
         press_fn(v, UI_VERIFY_VCR_FORWARD);
         press_fn(v, UI_VERIFY_VCR_STEP);
         press_fn(v, UI_VERIFY_VCR_REWIND);
         press_fn(v, UI_VERIFY_VCR_REWIND);
       },
       "CAVITY_MILL", 0, 0, 0},
      {"Play pauses where a level begins", [] { return cuts_path(6, {0, 3}); },
       [](UI_VERIFY_s* v) {
         // Level stops need the level display (1) as well as the pause switch. The second level
         // starts with cut 3, which ends at X = 4, so the run halts with the first cut of that
         // level done and level 1 current.
         v->motion_display = 1;
         v->pause_each_level = 1;
         press_fn(v, UI_VERIFY_VCR_PLAY);
         host::run_idle(100);
       },
       "CAVITY_MILL", 4, 0, 1},
      {"Rewind with levels goes to the level before", [] { return cuts_path(6, {0, 3}); },
       [](UI_VERIFY_s* v) {
         // From X = 4 in level 1, Rewind goes to the first cut of level 0, X = 1, and not to the
         // rapid at the start of the operation.
         v->motion_display = 1;
         v->pause_each_level = 1;
         press_fn(v, UI_VERIFY_VCR_PLAY);
         host::run_idle(100);
         press_fn(v, UI_VERIFY_VCR_REWIND);
       },
       "CAVITY_MILL", 1, 0, 0},
      {"Forward at the last level changes the operation", [] { return cuts_path(6, {0, 3}); },
       [](UI_VERIFY_s* v) {
         // Play has brought the tool into level 1, the last of two, so Forward has no level to go
         // to and takes the next operation.
         v->motion_display = 1;
         v->pause_each_level = 1;
         press_fn(v, UI_VERIFY_VCR_PLAY);
         host::run_idle(100);
         press_fn(v, UI_VERIFY_VCR_FORWARD);
       },
       "FLOOR_FINISH", 0, 50, 0},
      {"Forward jumps to the next level first", [] { return cuts_path(6, {0, 3}); },
       [](UI_VERIFY_s* v) {
         // Starts at the rapid, which counts as level 0, so the next level begins with the cut to
         // X = 4.
         v->motion_display = 1;
         v->pause_each_level = 1;
         press_fn(v, UI_VERIFY_VCR_FORWARD);
       },
       "CAVITY_MILL", 4, 0, 1},
      {"Step past a last event that is no motion changes the operation",
       [] {
         // Two steps reach the cuts to X = 1 and X = 2. The third finds just the helper event, no
         // motion, and goes on to the floor finish.
         auto path = cuts_path(2);
         path->append(marker(PATH_EVENT_HELPER));
         return path;
       },
       [](UI_VERIFY_s* v) {
         for (int k = 0; k < 3; ++k) press_fn(v, UI_VERIFY_VCR_STEP);
       },
       "FLOOR_FINISH", 0, 50, 0},
      {"Step Backward at the first operation's start stays", [] { return cuts_path(6); },
       [](UI_VERIFY_s* v) {
         // The first step back returns to the rapid, and the second finds neither a motion nor an
         // operation before it.
         press_fn(v, UI_VERIFY_VCR_STEP);
         press_fn(v, UI_VERIFY_VCR_STEP_BACK);
         press_fn(v, UI_VERIFY_VCR_STEP_BACK);
       },
       "CAVITY_MILL", 0, 0, 0},
      {"Step Backward from the second operation's start goes to the first's last motion", [] { return cuts_path(6); },
       [](UI_VERIFY_s* v) {
         // Goes to X = 1 of the second operation, back to its start, and then over the border:
         // stepping back enters an operation at its last motion, X = 6, where Reverse Play would
         // run on to its first.
         press_fn(v, UI_VERIFY_VCR_FORWARD);
         press_fn(v, UI_VERIFY_VCR_STEP);
         press_fn(v, UI_VERIFY_VCR_STEP_BACK);
         press_fn(v, UI_VERIFY_VCR_STEP_BACK);
       },
       "CAVITY_MILL", 6, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPR_set_tool_path(o.cavity_mill, c.cavity());
    UI_VERIFY_s* v = loaded({o.cavity_mill, o.floor_finish});
    c.act(v);
    const Standing at = standing(v);
    EXPECT_EQ(at.operation, c.operation);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
    EXPECT_EQ(v->current_level, c.current_level);
    // The work procedure and the running flag outlast a single visualisation, so a run left open
    // by one case would disturb the next.
    EXPECT_EQ(host::pending_workprocs(), 0);
    EXPECT_FALSE(UI_VERIFY__running());
    done(v);
  }
}

// Stop does not take the work procedure out of the loop. It clears the running flag, and the
// procedure sees this at its next call and ends without moving. Between the two moments nothing is
// running, yet one call is still pending.
TEST_F(VerifyPlayerTest, StopBetweenTwoCallsEndsAtTheNextCall) {
  UI_VERIFY_s* v = loaded({o.cavity_mill, o.floor_finish});
  UI_VERIFY__player_button(v, UI_VERIFY_VCR_PLAY);
  EXPECT_TRUE(UI_VERIFY__running());
  // From the rapid at X = 0, one motion for each call: two calls reach X = 2.
  EXPECT_EQ(host::run_idle(2), 2);
  EXPECT_EQ(standing(v).x, 2.0);
  UI_VERIFY__player_button(v, UI_VERIFY_VCR_STOP);
  EXPECT_FALSE(UI_VERIFY__running());
  // Up to five calls are allowed, but just one is made, as the procedure is gone after it.
  EXPECT_EQ(host::run_idle(5), 1) << "the procedure ends itself at its next call";
  EXPECT_EQ(host::pending_workprocs(), 0);
  EXPECT_EQ(standing(v).x, 2.0);
  EXPECT_EQ(tool_at().x, 2.0) << "no move after Stop";
}

TEST_F(VerifyPlayerTest, PlayPacesTheWorkProcedureBySpeedAndAWaitRunsItAtThatPace) {
  struct Case {
    int speed;
    int pace;
    double x_after;  // from the rapid: one cut a call
  };
  // The pace is (10 - speed) * 50: speed 3 gives 350 and speed 1 gives 450. In a wait of 1100,
  // calls at 350, 700 and 1050 reach X = 3, and calls at 450 and 900 reach X = 2. Speed 9 has time
  // for more than six calls and ends with the path at X = 6.
  const Case cases[] = {{10, 0, 6.0}, {9, 50, 6.0}, {3, 350, 3.0}, {1, 450, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    UI_VERIFY_s* v = loaded({o.cavity_mill});
    v->speed = c.speed;
    UI_VERIFY__player_button(v, UI_VERIFY_VCR_PLAY);
    EXPECT_EQ(EVT_ask_workproc_pace(), c.pace);
    host::run_idle_for(1100);
    EXPECT_EQ(standing(v).x, c.x_after);
    UI_VERIFY__player_button(v, UI_VERIFY_VCR_STOP);
    // Lets the procedure make the one call in which it ends after Stop.
    host::run_idle(1);
    EXPECT_EQ(EVT_ask_workproc_pace(), 0) << "the pace goes with the play";
    done(v);
  }
}

// Two steps from the rapid reach X = 2 at either speed, so the status line is the same; what
// differs is how many tool positions are drawn on the way.
TEST_F(VerifyPlayerTest, StepWritesTheStatusLineAndASlowerSpeedDrawsMoreFinely) {
  for (int speed : {3, 10}) {
    SCOPED_TRACE(speed);
    UI_VERIFY_s* v = loaded({o.cavity_mill});
    v->speed = speed;
    const std::size_t drawn = host::cam::tool_drawings().size();
    UI_VERIFY__player_button(v, UI_VERIFY_VCR_STEP);
    UI_VERIFY__player_button(v, UI_VERIFY_VCR_STEP);
    EXPECT_EQ(host::status_area(), "feed = 250.000, x = 2.00, y = 0.00, z = 0.00");
    // A slower speed draws the tool more finely along the same motion.
    const std::size_t steps = host::cam::tool_drawings().size() - drawn;
    // Two steps need at least one drawing each, so more than two at speed 3 means that positions
    // in between were drawn.
    if (speed == 3) { EXPECT_GT(steps, 2u); }
    done(v);
  }
}

// The helix starts at (2, 0, 0) and is expanded into four motions that share one master. Stepping
// has to treat them as one: forward it ends on the last piece, and backward it first lands on that
// piece and then leaves the whole group at once.
TEST_F(VerifyPlayerTest, MotionGroupMovesAsOneStep) {
  auto path = cuts_path(2);
  PATH_event_s helix = motion_event(PATH_MOTION_CUT, 10, 10, -5);
  helix.motion_kind = PATH_MOTION_HELICAL_CW;
  const PATH_event_s* master = path->append(helix);
  path->append(motion_event(PATH_MOTION_CUT, 20, 10, -5));
  host::cam::set_event_pieces(master, 4);
  OPR_set_tool_path(o.cavity_mill, std::move(path));
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  for (int k = 0; k < 2; ++k) UI_VERIFY__step(v);  // the two cuts after the rapid
  ASSERT_EQ(standing(v).x, 2.0);
  // Read before the step over the helix, so that four pieces counted one by one would show as a
  // difference of 4.
  const int counted = v->step_count;
  UI_VERIFY__step(v);
  EXPECT_EQ(PATH_EVENT__ask_master(v->path, v->current_event), master);
  EXPECT_EQ(v->current_event->end.x, 10.0) << "the group's last piece";
  EXPECT_EQ(v->step_count, counted + 1) << "counted once";
  UI_VERIFY__step(v);
  EXPECT_EQ(standing(v).x, 20.0);
  UI_VERIFY__step_back(v);
  EXPECT_EQ(v->current_event->end.x, 10.0) << "back onto the group's last piece";
  UI_VERIFY__step_back(v);
  // The next step back ends at the cut before the helix and not on its third piece.
  EXPECT_EQ(standing(v).x, 2.0) << "back through the whole group";
}

// The helix runs from (1, 0, 0) to (10, 10, -5) in five pieces. The first call moves to piece 1,
// the second takes pieces 2 to 4, and the third reaches the last at X = 10. The test stops after
// each of the first two calls to see the state in between.
TEST_F(VerifyPlayerTest, PlayTakesAGroupInTwoCallsWritingEveryMovesStatusOnlyBelowSpeedTen) {
  for (int speed : {3, 10}) {
    SCOPED_TRACE(speed);
    auto path = cuts_path(1);
    PATH_event_s helix = motion_event(PATH_MOTION_CUT, 10, 10, -5);
    helix.motion_kind = PATH_MOTION_HELICAL_CCW;
    const PATH_event_s* master = path->append(helix);
    host::cam::set_event_pieces(master, 5);
    OPR_set_tool_path(o.cavity_mill, std::move(path));
    UI_VERIFY_s* v = loaded({o.cavity_mill});
    v->speed = speed;
    UI_VERIFY__step(v);  // onto the cut before the helix
    ASSERT_EQ(standing(v).x, 1.0);
    UI_VERIFY__player_button(v, UI_VERIFY_VCR_PLAY);
    host::run_idle(1);
    EXPECT_EQ(PATH_EVENT__ask_master(v->path, v->current_event), master) << "the first piece";
    EXPECT_NE(v->current_event->end.x, 10.0);
    // Taken after the first piece, so that only the lines of the second call are counted.
    const std::size_t lines = host::status_area_log().size();
    host::run_idle(1);
    EXPECT_NE(v->current_event->end.x, 10.0) << "the pieces before the last in one call";
    // Three pieces in the middle: each writes the status line below speed 10.
    EXPECT_EQ(host::status_area_log().size() - lines, speed < 10 ? 3u : 0u);
    host::run_idle(10);
    EXPECT_EQ(v->current_event->end.x, 10.0);
    EXPECT_EQ(host::pending_workprocs(), 0);
    done(v);
  }
}

// A move between operations is animated when the check between operations and the collision check
// are both on, and a change of tool or axis, if there is one, has its own option on. Otherwise the
// tool just appears at the start of the next operation. Either way the operation changes in the
// same single call; the step counter tells the two apart.
TEST_F(VerifyPlayerTest, TransitionBetweenOperationsIsAnimatedOnlyAsTheOptionsAllow) {
  struct Case {
    const char* what;
    bool between, collision, tool_option, axis_option;
    bool other_tool, other_axis;
    bool animated;
  };
  const Case cases[] = {
      {"checks on, same tool and axis", true, true, false, false, false, false, true},
      {"no check between operations", false, true, true, true, false, false, false},
      {"no collision check", true, false, true, true, false, false, false},
      {"tool change with its option off", true, true, false, true, true, false, false},
      {"tool change with its option on", true, true, true, false, true, false, true},
      {"axis change with its option off", true, true, true, false, false, true, false},
      {"axis change with its option on", true, true, false, true, false, true, true},
  };
  // The tool of the floor finish is changed in some rows, so its own one is kept here and put back
  // after the loop.
  const ZQS::Tag own_tool = o.floor_finish->ask_tag(PARAM_ATT_TOOL);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    o.floor_finish->set_tag(PARAM_ATT_TOOL, c.other_tool ? o.drill_d6->GetTag() : own_tool);
    auto floor = cuts_path(3, {}, 50.0);
    // Turns the axis of the whole second path, so that its first motion differs in axis from the
    // last one of the cavity mill.
    if (c.other_axis)
      for (PATH_event_s* e = floor->first(); e; e = CAM_tool_path::next(e)) e->axis = {1, 0, 0};
    OPR_set_tool_path(o.floor_finish, std::move(floor));
    UI_VERIFY_s* v = loaded({o.cavity_mill, o.floor_finish});
    v->check_between_opers = c.between;
    v->check_collision = c.collision;
    v->check_tool_change = c.tool_option;
    v->check_axis_change = c.axis_option;
    v->current_event = PATH_ENTITY_ask_previous_motion(v->path, v->last_event);
    // Pressing Play while standing on the last event goes on into the next operation, so the first
    // call is the transition itself.
    v->current_event = v->last_event;
    UI_VERIFY__player_button(v, UI_VERIFY_VCR_PLAY);
    // Read after the button and before the first call, so nothing but the transition can add to
    // it.
    const int counted = v->step_count;
    host::run_idle(1);
    EXPECT_EQ(standing(v).operation, "FLOOR_FINISH");
    EXPECT_EQ(standing(v).y, 50.0);
    EXPECT_EQ(v->step_count - counted, c.animated ? 1 : 0);
    // Play would run on through the floor finish; Stop and one more call take the work procedure
    // out before the visualisation is ended.
    UI_VERIFY__player_button(v, UI_VERIFY_VCR_STOP);
    host::run_idle(1);
    done(v);
  }
  o.floor_finish->set_tag(PARAM_ATT_TOOL, own_tool);
}

// Codes from 1335000 to 1339999 are kept inside the work procedure and the run goes on; the rows
// test both ends of the range and the codes right next to them. Any other code leaves the
// procedure as an error, and the run must then be over with nothing pending.
TEST_F(VerifyPlayerTest, WorkProcedureErrorsInTheReportedRangeLetPlayGoOn) {
  struct Case {
    int code;
    bool goes_on;
  };
  const Case cases[] = {{1334999, false}, {1335000, true},  {1337000, true}, {1339999, true},
                        {1340000, false}, {950001, false},  {580203, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    UI_VERIFY_s* v = loaded({o.cavity_mill});
    // A display that follows the tool is rebuilt as it moves. This gives the failure set below a
    // place to happen within the first call.
    v->motion_display = 2;  // the next motions follow the tool
    v->display_follows = 1;
    UI_VERIFY__player_button(v, UI_VERIFY_VCR_PLAY);
    // Set after Play is pressed, so that the error comes up in the work procedure and not while
    // the button is handled.
    host::cam::fail_next_path_display(0, c.code);
    if (c.goes_on) {
      EXPECT_NO_THROW(host::run_idle(1));
      EXPECT_TRUE(UI_VERIFY__running());
      EXPECT_EQ(host::pending_workprocs(), 1);
      // After the error that was let through, the remaining calls work as usual and reach the last
      // cut.
      host::run_idle(100);
      EXPECT_EQ(standing(v).x, 6.0) << "played to the end";
    } else {
      // Written with try and catch because the code of the error has to be compared, not just its
      // type.
      try {
        host::run_idle(1);
        ADD_FAILURE() << "the error passes on";
      } catch (const host::Error& error) {
        EXPECT_EQ(error.code(), c.code);
      }
      EXPECT_FALSE(UI_VERIFY__running());
      EXPECT_EQ(host::pending_workprocs(), 0);
    }
    done(v);
  }
}

// The blocking form makes the same calls as the work procedure, but in a loop of its own that asks
// for the user's interrupt before each one. An interrupt ends the run quietly, without an error,
// at the place reached so far.
TEST_F(VerifyPlayerTest, BlockingLoopRunsToTheEndOrToTheUsersInterrupt) {
  OPR_set_tool_path(o.cavity_mill, open_path(6));
  UI_VERIFY_s* v = loaded({o.cavity_mill, o.floor_finish});
  UI_VERIFY__run_blocking(v);
  EXPECT_EQ(standing(v).operation, "FLOOR_FINISH");
  EXPECT_EQ(standing(v).x, 3.0);
  EXPECT_FALSE(UI_VERIFY__running());
  done(v);
  UI_VERIFY_s* w = loaded({o.cavity_mill, o.floor_finish});
  // The loop changes the abort lock level while it runs; it must be given back after an interrupt
  // too, not just after a normal end.
  const int lock = ABORT_ask_lock_level();
  // The interrupt comes at the third question, so two calls have been made and the tool is at X =
  // 2.
  host::request_user_abort_at_poll(3);
  UI_VERIFY__run_blocking(w);
  EXPECT_EQ(standing(w).operation, "CAVITY_MILL");
  EXPECT_EQ(standing(w).x, 2.0) << "two calls before the interrupt";
  EXPECT_FALSE(UI_VERIFY__running());
  EXPECT_EQ(ABORT_ask_lock_level(), lock) << "the lock level comes back";
}

// During a run, input other than Stop could change the path or close the dialog under the work
// procedure, so those items and buttons are switched off and come back after the run.
TEST_F(VerifyPlayerTest, WhilePlayingOnlyStopIsSensitiveAndOkAndCancelAreNot) {
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  UI_VERIFY_set_object(v, o.cavity_mill);
  struct Look {
    bool play, step, stop, listing, display, ok, cancel;
  };
  std::vector<Look> looks;
  // The player buttons are found by an offset from vcr_base, the other items through their index
  // in the dialog, and OK and Cancel through the navigation buttons.
  auto look = [&] {
    const host::DialogSession& d = *v->dialog;
    looks.push_back({d.widget(v->vcr_base + UI_VERIFY_VCR_PLAY).sensitive,
                     d.widget(v->vcr_base + UI_VERIFY_VCR_STEP).sensitive,
                     d.widget(v->vcr_base + UI_VERIFY_VCR_STOP).sensitive,
                     d.widget(UI_VERIFY__index(v, UI_VERIFY_ITEM_REPLAY)).sensitive,
                     d.widget(UI_VERIFY__index(v, UI_VERIFY_ITEM_DISPLAY)).sensitive,
                     d.navigationSensitive(MT_NAV_OK), d.navigationSensitive(MT_NAV_CANCEL)});
  };
  // Two idle calls leave the run in the middle of the six cuts. The single idle call after Stop is
  // needed for the procedure to end, before the second look.
  ui.press("Play").run("playing", look).idle(2).press("Stop").idle(1).run("stopped", look).ok();
  UI_VERIFY_run(v);
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_FALSE(looks[0].play);
  EXPECT_FALSE(looks[0].step);
  EXPECT_TRUE(looks[0].stop);
  EXPECT_FALSE(looks[0].listing);
  EXPECT_FALSE(looks[0].display);
  EXPECT_FALSE(looks[0].ok);
  EXPECT_FALSE(looks[0].cancel);
  EXPECT_TRUE(looks[1].play);
  EXPECT_TRUE(looks[1].step);
  EXPECT_FALSE(looks[1].stop);
  EXPECT_TRUE(looks[1].listing);
  EXPECT_TRUE(looks[1].display);
  EXPECT_TRUE(looks[1].ok);
  EXPECT_TRUE(looks[1].cancel);
  UI_VERIFY_destroy(v);
}

// ---- picking path events on the Replay page ---------------------------------------------

// Two cuts, a helix expanded into four pieces (one group), a last cut.
std::unique_ptr<CAM_tool_path> helix_path(const PATH_event_s** helix_master) {
  // Through its argument it hands back the helix event inside the path, which the caller needs to
  // find the pieces later; the pointer must not be null. The pieces end at (4, 2.5, -1.25), (6, 5,
  // -2.5), (8, 7.5, -3.75) and (10, 10, -5).
  auto path = cuts_path(2);
  PATH_event_s helix = motion_event(PATH_MOTION_CUT, 10, 10, -5);
  helix.motion_kind = PATH_MOTION_HELICAL_CW;
  *helix_master = path->append(helix);
  path->append(motion_event(PATH_MOTION_CUT, 20, 10, -5));
  host::cam::set_event_pieces(*helix_master, 4);
  return path;
}

// The selection calls below take the object as text, so the tag is written as a decimal number.
std::string tag_text(tag_t tag) { return std::to_string(tag); }

// Goes through the three reasons the selection can call back for: a preselection highlights and
// leaves the tool alone, a pick moves the tool and clears the highlight, and anything else clears
// the highlight only.
TEST_F(VerifyPlayerTest, PreselectionSuperHighlightsTheGroupAndAPickPlacesTheToolAtItsEnd) {
  const PATH_event_s* master = nullptr;
  OPR_set_tool_path(o.cavity_mill, helix_path(&master));
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  UI_VERIFY__setup_selection(v, true);
  auto* selection = static_cast<ZQUI_selection_s*>(v->selection);
  // The pick works on the entity of the display that is shown, so it is asked for after the
  // set-up.
  const tag_t path_entity = PTHDSP_ask_entity(v->path_display);
  ASSERT_NE(path_entity, NULL_TAG) << "the shown path is an entity picks select";
  EXPECT_EQ(RM_ask_entity_type(path_entity), ENTITY_PATH_DISPLAY);
  PATH_event_s* first_piece = nullptr;
  PATH_event_s* last_piece = nullptr;
  // Preselection and pick are checked against these two expanded pieces, as `master` itself
  // belongs to the operation's path.
  ASSERT_TRUE(PATH_ENTITY_ask_events_of_master(v->path, master, &first_piece, &last_piece));

  // The cursor rests on the helix's second piece: its whole group shows super-highlighted.
  const double on_helix[3] = {6, 5, -2.5};
  SEL_preselect_into_record(selection, tag_text(path_entity), on_helix);
  auto* shown = static_cast<ZQS::PTHDSP*>(v->picked_display);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(PTHDSP_ask_first_event(shown), first_piece);
  EXPECT_EQ(PTHDSP_ask_last_event(shown), last_piece);
  EXPECT_EQ(PTHDSP_ask_next_index(shown), nullptr) << "one display";
  EXPECT_EQ(shown->highlight, 2);
  EXPECT_TRUE(shown->displayed);
  EXPECT_TRUE(selection->objects.empty()) << "a preselection selects nothing";
  // Asked for after the preselection and compared with the first event, where loading had put the
  // tool.
  const PATH_event_s* standing_before = v->current_event;
  EXPECT_EQ(standing_before, v->first_event) << "nor moves the tool";

  // Resting on a plain cut replaces the display with that one event's.
  const int live = PTHDSP_ask_live_count();
  const double on_cut[3] = {2, 0, 0};
  SEL_preselect_into_record(selection, tag_text(path_entity), on_cut);
  shown = static_cast<ZQS::PTHDSP*>(v->picked_display);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(PTHDSP_ask_first_event(shown), PTHDSP_ask_last_event(shown));
  EXPECT_EQ(PTHDSP_ask_first_event(shown)->end.x, 2.0);
  EXPECT_EQ(PTHDSP_ask_live_count(), live) << "the display before is deleted";

  // A pick on the helix's first piece: the tool goes to the group's last piece.
  const double on_first_piece[3] = {4, 2.5, -1.25};
  // The point lies on the first piece, yet the tool goes to (10, 10, -5): a pick on any part of a
  // group counts as a pick of the whole motion.
  SEL_pick_into_record(selection, tag_text(path_entity), on_first_piece);
  EXPECT_EQ(v->current_event, last_piece);
  // The listing has lines for the motion and not for its pieces, so the line is that of the
  // master.
  EXPECT_EQ(v->listing_line, line_of(v, master));
  EXPECT_EQ(tool_at().x, 10.0);
  EXPECT_EQ(tool_at().y, 10.0);
  EXPECT_EQ(v->picked_display, nullptr) << "the pick display goes";
  EXPECT_TRUE(selection->objects.empty()) << "the selection list is freed";

  // Any other reason (a deselection) takes the pick display away.
  SEL_preselect_into_record(selection, tag_text(path_entity), on_cut);
  ASSERT_NE(v->picked_display, nullptr);
  // The state is set by hand and the callback called directly, which gives it a reason that is
  // neither a preselection nor a pick.
  selection->state = SEL_STATE_DESELECTED;
  UI_VERIFY__event_picked(selection, v);
  EXPECT_EQ(v->picked_display, nullptr);
}

// Of all the objects in the window, just the display of the current path may be taken. The
// selection's own filter and the visualisation's callback must agree on this, whether or not the
// set-up asked for filtering.
TEST_F(VerifyPlayerTest, OnlyObjectsOfTheCurrentPathDisplayCanBePicked) {
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  auto* selection = static_cast<ZQUI_selection_s*>(v->selection);
  const tag_t point = host::geom::create_point({1, 0, 0});
  // The tag of one particular display; it stays valid until the motions are displayed anew, which
  // the end of the test does.
  const tag_t shown = PTHDSP_ask_entity(v->path_display);
  UI_VERIFY__setup_selection(v, true);
  // The cursor on the path makes a pick display: a shown path of its own, not the current one.
  const double at[3] = {1, 0, 0};
  SEL_preselect_into_record(selection, tag_text(shown), at);
  const tag_t pick_display = PTHDSP_ask_entity(static_cast<ZQS::PTHDSP*>(v->picked_display));
  ASSERT_NE(pick_display, NULL_TAG);
  struct Case {
    const char* what;
    bool filtered;
    tag_t object;
    bool takes;
  };
  const Case cases[] = {
      {"the current path display", true, shown, true},
      {"a point of the part", true, point, false},
      {"the pick display", true, pick_display, false},
      {"unfiltered: the current path display", false, shown, true},
      {"unfiltered: a point of the part", false, point, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UI_VERIFY__setup_selection(v, c.filtered);
    EXPECT_EQ(v->picked_display, nullptr) << "setting up forgets the pick display";
    EXPECT_EQ(SEL_filter_takes(selection, c.object), c.takes);
    // Asked directly as well, since it has to refuse foreign objects even when the selection is
    // set up without a filter.
    EXPECT_EQ(UI_VERIFY__pick_filter(selection, c.object, v), c.object == shown ? 1 : 0);
    EXPECT_TRUE(selection->preselection_highlight);
  }
  // The filter holds for picks by name too: picking the point raises an error instead of being
  // ignored.
  EXPECT_THROW(SEL_pick_into_record(selection, tag_text(point), nullptr), host::UsageError);
  // Picks reach nothing off the Replay page.
  UI_VERIFY__setup_selection(v, true);
  // The selection stays set up when the page changes, so the callback itself has to look at the
  // page. The end of the path is picked because the tool is not there, and a move would be
  // noticed.
  v->page = UI_VERIFY_3D;
  const PATH_event_s* before = v->current_event;
  const double far_end[3] = {6, 0, 0};
  SEL_pick_into_record(selection, tag_text(shown), far_end);
  EXPECT_EQ(v->current_event, before);
  v->page = UI_VERIFY_REPLAY;
  // A new motion display is a new entity; the old one can no longer be picked.
  UI_VERIFY__display_range(v, UI_VERIFY_RANGE_FORWARD);
  EXPECT_FALSE(host::geom::exists(shown));
  EXPECT_TRUE(SEL_filter_takes(selection, PTHDSP_ask_entity(v->path_display)));
}

TEST_F(VerifyPlayerTest, PathEventsArePickedByNameInTheDialogsGraphicsWindow) {
  // The operation's path shown before, outside the visualisation: a display
  // of the same name that the selection does not take.
  ZQS::PATH_entity* earlier = OPR_expand_path(o.cavity_mill, 0, 0);
  ASSERT_NE(earlier, nullptr);
  // Covers the whole path from first to last event, so the picks below would hit it as well if the
  // selection took it.
  ZQS::PTHDSP* shown_before = PTHDSP_create_index(PATH_ENTITY_ask_first_event(earlier),
                                                  PATH_ENTITY_ask_last_event(earlier), earlier, 0, o.cavity_mill);
  PTHDSP_display_range_perm(shown_before, 0);
  // Makes sure that the display from outside really has the name used for the picks; without this
  // the test would prove nothing about names that occur twice.
  ASSERT_EQ(host::geom::find(PTHDSP_ask_entity(shown_before))->name, "CAVITY_MILL/1");
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  UI_VERIFY_set_object(v, o.cavity_mill);
  // Stays at -1 if the look finds no pick display, which the check for 2 then reports.
  int highlight = -1;
  ui.preselect("CAVITY_MILL/1", 4, 0, 0)
      .run("look",
           [&] {
             const auto* shown = static_cast<const ZQS::PTHDSP*>(v->picked_display);
             highlight = shown ? shown->highlight : -1;
           })
      .pick("CAVITY_MILL/1", 4, 0, 0)
      .ok();
  UI_VERIFY_run(v);
  EXPECT_EQ(highlight, 2);
  EXPECT_EQ(tool_at().x, 4.0) << "the tool went to the picked cut";
  UI_VERIFY_destroy(v);
  // The display refers to events of `earlier`, so it goes before the path does.
  PTHDSP_delete_index(shown_before, 0);
  OPR_delete_path_and_link(earlier);
}

// ---- events through a machining-filter list ----------------------------------------------

struct FedRecord {
  // What the filter saw of one event. The motion is copied by value, so it can be read after the
  // feeding call has returned, and is left empty for an event without one, which has_motion tells
  // apart.
  int type;
  MOTION_s motion;
  bool has_motion;
};
struct VerifyFeedRecorder {
  std::vector<FedRecord> records;
  // 1 lets the event pass; other answers are taken as a collision. A test that changes it has to
  // set it back, because the recorder is shared.
  int answer = 1;
};
// The filter is added to the list as a plain function and gets no data of the test, so it reaches
// the recorder through this one shared instance. Its records stay from test to test, and each test
// clears them before it feeds anything.
VerifyFeedRecorder& verify_feed_recorder() {
  static VerifyFeedRecorder recorder;
  return recorder;
}
// Notes the event and gives back the answer the test has chosen. The motion counts as present if
// the event carries it directly or the lookup by type finds it, so either way of passing it on is
// noticed.
int verify_feed_record(CEVENT_s* event, RING_node_s*) {
  auto* motion = static_cast<MOTION_s*>(CEVENT_ask_data(event, CEVENT_TYPE_MOTION));
  verify_feed_recorder().records.push_back(
      {event->type, event->motion ? *event->motion : MOTION_s{}, event->motion != nullptr || motion != nullptr});
  return verify_feed_recorder().answer;
}

using Triple = std::vector<double>;
// Two raw arrays would be compared by address; as vectors they are compared by value and printed
// when a check fails.
Triple triple(const double v[3]) { return {v[0], v[1], v[2]}; }

// Covers how an event becomes a motion record: where the start comes from, which axis fills an
// empty one, how the shape changes in reverse and when a feed rate is given. The path has five
// events, 0 rapid, 1 feed, 2 arc, 3 position and 4 a straight cut, and the table names them by
// these numbers.
TEST_F(VerifyPlayerTest, FeedEventMakesMotionRecordsForTheFilterList) {
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s rapid = motion_event(PATH_MOTION_RAPID, 0, 0, 10);
  // Without an axis on the first event, the rows show what is done when the motion before has none
  // to give.
  rapid.axis = {0, 0, 0};
  path->append(rapid);
  path->append(feed_event(250));
  PATH_event_s arc = motion_event(PATH_MOTION_CUT, 5, 0, 0, PATH_MOTION_ARC_CW);
  arc.centre = {2.5, 0, 0};
  arc.radius = 2.5;
  path->append(arc);
  PATH_event_s position = marker(PATH_EVENT_POSITION);
  position.end = {7, 1, 0};
  position.axis = {1, 0, 0};
  path->append(position);
  PATH_event_s flat = motion_event(PATH_MOTION_CUT, 9, 0, 0);
  flat.axis = {0, 0, 0};
  path->append(flat);
  OPR_set_tool_path(o.cavity_mill, std::move(path));
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  platform::MfListPtr list = platform::make_mf_list();
  MF__add_filter(list.get(), verify_feed_record);
  VerifyFeedRecorder& recorder = verify_feed_recorder();
  // Walks the expanded path of v, counting from 0; n has to stay below the number of events.
  auto event_at = [&](int n) {
    PATH_event_s* e = v->first_event;
    while (n-- > 0) e = PATH_ENTITY_ask_next_event(v->path, e);
    return e;
  };
  struct Case {
    const char* what;
    int event;
    bool reverse;
    bool start_at_end;
    int type;
    Triple start, start_axis, end, end_axis;
    int shape;
    double feed;
    int unit;
  };
  // The start is the end of the motion before, and the position event does not count as one: the
  // last cut starts at the arc's end (5, 0, 0), not at (7, 1, 0). With no motion before, the start
  // is the event's own end. An empty start axis stays empty, while an empty end axis takes the
  // start's, or Z if that is empty too. Reversing swaps the ends and turns shape 1 into 2. Without
  // a feed, rate and unit are -1 and 0.
  const Case cases[] = {
      {"an arc from the rapid", 2, false, false, 100, {0, 0, 10}, {0, 0, 0}, {5, 0, 0}, {0, 0, 1}, 1, 250, 1},
      {"the arc reversed: ends swapped, the other direction, the empty end axis from the start's", 2, true, false,
       100, {5, 0, 0}, {0, 0, 1}, {0, 0, 10}, {0, 0, 1}, 2, 250, 1},
      {"a position of its own starts at the motion before, without feed", 3, false, false, 100, {5, 0, 0},
       {0, 0, 1}, {7, 1, 0}, {1, 0, 0}, 0, -1, 0},
      {"an empty end axis takes the start axis", 4, false, false, 100, {5, 0, 0}, {0, 0, 1}, {9, 0, 0},
       {0, 0, 1}, 0, 250, 1},
      {"no motion before and both axes empty: along Z", 0, false, false, 100, {0, 0, 10}, {0, 0, 0}, {0, 0, 10},
       {0, 0, 1}, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder.records.clear();
    // The answer false means no collision, as the recorder still answers 1 at this point.
    EXPECT_FALSE(UI_VERIFY__feed_event(v, list.get(), v->path, event_at(c.event), c.reverse, c.start_at_end));
    ASSERT_EQ(recorder.records.size(), 1u);
    const FedRecord& r = recorder.records[0];
    EXPECT_EQ(r.type, c.type);
    ASSERT_TRUE(r.has_motion);
    EXPECT_EQ(triple(r.motion.start), c.start);
    EXPECT_EQ(triple(r.motion.start_axis), c.start_axis);
    EXPECT_EQ(triple(r.motion.end), c.end);
    EXPECT_EQ(triple(r.motion.tool_axis), c.end_axis);
    EXPECT_EQ(r.motion.shape, c.shape);
    EXPECT_EQ(r.motion.feed_rate, c.feed);
    EXPECT_EQ(r.motion.feed_unit, c.unit);
  }
  // A feed is no motion: it passes with its own type and no motion data.
  recorder.records.clear();
  UI_VERIFY__feed_event(v, list.get(), v->path, event_at(1), false, false);
  ASSERT_EQ(recorder.records.size(), 1u);
  EXPECT_EQ(recorder.records[0].type, PATH_EVENT_FEED);
  EXPECT_FALSE(recorder.records[0].has_motion);
  // Any answer of the list but 1 is a collision.
  for (int answer : {0, 2, -1}) {
    recorder.answer = answer;
    EXPECT_TRUE(UI_VERIFY__feed_event(v, list.get(), v->path, event_at(2), false, false)) << answer;
  }
  // Put back for the other tests that use the shared recorder.
  recorder.answer = 1;
  done(v);

  // The first motion with an axis of its own: only with start at end does the start take it.
  auto tilted = cuts_path(1);
  const_cast<PATH_event_s*>(tilted->first())->axis = {0, 1, 0};
  OPR_set_tool_path(o.cavity_mill, std::move(tilted));
  UI_VERIFY_s* w = loaded({o.cavity_mill});
  // The first motion has nothing before it to take a start axis from. By default the start axis
  // then stays zero; with start_at_end it is the motion's own axis, (0, 1, 0).
  for (bool start_at_end : {false, true}) {
    recorder.records.clear();
    UI_VERIFY__feed_event(w, list.get(), w->path, w->first_event, false, start_at_end);
    ASSERT_EQ(recorder.records.size(), 1u);
    EXPECT_EQ(triple(recorder.records[0].motion.start_axis), (start_at_end ? Triple{0, 1, 0} : Triple{0, 0, 0}));
  }
}

// The whole path goes through the filter list in order, non-motions included, so the list sees
// feed changes at the right place. Unlike the blocking play loop, this one passes the user's
// interrupt on as an error.
TEST_F(VerifyPlayerTest, FeedPathFeedsEveryEventAndStopsAtTheUsersInterrupt) {
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  platform::MfListPtr list = platform::make_mf_list();
  MF__add_filter(list.get(), verify_feed_record);
  VerifyFeedRecorder& recorder = verify_feed_recorder();
  recorder.records.clear();
  UI_VERIFY__feed_path(v, o.cavity_mill, v->path, list.get());
  ASSERT_EQ(recorder.records.size(), 8u) << "the rapid, the feed and six cuts";
  EXPECT_EQ(recorder.records[1].type, PATH_EVENT_FEED);
  EXPECT_EQ(recorder.records.back().motion.end[0], 6.0);
  recorder.records.clear();
  // The question comes before each event: at the third one the rapid and the feed have been fed
  // and the first cut has not.
  host::request_user_abort_at_poll(3);
  try {
    UI_VERIFY__feed_path(v, o.cavity_mill, v->path, list.get());
    ADD_FAILURE() << "the interrupt passes on";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), UI_kUserAbort);
  }
  EXPECT_EQ(recorder.records.size(), 2u) << "checked before each event";
}

// ---- the tool's outline -------------------------------------------------------------------

TEST_F(VerifyPlayerTest, ToolShapeByToolTypeAndOperationKind) {
  // The type field of the operation's own tool is overwritten for each row, so one tool object
  // serves for all types; its own type is saved here and put back at the end.
  PARAM* tool = OPR_ask_tool(o.cavity_mill);
  ASSERT_NE(tool, nullptr);
  const int own_type = tool->tool_type;
  enum Shape { None, Mill, Insert, DrillPoint };
  struct Case {
    int type;
    int kind;
    Shape shape;
  };
  // Type and kind decide together only for type 2, the drill: kind 1 gives the milling outline,
  // kinds 2 and 5 the drill point and kind 3 nothing. The other types in the table are listed with
  // one kind each.
  const Case cases[] = {
      {1, 1, Mill},    {6, 2, Mill},   {7, 1, Mill},         {8, 1, Mill},         {15, 1, Mill},
      {3, 2, Insert},  {4, 1, Insert}, {5, 2, Insert},       {9, 5, Insert},       {2, 1, Mill},
      {2, 2, DrillPoint}, {2, 5, DrillPoint}, {2, 3, None}, {10, 1, None},        {12, 2, None},
      {14, 1, None},   {0, 1, None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " kind " << c.kind);
    tool->tool_type = c.type;
    const TOOL_s* shape = UI_VERIFY__tool_shape(tool, c.kind, pool);
    if (c.shape == None) {
      EXPECT_EQ(shape, nullptr);
      continue;
    }
    if (c.shape == Mill) {
      // The milling outline as the host builds it for that tool (none for
      // a user-defined tool without a profile, nor for a drill).
      const TOOL_s* mill = CUTTER_create_mill_tool_shape(tool, pool);
      // For types 15 and 2 the host may have no milling outline; then the function under test must
      // have none either, rather than one of its own.
      ASSERT_EQ(shape == nullptr, mill == nullptr);
      if (c.type != 15 && c.type != 2) {
        ASSERT_NE(shape, nullptr);
      }
      if (shape) {
        EXPECT_EQ(shape->outline_count, mill->outline_count);
        EXPECT_EQ(shape->outline[1][0], mill->outline[1][0]);
      }
      continue;
    }
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->outline_count, 4);
    if (c.shape == DrillPoint) {
      // Equal radius and height at the second point make the 45 degrees, whatever the diameter;
      // the insert shares the number of points but not this equality.
      EXPECT_EQ(shape->outline[1][0], shape->outline[1][1]) << "a drill's point at 45 degrees";
    } else {
      EXPECT_NE(shape->outline[1][0], shape->outline[1][1]) << "an insert's rhombus";
    }
  }
  tool->tool_type = own_type;
}

// The tool a prepared tool display shows: a drill (tool type 2) with both
// pilot values above 1e-10 in an operation of type code 450 is shown as a
// temporary copy with both 0 (the operation's tool keeps them), which goes
// with the display; every other tool is shown as it is.
TEST_F(VerifyPlayerTest, APilotDrillOfAPointToPointOperationIsShownByACopyWithoutItsPilot) {
  // The drilling operation gets a path of its own, because the fixture gives one to the two
  // milling operations only.
  OPR_set_tool_path(o.drilling, cuts_path(3));
  PARAM* drill = OPR_ask_tool(o.drilling);
  ASSERT_EQ(CUTTER_ask_type(drill), 2);
  const int own_type = OPR_ask_type(o.drilling);
  // The copy needs three things at once: type code 450, a pilot diameter and a pilot length, the
  // last two above 1e-10. Each of the rows after the first breaks one of them; 1e-11 counts as no
  // diameter.
  struct Case {
    const char* what;
    int operation_type;
    double pilot_diameter, pilot_length;
    bool copied;
  } cases[] = {
      {"both pilot values in a point-to-point operation", 450, 3.0, 5.0, true},
      {"the operation's own type code", own_type, 3.0, 5.0, false},
      {"no pilot length", 450, 3.0, 0.0, false},
      {"a pilot diameter within 1e-10", 450, 1e-11, 5.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three values are set before loaded(), which prepares the tool and decides there whether
    // to copy it.
    o.drilling->set_int(PARAM_ATT_OPERATION_TYPE, c.operation_type);
    drill->set_real(1181, c.pilot_diameter);
    drill->set_real(1182, c.pilot_length);
    UI_VERIFY_s* v = loaded({o.drilling});
    auto* display = static_cast<ZQS::CamUI::ToolDisplay*>(v->tool_display);
    ASSERT_NE(display, nullptr);
    PARAM* shown = display->GetCutter();
    EXPECT_EQ(shown != drill, c.copied);
    if (c.copied) {
      EXPECT_EQ(shown->ask_real(1181), 0.0);
      EXPECT_EQ(shown->ask_real(1182), 0.0);
      // The copy differs in its pilot values alone as far as is checked here: diameter and tool
      // type are those of the drill.
      EXPECT_EQ(shown->ask_real(PARAM_ATT_TOOL_DIAMETER), drill->ask_real(PARAM_ATT_TOOL_DIAMETER));
      EXPECT_EQ(CUTTER_ask_type(shown), 2);
    }
    EXPECT_EQ(drill->ask_real(1181), c.pilot_diameter) << "the operation's tool keeps its pilot";
    // The tag is taken while the tool is still shown. After the release a copy is gone and its
    // pointer must not be used, but its tag can still be looked up.
    const tag_t shown_tag = shown->GetTag();
    UI_VERIFY__release_tool(v);
    // For the copy the lookup finds nothing; a drill shown directly is still there, because the
    // display does not own it.
    EXPECT_EQ(OM_ask_object_of_tag(shown_tag) == nullptr, c.copied) << "the copy goes with the display";
    done(v);
  }
  o.drilling->set_int(PARAM_ATT_OPERATION_TYPE, own_type);
}

// The outline a prepared tool display draws is the visualisation's tool
// shape for the operation's kind (its method's machining mode): a drill in a
// lathe method the drill point; a drill in a drilling method, for which
// there is none, the display's own outline.
TEST_F(VerifyPlayerTest, ThePreparedToolShowsTheToolShapeOfTheOperationsKind) {
  OPR_set_tool_path(o.drilling, cuts_path(3));
  // The kind comes from the method the operation belongs to, so the test changes the machining
  // mode there and not on the operation.
  PARAM* method = CAM_ask_parent_in_view(o.drilling, CAM_VIEW_METHOD);
  ASSERT_NE(method, nullptr);
  const int own_mode = method->machining_mode;
  PARAM* drill = OPR_ask_tool(o.drilling);
  const double r = drill->ask_real(PARAM_ATT_TOOL_DIAMETER) / 2;
  // Mode 2 gives the drill point, the method's own mode no shape; changing nothing but the mode
  // shows that the kind alone makes the difference.
  for (const int mode : {2, own_mode}) {
    SCOPED_TRACE(mode);
    method->machining_mode = mode;
    UI_VERIFY_s* v = loaded({o.drilling});
    auto* display = static_cast<ZQS::CamUI::ToolDisplay*>(v->tool_display);
    ASSERT_NE(display, nullptr);
    const TOOL_s* outline = display->GetToolDspData()->outline;
    if (mode == 2) {
      ASSERT_NE(outline, nullptr);
      ASSERT_EQ(outline->outline_count, 4);
      // The outline follows from the radius r: the second point is at (r, r) and the third at
      // height 8 * r. For a diameter of 10 that is (5, 5) and a height of 40.
      EXPECT_EQ(outline->outline[1][0], r);
      EXPECT_EQ(outline->outline[1][1], r) << "the drill's point";
      EXPECT_EQ(outline->outline[2][1], 8 * r);
    } else {
      // The display's own: the milling outline the host makes of the tool.
      const TOOL_s* mill = CUTTER_create_mill_tool_shape(drill, pool);
      ASSERT_EQ(outline == nullptr, mill == nullptr);
      if (outline) {
        EXPECT_EQ(outline->outline_count, mill->outline_count);
      }
    }
    done(v);
  }
  method->machining_mode = own_mode;
}

// ---- the gouge check of the Replay page -------------------------------------------------------

// Into the sample part's pocket (floor at z 20), a cut `dip` below the floor, out again.
std::unique_ptr<CAM_tool_path> pocket_path(double dip) {
  // Event 2 goes down to the floor at Z 20 and event 3 cuts at 20 - dip, so a dip of 0.5 ends at Z
  // 19.5 and a dip of 0 stays on the floor. The cut is the one motion that can go below the floor.
  auto path = std::make_unique<CAM_tool_path>();
  path->append(motion_event(PATH_MOTION_RAPID, 50, 40, 35));
  path->append(feed_event(250));
  path->append(motion_event(PATH_MOTION_ENGAGE, 50, 40, 20));
  path->append(motion_event(PATH_MOTION_CUT, 60, 40, 20 - dip));
  path->append(motion_event(PATH_MOTION_RETRACT, 60, 40, 35));
  return path;
}

// Plays the same path with and without a dip and checks the places a gouge must reach: the
// recorded list, the drawn motions, the markers in the operation's path, the listing and, at the
// end of the check, the operation's attributes.
TEST_F(VerifyPlayerTest, ReplayRecordsDrawsAndListsTheGougingMotionOnly) {
  struct Row {
    const char* what;
    double dip;
    int gouges;
  };
  for (const Row& row : {Row{"a dip of 0.5", 0.5, 1}, Row{"a clean path", 0.0, 0}}) {
    SCOPED_TRACE(row.what);
    OPR_set_tool_path(o.cavity_mill, pocket_path(row.dip));
    UI_VERIFY_s* v = loaded({o.cavity_mill});
    v->gouge_check = v->list_gouges = v->display_gouges = 1;
    v->refresh_between_gouges = 0;
    // Makes the filter list and the ring of results. It has to come before Play, since the motions
    // are checked as the tool moves.
    UI_VERIFY__start_gouge_check(v);
    ASSERT_NE(v->gouge_mf, nullptr);
    ASSERT_NE(v->gouges, nullptr);
    // Both logs are shared, so what loading and earlier rows left in them is removed before the
    // counted run.
    host::cam::clear_displayed_motions();
    host::clear_listing();
    UI_VERIFY__player_button(v, UI_VERIFY_VCR_PLAY);
    host::run_idle(20);
    EXPECT_FALSE(UI_VERIFY__running());
    // The gouge list of the operation holds exactly the dipping cut.
    std::vector<const PATH_event_s*> recorded;
    // A ring within a ring: the outer one has an entry for each operation with its results, and
    // each entry holds the ring of that operation's gouges.
    auto* ring = static_cast<RING_header_s*>(v->gouges);
    for (RING_node_s* n = ring->first; n; n = n->next) {
      auto* list = static_cast<UI_VERIFY_gouge_list_t*>(n->app_data);
      EXPECT_EQ(list->operation, o.cavity_mill);
      for (RING_node_s* m = list->gouges->first; m; m = m->next)
        recorded.push_back(static_cast<UI_VERIFY_gouge_t*>(m->app_data)->event);
    }
    ASSERT_EQ(static_cast<int>(recorded.size()), row.gouges);
    const auto& drawn = host::cam::displayed_motions();
    ASSERT_EQ(static_cast<int>(drawn.size()), row.gouges);
    if (row.gouges) {
      EXPECT_EQ(recorded[0]->motion_type, PATH_MOTION_CUT);
      EXPECT_DOUBLE_EQ(recorded[0]->end.z, 19.5);
      // The drawn colour is one less than the number in the preferences.
      EXPECT_EQ(drawn[0].colour, v->prefs->gouge_colour - 1);
      EXPECT_DOUBLE_EQ(drawn[0].end[2], 19.5);
      EXPECT_EQ(v->gouge_displayed, 1);
      // The marker stands in front of the cut in the operation's path.
      const PATH_event_s* cut = nth(OPR_ask_tool_path(o.cavity_mill), 4);
      ASSERT_EQ(cut->motion_type, PATH_MOTION_CUT);
      EXPECT_EQ(CAM_tool_path::previous(cut)->kind, PATH_EVENT_GOUGE_MARKER);
      // The end of the run listed the gouged motions and cleared the flag.
      const auto& lines = host::listing_lines();
      EXPECT_NE(std::find(lines.begin(), lines.end(), "----------- 1 gouged motions found in operation CAVITY_MILL ---------"),
                lines.end());
      EXPECT_EQ(v->gouges_found, 0);
      // The "Gouges" display shows the one gouging event.
      EXPECT_TRUE(UI_VERIFY__display_gouges(v));
      ASSERT_NE(v->path_display, nullptr);
      EXPECT_EQ(PTHDSP_ask_first_event(v->path_display), recorded[0]);
      EXPECT_EQ(PTHDSP_ask_next_index(v->path_display), nullptr);
    } else {
      EXPECT_TRUE(host::listing_lines().empty()) << "nothing to list";
      EXPECT_EQ(OPR_ask_tool_path(o.cavity_mill)->count(PATH_EVENT_GOUGE_MARKER), 0u);
    }
    // The end of the check: the report reaches the operation, the lists go.
    UI_VERIFY__finish_gouge_check(v);
    EXPECT_EQ(v->gouge_mf, nullptr);
    EXPECT_EQ(v->gouges, nullptr);
    EXPECT_FALSE(UI_VERIFY__display_gouges(v)) << "nothing recorded any more";
    EXPECT_EQ(o.cavity_mill->ask_int(PARAM_ATT_GOUGE_FILTER_GOUGES), row.gouges);
    EXPECT_EQ(UI_VERIFY__has_gouge_results(o.cavity_mill), row.gouges > 0);
    done(v);
  }
}

TEST_F(VerifyPlayerTest, GougeSetUpRemovesOldMarkersAndWithTheCheckOffMakesNoFilter) {
  // Markers of an earlier check, one of them right in front of another.
  auto path = pocket_path(0.5);
  PATH_event_s marker_event = marker(PATH_EVENT_GOUGE_MARKER);
  // Inserting after null puts the marker at the front. The second goes right behind it and the
  // third to the end, so there is a pair side by side and one on the last event: the places where
  // a walk that removes events can lose its way.
  path->insert_after(nullptr, marker_event);
  path->insert_after(path->first(), marker_event);
  path->append(marker_event);
  OPR_set_tool_path(o.cavity_mill, std::move(path));
  UI_VERIFY_s* v = loaded({o.cavity_mill});
  EXPECT_TRUE(UI_VERIFY__path_has_gouge_events(v->path));
  // With the check off the old markers are removed all the same; what is left out is the filter
  // list and the ring of results.
  v->gouge_check = 0;
  UI_VERIFY__start_gouge_check(v);
  EXPECT_EQ(OPR_ask_tool_path(o.cavity_mill)->count(PATH_EVENT_GOUGE_MARKER), 0u) << "the walk goes on after each";
  EXPECT_EQ(v->gouge_mf, nullptr);
  EXPECT_EQ(v->gouges, nullptr);
  EXPECT_EQ(OPR_ask_gouge_setup(o.cavity_mill), 0);
  // With the check on the set-up switch is back at its value afterwards.
  v->gouge_check = 1;
  UI_VERIFY__start_gouge_check(v);
  EXPECT_NE(v->gouge_mf, nullptr);
  // The set-up changes this switch of the operation while it works, and the 0 found before must be
  // there again afterwards.
  EXPECT_EQ(OPR_ask_gouge_setup(o.cavity_mill), 0);
  // A second set-up ends the first check: one filter list at a time.
  UI_VERIFY__start_gouge_check(v);
  EXPECT_NE(v->gouge_mf, nullptr);
  // Without a path nothing is a gouge event.
  EXPECT_FALSE(UI_VERIFY__path_has_gouge_events(nullptr));
  // Without an event there is nothing to record, and the count stays at 0.
  UI_VERIFY__record_gouge(v, nullptr);
  EXPECT_EQ(v->gouges_found, 0);
  done(v);
}

// A listing is written if an operation in question has a gouge, a collision or an error as its
// result. With current_only just the cavity mill is in question, so the floor finish's error is
// listed for all objects but not for the current one.
TEST_F(VerifyPlayerTest, ListingGougesNeedsAGougeResult) {
  UI_VERIFY_s* v = loaded({o.cavity_mill, o.floor_finish});
  struct Row {
    const char* what;
    int attribute;
    bool current_only;
    bool listed;
  };
  const Row rows[] = {
      {"no result", 0, false, false},
      {"gouges on the current one", PARAM_ATT_GOUGE_FILTER_GOUGES, true, true},
      {"holder collisions on the current one", PARAM_ATT_GOUGE_FILTER_COLLISIONS, true, true},
      {"an error of the other: all objects", PARAM_ATT_GOUGE_CHECK_ERROR, false, true},
      {"an error of the other, current only", PARAM_ATT_GOUGE_CHECK_ERROR, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clears the three results on both operations, so that a row sees only the one it sets.
    for (int a : {PARAM_ATT_GOUGE_FILTER_GOUGES, PARAM_ATT_GOUGE_FILTER_COLLISIONS, PARAM_ATT_GOUGE_CHECK_ERROR})
      for (PARAM* op : {o.cavity_mill, o.floor_finish}) op->set_int(a, 0);
    // An error goes to the floor finish, the operation that is not current, and the other results
    // to the cavity mill. What counts is that the value is not 0.
    if (row.attribute)
      (row.attribute == PARAM_ATT_GOUGE_CHECK_ERROR ? o.floor_finish : o.cavity_mill)->set_int(row.attribute, 1250002);
    host::clear_listing();
    UI_VERIFY__list_gouges(v, row.current_only);
    EXPECT_EQ(!host::listing_lines().empty(), row.listed);
    if (row.listed) {
      EXPECT_EQ(host::listing_lines().front(), "Gouged Motions are displayed on Machine Coordinate System.");
    }
  }
  done(v);
}

// ---- the IPW overlay of the Replay page ----------------------------------------------------

// The Replay page's "2D Material Removal" over the block (blank and part of
// WORKPIECE): the overlay is a workpiece display of the operation in display
// state 1 and the blank's colour with the operation's tool, hidden until the
// toggle shows it; each forward motion removes its material; the end of the
// dialog deletes it.
class VerifyOverlayTest : public verify_testing::VerifyFixture {};

// Null when the visualisation has no overlay, so callers test the result before they ask the
// display anything.
IPWDSP_display* overlay_display(const UI_VERIFY_s* v) {
  auto* handle = static_cast<IpwDspHandle*>(v->ipw_overlay);
  return handle ? handle->display() : nullptr;
}

TEST_F(VerifyOverlayTest, TheOverlayFollowsThePlayOnTheReplayPageAndGoesWithTheDialog) {
  // Cells of 1 mm at the resolution the visualisation starts with.
  visualize_preferences().ipw_res_normal = 100;
  visualize_preferences().min_box_normal = 0;
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  made.push_back(v);
  UI_VERIFY_set_object(v, o.cavity_mill);
  // Counted before the dialog starts, so the check at the end finds an overlay that was left
  // behind.
  const int live = host::cam::live_ipw_displays();
  // The defaults are the values for a missing overlay, and the checks after the run expect others,
  // so a look that finds no display is noticed.
  struct Look {
    bool overlay = false, hidden = true, toggle = false;
    int mode = -1, colour = -1;
    const PARAM* tool = nullptr;
    double top = -1.0;
  };
  std::vector<Look> looks;
  auto look = [&] {
    Look l;
    IPWDSP_display* display = overlay_display(v);
    l.overlay = display != nullptr;
    l.toggle = v->dialog->widget(UI_VERIFY__index(v, UI_VERIFY_ITEM_SHOW_2D)).sensitive;
    if (display) {
      l.hidden = display->hidden();
      l.mode = display->mode();
      l.colour = display->ask_colour();
      l.tool = display->tool();
      // The height of the material at X 30, Y 20, a place the cut passes over; it falls from 30 to
      // 20 when the overlay has followed the play.
      l.top = verify_testing::column_top(static_cast<IPWDSP_mill*>(display)->ask_simulation(), 30, 20);
    }
    looks.push_back(l);
  };
  // The toggle is first set to off, so the first look does not depend on how it starts. The idle
  // calls are more than the path needs, so the last look comes after the end of the run.
  ui.set("2D Material Removal", "off")
      .run("at the start", look)
      .set("2D Material Removal", "on")
      .run("shown", look)
      .press("Play")
      .idle(100)
      .run("played", look)
      .ok();
  EXPECT_EQ(UI_VERIFY_run(v), 1);
  ASSERT_EQ(looks.size(), 3u);
  EXPECT_TRUE(looks[0].overlay);
  EXPECT_TRUE(looks[0].toggle);
  EXPECT_TRUE(looks[0].hidden);
  EXPECT_EQ(looks[0].mode, 1);
  EXPECT_EQ(looks[0].colour, v->prefs->blank_colour);
  EXPECT_EQ(looks[0].tool, OPR_ask_tool(o.cavity_mill));
  EXPECT_EQ(looks[0].top, 30.0) << "the block as it stands";
  EXPECT_FALSE(looks[1].hidden);
  EXPECT_EQ(looks[2].top, 20.0) << "the plunge to 20 and the cut along X removed it";
  EXPECT_EQ(host::cam::live_ipw_displays(), live) << "the end of the dialog deleted the overlay";
}

// Without a blank or part box there is no overlay, and its toggle cannot be used.
TEST_F(VerifyOverlayTest, WithoutAWorkpieceThereIsNoOverlay) {
  // Both geometries are emptied before the visualisation is created, so that neither can supply a
  // box for the overlay.
  write_geometry(o.workpiece, 3001, NULL_TAG);
  write_geometry(o.workpiece, 3000, NULL_TAG);
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  made.push_back(v);
  UI_VERIFY_set_object(v, o.cavity_mill);
  // Both start as true, the opposite of what is expected, so the test also fails if the look in
  // the script is not reached.
  bool overlay = true, toggle = true;
  ui.run("at the start", [&] {
      overlay = v->ipw_overlay != nullptr;
      toggle = v->dialog->widget(UI_VERIFY__index(v, UI_VERIFY_ITEM_SHOW_2D)).sensitive;
    }).ok();
  UI_VERIFY_run(v);
  EXPECT_FALSE(overlay);
  EXPECT_FALSE(toggle);
}

}  // namespace
}  // namespace verify_player_test
