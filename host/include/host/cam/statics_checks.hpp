// Checks of the static pointers the CAM libraries keep (each library checks
// its own). The host records each run; a test may give a check work to do,
// such as raising an error, to see how its caller copes.
#pragma once

#include <functional>
#include <string>
#include <vector>

int CMEM_check_statics();
int OPR_check_statics();
int RING_check_statics();
int PTP_check_statics();
int WE_check_static_pointers();
int BND_check_statics();
int SUBOP_check_statics();
int MF_check_statics();
int CLSF_check_statics();
int MCE_check_statics();

namespace host::cam {
// Host side: what the named check does when it runs (replaces what was set;
// an empty function leaves the check with nothing to report).
void set_statics_check(const std::string& name, std::function<int()> check);
// The checks run in this context, by name, in order.
const std::vector<std::string>& statics_checks_run();
}  // namespace host::cam
