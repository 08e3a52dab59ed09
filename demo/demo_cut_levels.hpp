// The cut levels of the demo host's milling operations: the demo's milling
// class keeps one cut-level object per operation, as the operation
// libraries keep theirs, made on first use from the work part (its top and
// bottom, the floors between them as critical depths) with the operation's
// depth per cut, and edits it with the Cut Levels dialog on a working copy
// that is taken over on OK.
#pragma once

#include "host/cam/cut_levels.hpp"
#include "host/cam/param_fwd.hpp"

namespace demo {

// The operation's cut-level object; made on first use.
CLV_s* operation_cut_levels(ZQS::PARAM* operation);
// Runs Cut Levels on a working copy; OK takes the copy over. Answers the
// dialog's answer (-2 OK, -3 Cancel).
int edit_cut_levels(ZQS::PARAM* operation);

}  // namespace demo
