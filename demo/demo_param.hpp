// The parameter demonstration of the demo host: status items over a small
// group tree, a method group and two operations below it.
#pragma once

#include <iosfwd>

namespace demo {

// Edits the group, then each operation; prints the tree before and after.
// Answers the process exit code.
int run_param_demonstration(std::ostream& out);

}  // namespace demo
