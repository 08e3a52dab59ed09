// The legacy listing routines over the listing window: open or refused,
// lines, the user's stop, and listings on a device the caller opened.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/legacy/listing.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"

namespace {

using LegacyListing = host::testing::HostTest;
using Lines = std::vector<std::string>;

// Writes a text with its own length; answers the stop flag.
int write(const std::string& text) {
  const int length = static_cast<int>(text.size());
  // The start value is neither of the two answers, so a result of 0 or 1 comes from g512.
  int stop = -1;
  g512(text.c_str(), &length, &stop);
  return stop;
}

TEST_F(LegacyListing, LinesGoToTheWindowBetweenOpenAndClose) {
  int status = -1;
  g510(&status);
  ASSERT_EQ(status, LISTING_OPEN);
  EXPECT_TRUE(host::listing_device_open());
  EXPECT_EQ(host::legacy_listings_open(), 1);
  struct Case {
    const char* text;
    // The length is separate from the text and decides how much is written: 0 gives an empty line,
    // and 18 keeps "Library Entry" with five blanks behind it. A NUL inside the length ends the
    // line early, so five characters of "ab\0cd" give "ab".
    int length;
    const char* written;
  };
  const Case cases[] = {
      {"Boundaries", 10, "Boundaries"},
      {" ", 1, " "},
      {"ignored", 0, ""},
      {"Library Entry      Type and more", 18, "Library Entry     "},
      {"ab\0cd", 5, "ab"},
  };
  for (const Case& c : cases) {
    int stop = -1;
    g512(c.text, &c.length, &stop);
    EXPECT_EQ(stop, 0) << c.text;
  }
  g511();
  EXPECT_FALSE(host::listing_device_open());
  EXPECT_EQ(host::legacy_listings_open(), 0);
  // The lines can still be read after the window has closed.
  EXPECT_EQ(host::listing_lines(), (Lines{"Boundaries", " ", "", "Library Entry     ", "ab"}));
}

TEST_F(LegacyListing, ARefusedListingOpensNothing) {
  host::set_listing_refused(true);
  int status = -1;
  g510(&status);
  EXPECT_EQ(status, LISTING_REFUSED);
  EXPECT_EQ(host::listing_device_opened(), 0);
  EXPECT_EQ(host::legacy_listings_open(), 0);
  // The same call works once the refusal is lifted, so the refused attempt left nothing half open.
  host::set_listing_refused(false);
  g510(&status);
  EXPECT_EQ(status, LISTING_OPEN);
  g511();
}

TEST_F(LegacyListing, TheUsersStopEndsTheListingUntilItCloses) {
  int status = -1;
  g510(&status);
  // Two more lines are let through. The second is still answered with 0, and the third is the
  // first to be dropped and answered with 1.
  host::stop_listing_after(2);
  EXPECT_EQ(write("one"), 0);
  EXPECT_EQ(write("two"), 0);
  EXPECT_EQ(write("three"), 1) << "stopped: the caller ends its listing";
  EXPECT_EQ(write("four"), 1) << "the stop holds for every later line";
  g511();
  // The stopped lines were not written, so a caller who goes on after the stop adds nothing to the
  // window.
  EXPECT_EQ(host::listing_lines(), (Lines{"one", "two"}));
  g510(&status);
  EXPECT_EQ(write("next listing"), 0) << "the stop ended with the listing";
  g511();
  EXPECT_EQ(host::listing_lines().back(), "next listing");
}

TEST_F(LegacyListing, BadLinesAndClosesChangeNothing) {
  int status = -1;
  g510(&status);
  const std::size_t notes = ctx().log().size();
  const int negative = -4;
  const int five = 5;
  int stop = -1;
  // A refused line is not a stop: the flag is set to 0, so the caller's listing goes on.
  g512("text", &negative, &stop);
  EXPECT_EQ(stop, 0);
  g512(nullptr, &five, &stop);
  g512("text", nullptr, &stop);
  EXPECT_TRUE(host::listing_lines().empty());
  g511();
  g511();  // nothing more is open
  EXPECT_EQ(host::listing_device_closed(), 1) << "a close without an open does not close the window";
  // The four notes are for the negative length, the null text, the null length and the second
  // g511.
  EXPECT_EQ(ctx().log().size(), notes + 4) << "each refusal is noted";
}

TEST_F(LegacyListing, OnTheCallersDeviceBufferedLinesAreWrittenAndTheStopEnds) {
  const int answer = BASE_LISTWIN_open_device();
  ASSERT_EQ(answer, 1) << "this open made the window";
  EXPECT_EQ(BASE_LISTWIN_open_device(), 0) << "a nested open finds it open";
  // This ends the nested open only. The window stays open for the caller until the close at the
  // end of the test.
  BASE_LISTWIN_close_device();
  host::clear_listing();
  // The value passed on is the answer of the open: 1 says the window is new, and its start is
  // marked. Passing 0 further down adds no mark, but writes out the buffered lines and ends the
  // stop.
  g513(&answer);
  EXPECT_EQ(host::listing_scroll_marks(), std::vector<std::size_t>{0}) << "the listing starts here";
  LISTUI_buffer_text();
  // Buffered lines count towards the stop too: "buffered" uses up the one line allowed, and
  // "stopped" never reaches the buffer.
  host::stop_listing_after(1);
  EXPECT_EQ(write("buffered"), 0);
  EXPECT_EQ(write("stopped"), 1);
  EXPECT_TRUE(host::listing_lines().empty()) << "the buffer holds the line";
  const int again = 0;
  g513(&again);
  EXPECT_EQ(host::listing_lines(), Lines{"buffered"});
  EXPECT_EQ(host::listing_scroll_marks().size(), 1u) << "no new start for a window that was open";
  EXPECT_EQ(write("after"), 0) << "the stop ended";
  BASE_LISTWIN_close_device();
  EXPECT_EQ(host::listing_lines(), (Lines{"buffered", "after"}));
}

// The window keeps its lines as one text; what is read back follows every
// write, flush and clear, also after an earlier read.
TEST_F(LegacyListing, TheWindowReadsBackItsLinesAcrossWritesFlushesAndClears) {
  listUIaddLine("one");
  // A null line is written as an empty one and counts as a line.
  base_ListWin_OutputLine(nullptr);
  EXPECT_EQ(host::listing_lines(), (Lines{"one", ""}));
  LISTUI_buffer_text();
  // The view covers only the first three characters of the literal, so its length and not the NUL
  // must end the line.
  listUIaddLine(std::string_view("two and more", 3));
  base_ListWin_OutputString("Label", "v");
  EXPECT_EQ(host::listing_lines(), (Lines{"one", "", "Label = v"})) << "labelled values are not buffered";
  EXPECT_EQ(host::listing_line_count(), 3u);
  LISTUI_flush_text();
  // The flush adds the buffered "two" at the end, so it comes after "Label = v" although it was
  // given first.
  EXPECT_EQ(host::listing_lines(), (Lines{"one", "", "Label = v", "two"}));
  host::clear_listing();
  EXPECT_EQ(host::listing_line_count(), 0u);
  EXPECT_TRUE(host::listing_lines().empty());
  // The lines were read just before the clear. An answer kept from that reading would still show
  // the old text here.
  listUIaddLine("three");
  EXPECT_EQ(host::listing_lines(), Lines{"three"});
}

}  // namespace
