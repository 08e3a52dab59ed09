// Point-to-point selection by group, by class and of the holes of faces, and
// the diameter limits that filter holes. Every argument goes by address; an
// answer is 1 Back, 2 Cancel or 3 accepted.
#pragma once

#include "host/geom/part.hpp"

// Walks a group and the groups nested in it, adding the points, arcs and holes
// the selection type flags (0x04 points, 0x08 arcs, 0x10 and 0x20 holes) allow.
// Result: 0 done; 769 no point added and 770 some nested groups were not walked
// (both only without a user).
void pti166(const tag_t* group, const int* type_flags, int* result);

void p2p_select_groups(const int* type_flags, int* answer);
void p2p_select_class(int* answer);
void p2p_select_face_holes(int* answer);
// which: 1 the minimum diameter, 2 the maximum.
void p2p_ask_diameter_limit(const int* which, int* answer);
