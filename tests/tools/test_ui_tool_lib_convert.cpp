// Converting an old tool database: dropped known tools, shared and new
// holders, step-drill segments, merged classes with new columns, merged
// companion databases, and bad input that changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "host/cam/library.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/tool_library.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/math.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"
#include "tools/ui_tool_lib_convert.hpp"

namespace tool_lib_convert_test {

namespace fs = std::filesystem;
using namespace tool_lib;

fs::path data_dir(const char* name) { return fs::path(__FILE__).parent_path() / "data" / name; }

// Read in one piece at the file's size (a file at the 64 MiB limit is read
// twice per case: growing a string stream for it took seconds), then whatever
// follows if the file grew meanwhile.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code size_error;
  const std::uintmax_t size = fs::file_size(path, size_error);
  std::string text(size_error ? 0 : static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in) {
    std::ostringstream rest;
    rest << in.rdbuf();
    text += rest.str();
  }
  return text;
}

void write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The libraries as the conversion sees them: the session's tool, holder and
// tracking-point interpreters over the library directory, the tool library
// answering through the sample definition; the questions of classes by type
// and the reloads are counted on the way.
class CountingLibrary : public SessionLibrarySource {
 public:
  std::optional<std::string> class_by_type(int type, int subtype) override {
    ++class_questions;
    return SessionLibrarySource::class_by_type(type, subtype);
  }
  void reload_holders() override {
    ++holder_reloads;
    SessionLibrarySource::reload_holders();
  }
  void reload_track_points() override {
    ++track_point_reloads;
    SessionLibrarySource::reload_track_points();
  }

  int class_questions = 0;
  int holder_reloads = 0;
  int track_point_reloads = 0;
};

const char* const kDatabases[] = {"tool_database.dat", "segmented_tool_database.dat", "holder_database.dat",
                                  "trackpoint_database.dat"};

// What a directory holds: each entry's kind and, for a file, its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink())
      entries[name] = "link to " + fs::read_symlink(entry.path()).string();
    else if (entry.is_directory())
      entries[name] = "directory";
    else
      entries[name] = slurp(entry.path());
  }
  return entries;
}

// A library directory with the sample's metric databases and an old
// library with its companions, copied from the fixtures into a private
// directory; the session's library interpreters read the library directory.
class ConvertTest : public host::testing::HostTest {
 protected:
  ConvertTest()
      : root(host::make_private_directory("tool_lib_convert")),
        metric("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", (root / "lib").string()),
        inch("ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR", std::nullopt) {
    fs::create_directories(root / "lib");
    fs::create_directories(root / "old");
    for (const auto& entry : fs::directory_iterator(data_dir("tool_lib")))
      fs::copy_file(entry.path(), root / "lib" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(data_dir("tool_lib_old")))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), root / "old" / entry.path().filename());
    request.input = root / "old" / "old_metric_tools.dat";
    request.output = root / "old" / "old_metric_tools.dat_converted";
    request.library_dir = root / "lib";
    request.units = 0;
    ZID_arssion_set_current(&session);
    host::testing::open_sample_tool_library(&session);
  }
  ~ConvertTest() override {
    ZID_arssion_set_current(nullptr);
    fs::remove_all(root);
  }

  std::map<std::string, std::string> databases() const {
    std::map<std::string, std::string> texts;
    for (const char* name : kDatabases) texts[name] = slurp(root / "lib" / name);
    return texts;
  }

  fs::path root;
  host::ScopedEnv metric;
  host::ScopedEnv inch;
  ZID_arssion session;
  CountingLibrary library;
  ConvertRequest request;
};

// The converted copy and the four databases are compared with golden files.
TEST_F(ConvertTest, ConvertsTheOldLibraryAsTheGoldenFilesShow) {
  ConvertSummary summary = convert_tool_database(request, library);
  EXPECT_EQ(summary.tools_dropped, 1);  // MILL_D10 is in the tool library
  EXPECT_EQ(summary.tools_merged, 8);
  EXPECT_EQ(summary.tools_copied, 1);
  EXPECT_EQ(summary.holders_made, 2);  // the companion's collet serves FORM_1
  EXPECT_TRUE(summary.tool_database_changed);
  EXPECT_TRUE(summary.segmented_database_changed);
  EXPECT_TRUE(summary.holder_database_changed);
  EXPECT_TRUE(summary.track_point_database_changed);
  EXPECT_EQ(library.holder_reloads, 1);
  EXPECT_EQ(library.track_point_reloads, 1);
  // Only the class after a comment line is asked by its type.
  EXPECT_EQ(library.class_questions, 1);

  const fs::path expected = data_dir("tool_lib_old") / "expected";
  EXPECT_EQ(slurp(request.output), slurp(expected / "old_metric_tools.dat_converted"));
  for (const char* name : kDatabases) {
    EXPECT_EQ(slurp(root / "lib" / name), slurp(expected / name)) << name;
    EXPECT_EQ(slurp(root / "lib" / (std::string(name) + "_bak")), slurp(data_dir("tool_lib") / name)) << name;
  }
}

TEST_F(ConvertTest, HoldersAreSharedByDimensionsAndNumberedAfterTheHighest) {
  write(request.input,
        "#CLASS MILLING\nFORMAT LIBRF T ST DIA HDIA HLEN HTAP\n"
        "DATA | A1 | 1 | 0 | 1 | 40.0 | 50.0 | 0\n"     // the library's HLD001_00007
        "DATA | A2 | 1 | 0 | 1 | 32.0 | 60.0 | 0\n"     // new: after 7 and 12 comes 13
        "DATA | A3 | 1 | 0 | 1 | 32.01 | 60.0 | 0\n"    // within the length tolerance: shared
        "DATA | A4 | 1 | 0 | 1 | 32.0 | 60.0 | 0.5\n"   // another taper: the next number
        "DATA | A5 | 1 | 0 | 1 | 0 | 60.0 | 0.5\n"      // no diameter: no holder
        "DATA | A6 | 1 | 0 | 1 | 63.0 | 40.0 | 5.0\n"   // HLD001_00012 has two sections: not shared
        "#END_DATA\n");
  convert_tool_database(request, library);
  std::vector<LibraryClass> classes =
      read_classes(read_lines(root / "lib" / "tool_database.dat"), "tool_database.dat");
  std::map<std::string, std::string> holder_of;
  for (const DataLine& line : find_class(classes, "MILLING")->lines) holder_of[line.libref] = data_values(line.text)[5];
  EXPECT_EQ(holder_of["A1"], "HLD001_00007");
  EXPECT_EQ(holder_of["A2"], "HLD001_00013");
  EXPECT_EQ(holder_of["A3"], "HLD001_00013");
  EXPECT_EQ(holder_of["A4"], "HLD001_00014");
  EXPECT_EQ(holder_of["A5"], " ");
  EXPECT_EQ(holder_of["A6"], "HLD001_00015");
  // Merged lines stand in library reference order.
  std::vector<std::string> order;
  for (const DataLine& line : find_class(classes, "MILLING")->lines) order.push_back(line.libref);
  EXPECT_EQ(order, (std::vector<std::string>{"A1", "A2", "A3", "A4", "A5", "A6", "MILL_D10", "MILL_D16"}));
}

