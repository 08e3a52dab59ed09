// Moving and turning the machine coordinate system of an object.
#pragma once

#include "host/cam/param_fwd.hpp"

inline constexpr double UI_CAM_kInitialMcsAngle = 90.0;

// Asks for the new origin in the graphics window: -2 moved, -3 otherwise.
int UI_CAM_specify_mcs_origin(ZQS::PARAM* object);
// The "Rotate MCS about..." dialog: Apply and OK each turn the MCS by the
// angle about the chosen axis; both are remembered. Answers the dialog's answer.
int UI_CAM_rotate_mcs_dialog(ZQS::PARAM* object);
