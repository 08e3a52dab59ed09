// The batch run of "Create Feature Process" in the group view: recognition,
// process creation, the report written to the information window and a
// report file, the closing message, and the clean-up on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/cam/feature_recognition.hpp"
#include "host/cam/session.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "mfnav_fixture.hpp"

namespace {

using mfnav_testing::MfNavTest;
using mfnav_testing::row_of;

// The report lines that come before the recognition total. Tests copy them and append what
// follows, and the order counts because whole vectors are compared.
const std::vector<std::string> kBatchHead = {
    "Starting Feature Recognition...",
    "Feature Name as Type = 0",
    "Assign Color Attribute = 0",
    "Map Features = 0",
    "Recognizing features, please wait...",
};

// Each test sets what the host will answer, executes the command found by Batch(), and reads the
// outcome from the host's records: messages, journal, process creations and the report file.
// ExpectCleanedUp() then checks the state left behind, after failed runs as well as successful
// ones.
class MfNavBatchTest : public MfNavTest {
 protected:
  // Start() comes first because the lines after it already use app and the tree list of view(1).
  // The recognisable pair and the template are settings read by a run, so a test that needs others
  // replaces them before DoExecute.
  void SetUp() override {
    Start();
    ZID_arssion_set_current(&cam_session);
    app->SetActiveView(view(1));
    mfnav_testing::expand_all(list(1));
    host::cam::set_recognizable_features({{"SLOT", "SLOT_1"}});
    // A template with a directory is set as it is.
    host::cam::set_process_template_default(std::string("/templates/drill.prt"));
    // Read before a run so that ExpectCleanedUp() has something to compare with. A test that sets
    // another level has to store it here too, as the abort test does.
    abort_level = ABORT_ask_lock_level();
  }
  // cam_session is a member of the fixture, so the current-session pointer is cleared before the
  // object goes away.
  void TearDown() override { ZID_arssion_set_current(nullptr); }
  // Finds the command by its number and gives null when the application has not registered it. The
  // first test asserts the result before using it.
  ZQS::Nav::NavigatorCommand* Batch() {
    for (ZQS::Nav::NavigatorCommand* c : app->GetCommands())
      if (c->GetId() == 19594) return c;
    return nullptr;
  }
  // The lines of the report file the run wrote (its name from the listing
  // output it set; the file is the newest in the private directory).
  std::vector<std::string> Report() {
    // One test may run the command several times, so the report with the highest number is taken.
    // With no matching file the path stays empty, the stream does not open and the result is an
    // empty list.
    std::vector<std::string> lines;
    std::filesystem::path newest;
    long newest_number = -1;
    for (const auto& entry : std::filesystem::directory_iterator(host::temp_directory())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("fbm_process_", 0) != 0) continue;
      // The prefix has 12 characters, so the number starts at index 12, and stol stops at the
      // first character that is not a digit. Comparing as numbers matters: 10 is newer than 9,
      // although the text "10" sorts before "9".
      const long number = std::stol(name.substr(12));
      if (number > newest_number) {
        newest_number = number;
        newest = entry.path();
      }
    }
    std::ifstream in(newest);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void ExpectCleanedUp() {
    EXPECT_FALSE(UPDATE_is_locked()) << "the update lock state restored";
    EXPECT_FALSE(cam_session.GetFeatureProcessSettings()->GetUseTemplates());
    EXPECT_EQ(ABORT_ask_lock_level(), abort_level) << "the abort lock raised again";
    EXPECT_FALSE(host::working_indicator());
    EXPECT_EQ(host::status_area(), "");
    EXPECT_EQ(host::cam::listing_output_mode(), 0) << "the listing output back to the window";
    // The journal is read from its start, so both counts may cover several runs. They have to
    // match after each of them, which lets the table tests call this inside their loops.
    int destroyed = 0, made = 0;
    for (const std::string& line : host::journal()) {
      destroyed += line.rfind("Builder.Destroy(", 0) == 0;
      // Both fragments are required so that a builder's other lines, such as
      // CAM.FeatureRecognitionBuilder.SetSearchBodiesType(2), do not count as a builder made.
      made += line.find(".CreateFeature") != std::string::npos && line.find("Builder(") != std::string::npos;
    }
    EXPECT_EQ(destroyed, made) << "every builder made is destroyed";
  }

