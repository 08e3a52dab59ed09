/*
 * Keeps the path state of operations, such as status, division and in-process workpiece, and
 * generates tool paths on worker threads. A process queues operations as waiting, and
 * activate_next starts it when fewer than kMaxActive are running. Starting takes snapshots of the
 * operations, and the worker computes from those alone. A timeout or a listener notices
 * completion; finish then joins the worker, stores the paths in the operations and starts the next
 * process. Results are accepted only for operations still marked as generating, which is how
 * stopping discards them.
 */
#include "host/cam/path.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <cmath>
#include <memory>

#include "host/cam/cammat.hpp"
#include "host/cam/concurrent_process.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/toolpath.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace {

// Stands in for a missing state, so OPR_ask_path_state can return a reference for null and for
// objects without one.
const OPR_path_s kNoPath{};
constexpr int kMillingTool = 1;

const bool kPathRegistered = [] {
  OM_register_host_class(CAM_CLASS_IPW, "ZQS::Cam::IpwObject", "ZQS::OM::TaggedObject", nullptr,
                         ZQS::OM::size_of_class<ZQS::Cam::IpwObject>);
  return true;
}();

// Owns the workpiece objects and the process manager of one context. The active operation and the
// recorded moves are plain pointers that own nothing.
struct PathSession {
  std::vector<std::unique_ptr<ZQS::Cam::IpwObject>> ipw_objects;
  std::vector<host::cam::IpwMove> ipw_moves;
  PARAM* ipw_active = nullptr;
  std::unique_ptr<CAM_process_manager> process_manager;
};

PathSession& session() { return host::context().slot<PathSession>(); }

bool has_path_state(const PARAM* object) { return OPR_is_operation(object) || NCOPTIM_is_program(object); }

// How urgent a status is for the program group that holds the object.
int urgency(int status) {
  switch (status) {
    case CAM_STATUS_REGENERATE:
    case CAM_STATUS_WAITING:
    case CAM_STATUS_GENERATING:
      return 2;
    case CAM_STATUS_REPOST:
      return 1;
    default:
      return 0;
  }
}

// Walks the nested programs with a stack and keeps the most urgent status found, stopping at
// urgency 2 since nothing ranks higher. One member to repost among complete ones gives REPOST; two
// approved members give APPROVED; one approved and one complete give COMPLETE.
int program_status(const PARAM* program) {
  int worst = 0;
  int held = 0;
  bool all_approved = true;
  std::vector<const PARAM*> pending{program};
  while (!pending.empty() && worst < 2) {
    const PARAM* group = pending.back();
    pending.pop_back();
    for (const PARAM* member : CAM_ask_members(group)) {
      if (NCTASK_is_program(member)) {
        pending.push_back(member);
        continue;
      }
      if (!has_path_state(member)) continue;
      const int status = OPR_ask_path_state(member).status;
      // `all_approved` starts out true, so the count is needed to keep a program without any
      // operations from passing as approved.
      ++held;
      all_approved = all_approved && status == CAM_STATUS_APPROVED;
      worst = std::max(worst, urgency(status));
    }
  }
  if (worst == 2) return CAM_STATUS_REGENERATE;
  if (worst == 1) return CAM_STATUS_REPOST;
  return held > 0 && all_approved ? CAM_STATUS_APPROVED : CAM_STATUS_COMPLETE;
}

PARAM* param_of_tag(ZQS::Tag tag) { return dynamic_cast<PARAM*>(OM_ask_object_of_tag(tag)); }

}  // namespace

const OPR_path_s& OPR_ask_path_state(const PARAM* operation) {
  const OPR_path_s* state = operation ? operation->path_state() : nullptr;
  return state ? *state : kNoPath;
}

// A missing operation raises an error here, whereas OPR_ask_path_state answers it with the empty
// state.
OPR_path_s& OPR_edit_path_state(PARAM* operation) {
  if (!operation) ERROR_internal(__FILE__, __LINE__, "OPR_edit_path_state called without an operation");
  return operation->path_state_for_edit();
}

// Operations carry a status of their own, while a program's is worked out from its members at each
// call. Anything else counts as complete.
int CAM_ask_status(const PARAM* object) {
  if (has_path_state(object)) return OPR_ask_path_state(object).status;
  if (NCTASK_is_program(object)) return program_status(object);
  return CAM_STATUS_COMPLETE;
}

