// The legacy tool checks of the tool editor: the parameter check's rules in
// order, the catalog check and the texts of their codes.
#include <gtest/gtest.h>

#include <string>

#include "host/legacy/tool_checks.hpp"

namespace {

// Several rows break more than one rule, and the code must be that of the rule checked first. The
// row with s1, s3 and the flutes all at -1 gives 1, not 3 or 8; s3 of -1 with s6 of -2 gives 3,
// not 6.
TEST(LegacyToolChecks, ParameterCheckGivesTheFirstRuleThatApplies) {
  struct Case {
    const char* what;
    int kind;
    double s[6];  // s1 to s6
    int flutes;
    int code;
  } cases[] = {
      {"sound mill", 1, {10, 0, 75, 0, 0, 50}, 2, 0},
      {"negative diameter first", 1, {-1, 0, -1, 0, 0, 50}, -1, 1},
      {"negative length", 1, {10, 0, -1, 0, 0, -2}, 2, 3},
      {"negative flute length", 1, {10, 0, 75, 0, 0, -1}, 2, 6},
      {"mill flute length above length", 1, {10, 0, 75, 0, 0, 76}, 2, 7},
      {"drill flute length in s5", 2, {10, 0, 50, 0, 60, 0}, 2, 7},
      {"negative flutes", 2, {10, 0, 50, 0, 35, 0}, -1, 8},
      {"turning nose radius", 3, {-0.1, 0, 0, 0, 0, 0}, 0, 9},
      {"grooving depth in s4", 4, {0, 0, 0, -1, 0, 0}, 0, 10},
      {"threading depth in s1", 5, {-1, 0, 0, 0, 0, 0}, 0, 10},
      {"other kind", 7, {-1, -1, -1, -1, -1, -1}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double parameters[13] = {};
    for (int i = 0; i < 6; ++i) parameters[i] = c.s[i];
    int integers[10] = {};
    integers[7] = c.flutes;
    // Neither 0 nor a code of the table, so a check that returns without writing fails the sound
    // mill and the other kind.
    int code = -5;
    um025r(&c.kind, parameters, integers, &code);
    EXPECT_EQ(code, c.code);
    // Of the codes in the table, only 0 may have no text.
    EXPECT_EQ(um025r_message(code).empty(), code == 0);
  }
  EXPECT_EQ(um025r_message(96), "Shank diameter must be less than the diameter.");
  EXPECT_EQ(um025r_message(4), "");
}

// The length goes in by pointer and comes out without trailing blanks: "CAT-1   " enters as 8 and
// leaves as 5. Lengths are bytes, so the accented letter counts as two, and an empty number is
// acceptable with length 0.
TEST(LegacyToolChecks, CatalogCheckRefusesStarsAndUnprintables) {
  struct Case {
    std::string text;
    int length;
    int acceptable;
  } cases[] = {{"CAT-1", 5, 1},       {"CAT-1   ", 5, 1},      {"A*B", 3, 0},
               {"A\tB", 3, 0},        {"caf\xc3\xa9", 5, 0},  {"", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int length = static_cast<int>(c.text.size());
    int work = 9, out = -1, acceptable = -1;
    um0351(c.text.data(), &length, &work, &out, &acceptable);
    EXPECT_EQ(work, 0);
    EXPECT_EQ(out, c.length);
    EXPECT_EQ(acceptable, c.acceptable);
  }
  EXPECT_EQ(um025d(1), "Catalog number may hold printable characters only, and no '*'.");
  EXPECT_EQ(um025d(2), "");
}

}  // namespace
