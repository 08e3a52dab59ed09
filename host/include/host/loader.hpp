// The platform loader: opens a library at run time, finds its entry points
// and closes it again; and the interfaces that loaded libraries offer by name.
#pragma once

#include <string>

using LDR_handle_t = void*;

// Opens the library (its static initialisers run); null and a message on failure.
LDR_handle_t LDR_load_image(const char* path, std::string* error);
void* LDR_FindSymbol(LDR_handle_t library, const char* name);
// Closes the library; answers false when the platform refused.
bool LDR_unload_image(LDR_handle_t library);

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
};

}  // namespace ZQS::System
