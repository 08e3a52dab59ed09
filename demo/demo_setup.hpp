// What the demo host's verbs that make a named object of the current setup
// check first.
#pragma once

#include <string>

#include "console.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"

namespace demo {

// The current setup when a new object may take the name there; otherwise the
// verb is refused (no setup, an empty name, a name in use) and null answered.
inline SETUP* setup_for_new_object(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup) {
    console.refuse("there is no setup");
    return nullptr;
  }
  if (name.empty() || setup->find(name)) {
    console.refuse("the setup has an object named '" + platform::excerpt(name) + "' already");
    return nullptr;
  }
  return setup;
}

}  // namespace demo
