// The object-model classes of the operation navigator (schema module
// ZQS::UI_ONT): the application, its row item, the dependency panel and its
// items, the inheritance panel and its items, the parameter-details view and
// its three columns. Each class has its class id and one attribute
// identifier per attribute, filled when the library registers the module at
// load; objects are made by the object factory with the class id.
#pragma once

#include "framework/CamUI_Schema.hpp"
#include "host/om/framework_classes.hpp"
#include "host/om/object_model.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_dependency.hpp"
#include "navigator/ui_ont_details.hpp"
#include "navigator/ui_ont_item.hpp"

