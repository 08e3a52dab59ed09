// The machining-data import: the text file's field rules, the unit twins,
// the references, duplicates and invalid records with the four-line
// report, the file box's filter, the session's feeds-and-speeds library,
// and a library data file read with its definition file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/clsf.hpp"
#include "host/cam/feeds_speeds.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/machining_data_io.hpp"
#include "host/cam/session.hpp"
#include "host/legacy/files.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"
#include "sandbox.hpp"
#include "tools/ui_mcd_import.hpp"
#include "tools/ui_mcd_store.hpp"

namespace mcd_import_test {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// Gives a test its own sandbox directory, session and machining-data store, filled from the sample
// libraries. A test writes a file, imports it, then looks at the listing through report() and at
// the store through find() and record_count().
class McdImportTest : public host::testing::HostTest {
 protected:
  // The order matters: the session is made current and the sample libraries are set up before the
  // store is created and loaded. The checks are EXPECT because the fatal ASSERT forms cannot be
  // used in a constructor.
  McdImportTest() {
    ZID_arssion_set_current(&session);
    host::testing::use_sample_data_libraries(dir());
    EXPECT_EQ(ui_mcd_create_store(), 1);
    EXPECT_TRUE(ui_mcd_load_all());
    // Whatever loading may have listed is dropped here, so the exact comparisons of report() see
    // an import's lines alone.
    host::clear_listing();
  }
  // Runs before the members are destroyed, so the store goes and the current-session pointer is
  // cleared while the session object still exists.
  ~McdImportTest() override {
    ui_mcd_delete_store();
    ZID_arssion_set_current(nullptr);
  }
  fs::path dir() const { return sandbox.root() / "mcd"; }
  // Binary mode and the std::string overload keep the bytes exactly as given, zero bytes included,
  // which the test of lines that are not text needs. The temporary stream closes at the end of its
  // statement, so the file is complete before an import opens it.
  std::string write(const char* name, const std::string& text) {
    const fs::path path = dir() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::vector<std::string> report() const { return host::listing_lines(); }
  // Walks the groups and returns the first record with this reference, or null. Null is also how
  // tests show that a refused line left no record. The pointer refers to the store's own record,
  // so read it before the store changes or is deleted.
  const UI_MCD_record_s* find(const std::string& libref) const {
    for (const UI_MCD_group_s* group : ui_mcd_store()->groups)
      for (const UI_MCD_record_s* record : group->records)
        if (record->libref == libref) return record;
    return nullptr;
  }
  std::size_t record_count() const { return ui_mcd_group_record_count(); }

  // Members are destroyed in reverse order, so the session goes first and the sandbox, with the
  // files the session's libraries came from, goes last.
  host::testing::Sandbox sandbox;
  ZID_arssion session;
};

using Fields = std::array<std::optional<std::string>, UI_MCD_kTextFields>;

TEST(McdTextLineTest, FieldsAreAbsentOrPresentAsTheRulesSay) {
  struct Row {
    const char* line;
    std::vector<std::pair<int, std::optional<std::string>>> fields;  // field (from 0) and what it holds
  };
  // Nothing between two commas means absent, while blanks alone mean present but empty. The last
  // two rows hold more values than there are fields: the surplus is dropped, not joined to field
  // 22, and the blank before the comma in "23 , 24" is still trimmed.
  const Row rows[] = {
      {"A,B,C,D", {{0, "A"}, {3, "D"}, {4, std::nullopt}}},
      {",B,C,D", {{0, std::nullopt}, {1, "B"}}},
      {"A,,C,D", {{1, std::nullopt}, {2, "C"}}},
      {"A,  ,C,D", {{1, ""}}},                              // white space alone: an empty text
      {"  A  ,\tB\t,C,D  ", {{0, "A"}, {1, "B"}, {3, "D"}}},  // trimmed at both ends
      {"A,B,C,D,", {{4, std::nullopt}}},
      {"", {{0, std::nullopt}}},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25", {{22, "23"}}},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23 , 24", {{22, "23"}}},
  };
  for (const Row& row : rows) {
    // The result has a fixed number of fields whatever the line holds, so a short or empty line
    // can still be indexed, and its missing fields compare equal to nullopt.
    const Fields fields = ui_mcd_split_text_line(row.line);
    // Rows name just the fields they care about. The failure text adds 1 because the import's own
    // messages count fields from 1.
    for (const auto& [field, expected] : row.fields)
      EXPECT_EQ(fields[static_cast<std::size_t>(field)], expected) << row.line << " field " << field + 1;
  }
}

TEST_F(McdImportTest, TheTextFileFillsTwinsRefusesDuplicatesAndInvalidsAndReports) {
  const std::string path = write("in.csv",
                                 "# machining data\n"
                                 ",OPD0_00003,MAT0_00001,TMC0_00001,0.5,,2,,0.1,,0.2,,300,,0.002,,100,50,80,100,200,250,150\n"
                                 "THSO_00001,OPD0_00003,MAT0_00001,TMC0_00001,0.75,,2\n"
                                 "X_1,OPD0_00003,MAT0_00001,TMC0_00001\n"
                                 "X_2,OPD0_00003,,TMC0_00001,1,,1\n"
                                 "X_3,OPD0_00003,MAT0_00001,TMC0_00001,-1,,1\n"
                                 "X_4,OPD0_00003,MAT0_00001,TMC0_00001,0.5,12.7,2,50.8\n");
  const std::size_t before = record_count();
  EXPECT_EQ(ui_mcd_import_text_path(path), 0);
  // The counts do not add up to 6: 3 stored, 1 duplicate and 1 invalid leave X_2, which has no
  // part material. Such a line is processed but neither counted elsewhere nor listed as refused.
  EXPECT_THAT(report(), ElementsAre("      6 records processed.", "      3 records stored in library.",
                                    "      1 duplicate records found.", "      1 invalid records found.",
                                    "Refused lines:",
                                    "  line 6: a diameter, length, cut depth or stepover is negative",
                                    "  line 7: it duplicates a record of its cut method and materials"));
  // The twins of the first line, under a new reference.
  const UI_MCD_record_s* first = find("THSO_00042");
  // ASSERT rather than EXPECT, since the lines below dereference the pointer.
  ASSERT_NE(first, nullptr);
  // Lengths are multiplied by 25.4 and written with six decimals: 0.5 gives 12.700000 and 0.1
  // gives 2.540000.
  EXPECT_EQ(first->reals[UI_MCD_DIAM_MM], "12.700000");
  EXPECT_EQ(first->reals[UI_MCD_LENGTH_MM], "50.800000");
  EXPECT_EQ(first->reals[UI_MCD_DEPTH_MM], "2.540000");
  EXPECT_EQ(first->reals[UI_MCD_STEPOVER_MM], "5.080000");
  // Speed has another factor than the lengths, feet to metres: 300 x 0.3048 = 91.44. The feed uses
  // 25.4 again: 0.002 x 25.4 = 0.0508.
  EXPECT_EQ(first->reals[UI_MCD_SPEED_MM], "91.440000");
  EXPECT_EQ(first->reals[UI_MCD_FEED_MM], "0.050800");
  // Percentages are whole numbers, right-aligned in six characters. Fields 17 to 23 of the line
  // fill percents 0 to 6, so this is the last value, 150.
  EXPECT_EQ(first->percents[6], "   150");
  // A taken reference is replaced and the record still stored.
  EXPECT_NE(find("THSO_00043"), nullptr);
  // Four fields: all zero, never a duplicate.
  const UI_MCD_record_s* four = find("X_1");
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(four->reals[UI_MCD_DIAM_IN], "0.000000");
  EXPECT_EQ(four->percents[0], "     0");
  EXPECT_EQ(record_count(), before + 3);
  // The same file again: duplicates, except the all-zero record and the first
  // record's copy (its diameter and length equal THSO_00042's).
  host::clear_listing();
  EXPECT_EQ(ui_mcd_import_text_path(path), 0);
  EXPECT_THAT(report(), ElementsAre("      6 records processed.", "      1 records stored in library.",
                                    "      3 duplicate records found.", "      1 invalid records found.",
                                    "Refused lines:",
                                    "  line 2: it duplicates a record of its cut method and materials",
                                    "  line 3: it duplicates a record of its cut method and materials",
                                    "  line 6: a diameter, length, cut depth or stepover is negative",
                                    "  line 7: it duplicates a record of its cut method and materials"));
}

TEST_F(McdImportTest, AnEmptyFileReportsZerosAndAFileThatCannotBeOpenedReportsNothing) {
  EXPECT_EQ(ui_mcd_import_text_path(write("empty.csv", "")), 0);
  EXPECT_THAT(report(), ElementsAre("      0 records processed.", "      0 records stored in library.",
                                    "      0 duplicate records found.", "      0 invalid records found."));
  // The first report must be cleared, or the check for an empty report below would see its lines.
  host::clear_listing();
  EXPECT_NE(ui_mcd_import_text_path((dir() / "missing.csv").string()), 0);
  EXPECT_TRUE(report().empty());
}

// A number field that is not a finite decimal number in its range makes
// the record invalid (never a valid 0 or 16), and so does a line that is not
// text; the report lists each refused line with the reason.
TEST_F(McdImportTest, NumbersThatAreNotFiniteDecimalsAndLinesThatAreNotTextAreRefusedWithTheirLine) {
  // Ends with a comma, so whatever follows it begins at field 5, the tool diameter in inches.
  const std::string keys = "OPD0_00003,MAT0_00001,TMC0_00001,";
  // Case N_k stands on line k + 1, after the comment line. N_9 is built with an explicit length of
  // 42 because a plain literal would end at its zero byte, which is the 39th character. In N_7 and
  // N_8, ten commas after the 2 in field 7 lead to field 17.
  const std::string path = write("bad.csv", "# one line a case\n"
                                 "N_1," + keys + "nan\n" +
                                 "N_2," + keys + "1,inf\n" +
                                 "N_3," + keys + "1,,-inf\n" +
                                 "N_4," + keys + "1e400\n" +
                                 "N_5," + keys + "0x10\n" +
                                 "N_6," + keys + "abc\n" +
                                 "N_7," + keys + "1,,2,,,,,,,,,,0x10\n" +
                                 "N_8," + keys + "1,,2,,,,,,,,,,99999999999\n" +
                                 std::string("N_9,OPD0_00003,MAT0_00001,TMC0_00001,1\0,2\n", 42) +
                                 "N_10," + keys + "0.5,,2\n" +
                                 "N_11," + keys + "1e-300,,2e9\n" +
                                 "N_12," + keys + "\xff\xfe,1\n");
  EXPECT_EQ(ui_mcd_import_text_path(path), 0);
  const std::string f5 = "field 5 (tool diameter, inch) ";
  EXPECT_THAT(report(),
              ElementsAre("     12 records processed.", "      1 records stored in library.",
                          "      0 duplicate records found.", "     11 invalid records found.", "Refused lines:",
                          "  line 2: " + f5 + "\"nan\" is not a decimal number",
                          "  line 3: field 6 (tool diameter, mm) \"inf\" is not a decimal number",
                          "  line 4: field 7 (tool length, inch) \"-inf\" is not a decimal number",
                          "  line 5: " + f5 + "\"1e400\" is beyond the range of the field (10^9)",
                          "  line 6: " + f5 + "\"0x10\" is hexadecimal, not a decimal number",
                          "  line 7: " + f5 + "\"abc\" is not a decimal number",
                          "  line 8: field 17 (approach feed percentage) \"0x10\" is hexadecimal, not a decimal number",
                          "  line 9: field 17 (approach feed percentage) \"99999999999\" is beyond the range of a "
                          "whole number",
                          "  line 10: the line is not text (the byte 0x00 at column 39)",
                          "  line 12: field 7 (tool length, inch) \"2e9\" is beyond the range of the field (10^9)",
                          "  line 13: the line is not text (the byte 0xff at column 39)"));
  const UI_MCD_record_s* kept = find("N_10");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->reals[UI_MCD_DIAM_MM], "12.700000");
  // N_7 and N_11 have good fields ahead of the bad one, so finding nothing shows that one bad
  // field drops the whole record.
  for (const char* refused : {"N_1", "N_4", "N_5", "N_7", "N_9", "N_11", "N_12"})
    EXPECT_EQ(find(refused), nullptr) << refused;
}

