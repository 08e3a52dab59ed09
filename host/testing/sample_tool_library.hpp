// The sample tool library that tests and the demo host share: two classes,
//   MILLING   TLIB_MILL_001 END_MILL_D10 (10 mm, holder HLD_SK40_D10),
//             TLIB_MILL_002 END_MILL_D16 (16 mm, holder HLD_SK40_D16),
//             TLIB_MILL_003 BALL_MILL_D6 (6 mm, no holder)
//   DRILLING  TLIB_DRILL_001 TWIST_DRILL_D5 (5 mm, holder HLD_CHUCK_13)
#pragma once

namespace host::testing {

// Fills the tool library of the installed context with the sample records.
void use_sample_tool_library();
// Fills the device library of the installed context: two classes,
//   PROBES    DEV_PROBE_01 PROBE_A (held by the head of carrier id "H1"),
//             DEV_PROBE_02 PROBE_B (held by a head "H9" no sample machine has)
//   FIXTURES  DEV_VISE_01 VISE (no holder)
void use_sample_device_library();

}  // namespace host::testing