// A merged line stands before the first line whose reference sorts after
// its own, whether or not the class was in order; lines of one reference
// keep their arrival order.
TEST_F(ConvertTest, MergedLinesStandBeforeTheFirstLaterReference) {
  const struct {
    const char* library_lines;
    const char* expected;
  } cases[] = {
      {"DATA | B | 1 | 0 | 1\nDATA | D | 1 | 0 | 1\n", "A/2 B/1 C1/3 C1/4 C2/1 D/1"},  // in order
      {"DATA | Z | 1 | 0 | 1\nDATA | C | 1 | 0 | 1\n", "A/2 C1/3 C1/4 C2/1 Z/1 C/1"},  // not in order
  };
  for (const auto& c : cases) {
    write(root / "lib" / "tool_database.dat",
          std::string("#CLASS MILLING\nFORMAT LIBRF T ST DIA \n") + c.library_lines + "#END_DATA\n");
    write(request.input,
          "#CLASS MILLING\nFORMAT LIBRF T ST DIA\nDATA | C2 | 1 | 0 | 1\nDATA | A | 1 | 0 | 2\n"
          "DATA | C1 | 1 | 0 | 3\nDATA | C1 | 1 | 0 | 4\n#END_DATA\n");
    convert_tool_database(request, library);
    std::string order;
    const std::vector<LibraryClass> classes = read_classes(read_lines(root / "lib" / "tool_database.dat"), "t");
    for (const DataLine& line : classes[0].lines)
      order += (order.empty() ? "" : " ") + line.libref + "/" + data_values(line.text)[3];
    EXPECT_EQ(order, c.expected) << c.library_lines;
  }
}

// A class line without a format line of its own starts a new class all the
// same: its lines go where that class goes, not into the class before it.
TEST_F(ConvertTest, AClassLineWithoutAFormatLineStartsItsOwnClass) {
  write(request.input,
        "#CLASS MILLING\nFORMAT LIBRF T ST DIA\nDATA | A1 | 1 | 0 | 8.0\n"
        "#CLASS REAMING\nDATA | R1 | 1 | 0 | 9.0\n#END_DATA\n");
  ConvertSummary summary = convert_tool_database(request, library);
  EXPECT_EQ(summary.tools_merged, 1);
  EXPECT_EQ(summary.tools_copied, 1);
  std::vector<LibraryClass> classes =
      read_classes(read_lines(root / "lib" / "tool_database.dat"), "tool_database.dat");
  std::vector<std::string> milling;
  for (const DataLine& line : find_class(classes, "MILLING")->lines) milling.push_back(line.libref);
  EXPECT_EQ(milling, (std::vector<std::string>{"A1", "MILL_D10", "MILL_D16"}));
  // The new class is copied with a format line before its data; the merged
  // class leaves only its class line.
  EXPECT_EQ(slurp(request.output), "#CLASS MILLING\n#CLASS REAMING\nFORMAT LIBRF T ST DIA RIGID TPREF \n"
                                   "DATA | R1 | 1 | 0 | 9.0 |  | \n#END_DATA\n");
}

TEST_F(ConvertTest, InchLibrariesNumberTheirOwnHolders) {
  request.units = 1;
  write(request.input,
        "#CLASS MILLING\nFORMAT LIBRF T ST DIA HDIA HLEN HTAP\nDATA | B1 | 1 | 0 | 1 | 1.5 | 2.0 | 0\n#END_DATA\n");
  fs::remove(root / "old" / "holder_database.dat");
  convert_tool_database(request, library);
  std::string holders = slurp(root / "lib" / "holder_database.dat");
  // The metric holders are not this run's: the inch database gets its own alone.
  EXPECT_NE(holders.find("DATA | HLDI001_00001 | 1 | 1 | 0 | 1 |"), std::string::npos) << holders;
  EXPECT_EQ(holders.find("HLD001_00007"), std::string::npos) << holders;
}

