// The expression service: values of well-formed texts, and statuses for
// texts that are not expressions or have no finite value, the value left as
// it was.
#include <gtest/gtest.h>

#include <string>

#include "host/expression.hpp"

namespace {

// Feeds tables of texts to EXP_ask_value_of_exp_str_safe and checks both results of each call, the
// returned status and the output value. The output is preset to a number that no good text yields,
// so a missing write and an unwanted write both show.
TEST(Expression, WellFormedTextsGiveTheirValue) {
  struct Case {
    const char* text;
    double value;
  };
  // The rows pin precedence and grouping. Powers group from the right, so 2^3^2 is 2^9 = 512 and
  // not 64; minus and division group from the left, so 1-2-3 is -4. A leading minus binds weaker
  // than a power: -2^2 is -(2^2) = -4. Underflow is no error: 1e-400 gives 0.
  const Case cases[] = {
      {"2.5", 2.5},       {" 2*(3+1) ", 8.0},  {"-3", -3.0},        {"--3", 3.0},   {"1-2-3", -4.0},
      {"2^3^2", 512.0},   {"-2^2", -4.0},      {"2^-1", 0.5},       {"8/4/2", 1.0}, {"1e3+.5", 1000.5},
      {"(((7)))", 7.0},   {"1e-400", 0.0},     {"2147483648", 2147483648.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = -99.0;
    EXPECT_EQ(EXP_ask_value_of_exp_str_safe(c.text, &v), EXP_OK);
    EXPECT_DOUBLE_EQ(v, c.value);
  }
}

TEST(Expression, BadTextsAreRefusedWithTheirStatusAndLeaveTheValue) {
  // Three ways to nest 10000 deep: brackets, signs and right-grouping powers. Each must end in a
  // status and not in an exhausted stack.
  const std::string deep = std::string(10000, '(') + "1" + std::string(10000, ')');
  const std::string signs = std::string(10000, '-') + "1";
  const std::string powers = [] {
    std::string s = "1";
    for (int i = 0; i < 10000; ++i) s += "^1";
    return s;
  }();
  struct Case {
    std::string text;
    int status;
  };
  // A range error can come from a literal (1e400), or from finite operands whose result is not
  // finite (1e300*1e300) or not real ((-8)^0.5).
  const Case cases[] = {
      {"abc", EXP_ERROR_SYNTAX},     {"", EXP_ERROR_SYNTAX},        {"2*", EXP_ERROR_SYNTAX},
      {"(1", EXP_ERROR_SYNTAX},      {"1)", EXP_ERROR_SYNTAX},      {"1.2.3", EXP_ERROR_SYNTAX},
      {"inf", EXP_ERROR_SYNTAX},     {"nan", EXP_ERROR_SYNTAX},     {"0x10", EXP_ERROR_SYNTAX},
      {"3 4", EXP_ERROR_SYNTAX},     {"1/0", EXP_ERROR_RANGE},      {"1e400", EXP_ERROR_RANGE},
      {"1e300*1e300", EXP_ERROR_RANGE}, {"(-8)^0.5", EXP_ERROR_RANGE}, {deep, EXP_ERROR_TOO_DEEP},
      {signs, EXP_ERROR_TOO_DEEP},   {powers, EXP_ERROR_TOO_DEEP},
  };
  for (const Case& c : cases) {
    // Cut to 20 characters because the bracket text alone is 20001 long.
    SCOPED_TRACE(c.text.substr(0, 20));
    double v = 42.0;
    EXPECT_EQ(EXP_ask_value_of_exp_str_safe(c.text.c_str(), &v), c.status);
    EXPECT_EQ(v, 42.0);
  }
  // Null has its own check because a std::string in the table cannot be built from it.
  double v = 42.0;
  EXPECT_EQ(EXP_ask_value_of_exp_str_safe(nullptr, &v), EXP_ERROR_SYNTAX);
}

}  // namespace
