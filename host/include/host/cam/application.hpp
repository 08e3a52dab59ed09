// The application the host runs: its SME mode (a reduced product without
// template browsing), whether the inspection application is current
// (inspection setups, operations and groups), and what the Manufacturing
// application allows.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
  // Whether the application offers the palette of template parts (on by default).
  static bool AllowTemplatePalette();
  // Whether the user may choose the postprocessor or documentation
  // template of an output (on by default).
  static bool IsPostProcessorConfigurable();
};
}  // namespace Cam

}  // namespace ZQS

namespace host::cam {
// Host side: per context, both off by default.
void set_sme_mode(bool on);
void set_inspection_application(bool on);
void set_machining_environment_configurable(bool on);
void set_postprocessor_configurable(bool on);
}  // namespace host::cam

// Whether the CAM application (Manufacturing) is the active application
// (off by default).
bool CAM_is_active();
namespace host::cam {
void set_cam_active(bool on);  // host side
}  // namespace host::cam

// The host's current application by name ("ZQ_APP_MODELING",
// "ZQ_APP_MANUFACTURING", ...; "" before one is entered) and the task
// environment the user works in (null while none is active).
const char* UI_APP_ask_current_application_name();
const char* UI_APP_ask_task_environment_name();
// Leaves the current application for the host's base environment: the CAM
// application is no longer active and the current application is
// "ZQ_APP_GATEWAY".
void UI_APP_return_to_karvel();
// Activates a button of the host's main menubar by its number, as the user
// choosing it (19458: the CLSF open command of the CAM menu).
void UI_APP_activate_da1_button(int button);
namespace host::cam {
// Host side: the buttons activated so far, oldest first.
const std::vector<int>& activated_da1_buttons();
}  // namespace host::cam
namespace host::cam {
// Host side, per context.
void set_current_application_name(const std::string& name);
void set_task_environment_name(const std::optional<std::string>& name);
void set_allow_template_palette(bool on);
}  // namespace host::cam
