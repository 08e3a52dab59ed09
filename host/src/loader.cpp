#include "host/loader.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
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

// ---- user functions -------------------------------------------------------------

namespace {

struct UserLibraries {
  std::map<std::string, std::map<std::string, WJEXIT_user_function_t>> table;
  std::set<std::string> loaded;
  std::vector<host::UserFunctionCall> calls;
};

UserLibraries& user_libraries() { return host::context().slot<UserLibraries>(); }

int run(const std::string& library, FSPEC* spec, int* rc, const char* entry) {
  if (!spec || !rc || !entry) return WJEXIT_BAD_ARGUMENTS;
  *rc = 0;
  UserLibraries& u = user_libraries();
  auto lib = u.table.find(library);
  if (library.empty() || lib == u.table.end()) return WJEXIT_NO_LIBRARY;
  auto fn = lib->second.find(entry);
  if (fn == lib->second.end()) return WJEXIT_NO_ENTRY;
  u.loaded.insert(library);
  const WJEXIT_user_function_t function = fn->second;  // the function may change the table
  try {
    function(spec, rc);
  } catch (...) {
    return WJEXIT_FUNCTION_FAILED;
  }
  return WJEXIT_OK;
}

}  // namespace

int FSPEC_set(FSPEC* spec, const std::string& text) {
  if (!spec) return 0;
  const std::size_t length = std::min(text.size(), sizeof spec->text - 1);
  std::memcpy(spec->text, text.data(), length);
  spec->text[length] = '\0';
  spec->length = static_cast<std::int32_t>(length);
  return spec->length;
}

int WJEXIT_run_user_function(const char* library, FSPEC* spec, int* rc, const char* entry,
                             WJEXIT_unload_fn_t unload_function, bool unload) {
  const std::string name = library ? library : "";
  const int result = run(name, spec, rc, entry);
  UserLibraries& u = user_libraries();
  u.calls.push_back(host::UserFunctionCall{name, entry ? entry : "",
                                           spec ? std::string(spec->text, static_cast<std::size_t>(std::clamp(
                                                                                 spec->length, 0, 259)))
                                                : std::string(),
                                           rc ? *rc : 0, result});
  if (unload && u.loaded.erase(name) != 0 && unload_function) unload_function(name.c_str());
  return result;
}

namespace host {

void register_user_function(const std::string& library, const std::string& entry, WJEXIT_user_function_t function) {
  auto& table = user_libraries().table;
  if (function) {
    table[library][entry] = std::move(function);
    return;
  }
  auto lib = table.find(library);
  if (lib == table.end()) return;
  lib->second.erase(entry);
  if (lib->second.empty()) table.erase(lib);
}

bool user_library_loaded(const std::string& library) { return user_libraries().loaded.contains(library); }
const std::vector<UserFunctionCall>& user_function_calls() { return user_libraries().calls; }

}  // namespace host
