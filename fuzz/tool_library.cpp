// Tool library files and the conversion of an old library: the input's
// first byte chooses which file it stands for (the old library, or one of
// the tool-library directory's four databases or the old library's
// companions), the rest is that file; the others are the tests' fixtures.
// The libraries are read as the CAM session reads them: through its tool,
// holder and tracking-point interpreters (init_db, the query, holders and
// tracking points loaded by reference), the tool library answering through
// the sample definition. A conversion that is refused (among the refusals a
// library class without its end line or in two blocks, and an old library
// without any class or tool) leaves every file of the library and of the
// old library as it was, and no converted copy; one that goes through
// leaves every library database it wrote with one closed block per class.
#include "fuzz_common.hpp"
#include "host/cam/session.hpp"
#include "host/cam/tool_library.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "tools/ui_tool_lib_convert.hpp"
#include "tools/ui_tool_lib_files.hpp"
#include "sample_libraries.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The file the input stands for, by its directory (lib or old) and name.
const std::pair<const char*, const char*> kFiles[] = {
    {"old", "old_metric_tools.dat"},       {"lib", "tool_database.dat"},
    {"lib", "segmented_tool_database.dat"}, {"lib", "holder_database.dat"},
    {"lib", "trackpoint_database.dat"},     {"old", "holder_database.dat"},
    {"old", "segmented_tool_database.dat"}, {"old", "trackpoint_database.dat"},
};

std::map<std::string, std::string> contents(const fs::path& directory) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    out[entry.path().filename().string()] = text.str();
  }
  return out;
}

void write(const fs::path& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

// The tests' fixtures, read once: each input writes them afresh with the
// streams, which carry on after a signal (libFuzzer's timer) interrupts a
// write, where a kernel-side file copy would fail with EINTR.
const std::map<std::string, std::map<std::string, std::string>>& fixture_files() {
  static const auto files = [] {
    const fs::path fixtures = CAMUI_FUZZ_TOOL_LIB_DATA;
    return std::map<std::string, std::map<std::string, std::string>>{{"lib", contents(fixtures / "tool_lib")},
                                                                     {"old", contents(fixtures / "tool_lib_old")}};
  }();
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  camui::fuzz::Session session;
  const fs::path root = host::temp_directory();
  for (const auto& [dir, files] : fixture_files()) {
    fs::create_directories(root / dir);
    for (const auto& [name, text] : files) write(root / dir / name, text.data(), text.size());
  }
  const auto& [dir, name] = kFiles[data[0] % std::size(kFiles)];
  write(root / dir / name, reinterpret_cast<const char*>(data + 1), size - 1);
  host::env_set_overlay("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", (root / "lib").string());
  const auto before = contents(root / "lib");
  const auto old_before = contents(root / "old");
  tool_lib::ConvertRequest request;
  request.input = root / "old" / "old_metric_tools.dat";
  request.output = root / "old" / "old_metric_tools.dat_converted";
  request.library_dir = root / "lib";
  // The CAM session with its interpreters, current for this input only.
  struct CurrentSession {
    ZID_arssion session;
    CurrentSession() { ZID_arssion_set_current(&session); }
    ~CurrentSession() { ZID_arssion_set_current(nullptr); }
  } cam;
  host::testing::open_sample_tool_library(&cam.session);
  tool_lib::SessionLibrarySource library;
  tool_lib::ConvertSummary summary;
  try {
    summary = tool_lib::convert_tool_database(request, library);
  } catch (const tool_lib::ToolLibFileError&) {
    std::error_code ec;
    if (contents(root / "lib") != before || contents(root / "old") != old_before || fs::exists(request.output, ec))
      std::abort();
    return 0;
  }
  const std::pair<bool, const char*> written[] = {
      {summary.tool_database_changed, "tool_database.dat"},
      {summary.segmented_database_changed, "segmented_tool_database.dat"},
      {summary.holder_database_changed, "holder_database.dat"},
      {summary.track_point_database_changed, "trackpoint_database.dat"},
  };
  for (const auto& [changed, file] : written) {
    if (!changed) continue;
    try {
      tool_lib::check_class_blocks(tool_lib::read_lines(root / "lib" / file), file);
    } catch (const tool_lib::ToolLibFileError&) {
      std::abort();
    }
  }
  return 0;
}
