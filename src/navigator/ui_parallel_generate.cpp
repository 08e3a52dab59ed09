/*
 * Watches background generate processes from the toolkit's event loop instead of waiting for them.
 * Registering a process starts a timeout and stores its slot index in the process; the poll later
 * uses that index to empty the slot before the manager finishes the process. The file-operation
 * callbacks are free functions that fetch the manager on each call, hold its processes when an
 * operation begins and let them continue when it ends. The core obtains the listener through a
 * registered factory.
 */
#include "navigator/ui_parallel_generate.hpp"

#include <memory>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/cammat.hpp"
#include "host/cam/path.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/update.hpp"
#include "navigator/ui_ont.hpp"

namespace {

using ZQS::Cam::ConcurrentProcess;
using ZQS::Cam::ConcurrentProcessManager;

std::unique_ptr<ZQS::Cam::IParallelGenerateFtor> make_parallel_generate_ftor() {
  return std::make_unique<ParallelGenerateFtor>();
}

// Missing call data gives kind 0, which neither file-operation callback accepts, so both return
// without touching a process.
int file_kind(const void* call_data) { return call_data ? *static_cast<const int*>(call_data) : 0; }

}  // namespace

ParallelGenerateFtor::ParallelGenerateFtor() = default;
// The file-operation callbacks stay registered (they ask for the manager
// each time); the timeouts end with their processes.
ParallelGenerateFtor::~ParallelGenerateFtor() = default;

ParallelGenerateFtor& ParallelGenerateFtor::operator=(const ParallelGenerateFtor& other) {
  not_registered_ = other.not_registered_;
  timeouts_ = other.timeouts_;
  return *this;
}

void ParallelGenerateFtor::Listen(std::vector<unsigned int>&) {}

void ParallelGenerateFtor::RegisterListener(ConcurrentProcess* process) {
  if (!process) return;
  // The callbacks serve all processes, so this listener adds them with the first one and the flag
  // keeps later registrations from adding them again.
  if (not_registered_) {
    CALLBACK_add_function(CALLBACK_ask_reason_number(CALLBACK_ZQUI_BEGIN_FILE_OPERATION),
                          UI_PARALLEL_GENERATE_begin_file_operation, nullptr);
    CALLBACK_add_function(CALLBACK_ask_reason_number(CALLBACK_ZQUI_END_FILE_OPERATION),
                          UI_PARALLEL_GENERATE_end_file_operation, nullptr);
    not_registered_ = false;
  }
  const EVT_timeout_id_t handle = EVT_add_timeout(kPollMilliseconds, UI_PARALLEL_GENERATE_poll, process);
  // The index is taken before the push, so it names the slot the handle is about to fill: with two
  // handles stored, the process gets index 2.
  process->SetListenerIndex(static_cast<int>(timeouts_.size()));
  timeouts_.push_back(handle);
}

void ParallelGenerateFtor::UnregisterListener(ConcurrentProcess* process) {
  if (!process) return;
  const int index = process->GetListenerIndex();
  if (index < 0 || index >= static_cast<int>(timeouts_.size())) return;
  // The handle is a reference, so zeroing it clears the slot itself. A slot already 0 is skipped,
  // which makes a second unregistration harmless.
  if (EVT_timeout_id_t& handle = timeouts_[static_cast<std::size_t>(index)]) {
    EVT_remove_timeout(handle);
    handle = 0;  // the slot stays so that the other indexes keep their places
  }
}

// Forgets the handle without removing the timeout, unlike UnregisterListener, because the poll
// ends its own timeout by returning 0.
void ParallelGenerateFtor::ReleaseSlot(int index) {
  if (index >= 0 && index < static_cast<int>(timeouts_.size())) timeouts_[static_cast<std::size_t>(index)] = 0;
}

void ParallelGenerateFtor::Refresh(unsigned int part, ZQS::PARAM* object) {
  if (part == 0 || !object || part != CONTEXT_ask_work_part()) return;
  if (UI_ONT_s* navigator = UI_CAM_ask_navigation()) UI_ONT_refresh_node(navigator, object);
}

int UI_PARALLEL_GENERATE_poll(void* data) {
  auto* process = static_cast<ConcurrentProcess*>(data);
  ConcurrentProcessManager* manager = ConcurrentProcessManager::GetConcurrentProcessManager();
  // The toolkit drops the timeout on the answer 0: its slot is emptied
  // first, so that a later unregistration never removes it again.
  const auto release = [&] {
    if (!manager || !process) return;
    // The cast gives null when the manager's listener is of another class, and then there is no
    // slot to empty.
    if (auto* ftor = dynamic_cast<ParallelGenerateFtor*>(manager->ask_manager()->listener()))
      ftor->ReleaseSlot(process->GetListenerIndex());
  };
  if (!process || !manager) return 0;
  // Tested before completion, so a stopped process leaves the polling without being passed to
  // FinishProcess here.
  if (process->GetStopFlag()) {
    release();
    return 0;
  }
  if (!process->IsComplete()) return 1;
  // A completed process stays registered while the manager is not ready, and the next timeout asks
  // again.
  if (!manager->IsReady()) return 1;
  // Must come before FinishProcess, since it reads the listener index from the process.
  release();
  manager->FinishProcess(process);  // the process is gone afterwards
  manager->AfterFinish();
  return 0;
}

void UI_PARALLEL_GENERATE_begin_file_operation(int, const void* call_data, void*) {
  const tag_t part = CONTEXT_ask_work_part();
  ConcurrentProcessManager* manager = ConcurrentProcessManager::GetConcurrentProcessManager();
  if (part == NULL_TAG || !manager) return;
  const int kind = file_kind(call_data);
  bool work_part_only = false;
  // The first group of kinds holds only processes of the work part; kinds 4 and 11 hold those of
  // every part. With kind 2, for example, a process of another part is skipped.
  switch (kind) {
    case 2: case 3: case 7: case 12: case 13:
      work_part_only = true;
      break;
    case 4: case 11:
      break;
    default:
      return;
  }
  for (ConcurrentProcess* process : manager->GetProcesses()) {
    if (!process || (work_part_only && process->GetPart() != part)) continue;
    process->HoldForFileOperation();
    UPDATE_do_update();
  }
}

void UI_PARALLEL_GENERATE_end_file_operation(int, const void* call_data, void*) {
  const int kind = file_kind(call_data);
  if (kind != 1 && kind != 2 && kind != 3 && kind != 4 && kind != 8) return;
  ConcurrentProcessManager* manager = ConcurrentProcessManager::GetConcurrentProcessManager();
  if (CONTEXT_ask_work_part() == NULL_TAG || !manager) return;
  for (ConcurrentProcess* process : manager->GetProcesses()) {
    if (!process) continue;
    // The mark is reset once deleted, so the next file operation does not delete it again.
    // Processes in other states keep their mark, but all of them are told to continue.
    if (process->GetState() == ZQS::Cam::kConcurrentProcessHoldsMark && process->GetUndoMark() != UNDO_kNoMark) {
      UNDO_ZQ_delete_mark(process->GetUndoMark(), nullptr);
      process->SetUndoMark(UNDO_kNoMark);
    }
    process->ContinueAfterSave();
  }
}

// Passes the function, not a listener: each call of it makes a new one, owned by whoever receives
// the pointer.
void UI_PARALLEL_GENERATE_register() { ZQS::Cam::CAM_register_parallel_generate_factory(make_parallel_generate_ftor); }