// Only a regular file is read: a FIFO, a directory or a device (or a link
// to one) is refused at once with the reason, and nothing is reported.
TEST_F(McdImportTest, WhatIsNotARegularFileIsRefusedAtOnceWithTheReason) {
  // Opening a FIFO to read normally waits for a writer, and /dev/zero never ends, so an import
  // that opened or read them before checking the file type would hang here instead of failing.
  ASSERT_EQ(::mkfifo((dir() / "fifo.csv").c_str(), 0600), 0);
  fs::create_directory(dir() / "dir.csv");
  fs::create_symlink("/dev/zero", dir() / "zero.csv");
  const struct {
    std::string path;
    const char* why;
  } cases[] = {{(dir() / "fifo.csv").string(), "is not a regular file (a FIFO)"},
               {(dir() / "dir.csv").string(), "is not a regular file (a directory)"},
               {(dir() / "zero.csv").string(), "is not a regular file (a device)"},
               {"/dev/null", "is not a regular file (a device)"},
               {(dir() / "missing.csv").string(), "does not exist"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::size_t before = record_count();
    EXPECT_NE(ui_mcd_import_text_path(c.path), 0);
    // Stops the test when there is no message, since back() on an empty vector is undefined.
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().title, "Import text file");
    EXPECT_EQ(ui.messages().back().lines,
              (std::vector<std::string>{"The file " + c.path + " " + c.why + ".", "Nothing was imported."}));
    EXPECT_TRUE(report().empty());
    EXPECT_EQ(record_count(), before);
  }
}

