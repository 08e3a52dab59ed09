// The application the host runs: its SME mode (a reduced product without
// template browsing) and whether the inspection application is current
// (inspection setups, operations and groups).
#pragma once

namespace ZQS {

class Application {
 public:
  static bool IsSME();
};

namespace Cam {
class InspectionApplication {
 public:
  static bool IsInspectionApplication();
};
}  // namespace Cam

}  // namespace ZQS

namespace host::cam {
// Host side: per context, both off by default.
void set_sme_mode(bool on);
void set_inspection_application(bool on);
}  // namespace host::cam

// Whether the CAM application (Manufacturing) is the active application
// (off by default).
bool CAM_is_active();
namespace host::cam {
void set_cam_active(bool on);  // host side
}  // namespace host::cam
