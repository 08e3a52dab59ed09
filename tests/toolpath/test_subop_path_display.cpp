// The path display of the sub-operation editors: which events its ranges
// hold after each addition and removal, the link it sets up, and what each
// display mode shows.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/carr.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/subop_editor.hpp"
#include "host_test.hpp"
#include "path_events.hpp"
#include "sample_setup.hpp"
#include "toolpath/CamUI_PathDisplay.hpp"

namespace subop_path_display_test {
namespace {

using ZQS::CamUI::PathDisplay;
using ZQS::CamUI::PathDisplayFactory;
using Ranges = std::vector<std::pair<int, int>>;

// A path of ten events (numbered 0 to 9 by place) expanded for
// CAVITY_MILL, and a display of it owned by the operation's root
// container.
class SubopPathDisplay : public host::testing::HostTest {
 protected:
  // The path has to exist before the display, which receives it in its constructor. The owner gets
  // it too, because ResetDisplay reads the owner's current path.
  SubopPathDisplay() {
    owner = ZQS::CamBuilder::SubopRootContainerFactory::Create(o.cavity_mill);
    path = expand(10, {});
    owner->SetCurrentPath(path);
    display = PathDisplayFactory::Create(owner, path, 1, false, false, nullptr, false);
  }
  // The display goes first, since it refers to the owner and the path. Every path made by expand()
  // is in paths, so tests never free one themselves.
  ~SubopPathDisplay() override {
    OM_delete_object(display);
    for (ZQS::PATH_entity* p : paths) OPR_delete_path_and_link(p);
    OM_delete_object(owner);
  }
  // A path of `count` motions; the events of `marks` (by place) are
  // display marks (kind 613), the first one's t-value is `first_tvalue`
  // when given. Its events become those that ev() numbers.
  ZQS::PATH_entity* expand(int count, std::vector<int> marks, double first_tvalue = 0.0) {
    sources.emplace_back();
    CAM_tool_path& source = sources.back();
    for (int i = 0; i < count; ++i) {
      PATH_event_s* e = source.append(host::testing::motion_event(PATH_MOTION_CUT, i, 0, 0));
      for (int m : marks) {
        if (m == i) e->kind = PATH_EVENT_DISPLAY_MARK_BEGIN;
      }
    }
    // 0.0 means "not given", so a first t-value of exactly 0 cannot be requested.
    if (first_tvalue != 0.0) host::cam::set_event_tvalue(source.first(), first_tvalue);
    ZQS::PATH_entity* made = OPR_expand_given_path(o.cavity_mill, &source);
    paths.push_back(made);
    // Only the latest path is numbered. After another expand(), ev() returns events of the new
    // path and place_of() answers -1 for those of the old one.
    events.clear();
    for (PATH_event_s* e = PATH_ENTITY_ask_first_event(made); e; e = PATH_ENTITY_ask_next_event(made, e))
      events.push_back(e);
    return made;
  }
  // at() throws for a place beyond the path instead of reading past the end.
  PATH_event_s* ev(int place) { return events.at(static_cast<std::size_t>(place)); }
  int place_of(const PATH_event_s* e) const {
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i] == e) return static_cast<int>(i);
    }
    return -1;
  }
  // The display's ranges by the places of their first and last events.
  Ranges ranges() const {
    Ranges out;
    for (ZQS::PTHDSP* r = display->GetHeadIndex(); r; r = PTHDSP_ask_next_index(r))
      out.emplace_back(place_of(PTHDSP_ask_first_event(r)), place_of(PTHDSP_ask_last_event(r)));
    return out;
  }
  // Shows the ranges given, one InsertEvents each on an empty display.
  void show(const Ranges& shown) {
    // The ranges must lie apart from each other: {0, 1} and {2, 3} would join into {0, 3} and fail
    // the assertion. That assertion leaves only this helper, and the calling test goes on.
    display->EmptyDisplay();
    for (const auto& [a, b] : shown) display->InsertEvents(ev(a), ev(b));
    ASSERT_EQ(ranges(), shown);
  }

  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  ZQS::CamBuilder::SubopRootContainer* owner = nullptr;
  std::vector<CAM_tool_path> sources;
  std::vector<ZQS::PATH_entity*> paths;
  ZQS::PATH_entity* path = nullptr;
  std::vector<PATH_event_s*> events;
  PathDisplay* display = nullptr;
};

