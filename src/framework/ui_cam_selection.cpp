#include "framework/ui_cam_selection.hpp"

#include "host/cam/navigator_selection.hpp"

std::vector<ZQS::PARAM*> UI_CAM_ask_selected_objects() { return host::cam::navigator_selection(); }
