// The CAM core's processors (the generators of tool paths) as the debug
// dialogs see them: whether one is running, and its abort.
#pragma once

// Whether a processor is running now.
bool CERR_processor_is_running();
// Aborts the running processor: raises a host::Error with the code (text
// "Processor aborted") that unwinds the run. Outside a processor run the
// request is noted in the host's log ("CERR_processor_abort: no processor
// is running (code N)") and the call returns.
void CERR_processor_abort(int code);

namespace host::cam {
// Host side: marks a processor run for a scope (nested runs count).
class ProcessorRun {
 public:
  ProcessorRun();
  ~ProcessorRun();
  ProcessorRun(const ProcessorRun&) = delete;
  ProcessorRun& operator=(const ProcessorRun&) = delete;
};
}  // namespace host::cam
