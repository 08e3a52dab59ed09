// Picking single events of a tool path: the selected ranges after each
// addition and removal, the gestures of the host's selection, the shown
// path, undo, and the debug dialog with its dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/path_display.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/layouts.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "path_events.hpp"
#include "platform/guards.hpp"
#include "sample_setup.hpp"
#include "toolpath/ui_path_sel.hpp"
#include "toolpath/ui_path_sel_internal.hpp"

namespace path_sel_test {
namespace {

using Ranges = std::vector<std::pair<int, int>>;

struct CallbackLog {
  std::vector<std::vector<int>> calls;  // the events each selection callback got, by place
  std::vector<int> refused;             // places the filter refuses
};

// A pick that adds an event to a selection of others: the pick's answer and
// the ranges after it.
struct AddCase {
  const char* name;
  std::vector<int> before;
  int added;
  bool answer;
  Ranges after;
};

// Twelve motions (places 0 to 11, t-values 0 to 11) of CAVITY_MILL's path
// expanded, a selection record and a selection object over them.
class PathSel : public host::testing::HostTest {
 protected:
  PathSel() {
    for (int i = 0; i < 12; ++i) source.append(host::testing::motion_event(PATH_MOTION_CUT, i, 0, 0));
    expand();
    live_before = PTHDSP_ask_live_count();
  }
  // The source expanded into `path`, its events listed by place.
  void expand() {
    path = OPR_expand_given_path(o.cavity_mill, &source);
    events.clear();
    for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e))
      events.push_back(e);
  }
  void expand_again() {
    OPR_delete_path_and_link(path);
    expand();
  }
  // Each case on a selection of its own, which leaves the picked list empty.
  void check_adds(std::span<const AddCase> cases) {
    for (const AddCase& c : cases) {
      SCOPED_TRACE(c.name);
      make();
      select(c.before);
      EXPECT_EQ(UI_PATH_SEL_update_event_selection(sel, ev(c.added), true), c.answer);
      EXPECT_EQ(ranges(), c.after);
      expect_registered();
      UI_PATH_SEL_delete(sel);
      sel = nullptr;
      EXPECT_TRUE(selection.objects.empty());
    }
  }
  ~PathSel() override {
    if (sel) UI_PATH_SEL_delete(sel);
    OPR_delete_path_and_link(path);
  }
  void make(bool extended = true, bool filter = true, int num_segs = 4) {
    UI_PATH_SEL_init_create_params(&parms, extended, true, num_segs, false, false, nullptr, o.cavity_mill, path,
                                   &selection, &log, filter ? &PathSel::filter : nullptr, &PathSel::told);
    sel = UI_PATH_SEL_create(nullptr, &parms);
    ASSERT_NE(sel, nullptr);
  }
  void make_shown(bool extended = true) {
    make(extended);
    ASSERT_TRUE(UI_PATH_SEL_append_to_path(sel, nullptr, nullptr));
    ASSERT_TRUE(UI_PATH_SEL_display_path(sel));
  }
  static int filter(ZQS::PATH_entity* p, PATH_event_s* e, void* data) {
    auto* log = static_cast<CallbackLog*>(data);
    const int t = static_cast<int>(PATH_EVENT__ask_tvalue(p, e));
    for (int r : log->refused)
      if (r == t) return 0;
    return 1;
  }
  static void told(CARR_ptrarray_t_tag* array, void* data) {
    auto* log = static_cast<CallbackLog*>(data);
    std::vector<int> got;
    int length = 0;
    CARR_ptrarray_ask_length(array, &length);
    for (int k = 0; k < length; ++k) got.push_back(static_cast<int>(static_cast<PATH_event_s*>(CARR_ptrarray_ask_item(array, k))->end.x));
    log->calls.push_back(got);
  }
  PATH_event_s* ev(int place) { return events.at(static_cast<std::size_t>(place)); }
  int place_of(const PATH_event_s* e) const {
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i] == e) return static_cast<int>(i);
    return -1;
  }
  Ranges ranges() const {
    Ranges out;
    for (const ZQS::PTHDSP* r = sel->ranges->selected; r; r = r->next)
      out.emplace_back(place_of(r->first), place_of(r->last));
    return out;
  }
  void select(const std::vector<int>& places) {
    for (int p : places) ASSERT_TRUE(UI_PATH_SEL_update_event_selection(sel, ev(p), true)) << p;
  }
  // The tags on the picked list are exactly those of the selected ranges.
  void expect_registered() {
    std::vector<tag_t> want;
    for (const ZQS::PTHDSP* r = sel->ranges->selected; r; r = r->next) {
      want.push_back(r->GetTag());
      EXPECT_EQ(r->highlight, 1) << "range " << place_of(r->first);
    }
    std::vector<tag_t> have;
    for (const SEL_selected_object_s& s : selection.objects) {
      have.push_back(s.tag);
      EXPECT_EQ(s.type, ENTITY_PATH_DISPLAY);
    }
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    EXPECT_EQ(have, want);
  }
  std::vector<int> array_places(CARR_ptrarray_t_tag* array) {
    std::vector<int> out;
    if (!array) return out;
    for (void* e : array->items) out.push_back(place_of(static_cast<PATH_event_s*>(e)));
    return out;
  }
  // Runs a gesture of the graphics window on events (by place).
  int gesture(int code, const std::vector<int>& places) {
    std::vector<PATH_event_s*> picked;
    for (int p : places) picked.push_back(ev(p));
    return host::cam::path_gesture(&selection, code, picked);
  }

  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  CAM_tool_path source;
  ZQS::PATH_entity* path = nullptr;
  std::vector<PATH_event_s*> events;
  ZQUI_selection_s selection;
  CallbackLog log;
  UI_PATH_SEL_parms_s parms{};
  UI_PATH_SEL_s* sel = nullptr;
  int live_before = 0;
};

