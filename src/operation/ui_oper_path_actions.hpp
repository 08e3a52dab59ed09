// The tool-path entries of the operation dialog class: generating, replaying
// and listing the path, and showing the in-process workpiece, which the Tool
// Path Action item and derived classes call through the class table.
#pragma once

#include "operation/ui_oper.hpp"

// Writes this module's entries into the class table (UI_OPER_init_class).
void UI_OPER__set_path_entries(UI_OPER_descriptor_s& table);
