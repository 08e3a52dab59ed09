/*
 * Writes small pattern files into a sandbox and checks that verifying a file and reading its
 * points reach the same verdict. A usable file has the header line and then at least one line of
 * three numbers; comments and blank lines may stand among them. Verification answers with a status
 * and clears the caller's display flag when a named file fails, while the reader returns a bool
 * and empties the points.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/cam/tool_pattern.hpp"
#include "host_test.hpp"
#include "sandbox.hpp"

namespace tool_pattern_test {
namespace {

class ToolPatternTest : public host::testing::HostTest {
 protected:
  host::testing::Sandbox box;
};

TEST_F(ToolPatternTest, VerifiesByWhatTheFileHolds) {
  struct Case {
    const char* name;
    const char* text;  // null: no such file
    int status;
  };
  const Case cases[] = {
      {"good.pat", "# a square\nTOOL PATTERN 1\n0 0 0\n10 0 0\n\n10 10 0\n", CAM_PATTERN_OK},
      {"padded.pat", "  TOOL PATTERN 1  \n1.5 -2 3e1\n", CAM_PATTERN_OK},
      {"empty.pat", "TOOL PATTERN 1\n# nothing\n", CAM_PATTERN_NO_POINTS},
      {"header.pat", "TOOL PATTERN 2\n0 0 0\n", CAM_PATTERN_MALFORMED},
      {"blank.pat", "", CAM_PATTERN_MALFORMED},
      {"short.pat", "TOOL PATTERN 1\n0 0\n", CAM_PATTERN_MALFORMED},
      {"long.pat", "TOOL PATTERN 1\n0 0 0 4\n", CAM_PATTERN_MALFORMED},
      {"late.pat", "TOOL PATTERN 1\n0 0 0\n1\xb0 0 0\n", CAM_PATTERN_MALFORMED},
      {"word.pat", "TOOL PATTERN 1\n0 zero 0\n", CAM_PATTERN_MALFORMED},
      {"missing.pat", nullptr, CAM_PATTERN_NO_ACCESS},
  };
  for (const Case& c : cases) {
    const std::string path = box.path(c.name);
    if (c.text) std::ofstream(path) << c.text;
    int display = 1;
    EXPECT_EQ(cam_ver_tool_ptrn(path.c_str(), &display), c.status) << c.name;
    EXPECT_EQ(display, c.status == CAM_PATTERN_OK ? 1 : 0) << c.name;
    // A file that cannot be used gives no points, not those before its fault.
    std::vector<host::PatternPoint> points(1);
    // The vector goes in with one element, so a refused read has to empty it. The null status
    // shows that the reader can do without one.
    EXPECT_EQ(host::read_tool_pattern(path, &points, nullptr), c.status == CAM_PATTERN_OK) << c.name;
    if (c.status != CAM_PATTERN_OK) { EXPECT_TRUE(points.empty()) << c.name; }
  }
  int display = 1;
  EXPECT_EQ(cam_ver_tool_ptrn("", &display), CAM_PATTERN_NO_NAME);
  EXPECT_EQ(cam_ver_tool_ptrn(nullptr, nullptr), CAM_PATTERN_NO_NAME);
  EXPECT_EQ(display, 1) << "nothing to verify leaves the flag";

  std::vector<host::PatternPoint> points;
  int status = -1;
  ASSERT_TRUE(host::read_tool_pattern(box.path("good.pat"), &points, &status));
  // good.pat has six lines; the comment, the header and the blank line give no points, which
  // leaves three, the last being 10 10 0.
  ASSERT_EQ(points.size(), 3u);
  EXPECT_DOUBLE_EQ(points[2].y, 10.0);
}

}  // namespace
}  // namespace tool_pattern_test
