/*
 * Keeps a record of what the legacy operation routines were asked to do. One OperationRoutines
 * object in the host context holds a StoredBlocks entry per operation tag, a log of calls in
 * order, and the outcome of the check before generation. Most routines take their operation from
 * the edit block, edblkp().object, so that must be set before they are called; um0253 gets its tag
 * from the caller. stored_blocks, tool_display_refreshes and operation_routine_calls read the
 * record back, and set_pre_generation_check decides what uma000 answers for an operation.
 */
#include "host/legacy/operation_routines.hpp"

#include <map>
#include <memory>

#include "host/cam/display_params.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/context.hpp"
#include "legacy/counted_text.hpp"

namespace host::legacy {
namespace {

// The check passes by default: check_code 0 stands until set_pre_generation_check changes it.
struct OperationRoutines {
  int check_code = 0;
  std::string check_message;
  std::map<tag_t, StoredBlocks> stored;
  std::vector<std::string> calls;
  int tool_display_refreshes = 0;
};
OperationRoutines& routines() { return context().slot<OperationRoutines>(); }

void record_routine(const std::string& what) { routines().calls.push_back(what); }
// With object 42 in the edit block, "umb000" becomes "umb000 42".
std::string with_operation(const char* name) { return std::string(name) + " " + std::to_string(edblkp().object); }

// The first use of a tag creates its entry, NULL_TAG included. The reference stays valid when
// other tags are added later, as std::map does not move its elements.
StoredBlocks& stored_for(tag_t operation) { return routines().stored[operation]; }

// A repeated store overwrites the type and parameters of the same operation, while stores goes on
// counting.
void store_blocks() {
  StoredBlocks& s = stored_for(edblkp().object);
  ++s.stores;
  s.operation_type = campe().operation_type;
  s.parameters = globap();
}

// The operation of the edit block; null for no tag or an object that is no operation.
ZQS::PARAM* edited_operation() {
  // NULL_TAG is sorted out first, so CSO_ask_object_of_tag is never asked about it.
  ZQS::PARAM* object = edblkp().object == NULL_TAG ? nullptr : CSO_ask_object_of_tag(edblkp().object);
  return object && OPR_is_operation(object) ? object : nullptr;
}

// The store is counted even when the edit block holds no operation. A parameter that is absent or
// of another class makes the cast null, and its fields then keep the values of an earlier store.
void store_display() {
  StoredBlocks& s = stored_for(edblkp().object);
  ++s.display_stores;
  const ZQS::PARAM* operation = edited_operation();
  if (!operation) return;
  if (auto tool = std::dynamic_pointer_cast<ZQS::CPARAM_disp_tool>(OPR_ask_param(operation, OPR_PARAM_DISP_TOOL))) {
    s.tool_display = tool->mode;
    s.tool_display_frequency = tool->frequency;
  }
  if (auto path = std::dynamic_pointer_cast<ZQS::CPARAM_disp_path>(OPR_ask_param(operation, OPR_PARAM_DISP_PATH))) {
    s.path_display = path->path_display;
    s.display_speed = path->display_speed;
  }
}

}  // namespace

// Looks up with find rather than stored_for, so that asking about an unknown tag answers a default
// StoredBlocks without adding an entry.
StoredBlocks stored_blocks(tag_t operation) {
  const auto& stored = routines().stored;
  const auto found = stored.find(operation);
  return found == stored.end() ? StoredBlocks{} : found->second;
}

int tool_display_refreshes() { return routines().tool_display_refreshes; }

void set_pre_generation_check(int code, const std::string& message) {
  routines().check_code = code;
  routines().check_message = message;
}

// The reference is to the live log, which grows with later routine calls; copy it to keep a state.
const std::vector<std::string>& operation_routine_calls() { return routines().calls; }

}  // namespace host::legacy

void uma000(int* code, C_MSG_PTR* message) {
  using namespace host::legacy;
  const OperationRoutines& r = routines();
  // Only an operation can be generated: the check fails for anything else
  // before the host's own verdict is asked.
  const bool operation = edited_operation() != nullptr;
  // For anything but an operation the code set by set_pre_generation_check is passed over. A
  // verdict of 0 clears the caller's message, even if a message was set along with code 0.
  const int verdict = operation ? r.check_code : LEGACY_CHECK_NO_OPERATION;
  if (code) *code = verdict;
  if (message)
    write_counted(message, verdict == 0 ? "" : operation ? r.check_message : std::string("No Operation to Generate"));
  // A passed check on object 42 is logged as "uma000 42 0".
  record_routine(with_operation("uma000") + " " + std::to_string(verdict));
}

void umb000() {
  ++host::legacy::stored_for(edblkp().object).prepared;
  host::legacy::record_routine(host::legacy::with_operation("umb000"));
}

void umd000() {
  host::legacy::store_blocks();
  host::legacy::record_routine(host::legacy::with_operation("umd000"));
}

// Stores the same blocks as umd000; the flag goes into the log alone, with a null one logged as 0.
void umd002(const int* flag) {
  host::legacy::store_blocks();
  host::legacy::record_routine(host::legacy::with_operation("umd002") + " " + std::to_string(flag ? *flag : 0));
}

void umd005() {
  host::legacy::store_display();
  host::legacy::record_routine(host::legacy::with_operation("umd005"));
}

// A null operation is booked under NULL_TAG and a null motion word as 0. The motion word of the
// latest call replaces the one before.
void um0253(const tag_t* operation, const int* motion_word) {
  const tag_t tag = operation ? *operation : NULL_TAG;
  host::legacy::StoredBlocks& s = host::legacy::stored_for(tag);
  ++s.completions;
  s.motion_word = motion_word ? *motion_word : 0;
  host::legacy::record_routine("um0253 " + std::to_string(tag) + " " + std::to_string(s.motion_word));
}

void prd30() {
  ++host::legacy::stored_for(edblkp().object).thread_finishes;
  host::legacy::record_routine(host::legacy::with_operation("prd30"));
}

// Counted once for the whole context, not per operation, so its log entry carries no tag.
void tldsp1() {
  ++host::legacy::routines().tool_display_refreshes;
  host::legacy::record_routine("tldsp1");
}
