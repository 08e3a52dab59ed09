#include "host/part_file.hpp"

#include <filesystem>
#include <system_error>

bool PART_exists_on_disk(const char* path) {
  if (!path || !*path) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

int PART_get_leaf(const char* path, std::string* directory, std::string* leaf) {
  if (directory) directory->clear();
  if (leaf) leaf->clear();
  const std::string text = path ? path : "";
  const std::size_t slash = text.find_last_of('/');
  const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return PART_ERROR_NO_LEAF;
  if (directory && slash != std::string::npos) *directory = slash == 0 ? "/" : text.substr(0, slash);
  if (leaf) *leaf = name;
  return 0;
}
