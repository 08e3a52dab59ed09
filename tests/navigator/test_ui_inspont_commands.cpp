// The inspection application's commands over the sample inspection setup:
// each creation in its undo step through its builder dialog, Cancel taking
// everything back, what a new measurement path, constructed feature, rotate
// table and tolerance take before their dialogs, the paths a generation
// works on, the DMIS set-up file and its user's own directory, and the
// warnings of the multi-feature path and collision-avoidance commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/CamUI_CstdDataObject.hpp"
#include "host/cam/application.hpp"
#include "host/cam/collections.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/insp_util.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/uifw.hpp"
#include "navigator/ui_inspont_commands.hpp"
#include "navigator/ui_setup_generate.hpp"
#include "host/toolkit/menubar.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator_fixture.hpp"
#include "platform/ring.hpp"
#include "sample_insp.hpp"
#include "sample_templates.hpp"
#include "text_files.hpp"

namespace inspont_commands_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs the inspection commands against a sample setup and checks what each leaves behind: group
// members, undo marks, dialog runs, messages, files and journal lines. The fixture writes these
// templates to a directory of its own, points the environment there and builds the objects in o. A
// test queues dialog answers, true for OK and false for Cancel, then runs its command and reads
// the records. One table of creations serves both the OK and the Cancel test. The take-back test
// relies on two entries here: INSP_POINT names no dialog, and INSP_SPHERE is an InspMiscOp instead
// of a feature.
constexpr const char* kTemplates = R"(CAM template part
units = metric
[InspFeatOp INSP_CIRCLE]
dialog = ZQS::CamUI::InspectionFeature
[InspTolOp INSP_TOL]
dialog = ZQS::CamUI::InspectionTolerance
[InspPathOp INSP_PATH]
dialog = ZQS::CamUI::InspectionPath
[InspConstructOp INSP_CONST]
dialog = ZQS::CamUI::InspectionConstruct
[InspAlignOp INSP_ALIGN]
dialog = ZQS::CamUI::InspectionAlign
[InspMiscOp INSP_MISC]
dialog = ZQS::CamUI::InspectionMisc
[InspSensorOp INSP_SENSOR]
dialog = ZQS::CamUI::InspectionSensor
[InspFeatOp INSP_POINT]
[InspMiscOp INSP_SPHERE]
dialog = ZQS::CamUI::InspectionMisc
)";

// Compares the exact name with the marks that exist now, so a mark that was undone or deleted no
// longer counts.
bool has_mark(const std::string& name) {
  const auto marks = host::undo_marks();
  return std::any_of(marks.begin(), marks.end(), [&](const host::UndoMark& m) { return m.name == name; });
}


