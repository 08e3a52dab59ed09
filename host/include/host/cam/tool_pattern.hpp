// Tool pattern files of the CAM utilities: during tool-path display the tool
// can be drawn as a pattern of points read from such a file.
//
// The file is text. Its first line that is neither blank nor a comment ('#')
// is the header "TOOL PATTERN 1"; every further such line holds the three
// coordinates of one point of the pattern ("x y z").
#pragma once

#include <string>
#include <vector>

// Results of cam_ver_tool_ptrn.
enum CAM_tool_pattern_status_t : int {
  CAM_PATTERN_OK = 0,          // a pattern that can be used
  CAM_PATTERN_NO_NAME = 1,     // no name given: nothing to verify
  CAM_PATTERN_MALFORMED = 2,   // not a pattern file (header or a point line wrong)
  CAM_PATTERN_NO_POINTS = 3,   // a pattern file without points
  CAM_PATTERN_NO_ACCESS = 4,   // the file cannot be read
};

// Verifies the pattern file `file_name` (null or empty: no name). The
// pattern display flag is switched off when the file cannot be used (2 to
// 4); it is left as it is otherwise.
int cam_ver_tool_ptrn(const char* file_name, int* pattern_display);

namespace host {

struct PatternPoint {
  double x = 0, y = 0, z = 0;
};
// The points of a pattern file; false (and the status) when it cannot be used.
bool read_tool_pattern(const std::string& path, std::vector<PatternPoint>* points, int* status);

}  // namespace host
