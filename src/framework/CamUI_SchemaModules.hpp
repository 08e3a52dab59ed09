// The schema modules of the library, one per schema file. A schema file
// defines its module's entry: the classes in declared order, each with the
// static that holds its registrant and its Create<Class>Registrant. A new
// module (the tool-display, feature-navigator and tool-path classes) is
// declared here and named in the registry's table (CamUI_SchemaRegistry.cpp);
// the registry puts the modules in order. Each is constant
// data (class names, registrant statics and builders), so the registry may
// read it from any static initialiser.
#pragma once

#include "framework/CamUI_Schema.hpp"

namespace ZQS::CamUI::Schema {

extern const ModuleEntry kCstdBuilderDataObjectModule;
extern const ModuleEntry kCstdDataObjectModule;
extern const ModuleEntry kDrillSurfaceDataObjectModule;
extern const ModuleEntry kInspOntModule;
extern const ModuleEntry kMfNavModule;
extern const ModuleEntry kMfNavCommandsModule;
extern const ModuleEntry kMfNavCamAssemblyViewModule;
extern const ModuleEntry kMfNavCamAssemblyCommandsModule;
extern const ModuleEntry kToolDisplayModule;
extern const ModuleEntry kUiCamInteropModule;
extern const ModuleEntry kUiOntModule;
// The sub-operation editor's classes, each its own module, and the IPW nodes.
constexpr int kSubopModuleCount = 11;
extern const ModuleEntry kSubopModules[kSubopModuleCount];
extern const ModuleEntry kIpwNodeModule;

}  // namespace ZQS::CamUI::Schema
