// Machining data of new feature geometry: the create dialogs set the
// machining data of the operations below the feature-geometry groups they
// made, and report the operations whose data could not be set.
#pragma once

#include <map>
#include <set>

// For each object of the set, in ascending tag order, asks the CAM core to
// set the machining data of its operations; the core enters the operations
// whose machining data could not be set into `failed` (operation tag ->
// status). An error of the core is converted to the host's severe error
// with this file and line, noted in the host's log, and ends the loop: the
// operations entered so far stay in the map.
void UI_MFM_set_mach_data(const std::set<unsigned int>& objects, std::map<unsigned int, int>* failed);

// Lists the operations of the map (called when it is not empty) under "The
// machining data was not set for the following operations" in a warning
// titled "Set Machining Data": a plain box for up to ten operations, else a
// message-list dialog of ten rows with a "&Show Details" button, which
// writes every operation with its status to the information window.
void UI_MFM_report_set_mach_data_errors(const std::map<unsigned int, int>& failed);
