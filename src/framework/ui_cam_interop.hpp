// The option handler through which the interop layer hands the start-up
// options to the CAM interface (schema module ZQS::UI_CAM_INTEROP).
#pragma once

#include "host/om/framework_classes.hpp"

namespace ZQS {

class UI_CAM_option_handler : public INTEROP_option_handler {
 public:
  static int ThisClassId;
};

}  // namespace ZQS
