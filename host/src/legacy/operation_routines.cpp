#include "host/legacy/operation_routines.hpp"

#include <map>

#include "host/context.hpp"

namespace host::legacy {
namespace {

struct OperationRoutines {
  int check_code = 0;
  std::string check_message;
  std::map<tag_t, StoredBlocks> stored;
  std::vector<std::string> calls;
};
OperationRoutines& routines() { return context().slot<OperationRoutines>(); }

void record(const std::string& what) { routines().calls.push_back(what); }
std::string with_operation(const char* name) { return std::string(name) + " " + std::to_string(edblkp().object); }

void store_blocks() {
  StoredBlocks& s = routines().stored[edblkp().object];
  ++s.stores;
  s.operation_type = campe().operation_type;
  s.parameters = globap();
}

}  // namespace

StoredBlocks stored_blocks(tag_t operation) {
  const auto& stored = routines().stored;
  const auto found = stored.find(operation);
  return found == stored.end() ? StoredBlocks{} : found->second;
}

void set_pre_generation_check(int code, const std::string& message) {
  routines().check_code = code;
  routines().check_message = message;
}

const std::vector<std::string>& operation_routine_calls() { return routines().calls; }

}  // namespace host::legacy

void uma000(int* code, C_MSG_PTR* message) {
  using namespace host::legacy;
  const OperationRoutines& r = routines();
  if (code) *code = r.check_code;
  if (message) write_counted(message, r.check_code == 0 ? "" : r.check_message);
  record(with_operation("uma000") + " " + std::to_string(r.check_code));
}

void umb000() { host::legacy::record(host::legacy::with_operation("umb000")); }

void umd000() {
  host::legacy::store_blocks();
  host::legacy::record(host::legacy::with_operation("umd000"));
}

void umd002(const int* flag) {
  host::legacy::store_blocks();
  host::legacy::record(host::legacy::with_operation("umd002") + " " + std::to_string(flag ? *flag : 0));
}

void umd005() { host::legacy::record(host::legacy::with_operation("umd005")); }

void um0253(const tag_t* operation, const int* motion_word) {
  host::legacy::record("um0253 " + std::to_string(operation ? *operation : NULL_TAG) + " " +
                       std::to_string(motion_word ? *motion_word : 0));
}

void prd30() { host::legacy::record(host::legacy::with_operation("prd30")); }

void tldsp1() { host::legacy::record("tldsp1"); }
