/*
 * Prepares the Tcl interpreters of the current CAM session for the PDM, tells callers when there
 * is no work part, and refreshes the MCS display. The three entry points do not call one another.
 * The only state kept here is a process-wide flag, through which the update applies the initial
 * MCS visibility once.
 */
#include "framework/ui_camm.hpp"

#include <string>

#include "host/cam/application.hpp"
#include "host/cam/library.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/custdef.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/pdm.hpp"
#include "host/tcl/zad_tcl.hpp"
#include "host/toolkit/menubar.hpp"

namespace {

constexpr const char* kTemplatePathVariable = "quorradine_temp_path";
constexpr const char* kLoadTemplateData = "load_template_data";
constexpr const char* kAssignComponentTypes = "assign_cam_component_types";

// Whether the initial MCS visibility was applied in this process.
bool g_mcs_default_applied = false;

// The template data file the PDM's site settings call for.
const char* template_data_file() {
  // This setting is tested first, so it decides the file whatever the second one says.
  if (ZQMGR_cam_is_v101_template_file()) return "template_merlouk.dat";
  return ZQMGR_ask_qd_is_quorradinized() ? "template_qd.dat" : "template_pemb.dat";
}

}  // namespace

void UI_CAMM_extendTCLInterpreter() {
  const char* file = template_data_file();
  ZID_arssion* session = ZID_arssion_ask_current();
  if (!RTENV_ask_zqmanager_active() || !session) return;

  if (ZAD_TCL* setup = CAM_ask_setup_template_interpreter(session)) {
    ZQMGR_setup_extend_interpreter(setup);
    std::string path;
    CFI_merge_filespec(ZQMGR_ask_cam_template_dir().c_str(), file, &path);
    // Set as a value: the directory is never read as Tcl script.
    setup->set_variable(kTemplatePathVariable, path);
    // Runs after the variable is set, so that the path is in place when the data is loaded. An
    // error raised here also skips the component types and the library interpreters below.
    setup->eval_command(kLoadTemplateData);
    setup->eval_command(kAssignComponentTypes);
  }
  for (CAM_library library : CAM_kLibraries)
    if (LIB_interpreter_s* interpreter = CAM_ask_library_interpreter(session, library))
      ZQMGR_inclass_extend_interpreter(interpreter);
}

bool UI_CAMM_must_exit() { return PART_ask_work_part() == NULL_TAG; }

void UI_CAMM_update() {
  if (!CAM_is_active()) return;
  if (!g_mcs_default_applied) {
    // Raised before the calls below, so an exception from one of them does not make later updates
    // apply the default again.
    g_mcs_default_applied = true;
    const bool visible = CCD_ask_initial_mcs_visibility();
    MB_set_toggle_state(MB_BUTTON_MCS_VISIBILITY, visible);
    MCS_set_display_active(visible);
  }
  MCS_default_display();
}

void UI_CAMM_reset_mcs_default_for_testing() { g_mcs_default_applied = false; }
