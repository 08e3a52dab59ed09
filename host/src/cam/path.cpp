#include "host/cam/path.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace {

const OPR_path_s kNoPath{};
constexpr int kMillingTool = 1;

const bool kRegistered = [] {
  OM_register_host_class(CAM_CLASS_IPW, "ZQS::Cam::IpwObject", "ZQS::OM::TaggedObject", nullptr,
                         ZQS::OM::size_of_class<ZQS::Cam::IpwObject>);
  return true;
}();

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

OPR_path_s& OPR_edit_path_state(PARAM* operation) {
  if (!operation) ERROR_internal(__FILE__, __LINE__, "OPR_edit_path_state called without an operation");
  return operation->path_state_for_edit();
}

int CAM_ask_status(const PARAM* object) {
  if (has_path_state(object)) return OPR_ask_path_state(object).status;
  if (NCTASK_is_program(object)) return program_status(object);
  return CAM_STATUS_COMPLETE;
}

void CAM_set_status(PARAM* object, int status) {
  if (!has_path_state(object)) return;
  OPR_path_s& state = object->path_state_for_edit();
  if (state.status == status) return;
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

std::vector<PARAM*> OPR_ask_divided_operations(const PARAM* parent) {
  std::vector<PARAM*> out;
  if (!OPR_is_operation(parent)) return out;
  for (ZQS::Tag tag : parent->ask_tag_list(PARAM_ATT_DIVIDED_OPERATIONS))
    if (PARAM* piece = operation_of_tag(tag)) out.push_back(piece);
  return out;
}

void OPR_set_divided(PARAM* parent, const std::vector<PARAM*>& pieces) {
  if (!OPR_is_operation(parent)) refuse_divide("only an operation's tool path can be divided");
  std::vector<ZQS::Tag> tags;
  for (const PARAM* piece : pieces) {
    if (!OPR_is_operation(piece)) refuse_divide("a divided operation must be an operation");
    if (piece == parent) refuse_divide("\"" + parent->name() + "\" cannot be divided into itself");
    const PARAM* other = OPR_ask_divide_parent(piece);
    if (other && other != parent)
      refuse_divide("\"" + piece->name() + "\" is divided from \"" + other->name() + "\" already");
    tags.push_back(piece->GetTag());
  }
  // Pieces of an earlier division that are not pieces any more lose their parent.
  for (PARAM* earlier : OPR_ask_divided_operations(parent))
    if (std::find(pieces.begin(), pieces.end(), earlier) == pieces.end()) earlier->set_tag(PARAM_ATT_DIVIDE_PARENT, 0);
  for (PARAM* piece : pieces) piece->set_tag(PARAM_ATT_DIVIDE_PARENT, parent->GetTag());
  parent->set_tag_list(PARAM_ATT_DIVIDED_OPERATIONS, std::move(tags));
}

int OPR_ask_gouge_check(const PARAM* operation, int* gouges, int* collisions) {
  const OPR_path_s& state = OPR_ask_path_state(operation);
  if (gouges) *gouges = state.gouges;
  if (collisions) *collisions = state.collisions;
  return state.gouge_status;
}

bool OPR_ask_ipw(const PARAM* operation, int* state) {
  const OPR_path_s& path = OPR_ask_path_state(operation);
  if (state) *state = path.has_ipw ? path.ipw_state : OPR_IPW_NONE;
  return path.has_ipw;
}

// ---- in-process workpiece objects ----------------------------------------------

namespace ZQS::Cam {

IpwObject::IpwObject(int status) : status_(status) {
  if (host::has_context()) {
    OM_adopt_object(this, CAM_CLASS_IPW);
    adopted_ = true;
  }
}

IpwObject::~IpwObject() {
  if (adopted_) OM_forget_object(this);
}

double RoundDoubleWithDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

}  // namespace ZQS::Cam

ZQS::Tag CAM_IPW_create(int status) {
  auto& objects = session().ipw_objects;
  objects.push_back(std::make_unique<ZQS::Cam::IpwObject>(status));
  return objects.back()->GetTag();
}

ZQS::Cam::IpwObject* CAM_IPW_ask(ZQS::Tag tag) {
  return tag ? dynamic_cast<ZQS::Cam::IpwObject*>(OM_ask_object_of_tag(tag)) : nullptr;
}

void ZQS::Cam::IPW::MoveOperation(PARAM* operation, PARAM* target) {
  if (operation) session().ipw_moves.push_back({operation, target});
}
void ZQS::Cam::IPW::SetActiveOperation(PARAM* operation) { session().ipw_active = operation; }
PARAM* ZQS::Cam::IPW::AskActiveOperation() { return session().ipw_active; }
const std::vector<host::cam::IpwMove>& host::cam::ipw_moves() { return session().ipw_moves; }

// ---- process manager -------------------------------------------------------------

unsigned CAM_process_manager::generate(const std::vector<PARAM*>& operations) {
  CAM_process_s process;
  process.id = next_id_++;
  const bool busy = std::any_of(processes_.begin(), processes_.end(),
                                [](const CAM_process_s& p) { return p.state == CAM_PROCESS_ACTIVE; });
  process.state = busy ? CAM_PROCESS_PENDING : CAM_PROCESS_ACTIVE;
  for (PARAM* operation : operations) {
    if (!operation) continue;
    process.operations.push_back(operation->GetTag());
    CAM_set_status(operation, busy ? CAM_STATUS_WAITING : CAM_STATUS_GENERATING);
  }
  processes_.push_back(std::move(process));
  return processes_.back().id;
}

void CAM_process_manager::activate_next() {
  const bool busy = std::any_of(processes_.begin(), processes_.end(),
                                [](const CAM_process_s& p) { return p.state == CAM_PROCESS_ACTIVE; });
  if (busy) return;
  auto next = std::find_if(processes_.begin(), processes_.end(),
                           [](const CAM_process_s& p) { return p.state == CAM_PROCESS_PENDING; });
  if (next == processes_.end()) return;
  next->state = CAM_PROCESS_ACTIVE;
  for (ZQS::Tag tag : next->operations)
    if (PARAM* operation = param_of_tag(tag)) CAM_set_status(operation, CAM_STATUS_GENERATING);
}

void CAM_process_manager::finish_active() {
  auto active = std::find_if(processes_.begin(), processes_.end(),
                             [](const CAM_process_s& p) { return p.state == CAM_PROCESS_ACTIVE; });
  if (active == processes_.end()) return;
  for (ZQS::Tag tag : active->operations) {
    PARAM* operation = param_of_tag(tag);
    if (!operation) continue;
    operation->path_state_for_edit().has_path = true;
    CAM_set_status(operation, CAM_STATUS_REPOST);
  }
  processes_.erase(active);
  activate_next();
}

void CAM_process_manager::stop(int count, PARAM* const operations[]) {
  for (int i = 0; operations && i < count; ++i) {
    PARAM* operation = operations[i];
    if (!operation) continue;
    bool found = false;
    for (CAM_process_s& process : processes_) {
      const auto before = process.operations.size();
      std::erase(process.operations, operation->GetTag());
      found = found || process.operations.size() != before;
    }
    if (found) CAM_set_status(operation, CAM_STATUS_REGENERATE);
  }
  std::erase_if(processes_, [](const CAM_process_s& p) { return p.operations.empty(); });
  activate_next();
}

CAM_process_manager* CAM_ask_process_manager() { return session().process_manager.get(); }

CAM_process_manager& CAM_start_process_manager() {
  auto& manager = session().process_manager;
  if (!manager) manager = std::make_unique<CAM_process_manager>();
  return *manager;
}

// ---- machine and feeds ------------------------------------------------------------

double NCMCT_ask_tool_change_time(const PARAM* object) {
  const SETUP* setup = CAM_ask_setup_of_object(object);
  if (!setup) setup = SETUP_ask_current_setup();
  return setup ? setup->tool_change_time() : 0.0;
}

bool FRO_isFeedrateOptimzationAllowed(const PARAM* operation) {
  if (!OPR_is_operation(operation) || OPR_is_turning(operation)) return false;
  return CUTTER_ask_type(OPR_ask_tool(operation)) == kMillingTool;
}