// Brings the environment, the inspection flag, the current session and the sample objects into
// place before it calls Open(), so the navigator is opened on a complete setup. A test that adds
// operations to the setup afterwards has to refresh the trees itself before it can select them.
class InspCommandsTest : public navigator_testing::NavigatorTest {
 protected:
  InspCommandsTest() : NavigatorTest(false) {
    // The process id keeps test processes that run side by side apart; remove_all then clears what
    // an earlier process with the same id may have left.
    dir = fs::temp_directory_path() / ("insp_cmd_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "templates");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a command can read it.
    std::ofstream(dir / "templates" / "cmm_insp.prt") << kTemplates;
    templates.emplace("ZQII_CAM_TEMPLATE_PART_METRIC_DIR", (dir / "templates").string());
    // Together with USER this fixes where the set-up file is expected: the directory
    // inspector-inspection directly under dir.
    temp.emplace("TMPDIR", dir.string());
    user.emplace("USER", std::string("inspector"));
    host::cam::set_inspection_application(true);
    ZID_arssion_set_current(&cam_session);
    o = host::testing::build_inspection_setup(setup());
    Open();
  }
  ~InspCommandsTest() override {
    // The destructor body runs before the members are destroyed, so the current session is cleared
    // while cam_session still exists and never points at a dead object.
    ZID_arssion_set_current(nullptr);
    // With an error code a failed removal is reported there and ignored; without it the failure
    // would be thrown out of a destructor and end the program.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // The members of a group, by name.
  static std::vector<std::string> names_in(const PARAM* group) {
    // Copies the names instead of keeping pointers, so a list taken before a command can still be
    // compared after the command's objects have been taken back.
    std::vector<std::string> out;
    for (const PARAM* member : CAM_ask_members(group)) out.push_back(member->name());
    return out;
  }
  // Finds a new object by its place: a creation is expected to append to its group. Answers null
  // for an empty group, so callers check the member count or cast with care.
  static PARAM* last_member(const PARAM* group) {
    const auto& members = CAM_ask_members(group);
    return members.empty() ? nullptr : members.back();
  }

  // A member of the fixture because two tests share it, one with the templates above and one with
  // the sample set.
  void expect_each_creation_kept();

  ZID_arssion cam_session;
  fs::path dir;
  // Optional because the values depend on dir, which is only set in the constructor body, and
  // because one test drops the template directory early.
  std::optional<host::ScopedEnv> templates, temp, user;
  host::testing::InspectionObjects o;
};

// ---- creation ----------------------------------------------------------------

struct CreationRow {
  const char* command;
  // Takes the sample objects as an argument, since a plain function pointer can't capture them;
  // rows that need a feature pass s.circle from it.
  void (*run)(const host::testing::InspectionObjects&);
  const char* mark;
  // A pointer to member, because the table is built before a fixture exists; o.*row.group picks
  // the actual group inside each test.
  PARAM* host::testing::InspectionObjects::*group;
  // The name expected when the rows run in table order and every earlier row has kept its object.
  const char* name;
  const char* type_name;
  const char* dialog;
};

// The order of the rows matters. The alignment row keeps INSP_ALIGN, so the rotate table, made in
// the same group afterwards, is expected as INSP_ALIGN_1. Names also don't simply follow the
// template part: the extract row expects INSP_EXTRACT and the sensor row SENSOR, and kTemplates
// lists neither.
const CreationRow kCreations[] = {
    {"feature", [](const auto&) { UI_INSPONT_create_feature(1); }, "Create Inspection Feature",
     &host::testing::InspectionObjects::features, "INSP_CIRCLE", "Inspection Feature",
     "ZQS::CamUI::InspectionFeature"},
    {"tolerance", [](const auto&) { UI_INSPONT_create_tolerance(1); }, "Create Inspection Tolerance",
     &host::testing::InspectionObjects::tolerances, "INSP_TOL", "Inspection Tolerance",
     "ZQS::CamUI::InspectionTolerance"},
    {"measpath", [](const auto& s) { UI_INSPONT_create_measpath(s.circle); }, "Create Inspection Measurement Path",
     &host::testing::InspectionObjects::paths, "INSP_PATH", "Inspection Path", "ZQS::CamUI::InspectionPath"},
    {"construction", [](const auto& s) { UI_INSPONT_create_construction(s.circle); },
     "Create Inspection Constructed Feature", &host::testing::InspectionObjects::constructed, "INSP_CONST",
     "INSP Const", "ZQS::CamUI::InspectionConstruct"},
    {"extract", [](const auto& s) { UI_INSPONT_create_extract(s.circle); }, "Create Inspection Constructed Feature",
     &host::testing::InspectionObjects::constructed, "INSP_EXTRACT", "INSP Const",
     "ZQS::CamUI::InspectionConstruct"},
    {"alignment", [](const auto&) { UI_INSPONT_create_alignment(); }, "Create Inspection Alignment",
     &host::testing::InspectionObjects::alignments, "INSP_ALIGN", "INSP Align", "ZQS::CamUI::InspectionAlign"},
    {"rotate table", [](const auto&) { UI_INSPONT_create_rotate_table(); }, "Create Rotate Table",
     &host::testing::InspectionObjects::alignments, "INSP_ALIGN_1", "INSP Align", "ZQS::CamUI::InspectionAlign"},
    {"cmm command", [](const auto&) { UI_INSPONT_create_cmm_command(); }, "Create Inspection CMM Command",
     &host::testing::InspectionObjects::header, "INSP_MISC", "INSP Misc", "ZQS::CamUI::InspectionMisc"},
    {"sensor", [](const auto&) { UI_INSPONT_create_sensor(); }, "Create Inspection Sensor",
     &host::testing::InspectionObjects::sensors, "SENSOR", "Inspection Sensor", "ZQS::CamUI::InspectionSensor"},
};

// Runs every creation of the table with OK: each keeps its object, named
// and of the type of its row, made by its dialog in its own mark.
void InspCommandsTest::expect_each_creation_kept() {
  for (const CreationRow& row : kCreations) {
    SCOPED_TRACE(row.command);
    const PARAM* group = o.*row.group;
    // Taken before the command so that exactly one new member can be required, whatever the sample
    // setup already holds.
    const std::size_t before = CAM_ask_members(group).size();
    ui.builder(true);
    row.run(o);
    // An assertion that stops the run: if nothing was added, last_member would answer an older
    // object and the checks below would examine the wrong one.
    ASSERT_EQ(CAM_ask_members(group).size(), before + 1);
    const PARAM* made = last_member(group);
    EXPECT_EQ(made->name(), row.name);
    char type[ZQS::Cam::InspTypeNameSize] = "";
    ZQS::Cam::INSP_ask_type_name(made, type);
    EXPECT_STREQ(type, row.type_name);
    ASSERT_FALSE(ui.builders().empty());
    EXPECT_EQ(ui.builders().back().class_name, row.dialog);
    EXPECT_TRUE(has_mark(row.mark));
    // Marks would otherwise pile up from row to row. The construction and extract rows share one
    // mark name, so the mark left by the first would satisfy the check of the second.
    UNDO_ZQ_delete_all_marks();
  }
}

TEST_F(InspCommandsTest, EachCreationKeepsItsObjectInItsMarkOnOk) { expect_each_creation_kept(); }

// The inspection application's own sample template set (the demo host's)
// makes every object the commands create, features of every kind among them.
TEST_F(InspCommandsTest, TheSampleInspectionTemplatesMakeEveryObject) {
  // Withdraws the fixture's template directory before the sample set is chosen, so the objects
  // below are not made from kTemplates.
  templates.reset();
  host::testing::use_sample_inspection_templates();
  expect_each_creation_kept();
  for (const int kind : {1, 2, 3, 5, 7, 8, 9, 10}) {
    SCOPED_TRACE(kind);
    ui.builder(true);
    UI_INSPONT_create_feature(kind);
    // The dynamic cast answers null for an object of another class, which is how a sphere made
    // from the fixture's own templates would show up here.
    const auto* made = dynamic_cast<const ZQS::Cam::InspFeatOp*>(last_member(o.features));
    ASSERT_NE(made, nullptr);
    // rfind with position 0 tests for a prefix only. The name may carry a suffix, since the table
    // run has already kept an INSP_CIRCLE when kind 1 is made again.
    EXPECT_EQ(made->name().rfind(ZQS::Cam::InspAskFeatTemplateName(kind), 0), 0u) << made->name();
    EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::InspectionFeature");
  }
}

TEST_F(InspCommandsTest, CancelLeavesNoObjectAndNoMark) {
  for (const CreationRow& row : kCreations) {
    SCOPED_TRACE(row.command);
    // The whole list of names is compared, not just its length, so an object swapped for another
    // would be noticed too.
    const std::vector<std::string> before = names_in(o.*row.group);
    ui.builder(false);
    row.run(o);
    EXPECT_EQ(names_in(o.*row.group), before);
    // Stricter than looking for the row's own mark: no mark of any name may stay behind after
    // Cancel.
    EXPECT_TRUE(host::undo_marks().empty());
  }
}

TEST_F(InspCommandsTest, ObjectWithoutDialogOrOfAnotherClassIsTakenBack) {
  // Points have no dialog; spheres come out as CMM commands.
  for (const int type : {2, 3}) {
    SCOPED_TRACE(type);
    const std::vector<std::string> features = names_in(o.features);
    UI_INSPONT_create_feature(type);
    EXPECT_EQ(names_in(o.features), features);
    EXPECT_TRUE(host::undo_marks().empty());
  }
  // Patterns have no template: the refusal is raised and leaves no mark.
  EXPECT_THROW(UI_INSPONT_create_feature(5), host::Error);
  EXPECT_TRUE(host::undo_marks().empty());
  // No answer was queued in this test, and none was needed: all three creations end before a
  // dialog opens.
  EXPECT_TRUE(ui.builders().empty());
}

TEST_F(InspCommandsTest, NewObjectsTakeTheirFeatureKindAndTypeBeforeTheDialog) {
  // One answer for each of the four commands, used up in order. None has a callback, so the test
  // itself sets no values and what is read back below was put there by the commands.
  ui.builder(true).builder(true).builder(true).builder(true);
  UI_INSPONT_create_tolerance(7);
  UI_INSPONT_create_measpath(o.circle);
  UI_INSPONT_create_extract(o.circle);
  UI_INSPONT_create_rotate_table();

  EXPECT_EQ(static_cast<ZQS::Cam::InspTolOp*>(last_member(o.tolerances))->AskToleranceType(), 7);
  auto* path = static_cast<ZQS::Cam::InspPathOp*>(last_member(o.paths));
  EXPECT_THAT(path->features, ElementsAre("CIRCLE_1"));
  // A new path goes under the same method as the feature it measures, so both must have one parent
  // in the method view.
  EXPECT_EQ(CAM_ask_parent_in_view(path, CAM_VIEW_METHOD), CAM_ask_parent_in_view(o.circle, CAM_VIEW_METHOD));
  auto* extract = static_cast<ZQS::Cam::InspConstructOp*>(last_member(o.constructed));
  // The extract command makes a constructed feature of kind 14 that refers to the circle by name,
  // not by pointer.
  EXPECT_EQ(extract->AskKind(), 14);
  EXPECT_EQ(extract->AskData()->feature_name, "CIRCLE_1");
  auto* table = static_cast<ZQS::Cam::InspAlignOp*>(last_member(o.alignments));
  EXPECT_EQ(table->AskKind(), 9);
  EXPECT_TRUE(ZQS::Cam::InspMachUtil::isKimCopy(&setup()));
}

TEST_F(InspCommandsTest, PathWithoutFeatureStaysEmptyAndItsDialogRebuildsUntilAsked) {
  // The dialog asks once to be built anew: it runs twice, in builder mode.
  ui.builder(true, [](ZQS::OM::Object* data) {
      // Runs while the first dialog is up and raises the rebuild flag. The second answer has no
      // callback, leaves the flag alone and so ends the sequence after two runs.
      static_cast<ZQS::CamUI::CstdDataObject*>(data)->SetRebuildDialog(true);
    }).builder(true);
  UI_INSPONT_create_measpath(nullptr);
  ASSERT_EQ(ui.builders().size(), 2u);
  for (const auto& run : ui.builders()) EXPECT_EQ(run.mode, UIFW_MODE_BUILDER_COMMAND);
  EXPECT_TRUE(static_cast<ZQS::Cam::InspPathOp*>(last_member(o.paths))->features.empty());
}

// ---- generation ---------------------------------------------------------------

TEST_F(InspCommandsTest, GenerationTakesTheUnlockedPathsAndTheirSensors) {
  ui.builder(true);
  UI_INSPONT_create_measpath(o.circle);
  PARAM* second = last_member(o.paths);
  // With o.path locked and second unlocked, each case below can show whether the lock was
  // respected.
  OPR_lock_path(o.path, true);

  struct Case {
    const char* what;
    std::vector<PARAM*> selected;
    std::vector<PARAM*> expected;
  };
  // Selecting the program group stands for its paths: o.paths holds o.path and second, and the
  // locked one drops out, leaving second. A CMM command has no part in the lock test and stays in
  // the result.
  const Case cases[] = {
      {"a locked and an unlocked path", {o.path, second}, {second}},
      {"a CMM command and the unlocked path", {o.command, second}, {o.command, second}},
      {"the paths' program group", {o.paths}, {second}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
    ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
    platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
    for (PARAM* object : c.selected) RING_append(ring.get(), RING_KIND_OBJECT, object);
    // Without this the selection of the previous case would still be there, and the last case
    // would not start from an empty one.
    UI_ONT__deselect_all_nodes(ont);
    if (!c.selected.empty()) { ASSERT_EQ(UI_ONT_select_nodes(ont, ring.get(), false), 0); }
    // Count and pointer start with values no correct result has, so a call that leaves them
    // untouched fails in the empty case instead of passing as zero and null.
    int count = -1;
    unsigned* tags = reinterpret_cast<unsigned*>(1);
    UI_INSPONT_update_path_ops(ont, &count, &tags);
    // The tags are copied before the array is freed, which is the caller's duty. In the empty case
    // this is a null pointer with count 0, which is valid for both the copy and free.
    std::vector<unsigned> got(tags, tags + count);
    std::free(tags);
    std::vector<unsigned> want;
    for (PARAM* object : c.expected) want.push_back(object->GetTag());
    // Compares the order as well as the members: the command must come before the path, as they
    // were selected.
    EXPECT_EQ(got, want);
    if (c.expected.empty()) { EXPECT_EQ(tags, nullptr); }
  }

  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.path, second, o.command});
  UI_INSPONT_update_sensor_ops(ont);
  // The sensor update does not look at the lock: the locked path is counted once, just like the
  // unlocked one.
  EXPECT_EQ(o.path->sensor_updates, 1);
  EXPECT_EQ(static_cast<ZQS::Cam::InspPathOp*>(second)->sensor_updates, 1);
}

TEST_F(InspCommandsTest, GenerateCommandGeneratesTheUnlockedPathsThenUpdatesTheSensors) {
  ui.builder(true);
  UI_INSPONT_create_measpath(o.circle);
  PARAM* second = last_member(o.paths);
  OPR_lock_path(o.path, true);
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.path, second});
  // The journal already holds lines from the setting up, so only lines added after this point are
  // examined.
  const std::size_t before = host::journal().size();

  platform::RingPtr ring(UI_ONT_ask_selected_nodes(ont));
  // Queued before the call, because generation puts a question to the user that this answers.
  ui.answer("Accept Paths");
  UI_SETUP_generate_objects(ont, ring.get(), false);

  std::vector<std::string> generated;
  for (std::size_t i = before; i < host::journal().size(); ++i)
    if (host::journal()[i].find("CAM.InspectionSetup.Generate") != std::string::npos)
      generated.push_back(host::journal()[i]);
  ASSERT_EQ(generated.size(), 1u);
  // The line must show one object and the tag of second, so the locked path was left out although
  // it was selected.
  EXPECT_THAT(generated[0], HasSubstr(", 1, "));
  EXPECT_THAT(generated[0], HasSubstr(std::to_string(second->GetTag())));
  // Sensors follow the selection, locked paths included.
  EXPECT_EQ(o.path->sensor_updates, 1);
  EXPECT_EQ(static_cast<ZQS::Cam::InspPathOp*>(second)->sensor_updates, 1);
}

