// What a boundary made by BND_create keeps in each member's cell for the
// core's other stores (boundary.cpp makes the cells).
#pragma once

struct RING_node_s;

namespace host::cam {

// The place in a boundary member's cell where the member's machine data
// (gm_app_data.cpp) is kept: read with the member's node and record, with no
// list of application data allocated per member and followed to find it.
// Null for a node that is no member of such a boundary.
void** member_machine_data_place(RING_node_s* node);
void* const* member_machine_data_place(const RING_node_s* node);

// A member's machine data given back when its cell goes (gm_app_data.cpp):
// a boundary deleted or a member removed leaves nothing of it behind.
void release_member_machine_data(void* data);

}  // namespace host::cam
