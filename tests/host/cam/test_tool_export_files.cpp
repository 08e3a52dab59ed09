// The core's side of a tool export: the tool database's index, the
// rewrite of the library databases (all or nothing), where a reference
// stands in the libraries of both units, and the library's target classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/tool_export.hpp"
#include "host/cam/tool_library.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"

namespace tool_export_files_test {

namespace fs = std::filesystem;

const char* const kTools =
    "# comment stays\n"
    "#CLASS END_MILL\n"
    "FORMAT LIBRF T ST DIA\n"
    "DATA | END_MILL_00003 | 1 | 1 | 10.0\n"
    "DATA | END_MILL_00012 | 1 | 1 | 12.0\n"
    "#END_DATA\n"
    "# CLASS PARTING\n"
    "FORMAT LIBRF T ST DIA\n"
    "DATA | PART_7 | 4 | 0 | 3.0\n"
    "#END_DATA\n"
    "#CLASS GROOVING\n"
    "FORMAT LIBRF T ST DIA\n"
    "#END_DATA\n";
const char* const kHolders =
    "#CLASS HOLDER\n"
    "FORMAT LIBRF KIND\n"
    "DATA | H1 | 1\n"
    "#END_DATA\n";

std::string text_of(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class LibraryFilesTest : public host::testing::HostTest {
 protected:
  LibraryFilesTest()
      : root(host::make_private_directory("tool_export_files")),
        metric("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", (root / "metric").string()),
        inch("ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR", (root / "inch").string()) {
    fs::create_directories(root / "metric");
    fs::create_directories(root / "inch");
    host::write_file_atomically(root / "metric" / "tool_database.dat", kTools);
    host::write_file_atomically(root / "metric" / "holder_database.dat", kHolders);
    host::write_file_atomically(root / "inch" / "tool_database.dat",
                                "#CLASS END_MILL\nFORMAT LIBRF\nDATA | INCH_1\nDATA | BOTH_1\n#END_DATA\n");
    std::ofstream(root / "metric" / "tool_database.dat", std::ios::app)
        << "#CLASS DRILL\nFORMAT LIBRF\nDATA | BOTH_1\n#END_DATA\n";
  }
  ~LibraryFilesTest() override { fs::remove_all(root); }
  std::string tools() const { return text_of(root / "metric" / "tool_database.dat"); }

  fs::path root;
  host::ScopedEnv metric;
  host::ScopedEnv inch;
};

TEST_F(LibraryFilesTest, IndexKnowsClassesColumnsAndNumbersAndFollowsTheFile) {
  const host::cam::ToolDatabaseIndex& index = host::cam::tool_database_index(root / "metric");
  EXPECT_EQ(index.class_of.at("END_MILL_00012"), "END_MILL");
  EXPECT_EQ(index.class_of.at("PART_7"), "PARTING");
  EXPECT_EQ(index.columns.at("GROOVING"), (std::vector<std::string>{"LIBRF", "T", "ST", "DIA"}));
  EXPECT_EQ(index.highest.at("END_MILL_"), 12);
  EXPECT_EQ(index.highest.at("PART_"), 7);

  host::cam::write_library_databases(
      root / "metric", {{"tool_database", "END_MILL_00040", {{"END_MILL", "DATA | END_MILL_00040 | 1 | 1 | 4.0"}}}});
  const host::cam::ToolDatabaseIndex& again = host::cam::tool_database_index(root / "metric");
  EXPECT_EQ(again.highest.at("END_MILL_"), 40);
  EXPECT_EQ(again.class_of.at("END_MILL_00040"), "END_MILL");
}

// The host names a record by a C string, so a reference holding a NUL byte
// names no record: read as the text before the byte, it would pick another
// record ("E" for "E\0X"). Such a line is no record, and no value holding the
// byte is written.
TEST_F(LibraryFilesTest, AReferenceHoldingANulByteNamesNoRecord) {
  using namespace std::string_literals;
  host::write_file_atomically(root / "metric" / "holder_database.dat",
                              "#CLASS HOLDER\nFORMAT LIBRF KIND T\n"s + "DATA | E\0X | 1 | 1\n"s +
                                  "DATA | E | 1 | 2\n#END_DATA\n"s);
  EXPECT_EQ(host::cam::library_data_libref("DATA | E\0X | 1"s), "");
  EXPECT_EQ(host::cam::library_data_libref("DATA | E | 1"), "E");
  const host::cam::ToolDatabaseIndex& index = host::cam::library_database_index(root / "metric", "holder_database");
  EXPECT_EQ(index.class_of.size(), 1u);
  EXPECT_EQ(index.class_of.count("E"), 1u);
  EXPECT_EQ(host::cam::library_data_lines(root / "metric", "holder_database", "E"),
            (std::vector<std::string>{"DATA | E | 1 | 2"}));
  EXPECT_FALSE(host::cam::library_value_writable("E\0X"s));
  EXPECT_TRUE(host::cam::library_value_writable("E X"));
}

// A record replaces every line of its reference and goes to the end of its
// class; other lines (comments, other records) stay where they were.
TEST_F(LibraryFilesTest, EditsReplaceAndAddRecordsInTheirClasses) {
  host::cam::write_library_databases(
      root / "metric", {{"tool_database", "END_MILL_00003", {{"GROOVING", "DATA | END_MILL_00003 | 4 | 0 | 2.0"}}},
                        {"holder_database", "H2", {{"HOLDER", "DATA | H2 | 1"}}}});
  const std::string text = tools();
  EXPECT_EQ(text.find("DATA | END_MILL_00003 | 1"), std::string::npos);
  EXPECT_NE(text.find("# comment stays\n#CLASS END_MILL\nFORMAT LIBRF T ST DIA\nDATA | END_MILL_00012"),
            std::string::npos);
  EXPECT_NE(text.find("FORMAT LIBRF T ST DIA\nDATA | END_MILL_00003 | 4 | 0 | 2.0\n#END_DATA\n#CLASS DRILL"),
            std::string::npos);
  EXPECT_EQ(text_of(root / "metric" / "holder_database.dat"),
            "#CLASS HOLDER\nFORMAT LIBRF KIND\nDATA | H1 | 1\nDATA | H2 | 1\n#END_DATA\n");
}

// Nothing is written unless everything can be: a class a database lacks is
// found before any write, and a write that fails puts back what was written.
TEST_F(LibraryFilesTest, AFailedExportLeavesEveryDatabaseAsItWas) {
  const std::string tools_before = tools();
  const std::string holders_before = text_of(root / "metric" / "holder_database.dat");
  const std::vector<host::cam::LibraryDatabaseEdit> edits = {
      {"tool_database", "NEW_1", {{"END_MILL", "DATA | NEW_1 | 1 | 1 | 1.0"}}},
      {"holder_database", "H9", {{"HOLDER", "DATA | H9 | 1"}}},
      {"trackpoint_database", "NEW_1", {{"MILLING_DRILLING", "DATA | NEW_1 | 1"}}},
  };
  try {
    host::cam::write_library_databases(root / "metric", edits);
    ADD_FAILURE() << "a database without the class was written";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), LIB_kNoClass);
  }
  EXPECT_EQ(tools(), tools_before);

