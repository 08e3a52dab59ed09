#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_spare_blocks.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/output_units.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/display.hpp"
#include "host/journal.hpp"
#include "host/ring.hpp"
#include "host/toolkit/abort.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "text_files.hpp"
#include "path_events.hpp"

namespace {

using host::testing::motion_event;

namespace fs = std::filesystem;

PATH_event_s of_kind(int kind) {
  PATH_event_s e;
  e.kind = kind;
  return e;
}


class ToolPathTest : public host::testing::HostTest {
 public:  // the rows of the table tests reach the sample
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(ToolPathTest, EventsDeletedDuringAWalkLeaveTheOthersInOrder) {
  CAM_tool_path path;
  const int kinds[] = {PATH_EVENT_GOUGE_MARKER, PATH_EVENT_MOTION, PATH_EVENT_GOUGE_MARKER, PATH_EVENT_FEED,
                       PATH_EVENT_HELPER,       PATH_EVENT_GOUGE_MARKER};
  for (int k : kinds) path.append(of_kind(k));
  for (PATH_event_s* e = path.first(); e;) {
    PATH_event_s* next = CAM_tool_path::next(e);
    if (e->kind == PATH_EVENT_GOUGE_MARKER) path.erase(e);
    e = next;
  }
  std::vector<int> left;
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) left.push_back(e->kind);
  EXPECT_EQ(left, (std::vector<int>{PATH_EVENT_MOTION, PATH_EVENT_FEED, PATH_EVENT_HELPER}));
  EXPECT_EQ(path.size(), 3u);
  EXPECT_EQ(CAM_tool_path::previous(path.last())->kind, PATH_EVENT_FEED);
  // A copy is deep: changing it leaves the original.
  CAM_tool_path copy(path);
  copy.erase(copy.first());
  EXPECT_EQ(path.size(), 3u);
  EXPECT_EQ(path.first()->kind, PATH_EVENT_MOTION);
  path.insert_after(nullptr, of_kind(PATH_EVENT_TOOL_CHANGE));
  EXPECT_EQ(path.first()->kind, PATH_EVENT_TOOL_CHANGE);
  EXPECT_EQ(path.count(PATH_EVENT_HELPER), 1u);
}

// The path keeps the places of its gouge markers so that removing them
// visits the markers only; whatever way a marker came in (appended, inserted
// in front or after an event, in a copy of a path, in the place of an erased
// event) and whatever went out before (a marker erased alone, an event in the
// place of an erased marker), the removal leaves exactly the other events in
// order. Each event carries its place in `number` so that the order is seen.
TEST_F(ToolPathTest, GougeMarkerRemovalLeavesExactlyTheOtherEventsInOrder) {
  const auto event = [](int kind, int number) {
    PATH_event_s e = of_kind(kind);
    e.number = number;
    return e;
  };
  const auto numbers = [](const CAM_tool_path& path) {
    std::vector<int> seen;
    for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) seen.push_back(e->number);
    std::vector<int> back;
    for (const PATH_event_s* e = path.last(); e; e = CAM_tool_path::previous(e)) back.insert(back.begin(), e->number);
    EXPECT_EQ(seen, back) << "the links both ways agree";
    EXPECT_EQ(seen.size(), path.size());
    return seen;
  };
  constexpr int kMarker = PATH_EVENT_GOUGE_MARKER;
  CAM_tool_path path;
  EXPECT_EQ(path.erase_gouge_markers(), 0u) << "an empty path";
  PATH_event_s* first_marker = path.append(event(kMarker, 1));
  PATH_event_s* motion = path.append(event(PATH_EVENT_MOTION, 2));
  PATH_event_s* lone = path.append(event(kMarker, 3));
  path.append(event(PATH_EVENT_FEED, 4));
  path.append(event(kMarker, 5));
  path.insert_after(nullptr, event(kMarker, 0));           // a new first event
  path.insert_after(motion, event(kMarker, 21));            // between two events
  path.erase(lone);                                         // erased alone: its place is free
  PATH_event_s* in_place = path.append(event(PATH_EVENT_MOTION, 6));  // may take that place
  path.erase(first_marker);
  path.insert_after(path.last(), event(kMarker, 7));        // a new last event
  ASSERT_EQ(numbers(path), (std::vector<int>{0, 2, 21, 4, 5, 6, 7}));