// A long import shows its progress and stops at the user's abort request
// with nothing imported: no record, and no reference used up.
TEST_F(McdImportTest, ALongImportShowsProgressAndAnAbortImportsNothing) {
  // The diameters run from 500 to 2999 with one length, so no two lines duplicate each other and a
  // complete import stores exactly 2500 records.
  std::string text;
  for (int i = 0; i < 2500; ++i)
    text += ",OPD0_00003,MAT0_00001,TMC0_00001," + std::to_string(500 + i) + ",,7.75\n";
  const std::string path = write("long.csv", text);
  const std::size_t before = record_count();
  host::abort_after_polls(1);  // the second look at the request finds it
  // An abort returns 0, unlike a file that cannot be read, so the message and the unchanged count
  // are what tell it from a finished import.
  EXPECT_EQ(ui_mcd_import_text_path(path), 0);
  EXPECT_EQ(record_count(), before);
  EXPECT_TRUE(report().empty());
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"The import was aborted; nothing was imported."});
  const auto& log = host::status_area_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "Importing line 1001 of 2500"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Importing line 2001 of 2500"), log.end());
  // The next import takes the references the aborted one gave back.
  EXPECT_EQ(ui_mcd_import_text_path(path), 0);
  EXPECT_EQ(record_count(), before + 2500);
  EXPECT_NE(find("THSO_00042"), nullptr);
  // 2500 references starting at 00042 end at 42 + 2499 = 2541; a reference lost to the aborted run
  // would shift this.
  EXPECT_NE(find("THSO_02541"), nullptr);
}

