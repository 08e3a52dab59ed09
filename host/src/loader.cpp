#include "host/loader.hpp"

#include <dlfcn.h>

#include <map>
#include <utility>

#include "host/context.hpp"

LDR_handle_t LDR_load_image(const char* path, std::string* error) {
  LDR_handle_t handle = path ? dlopen(path, RTLD_NOW | RTLD_GLOBAL) : nullptr;
  if (!handle && error) {
    const char* message = dlerror();
    *error = message ? message : "no library name";
  }
  return handle;
}

void* LDR_FindSymbol(LDR_handle_t library, const char* name) {
  return library && name ? dlsym(library, name) : nullptr;
}

bool LDR_unload_image(LDR_handle_t library) { return library && dlclose(library) == 0; }

namespace ZQS::System {
namespace {

struct Interfaces {
  std::map<std::pair<std::string, std::string>, void*> table;
};

Interfaces& interfaces() { return host::context().slot<Interfaces>(); }

}  // namespace

void* LibraryCallbackRegistrant::GetInterfaceInternal(const char* library, const char* type_name) {
  if (!library || !type_name) return nullptr;
  auto it = interfaces().table.find({library, type_name});
  return it == interfaces().table.end() ? nullptr : it->second;
}

void LibraryCallbackRegistrant::RegisterInterface(const char* library, const char* type_name, void* interface) {
  if (interface)
    interfaces().table[{library, type_name}] = interface;
  else
    interfaces().table.erase({library, type_name});
}

}  // namespace ZQS::System

void zqUIbranchToGlobal(int value, void (*function)(int), void* /*callback_info*/) {
  if (function) function(value);
}
