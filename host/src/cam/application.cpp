#include "host/cam/application.hpp"

#include "host/context.hpp"

namespace {
struct ApplicationState {
  bool sme = false;
  bool inspection = false;
  bool cam_active = false;
};
ApplicationState& state() { return host::context().slot<ApplicationState>(); }
}  // namespace

bool ZQS::Application::IsSME() { return state().sme; }
bool ZQS::Cam::InspectionApplication::IsInspectionApplication() { return state().inspection; }
void host::cam::set_sme_mode(bool on) { state().sme = on; }
void host::cam::set_inspection_application(bool on) { state().inspection = on; }

bool CAM_is_active() { return state().cam_active; }
void host::cam::set_cam_active(bool on) { state().cam_active = on; }