TEST_F(McdImportTest, TheFileBoxKeepsTheFilterItReturnsAndCancelPutsItBack) {
  const std::string path = write("box.csv", "A_1,OPD0_00003,MAT0_00001,TMC0_00001,1,,1\n");
  // Answers are queued before the call that consumes them: cancel, then a chosen file, then back.
  // Only the chosen file moves the filter, to its own directory; cancel and back leave it as it
  // was.
  ui.cancel();
  EXPECT_EQ(ui_mcd_import_text_file(nullptr), UI_CAM_kAnswerCancel);
  EXPECT_EQ(ui_mcd_text_filter(), "*.csv");
  ui.file(path);
  EXPECT_EQ(ui_mcd_import_text_file(nullptr), 0);
  EXPECT_EQ(ui_mcd_text_filter(), dir().string() + "/*.csv");
  EXPECT_NE(find("A_1"), nullptr);
  ui.back();
  EXPECT_EQ(ui_mcd_import_text_file(nullptr), UI_CAM_kAnswerBack);
  EXPECT_EQ(ui_mcd_text_filter(), dir().string() + "/*.csv");
  EXPECT_EQ(ui.transcript().file_boxes[0].title, "Import text file");
  EXPECT_EQ(ui.transcript().file_boxes[0].label, "Select data file to import.");
}