// Does nothing for objects without a path state, program groups included, whose status is derived.
// An unchanged status leaves no undo record.
void CAM_set_status(PARAM* object, int status) {
  if (!has_path_state(object)) return;
  OPR_path_s& state = object->path_state_for_edit();
  if (state.status == status) return;
  // The undo action writes the state directly instead of calling this function, so it does not log
  // a further action. It keeps the object's address and names the object as owner of the record.
  UNDO_log_action(object, [object, old = state.status] { object->path_state_for_edit().status = old; });
  state.status = status;
}

bool OPR_has_path(const PARAM* operation) { return OPR_ask_path_state(operation).has_path; }
bool OPR_is_suppressed(const PARAM* operation) { return OPR_ask_path_state(operation).suppressed; }
// The flags of the path state, or the attributes the divide command recorded.
bool OPR_is_divided_piece(const PARAM* operation) {
  return OPR_ask_path_state(operation).divided_piece || OPR_ask_divide_parent(operation) != nullptr;
}
bool OPR_is_divided_source(const PARAM* operation) {
  return OPR_ask_path_state(operation).divided_source || !OPR_ask_divided_operations(operation).empty();
}

namespace {

// Gives null for a zero tag, for an object that is gone and for one that is not an operation, so
// stale links read as absent.
PARAM* operation_of_tag(ZQS::Tag tag) {
  PARAM* object = tag ? dynamic_cast<PARAM*>(OM_ask_object_of_tag(tag)) : nullptr;
  return OPR_is_operation(object) ? object : nullptr;
}

[[noreturn]] void refuse_divide(const std::string& text) { ERROR_raise(CAM_kDivideError, __FILE__, __LINE__, text); }

}  // namespace

PARAM* OPR_ask_divide_parent(const PARAM* operation) {
  if (!OPR_is_operation(operation)) return nullptr;
  return operation_of_tag(operation->ask_tag(PARAM_ATT_DIVIDE_PARENT));
}

// Pieces that no longer exist are left out, so the result can be shorter than the stored list.
std::vector<PARAM*> OPR_ask_divided_operations(const PARAM* parent) {
  std::vector<PARAM*> out;
  if (!OPR_is_operation(parent)) return out;
  for (ZQS::Tag tag : parent->ask_tag_list(PARAM_ATT_DIVIDED_OPERATIONS))
    if (PARAM* piece = operation_of_tag(tag)) out.push_back(piece);
  return out;
}

// Links parent and pieces in both directions. Every check comes before the first change, so a
// refused division leaves the old links as they were. If A and B were the pieces and B and C are
// given, A loses its parent, and B and C point to the parent. An empty list dissolves the
// division.
void OPR_set_divided(PARAM* parent, const std::vector<PARAM*>& pieces) {
  if (!OPR_is_operation(parent)) refuse_divide("only an operation's tool path can be divided");
  std::vector<ZQS::Tag> tags;
  for (const PARAM* piece : pieces) {
    if (!OPR_is_operation(piece)) refuse_divide("a divided operation must be an operation");
    if (piece == parent) refuse_divide("\"" + parent->name() + "\" cannot be divided into itself");
    // A piece that already belongs to this parent is accepted, which allows dividing again with
    // some of the same pieces.
    const PARAM* other = OPR_ask_divide_parent(piece);
    if (other && other != parent)
      refuse_divide("\"" + piece->name() + "\" is divided from \"" + other->name() + "\" already");
    tags.push_back(piece->GetTag());
  }
  // Pieces of an earlier division that are not pieces any more lose their parent.
  for (PARAM* earlier : OPR_ask_divided_operations(parent))
    if (std::find(pieces.begin(), pieces.end(), earlier) == pieces.end()) earlier->set_tag(PARAM_ATT_DIVIDE_PARENT, 0);
  for (PARAM* piece : pieces) piece->set_tag(PARAM_ATT_DIVIDE_PARENT, parent->GetTag());
  // The list is written last because the loop that releases earlier pieces still reads the old
  // one.
  parent->set_tag_list(PARAM_ATT_DIVIDED_OPERATIONS, std::move(tags));
}

int OPR_ask_gouge_check(const PARAM* operation, int* gouges, int* collisions) {
  const OPR_path_s& state = OPR_ask_path_state(operation);
  if (gouges) *gouges = state.gouges;
  if (collisions) *collisions = state.collisions;
  return state.gouge_status;
}

// Without a workpiece the state is reported as OPR_IPW_NONE, whatever the path state holds in that
// field.
bool OPR_ask_ipw(const PARAM* operation, int* state) {
  const OPR_path_s& path = OPR_ask_path_state(operation);
  if (state) *state = path.has_ipw ? path.ipw_state : OPR_IPW_NONE;
  return path.has_ipw;
}

