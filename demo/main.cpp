// Demo host: loads the CAM user-interface library at run time as the host
// application does, installs a host context with the text console driver and
// runs a demonstration dialog derived from the library's custom-item dialog
// class. `--script FILE` works the dialogs from a file instead of the terminal.
// Exit codes: 0 done, 1 the library cannot be used, 2 the command line or the
// script cannot be used.
#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "demo_dialog.hpp"
#include "demo_param.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/console_driver.hpp"

namespace {

constexpr const char* kUsage = "usage: camui_demo [--param] [--script FILE] [--library PATH]\n";

struct Options {
  std::string script;
  std::string library = CAMUI_DEFAULT_LIBRARY;
  bool param = false;  // the parameter demonstration in place of the dialog one
  bool help = false;
};

// Reads the arguments; answers an error text when they cannot be used.
std::optional<std::string> parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--script" || arg == "--library") {
      if (i + 1 >= argc || !*argv[i + 1])
        return arg + (arg == "--script" ? " needs a script file" : " needs the path of the library");
      (arg == "--script" ? options.script : options.library) = argv[++i];
    } else if (arg == "--param") {
      options.param = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else {
      return "unknown option '" + host::excerpt(arg) + "'";
    }
  }
  return std::nullopt;
}

// The whole script, read before anything runs, so that a script that cannot
// be read is refused up front; an error text when it cannot.
std::optional<std::string> read_script(const std::string& path, std::string& text) {
  const std::string shown = "'" + host::excerpt(path) + "'";
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "the script " + shown + " is a directory, not a file";
  std::ifstream file(path, std::ios::binary);
  if (!file) return "cannot read the script " + shown + ": " + std::strerror(errno);
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) return "cannot read the script " + shown;
  return std::nullopt;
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
  if (auto error = parse(argc, argv, options)) {
    std::cerr << "camui_demo: " << *error << "\n" << kUsage;
    return 2;
  }
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  std::istringstream script;
  if (!options.script.empty()) {
    std::string text;
    if (auto error = read_script(options.script, text)) {
      std::cerr << "camui_demo: " << *error << "\n";
      return 2;
    }
    script.str(std::move(text));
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
