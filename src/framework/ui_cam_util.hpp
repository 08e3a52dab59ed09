// Shared services of the CAM dialogs: running a builder dialog from its data
// object, the MCS display after create and edit, and display names.
#pragma once

#include <string>

namespace ZQS::CamUI { class CstdDataObject; }

// Runs the builder dialog of the data object, again while it asks to be
// rebuilt; answers the dialog's answer (-3 without data or parameter object).
int UI_CAM_run_component_dialog(ZQS::CamUI::CstdDataObject* data);
// Removes the MCS display unless the MCS toggle of the menubar is on.
void UI_CAM_remove_mcs_display();
// Display form of an internal name ("PLANAR_MILL" gives "Planar Mill").
std::string UI_CAM_convert_name(const std::string& name);
