// Modify Boundary Start Point / End Point: the start or end point of a
// boundary moved along one member by a percentage of the member's length or
// a distance, with a preview and an arrow. A closed boundary is split at the
// new point and starts there; an open one is trimmed inside the member or
// extended beyond its end by an extension member.
#pragma once

#include "host/cam/classic_boundary.hpp"

// Answers 0 after OK and 1 after Cancel or when the working copy of the
// member cannot be made (a member without a curve of some length included).
// `member` names on return the member that carries the modified end.
// `start_point` 1 moves the boundary's start, 0 its end; `reference_first`
// 1 measures from the member's first parameter end, 0 from its second.
int cui_bndml_modify_start_end_point(RING_header_s* part_geometry, RING_header_s* boundary, RING_node_s** member,
                                     int color, int start_point, int reference_first, int tool_position_display);

// Joins `*member` with the member before it when both are pieces of one
// curve that meet, with equal custom data; `*member` then names the joined
// member. Nothing without a member before it.
void BNDMergeFirstLastMember(RING_header_s* boundary, RING_node_s** member);

// Whether an open boundary's trim by distance is kept as a distance from the
// member's untrimmed end: ZQII_CAM_TRIM_BY_DISTANCE set to anything but "0".
bool cui_bndml_trim_by_distance();
