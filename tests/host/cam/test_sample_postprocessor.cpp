// The sample postprocessor over CL records: units converted into the
// postprocessor's, tool changes, spindle and coolant before the first move,
// feeds only when they change, arcs as offsets from their start, GODLTA
// resolved, drill cycles as canned cycles; records it does not know listed
// with their line and skipped, arcs that do not fit refused with theirs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cam/sample_postprocessor.hpp"
#include "host_test.hpp"
#include "output_fixture.hpp"
#include "sandbox.hpp"
#include "text_files.hpp"

namespace {

using host::testing::OutputFixture;

// Each test gets its own fixture and so its own sandbox, holding the "mill" postprocessor as a
// definition and a handler file. run() writes the input and an environment file there and calls
// the postprocessor. The program and the listing are then read back from the same directory.
class SamplePostprocessor : public host::testing::HostTest {
 protected:
  SamplePostprocessor() {
    host::testing::write_text_file(sandbox.path("mill.def"), OutputFixture::kPostDefinition);
    host::testing::write_text_file(sandbox.path("mill.tcl"), OutputFixture::kPostHandler);
  }
  // Runs the postprocessor over the CL records (numbered 10, 20, ... as in a
  // CLSF; messages count the input's lines) with the given postprocessor
  // files; answers its status.
  int run(const std::vector<std::string>& records, const std::string& post = "mill", const std::string& units = "7") {
    std::string cl;
    // Record i gets the number 10 * (i + 1) but stands on line i + 1, and messages use the line:
    // the seventh record is numbered 70 and reported as "record 7".
    for (std::size_t i = 0; i < records.size(); ++i) cl += std::to_string(10 * (i + 1)) + "\t" + records[i] + "\n";
    host::testing::write_text_file(sandbox.path("part.cls"), cl);
    // INPUT_BASE is the stem of the outputs, which program() and listing() read back as part.ptp
    // and part.lis. MDF names only the definition file; the tests put the handler beside it under
    // the same stem.
    host::testing::write_text_file(sandbox.path("env.dat"), "INPUT=" + sandbox.path("part.cls") + "\nINPUT_BASE=" +
                                                                sandbox.path("part") + "\nMDF=" + sandbox.path(post + ".def") +
                                                                "\nUNITS=" + units + "\nCOMMENTARY=1\n");
    // A test may run several times with one fixture, so a message left from an earlier run must
    // not pass for this one's.
    error.clear();
    return sample_postprocessor_run(sandbox.path("env.dat").c_str(), &error);
  }
  std::string program() const { return host::testing::read_text_file(sandbox.path("part.ptp")); }
  std::string listing() const { return host::testing::read_text_file(sandbox.path("part.lis")); }
  // The program's lines after its start ("%", the program number and the start block).
  std::vector<std::string> blocks() const {
    std::vector<std::string> out;
    std::istringstream lines(program());
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    // The start is three lines, so the fourth is the first one returned. A program of three lines
    // or fewer comes back whole, which lets a failed comparison show what was written.
    return out.size() > 3 ? std::vector<std::string>(out.begin() + 3, out.end()) : out;
  }