  CAM_tool_path copy(path);
  copy.insert_after(copy.first(), event(kMarker, 1));
  EXPECT_EQ(path.erase_gouge_markers(), 4u);
  EXPECT_EQ(numbers(path), (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(path.first(), motion) << "the events that stay keep their address";
  EXPECT_EQ(path.last(), in_place);
  EXPECT_EQ(path.count(kMarker), 0u);
  EXPECT_EQ(path.erase_gouge_markers(), 0u) << "nothing is removed twice";
  // The copy's markers are its own: removed from the original, they stay in the copy.
  EXPECT_EQ(numbers(copy), (std::vector<int>{0, 1, 2, 21, 4, 5, 6, 7}));
  EXPECT_EQ(copy.count(kMarker), 5u);
  EXPECT_EQ(copy.erase_gouge_markers(), 5u);
  EXPECT_EQ(numbers(copy), (std::vector<int>{2, 4, 6}));

  // Places freed by the removal are taken by later events, markers or not.
  path.append(event(kMarker, 8));
  path.insert_after(path.first(), event(PATH_EVENT_HELPER, 3));
  path.append(event(PATH_EVENT_TOOL_AXIS, 9));
  path.insert_after(nullptr, event(kMarker, 1));
  EXPECT_EQ(path.erase_gouge_markers(), 2u);
  EXPECT_EQ(numbers(path), (std::vector<int>{2, 3, 4, 6, 9}));

  // A marker made something else after it was stored is no marker any more.
  PATH_event_s* changed = path.append(event(kMarker, 10));
  changed->kind = PATH_EVENT_HELPER;
  EXPECT_EQ(path.erase_gouge_markers(), 0u);
  EXPECT_EQ(numbers(path), (std::vector<int>{2, 3, 4, 6, 9, 10}));
  changed->kind = kMarker;
  EXPECT_EQ(path.erase_gouge_markers(), 1u);
  EXPECT_EQ(numbers(path), (std::vector<int>{2, 3, 4, 6, 9}));
}

// The same against a plain list, over a long run of random insertions and
// erasures (many of them in places just freed) with a removal of all
// markers now and then: the path and the list hold the same events in the
// same order throughout.
TEST_F(ToolPathTest, GougeMarkerRemovalAgreesWithAPlainListOverRandomEdits) {
  std::mt19937 random(20261217);
  CAM_tool_path path;
  std::vector<std::pair<PATH_event_s*, int>> model;  // the stored event and its number, in order
  int next_number = 0;
  const auto check = [&] {
    std::vector<int> expected;
    for (const auto& [e, number] : model) expected.push_back(number);
    std::vector<int> seen;
    for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) seen.push_back(e->number);
    ASSERT_EQ(seen, expected);
  };
  for (int step = 0; step < 4000; ++step) {
    const unsigned choice = random() % 100;
    if (choice < 50 || model.empty()) {
      PATH_event_s e = of_kind(random() % 3 == 0 ? PATH_EVENT_GOUGE_MARKER : PATH_EVENT_MOTION);
      e.number = next_number++;
      const std::size_t at = random() % (model.size() + 1);  // insert before model[at]
      PATH_event_s* stored = path.insert_after(at == 0 ? nullptr : model[at - 1].first, e);
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), {stored, e.number});
    } else if (choice < 90) {
      const std::size_t at = random() % model.size();
      path.erase(model[at].first);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (choice < 97) {
      CAM_tool_path copy(path);  // a copy's markers are its own
      copy.erase_gouge_markers();
      ASSERT_EQ(copy.count(PATH_EVENT_GOUGE_MARKER), 0u);
    } else {
      const std::size_t markers =
          std::erase_if(model, [](const auto& m) { return m.first->kind == PATH_EVENT_GOUGE_MARKER; });
      ASSERT_EQ(path.erase_gouge_markers(), markers);
    }
    ASSERT_NO_FATAL_FAILURE(check());
  }
}

// An event's text and gouge data live out of the event: an event without
// them answers the defaults, and a copy (an event stored in a path, a copy
// of a path, an event copied out) carries its own, not shared with the one
// it came from.
TEST_F(ToolPathTest, TextAndGougeDataTravelWithTheirEventAndAreNeverShared) {
  const PATH_event_s plain;
  EXPECT_EQ(plain.text(), "");
  EXPECT_FALSE(plain.gouge().holder_collision);
  EXPECT_EQ(plain.gouge().distance, 0.0);
  EXPECT_EQ(plain.gouge().motion_type, PATH_MOTION_UNDEFINED);

  PATH_event_s helper = of_kind(PATH_EVENT_HELPER);
  helper.set_text("COOLANT ON");
  PATH_event_s marker = of_kind(PATH_EVENT_GOUGE_MARKER);
  marker.edit_gouge().distance = 0.5;
  marker.edit_gouge().end[2] = 19.5;
  CAM_tool_path path;
  PATH_event_s* stored_helper = path.append(helper);
  PATH_event_s* stored_marker = path.append(marker);
  helper.set_text("changed after storing");
  marker.edit_gouge().distance = 9;
  EXPECT_EQ(stored_helper->text(), "COOLANT ON");
  EXPECT_EQ(stored_marker->gouge().distance, 0.5);
  EXPECT_EQ(stored_marker->gouge().end[2], 19.5);
  EXPECT_EQ(stored_helper->gouge().distance, 0.0) << "a helper has no gouge data";
  EXPECT_EQ(stored_marker->text(), "") << "a marker has no text";

  CAM_tool_path copy(path);
  copy.first()->set_text("changed in the copy");
  CAM_tool_path::next(copy.first())->edit_gouge().holder_collision = true;
  EXPECT_EQ(stored_helper->text(), "COOLANT ON");
  EXPECT_FALSE(stored_marker->gouge().holder_collision);
  EXPECT_EQ(CAM_tool_path::next(copy.first())->gouge().distance, 0.5);

  PATH_event_s copied_out = *stored_helper;
  copied_out.set_text("");
  EXPECT_EQ(copied_out.text(), "");
  EXPECT_EQ(stored_helper->text(), "COOLANT ON");
  copied_out = *stored_marker;  // assignment replaces the detail it had
  EXPECT_EQ(copied_out.text(), "");
  EXPECT_EQ(copied_out.gouge().distance, 0.5);
}

