// The listener of background generate processes: listener indexes and
// timeouts, the poll against the manager, holding and continuing around
// file operations by kind, refreshing rows of the work part, and the
// manager handing its polling over to the listener.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/cammat.hpp"
#include "host/cam/concurrent_process.hpp"
#include "host/cam/path.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/ui_parallel_generate.hpp"
#include "navigator_fixture.hpp"

namespace parallel_generate_test {
namespace {

using ZQS::Cam::ConcurrentProcess;
using ZQS::Cam::ConcurrentProcessManager;

class PollerTest : public navigator_testing::NavigatorTest {
 protected:
  // The user works on a part: the processes belong to it.
  PollerTest() { host::geom::set_work_part("/parts/poller.prt"); }
  ~PollerTest() override {
    host::geom::set_work_part("");
    host::cam::set_process_manager_ready(true);
    UNDO_ZQ_delete_all_marks();
  }
  // The session's manager with the library's listener (made on its first process).
  CAM_process_manager& manager_with_listener() {
    UI_PARALLEL_GENERATE_register();
    return CAM_start_process_manager();
  }
  ParallelGenerateFtor* listener() {
    CAM_process_manager* manager = CAM_ask_process_manager();
    return manager ? dynamic_cast<ParallelGenerateFtor*>(manager->listener()) : nullptr;
  }
  int file_operation(bool begin, int kind) {
    CALLBACK_call_list(
        CALLBACK_ask_reason_number(begin ? CALLBACK_ZQUI_BEGIN_FILE_OPERATION : CALLBACK_ZQUI_END_FILE_OPERATION),
        &kind);
    return kind;
  }
};

TEST_F(PollerTest, ListenerIndexesStayWhenOneIsUnregistered) {
  ParallelGenerateFtor ftor;
  ConcurrentProcess a(nullptr, 1, 1), b(nullptr, 2, 1), c(nullptr, 3, 1), d(nullptr, 4, 1);
  const int timeouts = host::pending_timeouts();
  for (ConcurrentProcess* p : {&a, &b, &c}) ftor.RegisterListener(p);
  EXPECT_EQ(a.GetListenerIndex(), 0);
  EXPECT_EQ(b.GetListenerIndex(), 1);
  EXPECT_EQ(c.GetListenerIndex(), 2);
  EXPECT_EQ(host::pending_timeouts(), timeouts + 3);
  const std::vector<EVT_timeout_id_t> before = ftor.timeouts();
  ftor.UnregisterListener(&b);
  EXPECT_EQ(host::pending_timeouts(), timeouts + 2);
  ASSERT_EQ(ftor.timeouts().size(), 3u);
  EXPECT_EQ(ftor.timeouts()[0], before[0]);
  EXPECT_EQ(ftor.timeouts()[1], 0);
  EXPECT_EQ(ftor.timeouts()[2], before[2]);
  ftor.RegisterListener(&d);
  EXPECT_EQ(d.GetListenerIndex(), 3);
  // Unregistering again, an index out of range and no process do nothing.
  ftor.UnregisterListener(&b);
  ConcurrentProcess stray(nullptr, 9, 1);
  stray.SetListenerIndex(7);
  ftor.UnregisterListener(&stray);
  stray.SetListenerIndex(-1);
  ftor.UnregisterListener(&stray);
  ftor.UnregisterListener(nullptr);
  ftor.RegisterListener(nullptr);
  EXPECT_EQ(host::pending_timeouts(), timeouts + 3);
  for (ConcurrentProcess* p : {&a, &c, &d}) ftor.UnregisterListener(p);
  EXPECT_EQ(host::pending_timeouts(), timeouts);
}

TEST_F(PollerTest, FileOperationCallbacksAreAddedOnceOnTheFirstProcess) {
  const int begin = CALLBACK_ask_reason_number("ZQUI: begin file operation cb");
  const int end = CALLBACK_ask_reason_number("ZQUI: end file operation cb");
  const std::size_t begins = CALLBACK_ask_function_count(begin), ends = CALLBACK_ask_function_count(end);
  ParallelGenerateFtor ftor;
  EXPECT_TRUE(ftor.callbacks_pending());
  ConcurrentProcess a(nullptr, 1, 1), b(nullptr, 2, 1);
  ftor.RegisterListener(&a);
  EXPECT_FALSE(ftor.callbacks_pending());
  ftor.RegisterListener(&b);
  EXPECT_EQ(CALLBACK_ask_function_count(begin), begins + 1);
  EXPECT_EQ(CALLBACK_ask_function_count(end), ends + 1);
  // A copy takes the flag and the handles.
  ParallelGenerateFtor copy;
  copy = ftor;
  EXPECT_FALSE(copy.callbacks_pending());
  EXPECT_EQ(copy.timeouts(), ftor.timeouts());
  ftor.UnregisterListener(&a);
  ftor.UnregisterListener(&b);
}

TEST_F(PollerTest, TheManagerHandsItsPollingToTheListenerOneTimeoutPerProcess) {
  CAM_process_manager& manager = manager_with_listener();
  const int timeouts = host::pending_timeouts();
  manager.generate({objects().drilling});
  manager.generate({objects().cavity_mill});
  manager.generate({objects().floor_finish});
  ASSERT_NE(listener(), nullptr);
  // Two active processes, one poll each (the manager's own timeout is gone).
  EXPECT_EQ(host::pending_timeouts(), timeouts + 2);
  for (const CAM_process_s& p : manager.processes()) EXPECT_EQ(p.timeout, 0);
  EXPECT_EQ(listener()->timeouts().size(), 2u);
  ConcurrentProcessManager* view = ConcurrentProcessManager::GetConcurrentProcessManager();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetProcesses().size(), 3u);
  EXPECT_EQ(view->GetProcesses()[0]->GetListenerIndex(), 0);
  EXPECT_EQ(view->GetProcesses()[1]->GetListenerIndex(), 1);
  EXPECT_EQ(view->GetProcesses()[2]->GetListenerIndex(), -1);  // waiting: not polled yet
  EXPECT_EQ(view->GetProcesses()[0]->GetPart(), CONTEXT_ask_work_part());

