/*
 * Copies the host's translated value into an owned string; null becomes an empty optional.
 */
#include "platform/env.hpp"

#include "host/env.hpp"

namespace platform {

std::optional<std::string> env_get(const std::string& name) {
  if (const char* value = ENV_translate_variable(name.c_str())) return std::string(value);
  return std::nullopt;
}

}  // namespace platform
