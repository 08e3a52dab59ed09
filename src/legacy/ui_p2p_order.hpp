// Ordering the point-to-point list: shortest path or bands, with the totals
// before and after and a result the user accepts or rejects.
#pragma once

#include "host/geom/part.hpp"
#include "host/legacy/text.hpp"

// repaint: 1 when the caller should display the points again.
void p2p_optimize_points(int* repaint);

// One shortest-path run: its parameters, the ordering by the CAM core and the
// comparison of the totals. The list keeps the accepted order; after Back,
// Cancel, Reject or a failure it holds its order at entry. Back and failures
// set the back flag of globat, Cancel its cancel flag.
void p2p_shortest_path();

// The start or end object of the path: a pick, "Automatic" (tag 0) or the
// list's current start or end. Answers 1 Back, 2 Cancel, 3 chosen; the tag
// is 0 unless an object was chosen.
void p2p_ask_end_point(const C_MSG_PTR* title, tag_t* tag, int* answer);

// The tool axis the path starts or ends with: "Automatic", the list's
// current start or end axis, or a vector. `selected` is 1 when an axis was
// given (a unit vector); otherwise the axis is zero. Answers 1 to 3.
void p2p_ask_end_tool_axis(const C_MSG_PTR* title, double axis[3], int* selected, int* answer);

// Numbers the listed points on the screen in every view, in list order from
// 1; status 1 when the list is not empty, else 0 (nothing drawn).
void p2p_number_points(int* status);
