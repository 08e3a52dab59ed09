// The BCL and ISO header lines inserted into a new CL source file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/clsf.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/units.hpp"
#include "legacy/ui_clsf_header.hpp"
#include "work_file_fixture.hpp"

namespace {

using Lines = std::vector<std::string>;

// The unit, descriptor and position, and the helpers that build and read the work file, come from
// the base class. Each test builds a file, sets the CL type in clsave() and compares the record
// texts afterwards.
class ClsfOutputHeader : public clsf_test::WorkFileTest {
 protected:
  // Writes a field one bit wide through mbtin, which takes its arguments by address; that is why
  // the constant is copied into a local first.
  void setInsertionFlag(int on) {
    int first = LEGACY_INSERTION_BIT, width = 1;
    mbtin(&first, &width, &on);
  }
  int addHeader(int units) {
    // Starting from 99 shows that the 0 expected by callers was written by the call and not left
    // over.
    int status = 99;
    clsf_add_output_header(&unit, &status, &descriptor, position, &units);
    return status;
  }
};

TEST_F(ClsfOutputHeader, LinesOfEachOutputKindAndUnitsGoAtTheEnd) {
  const struct {
    int cl_type;
    int units;
    int part_units;
    const char* part_number;  // null: not asked
    // Type 2 writes the ISO lines, type 1 the BCL lines, types 0 and 3 none. Units 0 follow the
    // part, while 1 and 2 override it: an inch part with units 1 still gets Units/Mm.
    Lines header;
  } cases[] = {
      {2, 0, PART_UNITS_MM, nullptr, {"$$ISO", "Units/Mm"}},
      {2, 0, PART_UNITS_INCH, nullptr, {"$$ISO", "Units/Inches"}},
      {2, 1, PART_UNITS_INCH, nullptr, {"$$ISO", "Units/Mm"}},
      {1, 2, PART_UNITS_MM, "PN-000000012", {"$$BCL   Eia494 a Pri", "Partno  PN-000000012", "Units/Inches"}},
      {1, 7, PART_UNITS_MM, "", {"$$BCL   Eia494 a Pri", "Partno", "Units/Mm"}},
      {0, 1, PART_UNITS_MM, nullptr, {}},
      {3, 1, PART_UNITS_MM, nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.cl_type << " units " << c.units);
    make({"TOOL PATH/A", "END-OF-PATH"});
    clsave().cl_type = c.cl_type;
    host::set_part_units(c.part_units);
    // Null means that no question comes, whereas an empty string is a given answer and yields a
    // bare "Partno" without trailing blanks.
    if (c.part_number) ui.text(c.part_number);
    EXPECT_EQ(addHeader(c.units), 0);
    Lines expected{"TOOL PATH/A", "END-OF-PATH"};
    expected.insert(expected.end(), c.header.begin(), c.header.end());
    EXPECT_EQ(texts(), expected);
    EXPECT_TRUE(numbersRise());
    int status = 99;
    // ed11 succeeds here if the header left no insertion open. The ed12 after it closes this
    // probe, so the next case starts clean.
    ed11(&unit, &descriptor, &status);
    EXPECT_EQ(status, ED_OK) << "the header's insertion was ended";
    ed12(&unit, &descriptor, &status);
  }
}

TEST_F(ClsfOutputHeader, APartNumberOfTwelveCharactersMakesALineOfTwenty) {
  make({});
  clsave().cl_type = 1;
  ui.text("ABCDEFGHIJKL");
  addHeader(1);
  ASSERT_EQ(texts().size(), 3u);
  // "Partno" and two blanks take 8 characters, and the 12 of the number make 20.
  EXPECT_EQ(texts()[1].size(), 20u);
  EXPECT_EQ(texts()[0].size(), 20u) << "the first BCL line keeps its 20 characters";
}

TEST_F(ClsfOutputHeader, WithTheInsertionFlagTheHeaderFollowsTheCurrentRecord) {
  make({"$$ first", "TOOL PATH/A", "END-OF-PATH"});
  setInsertionFlag(1);
  const ED_handle first = recordAt(10.0);
  int status = 0;
  // Makes record 10 the current one. The header must then be numbered between 10 and 20, which
  // numbersRise() checks.
  ed09(&unit, &descriptor, &first, position, &status);
  clsave().cl_type = 2;
  addHeader(1);
  EXPECT_EQ(texts(), (Lines{"$$ first", "$$ISO", "Units/Mm", "TOOL PATH/A", "END-OF-PATH"}));
  EXPECT_TRUE(numbersRise());
}

TEST_F(ClsfOutputHeader, ThePartNumberIsAskedInsideTheSpecialDialogBracket) {
  make({});
  clsave().cl_type = 1;
  bool inside = false;
  // The step runs while the part number is being asked, so it sees the menubar state that is gone
  // again after the call.
  ui.run("look at the menubar", [&] { inside = smUIinState(3); }).text("P1");
  addHeader(1);
  EXPECT_TRUE(inside);
  EXPECT_FALSE(smUIinState(3));
}

// Closing or opening a tool path at the insertion point.
TEST_F(ClsfOutputHeader, HeaderOrEndOfPathClosesAnOpenPathElseOpensAnOrphan) {
  const struct {
    Lines file;
    int flag;
    double after;  // with the insertion flag: the record it goes after
    Lines result;
  } cases[] = {
      {{"TOOL PATH/ORPHAN", "FEDRAT/10"}, 0, 0, {"TOOL PATH/ORPHAN", "FEDRAT/10", "END-OF-PATH"}},
      {{"TOOL PATH/A", "END-OF-PATH"}, 0, 0, {"TOOL PATH/A", "END-OF-PATH", "TOOL PATH/ORPHAN"}},
      {{}, 0, 0, {"TOOL PATH/ORPHAN"}},
      {{"TOOL PATH/A", "GOTO/1,2,3", "END-OF-PATH", "$$ X"},
       1,
       20.0,
       {"TOOL PATH/A", "GOTO/1,2,3", "END-OF-PATH", "END-OF-PATH", "$$ X"}},
      {{"$$ X", "TOOL PATH/A", "END-OF-PATH"}, 1, 10.0, {"$$ X", "TOOL PATH/ORPHAN", "TOOL PATH/A", "END-OF-PATH"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result.size());
    make(c.file);
    setInsertionFlag(c.flag);
    if (c.flag == 1) {
      const ED_handle after = recordAt(c.after);
      int status = 0;
      ed09(&unit, &descriptor, &after, position, &status);
    }
    clsf_add_header_or_eop(&unit, &descriptor, position);
    EXPECT_EQ(texts(), c.result);
    EXPECT_TRUE(numbersRise());
  }
}

TEST_F(ClsfOutputHeader, HeaderOrEndOfPathInsertsWithinTheCallersInsertion) {
  make({"TOOL PATH/A"});
  int status = 0;
  // The caller opens the insertion itself, so the function must insert into it without ending it;
  // otherwise the ed12 below would not report ED_OK.
  ed11(&unit, &descriptor, &status);
  clsf_add_header_or_eop(&unit, &descriptor, position);
  ed12(&unit, &descriptor, &status);
  EXPECT_EQ(status, ED_OK) << "the caller's insertion was still open";
  EXPECT_EQ(texts(), (Lines{"TOOL PATH/A", "END-OF-PATH"}));
  // A mode outside the accepted ones must be refused before anything is inserted, so the file
  // still has two records.
  const int other_mode = 3;
  CLSF_add_header_or_eop(&unit, &descriptor, position, &other_mode, &status);
  EXPECT_EQ(status, ED_BAD_MODE);
  EXPECT_EQ(texts().size(), 2u);
}

}  // namespace
