// The wire-EDM boundary data of an operation kept in step with its boundary
// list (one object per boundary, in list order).
#pragma once

#include "host/cam/param_fwd.hpp"

struct RING_header_s;
struct RING_node_s;

// Reorders the operation's objects to the list's boundaries, creates the
// missing ones for the operation's axis type and deletes the surplus ones.
// Nothing for an object that keeps no wire-EDM boundary data.
extern "C" void UI_PARAM_wedm_sync_custom_bnd_list(RING_header_s* list, ZQS::PARAM* owner);

// The wire-EDM "Edit Member Data" dialog of one list item (a four-axis
// pair: its second boundary) of a wire-EDM operation; any other owner is an
// internal error ("Class type is incorrect"). The boundary gets its wire-EDM
// data, or its tolerances back at 0.01 when the user set none. Answers 0.
int UI_WEDM_edit_boundary_dialog(ZQS::PARAM* owner, RING_node_s* item);
