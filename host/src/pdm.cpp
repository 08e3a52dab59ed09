#include "host/pdm.hpp"

#include "host/context.hpp"
#include "host/tcl/zad_tcl.hpp"

namespace {
struct PdmState {
  bool active = false;
  bool qd_quorradinized = false;
  bool v101_template_file = false;
  std::string cam_template_dir;
  std::vector<host::pdm::TemplateCommandRun> runs;
  std::vector<const ZAD_TCL*> setup_extended;
  std::vector<const ZAD_TCL*> inclass_extended;
};
PdmState& pdm() { return host::context().slot<PdmState>(); }

constexpr const char* kTemplatePathVariable = "quorradine_temp_path";
constexpr const char* kTemplateCommands[] = {"load_template_data", "assign_cam_component_types"};
constexpr const char* kInclassCommand = "zqmgr_inclass";
}  // namespace

bool RTENV_ask_zqmanager_active() { return pdm().active; }

namespace host::pdm {
void set_active(bool active) { ::pdm().active = active; }
}  // namespace host::pdm

// --- The PDM's template settings and its Tcl extensions.

bool ZQMGR_ask_qd_is_quorradinized() { return pdm().qd_quorradinized; }
bool ZQMGR_cam_is_v101_template_file() { return pdm().v101_template_file; }
std::string ZQMGR_ask_cam_template_dir() { return pdm().cam_template_dir; }

void ZQMGR_setup_extend_interpreter(ZAD_TCL* interpreter) {
  if (!interpreter) return;
  for (const char* name : kTemplateCommands) {
    const std::string command = name;
    interpreter->create_command(command, [command](ZAD_TCL& self, const std::vector<std::string>&) {
      pdm().runs.push_back({command, self.ask_variable(kTemplatePathVariable)});
      return std::string();
    });
  }
  pdm().setup_extended.push_back(interpreter);
}

void ZQMGR_inclass_extend_interpreter(ZAD_TCL* interpreter) {
  if (!interpreter) return;
  interpreter->create_command(kInclassCommand, [](ZAD_TCL&, const std::vector<std::string>&) {
    return std::string(RTENV_ask_zqmanager_active() ? "1" : "0");
  });
  pdm().inclass_extended.push_back(interpreter);
}

namespace host::pdm {
void set_qd_quorradinized(bool on) { ::pdm().qd_quorradinized = on; }
void set_v101_template_file(bool on) { ::pdm().v101_template_file = on; }
void set_cam_template_dir(std::string directory) { ::pdm().cam_template_dir = std::move(directory); }
const std::vector<TemplateCommandRun>& template_command_runs() { return ::pdm().runs; }
const std::vector<const ZAD_TCL*>& setup_extended() { return ::pdm().setup_extended; }
const std::vector<const ZAD_TCL*>& inclass_extended() { return ::pdm().inclass_extended; }
}  // namespace host::pdm
