/*
 * Hands out the module directory that the build sets as CAMHOST_MODULE_DIR.
 */
#include "host_modules.hpp"

namespace host::testing {

std::string module_dir() { return CAMHOST_MODULE_DIR; }

}  // namespace host::testing