TEST_F(PathSel, ParametersAndTheSelectionSetUp) {
  UI_PATH_SEL_parms_s p{};
  p.num_segs = 99;
  UI_PATH_SEL_init_create_params(&p, false, false, 3, true, true, nullptr, o.cavity_mill, path, &selection, &log,
                                 nullptr, nullptr);
  EXPECT_EQ(p.spike_tol[0], 0.001);
  EXPECT_EQ(p.spike_tol[1], 0.001);
  EXPECT_EQ(p.num_segs, 3);
  EXPECT_TRUE(p.mark_spikes && p.mark_extendable);
  const double tol[2] = {0.25, 0.5};
  UI_PATH_SEL_init_create_params(&p, true, true, 1, false, false, tol, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr);
  EXPECT_EQ(p.spike_tol[0], 0.25);
  EXPECT_EQ(p.spike_tol[1], 0.5);
  EXPECT_EQ(UI_PATH_SEL_create(nullptr, nullptr), nullptr);

  // Without extended gestures and confirmation, in a pool of its own.
  UI_PATH_SEL_init_create_params(&parms, false, false, 3, false, false, nullptr, o.cavity_mill, path, &selection,
                                 &log, nullptr, nullptr);
  sel = UI_PATH_SEL_create(nullptr, &parms);
  ASSERT_NE(sel, nullptr);
  EXPECT_TRUE(sel->own_pool);
  EXPECT_STREQ(CMEM_ask_pool_name(sel->pool), "UI_PATH_SEL - Path Selection Pool");
  EXPECT_NE(sel->parms, &parms);
  EXPECT_EQ(sel->parms->num_segs, 3);
  EXPECT_EQ(selection.gestures.gesture_mask, 0x4000484u);
  EXPECT_EQ(selection.gestures.options_mask, 0x1004000u);
  EXPECT_EQ(selection.gestures.context, sel);
  EXPECT_FALSE(selection.gestures.confirm);
  EXPECT_TRUE(selection.preselection_highlight);
  EXPECT_EQ(selection.filter.types, std::vector<int>{ENTITY_PATH_DISPLAY});
  EXPECT_EQ(sel->ranges->selected, nullptr);
  UI_PATH_SEL_delete(sel);
  sel = nullptr;
  EXPECT_EQ(selection.gestures.callback, nullptr);

  // Extended gestures with confirmation, in the caller's pool: deleting
  // gives every block back.
  platform::PoolGuard pool("caller");
  ZQUI_selection_s other;
  UI_PATH_SEL_init_create_params(&parms, true, true, 3, false, false, nullptr, o.cavity_mill, path, &other, &log,
                                 nullptr, nullptr);
  UI_PATH_SEL_s* in_pool = UI_PATH_SEL_create(pool.get(), &parms);
  ASSERT_NE(in_pool, nullptr);
  EXPECT_FALSE(in_pool->own_pool);
  EXPECT_EQ(other.gestures.gesture_mask, 0x40004B4u);
  EXPECT_TRUE(other.gestures.confirm);
  ASSERT_TRUE(UI_PATH_SEL_update_event_selection(in_pool, ev(2), true));
  UI_PATH_SEL_delete(in_pool);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 0u);
  EXPECT_EQ(PTHDSP_ask_live_count(), live_before);
}

TEST_F(PathSel, CreationFailureFreesTheObjectAndItsPool) {
  UI_PATH_SEL_init_create_params(&parms, false, true, 1, false, false, nullptr, o.cavity_mill, path, &selection, &log,
                                 nullptr, nullptr);
  platform::PoolGuard pool("caller");
  host::pool_fail_next_allocation();
  EXPECT_THROW(UI_PATH_SEL_create(pool.get(), &parms), host::Error);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 0u);
  EXPECT_EQ(selection.gestures.callback, nullptr);
}

TEST_F(PathSel, AddingAnEventKeepsDisjointRangesWithoutMerging) {
  const AddCase cases[] = {
      {"first event", {}, 3, true, {{3, 3}}},
      {"right after the last range extends it", {3}, 4, true, {{3, 4}}},
      {"after the last range, apart", {3}, 6, true, {{3, 3}, {6, 6}}},
      {"inside a range", {3, 4, 5}, 4, false, {{3, 5}}},
      {"first of a range", {3, 4, 5}, 3, false, {{3, 5}}},
      {"right before the head extends it", {3}, 2, true, {{2, 3}}},
      {"before the head, apart: new head", {6}, 2, true, {{2, 2}, {6, 6}}},
      {"right after a middle range", {3, 7}, 4, true, {{3, 4}, {7, 7}}},
      {"between neighbours one apart: the first grows, no merge", {3, 5}, 4, true, {{3, 4}, {5, 5}}},
      {"between ranges, apart", {3, 8}, 5, true, {{3, 3}, {5, 5}, {8, 8}}},
      {"right before a later range", {3, 8}, 7, true, {{3, 3}, {7, 8}}},
      {"last of the last range", {9, 10}, 10, false, {{9, 10}}},
      {"right after a range and first of the next", {3, 5, 4}, 5, false, {{3, 4}, {5, 5}}},
      {"right after the head, before a later range", {2, 3, 9, 6}, 4, true, {{2, 4}, {6, 6}, {9, 9}}},
  };
  check_adds(cases);
}

