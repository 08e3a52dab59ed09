#include <gtest/gtest.h>

#include <string>

#include "host/cam/names.hpp"
#include "host/cam/object_ids.hpp"

namespace {

TEST(CamNames, ATooLongNameComesWithItsShortenedCopyAndOtherResultsLeaveTheCopyAlone) {
  const std::string long_name(31, 'A');
  std::string shortened = "untouched";
  EXPECT_EQ(CAM_name_validate(CAM_CLASS_MILL_OPER, long_name.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT, &shortened),
            CAM_NAME_TOO_LONG);
  EXPECT_EQ(shortened, std::string(30, 'A'));
  shortened = "untouched";
  EXPECT_EQ(CAM_name_validate(CAM_CLASS_MILL_OPER, "DRILL", CAM_NAME_FIRST_LETTER_OR_DIGIT, &shortened),
            CAM_NAME_VALID);
  EXPECT_EQ(CAM_name_validate(CAM_CLASS_MILL_OPER, "BAD NAME", CAM_NAME_FIRST_LETTER_OR_DIGIT, &shortened),
            CAM_NAME_ILLEGAL_CHARACTERS);
  EXPECT_EQ(shortened, "untouched");
  EXPECT_EQ(CAM_name_validate(CAM_CLASS_MILL_OPER, long_name.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT, nullptr),
            CAM_NAME_TOO_LONG);
}

}  // namespace