// ---- the DMIS set-up file -----------------------------------------------------

TEST_F(InspCommandsTest, SetupFileHoldsOtherOperationsAndOnlyTheSelectedPathInItsUsersDirectory) {
  ui.builder(true);
  UI_INSPONT_create_measpath(o.circle);
  // Measures the same circle as o.path but is not selected, so the file must leave it out.
  PARAM* other_path = last_member(o.paths);
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.path});

  char* path = nullptr;
  UI_INSPONT_setup_inspection_ops(ont, &path);
  ASSERT_NE(path, nullptr);
  // The path is copied before the returned string, which the caller owns, is freed.
  const fs::path file = path;
  std::free(path);
  const fs::path own = dir / "inspector-inspection";
  EXPECT_EQ(file, own / "inspector.dmis");

  struct stat st {};
  // lstat does not follow links, so a link to a directory would fail the check below where stat
  // would accept it.
  ASSERT_EQ(::lstat(own.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask keeps the permission bits alone; 0700 means that only the owner can read, write or
  // enter the directory.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(INSP_zad_ask_encode_snsdef()) << "the encoding is switched off again";

  // Builds the expected list independently: every operation under the program root except the path
  // that was not selected.
  std::vector<PARAM*> all, expected;
  UI_ONT_build_operation_array(SETUP_ask_root(&setup(), UI_ONT_PROGRAM_ORDER_VIEW), &all);
  for (PARAM* op : all)
    if (op != other_path) expected.push_back(op);
  // The expected text needs the same encoding the command uses while it writes. It is switched off
  // again straight away, so the global setting does not leak into later checks.
  INSP_zad_set_encode_snsdef(true);
  const std::string want = host::cam::inspection_output_text(setup(), expected, INSP_UNITS_OWN);
  INSP_zad_set_encode_snsdef(false);
  const std::string text = host::testing::read_text_file(file);
  EXPECT_EQ(text, want);
  // Both paths measure CIRCLE_1: one measurement means one path.
  std::size_t measurements = 0;
  // Steps on by one character after each hit. The unselected path would add a second MEAS/ for the
  // same circle.
  for (std::size_t at = text.find("MEAS/"); at != std::string::npos; at = text.find("MEAS/", at + 1)) ++measurements;
  EXPECT_EQ(measurements, 1u);
}

TEST_F(InspCommandsTest, SetupFileIsRefusedForAPlantedLinkOrALoginThatIsNoFileName) {
  char* path = nullptr;
  UI_INSPONT_setup_inspection_ops(ont, &path);
  EXPECT_EQ(path, nullptr) << "nothing selected, nothing written";
  // With nothing selected the command must end before it creates the directory, not just before it
  // writes the file.
  EXPECT_FALSE(fs::exists(dir / "inspector-inspection"));

  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.path});
  // Another user planted a link where the user's directory goes.
  fs::create_directories(dir / "elsewhere");
  fs::create_directory_symlink(dir / "elsewhere", dir / "inspector-inspection");
  UI_INSPONT_setup_inspection_ops(ont, &path);
  EXPECT_EQ(path, nullptr);
  // Had the link been followed, the file would have landed in this directory, so it must still be
  // empty.
  EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_THAT(ui.messages().back().lines.at(0), HasSubstr("is not the user's own"));

  // Each of these, used as part of a path, would lead to another directory instead of naming one
  // entry in the temporary directory.
  for (const char* login : {"../inspector", "a/b", ".."}) {
    SCOPED_TRACE(login);
    host::ScopedEnv name("USER", std::string(login));
    // Both variables get the same unusable name, so falling back from one to the other cannot
    // supply a good one.
    host::ScopedEnv fallback("LOGNAME", std::string(login));
    const auto before = ui.messages().size();
    const auto entries = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    UI_INSPONT_setup_inspection_ops(ont, &path);
    EXPECT_EQ(path, nullptr);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), entries);
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_THAT(ui.messages().back().lines.at(0), HasSubstr("cannot name a file"));
  }
}

