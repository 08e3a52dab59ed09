// Demo host: parses its options, reports the CAM user-interface library it
// loaded (linked, as the host links the library's import library), installs
// a host context with the text console driver and starts the console
// session: by default a CAM session over the sample setup with the operation
// navigator; `--dialog` and `--param` run the older demonstrations instead.
// `--script FILE` takes the steps from a file instead of the terminal.
// `-cam_dv FILE` (or its quoted form) starts the demo as the companion CAD
// product starts the host: the library opens or updates the part first.
// `--help=markdown` prints the verb reference as docs/demo-verbs.md holds it.
// Exit codes: 0 done, 1 the session failed, 2 the command line or the script
// cannot be used.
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
#include <vector>

#include "console.hpp"
#include "demo_dialog.hpp"
#include "demo_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/context.hpp"
#include "host/loader.hpp"
#include "host/om/object_model.hpp"
#include "host/strings.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host_modules.hpp"
#include "interop_start.hpp"
#include "navigator_session.hpp"
#include "platform/text.hpp"

namespace {

constexpr const char* kUsage =
    "usage: camui_demo [--inspection | --dialog | --param] [--script FILE] [-cam_dv FILE]\n"
    "       camui_demo --help[=markdown]   (markdown: the session's verbs, as docs/demo-verbs.md)\n";

enum class Run { Navigator, Inspection, Dialog, Param };
enum class Help { None, Usage, Markdown };

struct Options {
  std::string script;
  std::vector<std::string> interop;  // the interop layer's start-up options
  Run run = Run::Navigator;
  Help help = Help::None;
};

struct RunOption {
  const char* option;
  Run run;
};
constexpr RunOption kRunOptions[] = {
    {"--inspection", Run::Inspection}, {"--dialog", Run::Dialog}, {"--param", Run::Param}};

// Reads the arguments; answers an error text when they cannot be used.
std::optional<std::string> parse(int argc, char** argv, Options& options) {
  const char* chosen = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string interop_error;
    if (demo::take_interop_option(argc, argv, i, options.interop, interop_error)) {
      if (!interop_error.empty()) return interop_error;
      continue;
    }
    std::string arg = argv[i];
    const RunOption* run = nullptr;
    for (const RunOption& r : kRunOptions)
      if (arg == r.option) run = &r;
    if (run) {
      if (chosen && arg != chosen) return std::string(chosen) + " and " + arg + " cannot be given together";
      chosen = run->option;
      options.run = run->run;
    } else if (arg == "--script") {
      if (i + 1 >= argc || !*argv[i + 1]) return "--script needs a script file";
      options.script = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      options.help = Help::Usage;
    } else if (arg == "--help=markdown") {
      options.help = Help::Markdown;
    } else {
      return "unknown option '" + platform::excerpt(arg) + "'";
    }
  }
  return std::nullopt;
}

// The whole script, read before anything runs, so that a script that cannot
// be read is refused up front; an error text when it cannot.
std::optional<std::string> read_script(const std::string& path, std::string& text) {
  const std::string shown = "'" + platform::excerpt(path) + "'";
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "the script " + shown + " is a directory, not a file";
  std::ifstream file(path, std::ios::binary);
  if (!file) return "cannot read the script " + shown + ": " + std::strerror(errno);
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) return "cannot read the script " + shown;
  return std::nullopt;
}

// The library's file, found from one of its entry points, and the number of
// object-model classes it registered when it was loaded.
std::string library_description() {
  Dl_info info{};
  std::string file = "the CAM library";
  if (dladdr(reinterpret_cast<void*>(&UI_ZID_art_session), &info) && info.dli_fname)
    file = std::filesystem::path(info.dli_fname).filename().string();
  int classes = 0;
  for (const auto& c : OM_ask_registered_classes())
    if (!c.from_host) ++classes;
  return file + ", " + std::to_string(classes) + " object-model classes registered";
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (auto error = parse(argc, argv, options)) {
    std::cerr << "camui_demo: " << *error << "\n" << kUsage;
    return 2;
  }
  if (options.help == Help::Usage) {
    std::cout << kUsage;
    return 0;
  }
  if (options.help == Help::Markdown) {
    demo::print_verb_reference_markdown(std::cout);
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

  std::cout << "library loaded: " << library_description() << "\n";
  std::istream& in = options.script.empty() ? std::cin : script;
  host::ConsoleDriver driver(in, std::cout, !options.script.empty());
  // Typed steps: an animation plays between them until the next line comes.
  if (options.script.empty()) driver.setInputFd(0);
  host::ScopedHost host(driver);
  host::set_module_directory(host::testing::module_dir());
  try {
    if (!options.interop.empty()) demo::start_interop(options.interop, std::cout);
    switch (options.run) {
      case Run::Dialog: return demo::run_dialog_demonstration(std::cout);
      case Run::Param: return demo::run_param_demonstration(std::cout);
      case Run::Navigator:
      case Run::Inspection: break;
    }
    demo::Console console(driver, std::cout);
    return demo::run_navigator_session(console, options.run == Run::Inspection);
  } catch (const std::exception& e) {
    std::cerr << "camui_demo: " << e.what() << "\n";
    return 1;
  }
}
