// The parameter dialog of a user-defined event, built from its typed
// parameters at run time.
#pragma once

namespace ZQS {
class PATH_ude;
}

// Shows the event's parameters under the title (the event's label) and cue;
// answers -2 when the user accepted (the parameters are then written), -3
// or -4 when the user left with Cancel or Back (nothing written).
int UI_UDE_event_dialog(const char* title, const char* cue, ZQS::PATH_ude* event);
