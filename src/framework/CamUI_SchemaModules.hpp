// The schema modules of the library, one per schema file. Each is constant
// data (class names, registrant statics and builders), so the registry may
// read it from any static initialiser.
#pragma once

#include "framework/CamUI_Schema.hpp"

namespace ZQS::CamUI::Schema {

extern const ModuleEntry kCstdBuilderDataObjectModule;
extern const ModuleEntry kCstdDataObjectModule;
extern const ModuleEntry kDrillSurfaceDataObjectModule;

}  // namespace ZQS::CamUI::Schema
