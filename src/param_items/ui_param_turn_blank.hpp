// The "Select Blank" dialog of a turning boundary object: the blank as a bar,
// a tube, boundaries drawn from curves or the machine's workspace, written
// into the object as the user works and undone unless the dialog ends with OK.
#pragma once

struct UI_PARAM_s;
struct UI_PARAM_ci_geometry_data_s;
struct RING_header_s;

namespace ZQS {
class PARAM;
}

// Runs the dialog for the blank-boundary entry `index` of the geometry data
// (`boundaries` is that entry's list). Answers -2 (OK), -3 or -4.
int UI_PARAM_turn_blank_dialog(UI_PARAM_s* dialog, int index, UI_PARAM_ci_geometry_data_s* data,
                               RING_header_s* boundaries);

// Returns the object's blank to what its parent group defines: the
// attributes of its current kind, then the kind itself.
void UI_PARAM_inherit_turn_blank(ZQS::PARAM* param);