  host::write_file_atomically(root / "metric" / "trackpoint_database.dat", "#CLASS MILLING_DRILLING\n#END_DATA\n");
  host::fail_next_write(root / "metric" / "trackpoint_database.dat");
  try {
    host::cam::write_library_databases(root / "metric", edits);
    ADD_FAILURE() << "the failing write went through";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), host::kFileError);
  }
  EXPECT_EQ(tools(), tools_before);
  EXPECT_EQ(text_of(root / "metric" / "holder_database.dat"), holders_before);
  EXPECT_EQ(text_of(root / "metric" / "trackpoint_database.dat"), "#CLASS MILLING_DRILLING\n#END_DATA\n");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root / "metric")) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left.size(), 3u) << "no temporary file stays behind";
}

// Where a reference stands, for a work part in either units.
TEST_F(LibraryFilesTest, ReferenceStatusLooksInTheLibrariesOfBothUnits) {
  struct Case {
    int units;
    const char* libref;
    int stat;
  };
  const Case cases[] = {
      {PART_UNITS_MM, "END_MILL_00003", 1},
      {PART_UNITS_MM, "INCH_1", 2},
      {PART_UNITS_MM, "BOTH_1", 1},
      {PART_UNITS_MM, "NOWHERE", 0},
      {PART_UNITS_INCH, "INCH_1", 1},
      {PART_UNITS_INCH, "PART_7", 2},
      {PART_UNITS_INCH, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.libref);
    host::set_part_units(c.units);
    EXPECT_EQ(CUTTER_check_libref_stat(nullptr, c.libref), c.stat);
  }
}

