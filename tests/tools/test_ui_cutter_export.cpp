// Exporting a tool into the tool library through the scripted driver: the
// replace-or-create questions, the other units' library, the parting tool
// preset on both sides, the target class, the library attributes, the
// errors of the export and the status-line texts, over library databases
// written into a private directory per units.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/tool_export.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/pool.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_export.hpp"

namespace cutter_export_test {

namespace fs = std::filesystem;
using ZQS::PARAM;

constexpr int kLibraryReference = 1067;
constexpr int kRecordMark = 1069;
constexpr int kPresetCutter = 1132;

const char* const kMetricTools =
    "# tools of the metric library\n"
    "#CLASS END_MILL\n"
    "FORMAT LIBRF T ST DESCR DIA FN HLDREF TPREF\n"
    "DATA | END_MILL_00007 | 1 | 1 | Old mill | 10.00000 | 4 |   |  \n"
    "#END_DATA\n"
    "#CLASS FACE_MILL\n"
    "FORMAT LIBRF T ST DIA TPREF\n"
    "DATA | FACE_MILL_00001 | 1 | 1 | 50.00000 |  \n"
    "#END_DATA\n"
    "#CLASS BALL_MILL\n"
    "FORMAT LIBRF T ST DIA COAT TPREF\n"
    "#END_DATA\n"
    "#CLASS DRILL\n"
    "FORMAT LIBRF T ST DIA HLDREF TPREF\n"
    "DATA | ODD[set injected 1]$x | 2 | 0 | 5.00000 |   |  \n"
    "#END_DATA\n"
    "#CLASS PARTING\n"
    "FORMAT LIBRF T ST DIA TPREF\n"
    "DATA | PART_01 | 4 | 0 | 3.00000 |  \n"
    "#END_DATA\n"
    "#CLASS GROOVING\n"
    "FORMAT LIBRF T ST DIA TPREF\n"
    "#END_DATA\n"
    "#CLASS FACE_GROOVING\n"
    "FORMAT LIBRF T ST DIA TPREF\n"
    "#END_DATA\n";
const char* const kInchTools =
    "#CLASS END_MILL\n"
    "FORMAT LIBRF T ST DIA TPREF\n"
    "DATA | INCH_ONLY_01 | 1 | 1 | 0.50000 |  \n"
    "#END_DATA\n";
const char* const kHolders =
    "#CLASS HOLDER\n"
    "FORMAT LIBRF KIND T ST SECTIONS MAXOFF MINDIA MAXDIA DESCR\n"
    "#END_DATA\n"
    "#CLASS MILLING_DRILLING\n"
    "FORMAT LIBRF KIND SEQ DIA HGT TAPER CORNER\n"
    "#END_DATA\n";
const char* const kTrackpoints =
    "#CLASS MILLING_DRILLING\n"
    "FORMAT LIBRF KIND ST NAME SEQ ADJ ADJS CUTCOM CUTCOMS DIA LEN ZOFF ZOFFS\n"
    "#END_DATA\n"
    "#CLASS TURNING\n"
    "#END_DATA\n";

std::string text_of(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ExportTest : public host::testing::HostTest {
 protected:
  ExportTest()
      : root(host::make_private_directory("cutter_export")),
        metric("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", (root / "metric").string()),
        inch("ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR", (root / "inch").string()) {
    fs::create_directories(root / "metric");
    fs::create_directories(root / "inch");
    host::write_file_atomically(root / "metric" / "tool_database.dat", kMetricTools);
    host::write_file_atomically(root / "metric" / "holder_database.dat", kHolders);
    host::write_file_atomically(root / "metric" / "trackpoint_database.dat", kTrackpoints);
    host::write_file_atomically(root / "inch" / "tool_database.dat", kInchTools);
    ZID_arssion_set_current(&session);
    host::testing::open_sample_tool_library(&session);
    library = CAM_ask_library_interpreter(&session, CAM_library::tool);
    make_tool(1, 1);
  }
  ~ExportTest() override {
    ZID_arssion_set_current(nullptr);
    fs::remove_all(root);
  }
  void make_tool(int type, int subtype, const std::string& libref = {}) {
    tool = std::make_unique<PARAM>("T1", static_cast<std::uint16_t>(CAM_CLASS_CUTTER));
    tool->tool_type = type;
    tool->tool_subtype = subtype;
    tool->description = "Test tool";
    tool->set_length(1000, 12.0);
    if (!libref.empty()) tool->set_string(kLibraryReference, libref);
  }
  int run_export() {
    status[0] = status[1] = status[2] = 77;
    result = UI_CUTTER_export_cutter(tool.get(), status);
    return result;
  }
  std::string tools() const { return text_of(root / "metric" / "tool_database.dat"); }
  std::string holders() const { return text_of(root / "metric" / "holder_database.dat"); }
  const host::MessageRecord* message(const std::string& title) const {
    for (const auto& m : ui.messages())
      if (m.title == title) return &m;
    return nullptr;
  }
  int dialogs_titled(const std::string& title) const {
    int n = 0;
    for (const auto& d : ui.dialogs()) n += d.title == title;
    return n;
  }

  fs::path root;
  host::ScopedEnv metric;
  host::ScopedEnv inch;
  ZID_arssion session;
  LIB_interpreter_s* library = nullptr;
  std::unique_ptr<PARAM> tool;
  int status[3] = {0, 0, 0};
  int result = -1;
};

// ---- where the reference stands ----------------------------------------------------

// A reference of the other units' library is never written over: Yes makes a
// new record in the work part's library, No leaves both libraries alone.
TEST_F(ExportTest, ReferenceOfTheOtherUnitsAsksBeforeCreating) {
  make_tool(2, 0, "INCH_ONLY_01");
  const std::string before = tools();
  ui.answer("No");
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_CANCELLED);
  EXPECT_EQ(tools(), before);
  const host::MessageRecord* asked = message("Export to Library");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->lines, (std::vector<std::string>{
                              "A cutter with library reference INCH_ONLY_01", "already exists in the inch library.",
                              "You are only allowed to export to the library which", "matches the work part units.",
                              "Do you wish to rename and create a new cutter", "in the millimeter library?"}));
  EXPECT_EQ(asked->buttons, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(UI_CUTTER_export_status_text(result, status), "Export cancelled.  Library not modified.");

  ui.answer("Yes");
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_DONE);
  EXPECT_EQ(tool->ask_string(kLibraryReference), "DRILL_00001");
  EXPECT_NE(tools().find("DATA | DRILL_00001 | 2 | 0 | 12.00000 |   |  \n#END_DATA\n#CLASS PARTING"),
            std::string::npos);
  EXPECT_EQ(text_of(root / "inch" / "tool_database.dat"), kInchTools);
}

