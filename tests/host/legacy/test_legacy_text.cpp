// Counted texts and lists read within their buffers, the list builders'
// slots and placeholders, and the fixed-field text routines.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/geom/math.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/text.hpp"
#include "legacy/counted_text.hpp"
#include "legacy_fixture.hpp"

namespace {

using legacy_test::msg;
using legacy_test::str;
using Entries = std::vector<std::string>;

// The limit itself is a valid length: a text may fill the whole buffer, and its end is known from
// the length and not from a closing NUL.
TEST(LegacyCountedText, LengthOutsideItsBufferIsInvalid) {
  const struct {
    int length;
    bool valid;
  } cases[] = {{-1, false}, {0, true}, {5, true}, {C_MSG_CHARS, true}, {C_MSG_CHARS + 1, false}, {-2147483647, false}};
  C_MSG_PTR text = msg("hello");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    text.length = c.length;
    // The old content shows that a refused read empties the output, so a caller who ignores the
    // answer does not go on with an earlier text.
    std::string out = "stale";
    EXPECT_EQ(host::legacy::read_counted(&text, out), c.valid);
    if (!c.valid) { EXPECT_EQ(out, ""); }
  }
  C_MSG_PTR small = msg("kept");
  // Writing a text one character too long is refused as a whole; neither the text nor the length
  // of the record changes, so it still reads "kept".
  EXPECT_FALSE(host::legacy::write_counted(&small, std::string(C_MSG_CHARS + 1, 'x')));
  EXPECT_EQ(str(small), "kept");
}

