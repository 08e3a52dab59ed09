// Temporary: removed when the sub-menus land.
#include "legacy/ui_p2p_edit.hpp"
#include "legacy/ui_p2p_rapto.hpp"

void p2p_omit_points() {}
void p2p_avoid_points() {}
void p2p_arc_axis_control() {}
void p2p_rapto_offset_dialog(const double*) {}
