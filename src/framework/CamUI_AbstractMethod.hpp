// The error of an operation that an interface leaves abstract and the
// object's class does not supply: code 580203 with the interface's source
// file and line and the text "Attempt to invoke abstract method
// <Interface>::<operation> on &<address> of class <class>", the address the
// operation was called through and the class of the object.
#pragma once

#include <typeinfo>

#include "host/om/object_model.hpp"

namespace ZQS::CamUI {

[[noreturn]] void RaiseAbstractMethod(const char* file, int line, const char* interface_name, const char* operation,
                                      const void* address, const char* class_name);

// The class name of the object behind `self`: its object-model class, or for
// an implementation that is no object-model object its language type.
const char* AbstractMethodClassName(const ZQS::OM::Object* object, const std::type_info& type);

template <class Interface>
[[noreturn]] void RaiseAbstractMethod(const Interface* self, const char* file, int line, const char* interface_name,
                                      const char* operation) {
  RaiseAbstractMethod(file, line, interface_name, operation, self,
                      AbstractMethodClassName(dynamic_cast<const ZQS::OM::Object*>(self), typeid(*self)));
}

}  // namespace ZQS::CamUI
