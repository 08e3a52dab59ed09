/*
 * Assigns fixed record lists to the tool and device libraries. Each call replaces the whole list
 * instead of adding to it, so records held before are dropped and a second call leaves no
 * duplicates. The two libraries are filled independently, in either order.
 */
#include "sample_tool_library.hpp"

#include "host/cam/library_db.hpp"
#include "host/cam/tool_library.hpp"

namespace host::testing {

void use_sample_tool_library() {
  host::cam::tool_library_records() = {
      {"TLIB_MILL_001", "MILLING", "END_MILL_D10", "End Mill 10 mm", 10.0, "HLD_SK40_D10"},
      {"TLIB_MILL_002", "MILLING", "END_MILL_D16", "End Mill 16 mm", 16.0, "HLD_SK40_D16"},
      {"TLIB_MILL_003", "MILLING", "BALL_MILL_D6", "Ball Mill 6 mm", 6.0, ""},
      {"TLIB_DRILL_001", "DRILLING", "TWIST_DRILL_D5", "Twist Drill 5 mm", 5.0, "HLD_CHUCK_13"},
  };
}

void use_sample_device_library() {
  host::cam::device_library_records() = {
      {"DEV_PROBE_01", "PROBES", "PROBE_A", "Touch probe", "H1"},
      {"DEV_PROBE_02", "PROBES", "PROBE_B", "Long touch probe", "H9"},
      {"DEV_VISE_01", "FIXTURES", "VISE", "Machine vise", ""},
  };
}

}  // namespace host::testing