TEST_F(ToolPathTest, PathChangesAreUndoneWithTheirState) {
  auto path = std::make_unique<CAM_tool_path>();
  path->append(motion_event(PATH_MOTION_CUT, 1, 2, 3));
  const UNDO_mark_t mark = UNDO_set_mark("change paths");
  OPR_set_tool_path(o.drilling, std::move(path));
  OPR_lock_path(o.drilling, true);
  OPR_add_diagnostic(o.drilling, "warning");
  EXPECT_TRUE(OPR_has_path(o.drilling));
  EXPECT_TRUE(OPR_is_path_locked(o.drilling));
  EXPECT_TRUE(OPR_has_diagnostics(o.drilling));
  OPR_unload_path(o.drilling);
  EXPECT_EQ(OPR_ask_tool_path(o.drilling), nullptr);
  EXPECT_TRUE(OPR_is_path_unloaded(o.drilling));
  EXPECT_TRUE(OPR_has_path(o.drilling));
  ASSERT_TRUE(OPR_load_path(o.drilling));
  EXPECT_EQ(OPR_ask_tool_path(o.drilling)->size(), 1u);
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  EXPECT_FALSE(OPR_has_path(o.drilling));
  EXPECT_EQ(OPR_ask_tool_path(o.drilling), nullptr);
  EXPECT_FALSE(OPR_is_path_locked(o.drilling));
  EXPECT_FALSE(OPR_has_diagnostics(o.drilling));
}

// A replay of any length holds the display's memory flat: the log keeps
// its newest records and counts every one.
TEST_F(ToolPathTest, ALongReplayIsCountedWholeAndKeepsOnlyTheNewestRecords) {
  constexpr int kMotions = 300000;
  auto path = std::make_unique<CAM_tool_path>();
  for (int i = 0; i < kMotions; ++i) path->append(motion_event(PATH_MOTION_CUT, i, 0, 0));
  OPR_set_tool_path(o.drilling, std::move(path));
  host::geom::clear_display_log();
  OPR_replay_path(o.drilling);
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Motion), kMotions);
  EXPECT_EQ(host::geom::display_log_records(), std::size_t{kMotions} + 1) << "the path shown, then each motion";
  const auto& log = host::geom::display_log();
  EXPECT_GE(log.size(), std::size_t{1} << 16);
  EXPECT_LE(log.size(), std::size_t{2} << 16);
  EXPECT_EQ(log.back().point.x, kMotions - 1.0) << "the newest record is the last motion";
  EXPECT_EQ(log.front().point.x, kMotions - static_cast<double>(log.size())) << "the kept records are the newest";
  host::geom::clear_display_log();
  EXPECT_TRUE(host::geom::display_log().empty());
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Motion), 0);
}

TEST_F(ToolPathTest, ReplayDrawsEachMotionAndNeedsATool) {
  auto path = std::make_unique<CAM_tool_path>();
  path->append(of_kind(PATH_EVENT_FEED));
  path->append(motion_event(PATH_MOTION_RAPID, 0, 0, 10));
  path->append(motion_event(PATH_MOTION_CUT, 5, 0, 0));
  OPR_set_tool_path(o.drilling, std::move(path));
  OPR_unload_path(o.drilling);  // replay loads it back
  host::geom::clear_display_log();
  OPR_replay_path(o.drilling);
  EXPECT_TRUE(host::geom::is_tool_path_shown(o.drilling->GetTag()));
  ASSERT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Motion), 2);
  EXPECT_EQ(host::geom::display_log().back().point.x, 5.0);
  EXPECT_FALSE(OPR_is_path_unloaded(o.drilling));

  setup.place(CAM_VIEW_MACHINE, {o.drilling}, CAM_ask_members(setup.machine_root()).front(), CAM_PLACE_INSIDE);
  ASSERT_EQ(OPR_ask_tool(o.drilling), nullptr);
  try {
    OPR_replay_path(o.drilling);
    FAIL() << "replay without a tool went on";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), PATH_kNoTool);
  }
}

TEST_F(ToolPathTest, TheListingFileIsCreatedExclusivelyAndNeverFollowed) {
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s tool = of_kind(PATH_EVENT_TOOL_CHANGE);
  tool.number = 1;
  path->append(tool);
  path->append(motion_event(PATH_MOTION_RAPID, 0, 0, 10));
  PATH_event_s feed = of_kind(PATH_EVENT_FEED);
  feed.value = 250;
  path->append(feed);
  path->append(motion_event(PATH_MOTION_CUT, 5, 0, 0));
  path->append(of_kind(PATH_EVENT_GOUGE_MARKER));  // not listed
  OPR_set_tool_path(o.drilling, std::move(path));

  const std::string file = CAM_ask_tmp_out_file();
  EXPECT_EQ(fs::path(file).parent_path(), host::temp_directory());
  fs::remove(file);
  SETUP_list_tool_path(o.drilling, "HEAD", "TAIL", file);
  SETUP_list_tool_path(o.cavity_mill, "HEAD2", "TAIL2", file);  // its own file: appended
  EXPECT_EQ(host::testing::read_text_file(file),
            "HEAD\nLOAD/TOOL,1\nRAPID\nGOTO/0.0000,0.0000,10.0000\nFEDRAT/MMPM,250.0000\n"
            "GOTO/5.0000,0.0000,0.0000\nTAIL\nHEAD2\nTAIL2\n");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A file put in its place by someone else is neither reused nor followed.
  const fs::path other = host::temp_directory() / "other.txt";
  struct Case {
    const char* what;
    bool link;
  };
  for (const Case c : {Case{"a replaced file", false}, Case{"a link", true}}) {
    fs::remove(file);
    { std::ofstream(other) << "keep\n"; }
    if (c.link)
      fs::create_symlink(other, file);
    else
      std::ofstream(file) << "keep\n";
    try {
      SETUP_list_tool_path(o.drilling, "H", "T", file);
      ADD_FAILURE() << c.what << " was written";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), host::kFileError) << c.what;
    }
    EXPECT_EQ(host::testing::read_text_file(other), "keep\n") << c.what;
    EXPECT_EQ(host::testing::read_text_file(file), "keep\n") << c.what;
  }
  fs::remove(file);
  fs::remove(other);
}

