// The listing window's labelled lines: labels and program texts shown as the
// user reads them, values of the caller's data shown as they are.
#include <gtest/gtest.h>

#include <string>

#include "host/toolkit/listing.hpp"
#include "host_test.hpp"

namespace listing_window_test {

using ListingWindow = host::testing::HostTest;

TEST_F(ListingWindow, LabelsAndProgramTextsLoseTheirPrefixOtherValuesStayAsGiven) {
  struct Case {
    const char* label;
    const char* value;
    const char* shown;
  };
  const Case cases[] = {
      {"Associated Face", "##30No", "Associated Face = No"},
      {"##45Stock", "0.050000", "Stock = 0.050000"},
      {"##07End Point", "##01Edge of Solid Body", "End Point = Edge of Solid Body"},
      {"Name", "##not a number", "Name = ##not a number"},  // no digits: not a program's text
      {"Name", "#1 hole", "Name = #1 hole"},
      {"Empty", nullptr, "Empty = "},
  };
  for (const Case& c : cases) {
    host::clear_listing();
    base_ListWin_OutputString(c.label, c.value);
    ASSERT_EQ(host::listing_lines().size(), 1u) << c.shown;
    EXPECT_EQ(host::listing_lines()[0], c.shown);
  }
  host::clear_listing();
  base_ListWin_OutputReal("##69Position", 50.0);
  base_ListWin_OutputInteger("##12Count", 3);
  ASSERT_EQ(host::listing_lines().size(), 2u);
  EXPECT_EQ(host::listing_lines()[0], "Position = 50.000000");
  EXPECT_EQ(host::listing_lines()[1], "Count = 3");
}

// A value far beyond a fixed buffer keeps every digit: a listing that cut
// it would show another number.
TEST_F(ListingWindow, AVeryLargeRealIsListedWhole) {
  host::clear_listing();
  base_ListWin_OutputReal("##69Position", 1e70);
  ASSERT_EQ(host::listing_lines().size(), 1u);
  EXPECT_EQ(host::listing_lines()[0],
            "Position = 10000000000000000725314363815292351261583744096465219555182101554790400.000000");
}

}  // namespace listing_window_test