// A new reference follows the highest number of its class's prefix in
// either units' library.
TEST_F(LibraryFilesTest, NewReferenceFollowsTheHighestNumberOfBothLibraries) {
  host::write_file_atomically(root / "inch" / "tool_database.dat",
                              "#CLASS END_MILL\nFORMAT LIBRF\nDATA | END_MILL_00020\nDATA | GROOVE_1\n#END_DATA\n");
  EXPECT_EQ(CUTTER_get_new_libref(nullptr, nullptr, "END_MILL"), "END_MILL_00021");
  EXPECT_EQ(CUTTER_get_new_libref(nullptr, nullptr, "PART"), "PART_00008");
  EXPECT_EQ(CUTTER_get_new_libref(nullptr, nullptr, "GROOVE"), "GROOVE_00002");
  EXPECT_EQ(CUTTER_get_new_libref(nullptr, nullptr, "DRILL"), "DRILL_00001");
}

// The library's classes for a tool are those of its type in the database;
// a parting class takes no tool preset on both sides.
TEST_F(LibraryFilesTest, MapClassOffersTheDatabaseClassesOfTheToolType) {
  ZID_arssion session;
  host::testing::open_sample_tool_library(&session);
  LIB_interpreter_s& library = *CAM_ask_library_interpreter(&session, CAM_library::tool);
  struct Case {
    const char* type;
    const char* preset;  // null: not handed over
    std::vector<std::string> classes;
  };
  const Case cases[] = {
      {"4", nullptr, {"GROOVING", "PARTING"}},
      {"4", "1", {"GROOVING"}},
      {"4", "0", {"GROOVING", "PARTING"}},
      {"1", nullptr, {}},  // END_MILL takes subtype 1 only
      {"3", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.preset ? c.preset : "-"));
    CUTTER_clear_vars(&library);
    library.set_variable("cutter_type", c.type);
    library.set_variable("cutter_subtype", "0");
    if (c.preset) library.set_variable("tool_preset_cutter", c.preset);
    library.eval_command("map_class");
    EXPECT_EQ(library.ask_variable("num_classes"), std::to_string(c.classes.size()));
    std::vector<std::string> names;
    for (const auto& row : library.ask_list_variable("class_names")) names.push_back(row.at(0));
    EXPECT_EQ(names, c.classes);
  }
  host::cam::close_session_interpreters(&session);
}

// A library definition declares the class table afresh and answers through
// its procedures; one that cannot be read or fails is refused with its
// reason, and the session keeps what the last definition gave it.
TEST_F(LibraryFilesTest, ADefinitionDeclaresTheClassesAndIsRefusedWhenItFails) {
  ZID_arssion session;
  host::testing::open_sample_tool_library(&session);
  LIB_interpreter_s& library = *CAM_ask_library_interpreter(&session, CAM_library::tool);
  std::vector<std::string> names;
  for (const host::cam::ToolClassType& row : host::cam::tool_class_types()) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"MILLING", "END_MILL", "FACE_MILL", "BALL_MILL", "DRILL", "STEP_DRILL",
                                             "TURNING", "GROOVING", "PARTING"}));
  EXPECT_TRUE(host::cam::tool_class_types()[2].face_milling);
  EXPECT_TRUE(host::cam::tool_class_types()[8].parting);

  const fs::path own = root / "own_definition.tcl";
  std::ofstream(own) << "tool_class SLOT_MILL 1 7\nproc ask_class {} { set ::class [tool_record_class $::libref] }\n";
  host::cam::load_tool_library_definition(&session, own);
  ASSERT_EQ(host::cam::tool_class_types().size(), 1u);
  EXPECT_EQ(host::cam::tool_class_types()[0].name, "SLOT_MILL");
  library.set_variable("libref", "PART_7");
  library.eval_command("ask_class");
  EXPECT_EQ(library.ask_variable("class"), "PARTING");

  struct Case {
    const char* text;  // null: no file
    int code;
    const char* says;
  } cases[] = {
      {nullptr, host::kFileError, "\" does not exist."},
      {"tool_class ODD 1 0 sideways\n", TLIB_kBadDefinition, "a class kind is face_milling or parting"},
      {"tool_class ODD one 0\n", TLIB_kBadDefinition, "\" failed: "},
      {"proc broken {\n", TLIB_kBadDefinition, "\" failed: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    fs::remove(own);
    if (c.text) std::ofstream(own) << c.text;
    try {
      host::cam::load_tool_library_definition(&session, own);
      ADD_FAILURE() << "loaded";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), c.code);
      EXPECT_NE(error.message().find("The tool library definition \"" + own.string() + "\""), std::string::npos)
          << error.message();
      EXPECT_NE(error.message().find(c.says), std::string::npos) << error.message();
    }
  }
  ASSERT_EQ(host::cam::tool_class_types().size(), 1u);
  EXPECT_EQ(host::cam::tool_class_types()[0].name, "SLOT_MILL");
  host::cam::close_session_interpreters(&session);
}

}  // namespace tool_export_files_test