TEST_F(SubopPathDisplay, EventsJoinNeighbouringRangesAndMakeAsFewRangesAsTheyCan) {
  enum Op { kInsert, kInsertSpan, kRemove, kRemoveSpan };
  // Single-event operations use only a. Spans may be given in either order: inserting 7 to 2 shows
  // {2, 7}, and removing 6 to 0 clears everything between.
  const struct {
    const char* what;
    Ranges before;
    Op op;
    int a;
    int b;
    Ranges after;
  } cases[] = {
      {"next to the last event: extends the end", {{2, 4}}, kInsert, 5, 5, {{2, 5}}},
      {"next to the first event: extends the start", {{2, 4}}, kInsert, 1, 1, {{1, 4}}},
      {"two events away: a new range after", {{2, 4}}, kInsert, 6, 6, {{2, 4}, {6, 6}}},
      {"before the first range: a new head", {{2, 4}}, kInsert, 0, 0, {{0, 0}, {2, 4}}},
      {"between two ranges touching neither", {{0, 1}, {6, 7}}, kInsert, 4, 4, {{0, 1}, {4, 4}, {6, 7}}},
      {"already shown: nothing changes", {{2, 6}}, kInsert, 4, 4, {{2, 6}}},
      {"a span on an empty display: one range, in order", {}, kInsertSpan, 7, 2, {{2, 7}}},
      {"a span over shown events joins where it touches", {{0, 0}, {8, 9}}, kInsertSpan, 1, 7, {{0, 7}, {8, 9}}},
      {"the middle of five: two ranges of two", {{2, 6}}, kRemove, 4, 4, {{2, 3}, {5, 6}}},
      {"the first event of a range", {{2, 6}}, kRemove, 2, 2, {{3, 6}}},
      {"the last event of a range", {{2, 6}}, kRemove, 6, 6, {{2, 5}}},
      {"a range of one event goes", {{0, 1}, {4, 4}}, kRemove, 4, 4, {{0, 1}}},
      {"an event shown nowhere", {{0, 1}}, kRemove, 5, 5, {{0, 1}}},
      {"the whole span empties the display", {{0, 1}, {4, 6}}, kRemoveSpan, 6, 0, {}},
      {"part of a span", {{0, 3}, {5, 8}}, kRemoveSpan, 2, 6, {{0, 1}, {7, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the display and builds the starting ranges anew, so no row depends on the one before
    // it.
    show(c.before);
    switch (c.op) {
      case kInsert: EXPECT_TRUE(display->InsertSingleEvent(ev(c.a))); break;
      case kInsertSpan: EXPECT_TRUE(display->InsertEvents(ev(c.a), ev(c.b))); break;
      // The result is left unchecked here because one of the rows removes an event that is not
      // shown.
      case kRemove: display->RemoveSingleEvent(ev(c.a)); break;
      case kRemoveSpan: EXPECT_TRUE(display->RemoveEvents(ev(c.a), ev(c.b))); break;
    }
    EXPECT_EQ(ranges(), c.after);
    EXPECT_EQ(display->RangeCount(), static_cast<int>(c.after.size()));
    for (const auto& [first, last] : c.after) {
      EXPECT_TRUE(display->IsEventInList(ev(first)));
      EXPECT_TRUE(display->IsEventInList(ev(last)));
    }
  }
}

TEST_F(SubopPathDisplay, ARangeGrowsOverDisplayMarks) {
  // The display is bound to its path when constructed, so a path with marks needs a new display.
  // The old path stays in paths and is deleted with the fixture.
  display->EmptyDisplay();
  path = expand(10, {3, 4});
  OM_delete_object(display);
  display = PathDisplayFactory::Create(owner, path, 1, false, false, nullptr, false);
  show({{0, 2}});
  // Event 5 is three places after the range's end at 2. Without the marks at 3 and 4 it would
  // become a range of its own, {5, 5}.
  display->InsertSingleEvent(ev(5));
  EXPECT_EQ(ranges(), (Ranges{{0, 5}})) << "events 3 and 4 mark display data and are stepped over";
  show({{5, 8}});
  // The same in the other direction: from the start at 5, the marks 4 and 3 are passed and event 2
  // becomes the new start.
  display->InsertSingleEvent(ev(2));
  EXPECT_EQ(ranges(), (Ranges{{2, 8}}));
}

TEST_F(SubopPathDisplay, ArraysStopAtTheFirstFailureAndAbsentInputAnswersFalse) {
  CARR_ptrarray_t_tag array;
  // The null entry fails after event 1 was added. What was added before a failure stays, and event
  // 5 is never reached.
  array.items = {ev(1), nullptr, ev(5)};
  EXPECT_FALSE(display->InsertEventArray(&array));
  EXPECT_EQ(ranges(), (Ranges{{1, 1}})) << "the entry after the failure is not added";
  array.items = {ev(2), ev(3)};
  EXPECT_TRUE(display->InsertEventArray(&array));
  EXPECT_EQ(ranges(), (Ranges{{1, 3}}));
  // Removing 2 splits {1, 3} into {1, 1} and {3, 3}. Event 7 is shown nowhere and stops the call,
  // so 3 stays shown although it is in the array.
  array.items = {ev(2), ev(7), ev(3)};
  EXPECT_FALSE(display->RemoveEventArray(&array));
  EXPECT_EQ(ranges(), (Ranges{{1, 1}, {3, 3}})) << "stopped at the event shown nowhere";
  CARR_ptrarray_t_tag empty;
  EXPECT_FALSE(display->InsertEventArray(&empty));
  EXPECT_FALSE(display->InsertEventArray(nullptr));
  EXPECT_FALSE(display->RemoveEventArray(nullptr));
  EXPECT_FALSE(display->InsertEvents(nullptr, nullptr));
  EXPECT_FALSE(display->InsertSingleEvent(nullptr));
  EXPECT_FALSE(display->IsEventInList(nullptr));
  EXPECT_FALSE(display->IsMemberOf(nullptr));
  EXPECT_TRUE(display->IsMemberOf(display->GetHeadIndex()));
  display->EmptyDisplay();
  EXPECT_FALSE(display->RemoveEvents(ev(0), ev(1))) << "nothing shown";
  EXPECT_FALSE(display->RemoveSingleEvent(ev(0)));
  // Counts all live ranges, so emptying must have deleted them and not just unlinked them.
  EXPECT_EQ(PTHDSP_ask_live_count(), 0);
}

TEST_F(SubopPathDisplay, ModesShowAllEventsTheCurrentObjectsOrNothing) {
  const int shown_before = host::cam::permanent_path_displays();
  display->DoDisplay();
  EXPECT_EQ(ranges(), Ranges{}) << "mode 2 after creation shows nothing";
  EXPECT_EQ(display->GetDisplayMode(), 2);
  // Setting the mode does not show anything by itself; DoDisplay applies it.
  display->SetDisplayMode(0);
  display->DoDisplay();
  EXPECT_EQ(ranges(), (Ranges{{0, 9}}));
  EXPECT_GT(host::cam::permanent_path_displays(), shown_before);
  // Plain core sub-operations name nothing to show.
  ZQS::Cam::Subop* move = ZQS::Cam::SubopFactory::CreateMove("Move", 10);
  // The move is given events 2 to 4, so a display that read them straight from the core
  // sub-operation would show {2, 4}. Nothing is expected instead.
  move->first_event = ev(2);
  move->last_event = ev(4);
  ZQS::Cam::SubopList list;
  list.PushBack(move);
  display->SetCurrentDisplayObjects(&list);
  EXPECT_EQ(display->GetArrayLength(PathDisplay::m_currentSubopsAttId), 1);
  display->SetDisplayMode(1);
  // The ranges of mode 0, {0, 9}, are still shown when this is called, so DoDisplay must also
  // clear what the earlier mode left.
  display->DoDisplay();
  EXPECT_EQ(ranges(), Ranges{});
  display->SetCurrentDisplayObjects(nullptr);
  EXPECT_EQ(display->GetArrayLength(PathDisplay::m_currentSubopsAttId), 0);
  // Destroyed only after the display's list of current objects has been emptied, so the display
  // does not keep a reference to it.
  move->Destroy();
  // A reset takes the owner's current path and shows it again.
  display->SetDisplayMode(0);
  // This also renumbers the events, so the checks below ask the new path for its first and last
  // event and do not use ev().
  ZQS::PATH_entity* other = expand(4, {});
  owner->SetCurrentPath(other);
  display->ResetDisplay();
  EXPECT_EQ(display->GetPath(), other);
  ASSERT_EQ(display->RangeCount(), 1);
  EXPECT_EQ(PTHDSP_ask_first_event(display->GetHeadIndex()), PATH_ENTITY_ask_first_event(other));
  EXPECT_EQ(PTHDSP_ask_last_event(display->GetHeadIndex()), PATH_ENTITY_ask_last_event(other));
}

TEST_F(SubopPathDisplay, HighlightChangesEveryRangeOnceAndIsKeptForNewRanges) {
  // Two ranges, so switching the highlight must add exactly two permanent displays.
  show({{0, 1}, {4, 5}});
  const int shown = host::cam::permanent_path_displays();
  display->SetHighlight(true);
  EXPECT_TRUE(display->IsHighlight());
  for (ZQS::PTHDSP* r = display->GetHeadIndex(); r; r = PTHDSP_ask_next_index(r)) EXPECT_EQ(r->highlight, 1);
  EXPECT_EQ(host::cam::permanent_path_displays(), shown + 2) << "each range shown again";
  display->SetHighlight(true);
  EXPECT_EQ(host::cam::permanent_path_displays(), shown + 2) << "no change, no redisplay";
  // Event 8 is too far from {4, 5} to join it, so it makes a new range, which must take over the
  // highlight set before.
  display->InsertSingleEvent(ev(8));
  EXPECT_EQ(ranges().back(), std::make_pair(8, 8));
  ZQS::PTHDSP* last = display->GetHeadIndex();
  while (PTHDSP_ask_next_index(last)) last = PTHDSP_ask_next_index(last);
  EXPECT_EQ(last->highlight, 1);
}

TEST_F(SubopPathDisplay, TheLinkIsMadeOnceAndRemovedOnlyByTheDisplayThatMadeIt) {
  // A path whose t-values were never set (the first is -1) needs the link.
  ZQS::PATH_entity* fresh = expand(5, {}, -1.0);
  // The owner's current path and the display's path are kept the same, as they are in the fixture.
  owner->SetCurrentPath(fresh);
  PathDisplay* linked = PathDisplayFactory::Create(owner, fresh, 1, true, false, nullptr, false);
  linked->SetDisplayMode(0);
  const int made = host::cam::path_links_made();
  // Shown twice to check that the second call finds the link in place and makes no other.
  linked->DoDisplay();
  linked->DoDisplay();
  EXPECT_EQ(host::cam::path_links_made(), made + 1);
  EXPECT_TRUE(PATH__has_link_td(fresh));
  EXPECT_TRUE(linked->GetLogical(PathDisplay::m_createdInitLinkAttId));
  OM_delete_object(linked);
  EXPECT_FALSE(PATH__has_link_td(fresh)) << "its maker removed it";
  // Another's link on a path with t-values: the display leaves it.
  PATH__init_link_td(path, PATH_ENTITY_ask_first_event(path), PATH_ENTITY_ask_last_event(path), false, false,
                     nullptr, nullptr, nullptr, nullptr);
  display->SetDisplayMode(0);
  display->DoDisplay();
  EXPECT_FALSE(display->GetLogical(PathDisplay::m_createdInitLinkAttId));
  OM_delete_object(display);
  // The fixture deletes display at the end, so it must not keep the deleted address. A new display
  // is put in its place below.
  display = nullptr;
  EXPECT_TRUE(PATH__has_link_td(path));
  display = PathDisplayFactory::Create(owner, path, 1, false, false, nullptr, false);
}

}  // namespace
}  // namespace subop_path_display_test
