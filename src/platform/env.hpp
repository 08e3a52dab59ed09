// The platform's environment as the library asks it: a variable's value, or
// nothing when it is not set.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The variable's value as the platform translates it (ENV_translate_variable);
// nothing when it is not set, or for a name that cannot be one.
std::optional<std::string> env_get(const std::string& name);

}  // namespace platform
