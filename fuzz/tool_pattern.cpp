// Tool pattern files of the tool-path display: verified, then read.
#include "fuzz_common.hpp"
#include "host/cam/tool_pattern.hpp"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const auto path = session.write_file("tool.pat", camui::fuzz::as_text(data, size));
  int display = 1;
  const int verified = cam_ver_tool_ptrn(path.c_str(), &display);
  std::vector<host::PatternPoint> points;
  int status = -1;
  const bool read = host::read_tool_pattern(path.string(), &points, &status);
  // Both say the same; a pattern that cannot be used has no points and
  // switches the display off.
  if (status != verified || read != (status == CAM_PATTERN_OK)) std::abort();
  if (!read && (!points.empty() || display != 0)) std::abort();
  return 0;
}