struct RemoveCase {
  const char* name;
  std::vector<int> before;
  int removed;
  bool answer;
  Ranges after;
};

// A motion the path expands into pieces (the sixth, into three): each piece
// is an event of its own that a pick adds and removes on its own, next to
// the motions around it.
TEST_F(PathSel, ThePiecesOfAMotionExpandedIntoSeveralArePickedOneByOne) {
  const PATH_event_s* sixth = source.first();
  for (int k = 0; k < 5; ++k) sixth = CAM_tool_path::next(sixth);
  host::cam::set_event_pieces(sixth, 3);
  expand_again();
  ASSERT_EQ(events.size(), 14u);  // places 5, 6 and 7 are the three pieces
  for (std::size_t k = 1; k < events.size(); ++k)
    EXPECT_LT(PATH_EVENT__ask_tvalue(path, events[k - 1]), PATH_EVENT__ask_tvalue(path, events[k])) << k;
  make();
  select({5, 7});
  EXPECT_EQ(ranges(), (Ranges{{5, 5}, {7, 7}}));
  EXPECT_TRUE(UI_PATH_SEL_update_event_selection(sel, ev(6), true));
  EXPECT_EQ(ranges(), (Ranges{{5, 6}, {7, 7}}));
  EXPECT_FALSE(UI_PATH_SEL_update_event_selection(sel, ev(6), true)) << "already selected";
  EXPECT_TRUE(UI_PATH_SEL_update_event_selection(sel, ev(4), true));
  EXPECT_EQ(ranges(), (Ranges{{4, 6}, {7, 7}}));
  EXPECT_TRUE(UI_PATH_SEL_update_event_selection(sel, ev(5), false));
  EXPECT_EQ(ranges(), (Ranges{{4, 4}, {6, 6}, {7, 7}}));
  expect_registered();
}

// A path long enough to lie in several blocks of memory: events next to one
// another in the path but in different blocks (places 15 and 16, 31 and 32
// lie across block ends) still grow one range when picked one after the
// other, from either side; events one apart across a block end stay apart.
TEST_F(PathSel, NeighboursAcrossTheBlocksOfALongPathGrowOneRange) {
  for (int i = 12; i < 40; ++i) source.append(host::testing::motion_event(PATH_MOTION_CUT, i, 0, 0));
  expand_again();
  ASSERT_EQ(events.size(), 40u);
  const AddCase cases[] = {
      {"after the last range, across a block end", {15}, 16, true, {{15, 16}}},
      {"before the head, across a block end", {32}, 31, true, {{31, 32}}},
      {"after a middle range, across a block end", {15, 20}, 16, true, {{15, 16}, {20, 20}}},
      {"before a later range, across a block end", {2, 16}, 15, true, {{2, 2}, {15, 16}}},
      {"one apart across a block end", {14}, 16, true, {{14, 14}, {16, 16}}},
      {"the last event after the one before it", {38}, 39, true, {{38, 39}}},
      {"the first event before the one after it", {1}, 0, true, {{0, 1}}},
  };
  check_adds(cases);
}

TEST_F(PathSel, RemovingAnEventShrinksOrSplitsItsRange) {
  const RemoveCase cases[] = {
      {"middle of three splits", {3, 4, 5}, 4, true, {{3, 3}, {5, 5}}},
      {"first of three", {3, 4, 5}, 3, true, {{4, 5}}},
      {"last of three", {3, 4, 5}, 5, true, {{3, 4}}},
      {"the only event empties", {3}, 3, true, {}},
      {"one-event head: the next is head", {3, 7}, 3, true, {{7, 7}}},
      {"one-event tail", {3, 7}, 7, true, {{3, 3}}},
      {"not selected", {3, 7}, 5, false, {{3, 3}, {7, 7}}},
      {"nothing selected", {}, 5, false, {}},
  };
  for (const RemoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    make();
    select(c.before);
    EXPECT_EQ(UI_PATH_SEL_update_event_selection(sel, ev(c.removed), false), c.answer);
    EXPECT_EQ(ranges(), c.after);
    expect_registered();
    if (c.after.empty()) { EXPECT_EQ(selection.objects.capacity(), 0u) << "the picked list is freed"; }
    UI_PATH_SEL_delete(sel);
    sel = nullptr;
  }
  EXPECT_EQ(PTHDSP_ask_live_count(), live_before);
}