// A path long enough to fill several of the largest blocks of events and
// several buffers of the listing: straight cuts with a feed and an arc now
// and then.
std::unique_ptr<CAM_tool_path> long_path(int events) {
  auto path = std::make_unique<CAM_tool_path>();
  for (int i = 0; i < events; ++i) {
    PATH_event_s e = motion_event(i % 50 == 0 ? PATH_MOTION_RAPID : PATH_MOTION_CUT, i % 1000, i / 1000, -1);
    if (i % 97 == 0) {
      e.motion_kind = PATH_MOTION_ARC_CCW;
      e.centre = {0.5, 0.25, -1};
      e.radius = 2.5;
    }
    if (i % 251 == 0) {
      e = of_kind(PATH_EVENT_FEED);
      e.value = 100 + i % 7;
    }
    path->append(e);
  }
  return path;
}

// The largest blocks a deleted path leaves are kept for the next path while
// other paths hold blocks, and go back to the system when asked.
TEST_F(ToolPathTest, SpareBlocksOfADeletedPathGoBackWhenReleased) {
  PATH_release_spare_blocks();
  ASSERT_EQ(PATH_spare_block_bytes(), 0u);
  const std::unique_ptr<CAM_tool_path> kept = long_path(20000);
  {
    const std::unique_ptr<CAM_tool_path> dropped = long_path(20000);
  }
  const std::size_t spare = PATH_spare_block_bytes();
  EXPECT_GT(spare, 0u) << "the dropped path's largest blocks are kept for the next path";
  // A path made next takes them back before asking for fresh memory.
  const std::unique_ptr<CAM_tool_path> next = long_path(20000);
  EXPECT_LT(PATH_spare_block_bytes(), spare);
  {
    const std::unique_ptr<CAM_tool_path> dropped = long_path(20000);
  }
  ASSERT_GT(PATH_spare_block_bytes(), 0u);
  PATH_release_spare_blocks();
  EXPECT_EQ(PATH_spare_block_bytes(), 0u);
  // The paths still held keep their events.
  EXPECT_EQ(kept->size(), 20000u);
  EXPECT_EQ(next->last()->end.x, long_path(20000)->last()->end.x);
}

TEST_F(ToolPathTest, ALongPathKeepsItsEventsInPlaceAndReusesThePlacesOfErasedOnes) {
  constexpr int kEvents = 20000;
  CAM_tool_path path;
  std::vector<PATH_event_s*> stored;
  for (int i = 0; i < kEvents; ++i) stored.push_back(path.append(motion_event(PATH_MOTION_CUT, i, 0, 0)));
  ASSERT_EQ(path.size(), std::size_t{kEvents});
  // Every third event goes; the others keep their address, value and order.
  std::vector<PATH_event_s*> erased;
  for (int i = 0; i < kEvents; i += 3) {
    path.erase(stored[i]);
    erased.push_back(stored[i]);
  }
  int i = 1;
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e), i += i % 3 == 1 ? 1 : 2) {
    ASSERT_EQ(e, stored[i]);
    ASSERT_EQ(e->end.x, double(i));
  }
  EXPECT_EQ(path.size(), std::size_t{kEvents - (kEvents + 2) / 3});
  // A new event takes the place of the last one erased, and is linked where asked.
  PATH_event_s* again = path.insert_after(stored[1], of_kind(PATH_EVENT_HELPER));
  EXPECT_EQ(again, erased.back());
  EXPECT_EQ(CAM_tool_path::next(stored[1]), again);
  EXPECT_EQ(CAM_tool_path::next(again), stored[2]);
  EXPECT_EQ(CAM_tool_path::previous(stored[2]), again);
  // A copy holds its own events, in the same order.
  const CAM_tool_path copy(path);
  ASSERT_EQ(copy.size(), path.size());
  for (const PATH_event_s *a = path.first(), *b = copy.first(); a;
       a = CAM_tool_path::next(a), b = CAM_tool_path::next(b)) {
    ASSERT_NE(a, b);
    ASSERT_EQ(a->kind, b->kind);
    ASSERT_EQ(a->end.x, b->end.x);
  }
}

