// Editing the point-to-point list: the nearest listed point to a pick, omitting
// points, avoidance between two points and the axes of arcs and sheet holes.
// Results go to the CAM core's point list and to the flags of globat.
#pragma once

#include "host/geom/part.hpp"

// The listed entry nearest to a view position among the entity kinds of the
// mask (0x04 points, 0x08 arcs, 0x10 holes, 0x20 sheet holes). index is the
// entry's 1-based place in the list, 0 when none was found.
void p2p_pick_listed_point(const double position[2], const int* kind_mask, tag_t* object, int hole_data[4],
                           double reals[8], int* index);

void p2p_omit_points();
void p2p_avoid_points();
void p2p_arc_axis_control();
