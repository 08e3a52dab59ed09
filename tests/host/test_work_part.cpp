// The work part: its tag and the display names of its file; user attributes of objects.
#include <gtest/gtest.h>

#include <string>

#include "host/context.hpp"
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

TEST_F(WorkPartTest, StringUserAttributesAreReadByKindAndPlace) {
  const tag_t object = host::new_tag();
  EXPECT_EQ(ES_find_attribute_count(object, ES_ATTRIBUTE_STRING), 0);
  ES_set_string_attribute(object, "GENERATED ON", "2024-05-02 10:15");
  ES_set_string_attribute(object, "OWNER", "PLANNING");
  ES_set_string_attribute(object, "GENERATED ON", "2024-05-03 08:00");
  EXPECT_EQ(ES_find_attribute_count(object, ES_ATTRIBUTE_STRING), 2) << "a title is set once and given new values";
  EXPECT_EQ(ES_find_attribute_count(object, 1), 0) << "no attributes of other kinds";
  std::string title, value;
  ASSERT_TRUE(ES_read_attribute_title(object, ES_ATTRIBUTE_STRING, 0, &title));
  ASSERT_TRUE(ES_read_attribute_value(object, ES_ATTRIBUTE_STRING, 0, &value));
  EXPECT_EQ(title, "GENERATED ON");
  EXPECT_EQ(value, "2024-05-03 08:00");
  ASSERT_TRUE(ES_read_attribute_title(object, ES_ATTRIBUTE_STRING, 1, &title));
  EXPECT_EQ(title, "OWNER");
  title = "unchanged";
  EXPECT_FALSE(ES_read_attribute_title(object, ES_ATTRIBUTE_STRING, 2, &title));
  EXPECT_FALSE(ES_read_attribute_value(object, ES_ATTRIBUTE_STRING, -1, &value));
  EXPECT_FALSE(ES_read_attribute_title(object, 1, 0, &title));
  EXPECT_EQ(title, "unchanged");
  EXPECT_EQ(ES_find_attribute_count(host::new_tag(), ES_ATTRIBUTE_STRING), 0) << "attributes belong to their object";
}

}  // namespace
