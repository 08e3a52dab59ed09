// The host's location function: asks the user for a position in the
// graphics window (a script answers `point x y z`, or `ok`, `back`,
// `cancel`), offering the point that the location data hold.
#pragma once

// Location options: eight flag bytes; the fourth (index 3) offers the
// data's point as where the user starts.
struct LOC_options_s {
  unsigned char flags[8] = {};
};
struct LOC_data_s {
  double point[3] = {0.0, 0.0, 0.0};
};
// The host's defaults (all flags off).
void LOC_defaultOptions(LOC_options_s* options);
// Answers the user's response: 5 with a position (written to the data's
// point), 3 OK without one, 2 Cancel, 1 Back; the data are left otherwise.
int LOC_location(const char* name, const LOC_options_s* options, LOC_data_s* data);