// A record of this reference exists: Replace writes over it in its class,
// Create makes a new reference (forgetting the record mark), Cancel changes
// nothing.
TEST_F(ExportTest, ExistingReferenceIsReplacedCreatedOrKept) {
  struct Case {
    const char* button;
    int result;
    const char* reference;
    int old_lines;  // lines of END_MILL_00007 after the export
    bool new_line;  // END_MILL_00008 written
    bool mark_kept;
  };
  const Case cases[] = {
      {"Replace", UI_CUTTER_EXPORT_DONE, "END_MILL_00007", 1, false, true},
      {"Create", UI_CUTTER_EXPORT_DONE, "END_MILL_00008", 1, true, false},
      {"Cancel", UI_CUTTER_EXPORT_CANCELLED, "END_MILL_00007", 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    host::write_file_atomically(root / "metric" / "tool_database.dat", kMetricTools);
    make_tool(1, 1, "END_MILL_00007");
    tool->set_int(kRecordMark, 3);
    const int lists_before = dialogs_titled("Select Target Class");
    ui.answer(c.button);
    if (std::string(c.button) == "Create") ui.set("Target Classes", "END_MILL").ok();
    EXPECT_EQ(run_export(), c.result);
    EXPECT_EQ(tool->ask_string(kLibraryReference), c.reference);
    EXPECT_EQ(tool->has_own(kRecordMark), c.mark_kept);
    const std::string text = tools();
    EXPECT_EQ(text.find("DATA | END_MILL_00007") != std::string::npos, c.old_lines == 1);
    EXPECT_EQ(text.find("END_MILL_00008") != std::string::npos, c.new_line);
    const bool replaced = text.find("DATA | END_MILL_00007 | 1 | 1 | Test tool | 12.00000") != std::string::npos;
    EXPECT_EQ(replaced, std::string(c.button) == "Replace");
    const host::MessageRecord* asked = message("Export to Library");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->lines.front(), "A cutter with library reference END_MILL_00007");
    EXPECT_EQ(asked->buttons, (std::vector<std::string>{"Replace", "Create", "Cancel"}));
    EXPECT_EQ(dialogs_titled("Select Target Class") - lists_before, std::string(c.button) == "Create" ? 1 : 0);
  }
}

