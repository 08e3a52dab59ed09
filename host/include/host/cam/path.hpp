// Generation state of the CAM core's operations: the edit status of
// operations and program groups; what is known of an operation's tool path
// (generated, imported, locked, empty, edited, suspect, suppressed,
// transformed), its gouge check and its in-process workpiece; the path
// values (machining times and lengths) and lock facts kept in attributes;
// in-process workpiece objects of geometry groups; the concurrent process
// manager that generates operations in the background; the machine's
// tool-change time; feed-rate optimisation; and the rounding of path values.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <memory>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/path_state.hpp"

// Path values and lock facts (attributes of operations; a group sums its members').
constexpr int PARAM_ATT_MACHINING_TIME = 124;  // total, minutes
constexpr int PARAM_ATT_PATH_LENGTH = 125;     // total, part units
constexpr int PARAM_ATT_CUTTING_TIME = 142;    // minutes
constexpr int PARAM_ATT_CUTTING_LENGTH = 143;  // part units
constexpr int PARAM_ATT_LOCK_USER = 144;
constexpr int PARAM_ATT_LOCK_APPLICATION = 145;
constexpr int PARAM_ATT_LOCK_DATE = 146;        // seconds since 1970 (UTC); 0 none
constexpr int PARAM_ATT_LOCK_AUTOMATIC = 147;   // 1: locked automatically when opened
constexpr int PARAM_ATT_FEED_OPTIMIZED = 7200;  // 1: the feed rates were optimised
// Milling geometry: its type (5 uses an in-process workpiece object) and that object.
constexpr int PARAM_ATT_GEOMETRY_TYPE = 380;
constexpr int PARAM_ATT_IPW_OBJECT = 7430;
constexpr int CAM_GEOMETRY_TYPE_IPW = 5;

// The state of an operation (or NC optimisation program); for null and for
// objects never given one, the state of an operation without a path.
const OPR_path_s& OPR_ask_path_state(const PARAM* operation);
// Host side: the state to change (made on first use). Changes of it are not
// recorded for undo, except the status through CAM_set_status.
OPR_path_s& OPR_edit_path_state(PARAM* operation);

// The edit status: an operation's or NC optimisation program's own; a
// program group's from the operations and programs below it (the most
// urgent of regenerate (2, 5, 6), repost (1) and complete (0, 4), and 4 when
// every one is approved; 0 when it holds none); 0 for other objects.
int CAM_ask_status(const PARAM* object);
// Host side: an operation's or NC optimisation program's status (recorded in the undo log).
void CAM_set_status(PARAM* object, int status);

bool OPR_has_path(const PARAM* operation);
bool OPR_is_suppressed(const PARAM* operation);
// Divided tool paths: the tool-path divide command makes divided operations
// from an operation (their parent). A divided operation names its parent
// (attribute 127) and the parent lists its divided operations in order
// (attribute 126).
constexpr int PARAM_ATT_DIVIDED_OPERATIONS = 126;  // tag list
constexpr int PARAM_ATT_DIVIDE_PARENT = 127;       // tag
// Whether the operation is a piece of a divided tool path (a divided
// operation), and whether the operation's own tool path has been divided (a
// divide parent).
bool OPR_is_divided_piece(const PARAM* operation);
bool OPR_is_divided_source(const PARAM* operation);
// The divide parent of a divided operation (null for others), and a divide
// parent's divided operations in order (empty for others).
PARAM* OPR_ask_divide_parent(const PARAM* operation);
std::vector<PARAM*> OPR_ask_divided_operations(const PARAM* parent);
// Host side: records that `pieces` were divided from `parent`, in that order
// (both attributes, recorded in the undo log). Refuses (CAM_kDivideError)
// objects that are not operations, a piece that is the parent, and a piece
// that is divided from another parent already; changes nothing then.
void OPR_set_divided(PARAM* parent, const std::vector<PARAM*>& pieces);
constexpr int CAM_kDivideError = 1100031;
// An operation holding a suppression expression has a suppressed status
// that the user can bring up to date (a string attribute).
constexpr int PARAM_ATT_SUPPRESSION_EXPRESSION = 116;
// The gouge-check status, with the gouges and holder collisions found.
int OPR_ask_gouge_check(const PARAM* operation, int* gouges, int* collisions);
// Whether the operation has an in-process workpiece, and its state.
bool OPR_ask_ipw(const PARAM* operation, int* state);
// (The operation's tool is OPR_ask_tool, host/cam/feeds.hpp: the setup keeps
// it equal to the operation's parent in the machine tool view.)

// In-process workpiece objects (of milling geometry groups).
enum CAM_ipw_status_t : int {
  CAM_IPW_UP_TO_DATE = 0,
  CAM_IPW_OUT_OF_DATE = 1,
  CAM_IPW_UPDATE_FAILED = 2,
  CAM_IPW_UNKNOWN = 3,
};
namespace ZQS::Cam {
class IpwObject : public ZQS::OM::TaggedObject {
 public:
  explicit IpwObject(int status);
  ~IpwObject() override;
  IpwObject(const IpwObject&) = delete;
  IpwObject& operator=(const IpwObject&) = delete;
  int status() const { return status_; }
  void set_status(int status) { status_ = status; }
  // The workpiece saved at the end of an operation (the removal model as
  // bytes, MKTK_SaveModel); null when none was saved for it (saving no
  // bytes forgets it).
  void save_for(const PARAM* operation, std::vector<std::uint8_t> bytes) { saved_[operation] = std::move(bytes); }
  const std::vector<std::uint8_t>* saved_for(const PARAM* operation) const {
    const auto found = saved_.find(operation);
    return found == saved_.end() || found->second.empty() ? nullptr : &found->second;
  }

