// The toolkit's convenience inside the stand-ins around its help stack: a
// help context pushed for a scope. Private to the host (its sources and its
// own tests); the library has its own in src/platform.
#pragma once

#include "host/toolkit/help.hpp"

namespace host {

// Pushes a help context for a scope and pops it on every path out.
class HelpContextGuard {
 public:
  explicit HelpContextGuard(const char* context) { HELP_push_context(context); }
  ~HelpContextGuard() { HELP_pop_context(); }
  HelpContextGuard(const HelpContextGuard&) = delete;
  HelpContextGuard& operator=(const HelpContextGuard&) = delete;
};

}  // namespace host
