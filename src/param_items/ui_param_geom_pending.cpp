// Temporary: removed when the turning blank dialog lands.
// The turning blank dialog and its inheritance reset live with the turning
// blank items; until they are on this branch these keep the turning
// boundary operations linking. They open nothing and change nothing.
#include "param_items/ui_param_bnd_geom.hpp"

int UI_PARAM_turn_blank_dialog(UI_PARAM_s*, int, UI_PARAM_ci_geometry_data_s*, RING_header_s*) { return -2; }

void UI_PARAM_inherit_turn_blank(ZQS::PARAM*) {}