// A path whose t-values are not its places (the generator's own, growing in
// uneven steps, and a motion expanded into three pieces with t-values
// between two of them): picks and unpicks grow, join and split ranges by
// the events' order in the path all the same.
TEST_F(PathSel, RangesFollowThePathOrderWhateverItsTValues) {
  int k = 0;
  const PATH_event_s* split = nullptr;
  for (const PATH_event_s* e = source.first(); e; e = CAM_tool_path::next(e), ++k) {
    host::cam::set_event_tvalue(e, 100.0 + 7.5 * k * k);
    if (k == 2) split = e;
  }
  host::cam::set_event_pieces(split, 3);  // places 2, 3 and 4
  expand_again();
  ASSERT_EQ(events.size(), 14u);
  ASSERT_GT(PATH_EVENT__ask_tvalue(path, ev(3)), PATH_EVENT__ask_tvalue(path, ev(2)));
  ASSERT_NE(PATH_EVENT__ask_tvalue(path, ev(3)), 3.0);
  make();
  const struct Step {
    int place;  // picked, or -1 - place unpicked
    bool answer;
    Ranges after;
  } steps[] = {
      {3, true, {{3, 3}}},
      {5, true, {{3, 3}, {5, 5}}},
      {4, true, {{3, 4}, {5, 5}}},
      {4, false, {{3, 4}, {5, 5}}},
      {10, true, {{3, 4}, {5, 5}, {10, 10}}},
      {9, true, {{3, 4}, {5, 5}, {9, 10}}},
      {-1 - 9, true, {{3, 4}, {5, 5}, {10, 10}}},
      {0, true, {{0, 0}, {3, 4}, {5, 5}, {10, 10}}},
      {2, true, {{0, 0}, {2, 4}, {5, 5}, {10, 10}}},
      {-1 - 3, true, {{0, 0}, {2, 2}, {4, 4}, {5, 5}, {10, 10}}},
      {13, true, {{0, 0}, {2, 2}, {4, 4}, {5, 5}, {10, 10}, {13, 13}}},
      {11, true, {{0, 0}, {2, 2}, {4, 4}, {5, 5}, {10, 11}, {13, 13}}},
      {-1 - 7, false, {{0, 0}, {2, 2}, {4, 4}, {5, 5}, {10, 11}, {13, 13}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.place);
    const bool pick = step.place >= 0;
    EXPECT_EQ(UI_PATH_SEL_update_event_selection(sel, ev(pick ? step.place : -1 - step.place), pick), step.answer);
    EXPECT_EQ(ranges(), step.after);
    expect_registered();
  }
}

// Long runs of picks and unpicks on the twelve events, each step checked
// against the set of events that should be selected: a pick answers whether
// the event was new, an unpick whether it was selected; the ranges stay
// disjoint runs of consecutive events in path order that cover the set, and
// the lookup holds every range under its last event's place in the path
// with its first event's place and both end events beside it (a later pick
// reads only these).
TEST_F(PathSel, RunsOfPicksAndUnpicksKeepTheRangesAndTheirLookupInStep) {
  struct Run {
    const char* name;
    std::vector<int> steps;  // a place to pick, or -1 - place to unpick
  } runs[] = {
      {"grown at the front, picked again", {5, 4, 4, 3, 3, 5, 2, -1 - 2, 2, 1}},
      {"grown at the back, picked again", {5, 6, 6, 7, 5, 7, -1 - 7, 7, 8}},
      {"front taken off, then put back", {3, 4, 5, -1 - 3, 3, -1 - 4, 4, 4, 2}},
      {"split, then the pieces grown", {2, 3, 4, 5, 6, -1 - 4, 4, -1 - 3, 3, -1 - 5, 5, 1, 7}},
      {"between ranges from both sides", {2, 8, 3, 7, 4, 6, 5, 5, -1 - 5, -1 - 6, 6, 9}},
      {"head and tail emptied and refilled", {0, 11, 1, 10, -1 - 0, -1 - 11, 0, 11, -1 - 1, -1 - 10, 1, 10}},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    make();
    std::vector<bool> want(events.size(), false);
    for (std::size_t step = 0; step < run.steps.size(); ++step) {
      SCOPED_TRACE(step);
      const bool pick = run.steps[step] >= 0;
      const int place = pick ? run.steps[step] : -1 - run.steps[step];
      const bool was = want[static_cast<std::size_t>(place)];
      EXPECT_EQ(UI_PATH_SEL_update_event_selection(sel, ev(place), pick), pick ? !was : was);
      want[static_cast<std::size_t>(place)] = pick;
      std::vector<bool> have(events.size(), false);
      int last_end = -1;
      std::size_t entries = 0;
      for (const ZQS::PTHDSP* r = sel->ranges->selected; r; r = r->next, ++entries) {
        const int first = place_of(r->first), last = place_of(r->last);
        ASSERT_GT(first, last_end) << "ranges in order, disjoint";
        ASSERT_LE(first, last);
        for (int k = first; k <= last; ++k) have[static_cast<std::size_t>(k)] = true;
        last_end = last;
        const UI_PATH_SEL_lookup_s::Entry* entry = sel->by_last.find(static_cast<double>(last));
        ASSERT_NE(entry, nullptr) << "range " << first;
        EXPECT_EQ(entry->range, r);
        EXPECT_EQ(entry->first_key, static_cast<double>(first)) << "range " << first;
        EXPECT_EQ(entry->first, r->first) << "range " << first;
        EXPECT_EQ(entry->last, r->last) << "range " << first;
      }
      EXPECT_EQ(sel->by_last.size(), entries);
      EXPECT_EQ(have, want);
      expect_registered();
    }
    UI_PATH_SEL_delete(sel);
    sel = nullptr;
  }
  EXPECT_EQ(PTHDSP_ask_live_count(), live_before);
}

TEST_F(PathSel, SelectedEventsArraysAndBadInput) {
  make();
  EXPECT_EQ(UI_PATH_SEL_ask_selected_events(sel), nullptr);
  select({1, 2, 6});
  CARR_ptrarray_t_tag* array = UI_PATH_SEL_ask_selected_events(sel);
  EXPECT_EQ(array_places(array), (std::vector<int>{1, 2, 6}));
  EXPECT_GE(array->items.capacity(), 25u);
  EXPECT_TRUE(host::pool_owns(sel->pool, array));
  CMEM_private_delete_object(array);

  // Many events: select replaces and stops at the first that fails;
  // deselect stops at the first that is not selected.
  CARR_ptrarray_t_tag many;
  many.items = {ev(2), ev(5), ev(5), ev(8)};
  EXPECT_FALSE(UI_PATH_SEL__select_many(sel, &many));
  EXPECT_EQ(ranges(), (Ranges{{2, 2}, {5, 5}}));
  many.items = {ev(2), ev(9), ev(5)};
  EXPECT_FALSE(UI_PATH_SEL__deselect_many(sel, &many));
  EXPECT_EQ(ranges(), (Ranges{{5, 5}}));
  many.items.clear();
  EXPECT_TRUE(UI_PATH_SEL__deselect_many(sel, &many));
  EXPECT_TRUE(UI_PATH_SEL__select_many(sel, &many));
  EXPECT_EQ(ranges(), Ranges{});

  // 30 events: the array grows by 25.
  CAM_tool_path longer;
  for (int i = 0; i < 30; ++i) longer.append(host::testing::motion_event(PATH_MOTION_CUT, i, 0, 0));
  ZQS::PATH_entity* long_path = OPR_expand_given_path(o.cavity_mill, &longer);
  ZQUI_selection_s other;
  UI_PATH_SEL_parms_s p{};
  UI_PATH_SEL_init_create_params(&p, false, true, 1, false, false, nullptr, o.cavity_mill, long_path, &other, nullptr,
                                 nullptr, nullptr);
  UI_PATH_SEL_s* big = UI_PATH_SEL_create(nullptr, &p);
  for (PATH_event_s* e = PATH_ENTITY_ask_first_event(long_path); e; e = PATH_ENTITY_ask_next_event(long_path, e))
    ASSERT_TRUE(UI_PATH_SEL_update_event_selection(big, e, true));
  CARR_ptrarray_t_tag* all = UI_PATH_SEL_ask_selected_events(big);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->items.size(), 30u);
  EXPECT_EQ(all->items.capacity(), 50u);
  CMEM_private_delete_object(all);
  // An event of another path is refused.
  EXPECT_FALSE(UI_PATH_SEL_update_event_selection(sel, PATH_ENTITY_ask_first_event(long_path), true));
  UI_PATH_SEL_delete(big);
  OPR_delete_path_and_link(long_path);

  // Absent objects, events and parameters.
  EXPECT_FALSE(UI_PATH_SEL_update_event_selection(nullptr, ev(1), true));
  EXPECT_FALSE(UI_PATH_SEL_update_event_selection(sel, nullptr, true));
  EXPECT_FALSE(UI_PATH_SEL_update_event_selection(sel, nullptr, false));
  EXPECT_FALSE(UI_PATH_SEL_append_to_path(nullptr, ev(0), ev(1)));
  EXPECT_FALSE(UI_PATH_SEL_display_path(nullptr));
  EXPECT_FALSE(UI_PATH_SEL_save_undo_data(nullptr));
  EXPECT_FALSE(UI_PATH_SEL_restore_undo_data(nullptr));
  EXPECT_EQ(UI_PATH_SEL_ask_selected_events(nullptr), nullptr);
  UI_PATH_SEL_highlight_selected_events(nullptr);
  UI_PATH_SEL_delete_path(nullptr);
  UI_PATH_SEL_delete(nullptr);
  UI_PATH_SEL_init_create_params(nullptr, true, true, 1, false, false, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
}

TEST_F(PathSel, ShowingThePathAndItsTolerances) {
  struct ToleranceCase {
    bool mark_extendable;
    double given[2];
    double used[2];
  };
  const double lt = EQ_ask_length_tolerance();
  const ToleranceCase cases[] = {
      {true, {0.5, 0.0}, {0.5, 0.0}},
      {true, {0.0, -0.2}, {0.0, -0.2}},
      {true, {lt / 2, lt / 2}, {0.001, 0.001}},
      {false, {0.5, 0.5}, {0.001, 0.001}},
  };
  for (const ToleranceCase& c : cases) {
    UI_PATH_SEL_init_create_params(&parms, false, true, 5, true, c.mark_extendable, c.given, o.cavity_mill, path,
                                   &selection, nullptr, nullptr, nullptr);
    sel = UI_PATH_SEL_create(nullptr, &parms);
    ASSERT_TRUE(UI_PATH_SEL_append_to_path(sel, nullptr, nullptr));
    const host::cam::PathLinkSetup link = host::cam::last_path_link();
    EXPECT_EQ(link.path, path);
    EXPECT_EQ(link.first, ev(0));
    EXPECT_EQ(link.last, ev(11));
    EXPECT_TRUE(link.mark_spikes);
    EXPECT_EQ(link.mark_extendable, c.mark_extendable);
    EXPECT_EQ(link.tolerances[0], c.used[0]);
    EXPECT_EQ(link.tolerances[1], c.used[1]);
    // The whole path, five events per range.
    Ranges shown;
    for (const ZQS::PTHDSP* r = sel->ranges->path; r; r = r->next) shown.emplace_back(place_of(r->first), place_of(r->last));
    EXPECT_EQ(shown, (Ranges{{0, 4}, {5, 9}, {10, 11}}));
    UI_PATH_SEL_delete(sel);
    sel = nullptr;
    EXPECT_FALSE(PATH__has_link_td(path));
  }

  // A part of the path, then more of it; events shown already are refused.
  make(false, false, 2);
  ASSERT_TRUE(UI_PATH_SEL_append_to_path(sel, ev(0), ev(3)));
  EXPECT_FALSE(UI_PATH_SEL_append_to_path(sel, ev(1), ev(2)));
  EXPECT_FALSE(UI_PATH_SEL_append_to_path(sel, ev(3), ev(6)));
  EXPECT_FALSE(UI_PATH_SEL_append_to_path(sel, ev(6), nullptr));
  EXPECT_TRUE(UI_PATH_SEL_append_to_path(sel, ev(6), ev(8)));
  Ranges shown;
  for (const ZQS::PTHDSP* r = sel->ranges->path; r; r = r->next) shown.emplace_back(place_of(r->first), place_of(r->last));
  EXPECT_EQ(shown, (Ranges{{0, 1}, {2, 3}, {6, 7}, {8, 8}}));
  const int shown_before = host::cam::permanent_path_displays();
  EXPECT_TRUE(UI_PATH_SEL_display_path(sel));
  EXPECT_EQ(host::cam::permanent_path_displays() - shown_before, 4);
  EXPECT_NE(PTHDSP_ask_entity(sel->ranges->path), NULL_TAG);
  // Removing the path empties the selection too.
  select({1, 2});
  UI_PATH_SEL_delete_path(sel);
  EXPECT_EQ(sel->ranges->path, nullptr);
  EXPECT_EQ(sel->ranges->selected, nullptr);
  EXPECT_TRUE(selection.objects.empty());
  EXPECT_FALSE(PATH__has_link_td(path));
  EXPECT_EQ(PTHDSP_ask_live_count(), live_before);
}

TEST_F(PathSel, PickAndUnpickGestures) {
  make_shown();
  const int refreshes = host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh);
  const int updates = host::geom::layer_calls().work_space_updates;
  // A pick selects the event alone; picking another replaces it.
  EXPECT_EQ(gesture(SEL_GESTURE_PICK, {4}), 1);
  EXPECT_EQ(ranges(), (Ranges{{4, 4}}));
  EXPECT_EQ(gesture(SEL_GESTURE_PICK, {6}), 1);
  EXPECT_EQ(ranges(), (Ranges{{6, 6}}));
  expect_registered();
  EXPECT_TRUE(sel->ranges->selected->displayed);
  EXPECT_EQ(log.calls, (std::vector<std::vector<int>>{{4}, {6}}));
  EXPECT_GT(host::geom::layer_calls().work_space_updates, updates);
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), refreshes);

  // Unpicking an event that is not selected finds nothing: during an unpick
  // only selected ranges can be picked.
  EXPECT_EQ(gesture(SEL_GESTURE_UNPICK, {5}), 0);
  EXPECT_EQ(ranges(), (Ranges{{6, 6}}));
  EXPECT_EQ(log.calls.size(), 2u);
  // Unpicking the selected one: the selected range is the object.
  EXPECT_EQ(gesture(SEL_GESTURE_UNPICK, {6}), 1);
  EXPECT_EQ(ranges(), Ranges{});
  EXPECT_EQ(log.calls.back(), std::vector<int>{});
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), refreshes + 1);

  // During a pick the selected ranges are refused and the path's are taken.
  select({2, 3});
  UI_PATH_SEL_highlight_selected_events(sel);
  ZQS::PTHDSP* selected = sel->ranges->selected;
  selection.gestures.last_gesture = SEL_GESTURE_PICK;
  EXPECT_EQ(UI_PATH_SEL__filter_proc(&selection, selected->GetTag(), nullptr), 0);
  EXPECT_EQ(UI_PATH_SEL__filter_proc(&selection, sel->ranges->path->GetTag(), nullptr), 1);
  selection.gestures.last_gesture = SEL_GESTURE_UNPICK_MANY;
  EXPECT_EQ(UI_PATH_SEL__filter_proc(&selection, selected->GetTag(), nullptr), 1);
  EXPECT_EQ(UI_PATH_SEL__filter_proc(&selection, sel->ranges->path->GetTag(), nullptr), 0);
  EXPECT_EQ(UI_PATH_SEL__filter_proc(&selection, o.cavity_mill->GetTag(), nullptr), 0);
  selection.gestures.last_gesture = 0;
  EXPECT_EQ(gesture(SEL_GESTURE_PICK, {3}), 1);
  EXPECT_EQ(ranges(), (Ranges{{3, 3}}));

  // A refused event: nothing changes but the picked object leaves the list.
  log.refused = {8};
  const std::size_t told = log.calls.size();
  EXPECT_EQ(gesture(SEL_GESTURE_PICK, {8}), 1);
  EXPECT_EQ(ranges(), (Ranges{{3, 3}}));
  expect_registered();
  EXPECT_EQ(SEL_ask_event_data(&selection, sel->ranges->path->next->next->GetTag()), nullptr);
  EXPECT_EQ(log.calls.size(), told + 1);
  EXPECT_EQ(log.calls.back(), std::vector<int>{3});
}

