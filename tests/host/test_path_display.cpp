// The core's expanded paths and path-display indexes as the library walks
// them: the t-values of a motion expanded into pieces, the path's own event
// for an event it was expanded from, and the walk over a list of indexes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host_test.hpp"
#include "path_events.hpp"
#include "sample_setup.hpp"

namespace {

using host::testing::motion_event;

class PathDisplayTest : public host::testing::HostTest {
 protected:
  ~PathDisplayTest() override {
    for (ZQS::PATH_entity* p : paths) OPR_delete_path_and_link(p);
  }
  // Three motions, the second expanded into `pieces`; their t-values set
  // when asked. Every source and expansion lives as long as the test.
  ZQS::PATH_entity* expand(int pieces, bool set_tvalues) {
    CAM_tool_path& source = *sources.emplace_back(std::make_unique<CAM_tool_path>());
    const PATH_event_s* first = source.append(motion_event(PATH_MOTION_CUT, 0, 0, 0));
    helix = source.append(motion_event(PATH_MOTION_CUT, 10, 0, -3));
    const PATH_event_s* last = source.append(motion_event(PATH_MOTION_CUT, 20, 0, -3));
    host::cam::set_event_pieces(helix, pieces);
    if (set_tvalues) {
      host::cam::set_event_tvalue(first, 2.0);
      host::cam::set_event_tvalue(helix, 4.0);
      host::cam::set_event_tvalue(last, 8.0);
    }
    paths.push_back(OPR_expand_given_path(sample.objects().cavity_mill, &source));
    return paths.back();
  }
  static std::vector<double> tvalues(const ZQS::PATH_entity* path) {
    std::vector<double> out;
    for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e))
      out.push_back(PATH_EVENT__ask_tvalue(path, e));
    return out;
  }
  // The t-values as the events' records give them.
  static std::vector<double> record_tvalues(const ZQS::PATH_entity* path) {
    std::vector<double> out;
    for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e))
      out.push_back(path->info(e) ? path->info(e)->tvalue : -1.0);
    return out;
  }

  host::testing::SampleSession sample;
  std::vector<std::unique_ptr<CAM_tool_path>> sources;
  std::vector<ZQS::PATH_entity*> paths;
  const PATH_event_s* helix = nullptr;
};