// ---- multi-feature paths and collision avoidance --------------------------------

TEST_F(InspCommandsTest, NewFeatureIsTheOnlySelectedRow) {
  // Two other rows are selected first, so the test shows that the old selection is replaced and
  // not added to.
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.circle, o.point});
  ui.builder(true);
  UI_INSPONT_create_feature(1);
  platform::RingPtr selected(UI_ONT_ask_selected_nodes(ont));
  // Must hold before the first entry of the ring is read below.
  ASSERT_EQ(selected->count, 1);
  EXPECT_EQ(static_cast<PARAM*>(selected->first->app_data), last_member(o.features));
}

TEST_F(InspCommandsTest, MultiFeaturePathsGetTheSelectedFeaturesInTheirOwnStep) {
  const std::vector<std::string> paths_before = names_in(o.paths);
  // Cancel runs first, so it is checked against an untouched group; what OK makes then stays for
  // the checks after the loop.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    // The path between the two features is selected on purpose: it is not a feature and must not
    // reach the builder.
    select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.circle, o.path, o.point});
    std::vector<std::string> features;
    tag_t builder = 0;
    ui.builder(ok, [&](ZQS::OM::Object* data) {
      auto* b = dynamic_cast<ZQS::CamBuilder::InspectionCreatePathsBuilder*>(data);
      ASSERT_NE(b, nullptr);
      // The callback runs while the dialog is up. It copies the names and keeps only the tag,
      // because the builder no longer exists once the command returns.
      features = b->features;
      builder = b->GetTag();
    });
    UI_INSPONT_create_paths(o.circle);
    EXPECT_THAT(features, ElementsAre("CIRCLE_1", "POINT_1"));
    EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::InspectionCreatePaths");
    EXPECT_EQ(OM_ask_object_of_tag(builder), nullptr) << "the builder goes with its dialog";
    EXPECT_EQ(has_mark("Create Multi-Feature Paths"), ok);
    if (!ok) { EXPECT_EQ(names_in(o.paths), paths_before) << "Cancel makes no path"; }
  }
  // OK made one measurement path per feature, placed as a new path is.
  std::vector<std::string> expected = paths_before;
  expected.insert(expected.end(), {"INSP_PATH", "INSP_PATH_1"});
  ASSERT_EQ(names_in(o.paths), expected);
  const std::vector<std::string> path_features[] = {{"CIRCLE_1"}, {"POINT_1"}};
  for (std::size_t k = 0; k < 2; ++k) {
    // The k-th new path belongs to the k-th selected feature: INSP_PATH measures CIRCLE_1 and
    // INSP_PATH_1 measures POINT_1.
    auto* made = dynamic_cast<ZQS::Cam::InspPathOp*>(setup().find(expected[paths_before.size() + k]));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->features, path_features[k]);
    EXPECT_EQ(setup().parent(made, CAM_VIEW_METHOD), o.method);
    EXPECT_EQ(setup().parent(made, CAM_VIEW_MACHINE), o.probe);
    EXPECT_EQ(made->ask_builder_dialog_class(), std::string("ZQS::CamUI::InspectionPath"));
  }
  // Undo takes both back in one step.
  UNDO_ZQ_undo_to_mark(UNDO_ZQ_find_mark("Create Multi-Feature Paths"), nullptr);
  EXPECT_EQ(names_in(o.paths), paths_before);
  EXPECT_EQ(setup().find("INSP_PATH"), nullptr);
  UNDO_ZQ_delete_all_marks();
  // A tolerance is no feature to start from: the library's code is raised.
  try {
    UI_INSPONT_create_paths(o.position);
    // Reached only if the call above returns. The try block is used in place of a throw macro
    // because both the code and the message are checked.
    ADD_FAILURE() << "no error raised";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), INSP_kNoFeature);
    EXPECT_THAT(error.message(), HasSubstr("Create InspectionCreatePathsBuilder failed"));
  }
}

