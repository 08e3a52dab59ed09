// The undo log: undo handlers and the undoing state, and the object model's
// attribute changes undone with the marks.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "host/cam/undo.hpp"
#include "host/om/object_model.hpp"
#include "host_test.hpp"

namespace {

// Drives the undo log from several sides: registered handlers, logged actions, the undo button
// lock and attribute changes on a registered object-model class. The handler tests write each run
// and release into a probe as a line of text, so that one comparison checks both what happened and
// in which order. Handlers receive nothing but a data pointer, so they find that probe through a
// global which the handler fixture sets and clears. The remaining tests check plain values after
// each undo.
class UndoTest : public host::testing::HostTest {};

// What the handlers saw, in order.
struct Probe {
  std::vector<std::string> events;
  int released = 0;
};
// Points at the running test's probe, and is null outside UndoHandlerTest. The handlers use it
// unchecked, so they may be registered only from tests of that fixture.
Probe* g_probe = nullptr;

// One per registration, allocated with new and deleted by release_handler. The flag starts false,
// so a handler released without running still reads as not backing.
struct HandlerData {
  std::string name;
  bool backing_when_run = false;
};

// Leaves the data alive, because the release callback still reads it after the run.
void run_handler(void* data) {
  auto* d = static_cast<HandlerData*>(data);
  d->backing_when_run = UNDO_is_backing();
  g_probe->events.push_back("undo " + d->name);
}

// The name is copied into the event before the delete. Nothing may touch the data after this call.
void release_handler(void* data) {
  auto* d = static_cast<HandlerData*>(data);
  g_probe->events.push_back("release " + d->name);
  ++g_probe->released;
  delete d;
}

// Ownership goes to the log. With no mark set, the release happens inside this call, so no pointer
// to the data is kept here.
void register_handler(const std::string& name) {
  UNDO_ZQ_register_undo_handler(run_handler, new HandlerData{name}, release_handler);
}

class UndoHandlerTest : public UndoTest {
 protected:
  UndoHandlerTest() { g_probe = &probe; }
  // Clears the pointer before the probe member is destroyed, so no handler may still be registered
  // when a test ends.
  ~UndoHandlerTest() override { g_probe = nullptr; }
  Probe probe;
};

TEST_F(UndoHandlerTest, HandlersRunOnUndoLatestFirstAndAreReleasedOnce) {
  EXPECT_FALSE(UNDO_is_backing());
  const UNDO_mark_t first = UNDO_set_mark("View Program Order");
  register_handler("A");
  const UNDO_mark_t second = UNDO_set_mark("View Machine Tool");
  register_handler("B");
  register_handler("C");
  // B and C lie after this mark and A before it. C runs first, and each handler is released
  // straight after its own run, not after the whole batch.
  UNDO_undo_to_mark(second);
  EXPECT_EQ(probe.events, (std::vector<std::string>{"undo C", "release C", "undo B", "release B"}));
  EXPECT_FALSE(UNDO_is_backing()) << "only while undoing";
  probe.events.clear();
  UNDO_undo_to_mark(second);  // nothing left after the mark
  EXPECT_TRUE(probe.events.empty());
  UNDO_undo_to_mark(first);
  EXPECT_EQ(probe.events, (std::vector<std::string>{"undo A", "release A"}));
  // Undoing to the first mark also dropped the second, so one of the two is left.
  EXPECT_EQ(UNDO_ask_mark_count(), 1) << "the mark undone to stays";
}

TEST_F(UndoHandlerTest, AHandlerKnowsTheLogIsUndoing) {
  UNDO_mark_t mark = UNDO_set_mark("Switch");
  auto* data = new HandlerData{"view"};
  UNDO_ZQ_register_undo_handler(
      [](void* d) {
        // Stores the undoing flag in the data while the handler runs. The release callback can
        // then report it later.
        run_handler(d);
        // A handler registered while undoing is not kept: it is released at once.
        register_handler("late");
      },
      data,
      [](void* d) {
        // Read the flag before the data goes.
        g_probe->events.push_back(static_cast<HandlerData*>(d)->backing_when_run ? "was backing" : "was not");
        release_handler(d);
      });
  UNDO_undo_to_mark(mark);
  // "release late" comes before "was backing", which shows that the late handler was released
  // within the run of the first one.
  EXPECT_EQ(probe.events, (std::vector<std::string>{"undo view", "release late", "was backing", "release view"}));
}

TEST_F(UndoHandlerTest, HandlersWithoutAMarkOrWhoseChangesAreKeptAreReleasedWithoutRunning) {
  register_handler("no mark");
  EXPECT_EQ(probe.events, std::vector<std::string>{"release no mark"}) << "nothing to undo to";
  probe.events.clear();

  const UNDO_mark_t outer = UNDO_set_mark("Outer");
  const UNDO_mark_t inner = UNDO_set_mark("Inner");
  register_handler("kept");
  // The handler moves to the outer mark with the inner one's changes, so it is neither run nor
  // released yet.
  UNDO_delete_mark(inner);
  EXPECT_TRUE(probe.events.empty()) << "the outer mark may still undo it";
  UNDO_undo_to_mark(outer);
  EXPECT_EQ(probe.events, (std::vector<std::string>{"undo kept", "release kept"}));
  probe.events.clear();

  register_handler("forgotten");
  UNDO_delete_mark(outer);
  EXPECT_EQ(probe.events, std::vector<std::string>{"release forgotten"}) << "the last mark went: the change stays";

  probe.events.clear();
  {
    // A second host context with its own mark and handler. Its end at the closing brace must
    // release the handler without running it, and the event still lands in this fixture's probe.
    host::ScopedHost other(ui);
    UNDO_set_mark("Elsewhere");
    register_handler("other context");
  }
  EXPECT_EQ(probe.events, std::vector<std::string>{"release other context"}) << "released when its context ends";
  // The four are "no mark", "kept", "forgotten" and "other context". Clearing the events does not
  // reset this count.
  EXPECT_EQ(probe.released, 4);
}

TEST_F(UndoTest, TheUndoButtonLockDoesNotNestSoOnlyItsLockerUnlocks) {
  EXPECT_FALSE(UNDO_ask_undo_button_locked());
  // The result tells whether this call took the lock, and the caller must keep it to know whether
  // to unlock.
  const bool outer_locked = lock_undo_button();
  EXPECT_TRUE(outer_locked);
  const bool inner_locked = lock_undo_button();  // a dialog opened from the first
  EXPECT_FALSE(inner_locked) << "it was locked already";
  if (inner_locked) unlock_undo_button();
  EXPECT_TRUE(UNDO_ask_undo_button_locked()) << "the inner dialog leaves the outer lock";
  if (outer_locked) unlock_undo_button();
  EXPECT_FALSE(UNDO_ask_undo_button_locked());
}

// A small object-model class: one integer attribute.
class Counter : public ZQS::OM::MethodicObject {
 public:
  // Static, because the attribute table and the registrant take the addresses of these two. The id
  // is read only after the class is registered.
  static inline int class_id = -1;
  static inline ZQS::OM::AttributeId value;
};

TEST_F(UndoTest, MarksUndoTheObjectModelsChangesToo) {
  ZQS::OM::ClassAttributeStruct attributes[1] = {};
  attributes[0].owner_class_id = &Counter::class_id;
  attributes[0].attribute_id = &Counter::value;
  attributes[0].name = "value";
  attributes[0].type_word = ZQS::OM::type_word(ZQS::OM::kKindInt);
  // The table is passed with its count of 1. The factory builds the Counter in memory it is
  // handed, so the size callback must match the type built there.
  auto* registrant = new ZQS::OM::ClassRegistrant(
      "UndoTest::Counter", 0, nullptr, &Counter::class_id, 0x80000001u, ZQS::OM::kRegistrantVersion, 1, attributes,
      "ZQS::OM::MethodicObject", "UndoTest", 0, nullptr, 0,
      [](void* memory) -> ZQS::OM::Object* { return new (memory) Counter; }, [] { return sizeof(Counter); }, nullptr,
      nullptr);
  auto* counter = static_cast<Counter*>(ZQS::OM::ObjectFactory::CreateObject(Counter::class_id, 1));
  auto set = [&](int v) {
    // Logged before the write, while the object still holds the value that an undo has to bring
    // back.
    OM__log(counter);
    counter->SetInt(Counter::value, v);
  };
  set(1);
  const UNDO_mark_t first = UNDO_set_mark("First");
  set(2);
  set(3);
  // The value is 3 here. Undoing 4 and later 5 must both return to 3, while the first mark goes
  // back past 2 and 3 to 1.
  const UNDO_mark_t second = UNDO_set_mark("Second");
  set(4);
  UNDO_undo_to_mark(second);
  EXPECT_EQ(counter->GetInt(Counter::value), 3);
  set(5);
  UNDO_undo_to_mark(second);
  EXPECT_EQ(counter->GetInt(Counter::value), 3) << "a change after an undo is undone again";
  UNDO_undo_to_mark(first);
  EXPECT_EQ(counter->GetInt(Counter::value), 1);
  // The instance goes before the registrant of its class.
  OM_delete_object(counter);
  ZQS::OM::ClassRegistrant::Destroy(registrant);
}

}  // namespace

namespace {

// An action that, while it is undone, makes a change of its own: that change
// is part of undoing and must not be recorded, or a later undo to an earlier
// mark would run it once more.
TEST_F(UndoTest, ChangesMadeWhileUndoingAreNotRecorded) {
  int value = 0;
  int undone = 0;
  int replayed = 0;
  UNDO_mark_t outer = UNDO_set_mark("outer");
  value = 1;
  // The actions capture locals by reference, so they must not outlive this test body.
  UNDO_log_action(&value, [&] {
    value = 0;
    ++undone;
  });
  UNDO_mark_t inner = UNDO_set_mark("inner");
  value = 2;
  UNDO_log_action(&value, [&] {
    value = 1;
    ++undone;
    UNDO_log_action(&value, [&] { ++replayed; });  // made while undoing
  });
  UNDO_undo_to_mark(inner);
  EXPECT_EQ(value, 1);
  // Had the nested action been recorded at the inner undo, it would now sit after the outer mark
  // and raise replayed to 1.
  UNDO_undo_to_mark(outer);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(undone, 2);
  EXPECT_EQ(replayed, 0) << "a change made while undoing was undone later";
  UNDO_delete_mark(outer);
}

}  // namespace
