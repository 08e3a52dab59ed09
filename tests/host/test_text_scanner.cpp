// The platform's text scanner: positions of characters in and out of a set,
// the text up to a separator, and whole texts read as numbers (anything but
// a whole, finite number in range is refused and leaves the output alone).
#include <gtest/gtest.h>

#include <string>

#include "host/strings.hpp"

namespace {

// Pins down the edge results of the position searches, the extraction and the two number readers
// with literal inputs. Positions count from the beginning of the whole text, not from the start
// argument: a search of "ab*cd$ef" from 3 finds '$' at 5. Outputs hold a known value before a
// call, so a refused call that wrote to them would show.
TEST(TextScanner, PositionsOfSetsAndSeparators) {
  const std::string_view text = "ab*cd$ef";
  EXPECT_EQ(TEXT_first_in_set(text, 0, "$*"), 2u);
  EXPECT_EQ(TEXT_first_in_set(text, 3, "$*"), 5u);
  EXPECT_EQ(TEXT_first_in_set(text, 6, "$*"), std::string_view::npos);
  EXPECT_EQ(TEXT_first_in_set(text, 99, "$*"), std::string_view::npos);
  EXPECT_EQ(TEXT_skip_characters("  \tx", 0, " \t"), 3u);
  // With nothing but skipped characters the answer is the text's size, not npos; a start of 7 in a
  // text of 2 is likewise brought back to 2.
  EXPECT_EQ(TEXT_skip_characters("   ", 0, " "), 3u);
  EXPECT_EQ(TEXT_skip_characters("ab", 7, " "), 2u);
  std::string between = "untouched";
  std::size_t next = 0;
  // The scan from 3 meets '$' at 5, so the text is characters 3 and 4, and next is 6, one past the
  // separator.
  EXPECT_TRUE(TEXT_extract_between(text, 3, '$', &between, &next));
  EXPECT_EQ(between, "cd");
  EXPECT_EQ(next, 6u);
  EXPECT_TRUE(TEXT_extract_between(text, 2, '*', &between, &next));
  EXPECT_EQ(between, "");
  EXPECT_FALSE(TEXT_extract_between(text, 6, '*', &between, &next));
  EXPECT_FALSE(TEXT_extract_between(text, 42, '*', &between, &next));
  EXPECT_EQ(between, "") << "nothing written when no separator follows";
}

TEST(TextScanner, OnlyWholeNumbersInRangeAreRead) {
  struct IntCase {
    const char* text;
    bool read;
    int value;
  } ints[] = {{"42", true, 42},         {"-7", true, -7},          {"+3", true, 3},
              {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"-2147483649", false, 0},
              {"", false, 0},           {"4x", false, 0},          {" 4", false, 0},
              {"++4", false, 0},        {"+-4", false, 0},         {"1.0", false, 0}};
  for (const IntCase& c : ints) {
    int v = 99;
    EXPECT_EQ(TEXT_atoi(c.text, &v), c.read) << c.text;
    // No row expects 99, so finding it again proves that the refused call wrote nothing.
    EXPECT_EQ(v, c.read ? c.value : 99) << c.text;
  }
  struct RealCase {
    const char* text;
    bool read;
    double value;
  } reals[] = {{"0.1", true, 0.1},    {"-2.5e3", true, -2500}, {"+1", true, 1},  {"1e-300", true, 1e-300},
               {"1e999", false, 0},   {"nan", false, 0},       {"inf", false, 0}, {"", false, 0},
               {"1.5 ", false, 0},    {"0x10", false, 0},      {"++1", false, 0}, {"+-1", false, 0}};
  for (const RealCase& c : reals) {
    double v = 99;
    EXPECT_EQ(TEXT_atof(c.text, &v), c.read) << c.text;
    EXPECT_EQ(v, c.read ? c.value : 99) << c.text;
  }
}

}  // namespace