  ZID_arssion cam_session;
  int abort_level = 0;
};

TEST_F(MfNavBatchTest, NothingSelectedRecognisesAndCreatesOnceForAllFeatures) {
  ZQS::Nav::NavigatorCommand* batch = Batch();
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->GetCommandName(), std::string("Create Feature Process"));
  EXPECT_TRUE(batch->IsAvailable(view(1), -1)) << "nothing selected";
  // Taken before the run, because success shows itself by the absence of a new message.
  const std::size_t messages = ui.messages().size();
  EXPECT_TRUE(batch->DoExecute(view(1), -1));

  // Five head lines and two more make the seven lines of a complete report. An extra line or a
  // changed order fails the comparison too.
  std::vector<std::string> expected = kBatchHead;
  expected.insert(expected.end(), {"Total number of features after recognition: 6",
                                   "Starting feature process creation..."});
  EXPECT_EQ(Report(), expected);
  EXPECT_EQ(ui.messages().size(), messages) << "success says nothing";
  ASSERT_EQ(host::cam::process_creations().size(), 1u);
  const host::cam::ProcessCreation& made = host::cam::process_creations()[0];
  EXPECT_EQ(made.parent_group_name, "") << "no parent group";
  EXPECT_EQ(made.features.size(), 6u) << "all features of the part, the recognised SLOT_1 among them";
  EXPECT_EQ(made.template_file, std::optional<std::string>("/templates/drill.prt"));
  EXPECT_EQ(made.creation_type, 1);
  EXPECT_EQ(host::cam::recognition_count(), 1);
  ExpectCleanedUp();
}

TEST_F(MfNavBatchTest, AvailabilityFollowsTheSelection) {
  struct Case {
    const char* row;
    bool available;
  };
  for (const Case& c : {Case{"WORKPIECE", true}, Case{"HOLE_GROUP", false}, Case{"HOLE_1", false}}) {
    SCOPED_TRACE(c.row);
    // TL_SELECT_ADD adds to the selection, so the row of the previous case has to be dropped or
    // the command would see two rows.
    app->DeselectAll();
    TL_select_item(list(1), row_of(list(1), c.row), TL_SELECT_ADD);
    EXPECT_EQ(Batch()->IsAvailable(view(1), -1), c.available);
  }
}

TEST_F(MfNavBatchTest, ASelectionWithoutWorkpieceGeometryRaises1990053UnderTheCommandsTitle) {
  // The text is registered for the code first, so the dialog line can be compared with a known
  // sentence. The test gives WORKPIECE no geometry, which makes the run fail before recognition.
  host::note_fail_message(1990053, "No workpiece geometry was found for the selection.");
  TL_select_item(list(1), row_of(list(1), "WORKPIECE"), TL_SELECT_ADD);
  EXPECT_FALSE(Batch()->DoExecute(view(1), -1));
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Create Feature Process");
  EXPECT_EQ(ui.messages().back().kind, host::MessageKind::Error);
  EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"No workpiece geometry was found for the selection."}));
  EXPECT_EQ(host::cam::recognition_count(), 0) << "no feature recognised";
  EXPECT_TRUE(host::cam::process_creations().empty()) << "no process created";
  ExpectCleanedUp();
}

