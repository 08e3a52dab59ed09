#include "framework/ui_cam_interop.hpp"


#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"

namespace ZQS {

int UI_CAM_option_handler::ThisClassId = 0;

// ---------------------------------------------------------------------------
// Schema of the module ZQS::UI_CAM_INTEROP: one class, no attributes.

namespace {

using namespace ZQS::OM;

constexpr int kOptionHandlerNumber = 0;
const char* const kShortName[] = {"UI_CAM_option_handler"};
const char* const kModuleNames[] = {"ZQS::UI_CAM_INTEROP", "UI_CAM_INTEROP"};

constexpr CamUI::Schema::ClassDescription kDescription{
    "ZQS::UI_CAM_option_handler", kShortName,  kOptionHandlerNumber, {}, "ZQS::INTEROP_option_handler",
    "ZQS::UI_CAM_INTEROP",        kModuleNames};

ClassRegistrant* registrant = nullptr;
constexpr CamUI::Schema::ClassEntry kClasses[] = {
    {"ZQS::UI_CAM_option_handler", &registrant, CamUI::Schema::registrant_of<UI_CAM_option_handler, kDescription>}};

}  // namespace

constinit const CamUI::Schema::ModuleEntry CamUI::Schema::kUiCamInteropModule{"ZQS::UI_CAM_INTEROP", kClasses,
                                                                              static_cast<int>(std::size(kClasses))};

}  // namespace ZQS
