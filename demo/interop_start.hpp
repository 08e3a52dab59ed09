// The demo host started from the companion CAD product: the start-up
// options "-cam_dv FILE" (or the quoted form) go to the host's interop
// layer, the CAM library's interop start-up reads them, and the demo prints
// what it opened or updated and the welcome page the browser showed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace demo {

// Whether the argument at `index` starts an interop option; when it does,
// the option's arguments are appended to `interop` and `index` moves past
// them. An option without its file gives an error text.
bool take_interop_option(int argc, char** argv, int& index, std::vector<std::string>& interop, std::string& error);

// Hands the arguments to the interop layer and starts the library's interop
// (in the installed host context), reporting to `out`.
void start_interop(const std::vector<std::string>& arguments, std::ostream& out);

}  // namespace demo