 private:
  int status_;
  std::map<const PARAM*, std::vector<std::uint8_t>> saved_;
  bool adopted_ = false;
};
}  // namespace ZQS::Cam
// Host side: a new in-process workpiece object; it lives as long as the host context.
ZQS::Tag CAM_IPW_create(int status);
ZQS::Cam::IpwObject* CAM_IPW_ask(ZQS::Tag tag);  // null when the tag names none
// The IPW object of an operation: its own or inherited (attribute 7430),
// else that of the nearest group above it in the geometry view; null when none.
ZQS::Cam::IpwObject* OPR_ask_ipw_object(const PARAM* operation);

// The in-process workpiece library: the order in which the workpieces of
// operations follow one another, and the operation whose workpiece the
// cut-volume preview shows.
namespace ZQS::Cam::IPW {
// Moves the operation's workpiece next to the target operation's (none: to the start).
void MoveOperation(PARAM* operation, PARAM* target);
void SetActiveOperation(PARAM* operation);  // null clears it
PARAM* AskActiveOperation();
}  // namespace ZQS::Cam::IPW
namespace host::cam {
struct IpwMove {
  PARAM* operation;
  PARAM* target;
};
// The moves the library was asked for, oldest first.
const std::vector<IpwMove>& ipw_moves();
}  // namespace host::cam

// The concurrent process manager: background generation of operations.
// Each process generates its operations on a worker thread of its own, over
// a snapshot of their inputs taken when the process was made; at most two
// processes are active (state 1) at once, the others wait (state 2).
// Operations of an active process are being generated (status 6), those of a
// waiting one wait (status 5). Each active process has an event-loop
// timeout of 1000 ms (host/toolkit/event_loop.hpp) that asks whether its
// worker is complete and then lets the manager finish it on the interface
// thread: the operations get their paths and are complete (status 0), or,
// when the worker failed, keep their former path and need to be regenerated
// with the error recorded on them (OPR_report_error).
enum CAM_process_state_t : int {
  CAM_PROCESS_ACTIVE = 1,
  CAM_PROCESS_PENDING = 2,
};
struct CAM_process_worker;  // the worker thread and its results
namespace ZQS::Cam {
class ConcurrentProcess;
class ConcurrentProcessManager;
class IParallelGenerateFtor;
}  // namespace ZQS::Cam
struct CAM_process_s {
  unsigned id = 0;  // the process id; 0 while it has none
  int state = CAM_PROCESS_PENDING;
  std::vector<ZQS::Tag> operations;
  std::vector<int> former_status;  // per operation, given back when it is stopped
  std::shared_ptr<CAM_process_worker> worker;
  int timeout = 0;  // the event-loop timeout polling the process (none while a listener polls)
  // The process as a listener sees it (host/cam/concurrent_process.hpp);
  // it keeps its address while the process is in the manager.
  std::shared_ptr<ZQS::Cam::ConcurrentProcess> view;
  bool IsComplete() const;
};
class CAM_process_manager {
 public:
  static constexpr int kMaxActive = 2;
  static constexpr int kPollMilliseconds = 1000;
  CAM_process_manager();
  ~CAM_process_manager();  // joins the workers
  CAM_process_manager(const CAM_process_manager&) = delete;
  CAM_process_manager& operator=(const CAM_process_manager&) = delete;

  const std::vector<CAM_process_s>& processes() const { return processes_; }
  std::vector<CAM_process_s>& processes() { return processes_; }
  // A new process for the operations: active when fewer than two are, else
  // waiting. Answers its id.
  unsigned generate(const std::vector<PARAM*>& operations);
  // Finishes the process of the id (waits for its worker); the next waiting
  // process becomes active. Nothing for an unknown id.
  void finish(unsigned id);
  // Finishes the first active process.
  void finish_active();
  // The finish without activating the next waiting process (activate_next does).
  void finish_only(unsigned id);
  void activate_next();
  // The listener that polls the processes instead of the manager's own
  // timeouts; null while none was made.
  ZQS::Cam::IParallelGenerateFtor* listener() const { return listener_.get(); }
  ZQS::Cam::ConcurrentProcessManager& view();
  bool ready() const { return ready_; }
  void set_ready(bool ready) { ready_ = ready; }
  // Waits until the workers of the active processes are complete (tests).
  void join_workers();
  // Stops the generation of the operations: they leave their processes and
  // keep their former path and status; processes left without operations
  // end. Operations in no process, finished ones among them, are passed over.
  void stop(int count, PARAM* const operations[]);

 private:
  void start(CAM_process_s& process);
  void end(CAM_process_s& process);
  std::vector<CAM_process_s> processes_;
  unsigned next_id_ = 4001;
  bool ready_ = true;
  std::unique_ptr<ZQS::Cam::IParallelGenerateFtor> listener_;
  std::unique_ptr<ZQS::Cam::ConcurrentProcessManager> view_;
};
// The session's process manager; null while there is none.
CAM_process_manager* CAM_ask_process_manager();
// Host side: the session's process manager, made on first call.
CAM_process_manager& CAM_start_process_manager();

// The machine's tool-change time in seconds, for any object of a setup.
double NCMCT_ask_tool_change_time(const PARAM* object);
// Whether the feed rates of the operation may be optimised: operations cut
// with a milling tool.
bool FRO_isFeedrateOptimzationAllowed(const PARAM* operation);

namespace ZQS::Cam {
// The value rounded half away from zero to the given number of decimals.
double RoundDoubleWithDecimals(double value, int decimals);
}  // namespace ZQS::Cam
