// Demo host: loads the CAM user-interface library at run time as the host
// application does, installs a host context with the text console driver and
// runs a demonstration dialog derived from the library's custom-item dialog
// class. `--script FILE` works the dialogs from a file instead of the terminal.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo_dialog.hpp"
#include "demo_param.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/toolkit/console_driver.hpp"

namespace {

struct Options {
  std::string script;
  std::string library = CAMUI_DEFAULT_LIBRARY;
  bool param = false;  // the parameter demonstration in place of the dialog one
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--script" || arg == "--library") && i + 1 < argc) {
      (arg == "--script" ? options.script : options.library) = argv[++i];
    } else if (arg == "--param") {
      options.param = true;
    } else if (arg == "--help" || arg == "-h") {
      return false;
    } else {
      std::cerr << "camui_demo: unknown argument '" << arg << "'\n";
      return false;
    }
  }
  return true;
}

// The loaded library, unloaded on every path out.
class Library {
 public:
  explicit Library(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) {}
  ~Library() {
    if (handle_) dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  explicit operator bool() const { return handle_ != nullptr; }
  void* symbol(const char* name) const { return dlsym(handle_, name); }

 private:
  void* handle_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << "usage: camui_demo [--param] [--script FILE] [--library PATH]\n";
    return 2;
  }
  std::ifstream script;
  if (!options.script.empty()) {
    script.open(options.script);
    if (!script) {
      std::cerr << "camui_demo: cannot read the script '" << options.script << "'\n";
      return 2;
    }
  }

  Library library(options.library);
  if (!library) {
    std::cerr << "camui_demo: cannot load the library '" << options.library << "': " << dlerror() << "\n";
    return 1;
  }
  demo::LibraryEntries entries{
      reinterpret_cast<void (*)()>(library.symbol("UI_CSTD_init_class")),
      reinterpret_cast<UI_CSTD_descriptor_s* (*)()>(library.symbol("UI_CSTD_ask_descriptor")),
      [&library](const char* name) { return library.symbol(name); }};
  if (!entries.init_class || !entries.ask_descriptor) {
    std::cerr << "camui_demo: the library does not offer the dialog class entry points\n";
    return 1;
  }
  std::cout << "library loaded: " << options.library.substr(options.library.rfind('/') + 1) << "\n";

  std::istream& in = options.script.empty() ? std::cin : script;
  host::ConsoleDriver console(in, std::cout, !options.script.empty());
  host::ScopedHost host(console);
  demo::StatusEntries status{
      reinterpret_cast<void (*)()>(library.symbol("UI_CAM_STATUS_register_ui_component")),
      reinterpret_cast<decltype(&UI_CAM_STATUS_add_real)>(library.symbol("UI_CAM_STATUS_add_real")),
      reinterpret_cast<decltype(&UI_CAM_STATUS_add_integer)>(library.symbol("UI_CAM_STATUS_add_integer"))};
  if (options.param && (!status.register_components || !status.add_real || !status.add_integer)) {
    std::cerr << "camui_demo: the library does not offer the status items\n";
    return 1;
  }
  try {
    if (options.param) return demo::run_param_demonstration(status, std::cout);
    return demo::run_demonstration(entries, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "camui_demo: " << e.what() << "\n";
    return 1;
  }
}
