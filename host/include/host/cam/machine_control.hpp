// What the CAM core offers the Machine Control dialog of an operation: the
// default NURBS fitting tolerances, the machine-control switches of the
// operation being edited (start and end-of-path events output), and the
// cutter-data output type of surface-contour operations.
#pragma once

#include "host/cam/object_ids.hpp"

// Motion output of an operation: int 55 (0 linear only, 1 circular
// perpendicular to the tool axis, 2 circular perpendicular or parallel, 3
// NURBS); the NURBS options: int 56 join segments, length 57 the fitting
// tolerance, real 58 the angle tolerance. Attribute 109 holds the intol and
// outtol pair the default fitting tolerance derives from.
constexpr int PARAM_ATT_MOTION_OUTPUT = 55;
constexpr int PARAM_ATT_NURBS_JOIN_SEGMENTS = 56;
constexpr int PARAM_ATT_NURBS_TOLERANCE = 57;
constexpr int PARAM_ATT_NURBS_ANGLE_TOLERANCE = 58;
constexpr int PARAM_ATT_TOLERANCE_PAIR = 109;

// The default NURBS fitting tolerance of a tolerance pair (intol, outtol):
// a third of their sum (0 for a null pair).
double OPR_ask_nurbs_default_fit_tol(const double tolerances[2]);
// The default NURBS angle tolerance.
inline constexpr double OPR_kNurbsDefaultAngleTolerance = 0.5;
double OPR_ask_nurbs_default_ang_tol();

// The machine-control switches of the operation being edited: whether its
// start events (startup) and its end-of-path events are output.
void MCE_set_startup_status(int on);
void MCE_set_endofpath_status(int on);
int MCE_ask_startup_status();    // host side
int MCE_ask_endofpath_status();  // host side

// The cutter-data output type of an operation (0 tool tip, 2 contact data);
// 0 for null and for an operation that never had one set.
int SCOPR_ask_output_type(const PARAM* operation);
void SCOPR_set_output_type(PARAM* operation, int type);
