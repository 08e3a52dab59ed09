// The check before an operation dialog opens for operations whose
// parameters this release no longer supports: surface-contour operations
// with area milling and a cut pattern that needs curve-offset cutting.
#pragma once

#include <span>

namespace ZQS {
class PARAM;
}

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

// Whether an object is of the class whose cut patterns the check looks at.
// The class of an object never changes, so a walk over a ring that reads
// each object anyway can pick these out as it goes.
bool UI_OPER_may_need_conversion(const ZQS::PARAM* object);

// The check for a ring whose objects of that class, in ring order, are
// `candidates`: the same answers as UI_OPER_default_convert_operation_param
// for the ring, without reading its other objects again.
int UI_OPER_convert_candidates(const RING_header_s* ring, std::span<ZQS::PARAM* const> candidates);
