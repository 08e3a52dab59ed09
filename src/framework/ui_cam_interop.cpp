#include "framework/ui_cam_interop.hpp"

#include <new>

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

Object* create_instance(void* memory) { return ::new (memory) UI_CAM_option_handler(); }
std::size_t instance_size() { return sizeof(UI_CAM_option_handler); }

ClassRegistrant* CreateUI_CAM_option_handlerRegistrant() {
  return new ClassRegistrant("ZQS::UI_CAM_option_handler", 1, kShortName, &UI_CAM_option_handler::ThisClassId,
                             CamUI::Schema::class_word(kOptionHandlerNumber), kRegistrantVersion, 0, nullptr,
                             "ZQS::INTEROP_option_handler", "ZQS::UI_CAM_INTEROP", 2, kModuleNames, 0, create_instance,
                             instance_size, nullptr, nullptr);
}

ClassRegistrant* registrant = nullptr;
constexpr CamUI::Schema::ClassEntry kClasses[] = {
    {"ZQS::UI_CAM_option_handler", &registrant, CreateUI_CAM_option_handlerRegistrant}};

}  // namespace

constinit const CamUI::Schema::ModuleEntry CamUI::Schema::kUiCamInteropModule{"ZQS::UI_CAM_INTEROP", kClasses,
                                                                              static_cast<int>(std::size(kClasses))};

}  // namespace ZQS
