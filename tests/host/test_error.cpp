// Errors: coded and severe host errors, assertions that run only at a
// checking level above 0, the internal error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Raises errors through the host's entry points and reads them back in two ways: as fields of the
// caught exception and as lines in the log of the current context. The checking level and the
// debug flags also live on that context, so tests that change them work through ctx(). The last
// test needs the opposite, no context at all, and therefore does not use this fixture.
class ErrorTest : public HostTest {};

TEST_F(ErrorTest, RaiseThrowsACodedErrorThatIsNotSevere) {
  try {
    ERROR_raise(1020001, "spawn.cpp", 5, "cannot start");
    // A call that returns without throwing would otherwise skip the catch block and pass with
    // nothing checked.
    FAIL() << "no error raised";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), 1020001);
    EXPECT_FALSE(e.severe());
    EXPECT_EQ(e.file(), "spawn.cpp");
    EXPECT_EQ(e.line(), 5);
  }
}

TEST_F(ErrorTest, InternalErrorIsSevereAndNoted) {
  try {
    ERROR_internal("nav.cpp", 301, "corrupt row");
    FAIL() << "no error raised";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), host::kInternalErrorCode);
    EXPECT_TRUE(e.severe());
    EXPECT_EQ(e.message(), "corrupt row");
    EXPECT_EQ(e.file(), "nav.cpp");
    EXPECT_EQ(e.line(), 301);
  }
  // ElementsAre with one matcher also demands exactly one log entry, so an internal error noted
  // twice fails here.
  EXPECT_THAT(ctx().log(), ElementsAre(AllOf(HasSubstr("nav.cpp:301"), HasSubstr("corrupt row"))));
}

TEST_F(ErrorTest, NoteWritesFileLineAndText) {
  ERROR_note("pool.cpp", 9, "pool deleted twice");
  ERROR_note(nullptr, 0, "no file");
  // For a null file only the text is pinned; how the missing file and line are shown stays open.
  EXPECT_THAT(ctx().log(), ElementsAre("pool.cpp:9: pool deleted twice", HasSubstr("no file")));
}

TEST_F(ErrorTest, AssertionsRunOnlyAboveCheckingLevelZero) {
  int evaluated = 0;
  // The counter separates "evaluated and failed" from "never evaluated", which the log alone could
  // not tell apart.
  auto fails = [&] {
    ++evaluated;
    return false;
  };

  ctx().setCheckingLevel(0);
  EXPECT_EQ(MACH__checking_level(), 0);
  HOST_ASSERT(fails());
  EXPECT_EQ(evaluated, 0) << "the condition is not even evaluated at level 0";
  EXPECT_THAT(ctx().log(), IsEmpty());

  ctx().setCheckingLevel(1);
  EXPECT_EQ(MACH__checking_level(), 1);
  HOST_ASSERT(1 + 1 == 2);
  EXPECT_THAT(ctx().log(), IsEmpty());
  HOST_ASSERT(fails());
  // The passing assertion before it does not call fails(), so the count of 1 comes from this one
  // evaluation.
  EXPECT_EQ(evaluated, 1);
  // Fatal on purpose: the next line indexes entry 0, which an empty log does not have.
  ASSERT_EQ(ctx().log().size(), 1u);
  EXPECT_THAT(ctx().log()[0], AllOf(HasSubstr("Assertion failed"), HasSubstr("fails()"), HasSubstr(__FILE__)));
}

TEST_F(ErrorTest, DebugFlagsAreSetPerContext) {
  EXPECT_FALSE(RDEBUG_ask_flag("cam_dump"));
  ctx().setDebugFlag("cam_dump", true);
  EXPECT_TRUE(RDEBUG_ask_flag("cam_dump"));
  EXPECT_FALSE(RDEBUG_ask_flag("cam_group"));
  {
    // Declared before the inner host, so it is destroyed after it; the host never outlives the
    // driver it was given.
    host::ScriptedDriver other;
    host::ScopedHost inner(other);
    EXPECT_FALSE(RDEBUG_ask_flag("cam_dump")) << "a fresh context starts without flags";
  }
  EXPECT_TRUE(RDEBUG_ask_flag("cam_dump")) << "the previous context is back";
  ctx().setDebugFlag("cam_dump", false);
  EXPECT_FALSE(RDEBUG_ask_flag("cam_dump"));
}

TEST(HostContextTest, WithoutAContextTheHostRaisesSevere) {
  // A context left behind by an earlier test would make the checks below meaningless, so the test
  // stops here.
  ASSERT_FALSE(host::has_context());
  // The two queries answer with a default, level 0 and flag off, where host::context() throws.
  EXPECT_EQ(MACH__checking_level(), 0);
  EXPECT_FALSE(RDEBUG_ask_flag("cam_dump"));
  try {
    host::context();
    FAIL() << "no error raised";
  } catch (const host::Error& e) {
    EXPECT_TRUE(e.severe());
  }
}

}  // namespace
