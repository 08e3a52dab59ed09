/*
 * Tests the path state of CAM operations on a sample setup: status and its roll-up to program
 * groups, background generation, in-process workpieces, event sets, feeds and rounding, with a
 * separate check of date strings. Status is written on operations and read back from them or from
 * their groups, and undo marks bracket the changes that must be reversible. Generation runs on
 * workers, but its results reach the operations only when the host clock is advanced to the
 * manager's poll, so those tests join the workers first and then move the clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/builder.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/path.hpp"
#include "host/cam/toolpath.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/clock.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace {

class PathTest : public host::testing::HostTest {
 protected:
  // The sample must stay declared before setup and o: members are initialized in declaration
  // order, and both references are taken from it.
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(PathTest, AProgramGroupTakesTheMostUrgentStatusOfItsOperations) {
  // One case: the statuses given to the three operations, and the status the program must then
  // report.
  struct Row {
    std::vector<int> statuses;  // of CAVITY_MILL, FLOOR_FINISH, DRILLING
    int program;
  };
  const Row rows[] = {
      {{0, 0, 0}, CAM_STATUS_COMPLETE},   {{0, 1, 0}, CAM_STATUS_REPOST},     {{1, 2, 0}, CAM_STATUS_REGENERATE},
      {{0, 5, 1}, CAM_STATUS_REGENERATE}, {{6, 0, 0}, CAM_STATUS_REGENERATE}, {{4, 4, 4}, CAM_STATUS_APPROVED},
      {{4, 0, 4}, CAM_STATUS_COMPLETE},   {{4, 1, 4}, CAM_STATUS_REPOST},
  };
  PARAM* operations[] = {o.cavity_mill, o.floor_finish, o.drilling};
  // Approval shows only when all operations have it: 4, 4, 4 gives approved, but 4, 0, 4 falls
  // back to complete. One operation to repost outweighs the approved ones in 4, 1, 4, and
  // regenerating outweighs reposting in 1, 2, 0. The states 5 and 6 also count as regenerate for
  // the group.
  for (const Row& row : rows) {
    // All three statuses are written anew for each row, so no row depends on the one before it.
    for (int i = 0; i < 3; ++i) CAM_set_status(operations[i], row.statuses[static_cast<std::size_t>(i)]);
    EXPECT_EQ(CAM_ask_status(o.program), row.program) << row.statuses[0] << row.statuses[1] << row.statuses[2];
    EXPECT_EQ(CAM_ask_status(setup.program_root()), row.program);  // through the nested program
  }
  EXPECT_EQ(CAM_ask_status(setup.create_group(CAM_CLASS_NCTASK, "EMPTY")), CAM_STATUS_COMPLETE);
  EXPECT_EQ(CAM_ask_status(o.mill_d12), CAM_STATUS_COMPLETE);  // tools have none
  EXPECT_EQ(CAM_ask_status(nullptr), CAM_STATUS_COMPLETE);
}

TEST_F(PathTest, TheSampleOperationsReportTheirPathState) {
  EXPECT_EQ(CAM_ask_status(o.cavity_mill), CAM_STATUS_COMPLETE);
  EXPECT_EQ(CAM_ask_status(o.floor_finish), CAM_STATUS_REPOST);
  EXPECT_EQ(CAM_ask_status(o.drilling), CAM_STATUS_REGENERATE);
  EXPECT_EQ(CAM_ask_status(o.program), CAM_STATUS_REGENERATE);
  EXPECT_TRUE(OPR_has_path(o.cavity_mill));
  EXPECT_FALSE(OPR_has_path(o.drilling));
  EXPECT_TRUE(OPR_ask_path_state(o.floor_finish).edited);
  // Starting from -1 shows that the call really writes the counts, as 0 gouges is a valid answer.
  // The 3 collisions alone are enough for the warnings result.
  int gouges = -1, collisions = -1;
  EXPECT_EQ(OPR_ask_gouge_check(o.floor_finish, &gouges, &collisions), OPR_GOUGE_WARNINGS);
  EXPECT_EQ(gouges, 0);
  EXPECT_EQ(collisions, 3);
  // Both count pointers may be null when only the result is wanted.
  EXPECT_EQ(OPR_ask_gouge_check(o.drilling, nullptr, nullptr), OPR_GOUGE_NOT_CHECKED);
  int ipw = -1;
  EXPECT_TRUE(OPR_ask_ipw(o.cavity_mill, &ipw));
  EXPECT_EQ(ipw, OPR_IPW_GENERATED);
  // The output is written even when the answer is false: ipw still holds the value from the cavity
  // mill and must be reset to none.
  EXPECT_FALSE(OPR_ask_ipw(o.drilling, &ipw));
  EXPECT_EQ(ipw, OPR_IPW_NONE);
  // An object never given a state has no path.
  EXPECT_FALSE(OPR_has_path(o.program));
  EXPECT_FALSE(OPR_is_suppressed(nullptr));
}

TEST_F(PathTest, AGenerationStateIsMadeOnTheFirstEditAndHeldOnTheOperationsSecondLine) {
  PARAM* op = setup.create_operation(CAM_CLASS_MILL_OPER, "FRESH", o.program, nullptr, nullptr, nullptr);
  EXPECT_EQ(op->path_state(), nullptr);
  EXPECT_FALSE(OPR_has_path(op));
  // Without a state of its own an operation reads as defaults: to be regenerated, no path, tilt
  // ready.
  EXPECT_EQ(OPR_ask_path_state(op).status, CAM_STATUS_REGENERATE);
  EXPECT_TRUE(OPR_ask_path_state(op).tilt_ready);

  // The first edit creates the state. The reference is kept because the checks below demand that
  // the state stays at this address, also after the paste.
  OPR_path_s& state = OPR_edit_path_state(op);
  state.has_path = true;
  state.locked = true;
  state.tilt_ready = false;
  state.shortest_tool_length = 2.5;
  ASSERT_EQ(op->path_state(), &state);
  EXPECT_EQ(&OPR_ask_path_state(op), &state);
  EXPECT_TRUE(OPR_has_path(op));
  EXPECT_TRUE(OPR_ask_path_state(op).locked);
  EXPECT_FALSE(OPR_ask_path_state(op).tilt_ready);
  EXPECT_EQ(OPR_ask_path_state(op).shortest_tool_length, 2.5);

  // Walks that read every operation's state ask memory ahead for the
  // object's first two lines only: the status and the flags lie in the second.
  const auto line_of = [op](const void* field) {
    // The byte offset from the start of the operation, divided by 64, gives the line: offsets 64
    // to 127 give 1, the second line. A field added to the operation or the state can push one of
    // the listed flags over that limit.
    return (reinterpret_cast<const char*>(field) - reinterpret_cast<const char*>(op)) / 64;
  };
  for (const void* field : {static_cast<const void*>(&state.status), static_cast<const void*>(&state.has_path),
                            static_cast<const void*>(&state.imported), static_cast<const void*>(&state.locked),
                            static_cast<const void*>(&state.edited), static_cast<const void*>(&state.suppressed),
                            static_cast<const void*>(&state.unloaded), static_cast<const void*>(&state.tilt_ready)})
    EXPECT_EQ(line_of(field), 1);

  // A status change is undone within the state; a paste makes a duplicate
  // without a path and leaves the original's state as it was.
  const UNDO_mark_t mark = UNDO_set_mark("Generate");
  // Both the status change and the paste come after the mark, so one undo covers them. The lock
  // and the tool length were set before it and must survive.
  CAM_set_status(op, CAM_STATUS_COMPLETE);
  const std::vector<PARAM*> pasted = setup.paste(CAM_VIEW_PROGRAM, {op}, o.program, CAM_PLACE_INSIDE);
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(pasted[0]->path_state(), nullptr);
  EXPECT_FALSE(OPR_has_path(pasted[0]));
  EXPECT_EQ(op->path_state(), &state);
  EXPECT_EQ(CAM_ask_status(op), CAM_STATUS_COMPLETE);
  // The undo has to come first, as it needs the mark that the next call deletes.
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  EXPECT_EQ(CAM_ask_status(op), CAM_STATUS_REGENERATE);
  EXPECT_TRUE(OPR_ask_path_state(op).locked);
  EXPECT_EQ(OPR_ask_path_state(op).shortest_tool_length, 2.5);
}

TEST_F(PathTest, StatusChangesAreUndone) {
  const UNDO_mark_t mark = UNDO_set_mark("Generate");
  CAM_set_status(o.drilling, CAM_STATUS_COMPLETE);
  CAM_set_status(o.program, CAM_STATUS_APPROVED);  // a group's status is not its own: ignored
  // Drilling is now complete and so is the cavity mill, which leaves the floor finish, still to be
  // reposted, to decide the group's status.
  EXPECT_EQ(CAM_ask_status(o.program), CAM_STATUS_REPOST);
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  EXPECT_EQ(CAM_ask_status(o.drilling), CAM_STATUS_REGENERATE);
}

TEST_F(PathTest, TheProcessManagerRunsTwoProcessesAtATimeOnWorkers) {
  EXPECT_EQ(CAM_ask_process_manager(), nullptr);
  CAM_process_manager& manager = CAM_start_process_manager();
  EXPECT_EQ(CAM_ask_process_manager(), &manager);
  // The first two calls fill both running places at once; the third process waits in the list and
  // its operation shows as waiting. Processes name their operations by tag, not by pointer.
  const unsigned first = manager.generate({o.drilling});
  const unsigned second = manager.generate({o.cavity_mill});
  const unsigned third = manager.generate({o.floor_finish});
  EXPECT_NE(first, second);
  ASSERT_EQ(manager.processes().size(), 3u);
  EXPECT_EQ(manager.processes()[0].state, CAM_PROCESS_ACTIVE);
  EXPECT_EQ(manager.processes()[1].state, CAM_PROCESS_ACTIVE);
  EXPECT_EQ(manager.processes()[2].state, CAM_PROCESS_PENDING);
  EXPECT_EQ(manager.processes()[2].operations, (std::vector<ZQS::Tag>{o.floor_finish->GetTag()}));
  EXPECT_EQ(CAM_ask_status(o.drilling), CAM_STATUS_GENERATING);
  EXPECT_EQ(CAM_ask_status(o.floor_finish), CAM_STATUS_WAITING);

  // The model changes meanwhile: the worker generates from its snapshot.
  o.drill_d6->set_real(PARAM_ATT_TOOL_DIAMETER, 50.0);
  // Joining makes the outcome certain: after it both processes have finished, whatever the speed
  // of the threads. The operations still don't have their results, which arrive with the poll.
  manager.join_workers();
  EXPECT_TRUE(manager.processes()[0].IsComplete());
  // The poll comes due after 1000 milliseconds: at 999 all three processes are still listed, and
  // one more millisecond removes the two finished ones and starts the third.
  host::advance_clock(999);
  EXPECT_EQ(manager.processes().size(), 3u);  // not polled yet
  host::advance_clock(1);
  ASSERT_EQ(manager.processes().size(), 1u);
  EXPECT_EQ(manager.processes()[0].id, third);
  EXPECT_EQ(manager.processes()[0].state, CAM_PROCESS_ACTIVE);
  EXPECT_TRUE(OPR_has_path(o.drilling));
  // The 12 motions are the path for the drill as it was when generation began; the diameter of 50
  // set afterwards must not show in it.
  EXPECT_EQ(OPR_ask_tool_path(o.drilling)->count(PATH_EVENT_MOTION), 12u);
  EXPECT_EQ(CAM_ask_status(o.drilling), CAM_STATUS_COMPLETE);
  EXPECT_EQ(CAM_ask_status(o.floor_finish), CAM_STATUS_GENERATING);

  // Stopping keeps the former status; finished and unknown operations are passed over.
  PARAM* stopped[] = {o.floor_finish, o.drilling, nullptr};
  // The array mixes a running operation, a finished one and a null, and the count of 3 includes
  // the null.
  manager.stop(3, stopped);
  EXPECT_TRUE(manager.processes().empty());
  EXPECT_EQ(CAM_ask_status(o.floor_finish), CAM_STATUS_REPOST);
  EXPECT_EQ(CAM_ask_status(o.drilling), CAM_STATUS_COMPLETE);
  // With no process left the poll timer must be gone too, or it would go on firing for an empty
  // list.
  EXPECT_EQ(host::pending_timeouts(), 0);
}

TEST_F(PathTest, StoppingAnActiveProcessStartsTheNext) {
  CAM_process_manager& manager = CAM_start_process_manager();
  manager.generate({o.drilling});
  manager.generate({o.floor_finish});
  manager.generate({o.cavity_mill});
  PARAM* stopped[] = {o.drilling};
  manager.stop(1, stopped);
  // Stopping drilling frees a place without waiting for a poll. The list closes up to floor finish
  // and cavity mill, so index 1 is now the process that was pending.
  ASSERT_EQ(manager.processes().size(), 2u);
  EXPECT_EQ(manager.processes()[1].state, CAM_PROCESS_ACTIVE);
  EXPECT_EQ(CAM_ask_status(o.cavity_mill), CAM_STATUS_GENERATING);
  EXPECT_EQ(CAM_ask_status(o.drilling), CAM_STATUS_REGENERATE);  // its former status
  EXPECT_FALSE(OPR_has_path(o.drilling));
}

TEST_F(PathTest, AFailingWorkerRecordsItsErrorOnTheOperation) {
  CAM_process_manager& manager = CAM_start_process_manager();
  // The failure is arranged before generating, so that the worker finds it when it runs.
  host::cam::fail_generation(o.drilling, 4242, "worker failed");
  manager.generate({o.drilling});
  manager.join_workers();
  // A failure is delivered like a result, by the poll: the process leaves the list, the error code
  // lands on the operation, and no path is stored.
  host::advance_clock(CAM_process_manager::kPollMilliseconds);
  EXPECT_TRUE(manager.processes().empty());
  EXPECT_EQ(OPR_ask_error_code(o.drilling), 4242);
  EXPECT_EQ(CAM_ask_status(o.drilling), CAM_STATUS_REGENERATE);
  EXPECT_FALSE(OPR_has_path(o.drilling));
}

TEST_F(PathTest, InProcessWorkpieceObjectsAndTheBuilderStatus) {
  const ZQS::Tag tag = o.workpiece->ask_tag(PARAM_ATT_IPW_OBJECT);
  ASSERT_NE(CAM_IPW_ask(tag), nullptr);
  EXPECT_EQ(CAM_IPW_ask(tag)->status(), CAM_IPW_UP_TO_DATE);
  EXPECT_EQ(o.workpiece->ask_int(PARAM_ATT_GEOMETRY_TYPE), CAM_GEOMETRY_TYPE_IPW);
  // The lookup takes the tag of the in-process object. The tag of the workpiece that refers to it
  // gives null, as does 0.
  EXPECT_EQ(CAM_IPW_ask(o.workpiece->GetTag()), nullptr);
  EXPECT_EQ(CAM_IPW_ask(0), nullptr);
  // Pairs of workpiece status and builder status. The builder's numbers are not consecutive, with
  // unknown at 4 after 2, and a value outside the known ones, above or below, gives -1.
  const int table[][2] = {{CAM_IPW_UP_TO_DATE, 0},
                          {CAM_IPW_OUT_OF_DATE, 1},
                          {CAM_IPW_UPDATE_FAILED, 2},
                          {CAM_IPW_UNKNOWN, 4},
                          {7, -1},
                          {-1, -1}};
  for (const auto& row : table) EXPECT_EQ(ZQS::CamBuilder::BlankIpwBuilder::MapStatus(row[0]), row[1]) << row[0];
}

TEST_F(PathTest, TheWorkpieceLibraryRecordsMovesAndTheActiveOperation) {
  EXPECT_EQ(ZQS::Cam::IPW::AskActiveOperation(), nullptr);
  ZQS::Cam::IPW::SetActiveOperation(o.floor_finish);
  EXPECT_EQ(ZQS::Cam::IPW::AskActiveOperation(), o.floor_finish);
  ZQS::Cam::IPW::MoveOperation(o.drilling, o.cavity_mill);
  ZQS::Cam::IPW::MoveOperation(o.floor_finish, nullptr);
  ZQS::Cam::IPW::MoveOperation(nullptr, o.cavity_mill);  // nothing to move
  // Three calls leave two records: a move without an operation is dropped, while a move without a
  // target is kept with a null target.
  ASSERT_EQ(host::cam::ipw_moves().size(), 2u);
  EXPECT_EQ(host::cam::ipw_moves()[0].operation, o.drilling);
  EXPECT_EQ(host::cam::ipw_moves()[0].target, o.cavity_mill);
  EXPECT_EQ(host::cam::ipw_moves()[1].target, nullptr);
  ZQS::Cam::IPW::SetActiveOperation(nullptr);
  EXPECT_EQ(ZQS::Cam::IPW::AskActiveOperation(), nullptr);
}

TEST_F(PathTest, EventSetsAreFoundByTheirTag) {
  const ZQS::Tag start = o.cavity_mill->ask_tag(PARAM_ATT_START_EVENTS_MC);
  ASSERT_NE(UDE_set_ask(start), nullptr);
  EXPECT_EQ(UDE_set_ask(start)->events(), (std::vector<std::string>{"Coolant On"}));
  const ZQS::Tag end = o.cavity_mill->ask_tag(PARAM_ATT_END_EVENTS_MC);
  ASSERT_NE(UDE_set_ask(end), nullptr);
  EXPECT_EQ(UDE_set_ask(end)->count(), 1);
  // This attribute refers to no set, and the answer is null rather than an empty set, so callers
  // have to check before reading events.
  EXPECT_EQ(UDE_set_ask(o.cavity_mill->ask_tag(PARAM_ATT_START_EVENTS)), nullptr);
  EXPECT_EQ(UDE_set_ask(o.cavity_mill->GetTag()), nullptr);  // not a set
  const ZQS::Tag extra = UDE_set_create({"Extra Tool Change", "Stop", "Extra Tool Change"});
  // A set is a list, not a collection of distinct names: the repeated tool change counts twice.
  EXPECT_EQ(UDE_set_ask(extra)->count(), 3);
}

// A deleted set and a set whose creation was undone are no sets any more;
// sets made beside them still are.
TEST_F(PathTest, EventSetsDeletedOrUndoneAreNotFound) {
  const ZQS::Tag kept = UDE_set_create({"Stop"});
  const ZQS::Tag deleted = UDE_set_create({"Stop"});
  // The deletion comes before the mark, so the undo further down does not bring this set back.
  UDE_set_delete(deleted);
  EXPECT_EQ(UDE_set_ask(deleted), nullptr);
  const UNDO_mark_t mark = UNDO_set_mark("event sets");
  const ZQS::Tag undone = UDE_set_create({"Go"});
  ASSERT_NE(UDE_set_ask(undone), nullptr);
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  EXPECT_EQ(UDE_set_ask(undone), nullptr);
  // Undoing the creation removes the object itself, not only its entry among the event sets.
  EXPECT_EQ(OM_ask_object_of_tag(undone), nullptr);
  ASSERT_NE(UDE_set_ask(kept), nullptr);
  EXPECT_EQ(UDE_set_ask(kept)->events(), (std::vector<std::string>{"Stop"}));
  // A set made after a deletion and an undo must be found with its own events, not with those of a
  // set that is gone.
  const ZQS::Tag later = UDE_set_create({"Go"});
  ASSERT_NE(UDE_set_ask(later), nullptr);
  EXPECT_EQ(UDE_set_ask(later)->events(), (std::vector<std::string>{"Go"}));
}

TEST_F(PathTest, MachineFeedAndRounding) {
  EXPECT_DOUBLE_EQ(NCMCT_ask_tool_change_time(o.drilling), host::testing::kSampleToolChangeSeconds);
  EXPECT_DOUBLE_EQ(NCMCT_ask_tool_change_time(nullptr), host::testing::kSampleToolChangeSeconds);  // current setup
  EXPECT_TRUE(FRO_isFeedrateOptimzationAllowed(o.cavity_mill));
  EXPECT_FALSE(FRO_isFeedrateOptimzationAllowed(o.drilling));  // a drill
  EXPECT_FALSE(FRO_isFeedrateOptimzationAllowed(o.mill_d12));
  // Halves round away from zero: 0.05 to one decimal is 0.5 tenths and becomes 0.1, and -0.05
  // becomes -0.1. At no decimals 12.5 gives 13, where rounding to even would give 12. The number
  // of decimals is stored as a double to fit the table and cast back for the call.
  const double table[][3] = {{3456.78, 1, 3456.8}, {2890.12, 1, 2890.1}, {0.05, 1, 0.1},
                             {-0.05, 1, -0.1},     {12.5, 0, 13.0},      {1.23456, 3, 1.235}};
  for (const auto& row : table)
    EXPECT_DOUBLE_EQ(ZQS::Cam::RoundDoubleWithDecimals(row[0], static_cast<int>(row[1])), row[2]) << row[0];
}

TEST(ClockTest, DatesAsTheHostWritesThem) {
  // Seconds count from the start of 1970 in UTC. Zero stands for no date and gives an empty text,
  // so the earliest date written is that of second 1. Seconds are cut off, and the last row covers
  // the leap day of a century year.
  const struct {
    std::int64_t seconds;
    const char* text;
  } rows[] = {{0, ""}, {1, "01-Jan-1970 00:00"}, {1710408600, "14-Mar-2024 09:30"}, {951782400, "29-Feb-2000 00:00"}};
  for (const auto& row : rows) EXPECT_EQ(CLOCK_ask_date_string(row.seconds), row.text) << row.seconds;
}

}  // namespace
