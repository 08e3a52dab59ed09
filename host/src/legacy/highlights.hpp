// Inside the legacy layer: the objects highlighted through the legacy
// pickers and displays, so that gt319 can let them go when a selection ends.
#pragma once

#include "host/geom/part.hpp"

namespace host::legacy {

void highlight(tag_t tag);
void unhighlight(tag_t tag);

}  // namespace host::legacy