  host::testing::Sandbox sandbox;
  std::string error;
};

const std::vector<std::string> kPathStart = {"TOOL PATH/CORNER,TOOL,MILL_D12", "LOAD/TOOL,1", "SPINDL/3000.0000,RPM,CLW",
                                             "COOLNT/FLOOD"};

// Wraps the records into a complete tool path: the common start before them, END-OF-PATH after
// them.
std::vector<std::string> with_path(std::vector<std::string> records) {
  std::vector<std::string> out = kPathStart;
  out.insert(out.end(), records.begin(), records.end());
  out.push_back("END-OF-PATH");
  return out;
}

TEST_F(SamplePostprocessor, AProgramStartsSafelyAndPutsOutWhatTheClRecordsHaveInForce) {
  // The feed is stated in both word orders, value first and unit first; both mean 250, so the
  // second must not put out another F. A CIRCLE only describes the arc, and the GOTO after it
  // gives the end point.
  ASSERT_EQ(run(with_path({"RAPID", "GOTO/0.0000,0.0000,25.0000", "FEDRAT/250.0000,MMPM", "GOTO/0.0000,0.0000,-5.0000",
                           "FEDRAT/MMPM,250.0000", "GOTO/40.0000,0.0000,-5.0000",
                           "CIRCLE/40.0000,10.0000,-5.0000,0.0000,0.0000,1.0000,10.0000", "GOTO/50.0000,10.0000,-5.0000",
                           "CIRCLE/50.0000,20.0000,-5.0000,0.0000,0.0000,-1.0000,10.0000", "GOTO/40.0000,20.0000,-5.0000",
                           "GODLTA/0.0000,0.0000,30.0000"})),
            0)
      << error;
  // rfind with position 0 can match only at the very beginning, so this checks that the program
  // starts with these lines.
  EXPECT_EQ(program().rfind("%\nO0001 (SAMPLE)\nG21 G90 G17 G40 G49 G80 G94\n", 0), 0u) << program();
  EXPECT_EQ(blocks(), (std::vector<std::string>{
                          "(OPERATION CORNER TOOL MILL_D12)", "T1 M06", "S3000 M03", "M08",
                          "G00 X0.000 Y0.000 Z25.000",
                          "F250.000", "G01 X0.000 Y0.000 Z-5.000",
                          "G01 X40.000 Y0.000 Z-5.000",  // the same feed again: no F
                          "G03 X50.000 Y10.000 Z-5.000 I0.000 J10.000",
                          "G02 X40.000 Y20.000 Z-5.000 I0.000 J10.000",
                          "G01 X40.000 Y20.000 Z25.000",  // GODLTA from where the tool is
                          "M09", "M05", "M30", "%"}));
}

TEST_F(SamplePostprocessor, AnInchPostprocessorConvertsPositionsArcsFeedsAndCycleDepths) {
  // The lengths are multiples of 25.4 or simple fractions of it, so the expected inch values come
  // out exact at three decimals.
  const std::vector<std::string> records =
      with_path({"RAPID", "GOTO/25.4000,0.0000,50.8000", "FEDRAT/254.0000,MMPM", "GOTO/25.4000,0.0000,25.4000",
                 "CIRCLE/25.4000,12.7000,25.4000,0.0000,0.0000,1.0000,12.7000", "GOTO/38.1000,12.7000,25.4000",
                 "FEDRAT/0.2540,MMPR", "GOTO/38.1000,25.4000,25.4000",
                 "CYCLE/DEEP,33.0200,MMPM,127.0000,STEP,5.0800,RAPTO,2.5400", "GOTO/50.8000,50.8000,25.4000",
                 "CYCLE/OFF"});
  host::testing::write_text_file(sandbox.path("inch.def"), host::testing::read_text_file(sandbox.path("mill.def")));
  std::string handler = OutputFixture::kPostHandler;
  // 22 is the length of the text searched for. If the handler did not contain it, find would give
  // npos and replace would throw, so the test cannot go on with a millimetre handler.
  handler.replace(handler.find("set kin_output_unit MM"), 22, "set kin_output_unit IN");
  host::testing::write_text_file(sandbox.path("inch.tcl"), handler);
  ASSERT_EQ(run(records, "inch"), 0) << error;
  EXPECT_NE(program().find("\nG20 G90 G17 G40 G49 G80 G94\n"), std::string::npos) << program();
  // The drilled point lies at Z 25.4, which is 1 inch. The depth of 33.02 is 1.3 inches, so Z is 1
  // - 1.3 = -0.3; RAPTO 2.54 puts R at 1 + 0.1 = 1.1, and the step of 5.08 becomes Q0.2. G95 came
  // with the feed per revolution, so the cycle's feed per minute needs G94 again.
  EXPECT_EQ(blocks(), (std::vector<std::string>{
                          "(OPERATION CORNER TOOL MILL_D12)", "T1 M06", "S3000 M03", "M08",
                          "G00 X1.000 Y0.000 Z2.000",
                          "F10.000", "G01 X1.000 Y0.000 Z1.000",
                          "G03 X1.500 Y0.500 Z1.000 I0.000 J0.500",
                          "G95 F0.010", "G01 X1.500 Y1.000 Z1.000",
                          "G94 G98 G83 X2.000 Y2.000 Z-0.300 R1.100 Q0.200 F5.000",
                          "G80", "M09", "M05", "M30", "%"}));
}

TEST_F(SamplePostprocessor, DrillCyclesOfTheClAndOfAMacroGiveCannedCyclesAtEachPoint) {
  // The macro is a file of CL records named after the word in CALL/drill_cycle. Its cycle replaces
  // the one in force.
  host::testing::write_text_file(sandbox.path("drill_cycle.cls"), "CYCLE/DRILL,5.0000,MMPM,100.0000\n");
  ASSERT_EQ(run(with_path({"RAPID", "GOTO/10.0000,10.0000,40.0000", "CYCLE/DRILL,33.0000,MMPM,150.0000,RAPTO,2.0000",
                           "GOTO/10.0000,10.0000,30.0000", "GOTO/90.0000,10.0000,30.0000", "CALL/drill_cycle",
                           "GOTO/90.0000,70.0000,0.0000", "CYCLE/OFF", "RAPID", "GOTO/90.0000,70.0000,50.0000"})),
            0)
      << error;
  // A cycle holds for each GOTO until another cycle or CYCLE/OFF. Depth and RAPTO count from the
  // point's Z: 30 - 33 = -3 and 30 + 2 = 32. The macro's cycle has no RAPTO, so R is the point's
  // own Z of 0, and its depth of 5 gives Z-5.
  EXPECT_EQ(blocks(), (std::vector<std::string>{
                          "(OPERATION CORNER TOOL MILL_D12)", "T1 M06", "S3000 M03", "M08",
                          "G00 X10.000 Y10.000 Z40.000",
                          "G98 G81 X10.000 Y10.000 Z-3.000 R32.000 F150.000",
                          "G98 G81 X90.000 Y10.000 Z-3.000 R32.000 F150.000",
                          "G98 G81 X90.000 Y70.000 Z-5.000 R0.000 F100.000",
                          "G80", "G00 X90.000 Y70.000 Z50.000", "M09", "M05", "M30", "%"}));
}

TEST_F(SamplePostprocessor, ARecordItDoesNotKnowIsListedWithItsLineAndSkipped) {
  ASSERT_EQ(run(with_path({"FEDRAT/100.0000,MMPM", "GOTO/1.0000,2.0000,3.0000", "MSYS/1,0,0", "GOTO/4.0000,5.0000,6.0000"})), 0)
      << error;
  EXPECT_NE(listing().find("*** record 7: \"MSYS/1,0,0\" is not a record this postprocessor knows: skipped\n"),
            std::string::npos)
      << listing();
  EXPECT_NE(program().find("G01 X4.000 Y5.000 Z6.000"), std::string::npos) << "the records after it are put out";
}

TEST_F(SamplePostprocessor, RecordsThatCannotBePutOutAreRefusedWithTheirLineAndNothingIsWritten) {
  struct Case {
    std::vector<std::string> records;
    std::string message;  // the start of the error
  };
  const std::vector<Case> cases = {
      {with_path({"FEDRAT/100.0000,MMPM", "GOTO/0.0000,0.0000,0.0000",
                  "CIRCLE/10.0000,0.0000,0.0000,0.0000,0.0000,1.0000,7.0000", "GOTO/20.0000,0.0000,0.0000"}),
       "record 8 (GOTO/20.0000,0.0000,0.0000): an arc of radius 7.0000 whose start and end lie 10.0000 and 10.0000"},
      {with_path({"GOTO/1.0000,2.0000,3.0000"}), "record 5 (GOTO/1.0000,2.0000,3.0000): a feed move to"},
      {with_path({"GODLTA/1.0000,0.0000,0.0000"}), "record 5 (GODLTA/1.0000,0.0000,0.0000): GODLTA with no position"},
      {with_path({"CIRCLE/1.0000,2.0000,3.0000,4.0000"}), "record 5 (CIRCLE/1.0000,2.0000,3.0000,4.0000): CIRCLE needs"},
      {with_path({"CYCLE/DEEP,5.0000,MMPM,100.0000"}), "record 5 (CYCLE/DEEP,5.0000,MMPM,100.0000): a deep drill cycle with no peck"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run(c.records), SAMPLE_POST_EXIT_INPUT);
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << error;
    // The cases share one sandbox, so a program written by one of them would also fail those after
    // it.
    EXPECT_FALSE(std::filesystem::exists(sandbox.path("part.ptp")));
  }
}

TEST_F(SamplePostprocessor, APostprocessorWithoutTheStartBlockOrAHandlerSaysSoByName) {
  // This definition has the start block, but the handler file sets only the unit, so the run gets
  // as far as the tool change before it fails.
  host::testing::write_text_file(sandbox.path("bare.def"), "format X mom_pos_x 3\nblock Safe_Start_MM G21 G90\n");
  host::testing::write_text_file(sandbox.path("bare.tcl"), "set kin_output_unit MM\n");
  EXPECT_EQ(run(with_path({"RAPID", "GOTO/1.0000,2.0000,3.0000"}), "bare"), SAMPLE_POST_EXIT_HANDLER);
  EXPECT_NE(error.find("the postprocessor \"bare\" has no handler for LOAD/TOOL (event Tool_Change"), std::string::npos)
      << error;
  // The handler file still has no Tool_Change, yet the error is now about the start block: that is
  // looked for before the tool change is handled.
  host::testing::write_text_file(sandbox.path("bare.def"), "format X mom_pos_x 3\n");
  EXPECT_EQ(run(with_path({"RAPID", "GOTO/1.0000,2.0000,3.0000"}), "bare"), SAMPLE_POST_EXIT_HANDLER);
  EXPECT_NE(error.find("the postprocessor \"bare\" states no start block: its definition file needs a block Safe_Start_MM"),
            std::string::npos)
      << error;
}

}  // namespace