// Each piece of a motion expanded into several has a t-value of its own, in
// even steps from its master's towards the next master's (1 on without a
// t-value set); the events around keep theirs.
TEST_F(PathDisplayTest, PiecesOfAnExpandedMotionHaveTValuesOfTheirOwn) {
  struct Case {
    const char* what;
    int pieces;
    bool set_tvalues;
    std::vector<double> want;
  } cases[] = {
      {"positions", 4, false, {0.0, 1.0, 1.25, 1.5, 1.75, 2.0}},
      {"t-values set", 4, true, {2.0, 4.0, 5.0, 6.0, 7.0, 8.0}},
      {"one piece", 1, true, {2.0, 4.0, 8.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ZQS::PATH_entity* path = expand(c.pieces, c.set_tvalues);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(tvalues(path), c.want);
    EXPECT_EQ(record_tvalues(path), c.want) << "the records agree with the t-values asked for";
  }
}

// The path's own event for an event: the event itself when it holds it; for
// the event it was expanded from, its first (0) or last (-1) piece; none for
// an event it has neither of.
TEST_F(PathDisplayTest, APathLooksUpItsOwnEventForAnEventItWasExpandedFrom) {
  const ZQS::PATH_entity* path = expand(3, false);
  PATH_event_s* first_piece = nullptr;
  PATH_event_s* last_piece = nullptr;
  ASSERT_TRUE(PATH_ENTITY_ask_events_of_master(path, helix, &first_piece, &last_piece));
  ASSERT_NE(first_piece, last_piece);
  EXPECT_EQ(PATH_ENTITY_ask_event(path, helix, -1), last_piece);
  EXPECT_EQ(PATH_ENTITY_ask_event(path, helix, 0), first_piece);
  EXPECT_EQ(PATH_ENTITY_ask_event(path, first_piece, -1), first_piece) << "an event it holds is its own";
  PATH_event_s stranger = motion_event(PATH_MOTION_CUT, 5, 5, 5);
  EXPECT_EQ(PATH_ENTITY_ask_event(path, &stranger, -1), nullptr);
  EXPECT_EQ(PATH_ENTITY_ask_event(nullptr, helix, -1), nullptr);
  EXPECT_EQ(PATH_ENTITY_ask_event(path, nullptr, -1), nullptr);
}

// What an expanded path knows, it knows of its own events only: the events
// of a second expansion of the same source (each at the same place of its
// path), the source's events and copies of the path's own events are
// strangers to it, with no record and a t-value of 0.
TEST_F(PathDisplayTest, AnExpandedPathKnowsOnlyItsOwnEvents) {
  const ZQS::PATH_entity* path = expand(3, true);
  ASSERT_NE(path, nullptr);
  paths.push_back(OPR_expand_given_path(sample.objects().cavity_mill, sources.back().get()));
  const ZQS::PATH_entity* twin = paths.back();
  ASSERT_NE(twin, nullptr);
  const CAM_tool_path copy(path->events());
  const std::vector<double> want = tvalues(path);
  ASSERT_EQ(want.size(), 5u);
  EXPECT_EQ(want.front(), 2.0);
  EXPECT_EQ(want.back(), 8.0);
  ASSERT_EQ(tvalues(twin), want);
  const PATH_event_s* own = path->events().first();
  const PATH_event_s* other = twin->events().first();
  const PATH_event_s* copied = copy.first();
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_NE(path->info(own), nullptr);
    EXPECT_EQ(path->info(own)->tvalue, want[k]);
    EXPECT_EQ(twin->info(other)->tvalue, want[k]);
    EXPECT_EQ(path->info(other), nullptr) << "the twin's event at the same place";
    EXPECT_EQ(twin->info(own), nullptr);
    EXPECT_EQ(path->info(copied), nullptr) << "a copy of its own event";
    EXPECT_EQ(PATH_EVENT__ask_tvalue(path, other), 0.0);
    EXPECT_TRUE(path->holds(own));
    EXPECT_EQ(path->tvalue(own), want[k]);
    EXPECT_FALSE(path->holds(other)) << "the twin's event at the same place";
    EXPECT_FALSE(path->holds(copied)) << "a copy of its own event";
    EXPECT_EQ(twin->tvalue(own), 0.0);
    own = CAM_tool_path::next(own);
    other = CAM_tool_path::next(other);
    copied = CAM_tool_path::next(copied);
  }
  for (const PATH_event_s* e = sources.back()->first(); e; e = CAM_tool_path::next(e)) {
    EXPECT_EQ(path->info(e), nullptr) << "an event of the source";
    EXPECT_FALSE(path->holds(e)) << "an event of the source";
  }
  EXPECT_EQ(path->info(nullptr), nullptr);
  EXPECT_FALSE(path->holds(nullptr));
  EXPECT_EQ(path->tvalue(nullptr), 0.0);
}

// An expanded path finds an event's place (and so its t-value) from the
// event's address over all the blocks its events lie in: its own events are
// at places 0, 1, 2, ... in path order; the events of a second expansion,
// copies, the source's events and an address inside an event are no events
// of it.
TEST_F(PathDisplayTest, AnExpandedPathKnowsThePlaceOfEachOfItsEventsOverItsBlocks) {
  CAM_tool_path& source = *sources.emplace_back(std::make_unique<CAM_tool_path>());
  for (int i = 0; i < 300; ++i) source.append(motion_event(PATH_MOTION_CUT, i, 0, 0));
  paths.push_back(OPR_expand_given_path(sample.objects().cavity_mill, &source));
  const ZQS::PATH_entity* path = paths.back();
  paths.push_back(OPR_expand_given_path(sample.objects().cavity_mill, &source));
  const ZQS::PATH_entity* twin = paths.back();
  ASSERT_NE(path, nullptr);
  ASSERT_NE(twin, nullptr);
  const CAM_tool_path copy(path->events());
  const PATH_event_s* other = twin->events().first();
  const PATH_event_s* copied = copy.first();
  const PATH_event_s* master = source.first();
  std::size_t place = 0;
  for (const PATH_event_s* e = path->events().first(); e; e = CAM_tool_path::next(e), ++place) {
    SCOPED_TRACE(place);
    ASSERT_EQ(path->place(e), place);
    EXPECT_EQ(path->tvalue(e), static_cast<double>(place));
    EXPECT_EQ(twin->place(other), place);
    EXPECT_EQ(path->place(other), ZQS::PATH_entity::kNoPlace);
    EXPECT_EQ(path->place(copied), ZQS::PATH_entity::kNoPlace);
    EXPECT_EQ(path->place(master), ZQS::PATH_entity::kNoPlace);
    const auto* inside = reinterpret_cast<const PATH_event_s*>(reinterpret_cast<const char*>(e) + 8);
    EXPECT_EQ(path->place(inside), ZQS::PATH_entity::kNoPlace);
    other = CAM_tool_path::next(other);
    copied = CAM_tool_path::next(copied);
    master = CAM_tool_path::next(master);
  }
  EXPECT_EQ(place, 300u);
  EXPECT_EQ(path->place(nullptr), ZQS::PATH_entity::kNoPlace);
}

// A deleted expanded path leaves the arrays it held beside its events for
// the next path expanded in the context. A path of a like size takes them
// and knows its own events only, nothing of the deleted path's records; a
// far shorter path leaves a long path's arrays alone; releasing frees them.
TEST_F(PathDisplayTest, APathExpandedAfterADeletedOneTakesItsArraysAndKnowsOnlyItsOwnEvents) {
  EXPECT_EQ(PATH_ENTITY_spare_array_bytes(), 0u);
  CAM_tool_path& long_source = *sources.emplace_back(std::make_unique<CAM_tool_path>());
  for (int i = 0; i < 20000; ++i) long_source.append(motion_event(PATH_MOTION_CUT, i, 1, 0));
  ZQS::PATH_entity* deleted = OPR_expand_given_path(sample.objects().cavity_mill, &long_source);
  ASSERT_NE(deleted, nullptr);
  EXPECT_EQ(PATH_ENTITY_spare_array_bytes(), 0u);
  OPR_delete_path_and_link(deleted);
  const std::size_t spare = PATH_ENTITY_spare_array_bytes();
  EXPECT_GE(spare, 20000 * sizeof(double));

  // A far shorter path: the long path's arrays stay spare.
  const ZQS::PATH_entity* short_path = expand(1, false);
  EXPECT_EQ(record_tvalues(short_path), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(PATH_ENTITY_spare_array_bytes(), spare);

  // A path of a like size, a feed event every seventh, takes them.
  CAM_tool_path& source = *sources.emplace_back(std::make_unique<CAM_tool_path>());
  for (int i = 0; i < 15000; ++i)
    source.append(i % 7 == 3 ? host::testing::feed_event(100.0 + i) : motion_event(PATH_MOTION_CUT, i, 2, 0));
  paths.push_back(OPR_expand_given_path(sample.objects().cavity_mill, &source));
  const ZQS::PATH_entity* path = paths.back();
  EXPECT_EQ(PATH_ENTITY_spare_array_bytes(), 0u);
  std::size_t place = 0;
  const PATH_event_s* previous_motion = nullptr;
  const PATH_event_s* master = source.first();
  for (const PATH_event_s* e = path->events().first(); e; e = CAM_tool_path::next(e), ++place) {
    SCOPED_TRACE(place);
    ASSERT_NE(master, nullptr);
    ASSERT_EQ(path->place(e), place);
    EXPECT_EQ(path->tvalue(e), static_cast<double>(place));
    EXPECT_EQ(PATH_EVENT__ask_master(path, e), master);
    EXPECT_EQ(PATH_ENTITY_ask_previous_motion(path, e), previous_motion);
    double feed = 0.0;
    EXPECT_EQ(PATH_ENTITY_ask_feed_value(path, e, &feed), place >= 3);
    if (place >= 3) {
      EXPECT_EQ(feed, 100.0 + static_cast<double>((place - 3) / 7 * 7 + 3));
    }
    if (e->kind == PATH_EVENT_MOTION) previous_motion = e;
    master = CAM_tool_path::next(master);
  }
  EXPECT_EQ(place, 15000u);
  EXPECT_EQ(PATH_ENTITY_ask_event(path, source.last(), 1), path->events().last());

  // Released, the spare holds nothing.
  paths.pop_back();
  OPR_delete_path_and_link(const_cast<ZQS::PATH_entity*>(path));
  EXPECT_GT(PATH_ENTITY_spare_array_bytes(), 0u);
  PATH_ENTITY_release_spare_arrays();
  EXPECT_EQ(PATH_ENTITY_spare_array_bytes(), 0u);
}

// Every event of the source finds the events each expansion made from it
// (its pieces from first to last), and only those; the twin's own events
// are no masters of the path.
TEST_F(PathDisplayTest, EveryEventOfTheSourceFindsTheEventsMadeFromIt) {
  const ZQS::PATH_entity* path = expand(3, false);
  paths.push_back(OPR_expand_given_path(sample.objects().cavity_mill, sources.back().get()));
  const ZQS::PATH_entity* twin = paths.back();
  const std::vector<int> pieces = {1, 3, 1};
  for (const ZQS::PATH_entity* p : {path, twin}) {
    const PATH_event_s* made = p->events().first();
    std::size_t k = 0;
    for (const PATH_event_s* master = sources.back()->first(); master; master = CAM_tool_path::next(master), ++k) {
      SCOPED_TRACE(k);
      PATH_event_s* first = nullptr;
      PATH_event_s* last = nullptr;
      ASSERT_TRUE(PATH_ENTITY_ask_events_of_master(p, master, &first, &last));
      EXPECT_EQ(first, made);
      for (int piece = 1; piece < pieces.at(k); ++piece) made = CAM_tool_path::next(made);
      EXPECT_EQ(last, made);
      EXPECT_EQ(PATH_EVENT__ask_master(p, last), master);
      made = CAM_tool_path::next(made);
    }
    EXPECT_EQ(made, nullptr);
  }
  PATH_event_s* first = nullptr;
  EXPECT_FALSE(PATH_ENTITY_ask_events_of_master(path, twin->events().first(), &first, nullptr));
  EXPECT_EQ(first, nullptr);
}

// The offset an event is drawn with and the contact point it touches at
// belong to the events they were recorded for, in every expansion, alone
// or together; every other event is drawn where it ends, without offset.
TEST_F(PathDisplayTest, EachEventKeepsItsOwnOffsetAndContactPoint) {
  struct Case {
    bool delta;
    bool contact;
  };
  const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}, {true, false}};
  using Xyz = std::vector<double>;
  const auto xyz = [](const double v[3]) { return Xyz{v[0], v[1], v[2]}; };
  CAM_tool_path& source = *sources.emplace_back(std::make_unique<CAM_tool_path>());
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const double x = static_cast<double>(k);
    const PATH_event_s* e = source.append(motion_event(PATH_MOTION_CUT, x, 1, 0));
    if (cases[k].delta) host::cam::set_event_delta(e, {0, 0, x + 0.5});
    if (cases[k].contact) host::cam::set_event_contact(e, {x, 2, -x});
  }
  for (int expansion = 0; expansion < 2; ++expansion) {
    paths.push_back(OPR_expand_given_path(sample.objects().cavity_mill, &source));
    const ZQS::PATH_entity* path = paths.back();
    std::size_t k = 0;
    for (const PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e), ++k) {
      SCOPED_TRACE(testing::Message() << "expansion " << expansion << ", event " << k);
      ASSERT_LT(k, std::size(cases));
      const double x = static_cast<double>(k);
      double delta[3], at[3];
      PATH_EVENT__ask_delta(path, e, delta);
      EXPECT_EQ(xyz(delta), (cases[k].delta ? Xyz{0, 0, x + 0.5} : Xyz{0, 0, 0}));
      PATH_ENTITY_ask_tool_position(path, e, at);
      EXPECT_EQ(xyz(at), (cases[k].contact ? Xyz{x, 2, -x} : Xyz{x, 1, 0}));
      EXPECT_EQ(PTHDSP_path_event_is_regular(path, e), !cases[k].contact);
    }
    EXPECT_EQ(k, std::size(cases));
  }
  // An event of no expanded path has neither.
  double delta[3] = {9, 9, 9};
  PATH_EVENT__ask_delta(paths.back(), source.first(), delta);
  EXPECT_EQ(xyz(delta), (Xyz{0, 0, 0}));
  EXPECT_TRUE(PTHDSP_path_event_is_regular(paths.back(), source.first()));
}