// A face-milling record is never asked about: a new record is made.
TEST_F(ExportTest, FaceMillingRecordCreatesWithoutAsking) {
  make_tool(1, 1, "FACE_MILL_00001");
  ui.set("Target Classes", "FACE_MILL").ok();
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_DONE);
  EXPECT_EQ(message("Export to Library"), nullptr);
  EXPECT_EQ(tool->ask_string(kLibraryReference), "FACE_MILL_00002");
  EXPECT_NE(tools().find("DATA | FACE_MILL_00001 | 1 | 1 | 50.00000"), std::string::npos);
  EXPECT_NE(tools().find("DATA | FACE_MILL_00002 | 1 | 1 | 12.00000"), std::string::npos);
}

// A parting tool preset on both sides cannot stay in its PARTING record:
// Continue exports it as a new tool of a class the user chooses among the
// others, Cancel stops.
TEST_F(ExportTest, PartingToolPresetOnBothSidesContinuesIntoAnotherClass) {
  std::vector<host::cam::ToolClassType> classes = host::cam::tool_class_types();
  classes.push_back({"FACE_GROOVING", 4, -1, false, false});
  host::cam::set_tool_class_types(classes);
  make_tool(4, 0, "PART_01");
  tool->set_int(kPresetCutter, 1);
  const std::string before = tools();
  ui.answer("Replace").answer("Cancel");
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_CANCELLED);
  EXPECT_EQ(tools(), before);
  const host::MessageRecord* asked = message("Export Parting Tool");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->lines.front(), "Export of a Parting tool is not supported with the");
  EXPECT_EQ(asked->buttons, (std::vector<std::string>{"Continue", "Cancel"}));

  ui.answer("Replace").answer("Continue").set("Target Classes", "FACE_GROOVING").ok();
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_DONE);
  const host::DialogRecord& list = ui.dialogs().back();
  EXPECT_EQ(list.title, "Select Target Class");
  ASSERT_FALSE(list.at_show.empty());
  EXPECT_EQ(list.at_show.front().label, "Target Classes");
  EXPECT_EQ(list.at_show.front().choices, (std::vector<std::string>{"GROOVING", "FACE_GROOVING"}));
  EXPECT_EQ(tool->ask_string(kLibraryReference), "FACE_GROOVING_00001");
  EXPECT_NE(tools().find("DATA | PART_01 | 4 | 0 | 3.00000"), std::string::npos);
  EXPECT_NE(tools().find("DATA | FACE_GROOVING_00001 | 4 | 0 | 12.00000"), std::string::npos);
}

// A tool taken from an external library is exported under that library's
// reference (attribute 1085), not its own.
TEST_F(ExportTest, ToolOfAnExternalLibraryUsesThatReference) {
  make_tool(1, 1, "FACE_MILL_00001");
  tool->set_string(1085, "END_MILL_00007");
  CUTTER_set_external_library_mark(tool.get(), true);
  ui.answer("Replace");
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_DONE);
  EXPECT_EQ(message("Export to Library")->lines.front(), "A cutter with library reference END_MILL_00007");
  EXPECT_NE(tools().find("DATA | END_MILL_00007 | 1 | 1 | Test tool | 12.00000"), std::string::npos);
  EXPECT_NE(tools().find("DATA | FACE_MILL_00001 | 1 | 1 | 50.00000"), std::string::npos);
}