TEST_F(InspCommandsTest, CollisionAvoidanceTakesPathsAndMoveCommandsOfTheProgramView) {
  ZQS::Cam::KinematicModel* machine = SETUP_ask_initial_kinematics(&setup());
  ASSERT_NE(machine, nullptr);
  // Both flags are needed to get past the check for a simulation machine; otherwise that warning
  // would appear in place of the one tested here.
  machine->set_for_simulation(true);
  machine->set_machine_part_loaded(true);
  const std::string no_path =
      "There must be at least one path operation node selected in the Program View of the Inspection Operation "
      "Navigator Tree to use this function.";

  struct Case {
    const char* what;
    int view;
    std::vector<PARAM*> selected;
  };
  const Case warned[] = {
      {"paths selected in the method view", UI_ONT_MACHINING_METHOD_VIEW, {o.path}},
      {"a CMM command without a path", UI_ONT_PROGRAM_ORDER_VIEW, {o.command}},
      {"nothing selected", UI_ONT_PROGRAM_ORDER_VIEW, {}},
  };
  for (const Case& c : warned) {
    SCOPED_TRACE(c.what);
    UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(c.view));
    ont->view = c.view;
    UI_ONT__deselect_all_nodes(ont);
    platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
    for (PARAM* object : c.selected) RING_append(ring.get(), RING_KIND_OBJECT, object);
    if (!c.selected.empty()) { ASSERT_EQ(UI_ONT_select_nodes(ont, ring.get(), false), 0); }
    // Messages add up over the cases, so each case compares with the count just before its call.
    const auto before = ui.messages().size();
    UI_INSPONT_collision_avoidance();
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{no_path});
  }
  EXPECT_TRUE(ui.builders().empty());

  // Of the selected objects, the paths and the CMM commands that move the
  // machine (kind 3) take part; another command, a feature and a machining
  // operation do not.
  auto* other_command = static_cast<ZQS::Cam::InspMiscOp*>(
      setup().create_operation(ZQS::Cam::InspMiscOpClassId, "CMM_2", o.header, nullptr, nullptr, nullptr));
  // Kind 1 is not the machine-moving kind 3, so this command has to be sorted out although it is
  // of the same class as o.command.
  other_command->command_kind = 1;
  // The operation was added after the navigator opened; the trees need its row before it can be
  // selected.
  UI_ONT_refresh_all_trees(ont);
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.path, other_command, o.command, o.circle, objects().cavity_mill});
  std::vector<std::string> operations;
  ui.builder(true, [&](ZQS::OM::Object* data) {
    auto* b = dynamic_cast<ZQS::CamBuilder::InspectionCollisionAvoidanceBuilder*>(data);
    ASSERT_NE(b, nullptr);
    operations = b->operations;
  });
  UI_INSPONT_collision_avoidance();
  EXPECT_THAT(operations, ::testing::UnorderedElementsAre("PATH_1", "CMM_1"));
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::InspectionCollisionAvoidance");
  EXPECT_TRUE(ui.builders()[0].create);
  // Unlike the creation commands, this one leaves no mark even after OK.
  EXPECT_TRUE(host::undo_marks().empty()) << "no undo step of its own";
  // OK checked the moves of what it was given, and of nothing else.
  EXPECT_TRUE(o.path->IsCollisionChecked());
  EXPECT_TRUE(o.command->IsCollisionChecked());
  EXPECT_FALSE(other_command->IsCollisionChecked());
}

