// Environment variables of the host, each read once per context and cached.
// Tests set an overlay that takes the place of the process environment.
#pragma once

#include <optional>
#include <string>

namespace host {

// Overlay for tests: a value set here is what the host reads for the name.
void env_set_overlay(const std::string& name, const std::string& value);
// Overlay entry meaning "not set", hiding the process environment.
void env_unset_overlay(const std::string& name);

// Sets (or, with nullopt, unsets) a variable for a scope, as a test or the
// demo host wants it, and puts the overlay back as it was on every path out.
// The process environment is never touched.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool had_overlay_ = false;
  std::optional<std::string> previous_;
};

}  // namespace host

// A variable name that cannot be (empty, or holding '=').
constexpr int ENV_ERROR_BAD_NAME = 1560010;

// Host spelling: the value, or null when the variable is not set. The
// pointer stays valid for the life of the context.
const char* ENV_translate_variable(const char* name);
// Host spelling: sets the variable for this context (a null value unsets
// it), in the overlay, never in the process environment. Answers 0, or
// ENV_ERROR_BAD_NAME with nothing changed.
int ENV_set_variable(const char* name, const char* value);

// Expands "${NAME}" and "$NAME" references in a text with the variables'
// values (an unset variable expands to ""); "$" before anything else stays
// as it is. The result is the text once expanded: a value holding "$" is
// not expanded again.
std::string ENV_expand_name(const char* text);
