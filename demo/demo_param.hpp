// The parameter demonstration of the demo host: status items over a small
// group tree, a method group and two operations below it.
#pragma once

#include <iosfwd>

#include "framework/ui_cam_status_item.hpp"

namespace demo {

struct StatusEntries {
  void (*register_components)();
  decltype(&UI_CAM_STATUS_add_real) add_real;
  decltype(&UI_CAM_STATUS_add_integer) add_integer;
};

// Edits the group, then each operation; prints the tree before and after.
// Answers the process exit code.
int run_param_demonstration(const StatusEntries& library, std::ostream& out);

}  // namespace demo