// A path destroyed takes every event's text with it, whether its places
// were all filled in order (the last block part-used), erased and taken
// again, or left free: each case holds texts over several blocks, read back
// in order before the path goes (the sanitizer build reports a text left
// behind or freed twice).
TEST_F(ToolPathTest, APathGoesWithTheTextsOfAllItsEventsWhateverTheirPlaces) {
  struct Case {
    const char* what;
    int erase_every;  // 0: nothing erased
    bool take_again;  // the erased places filled again
  } cases[] = {
      {"every place filled in order", 0, false},
      {"erased places taken again", 4, true},
      {"erased places left free", 4, false},
  };
  constexpr int kEvents = 5000;  // blocks of 16, 32, ... 4096 events, the last part-used
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAM_tool_path path;
    std::vector<PATH_event_s*> stored;
    for (int i = 0; i < kEvents; ++i) {
      PATH_event_s event = of_kind(PATH_EVENT_HELPER);
      event.set_text("HELPER " + std::to_string(i));
      stored.push_back(path.append(event));
    }
    std::vector<std::string> want;
    for (int i = 0; i < kEvents; ++i) {
      if (c.erase_every && i % c.erase_every == 0) {
        path.erase(stored[static_cast<std::size_t>(i)]);
        continue;
      }
      want.push_back("HELPER " + std::to_string(i));
    }
    if (c.take_again) {
      for (int i = 0; i < kEvents; i += c.erase_every) {
        PATH_event_s event = of_kind(PATH_EVENT_HELPER);
        event.set_text("AGAIN " + std::to_string(i));
        path.append(event);
        want.push_back("AGAIN " + std::to_string(i));
      }
    }
    std::vector<std::string> have;
    for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) have.push_back(e->text());
    EXPECT_EQ(have, want);
    EXPECT_EQ(path.size(), want.size());
  }
}

TEST_F(ToolPathTest, AListingLongerThanItsBufferIsWrittenWhole) {
  constexpr int kEvents = 20000;  // some 600 kB of lines
  OPR_set_tool_path(o.drilling, long_path(kEvents));
  const std::string file = CAM_ask_tmp_out_file();
  fs::remove(file);
  SETUP_list_tool_path(o.drilling, "HEAD", "TAIL", file);
  const std::string text = host::testing::read_text_file(file);
  fs::remove(file);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> path_lines = CAM_list_path_lines(*OPR_ask_tool_path(o.drilling));
  // One line per event, and one more before each rapid and each arc.
  int expected = 2;
  for (int i = 0; i < kEvents; ++i) {
    const bool feed = i % 251 == 0;
    expected += 1 + (!feed && i % 50 == 0 ? 1 : 0) + (!feed && i % 97 == 0 ? 1 : 0);
  }
  ASSERT_EQ(lines.size(), std::size_t(expected));
  ASSERT_EQ(path_lines.size() + 2, lines.size());
  EXPECT_EQ(lines.front(), "HEAD");
  EXPECT_EQ(lines.back(), "TAIL");
  EXPECT_TRUE(std::equal(path_lines.begin(), path_lines.end(), lines.begin() + 1));
  EXPECT_EQ(text.back(), '\n');
  // The last event's lines, written by hand: event 19999 is a plain cut.
  EXPECT_EQ(lines[lines.size() - 2], "GOTO/999.0000,19.0000,-1.0000");
  // Event 97 * 103 = 9991 is an arc.
  const auto arc = std::find(lines.begin(), lines.end(), "GOTO/991.0000,9.0000,-1.0000");
  ASSERT_NE(arc, lines.end());
  EXPECT_EQ(*(arc - 1), "CIRCLE/0.5000,0.2500,-1.0000,0.0000,0.0000,1.0000,2.5000");
}

TEST_F(ToolPathTest, ListedNumbersKeepTheirFourDecimalForm) {
  // Written by hand, then values whose rounding or sign is easy to get wrong,
  // checked against the formatted print's "%.4f".
  const std::pair<double, const char*> by_hand[] = {{250, "250.0000"}, {-1, "-1.0000"}, {0.12345678, "0.1235"}};
  for (const auto& [value, text] : by_hand) {
    CAM_tool_path path;
    PATH_event_s feed = of_kind(PATH_EVENT_FEED);
    feed.value = value;
    path.append(feed);
    EXPECT_EQ(CAM_list_path_lines(path), std::vector<std::string>{std::string("FEDRAT/MMPM,") + text});
  }
  const double tricky[] = {0.00005, 0.00015, 2.00025, -0.0, -0.00004, 1e15 + 0.5, 123456.78905, -98765.43215,
                           1e300, 5e-324, 1.23455, -123.45675, 0.000049999, 999999999.99995, 1e9, 1e9 - 0.00005};
  for (double value : tricky) {
    CAM_tool_path path;
    path.append(motion_event(PATH_MOTION_CUT, value, -value, value / 3));
    char x[400], y[400], z[400];
    std::snprintf(x, sizeof x, "%.4f", value);
    std::snprintf(y, sizeof y, "%.4f", -value);
    std::snprintf(z, sizeof z, "%.4f", value / 3);
    EXPECT_EQ(CAM_list_path_lines(path), std::vector<std::string>{std::string("GOTO/") + x + "," + y + "," + z})
        << value;
  }
  // Many values of every magnitude a coordinate takes, each against "%.4f".
  std::mt19937_64 random(118);
  std::uniform_real_distribution<double> exponent(-6, 10), mantissa(-1, 1);
  for (int i = 0; i < 20000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    CAM_tool_path path;
    PATH_event_s feed = of_kind(PATH_EVENT_FEED);
    feed.value = value;
    path.append(feed);
    char text[400];
    std::snprintf(text, sizeof text, "FEDRAT/MMPM,%.4f", value);
    ASSERT_EQ(CAM_list_path_lines(path), std::vector<std::string>{text}) << value;
  }
}

