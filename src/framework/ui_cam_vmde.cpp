#include "framework/ui_cam_vmde.hpp"

#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/vm_export.hpp"
#include "host/error.hpp"
#include "host/loader.hpp"
#include "host/om/object_model.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

constexpr const char* kTitle = "Vexmor Virtual Machine";
constexpr const char* kDialogClass = "ZQS::CamUI::VmExport";
// The simulation library: its module name, and how it is opened (symbols
// bound at once and offered to later modules).
constexpr const char* kVmModule = "camvm";
constexpr int kModuleFlags = 17;

constexpr int kNotLoaded = 4060001;
constexpr int kNoMachine = 4060002;
constexpr int kNoOperation = 4060003;

struct VmdeError {
  int code;
  const char* text;
  bool warning;
};

constexpr VmdeError kErrors[] = {
    {4060000, "Unknown error", false},
    {4060001, "The CamVm library is not loaded", false},
    {4060002, "No Machine defined. A machine model must be defined for the export", false},
    {4060003, "No Operation were found. At least one operation must exist", false},
    {4060004, "Failed to create directory %s", false},
    {4060005, "Failed to write output file", false},
    {4060006, "Adjust Register in Operation %s must be between 1 and 8", false},
    {4060007, "Inconsistent Tool Orientation in Operations %s and %s", false},
    {4060008, "The following tools do not have valid parameters:", true},
    {4060009, "To output zero points an MCS must be defined with a machine component attribute", true},
    {4060010, "Blank Geometry must be specified in the Machine Tool Configurator", false},
    {4060011, "Part Geometry must be specified in the Machine Tool Configurator", true},
    {4060012, "Fixture Geometry must be specified in the Machine Tool Configurator", true},
};
constexpr int kErrorCount = static_cast<int>(std::size(kErrors));

const VmdeError* find_error(int code) {
  for (const VmdeError& e : kErrors)
    if (e.code == code) return &e;
  return nullptr;
}

const char* decode(int code) { return ERROR_decode_in_table(code, kErrors, kErrorCount); }

// The table is registered once per process; the registration is withdrawn
// when the library is unloaded, so the host never calls into a closed library.
struct ErrorTableRegistration {
  bool registered = false;
  void ensure() {
    if (registered) return;
    registered = ERROR_register_decoder_fn(UI_CAM_kVmdeFirstError, UI_CAM_kVmdeErrorCount, decode) == 0;
  }
  ~ErrorTableRegistration() {
    if (registered) ERROR_unregister_decoder_fn(UI_CAM_kVmdeFirstError);
  }
};
ErrorTableRegistration error_table;

// The simulation library, loaded and looked up at most once per process.
struct SimulationLibrary {
  bool attempted = false;
  LDR_handle_t handle = nullptr;  // set only when all three entry points were found
  CamVm_InitDefaults_fn init_defaults = nullptr;
  CamVm_GetMachineRootComponent_fn machine_root = nullptr;
  CamVm_Export_fn export_setup = nullptr;

  bool loaded() const { return handle != nullptr; }
  void forget() {
    if (handle) LDR_unload_image(handle);
    *this = SimulationLibrary{};
  }
};
SimulationLibrary simulation;

// Clears the attempted flag again unless the attempt ran to its end.
struct AttemptGuard {
  bool done = false;
  ~AttemptGuard() {
    if (!done) simulation.attempted = false;
  }
};

template <class Fn>
Fn find_entry(LDR_handle_t handle, const char* name) {
  return reinterpret_cast<Fn>(LDR_FindSymbol(handle, name));
}

void load_library() {
  if (simulation.attempted) return;
  simulation.attempted = true;
  AttemptGuard guard;
  std::string error;
  LDR_handle_t handle = LDR_LoadModule(kVmModule, kModuleFlags, &error);
  if (!handle) {
    ERROR_note(__FILE__, __LINE__, "the simulation library was not loaded: " + error);
    guard.done = true;
    return;
  }
  // Looked up in this order; the first one missing ends the look-up.
  auto init_defaults = find_entry<CamVm_InitDefaults_fn>(handle, "CamVm_InitDefaults");
  auto machine_root =
      init_defaults ? find_entry<CamVm_GetMachineRootComponent_fn>(handle, "CamVm_GetMachineRootComponent") : nullptr;
  auto export_setup = machine_root ? find_entry<CamVm_Export_fn>(handle, "CamVm_Export") : nullptr;
  if (!export_setup) {
    ERROR_note(__FILE__, __LINE__, "the simulation library lacks an entry point: it counts as not loaded");
    LDR_unload_image(handle);
    guard.done = true;
    return;
  }
  simulation.handle = handle;
  simulation.init_defaults = init_defaults;
  simulation.machine_root = machine_root;
  simulation.export_setup = export_setup;
  guard.done = true;
}

void show(int code, const std::string& text) {
  const std::string title = platform::translate(kTitle);
  const std::vector<std::string> lines = UI_CAM_message_lines(text);
  if (UI_CAM_vmde_error_is_warning(code))
    mtWarningDialog(title, lines);
  else
    mtErrorDialog(title, lines);
}

void report(int code) { show(code, ERROR_decode(code)); }

// Operations (OPR or a subclass) among the members of the group and their
// members, at any depth.
int count_operations(const PARAM* root) {
  int count = 0;
  std::vector<const PARAM*> pending{root};
  while (!pending.empty()) {
    const PARAM* group = pending.back();
    pending.pop_back();
    for (const PARAM* member : CAM_ask_members(group)) {
      if (OPR_is_operation(member)) ++count;
      pending.push_back(member);
    }
  }
  return count;
}

void run_export(SETUP* setup) {
  auto* data = ZQS::Cam::VmExportDataFactory::Create(setup);
  const OM_owned_ptr<ZQS::OM::Object> data_guard(data);
  simulation.init_defaults(data);
  int answer = UIFW_ANSWER_CANCEL;
  {
    auto* builder = ZQS::CamBuilder::VmExportBuilderFactory::Create(data);
    const OM_owned_ptr<ZQS::OM::Object> builder_guard(builder);
    platform::UiExceptionBracket bracket;
    answer = UIFW_edit_command(kDialogClass, builder);
  }
  if (answer != UIFW_ANSWER_OK) return;
  platform::AbortLockLevel unlocked(0);
  simulation.export_setup(data);
}

bool ends_here(int code) {
  return code == UI_kUserAbort ||
         (code >= UI_CAM_kVmdeFirstError && code < UI_CAM_kVmdeFirstError + UI_CAM_kVmdeErrorCount);
}

}  // namespace

const char* UI_CAM_vmde_error_text(int code) {
  const VmdeError* e = find_error(code);
  return e ? e->text : nullptr;
}

bool UI_CAM_vmde_error_is_warning(int code) {
  const VmdeError* e = find_error(code);
  return e && e->warning;
}

void UI_CAM_export_vmde() {
  error_table.ensure();
  load_library();
  if (!simulation.loaded()) return report(kNotLoaded);
  if (!simulation.machine_root()) return report(kNoMachine);
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup || count_operations(SETUP_ask_root(setup, CAM_VIEW_PROGRAM)) == 0) return report(kNoOperation);
  // The guards have restored the lock level and deleted the builder and the
  // data by the time an error reaches here, on this path as on every other.
  platform::callback_boundary(__FILE__, __LINE__, [&] { run_export(setup); }, [](const host::Error& error) {
    if (!ends_here(error.code())) throw error;
    show(error.code(), error.message());
  });
}

void UI_CAM_vmde_forget_library() { simulation.forget(); }
