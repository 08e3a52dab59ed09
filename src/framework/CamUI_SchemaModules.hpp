// The schema modules of the library, one per schema file. The modules of
// the tool-display, feature-navigator and tool-path classes join this list
// when those classes are built. Each is constant
// data (class names, registrant statics and builders), so the registry may
// read it from any static initialiser.
#pragma once

#include "framework/CamUI_Schema.hpp"

namespace ZQS::CamUI::Schema {

extern const ModuleEntry kCstdBuilderDataObjectModule;
extern const ModuleEntry kCstdDataObjectModule;
extern const ModuleEntry kDrillSurfaceDataObjectModule;
extern const ModuleEntry kInspOntModule;
extern const ModuleEntry kUiCamInteropModule;
extern const ModuleEntry kUiOntModule;

}  // namespace ZQS::CamUI::Schema
