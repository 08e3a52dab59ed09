// The platform loader: opens a library at run time, finds its entry points
// and closes it again; and the interfaces that loaded libraries offer by name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/legacy/files.hpp"

using LDR_handle_t = void*;

// Opens the library (its static initialisers run); null and a message on
// failure. A path with a directory part is opened as given (the host's own
// libraries); a bare name is a module of the module directory, found as
// LDR_LoadModule finds it.
LDR_handle_t LDR_load_image(const char* path, std::string* error);
void* LDR_FindSymbol(LDR_handle_t library, const char* name);
// Closes the library; answers false when the platform refused.
bool LDR_unload_image(LDR_handle_t library);

// Modules: libraries of the host that are opened by bare name (such as
// "camvm") from the module directory the host configured. A name is the
// module's file name, with or without the platform's extension ".so"; a
// name with a directory part, or with "..", is refused, and so is any name
// while no module directory is configured. No path is ever taken from the
// environment, and a bare name never reaches the platform's own search.
//
// Flags: LDR_MODULE_RESOLVE_NOW binds every symbol of the module when it
// opens (else on first call); LDR_MODULE_GLOBAL offers the module's symbols
// to the modules opened after it. Other bits are refused. The usual flags
// are both (17).
constexpr int LDR_MODULE_RESOLVE_NOW = 0x01;
constexpr int LDR_MODULE_GLOBAL = 0x10;
// Opens the module; null and a message on failure (nothing is opened then).
LDR_handle_t LDR_LoadModule(const char* name, int flags, std::string* error);
// The platform's extension of library files (".so").
const char* LDR_get_default_ext();

namespace ZQS::System {

// Interfaces of other libraries, looked up by library name and interface type name.
class LibraryCallbackRegistrant {
 public:
  static void* GetInterfaceInternal(const char* library, const char* type_name);
  // Host side: offers (or, with null, withdraws) an interface in this context.
  static void RegisterInterface(const char* library, const char* type_name, void* interface);
};

}  // namespace ZQS::System

// Runs a function in the toolkit's global context (at once, in the stand-in).
void zqUIbranchToGlobal(int value, void (*function)(int), void* callback_info);

namespace ZQS::System {

// The interface of the sibling CAM interface library "libpellandrit".
class ILibPellandrit {
 public:
  virtual ~ILibPellandrit() = default;
  virtual void RefreshAfterUndo(int value) = 0;
  // Operation 4: serves the host's CAM interop callback with its three
  // arguments and answers the callback's result.
  virtual void* ServeInteropCallback(int value, void* first, void* second) = 0;
};

}  // namespace ZQS::System

// User functions: entry points of user libraries that the host runs at
// user exits ("wjusr" after an operation's dialog ended with OK, "wjnopr"
// when an operation was made). The host keeps the user libraries in an
// in-process table by library name: no library is opened from a path.
// A user function reads the record and sets the return code.
using WJEXIT_user_function_t = std::function<void(FSPEC* spec, int* rc)>;
// Told when a user library is unloaded, with the library's name.
using WJEXIT_unload_fn_t = void (*)(const char* library);

// Results of WJEXIT_run_user_function (the function's own answer is in rc).
enum WJEXIT_result_t : int {
  WJEXIT_OK = 0,
  WJEXIT_NO_LIBRARY = -1,        // no user library of that name
  WJEXIT_NO_ENTRY = -2,          // the library has no entry point of that name
  WJEXIT_FUNCTION_FAILED = -3,   // the user function raised an error
  WJEXIT_BAD_ARGUMENTS = -4,     // no record, return code or entry name
};
// Runs the entry point of the user library with the record; rc is set to 0
// first, then to what the function sets. The library is loaded on first
// use; with `unload` true it is unloaded after the call, and the unload
// function (may be null) is told.
int WJEXIT_run_user_function(const char* library, FSPEC* spec, int* rc, const char* entry,
                             WJEXIT_unload_fn_t unload_function, bool unload);

namespace host {

// Host side: the directory the modules are opened from (empty: none, the
// state of a fresh context; setting "" clears it). The directory must
// exist; a relative one is kept as an absolute path. Answers false, and
// changes nothing, when the directory does not exist.
bool set_module_directory(const std::string& directory);
const std::string& module_directory();
// The file a module name stands for in the module directory; false and a
// message when the name is refused or no such module exists.
bool resolve_module(const char* name, std::string* path, std::string* error);
// The module names asked for in this context (LDR_LoadModule, and
// LDR_load_image with a bare name), oldest first, refused ones included.
const std::vector<std::string>& module_requests();

// Host side: offers an entry point of a user library in this context (the
// library exists once it has one); a null function withdraws it.
void register_user_function(const std::string& library, const std::string& entry, WJEXIT_user_function_t function);
bool user_library_loaded(const std::string& library);

struct UserFunctionCall {
  std::string library;
  std::string entry;
  std::string spec;  // the record's text
  int rc = 0;
  int result = 0;
};
// The user functions run (or asked for) in this context, oldest first.
const std::vector<UserFunctionCall>& user_function_calls();

// User exits by number, in the same in-process table: the site's exit reads
// the name record and sets the response and the status (host/legacy/
// user_exits.hpp runs them). Nothing is loaded from the environment or a
// path. A null function withdraws the exit.
using UserExitFunction = std::function<void(FSPEC* name, int* response, int* status)>;
void register_user_exit(int number, UserExitFunction function);
// Runs exit `number` with the record, the response and the status as the
// caller holds them; false, and nothing run, when no exit of that number is
// offered. An exit that raises an error gives WJEXIT_FUNCTION_FAILED in the
// status.
bool run_user_exit(int number, FSPEC* name, int* response, int* status);

struct UserExitCall {
  int number = 0;
  std::string name;  // the record's text as given
  bool found = false;
  int response = 0;  // as the caller got them back
  int status = 0;
};
// The user exits asked for in this context, oldest first.
const std::vector<UserExitCall>& user_exit_calls();

}  // namespace host
