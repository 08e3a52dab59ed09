/*
 * Checks two helpers for CAM object names: one judges a name and can hand back a shortened copy,
 * the other builds a legal name from any text. Results of the second are fed back to the first, so
 * both must agree on the legal characters and on the limit of 30.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/cam/names.hpp"
#include "host/cam/object_ids.hpp"

namespace {

TEST(CamNames, ATooLongNameComesWithItsShortenedCopyAndOtherResultsLeaveTheCopyAlone) {
  // One character over the limit, the shortest name that is too long.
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
  // The copy is optional: without a place for it the result is the same.
  EXPECT_EQ(CAM_name_validate(CAM_CLASS_MILL_OPER, long_name.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT, nullptr),
            CAM_NAME_TOO_LONG);
}

TEST(CamNames, TheValidFormReplacesIllegalCharactersAndCutsToTheLength) {
  struct Case {
    const char* name;
    std::string valid;
  };
  const Case cases[] = {
      {"SENSOR", "SENSOR"},
      {"my sensor/1", "my_sensor_1"},
      {"a.b-c_d", "a.b-c_d"},
      {"0123456789012345678901234567890123", "012345678901234567890123456789"},
  };
  for (const Case& c : cases) {
    // The caller owns the returned text, which is released with free and not delete.
    std::unique_ptr<char, decltype(&std::free)> valid(CAM_name_make_valid(c.name), &std::free);
    ASSERT_NE(valid, nullptr) << c.name;
    EXPECT_EQ(valid.get(), c.valid) << c.name;
    EXPECT_EQ(CAM_name_validate(CAM_CLASS_MILL_OPER, valid.get(), CAM_NAME_FIRST_LETTER_OR_DIGIT), CAM_NAME_VALID);
  }
  EXPECT_EQ(CAM_name_make_valid(nullptr), nullptr);
}

}  // namespace
