/*
 * Runs text files through the tool path listing and compares the listed lines, the status message
 * and how often the listing device was opened and closed. The tests write their input to the
 * temporary directory and pass its path or, for the search path, its bare name. The device is
 * opened and closed once per call, even when no file can be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "events_output/ui_zad_output.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"

namespace {

class ZadOutputTest : public host::testing::HostTest {
 protected:
  // Binary mode keeps the newlines exactly as the test wrote them.
  std::string write(const std::string& name, const std::string& contents) {
    const std::filesystem::path path = host::temp_directory() / name;
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
  }
};

TEST_F(ZadOutputTest, ListsEveryLineOfTheFileAndCountsThem) {
  struct Case {
    const char* contents;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"GOTO/1,2,3\n\nGOTO/4,5,6", {"GOTO/1,2,3", "", "GOTO/4,5,6"}},  // empty line kept, last without newline
      {"RAPID\nGOTO/0,0,5\n", {"RAPID", "GOTO/0,0,5"}},
      {"\n\n", {"", ""}},
      {"100% feed %s %d\n", {"100% feed %s %d"}},  // text is data, never a format
  };
  for (const Case& c : cases) {
    host::clear_listing();
    UI_ZAD_output_to_ld(write("listing.txt", c.contents).c_str());
    EXPECT_EQ(host::listing_lines(), c.listed) << c.contents;
    EXPECT_EQ(host::status_area(), "Tool Path Listing has " + std::to_string(c.listed.size()) + " lines.");
  }
  // One opening and one closing for each of the four cases; clear_listing does not reset these
  // counts.
  EXPECT_EQ(host::listing_device_opened(), 4);
  EXPECT_EQ(host::listing_device_closed(), 4);
  EXPECT_EQ(host::listing_scroll_marks().size(), 4u);
}

TEST_F(ZadOutputTest, MissingFileListsNothingButOpensAndClosesTheDevice) {
  for (const char* name : {"no_such_listing.txt", "", "/nonexistent/dir/listing.txt"}) {
    UI_ZAD_output_to_ld(name);
    EXPECT_TRUE(host::listing_lines().empty()) << name;
    EXPECT_FALSE(host::listing_device_open());
  }
  // With the three names above, the null name makes the fourth call.
  UI_ZAD_output_to_ld(nullptr);
  EXPECT_EQ(host::listing_device_opened(), 4);
  EXPECT_EQ(host::listing_device_closed(), 4);
  EXPECT_TRUE(host::status_area().empty()) << "no message for a file that did not open";
}

TEST_F(ZadOutputTest, FindsARelativeNameOnTheSearchPath) {
  write("found_on_path.txt", "LOAD/TOOL,1\n");
  // The first directory does not exist, so the search has to go on to the second.
  host::ScopedEnv path("ZQII_CAM_FILE_SEARCH_PATH", "/nonexistent:" + host::temp_directory().string());
  UI_ZAD_output_to_ld("found_on_path.txt");
  EXPECT_EQ(host::listing_lines(), std::vector<std::string>{"LOAD/TOOL,1"});
}

TEST_F(ZadOutputTest, ALineLongerThanTheReadBufferComesInPieces) {
  const std::string long_line(1500, 'x');
  UI_ZAD_output_to_ld(write("long.txt", long_line + "\nEND\n").c_str());
  // The 1500 characters arrive as two lines and END is the third; where the cut falls is left
  // open.
  ASSERT_EQ(host::listing_lines().size(), 3u);
  EXPECT_EQ(host::listing_lines()[0] + host::listing_lines()[1], long_line) << "nothing of the line is lost";
  EXPECT_EQ(host::listing_lines()[2], "END");
}

}  // namespace
