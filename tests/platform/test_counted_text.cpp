// Counted texts, lists, file-name and name records of the legacy modules read
// and written within their buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/counted_text.hpp"
#include "platform/name_record.hpp"

namespace {

using Entries = std::vector<std::string>;

// Checks that the readers and writers of the fixed-size legacy records stay within their buffers
// when a stored length or count is wrong. The tests build a record, overwrite its length, count or
// slot width with values outside the valid range, and read it back. Output strings start as
// "stale" to show whether a failed read clears them or leaves them alone. The writers are checked
// for refusing oversized or null targets without touching the old content, and the makers for
// cutting instead.
TEST(PlatformCountedText, LengthOutsideItsBufferIsInvalid) {
  const struct {
    int length;
    bool valid;
    std::string read;
  } cases[] = {{-1, false, ""},      {0, true, ""}, {5, true, "hello"}, {3, true, "hel"},
               {C_MSG_CHARS, true, "hello" + std::string(C_MSG_CHARS - 5, '\0')},
               {C_MSG_CHARS + 1, false, ""}, {-2147483647, false, ""}};
  C_MSG_PTR text = platform::counted("hello");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    text.length = c.length;
    std::string out = "stale";
    EXPECT_EQ(platform::read_counted(&text, out), c.valid);
    EXPECT_EQ(out, c.read);
  }
  std::string out = "stale";
  EXPECT_FALSE(platform::read_counted(nullptr, out));
  EXPECT_EQ(out, "");
}

TEST(PlatformCountedText, WritesWhatFitsAndRefusesTheRest) {
  C_MSG_PTR text = platform::counted("kept");
  // One character too many is refused whole: length and text stay as they were. A text of exactly
  // C_MSG_CHARS is accepted below because the length, not a terminator, marks its end.
  EXPECT_FALSE(platform::write_counted(&text, std::string(C_MSG_CHARS + 1, 'x')));
  EXPECT_EQ(text.length, 4);
  EXPECT_EQ(std::string(text.text, 4), "kept");
  EXPECT_TRUE(platform::write_counted(&text, std::string(C_MSG_CHARS, 'y'))) << "a text that fills the buffer fits";
  EXPECT_EQ(text.length, C_MSG_CHARS);
  EXPECT_TRUE(platform::write_counted(&text, ""));
  EXPECT_EQ(text.length, 0);
  EXPECT_FALSE(platform::write_counted(nullptr, "x"));
  // The maker for constant texts cuts at the buffer instead of refusing.
  const C_MSG_PTR cut = platform::counted(std::string(C_MSG_CHARS + 7, 'z'));
  EXPECT_EQ(cut.length, C_MSG_CHARS);
}

