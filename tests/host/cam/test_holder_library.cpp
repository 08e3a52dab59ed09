// A tool's holder in the holder database files: the records its sections
// make, where a reference stands in both units, new references, a replaced
// holder keeping its description, and references that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/cam/holder.hpp"
#include "host/cam/holder_library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/names.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/tool_export.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host_test.hpp"

namespace holder_library_test {

namespace fs = std::filesystem;
using ZQS::PARAM;

constexpr const char* kClasses =
    "#CLASS HOLDER\n"
    "FORMAT LIBRF KIND T ST SECTIONS MAXOFF MINDIA MAXDIA DESCR\n"
    "DATA | HLD1 | 1 | 1 | 0 | 1 | 0.00000 | 10.00000 | 10.00000 | Collet 40\n"
    "DATA | KEEP | 1 | 2 | 0 | 0 | 0.00000 | 0.00000 | 0.00000 | Turning\n"
    "#END_DATA\n"
    "#CLASS MILLING_DRILLING\n"
    "FORMAT LIBRF KIND SEQ DIA HGT TAPER CORNER\n"
    "DATA | HLD1 | 2 | 1 | 10.00000 | 20.00000 | 0.00000 | 0.00000\n"
    "#END_DATA\n";

std::string text_of(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class HolderLibraryTest : public host::testing::HostTest {
 protected:
  HolderLibraryTest()
      : root(host::make_private_directory("holder_library")),
        metric("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", (root / "metric").string()),
        inch("ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR", (root / "inch").string()) {
    fs::create_directories(root / "metric");
    fs::create_directories(root / "inch");
    host::write_file_atomically(file(), kClasses);
    host::write_file_atomically(root / "inch" / "holder_database.dat",
                                "#CLASS HOLDER\nFORMAT LIBRF\nDATA | HLD2 | 1\nDATA | INCH_A | 1\n#END_DATA\n");
    // Two sections: a straight one and a tapered one with a corner radius.
    const double kSections[][4] = {{32, 50, 0, 0}, {40, 25.5, 0.0872664625997165, 1.25}};
    std::vector<ZQS::Tag> tags;
    for (const auto& v : kSections) {
      ZQS::HOLDER_section* section = ZQS::HOLDERFactory::object(&tool);
      section->diameter = v[0];
      section->length = v[1];
      section->taper_angle = v[2];
      section->corner_radius = v[3];
      tags.push_back(section->GetTag());
    }
    tool.set_tag_list(HOLDER_SECTIONS_ATT, tags);
    tool.set_length(HOLDER_OFFSET_ATT, 3.0);
    ZID_arssion_set_current(&session);
  }
  ~HolderLibraryTest() override {
    ZID_arssion_set_current(nullptr);
    fs::remove_all(root);
  }
  // The export of the tool's holder under the reference (attribute 1063).
  int export_as(const char* libref) {
    tool.set_string(PARAM_ATT_HOLDER_REFERENCE, libref);
    return HOLDER_export_holder(&tool, HOLDER_ask_lib_dbc());
  }
  fs::path file() const { return root / "metric" / "holder_database.dat"; }

  fs::path root;
  host::ScopedEnv metric;
  host::ScopedEnv inch;
  PARAM tool{"T1", 0};
  ZID_arssion session;
};

TEST_F(HolderLibraryTest, SectionsBecomeAHeaderAndOneRecordEachReplacingTheOldOnes) {
  ASSERT_EQ(export_as("HLD1"), HOLDER_kExported);
  EXPECT_EQ(text_of(file()),
            "#CLASS HOLDER\n"
            "FORMAT LIBRF KIND T ST SECTIONS MAXOFF MINDIA MAXDIA DESCR\n"
            "DATA | KEEP | 1 | 2 | 0 | 0 | 0.00000 | 0.00000 | 0.00000 | Turning\n"
            "DATA | HLD1 | 1 | 1 | 0 | 2 | 3.00000 | 32.00000 | 40.00000 | Collet 40\n"
            "#END_DATA\n"
            "#CLASS MILLING_DRILLING\n"
            "FORMAT LIBRF KIND SEQ DIA HGT TAPER CORNER\n"
            "DATA | HLD1 | 2 | 1 | 32.00000 | 50.00000 | 0.00000 | 0.00000\n"
            "DATA | HLD1 | 2 | 2 | 40.00000 | 25.50000 | 5.00000 | 1.25000\n"
            "#END_DATA\n");
  EXPECT_TRUE(HOLDER_is_in_library(&tool, "HLD1"));
  EXPECT_EQ(export_as("HLD1"), HOLDER_kUnchanged);
  tool.set_length(HOLDER_OFFSET_ATT, 3.5);
  EXPECT_FALSE(HOLDER_is_in_library(&tool, "HLD1"));
}

TEST_F(HolderLibraryTest, ReferenceStatusAndNewReferencesLookAtBothUnits) {
  ZQS::DBC* library = HOLDER_ask_lib_dbc();
  EXPECT_EQ(HOLDER_check_libref_stat(library, &tool, "HLD1"), 1);
  EXPECT_EQ(HOLDER_check_libref_stat(library, &tool, "INCH_A"), 2);
  EXPECT_EQ(HOLDER_check_libref_stat(library, &tool, "NONE"), 0);
  EXPECT_EQ(HOLDER_check_libref_stat(library, &tool, ""), 0);
  // HLD1 is taken here, HLD2 in the inch library.
  EXPECT_EQ(HOLDER_get_new_libref(&tool, library), "HLD3");
}

// The functions take the session's holder library only: none, or another
// library, is refused and nothing is written.
TEST_F(HolderLibraryTest, AnotherLibraryThanTheSessionsHolderLibraryIsRefused) {
  ZQS::DBC other({{"HOLDER", "", "", {"LIBRF"}, {"LIBRF"}}});
  const std::string before = text_of(file());
  tool.set_string(PARAM_ATT_HOLDER_REFERENCE, "HLD9");
  for (ZQS::DBC* library : {static_cast<ZQS::DBC*>(nullptr), &other}) {
    SCOPED_TRACE(library ? "another library" : "no library");
    const auto refused = [](const auto& call) {
      try {
        call();
      } catch (const host::Error& error) {
        return error.code() == LIB_kNoDatabase;
      }
      return false;
    };
    EXPECT_TRUE(refused([&] { HOLDER_check_libref_stat(library, &tool, "HLD1"); }));
    EXPECT_TRUE(refused([&] { HOLDER_get_new_libref(&tool, library); }));
    EXPECT_TRUE(refused([&] { HOLDER_export_holder(&tool, library); }));
  }
  EXPECT_EQ(text_of(file()), before);
  ZID_arssion_set_current(nullptr);  // without a session there is no holder library to give
  EXPECT_EQ(HOLDER_ask_lib_dbc(), nullptr);
}

// A reference the name check refuses is answered with the check's result
// plus 1; one that passes it but would be read as a line's keyword raises.
// Nothing is written either way.
TEST_F(HolderLibraryTest, ReferenceThatIsNoNameOrBreaksALineIsRefusedAndNothingWritten) {
  const std::string before = text_of(file());
  const struct {
    const char* libref;
    int answer;  // -1: raises HOLDER_kBadReference
  } rows[] = {{"", CAM_NAME_EMPTY + 1},
              {"A | 1 | 1", CAM_NAME_ILLEGAL_CHARACTERS + 1},
              {"A\nDATA | B", CAM_NAME_ILLEGAL_CHARACTERS + 1},
              {"default", CAM_NAME_RESERVED + 1},
              {"-H1", CAM_NAME_BAD_FIRST_CHARACTER + 1},
              {"H123456789012345678901234567890", CAM_NAME_TOO_LONG + 1},
              {"DATA_1", -1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.libref);
    try {
      EXPECT_EQ(export_as(row.libref), row.answer);
    } catch (const host::Error& error) {
      EXPECT_EQ(row.answer, -1) << "raised " << error.code();
      EXPECT_EQ(error.code(), HOLDER_kBadReference);
    }
    EXPECT_EQ(text_of(file()), before);
  }
  // A digit may begin the reference.
  EXPECT_EQ(export_as("1HOLDER"), HOLDER_kExported);
}

// A tool export writes the holder with the tool; a tool whose reference
// names a holder it has no sections of (a turning holder) leaves that
// holder's records as they were.
TEST_F(HolderLibraryTest, ToolExportWritesTheSectionsAndNeverEmptiesAHolder) {
  host::write_file_atomically(root / "metric" / "tool_database.dat",
                              "#CLASS END_MILL\nFORMAT LIBRF T ST DIA HLDREF\n#END_DATA\n");
  tool.tool_type = 1;
  tool.tool_subtype = 1;
  int status[3] = {9, 9, 9};
  const std::string before = text_of(file());
  PARAM bare{"T2", 0};
  bare.tool_type = 1;
  bare.tool_subtype = 1;
  bare.set_string(1063, "KEEP");
  ASSERT_EQ(CUTTER_export_cutter(&bare, "END_MILL", nullptr, nullptr, "EM_2", status), 0);
  EXPECT_EQ(status[CUTTER_EXPORT_CUTTER], 0);
  EXPECT_EQ(status[CUTTER_EXPORT_HOLDER], HOLDER_kNotSpecified);
  EXPECT_EQ(text_of(file()), before);

  tool.set_string(1063, "NEW_HOLDER");
  ASSERT_EQ(CUTTER_export_cutter(&tool, "END_MILL", nullptr, nullptr, "EM_1", status), 0);
  EXPECT_EQ(status[CUTTER_EXPORT_HOLDER], HOLDER_kExported);
  EXPECT_EQ(HOLDER_check_libref_stat(HOLDER_ask_lib_dbc(), &tool, "NEW_HOLDER"), 1);
  EXPECT_TRUE(HOLDER_is_in_library(&tool, "NEW_HOLDER"));
  EXPECT_NE(text_of(root / "metric" / "tool_database.dat").find("DATA | EM_1 | 1 | 1 | 10.00000 | NEW_HOLDER\n"),
            std::string::npos);
  ASSERT_EQ(CUTTER_export_cutter(&tool, "END_MILL", nullptr, nullptr, "EM_1", status), 0);
  EXPECT_EQ(status[CUTTER_EXPORT_HOLDER], HOLDER_kUnchanged);
}

}  // namespace holder_library_test