TEST_F(McdImportTest, TheFeedsAndSpeedsLibraryGivesNewReferencesAndNoDuplicates) {
  EXPECT_EQ(ui_mcd_import_feeds_speeds(nullptr), 1);  // no library
  // Neither record has a reference, diameter or length, so both get new references and zero sizes.
  // Though their operation and materials are the same, they are not duplicates, as with the
  // all-zero record of the text import.
  host::cam::register_library_database(
      "fs.dat", "fs.def", {{"FEEDS", "", "", {"optype", "ptmtl", "tlmtl", "depthinch", "speedinch", "feedinch"}, {}}},
      {{"FEEDS", {{"optype", "OPD0_00003"}, {"ptmtl", "MAT0_00002"}, {"tlmtl", "TMC0_00001"}, {"depthinch", "0.1"},
                  {"speedinch", "400"}, {"feedinch", "0.003"}}},
       {"FEEDS", {{"optype", "OPD0_00003"}, {"ptmtl", "MAT0_00002"}, {"tlmtl", "TMC0_00001"}, {"depthinch", "0.2"}}}});
  ZQS::DBC* library = ZQS::DBCFactory::object("fs.dat", "fs.def");
  FEEDSPD_lib_set_dbc(library);
  EXPECT_EQ(ui_mcd_import_feeds_speeds(nullptr), 0);
  // The library is detached from the session before it is destroyed, so the session is not left
  // pointing at a dead object.
  FEEDSPD_lib_set_dbc(nullptr);
  ZQS::DBCFactory::destroy(library);
  EXPECT_THAT(report(), ElementsAre("      2 records processed.", "      2 records stored in library.",
                                    "      0 duplicate records found.", "      0 invalid records found."));
  const UI_MCD_record_s* first = find("THSO_00042");
  ASSERT_NE(first, nullptr);
  // A value the library supplies keeps its own text, "400", while a missing one becomes
  // "0.000000".
  EXPECT_EQ(first->reals[UI_MCD_SPEED_IN], "400");
  EXPECT_EQ(first->reals[UI_MCD_DIAM_IN], "0.000000");
  EXPECT_NE(find("THSO_00043"), nullptr);
}

// FORMAT names the columns in the order of the values on a DATA line. There are nine, and columns
// such as the stepover are left out on purpose to show that they read as zero.
constexpr const char* kDefinition =
    "# the machining data library's definition\n#CLASS MACHINING_DATA\n"
    "FORMAT libref optype ptmtl tlmtl diam_in diam_mm length_in length_mm approach_pct\n#END_DATA\n";

