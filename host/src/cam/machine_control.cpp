/*
 * Keeps a startup status, an end-of-path status and one output type per operation in the current
 * host context, and supplies default NURBS fit tolerances. The setters write into the context's
 * slot and the ask functions read it back, so nothing is held in the operations themselves.
 */
#include "host/cam/machine_control.hpp"

#include <cstdint>
#include <map>

#include "host/cam/param.hpp"
#include "host/context.hpp"

namespace {

struct MachineControlState {
  int startup = 0;
  int endofpath = 0;
  std::map<std::uint32_t, int> output_types;  // by operation tag
};
MachineControlState& machine_control_state() { return host::context().slot<MachineControlState>(); }

}  // namespace

double OPR_ask_nurbs_default_fit_tol(const double tolerances[2]) {
  if (!tolerances) return 0.0;
  // Two tolerances of 0.03 give 0.02.
  return (tolerances[0] + tolerances[1]) / 3.0;
}

double OPR_ask_nurbs_default_ang_tol() { return OPR_kNurbsDefaultAngleTolerance; }

void MCE_set_startup_status(int on) { machine_control_state().startup = on; }
void MCE_set_endofpath_status(int on) { machine_control_state().endofpath = on; }
int MCE_ask_startup_status() { return machine_control_state().startup; }
int MCE_ask_endofpath_status() { return machine_control_state().endofpath; }

int SCOPR_ask_output_type(const PARAM* operation) {
  if (!operation) return 0;
  // Looking up with find keeps a query from inserting an entry; an operation never set reads as 0.
  auto it = machine_control_state().output_types.find(operation->GetTag());
  return it == machine_control_state().output_types.end() ? 0 : it->second;
}

void SCOPR_set_output_type(PARAM* operation, int type) {
  if (operation) machine_control_state().output_types[operation->GetTag()] = type;
}
