/*
 * Finds, reads and removes files, reporting through CAM_FILE_k codes. A path found by the search
 * can be passed to the open call, whose handle then serves the read calls until it is closed; the
 * handle owns the stdio stream, so each successful open needs exactly one close. Path checks take
 * an error_code, so a missing or unreachable file gives a result code rather than a filesystem
 * exception.
 */
#include "host/cam_file.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "adapters.hpp"
#include "host/env.hpp"

struct CAM_FILE_s {
  std::FILE* stream = nullptr;
};

namespace {

bool regular_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The directories of a "$VARIABLE" reference; empty for anything else.
std::string directories_of(const char* search_path) {
  if (!search_path || search_path[0] != '$' || !search_path[1]) return {};
  std::optional<std::string> value = host::env_get(search_path + 1);
  return value ? *value : std::string();
}

}  // namespace

int CAM_FILE_make_filename(const char* search_path, const char* name, std::string* path) {
  if (path) path->clear();
  if (!name || !*name || !path) return CAM_FILE_kNotFound;
  if (regular_file(name)) {
    *path = name;
    return CAM_FILE_kOk;
  }
  // Joining a directory with an absolute name yields just that name, so searching on could not
  // help.
  if (std::filesystem::path(name).is_absolute()) return CAM_FILE_kNotFound;
  std::istringstream directories(directories_of(search_path));
  for (std::string directory; std::getline(directories, directory, ':');) {
    if (directory.empty()) continue;
    std::filesystem::path candidate = std::filesystem::path(directory) / name;
    if (!regular_file(candidate)) continue;
    *path = candidate.string();
    return CAM_FILE_kOk;
  }
  return CAM_FILE_kNotFound;
}

int CAM_FILE_open_text(const char* path, int mode, CAM_FILE_s** file) {
  if (file) *file = nullptr;
  if (!path || !file || mode != CAM_FILE_READ) return CAM_FILE_kBadRequest;
  if (!regular_file(path)) return CAM_FILE_kOpenFailed;
  std::FILE* stream = std::fopen(path, "r");
  if (!stream) return CAM_FILE_kOpenFailed;
  *file = new CAM_FILE_s{stream};
  return CAM_FILE_kOk;
}

int CAM_FILE_read_text(CAM_FILE_s* file, char* buffer, std::size_t size) {
  // fgets needs room for one character and the terminator, hence at least 2.
  if (!file || !buffer || size < 2) return CAM_FILE_kBadRequest;
  // A request beyond int is read in pieces of the largest size fgets takes.
  const int limit = size > 0x7fffffff ? 0x7fffffff : static_cast<int>(size);
  if (!std::fgets(buffer, limit, file->stream)) {
    buffer[0] = '\0';
    return CAM_FILE_kEndOfFile;
  }
  return CAM_FILE_kOk;
}

void CAM_FILE_close(CAM_FILE_s* file) {
  if (!file) return;
  std::fclose(file->stream);
  delete file;
}

int CAM_validate_file_spec(const char* path) {
  if (!path || !*path) return CAM_FILE_kBadRequest;
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored) ? CAM_FILE_kOk : CAM_FILE_kNotFound;
}

int CAM_FILE_remove(const char* path) {
  if (!path || !*path) return CAM_FILE_kBadRequest;
  std::error_code error;
  return std::filesystem::remove(path, error) ? CAM_FILE_kOk : CAM_FILE_kNotFound;
}

std::string CAM_FILE_ask_location(const char* path) {
  if (!path || !*path) return {};
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still has a location.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? std::string(path) : absolute.lexically_normal().string();
}
