// Units of the work part, the one place they are held. The session's unit
// system (how dialogs label lengths and speeds) and the legacy modules' unit
// word (acom, host/legacy/common_blocks.hpp) are read from them.
#pragma once

// The work part's units: 1 inch, 0 metric. PART_UNITS_UNKNOWN stands for
// "not known" where a part file or another part does not say.
enum PART_units_t : int { PART_UNITS_UNKNOWN = -1, PART_UNITS_MM = 0, PART_UNITS_INCH = 1 };
int PART_ask_units();

// The session's unit system, that of the work part.
enum UNIT_system_t : int { UNIT_SYSTEM_METRIC = 1, UNIT_SYSTEM_INCH = 2 };
int UNIT_ask_system();

namespace host {

// Host side: the work part's units (metric in a fresh context). Other values
// than PART_UNITS_MM and PART_UNITS_INCH are refused with a note in the
// host's log and change nothing.
void set_part_units(int units);

}  // namespace host
