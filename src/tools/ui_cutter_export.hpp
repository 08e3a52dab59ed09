// Export of the edited tool, its holder and its tracking points into the
// tool library (the Export Tool to Library button of the tool dialog).
#pragma once

#include <string>

#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param_fwd.hpp"

// Results of UI_CUTTER_export_cutter besides those of the tool's export
// check and of the core's export.
enum UI_CUTTER_export_result_t : int {
  UI_CUTTER_EXPORT_DONE = 0,          // exported (or the solid model saved)
  UI_CUTTER_EXPORT_NAME_REFUSED = 1,  // the library reference failed the name check
  UI_CUTTER_EXPORT_CANCELLED = 2,
  UI_CUTTER_EXPORT_BAD_CLASS = 3,  // the record's class is no target class of the tool
};

// Exports the tool. `status` points at three ints (cutter, holder and
// tracking-point results), cleared first. Decides between replacing the
// record of the tool's library reference and creating a new one (asking
// when the reference exists), refuses to write over a record of the other
// units' library, picks the target class, asks for the library attributes
// the tool does not supply and hands the tool to the core. A failed tool
// check (4, 5, 6, 8) or a failure of the library is shown in the error
// dialog "Export to Library"; the status then says the cutter export failed.
extern "C" int UI_CUTTER_export_cutter(ZQS::PARAM* tool, int* status);

// The status-line text of an export's result and status.
std::string UI_CUTTER_export_status_text(int result, const int* status);
// Exports the tool and shows the outcome's text in the status line (what
// the Export Tool to Library button does); answers the export's result.
int UI_CUTTER_export_and_report(ZQS::PARAM* tool);

// Item 8115, Export Tool to Library.
extern const UI_PARAM_item_ops_s UI_CUTTER_export_tool_ops;