// Bad input stops the run before anything is written.
TEST_F(ConvertTest, BadInputChangesNothing) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"#CLASS MILLING\nDATA | X | 1 | 0\n", "line 2: a data line before any format line."},
      {"#CLASS MILLING\nFORMAT LIBRF T ST\nDATA | X | 1 | 0 | 9\n",
       "line 3: the data line has 4 values for 3 columns."},
      {"#CLASS MILLING\nFORMAT LIBRF T ST\nDATA | X | 1\n", "line 3: the data line has 2 values for 3 columns."},
      {"#CLASS X\n\nFORMAT LIBRF T ST\nDATA | X | one | 0\n",
       "line 4: the value \"one\" of T is not a whole number."},
      {"#CLASS X\n\nFORMAT LIBRF T ST\nDATA | X | 1 | 9999999999\n",
       "line 4: the value \"9999999999\" of ST is out of range."},
      {"#CLASS MILLING\nFORMAT LIBRF HDIA HLEN\nDATA | X | wide | 2\n",
       "line 3: the value \"wide\" of HDIA is not a number."},
      {"#CLASS MILLING\nFORMAT\nDATA | X\n", "line 2: the format line names no columns."},
  };
  const auto before = databases();
  for (const auto& c : cases) {
    write(request.input, c.text);
    try {
      convert_tool_database(request, library);
      ADD_FAILURE() << c.text;
    } catch (const ToolLibFileError& error) {
      std::string message = error.what();
      EXPECT_NE(message.find(request.input.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    EXPECT_FALSE(fs::exists(request.output)) << c.text;
    EXPECT_EQ(databases(), before) << c.text;
  }
}

// A library database that cannot be read stops the run: no database is
// replaced by an empty one, and no converted copy is left.
TEST_F(ConvertTest, AnUnreadableDatabaseStopsTheRun) {
  fs::remove(root / "lib" / "holder_database.dat");
  const auto tools_before = slurp(root / "lib" / "tool_database.dat");
  try {
    convert_tool_database(request, library);
    ADD_FAILURE() << "the conversion went on without a holder database";
  } catch (const ToolLibFileError& error) {
    EXPECT_NE(std::string(error.what()).find("holder_database.dat\" cannot be opened"), std::string::npos)
        << error.what();
  }
  EXPECT_FALSE(fs::exists(request.output));
  EXPECT_FALSE(fs::exists(root / "lib" / "holder_database.dat"));
  EXPECT_EQ(slurp(root / "lib" / "tool_database.dat"), tools_before);
  EXPECT_FALSE(fs::exists(root / "lib" / "tool_database.dat_bak"));

  request.library_dir.clear();
  EXPECT_THROW(convert_tool_database(request, library), ToolLibFileError);
}

// A library holder numbered beyond what a new number can follow is refused
// before anything is written, not wrapped round.
TEST_F(ConvertTest, AHolderNumberBeyondRangeIsRefused) {
  const std::string holders = slurp(root / "lib" / "holder_database.dat");
  std::string huge = holders;
  huge.replace(huge.find("HLD001_00012"), 12, "HLD001_99999999999");
  write(root / "lib" / "holder_database.dat", huge);
  const auto tools = slurp(root / "lib" / "tool_database.dat");
  try {
    convert_tool_database(request, library);
    ADD_FAILURE() << "the holder number was accepted";
  } catch (const ToolLibFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "The holder \"HLD001_99999999999\" of the holder library has a number beyond range.");
  }
  EXPECT_FALSE(fs::exists(request.output));
  EXPECT_EQ(slurp(root / "lib" / "tool_database.dat"), tools);
  EXPECT_EQ(slurp(root / "lib" / "holder_database.dat"), huge);
}

// New holder numbers follow the library's highest and skip every reference
// already there, the companion's among them: with library holders 7 and 12
// and the companion's HLD001_00013, a tool of new dimensions gets 14, and
// the holder database has one header for each reference.
TEST_F(ConvertTest, NewHoldersSkipTheReferencesTheCompanionBrings) {
  write(root / "old" / "holder_database.dat",
        "#CLASS HOLDER\nFORMAT LIBRF KIND TYPE SUBTYPE SECTIONS MAXOFF MINDIA MAXDIA DESCR\n"
        "DATA | HLD001_00013 | 1 | 1 | 0 | 1 | 0.00000 | 0.00000 | 0.00000 | Shop 13\n#END_DATA\n"
        "#CLASS MILLING_DRILLING\nFORMAT LIBRF KIND SEQ DIA HGT TAPER CORNER\n"
        "DATA | HLD001_00013 | 2 | 1 | 70.00000 | 90.00000 | 0.00000 | 0.00000\n#END_DATA\n");
  write(request.input,
        "#CLASS MILLING\nFORMAT LIBRF T ST DIA HDIA HLEN HTAP\nDATA | A2 | 1 | 0 | 1 | 32.0 | 60.0 | 0\n"
        "DATA | A3 | 1 | 0 | 1 | 70.0 | 90.0 | 0\n#END_DATA\n");
  const ConvertSummary summary = convert_tool_database(request, library);
  EXPECT_EQ(summary.holders_made, 1);
  std::map<std::string, std::string> holder_of;
  const std::vector<LibraryClass> classes = read_classes(read_lines(root / "lib" / "tool_database.dat"), "t");
  for (const DataLine& line : find_class(classes, "MILLING")->lines) holder_of[line.libref] = data_values(line.text)[5];
  EXPECT_EQ(holder_of["A2"], "HLD001_00014");
  EXPECT_EQ(holder_of["A3"], "HLD001_00013");  // the companion's holder serves it
  std::map<std::string, int> headers;
  for (const std::string& line : read_lines(root / "lib" / "holder_database.dat"))
    if (line_kind(line) == LineKind::data && data_values(line)[1] == "1") ++headers[data_values(line)[0]];
  EXPECT_EQ(headers, (std::map<std::string, int>{{"HLD001_00007", 1},
                                                 {"HLD001_00012", 1},
                                                 {"HLD001_00013", 1},
                                                 {"HLD001_00014", 1},
                                                 {"HLD_TURN_GRV", 1},
                                                 {"HLD_TURN_STD", 1}}));
}

// A new holder's number fills five digits: after the library's
// HLD001_99999 there is none left, and the run is refused before any write.
TEST_F(ConvertTest, ANewHolderNumberBeyondFiveDigitsIsRefused) {
  std::string holders = slurp(root / "lib" / "holder_database.dat");
  for (std::size_t at; (at = holders.find("HLD001_00012")) != std::string::npos;) holders.replace(at, 12, "HLD001_99999");
  write(root / "lib" / "holder_database.dat", holders);
  write(request.input,
        "#CLASS MILLING\nFORMAT LIBRF T ST DIA HDIA HLEN HTAP\nDATA | A2 | 1 | 0 | 1 | 32.0 | 60.0 | 0\n#END_DATA\n");
  const auto before = snapshot(root / "lib");
  try {
    convert_tool_database(request, library);
    ADD_FAILURE() << "a six-digit holder number was made";
  } catch (const ToolLibFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "A new holder needs a reference beyond \"HLD001_99999\": no holder number of five digits is left.");
  }
  EXPECT_EQ(snapshot(root / "lib"), before);
  EXPECT_FALSE(fs::exists(request.output));
}

