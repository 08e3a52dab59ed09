// The product data manager (PDM) session of the host: whether one is active.
// Parts stored in the PDM's database are named by specs that carry
// its database marker ("@DB/item/revision"). One home for the PDM's queries.
#pragma once

#include <string>
#include <vector>

#include "host/units.hpp"

// True while the host runs under a PDM session.
bool RTENV_ask_zqmanager_active();

namespace host::pdm {
// Host side: starts or ends the PDM session of this context (off by default).
void set_active(bool active);
}  // namespace host::pdm

// --- The PDM's template settings and its Tcl extensions of the CAM session's
// interpreters (host/tcl/zad_tcl.hpp).
class ZAD_TCL;

// Whether the site is integrated with the PDM (off by default).
bool ZQMGR_ask_qd_is_quorradinized();
// Whether the CAM templates use the newer template file kind (off by default).
bool ZQMGR_cam_is_v101_template_file();
// Whether postprocessing runs in the PDM's own postprocessing environment
// (off by default).
bool ZQMGR_IsQDPostEnvironment();
// Whether the PDM manages shop documentation output of the newer kind (off by default).
bool ZQMGR_cam_support_new_shopdoc();
// The directory of the PDM's CAM template data ("" until the host sets it).
std::string ZQMGR_ask_cam_template_dir();
// Adds the commands "load_template_data" and "assign_cam_component_types" to
// the set-up template interpreter. Each run of either is recorded with the
// value "quorradine_temp_path" held at that moment (host side below).
void ZQMGR_setup_extend_interpreter(ZAD_TCL* interpreter);
// Adds the PDM's class query command "zqmgr_inclass" to a library
// interpreter: it answers whether a PDM session is active ("1" or "0").
void ZQMGR_inclass_extend_interpreter(ZAD_TCL* interpreter);

namespace host::pdm {
// Host side: the PDM's settings for this context.
void set_qd_quorradinized(bool on);
void set_v101_template_file(bool on);
void set_qd_post_environment(bool on);
void set_new_shopdoc(bool on);
void set_cam_template_dir(std::string directory);

// One run of a command the set-up template extension added.
struct TemplateCommandRun {
  std::string command;
  std::string template_path;  // the value of "quorradine_temp_path" when it ran
};
const std::vector<TemplateCommandRun>& template_command_runs();
// The interpreters extended, in order (a set-up template interpreter once per
// call of ZQMGR_setup_extend_interpreter, the library ones per call of
// ZQMGR_inclass_extend_interpreter).
const std::vector<const ZAD_TCL*>& setup_extended();
const std::vector<const ZAD_TCL*>& inclass_extended();
}  // namespace host::pdm

// ---- part specs given on the command line ---------------------------

// A spec that carries the database marker but no item or revision.
constexpr int ZQMGR_ERROR_BAD_PART_NAME = 1660001;

// Decodes a part named on the host's command line: a spec of the
// database ("@DB/item/revision"; the marker in any letter case, blanks
// around the whole ignored) gives its standard form "@DB/item/revision"; a
// name without the marker is a file of the disk and is given unchanged.
// Answers 0 with `decoded` set, or ZQMGR_ERROR_BAD_PART_NAME (also for a
// null name) with `decoded` untouched.
int ZQMGR_decode_cli_part_file(const char* cli_name, std::string* decoded);

// ---- parts held in the database -----------------------------------------------

namespace host::pdm {
// Host side: the database holds a part of that spec
// ("@DB/item/revision") in the units given (PART_units_t, host/units.hpp).
void add_part(const std::string& spec, int units = PART_UNITS_MM);
bool has_part(const std::string& spec);
// The units of a part the database holds; PART_UNITS_UNKNOWN for one it
// does not.
int part_units(const std::string& spec);
}  // namespace host::pdm

// Whether the name is a spec of the database ("@DB/item/revision",
// the marker as written here, item and revision not empty).
bool ZQMGR_is_zqmanager_part_spec(const char* name);
// The item and revision of a part file name of the database: a
// spec as above, or the PDM's file name of a part checked out to
// disk, ".../item/revision.prt" of a part the database holds. Answers 0 with both set, or
// ZQMGR_ERROR_BAD_PART_NAME with both untouched.
int ZQMGR_decode_part_filename(const char* file_name, std::string* item, std::string* revision);
