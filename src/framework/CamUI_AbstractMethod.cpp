#include "framework/CamUI_AbstractMethod.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/error.hpp"

namespace ZQS::CamUI {

void RaiseAbstractMethod(const char* file, int line, const char* interface_name, const char* operation,
                         const void* address, const char* class_name) {
  // Names come from the code, never from data: the format is fixed.
  const std::string method = std::string(interface_name) + "::" + operation;
  char text[512];
  std::snprintf(text, sizeof text, "Attempt to invoke abstract method %s on &%p of class %s", method.c_str(), address,
                class_name ? class_name : "");
  ERROR_raise(host::kAbstractMethodErrorCode, file, line, text);
}

const char* AbstractMethodClassName(const ZQS::OM::Object* object, const std::type_info& type) {
  if (object) {
    if (const char* name = OM_ask_class_name(object->GetClassId())) return name;
  }
  // The language's name of the type, made readable; valid until the next
  // call on this thread (the caller formats it at once).
  thread_local std::string readable;
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  readable = status == 0 && demangled ? demangled.get() : type.name();
  return readable.c_str();
}

}  // namespace ZQS::CamUI
