/*
 * Holds the application settings that the host answers queries from, as flags and names in two
 * slots of the current context. The setters in host::cam write a value and the matching query
 * reads it back. The values are independent, except that UI_APP_return_to_karvel changes one in
 * each slot.
 */
#include "host/cam/application.hpp"

#include "host/context.hpp"

namespace {
struct ApplicationState {
  bool sme = false;
  bool inspection = false;
  // Starts true, like the postprocessor and template palette flags, so a fresh context permits
  // these until a setter turns them off.
  bool machining_environment_configurable = true;
  bool cam_active = false;
  bool postprocessor_configurable = true;
};
ApplicationState& application_state() { return host::context().slot<ApplicationState>(); }
}  // namespace

bool ZQS::Application::IsSME() { return application_state().sme; }
bool ZQS::Cam::InspectionApplication::IsInspectionApplication() { return application_state().inspection; }
void host::cam::set_sme_mode(bool on) { application_state().sme = on; }
void host::cam::set_inspection_application(bool on) { application_state().inspection = on; }

bool ZQS::Cam::Application::IsMachiningEnvironmentConfigurable() { return application_state().machining_environment_configurable; }
void host::cam::set_machining_environment_configurable(bool on) { application_state().machining_environment_configurable = on; }

bool ZQS::Cam::Application::IsPostProcessorConfigurable() { return application_state().postprocessor_configurable; }
void host::cam::set_postprocessor_configurable(bool on) { application_state().postprocessor_configurable = on; }

bool CAM_is_active() { return application_state().cam_active; }
void host::cam::set_cam_active(bool on) { application_state().cam_active = on; }

// ---- the current application and task environment --------------------------------

namespace {
struct ApplicationNames {
  std::string current;
  std::optional<std::string> task_environment;
  bool allow_template_palette = true;
  std::vector<int> da1_buttons;
};
ApplicationNames& names() { return host::context().slot<ApplicationNames>(); }
}  // namespace

// The pointer is into the stored string and holds only until the name is next changed; a name not
// yet set reads as empty, not null.
const char* UI_APP_ask_current_application_name() { return names().current.c_str(); }
// Null means no task environment is set, which differs from one set to an empty name.
const char* UI_APP_ask_task_environment_name() {
  return names().task_environment ? names().task_environment->c_str() : nullptr;
}
bool ZQS::Cam::Application::AllowTemplatePalette() { return names().allow_template_palette; }
void host::cam::set_current_application_name(const std::string& name) { names().current = name; }

// The task environment name and the other flags stay as they were.
void UI_APP_return_to_karvel() {
  application_state().cam_active = false;
  names().current = "ZQ_APP_GATEWAY";
}
void host::cam::set_task_environment_name(const std::optional<std::string>& name) { names().task_environment = name; }
void host::cam::set_allow_template_palette(bool on) { names().allow_template_palette = on; }

void UI_APP_activate_da1_button(int button) { names().da1_buttons.push_back(button); }
// In order of activation, repeats included; the reference is to the live list, so later
// activations show in it.
const std::vector<int>& host::cam::activated_da1_buttons() { return names().da1_buttons; }