TEST_F(MfNavBatchTest, ASelectedObjectWithGeometryNamesTheParentGroup) {
  PARAM* workpiece = sample.objects().workpiece;
  // The same two numbers must turn up in the journal as the search bodies of the recognition.
  host::cam::set_workpiece_geometry(workpiece, {501, 502});
  TL_select_item(list(1), row_of(list(1), "WORKPIECE"), TL_SELECT_ADD);
  // Lines already in the journal are skipped, so a match can only come from this run.
  const std::size_t journal = host::journal().size();
  EXPECT_TRUE(Batch()->DoExecute(view(1), -1));
  const std::vector<std::string> lines(host::journal().begin() + static_cast<long>(journal), host::journal().end());
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("CAM.FeatureRecognitionBuilder.SetSearchBodiesType(2)"));
  EXPECT_TRUE(has("CAM.FeatureRecognitionBuilder.SetSearchBodies(501, 502)"));
  EXPECT_TRUE(has("CAM.FeatureProcessBuilder.SetParentGroupName(\"WORKPIECE\")"));
  ASSERT_EQ(host::cam::process_creations().size(), 1u);
  EXPECT_EQ(host::cam::process_creations()[0].parent_group_name, "WORKPIECE");
  ExpectCleanedUp();
}

TEST_F(MfNavBatchTest, StatusOneSucceedsWithWarningsAndShowInformationWindowReadsTheReportAgain) {
  host::cam::set_process_builder_status(1);
  // Queued before the run, since the box is shown and answered inside DoExecute.
  ui.answer("Show Information Window");
  // Starting from an empty listing lets the comparison below demand exactly the report's lines,
  // with none left from before and none printed twice.
  host::clear_listing();
  EXPECT_TRUE(Batch()->DoExecute(view(1), -1)) << "warnings still succeed";
  ASSERT_FALSE(ui.messages().empty());
  const host::MessageRecord& box = ui.messages().back();
  EXPECT_EQ(box.title, "Create Feature Process");
  EXPECT_EQ(box.kind, host::MessageKind::Warning);
  EXPECT_EQ(box.lines, (std::vector<std::string>{
                           "Create Feature Process succeeded with warnings. See the Information Window for more "
                           "details."}));
  EXPECT_EQ(box.buttons, (std::vector<std::string>{"OK", "Show Information Window"}));
  // The report went to the file only (the window was closed), and the
  // window shows it when asked.
  const std::vector<std::string> report = Report();
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(host::listing_lines(), report);
  ExpectCleanedUp();
}

TEST_F(MfNavBatchTest, AnOpenWindowOrTheCustomerDefaultGivesAPlainErrorDialog) {
  host::cam::set_process_builder_status(1);
  struct Case {
    const char* what;
    bool window_open;
    int display_default;
  };
  // Either condition is enough alone: the first case opens the window with the default at 0, the
  // second sets the default to 1 without opening the window. The run still returns true, although
  // the dialog is of the Error kind.
  for (const Case& c : {Case{"window open", true, 0}, Case{"customer default", false, 1}}) {
    SCOPED_TRACE(c.what);
    host::set_customer_default("display_info_window", c.display_default);
    if (c.window_open) BASE_LISTWIN_open_device();
    const std::size_t listed = host::listing_line_count();
    EXPECT_TRUE(Batch()->DoExecute(view(1), -1));
    if (c.window_open) BASE_LISTWIN_close_device();
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().kind, host::MessageKind::Error);
    EXPECT_EQ(ui.messages().back().buttons.size(), 1u) << "no Show Information Window";
    // Seven is the complete report: five head lines, the total and the line that starts process
    // creation. Counting from the value taken before the run keeps the first case's lines out of
    // the second.
    EXPECT_EQ(host::listing_line_count(), listed + 7) << "mode 2: the report shows in the window too";
  }
  host::set_customer_default("display_info_window", 0);
}

TEST_F(MfNavBatchTest, StatusTwoFailsAndSaysWhetherNewFeaturesWereFound) {
  host::cam::set_process_builder_status(2);
  struct Case {
    const char* what;
    bool new_features;
    host::MessageKind kind;
    const char* text;
  };
  // The order of the rows matters. The first run recognises SLOT_1 and then fails, which gives the
  // warning; the second finds nothing new, so the same status gives an error.
  const Case cases[] = {
      {"SLOT_1 recognised", true, host::MessageKind::Warning,
       "Create Feature Process failed but new features have been identified. See the Information Window for more "
       "details."},
      {"nothing new the second time", false, host::MessageKind::Error,
       "Create Feature Process failed. See the Information Window for more details."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.answer("OK");
    EXPECT_FALSE(Batch()->DoExecute(view(1), -1));
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{c.text}));
    EXPECT_EQ(ui.messages().back().kind, c.kind);
    EXPECT_EQ(ui.messages().back().buttons, (std::vector<std::string>{"OK", "Show Information Window"}));
    ExpectCleanedUp();
  }
}

