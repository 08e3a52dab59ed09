// The check before an operation dialog opens for operations whose
// parameters this release no longer supports: surface-contour operations
// with area milling and a cut pattern that needs curve-offset cutting.
#pragma once

struct RING_header_s;

// The answer for an empty ring and for the user's cancel.
constexpr int UI_OPER_kNothingToConvert = -3;

extern "C" {

// Tells the user about every operation of the ring that holds such a cut
// pattern and, once the user accepts, changes it to Follow Periphery.
// Answers 0 for a null ring, -3 for an empty one, -2 at once when no
// operation needs converting, else the message's answer (-2 for OK, -3 for
// cancel).
int UI_OPER_default_convert_operation_param(RING_header_s* ring);

}  // extern "C"
