/*
 * Splits and joins part paths at '/' and reads the units from the text header of a part file. For
 * the header, PFEDIT_open_part parses the file and hands out an owned handle,
 * PFEDIT_ask_header_info copies from it, and PFEDIT_close_part deletes it.
 */
#include "host/part_file.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "host/units.hpp"

bool PART_exists_on_disk(const char* path) {
  if (!path || !*path) return false;
  std::error_code ec;
  // The error_code overload makes an unreadable path answer false instead of throwing.
  return std::filesystem::is_regular_file(path, ec);
}

// "/a/b.prt" gives "/a" and "b.prt", and "/b.prt" gives "/" and "b.prt". Both outputs are cleared
// first, so they are empty when "a/" or ".." returns PART_ERROR_NO_LEAF.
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

std::string PART_add_leaf(const std::string& directory, const std::string& leaf) {
  if (directory.empty()) return leaf;
  return directory.back() == '/' ? directory + leaf : directory + "/" + leaf;
}

// ---- part headers ------------------------------------------------------------------

struct PFEDIT_part_s {
  PFEDIT_header_s header;
};

namespace {

std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

int PFEDIT_open_part(const char* path, PFEDIT_part_s** part) {
  if (part) *part = nullptr;
  if (!path || !part || !PART_exists_on_disk(path)) return PART_ERROR_NO_FILE;
  std::ifstream in(path);
  if (!in) return PART_ERROR_NO_FILE;
  auto made = std::make_unique<PFEDIT_part_s>();
  std::string line;
  while (std::getline(in, line)) {
    line = trimmed(line);
    // The header ends at the first line starting with '[', so a units line further down is not
    // read.
    if (line.starts_with('[')) break;
    const auto equals = line.find('=');
    if (equals == std::string::npos || trimmed(line.substr(0, equals)) != "units") continue;
    const std::string value = trimmed(line.substr(equals + 1));
    // The first units line decides, even when its value is neither inch nor metric and so counts
    // as unknown.
    made->header.units = value == "inch" ? PART_UNITS_INCH : value == "metric" ? PART_UNITS_MM : PART_UNITS_UNKNOWN;
    break;
  }
  *part = made.release();
  return 0;
}

int PFEDIT_ask_header_info(const PFEDIT_part_s* part, PFEDIT_header_s* header) {
  if (!part || !header) return PART_ERROR_NO_FILE;
  *header = part->header;
  return 0;
}

void PFEDIT_close_part(PFEDIT_part_s* part) { delete part; }
