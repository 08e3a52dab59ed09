// Units of CL and NC output: the conversion table of every quantity an
// output writes, the feed words, and which units an output is written in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/output_manager.hpp"
#include "host/cam/output_units.hpp"
#include "host/units.hpp"
#include "host_test.hpp"

namespace {

// Tables and nested loops drive the checks here: each quantity is converted in both directions,
// each feed word is written and read back, and each choice of output units is tried under both
// part units. The last test changes the host's part units before it asks, so its expected value is
// worked out again on each pass.
class OutputUnits : public host::testing::HostTest {};

TEST_F(OutputUnits, EveryLengthConvertsByTheInchAndNothingElseDoes) {
  struct Case {
    CL_quantity_t quantity;
    const char* what;
    double millimetres;
    double inches;
  };
  // Each row gives one physical value in both units. Lengths and feeds differ by 25.4, as 33.02 /
  // 25.4 = 1.3; speed, dwell and axis repeat the number. A length row must not hold 0, since the
  // last check in the loop tells the two kinds apart by the values being unequal.
  const std::vector<Case> cases = {
      {CL_QUANTITY_POSITION, "position", 254.0, 10.0},
      {CL_QUANTITY_DELTA, "GODLTA step", -12.7, -0.5},
      {CL_QUANTITY_ARC_CENTRE, "arc centre", 50.8, 2.0},
      {CL_QUANTITY_ARC_OFFSET, "arc offset", -6.35, -0.25},
      {CL_QUANTITY_RADIUS, "radius", 12.7, 0.5},
      {CL_QUANTITY_FEED_PER_MINUTE, "feed per minute", 254.0, 10.0},
      {CL_QUANTITY_FEED_PER_REV, "feed per revolution", 0.254, 0.01},
      {CL_QUANTITY_CYCLE_DEPTH, "cycle depth", 33.02, 1.3},
      {CL_QUANTITY_CYCLE_CLEARANCE, "cycle clearance", 2.54, 0.1},
      {CL_QUANTITY_CYCLE_PECK, "cycle peck", 5.08, 0.2},
      {CL_QUANTITY_SPINDLE_SPEED, "spindle speed", 3000.0, 3000.0},
      {CL_QUANTITY_DWELL, "dwell", 1.5, 1.5},
      {CL_QUANTITY_TOOL_AXIS, "tool axis", 0.6, 0.6},
  };
  ASSERT_EQ(cases.size(), static_cast<std::size_t>(CL_QUANTITY_COUNT)) << "every quantity has its case";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(CL_convert(c.quantity, c.millimetres, CL_UNITS_MM, CL_UNITS_INCH), c.inches, 1e-12);
    EXPECT_NEAR(CL_convert(c.quantity, c.inches, CL_UNITS_INCH, CL_UNITS_MM), c.millimetres, 1e-9);
    // Compared exactly: multiplying and dividing by 25.4 on the way could change the last bits.
    EXPECT_EQ(CL_convert(c.quantity, c.millimetres, CL_UNITS_MM, CL_UNITS_MM), c.millimetres) << "same units";
    EXPECT_EQ(CL_is_length_quantity(c.quantity), c.millimetres != c.inches);
  }
}

TEST_F(OutputUnits, FeedWordsAndUnitRecordsOfEachUnit) {
  EXPECT_STREQ(CL_feed_word(CL_UNITS_MM, false), "MMPM");
  EXPECT_STREQ(CL_feed_word(CL_UNITS_MM, true), "MMPR");
  EXPECT_STREQ(CL_feed_word(CL_UNITS_INCH, false), "IPM");
  EXPECT_STREQ(CL_feed_word(CL_UNITS_INCH, true), "IPR");
  for (const int units : {CL_UNITS_MM, CL_UNITS_INCH})
    for (const bool per_rev : {false, true}) {
      int read_units = -1;
      // Both outputs start at values the call must not return, so a reader that reports success
      // without storing anything fails.
      bool read_per_rev = !per_rev;
      ASSERT_TRUE(CL_read_feed_word(CL_feed_word(units, per_rev), &read_units, &read_per_rev));
      EXPECT_EQ(read_units, units);
      EXPECT_EQ(read_per_rev, per_rev);
    }
  // The unknown word comes with null outputs, so the refusal must not store through them.
  EXPECT_FALSE(CL_read_feed_word("FPM", nullptr, nullptr));
  EXPECT_STREQ(CL_units_record(CL_UNITS_MM), "UNITS/MM");
  EXPECT_STREQ(CL_units_record(CL_UNITS_INCH), "UNITS/INCHES");
  EXPECT_STREQ(CL_unit_text(CL_UNITS_INCH), "IN");
  EXPECT_STREQ(CL_unit_text(CL_UNITS_MM), "MM");
}

// The dialog's choice wins; post defined takes the postprocessor's unit,
// without one the work part's.
TEST_F(OutputUnits, AnOutputIsWrittenInTheDialogsUnitsElseThePostprocessorsElseThePartsUnits) {
  for (const int part : {PART_UNITS_MM, PART_UNITS_INCH}) {
    host::set_part_units(part);
    const int part_units = part == PART_UNITS_INCH ? CL_UNITS_INCH : CL_UNITS_MM;
    EXPECT_EQ(CL_part_units(), part_units);
    // In the first two checks the postprocessor's unit contradicts the dialog's choice, so a wrong
    // precedence shows. Only the empty unit at the end lets the result change with the part.
    EXPECT_EQ(CL_output_units(SETUP_PART_UNITS_INCH, "MM"), CL_UNITS_INCH);
    EXPECT_EQ(CL_output_units(SETUP_PART_UNITS_METRIC, "IN"), CL_UNITS_MM);
    EXPECT_EQ(CL_output_units(SETUP_PART_UNITS_POST, "IN"), CL_UNITS_INCH);
    EXPECT_EQ(CL_output_units(SETUP_PART_UNITS_POST, "MM"), CL_UNITS_MM);
    EXPECT_EQ(CL_output_units(SETUP_PART_UNITS_POST, ""), part_units);
  }
}

}  // namespace