// ---- the target class -----------------------------------------------------------------

TEST_F(ExportTest, SingleCandidateIsTakenWithoutListBox) {
  make_tool(2, 0);
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_DONE);
  EXPECT_TRUE(ui.dialogs().empty());
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(tool->ask_string(kLibraryReference), "DRILL_00001");
}

// The list box comes back while OK is pressed with nothing chosen; Cancel
// there cancels the export.
TEST_F(ExportTest, ListBoxInsistsOnAClassAndCancelStops) {
  ui.ok().set("Target Classes", "FACE_MILL").ok();
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_DONE);
  ASSERT_EQ(dialogs_titled("Select Target Class"), 2);
  EXPECT_EQ(ui.dialogs().front().cue, "Select target tool class");
  EXPECT_EQ(tool->ask_string(kLibraryReference), "FACE_MILL_00002");

  make_tool(1, 1);
  const std::string before = tools();
  ui.cancel();
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_CANCELLED);
  EXPECT_EQ(tools(), before);
}

// A replaced record whose class the tool cannot go into is refused.
TEST_F(ExportTest, ReplacingIntoAClassTheToolDoesNotFitIsRefused) {
  make_tool(2, 0, "PART_01");
  const std::string before = tools();
  ui.answer("Replace");
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_BAD_CLASS);
  EXPECT_EQ(tools(), before);
  EXPECT_EQ(UI_CUTTER_export_status_text(result, status), "Export failure.  Target class not valid.");
}

// Columns of the class that the tool does not supply are asked for.
TEST_F(ExportTest, MissingLibraryAttributesAreAskedFor) {
  make_tool(1, 4);
  const std::string before = tools();
  ui.cancel();
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_CANCELLED);
  EXPECT_EQ(tools(), before);

  ui.set("COAT", "TiN [x]").ok();
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_DONE);
  EXPECT_EQ(dialogs_titled("Library Attributes"), 2);
  EXPECT_NE(tools().find("DATA | BALL_MILL_00001 | 1 | 4 | 12.00000 | TiN [x] |  \n"), std::string::npos);
}

// ---- what goes wrong --------------------------------------------------------------------

// A value holding a bar or a line break would shift the record's columns, and
// one beginning with "DATA" reads as the line's keyword: the export is
// refused under "Export to Library" and no file changes.
TEST_F(ExportTest, ValueThatWouldBreakTheRecordIsRefusedAndNothingWritten) {
  for (const char* coat : {"TiN | 7", "DATA_COAT"}) {
    SCOPED_TRACE(coat);
    make_tool(1, 4);
    const std::string before = tools();
    ui.set("COAT", coat).ok();
    EXPECT_EQ(run_export(), 0);
    EXPECT_EQ(tools(), before);
    EXPECT_EQ(ui.messages().back().title, "Export to Library");
    EXPECT_NE(ui.messages().back().lines.front().find("cannot be written to the library"), std::string::npos);
    EXPECT_EQ(UI_CUTTER_export_status_text(result, status),
              "Cutter export failed.Holder export not tried.Trackpoint export not tried.");
  }
}

// Each failed check is reported under "Export to Library" with its text;
// 4, 5 and 6 have status texts of their own, the others show the failure
// in the three texts, never a success.
TEST_F(ExportTest, FailedChecksAreReportedAndExportNothing) {
  struct Case {
    int check;
    const char* error;
    const char* status_text;
  };
  const Case cases[] = {
      {4, "No tracking points are defined for this tool.", "Export failure.  No tracking point is defined."},
      {5, "At least one tracking point has no geometry selected.",
       "Export failure.  No tracking point geometry is defined."},
      {6, "No Mounting Junction is defined for this tool.", "Export failure.  No mounting junction is defined."},
      {8, "No R1 Tool Tip Junction is defined for this tool.",
       "Cutter export failed.Holder export not tried.Trackpoint export not tried."},
  };
  const std::string before = tools();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    host::cam::set_export_check(tool.get(), c.check);
    EXPECT_EQ(run_export(), c.check);
    const host::MessageRecord& shown = ui.messages().back();
    EXPECT_EQ(shown.kind, host::MessageKind::Error);
    EXPECT_EQ(shown.title, "Export to Library");
    EXPECT_EQ(shown.lines, std::vector<std::string>{c.error});
    EXPECT_EQ(UI_CUTTER_export_status_text(result, status), c.status_text);
  }
  EXPECT_EQ(tools(), before);
}

