// The demonstration dialog of the demo host: a class of the host derived from
// the library's custom-item dialog class, over a small machining record.
#pragma once

#include <iosfwd>

namespace demo {

// Creates the dialog objects of two parameter objects through the CAM UI
// session (demo_session.hpp), then runs the demonstration dialog until the
// user closes it; prints the record before and after. Answers the process exit code.
int run_dialog_demonstration(std::ostream& out);

}  // namespace demo
