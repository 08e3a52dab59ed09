// The guards of the platform's paired state: each puts its state back on
// every path out, an exception's among them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "host/cam/undo.hpp"
#include "host/pool.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"
#include "platform/guards.hpp"

namespace {

using host::testing::HostTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens scope guards over the host's state inside a lambda or a block and afterwards asks the host
// whether the state is back. Where a guard replaces a value, the test first makes sure which value
// it should find again. Tracked records when a pool destroys its contents, and TwoEvents holds a
// guard as a member from one call to a later one. State that a test sets without a guard stays in
// the host, so the tests undo help contexts, selection scopes, lock levels and abort requests by
// hand before they end.
class GuardsTest : public HostTest {};

// Runs `inside` in a scope that an exception leaves.
template <class Inside>
void leave_by_exception(Inside inside) {
  try {
    inside();
    throw std::runtime_error("leave");
  } catch (const std::runtime_error&) {
  }
}

// Adds 1 to the caller's vector when it is destroyed, so the vector's length counts the destructor
// runs. The vector must outlive the pool that holds the object.
struct Tracked {
  explicit Tracked(std::vector<int>* into) : log(into) {}
  ~Tracked() { log->push_back(1); }
  std::vector<int>* log;
};

TEST_F(GuardsTest, EveryGuardPutsItsStateBackWhenAnExceptionLeaves) {
  // These starting values differ from the ones the guards set, so the checks at the end can tell a
  // restored value from a reset one: lock level 3 goes to 0 and must come back as 3.
  HELP_push_context("OUTER");
  ABORT_set_lock_level(3);
  SEL_set_mask(SEL_mask_s{{ENTITY_LINE}});
  SEL_push_default_scope(1);
  std::vector<int> destroyed;
  leave_by_exception([&] {
    platform::HelpContextGuard help("INNER");
    platform::PoolGuard pool("error path");
    // Nothing here destroys this object directly, so an entry in the vector can come only from the
    // pool being deleted.
    HOST_POOL_NEW(Tracked, pool.get(), &destroyed);
    platform::WorkingIndicatorOn working;
    platform::AbortLockLevel interruptible(0);
    platform::SelectionMaskGuard mask(SEL_mask_s{{ENTITY_SOLID}});
    platform::SelectionScopeGuard scope(4);
    platform::ListingDevice listing;
    EXPECT_TRUE(host::listing_device_open());
    EXPECT_EQ(host::help_current_context(), "INNER");
    EXPECT_TRUE(host::working_indicator());
    EXPECT_EQ(ABORT_ask_lock_level(), 0);
    EXPECT_THAT(SEL_ask_mask().types, ElementsAre(ENTITY_SOLID));
    EXPECT_THAT(SEL_ask_scopes(), ElementsAre(1, 4));
  });
  EXPECT_THAT(host::help_stack(), ElementsAre("OUTER"));
  EXPECT_EQ(destroyed, std::vector<int>{1}) << "the pool went with its allocations";
  EXPECT_FALSE(host::working_indicator());
  EXPECT_EQ(ABORT_ask_lock_level(), 3) << "the level found, not the default";
  EXPECT_THAT(SEL_ask_mask().types, ElementsAre(ENTITY_LINE));
  EXPECT_THAT(SEL_ask_scopes(), ElementsAre(1));
  EXPECT_FALSE(host::listing_device_open());
  // Equal counts check that openings and closings are paired, beyond the device being closed at
  // this moment.
  EXPECT_EQ(host::listing_device_closed(), host::listing_device_opened());
  // The outer scope, help context and lock level were set without guards, so they are undone by
  // hand.
  SEL_pop_scope();
  HELP_pop_context();
  ABORT_set_lock_level(ABORT_kDefaultLockLevel);
}

TEST_F(GuardsTest, InterfaceBracketsAndTheUndoSwitchCloseWhenAnExceptionLeaves) {
  leave_by_exception([] {
    platform::UiExceptionBracket outer;
    EXPECT_TRUE(smUIinState(SM_UI_STATE_EXCEPTION));
    {
      platform::UiSpecialBracket inner;
      EXPECT_TRUE(smUIinState(SM_UI_STATE_SPECIAL));
    }
    EXPECT_FALSE(smUIinState(SM_UI_STATE_SPECIAL));
    // Two switches are open at once, so the check after the lambda covers a nested pair and not
    // just a single switch.
    platform::UiUndoOff outer_off;
    platform::UiUndoOff inner_off;
    EXPECT_FALSE(UNDO_ZQ_ask_ui_undo_enabled());
  });
  EXPECT_FALSE(smUIinState(SM_UI_STATE_EXCEPTION)) << "the bracket closes on the way out of an exception";
  EXPECT_TRUE(UNDO_ZQ_ask_ui_undo_enabled()) << "both switches are undone";
}

TEST_F(GuardsTest, ReleasedPoolGuardLeavesThePoolAlive) {
  CMEM_pool_s* pool = nullptr;
  {
    platform::PoolGuard guard("released");
    // Release hands the pool to the caller: the guard then holds null, and its end leaves the pool
    // alone.
    pool = guard.release();
    EXPECT_EQ(guard.get(), nullptr);
  }
  // The pool is the one entry in the leak report until the delete below, which the caller now
  // owes.
  ASSERT_EQ(ctx().leakReport().size(), 1u);
  EXPECT_STREQ(CMEM_ask_pool_name(pool), "released");
  CMEM_private_delete_pool(pool);
  EXPECT_THAT(ctx().leakReport(), IsEmpty());
}

TEST_F(GuardsTest, InterruptWaitsWhileTheLockLevelIsRaised) {
  ABORT_set_lock_level(0);
  ABORT_request_abort();
  EXPECT_EQ(ABORT_ask_flag_status(), 1);
  {
    // The level goes from 0 to 1 for this block. The flag then reads 0 although the request is
    // still pending, and reads 1 again once the guard is gone.
    platform::AbortLockRaised raised;
    EXPECT_EQ(ABORT_ask_lock_level(), 1);
    EXPECT_EQ(ABORT_ask_flag_status(), 0) << "the request waits";
  }
  EXPECT_EQ(ABORT_ask_lock_level(), 0);
  EXPECT_EQ(ABORT_ask_flag_status(), 1) << "lowering the level lets the pending request through";
  // The request and the level belong to the host and outlast the guard, so both are reset for
  // whatever runs next.
  ABORT_clear_abort();
  ABORT_set_lock_level(ABORT_kDefaultLockLevel);
}

TEST_F(GuardsTest, LockLevelSetForAScopeLetsTheRequestThroughOnlyThere) {
  // The test depends on starting at the default level, where a request is held back, so it stops
  // here if another level was left set.
  ASSERT_EQ(ABORT_ask_lock_level(), ABORT_kDefaultLockLevel);
  ABORT_request_abort();
  EXPECT_EQ(ABORT_ask_flag_status(), 0);
  {
    platform::AbortLockLevel interruptible(0);
    EXPECT_EQ(ABORT_ask_flag_status(), 1);
  }
  EXPECT_EQ(ABORT_ask_lock_level(), ABORT_kDefaultLockLevel);
  EXPECT_EQ(ABORT_ask_flag_status(), 0) << "the request waits again";
  ABORT_clear_abort();
}

// An object that holds the working indicator between two of its events,
// as a navigator does from a selection's change starting to its end.
struct TwoEvents {
  platform::HeldGuard<platform::WorkingIndicatorOn> working;
  void first() { working.start(); }
  void second(bool fails) {
    // The local lives until second() returns or throws, so the guard is given up on both ways out.
    const auto ends = working.ending();
    if (fails) throw std::runtime_error("second event failed");
  }
};

TEST_F(GuardsTest, HeldGuardEndsAtTheSecondEventOnEveryWayOutAndWithItsHolder) {
  {
    TwoEvents events;
    events.first();
    // Read after the first start, so a repeated start that showed the indicator anew would raise
    // the count.
    const int shown = host::working_indicator_shown_count();
    events.first();
    EXPECT_TRUE(host::working_indicator());
    EXPECT_EQ(host::working_indicator_shown_count(), shown) << "a second start keeps the guard held";
    EXPECT_THROW(events.second(true), std::runtime_error);
    EXPECT_FALSE(host::working_indicator()) << "the exception's way out ends it";
    EXPECT_FALSE(events.working.held());
    events.first();
    events.second(false);
    EXPECT_FALSE(host::working_indicator());
    // Started and not ended, so that the destruction of events at the closing brace finds a guard
    // still held.
    events.first();
    EXPECT_TRUE(events.working.held());
  }
  EXPECT_FALSE(host::working_indicator()) << "the holder gone between the events ends it";
  // An end without a start leaves an indicator someone else holds alone.
  platform::WorkingIndicatorOn elsewhere;
  TwoEvents events;
  events.second(false);
  EXPECT_TRUE(host::working_indicator());
}

}  // namespace
