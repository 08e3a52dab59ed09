// The listener's view of the concurrent process manager (host/cam/path.hpp).
#include "host/cam/concurrent_process.hpp"

#include <algorithm>

#include "host/cam/path.hpp"

namespace {

// Null until a factory is registered. Returning a reference lets registration and lookup share the
// one static variable.
ZQS::Cam::CAM_parallel_generate_factory_t& factory_slot() {
  static ZQS::Cam::CAM_parallel_generate_factory_t factory = nullptr;
  return factory;
}

// The result points into the manager's own records, so callers use it at once and look it up again
// by id next time.
const CAM_process_s* find_process(const CAM_process_manager* manager, unsigned id) {
  if (!manager) return nullptr;
  for (const CAM_process_s& p : manager->processes())
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace

ZQS::Cam::CAM_parallel_generate_factory_t parallel_generate_factory() { return factory_slot(); }

namespace ZQS::Cam {

// A process the manager no longer lists reports state 0.
int ConcurrentProcess::GetState() const {
  const CAM_process_s* p = find_process(manager_, id_);
  return p ? p->state : 0;
}

// A held process counts as incomplete even when its record is complete, and so does one that is no
// longer listed.
bool ConcurrentProcess::IsComplete() const {
  const CAM_process_s* p = find_process(manager_, id_);
  return p && !held_ && p->IsComplete();
}

ConcurrentProcessManager* ConcurrentProcessManager::GetConcurrentProcessManager() {
  CAM_process_manager* manager = CAM_ask_process_manager();
  return manager ? &manager->view() : nullptr;
}

// The pointers stay owned by the process records; the caller must not delete them.
std::vector<ConcurrentProcess*> ConcurrentProcessManager::GetProcesses() const {
  std::vector<ConcurrentProcess*> all;
  for (const CAM_process_s& p : manager_->processes()) all.push_back(p.view.get());
  return all;
}

// One held process is enough to make the whole manager not ready; a record without a view cannot
// be held.
bool ConcurrentProcessManager::IsReady() const {
  const auto& all = manager_->processes();
  return manager_->ready() &&
         std::none_of(all.begin(), all.end(), [](const CAM_process_s& p) { return p.view && p.view->IsHeld(); });
}

// A null process or one no longer listed is ignored.
void ConcurrentProcessManager::FinishProcess(ConcurrentProcess* process) {
  if (process && find_process(manager_, process->GetId())) manager_->finish_only(process->GetId());
}

void ConcurrentProcessManager::AfterFinish() { manager_->activate_next(); }

void CAM_register_parallel_generate_factory(CAM_parallel_generate_factory_t factory) { factory_slot() = factory; }

}  // namespace ZQS::Cam

// Built on first request and then kept, so later calls return the same object.
ZQS::Cam::ConcurrentProcessManager& CAM_process_manager::view() {
  if (!view_) view_ = std::make_unique<ZQS::Cam::ConcurrentProcessManager>(this);
  return *view_;
}

namespace host::cam {
// Has no effect when there is no manager.
void set_process_manager_ready(bool ready) {
  if (CAM_process_manager* manager = CAM_ask_process_manager()) manager->set_ready(ready);
}
}  // namespace host::cam
