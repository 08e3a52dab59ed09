// Machining data of new feature geometry: the create dialogs set the
// machining data of the operations below the feature-geometry groups they
// made, and report the operations whose data could not be set. Also the
// case-insensitive comparison of the details panel.
#pragma once

#include <map>
#include <set>

// For each object of the set, in ascending tag order, asks the CAM core to
// set the machining data of its operations; the core enters the operations
// whose machining data could not be set into `failed` (operation tag ->
// status). An error of the core is converted to the host's severe error
// stamped "ui_mfnav_utils" with the line, reported, and ends the loop: the
// operations entered so far stay in the map.
void UI_MFM_set_mach_data(const std::set<unsigned int>& objects, std::map<unsigned int, int>* failed);

// Shows the operations of the map (called when it is not empty) under "The
// machining data was not set for the following operations" and an empty
// line, each name cut to 30 characters, titled "Set Machining Data": a
// warning box below 11 lines, else a message-list dialog of 10 visible rows.
// Both offer the default button and "&Show Details"; the latter hands the
// map to OPR_dump_set_mach_data_error, which lists the details. The lines
// live in the pool "Set mach data error pool", deleted on every way out; an
// error on the way is stamped "ui_mfnav_utils" and reported.
void UI_MFM_report_set_mach_data_errors(const std::map<unsigned int, int>& failed);

// True when the two texts are equal ignoring letter case (STR_compare_i).
bool UI_MFM_is_same_str(const char* a, const char* b);
