// Temporary: removed when the NC optimisation groups land.
#include "host/cam/ncoptim_pending.hpp"

#include <map>

#include "host/context.hpp"

namespace {
struct Programs {
  std::map<const PARAM*, PARAM*> operations;
};
Programs& programs() { return host::context().slot<Programs>(); }
}  // namespace

// A program with no entry and one stored with a null operation read the same here: both give null,
// as does a PARAM that is no program.
PARAM* NCOPTIM_ask_operation(const PARAM* program) {
  if (!NCOPTIM_is_program(program)) return nullptr;
  auto it = programs().operations.find(program);
  return it == programs().operations.end() ? nullptr : it->second;
}

// A second call replaces the operation set before; other PARAMs are ignored.
void NCOPTIM_set_operation(PARAM* program, PARAM* operation) {
  if (NCOPTIM_is_program(program)) programs().operations[program] = operation;
}

const CAM_tool_path* NCOPTIM_ask_path(const PARAM* program) {
  return NCOPTIM_is_program(program) ? OPR_ask_tool_path(program) : nullptr;
}
