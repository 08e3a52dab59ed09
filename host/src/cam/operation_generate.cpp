/*
 * Generates an operation's tool path and stores the path, its warnings and a complete status on
 * the operation. Generation works on a snapshot of the operation and is given a poll function for
 * the user's abort. A state object in the context's slot counts generations by tag and also holds
 * the release marks, the debug settings and the log of in-process workpiece displays, which the
 * small functions below read and write.
 */
#include "host/cam/operation_generate.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "host/cam/generate.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/toolkit/message.hpp"

namespace {

struct OperationGenerateState {
  std::map<ZQS::Tag, int> generations;
  std::set<ZQS::Tag> released;
  bool debug_pause = false;
  int pmrp_debug = 0;
  int chain_debug = 0;
  std::vector<host::cam::OutputIpwDisplay> ipw_displays;
};
OperationGenerateState& operation_generate_state() { return host::context().slot<OperationGenerateState>(); }

}  // namespace

void OPR_generate_path(PARAM* operation) {
  if (!operation) return;
  std::vector<std::string> warnings;
  const host::cam::AbortableWork abortable;
  CAM_generate_input_s input = CAM_generate_snapshot(operation);
  input.abort_requested = CAM_generate_poll_user_abort;
  std::unique_ptr<CAM_tool_path> path = CAM_generate_path(input, &warnings);
  // Reached only when CAM_generate_path has returned: if it throws, the count, the stored path and
  // the status all stay as they were before the call.
  ++operation_generate_state().generations[operation->GetTag()];
  OPR_set_tool_path(operation, std::move(path));
  for (std::string& w : warnings) OPR_add_diagnostic(operation, std::move(w));
  CAM_set_status(operation, CAM_STATUS_COMPLETE);
}

int host::cam::operation_generations(const PARAM* operation) {
  if (!operation) return 0;
  // Looks up with find, not the index operator, so asking about an operation that was never
  // generated adds no entry and gives 0.
  const auto& g = operation_generate_state().generations;
  const auto it = g.find(operation->GetTag());
  return it == g.end() ? 0 : it->second;
}

void OPR_set_release_attribute(PARAM* operation) {
  if (operation) operation_generate_state().released.insert(operation->GetTag());
}

bool OPR_ask_release_attribute(const PARAM* operation) {
  return operation && operation_generate_state().released.count(operation->GetTag()) > 0;
}

bool SC_DEBUG_pause() { return operation_generate_state().debug_pause; }
void SC_DEBUG_set_pause(bool on) { operation_generate_state().debug_pause = on; }
int PMRP_ask_debug_status() { return operation_generate_state().pmrp_debug; }
void PMRP_set_debug_status(int status) { operation_generate_state().pmrp_debug = status; }
int CHAIN_ask_debug_status() { return operation_generate_state().chain_debug; }
void CHAIN_set_debug_status(int status) { operation_generate_state().chain_debug = status; }

void OPR_display_output_ipw(PARAM* operation, int mode) {
  // A null operation is logged too, under a default tag, together with the working indicator as it
  // stands at the call.
  operation_generate_state().ipw_displays.push_back({operation ? operation->GetTag() : ZQS::Tag{}, mode, host::working_indicator()});
}

const std::vector<host::cam::OutputIpwDisplay>& host::cam::output_ipw_displays() { return operation_generate_state().ipw_displays; }
