// The geometry menu of a point-to-point (hole-making) operation: the user
// builds the CAM core's point list (selects, appends, omits, orders,
// reverses and displays points, sets avoidance, axes and RAPTO offsets).
// Everything acts on the core's current list; nothing is written to the
// operation here. Every argument goes by address.
#pragma once

#include "host/geom/part.hpp"

// The "Point-TO-POINT Geometry" menu. Both outputs are set to 0 and 3 on
// entry and not changed after; callers read the point list instead, and the
// cancel flag of globat tells whether the user cancelled.
void pti150(int* first, int* second);

// Selects (mode 1) or appends (mode 2) points, arcs and holes. Answer 1 Back,
// 2 Cancel, 3 end of selection.
void p2p_select_points(const int* mode, int* answer);
// Points from the point constructor until the same point comes twice, OK
// without a point, Back or Cancel. Answer 1 Back, 2 Cancel, 3 done.
void p2p_select_generic_points(int* answer);
// Appends a point, arc or hole to the list for the current parameter set;
// other objects and holes already listed are refused with a message.
void p2p_add_object(const tag_t* object);

// Displays all listed points (nothing for an empty list).
void pti154();
// Reverses the list; an empty one is reported and the back flag set.
void pti159();
// Appends the points of the predrill work file "PREDRL  ": answer 0 when
// points were appended, 1 when there is no work file or no point in it.
void pti203(int* answer);