// A library database whose classes are not one closed block each would lose
// or double records when rewritten: it is refused, naming the file and the
// line, before anything is written. So is an old database that holds no
// class and no tool.
TEST_F(ConvertTest, BadClassBlocksAndEmptyInputsChangeNothing) {
  struct Case {
    const char* file;  // in the library directory ("" the input)
    std::string text;
    std::string says;  // after the file's name
  } cases[] = {
      {"tool_database.dat", "#CLASS MILLING\nFORMAT LIBRF T ST\nDATA | M1 | 1 | 0\n\n#CLASS DRILL\nFORMAT LIBRF\n#END_DATA\n",
       "\", line 1: the class MILLING has no #END_DATA line before the next class."},
      {"tool_database.dat", "#CLASS MILLING\nFORMAT LIBRF T ST\nDATA | M1 | 1 | 0\n#END_DATA\n"
                            "#CLASS MILLING\nFORMAT LIBRF T ST\nDATA | M2 | 1 | 0\n#END_DATA\n",
       "\", line 5: the class MILLING appears a second time (first at line 1)."},
      {"segmented_tool_database.dat", "#CLASS STEP_DRILL\nFORMAT LIBRF TYPE SUBTYPE SEGNO DIA LEN ANGLE EXTRA\n",
       "\", line 1: the class STEP_DRILL has no #END_DATA line."},
      {"holder_database.dat", slurp(data_dir("tool_lib") / "holder_database.dat") + "#END_DATA\n",
       "\", line 25: an #END_DATA line outside any class."},
      {"trackpoint_database.dat", slurp(data_dir("tool_lib") / "trackpoint_database.dat") + "DATA | X | 1\n",
       "\", line 10: a data line outside any class."},
      {"", "", "\" holds no tool class and no tool: there is nothing to convert."},
      {"", std::string("\x7f" "ELF\x02\x01\0\0\x89PNG\r\n\x1a\n", 16), "\" holds no tool class and no tool: there is nothing to convert."},
  };
  const std::string input = slurp(request.input);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.says);
    for (const char* name : kDatabases) fs::copy_file(data_dir("tool_lib") / name, root / "lib" / name, fs::copy_options::overwrite_existing);
    write(request.input, input);
    const fs::path file = *c.file ? root / "lib" / c.file : request.input;
    write(file, c.text);
    const auto before = snapshot(root / "lib");
    const auto old_before = snapshot(root / "old");
    try {
      convert_tool_database(request, library);
      ADD_FAILURE() << "converted";
    } catch (const ToolLibFileError& error) {
      EXPECT_EQ(std::string(error.what()), (*c.file ? "\"" : "The file \"") + file.string() + c.says);
    }
    EXPECT_EQ(snapshot(root / "lib"), before);
    EXPECT_EQ(snapshot(root / "old"), old_before);
  }
}

}  // namespace tool_lib_convert_test

// ---- the Convert Tool Database command ---------------------------------------

namespace tool_lib_command_test {

namespace fs = std::filesystem;
using tool_lib_convert_test::data_dir;
using tool_lib_convert_test::kDatabases;
using tool_lib_convert_test::slurp;
using tool_lib_convert_test::write;

// The metric library directory and an old library, as the command finds them.
class ConvertCommandTest : public host::testing::HostTest {
 protected:
  ConvertCommandTest()
      : root(host::make_private_directory("tool_lib_command")),
        metric("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", (root / "lib").string()),
        inch("ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR", std::nullopt) {
    fs::create_directories(root / "lib");
    fs::create_directories(root / "old");
    for (const auto& entry : fs::directory_iterator(data_dir("tool_lib")))
      fs::copy_file(entry.path(), root / "lib" / entry.path().filename());
    fs::copy_file(data_dir("tool_lib_old") / "old_metric_tools.dat", root / "old" / "old_metric_tools.dat");
    fs::copy_file(data_dir("tool_lib_old") / "old_metric_tools.dat", root / "old" / "shop_tools.dat");
    // The golden files share holders whose sections differ by up to a
    // thousandth of an inch (in millimetres): the length tolerance they were
    // made with.
    host::geom::set_tolerances(0.0254, host::geom::kDefaultNumberTolerance);
    ZID_arssion_set_current(&session);
    host::testing::open_sample_tool_library(&session);
  }
  ~ConvertCommandTest() override {
    ZID_arssion_set_current(nullptr);
    fs::remove_all(root);
  }

  std::map<std::string, std::string> databases() const {
    std::map<std::string, std::string> texts;
    for (const char* name : kDatabases) texts[name] = slurp(root / "lib" / name);
    return texts;
  }

  fs::path root;
  host::ScopedEnv metric;
  host::ScopedEnv inch;
  ZID_arssion session;
};

TEST_F(ConvertCommandTest, UnitsComeFromTheNameOrAreAsked) {
  const std::string named = (root / "old" / "old_metric_tools.dat").string();
  ui.file(named);
  UI_CAM_convert_tool_library();
  ASSERT_EQ(ui.transcript().file_boxes.size(), 1u);
  EXPECT_EQ(ui.transcript().file_boxes[0].title, "Convert Tool Database");
  EXPECT_EQ(ui.transcript().file_boxes[0].label, "Select tool database to convert.");
  EXPECT_EQ(ui.transcript().file_boxes[0].filter, "*.dat");
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(fs::exists(named + "_converted"));
  EXPECT_NE(slurp(root / "lib" / "tool_database.dat"), slurp(data_dir("tool_lib") / "tool_database.dat"));
  EXPECT_EQ(host::working_indicator_shown_count(), 1);
  EXPECT_FALSE(host::working_indicator());

  // A name telling no units asks; Cancel halts with nothing written.
  const auto before = databases();
  const std::string plain = (root / "old" / "shop_tools.dat").string();
  ui.file(plain).answer("Cancel");
  UI_CAM_convert_tool_library();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "TOOL DATABASE CONVERT");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"Unable to determine units of library", "",
                                      "Please select units or Cancel to halt conversion"}));
  EXPECT_EQ(ui.messages()[0].buttons, (std::vector<std::string>{"Inch", "Millimeter", "Cancel"}));
  EXPECT_FALSE(fs::exists(plain + "_converted"));
  EXPECT_EQ(databases(), before);

  // "Inch" without an inch library directory: stopped before any write.
  ui.file(plain).answer("Inch");
  UI_CAM_convert_tool_library();
  ASSERT_EQ(ui.messages().size(), 3u);
  EXPECT_EQ(ui.messages()[2].kind, host::MessageKind::Error);
  EXPECT_NE(ui.messages()[2].lines[0].find("ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR"), std::string::npos);
  EXPECT_FALSE(fs::exists(plain + "_converted"));
  EXPECT_EQ(databases(), before);
}