TEST_F(MfNavBatchTest, ARefusedRecognitionBuilderSkipsToTheCleanUp) {
  host::cam::refuse_feature_builders(4711);
  EXPECT_TRUE(Batch()->DoExecute(view(1), -1)) << "a successful result";
  // Report() gives an empty list both for a missing file and for one without lines, so either
  // passes here.
  EXPECT_TRUE(Report().empty()) << "nothing reported";
  EXPECT_EQ(host::cam::recognition_count(), 0);
  ExpectCleanedUp();
}

// The run lowers the abort lock level by one (never below 0) so the user's
// abort request stops the recognition; the level found comes back on every
// way out, the interruption's among them.
TEST_F(MfNavBatchTest, AnAbortStopsTheRecognitionAndTheLockLevelFoundComesBack) {
  // Found 0 stays 0 and found 1 becomes 0, so the pending request interrupts the run. Found 3
  // becomes 2, the lock still holds and the recognition completes.
  const struct {
    int found;
    bool interrupted;
  } cases[] = {{0, true}, {1, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.found);
    ABORT_set_lock_level(c.found);
    abort_level = c.found;
    // Made before the command starts, so the request is already pending when the run lowers the
    // lock.
    ABORT_request_abort();
    const int recognised = host::cam::recognition_count();
    const std::size_t messages = ui.messages().size();
    EXPECT_EQ(Batch()->DoExecute(view(1), -1), !c.interrupted);
    EXPECT_EQ(host::cam::recognition_count(), recognised + (c.interrupted ? 0 : 1));
    EXPECT_EQ(ABORT_ask_abort(), !c.interrupted) << "the request taken only when it stopped the work";
    // After the case with level 3 the request is still pending, and without this it would outlive
    // the case.
    ABORT_clear_abort();
    if (c.interrupted) {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Create Feature Process");
      EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"interrupted by the user"}));
    }
    ExpectCleanedUp();
  }
  ABORT_set_lock_level(ABORT_kDefaultLockLevel);
}

TEST_F(MfNavBatchTest, TheDefaultTemplateTable) {
  // hole.prt is the one template written to the directory; slot.prt is named by a case but not
  // created, so its lookup fails.
  const std::filesystem::path dir = host::temp_directory() / "metric_templates";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "hole.prt") << "template";
  // code selects the checks. 0 expects a new process with template_file; another value expects no
  // process, report as the dialog text and at the end of the last report line, and the number in
  // the log. report is null, and not read, where code is 0.
  struct Case {
    const char* what;
    int creation_type;
    std::optional<std::string> name;
    std::optional<std::string> metric_dir;
    int code;  // 0: created
    std::string template_file;
    const char* report;
  };
  const Case cases[] = {
      {"leaf found in the metric directory", 1, "hole.prt", dir.string(), 0, (dir / "hole.prt").string(), nullptr},
      {"leaf missing there", 1, "slot.prt", dir.string(), 1981011, "", "Specified default template file not found"},
      {"directory variable unset", 1, "hole.prt", std::nullopt, 1981011, "",
       "Specified default template file not found"},
      {"empty default", 1, "", dir.string(), 1981010, "", "No default template file specified"},
      {"no default", 1, std::nullopt, dir.string(), 1981010, "", "No default template file specified"},
      {"creation type 0 looks nothing up", 0, std::nullopt, std::nullopt, 0, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The type, the default name and the directory variable are set or unset for each case, so
    // nothing carries over from the one before.
    host::set_customer_default("feature_create_process_type", c.creation_type);
    host::cam::set_process_template_default(c.name);
    if (c.metric_dir)
      host::env_set_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR", *c.metric_dir);
    else
      host::env_unset_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR");
    const std::size_t made = host::cam::process_creations().size();
    const std::size_t messages = ui.messages().size();
    EXPECT_EQ(Batch()->DoExecute(view(1), -1), c.code == 0);
    if (c.code == 0) {
      ASSERT_EQ(host::cam::process_creations().size(), made + 1);
      // A creation without a template holds an empty optional, which value_or turns into the empty
      // string of the table.
      EXPECT_EQ(host::cam::process_creations().back().template_file.value_or(""), c.template_file);
      EXPECT_EQ(ui.messages().size(), messages);
    } else {
      EXPECT_EQ(host::cam::process_creations().size(), made) << "nothing created";
      const std::vector<std::string> report = Report();
      ASSERT_FALSE(report.empty());
      EXPECT_EQ(report.back(), std::string("Feature Process Creation failed : ") + c.report);
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{c.report}));
      EXPECT_NE(ctx().log().back().find(std::to_string(c.code)), std::string::npos) << "logged with its code";
    }
    ExpectCleanedUp();
  }
  host::env_unset_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR");
}

