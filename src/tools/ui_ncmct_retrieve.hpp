// Retrieving tools from the host's tool library into the machine tool view
// of the current setup: the create dialogs' Retrieve button runs it.
#pragma once

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"

// The library's class, search and result dialogs alone (nothing retrieved):
// Back steps to the dialog before, Cancel ends. With a class name the class
// dialog is not shown: the class is looked up in the library (a class it
// does not have ends at once, quietly) and Back in the search dialog ends.
// Answers the chosen library references; none when nothing was chosen.
std::vector<std::string> ncmct_tool_search_dialogs(const char* class_name);

// Runs the dialogs above and retrieves the chosen tools into the group the
// navigator selection names: a selected machine-tool group, the group of a
// selected tool, else `machine_root`. A target pocket takes the first tool
// that fits it; every tool it refuses goes to the generic list with a
// "Tool Mounting" warning, and the others go on. Any other group: the core
// mounts the tools in free carrier pockets where the machine has any, and
// those it did not place are listed in one "Tool Mounting" box. Answers the
// group of the last tool retrieved; null when nothing was retrieved. An
// error is shown in an error box "Error when retrieving tools" and the
// group retrieved so far is answered.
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
