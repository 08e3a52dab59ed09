// The objects selected in the operation navigator, for dialogs and commands
// that act on the user's selection: those of the navigator's current view
// (the host's own list when it runs without an operation navigator).
#pragma once

#include <vector>

#include "host/cam/param_fwd.hpp"

// The selected objects in the navigator's order; empty when nothing is selected.
std::vector<ZQS::PARAM*> UI_CAM_ask_selected_objects();
