// The CAM core's view of its background generate processes as a listener
// library sees them: a process (its part, state, undo mark, listener index,
// stop flag, completion, holding for a file operation and continuing after
// it), the manager's list of processes with its ready flag and its finish
// steps, and the listener interface the core asks to poll each process.
// Both views stand over the concurrent process manager of host/cam/path.hpp.
//
// When a listener is installed (the core constructs one through the factory
// a library registered), the manager no longer polls its processes itself:
// it hands each process that becomes active to the listener's
// RegisterListener, tells it UnregisterListener when a process ends without
// being polled to its end (stopped), and asks it to Refresh every operation
// the manager finished.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/cam/undo.hpp"

class CAM_process_manager;

namespace ZQS::Cam {

// The state in which a process holds an undo mark (an active process).
inline constexpr int kConcurrentProcessHoldsMark = 1;

class ConcurrentProcess {
 public:
  ConcurrentProcess(CAM_process_manager* manager, unsigned id, unsigned int part) : manager_(manager), id_(id), part_(part) {}
  ConcurrentProcess(const ConcurrentProcess&) = delete;
  ConcurrentProcess& operator=(const ConcurrentProcess&) = delete;

  unsigned GetId() const { return id_; }
  unsigned int GetPart() const { return part_; }
  // The process's state in its manager (1 active, 2 waiting; 0 when it has left the manager).
  int GetState() const;
  UNDO_mark_t GetUndoMark() const { return undo_mark_; }
  void SetUndoMark(UNDO_mark_t mark) { undo_mark_ = mark; }
  int GetListenerIndex() const { return listener_index_; }
  void SetListenerIndex(int index) { listener_index_ = index; }
  // Set when the process ended without being finished (all its operations stopped).
  bool GetStopFlag() const { return stop_; }
  void SetStopFlag(bool stop) { stop_ = stop; }
  // The worker has generated every operation and the process is not held.
  bool IsComplete() const;
  // A held process reports no completion until it continues.
  void HoldForFileOperation() { held_ = true; ++holds_; }
  void ContinueAfterSave() { held_ = false; ++continues_; }
  bool IsHeld() const { return held_; }
  // How often the process was told to hold and to continue.
  int AskHoldCount() const { return holds_; }
  int AskContinueCount() const { return continues_; }

 private:
  CAM_process_manager* manager_;
  unsigned id_;
  unsigned int part_;
  UNDO_mark_t undo_mark_ = UNDO_kNoMark;
  int listener_index_ = -1;
  bool stop_ = false;
  bool held_ = false;
  int holds_ = 0;
  int continues_ = 0;
};

// What the core asks of the listener of its processes.
class IParallelGenerateFtor {
 public:
  virtual ~IParallelGenerateFtor() = default;
  virtual void Listen(std::vector<unsigned int>& processes) = 0;
  virtual void RegisterListener(ConcurrentProcess* process) = 0;
  virtual void UnregisterListener(ConcurrentProcess* process) = 0;
  virtual void Refresh(unsigned int part, PARAM* object) = 0;
};

class ConcurrentProcessManager {
 public:
  explicit ConcurrentProcessManager(CAM_process_manager* manager) : manager_(manager) {}
  ConcurrentProcessManager(const ConcurrentProcessManager&) = delete;
  ConcurrentProcessManager& operator=(const ConcurrentProcessManager&) = delete;

  // The session's manager; null while the session has none.
  static ConcurrentProcessManager* GetConcurrentProcessManager();
  // The processes in the manager's order (active and waiting).
  std::vector<ConcurrentProcess*> GetProcesses() const;
  // Ready to finish a process: not held back by the host, and no process is
  // held for a file operation.
  bool IsReady() const;
  // Finishes a complete process (its operations get their paths); the
  // process object is gone afterwards. Nothing for a process it does not hold.
  void FinishProcess(ConcurrentProcess* process);
  // After a finish: the next waiting process becomes active.
  void AfterFinish();
  CAM_process_manager* ask_manager() const { return manager_; }

 private:
  CAM_process_manager* manager_;
};

// A library registers how the core makes its listener; the manager makes it
// when its first process becomes active. Null withdraws the factory.
using CAM_parallel_generate_factory_t = std::unique_ptr<IParallelGenerateFtor> (*)();
void CAM_register_parallel_generate_factory(CAM_parallel_generate_factory_t factory);

}  // namespace ZQS::Cam

// The factory registered (null when none).
ZQS::Cam::CAM_parallel_generate_factory_t parallel_generate_factory();

namespace host::cam {
// Host side: holds the manager back (not ready) or lets it finish again.
void set_process_manager_ready(bool ready);
}  // namespace host::cam
