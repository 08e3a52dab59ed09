// The work part: its tag and the display names of its file.
#include <gtest/gtest.h>

#include "host/geom/part.hpp"
#include "host_test.hpp"

namespace {

using WorkPartTest = host::testing::HostTest;

TEST_F(WorkPartTest, TheWorkPartHasATagAndDisplayNamesOfItsFile) {
  EXPECT_EQ(PART_ask_work_part(), NULL_TAG);
  EXPECT_EQ(PART_ask_display_name(NULL_TAG, PART_DISPLAY_FILE_NAME), "");
  const tag_t part = host::geom::set_work_part("/parts/block/pocket_block.prt");
  ASSERT_NE(part, NULL_TAG);
  EXPECT_EQ(PART_ask_work_part(), part);
  EXPECT_EQ(PART_ask_display_name(part, PART_DISPLAY_FILE_NAME), "pocket_block.prt");
  EXPECT_EQ(PART_ask_display_name(part, PART_DISPLAY_FULL), "/parts/block/pocket_block.prt");
  EXPECT_EQ(PART_ask_display_name(part + 1, PART_DISPLAY_FILE_NAME), "") << "not the work part";
  host::geom::set_work_part("");
  EXPECT_EQ(PART_ask_work_part(), NULL_TAG);
  EXPECT_EQ(PART_ask_display_name(part, PART_DISPLAY_FILE_NAME), "");
}

}  // namespace
