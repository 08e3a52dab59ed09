// Text formatting, real numbers as editable texts, bounded copies into C
// buffers and cuts that never split a UTF-8 character.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "textkit/text.hpp"

namespace {

// Checks textkit's printf-style formatting, real numbers as short texts, bounded copies into C
// buffers and cuts at UTF-8 character boundaries. Sizes and lengths count bytes, not characters.
// The copy and cut cases are tables with rows on both sides of a limit. An excerpt adds its three
// dots after the cut, so the result can be longer than the length asked for.
TEST(TextFormat, FillsWholeNumbersAndLongTextsWithoutCutting) {
  EXPECT_EQ(textkit::format("%d/%s", INT_MIN, "x"), std::to_string(INT_MIN) + "/x");
  const std::string long_text(5000, 'a');
  EXPECT_EQ(textkit::format("<%s>", long_text.c_str()), "<" + long_text + ">");
  EXPECT_EQ(textkit::format("%s", ""), "");
  EXPECT_EQ(textkit::format("%.3f", 1.0 / 3.0), "0.333");
}

TEST(TextFormat, RealTextShowsTenSignificantDigitsWhateverTheSize) {
  // Digits count from the first significant one, and trailing zeros go: 1.2345678901234e60 rounds
  // to 1.234567890e+60 and shows as 1.23456789e+60. The text can therefore lose precision, as 1.0
  // / 3.0 does.
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.1, "0.1"},
               {1.0 / 3.0, "0.3333333333"},
               {25.4, "25.4"},
               {0.0, "0"},
               {-2.5, "-2.5"},
               {-123456789012.0, "-1.23456789e+11"},
               {1e60, "1e+60"},
               {1.2345678901234e60, "1.23456789e+60"},
               {1.7976931348623157e308, "1.797693135e+308"},
               {1e-7, "1e-07"}};
  for (const auto& c : cases) EXPECT_EQ(textkit::real_text(c.value), c.text) << c.text;
}

TEST(TextBoundedCopy, AlwaysTerminatesNeverWritesPastTheBufferAndSaysHowMuchItCopied) {
  struct Case {
    std::size_t size;
    const char* text;
    const char* expected;
    std::size_t copied;
  };
  const Case cases[] = {
      {8, "abc", "abc", 3},      {4, "abc", "abc", 3}, {4, "abcdef", "abc", 3},
      {6, "abcdefgh", "abcde", 5},  // one byte kept for the end
      {1, "abc", "", 0},         {8, "", "", 0},
  };
  for (const auto& c : cases) {
    // Sixteen bytes are more than the largest size in the table, 8, so buffer[c.size] is inside
    // the array and keeps its 'x' unless the copy runs over.
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(textkit::copy_bounded(buffer, c.size, c.text), c.copied) << c.text << " in " << c.size;
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer of " << c.size;
  }
  // With size 0 there is no room even for a terminator, so this byte must stay as it is.
  char untouched = 'x';
  EXPECT_EQ(textkit::copy_bounded(&untouched, 0, "abc"), 0u) << "an empty buffer is not written";
  EXPECT_EQ(untouched, 'x');
  EXPECT_EQ(textkit::copy_bounded(nullptr, 8, "abc"), 0u);
}

TEST(TextCut, PrefixNeverEndsInsideAUtf8Character) {
  // Without the split, the c and d after \xA9 would be read as more hex digits of the escape.
  const std::string text = "ab\xC3\xA9" "cd";  // "abécd": é is two bytes
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  const Case cases[] = {
      {0, ""}, {2, "ab"}, {3, "ab"}, {4, "ab\xC3\xA9"}, {6, text}, {100, text},
  };
  for (const Case& c : cases) EXPECT_EQ(textkit::utf8_prefix(text, c.length), c.prefix) << c.length;
}

TEST(TextCut, ExcerptKeepsShortTextAndCutsLongTextAtACharacter) {
  const std::string sixty(60, 'a');
  struct Case {
    std::string text;
    std::size_t length;
    std::string expected;
  };
  const Case cases[] = {
      {"", 60, ""},
      {"Intol", 60, "Intol"},
      {sixty, 60, sixty},
      {sixty + "b", 60, sixty + "..."},
      {std::string(2'000'000, 'x'), 60, std::string(60, 'x') + "..."},
      {"abcdef", 3, "abc..."},
      {"ab\u00e9cd", 3, "ab..."},  // the two-byte e acute is not split
      {"ab\u00e9cd", 4, "ab\u00e9..."},
      {"ab\u00e9cd", 6, "ab\u00e9cd"},     // a text of the length itself is whole
      {"\u20ac\u20ac", 4, "\u20ac..."},  // three-byte euro signs
  };
  for (const auto& c : cases) {
    // The label is cut to 20 bytes because one row's text is 2,000,000 bytes long.
    EXPECT_EQ(textkit::excerpt(c.text, c.length), c.expected) << c.text.substr(0, 20) << " at " << c.length;
  }
  // The two calls below leave out the length, so their expected texts hold only while the default
  // is 60; the assertion stops the test first if it is not.
  ASSERT_EQ(textkit::kExcerptLength, 60u) << "messages quote 60 bytes by default";
  EXPECT_EQ(textkit::excerpt(sixty + "b"), sixty + "...");
  EXPECT_EQ(textkit::excerpt(sixty), sixty);
}

}  // namespace
