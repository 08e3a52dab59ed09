// The per-context state of host modules: one slot per type and context,
// found again on every call, and all gone when the context ends.
#include <gtest/gtest.h>

#include <utility>

#include "host/context.hpp"
#include "host/error.hpp"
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

// Distinct slot types, each numbered on its first use anywhere.
template <int N>
struct Numbered {
  int value = N;
};

template <int... N>
void set_all(int offset, std::integer_sequence<int, N...>) {
  ((host::context().slot<Numbered<N>>().value = N + offset), ...);
}

template <int... N>
bool all_hold(int offset, std::integer_sequence<int, N...>) {
  return ((host::context().slot<Numbered<N>>().value == N + offset) && ...);
}

TEST(ContextSlots, TypesFirstUsedInALaterContextGetSlotsOfTheirOwnInEveryContext) {
  host::ScriptedDriver ui;
  host::ScopedHost outer(ui);
  // The outer context knows a few types only; the inner one numbers many
  // more, so the two contexts' tables of slots differ in length.
  set_all(100, std::make_integer_sequence<int, 3>{});
  {
    host::ScopedHost inner(ui);
    EXPECT_TRUE(all_hold(0, std::make_integer_sequence<int, 40>{})) << "fresh slots in a fresh context";
    set_all(1000, std::make_integer_sequence<int, 40>{});
    EXPECT_TRUE(all_hold(1000, std::make_integer_sequence<int, 40>{}));
  }
  EXPECT_TRUE(all_hold(100, std::make_integer_sequence<int, 3>{})) << "the outer context's slots are untouched";
  // Types the outer context never asked for are made there on first use.
  EXPECT_EQ(host::context().slot<Numbered<39>>().value, 39);
  EXPECT_EQ(host::context().slot<Numbered<20>>().value, 20);
}

TEST(ContextSlots, WithoutAnInstalledContextAHostCallRaisesASevereError) {
  ASSERT_FALSE(host::has_context());
  try {
    host::context();
    ADD_FAILURE() << "no error raised";
  } catch (const host::Error& error) {
    EXPECT_TRUE(error.severe());
    EXPECT_EQ(error.message(), "no host context is installed");
  }
  host::ScriptedDriver ui;
  {
    host::ScopedHost outer(ui);
    host::HostContext* const installed = &host::context();
    {
      host::ScopedHost inner(ui);
      EXPECT_NE(&host::context(), installed);
    }
    EXPECT_EQ(&host::context(), installed) << "the outer context is installed again";
  }
  EXPECT_FALSE(host::has_context());
}

}  // namespace
