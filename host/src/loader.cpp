/*
 * Opens shared libraries and keeps the tables through which interfaces, user functions and user
 * exits are found, all in the host context. A library name without a slash goes through
 * resolve_module and is looked for in the configured module directory alone, while a path with a
 * slash goes to dlopen as it stands. User functions and exits are not looked up in those
 * libraries: they are registered as callables and found by library and entry name, or by number.
 * Module requests and user calls are logged even when they fail.
 */
#include "host/loader.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/strings.hpp"

namespace {

constexpr const char* kModuleExtension = ".so";
// Serves both as the flags for a bare name in LDR_load_image and as the mask of flags
// LDR_LoadModule knows.
constexpr int kModuleFlags = LDR_MODULE_RESOLVE_NOW | LDR_MODULE_GLOBAL;

struct Modules {
  std::string directory;
  std::vector<std::string> requests;
};

Modules& modules() { return host::context().slot<Modules>(); }

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Opens a file the host named exactly (never a bare name: the platform
// would search its own paths for that).
LDR_handle_t open_file(const std::string& path, int mode, std::string* error) {
  LDR_handle_t handle = dlopen(path.c_str(), mode);
  if (!handle) {
    // Read at once, since dlerror reports the latest failure and then clears it; it may give null.
    const char* message = dlerror();
    set_error(error, message ? message : "cannot open " + path);
  }
  return handle;
}

}  // namespace

namespace host {

bool set_module_directory(const std::string& directory) {
  if (directory.empty()) {
    modules().directory.clear();
    return true;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) return false;
  // Stored as an absolute path so that a later change of the working directory does not move it. A
  // failure returns before the assignment and leaves the old directory in use.
  const std::filesystem::path absolute = std::filesystem::absolute(directory, ec);
  if (ec) return false;
  modules().directory = absolute.lexically_normal().string();
  return true;
}

const std::string& module_directory() { return modules().directory; }
const std::vector<std::string>& module_requests() { return modules().requests; }

bool resolve_module(const char* name, std::string* path, std::string* error) {
  const std::string_view text = name ? name : "";
  if (text.empty()) {
    set_error(error, "no module name");
    return false;
  }
  // Appended piece by piece: `"\"" + temporary` trips a false -Wrestrict of GCC 12 at -O3.
  std::string shown = "\"";
  shown += host::excerpt(text);
  shown += "\"";
  // Without this test a name such as "../x" would be joined to the directory and lead out of it.
  if (text.find_first_of("/\\") != std::string_view::npos || text.find("..") != std::string_view::npos) {
    set_error(error, "the module name " + shown + " is refused: a module is named without a directory");
    return false;
  }
  const std::string& directory = modules().directory;
  if (directory.empty()) {
    set_error(error, "no module directory is configured, so the module " + shown + " cannot be opened");
    return false;
  }
  std::string file(text);
  // Both "abc" and "abc.so" lead to the file abc.so.
  if (!file.ends_with(kModuleExtension)) file += kModuleExtension;
  const std::filesystem::path candidate = std::filesystem::path(directory) / file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(candidate, ec)) {
    set_error(error, "no module " + shown + " in the module directory " + directory);
    return false;
  }
  if (path) *path = candidate.string();
  return true;
}

}  // namespace host

LDR_handle_t LDR_load_image(const char* path, std::string* error) {
  if (!path || !*path) {
    set_error(error, "no library name");
    return nullptr;
  }
  // A bare name is a module: one way of finding it, the module directory.
  if (std::strchr(path, '/') == nullptr) return LDR_LoadModule(path, kModuleFlags, error);
  return open_file(path, RTLD_NOW | RTLD_GLOBAL, error);
}

LDR_handle_t LDR_LoadModule(const char* name, int flags, std::string* error) {
  // Logged before the checks, so refused names are listed too, and a null name appears as an empty
  // one.
  modules().requests.emplace_back(name ? name : "");
  if ((flags & ~kModuleFlags) != 0) {
    set_error(error, "unknown module flags " + std::to_string(flags));
    return nullptr;
  }
  std::string path;
  if (!host::resolve_module(name, &path, error)) return nullptr;
  const int mode = ((flags & LDR_MODULE_RESOLVE_NOW) ? RTLD_NOW : RTLD_LAZY) |
                   ((flags & LDR_MODULE_GLOBAL) ? RTLD_GLOBAL : RTLD_LOCAL);
  return open_file(path, mode, error);
}

const char* LDR_get_default_ext() { return kModuleExtension; }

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

