// The legacy common blocks: one set per host context, read and written in
// place; fixed text fields cut, never overrun.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "host/context.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host_test.hpp"

namespace {

using LegacyBlocks = host::testing::HostTest;

// One field of each block: written in one context, it must not show in a
// fresh one, and must still hold in its own when that one ends.
struct BlockCase {
  const char* block;
  // Both functions call the accessor afresh each time instead of holding a reference, so one case
  // reaches the block of whichever context is current.
  std::function<void()> write;
  std::function<bool()> written;
};

// Each value written differs from zero, since a zeroed block must make written() answer false. A
// row for a new block has to keep to this, or the check in the fresh context fails.
const BlockCase kBlocks[] = {
    {"acom", [] { acom().non_interactive = 1; }, [] { return acom().non_interactive == 1; }},
    {"globat", [] { globat().cancel = 1; }, [] { return globat().cancel == 1; }},
    {"globap", [] { globap().from_point[2] = 4.5; }, [] { return globap().from_point[2] == 4.5; }},
    {"clsave", [] { clsave().cl_type = 2; }, [] { return clsave().cl_type == 2; }},
    {"ppcomc", [] { FSPEC_set(&ppcomc().input, "part.cls"); },
     [] { return ppcomc().input.length == 8 && std::strcmp(ppcomc().input.text, "part.cls") == 0; }},
    {"pt2ptp", [] { pt2ptp().step_values[4][6] = 1.25; }, [] { return pt2ptp().step_values[4][6] == 1.25; }},
    {"pt2ptt", [] { pt2ptt().set_points[4] = 3; }, [] { return pt2ptt().set_points[4] == 3; }},
    {"millgp", [] { millgp().retract.vector[1] = -1.0; }, [] { return millgp().retract.vector[1] == -1.0; }},
    {"lathep", [] { lathep().axial_clearance[3] = 2.0; }, [] { return lathep().axial_clearance[3] == 2.0; }},
    {"lathet", [] { lathet().radial_clearance_line = 17; }, [] { return lathet().radial_clearance_line == 17u; }},
    {"campe", [] { campe().spindle_axis = 1; }, [] { return campe().spindle_axis == 1; }},
    {"edblkp", [] { edblkp().object = 42; }, [] { return edblkp().object == 42u; }},
    {"mdcmt", [] { mdcmt().tool_subtype = 2; }, [] { return mdcmt().tool_subtype == 2; }},
    {"bedat", [] { bedat().plane_origin[0] = 8.0; }, [] { return bedat().plane_origin[0] == 8.0; }},
    {"pockep", [] { pockep().pocket_method = 4; }, [] { return pockep().pocket_method == 4; }},
    {"rsyscm", [] { rsyscm().matrix[8] = 1.0; }, [] { return rsyscm().matrix[8] == 1.0; }},
};

TEST_F(LegacyBlocks, EachBlockIsHeldPerContextAndStartsZeroed) {
  for (const BlockCase& c : kBlocks) {
    SCOPED_TRACE(c.block);
    c.write();
    // Stops the test if the write did not stick, because the two checks that follow would then say
    // nothing about contexts.
    ASSERT_TRUE(c.written()) << "the accessor hands out the block itself, written in place";
    {
      // The inner braces set the lifetime: the fresh context is current until they close, and then
      // the first one is current again.
      host::ScopedHost fresh(ui);
      EXPECT_FALSE(c.written()) << "a fresh context starts with the block zeroed";
      // Fills the fresh block too, so that the first context is checked after another one has been
      // written and ended.
      c.write();
    }
    EXPECT_TRUE(c.written()) << "the block of the first context is kept";
  }
}

TEST_F(LegacyBlocks, ClearingTheMenuWordClearsBackAndCancelOnly) {
  // All three fields are set to nonzero values first, so a routine that cleared the whole block
  // would be caught by edit_mode.
  globat().back = 1;
  globat().cancel = 1;
  globat().edit_mode = 2;
  globat_clear_menu_word();
  EXPECT_EQ(globat().back, 0);
  EXPECT_EQ(globat().cancel, 0);
  EXPECT_EQ(globat().edit_mode, 2) << "the operation's edit mode is not part of the menu word";
}

TEST_F(LegacyBlocks, TextFieldsAreCutAtTheirSizeAndTerminated) {
  struct Case {
    const char* text;
    const char* kept;
  };
  // The field has room for 19 characters and a terminator, so this text is the longest that is
  // kept whole.
  const std::string exactly_full(19, 'x');
  const Case cases[] = {
      {"DRILL", "DRILL"},
      {exactly_full.c_str(), exactly_full.c_str()},
      {"TAP,DEEP,CYCLE,TEXT,LONGER,THAN,NINETEEN", "TAP,DEEP,CYCLE,TEXT"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Filling the field with '#' first means that a terminator found afterwards was written by the
    // copy and was not left over from zeroing or from the case before.
    std::memset(pt2ptp().cycle_text, '#', sizeof pt2ptp().cycle_text);
    // The answer is the number of characters kept, not the length of the text given: the long
    // cycle text counts 19.
    const int kept = legacy_copy_text(pt2ptp().cycle_text, c.text);
    EXPECT_EQ(kept, static_cast<int>(std::strlen(c.kept)));
    EXPECT_STREQ(pt2ptp().cycle_text, c.kept);
    EXPECT_EQ(pt2ptp().cycle_text[sizeof pt2ptp().cycle_text - 1], '\0') << "the last character stays the terminator";
  }
  // The field beside the text is untouched by a long copy.
  pt2ptp().orientation_flag = 7;
  // Far longer than the field, so a copy without a limit would run on into what lies behind it.
  legacy_copy_text(pt2ptp().cycle_text, std::string(500, 'y'));
  EXPECT_EQ(pt2ptp().orientation_flag, 7);
  // This form takes the field's size as a number, since a bare pointer does not carry it; a null
  // field is answered with 0 and not written.
  EXPECT_EQ(legacy_copy_text(nullptr, 10, "text"), 0) << "no field: nothing kept";
}

TEST_F(LegacyBlocks, PathNameKeepsItsLengthWithinTheField) {
  globat_set_path_name("ROUGH_MILL");
  EXPECT_EQ(globat().path_name_length, 10);
  EXPECT_STREQ(globat().path_name, "ROUGH_MILL");
  globat_set_path_name(std::string(400, 'P'));
  // The stored length is that of the cut name, one less than the field for the terminator, and not
  // the 400 given; readers can rely on length and text agreeing.
  EXPECT_EQ(globat().path_name_length, static_cast<int>(sizeof globat().path_name) - 1);
  EXPECT_EQ(std::string(globat().path_name), std::string(sizeof globat().path_name - 1, 'P'));
}

// mhome gives the Gohome point the From values only when Gohome uses the
// From point; the tool axis for milling only.
TEST_F(LegacyBlocks, MhomeGivesGohomeTheFromValues) {
  struct Case {
    int kind;
    int gohome_status;
    double point_x;  // Gohome X after
    int axis_status;  // Gohome axis status after
  };
  // Only status 3 copies the From point, turning X from 9 into 1. With it, kind 1 also takes the
  // axis and kind 2 does not; statuses 1, 4 and 0 leave point and axis alone even for kind 1.
  const Case cases[] = {{1, 3, 1, 1}, {2, 3, 1, 0}, {1, 1, 9, 0}, {1, 4, 9, 0}, {1, 0, 9, 0}};
  for (const Case& c : cases) {
    // Packs both inputs into one number for the failure message: kind 2 with status 3 shows as 23.
    SCOPED_TRACE(c.kind * 10 + c.gohome_status);
    // The block lives as long as the context, so without this reset a Gohome axis copied in the
    // first case would still be there in the second.
    globap() = {};
    globap_s& g = globap();
    g.from_point[0] = 1;
    g.from_axis_status = 1;
    g.from_axis[2] = 1;
    g.gohome_status = c.gohome_status;
    // Differs from the From value of 1, so the result tells whether the point was copied or left.
    g.gohome_point[0] = 9;
    mhome(&c.kind);
    EXPECT_EQ(g.gohome_point[0], c.point_x);
    EXPECT_EQ(g.gohome_axis_status, c.axis_status);
    EXPECT_EQ(g.gohome_axis[2], c.axis_status == 1 ? 1.0 : 0.0);
    // The status is an input only; mhome must leave it as it was.
    EXPECT_EQ(g.gohome_status, c.gohome_status);
  }
}

}  // namespace