// ---- in-process workpiece objects ----------------------------------------------

namespace ZQS::Cam {

// Outside a context there is no object model to adopt the object. `adopted_` remembers which case
// applied, so that the destructor forgets only what was adopted.
IpwObject::IpwObject(int status) : status_(status) {
  if (host::has_context()) {
    OM_adopt_object(this, CAM_CLASS_IPW);
    adopted_ = true;
  }
}

IpwObject::~IpwObject() {
  if (adopted_) OM_forget_object(this);
}

// Halves round away from zero. 1.26 with 1 decimal becomes 12.6, then 13, then 1.3; negative
// decimals round to tens or hundreds, so 1234 with -2 gives 1200.
double RoundDoubleWithDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

}  // namespace ZQS::Cam

// The session owns the object; callers get its tag and find it again through CAM_IPW_ask.
ZQS::Tag CAM_IPW_create(int status) {
  auto& objects = session().ipw_objects;
  objects.push_back(std::make_unique<ZQS::Cam::IpwObject>(status));
  return objects.back()->GetTag();
}

ZQS::Cam::IpwObject* CAM_IPW_ask(ZQS::Tag tag) {
  return tag ? dynamic_cast<ZQS::Cam::IpwObject*>(OM_ask_object_of_tag(tag)) : nullptr;
}

// Climbs from the operation through its parents in the geometry view and takes the nearest object
// that defines a workpiece itself. A tag that no longer resolves does not end the climb.
ZQS::Cam::IpwObject* OPR_ask_ipw_object(const PARAM* operation) {
  for (const PARAM* p = operation; p; p = CAM_ask_parent_in_view(p, CAM_VIEW_GEOMETRY))
    if (p->defines(PARAM_ATT_IPW_OBJECT))
      if (ZQS::Cam::IpwObject* ipw = CAM_IPW_ask(p->ask_tag(PARAM_ATT_IPW_OBJECT))) return ipw;
  return nullptr;
}

// Records the request and moves nothing; a null target is recorded too.
void ZQS::Cam::IPW::MoveOperation(PARAM* operation, PARAM* target) {
  if (operation) session().ipw_moves.push_back({operation, target});
}
void ZQS::Cam::IPW::SetActiveOperation(PARAM* operation) { session().ipw_active = operation; }
PARAM* ZQS::Cam::IPW::AskActiveOperation() { return session().ipw_active; }
const std::vector<host::cam::IpwMove>& host::cam::ipw_moves() { return session().ipw_moves; }

// ---- process manager -------------------------------------------------------------

struct CAM_process_worker {
  // Entry i of `inputs` and entry i of `results` belong to operation i of the process. The inputs
  // are complete before the thread starts, and the results are read after it has been joined, so
  // neither needs a lock.
  std::vector<CAM_generate_input_s> inputs;
  struct Result {
    std::unique_ptr<CAM_tool_path> path;
    std::vector<std::string> warnings;
    int error_code = 0;
    std::string error_message;
  };
  std::vector<Result> results;
  std::atomic<bool> complete{false};
  std::thread thread;

  void run() {
    results.resize(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      // Errors are stored per operation: an exception leaving a thread's function would end the
      // program, and the inputs that follow still get their turn.
      try {
        results[i].path = CAM_generate_path(inputs[i], &results[i].warnings);
      } catch (const host::Error& e) {
        results[i].error_code = e.code();
        results[i].error_message = e.what();
      } catch (const std::exception& e) {
        results[i].error_code = host::kSevereErrorCode;
        results[i].error_message = e.what();
      }
    }
    // Set after the last result is written, so whoever sees it true can rely on the results being
    // there.
    complete = true;
  }
  void join() {
    if (thread.joinable()) thread.join();
  }
  // Destroying a std::thread that is still joinable terminates the program, so the join must come
  // before the members go.
  ~CAM_process_worker() { join(); }
};

// A process still waiting for its turn has no worker and counts as not complete.
bool CAM_process_s::IsComplete() const { return worker && worker->complete; }

namespace {

// Timeout callback: 1 keeps the timeout running, 0 ends it. It receives the id of the process and
// not its address, because entries of the process vector move when others are added or erased.
int poll_process(void* data) {
  CAM_process_manager* manager = CAM_ask_process_manager();
  // A timeout can outlive the manager, and then has nothing left to poll.
  if (!manager) return 0;
  const auto id = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(data));
  for (CAM_process_s& p : manager->processes()) {
    if (p.id != id) continue;
    if (!p.IsComplete()) return 1;
    // Clearing the field keeps end() from removing the very timeout that is being served.
    p.timeout = 0;  // this timeout ends with the answer 0
    // finish erases the entry `p` refers to, so the reference must not be used after this call.
    manager->finish(id);
    return 0;
  }
  return 0;
}

