// The position dialog of the events "Goto", "From" and "GoHome" (point and
// tool axis in work coordinates, and for "Goto" a custom feed rate), and the
// Output Load Tool dialog of the tool-change marker.
#pragma once

#include "host/cam/param_fwd.hpp"

namespace ZQS {
class PATH_ude;
}

// Answers -2 OK (the parameters are written), -3 Cancel, -4 Back.
int UI_UDE_goto_dialog(const char* title, const char* cue, ZQS::PATH_ude* event);
// The "Output Load Tool" toggle of the operation (may be null: nothing is
// then written). Answers -2 OK, -3 Cancel, -4 Back.
int UI_UDE_load_tool_dialog(const char* title, const char* cue, ZQS::PARAM* operation);