TEST_F(PathSel, PickManyAndUnpickManyGestures) {
  make_shown();
  log.refused = {7};
  // Pick many replaces the selection with the accepted events.
  select({0});
  EXPECT_EQ(gesture(SEL_GESTURE_PICK_MANY, {2, 3, 7, 9}), 4);
  EXPECT_EQ(ranges(), (Ranges{{2, 3}, {9, 9}}));
  expect_registered();
  for (const SEL_selected_object_s& s : selection.objects) EXPECT_EQ(SEL_ask_event_data(&selection, s.tag), nullptr);
  // Unpick many removes.
  EXPECT_EQ(gesture(SEL_GESTURE_UNPICK_MANY, {3, 9}), 2);
  EXPECT_EQ(ranges(), (Ranges{{2, 2}}));
  EXPECT_EQ(log.calls, (std::vector<std::vector<int>>{{2, 3, 9}, {2}}));
  // Only refused events: the selection stays.
  EXPECT_EQ(gesture(SEL_GESTURE_PICK_MANY, {7}), 1);
  EXPECT_EQ(ranges(), (Ranges{{2, 2}}));
  expect_registered();

  // Without the extended gestures picks of many are not reported.
  UI_PATH_SEL_delete(sel);
  sel = nullptr;
  make_shown(false);
  log.calls.clear();
  gesture(SEL_GESTURE_PICK_MANY, {2, 3});
  EXPECT_EQ(ranges(), Ranges{});
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(gesture(SEL_GESTURE_PICK, {5}), 1);
  EXPECT_EQ(ranges(), (Ranges{{5, 5}}));
}

