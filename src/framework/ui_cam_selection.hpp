// The objects selected in the operation navigator, for dialogs and commands
// that act on the user's selection. The operation navigator answers this once
// it keeps its own selection; until then the host's selection list does.
#pragma once

#include <vector>

#include "host/cam/param_fwd.hpp"

// The selected objects in the navigator's order; empty when nothing is selected.
std::vector<ZQS::PARAM*> UI_CAM_ask_selected_objects();