// The walk over a list of indexes goes from the index it starts at to the
// tail, one index a step, and then answers none.
TEST_F(PathDisplayTest, TheIndexIteratorWalksFromItsStartToTheTail) {
  ZQS::PATH_entity* path = expand(1, false);
  PATH_event_s* e = PATH_ENTITY_ask_first_event(path);
  ZQS::PTHDSP* head = PTHDSP_create_index_list(nullptr, e, PATH_ENTITY_ask_last_event(path), path, 1, false, nullptr);
  ASSERT_NE(head, nullptr);
  std::vector<ZQS::PTHDSP*> want;
  for (ZQS::PTHDSP* r = head; r; r = PTHDSP_ask_next_index(r)) want.push_back(r);
  ASSERT_EQ(want.size(), 3u);
  for (std::size_t from = 0; from < want.size(); ++from) {
    ZQS::PTHDSP_iterator walk = ZQS::PTHDSP_iteratorFactory::iterator(want[from]);
    std::vector<ZQS::PTHDSP*> seen;
    for (ZQS::PTHDSP* r = walk.Next(); r; r = walk.Next()) seen.push_back(r);
    EXPECT_EQ(seen, std::vector<ZQS::PTHDSP*>(want.begin() + std::ptrdiff_t(from), want.end())) << from;
    EXPECT_EQ(walk.Next(), nullptr) << "stays at the end";
  }
  ZQS::PTHDSP_iterator empty = ZQS::PTHDSP_iteratorFactory::iterator(nullptr);
  EXPECT_EQ(empty.Next(), nullptr);
  PTHDSP_delete_index_list(head, 0);
}

