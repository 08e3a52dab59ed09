// The library's edge with the host's errors: any exception turned into the
// host's error stamped with where it left, and the one callback boundary
// that raises it on or reports it and answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "host/error.hpp"
#include "host_test.hpp"
#include "platform/error.hpp"

namespace {

using host::testing::HostTest;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Throws host errors, standard exceptions and a plain int, and checks the host::Error that comes
// out of to_severe and callback_boundary. The conversion cases go through convert, which catches
// the exception and hands it on with a file and line; the boundary cases leave the catching to
// callback_boundary. In both, a position already set is kept, a host error keeps its code, and
// other exceptions get kSevereErrorCode. What the boundary does after that depends on its handler
// and on whether the work returns a value.
class ErrorTest : public HostTest {};

// Converts the exception inside the catch block, because std::current_exception gives a null
// pointer once no exception is being handled. If raise returns normally, the test is marked as
// failed and an error with code 0 goes back, so the caller still has a value to inspect.
template <class Raise>
host::Error convert(Raise raise, const char* file, int line) {
  try {
    raise();
  } catch (...) {
    return platform::to_severe(std::current_exception(), file, line);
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
  // ERROR_raise has already placed this error at origin.cpp:7, so the outer.cpp:100 given to the
  // conversion must not replace it.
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

  // An int carries no text, so the message is left unchecked.
  host::Error other = convert([] { throw 17; }, "io.cpp", 14);
  EXPECT_EQ(other.code(), host::kSevereErrorCode);
  EXPECT_TRUE(other.severe());
  EXPECT_EQ(other.line(), 14);
}

TEST_F(ErrorTest, BoundaryPassesTheAnswerOfWorkThatEndsWell) {
  EXPECT_EQ(platform::callback_boundary("ui_cb.cpp", 10, [] { return 7; }), 7);
  // Getting 7 and not 2 shows that the handler's answer is used only when the work fails.
  EXPECT_EQ(platform::callback_boundary("ui_cb.cpp", 11, [] { return 7; }, platform::report_and_answer(2)), 7);
  EXPECT_THAT(ctx().log(), IsEmpty());
}

TEST_F(ErrorTest, BoundaryRaisesAnyExceptionOnAsTheHostsError) {
  try {
    platform::callback_boundary("ui_cb.cpp", 20, []() -> int { throw std::bad_alloc(); });
    FAIL() << "nothing went on";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), host::kSevereErrorCode);
    EXPECT_TRUE(e.severe());
    EXPECT_EQ(e.file(), "ui_cb.cpp");
    EXPECT_EQ(e.line(), 20);
  }
  try {
    platform::callback_boundary("ui_cb.cpp", 21, [] { ERROR_raise(950001, "core.cpp", 3, "stopped"); });
    FAIL() << "nothing went on";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), 950001) << "the host's own error keeps its code";
    EXPECT_EQ(e.file(), "core.cpp");
  }
}

TEST_F(ErrorTest, BoundaryThatGoesOnReportsTheErrorAndAnswersForItself) {
  // The failed work has no result, so report_and_answer(2) logs one entry and supplies 2. The
  // lambda names its int return type because a body that only throws would be deduced as void.
  const int answer = platform::callback_boundary(
      "ui_cb.cpp", 30, []() -> int { throw std::runtime_error("disk full"); }, platform::report_and_answer(2));
  EXPECT_EQ(answer, 2);
  EXPECT_THAT(ctx().log(), ElementsAre(AllOf(HasSubstr("ui_cb.cpp:30"), HasSubstr("disk full"))));

  int handled = 0;
  // This work returns nothing, so a handler that returns nothing is enough to end the error here.
  platform::callback_boundary(
      "ui_cb.cpp", 31, [] { ERROR_raise(42, "core.cpp", 9, "refused"); },
      [&](const host::Error& e) { handled = e.code(); });
  EXPECT_EQ(handled, 42);
}

TEST_F(ErrorTest, HandlerThatOnlyCleansUpLetsTheErrorGoOnWhenTheWorkHadAnAnswer) {
  bool cleaned = false;
  try {
    // The work should return an int but the handler supplies none, so the boundary runs the
    // handler and then throws the error on. The same kind of handler ended the error for work
    // without a result.
    platform::callback_boundary(
        "ui_cb.cpp", 40, []() -> int { throw std::runtime_error("lost"); },
        [&](const host::Error&) { cleaned = true; });
    FAIL() << "the error stopped at the boundary";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), host::kSevereErrorCode);
    EXPECT_EQ(e.line(), 40);
  }
  EXPECT_TRUE(cleaned);
}

}  // namespace
