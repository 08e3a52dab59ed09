// Temporary: removed when the sub-menus land.
#include "legacy/ui_p2p_edit.hpp"
#include "legacy/ui_p2p_groups.hpp"
#include "legacy/ui_p2p_order.hpp"
#include "legacy/ui_p2p_rapto.hpp"

void p2p_select_groups(const int*, int* answer) { *answer = 1; }
void p2p_select_class(int* answer) { *answer = 1; }
void p2p_select_face_holes(int* answer) { *answer = 1; }
void p2p_ask_diameter_limit(const int*, int* answer) { *answer = 1; }
void p2p_omit_points() {}
void p2p_avoid_points() {}
void p2p_arc_axis_control() {}
void p2p_rapto_offset_dialog(const double*) {}
void p2p_optimize_points(int* repaint) { *repaint = 1; }
