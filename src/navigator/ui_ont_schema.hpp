// The object-model classes of the operation navigator (schema module
// ZQS::UI_ONT): the application, its row item, the dependency panel and its
// items, the inheritance panel and its items, the parameter-details view and
// its three columns. Each class has its class id and one attribute
// identifier per attribute, filled when the library registers the module at
// load; objects are made by the object factory with the class id.
#pragma once

#include "host/om/framework_classes.hpp"
#include "host/om/object_model.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_dependency.hpp"
#include "navigator/ui_ont_details.hpp"
#include "navigator/ui_ont_item.hpp"

// An object of the class, made through the object factory and initialised
// by `init` (the factory's own step); deleted again when that fails.
template <class Object, class Init>
Object* UI_ONT__create_initialised(int class_id, Init&& init) {
  auto* object = static_cast<Object*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
  try {
    init(object);
  } catch (...) {
    OM_delete_object(object);
    throw;
  }
  return object;
}
