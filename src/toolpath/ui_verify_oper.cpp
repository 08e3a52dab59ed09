// The tool-path visualisation as the operation dialogs open it: offered to
// them when the library loads, through the object's own table.
#include "framework/ui_cam_load_registration.hpp"
#include "operation/ui_oper_path_actions.hpp"
#include "toolpath/ui_verify.hpp"

namespace {

constexpr UI_OPER_visualization_s kVisualization{
    UI_VERIFY_create,
    [](UI_VERIFY_s* verify, ZQS::PARAM* object) { UI_VERIFY_set_object(verify, object); },
    [](UI_VERIFY_s* verify, ZQS::PARAM* object) { UI_VERIFY_add_object(verify, object); },
    [](UI_VERIFY_s* verify) { return UI_VERIFY_run(verify); },
    [](UI_VERIFY_s* verify) { UI_VERIFY_destroy(verify); },
};

const UI_CAM_load_registration verify_oper_registration{
    [] { UI_OPER_register_visualization(&kVisualization); },
    [] { UI_OPER_register_visualization(nullptr); }};

}  // namespace
