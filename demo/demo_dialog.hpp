// The demonstration dialog of the demo host: a class of the host derived from
// the library's custom-item dialog class, over a small machining record.
#pragma once

#include <iosfwd>

#include "demo_session.hpp"

#include "framework/ui_cstd.hpp"

namespace demo {

struct LibraryEntries {
  void (*init_class)();
  UI_CSTD_descriptor_s* (*ask_descriptor)();
  SymbolLookup symbol;  // any other entry point by name
};

// Runs the demonstration dialog until the user closes it; prints the record
// before and after. Answers the process exit code.
int run_demonstration(const LibraryEntries& library, std::ostream& out);

}  // namespace demo