// An arc's CIRCLE gives the axis it runs counter-clockwise about; an inch
// listing of the metric path converts every length and names its feed IPM.
TEST_F(ToolPathTest, TheListingGivesArcsTheirSenseAndConvertsToInches) {
  CAM_tool_path path;
  path.append(of_kind(PATH_EVENT_FEED));  // value 0: the core's rapid feed
  path.append(motion_event(PATH_MOTION_RAPID, 0, -25.4, 50.8));
  PATH_event_s feed = of_kind(PATH_EVENT_FEED);
  feed.value = 254;
  path.append(feed);
  PATH_event_s arc = motion_event(PATH_MOTION_CUT, 25.4, 0, 0);
  arc.motion_kind = PATH_MOTION_ARC_CW;
  arc.radius = 25.4;
  path.append(arc);
  EXPECT_EQ(CAM_list_path_lines(path),
            (std::vector<std::string>{"FEDRAT/MMPM,0.0000", "RAPID", "GOTO/0.0000,-25.4000,50.8000", "FEDRAT/MMPM,254.0000",
                                      "CIRCLE/0.0000,0.0000,0.0000,0.0000,0.0000,-1.0000,25.4000",
                                      "GOTO/25.4000,0.0000,0.0000"}));
  std::vector<std::string> inch;
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) CAM_list_event_lines(*e, inch, CL_UNITS_INCH);
  EXPECT_EQ(inch, (std::vector<std::string>{"FEDRAT/IPM,0.0000", "RAPID", "GOTO/0.0000,-1.0000,2.0000", "FEDRAT/IPM,10.0000",
                                            "CIRCLE/0.0000,0.0000,0.0000,0.0000,0.0000,-1.0000,1.0000",
                                            "GOTO/1.0000,0.0000,0.0000"}));
}

TEST_F(ToolPathTest, AListingStopsWhenTheUserAbortsWhileItRunsAndTakesBackWhatItWrote) {
  // Six polls would be made: one before the listing and one each 4096 events.
  OPR_set_tool_path(o.drilling, long_path(5 * 4096 + 100));
  const std::string file = CAM_ask_tmp_out_file();
  struct Case {
    const char* what;
    bool listed_before;  // another path was listed into the file first
  };
  for (const Case c : {Case{"the listing that made the file", false}, Case{"a listing appended", true}}) {
    fs::remove(file);
    if (c.listed_before) SETUP_list_tool_path(o.cavity_mill, "FIRST", "END", file);
    const std::string before = host::testing::read_text_file(file);
    const int polls = host::user_abort_polls();
    host::request_user_abort_at_poll(3);  // the key is pressed while the second block of events is listed
    try {
      SETUP_list_tool_path(o.drilling, "HEAD", "TAIL", file);
      ADD_FAILURE() << c.what << " was not stopped";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), UI_kUserAbort) << c.what;
    }
    EXPECT_EQ(host::user_abort_polls() - polls, 3) << c.what << ": stopped at the poll that saw the request";
    EXPECT_EQ(fs::exists(file), c.listed_before) << c.what;
    EXPECT_EQ(host::testing::read_text_file(file), before) << c.what;
  }
  // The file made again afterwards takes the listing as before.
  fs::remove(file);
  SETUP_list_tool_path(o.cavity_mill, "FIRST", "END", file);
  EXPECT_EQ(host::testing::read_text_file(file).rfind("FIRST\n", 0), 0u);
  fs::remove(file);
}

// ---- generation and its callback ------------------------------------------------

struct Asked {
  std::vector<int> kinds;
  std::vector<std::string> objects;
  int error_code = 0;
  std::function<void(UI_SETUP_generate_record_s&)> answer;
};

void record_kinds(int, const void* data, void* client) {
  auto* asked = static_cast<Asked*>(client);
  auto* r = static_cast<UI_SETUP_generate_record_s*>(const_cast<void*>(data));
  r->handled = true;
  asked->kinds.push_back(r->kind);
  PARAM* object = r->object ? r->object : r->check_object ? r->check_object : r->other_object;
  asked->objects.push_back(object ? object->name() : "");
  if (r->kind == UI_SETUP_GENERATE_ERROR) asked->error_code = r->error_code;
  if (asked->answer) asked->answer(*r);
}

class GenerateTest : public ToolPathTest {
 public:
  GenerateTest() {
    handle = CALLBACK_add_function(CALLBACK_ask_reason_number(CALLBACK_SETUP_GENERATE_TOOL_PATHS), record_kinds,
                                   &asked);
    host::cam::generate_options().confirm_at_end = false;
  }
  ~GenerateTest() override { CALLBACK_remove_function(handle); }
  void generate(std::vector<PARAM*> objects) {
    std::vector<tag_t> tags;
    for (PARAM* p : objects) tags.push_back(p->GetTag());
    auto* iface = static_cast<ZQS::JAM::CAMSetup*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.CAMSetup"));
    iface->Generate(setup.tag(), static_cast<int>(tags.size()), tags.data());
  }
  Asked asked;
  CALLBACK_handle_t handle;
};