// Any other failed check ends the export at once, without a message of
// its own; the status line reports a failure, not an export.
TEST_F(ExportTest, OtherFailedCheckEndsTheExportAndReportsAFailure) {
  host::cam::set_export_check(tool.get(), 7);
  const std::string before = tools();
  EXPECT_EQ(run_export(), 7);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(ui.dialogs().empty());
  EXPECT_EQ(tools(), before);
  EXPECT_EQ(UI_CUTTER_export_status_text(result, status),
            "Cutter export failed.Holder export not tried.Trackpoint export not tried.");
}

// A solid tool without tracking points fails the core's own check.
TEST_F(ExportTest, SolidToolWithoutTrackingPointsFailsTheCheck) {
  make_tool(CUTTER_TYPE_SOLID, 1);
  EXPECT_EQ(run_export(), 4);
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"No tracking points are defined for this tool."});
}

// No class takes the tool: the error is shown and the status says the
// export failed (after the error the result is the check's 0).
TEST_F(ExportTest, NoTargetClassIsAnErrorAndNoSuccessIsReported) {
  make_tool(3, 0);
  EXPECT_EQ(run_export(), 0);
  EXPECT_EQ(ui.messages().back().title, "Export to Library");
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Unable to find target class for cutter."});
  EXPECT_EQ(UI_CUTTER_export_status_text(result, status),
            "Cutter export failed.Holder export not tried.Trackpoint export not tried.");
}

// A write that fails half-way leaves every library file as it was, and the
// status line does not claim an export.
TEST_F(ExportTest, FailedWriteLeavesTheLibraryAsItWas) {
  make_tool(2, 0);
  tool->set_string(1063, "HLD_DRILL_1");
  ZQS::HOLDER_section* section = ZQS::HOLDERFactory::object(tool.get());
  section->diameter = 32.0;
  section->length = 50.0;
  tool->set_tag_list(HOLDER_SECTIONS_ATT, {section->GetTag()});
  const std::string tools_before = tools();
  const std::string holders_before = holders();
  host::fail_next_write(root / "metric" / "holder_database.dat");
  EXPECT_EQ(run_export(), 0);
  EXPECT_EQ(tools(), tools_before);
  EXPECT_EQ(holders(), holders_before);
  EXPECT_EQ(ui.messages().back().title, "Export to Library");
  EXPECT_NE(ui.messages().back().lines.front().find("No space left on device"), std::string::npos);
  EXPECT_EQ(UI_CUTTER_export_status_text(result, status),
            "Cutter export failed.Holder export not tried.Trackpoint not specified.");

  // Without the failure the same export writes tool, holder and tracking points.
  auto point = std::make_unique<PARAM>("TP1", static_cast<std::uint16_t>(CAM_CLASS_PARAM));
  point->set_int(1040, 5);
  tool->set_tag_list(1060, {point->GetTag()});
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_DONE);
  EXPECT_EQ(UI_CUTTER_export_status_text(result, status), "Cutter exported.Holder exported.Trackpoint exported.");
  EXPECT_NE(tools().find("DATA | DRILL_00001 | 2 | 0 | 12.00000 | HLD_DRILL_1 | DRILL_00001"), std::string::npos);
  EXPECT_NE(holders().find("DATA | HLD_DRILL_1 | 1 | 1 | 0 | 1 | 0.00000 | 32.00000 | 32.00000 |"),
            std::string::npos);
  EXPECT_NE(holders().find("DATA | HLD_DRILL_1 | 2 | 1 | 32.00000 | 50.00000 | 0.00000 | 0.00000"),
            std::string::npos);
  EXPECT_NE(text_of(root / "metric" / "trackpoint_database.dat").find("DATA | DRILL_00001 | 1 | 0 | TP1 | 1 | 5 |"),
            std::string::npos);
  // Exported again unchanged: holder and tracking points stay as they are.
  ui.answer("Replace");
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_DONE);
  EXPECT_EQ(UI_CUTTER_export_status_text(result, status), "Cutter exported.Holder unchanged.Trackpoint unchanged.");
}

