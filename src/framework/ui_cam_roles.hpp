// The CAM configuration kept in the user's roles. Saving a role stores the
// file name of the configuration file the CAM session runs with; loading a
// role switches the session to the configuration the role names, once per
// role file. What the role callbacks remember lives for the session.
#pragma once

// Register the save (or load) callback with the host unless it is
// registered already; the load registration can be taken back.
void UI_CAM_roles_register_save_callback();
void UI_CAM_roles_register_load_callback();
void UI_CAM_roles_unregister_load_callback();

// The role callbacks (the host's callback-list signature): the call data is
// the role's ZQS::UITools::AmxApplicationData (host/toolkit/roles.hpp).
// Saving adds the configuration element to the Manufacturing application's
// section; loading switches the configuration
// (UI_CAM_roles_change_configuration).
void UI_CAM_roles_save_configuration(int reason, const void* application_data, void* client_data);
void UI_CAM_roles_load_configuration(int reason, const void* application_data, void* client_data);

// The full path of the configuration file that the current role names, in
// `*path` (persistent memory the caller frees with SM_free). False, with
// `*path` null, when there is no role file, it is the role file of the
// previous call (its configuration was applied already), it names no
// configuration, the name is not a bare file name, or no such file is in
// $ZQII_CAM_CONFIG_DIR.
bool UI_CAM_roles_get_configuration(char** path);

// Switches the CAM session to the role's configuration, when the customer
// default and the application allow it: the session changes configuration
// through the journalled "CAM.CAMSession" interface, its Tcl interpreters are
// extended for the PDM (UI_CAMM_extendTCLInterpreter), the setup's type
// template is loaded again and the navigator's open create dialog ends.
void UI_CAM_roles_change_configuration();