TEST_F(GenerateTest, TheSamplePartGetsAPocketAProfileAndOneCyclePerHole) {
  OPR_edit_path_state(o.floor_finish).edited = false;
  generate({o.program});
  const CAM_tool_path* pocket = OPR_ask_tool_path(o.cavity_mill);
  const CAM_tool_path* profile = OPR_ask_tool_path(o.floor_finish);
  const CAM_tool_path* drill = OPR_ask_tool_path(o.drilling);
  ASSERT_TRUE(pocket && profile && drill);
  auto motions = [](const CAM_tool_path* p, int type) {
    int n = 0;
    for (const PATH_event_s* e = p->first(); e; e = CAM_tool_path::next(e))
      n += e->kind == PATH_EVENT_MOTION && e->motion_type == type;
    return n;
  };
  // Pocket 50 x 30 with a 12 mm tool: 38 x 18 to cover; stepover 6 mm gives
  // 4 rows per level; depth 10 at 3 per cut gives 4 levels.
  EXPECT_EQ(motions(pocket, PATH_MOTION_ENGAGE), 4);
  EXPECT_EQ(motions(pocket, PATH_MOTION_FIRST_CUT) + motions(pocket, PATH_MOTION_CUT), 16);
  EXPECT_EQ(motions(profile, PATH_MOTION_CUT), 4);
  EXPECT_EQ(motions(drill, PATH_MOTION_CYCLE), 4);
  double lowest = 1e9;
  for (const PATH_event_s* e = pocket->first(); e; e = CAM_tool_path::next(e))
    if (e->kind == PATH_EVENT_MOTION) lowest = std::min(lowest, e->end.z);
  EXPECT_DOUBLE_EQ(lowest, 20.0);  // the pocket's floor
  EXPECT_EQ(CAM_ask_status(o.drilling), CAM_STATUS_COMPLETE);
  EXPECT_EQ(asked.kinds, (std::vector<int>{11, 1, 11, 1, 11, 1}));
  EXPECT_EQ(host::journal().back().rfind("CAM.CAMSetup.Generate(", 0), 0u);
  // The same inputs give the same path.
  const auto again = CAM_generate_path(CAM_generate_snapshot(o.cavity_mill), nullptr);
  EXPECT_EQ(CAM_list_path_lines(*again), CAM_list_path_lines(*pocket));
}

TEST_F(GenerateTest, EachKindIsAskedFromItsCondition) {
  struct Row {
    const char* condition;
    std::function<void(GenerateTest&)> arrange;
    int kind;
    const char* object;
    int error_code;
  };
  const Row rows[] = {
      {"edited path", [](GenerateTest&) {}, UI_SETUP_GENERATE_CONFIRM_OVERWRITE, "", 0},
      {"suppressed geometry", [](GenerateTest& t) { t.o.drilling->set_suppressed_geometry(true); },
       UI_SETUP_GENERATE_SUPPRESSED, "DRILLING", 0},
      {"suppressed geometry group", [](GenerateTest& t) { t.o.workpiece->set_suppressed_geometry(true); },
       UI_SETUP_GENERATE_OTHER_SUPPRESSED, "WORKPIECE", 0},
      {"failed check", [](GenerateTest& t) { t.o.cavity_mill->set_real(PARAM_ATT_STEPOVER_PERCENT, 150); },
       UI_SETUP_GENERATE_CHECK, "CAVITY_MILL", 0},
      {"failed tool check", [](GenerateTest& t) { t.o.drill_d6->set_real(PARAM_ATT_TOOL_DIAMETER, 0); },
       UI_SETUP_GENERATE_OTHER_CHECK, "DRILL_D6", 0},
      {"missing tool",
       [](GenerateTest& t) {
         t.setup.place(CAM_VIEW_MACHINE, {t.o.drilling}, CAM_ask_members(t.setup.machine_root()).front(),
                       CAM_PLACE_INSIDE);
       },
       UI_SETUP_GENERATE_ERROR, "DRILLING", CAM_kGenerateNoTool},
      {"over the memory limit", [](GenerateTest&) { host::cam::generate_options().memory_limit = 30; },
       UI_SETUP_GENERATE_ERROR, "CAVITY_MILL", PATH_kUnloaded},
      {"drill larger than the holes", [](GenerateTest& t) { t.o.drill_d6->set_real(PARAM_ATT_TOOL_DIAMETER, 8); },
       UI_SETUP_GENERATE_ERROR, "DRILLING", CAM_kDrillLargerThanHole},
      {"pause after each path", [](GenerateTest&) { host::cam::generate_options().pause_after_each_path = true; },
       UI_SETUP_GENERATE_PAUSE, "CAVITY_MILL", 0},
      {"warnings", [](GenerateTest& t) { t.o.cavity_mill->set_real(PARAM_ATT_STEPOVER_PERCENT, 150); },
       UI_SETUP_GENERATE_WARNINGS, "", 0},
      {"paths to accept", [](GenerateTest&) { host::cam::generate_options().confirm_at_end = true; },
       UI_SETUP_GENERATE_ACCEPT, "", 0},
      {"reject without mark",
       [](GenerateTest& t) {
         host::cam::generate_options().pause_after_each_path = true;
         UNDO_ZQ_disable_ui_undo();
         t.asked.answer = [](UI_SETUP_generate_record_s& r) {
           if (r.kind == UI_SETUP_GENERATE_CONFIRM_OVERWRITE) r.confirm_answer = MT_ANSWER_APPLY;
           if (r.kind == UI_SETUP_GENERATE_PAUSE) r.accept_path = false;
         };
       },
       UI_SETUP_GENERATE_REJECT_IMPOSSIBLE, "CAVITY_MILL", 0},
      // Last: deleting part geometry is not undone.
      {"geometry not loaded", [](GenerateTest&) { host::geom::delete_entity(host::geom::find_by_name("POCKET_FLOOR")); },
       UI_SETUP_GENERATE_ERROR, "CAVITY_MILL", CAM_kGeometryNotLoaded},
  };
  for (const Row& row : rows) {
    GenerateTest& t = *this;
    const UNDO_mark_t mark = UNDO_set_mark("row");
    asked = {};
    host::cam::generate_options() = {};
    host::cam::generate_options().confirm_at_end = false;
    asked.answer = [](UI_SETUP_generate_record_s& r) {
      if (r.kind == UI_SETUP_GENERATE_CONFIRM_OVERWRITE) r.confirm_answer = MT_ANSWER_APPLY;
      if (r.kind == UI_SETUP_GENERATE_SUPPRESSED || r.kind == UI_SETUP_GENERATE_OTHER_SUPPRESSED)
        r.suppressed_answer = true;
      // The check's answer 1: it passes, the generation goes on.
      if (r.kind == UI_SETUP_GENERATE_CHECK || r.kind == UI_SETUP_GENERATE_OTHER_CHECK) r.check_answer = 1;
    };
    row.arrange(t);
    const bool ui_undo_off = !UNDO_ZQ_ask_ui_undo_enabled();
    generate({o.program});
    if (ui_undo_off) UNDO_ZQ_enable_ui_undo();
    const auto at = std::find(asked.kinds.begin(), asked.kinds.end(), row.kind);
    ASSERT_NE(at, asked.kinds.end()) << row.condition;
    EXPECT_EQ(asked.objects[static_cast<std::size_t>(at - asked.kinds.begin())], row.object) << row.condition;
    if (row.error_code) { EXPECT_EQ(asked.error_code, row.error_code) << row.condition; }
    UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
    o.drilling->set_suppressed_geometry(false);
    o.workpiece->set_suppressed_geometry(false);
  }
}

}  // namespace

