// Retrieving tools from the host's tool library into the machine tool view
// of the current setup: the create dialogs' Retrieve button runs it.
#pragma once

#include "host/cam/object_ids.hpp"

// Runs the library's class, search and result dialogs (Back steps to the
// dialog before, Cancel ends) and retrieves the chosen tools into the group
// the navigator selection names: a selected machine-tool group, the group of
// a selected tool, else `machine_root`. The core mounts them in free carrier
// pockets where the machine has any. Answers the group of the last tool
// retrieved; null when nothing was retrieved (cancelled, nothing chosen, or
// the library refused, which is reported in an error box).
PARAM* UI_NCMCT_retrieve_tools(PARAM* machine_root, PARAM* selected);