TEST(PlatformCountedList, ShowsAtMostTheEntriesItHolds) {
  // A '*' closes an entry, and count limits how many are returned. short_by is the number of
  // entries count promises beyond those found: a count of 5 over "Yes*No*" yields two entries and
  // 3 short. A negative count gives no entries and no shortage.
  const struct {
    const char* text;
    int count;
    Entries entries;
    int short_by;
  } cases[] = {
      {"Yes*No*", 2, {"Yes", "No"}, 0},
      {"Yes*No*", 1, {"Yes"}, 0},
      {"Yes*No*", 5, {"Yes", "No"}, 3},
      {"Yes*No", 2, {"Yes"}, 1},  // an entry is there only when closed
      {"Yes*No*", -3, {}, 0},
      {"*", 1, {""}, 0},
      {"", 4, {}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    C_LIST list = platform::list_of(c.text);
    // Replaces the count that list_of derived from the text, so that the two disagree.
    list.count = c.count;
    int short_by = -1;
    EXPECT_EQ(platform::list_entries(&list, &short_by), c.entries);
    EXPECT_EQ(short_by, c.short_by);
  }
  EXPECT_EQ(platform::list_of("A*B*C*").count, 3) << "the count is the entries closed";
  EXPECT_TRUE(platform::list_entries(nullptr).empty());
}

TEST(PlatformCountedList, SlotsDropTrailingBlanksAndAFullBufferIsNeverReadPast) {
  C_LIST list;
  std::memcpy(list.text, "Inch      Metric  * %", 21);
  // A slot width other than zero selects fixed slots instead of '*' separators. Here bytes 0 to 9
  // hold "Inch", 10 to 19 hold "Metric  *", and byte 20 holds "%"; blanks inside a slot are kept,
  // only trailing ones go.
  list.slot_width = 10;
  list.count = 3;
  int short_by = -1;
  EXPECT_EQ(platform::list_entries(&list, &short_by), (Entries{"Inch", "Metric  *", "%"}))
      << "'*' and '%' are plain characters in a slot";
  EXPECT_EQ(short_by, 0);

  std::memset(list.text, 'x', sizeof list.text);  // no NUL anywhere
  list.count = 100000;
  const Entries slots = platform::list_entries(&list);
  // The huge count is limited by the buffer: the full slots of 10, plus a last one holding the
  // remaining C_LIST_CHARS % 10 characters.
  ASSERT_EQ(slots.size(), static_cast<std::size_t>(C_LIST_CHARS / 10 + 1));
  EXPECT_EQ(slots.back(), std::string(C_LIST_CHARS % 10, 'x'));
  list.slot_width = 0;
  EXPECT_TRUE(platform::list_entries(&list).empty()) << "no '*' closes an entry";
  // A '*' in the very last byte still closes an entry, making the whole buffer one entry.
  list.text[C_LIST_CHARS - 1] = '*';
  EXPECT_EQ(platform::list_entries(&list).size(), 1u);
}

TEST(PlatformCountedList, WriteRefusesAListThatDoesNotFit) {
  C_LIST list = platform::list_of("Yes*No*");
  // A list of exactly C_LIST_CHARS characters is already too long, unlike a counted text, which
  // may fill its buffer.
  EXPECT_FALSE(platform::write_list(&list, std::string(C_LIST_CHARS, '*')));
  EXPECT_EQ(platform::list_entries(&list), (Entries{"Yes", "No"})) << "a refused write changes nothing";
  EXPECT_TRUE(platform::write_list(&list, "One*"));
  EXPECT_EQ(platform::list_entries(&list), (Entries{"One"})) << "the old entries are gone";
  EXPECT_FALSE(platform::write_list(nullptr, "A*"));
}

TEST(PlatformLegacyRecords, FileNameTextWithinItsBuffer) {
  const struct {
    int length;
    bool read;
    std::string text;
  } cases[] = {{4, true, "a.cl"}, {0, true, ""}, {-1, false, "stale"}, {FSPEC_MAX_LENGTH + 1, false, "stale"}};
  // The buffer holds "a.cls", but a length of 4 yields "a.cl": the stored length decides. An
  // invalid length leaves the output untouched, whereas read_counted empties it.
  FSPEC spec{};
  std::memcpy(spec.text, "a.cls", 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    spec.length = c.length;
    std::string text = "stale";
    EXPECT_EQ(platform::legacy_fspec_text(&spec, &text), c.read);
    EXPECT_EQ(text, c.text);
  }
  EXPECT_FALSE(platform::legacy_fspec_text(nullptr, nullptr));
}

TEST(PlatformLegacyRecords, NameRecordsHoldTagKindAndAtMostSixtyCharacters) {
  const platform::NameRecord record = platform::legacy_name_record(7, 109, "END_MILL_10");
  EXPECT_EQ(record[0], 7);
  EXPECT_EQ(record[1], 109);
  EXPECT_EQ(record[2], 11);
  EXPECT_EQ(std::memcmp(&record[3], "END_MILL_10", 11), 0);
  // Elements 0 to 2 hold tag, kind and length, and the characters start at element 3. Eleven
  // characters reach into element 5, so element 6 is the first that must be wholly zero.
  EXPECT_EQ(record[6], 0) << "the rest is zero";
  EXPECT_EQ(record[17], 0);
  EXPECT_EQ(platform::legacy_record_name(record), "END_MILL_10");

  const std::string long_name(70, 'N');
  platform::NameRecord cut = platform::legacy_name_record(8, 109, long_name);
  EXPECT_EQ(cut[2], 60);
  EXPECT_EQ(platform::legacy_record_name(cut), std::string(60, 'N'));
  // The reader clamps the stored length instead of refusing it: a negative one reads as an empty
  // name, and anything above 60 reads as 60 characters.
  const struct {
    std::int32_t stored;
    std::size_t length;
  } lengths[] = {{0, 0}, {-5, 0}, {61, 60}, {2147483647, 60}};
  for (const auto& c : lengths) {
    cut[2] = c.stored;
    EXPECT_EQ(platform::legacy_record_name(cut).size(), c.length) << c.stored;
  }
}

}  // namespace
