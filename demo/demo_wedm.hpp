// What the wire-EDM verbs share: the sample wire-EDM operation.
#pragma once

#include "host/cam/param_fwd.hpp"

namespace demo {

class Console;

// The sample wire-EDM operation WEDM_TRIM (an external trim around the
// block, cut type 0), added to the current setup on first use; null (with
// the console's refusal) when the setup has no PROGRAM or WORKPIECE.
ZQS::PARAM* wedm_sample_operation(Console& console);

}  // namespace demo