TEST_F(McdImportTest, TheLibraryFileIsReadWithItsDefinitionFile) {
  // A long directory: the definition file's name is never cut.
  const fs::path deep = dir() / std::string(200, 'd') / std::string(100, 'e');
  fs::create_directories(deep);
  std::ofstream(deep / "machining_data.def", std::ios::binary) << kDefinition;
  // The second record stops after eight of the nine values and is still accepted as a record. It
  // counts as a duplicate because its operation, materials, diameter and length equal those of
  // L_1.
  std::ofstream(deep / "machining_data.dat", std::ios::binary)
      << "# two records\nDATA | L_1 | OPD0_00003 | MAT0_00002 | TMC0_00001 | 0.5 | 12.7 | 2 | 50.8 | 90\n"
         "DATA | THSO_00001 | OPD0_00003 | MAT0_00002 | TMC0_00001 | 0.5 | 12.7 | 2 | 50.8\n";
  const std::string path = (deep / "machining_data.dat").string();
  // Guards the premise: if the sandbox path made this shorter, the test would no longer show that
  // long names survive.
  ASSERT_GT(path.size(), 256u);
  ui.file(path);
  EXPECT_EQ(ui_mcd_import_library_file(nullptr), MT_ANSWER_OK);
  EXPECT_THAT(report(), ElementsAre("      2 records processed.", "      1 records stored in library.",
                                    "      1 duplicate records found.", "      0 invalid records found."));
  const UI_MCD_record_s* stored = find("L_1");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->percents[0], "    90");
  EXPECT_EQ(stored->reals[UI_MCD_STEPOVER_IN], "0.000000");
  EXPECT_EQ(ui.transcript().file_boxes[0].title, "Import Machining Data Library");
  EXPECT_EQ(ui.transcript().file_boxes[0].initial, "machining_data.dat");
  // Cancel answers the box's answer.
  ui.cancel();
  EXPECT_EQ(ui_mcd_import_library_file(nullptr), UI_CAM_kAnswerCancel);
}

TEST_F(McdImportTest, ALibraryFileThatCannotBeUsedIsToldAndChangesNothing) {
  struct Row {
    const char* what;
    const char* definition;  // null: none beside the data file
    const char* data;
  };
  // Each row spoils one thing. In the fourth, the first data line is good and the second is not,
  // and even the good one must not be stored. The last gives ten values for nine columns.
  const Row rows[] = {
      {"no definition file", nullptr, "DATA | L_1 | A | B | C\n"},
      {"a definition without the key columns", "#CLASS M\nFORMAT libref optype\n#END_DATA\n", "DATA | L_1 | A\n"},
      {"a definition that holds records", "#CLASS M\nFORMAT libref optype ptmtl tlmtl\nDATA | a | b | c | d\n#END_DATA\n",
       "DATA | L_1 | A | B | C\n"},
      {"a data line of another form", kDefinition, "DATA | L_1 | A | B | C\nexec rm -rf /\n"},
      {"more values than columns", kDefinition, "DATA | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10\n"},
  };
  int n = 0;
  for (const Row& row : rows) {
    // A new stem for each row keeps an earlier row's definition from lying beside this row's data
    // file, as the definition shares the data file's stem.
    const std::string stem = "bad" + std::to_string(n++);
    if (row.definition) write((stem + ".def").c_str(), row.definition);
    const std::string path = write((stem + ".dat").c_str(), row.data);
    const std::size_t before = record_count();
    const std::size_t messages = ui.messages().size();
    // The answer is OK even though nothing was imported, so the single new message is what tells
    // the user of the failure. Messages pile up over the rows, hence the comparison with the count
    // taken before the call.
    EXPECT_EQ(ui_mcd_import_library_path(path), MT_ANSWER_OK) << row.what;
    EXPECT_EQ(record_count(), before) << row.what;
    ASSERT_EQ(ui.messages().size(), messages + 1) << row.what;
    EXPECT_EQ(ui.messages().back().title, "Import Machining Data Library") << row.what;
    EXPECT_TRUE(report().empty()) << row.what;
  }
}

}  // namespace mcd_import_test
