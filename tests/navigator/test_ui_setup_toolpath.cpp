/*
 * Runs the navigator's tool path commands on operations made for each test: lock, unload, replay,
 * swept volume, delete and listing. Commands started from the navigator act on the selected rows,
 * so a test creates its operations, refreshes the tree and selects before it calls; the callbacks
 * and the direct replay get a ring instead. Results are read from the operations and from logs
 * kept by the host, such as shown paths, MCS updates and listing lines. Those logs run on between
 * commands, so tests clear them or note their length first.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/swept_volume.hpp"
#include "host/cam/toolpath.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/listing.hpp"
#include "navigator/ui_setup_toolpath.hpp"
#include "navigator_fixture.hpp"
#include "platform/ring.hpp"

namespace {

using navigator_testing::NavigatorTest;
using navigator_testing::ring_of;

// Builds a path of cutting motions one unit apart in x at z = -1; path_of(3) ends at x = 0, 1 and
// 2. The number of motions matters to callers, as the swept volume makes one cylinder for each.
std::unique_ptr<CAM_tool_path> path_of(int motions) {
  auto path = std::make_unique<CAM_tool_path>();
  for (int i = 0; i < motions; ++i) {
    PATH_event_s motion;
    motion.motion_type = PATH_MOTION_CUT;
    motion.end = {double(i), 0.0, -1.0};
    path->append(motion);
  }
  return path;
}

class ToolPathCommandTest : public NavigatorTest {
 protected:
  // An operation in the sample program (or in `program`), with a path of
  // `motions` motions (none: no path) and the sample mill, or no tool.
  PARAM* operation(const std::string& name, int motions, bool tool = true, PARAM* program = nullptr) {
    PARAM* op = setup().create_operation(CAM_CLASS_OLDOPR, name, program ? program : objects().program,
                                         objects().mill_rough, objects().workpiece,
                                         tool ? objects().mill_d12 : nullptr);
    // With no motions the operation has no path at all, which the commands treat as a case of its
    // own; it does not get an empty one.
    if (motions > 0) OPR_set_tool_path(op, path_of(motions));
    return op;
  }
  // Operations are created after the tree was filled, so the tree is refreshed before their rows
  // are selected.
  void select(std::initializer_list<PARAM*> objects_to_select) {
    ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
    UI_ONT_refresh_tree(ont, nullptr);
    select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, objects_to_select);
  }
};

// A mixed selection is left alone, and the command still returns 1, so the return value does not
// tell whether anything was toggled.
TEST_F(ToolPathCommandTest, LockTogglesOnlyWhenAllPathsShareTheirState) {
  struct Case {
    const char* what;
    bool first_locked, second_locked;
    bool expect_first, expect_second;
  };
  const Case cases[] = {
      {"all unlocked: lock all", false, false, true, true},
      {"all locked: unlock all", true, true, false, false},
      {"mixed: nothing", true, false, true, false},
  };
  for (const Case& c : cases) {
    // Each case makes its own pair, named after the case, so that no lock state carries over from
    // the one before.
    PARAM* a = operation(std::string("LOCK_A_") + c.what, 3);
    PARAM* b = operation(std::string("LOCK_B_") + c.what, 3);
    OPR_lock_path(a, c.first_locked);
    OPR_lock_path(b, c.second_locked);
    select({a, b});
    EXPECT_EQ(UI_SETUP__path_lock(ont), 1);
    EXPECT_EQ(OPR_is_path_locked(a), c.expect_first) << c.what;
    EXPECT_EQ(OPR_is_path_locked(b), c.expect_second) << c.what;
  }
}

// Selecting the program alone is enough: the command finds the operations below it, which start
// out unlocked and so are both locked.
TEST_F(ToolPathCommandTest, LockOfAProgramLocksAllItsOperations) {
  PARAM* program = setup().create_group(CAM_CLASS_NCTASK, "LOCK_PROGRAM", SETUP_ask_root(&setup(), 0));
  PARAM* a = operation("IN_PROGRAM_A", 2, true, program);
  PARAM* b = operation("IN_PROGRAM_B", 2, true, program);
  select({program});
  UI_SETUP__path_lock(ont);
  EXPECT_TRUE(OPR_is_path_locked(a));
  EXPECT_TRUE(OPR_is_path_locked(b));
}

TEST_F(ToolPathCommandTest, UnloadListsBothSectionsAndCancelUnloadsNothing) {
  PARAM* with = operation("WITH_PATH", 4);
  PARAM* without = operation("WITHOUT_PATH", 0);
  // Cancel comes first, while the path is still loaded. The same operations then serve for OK, and
  // the box must read the same both times.
  for (bool ok : {false, true}) {
    select({with, without});
    ui.answer(ok ? "OK" : "Cancel");
    EXPECT_EQ(UI_SETUP__path_unload(ont), 1);
    const auto& box = ui.messages().back();
    EXPECT_EQ(box.title, "Unload tool paths");
    // Each section is its header, an empty line, the names and another empty line, so one name in
    // each gives eight lines.
    EXPECT_EQ(box.lines, (std::vector<std::string>{"The following tool paths will be unloaded:", "", "WITH_PATH", "",
                                                   "The following operation(s) have no tool path:", "",
                                                   "WITHOUT_PATH", ""}));
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    // Only OK unloads, so the state of the path must equal the answer of this pass.
    EXPECT_EQ(OPR_is_path_unloaded(with), ok);
  }
}

TEST_F(ToolPathCommandTest, TwoListDialogSwitchesToTheListFormBeyondNineLines) {
  for (int names : {7, 8}) {  // 1 header + empty + names + empty
    platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
    std::vector<PARAM*> ops;
    for (int i = 0; i < names; ++i)
      RING_append(ring.get(), RING_KIND_OBJECT, operation("TWO_" + std::to_string(names) + "_" + std::to_string(i), 0));
    const char* header[] = {"Header"};
    ui.answer("OK");
    // The second ring is null and has no header, so its section is left out entirely, without even
    // its empty lines.
    EXPECT_TRUE(UI_SETUP_two_list_dialog(ring.get(), nullptr, "Title", 1, header, 0, nullptr));
    EXPECT_EQ(ui.messages().back().lines.size(), std::size_t(names + 3));
    EXPECT_EQ(ui.messages().back().visible_rows, names + 3 > 9 ? 10 : 0) << names;
  }
  // With nothing to list, the dialog counts as agreed to and returns true.
  EXPECT_TRUE(UI_SETUP_two_list_dialog(nullptr, nullptr, "Title", 0, nullptr, 0, nullptr));
}

TEST_F(ToolPathCommandTest, ReplayStopsAtTheFirstFailureAfterOneWarning) {
  PARAM* program = setup().create_group(CAM_CLASS_NCTASK, "REPLAY_PROGRAM", SETUP_ask_root(&setup(), 0));
  // This operation has a path but no tool, so the replay fails on the tool. It is created first,
  // so the loop meets it before the one that could be shown.
  PARAM* failing = setup().create_operation(CAM_CLASS_OLDOPR, "NO_TOOL", program, objects().mill_rough,
                                            objects().workpiece, nullptr);
  PARAM* next = setup().create_operation(CAM_CLASS_OLDOPR, "AFTER_FAILURE", program, objects().mill_rough,
                                         objects().workpiece, objects().mill_d12);
  OPR_set_tool_path(failing, path_of(2));
  OPR_set_tool_path(next, path_of(2));
  host::geom::clear_display_log();
  // The call returns 1 although it stopped; the failure shows only in the warning and in the path
  // that was not drawn.
  EXPECT_EQ(UI_SETUP_replay_objects(ring_of({program}).get()), 1);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Operation  NO_TOOL");
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Warning);
  EXPECT_FALSE(host::geom::is_tool_path_shown(next->GetTag())) << "the loop stopped at the failure";
  EXPECT_FALSE(host::working_indicator()) << "the indicator goes off on the failure's way out";
}

// The limit counts operations, not lines: nine names make eleven lines with the header and the
// empty line and still go into a plain box. Ten names bring the list with ten visible rows.
TEST_F(ToolPathCommandTest, ReplayListsOperationsWithoutPathNineInABoxTenInTheList) {
  for (int missing : {9, 10}) {
    PARAM* program = setup().create_group(CAM_CLASS_NCTASK, "MISSING_" + std::to_string(missing),
                                          SETUP_ask_root(&setup(), 0));
    PARAM* with = setup().create_operation(CAM_CLASS_OLDOPR, "SHOWN_" + std::to_string(missing), program,
                                           objects().mill_rough, objects().workpiece, objects().mill_d12);
    OPR_set_tool_path(with, path_of(3));
    for (int i = 0; i < missing; ++i)
      setup().create_operation(CAM_CLASS_OLDOPR, "NOPATH_" + std::to_string(missing) + "_" + std::to_string(i),
                               program, objects().mill_rough, objects().workpiece, objects().mill_d12);
    UI_SETUP_replay_objects(ring_of({program}).get());
    const auto& box = ui.messages().back();
    EXPECT_EQ(box.title, "Replay path of operation");
    ASSERT_EQ(box.lines.size(), std::size_t(missing + 2));
    EXPECT_EQ(box.lines[0], "The following operations do not have a tool path:");
    EXPECT_EQ(box.lines[2], "NOPATH_" + std::to_string(missing) + "_0");
    EXPECT_EQ(box.visible_rows, missing > 9 ? 10 : 0) << missing;
    // Operations with a path are shown even though others in the same program lack one.
    EXPECT_TRUE(host::geom::is_tool_path_shown(with->GetTag()));
  }
  // Taken after both boxes above, so the replay of an operation that has its path must leave it
  // unchanged.
  const std::size_t shown = ui.messages().size();
  PARAM* complete = operation("ALL_HAVE_PATHS", 2);
  UI_SETUP_replay_objects(ring_of({complete}).get());
  EXPECT_EQ(ui.messages().size(), shown) << "no list when every operation has a path";
}

TEST_F(ToolPathCommandTest, NamesAreShownAsDataWithinTheirBound) {
  // If the name were used as a format, %s and %d would call for arguments that do not exist; it
  // has to arrive letter for letter.
  const std::string percent = "OP_%s_%d_100%";
  const std::string long_name(300, 'N');
  PARAM* a = operation(percent, 0);
  PARAM* b = operation(long_name, 0);
  UI_SETUP_replay_objects(ring_of({a, b}).get());
  const auto& lines = ui.messages().back().lines;
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], percent);
  // A long name is cut to one character less than the list's name size, not dropped, and the
  // operation stays in the list.
  EXPECT_EQ(lines[3], long_name.substr(0, UI_SETUP_kListNameSize - 1));
}

TEST_F(ToolPathCommandTest, SweptVolumeWithoutOperationsStillUpdatesThePart) {
  UI_ONT_switch_view(ont, UI_ONT_MACHINING_METHOD_VIEW);
  ont->view = UI_ONT_MACHINING_METHOD_VIEW;
  ASSERT_EQ(UI_ONT_select_nodes(ont, ring_of({objects().mill_rough}).get(), false), 0);
  // The part update is counted from here, after the selection, so the one update expected belongs
  // to the command.
  const int updates = host::geom::update_count();
  EXPECT_EQ(UI_SETUP__path_calculate_swept_volume(ont), 1);
  EXPECT_EQ(host::geom::update_count(), updates + 1);
  // Without a navigator the command returns 0 instead of the usual 1.
  EXPECT_EQ(UI_SETUP__path_calculate_swept_volume(nullptr), 0);
}

// The first run creates the volume and the second keeps the same object and recomputes it. A run
// that fails part of the way takes back what it had created.
TEST_F(ToolPathCommandTest, SweptVolumeCreatesThenLogsForUpdateAndUndoesAFailure) {
  PARAM* swept = operation("SWEPT", 3);
  UI_ONT_refresh_tree(ont, nullptr);
  ASSERT_EQ(UI_ONT_select_nodes(ont, ring_of({swept}).get(), false), 0);
  EXPECT_EQ(UI_SETUP__path_calculate_swept_volume(ont), 1);
  const ZQS::Cam::ToolPathVolume* volume = OPR_GetToolPathVolume(swept);
  ASSERT_NE(volume, nullptr);
  // The path has three motions, hence three cylinders.
  EXPECT_EQ(volume->cylinders(), 3u);
  EXPECT_EQ(volume->revision(), 1);
  EXPECT_EQ(UI_SETUP__path_calculate_swept_volume(ont), 1);
  EXPECT_EQ(OPR_GetToolPathVolume(swept), volume) << "an existing volume is updated, not made again";
  EXPECT_EQ(volume->revision(), 2) << "logged for update, computed again by the part update";

  // The operation with a path stands first in the ring, so its volume already exists when the one
  // without a path makes the command fail.
  PARAM* fresh = operation("SWEPT_FRESH", 2);
  PARAM* pathless = operation("SWEPT_PATHLESS", 0);
  UI_ONT_refresh_tree(ont, nullptr);
  ASSERT_EQ(UI_ONT_select_nodes(ont, ring_of({fresh, pathless}).get(), false), 0);
  // Here 0 reports the failure, unlike the lock command, which returns 1 even when it changes
  // nothing.
  EXPECT_EQ(UI_SETUP__path_calculate_swept_volume(ont), 0);
  EXPECT_EQ(ui.messages().back().title, "Calculate Swept Volume");
  EXPECT_EQ(OPR_GetToolPathVolume(fresh), nullptr) << "the volume made before the failure was undone";
}

// Only the confirmation asks and writes an answer. The error kind shows a box without a question,
// the refresh and the unknown kind 9 show nothing, and for these the answer stays 0.
TEST_F(ToolPathCommandTest, DeletionCallbackKinds) {
  PARAM* op = operation("DELETED_PATH", 0);
  platform::RingPtr ring = ring_of({op});
  const char* header[] = {"Paths to delete:"};
  struct Case {
    int kind;
    const char* step;  // the user's answer, or null
    int answer;
    const char* title;
  };
  const Case cases[] = {
      {UI_SETUP_DELETE_PATH_CONFIRM, "OK", 1, "Delete Paths"},
      {UI_SETUP_DELETE_PATH_CONFIRM, "Cancel", 0, "Delete Paths"},
      {UI_SETUP_DELETE_PATH_ERROR, nullptr, 0, "Delete Tool Path"},
      {UI_SETUP_DELETE_PATH_REFRESH, nullptr, 0, nullptr},
      {9, nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh record, so an answer of 1 from the first cannot carry over to
    // the next. The ring is only lent to it and serves all cases.
    UI_SETUP_delete_path_record_s record;
    record.kind = c.kind;
    record.code = PATH_kError;
    record.ring_a = ring.get();
    record.title = "Delete Paths";
    record.count_a = 1;
    record.header_a = header;
    record.object = op;
    // An answer is queued only where a question is asked; one left over would be taken by a later
    // box.
    if (c.step) ui.answer(c.step);
    const std::size_t before = ui.messages().size();
    UI_SETUP_delete_tool_path_cb(0, &record, nullptr);
    EXPECT_EQ(record.answer, c.answer) << c.kind;
    // A case without a title expects no box, so the count must not move.
    ASSERT_EQ(ui.messages().size(), before + (c.title ? 1 : 0)) << c.kind;
    if (c.title) { EXPECT_EQ(ui.messages().back().title, c.title); }
  }
  // The first three cases show one box each, so index 2 is the error. Finding the prefix at
  // position 0 leaves the rest of the text free.
  EXPECT_EQ(ui.messages()[2].lines[0].rfind("Error Message: ", 0), 0u);
}

// Replay comes before delete because it needs the path that the delete takes away.
TEST_F(ToolPathCommandTest, DeleteAndReplayThroughTheSetupInterface) {
  PARAM* op = operation("JOURNALLED", 3);
  select({op});
  EXPECT_EQ(UI_SETUP__path_replay(ont), 1) << "the interface's 0 is 1";
  EXPECT_TRUE(host::geom::is_tool_path_shown(op->GetTag()));
  EXPECT_EQ(UI_SETUP__path_delete(ont), 1);
  EXPECT_FALSE(OPR_has_path(op));
  EXPECT_EQ(UI_SETUP__path_replay(nullptr), 0);
}

// The core's replay hands its objects to the library's replay when the
// library's callback is on the core's list: each operation is then shown in
// the MCS above it in the geometry view. Without it the core replays alone.
TEST_F(ToolPathCommandTest, TheCoresReplayGoesThroughTheLibrarysReplayOnItsList) {
  PARAM* second = setup().create_group(CAM_CLASS_MILL_ORIENT, "MCS_SECOND");
  // The axes are a quarter turn about z, with the origin 100 along x.
  const double origin[3] = {100, 0, 0}, axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  MCS_set_position(second, origin, axes);
  // The operation goes under this group and not directly under the MCS group, so the replay has to
  // look further up to find its system.
  PARAM* second_part = setup().create_group(CAM_CLASS_MILL_GEOM, "WORKPIECE_2", second);
  PARAM* milled = operation("IN_MCS_MILL", 2);
  PARAM* moved = operation("IN_MCS_SECOND", 3);
  // The move concerns the geometry view only. In the program order both operations stay in the
  // sample program and can be selected together.
  setup().move(moved, CAM_VIEW_GEOMETRY, second_part);
  select({milled, moved});
  const auto replayed = [&] {
    return host::geom::is_tool_path_shown(milled->GetTag()) && host::geom::is_tool_path_shown(moved->GetTag());
  };

  std::size_t before = MCS_ask_update_history().size();
  // This first run has nothing of the library on the list, which gives the comparison: the paths
  // are shown and the MCS history does not grow.
  EXPECT_EQ(UI_SETUP__path_replay(ont), 1);
  EXPECT_TRUE(replayed());
  EXPECT_EQ(MCS_ask_update_history().size(), before) << "the core alone switches no MCS";

  // The list passes its data as an untyped constant pointer, so this small function turns it into
  // the record the library's callback takes. It captures nothing, which lets it serve as a plain
  // function pointer.
  const CALLBACK_handle_t library = CALLBACK_add_function(
      CALLBACK_ask_reason_number(CALLBACK_REPLAY_TOOL_PATH),
      [](int reason, const void* data, void* client) {
        UI_SETUP_replay_tool_path_cb(reason, static_cast<UI_SETUP_replay_record_s*>(const_cast<void*>(data)),
                                     client);
      },
      nullptr);
  ASSERT_NE(library, nullptr);
  // Without clearing the log, the paths shown by the first run would satisfy the check after the
  // second.
  host::geom::clear_display_log();
  before = MCS_ask_update_history().size();
  EXPECT_EQ(UI_SETUP__path_replay(ont), 1);
  EXPECT_TRUE(replayed());
  const std::vector<unsigned int> updates(MCS_ask_update_history().begin() + static_cast<std::ptrdiff_t>(before),
                                          MCS_ask_update_history().end());
  // One update for each operation, in the order of the selection: first the sample's system, then
  // the second.
  EXPECT_EQ(updates, (std::vector<unsigned int>{objects().mcs_mill->ask_tag(PARAM_ATT_MCS),
                                                second->ask_tag(PARAM_ATT_MCS)}));
  // The callback is taken off again so that later replays run without it.
  CALLBACK_remove_function(library);
}

TEST_F(ToolPathCommandTest, ListingCallbackListsTheExpandedPaths) {
  PARAM* op = operation("LISTED", 2);
  // Sets the first and last line around the paths, so that the expected listing can be built
  // exactly.
  CAM_set_listing_texts("HEADER", "TRAILER");
  // The view matters to the listing: outside the program order, the ring's objects are expanded
  // first.
  UI_ONT_switch_view(ont, UI_ONT_MACHINING_METHOD_VIEW);
  ont->view = UI_ONT_MACHINING_METHOD_VIEW;
  UI_SETUP_list_path_record_s record{ring_of({op}).release()};
  platform::RingPtr owner(record.objects);
  UI_SETUP_list_tool_path_cb(0, &record, nullptr);
  // The expected lines come from the same function that turns a path into text, so this test is
  // about the frame, the order and the count, not the wording of the lines.
  std::vector<std::string> expected{"HEADER"};
  for (const std::string& line : CAM_list_path_lines(*OPR_ask_tool_path(op))) expected.push_back(line);
  expected.push_back("TRAILER");
  EXPECT_EQ(host::listing_lines(), expected);
  // The count in the status area includes the header and the trailer.
  EXPECT_EQ(host::status_area(), "Tool Path Listing has " + std::to_string(expected.size()) + " lines.");
  EXPECT_FALSE(std::filesystem::exists(CAM_ask_tmp_out_file())) << "the temporary file is removed";
}

TEST_F(ToolPathCommandTest, AListingInterruptedByTheUserStopsPromptlyAndLeavesNoFile) {
  PARAM* first = operation("LISTED_FIRST", 2);
  // With 12288 motions this path is long enough for the listing to look for the abort key while it
  // is being written.
  PARAM* long_one = operation("LISTED_LONG", 3 * 4096);
  CAM_set_listing_texts("HEADER", "TRAILER");
  ont->view = UI_ONT_PROGRAM_ORDER_VIEW;  // the given objects are listed as they are
  UI_SETUP_list_path_record_s record{ring_of({first, long_one}).release()};
  platform::RingPtr owner(record.objects);
  // The user presses the abort key while the long path's first events are listed.
  const int polls = host::user_abort_polls();
  // The request appears at the third look at the abort key, so the point of interruption does not
  // depend on timing.
  host::request_user_abort_at_poll(3);
  UI_SETUP_list_tool_path_cb(0, &record, nullptr);
  // Exactly three looks means that the listing did not go on to a fourth after it had seen the
  // request.
  EXPECT_EQ(host::user_abort_polls() - polls, 3) << "the listing stopped at the poll that saw the request";
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "List Tool Path");
  EXPECT_EQ(ui.messages().back().lines.at(0), "Received an error 950001 ");
  // What was listed before the interruption is shown, nothing of the long path.
  std::vector<std::string> expected{"HEADER"};
  for (const std::string& line : CAM_list_path_lines(*OPR_ask_tool_path(first))) expected.push_back(line);
  // The trailer is still written after an interruption, so the shorter listing is complete in
  // form.
  expected.push_back("TRAILER");
  EXPECT_EQ(host::listing_lines(), expected);
  EXPECT_FALSE(std::filesystem::exists(CAM_ask_tmp_out_file())) << "the temporary file is removed";
}

TEST_F(ToolPathCommandTest, ReplayShowsEachOperationInItsOwnMcsWithItsSolidTool) {
  // A second MCS beside the sample's, and one operation in each.
  PARAM* second_group = setup().create_group(CAM_CLASS_MILL_ORIENT, "MCS_SECOND");
  const double origin[3] = {50, 0, 0}, axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  MCS_set_position(second_group, origin, axes);
  const tag_t first = objects().mcs_mill->ask_tag(PARAM_ATT_MCS);
  const tag_t second = second_group->ask_tag(PARAM_ATT_MCS);
  ASSERT_NE(first, NULL_TAG);
  ASSERT_NE(second, NULL_TAG);
  // If the two systems were the same, the order of the updates checked below would prove nothing.
  ASSERT_NE(first, second);
  PARAM* milled = operation("IN_FIRST_MCS", 2);
  // Made without the helper, which would give it the sample mill; a different tool lets the checks
  // tell the two preparations apart.
  PARAM* drilled = setup().create_operation(CAM_CLASS_OLDOPR, "IN_SECOND_MCS", objects().program,
                                            objects().drill_method, objects().workpiece, objects().drill_d6);
  OPR_set_tool_path(drilled, path_of(3));
  // Both operations lie under the same workpiece, so the tag set on each is what tells their
  // systems apart.
  milled->set_tag(PARAM_ATT_MCS, first);
  drilled->set_tag(PARAM_ATT_MCS, second);

  // The history and both counters run on across commands, so the checks below use the differences
  // from these values.
  const std::size_t updates_before = MCS_ask_update_history().size();
  const int defaults_before = MCS_ask_default_display_count();
  const int callbacks_before = DISP_ask_refresh_callback_count();
  EXPECT_EQ(UI_SETUP_replay_objects(ring_of({milled, drilled}).get()), 1);

  // Each operation switched the display to its own system, in turn.
  const std::vector<unsigned int> updates(MCS_ask_update_history().begin() + updates_before,
                                          MCS_ask_update_history().end());
  EXPECT_EQ(updates, (std::vector<unsigned int>{first, second}));
  // The display is not switched back at the end: the system of the last operation stays.
  EXPECT_EQ(MCS_ask_displayed_system(), second);
  EXPECT_EQ(MCS_ask_default_display_count() - defaults_before, 2) << "the default display once per operation";
  // Each tool was prepared as a solid; the last one's refresh stays registered
  // (one solid tool at a time) and goes after the next refresh, which draws it.
  const host::cam::SolidToolDisplay& solid = host::cam::solid_tool_display();
  EXPECT_EQ(solid.prepared, (std::vector<PARAM*>{objects().mill_d12, objects().drill_d6}));
  // Two registrations but only one more refresh callback than before: the second tool takes the
  // place of the first.
  EXPECT_EQ(solid.registrations, 2);
  EXPECT_EQ(solid.registered, objects().drill_d6);
  EXPECT_EQ(DISP_ask_refresh_callback_count(), callbacks_before + 1);
  // This refresh draws the drill once and drops the registration, so the callback count returns to
  // where it started.
  DSS_REFRSH_refresh_display();
  EXPECT_EQ(solid.redrawn, std::vector<PARAM*>{objects().drill_d6});
  EXPECT_EQ(solid.registered, nullptr);
  EXPECT_EQ(DISP_ask_refresh_callback_count(), callbacks_before);
  EXPECT_TRUE(host::geom::is_tool_path_shown(milled->GetTag()));
  EXPECT_TRUE(host::geom::is_tool_path_shown(drilled->GetTag()));
}

TEST_F(ToolPathCommandTest, SuppressedOperationsAreLockedWithTheOthersButNotReplayedOrUnloaded) {
  PARAM* program = setup().create_group(CAM_CLASS_NCTASK, "WITH_SUPPRESSED", SETUP_ask_root(&setup(), 0));
  PARAM* shown = operation("SHOWN", 2, true, program);
  PARAM* suppressed = operation("SUPPRESSED", 2, true, program);
  // Set directly in the path state, after the path was given, so the operation is complete in
  // every other respect.
  OPR_edit_path_state(suppressed).suppressed = true;

  // The setup's collection keeps it; only the commands that say so take it out.
  platform::RingPtr collected(RING_create_private(__FILE__, __LINE__));
  SETUP_collect(program, collected.get(), 0);
  EXPECT_EQ(RING_count(collected.get()), 2);
  // Removal is a separate step on the collected ring: it goes from two entries to one, and the
  // entry left is the operation that is not suppressed.
  SETUP_remove_suppressed(collected.get(), 0);
  ASSERT_EQ(RING_count(collected.get()), 1);
  EXPECT_EQ(collected->first->app_data, shown);

  // Lock walks the whole collection: the suppressed path is locked too.
  select({program});
  // Both paths start unlocked, so the toggle locks the two of them.
  UI_SETUP__path_lock(ont);
  EXPECT_TRUE(OPR_is_path_locked(shown));
  EXPECT_TRUE(OPR_is_path_locked(suppressed));
  // With the states mixed by the suppressed one, nothing toggles.
  OPR_lock_path(shown, false);
  // The suppressed path still counts when the states are compared: unlocked and locked is a mixed
  // selection, so the one unlocked by hand stays unlocked.
  UI_SETUP__path_lock(ont);
  EXPECT_FALSE(OPR_is_path_locked(shown));
  EXPECT_TRUE(OPR_is_path_locked(suppressed));

  // Replay leaves it out.
  host::geom::clear_display_log();
  UI_SETUP_replay_objects(ring_of({program}).get());
  EXPECT_TRUE(host::geom::is_tool_path_shown(shown->GetTag()));
  EXPECT_FALSE(host::geom::is_tool_path_shown(suppressed->GetTag()));
}

}  // namespace
