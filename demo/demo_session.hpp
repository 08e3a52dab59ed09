// The demo host's start-up of the CAM interface: it installs its CAM UI
// session and fills the class-to-creator table through the library's entry
// points, then creates the dialog object of a parameter object the way the
// edit command does.
#pragma once

#include <functional>
#include <iosfwd>

namespace demo {

// Looks an entry point of the loaded library up by name; null when missing.
using SymbolLookup = std::function<void*(const char*)>;

// Prints what it installed and created; answers false when the library lacks
// an entry point.
bool run_session_demonstration(const SymbolLookup& symbol, std::ostream& out);

}  // namespace demo
