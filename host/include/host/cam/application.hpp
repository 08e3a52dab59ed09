// The application the host runs: its SME mode (a reduced product without
// template browsing), whether the inspection application is current
// (inspection setups, operations and groups), and what the Manufacturing
// application allows.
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

// The Manufacturing application's settings of the session.
class Application {
 public:
  // Whether the machining environment (the CAM configuration) may be
  // changed in this session (on by default).
  static bool IsMachiningEnvironmentConfigurable();
};
}  // namespace Cam

}  // namespace ZQS

namespace host::cam {
// Host side: per context, both off by default.
void set_sme_mode(bool on);
void set_inspection_application(bool on);
void set_machining_environment_configurable(bool on);
}  // namespace host::cam

// Whether the CAM application (Manufacturing) is the active application
// (off by default).
bool CAM_is_active();
namespace host::cam {
void set_cam_active(bool on);  // host side
}  // namespace host::cam
