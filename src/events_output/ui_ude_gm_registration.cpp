// The boundary-list dialog's start-up and end-of-path command items retrieve
// their post-command sets through the retrieval of this area.
#include "events_output/ui_ude.hpp"
#include "framework/ui_cam_load_registration.hpp"
#include "geometry/ui_gm.hpp"

namespace {
const UI_CAM_load_registration g_gm_retrieve_udes_registration{
    [] { UI_GM_register_retrieve_udes(UI_retrieve_udes); }, [] { UI_GM_register_retrieve_udes(nullptr); }};
}  // namespace
