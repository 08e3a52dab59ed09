// Placement of a tool in the graphics window: the entries 120-132 of the
// tool dialog class.
#include "tools/ui_cutter_table.hpp"

void UI_CUTTER__set_placement_entries(UI_CUTTER_descriptor_s& /*table*/) {}