int active_count(const std::vector<CAM_process_s>& processes) {
  return static_cast<int>(std::count_if(processes.begin(), processes.end(),
                                        [](const CAM_process_s& p) { return p.state == CAM_PROCESS_ACTIVE; }));
}

}  // namespace

CAM_process_manager::CAM_process_manager() = default;

CAM_process_manager::~CAM_process_manager() {
  for (CAM_process_s& p : processes_)
    if (p.worker) p.worker->join();
}

// Marks the operations as generating and takes their snapshots on the calling thread, then starts
// the worker on them. Polling is arranged last, through a listener if there is one and otherwise
// through a timeout.
void CAM_process_manager::start(CAM_process_s& process) {
  process.state = CAM_PROCESS_ACTIVE;
  auto worker = std::make_shared<CAM_process_worker>();
  for (ZQS::Tag tag : process.operations)
    if (PARAM* operation = param_of_tag(tag)) {
      CAM_set_status(operation, CAM_STATUS_GENERATING);
      worker->inputs.push_back(CAM_generate_snapshot(operation));
    } else {
      // The empty input keeps the later operations at their index; without it, their results would
      // go to the wrong operation.
      worker->inputs.emplace_back();  // gone: its result is not used
    }
  process.worker = worker;
  // The thread holds a bare pointer to the worker. That holds up because the worker's destructor
  // waits for the thread.
  worker->thread = std::thread([w = worker.get()] { w->run(); });
  // A listener a library offers takes the polling over: one poll per process.
  if (!listener_)
    if (const ZQS::Cam::CAM_parallel_generate_factory_t factory = parallel_generate_factory()) listener_ = factory();
  // With a listener `timeout` stays 0, and end() then has no timeout to remove.
  if (listener_) {
    listener_->RegisterListener(process.view.get());
    return;
  }
  process.timeout = EVT_add_timeout(kPollMilliseconds, poll_process,
                                    reinterpret_cast<void*>(static_cast<std::uintptr_t>(process.id)));
}

// Stops the polling before it waits for the worker. The join blocks until all the inputs have been
// worked through, also when the process is being stopped. A pending process has neither worker nor
// timeout.
void CAM_process_manager::end(CAM_process_s& process) {
  if (process.timeout) EVT_remove_timeout(process.timeout);
  process.timeout = 0;
  if (listener_ && process.view) listener_->UnregisterListener(process.view.get());
  if (process.worker) process.worker->join();
}

// Queues one process for all the given operations and returns its id, at once unless starting it
// takes time. Null operations are skipped in both lists, so `operations` and `former_status` keep
// matching indices.
unsigned CAM_process_manager::generate(const std::vector<PARAM*>& operations) {
  CAM_process_s process;
  process.id = next_id_++;
  process.view = std::make_shared<ZQS::Cam::ConcurrentProcess>(this, process.id, CONTEXT_ask_work_part());
  for (PARAM* operation : operations) {
    if (!operation) continue;
    process.operations.push_back(operation->GetTag());
    // Must be read before the status turns to waiting, as stop() puts this value back.
    process.former_status.push_back(CAM_ask_status(operation));
    CAM_set_status(operation, CAM_STATUS_WAITING);
  }
  processes_.push_back(std::move(process));
  const unsigned id = processes_.back().id;
  activate_next();
  return id;
}

void CAM_process_manager::activate_next() {
  for (CAM_process_s& p : processes_) {
    // Counted again on each turn because start() has just raised the number. Processes start in
    // the order they were queued.
    if (active_count(processes_) >= kMaxActive) return;
    if (p.state == CAM_PROCESS_PENDING) start(p);
  }
}

void CAM_process_manager::finish(unsigned id) {
  finish_only(id);
  activate_next();
}