TEST_F(PathSel, PreselectionShowsOneEventOnce) {
  make_shown();
  select({1});
  const int shown = host::cam::permanent_path_displays();
  const int live = PTHDSP_ask_live_count();
  EXPECT_EQ(gesture(SEL_GESTURE_PRESELECT, {6}), 1);
  ZQS::PTHDSP* pre = sel->ranges->preselected;
  ASSERT_NE(pre, nullptr);
  EXPECT_EQ(place_of(pre->first), 6);
  EXPECT_EQ(place_of(pre->last), 6);
  EXPECT_EQ(pre->highlight, 0);
  EXPECT_EQ(host::cam::permanent_path_displays() - shown, 1) << "shown once, the selected ranges not again";
  EXPECT_EQ(SEL_ask_preselected(&selection), pre->GetTag());
  EXPECT_EQ(selection.gestures.strong, pre->GetTag());
  EXPECT_EQ(PTHDSP_ask_live_count(), live + 1);
  EXPECT_TRUE(log.calls.empty()) << "a preselection is no select gesture";
  // The next gestures drop it.
  for (int code : {SEL_GESTURE_PRESELECT_LEAVE, SEL_GESTURE_PRESELECT_END, SEL_GESTURE_PRESELECT_CLEAR}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(gesture(SEL_GESTURE_PRESELECT, {8}), 1);
    EXPECT_NE(sel->ranges->preselected, nullptr);
    gesture(code, {});
    EXPECT_EQ(sel->ranges->preselected, nullptr);
    EXPECT_EQ(PTHDSP_ask_live_count(), live);
    EXPECT_EQ(ranges(), (Ranges{{1, 1}}));
  }
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(PathSel, UndoRestoresOnlyRangesThatStillExist) {
  make_shown();
  select({1, 2, 5, 9});
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "edit");
  ASSERT_TRUE(UI_PATH_SEL_save_undo_data(sel));
  // The range of 5 goes, a new one of 7 comes.
  ASSERT_TRUE(UI_PATH_SEL_update_event_selection(sel, ev(5), false));
  ASSERT_TRUE(UI_PATH_SEL_update_event_selection(sel, ev(7), true));
  ASSERT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
  ASSERT_TRUE(UI_PATH_SEL_restore_undo_data(sel));
  EXPECT_EQ(ranges(), (Ranges{{1, 2}, {9, 9}}));
  expect_registered();
  // The lookup follows the restored ranges.
  EXPECT_FALSE(UI_PATH_SEL_update_event_selection(sel, ev(9), true));
  EXPECT_TRUE(UI_PATH_SEL_update_event_selection(sel, ev(8), true));
  EXPECT_EQ(ranges(), (Ranges{{1, 2}, {8, 9}}));
  EXPECT_NE(sel->ranges->path, nullptr);

  // Emptied since the save: nothing comes back, and nothing dangles.
  ASSERT_TRUE(UI_PATH_SEL_save_undo_data(sel));
  UI_PATH_SEL__empty(sel);
  ASSERT_TRUE(UI_PATH_SEL_restore_undo_data(sel));
  EXPECT_EQ(ranges(), Ranges{});
  EXPECT_TRUE(selection.objects.empty());
  EXPECT_TRUE(UI_PATH_SEL_update_event_selection(sel, ev(4), true));
  EXPECT_EQ(ranges(), (Ranges{{4, 4}}));

  // Deleting any selection object clears the shared slots.
  ASSERT_TRUE(UI_PATH_SEL_save_undo_data(sel));
  ZQUI_selection_s other;
  UI_PATH_SEL_parms_s p{};
  UI_PATH_SEL_init_create_params(&p, false, true, 1, false, false, nullptr, o.cavity_mill, path, &other, nullptr,
                                 nullptr, nullptr);
  UI_PATH_SEL_delete(UI_PATH_SEL_create(nullptr, &p));
  EXPECT_FALSE(UI_PATH_SEL_restore_undo_data(sel));
  EXPECT_EQ(ranges(), (Ranges{{4, 4}}));
}

