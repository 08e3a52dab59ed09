// Text files written line by line through the host's file layer (CFI_open_file).
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"

namespace {

struct OpenFile {
  std::string path;
  std::string text;
};
struct TextFileState {
  std::map<int, OpenFile> files;
  int next = 1;
};
TextFileState& cam_text_files_state() { return host::context().slot<TextFileState>(); }

}  // namespace

// Opening only reserves a handle and an empty buffer; the text reaches the disk in CFI_close_file.
// Handles count from 1, so 0 marks a failed open.
int CFI_open_file(const char* name, int, int, int, int* handle) {
  if (handle) *handle = 0;
  if (!name || !*name || !handle) return CFI_kOpenFailed;
  const std::filesystem::path path(name);
  std::error_code ec;
  // A bare name such as "a.txt" has no parent part, so the current directory is checked.
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  if (!std::filesystem::is_directory(directory, ec)) return CFI_kOpenFailed;
  struct stat info{};
  // lstat does not follow links, so an existing link is refused even when it leads to a regular
  // file; a name not yet present passes.
  if (::lstat(name, &info) == 0 && !S_ISREG(info.st_mode)) return CFI_kOpenFailed;
  TextFileState& s = cam_text_files_state();
  *handle = s.next++;
  s.files[*handle] = OpenFile{name, {}};
  return 0;
}

int CFI_write_line(int handle, const std::string& line) {
  auto& files = cam_text_files_state().files;
  const auto it = files.find(handle);
  if (it == files.end()) return CFI_kOpenFailed;
  it->second.text += line;
  it->second.text += '\n';
  return 0;
}

int CFI_close_file(int handle) {
  auto& files = cam_text_files_state().files;
  const auto it = files.find(handle);
  if (it == files.end()) return CFI_kOpenFailed;
  // Taken out of the map before writing, so the handle is spent even when the write fails.
  const OpenFile file = std::move(it->second);
  files.erase(it);
  try {
    host::write_file_atomically(file.path, file.text);
  } catch (const host::Error&) {
    return CFI_kOpenFailed;
  }
  return 0;
}
