// A text taken apart into its lines.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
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

namespace {

struct ListCase {
  const char* what;
  std::string_view buffer;
  int count;
  int slot_width;
  std::vector<std::string> entries;
  int short_by;
};

TEST(ListTextEntries, StarredAndSlottedTextsGiveTheirEntries) {
  using namespace std::literals;
  const ListCase cases[] = {
      {"entries closed by stars", "ONE*TWO*THREE*", 3, 0, {"ONE", "TWO", "THREE"}, 0},
      {"an entry not closed is not there", "ONE*TWO", 2, 0, {"ONE"}, 1},
      {"an empty entry between stars", "A**B*", 3, 0, {"A", "", "B"}, 0},
      {"no more than the count", "A*B*C*", 2, 0, {"A", "B"}, 0},
      {"the text ends at its first NUL", "A*\0B*"sv, 2, 0, {"A"}, 1},
      {"slots lose their trailing blanks", "AB  CD  E   ", 3, 4, {"AB", "CD", "E"}, 0},
      {"a blank slot is an empty entry", "    X   ", 2, 4, {"", "X"}, 0},
      {"a slot cut by the text shows what it holds", "AB  C", 3, 4, {"AB", "C"}, 1},
      {"no count, no entries", "A*B*", 0, 0, {}, 0},
      {"a negative count, no entries", "A*B*", -3, 0, {}, 0},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    int short_by = -1;
    EXPECT_EQ(textkit::list_text_entries(c.buffer, c.count, c.slot_width, &short_by), c.entries);
    EXPECT_EQ(short_by, c.short_by);
  }
}

}  // namespace