// A reference the name check refuses shows "Invalid Name" and answers 1;
// on the way the reference reached the library only as a variable.
TEST_F(ExportTest, RefusedReferenceShowsInvalidNameAndNeverRunsAsScript) {
  make_tool(2, 0, "ODD[set injected 1]$x");
  const std::string before = tools();
  ui.answer("Replace");
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_NAME_REFUSED);
  const host::MessageRecord& shown = ui.messages().back();
  EXPECT_EQ(shown.title, "Invalid Name");
  EXPECT_EQ(shown.lines.front(), "The specified name contains illegal characters.");
  EXPECT_EQ(status[0], 3 + 3);
  EXPECT_EQ(tools(), before);
  EXPECT_FALSE(library->has_variable("injected"));
}

// Outside native mode the tool's solid model is saved and nothing else.
TEST_F(ExportTest, NonNativeLibrarySavesTheSolidModel) {
  host::cam::set_native_mode_library(false);
  const std::string before = tools();
  EXPECT_EQ(run_export(), UI_CUTTER_EXPORT_DONE);
  EXPECT_EQ(host::cam::solid_models_saved(), 1);
  EXPECT_EQ(tools(), before);
  EXPECT_TRUE(ui.dialogs().empty());
}

// ---- the status line ---------------------------------------------------------------------

TEST(ExportStatusText, EveryResultAndStatusHasItsText) {
  struct Case {
    int result;
    int status[3];
    const char* text;
  };
  const Case cases[] = {
      {2, {0, 0, 0}, "Export cancelled.  Library not modified."},
      {3, {0, 0, 0}, "Export failure.  Target class not valid."},
      {4, {0, 0, 0}, "Export failure.  No tracking point is defined."},
      {5, {0, 0, 0}, "Export failure.  No tracking point geometry is defined."},
      {6, {0, 0, 0}, "Export failure.  No mounting junction is defined."},
      {0, {0, 0, 0}, "Cutter exported.Holder exported.Trackpoint exported."},
      {0, {0, 1, 2}, "Cutter exported.Holder unchanged.Trackpoint not specified."},
      {0, {0, 2, 1}, "Cutter exported.Holder not specified.Trackpoint unchanged."},
      {0, {1, 0, 0}, "Cutter export failed.Holder exported.Trackpoint exported."},
      {0, {2, 0, 0}, "Export not supported for this tool type.Holder export not tried.Trackpoint export not tried."},
      {1, {6, 0, 0}, "Cutter export failed.Holder export not tried.Trackpoint export not tried."},
      {9, {0, 9, 9}, "Cutter exported.Holder export failed.Trackpoint export failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UI_CUTTER_export_status_text(c.result, c.status), c.text);
  }
}

// The button of the tool dialog exports and reports in the status line.
TEST_F(ExportTest, ExportButtonOfTheToolDialogReportsInTheStatusLine) {
  make_tool(2, 0);
  ZID_arssion_set_holder_lib_exists(true);
  UI_CSTD_s* dialog = &UI_CUTTER_create_dialog(CMEM_private_create_pool("ExportTest", 1024), tool.get())->head;
  CAM_item_id_s items[1];
  UI_CSTD_set_item_id(&items[0], 8115, "Export Tool to Library");
  ui.press("Export Tool to Library").ok();
  UI_CSTD_entry<50>(dialog)(dialog, items, 1, nullptr, "Tool", "Specify tool", nullptr);
  UI_CSTD_entry<2>(dialog)(dialog);
  EXPECT_EQ(host::status_area(), "Cutter exported.Holder not specified.Trackpoint not specified.");
  EXPECT_EQ(tool->ask_string(kLibraryReference), "DRILL_00001");
}

}  // namespace cutter_export_test
