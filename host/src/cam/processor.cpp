/*
 * Counts the processor runs under way in the host context, so that an abort raises an error only
 * while a ProcessorRun object is alive and is merely logged otherwise.
 */
#include "host/cam/processor.hpp"

#include <string>

#include "host/context.hpp"
#include "host/error.hpp"

namespace {
struct ProcessorState {
  // A count, not a flag, so runs can be nested.
  int running = 0;
};
ProcessorState& processor_state() { return host::context().slot<ProcessorState>(); }
}  // namespace

bool CERR_processor_is_running() { return processor_state().running > 0; }

void CERR_processor_abort(int code) {
  if (CERR_processor_is_running()) ERROR_raise(code, __FILE__, __LINE__, "Processor aborted");
  ERROR_lprintf("CERR_processor_abort: no processor is running (code %d)", code);
}

namespace host::cam {
ProcessorRun::ProcessorRun() { ++processor_state().running; }
ProcessorRun::~ProcessorRun() { --processor_state().running; }
}  // namespace host::cam