// A part without machining features.
class MfNavBatchEmptyTest : public host::testing::HostTest {
 protected:
  // The features are deleted after Initialize, so the part is empty by the time the command runs.
  // The session pointers are set before the root and the application are created.
  void SetUp() override {
    session.ui_setup = &sample.record();
    UI_ZID_art_session(&session);
    ZID_arssion_set_current(&cam_session);
    root = ZQS::CamUI::MfNavModuleRootFactory::Create();
    app = ZQS::CamUI::MfNavAppFactory::Create(root);
    sample.record().mfn = app;
    ASSERT_TRUE(app->Initialize());
    for (const ZQS::NCFEAT* feature : MFM_ask_features_of_part(0)) MFM_delete_feature(feature->GetTag());
  }
  // The application was created from the root, so it is deleted first. The session pointers are
  // cleared before the members they refer to are destroyed.
  void TearDown() override {
    OM_delete_object(app);
    OM_delete_object(root);
    ZID_arssion_set_current(nullptr);
    UI_ZID_art_session(nullptr);
  }
  host::testing::SampleSession sample;
  UI_ZID_arssion_s session{};
  ZID_arssion cam_session;
  ZQS::CamUI::MfNavModuleRoot* root = nullptr;
  ZQS::CamUI::MfNavApp* app = nullptr;
};

TEST_F(MfNavBatchEmptyTest, NoFeaturesAbortsTheRunAndFails) {
  ZQS::Nav::NavigatorCommand* batch = nullptr;
  for (ZQS::Nav::NavigatorCommand* c : app->GetCommands())
    if (c->GetId() == 19594) batch = c;
  ASSERT_NE(batch, nullptr);
  ui.answer("OK");
  EXPECT_FALSE(batch->DoExecute(app->GetView(1), -1));
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().kind, host::MessageKind::Error) << "nothing new found";
  EXPECT_EQ(ui.messages().back().lines,
            (std::vector<std::string>{"Create Feature Process failed. See the Information Window for more details."}));
  // Lines from all matching files are joined, so a second report written by the run would fail the
  // comparison as well.
  std::vector<std::string> report;
  for (const auto& entry : std::filesystem::directory_iterator(host::temp_directory()))
    if (entry.path().filename().string().rfind("fbm_process_", 0) == 0) {
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) report.push_back(line);
    }
  std::vector<std::string> expected = kBatchHead;
  // The run ends at the total of 0: the abort line takes the place of the one that starts process
  // creation.
  expected.insert(expected.end(), {"Total number of features after recognition: 0",
                                   "Create Feature Process aborted: no features found"});
  EXPECT_EQ(report, expected);
  EXPECT_TRUE(host::cam::process_creations().empty());
  EXPECT_EQ(host::cam::listing_output_mode(), 0);
}

}  // namespace
