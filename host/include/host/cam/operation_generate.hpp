// What an operation dialog meets of the CAM core when it generates, replays
// and lists one operation's path itself: the operation's own generation, its
// error handler, its release attribute, the core's debug switches that make
// the dialog act after its event loop, and the display of the in-process
// workpiece an operation leaves.
#pragma once

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"

// The operation generates its path from its parameters: the path, its
// diagnostics (warnings) and status complete. Raises host::Error with the
// generator's codes (host/cam/generate.hpp) and changes nothing then.
void OPR_generate_path(PARAM* operation);
namespace host::cam {
// How often an operation generated through OPR_generate_path in this context.
int operation_generations(const PARAM* operation);
}  // namespace host::cam

// (The operation's error handler is OPR_handle_error, host/cam/operation.hpp.)

// Marks the operation's release attribute (the path was made in this release).
void OPR_set_release_attribute(PARAM* operation);
bool OPR_ask_release_attribute(const PARAM* operation);

// The core's debug switches: its debug pause, and the debug statuses of
// PMRP and of chains (0 off). The motion-filter status is MF_ask_debug_status
// (host/cam/mf_list.hpp).
bool SC_DEBUG_pause();
void SC_DEBUG_set_pause(bool on);  // host side
int PMRP_ask_debug_status();
void PMRP_set_debug_status(int status);  // host side
int CHAIN_ask_debug_status();
void CHAIN_set_debug_status(int status);  // host side

// Shows the in-process workpiece the operation leaves, in a display mode
// (2: the resulting workpiece). Recorded.
void OPR_display_output_ipw(PARAM* operation, int mode);
namespace host::cam {
struct OutputIpwDisplay {
  ZQS::Tag operation;
  int mode;
  bool working_indicator;  // whether the working indicator was on
};
// The displays asked for in this context, oldest first.
const std::vector<OutputIpwDisplay>& output_ipw_displays();
}  // namespace host::cam
