// The holder library from the tool dialog: a tool's holder exported to it
// and a holder retrieved from it into a tool.
#pragma once

#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"

namespace ZQS {
class DBC;
}  // namespace ZQS

// Answers of UI_HOLDER_export_holder.
constexpr int UI_HOLDER_kExported = 0;
constexpr int UI_HOLDER_kUnchanged = 1;
constexpr int UI_HOLDER_kCancelled = 3;  // cancelled, a refused name or an error

// Exports the tool's holder (its offset and sections) into the holder
// database of the work part's units under its library reference
// (attribute 1063; a new reference when it has none). A reference the
// library holds with other values asks "Export to Library": Replace,
// Create (a new reference) or Cancel; one the other unit system's library
// holds asks whether to create it here. A tool without sections has no
// holder to export (cancelled). A name that is no valid name is refused
// with the "Invalid Name" warning; errors (the library files left as they
// were) are shown in an error dialog "Export to Library".
int UI_HOLDER_export_holder(ZQS::PARAM* tool);

// The holder library's class, search and result dialogs ("Select holder
// to retrieve"; the search filtered to the work part's units): Back steps
// to the dialog before, Cancel ends. Answers the chosen references; none
// when nothing was chosen.
std::vector<std::string> ui_holder_select_from_library(ZQS::DBC* library);

// The unit filter of the library searches (holders and tools): the records
// of an inch part's library (1), of a metric part's (0), any for a part of
// other units (-1).
int ui_lib_part_unit_filter();

// Lets the user pick a holder of the session's holder library through the
// dialogs above and gives the tool the first chosen one's offset, sections
// and library reference (a section holder of the work part's units; other
// holders are left alone). Answers true (nothing retrieved included).
// Errors are shown in an error dialog "Retrieve Holder".
bool UI_HOLDER_retrieve_holder(ZQS::PARAM* tool);
