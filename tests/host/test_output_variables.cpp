/*
 * Checks how PARAM_convert_to_zad_var_name turns free text into a variable name: a table pairs
 * short texts with their expected names, then a second test feeds it texts longer than
 * PARAM_kZadVarNameLength.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/cam/output_variables.hpp"

namespace {

TEST(OutputVariableNames, TextsBecomeLowerCaseNamesJoinedByUnderscores) {
  struct Case {
    std::string text;
    std::string name;
  } cases[] = {
      {"Part Name", "part_name"},
      {"  Stock: Part-Offset (mm) ", "stock_part_offset_mm"},
      {"3D Tolerance", "_3d_tolerance"},
      {"Angle \xC2\xB0 Max", "angle_max"},  // characters outside ASCII separate like blanks
      {"already_a_name", "already_a_name"},
      {"***", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PARAM_convert_to_zad_var_name(c.text), c.name) << c.text;
}

TEST(OutputVariableNames, LongTextsAreCutToTheLongestName) {
  EXPECT_EQ(PARAM_convert_to_zad_var_name(std::string(200, 'X')), std::string(PARAM_kZadVarNameLength, 'x'));
  // A cut that would end on the separator drops it.
  std::string text = std::string(PARAM_kZadVarNameLength - 1, 'a') + " b";
  // The run of 'a' is one short of the limit, so the underscore standing for the blank would be
  // the last character kept.
  EXPECT_EQ(PARAM_convert_to_zad_var_name(text), std::string(PARAM_kZadVarNameLength - 1, 'a'));
}

}  // namespace