  // Complete, but the manager is not ready: polled again every second.
  manager.join_workers();
  host::cam::set_process_manager_ready(false);
  host::advance_clock(3000);
  EXPECT_EQ(manager.processes().size(), 3u);
  EXPECT_EQ(CAM_ask_status(objects().drilling), CAM_STATUS_GENERATING);
  host::cam::set_process_manager_ready(true);
  TL_reset_counters(list(UI_ONT_PROGRAM_ORDER_VIEW));
  host::advance_clock(1000);
  // Both finished; the waiting one became active with the next index.
  ASSERT_EQ(manager.processes().size(), 1u);
  EXPECT_EQ(CAM_ask_status(objects().drilling), CAM_STATUS_COMPLETE);
  EXPECT_EQ(manager.processes()[0].view->GetListenerIndex(), 2);
  EXPECT_EQ(listener()->timeouts()[0], 0);  // emptied as its poll ended
  EXPECT_EQ(listener()->timeouts()[1], 0);
  EXPECT_EQ(host::pending_timeouts(), timeouts + 1);
  // The finished operations' rows were refreshed through the listener.
  EXPECT_GT(TL_ask_counters(list(UI_ONT_PROGRAM_ORDER_VIEW)).cell_writes, 0);

  // Stopping the last one: its timeout is removed once, its slot emptied.
  PARAM* stop[] = {objects().floor_finish};
  manager.stop(1, stop);
  EXPECT_TRUE(manager.processes().empty());
  EXPECT_EQ(host::pending_timeouts(), timeouts);
  EXPECT_EQ(listener()->timeouts()[2], 0);
}

TEST_F(PollerTest, PollAnswersByStopFlagCompletionAndReadiness) {
  CAM_process_manager& manager = manager_with_listener();
  manager.generate({objects().drilling});
  ConcurrentProcess* process = manager.processes()[0].view.get();
  EXPECT_EQ(UI_PARALLEL_GENERATE_poll(nullptr), 0);
  manager.join_workers();
  process->HoldForFileOperation();
  EXPECT_FALSE(process->IsComplete());
  EXPECT_EQ(UI_PARALLEL_GENERATE_poll(process), 1);  // held: not complete
  process->ContinueAfterSave();
  host::cam::set_process_manager_ready(false);
  EXPECT_EQ(UI_PARALLEL_GENERATE_poll(process), 1);
  host::cam::set_process_manager_ready(true);
  process->SetStopFlag(true);
  EXPECT_EQ(UI_PARALLEL_GENERATE_poll(process), 0);  // stopped: answer 0, nothing finished
  EXPECT_EQ(manager.processes().size(), 1u);
  EXPECT_EQ(listener()->timeouts()[0], 0);
  // The dropped timeout is not removed again when the process is unregistered.
  const int timeouts = host::pending_timeouts();
  listener()->UnregisterListener(process);
  EXPECT_EQ(host::pending_timeouts(), timeouts);
  process->SetStopFlag(false);
  EXPECT_EQ(UI_PARALLEL_GENERATE_poll(process), 0);  // complete and ready: finished
  EXPECT_TRUE(manager.processes().empty());
  EXPECT_EQ(CAM_ask_status(objects().drilling), CAM_STATUS_COMPLETE);
}

TEST_F(PollerTest, FileOperationsHoldAndContinueByKind) {
  CAM_process_manager& manager = manager_with_listener();
  manager.generate({objects().drilling});
  manager.generate({objects().cavity_mill});
  manager.generate({objects().floor_finish});
  // The second process belongs to another part.
  const unsigned other_part = CONTEXT_ask_work_part() + 1000;
  CAM_process_s& second = manager.processes()[1];
  second.view = std::make_shared<ConcurrentProcess>(&manager, second.id, other_part);
  struct Row {
    int kind;
    int work_holds;
    int other_holds;
  };
  const Row rows[] = {{2, 1, 0},  {3, 1, 0},  {7, 1, 0}, {12, 1, 0}, {13, 1, 0}, {4, 1, 1}, {11, 1, 1},
                      {1, 0, 0},  {5, 0, 0},  {6, 0, 0}, {8, 0, 0},  {9, 0, 0},  {10, 0, 0}};
  ConcurrentProcess* work = manager.processes()[0].view.get();
  ConcurrentProcess* waiting = manager.processes()[2].view.get();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    const int w = work->AskHoldCount(), o = second.view->AskHoldCount(), p = waiting->AskHoldCount();
    const int updates = host::geom::update_count();
    file_operation(true, r.kind);
    EXPECT_EQ(work->AskHoldCount() - w, r.work_holds);
    EXPECT_EQ(waiting->AskHoldCount() - p, r.work_holds);
    EXPECT_EQ(second.view->AskHoldCount() - o, r.other_holds);
    // The part update runs after each hold.
    EXPECT_EQ(host::geom::update_count() - updates, 2 * r.work_holds + r.other_holds);
  }
  EXPECT_FALSE(ConcurrentProcessManager::GetConcurrentProcessManager()->IsReady());  // held processes

