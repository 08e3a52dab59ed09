// Tool Path Visualization as the host starts it from the operation
// navigator's Verify... command: over the navigator's selection.
#pragma once

struct UI_ONT_s;

namespace demo {

// A pool "Verify_pool", the visualisation object given the navigator's
// selection, its run and its end, as the host's Verify... command does.
void verify_selection(UI_ONT_s* ont);

}  // namespace demo