// A null interface removes the entry, so GetInterfaceInternal then finds nothing and gives null.
void LibraryCallbackRegistrant::RegisterInterface(const char* library, const char* type_name, void* interface) {
  if (interface)
    interfaces().table[{library, type_name}] = interface;
  else
    interfaces().table.erase({library, type_name});
}

}  // namespace ZQS::System

// Runs the function at once, before returning; nothing is queued and the callback info is not
// used.
void zqUIbranchToGlobal(int value, void (*function)(int), void* /*callback_info*/) {
  if (function) function(value);
}

// ---- user functions -------------------------------------------------------------

namespace {

struct UserLibraries {
  std::map<std::string, std::map<std::string, WJEXIT_user_function_t>> table;
  std::map<int, host::UserExitFunction> exits;  // the site's user exits by number
  std::set<std::string> loaded;
  std::vector<host::UserFunctionCall> calls;
  std::vector<host::UserExitCall> exit_calls;
};

std::string record_text(const FSPEC* spec) {
  if (!spec) return std::string();
  const int limit = static_cast<int>(sizeof spec->text) - 1;
  // The length is whatever the record holds, so it is clamped to the text: -3 gives an empty
  // string.
  return std::string(spec->text, static_cast<std::size_t>(std::clamp(spec->length, 0, limit)));
}

UserLibraries& user_libraries() { return host::context().slot<UserLibraries>(); }

// Each failure has its own code, tested in order: arguments, library, entry, then an exception
// from the function. *rc is cleared only once the pointers are known to be there.
int run(const std::string& library, FSPEC* spec, int* rc, const char* entry) {
  if (!spec || !rc || !entry) return WJEXIT_BAD_ARGUMENTS;
  *rc = 0;
  UserLibraries& u = user_libraries();
  auto lib = u.table.find(library);
  if (library.empty() || lib == u.table.end()) return WJEXIT_NO_LIBRARY;
  auto fn = lib->second.find(entry);
  if (fn == lib->second.end()) return WJEXIT_NO_ENTRY;
  // Marked before the call, so the library counts as loaded while the function runs and also when
  // it throws.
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

int WJEXIT_run_user_function(const char* library, FSPEC* spec, int* rc, const char* entry,
                             WJEXIT_unload_fn_t unload_function, bool unload) {
  const std::string name = library ? library : "";
  const int result = run(name, spec, rc, entry);
  UserLibraries& u = user_libraries();
  // Logged after the run, so the text and the return code are as the function left them.
  u.calls.push_back(host::UserFunctionCall{name, entry ? entry : "", record_text(spec), rc ? *rc : 0, result});
  // The erase tells whether the library was marked, by this run or an earlier one. The unload
  // function therefore does not run for a library that is not marked, nor twice without a run in
  // between.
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
  // Dropping the empty library makes a later run report WJEXIT_NO_LIBRARY instead of
  // WJEXIT_NO_ENTRY.
  if (lib->second.empty()) table.erase(lib);
}

bool user_library_loaded(const std::string& library) { return user_libraries().loaded.contains(library); }
const std::vector<UserFunctionCall>& user_function_calls() { return user_libraries().calls; }

void register_user_exit(int number, UserExitFunction function) {
  auto& exits = user_libraries().exits;
  if (function)
    exits[number] = std::move(function);
  else
    exits.erase(number);
}

// True means an exit was found and called, even if it threw and so left WJEXIT_FUNCTION_FAILED in
// the status. When the result is false, the response and status are untouched, which ufexit and
// wjexit build on.
bool run_user_exit(int number, FSPEC* name, int* response, int* status) {
  UserLibraries& u = user_libraries();
  // The name is taken before the exit can change it, unlike the text in the log of user functions.
  UserExitCall call{number, record_text(name), false, 0, 0};
  auto exit = u.exits.find(number);
  if (exit != u.exits.end() && name && response && status) {
    call.found = true;
    const UserExitFunction function = exit->second;  // the exit may change the table
    try {
      function(name, response, status);
    } catch (...) {
      *status = WJEXIT_FUNCTION_FAILED;
    }
  }
  call.response = response ? *response : 0;
  call.status = status ? *status : 0;
  // Pushed after the exit returns, so an exit run from inside another is logged ahead of it.
  u.exit_calls.push_back(std::move(call));
  return u.exit_calls.back().found;
}

const std::vector<UserExitCall>& user_exit_calls() { return user_libraries().exit_calls; }

}  // namespace host
