#include "host/cam/application.hpp"

#include "host/context.hpp"

namespace {
struct ApplicationState {
  bool sme = false;
  bool inspection = false;
  bool machining_environment_configurable = true;
  bool cam_active = false;
};
ApplicationState& state() { return host::context().slot<ApplicationState>(); }
}  // namespace

bool ZQS::Application::IsSME() { return state().sme; }
bool ZQS::Cam::InspectionApplication::IsInspectionApplication() { return state().inspection; }
void host::cam::set_sme_mode(bool on) { state().sme = on; }
void host::cam::set_inspection_application(bool on) { state().inspection = on; }

bool ZQS::Cam::Application::IsMachiningEnvironmentConfigurable() { return state().machining_environment_configurable; }
void host::cam::set_machining_environment_configurable(bool on) { state().machining_environment_configurable = on; }

bool CAM_is_active() { return state().cam_active; }
void host::cam::set_cam_active(bool on) { state().cam_active = on; }
