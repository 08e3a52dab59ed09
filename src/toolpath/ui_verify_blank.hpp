// Inside Tool Path Visualization: the parametric blank dialog and the blank
// description of the removal engines.
#pragma once

#include "toolpath/ui_verify.hpp"

struct MF_blank_definition_data_t;

// Runs the parametric blank dialog for the current operation; its answer
// (-2 OK, -3 Cancel, -4 Back; Cancel on the Replay and Static pages raises
// 3230000 "Cancel Visualize").
int UI_VERIFY__blank_dialog(UI_VERIFY_s* v);
// The blank description of the operation and type: from the parametric
// blank object for its own operation and type, else from the definition.
void UI_VERIFY__blank_data(UI_VERIFY_s* v, ZQS::PARAM* operation, int blank_type, MF_blank_definition_data_t* out);
// The parametric blank object goes (the end of a run, another operation).
void UI_VERIFY__delete_blank_object(UI_VERIFY_s* v);
