// Ordering the point-to-point list: shortest path or bands, with the totals
// before and after and a result the user accepts or rejects.
#pragma once

// repaint: 1 when the caller should display the points again.
void p2p_optimize_points(int* repaint);