TEST_F(InspCommandsTest, CancelledCollisionAvoidanceChecksNothing) {
  ZQS::Cam::KinematicModel* machine = SETUP_ask_initial_kinematics(&setup());
  ASSERT_NE(machine, nullptr);
  machine->set_for_simulation(true);
  machine->set_machine_part_loaded(true);
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.path, o.command});
  ui.builder(false);
  UI_INSPONT_collision_avoidance();
  // Makes sure the dialog was really reached: the two checks below would also hold if the command
  // had stopped at a warning.
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_FALSE(o.path->IsCollisionChecked());
  EXPECT_FALSE(o.command->IsCollisionChecked());
}

TEST_F(InspCommandsTest, LinkToManufacturingInformationOpensItsDialogWithoutAnObject) {
  ui.builder(true);
  UI_INSPONT_link_to_pmi();
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::InspectionLinkPmi");
  EXPECT_TRUE(ui.builders()[0].create);
  // The answer was OK, so the missing mark is not the result of a Cancel.
  EXPECT_TRUE(host::undo_marks().empty());
}

TEST_F(InspCommandsTest, CommandsWarnWithoutTheirFeatureMachineOrProgramView) {
  // A null feature gives a message to the user, whereas an object that is no feature raises an
  // error, as the multi-feature test shows.
  UI_INSPONT_create_paths(nullptr);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Multi-Feature Path Creation");

  UI_INSPONT_collision_avoidance();  // the sample has no machine for simulation
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].title, "Collision Avoidance");
  EXPECT_EQ(ui.messages()[1].lines, std::vector<std::string>{ERROR_decode(INSP_kNoSimulationMachine)});
  EXPECT_TRUE(host::undo_marks().empty());
  EXPECT_TRUE(ui.builders().empty());
}

}  // namespace
}  // namespace inspont_commands_test

