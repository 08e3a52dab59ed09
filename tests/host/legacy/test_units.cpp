// Units have one record, the work part's: the legacy unit word of acom and
// the session's unit system are read from it.
#include <gtest/gtest.h>

#include "host/legacy/common_blocks.hpp"
#include "host/units.hpp"
#include "host_test.hpp"

namespace {

using LegacyUnits = host::testing::HostTest;

// The two readings number the units differently: inch is 2 in acom but 1 from PART_ask_units,
// metric is 1 and 0. The table returns to inch at the end, so a switch that works in one direction
// only would show.
TEST_F(LegacyUnits, EveryReaderFollowsTheWorkPartAtOnce) {
  struct Case {
    const char* what;
    int part_units;
    int acom_units;
    int answered;
    int system;
  };
  const Case cases[] = {
      {"inch part", PART_UNITS_INCH, 2, 1, UNIT_SYSTEM_INCH},
      {"metric part", PART_UNITS_MM, 1, 0, UNIT_SYSTEM_METRIC},
      {"inch again", PART_UNITS_INCH, 2, 1, UNIT_SYSTEM_INCH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::set_part_units(c.part_units);
    EXPECT_EQ(acom().units, c.acom_units);
    EXPECT_EQ(PART_ask_units(), c.answered);
    EXPECT_EQ(UNIT_ask_system(), c.system);
  }
}

TEST_F(LegacyUnits, AFreshContextHasAMetricWorkPart) {
  // Inch is set first, so that a fresh host that took over the outer units would be caught.
  host::set_part_units(PART_UNITS_INCH);
  host::ScopedHost fresh(ui);
  EXPECT_EQ(PART_ask_units(), 0);
  EXPECT_EQ(acom().units, 1);
  EXPECT_EQ(UNIT_ask_system(), UNIT_SYSTEM_METRIC);
}

TEST_F(LegacyUnits, TheLegacyWordIsNoSecondRecord) {
  host::set_part_units(PART_UNITS_MM);
  acom().units = 2;  // a legacy module writes the word
  EXPECT_EQ(PART_ask_units(), PART_UNITS_MM) << "the work part keeps its units";
  // This new call of acom() has to bring the word back from 2 to 1.
  EXPECT_EQ(acom().units, 1) << "the word reads the work part again";
}

TEST_F(LegacyUnits, UnitsOtherThanInchOrMetricAreRefused) {
  host::set_part_units(PART_UNITS_INCH);
  // 2 is the legacy word for inch, yet it is no unit of a part: the two numberings must not be
  // mixed.
  for (const int bad : {2, -1, 7}) {
    SCOPED_TRACE(bad);
    // Taken anew for each bad value, so that exactly one note per refusal is required.
    const std::size_t notes = ctx().log().size();
    host::set_part_units(bad);
    EXPECT_EQ(PART_ask_units(), PART_UNITS_INCH) << "nothing changes";
    EXPECT_EQ(ctx().log().size(), notes + 1) << "the refusal is noted";
  }
}

}  // namespace