TEST_F(ConvertCommandTest, CancelOnAnExistingCopyLeavesEverythingAsItWas) {
  const std::string input = (root / "old" / "old_metric_tools.dat").string();
  write(input + "_converted", "an earlier conversion\n");
  const auto before = databases();
  ui.file(input).answer("Cancel");
  UI_CAM_convert_tool_library();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "TOOL LIBRARY CONVERSION");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"A library conversion file already exists.", "",
                                      "Do you wish to replace it or cancel the conversion?"}));
  EXPECT_EQ(ui.messages()[0].buttons, (std::vector<std::string>{"Replace", "Cancel"}));
  EXPECT_EQ(databases(), before);
  EXPECT_EQ(slurp(input + "_converted"), "an earlier conversion\n");
  for (const char* name : kDatabases) EXPECT_FALSE(fs::exists(root / "lib" / (std::string(name) + "_bak")));

  // "Replace" converts anew over the earlier copy.
  ui.file(input).answer("Replace");
  UI_CAM_convert_tool_library();
  EXPECT_NE(slurp(input + "_converted"), "an earlier conversion\n");
}

// Through the session's interpreters the command converts as the golden
// files show, and the holder and tracking-point interpreters read their
// rewritten databases again.
TEST_F(ConvertCommandTest, TheSessionsLibrariesAreReadAndReadAgainAfterTheRewrite) {
  LIB_interpreter_s* holder = CAM_ask_library_interpreter(&session, CAM_library::holder);
  LIB_interpreter_s* track = CAM_ask_trackpoint_interpreter(&session);
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(track, nullptr);
  holder->set_variable("search_units", "0");
  track->set_variable("search_units", "0");
  EXPECT_THROW(ZQS::HOLDER_libFactory::no_retrieve("HLD001_00013"), host::Error);

  const std::string input = (root / "old" / "old_metric_tools.dat").string();
  fs::copy_file(data_dir("tool_lib_old") / "holder_database.dat", root / "old" / "holder_database.dat");
  fs::copy_file(data_dir("tool_lib_old") / "segmented_tool_database.dat",
                root / "old" / "segmented_tool_database.dat");
  fs::copy_file(data_dir("tool_lib_old") / "trackpoint_database.dat", root / "old" / "trackpoint_database.dat");
  ui.file(input);
  UI_CAM_convert_tool_library();
  EXPECT_TRUE(ui.messages().empty());
  const fs::path expected = data_dir("tool_lib_old") / "expected";
  EXPECT_EQ(slurp(input + "_converted"), slurp(expected / "old_metric_tools.dat_converted"));
  for (const char* name : kDatabases) EXPECT_EQ(slurp(root / "lib" / name), slurp(expected / name)) << name;

  ASSERT_NO_THROW(ZQS::HOLDER_libFactory::no_retrieve("HLD001_00013"));
  EXPECT_EQ(holder->ask_variable("holder_num_sections"), "1");
  EXPECT_EQ(holder->ask_list("hld_diam"), (std::vector<std::string>{"32.00000"}));
  ASSERT_NO_THROW(ZQS::Cam::TrackpointLibFactory::no_retrieve("SHOP_TP"));
  EXPECT_EQ(track->ask_variable("trackpoint_count"), "1");
  EXPECT_EQ(track->ask_list("trackpoint_name"), (std::vector<std::string>{"TP_SHOP"}));
}

// A holder library whose interpreter answers a value that is no number
// stops the command before anything is written.
TEST_F(ConvertCommandTest, AHolderLibraryThatCannotBeReadChangesNothing) {
  const std::string input = (root / "old" / "old_metric_tools.dat").string();
  write(root / "lib" / "holder_database.dat",
        "#CLASS HOLDER\nFORMAT A\nDATA | HLD001_00007 | 1 | one | 0 | 1 | 0 | 0 | 0 | x\n#END_DATA\n");
  const auto before = databases();
  ui.file(input);
  UI_CAM_convert_tool_library();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"The holder \"HLD001_00007\" of the holder library: the value \"one\" of "
                                      "holder_type is not a whole number.",
                                      "Nothing was converted."}));
  EXPECT_FALSE(fs::exists(input + "_converted"));
  EXPECT_EQ(databases(), before);
  for (const char* name : kDatabases) EXPECT_FALSE(fs::exists(root / "lib" / (std::string(name) + "_bak")));
}

TEST_F(ConvertCommandTest, AMalformedLibraryIsReportedAndChangesNothing) {
  const std::string input = (root / "old" / "old_metric_tools.dat").string();
  write(input, "#CLASS MILLING\nFORMAT LIBRF T ST HDIA HLEN\nDATA | X | 1 | 0 | 4294967296x | 2\n");
  const auto before = databases();
  ui.file(input);
  UI_CAM_convert_tool_library();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Error);
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"\"" + input + "\", line 3: the value \"4294967296x\" of HDIA is not a number.",
                                      "Nothing was converted."}));
  EXPECT_FALSE(fs::exists(input + "_converted"));
  EXPECT_EQ(databases(), before);
}