namespace {

// The inspection navigator's row entry Insert > Tolerance... runs the
// tolerance command: its builder dialog opens; cancelled, nothing is made.
class InspRowToleranceTest : public inspont_commands_test::InspCommandsTest {
 protected:
  // The base constructor has already opened a navigator, so it is closed first and an inspection
  // navigator is made by its factory on the same setup. The sample's record must point at the new
  // tree before the reset runs.
  InspRowToleranceTest() {
    Close();
    host::set_current_application(UI_APPLICATION_INSPECTION);
    app = ZQS::CamUI::InspOntFactory::Create(&sample.setup());
    ont = app->Ask_UI_ONT();
    sample.record().ont = ont;
    UI_ONT_reset_setup(ont, &sample.setup());
  }
};

TEST_F(InspRowToleranceTest, TheRowsToleranceEntryRunsTheToleranceCommand) {
  const std::vector<std::string> before = names_in(o.tolerances);
  TL_item_s* r = row(0, o.circle);
  ASSERT_NE(r, nullptr);
  TL_select_item(list(0), r, TL_SELECT_ONLY);
  // The cast is valid because the tree was made by the inspection factory, whose rows carry items
  // of this class.
  auto* item = static_cast<ZQS::CamUI::InspOntItem*>(UI_ONT__item_of_row(list(0), r));
  ASSERT_NE(item, nullptr);
  // Queued before the menu command, which opens the dialog and returns only after it is answered.
  ui.builder(false);
  item->OnMenuCommand(list(0), r, 1001, nullptr);
  ASSERT_FALSE(ui.builders().empty());
  EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::InspectionTolerance");
  EXPECT_EQ(names_in(o.tolerances), before) << "cancelled: no tolerance is made";
}

}  // namespace
