// Verbs of the machine-simulation export: `vm export DIR` runs the export
// command of the current setup with DIR as the simulation library's default
// output directory; the console answers the options dialog (ok | cancel),
// and the files the export wrote are printed.
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "console.hpp"
#include "framework/ui_cam_vmde.hpp"
#include "host/env.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

namespace fs = std::filesystem;

// The regular files of a directory with the time each was written last
// (none when the directory does not exist).
std::map<fs::path, fs::file_time_type> files_in(const fs::path& directory) {
  std::map<fs::path, fs::file_time_type> files;
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code item;
    if (it->is_regular_file(item)) files[it->path()] = it->last_write_time(item);
  }
  return files;
}

void print_file(Console& console, const fs::path& file) {
  console.out() << "written: " << file.generic_string() << "\n";
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) console.out() << "  " << line << "\n";
}

void vm(Console& console, const std::vector<std::string>& operands) {
  if (operands[0] != "export") {
    console.refuse("'vm' takes export DIR, not '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  const fs::path directory = operands[1];
  const auto before = files_in(directory);
  {
    host::ScopedEnv output("ZQII_CAM_VM_EXPORT_DIR", directory.string());
    UI_CAM_export_vmde();
  }
  int written = 0;
  for (const auto& [file, time] : files_in(directory)) {
    auto old = before.find(file);
    if (old != before.end() && old->second == time) continue;
    print_file(console, file);
    ++written;
  }
  if (written == 0) console.out() << "(nothing was written to " << directory.generic_string() << ")\n";
}

const VerbArea kVm("Machine simulation",
                   {
                       {"vm", "export DIR",
                        "export the setup to the machine-simulation library (loaded on first use from the host's "
                        "module directory) into DIR through its options dialog, and print the files written",
                        2, 2, vm},
                   },
                   "  the export's options dialog takes ok or cancel; the export's errors and warnings are shown\n"
                   "  titled \"Vexmor Virtual Machine\"\n");

}  // namespace
}  // namespace demo
