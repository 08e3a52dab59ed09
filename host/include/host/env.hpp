// Environment variables of the host, each read once per context and cached.
// Tests set an overlay that takes the place of the process environment.
#pragma once

#include <optional>
#include <string>

namespace host {

std::optional<std::string> env_get(const std::string& name);
// Overlay for tests: a value set here is what the host reads for the name.
void env_set_overlay(const std::string& name, const std::string& value);
// Overlay entry meaning "not set", hiding the process environment.
void env_unset_overlay(const std::string& name);

}  // namespace host

// Host spelling: the value, or null when the variable is not set. The
// pointer stays valid for the life of the context.
const char* ENV_translate_variable(const char* name);