namespace {

// Typed values the parameter check lets through but no path can be made
// from: the generator counts its passes before it cuts and refuses with the
// core's error, at once and without building anything.
TEST_F(GenerateTest, StepoversAndDepthsThatGiveTooManyPassesAreRefusedBeforeCutting) {
  struct Case {
    const char* what;
    double stepover_percent;
    double depth_per_cut;
    bool refused;
  };
  const Case cases[] = {
      {"stepover 0.001 %", 0.001, 3.0, true},
      {"stepover 1e-300 %", 1e-300, 3.0, true},
      {"depth per cut 1e-300", 50.0, 1e-300, true},
      {"stepover not a number", std::numeric_limits<double>::quiet_NaN(), 3.0, true},
      {"depth per cut infinite", 50.0, std::numeric_limits<double>::infinity(), true},
      {"a fine but usable stepover of 1 %", 1.0, 3.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAM_generate_input_s input = CAM_generate_snapshot(o.cavity_mill);
    ASSERT_EQ(input.pattern, CAM_PATTERN_ZIG_ZAG);
    input.stepover_percent = c.stepover_percent;
    input.depth_per_cut = c.depth_per_cut;
    if (!c.refused) {
      const auto path = CAM_generate_path(input, nullptr);
      EXPECT_GT(path->size(), 100u);
      continue;
    }
    try {
      CAM_generate_path(input, nullptr);
      ADD_FAILURE() << "generated";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), CAM_kTooManyPasses);
      EXPECT_EQ(ERROR_decode(e.code()), "The stepover and depth per cut give more passes than a tool path can hold.");
    }
  }
}

// The user's abort between passes stops a foreground generation: nothing is
// generated, and the generation polled no more than up to the abort.
TEST_F(GenerateTest, TheUsersAbortStopsAGenerationBetweenPasses) {
  o.cavity_mill->set_real(PARAM_ATT_STEPOVER_PERCENT, 1.0);
  OPR_delete_path(o.cavity_mill);
  const long before = host::cam::generation_abort_polls();
  host::cam::request_abort_after_polls(10);
  try {
    OPR_generate_path(o.cavity_mill);
    ADD_FAILURE() << "generated";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), UI_kUserAbort);
  }
  EXPECT_EQ(host::cam::generation_abort_polls() - before, 11);
  EXPECT_EQ(OPR_ask_tool_path(o.cavity_mill), nullptr) << "nothing generated";
  EXPECT_EQ(ABORT_ask_lock_level(), ABORT_kDefaultLockLevel) << "the lock level is restored";
  // Without an abort the same generation runs to its end.
  host::cam::request_abort_after_polls(-1);
  OPR_generate_path(o.cavity_mill);
  EXPECT_NE(OPR_ask_tool_path(o.cavity_mill), nullptr);
}

}  // namespace

