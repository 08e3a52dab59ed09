// The wire-EDM custom boundary data of an operation kept in step with its
// boundary list (one builder entry per boundary, in list order).
#pragma once

#include "host/cam/param_fwd.hpp"

struct RING_header_s;
struct RING_node_s;

// Brings the operation's list of custom boundary data into step with the
// boundary ring (a boundary list, or for axis type 4 the face-boundary
// list): each boundary's entry is found by its boundary item tag (by its
// boundary ring when the tag is 0) and brought to the boundary's position,
// or made new there; entries past the boundaries are removed, last first.
// The list is made (empty) when the operation has none. Nothing for an
// object that keeps no custom boundary data.
extern "C" void UI_PARAM_wedm_sync_custom_bnd_list(RING_header_s* list, ZQS::PARAM* owner);