// The converted copy and the four databases with their backups change
// together or not at all: a write that fails anywhere leaves every file of
// the library and of the old library as it was, no converted copy, and a
// message naming the file and saying that nothing was converted.
TEST_F(ConvertCommandTest, AFailedWriteAnywhereLeavesEveryFileAsItWas) {
  const fs::path lib = root / "lib";
  const std::string input = (root / "old" / "old_metric_tools.dat").string();
  for (const char* name : {"holder_database.dat", "segmented_tool_database.dat", "trackpoint_database.dat"})
    fs::copy_file(data_dir("tool_lib_old") / name, root / "old" / name);
  write(lib / "tool_database.dat_bak", "an older backup\n");
  struct Case {
    const char* what;
    fs::path file;           // the file the message names
    std::function<void()> fault;
    const char* reason;
  } cases[] = {
      {"converted copy", input + "_converted", [&] { host::fail_next_write(input + "_converted"); },
       "No space left on device"},
      {"tool database", lib / "tool_database.dat", [&] { host::fail_next_write(lib / "tool_database.dat"); },
       "No space left on device"},
      {"segmented-tool database", lib / "segmented_tool_database.dat",
       [&] { host::fail_next_write(lib / "segmented_tool_database.dat"); }, "No space left on device"},
      {"holder database", lib / "holder_database.dat", [&] { host::fail_next_write(lib / "holder_database.dat"); },
       "No space left on device"},
      {"tracking-point database", lib / "trackpoint_database.dat",
       [&] { host::fail_next_write(lib / "trackpoint_database.dat"); }, "No space left on device"},
      {"a backup that is a directory", lib / "segmented_tool_database.dat_bak",
       [&] { fs::create_directory(lib / "segmented_tool_database.dat_bak"); }, "it is a directory"},
      {"a backup that is a link loop", lib / "holder_database.dat_bak",
       [&] { fs::create_symlink("holder_database.dat_bak", lib / "holder_database.dat_bak"); },
       "it is a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fault();
    const auto library_before = tool_lib_convert_test::snapshot(lib);
    const auto old_before = tool_lib_convert_test::snapshot(root / "old");
    ui.file(input);
    UI_CAM_convert_tool_library();
    ASSERT_FALSE(ui.messages().empty());
    const host::MessageRecord& said = ui.messages().back();
    EXPECT_EQ(said.title, "TOOL LIBRARY CONVERSION");
    ASSERT_EQ(said.lines.size(), 2u);
    EXPECT_EQ(said.lines[0], "Cannot write the file \"" + c.file.string() + "\": " + c.reason + ".");
    EXPECT_EQ(said.lines[1], "Nothing was converted.");
    EXPECT_EQ(tool_lib_convert_test::snapshot(lib), library_before);
    EXPECT_EQ(tool_lib_convert_test::snapshot(root / "old"), old_before);
    EXPECT_FALSE(fs::exists(input + "_converted"));
    fs::remove_all(lib / "segmented_tool_database.dat_bak");
    fs::remove_all(lib / "holder_database.dat_bak");
  }
  // Nothing was left half done: the same conversion now goes through.
  ui.file(input);
  const std::size_t said = ui.messages().size();
  UI_CAM_convert_tool_library();
  EXPECT_EQ(ui.messages().size(), said);
  const fs::path expected = data_dir("tool_lib_old") / "expected";
  for (const char* name : kDatabases) EXPECT_EQ(slurp(lib / name), slurp(expected / name)) << name;
}

// Every file the conversion reads or writes that is a loop of links, a
// directory, a device or beyond the whole-file limit is refused with its
// reason in the conversion's error, naming the file; nothing changes.
TEST_F(ConvertCommandTest, FilesThatAreNoFilesAreRefusedWithTheirReason) {
  const fs::path lib = root / "lib";
  const fs::path old = root / "old";
  const std::string input = (old / "old_metric_tools.dat").string();
  struct Case {
    const char* what;
    fs::path file;
    std::function<void()> make;
    std::string says;  // the start of the first line
  } cases[] = {
      {"a companion that is a link loop", old / "holder_database.dat",
       [&] { fs::create_symlink("holder_database.dat", old / "holder_database.dat"); },
       "The library file \"" + (old / "holder_database.dat").string() + "\" cannot be read (Too many levels of symbolic links)."},
      {"a companion that is a device", old / "trackpoint_database.dat",
       [&] { fs::create_symlink("/dev/zero", old / "trackpoint_database.dat"); },
       "The library file \"" + (old / "trackpoint_database.dat").string() + "\" is not a regular file (a device)."},
      {"a library database that is a directory", lib / "segmented_tool_database.dat",
       [&] {
         fs::remove(lib / "segmented_tool_database.dat");
         fs::create_directory(lib / "segmented_tool_database.dat");
       },
       "The library file \"" + (lib / "segmented_tool_database.dat").string() +
           "\" is not a regular file (a directory)."},
      {"a library database beyond the limit", lib / "segmented_tool_database.dat",
       [&] { fs::resize_file(lib / "segmented_tool_database.dat", host::kMaxReadFileBytes + 1); },
       "The library file \"" + (lib / "segmented_tool_database.dat").string() +
           "\" is larger than the limit of 64 MiB."},
      {"an input that is a link loop", input, [&] {
         fs::remove(input);
         fs::create_symlink("old_metric_tools.dat", input);
       },
       "The library file \"" + input + "\" cannot be read (Too many levels of symbolic links)."},
  };
  const std::string input_text = slurp(input);
  const std::string segmented = slurp(lib / "segmented_tool_database.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const auto library_before = tool_lib_convert_test::snapshot(lib);
    const auto old_before = tool_lib_convert_test::snapshot(old);
    ui.file(input);
    UI_CAM_convert_tool_library();
    ASSERT_FALSE(ui.messages().empty());
    const host::MessageRecord& said = ui.messages().back();
    EXPECT_EQ(said.title, "TOOL LIBRARY CONVERSION");
    EXPECT_EQ(said.lines, (std::vector<std::string>{c.says, "Nothing was converted."}));
    EXPECT_EQ(tool_lib_convert_test::snapshot(lib), library_before);
    EXPECT_EQ(tool_lib_convert_test::snapshot(old), old_before);
    // Put back for the next case.
    fs::remove_all(c.file);
    if (c.file == input) write(input, input_text);
    if (c.file.filename() == "segmented_tool_database.dat") write(c.file, segmented);
  }
}

// A file whose name says "english" converts as inch without a question,
// into the inch library directory; the metric library stays as it is.
TEST_F(ConvertCommandTest, AnEnglishNameConvertsAsInch) {
  fs::create_directories(root / "inch");
  for (const char* name : kDatabases) fs::copy_file(data_dir("tool_lib") / name, root / "inch" / name);
  host::ScopedEnv english("ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR", (root / "inch").string());
  const auto metric_before = tool_lib_convert_test::snapshot(root / "lib");
  const std::string input = (root / "old" / "shop_english_tools.dat").string();
  write(input, "#CLASS MILLING\nFORMAT LIBRF T ST DIA HDIA HLEN HTAP\nDATA | B1 | 1 | 0 | 0.5 | 1.5 | 2.0 | 0\n#END_DATA\n");
  ui.file(input);
  UI_CAM_convert_tool_library();
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_NE(slurp(root / "inch" / "holder_database.dat").find("DATA | HLDI001_00001 | 1 | 1 | 0 | 1 |"),
            std::string::npos);
  EXPECT_NE(slurp(root / "inch" / "tool_database.dat").find("DATA | B1 | 1 | 0 | 0.5 |  | HLDI001_00001 | "),
            std::string::npos);
  EXPECT_EQ(tool_lib_convert_test::snapshot(root / "lib"), metric_before);
}

}  // namespace tool_lib_command_test