// Applies the results without starting another process, which is what sets it apart from finish.
void CAM_process_manager::finish_only(unsigned id) {
  auto it = std::find_if(processes_.begin(), processes_.end(), [id](const CAM_process_s& p) { return p.id == id; });
  // Ids that are unknown, pending or already finished are ignored, so a second call for one
  // process has no effect.
  if (it == processes_.end() || it->state != CAM_PROCESS_ACTIVE) return;
  end(*it);
  // The process leaves the list before its results are applied, so a call for the same id made
  // meanwhile finds nothing.
  const CAM_process_s process = std::move(*it);
  processes_.erase(it);
  const auto& results = process.worker->results;
  for (std::size_t i = 0; i < process.operations.size(); ++i) {
    PARAM* operation = param_of_tag(process.operations[i]);
    if (!operation || i >= process.worker->inputs.size()) continue;
    // Results of operations that were stopped meanwhile are dropped.
    const auto& r = results[i];
    if (CAM_ask_status(operation) != CAM_STATUS_GENERATING) continue;
    // A failed operation keeps its error report and goes to REGENERATE, and its siblings in the
    // process are still handled.
    if (r.error_code != 0) {
      OPR_report_error(operation, r.error_code, r.error_message);
      CAM_set_status(operation, CAM_STATUS_REGENERATE);
      continue;
    }
    // The operation receives a copy of its own; the worker's path goes when the process is
    // released.
    OPR_set_tool_path(operation, std::make_unique<CAM_tool_path>(*r.path));
    for (const std::string& w : r.warnings) OPR_add_diagnostic(operation, w);
    CAM_set_status(operation, CAM_STATUS_COMPLETE);
  }
  // The listener shows what the process brought (the operations' rows).
  if (listener_)
    for (ZQS::Tag tag : process.operations)
      if (PARAM* operation = param_of_tag(tag)) listener_->Refresh(process.view ? process.view->GetPart() : 0, operation);
}

// Finishes the first active process and blocks until its worker is done.
void CAM_process_manager::finish_active() {
  auto active = std::find_if(processes_.begin(), processes_.end(),
                             [](const CAM_process_s& p) { return p.state == CAM_PROCESS_ACTIVE; });
  if (active != processes_.end()) finish(active->id);
}

// Waits without applying results; the processes stay listed and still need finish.
void CAM_process_manager::join_workers() {
  for (CAM_process_s& p : processes_)
    if (p.worker) p.worker->join();
}

// Takes operations out of every process that holds them and gives them back the status they had
// before. A process left without operations is ended and removed, which may let a pending one
// start. With operations 7 and 9, stopping 7 leaves 0 and 9, and the second result still belongs
// to 9.
void CAM_process_manager::stop(int count, PARAM* const operations[]) {
  for (int i = 0; operations && i < count; ++i) {
    PARAM* operation = operations[i];
    if (!operation) continue;
    for (CAM_process_s& process : processes_) {
      auto at = std::find(process.operations.begin(), process.operations.end(), operation->GetTag());
      if (at == process.operations.end()) continue;
      const auto index = static_cast<std::size_t>(at - process.operations.begin());
      CAM_set_status(operation, process.former_status[index]);
      if (listener_) listener_->Refresh(process.view ? process.view->GetPart() : 0, operation);
      // The slot stays, so that the worker's results keep their places; a
      // stopped operation is no longer generating and its result is dropped.
      *at = 0;
    }
  }
  for (CAM_process_s& p : processes_) {
    if (std::all_of(p.operations.begin(), p.operations.end(), [](ZQS::Tag t) { return t == 0; })) {
      if (p.view) p.view->SetStopFlag(true);
      end(p);
      // The empty list marks the process for the erase below.
      p.operations.clear();
    }
  }
  // Erasing waits until the loops are over, since it moves the entries they refer to.
  std::erase_if(processes_, [](const CAM_process_s& p) { return p.operations.empty(); });
  activate_next();
}

// Null until CAM_start_process_manager has been called in this context.
CAM_process_manager* CAM_ask_process_manager() { return session().process_manager.get(); }

CAM_process_manager& CAM_start_process_manager() {
  auto& manager = session().process_manager;
  if (!manager) manager = std::make_unique<CAM_process_manager>();
  return *manager;
}

// ---- machine and feeds ------------------------------------------------------------

double NCMCT_ask_tool_change_time(const PARAM* object) {
  // An object outside any setup takes the time of the current setup, and 0 if there is none.
  const SETUP* setup = CAM_ask_setup_of_object(object);
  if (!setup) setup = SETUP_ask_current_setup();
  return setup ? setup->tool_change_time() : 0.0;
}

bool FRO_isFeedrateOptimzationAllowed(const PARAM* operation) {
  // Turning is refused before the tool is even looked at.
  if (!OPR_is_operation(operation) || OPR_is_turning(operation)) return false;
  return CUTTER_ask_type(OPR_ask_tool(operation)) == kMillingTool;
}