  // End: kinds 1, 2, 3, 4 and 8 continue every process and delete the marks of active ones.
  const UNDO_mark_t active_mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "background one");
  const UNDO_mark_t waiting_mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "background three");
  work->SetUndoMark(active_mark);
  waiting->SetUndoMark(waiting_mark);
  for (int kind : {5, 6, 7, 9, 10, 11, 12, 13}) file_operation(false, kind);
  EXPECT_EQ(work->AskContinueCount(), 0);
  EXPECT_EQ(work->GetUndoMark(), active_mark);
  file_operation(false, 8);
  for (ConcurrentProcess* p : {work, second.view.get(), waiting}) EXPECT_EQ(p->AskContinueCount(), 1);
  EXPECT_EQ(work->GetUndoMark(), UNDO_kNoMark);
  EXPECT_EQ(UNDO_ask_mark_name(active_mark), nullptr);
  EXPECT_EQ(waiting->GetUndoMark(), waiting_mark);  // state 2 keeps its mark
  EXPECT_NE(UNDO_ask_mark_name(waiting_mark), nullptr);
  EXPECT_TRUE(ConcurrentProcessManager::GetConcurrentProcessManager()->IsReady());
  for (int kind : {1, 2, 3, 4}) file_operation(false, kind);
  EXPECT_EQ(work->AskContinueCount(), 5);
  PARAM* stop[] = {objects().drilling, objects().cavity_mill, objects().floor_finish};
  manager.stop(3, stop);
}

TEST_F(PollerTest, RefreshOnlyForObjectsOfTheWorkPart) {
  ParallelGenerateFtor ftor;
  const unsigned work = CONTEXT_ask_work_part();
  ASSERT_NE(work, 0u);
  struct Row {
    unsigned part;
    PARAM* object;
    bool refreshed;
  };
  const Row rows[] = {{work, objects().drilling, true},
                      {work + 1, objects().drilling, false},
                      {0, objects().drilling, false},
                      {work, nullptr, false}};
  UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
  for (const Row& r : rows) {
    // The name changed behind the navigator's back: only a refresh shows it.
    static int renamed = 0;
    objects().drilling->set_name("DRILLING_" + std::to_string(++renamed));
    TL_reset_counters(list(UI_ONT_PROGRAM_ORDER_VIEW));
    ftor.Refresh(r.part, r.object);
    EXPECT_EQ(TL_ask_counters(list(UI_ONT_PROGRAM_ORDER_VIEW)).cell_writes > 0, r.refreshed) << r.part;
  }
}

}  // namespace
}  // namespace parallel_generate_test
