/*
 * Reads a text file of tool pattern points and reports the result as a status code. Blank lines
 * and lines starting with # are skipped, the first line left must be the header, and each later
 * one must be a point. cam_ver_tool_ptrn runs the same read without taking the points, just to
 * check a file.
 */
#include "host/cam/tool_pattern.hpp"

#include <optional>
#include <sstream>

#include "host/file.hpp"

namespace host {
namespace {

constexpr const char* kHeader = "TOOL PATTERN 1";

bool is_blank_or_comment(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  return first == std::string::npos || line[first] == '#';
}

std::string pattern_trimmed(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  const std::size_t last = line.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

// Exactly three numbers are accepted: "1 2 3" passes, while "1 2", "1 2 3 4" and a point followed
// by a # remark fail.
bool parse_point(const std::string& line, PatternPoint* point) {
  std::istringstream in(line);
  if (!(in >> point->x >> point->y >> point->z)) return false;
  std::string rest;
  return !(in >> rest);
}

}  // namespace

bool read_tool_pattern(const std::string& path, std::vector<PatternPoint>* points, int* status) {
  int local = 0;
  int& out = status ? *status : local;
  // Cleared before any check, so a failed read leaves the caller with an empty list.
  if (points) points->clear();
  if (path.empty()) {
    out = CAM_PATTERN_NO_NAME;
    return false;
  }
  // A directory, a device or a file beyond the read limit cannot be read.
  const std::optional<std::string> text = read_whole_file(path, nullptr);
  if (!text) {
    out = CAM_PATTERN_NO_ACCESS;
    return false;
  }
  std::istringstream in(*text);
  // The points reach the caller only when the whole file is good.
  std::vector<PatternPoint> read;
  bool header_seen = false;
  std::string line;
  while (std::getline(in, line)) {
    if (is_blank_or_comment(line)) continue;
    if (!header_seen) {
      if (pattern_trimmed(line) != kHeader) {
        out = CAM_PATTERN_MALFORMED;
        return false;
      }
      header_seen = true;
      continue;
    }
    PatternPoint p;
    if (!parse_point(line, &p)) {
      out = CAM_PATTERN_MALFORMED;
      return false;
    }
    read.push_back(p);
  }
  if (!header_seen) {
    out = CAM_PATTERN_MALFORMED;
    return false;
  }
  if (read.empty()) {
    out = CAM_PATTERN_NO_POINTS;
    return false;
  }
  out = CAM_PATTERN_OK;
  if (points) *points = std::move(read);
  return true;
}

}  // namespace host

int cam_ver_tool_ptrn(const char* file_name, int* pattern_display) {
  int status = CAM_PATTERN_OK;
  host::read_tool_pattern(file_name ? file_name : "", nullptr, &status);
  // This relies on the numeric order of the status codes: those below CAM_PATTERN_MALFORMED leave
  // the caller's flag as it was.
  if (status >= CAM_PATTERN_MALFORMED && pattern_display) *pattern_display = 0;
  return status;
}
