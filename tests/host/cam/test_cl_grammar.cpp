// The CL grammar the CAM core's readers share: the words a record begins
// with, its numbers, motion records read, checked and written, tool-path
// starts, tool definitions, feeds and the file's settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/cam/cl_grammar.hpp"

namespace {

using host::cl::Word;
using ::testing::ElementsAre;

TEST(ClGrammar, EveryWordIsReadFromTheRecordsBeginningAndSpeltBack) {
  struct Case {
    const char* text;
    Word word;
  };
  const Case cases[] = {
      {"TOOL PATH/P1,TOOL,T1", Word::tool_path},
      {"SUBPATH/S1", Word::subpath},
      {"END-OF-PATH", Word::end_of_path},
      {"MACRO/M1", Word::macro},
      {"CALL/macro.mac", Word::call},
      {"GOTO/1,2,3", Word::go_to},
      {"GODLTA/1,2,3", Word::go_delta},
      {"MSYS/0,0,0,1,0,0,0,1,0", Word::msys},
      {"FEDRAT/250,MMPM", Word::fedrat},
      {"RAPID", Word::rapid},
      {"RAPIDLY", Word::rapid},  // the word begins the record; the reader compares the rest
      {"CIRCLE/0,0,0,0,0,1,5", Word::circle},
      {"CYCLE/ANGLE,118", Word::cycle_angle},
      {"CYCLE/DRILL,1,2", Word::cycle},
      {"CUTTER/10,2", Word::cutter},
      {"NURBS/", Word::nurbs},
      {"WARNING: gouge", Word::warning},
      {"LOAD/TOOL,3", Word::load_tool},
      {"$$CLSF/DECIMALS,4", Word::settings},
      {"$$BCL Eia494", Word::bcl_header},
      {"$$ISO", Word::iso_header},
      {"$$ a comment", Word::other},
      {"goto/1,2,3", Word::other},  // the language is written in upper case
      {" GOTO/1,2,3", Word::other},
      {"GOTO", Word::other},
      {"", Word::other},
      {"SPINDL/1000", Word::other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::cl::word_of(c.text), c.word) << c.text;
    if (c.word == Word::other) continue;
    EXPECT_TRUE(std::string_view(c.text).starts_with(host::cl::spelling(c.word))) << c.text;
  }
  EXPECT_EQ(host::cl::spelling(Word::other), "");
  EXPECT_EQ(host::cl::after_word("GODLTA/1,2,3", Word::go_delta), "1,2,3");
  EXPECT_EQ(host::cl::after_word("SPINDL/1000", Word::go_to), "SPINDL/1000");
  EXPECT_TRUE(host::cl::is_path_start(Word::subpath));
  EXPECT_FALSE(host::cl::is_path_start(Word::end_of_path));
  EXPECT_TRUE(host::cl::is_move(Word::go_delta));
  EXPECT_FALSE(host::cl::is_move(Word::msys));
}

TEST(ClGrammar, NumbersAreWholeFiniteFieldsWithBlanksAroundThem) {
  struct Case {
    const char* field;
    bool read;
    double value;
  };
  const Case cases[] = {
      {"12.5", true, 12.5},  {" -3 ", true, -3.0},  {"+4", true, 4.0},    {"1e3", true, 1000.0},
      {".5", true, 0.5},     {"", false, 0.0},      {"  ", false, 0.0},   {"+", false, 0.0},
      {"1.2.3", false, 0.0}, {"12abc", false, 0.0}, {"inf", false, 0.0},  {"nan", false, 0.0},
      {"1e999", false, 0.0}, {"--1", false, 0.0},   {"1 2", false, 0.0},  {"1,2", false, 0.0},
  };
  for (const Case& c : cases) {
    double value = -99.0;
    EXPECT_EQ(host::cl::read_number(c.field, &value), c.read) << '"' << c.field << '"';
    EXPECT_EQ(value, c.read ? c.value : -99.0) << '"' << c.field << "\": a refused field leaves the value";
  }
  double values[3] = {};
  int count = 0;
  EXPECT_TRUE(host::cl::read_numbers("1, 2 ,3", values, 3, &count));
  EXPECT_EQ(count, 3);
  EXPECT_THAT(values, ElementsAre(1.0, 2.0, 3.0));
  EXPECT_FALSE(host::cl::read_numbers("1,2,3,4", values, 3, &count)) << "more fields than allowed";
  EXPECT_FALSE(host::cl::read_numbers("1,,3", values, 3, &count)) << "an empty field";
}

// The display reads numbers as far as they go and skips words among them.
TEST(ClGrammar, LooseNumbersSkipWordsAndStopAtTheirCount) {
  double values[7] = {};
  EXPECT_EQ(host::cl::loose_numbers("CYCLE/DRILL,1.5,MMPM,3", values, 7), 2);
  EXPECT_EQ(values[0], 1.5);
  EXPECT_EQ(values[1], 3.0);
  EXPECT_EQ(host::cl::loose_numbers("GOTO/1,2,3,4,5", values, 3), 3);
  EXPECT_EQ(values[2], 3.0);
  EXPECT_EQ(host::cl::loose_numbers("RAPID", values, 3), 0) << "no '/'";
}

struct MotionCase {
  const char* text;
  int kind;  // read_motion's answer
};
const MotionCase kMotionCases[] = {
    {"GOTO/1,2,3", 1},
    {"GOTO/1.5000,-2.2500,+3", 1},
    {"GOTO/ 1 , 2 , 3 ", 1},
    {"GOTO/1,2,3,0,0,1", 2},
    {"GOTO/1e2,2,3", 1},
    {"GODLTA/0,0,-5", 3},
    {"MSYS/0,0,0,1,0,0,0,1,0", 9},
    {"GOTO/1,2", -1},
    {"GOTO/1,2,3,4", -1},
    {"GOTO/1,2,3,4,5,6,7", -1},
    {"GODLTA/1,2,3,0,0,1", -1},
    {"MSYS/1,2,3", -1},
    {"MSYS/1,2,3,4,5,6,7,8,9,10", -1},
    {"GOTO/1,x,3", -1},
    {"GOTO/1,,3", -1},
    {"GOTO/", -1},
    {"GOTO/1,2,inf", -1},
    {"GOTO/1.2.3,2,3", -1},
    {"GOTO/1,2,3,", -1},
    {"FEDRAT/250", 0},
    {"TOOL PATH/P1", 0},
    {"", 0},
};

TEST(ClGrammar, MotionRecordsAreReadWithTheirKindAndValues) {
  for (const MotionCase& c : kMotionCases) {
    host::cl::Motion motion;
    EXPECT_EQ(host::cl::read_motion(c.text, &motion), c.kind) << c.text;
    EXPECT_EQ(motion.kind, c.kind > 0 ? c.kind : 0) << c.text;
    EXPECT_EQ(host::cl::motion_kind(c.text), c.kind) << c.text << ": checked without converting";
  }
  host::cl::Motion motion;
  ASSERT_EQ(host::cl::read_motion("GOTO/1.5,-2,+3,0,0,1", &motion), 2);
  EXPECT_EQ(motion.count, 6);
  EXPECT_THAT(std::vector<double>(motion.values, motion.values + 6), ElementsAre(1.5, -2.0, 3.0, 0.0, 0.0, 1.0));
}

// The load's one-pass check answers as the byte check and the value check
// would, for plain numbers and every other form.
TEST(ClGrammar, TheLoadsCheckAgreesWithTheTextAndMotionChecks) {
  std::vector<std::string> texts;
  for (const MotionCase& c : kMotionCases) texts.emplace_back(c.text);
  const std::vector<std::string> extras = {"GOTO/1,2,3\t",
                                           "GOTO/1,2,\x01",
                                           "TOOL PATH/P\x7f",
                                           "A\tB",
                                           "MSYS/1, 2,3,4,5,6,7,8,9",
                                           "GOTO/-.5,1.,2",
                                           "GOTO/1.0e-3,2,3",
                                           std::string("GOTO/1,2,3\0", 11),
                                           "GOTO/" + std::string(300, '9') + ",1,2"};
  texts.insert(texts.end(), extras.begin(), extras.end());
  for (const std::string& text : texts) {
    const int expected = !host::cl::is_text(text) ? host::cl::kNotText : host::cl::motion_kind(text);
    EXPECT_EQ(host::cl::check_record(text, true), expected) << text;
    EXPECT_EQ(host::cl::check_record(text, false), host::cl::is_text(text) ? 0 : host::cl::kNotText)
        << text << ": a text file's records are text, whatever their words";
  }
  EXPECT_EQ(host::cl::check_record("GOTO/1,2,\x01", true), host::cl::kNotText);
  EXPECT_EQ(host::cl::check_record("GOTO/" + std::string(300, '9') + ",1,2", true), 1)
      << "a long plain number is converted, not refused";
  EXPECT_EQ(host::cl::check_record("GOTO/1e999,1,2", true), -1);
}

// A loaded line read in one pass gives what the line read on its own gives;
// a line that is not whole before the end of what was read, or holds a byte
// that is not text, is left to be read on its own.
TEST(ClGrammar, TheOnePassScanOfALineAgreesWithTheLineReadOnItsOwn) {
  std::vector<std::string> texts;
  for (const MotionCase& c : kMotionCases) texts.emplace_back(c.text);
  const std::vector<std::string> extras = {"GOTO/1,2,3x", "GOTO/1,2,3\t", "GOTO/1,2,3 ", "MSYS/1,2,3,4,5,6,7,8,9,10",
                                           "A\tB", "TOOL PATH/P1,TOOL,T1", std::string(40, 'x') + "\t" +
                                           std::string(40, 'y')};
  texts.insert(texts.end(), extras.begin(), extras.end());
  for (const std::string& text : texts) {
    for (const char* line_end : {"\n", "\r\n"}) {
      for (const bool motions : {true, false}) {
        const std::string bytes = text + line_end + "GOTO/9,9,9\n";
        host::cl::Scanned record;
        ASSERT_TRUE(host::cl::scan_record(bytes.data(), bytes.data() + bytes.size(), motions, &record)) << text;
        EXPECT_EQ(record.text, text);
        EXPECT_EQ(record.kind, host::cl::check_record(text, motions)) << text;
        EXPECT_EQ(std::string_view(record.next), "GOTO/9,9,9\n") << text;
        const char* before_end = bytes.data() + text.size() + std::strlen(line_end) - 1;
        EXPECT_FALSE(host::cl::scan_record(bytes.data(), before_end, motions, &record))
            << text << ": the line's end is not read yet";
      }
    }
  }
  const std::vector<std::string> refused = {"GOTO/1,2,\x01\n", "GOTO/1,2,3\r\r\n", std::string("A\0B\n", 4),
                                            "RAPID\x7f\n", std::string(20, 'a') + "\x1b" + "\n", "GOTO/1,2,3"};
  for (const std::string& bytes : refused) {
    host::cl::Scanned record;
    EXPECT_FALSE(host::cl::scan_record(bytes.data(), bytes.data() + bytes.size(), true, &record)) << bytes;
  }
}

// A line read in one pass amid a long file (many bytes after its end, as
// in the middle of a load's piece) gives what its text read on its own by
// the value check gives: the values of each motion word in every form, at
// every length up to and past the 32 bytes the pass takes in at once.
TEST(ClGrammar, TheOnePassScanAmidAFileAgreesWithTheValueCheckForEveryFormOfValues) {
  std::vector<std::string> values = {
      "1,2,3", "999.1250,312.5000,-1.0000", "-.5,+1.,2", "1.2.3,4,5", "1,,2", ",1,2", "1,2,", "1,2,3,",
      "+,1,2", "-.,1,2", ".,1,2", "1-2,3,4", "--1,2,3", "1,+-2,3", "1,2,3-", "1 ,2,3", "1,2, 3",
      "1,2,3 ", "1,2,3x", "1,2,3/", "1,2,3\x80", "1,2\x80,3", "1e2,2,3", "1,2,3,4,5,6", "1,2,3,4,5,6,7",
      "1,2,3,4,5,6,7,8,9", "1,2,3,4,5,6,7,8,9,10", "1,2,3,4,5,6,7,8,9,x", "123456789.1234,1,2",
      "1234567890123456789012345678901", "12345678901234567890123456789012", "1.2345678901234567890123456789,1,2",
      "1.234567890123456789012345678,1,2", "1234567890.1234567890.1234567890", "0000000000000000000000000000,1,2",
      "1,2,3\t", "1,2,3\x01", ""};
  // Every length of values around the 32 bytes taken in at once.
  for (std::size_t n = 20; n <= 36; ++n) {
    values.push_back("1." + std::string(n, '5') + ",2,3");
    values.push_back("1,2," + std::string(n, '7'));
    values.push_back("1,2," + std::string(n, '7') + ".");
  }
  const std::string after = "\n" + std::string(40, 'y') + "\n";
  for (const char* word : {"GOTO/", "GODLTA/", "MSYS/", "GOTOX/", "FEDRAT/"}) {
    for (const std::string& v : values) {
      const std::string text = word + v;
      const int expected = !host::cl::is_text(text) ? host::cl::kNotText : host::cl::motion_kind(text);
      EXPECT_EQ(host::cl::check_record(text, true), expected) << text;
      for (const char* line_end : {"\n", "\r\n"}) {
        const std::string bytes = text + line_end + after;
        host::cl::Scanned record;
        const bool whole = host::cl::scan_record(bytes.data(), bytes.data() + bytes.size(), true, &record);
        if (expected == host::cl::kNotText) {
          EXPECT_FALSE(whole) << text << ": a line that is not text is read on its own";
          continue;
        }
        ASSERT_TRUE(whole) << text;
        EXPECT_EQ(record.text, text);
        EXPECT_EQ(record.kind, expected) << text;
        EXPECT_EQ(record.next, bytes.data() + text.size() + std::strlen(line_end)) << text;
      }
    }
  }
}

TEST(ClGrammar, MotionRecordsAreWrittenWithTheirWordAndDecimalPlaces) {
  const double values[9] = {1.0, -2.5, 3.25, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0};
  EXPECT_EQ(host::cl::format_motion(1, values, 2), "GOTO/1.00,-2.50,3.25");
  EXPECT_EQ(host::cl::format_motion(2, values, 0), "GOTO/1,-2,3,0,0,1");
  EXPECT_EQ(host::cl::format_motion(3, values, 1), "GODLTA/1.0,-2.5,3.2");
  EXPECT_EQ(host::cl::format_motion(9, values, 0), "MSYS/1,-2,3,0,0,1,0,1,0");
  EXPECT_EQ(host::cl::format_motion(4, values, 2), "") << "no such kind";
  const double bad[3] = {1.0, NAN, 3.0};
  EXPECT_EQ(host::cl::format_motion(1, bad, 2), "");
  // A coordinate of any size keeps every digit.
  const double far[3] = {1e60, -2.5, 1e70};
  const std::string written = host::cl::format_motion(1, far, 4);
  // GOTO/ and 1e60 (60 digits), -2.5000 and 1e70 (71 digits), each with four decimals.
  EXPECT_EQ(written.size(), 155u) << written;
  EXPECT_EQ(written.substr(written.size() - 5), ".0000");
  // What is written reads back as the same kind.
  host::cl::Motion motion;
  EXPECT_EQ(host::cl::read_motion(host::cl::format_motion(9, values, 4), &motion), 9);
}

TEST(ClGrammar, APathStartGivesItsNameAndTheToolAfterTheToolField) {
  struct Case {
    const char* text;
    const char* name;
    const char* tool;
    const char* path_tool;  // what a TOOL PATH/ start alone names
  };
  const Case cases[] = {
      {"TOOL PATH/P1,TOOL,T1", "P1", "T1", "T1"},
      {"TOOL PATH/P1", "P1", "", ""},
      {"TOOL PATH/P1,TOOL,T1  ", "P1", "T1", "T1"},
      {"TOOL PATH/P1,MILL,TOOL,T2,EXTRA", "P1", "T2", "T2"},
      {"TOOL PATH/P1,TOOL,T1,TOOL,T3", "P1", "T3", "T3"},
      {"TOOL PATH/P1,TOOL", "P1", "", ""},
      {"TOOL PATH/TOOL,T9", "TOOL", "", ""},
      {"TOOL PATH/", "", "", ""},
      {"SUBPATH/S1,TOOL,T1", "S1", "T1", ""},
      {"GOTO/1,2,3", "", "", ""},
  };
  for (const Case& c : cases) {
    const host::cl::PathStart start = host::cl::path_start(c.text);
    EXPECT_EQ(start.name, c.name) << c.text;
    EXPECT_EQ(start.tool, c.tool) << c.text;
    EXPECT_EQ(host::cl::path_tool(c.text), c.path_tool) << c.text;
  }
}

TEST(ClGrammar, AToolDefinitionGivesItsDiameterAndAFittingLowerRadius) {
  struct Case {
    const char* text;
    bool read;
    double diameter;
    double lower_radius;
  };
  const Case cases[] = {
      {"CUTTER/10", true, 10.0, 0.0},
      {"CUTTER/10,2", true, 10.0, 2.0},
      {"CUTTER/10,5", true, 10.0, 5.0},
      {"CUTTER/10,6", true, 10.0, 0.0},  // more than half the diameter
      {"CUTTER/10,-1", true, 10.0, 0.0},
      {"CUTTER/10,2,3,4,5,6,7", true, 10.0, 2.0},
      {"CUTTER/10,2,3,4,5,6,7,8", false, 0.0, 0.0},
      {"CUTTER/0,1", false, 0.0, 0.0},
      {"CUTTER/x", false, 0.0, 0.0},
      {"GOTO/10,2,3", false, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    double diameter = 0.0, lower_radius = 0.0;
    EXPECT_EQ(host::cl::read_cutter(c.text, &diameter, &lower_radius), c.read) << c.text;
    EXPECT_EQ(diameter, c.diameter) << c.text;
    EXPECT_EQ(lower_radius, c.lower_radius) << c.text;
  }
}

TEST(ClGrammar, AFeedGivesItsValueAndUnitInEitherOrder) {
  struct Case {
    const char* text;
    const char* value;
    const char* unit;
    bool per_revolution;
  };
  const Case cases[] = {
      {"FEDRAT/250.0000,MMPM", "250.0000", "MMPM", false},
      {"FEDRAT/MMPR,0.2", "0.2", "MMPR", true},
      {"FEDRAT/IPR,0.01", "0.01", "IPR", true},
      {"FEDRAT/12", "12", "", false},
      {"RAPID", "", "", false},
  };
  for (const Case& c : cases) {
    const host::cl::Feed feed = host::cl::feed_of(c.text);
    EXPECT_EQ(feed.value, c.value) << c.text;
    EXPECT_EQ(feed.unit, c.unit) << c.text;
    EXPECT_EQ(host::cl::per_revolution(feed.unit), c.per_revolution) << c.text;
  }
}

TEST(ClGrammar, TheSettingsRecordGivesDecimalPlacesAndOutputTypeInTheirRanges) {
  struct Case {
    const char* text;
    int decimals;
    int cl_type;
  };
  const Case cases[] = {
      {"$$CLSF/DECIMALS,4,CLTYPE,2", 4, 2},
      {"$$CLSF/CLTYPE, 1 ,DECIMALS, 9", 9, 1},
      {"$$CLSF/DECIMALS,10,CLTYPE,3", -1, -1},
      {"$$CLSF/DECIMALS,x,CLTYPE", -1, -1},
      {"$$CLSF/DECIMALS", -1, -1},
      {"$$ DECIMALS,4", -1, -1},
  };
  for (const Case& c : cases) {
    const host::cl::Settings s = host::cl::settings_of(c.text);
    EXPECT_EQ(s.decimals, c.decimals) << c.text;
    EXPECT_EQ(s.cl_type, c.cl_type) << c.text;
  }
}

}  // namespace
