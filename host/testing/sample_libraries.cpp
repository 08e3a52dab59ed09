/*
 * Opens the interpreters of a CAM session and gives its libraries their files.
 * open_sample_libraries finishes by calling open_sample_tool_library, which also works by itself.
 * The two data-library functions take no session: each fills a directory with six files and
 * registers every path, leaving the files there afterwards.
 */
#include "sample_libraries.hpp"

#include <fstream>

#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/tool_library.hpp"

namespace host::testing {

// The path is a macro that has to be defined when this file is compiled.
std::string sample_library_dir() { return CAMHOST_SAMPLE_LIBRARY_DIR; }

void open_sample_libraries(const ZID_arssion* session) {
  host::cam::open_setup_template_interpreter(session);
  for (CAM_library library : CAM_kLibraries) host::cam::open_library_interpreter(session, library);
  // The record file is set on the interpreter this call answers; the loop above drops its answers.
  host::cam::open_library_interpreter(session, CAM_library::tool_material)
      .set_record_file(sample_library_dir() + "/tool_materials.dat");
  host::cam::open_library_interpreter(session, CAM_library::part_material)
      .set_record_file(sample_library_dir() + "/part_materials.dat");
  // The tool, holder and tracking-point libraries read the tool-library
  // directories; the tool library answers through its definition.
  open_sample_tool_library(session);
}

void open_sample_tool_library(const ZID_arssion* session) {
  host::cam::open_tool_library_interpreters(session);
  // The definition runs in the tool interpreter, so the interpreters are opened first.
  host::cam::load_tool_library_definition(session, sample_library_dir() + "/tool_library.tcl");
}

void use_sample_data_libraries(const std::filesystem::path& directory) {
  static const std::pair<CAM_data_library, const char*> kFiles[] = {
      {CAM_data_library::machining_data, "mcd_machining_data.dat"},
      {CAM_data_library::cut_method, "mcd_cut_methods.dat"},
      {CAM_data_library::tool_material, "mcd_tool_materials.dat"},
      {CAM_data_library::part_material, "mcd_part_materials.dat"},
      {CAM_data_library::machine, "mcd_machines.dat"},
      {CAM_data_library::tool_machining_data, "mcd_tool_machining_data.dat"},
  };
  std::filesystem::create_directories(directory);
  for (const auto& [library, name] : kFiles) {
    const std::filesystem::path copy = directory / name;
    // Without overwrite_existing a second run into the same directory would throw, as does a
    // missing sample file.
    std::filesystem::copy_file(std::filesystem::path(sample_library_dir()) / name, copy,
                               std::filesystem::copy_options::overwrite_existing);
    // A copy can take over read-only permissions from its source; adding owner write keeps it
    // storable and leaves its other permissions alone.
    std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    host::cam::set_data_library_file(library, copy);
  }
}

std::vector<std::filesystem::path> use_data_libraries(const std::filesystem::path& directory,
                                                      const std::array<std::string, 6>& texts) {
  // Ties the size of texts to the number of library kinds, so a new kind stops the build instead
  // of reading past the array.
  static_assert(CAM_kDataLibraries == 6, "one text a machining-data library");
  std::filesystem::create_directories(directory);
  std::vector<std::filesystem::path> files;
  for (int library = 0; library < CAM_kDataLibraries; ++library) {
    const std::filesystem::path path = directory / (std::to_string(library) + ".dat");
    // The unnamed stream closes at the end of this statement, so the text is on file before the
    // path is registered. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << texts[static_cast<std::size_t>(library)];
    host::cam::set_data_library_file(static_cast<CAM_data_library>(library), path);
    files.push_back(path);
  }
  return files;
}

}  // namespace host::testing
