// Units of the session and of the work part. The session's unit system
// decides how dialogs label lengths and speeds; the work part's units decide
// how the CAM core converts between them.
#pragma once

// The session's unit system.
enum UNIT_system_t : int { UNIT_SYSTEM_METRIC = 1, UNIT_SYSTEM_INCH = 2 };
int UNIT_ask_system();

// The work part's units.
enum PART_units_t : int { PART_UNITS_INCH = 1, PART_UNITS_MM = 2 };
int PART_ask_units();

namespace host {

// Host side: settable per context (metric by default).
void set_unit_system(int system);
void set_part_units(int units);

}  // namespace host