// ---- the libraries read through the session's interpreters -------------------

namespace tool_lib_source_test {

namespace fs = std::filesystem;
using tool_lib_convert_test::data_dir;

class SessionSourceTest : public host::testing::HostTest {
 protected:
  SessionSourceTest()
      : root(host::make_private_directory("tool_lib_source")),
        metric("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", (root / "metric").string()),
        inch("ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR", (root / "inch").string()) {
    fs::create_directories(root / "metric");
    fs::create_directories(root / "inch");
    for (const auto& entry : fs::directory_iterator(data_dir("tool_lib")))
      fs::copy_file(entry.path(), root / "metric" / entry.path().filename());
    fs::copy_file(data_dir("tool_lib") / "holder_database.dat", root / "inch" / "holder_database.dat");
    ZID_arssion_set_current(&session);
    host::testing::open_sample_tool_library(&session);
  }
  ~SessionSourceTest() override {
    ZID_arssion_set_current(nullptr);
    fs::remove_all(root);
  }

  fs::path root;
  host::ScopedEnv metric;
  host::ScopedEnv inch;
  ZID_arssion session;
  tool_lib::SessionLibrarySource source;
};

TEST_F(SessionSourceTest, RecordsOfBothUnitsComeFromTheirDirectories) {
  EXPECT_EQ(source.tool_librefs(), (std::vector<std::string>{"MILL_D10", "MILL_D16", "SDRILL_A"}));
  tool_lib::HolderRecords holders = source.holders();
  ASSERT_EQ(holders.headers.size(), 8u);
  EXPECT_EQ(holders.headers.front().units, 1);  // the inch directory first
  EXPECT_EQ(holders.headers.back().units, 0);
  EXPECT_EQ(source.track_points().size(), 2u);
}

// The library's definition answers the class of a tool type (the class of
// exactly that subtype, else one taking any) and the type of a class; the
// question's variables are gone afterwards, and a class name reaches the
// interpreter as a value, never as script text.
TEST_F(SessionSourceTest, ClassesComeFromTheLibrarysDefinition) {
  LIB_interpreter_s& tool = *CAM_ask_library_interpreter(&session, CAM_library::tool);
  EXPECT_EQ(source.class_by_type(1, 0), "MILLING");
  EXPECT_EQ(source.class_by_type(2, 3), "STEP_DRILL");
  EXPECT_EQ(source.class_by_type(2, 7), "DRILL");
  EXPECT_FALSE(tool.has_variable("cutter_type"));
  EXPECT_FALSE(tool.has_variable("cutter_subtype"));
  EXPECT_EQ(source.class_by_type(1, 3), std::nullopt);  // not the earlier question's class
  EXPECT_EQ(source.class_by_type(9, 0), std::nullopt);
  EXPECT_FALSE(tool.has_variable("cutter_type"));
  EXPECT_EQ(source.class_type_and_subtype("STEP_DRILL"), (std::pair<int, int>{2, 3}));
  EXPECT_EQ(source.class_type_and_subtype("DRILL"), (std::pair<int, int>{2, 0}));

  const std::string awkward = "[set injected 1] $x {";
  EXPECT_EQ(source.class_type_and_subtype(awkward), (std::pair<int, int>{0, 0}));
  EXPECT_FALSE(tool.has_variable("injected"));
}

// Holders and tracking points are loaded one reference at a time and read
// from the interpreters' variables; angles come in degrees.
TEST_F(SessionSourceTest, HoldersAndTrackingPointsComeFromTheirInterpreters) {
  const tool_lib::HolderRecords holders = source.holders();
  ASSERT_EQ(holders.headers.size(), 8u);
  const tool_lib::HolderHeader& blank = holders.headers[5];  // metric HLD001_00012
  EXPECT_EQ(blank.libref, "HLD001_00012");
  EXPECT_EQ(blank.sections, 2);
  EXPECT_EQ(blank.description, " ");
  EXPECT_EQ(holders.headers[4].description, "Collet 40");
  ASSERT_EQ(holders.sections.size(), 6u);
  const tool_lib::HolderSection& second = holders.sections[5];
  EXPECT_EQ(second.libref, "HLD001_00012");
  EXPECT_EQ(second.number, 2);
  EXPECT_DOUBLE_EQ(second.diameter, 63.0);
  EXPECT_DOUBLE_EQ(second.taper, 5.0);
  EXPECT_DOUBLE_EQ(second.corner_radius, 1.5);
  EXPECT_EQ(second.units, 0);
  ASSERT_EQ(holders.standard_rows.size(), 2u);
  ASSERT_EQ(holders.grooving_rows.size(), 2u);
  EXPECT_NEAR(holders.standard_rows[1].orient_angle, 0.5235987755982988, 1e-12);
  EXPECT_DOUBLE_EQ(holders.standard_rows[1].insert_extension, 0.0);
  EXPECT_EQ(holders.grooving_rows[1].hand, 1);
  EXPECT_DOUBLE_EQ(holders.grooving_rows[1].insert_extension, 3.5);
  EXPECT_EQ(tool_lib::standard_turning_line(holders.standard_rows[1]),
            "DATA | HLD_TURN_STD | 2 | 1 | 0 | 100.00000 | 20.00000 | 1 | 20.00000 | 10.00000 | 30.00000");

  const std::vector<tool_lib::TrackPoint> points = source.track_points();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(tool_lib::track_point_line(points[0]),
            "DATA | MILL_D10 | 1 | 0 | TP_TIP | 1 | 1 | 1 | 2 | 0 | 10.00000 | 75.00000 | 0.00000 | 0");
  EXPECT_EQ(tool_lib::track_point_line(points[1]),
            "DATA | TURN_OD | 2 | 0 | P1 | 1 | 3 | 4 | 1.50000 | -2.25000 | 1 | 0 | 95.00000 | 0.40000");
}

// The rows of one reference are its tracking points: loaded once, all of
// them, in file order, also when the reference comes back later.
TEST_F(SessionSourceTest, EachTrackingPointReferenceIsLoadedOnceWithAllItsPoints) {
  tool_lib_convert_test::write(root / "metric" / "trackpoint_database.dat",
                               "#CLASS MILLING_DRILLING\nFORMAT A\n"
                               "DATA | DRILL_A | 1 | 0 | TIP | 1 | 1 | 0 | 1 | 0 | 8 | 70 | 0 | 0\n"
                               "DATA | DRILL_A | 1 | 0 | SHOULDER | 2 | 3 | 0 | 3 | 0 | 12 | 40 | 0 | 0\n"
                               "DATA | MILL_B | 1 | 0 | TIP | 1 | 5 | 0 | 5 | 0 | 10 | 60 | 0 | 0\n"
                               "DATA | DRILL_A | 1 | 0 | LATE | 3 | 7 | 0 | 7 | 0 | 14 | 30 | 0 | 0\n"
                               "#END_DATA\n");
  std::vector<std::string> seen;
  for (const tool_lib::TrackPoint& p : source.track_points()) seen.push_back(p.libref + " " + p.name);
  EXPECT_EQ(seen, (std::vector<std::string>{"DRILL_A TIP", "DRILL_A SHOULDER", "DRILL_A LATE", "MILL_B TIP"}));
}

// What the files hold reaches the interpreters as values: a reference or
// description holding Tcl syntax is read back as written, nothing runs.
TEST_F(SessionSourceTest, FileTextsStayValues) {
  const std::string libref = "HLD_$x[exit]";
  const std::string description = "[set injected 1] $x {";
  tool_lib_convert_test::write(root / "metric" / "holder_database.dat",
                               "#CLASS HOLDER\nFORMAT A\nDATA | " + libref + " | 1 | 1 | 0 | 1 | 0 | 0 | 0 | " +
                                   description + "\n#END_DATA\n#CLASS MILLING_DRILLING\nFORMAT A\nDATA | " + libref +
                                   " | 2 | 1 | 8 | 9 | 0 | 0\n#END_DATA\n");
  tool_lib_convert_test::write(root / "metric" / "trackpoint_database.dat",
                               "#CLASS MILLING_DRILLING\nFORMAT A\nDATA | [exit] | 1 | 0 | $env(HOME) | 1 | 0 | 0 | "
                               "0 | 0 | 1 | 2 | 3 | 0\n#END_DATA\n");
  const tool_lib::HolderRecords holders = source.holders();
  ASSERT_EQ(holders.headers.size(), 5u);
  EXPECT_EQ(holders.headers.back().libref, libref);
  EXPECT_EQ(holders.headers.back().description, description);
  ASSERT_FALSE(holders.sections.empty());
  EXPECT_EQ(holders.sections.back().libref, libref);
  const std::vector<tool_lib::TrackPoint> points = source.track_points();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].libref, "[exit]");
  EXPECT_EQ(points[0].name, "$env(HOME)");
  EXPECT_FALSE(CAM_ask_library_interpreter(&session, CAM_library::holder)->has_variable("injected"));
}

