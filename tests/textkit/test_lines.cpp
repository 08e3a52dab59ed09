// A text taken apart into its lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textkit/lines.hpp"

namespace {

TEST(Lines, SplitAtEachLineEndWithoutTheEnds) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\n", {"a"}},  // an end at the very end adds no empty line
      {"a\nb", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},  // CR LF ends
      {"\r\n", {""}},
      {"a\r", {"a"}},  // a last line without its LF loses its CR too
      {"a\rb\n", {"a\rb"}},  // a CR inside a line stays
      {"a\r\r\n", {"a\r"}},  // only the one CR before the end goes
      {"a\n\r", {"a", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(textkit::split_lines(c.text), c.lines) << testing::PrintToString(c.text);
}

}  // namespace
