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
// (attribute 1063). A reference the library holds asks "Export to
// Library": Replace (unchanged when the library holds the same records),
// Create (a new reference) or Cancel; one the other unit system's library
// holds asks whether to create it here. A tool without sections has no
// holder to export (cancelled). A reference that is no valid name (an
// empty one among them) is refused by the export with the "Invalid Name"
// warning; errors (the library files left as they were) are shown in an
// error dialog "Export to Library".
int UI_HOLDER_export_holder(ZQS::PARAM* tool);

// The holder library's class, search and result dialogs ("Select holder
// to retrieve"; the search filtered to the work part's units): Back steps
// to the dialog before, Cancel ends. Answers the chosen references; none
// when nothing was chosen.
std::vector<std::string> ui_holder_select_from_library(ZQS::DBC* library);

// The unit filter of the tool library's search: the records of an inch
// part's library (1), of a metric part's (0), any for a part of other units
// (-1).
int ui_lib_part_unit_filter();
// The unit filter of the holder library's search for a work part's units
// value: 1 for 1 (inch), -1 (any) for 2, 0 for any other value (the metric
// part's 0 among them).
int ui_holder_unit_filter(int units);

// Lets the user pick a holder of the session's holder library through the
// dialogs above and has the journalled interface "CAM.Tool" give the tool
// the first chosen one (host/cam/tool_journal.hpp). Answers the flag the
// retrieval sets (false for a holder a tool does not take), true when
// nothing was retrieved. A failure is shown in an error dialog "Retrieve
// Holder" with its code's text (ERROR_decode) and the answer stays as it was.
bool UI_HOLDER_retrieve_holder(ZQS::PARAM* tool);
