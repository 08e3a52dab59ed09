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
  std::map<ZQS::Tag, std::set<int>> accepted;
  std::map<ZQS::Tag, std::vector<int>> seen;
  std::set<ZQS::Tag> released;
  bool debug_pause = false;
  int pmrp_debug = 0;
  int chain_debug = 0;
  std::vector<host::cam::OutputIpwDisplay> ipw_displays;
};
OperationGenerateState& state() { return host::context().slot<OperationGenerateState>(); }

const std::vector<int> kNoCodes;

}  // namespace

void OPR_generate_path(PARAM* operation) {
  if (!operation) return;
  std::vector<std::string> warnings;
  std::unique_ptr<CAM_tool_path> path = CAM_generate_path(CAM_generate_snapshot(operation), &warnings);
  ++state().generations[operation->GetTag()];
  OPR_set_tool_path(operation, std::move(path));
  for (std::string& w : warnings) OPR_add_diagnostic(operation, std::move(w));
  CAM_set_status(operation, CAM_STATUS_COMPLETE);
}

int host::cam::operation_generations(const PARAM* operation) {
  if (!operation) return 0;
  const auto& g = state().generations;
  const auto it = g.find(operation->GetTag());
  return it == g.end() ? 0 : it->second;
}

bool OPR_error_handler_accepts(const PARAM* operation, int code) {
  if (!operation) return false;
  auto& s = state();
  s.seen[operation->GetTag()].push_back(code);
  const auto it = s.accepted.find(operation->GetTag());
  return it != s.accepted.end() && it->second.count(code) > 0;
}

void OPR_set_error_handler_accepts(PARAM* operation, int code) {
  if (operation) state().accepted[operation->GetTag()].insert(code);
}

const std::vector<int>& OPR_error_handler_seen(const PARAM* operation) {
  if (!operation) return kNoCodes;
  const auto& seen = state().seen;
  const auto it = seen.find(operation->GetTag());
  return it == seen.end() ? kNoCodes : it->second;
}

void OPR_set_release_attribute(PARAM* operation) {
  if (operation) state().released.insert(operation->GetTag());
}

bool OPR_ask_release_attribute(const PARAM* operation) {
  return operation && state().released.count(operation->GetTag()) > 0;
}

bool SC_DEBUG_pause() { return state().debug_pause; }
void SC_DEBUG_set_pause(bool on) { state().debug_pause = on; }
int PMRP_ask_debug_status() { return state().pmrp_debug; }
void PMRP_set_debug_status(int status) { state().pmrp_debug = status; }
int CHAIN_ask_debug_status() { return state().chain_debug; }
void CHAIN_set_debug_status(int status) { state().chain_debug = status; }

void OPR_display_output_ipw(PARAM* operation, int mode) {
  state().ipw_displays.push_back({operation ? operation->GetTag() : ZQS::Tag{}, mode, host::working_indicator()});
}

const std::vector<host::cam::OutputIpwDisplay>& host::cam::output_ipw_displays() { return state().ipw_displays; }