TEST_F(PathSel, UndoBringsBackTheSlotsOfTheEarlierSave) {
  make();
  select({1});
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "first");
  ASSERT_TRUE(UI_PATH_SEL_save_undo_data(sel));
  select({4});
  UNDO_ZQ_set_mark(UNDO_VISIBLE, "second");
  ASSERT_TRUE(UI_PATH_SEL_save_undo_data(sel));
  // Undone to the first mark, the first save's slots are restored: the
  // range of 4, made after it, goes.
  ASSERT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
  ASSERT_TRUE(UI_PATH_SEL_restore_undo_data(sel));
  EXPECT_EQ(ranges(), (Ranges{{1, 1}}));
  expect_registered();
}

TEST_F(PathSel, DebugDialogAndItsDump) {
  make_shown();
  // Cancel leaves every flag as it was; the 13 items are shown.
  ui.expect("UI_PATH_SEL Debugging").set("After Add", "on").cancel();
  EXPECT_EQ(UI_PATH_SEL_debug_dialog(sel), -3);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  const host::DialogRecord& shown = ui.dialogs()[0];
  EXPECT_EQ(shown.cue, "Select Debugging Options");
  ASSERT_EQ(shown.at_show.size(), 13u);
  const char* const labels[] = {"Dump At",      "Before Gesture", "After Gesture", "Before Add",    "After Add",
                                "Before Remove", "After Remove", "Before Empty",  "After Empty",   "",
                                "Dump Options", "Path Selection", "Path Display"};
  for (int k = 0; k < 13; ++k) EXPECT_EQ(shown.at_show[k].label, labels[k]) << k;
  ASSERT_NE(sel->debug, nullptr);
  for (int f : sel->debug->flags) EXPECT_EQ(f, 0);
  // An unchanged OK changes nothing.
  ui.expect("UI_PATH_SEL Debugging").ok();
  EXPECT_EQ(UI_PATH_SEL_debug_dialog(sel), -2);
  for (int f : sel->debug->flags) EXPECT_EQ(f, 0);
  ui.expect("UI_PATH_SEL Debugging").back();
  EXPECT_EQ(UI_PATH_SEL_debug_dialog(sel), -4);

  ui.expect("UI_PATH_SEL Debugging").set("After Add", "on").set("Before Empty", "on").set("Path Selection", "on").ok();
  EXPECT_EQ(UI_PATH_SEL_debug_dialog(sel), -2);
  EXPECT_EQ(sel->debug->flags[UI_PATH_SEL_AFTER_ADD], 1);
  // Outside a gesture the hook is silent.
  host::clear_listing();
  select({3});
  EXPECT_TRUE(host::listing_lines().empty());
  // A pick: emptied, then the event added.
  gesture(SEL_GESTURE_PICK, {5});
  const int opened = host::listing_device_opened();
  const std::string range_tag = std::to_string(sel->ranges->selected->GetTag());
  ASSERT_GE(host::listing_lines().size(), 3u);
  EXPECT_EQ(host::listing_lines()[0], "Before Empty");
  std::vector<std::string> after_add(host::listing_lines().begin(), host::listing_lines().end());
  auto at = std::find(after_add.begin(), after_add.end(), "After Add - tval = 5.000000");
  ASSERT_NE(at, after_add.end());
  const std::vector<std::string> tail(at + 2, after_add.end());
  const std::vector<std::string> golden = {
      "Dialog Selection List", "Num Objects = 1", "Select Obj Tag = " + range_tag,
      "Dialog DeSelection List", "Num Objects = 0",
      "Path Selection Index List", "Path Index Tag = " + range_tag, "Event tval = 5.000000",
  };
  EXPECT_EQ(tail, golden);
  EXPECT_GE(opened, 2);
  // The shared record stays for later objects: switch it off again.
  ui.expect("UI_PATH_SEL Debugging")
      .set("After Add", "off")
      .set("Before Empty", "off")
      .set("Path Selection", "off")
      .ok();
  EXPECT_EQ(UI_PATH_SEL_debug_dialog(sel), -2);
  for (int f : sel->debug->flags) EXPECT_EQ(f, 0);
  // The end of the input inside the dialog cancels it once.
  ui.endOfInput();
  EXPECT_EQ(UI_PATH_SEL_debug_dialog(sel), -3);
}

}  // namespace
}  // namespace path_sel_test
