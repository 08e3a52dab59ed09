// The library's text conveniences and its reading of the platform's
// environment.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "host/env.hpp"
#include "host_test.hpp"
#include "platform/env.hpp"
#include "platform/text.hpp"

namespace {

using host::testing::HostTest;

// Checks the platform's text helpers against exact expected texts, then env_get with a variable
// that is set, empty and unset. The text cases are plain tests without the host fixture; only the
// environment case uses it. Lengths in the copy and cut cases count bytes, not characters.
class TextEnvTest : public HostTest {};

TEST(PlatformText, FormatFillsWholeNumbersAndLongTextsWithoutCutting) {
  EXPECT_EQ(platform::format("%d/%s", INT_MIN, "x"), std::to_string(INT_MIN) + "/x");
  // The result is 5,002 bytes long, so a fixed buffer of a smaller size would cut it.
  const std::string long_text(5000, 'a');
  EXPECT_EQ(platform::format("<%s>", long_text.c_str()), "<" + long_text + ">");
  EXPECT_EQ(platform::format("%s", ""), "");
  EXPECT_EQ(platform::format("%.3f", 1.0 / 3.0), "0.333");
}

TEST(PlatformText, RealTextShowsTenSignificantDigitsWhateverTheSize) {
  // The expected texts are those of printf's %.10g: -123456789012 has exponent 11, too large for
  // ten digits, so it turns to exponent form, and its rounded digits 1.234567890 lose the trailing
  // zero.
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
  for (const auto& c : cases) EXPECT_EQ(platform::real_text(c.value), c.text) << c.text;
}

TEST(PlatformText, BoundedCopyAlwaysTerminatesAndSaysHowMuchItCopied) {
  char buffer[6];
  // The fill leaves no zero byte in the buffer, so a terminator found later must have been written
  // by the copy.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(platform::copy_bounded(buffer, sizeof buffer, "abc"), 3u);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(platform::copy_bounded(buffer, sizeof buffer, "abcdefgh"), 5u) << "one byte kept for the end";
  EXPECT_STREQ(buffer, "abcde");
  EXPECT_EQ(platform::copy_bounded(buffer, 1, "abc"), 0u);
  EXPECT_STREQ(buffer, "");
  // The copy with size 1 has just put a terminator here, so the marker is set again before the
  // size 0 case.
  buffer[0] = 'x';
  EXPECT_EQ(platform::copy_bounded(buffer, 0, "abc"), 0u) << "an empty buffer is not written";
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(platform::copy_bounded(nullptr, 8, "abc"), 0u);
}

TEST(PlatformText, CutsNeverSplitAUtf8Character) {
  // The literal is split before "cd" because c and d are hex digits and would be read as part of
  // the \xA9 escape.
  const std::string text = "ab\xC3\xA9" "cd";  // "abécd": é is two bytes
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  // The é takes bytes 2 and 3. A limit of 3 would end between them, so the cut falls back to 2,
  // while a limit of 4 takes the character whole.
  const Case cases[] = {
      {0, ""}, {2, "ab"}, {3, "ab"}, {4, "ab\xC3\xA9"}, {6, text}, {100, text},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::utf8_prefix(text, c.length), c.prefix) << c.length;
  EXPECT_EQ(platform::excerpt(text, 3), "ab...");
  EXPECT_EQ(platform::excerpt(text, 6), text) << "a text of the length itself is whole";
  // One byte over the default limit is cut and gets dots; without its first character the line is
  // exactly at the limit and stays whole.
  const std::string line(platform::kExcerptLength + 1, 'z');
  EXPECT_EQ(platform::excerpt(line), std::string(platform::kExcerptLength, 'z') + "...");
  EXPECT_EQ(platform::excerpt(line.substr(1)), line.substr(1));
}

TEST_F(TextEnvTest, EnvironmentValuesAsThePlatformTranslatesThem) {
  {
    // Each block ends its guard before the next setting, so a lookup sees only the state set just
    // above it.
    const host::ScopedEnv set("CAMUI_PLATFORM_VALUE", std::string("C:/tmp/values"));
    EXPECT_EQ(platform::env_get("CAMUI_PLATFORM_VALUE"), "C:/tmp/values");
  }
  {
    const host::ScopedEnv empty("CAMUI_PLATFORM_VALUE", std::string());
    EXPECT_EQ(platform::env_get("CAMUI_PLATFORM_VALUE"), "") << "set and empty is not unset";
  }
  const host::ScopedEnv unset("CAMUI_PLATFORM_VALUE", std::nullopt);
  EXPECT_EQ(platform::env_get("CAMUI_PLATFORM_VALUE"), std::nullopt);
  EXPECT_EQ(platform::env_get(""), std::nullopt) << "a name that cannot be";
}

}  // namespace
