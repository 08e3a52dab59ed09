// Entry points of the CAM application module: the PDM's extension of the
// session's Tcl interpreters, the must-exit test and the MCS display update.
#pragma once

// Extends the current CAM session's interpreters for the PDM (when the CAM
// configuration changes): only while a PDM session is active and a CAM
// session exists. The set-up template interpreter gets the PDM's template
// commands, its "quorradine_temp_path" is set to the template data file in
// the PDM's CAM template directory, and it loads the template data; each
// library interpreter present gets the PDM's class queries. A template
// command that fails raises its host::Error (ZAD_TCL_kCommandFailed) to the
// caller.
void UI_CAMM_extendTCLInterpreter();

// True when there is no work part, so that CAM commands must leave.
bool UI_CAMM_must_exit();

// Refreshes the MCS display while the CAM application is active. The first
// time in the process, the MCS visibility toggle and the display's active
// state take the customer default for the initial MCS visibility; later
// updates only redisplay.
void UI_CAMM_update();

// For tests only: forgets that the initial MCS visibility was applied, so that
// the next UI_CAMM_update applies it again. The flag is process-wide by
// design; tests reset it to stay independent of each other.
void UI_CAMM_reset_mcs_default_for_testing();
