// The legacy menu state: the two saved words and the fields of the mode bits
// (the listing expansion mode and the insertion flag) within them.
#include <gtest/gtest.h>

#include <string>

#include "host/context.hpp"
#include "host/legacy/menu_state.hpp"
#include "host_test.hpp"

namespace {

using LegacyModeBits = host::testing::HostTest;

// A field is named by its first bit, counted from the lowest, and its width in bits. The start
// value of -1 shows whether mbtex wrote an answer.
int read_field(int first, int width) {
  int value = -1;
  mbtex(&first, &width, &value);
  return value;
}
void write_field(int first, int width, int value) { mbtin(&first, &width, &value); }

int expansion() { return read_field(LEGACY_EXPANSION_FIRST_BIT, LEGACY_EXPANSION_WIDTH); }
int insertion() { return read_field(LEGACY_INSERTION_BIT, 1); }

TEST_F(LegacyModeBits, ExpansionModeAndInsertionFlagAreFieldsOfTheModeWord) {
  EXPECT_EQ(expansion(), 0) << "a fresh context has no mode bits set";
  EXPECT_EQ(insertion(), 0);
  // The positions are given as plain numbers here and read back through the LEGACY_ constants, so
  // a change to either constant makes the test fail.
  write_field(0, 8, 3);
  write_field(14, 1, 1);
  EXPECT_EQ(expansion(), 3);
  EXPECT_EQ(insertion(), 1);
  // The mode 3 sits in the low eight bits and the flag in bit 14, which makes the word 16384 + 3 =
  // 16387.
  EXPECT_EQ(host::legacy_menu_state()[LEGACY_MODE_BITS_WORD], 3 | (1 << 14));
  EXPECT_EQ(host::legacy_menu_state()[LEGACY_DISPLAY_WORD], 0) << "the display word is not a mode bit";
  // Going from 3 to 1 has to clear a bit, so the write must replace the whole field and not just
  // add bits to it.
  write_field(0, 8, 1);
  EXPECT_EQ(insertion(), 1) << "writing the expansion mode keeps the insertion flag";
  write_field(14, 1, 0);
  EXPECT_EQ(expansion(), 1) << "clearing the insertion flag keeps the expansion mode";
  EXPECT_EQ(insertion(), 0);
}

TEST_F(LegacyModeBits, SavedWordsBringTheFieldsBack) {
  write_field(0, 8, 2);
  write_field(14, 1, 1);
  host::legacy_menu_state()[LEGACY_DISPLAY_WORD] = 1;
  int saved[LEGACY_MENU_STATE_WORDS] = {-1, -1};
  // The form with one argument copies all the saved words, the display word as well as the mode
  // bits. The matching mbtin below puts both back.
  mbtex(saved);
  // Another module works its own state.
  write_field(0, 8, 4);
  write_field(14, 1, 0);
  host::legacy_menu_state()[LEGACY_DISPLAY_WORD] = 0;
  mbtin(saved);
  EXPECT_EQ(expansion(), 2);
  EXPECT_EQ(insertion(), 1);
  EXPECT_EQ(host::legacy_menu_state()[LEGACY_DISPLAY_WORD], 1);
}

TEST_F(LegacyModeBits, FieldsOutsideTheModeBitsAndValuesThatDoNotFitAreRefused) {
  write_field(0, 8, 4);
  write_field(14, 1, 1);
  // The word is 4 + 16384 here. With bits set in both fields, a refused write that cleared
  // something would be noticed too.
  const int before = host::legacy_menu_state()[LEGACY_MODE_BITS_WORD];
  struct Case {
    const char* what;
    int first;
    int width;
    int value;
  };
  // A field must lie within bits 0 to 30. First bit 24 with width 8 ends at bit 31, the sign bit,
  // and is refused. The value must fit as well: eight bits hold at most 255, so 256 is too large.
  const Case cases[] = {
      {"negative first bit", -1, 8, 1},   {"no width", 0, 0, 1},
      {"negative width", 0, -3, 1},       {"past the sign bit", 31, 1, 1},
      {"reaches the sign bit", 24, 8, 1}, {"wider than the word", 0, 40, 1},
      {"value too large", 0, 8, 256},     {"negative value", 0, 8, -1},
      {"two in one bit", 14, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t notes = ctx().log().size();
    write_field(c.first, c.width, c.value);
    EXPECT_EQ(host::legacy_menu_state()[LEGACY_MODE_BITS_WORD], before) << "nothing changes";
    EXPECT_EQ(ctx().log().size(), notes + 1) << "the refusal is noted";
  }
  EXPECT_EQ(read_field(24, 8), 0) << "a field reaching the sign bit reads as 0";
  EXPECT_EQ(read_field(-1, 8), 0);
  int first = 0;
  int width = 8;
  mbtex(&first, &width, nullptr);  // no place for the value: nothing happens
  mbtin(&first, &width, nullptr);
  EXPECT_EQ(host::legacy_menu_state()[LEGACY_MODE_BITS_WORD], before);
}

TEST_F(LegacyModeBits, TheWidestFieldHoldsItsLargestValue) {
  // All 31 usable bits are set at once, so every smaller field is full: the flag reads 1 and the
  // eight bits of the mode read 255.
  write_field(0, 31, 0x7fffffff);
  EXPECT_EQ(read_field(0, 31), 0x7fffffff);
  EXPECT_EQ(insertion(), 1);
  EXPECT_EQ(expansion(), 255);
}

}  // namespace
