// The machining data of the boundary manager's boundaries (stock, cut feed
// rate, tool position and post commands) edited in the boundary-list
// dialog: the boundaries of one geometry of an operation are copied into a
// temporary boundary list carrying the same data as the CAM core's custom
// data, the edit run works on the copy, and the CAM core stores the edited
// data back into the operation. The source list is never changed.
#pragma once

#include "host/cam/items_list.hpp"

struct RING_header_s;
struct CMEM_pool_s;

// The item lists of the edit run for a geometry index (3003 part, 3004
// blank, 3005 check, 3006 trim, any other), labels empty. `items` and
// `member_items` hold at least UI_GM_kBndmlItemCapacity entries.
inline constexpr int UI_GM_kBndmlItemCapacity = 5;
void UI_GM_bndml_cam_data_items(int geometry_index, CAM_item_id_s* items, int* count, CAM_item_id_s* member_items,
                                int* member_count);
// The list type of a geometry index: 1-4 for 3003-3006, 0 for any other.
int UI_GM_bndml_list_type(int geometry_index);

extern "C" {
// A new boundary list in the pool holding a copy of every valid boundary of
// the boundary manager's list (nodes whose sub-rings are classic
// boundaries), in order: plane type and plane, closed or open, material
// side, face options, the members' geometry and the custom data (boundary
// stock and cut feed when set; member tool position unless 1, stock and cut
// feed when set, start-up and end-of-path commands when their set is given).
// The core keeps the copied boundaries until GM_delete_list_boundaries.
// Null for a null pool.
RING_header_s* UI_GM_copy_bndml_list(CMEM_pool_s* pool, const RING_header_s* source, int geometry_index);

// Edits the CAM data of the boundary manager's boundaries of one geometry of
// the operation (an OPR, may be null) in the boundary-list dialog. On OK the
// CAM core stores the edited data into the operation (when its boundaries
// are inherited) and the operation is marked changed; a planar-milling
// operation's geometry of the index is updated whatever the answer.
// Answers -2 OK, -3 Back, -4 Cancel.
int UI_GM_bndml_edit_cam_data_dialog(void* operation, RING_header_s* source, int geometry_index, int colour,
                                     const char* name);
}
