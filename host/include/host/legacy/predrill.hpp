// The predrill start-hole points of the legacy modules, as the point-to-point
// selection leaves them in the work file "PREDRL  " (host/legacy/work_files.hpp):
// prd21 displays them as temporary markers, prd22 lists them in the
// listing window. Without the work file (or with no points) neither shows
// anything.
#pragma once

#include <array>
#include <vector>

void prd21();
void prd22();

namespace host::legacy {

// The points the work file holds (as many as its header counts and its
// records give).
std::vector<std::array<double, 3>> predrill_points();
// How often prd21 and prd22 ran in this context.
int predrill_displays();
int predrill_listings();

}  // namespace host::legacy
