// Numbers as a user types them into a value field or a text field.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "textkit/typed_input.hpp"

namespace {

// Reads numbers as typed and checks the three results of each call: the success flag, the value
// and the problem text. A refused text leaves the value alone and names the problem, which tells a
// malformed number from one out of range; an accepted text leaves the problem empty.
TEST(TypedInput, RealsAreDecimalNumbersWithinADouble) {
  // The form is narrower than strtod's, which would take nan, inf, 0x1p3 and a leading blank.
  const struct {
    const char* text;
    bool read;
    double value;
    const char* problem;
  } cases[] = {
      {"-1.5", true, -1.5, ""},        {".5", true, 0.5, ""},
      {"+2e-3", true, 2e-3, ""},       {"7.", true, 7.0, ""},
      {"1E2", true, 100.0, ""},        {"", false, 0, "is not a number"},
      {"nan", false, 0, "is not a number"}, {"inf", false, 0, "is not a number"},
      {"0x1p3", false, 0, "is not a number"}, {"1e", false, 0, "is not a number"},
      {".", false, 0, "is not a number"},   {" 1", false, 0, "is not a number"},
      {"1,5", false, 0, "is not a number"}, {"1e400", false, 0, "is out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects 99, so a refused text that overwrote the value, even with 0, would show.
    double value = 99.0;
    std::string problem;
    EXPECT_EQ(textkit::read_typed_real(c.text, value, problem), c.read);
    EXPECT_EQ(value, c.read ? c.value : 99.0) << "a refused text leaves the value";
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(TypedInput, IntegersAreDigitsWithinAnInt) {
  // 2147483648 is one above INT_MAX: well formed, but out of range. 1.0 and 1e3 are refused for
  // their form, although their values are whole.
  const struct {
    const char* text;
    bool read;
    int value;
    const char* problem;
  } cases[] = {
      {"42", true, 42, ""},
      {"+7", true, 7, ""},
      {"-2147483648", true, INT_MIN, ""},
      {"2147483647", true, INT_MAX, ""},
      {"2147483648", false, 0, "is out of range"},
      {"1.0", false, 0, "is not an integer"},
      {"1e3", false, 0, "is not an integer"},
      {"-", false, 0, "is not an integer"},
      {"", false, 0, "is not an integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int value = 99;
    std::string problem;
    EXPECT_EQ(textkit::read_typed_int(c.text, value, problem), c.read);
    EXPECT_EQ(value, c.read ? c.value : 99);
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
