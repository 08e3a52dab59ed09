// Retrieving tools from the host's tool library into the machine tool view
// of the current setup: the create dialogs' Retrieve button runs it.
#pragma once

#include <string>
#include <vector>

#include "host/cam/library.hpp"
#include "host/cam/object_ids.hpp"

namespace ZQS {
class DBC;
}
namespace ZQS::CamUI {
class ToolDisplay;
}

// The library's class, search and result dialogs alone (nothing retrieved):
// Back steps to the dialog before, Cancel ends. With a class name the class
// dialog is not shown: the class is looked up in the library (a class it
// does not have ends at once, quietly) and Back in the search dialog ends.
// Answers the chosen library references; none when nothing was chosen.
std::vector<std::string> ncmct_tool_search_dialogs(const char* class_name);

// Runs the dialogs above (the session's tool library set as the core's
// assembly library meanwhile) and retrieves the chosen tools, the custom
// dialog part loaded. A target pocket (a selected pocket, or the pocket of
// a selected tool) takes the first tool that fits it; every tool it refuses
// goes to the generic list with a "Tool Mounting" warning, and the others
// go on. Otherwise each tool goes through the journalled setup interface
// ("CAM.CAMSetup", or "CAM.InspectionSetup" in the inspection application)
// into a free pocket of the current setup's machine or its generic list;
// those not placed in a pocket are listed in one "Tool Mounting" box.
// Answers the group that holds the last tool retrieved; null when nothing
// was retrieved. The assembly library is cleared and a custom dialog part
// this call loaded is unloaded in every case, once. An error is shown in an
// error box "Error when retrieving tools" (after that) and the group
// retrieved so far is answered.
PARAM* UI_NCMCT_retrieve_tools(PARAM* machine_root, PARAM* selected);
// As UI_NCMCT_retrieve_tools for the tools of one library class, without
// the class dialog.
PARAM* UI_NCMCT_retrieve_tools_no_class_selection(PARAM* machine_root, PARAM* selected, const char* class_name);

// Retrieves one tool into the machine and mounts it in the pocket when it
// fits, else in the generic list. Answers whether it went into the pocket;
// `group` receives the group that holds it (untouched when the library
// yields nothing).
bool ncmct_mount_in_pocket(const std::string& libref, PARAM* machine_root, PARAM* pocket, PARAM** group);
// The warning for a tool the target pocket refused.
void ncmct_warn_pocket_mismatch(const std::string& libref);
// The one box listing the tools the setup did not place in pockets; nothing
// for an empty list.
void ncmct_report_unplaced_tools(const std::vector<std::string>& librefs);

// The location columns of the result dialog: "Pocket Id" and "Carrier Id"
// of each reference, from the pockets of the machine (a carrier's pockets
// joined by ", ", carriers by " / "), the preloads its postprocessor lists
// for pockets the machine does not have (in brackets), and the generic list
// ("generic"); each cell at most 39 characters. The machine is walked once
// for the whole table. Null without a pool.
ui_lib_table_s* ncmct_fill_location_table(PARAM* root, const std::vector<std::string>& librefs, UI_LIB_pool_s* pool);

// The preview of the tool chosen in the result dialog: the tool retrieved
// for it (kept out of the machine's tools once cleared), its display and
// its library reference.
struct ncmct_preview_s {
  PARAM* machine_root = nullptr;
  ZQS::CamUI::ToolDisplay* display = nullptr;
  PARAM* tool = nullptr;
  std::string libref;
};
// The result dialog's preview callback: a new reference retrieves the tool
// and shows it at the work coordinate system's origin along its Z axis
// (assembly tools have no preview); the same reference shows it again.
void ncmct_preview_tool(const std::string& libref, void* client_data);
// Undisplays and deletes the display, removes the previewed tool, empties the reference.
void ncmct_clear_preview(ncmct_preview_s* preview);

// Whether the device search shows its search-criteria dialog:
// $ZQII_CAM_DEVICE_QUERY_DIALOG set to "1" or to a text beginning with
// "yes" in any letter case.
bool ncmct_device_query_dialog_wanted();
// The device library's class, (search) and result dialogs: Back steps to
// the dialog before (without the search dialog, to the class dialog),
// Cancel ends. Answers the chosen library references.
std::vector<std::string> ncmct_device_search_dialogs(ZQS::DBC* library);
// Runs the device dialogs and retrieves each chosen device into the machine
// of the current setup (the argument is not used): a device for which the
// machine has no holder goes to the generic list with a "Retrieve Device"
// error box, and the others go on. Answers the group of the last device
// retrieved; null when none was.
PARAM* UI_NCMCT_retrieve_devices(PARAM* machine_root);
