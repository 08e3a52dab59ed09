// The per-context state of host modules: one slot per type and context,
// found again on every call, and all gone when the context ends.
#include <gtest/gtest.h>

#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

struct Counted {
  static int made;
  static int alive;
  Counted() {
    ++made;
    ++alive;
  }
  ~Counted() { --alive; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  int value = 0;
};
int Counted::made = 0;
int Counted::alive = 0;

// Reaches another module's state while the context ends.
struct ReachesOut {
  static int seen;
  ~ReachesOut() { seen = host::context().slot<Counted>().value; }
};
int ReachesOut::seen = -1;

TEST(ContextSlots, EachContextHasItsOwnSlotFoundAgainOnEveryCall) {
  Counted::made = Counted::alive = 0;
  host::ScriptedDriver ui;
  {
    host::ScopedHost outer(ui);
    host::context().slot<Counted>().value = 7;
    EXPECT_EQ(&host::context().slot<Counted>(), &host::context().slot<Counted>());
    {
      host::ScopedHost inner(ui);
      EXPECT_EQ(host::context().slot<Counted>().value, 0);
      host::context().slot<Counted>().value = 9;
    }
    EXPECT_EQ(host::context().slot<Counted>().value, 7);
    EXPECT_EQ(Counted::made, 2);
    EXPECT_EQ(Counted::alive, 1);
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(ContextSlots, AModuleReachedWhileTheContextEndsGetsFreshStateThatEndsToo) {
  Counted::made = Counted::alive = 0;
  ReachesOut::seen = -1;
  host::ScriptedDriver ui;
  {
    host::ScopedHost scope(ui);
    host::context().slot<Counted>().value = 5;
    host::context().slot<ReachesOut>();
  }
  // The state being ended is never handed out again: the late caller gets a
  // new one, which the context's end frees as well.
  EXPECT_EQ(ReachesOut::seen, 0);
  EXPECT_EQ(Counted::made, 2);
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
