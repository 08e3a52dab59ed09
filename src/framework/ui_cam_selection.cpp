#include "framework/ui_cam_selection.hpp"

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/navigator_selection.hpp"

// The navigator's current view answers; a host without an operation
// navigator keeps the selection in its own list.
std::vector<ZQS::PARAM*> UI_CAM_ask_selected_objects() {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  const UI_CAM_navigator_services_s* services = UI_CAM_ask_navigator_services();
  if (ont && services) return services->selected_objects(ont);
  return host::cam::navigator_selection();
}
