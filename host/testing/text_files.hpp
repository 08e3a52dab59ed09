// Reading and writing whole files in tests and the demo host's checks.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace host::testing {

// The file's bytes; "" when it cannot be read.
inline std::string read_text_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the bytes, making the file's directory first.
inline void write_text_file(const std::filesystem::path& path, const std::string& text) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace host::testing
