/*
 * Tests the filter that pauses a path replay between displays. It counts display events (type
 * 418), shows the "Replay Path" dialog from the second one on, refreshes, and then passes the
 * event along. A table of event sequences with scripted users covers its switches; further tests
 * cover the dialog itself, the calls that add nothing and a whole replay that is cancelled. Back
 * and Cancel leave the filter as a host::Error with code 950001, so the event in hand and those
 * after it never reach the next filter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debug/mf_pause.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/items.hpp"
#include "host_test.hpp"
#include "mf_test_filter.hpp"
#include "platform/mf_list.hpp"
#include "sample_setup.hpp"

namespace {

using host::geom::DisplayRecord;

using mf_test::behind;

// `behind` writes through a global pointer to the `passed` vector here, so the pointer is set on
// construction and cleared before the vector goes.
class PauseTest : public host::testing::HostTest {
 protected:
  PauseTest() { mf_test::passed = &passed; }
  ~PauseTest() override { mf_test::passed = nullptr; }
  // Counts over the whole display log, which is why each case clears the log first.
  int refreshes() { return host::geom::display_count(DisplayRecord::Kind::Refresh); }
  std::vector<int> passed;
};

using User = std::function<void(host::ScriptedDriver&)>;

struct PauseCase {
  const char* what;
  int pause, refresh;
  std::vector<int> events;
  User user;  // what the user does in the dialogs, in order
  int dialogs;
  int refreshes;
  int passed;  // how many of the events reach the next filter
  int count;   // the record's count at the end
  bool cancelled;
};

// The numbers fix the order of the steps. In the Back case the second display raises the count to
// 2, but there is one refresh and only two events pass: counting comes before the dialog, and the
// refresh and the passing on come after it.
const PauseCase kCases[] = {
    {"a single display never pauses and refreshes once", 1, 1, {418}, {}, 0, 1, 1, 1, false},
    {"pause off at creation: no dialog, a refresh per display", 0, 1, {418, 100, 418, 418}, {}, 0, 3, 4, 3, false},
    {"other events pass and are not counted", 1, 1, {100, 401, 413, 100}, {}, 0, 0, 4, 0, false},
    {"the second display pauses before its refresh; OK goes on", 1, 1, {418, 100, 418, 100, 413},
     [](host::ScriptedDriver& ui) { ui.expect("Replay Path").ok(); }, 1, 2, 5, 2, false},
    {"Pause After Display off then OK: no further pause", 1, 1, {418, 418, 100, 418, 418},
     [](host::ScriptedDriver& ui) { ui.expect("Replay Path").set("Pause After Display", "off").ok(); }, 1, 4, 5, 4,
     false},
    {"Refresh Before Display off: no refresh from that display on", 1, 1, {418, 418, 418},
     [](host::ScriptedDriver& ui) {
       // Pausing stays on here, so the third display asks again and needs a second answer.
       ui.expect("Replay Path").set("Refresh Before Display", "off").ok();
       ui.expect("Replay Path").ok();
     },
     2, 1, 3, 3, false},
    {"refresh off at creation: pauses without refreshing", 1, 0, {418, 418},
     [](host::ScriptedDriver& ui) { ui.ok(); }, 1, 0, 2, 2, false},
    {"Back ends the replay: the event and later ones go nowhere", 1, 1, {418, 100, 418, 100, 413},
     [](host::ScriptedDriver& ui) { ui.expect("Replay Path").back(); }, 1, 1, 2, 2, true},
    {"Cancel ends the replay the same way", 1, 1, {418, 418, 100},
     [](host::ScriptedDriver& ui) { ui.expect("Replay Path").set("Pause After Display", "off").cancel(); }, 1, 1, 1,
     2, true},
};

TEST_F(PauseTest, EventSequences) {
  for (const PauseCase& c : kCases) {
    SCOPED_TRACE(c.what);
    passed.clear();
    host::geom::clear_display_log();
    const std::size_t dialogs_before = ui.dialogs().size();
    if (c.user) c.user(ui);
    platform::MfListPtr list = platform::make_mf_list();
    RING_node_s* node = MF_add_display_pause(list.get(), 1, c.pause, c.refresh);
    ASSERT_NE(node, nullptr);
    // Placed behind the pause filter, so it records only the events that were let through.
    MF__add_filter(list.get(), behind);
    MF_start_output();
    bool cancelled = false;
    // The try block encloses the whole loop, so a cancel also keeps the remaining events from
    // being sent.
    try {
      for (int type : c.events) {
        MOTION_s motion;
        motion.motion_type = 3;
        CEVENT_s event{type, type == CEVENT_TYPE_MOTION ? &motion : nullptr};
        MF_output_to_list(list.get(), &event);
      }
    } catch (const host::Error& e) {
      cancelled = true;
      EXPECT_EQ(e.code(), 950001);
      EXPECT_EQ(e.message(), "Cancel");
      EXPECT_EQ(e.file(), "mf_pause");
    }
    EXPECT_EQ(cancelled, c.cancelled);
    EXPECT_EQ(static_cast<int>(ui.dialogs().size() - dialogs_before), c.dialogs);
    EXPECT_EQ(refreshes(), c.refreshes);
    // What arrived must be an unbroken start of the sequence, in the same order.
    EXPECT_EQ(passed, std::vector<int>(c.events.begin(), c.events.begin() + c.passed));
    // The record belongs to the node and is still readable after a cancel, but only until the list
    // goes at the end of this pass.
    const auto* record = static_cast<MF_pause_data_t*>(APP_DATA__ask_app_data(&node->app_list, MF_kPauseDataKey));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->count, c.count);
  }
}

TEST_F(PauseTest, TheDialogShowsBothSwitchesAsTheyStand) {
  platform::MfListPtr list = platform::make_mf_list();
  RING_node_s* node = MF_add_display_pause(list.get(), 1, 7, 0);  // any non-zero pause is 1
  auto* record = static_cast<MF_pause_data_t*>(APP_DATA__ask_app_data(&node->app_list, MF_kPauseDataKey));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->pause, 1);
  EXPECT_EQ(record->refresh, 0);
  EXPECT_EQ(record->count, 0);
  ui.set("Refresh Before Display", "on").ok();
  EXPECT_EQ(MF_pause_dialog(record), MT_ANSWER_OK);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.title, "Replay Path");
  EXPECT_EQ(d.kinds(), (std::vector<int>{MT_KIND_TOGGLE, MT_KIND_TOGGLE}));
  ASSERT_NE(d.shown("Pause After Display"), nullptr);
  EXPECT_EQ(d.shown("Pause After Display")->value, "on");
  // The dialog record keeps the value from the moment of showing, "off", while the pause record
  // already holds the new one.
  EXPECT_EQ(d.shown("Refresh Before Display")->value, "off");
  EXPECT_EQ(record->refresh, 1);
}

TEST_F(PauseTest, NoListOrPauseOffAddsNothing) {
  EXPECT_EQ(MF_add_display_pause(nullptr, 1, 1, 1), nullptr);
  platform::MfListPtr list = platform::make_mf_list();
  // A zero second argument adds no filter at all. That differs from a zero third argument, which
  // adds a filter that refreshes and counts but never pauses.
  EXPECT_EQ(MF_add_display_pause(list.get(), 0, 1, 1), nullptr);
  EXPECT_EQ(RING_count(list.get()), 0);
  EXPECT_EQ(MF_node_corresponding_to_key(list.get(), MF_kPauseDataKey, 1), nullptr);
}

// A replay of a path with four regions, cancelled at the second display: the
// display filter behind sees nothing after the cancel, and the replaying
// caller's owner deletes the list and its pool.
TEST_F(PauseTest, ACancelledReplayDeletesItsListAndPool) {
  host::testing::SampleSession sample;
  PARAM* operation = sample.objects().drilling;
  auto path = std::make_unique<CAM_tool_path>();
  for (int region = 0; region < 4; ++region) {
    PATH_event_s e;
    e.kind = PATH_EVENT_MOTION;
    e.motion_type = region % 2 ? 3 : 1;  // rapid, cut, rapid, cut
    e.end = {double(region), 0, 0};
    path->append(e);
  }
  // The operation takes over the path; `path` is empty from here on.
  OPR_set_tool_path(operation, std::move(path));
  ui.expect("Replay Path").cancel();
  const std::size_t leaks_before = ctx().leakReport().size();
  int code = 0;
  try {
    // The list is created inside the try block, so the exception destroys it on the way out,
    // before the leak report is compared.
    platform::MfListPtr list = platform::make_mf_list();
    MF_add_display_pause(list.get(), 1, 1, 1);
    PATH_replay_through_mf_list(operation, list.get());
  } catch (const host::Error& e) {
    code = e.code();
  }
  EXPECT_EQ(code, 950001);
  // Only the first 418 is here: Cancel was pressed at the second one, before it was passed on.
  EXPECT_EQ(host::cam::mf_display_events(), (std::vector<int>{418, 100, 100}));
  EXPECT_EQ(ctx().leakReport().size(), leaks_before);
}

}  // namespace
