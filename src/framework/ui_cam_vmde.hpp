// Export of the current setup to the machine simulation: the command checks
// what the export needs, runs the export options dialog and hands the
// export to the simulation library, a module of the host opened on first
// use. The export's errors (4060000-4064999) are shown titled
// "Vexmor Virtual Machine".
#pragma once

// The command. Reports, and stops, when the simulation library cannot be
// loaded (4060001), when there is no machine model (4060002) or no
// operation in the setup (4060003). Cancel in the dialog exports nothing.
void UI_CAM_export_vmde();

// The range of the export's error codes, and the text and dialog kind of
// each code of the range that has a text (warning: a warning dialog, else
// an error dialog). Null text for a code outside the table.
constexpr int UI_CAM_kVmdeFirstError = 4060000;
constexpr int UI_CAM_kVmdeErrorCount = 5000;
const char* UI_CAM_vmde_error_text(int code);
bool UI_CAM_vmde_error_is_warning(int code);

// For tests only: forgets the simulation library (closing it when it was
// loaded), so that the next export loads it again, as in a new process. The
// error table stays registered.
void UI_CAM_vmde_forget_library();
