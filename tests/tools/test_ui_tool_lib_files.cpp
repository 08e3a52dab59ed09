// The library database files: the line grammar, the record layouts, strict
// reading with messages naming file and line, and the rewrite that keeps a
// backup and never leaves half a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/file.hpp"
#include "tools/ui_tool_lib_files.hpp"

namespace tool_lib_files_test {

namespace fs = std::filesystem;
using namespace tool_lib;

// The folder is found from __FILE__, so the tests need the source tree to be where the compiler
// saw it when they were built.
fs::path data_dir() { return fs::path(__FILE__).parent_path() / "data" / "tool_lib"; }

// Binary mode keeps carriage returns and line ends as they are on disk, which the byte-for-byte
// comparisons below rely on. A file that cannot be opened gives an empty string and no failure.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces whatever the file held. Binary mode writes "\r\n" and "\n" exactly as given, and the
// stream closes on return, so the next read sees the whole text.
void write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A private directory holding copies of the fixture databases.
class LibraryDirTest : public ::testing::Test {
 protected:
  // Googletest builds a new fixture object for each test, so one test's rewrites never reach the
  // next test or the source tree.
  LibraryDirTest() : dir(host::make_private_directory("tool_lib_files")) {
    // The copy is flat: copy_file throws on a subdirectory, so the fixture folder may hold plain
    // files only.
    for (const auto& entry : fs::directory_iterator(data_dir()))
      fs::copy_file(entry.path(), dir / entry.path().filename());
  }
  // remove_all deletes a symbolic link itself and does not follow it, which matters for the test
  // that links a database to /dev/zero.
  ~LibraryDirTest() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST(ToolLibLineGrammar, KindsAreDecidedByTheStartOfTheLine) {
  // The start of the line alone decides. DATAX counts as data because nothing has to separate the
  // word from what follows, one blank at most may stand between # and CLASS, and a leading blank
  // makes even a DATA line an other line.
  const struct {
    const char* line;
    LineKind kind;
  } cases[] = {
      {"", LineKind::empty},
      {"DATA | A", LineKind::data},
      {"DATAX", LineKind::data},
      {"FORMAT LIBRF", LineKind::format},
      {"#END_DATA", LineKind::end},
      {"#CLASS MILLING", LineKind::class_start},
      {"# CLASS MILLING", LineKind::class_start},
      {"#  CLASS MILLING", LineKind::other},
      {"# a comment", LineKind::other},
      {" DATA | A", LineKind::other},
  };
  for (const auto& c : cases) EXPECT_EQ(line_kind(c.line), c.kind) << c.line;
}

TEST(ToolLibLineGrammar, ClassFormatAndDataLinesAreSplitIntoTheirParts) {
  // The name is the first word after CLASS, whether blanks or a tab come before it, and later
  // words are dropped. A line with nothing but blanks there gives an empty name and no error.
  EXPECT_EQ(class_name("#CLASS STEP_DRILL"), "STEP_DRILL");
  EXPECT_EQ(class_name("# CLASS STEP_DRILL"), "STEP_DRILL");
  EXPECT_EQ(class_name("#CLASS\tSTEP_DRILL  extra \t"), "STEP_DRILL");
  EXPECT_EQ(class_name("#CLASS   "), "");

  // A run of blanks and tabs counts as one separator, so no empty column names arise, and the word
  // FORMAT itself is not a column.
  EXPECT_EQ(format_columns("FORMAT LIBRF  T"), (std::vector<std::string>{"LIBRF", "T"}));
  EXPECT_EQ(format_columns("FORMAT\tLIBRF \t ST "), (std::vector<std::string>{"LIBRF", "ST"}));
  // The holder columns must match as whole words: "HDI A" contains the letters of HDIA but is two
  // other columns.
  EXPECT_TRUE(format_has_holder_columns("FORMAT LIBRF HDIA HLEN"));
  EXPECT_FALSE(format_has_holder_columns("FORMAT LIBRF HDI A"));

  // An empty field becomes a single blank, so the values after it keep their places: in "P || R"
  // the R stays third. The DATAX field is left out just as the leading DATA is, which moves R up
  // to second place. A blank last field still counts as a value.
  EXPECT_EQ(data_values("DATA | P || R"), (std::vector<std::string>{"P", " ", "R"}));
  EXPECT_EQ(data_values("DATA | P | DATAX | R  "), (std::vector<std::string>{"P", "R"}));
  EXPECT_EQ(data_values("DATA | A |  "), (std::vector<std::string>{"A", " "}));
  EXPECT_EQ(data_libref("DATA |  MILL_D10\t | 1"), "MILL_D10");
}

TEST(ToolLibLineGrammar, NumbersAreCheckedAndOutOfRangeValuesRefused) {
  // Blanks around a number are ignored and a blank field reads as 0. The last argument is the
  // place, which opens the message when a value is refused.
  EXPECT_EQ(value_as_int(" 12 ", "T", "here"), 12);
  EXPECT_EQ(value_as_int(" ", "T", "here"), 0);
  EXPECT_DOUBLE_EQ(value_as_real("-2.5", "HDIA", "here"), -2.5);
  // The whole text must be a number: "1x" is refused although it starts with a digit. 99999999999
  // has only digits but exceeds the largest 32-bit int, 2147483647, so it gets the range message.
  // "inf" is refused too, although the C library's strtod would take it.
  const struct {
    const char* value;
    bool integer;
    const char* message;
  } bad[] = {
      {"1x", true, "\"f.dat\", line 3: the value \"1x\" of T is not a whole number."},
      {"99999999999", true, "\"f.dat\", line 3: the value \"99999999999\" of T is out of range."},
      {"ten", false, "\"f.dat\", line 3: the value \"ten\" of T is not a number."},
      {"inf", false, "\"f.dat\", line 3: the value \"inf\" of T is not a number."},
  };
  for (const auto& c : bad) {
    try {
      if (c.integer) {
        value_as_int(c.value, "T", "\"f.dat\", line 3");
      } else {
        value_as_real(c.value, "T", "\"f.dat\", line 3");
      }
      // Reached only when nothing was thrown; without it an accepted value would pass unnoticed.
      // It does not end the test, so the remaining values are still tried.
      ADD_FAILURE() << c.value << " was accepted";
    } catch (const ToolLibFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST(ToolLibRecords, EveryLayoutIsWrittenExactly) {
  // The second field of the written line, 1 for a header and 2 for a section, is not among the
  // values given here but added by the writer. The final 0 of each record does not appear in its
  // line. The empty description is written as one blank, which data_values reads back as a field.
  HolderHeader header{"HLD001_00013", 1, 0, 1, 0.0, 0.0, 0.0, "", 0};
  HolderSection section{"HLD001_00013", 1, 40.0, 50.0, 0.5, 0.0, 0};
  TurningHolderRow turning;
  turning.libref = "HLD_T";
  turning.style = 1;
  turning.hand = 2;
  turning.length = 100.0;
  turning.width = 20.0;
  turning.shank_type = 1;
  turning.shank_width = 20.0;
  turning.shank_line = 10.0;
  // Held in radians and written in degrees: 0.5235987755982988 is pi/6, so the line shows
  // 30.00000.
  turning.orient_angle = 0.5235987755982988;
  turning.insert_extension = 3.5;
  TrackPoint milling;
  milling.libref = "M1";
  milling.subtype = 3;
  milling.name = "TIP";
  milling.sequence = 1;
  milling.adjust = 2;
  milling.adjust_status = 1;
  milling.cutcom = 4;
  milling.cutcom_status = 1;
  milling.diameter = 10.0;
  milling.length = 75.25;
  milling.z_offset = -1.0;
  milling.z_offset_status = 1;
  // The copy brings along the milling values, so the lathe line also shows what it leaves out: the
  // diameter, length, Z offset and the three status flags. Its tool angle is written as it stands,
  // 95.00000.
  TrackPoint lathe = milling;
  lathe.kind = 2;
  lathe.x_offset = 1.5;
  lathe.y_offset = -2.25;
  lathe.radius_id = 5;
  lathe.cluster_id = 6;
  lathe.tool_angle = 95.0;
  lathe.radius = 0.4;

  EXPECT_EQ(holder_header_line(header),
            "DATA | HLD001_00013 | 1 | 1 | 0 | 1 | 0.00000 | 0.00000 | 0.00000 |  ");
  EXPECT_EQ(holder_section_line(section), "DATA | HLD001_00013 | 2 | 1 | 40.00000 | 50.00000 | 0.50000 | 0.00000");
  EXPECT_EQ(standard_turning_line(turning),
            "DATA | HLD_T | 2 | 1 | 2 | 100.00000 | 20.00000 | 1 | 20.00000 | 10.00000 | 30.00000");
  // The same record serves both turning layouts; the grooving line is the standard one with the
  // insert extension added at the end.
  EXPECT_EQ(grooving_line(turning),
            "DATA | HLD_T | 2 | 1 | 2 | 100.00000 | 20.00000 | 1 | 20.00000 | 10.00000 | 30.00000 | 3.50000");
  // Unlike the turning holder's angle, a segment's angle is written in radians: 59 degrees gives
  // 1.02974. The real numbers are padded to eight characters, hence the second blank before
  // 6.00000.
  EXPECT_EQ(segment_line("SD", 0, {6.0, 2.5, 59.0 * kDegreesToRadians}),
            "DATA | SD | 1 | 1 | 0 |  6.00000 |  2.50000 |  1.02974 |  0.00000");
  EXPECT_EQ(track_point_line(milling),
            "DATA | M1 | 1 | 3 | TIP | 1 | 2 | 1 | 4 | 1 | 10.00000 | 75.25000 | -1.00000 | 1");
  EXPECT_EQ(track_point_line(lathe),
            "DATA | M1 | 2 | 3 | TIP | 1 | 2 | 4 | 1.50000 | -2.25000 | 5 | 6 | 95.00000 | 0.40000");
}

TEST(ToolLibRecords, HolderAndTrackPointRecordsAreReadByKindAndClass) {
  std::vector<std::string> lines = read_lines(data_dir() / "holder_database.dat");
  // The last argument is not read from the file: it is stored in each record as its units, which
  // the check of headers[0].units confirms.
  HolderRecords holders = read_holder_records(lines, "holder_database.dat", 1);
  // The size checks are ASSERTs because the lines after them index into the vectors; a short
  // vector must end the test there.
  ASSERT_EQ(holders.headers.size(), 4u);
  EXPECT_EQ(holders.headers[0].description, "Collet 40");
  EXPECT_EQ(holders.headers[1].description, " ");
  EXPECT_EQ(holders.headers[3].subtype, 1);
  EXPECT_EQ(holders.headers[0].units, 1);
  ASSERT_EQ(holders.sections.size(), 3u);
  EXPECT_DOUBLE_EQ(holders.sections[2].corner_radius, 1.5);
  ASSERT_EQ(holders.standard_rows.size(), 1u);
  // The file holds degrees, so the value has gone through a conversion to radians and is compared
  // with a tolerance.
  EXPECT_NEAR(holders.standard_rows[0].orient_angle, 0.5235987755982988, 1e-12);
  ASSERT_EQ(holders.grooving_rows.size(), 1u);
  EXPECT_DOUBLE_EQ(holders.grooving_rows[0].insert_extension, 3.5);

  std::vector<TrackPoint> points =
      read_track_points(read_lines(data_dir() / "trackpoint_database.dat"), "trackpoint_database.dat", 0);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].kind, 1);
  EXPECT_DOUBLE_EQ(points[0].length, 75.0);
  EXPECT_EQ(points[1].kind, 2);
  EXPECT_DOUBLE_EQ(points[1].y_offset, -2.25);
  EXPECT_EQ(points[1].radius_id, 1);

  // Missing fields read as 0; another kind is ignored.
  std::vector<TrackPoint> short_points =
      read_track_points({"DATA | A | 1 | 4", "DATA | B | 7 | 1"}, "t.dat", 0);
  ASSERT_EQ(short_points.size(), 1u);
  EXPECT_EQ(short_points[0].subtype, 4);
  EXPECT_EQ(short_points[0].sequence, 0);
}

TEST(ToolLibFiles, ClassesHoldTheirColumnsAndLines) {
  std::vector<LibraryClass> classes = read_classes(read_lines(data_dir() / "tool_database.dat"), "tool_database.dat");
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0].name, "MILLING");
  ASSERT_EQ(classes[0].columns.size(), 7u);
  EXPECT_EQ(classes[0].columns[5].name, "HLDREF");
  // A column with the mapping -1 still stays in the list, so the values of a data line keep
  // matching their columns by position.
  EXPECT_EQ(classes[0].columns[5].mapping, -1);
  ASSERT_EQ(classes[0].lines.size(), 2u);
  EXPECT_EQ(classes[0].lines[1].libref, "MILL_D16");
  EXPECT_EQ(classes[1].name, "STEP_DRILL");
  // The result points into the vector passed in, so it is valid only while that vector lives and
  // is not resized. An unknown name gives null.
  EXPECT_EQ(find_class(classes, "STEP_DRILL"), &classes[1]);
  EXPECT_EQ(find_class(classes, "TURNING"), nullptr);
}

TEST(ToolLibFiles, MalformedFilesAreRefusedNamingFileAndLine) {
  // Lines are counted from 1, and the libref counts as a value: "DATA | X | 1 | 2" has three
  // values for the two columns LIBRF and T. None of these texts closes its class, yet the message
  // names the bad line, so that error is raised before the missing end is looked for.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"#CLASS A\nDATA | X | 1\n", "\"t.dat\", line 2: a data line before any format line."},
      {"#CLASS A\nFORMAT LIBRF T\nDATA | X | 1 | 2\n", "\"t.dat\", line 3: the data line has 3 values for 2 columns."},
      {"#CLASS A\nFORMAT LIBRF T ST\nDATA | X | 1\n", "\"t.dat\", line 3: the data line has 2 values for 3 columns."},
      {"#CLASS A\nFORMAT   \n", "\"t.dat\", line 2: the format line names no columns."},
      {"FORMAT LIBRF\n", "\"t.dat\", line 1: a format line outside any class."},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    std::vector<std::string> lines;
    // getline drops the line end, and a final newline yields no extra empty line, so the indices
    // match the line numbers in the messages.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    try {
      read_classes(lines, "t.dat");
      ADD_FAILURE() << c.text;
    } catch (const ToolLibFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST_F(LibraryDirTest, LongLinesAreReadWholeAndLineEndsDropped) {
  std::string value(2000, 'x');
  write(dir / "long.dat", "#CLASS A\r\nFORMAT LIBRF T\r\nDATA | " + value + " | 1\r\n#END_DATA");
  std::vector<std::string> lines = read_lines(dir / "long.dat");
  // The last line has no line end and still counts, which makes four.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "#CLASS A");
  std::vector<LibraryClass> classes = read_classes(lines, "long.dat");
  EXPECT_EQ(classes[0].lines[0].libref, value);
}

// Each database read and regenerated from what was read, through the hooks
// the conversion rewrites with, gives the same bytes.
TEST_F(LibraryDirTest, EachDatabaseRewritesToTheSameBytes) {
  for (const char* name : {"tool_database", "segmented_tool_database"}) {
    fs::path base = dir / name;
    // The text must be taken before the rewrite, since the rewrite replaces the .dat file. The
    // base path carries no extension; .dat and .dat_bak are added to it.
    std::string before = slurp(base.string() + ".dat");
    std::vector<LibraryClass> classes = read_classes(read_lines(base.string() + ".dat"), name);
    rewrite_database(base, class_rewrite_hooks(classes, std::string(name) == "tool_database"));
    EXPECT_EQ(slurp(base.string() + ".dat"), before) << name;
    EXPECT_EQ(slurp(base.string() + ".dat_bak"), before) << name;
  }

  fs::path holder_base = dir / "holder_database";
  std::string holder_before = slurp(holder_base.string() + ".dat");
  HolderRecords holders = read_holder_records(read_lines(holder_base.string() + ".dat"), "holder_database", 0);
  // The units given to the hooks must be those the records were read with, here 0. With other
  // units the records would be left out, as the last step of this test shows for the track points.
  rewrite_database(holder_base, holder_rewrite_hooks(holders, 0));
  EXPECT_EQ(slurp(holder_base.string() + ".dat"), holder_before);

  fs::path track_base = dir / "trackpoint_database";
  std::string track_before = slurp(track_base.string() + ".dat");
  std::vector<TrackPoint> points = read_track_points(read_lines(track_base.string() + ".dat"), "trackpoint", 0);
  rewrite_database(track_base, track_point_rewrite_hooks(points, 0));
  EXPECT_EQ(slurp(track_base.string() + ".dat"), track_before);

  // Records of the other units are not this rewrite's: they leave the file.
  rewrite_database(track_base, track_point_rewrite_hooks(points, 1));
  EXPECT_EQ(read_track_points(read_lines(track_base.string() + ".dat"), "trackpoint", 1).size(), 0u);
}

// A class without its end line, or in two blocks, would lose or double its
// records on a rewrite: reading and rewriting refuse it, naming file and
// line, and the database and its backup stay as they are.
TEST_F(LibraryDirTest, EveryClassIsOneClosedBlock) {
  struct Case {
    const char* text;
    const char* says;  // after the file's name
  } cases[] = {
      {"#CLASS A\nFORMAT LIBRF\nDATA | X\n", ", line 1: the class A has no #END_DATA line."},
      {"#CLASS A\nFORMAT LIBRF\nDATA | X\n# CLASS B\nFORMAT LIBRF\n#END_DATA\n",
       ", line 1: the class A has no #END_DATA line before the next class."},
      {"#CLASS A\nFORMAT LIBRF\n#END_DATA\n#CLASS B\nFORMAT LIBRF\n#END_DATA\n# CLASS A\nFORMAT LIBRF\nDATA | Y\n#END_DATA\n",
       ", line 7: the class A appears a second time (first at line 1)."},
      {"#CLASS A\nFORMAT LIBRF\n#END_DATA\nDATA | X\n", ", line 4: a data line outside any class."},
      {"#CLASS A\nFORMAT LIBRF\n#END_DATA\n#END_DATA\n", ", line 4: an #END_DATA line outside any class."},
  };
  const fs::path base = dir / "tool_database";
  const fs::path file = base.string() + ".dat";
  // No classes are handed to the rewrite, so the refusal must come from its own check of the file
  // on disk.
  const std::vector<LibraryClass> none;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // Both files are set up again in each round, so the comparisons at the end of the loop concern
    // this case alone.
    write(file, c.text);
    write(base.string() + ".dat_bak", "the backup\n");
    try {
      read_classes(read_lines(file), "tool_database.dat");
      ADD_FAILURE() << "read";
    } catch (const ToolLibFileError& error) {
      EXPECT_EQ(std::string(error.what()), std::string("\"tool_database.dat\"") + c.says);
    }
    try {
      rewrite_database(base, class_rewrite_hooks(none, false));
      ADD_FAILURE() << "rewritten";
    } catch (const ToolLibFileError& error) {
      // read_classes quotes the name it was given, while the rewrite names the full path; the rest
      // of the message is the same.
      EXPECT_EQ(std::string(error.what()), "\"" + file.string() + "\"" + c.says);
    }
    // Both files still hold their old bytes, so the whole file is checked before either is
    // touched.
    EXPECT_EQ(slurp(file), c.text);
    EXPECT_EQ(slurp(base.string() + ".dat_bak"), "the backup\n");
  }
}

TEST_F(LibraryDirTest, RewriteRegeneratesDataAndKeepsTheOldFileAsBackup) {
  fs::path base = dir / "segmented_tool_database";
  std::string before = slurp(base.string() + ".dat");
  write(base.string() + ".dat_bak", "an older backup\n");
  RewriteHooks hooks;
  // Lines returned here go in just before the class's #END_DATA. The other hooks stay unset, and
  // then the old data lines are dropped while comment, class and format lines are copied.
  hooks.at_end = [](const std::string& class_name, bool) {
    return std::vector<std::string>{segment_line("NEW_" + class_name, 0, {1.0, 2.0, 0.0})};
  };
  rewrite_database(base, hooks);
  EXPECT_EQ(slurp(base.string() + ".dat"),
            "# Segmented tools\n#CLASS STEP_DRILL\nFORMAT LIBRF TYPE SUBTYPE SEGNO DIA LEN ANGLE EXTRA\n"
            "DATA | NEW_STEP_DRILL | 1 | 1 | 0 |  1.00000 |  2.00000 |  0.00000 |  0.00000\n#END_DATA\n");
  // The backup is the file as it stood just before this rewrite; the older backup is overwritten.
  EXPECT_EQ(slurp(base.string() + ".dat_bak"), before);
  // The temporary file must not be left behind after a successful rewrite.
  EXPECT_FALSE(fs::exists(base.string() + ".new"));
}

// A database that cannot be read is not replaced by an empty one, and its
// backup stays.
TEST_F(LibraryDirTest, AnUnreadableDatabaseChangesNothing) {
  fs::path base = dir / "holder_database";
  fs::remove(base.string() + ".dat");
  write(base.string() + ".dat_bak", "the backup\n");
  RewriteHooks hooks;
  // The hook offers a record, so a rewrite that took the missing file for an empty one would have
  // something to write.
  hooks.at_end = [](const std::string&, bool) { return std::vector<std::string>{"DATA | X"}; };
  try {
    rewrite_database(base, hooks);
    ADD_FAILURE() << "a missing database was rewritten";
  } catch (const ToolLibFileError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot be opened"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(fs::exists(base.string() + ".dat"));
  EXPECT_EQ(slurp(base.string() + ".dat_bak"), "the backup\n");
}

// A database that is larger than the read limit, a directory or a device is
// refused whole, naming the reason; the rewrite leaves it and its backup.
TEST_F(LibraryDirTest, ADatabaseThatIsNoFileToReadWholeIsRefused) {
  struct Case {
    const char* stand;
    const char* reason;
  };
  const Case cases[] = {{"over-long", "is larger than the limit of 64 MiB"},
                        {"directory", "is not a regular file (a directory)"},
                        {"/dev/zero", "is not a regular file (a device)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stand);
    const fs::path base = dir / "tool_database";
    const fs::path file = base.string() + ".dat";
    // The previous round may have left a directory or a link under this name. remove_all clears
    // either one, and does nothing if the path is missing.
    fs::remove_all(file);
    const std::string stand = c.stand;
    if (stand == "over-long") {
      write(file, "#CLASS A\n");
      // One byte past the limit is the smallest size that must be refused. resize_file extends the
      // file without the test having to write 64 MiB.
      fs::resize_file(file, host::kMaxReadFileBytes + 1);
    } else if (stand == "directory") {
      fs::create_directory(file);
    } else {
      // The reason speaks of a device and not of a link, so the type is judged after following the
      // link. Reading /dev/zero never reaches an end, so the type must be checked before reading
      // to the end.
      fs::create_symlink("/dev/zero", file);
    }
    write(base.string() + ".dat_bak", "the backup\n");
    const std::string expected = "The library file \"" + file.string() + "\" " + c.reason + ".";
    try {
      read_lines(file);
      ADD_FAILURE() << "read";
    } catch (const ToolLibFileError& error) {
      EXPECT_EQ(std::string(error.what()), expected);
    }
    RewriteHooks hooks;
    hooks.at_end = [](const std::string&, bool) { return std::vector<std::string>{"DATA | X"}; };
    try {
      rewrite_database(base, hooks);
      ADD_FAILURE() << "rewritten";
    } catch (const ToolLibFileError& error) {
      EXPECT_EQ(std::string(error.what()), expected);
    }
    EXPECT_EQ(slurp(base.string() + ".dat_bak"), "the backup\n");
    // The refused object must itself be left in place. is_symlink looks at the link and not at its
    // target, so it would notice a link replaced by a file.
    if (stand == "over-long") { EXPECT_EQ(fs::file_size(file), host::kMaxReadFileBytes + 1); }
    if (stand == "directory") { EXPECT_TRUE(fs::is_directory(file) && fs::is_empty(file)); }
    if (stand == "/dev/zero") { EXPECT_TRUE(fs::is_symlink(file)); }
  }
}

}  // namespace tool_lib_files_test