// Fields keep their places even when empty: in "A**C*D" the cue is empty and C is still the
// alternate. A fourth field, here D, is dropped.
TEST(LegacyCountedText, TitleSplitsIntoTitleCueAndAlternate) {
  const struct {
    const char* text;
    const char* title;
    const char* cue;
    const char* alternate;
  } cases[] = {
      {"Only", "Only", "", ""},
      {"A*B", "A", "B", ""},
      {"A*B*C", "A", "B", "C"},
      {"A**C*D", "A", "", "C"},
      {"*", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto lines = host::legacy::split_title(c.text);
    EXPECT_EQ(lines.title, c.title);
    EXPECT_EQ(lines.cue, c.cue);
    EXPECT_EQ(lines.alternate, c.alternate);
  }
}

TEST(LegacyCountedList, ShowsAtMostTheEntriesItHolds) {
  const struct {
    const char* text;
    int count;
    Entries entries;
    // The number of entries the count promises but the text does not close: a count of 5 over
    // "Yes*No*" is short by 3. A negative count is read as no entries, so nothing is short.
    int short_by;
  } cases[] = {
      {"Yes*No*", 2, {"Yes", "No"}, 0},
      {"Yes*No*", 1, {"Yes"}, 0},
      {"Yes*No*", 5, {"Yes", "No"}, 3},
      {"Yes*No", 2, {"Yes"}, 1},  // an entry is there only when closed
      {"Yes*No*", -3, {}, 0},
      {"", 4, {}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    C_LIST list = host::legacy::list_of(c.text);
    // The count is replaced after the list is built, so that it can disagree with the text.
    list.count = c.count;
    int short_by = -1;
    EXPECT_EQ(host::legacy::list_entries(&list, &short_by), c.entries);
    EXPECT_EQ(short_by, c.short_by);
  }
}

TEST(LegacyCountedList, FullBufferIsNeverReadPast) {
  C_LIST list;
  std::memset(list.text, 'x', sizeof list.text);  // no NUL anywhere
  // This many slots of width 10 would reach a million characters, so the size of the buffer and
  // not the count has to end the reading.
  list.count = 100000;
  list.slot_width = 10;
  auto slots = host::legacy::list_entries(&list);
  // The buffer gives C_LIST_CHARS / 10 whole slots and one more for the characters left over. A
  // buffer of 256, for example, would give 26 slots with 6 characters in the last.
  EXPECT_EQ(slots.size(), static_cast<std::size_t>(C_LIST_CHARS / 10 + 1));
  EXPECT_EQ(slots.back(), std::string(C_LIST_CHARS % 10, 'x'));
  // With no slot width the entries are no longer read by position but by their closing '*'.
  list.slot_width = 0;
  EXPECT_TRUE(host::legacy::list_entries(&list).empty()) << "no '*' closes an entry";
  // A '*' in the very last character closes one entry that takes up all the rest of the buffer, so
  // the last position has to be looked at too.
  list.text[C_LIST_CHARS - 1] = '*';
  EXPECT_EQ(host::legacy::list_entries(&list).size(), 1u);
}

// The builders: each placeholder filled, a slot exactly full, a longer text cut.
TEST(LegacyListBuilders, FillTheirPlaceholderIntoTheSlot) {
  // Items are counted from 1, so &three picks "Count %I". Item 0, used by the last case below,
  // takes the whole text as the template, with its '*' included.
  const C_MSG_PTR feeds = msg("Units    - %C*Feedrate - %.4F*Count %I*");
  const C_MSG_PTR units = msg("IPM*IPR*MMPM*");
  const int one = 1, two = 2, three = 3, whole = 0;
  // "Count -42" has nine characters: it fills a slot of 9 exactly and loses its last digit in a
  // slot of 8.
  const int w37 = 37, w8 = 8, w9 = 9;
  const double rate = 12.5;
  const int count = -42, mmpm = 2, outside = 7;
  // A value with '%' and '*' in it shows that an inserted text is not searched for placeholders or
  // split. m066 puts in the whole text, while m067 picks one entry by number, counted from 1, and
  // puts in the number itself when there is no such entry.
  const C_MSG_PTR star = msg("50%*off");

  struct Case {
    const char* name;
    // The builders take different arguments, so each case wraps its call in a lambda. The lambdas
    // refer to the locals above, which live until the loop is done.
    std::function<void(C_LIST*)> build;
    std::string slot;
  };
  const C_MSG_PTR* f = &feeds;
  const C_MSG_PTR* u = &units;
  const C_MSG_PTR* s = &star;
  const Case cases[] = {
      {"m052 as it stands", [&](C_LIST* l) { m052(l, &one, &w37, f, &three); }, "Count %I"},
      {"m055 %I", [&](C_LIST* l) { m055(l, &one, &w37, f, &three, &count); }, "Count -42"},
      {"m060 %.4F", [&](C_LIST* l) { m060(l, &one, &w37, f, &two, &rate); }, "Feedrate - 12.5000"},
      {"m066 %C", [&](C_LIST* l) { m066(l, &one, &w37, f, &one, s); }, "Units    - 50%*off"},
      {"m067 %C by value", [&](C_LIST* l) { m067(l, &one, &w37, f, &one, u, &mmpm); }, "Units    - MMPM"},
      {"m067 outside", [&](C_LIST* l) { m067(l, &one, &w37, f, &one, u, &outside); }, "Units    - 7"},
      {"exactly full", [&](C_LIST* l) { m055(l, &one, &w9, f, &three, &count); }, "Count -42"},
      {"cut at the slot", [&](C_LIST* l) { m055(l, &one, &w8, f, &three, &count); }, "Count -4"},
      {"whole template", [&](C_LIST* l) { m066(l, &one, &w37, s, &whole, s); }, "50%*off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new list because the slot width belongs to the list: after a slot of 37,
    // one of 9 or 8 would be refused.
    C_LIST list;
    c.build(&list);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(host::legacy::list_entries(&list), Entries{c.slot});
    const std::size_t width = static_cast<std::size_t>(list.slot_width);
    EXPECT_EQ(std::string(list.text, width).size(), width);
    // A NUL follows the slot even when the text fills it to the last character.
    EXPECT_EQ(list.text[width], '\0');
  }
}

TEST(LegacyListBuilders, SlotsSkippedAreBlankAndEachPlaceholderFilledInTurn) {
  const C_MSG_PTR templ = msg("REPLACE WITH %C AND %C*");
  const C_MSG_PTR values = msg("TMARK*SET/ADJUST*");
  const C_MSG_PTR plain = msg("LIST ALL*LIST*");
  const int one = 1, two = 2, three = 3, width = 37;
  C_LIST list;
  // Slot 3 is filled first, on an empty list, which makes slots 1 and 2 exist as blanks. The two
  // %C take "TMARK" and "SET/ADJUST" in that order. m052 then fills slot 1 with the second item,
  // and slot 2 stays blank.
  xledit(&list, &three, &width, &templ, &one, &values);
  m052(&list, &one, &width, &plain, &two);
  EXPECT_EQ(host::legacy::list_entries(&list), (Entries{"LIST", "", "REPLACE WITH TMARK AND SET/ADJUST"}));
}

TEST(LegacyListBuilders, BadSlotsChangeNothing) {
  const C_MSG_PTR templ = msg("Entry*");
  // Slot n ends at character 37 * n, so C_LIST_CHARS / 37 + 1 is the first slot that no longer
  // fits. The template has one entry, so item 2 is the first one missing.
  const int one = 1, zero = 0, minus = -1, width = 37, other = 20, beyond = C_LIST_CHARS / 37 + 1, missing = 2;
  const struct {
    const char* name;
    const int* slot;
    const int* width;
    const int* item;
  } cases[] = {
      {"slot 0", &zero, &width, &one},          {"negative slot", &minus, &width, &one},
      {"width 0", &one, &zero, &one},           {"beyond the buffer", &beyond, &width, &one},
      {"another width", &one, &other, &one},    {"item not there", &one, &width, &missing},
      {"negative item", &one, &width, &minus},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    C_LIST list;
    // One good entry fixes the list's width at 37 and its count at 1. Without it the case with
    // width 20 would have nothing to contradict.
    m052(&list, &one, &width, &templ, &one);
    C_LIST before = list;
    m052(&list, c.slot, c.width, &templ, c.item);
    EXPECT_EQ(list.count, before.count);
    EXPECT_EQ(list.slot_width, before.slot_width);
    // The whole buffer is compared, not just the visible text, so a write into a later slot would
    // show as well.
    EXPECT_EQ(std::memcmp(list.text, before.text, sizeof list.text), 0);
  }
}

class LegacyTextRoutines : public legacy_test::LegacyTest {};

TEST_F(LegacyTextRoutines, FixedFieldsAndCharacters) {
  // The field has no room for a NUL, so it is always read with its length of 8.
  char field[8];
  const int eight = 8;
  const C_MSG_PTR name = msg("PART_FILE_NAME");
  // A longer text is cut to the field's width and a shorter one filled up with blanks. xltc goes
  // the other way and drops the blanks at the end, so "AB" comes back with its own length.
  xlct(&name, &eight, field);
  EXPECT_EQ(std::string(field, 8), "PART_FIL");
  const C_MSG_PTR shorter = msg("AB");
  xlct(&shorter, &eight, field);
  EXPECT_EQ(std::string(field, 8), "AB      ");
  C_MSG_PTR back = msg("x");
  xltc(field, &eight, &back);
  EXPECT_EQ(str(back), "AB");

  C_MSG_PTR title = msg("Show Boundary");
  const int after = 21, star = 42, bad = 10;
  // "Show Boundary" has 13 characters, so 8 blanks bring it to 21 and the character with code 42,
  // a '*', becomes the 22nd.
  xlas(&title, &after, &star);
  EXPECT_EQ(str(title), "Show Boundary        *");
  xlas(&title, &after, &bad);
  EXPECT_EQ(str(title), "Show Boundary        *") << "a control character is not put";

  char upper[] = "ab1c";
  const int three = 3;
  // Only the first three characters are raised: the digit has no upper case, and the 'c' lies
  // beyond the length.
  xlsup(upper, &three);
  EXPECT_STREQ(upper, "AB1c");
}

// Every %J is filled, so "%J-%J" with -7 gives "-7--7". Other placeholders and a lone '%' at the
// end are copied as they are.
TEST_F(LegacyTextRoutines, LineNumberTitles) {
  const struct {
    const char* templ;
    int value;
    const char* filled;
  } cases[] = {
      {"EDIT TEXT LINE*LINE NUMBER = %J", 120, "EDIT TEXT LINE*LINE NUMBER = 120"},
      {"%J-%J", -7, "-7--7"},
      {"NO NUMBER %I %s %", 5, "NO NUMBER %I %s %"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templ);
    const C_MSG_PTR templ = msg(c.templ);
    C_MSG_PTR out = msg("old");
    nledit(&templ, &c.value, &out);
    EXPECT_EQ(str(out), c.filled);
  }
  // A template as long as a counted text holds is cut there, never past it.
  C_MSG_PTR full{};
  full.length = C_MSG_CHARS;
  std::memset(full.text, 'x', sizeof full.text);
  // The nine digits take the place of two characters, which makes the text seven too long. The
  // seven last 'x' are lost and the result is exactly as long as the buffer.
  std::memcpy(full.text, "%J", 2);
  const int big = 123456789;
  C_MSG_PTR out{};
  nledit(&full, &big, &out);
  EXPECT_EQ(out.length, C_MSG_CHARS);
  EXPECT_EQ(std::string(out.text, 9), "123456789");
  C_MSG_PTR unreadable{};
  // A template that cannot be read gives an empty text; the output still held the full text of the
  // call before, and that must not remain.
  unreadable.length = -1;
  nledit(&unreadable, &big, &out);
  EXPECT_EQ(out.length, 0);
}

TEST_F(LegacyTextRoutines, NameCheck) {
  const struct {
    const char* name;
    // 0 accepts the name, 1 reports a character such as '*', 2 a blank at the start, which
    // includes a field of blanks only, and 3 a blank inside the name. Only with 3 is the text
    // changed, the inner blank becoming '_'; the blanks that fill the field stay.
    int result;
    const char* after;
  } cases[] = {
      {"CYCLE1  ", 0, "CYCLE1  "}, {"CY*LE   ", 1, "CY*LE   "}, {" CYCLE  ", 2, " CYCLE  "},
      {"MY CYC  ", 3, "MY_CYC  "}, {"        ", 2, "        "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char text[9];
    // Nine bytes are copied, the field of eight and the NUL that the string comparison needs.
    // um035p is told of eight only.
    std::memcpy(text, c.name, 9);
    const int length = 8;
    int result = -1;
    um035p(text, &length, &result);
    EXPECT_EQ(result, c.result);
    EXPECT_STREQ(text, c.after);
  }
}

TEST_F(LegacyTextRoutines, EqualityWithinTolerance) {
  // Both values are taken from the tolerance itself, so the test holds whatever its size: half of
  // it counts as equal to zero, ten times of it does not.
  const double zero = 0, tiny = EQ_ask_number_tolerance() / 2, small = EQ_ask_number_tolerance() * 10;
  int equal = -1;
  h805(&tiny, &zero, &equal);
  EXPECT_EQ(equal, 1);
  h805(&small, &zero, &equal);
  EXPECT_EQ(equal, 0);
}

}  // namespace
