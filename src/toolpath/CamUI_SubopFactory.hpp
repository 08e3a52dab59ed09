// What the factories of the sub-operation editor's and the IPW nodes'
// classes share: an object of a class is made only by the object factory,
// in object memory.
#pragma once

#include "host/om/object_model.hpp"

namespace ZQS::CamUI {

template <class T>
T* CreateSchemaObject(int class_id) {
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
}

}  // namespace ZQS::CamUI