// Each event of an expanded path knows the last motion before it and the
// first after it, over runs of other events (feeds, levels) at the start,
// between motions and at the end, and over the pieces of a split motion:
// every piece is a motion of its own. Events are named by their place.
TEST_F(PathDisplayTest, EveryEventKnowsTheMotionsBeforeAndAfterIt) {
  CAM_tool_path& source = *sources.emplace_back(std::make_unique<CAM_tool_path>());
  PATH_event_s level;
  level.kind = PATH_EVENT_LEVEL;
  source.append(host::testing::feed_event(100.0));                    // 0
  source.append(level);                                               // 1
  source.append(motion_event(PATH_MOTION_CUT, 1, 0, 0));              // 2
  source.append(motion_event(PATH_MOTION_CUT, 2, 0, 0));              // 3
  source.append(host::testing::feed_event(50.0));                     // 4
  source.append(level);                                               // 5
  host::cam::set_event_pieces(source.append(motion_event(PATH_MOTION_CUT, 5, 0, 0)), 3);  // 6, 7, 8
  source.append(level);                                               // 9
  source.append(motion_event(PATH_MOTION_CUT, 6, 0, 0));              // 10
  source.append(host::testing::feed_event(10.0));                     // 11
  source.append(level);                                               // 12
  paths.push_back(OPR_expand_given_path(sample.objects().cavity_mill, &source));
  const ZQS::PATH_entity* path = paths.back();
  ASSERT_NE(path, nullptr);
  std::vector<PATH_event_s*> events;
  for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e))
    events.push_back(e);
  ASSERT_EQ(events.size(), 13u);
  const auto place_of = [&](const PATH_event_s* e) {
    for (std::size_t k = 0; k < events.size(); ++k)
      if (events[k] == e) return static_cast<int>(k);
    return -1;
  };
  const int want_next[] = {2, 2, 3, 6, 6, 6, 7, 8, 10, 10, -1, -1, -1};
  const int want_previous[] = {-1, -1, -1, 2, 3, 3, 3, 6, 7, 8, 8, 10, 10};
  for (std::size_t k = 0; k < events.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(place_of(PATH_ENTITY_ask_next_motion(path, events[k])), want_next[k]);
    EXPECT_EQ(place_of(PATH_ENTITY_ask_previous_motion(path, events[k])), want_previous[k]);
  }
}

}  // namespace
