// Temporary: removed when the holder object and its library export land.
// The holder records of a tool for the holder database, as far as the tool
// describes its holder today: its library reference (attribute 1063) and
// one milling section of its holder diameter and length (1064, 1065).
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/param.hpp"
#include "host/cam/tool_shape.hpp"

namespace host::cam::temporary {

inline std::vector<std::pair<std::string, std::string>> holder_export_lines(const ZQS::PARAM& tool,
                                                                            const std::string& libref) {
  const double diameter = tool.ask_length(PARAM_ATT_HOLDER_DIAMETER);
  const double length = tool.ask_length(PARAM_ATT_HOLDER_LENGTH);
  char header[512];
  std::snprintf(header, sizeof header, " | 1 | 1 | 0 | 1 | %.5f | %.5f | %.5f |  ", 0.0, diameter, diameter);
  char section[512];
  std::snprintf(section, sizeof section, " | 2 | 1 | %.5f | %.5f | %.5f | %.5f", diameter, length, 0.0, 0.0);
  return {{"HOLDER", "DATA | " + libref + header}, {"MILLING_DRILLING", "DATA | " + libref + section}};
}

}  // namespace host::cam::temporary
