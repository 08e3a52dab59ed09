// The directory of the host's modules in this build (host_modules): the
// HostTest fixture and the demo host configure it as the module directory
// (host::set_module_directory), so that modules open by bare name.
#pragma once

#include <string>

namespace host::testing {

std::string module_dir();

}  // namespace host::testing