// A missing interpreter, an unreadable database or a value that is no
// number stops the reading with a message; the interpreter keeps what it read.
TEST_F(SessionSourceTest, FailuresAreReportedAndTheInterpreterKeepsItsRecords) {
  LIB_interpreter_s* holder = CAM_ask_library_interpreter(&session, CAM_library::holder);
  ASSERT_EQ(source.holders().headers.size(), 8u);
  struct Row {
    const char* text;  // the metric holder database; null: a directory in its place
    const char* says;
  };
  const Row rows[] = {
      {"#CLASS HOLDER\nFORMAT A\nDATA | H1 | 1 | 1 | 0 | abc | 0 | 0 | 0 | x\n#END_DATA\n",
       "The holder \"H1\" of the holder library: the value \"abc\" of holder_num_sections is not a whole number."},
      {"#CLASS HOLDER\nFORMAT A\nDATA | H2 | 1 | 1 | 0 | 1 | 0 | 0 | 0 | x\n#END_DATA\n#CLASS MILLING_DRILLING\n"
       "FORMAT A\nDATA | H2 | 2 | 1 | 1e999 | 9 | 0 | 0\n#END_DATA\n",
       "the value \"1e999\" of hld_diam is not a number."},
      {nullptr, "The holder library cannot be read"},
  };
  const fs::path file = root / "metric" / "holder_database.dat";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.says);
    fs::remove_all(file);
    if (row.text)
      tool_lib_convert_test::write(file, row.text);
    else
      fs::create_directories(file);
    try {
      source.holders();
      ADD_FAILURE() << "the holders were read";
    } catch (const tool_lib::ToolLibFileError& error) {
      EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos) << error.what();
    }
  }
  // The failed reading kept the records of the last one that worked.
  holder->set_variable("search_units", "0");
  EXPECT_EQ(holder->eval_command("query"), "1");

  ZID_arssion other;
  ZID_arssion_set_current(&other);
  try {
    source.track_points();
    ADD_FAILURE() << "read without an interpreter";
  } catch (const tool_lib::ToolLibFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "The CAM session has no tracking-point library open: nothing was converted.");
  }
  ZID_arssion_set_current(&session);
}

}  // namespace tool_lib_source_test
