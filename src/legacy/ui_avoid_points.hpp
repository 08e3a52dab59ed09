// The avoidance point menus of an operation: From, Start, Return and Gohome
// points and the From and Gohome tool axes. They edit the platform's legacy
// blocks (globap, millgp) and hand back the tags of the points and directions
// they make; the caller stores them in the operation. kind 1 is milling, any
// other value lathe. Every argument goes by address; the answer is 1 Back,
// 2 Cancel or 3 accepted.
#pragma once

#include "host/geom/part.hpp"
#include "host/legacy/text.hpp"

void um_from_point_menu(const int* kind, int* answer, tag_t* from_point, tag_t* from_axis);
void um_start_point_menu(int* answer, tag_t* start_point);
void um_gohome_point_menu(const int* kind, int* answer, tag_t* gohome_point, tag_t* gohome_axis);
// title: a format with one "%C" for the Return status word.
void um3024(const int* kind, const C_MSG_PTR* title, int* status, int* move_method, double point[3], int* answer,
            tag_t* return_point);
