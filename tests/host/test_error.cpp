// Errors: coded and severe host errors, conversion of standard exceptions,
// assertions that run only at a checking level above 0, the internal error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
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

class ErrorTest : public HostTest {};

template <class Raise>
host::Error convert(Raise raise, const char* file, int line) {
  try {
    raise();
  } catch (...) {
    return host::to_severe(std::current_exception(), file, line);
  }
  ADD_FAILURE() << "nothing was raised";
  return host::Error(0, "");
}

TEST_F(ErrorTest, HostErrorKeepsItsCodeAndGetsAPosition) {
  host::Error e = convert([] { throw host::Error(1555007, "value not found"); }, "setup.cpp", 88);
  EXPECT_EQ(e.code(), 1555007);
  EXPECT_FALSE(e.severe());
  EXPECT_EQ(e.message(), "value not found");
  EXPECT_EQ(e.file(), "setup.cpp");
  EXPECT_EQ(e.line(), 88);
  EXPECT_THAT(std::string(e.what()), AllOf(HasSubstr("1555007"), HasSubstr("value not found"),
                                           HasSubstr("setup.cpp:88")));
}

TEST_F(ErrorTest, PositionIsStampedOnlyOnce) {
  host::Error first = convert([] { ERROR_raise(42, "origin.cpp", 7, "bad input"); }, "outer.cpp", 100);
  EXPECT_EQ(first.file(), "origin.cpp");
  EXPECT_EQ(first.line(), 7);

  // Converted again on the way out of a second handler: still the first position.
  host::Error unplaced(43, "no position");
  host::Error once = convert([&] { throw unplaced; }, "inner.cpp", 1);
  host::Error twice = convert([&] { throw once; }, "outer.cpp", 2);
  EXPECT_EQ(twice.code(), 43);
  EXPECT_EQ(twice.file(), "inner.cpp");
  EXPECT_EQ(twice.line(), 1);
}

TEST_F(ErrorTest, StandardExceptionsBecomeTheSevereError) {
  host::Error runtime = convert([] { throw std::runtime_error("disk full"); }, "io.cpp", 12);
  EXPECT_EQ(runtime.code(), host::kSevereErrorCode);
  EXPECT_TRUE(runtime.severe());
  EXPECT_EQ(runtime.message(), "disk full");
  EXPECT_EQ(runtime.file(), "io.cpp");
  EXPECT_EQ(runtime.line(), 12);

  host::Error range = convert([] { throw std::out_of_range("index 9"); }, "io.cpp", 13);
  EXPECT_EQ(range.code(), host::kSevereErrorCode);
  EXPECT_EQ(range.message(), "index 9");

  host::Error other = convert([] { throw 17; }, "io.cpp", 14);
  EXPECT_EQ(other.code(), host::kSevereErrorCode);
  EXPECT_TRUE(other.severe());
  EXPECT_EQ(other.line(), 14);
}

TEST_F(ErrorTest, RaiseThrowsACodedErrorThatIsNotSevere) {
  try {
    ERROR_raise(1020001, "spawn.cpp", 5, "cannot start");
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
  EXPECT_THAT(ctx().log(), ElementsAre(AllOf(HasSubstr("nav.cpp:301"), HasSubstr("corrupt row"))));
}

TEST_F(ErrorTest, NoteWritesFileLineAndText) {
  ERROR_note("pool.cpp", 9, "pool deleted twice");
  ERROR_note(nullptr, 0, "no file");
  EXPECT_THAT(ctx().log(), ElementsAre("pool.cpp:9: pool deleted twice", HasSubstr("no file")));
}

TEST_F(ErrorTest, AssertionsRunOnlyAboveCheckingLevelZero) {
  int evaluated = 0;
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
  EXPECT_EQ(evaluated, 1);
  ASSERT_EQ(ctx().log().size(), 1u);
  EXPECT_THAT(ctx().log()[0], AllOf(HasSubstr("Assertion failed"), HasSubstr("fails()"), HasSubstr(__FILE__)));
}

TEST_F(ErrorTest, DebugFlagsAreSetPerContext) {
  EXPECT_FALSE(RDEBUG_ask_flag("cam_dump"));
  ctx().setDebugFlag("cam_dump", true);
  EXPECT_TRUE(RDEBUG_ask_flag("cam_dump"));
  EXPECT_FALSE(RDEBUG_ask_flag("cam_group"));
  {
    host::ScriptedDriver other;
    host::ScopedHost inner(other);
    EXPECT_FALSE(RDEBUG_ask_flag("cam_dump")) << "a fresh context starts without flags";
  }
  EXPECT_TRUE(RDEBUG_ask_flag("cam_dump")) << "the previous context is back";
  ctx().setDebugFlag("cam_dump", false);
  EXPECT_FALSE(RDEBUG_ask_flag("cam_dump"));
}

TEST(HostContextTest, WithoutAContextTheHostRaisesSevere) {
  ASSERT_FALSE(host::has_context());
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
